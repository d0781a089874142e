// The cut list dialog as a user drives it: the lines and the summary of a pattern,
// names and numbered labels, a save to a new name and its loading, and the printed
// pages of a list of thirty items.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/TextTable.h"
#include "dialogs/cutlist/CutListDlg.h"
#include "dialogs/cutlist/CutListPrint.h"
#include "dialogs/cutlist/tests/CutListKit.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

using namespace cutlisttest;
using uitest::Click;
using uitest::DialogScript;
using uitest::Text;

namespace {

// Runs the real dialog on a headless display, presses its buttons by message and compares the
// texts of its child windows; the page layout is tested on a bare list without a window. Script
// steps are queued before DoModal and run inside it, so checks on windows stand in the step and
// checks on m_list after the call. A step has to end by clicking Cancel, since OK prints and
// leaves the dialog open. File names and message box answers are queued in hooks before the press
// that needs them.
class CutListDlgTest : public ::testing::Test {
 protected:
  // The text source and resource folder must be set before a dialog is made: expected words such
  // as "Material1" and "Summary" come from the program's texts.
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    AfxSetTextSource(&ProgramText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    CommonDialogHook::Reset();
  }
  // Hooks and sources are global, so they are put back for whichever test runs next.
  void TearDown() override {
    CommonDialogHook::Reset();
    MessageBoxHook::Reset();
    AfxSetTextSource(nullptr);
    AfxSetResourceFolder(nullptr);
  }
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
};

// SendMessage returns only after the handler has run, so the next line of a test can already check
// the result.
void Press(HWND dlg, int id) {
  SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

}  // namespace

TEST_F(CutListDlgTest, TheListShowsItsCountsAndSavesToANewNameAndOpensAgain) {
  CutPattern p;
  p.Piece(2, "Front", {{"Shell", -3}});
  p.Piece(3, "Back", {{"Lining", -2}, {"Shell", 1}});
  // Has no extension, so the save below also shows that ".lis" is added.
  const std::string path = (std::filesystem::path(folder.Path()) / "new list").string();
  // A file left here would make the later check that the save created it meaningless.
  std::filesystem::remove(path + ".lis");
  CCutListDlg dlg(&p.data);
  DialogScript script;
  script.Then([&](HWND d) {
    // Front's -3 is two plain and one mirrored; the material as a numbered label.
    EXPECT_EQ(Text(d, CCutListDlg::kNumbers), "1");
    EXPECT_EQ(Text(d, CCutListDlg::kNumbers + 15), "Front");
    EXPECT_EQ(Text(d, CCutListDlg::kNumbers + 30), "Material1");
    EXPECT_EQ(Text(d, CCutListDlg::kNumbers + 45), "2+1");
    // Back names Lining before Shell, yet this is the third line: items are ordered by material
    // slot, and Shell took slot 0 from Front.
    EXPECT_EQ(Text(d, CCutListDlg::kNumbers + 45 + 2), "1+1");
    EXPECT_EQ(Text(d, CCutListDlg::kNumbers + 14), "15");  // numbers count on past the items
    // Shell has Front (2 + 1) and Back's single plain piece: 2 items, 4 pieces.
    EXPECT_EQ(Text(d, CCutListDlg::kCounts), "2 items:4 pieces");
    EXPECT_EQ(Text(d, CCutListDlg::kTotals + 1), "2 materials");
    // A material renamed, then names shown.
    SetDlgItemText(d, CCutListDlg::kMaterials, "Wool");
    // The handler stores the edits before it fills the rows, so the name typed above shows at
    // once.
    Press(d, CCutListDlg::kShowNames);
    EXPECT_EQ(Text(d, CCutListDlg::kNumbers + 30), "Wool");
    // Saved under a name that does not exist yet.
    CommonDialogHook::PushFiles({CString(path.c_str())});
    Press(d, CCutListDlg::kSave);
    EXPECT_TRUE(std::filesystem::exists(path + ".lis"));
    // Numbers again, then the file opened: names shown, Wool kept.
    Press(d, CCutListDlg::kShowNumbers);
    EXPECT_EQ(Text(d, CCutListDlg::kNumbers + 30), "Material1");
    CommonDialogHook::PushFiles({CString((path + ".lis").c_str())});
    Press(d, CCutListDlg::kOpen);
    EXPECT_EQ(Text(d, CCutListDlg::kNumbers + 30), "Wool");
    EXPECT_EQ(Text(d, CCutListDlg::kMaterials), "Wool");
    Click(GetDlgItem(d, IDCANCEL));
  });
  dlg.DoModal();
  EXPECT_TRUE(script.Done());
  // Cancel closes the window only; the list stays in the dialog object: Front in Shell, Back in
  // Lining and Back in Shell.
  EXPECT_EQ(dlg.m_list.ItemCount(), 3);
  EXPECT_EQ(dlg.m_list.m_counts[0].pieces, 4);
}

// Opening a damaged list file says which file and where it is damaged, and the list
// shown stays as it was.
TEST_F(CutListDlgTest, ADamagedFileLeavesTheShownList) {
  CutPattern p;
  p.Piece(2, "Front", {{"Shell", -3}});
  p.Piece(3, "Back", {{"Lining", -2}, {"Shell", 1}});
  CCutList other;
  ASSERT_TRUE(BuildCutList(p.data, " other", other));
  // A title unlike the one built from the pattern tells which of the two lists is on screen.
  other.m_title = "Other";
  const std::string bytes = Bytes(other);
  const std::string path = (std::filesystem::path(folder.Path()) / "cut.lis").string();
  CCutListDlg dlg(&p.data);
  DialogScript script;
  script.Then([&](HWND d) {
    const CString title = Text(d, CCutListDlg::kTitle);
    // One cut falls in the middle of the file; the other drops just the last byte, so a list that
    // is nearly complete must be refused too.
    for (size_t cut : {bytes.size() / 2, bytes.size() - 1}) {
      SCOPED_TRACE(cut);
      std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(cut));
      // Sets the count of shown boxes back to zero, so each pass expects exactly one.
      MessageBoxHook::Reset();
      MessageBoxHook::PushAnswer(IDOK);
      CommonDialogHook::PushFiles({CString(path.c_str())});
      Press(d, CCutListDlg::kOpen);
      ASSERT_EQ(MessageBoxHook::ShownCount(), 1);
      const std::string told = MessageBoxHook::LastText().GetString();
      // rfind with position 0 matches only at the start, so the message must begin with the path.
      EXPECT_EQ(told.rfind(path + "\nis damaged and was not opened:\n", 0), 0u) << told;
      EXPECT_NE(told.find(" at offset 0x"), std::string::npos) << told;
      EXPECT_EQ(Text(d, CCutListDlg::kTitle), title);
      EXPECT_EQ(Text(d, CCutListDlg::kNumbers + 15), "Front");
      EXPECT_EQ(Text(d, CCutListDlg::kCounts), "2 items:4 pieces");
    }
    // The whole file is taken.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // No answer is queued this time, because no box may appear.
    MessageBoxHook::Reset();
    CommonDialogHook::PushFiles({CString(path.c_str())});
    Press(d, CCutListDlg::kOpen);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
    EXPECT_EQ(Text(d, CCutListDlg::kTitle), "Other");
    Click(GetDlgItem(d, IDCANCEL));
  });
  dlg.DoModal();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(dlg.m_list.ItemCount(), 3);
}

