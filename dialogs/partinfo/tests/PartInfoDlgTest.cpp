// The part information dialogs driven headless as a user drives them: cells typed
// into and passed through with the arrow keys, pieces shown, deleted and reordered,
// groups stepped through, the sheet saved and opened, and the group of a command kept
// in the sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/partinfo/PartInfoCommand.h"
#include "dialogs/partinfo/PartInfoDlg.h"
#include "dialogs/partinfo/PartInfoSheetDlg.h"
#include "dialogs/tool/OrderDlg.h"
#include "dialogs/partinfo/tests/PartInfoSamples.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "platform/tests/TempFolder.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"
#include "tools/grading/SplitInfo.h"

namespace {

using namespace partinfotest;
using T = CPartInfoTable;

// Runs the dialogs modally on a headless display and checks the groups, sheets and files they
// leave behind. A test builds its data with StripGroup or by hand, queues steps in a DialogScript,
// and then calls DoModal or a command that opens dialogs. The steps run while a dialog is open,
// and one of them has to send IDOK or IDCANCEL or the modal call would not return. Answers for
// file choosers and message boxes are queued in static hooks before the command that needs them,
// so the fixture resets those hooks before and after each test.
class PartInfoDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    // The folder member is built before SetUp runs. A failure here skips the test body, so nothing
    // is checked against missing program files.
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    AfxSetTextSource(&ProgramText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    CommonDialogHook::Reset();
    g_unitSetting.SetUnit(kUnitCM);
  }
  void TearDown() override {
    MessageBoxHook::Reset();
    CommonDialogHook::Reset();
    AfxSetTextSource(nullptr);
    AfxSetResourceFolder(nullptr);
  }
  // The table's point (x, y) clicked as a user clicks it.
  static void ClickCell(CPartInfoTable& table, int x, int y) { uitest::ClickAt(table.m_hWnd, x, y); }
  // Asks the table for the target's rectangle at the moment of the click, so tests name a cell by
  // its number and need no coordinates.
  static void ClickTarget(CPartInfoTable& table, int16_t target) {
    const CRect r = table.TargetRect(target);
    ClickCell(table, r.CenterPoint().x, r.CenterPoint().y);
  }
  static CString EditorText(CWnd& editor) {
    CString text;
    editor.GetWindowText(text);
    return text;
  }
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
};

