// The grid options dialog: the five check boxes show the bits of the stored word (all
// of them without a settings file); OK writes the word again from the boxes, Cancel
// writes nothing; the grid's layout follows the word.
#include "markersetup/PartSetOptionDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/Folders.h"
#include "markerdialogs/ParWord.h"
#include "markersetup/tests/PartSetGridKit.h"
#include "platform/ui/tests/DialogKit.h"

namespace {

using namespace gridtest;
using uitest::DialogScript;

class PartSetOptionDlgTest : public PartSetGridTest {
 protected:
  static std::string WordFile() {
    return std::string(g_folders.Path(CDataFolders::kPar)) + "/" + CPexaPartSetGrid::kShowSettings + ".par";
  }
  // Opens the dialog, records the five boxes, sets them to `set` (bit i checks box
  // 2029 + i) and ends with `button`.
  static int Run(int set, int button, int* shown) {
    CPartSetOptionDlg dlg;
    DialogScript script;
    script.Then([&](HWND h) {
      *shown = 0;
      for (int i = 0; i < CPartSetOptionDlg::kBoxes; ++i) {
        const int id = CPartSetOptionDlg::kFirstBox + i;
        if (IsDlgButtonChecked(h, id) == BST_CHECKED) *shown |= 1 << i;
        CheckDlgButton(h, id, (set & (1 << i)) != 0 ? BST_CHECKED : BST_UNCHECKED);
      }
      SendMessage(h, WM_COMMAND, static_cast<WPARAM>(button), 0);
    });
    return static_cast<int>(dlg.DoModal());
  }
};

TEST_F(PartSetOptionDlgTest, TheBoxesShowTheStoredWordAndOnlyOkWritesIt) {
  ASSERT_FALSE(std::filesystem::exists(WordFile()));
  struct Row {
    const char* what;
    int set, button;
    int shown;        // the boxes checked at opening
    int16_t stored;   // the word afterwards (-1: still no file)
  };
  const Row rows[] = {
      {"no settings file: every box checked; Cancel writes nothing", 0, IDCANCEL, 31, -1},
      {"all cleared and OK writes 0", 0, IDOK, 31, 0},
      {"the boxes show the word", 5, IDOK, 0, 5},
      {"Cancel keeps the word", 31, IDCANCEL, 5, 5},
      {"every box", 31, IDOK, 5, 31},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    int shown = -1;
    EXPECT_EQ(Run(r.set, r.button, &shown), r.button);
    EXPECT_EQ(shown, r.shown);
    EXPECT_EQ(std::filesystem::exists(WordFile()), r.stored >= 0);
    EXPECT_EQ(ReadParWord(CPexaPartSetGrid::kShowSettings, -1), r.stored);
    EXPECT_EQ(CPartSetOptionDlg::ReadShowWord(), r.stored >= 0 ? r.stored : 31);
  }
  EXPECT_EQ(std::filesystem::file_size(WordFile()), 2u);
}

TEST_F(PartSetOptionDlgTest, TheDialogShowsItsTexts) {
  CPartSetOptionDlg dlg;
  DialogScript script;
  std::string caption, first, ok;
  script.Then([&](HWND h) {
    char text[128] = {};
    GetWindowText(h, text, sizeof text);
    caption = text;
    GetDlgItemText(h, CPartSetOptionDlg::kFirstBox, text, sizeof text);
    first = text;
    GetDlgItemText(h, IDOK, text, sizeof text);
    ok = text;
    SendMessage(h, WM_COMMAND, IDCANCEL, 0);
  });
  dlg.DoModal();
  EXPECT_EQ(caption, "Grid Options");
  EXPECT_EQ(first, "No turn");
  EXPECT_EQ(ok, "OK");
}

TEST_F(PartSetOptionDlgTest, AllBoxesClearedLeaveOnlyTheTotalsAndAngleRows) {
  Show(MakeStyle(2, 2));
  int shown = 0;
  Run(0, IDOK, &shown);
  host->LayOut();
  EXPECT_EQ(Grid().GetExtraRows(), 2);
  EXPECT_TRUE(Grid().RegionRect(CPexaPartSetGrid::kShrinkRows).IsRectEmpty());
  EXPECT_FALSE(Grid().IsShown(CPexaPartSetGrid::kShowNoTurn));
}

}  // namespace