TEST_F(CutListDlgTest, ThirtyItemsOfThreeMaterialsPrintOnTwoPages) {
  CCutList list;
  for (int i = 0; i < 30; ++i) {
    auto item = std::make_unique<CCutListItem>();
    item->m_pieceName = ("P" + std::to_string(i)).c_str();
    // Spreads the items evenly: ten each in slots 0, 1 and 2.
    item->m_material = static_cast<int16_t>(i % 3);
    item->m_plain = 1;
    list.m_items.push_back(std::move(item));
  }
  list.m_materials[0] = "Shell";
  // The items were added directly, which leaves m_counts untouched; without this call the summary
  // would have no material lines.
  list.CountMaterials();
  const std::vector<CutListPage> pages = CutListPages(list, true);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(pages[0].titled);
  EXPECT_FALSE(pages[1].titled);
  // 30 items, the summary heading and 3 materials make 34 lines and fill the page, which pushes
  // the total alone onto page two.
  ASSERT_EQ(pages[0].lines.size(), 34u);
  EXPECT_EQ(pages[0].lines[29][1], "P29");
  EXPECT_EQ(pages[0].lines[30][1], "Summary");
  EXPECT_EQ(pages[0].lines[31][2], "Shell");
  EXPECT_EQ(pages[0].lines[33][1], "3");
  EXPECT_EQ(pages[0].lines[33][3], "10 items:10 pieces");
  // Slot 2 has no name, so the numbered form is checked on a second layout with names off.
  EXPECT_EQ(CutListPages(list, false)[0].lines[33][2], "Material3");
  ASSERT_EQ(pages[1].lines.size(), 1u);
  EXPECT_EQ(pages[1].lines[0][1], "Total");
  EXPECT_EQ(pages[1].lines[0][3], "30 items:30 pieces");
}