TEST_F(PartInfoDlgTest, TheGroupDialogEditsFactorsAndMovesThroughItsCells) {
  CPartInfoDlg dlg;
  // The sample group lives only until the end of this statement; the dialog works on what CopyFrom
  // put into m_group.
  dlg.m_group.CopyFrom(*StripGroup("Front", 3, 3, 0.0125f));
  uitest::DialogScript script;
  script.Then([&](HWND) {
    CPartInfoGroupTable& t = dlg.Table();
    // Three factors and three pieces fit the table, so neither direction has anything to scroll.
    EXPECT_EQ(t.MaxColumnOffset(), 0);
    EXPECT_EQ(t.MaxRowOffset(), 0);
    EXPECT_FALSE(t.BeginCellEdit(4));  // only three factors
    // Factor cell 3 down goes round to the group factor, then the remark.
    ClickTarget(t, 3);
    EXPECT_EQ(t.EditTarget(), 3);
    EXPECT_EQ(EditorText(dlg.Editor()), CString("0.0125"));
    uitest::Press(VK_DOWN);
    EXPECT_EQ(t.EditTarget(), T::kEditGroupFactor);
    uitest::Press(VK_UP);
    EXPECT_EQ(t.EditTarget(), 3);
    // A factor typed, then the group factor passed through without typing: the
    // typed factor stays.
    uitest::Press(VK_UP);
    EXPECT_EQ(t.EditTarget(), 2);
    // Six backspaces erase the six characters of "0.0125" before the new value is typed.
    uitest::Type("\b\b\b\b\b\b0.3");
    for (int i = 0; i < 3; ++i) uitest::Press(VK_UP);  // 1, remark, group factor
    EXPECT_EQ(t.EditTarget(), T::kEditGroupFactor);
    uitest::Press(VK_UP);
    EXPECT_EQ(t.EditTarget(), 3);
    // Cells count from 1 and m_factors from 0, so cell 2 is m_factors[1]. The group factor cell
    // was opened and left on the way, and its value 1 must not have spread over the typed 0.3.
    EXPECT_FLOAT_EQ(dlg.m_group.m_factors[1], 0.3f);
    EXPECT_FLOAT_EQ(dlg.m_group.m_factors[0], 0.0125f);
    EXPECT_FLOAT_EQ(dlg.m_group.m_factor, 1);
    // The group factor typed: every factor takes it, the weighted areas only after
    // Calculate.
    ClickTarget(t, T::kEditGroupFactor);
    uitest::Type("\b\b\b\b\b\b2");
    uitest::Press(VK_RETURN);
    // Return closes the editor; a target of 0 means no cell is being edited.
    EXPECT_EQ(t.EditTarget(), 0);
    EXPECT_EQ(dlg.m_group.m_factors, std::vector<float>(3, 2.0f));
    // The weighted area still dates from the totals StripGroup made: 600 * 0.0125 = 7.5. Neither
    // the typed 0.3 nor the 2 has reached it; Calculate then makes it 600 * 2 = 1200.
    const float before = dlg.m_group.Piece(0)->m_weightedAreaTotal;
    EXPECT_FLOAT_EQ(before, 600 * 0.0125f);
    SendMessage(dlg.m_hWnd, WM_COMMAND, CPartInfoDlg::kCalculate, 0);
    EXPECT_FLOAT_EQ(dlg.m_group.Piece(0)->m_weightedAreaTotal, 1200);
    // The strips cover their pieces completely, so one common factor scales the whole area: 600 +
    // 630 + 660 = 1890 becomes 3780.
    EXPECT_FLOAT_EQ(dlg.m_group.m_weightedMainTotal, 2 * dlg.m_group.m_mainTotal);
    // The remark typed and taken by OK.
    ClickTarget(t, T::kEditGroupRemark);
    uitest::Type("cut twice");
    // No Return is sent first: OK itself has to take the text from the cell that is still open.
    SendMessage(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_group.m_remark, CString("cut twice"));
}

TEST_F(PartInfoDlgTest, ManyFactorsScrollAndPiecesAreShownDeletedAndReordered) {
  CPartInfoDlg dlg;
  dlg.m_group.CopyFrom(*StripGroup("Back", 12, 12));
  uitest::DialogScript script;
  script.Then([&](HWND) {
           CPartInfoGroupTable& t = dlg.Table();
           // Twelve factors with a largest offset of 5 leave seven cells in view, and twelve
           // pieces with a largest offset of 2 leave ten rows.
           EXPECT_EQ(t.MaxColumnOffset(), 5);
           EXPECT_EQ(t.MaxRowOffset(), 2);
           SendMessage(dlg.m_hWnd, WM_HSCROLL, SB_PAGERIGHT, 0);
           EXPECT_EQ(t.ColumnOffset(), 5);
           // Cell numbers count what is in view, so at offset 5 cell 7 is region 5 + 7 = 12, and
           // cell 8 would be a region 13 that does not exist.
           EXPECT_TRUE(t.BeginCellEdit(7));  // region 12
           EXPECT_FALSE(t.BeginCellEdit(8));
           t.EndCellEdit();
           SendMessage(dlg.m_hWnd, WM_VSCROLL, SB_LINEDOWN, 0);
           EXPECT_EQ(t.RowOffset(), 1);
           // The second shown row is piece 3: clicked, it becomes the preview piece.
           ClickCell(t, 240, 96 + 48 + 10);
           EXPECT_EQ(t.CurrentPiece(), 2);
           t.OnMenuCommand(T::kCmdDeletePiece);
           EXPECT_EQ(dlg.m_group.PieceCount(), 11);
           // The pieces behind the deleted one move up, so the old fourth piece now has index 2.
           EXPECT_EQ(dlg.m_group.Piece(2)->m_name, CString("Back-4"));
           EXPECT_EQ(t.RowOffset(), 0);
           // Below the last piece nothing is picked.
           SendMessage(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
         });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);

  // Three pieces ranked 3, 1, 2 come in the order second, third, first.
  CPartInfoDlg small;
  small.m_group.CopyFrom(*StripGroup("P", 3, 1));
  uitest::DialogScript order;
  order
      .Then([&](HWND) {
        ClickCell(small.Table(), 240, 96 + 10);
        // Opens the order dialog and returns once that has closed. The second step below runs
        // inside this call, and the IDCANCEL after it goes to the outer dialog.
        small.Table().OnMenuCommand(T::kCmdOrderPieces);
        SendMessage(small.m_hWnd, WM_COMMAND, IDCANCEL, 0);
      })
      .Then([&](HWND h) {
        for (int i = 0; i < 3; ++i) SetDlgItemText(h, COrderDlg::kNumberIds[i], i == 0 ? "3" : i == 1 ? "1" : "2");
        SendMessage(h, WM_COMMAND, IDOK, 0);
      });
  small.DoModal();
  // Shows that the order dialog really came up and its step ran. The new order stays in m_group
  // although the outer dialog was cancelled.
  EXPECT_TRUE(order.Done());
  ASSERT_EQ(small.m_group.PieceCount(), 3);
  EXPECT_EQ(small.m_group.Piece(0)->m_name, CString("P-2"));
  EXPECT_EQ(small.m_group.Piece(1)->m_name, CString("P-3"));
  EXPECT_EQ(small.m_group.Piece(2)->m_name, CString("P-1"));
}

TEST_F(PartInfoDlgTest, TheSheetFactorSpreadsOnlyWhenTyped) {
  CPartInfoSheet sheet;
  sheet.m_factor = 1;
  sheet.m_groups.push_back(StripGroup("A", 2, 2, 0.5f));
  sheet.m_groups.push_back(StripGroup("B", 1, 3, 0.25f));
  CPartInfoSheetDlg dlg;
  // The dialog edits the sheet through this pointer, so changes show in it at once and Cancel does
  // not take them back.
  dlg.m_sheet = &sheet;
  uitest::DialogScript script;
  script.Then([&](HWND) {
    CPartInfoSheetTable& t = dlg.Table();
    // A factor typed, then the ring walked round through the sheet factor untouched.
    ClickTarget(t, 1);
    uitest::Type("\b\b\b\b\b\b0.75");
    // Two factor cells and five other targets make a ring of seven, so seven steps end where they
    // began, having opened and left the group and sheet factors on the way.
    for (int i = 0; i < 7; ++i) uitest::Press(VK_DOWN);  // 2, -5, -4, -3, -2, -1, 1
    EXPECT_EQ(t.EditTarget(), 1);
    t.EndCellEdit();
    EXPECT_EQ(sheet.Group(0)->m_factors, (std::vector<float>{0.75f, 0.5f}));
    EXPECT_FLOAT_EQ(sheet.Group(1)->m_factors[0], 0.25f);
    // Typed, the sheet factor goes to every group and every factor.
    ClickTarget(t, T::kEditSheetFactor);
    uitest::Type("\b\b\b\b\b\b3");
    uitest::Press(VK_RETURN);
    EXPECT_FLOAT_EQ(sheet.m_factor, 3);
    for (int g = 0; g < 2; ++g) {
      EXPECT_FLOAT_EQ(sheet.Group(g)->m_factor, 3);
      for (float f : sheet.Group(g)->m_factors) EXPECT_FLOAT_EQ(f, 3);
    }
    // Stepping: Previous at group 0 and Next at the last change nothing.
    SendMessage(dlg.m_hWnd, WM_COMMAND, CPartInfoSheetDlg::kPrevious, 0);
    EXPECT_EQ(t.CurrentGroupNumber(), 0);
    SendMessage(dlg.m_hWnd, WM_COMMAND, CPartInfoSheetDlg::kNext, 0);
    EXPECT_EQ(t.CurrentGroupNumber(), 1);
    SendMessage(dlg.m_hWnd, WM_COMMAND, CPartInfoSheetDlg::kNext, 0);
    EXPECT_EQ(t.CurrentGroupNumber(), 1);
    EXPECT_EQ(t.CurrentGroup(), sheet.Group(1));
    // Calculate: the sheet's totals over both groups.
    SendMessage(dlg.m_hWnd, WM_COMMAND, CPartInfoSheetDlg::kCalculate, 0);
    EXPECT_EQ(sheet.m_pieceCount, 3);
    // Group A has pieces 20 and 21 wide, group B one 20 wide, all 30 high; with every factor 3
    // that is 3 * 1830 = 5490.
    EXPECT_FLOAT_EQ(sheet.m_weightedMainTotal, 3 * (600 + 630 + 600));
    // The group deleted from the preview's menu; the first is shown.
    t.OnMenuCommand(T::kCmdDeleteGroup);
    EXPECT_EQ(sheet.GroupCount(), 1);
    EXPECT_EQ(t.CurrentGroup(), sheet.Group(0));
    // Deleting the last piece of a group leaves the group, empty.
    ClickCell(t, 240, 144 + 10);
    t.OnMenuCommand(T::kCmdDeletePiece);
    ClickCell(t, 240, 144 + 10);
    t.OnMenuCommand(T::kCmdDeletePiece);
    EXPECT_EQ(sheet.Group(0)->PieceCount(), 0);
    // A click below the last piece picks nothing.
    ClickCell(t, 240, 144 + 10);
    // A clicked row of 0 means that no piece was hit.
    EXPECT_EQ(t.ClickedRow(), 0);
    SendMessage(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(sheet.GroupCount(), 1);
}

TEST_F(PartInfoDlgTest, TheSheetIsSavedUnderANewNameAndOpenedAgain) {
  // The extension is added unless the name already ends in it, in any letter case; one in the
  // middle of the name does not count.
  EXPECT_EQ(WithPinExtension("a"), CString("a.pin"));
  EXPECT_EQ(WithPinExtension("a.PiN"), CString("a.PiN"));
  EXPECT_EQ(WithPinExtension("a.pin.bak"), CString("a.pin.bak.pin"));
  TempFolder files;
  const std::string path = files.Path() + "/spring.pin";
  CPartInfoSheet sheet;
  sheet.m_name = "Spring";
  sheet.m_groups.push_back(StripGroup("A", 2, 2));
  // The written form is kept as the reference, so one comparison later covers everything that is
  // stored.
  const std::vector<uint8_t> bytes = PartInfoBytes(sheet);
  CPartInfoSheetDlg dlg;
  dlg.m_sheet = &sheet;
  uitest::DialogScript script;
  script.Then([&](HWND) {
    // A name that does not exist yet is taken.
    CommonDialogHook::PushFiles({path.c_str()});
    SendMessage(dlg.m_hWnd, WM_COMMAND, CPartInfoSheetDlg::kSave, 0);
    ASSERT_TRUE(std::filesystem::exists(path));
    // The sheet is emptied first, so that equal bytes afterwards can only have come from the file.
    SendMessage(dlg.m_hWnd, WM_COMMAND, CPartInfoSheetDlg::kClear, 0);
    EXPECT_EQ(sheet.GroupCount(), 0);
    CommonDialogHook::PushFiles({path.c_str()});
    SendMessage(dlg.m_hWnd, WM_COMMAND, CPartInfoSheetDlg::kOpen, 0);
    EXPECT_EQ(PartInfoBytes(sheet), bytes);
    // Opening replaces the groups, so the table has to point at the new first group and not at one
    // from before.
    EXPECT_EQ(dlg.Table().CurrentGroup(), sheet.Group(0));
    SendMessage(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
  });
  dlg.DoModal();
  EXPECT_EQ(sheet.GroupCount(), 1);

  // Saving over that file asks first: No keeps the file, Yes replaces it.
  sheet.m_name = "Summer";
  CPartInfoSheetDlg again;
  again.m_sheet = &sheet;
  uitest::DialogScript over;
  // Makes a step for the file chooser: it enters the existing path, queues the answer to the
  // overwrite question and expects exactly one question. After No the chooser stays open and must
  // be cancelled, or the save command would not return.
  auto choose = [&](int answer) {
    // The answer is captured by value because the parameter is gone by the time the step runs.
    return [&, answer](HWND h) {
      SetDlgItemText(h, kIdFileName, path.c_str());
      MessageBoxHook::PushAnswer(answer);
      const int asked = MessageBoxHook::ShownCount();
      SendMessage(h, WM_COMMAND, IDOK, 0);
      EXPECT_EQ(MessageBoxHook::ShownCount(), asked + 1);
      if (answer == IDNO) SendMessage(h, WM_COMMAND, IDCANCEL, 0);  // still open: given up
    };
  };
  over.Then([&](HWND h) {
        // No files are queued here, so each save brings up the chooser itself. The two steps below
        // serve them in turn, No for the first and Yes for the second.
        SendMessage(h, WM_COMMAND, CPartInfoSheetDlg::kSave, 0);
        CPartInfoSheet onDisk;
        ASSERT_EQ(ReadPartInfoFile(path.c_str(), onDisk), 0);
        // The sheet in memory is already called Summer, so Spring on disk shows that No left the
        // file alone.
        EXPECT_EQ(onDisk.m_name, CString("Spring"));
        SendMessage(h, WM_COMMAND, CPartInfoSheetDlg::kSave, 0);
        ASSERT_EQ(ReadPartInfoFile(path.c_str(), onDisk), 0);
        EXPECT_EQ(onDisk.m_name, CString("Summer"));
        SendMessage(h, WM_COMMAND, IDCANCEL, 0);
      })
      .Then(choose(IDNO))
      .Then(choose(IDYES));
  again.DoModal();
  EXPECT_TRUE(over.Done());
}

// Opening a damaged sheet file says where it is damaged and keeps the session's
// sheet as it was.
TEST_F(PartInfoDlgTest, ADamagedFileKeepsTheSessionsSheet) {
  TempFolder files;
  const std::string path = files.Path() + "/cut.pin";
  CPartInfoSheet other;
  other.m_name = "Other";
  other.m_groups.push_back(StripGroup("B", 1, 1));
  const std::vector<uint8_t> file = PartInfoBytes(other);
  CPartInfoSheet sheet;
  sheet.m_name = "Spring";
  sheet.m_groups.push_back(StripGroup("A", 2, 2));
  const std::vector<uint8_t> before = PartInfoBytes(sheet);
  CPartInfoSheetDlg dlg;
  dlg.m_sheet = &sheet;
  uitest::DialogScript script;
  script.Then([&](HWND) {
    // An empty file, one cut in the middle, and one lacking just its last byte.
    for (size_t cut : {size_t{0}, file.size() / 2, file.size() - 1}) {
      SCOPED_TRACE(cut);
      // The stream is a temporary, so the file is written out and closed before the dialog opens
      // it; trunc drops the bytes of the round before.
      std::ofstream(path, std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(cut));
      // Resetting starts the count at 0 again, so each round can expect exactly one message.
      MessageBoxHook::Reset();
      MessageBoxHook::PushAnswer(IDOK);
      CommonDialogHook::PushFiles({path.c_str()});
      SendMessage(dlg.m_hWnd, WM_COMMAND, CPartInfoSheetDlg::kOpen, 0);
      ASSERT_EQ(MessageBoxHook::ShownCount(), 1);
      const std::string told = MessageBoxHook::LastText().GetString();
      // Searching backwards from position 0 matches only at the start of the text, so the message
      // must begin with the path.
      EXPECT_EQ(told.rfind(path + "\nis damaged and was not opened:\n", 0), 0u) << told;
      EXPECT_NE(told.find(" at offset 0x"), std::string::npos) << told;
      EXPECT_EQ(PartInfoBytes(sheet), before);
      EXPECT_EQ(dlg.Table().CurrentGroup(), sheet.Group(0));
    }
    // The complete file goes the same way and opens without a message, so the refusals above were
    // due to the cuts alone.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    MessageBoxHook::Reset();
    CommonDialogHook::PushFiles({path.c_str()});
    SendMessage(dlg.m_hWnd, WM_COMMAND, CPartInfoSheetDlg::kOpen, 0);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
    EXPECT_EQ(PartInfoBytes(sheet), file);
    SendMessage(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
  });
  dlg.DoModal();
  EXPECT_TRUE(script.Done());
}

TEST_F(PartInfoDlgTest, ACommandsGroupIsAddedOrMergedIntoTheSheet) {
  SplitRecord record;
  record.name = "Front";
  record.maxPartCount = 2;
  record.totals[5] = 80;
  PieceSplitRecord piece;
  piece.pieceName = "38";
  piece.outline1Area = 600;
  piece.outline2Area = 700;
  piece.parts = {Rect(0, 0, 10, 30), Rect(10, 0, 20, 30)};
  piece.partAreas = {{300, 0}, {300, 0}};
  record.pieces.push_back(piece);
  CPartInfoGroup group;
  GroupFromSplitRecord(record, group);
  EXPECT_EQ(group.m_name, CString("Front"));
  // A group made from a record gets one factor for each of its two parts, starting at 0 and not at
  // 1.
  EXPECT_EQ(group.m_factors, std::vector<float>(2, 0.0f));
  EXPECT_FLOAT_EQ(group.m_mainTotal, 600);
  EXPECT_FLOAT_EQ(group.m_secondTotal, 700);
  EXPECT_FLOAT_EQ(group.m_totalLength, 80);
  ASSERT_EQ(group.PieceCount(), 1);
  // The two parts of 300 add up to the piece's area of 600.
  EXPECT_FLOAT_EQ(group.Piece(0)->m_regionAreaTotal, 600);

  struct Row {
    const char* name;
    bool askMerge;
    bool answer;
    int groups;
    int asked;
  };
  const Row rows[] = {
      {"always a new group", false, true, 2, 0},
      {"merged on yes, the name's case aside", true, true, 1, 1},
      {"a new group on no", true, false, 2, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CPartInfoSheet sheet;
    // The name differs from the command's group only in case, and the factor count and length
    // differ too, so a merge shows in each of them.
    sheet.m_groups.push_back(StripGroup("FRONT", 1, 3, 1, 20));
    int asked = 0;
    // The question goes through this callback, which counts the calls; the first row must not ask
    // at all, so its answer goes unused.
    KeepPartInfoGroup(group, r.askMerge, sheet, [&](const char* text) {
      ++asked;
      EXPECT_EQ(CString(text), AfxLoadText(39005));
      return r.answer;
    });
    EXPECT_EQ(sheet.GroupCount(), r.groups);
    EXPECT_EQ(asked, r.asked);
    if (r.groups == 1) {
      // Merged, the pieces add up to 1 + 1, the larger factor count of 2 and 3 is kept, and the
      // lengths give 20 + 80 = 100.
      EXPECT_EQ(sheet.Group(0)->PieceCount(), 2);
      EXPECT_EQ(sheet.Group(0)->FactorCount(), 3);
      EXPECT_FLOAT_EQ(sheet.Group(0)->m_totalLength, 100);
    }
  }

  // The command: Cancel keeps nothing; OK keeps the group and opens the sheet.
  CPartInfoSheet sheet;
  uitest::DialogScript cancel;
  // One step is enough: cancelling the group's dialog ends the command before the sheet's dialog
  // opens.
  cancel.Then([](HWND h) { SendMessage(h, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(RunPartInfoCommand(nullptr, record, true, sheet, nullptr), 0);
  EXPECT_EQ(sheet.GroupCount(), 0);
  uitest::DialogScript ok;
  // Stays -1 if the second step does not run, which tells a sheet dialog that did not open from
  // one with an empty sheet.
  int sheetGroups = -1;
  ok.Then([](HWND h) { SendMessage(h, WM_COMMAND, IDOK, 0); }).Then([&](HWND h) {
    sheetGroups = sheet.GroupCount();
    SendMessage(h, WM_COMMAND, IDCANCEL, 0);
  });
  // Merging is asked for, but the sheet is still empty, so the group is simply added. Cancelling
  // the sheet's dialog afterwards neither removes it nor changes the result of 1.
  EXPECT_EQ(RunPartInfoCommand(nullptr, record, true, sheet, nullptr), 1);
  EXPECT_EQ(sheetGroups, 1);
  EXPECT_TRUE(ok.Done());
}

}  // namespace
