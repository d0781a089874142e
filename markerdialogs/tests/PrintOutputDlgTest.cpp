// The printer output dialog, headless: the stored switches and what they enable, the
// starting texts that are never kept, the lists read on OK and the file's words.
#include "markerdialogs/PrintOutputDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "markerdialogs/tests/DialogTestKit.h"

using uitest::DialogScript;

namespace {

using PrintOutputDlgTest = MarkerDialogTest;
using D = CPrintOutputDlg;

// Lays the words out as the file has them, two bytes each in the machine's own order: {0, 1} gives
// four bytes. No words give an empty string.
std::string Bytes(const std::vector<int16_t>& words) {
  return std::string(reinterpret_cast<const char*>(words.data()), words.size() * 2);
}

// Opens the dialog, lets `drive` look and type, then ends it with `end`.
int Open(CPrintOutputDlg& dlg, const std::function<void(HWND)>& drive, int end = IDOK) {
  // The closing command is sent once `drive` has returned, so `drive` must not end the dialog
  // itself. `end` is the id of the button, and DoModal returns the matching result.
  DialogScript script;
  script.Then([&](HWND h) {
    drive(h);
    ::SendMessage(h, WM_COMMAND, end, 0);
  });
  return static_cast<int>(dlg.DoModal());
}

// The rows show the words' places: the first chooses several sheets, the second several fabrics,
// the third separately, the fourth the ruler, and the sixth the text position, 0 top, 1 middle, 2
// bottom. {1, 0, 1, 1, 0, 2} is thus several sheets, separately, ruler on, text at the bottom.
TEST_F(PrintOutputDlgTest, StoredSwitchesSetTheButtonsAndWhatIsEnabled) {
  const int layout[] = {D::kCurrentFabric, D::kSeveralFabrics, D::kContinuous, D::kSeparately, D::kBedList,
                        D::kFabricList,    D::kTextTop,        D::kSheetsLength, D::kSheetsWidth};
  const struct {
    const char* name;
    // A file with fewer words is valid: {0, 1} sets several fabrics, and the missing words count
    // as 0, which gives continuous and text at the top.
    std::vector<int16_t> words;  // empty: no file
    std::vector<int> enabled;    // among `layout`
    std::vector<int> checked;
  } rows[] = {
      {"no file", {}, {D::kCurrentFabric, D::kSeveralFabrics, D::kContinuous, D::kSeparately, D::kTextTop},
       {D::kSingleSheet, D::kCurrentFabric, D::kContinuous, D::kTextTop}},
      {"several sheets", {1, 0, 1, 1, 0, 2}, {D::kSheetsLength, D::kSheetsWidth},
       {D::kSeveralSheets, D::kSeparately, D::kRuler, D::kTextBottom}},
      {"current fabric apart", {0, 0, 1, 0, 0, 1},
       {D::kCurrentFabric, D::kSeveralFabrics, D::kContinuous, D::kSeparately, D::kBedList, D::kTextTop},
       {D::kSeparately, D::kTextMiddle}},
      {"several fabrics", {0, 1, 1, 0, 0, 0}, {D::kCurrentFabric, D::kSeveralFabrics, D::kFabricList, D::kTextTop},
       {D::kSeveralFabrics}},
      {"short file", {0, 1}, {D::kCurrentFabric, D::kSeveralFabrics, D::kFabricList, D::kTextTop},
       {D::kSeveralFabrics, D::kContinuous, D::kTextTop}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The file of the previous row would otherwise be read by a row that has none.
    std::remove((folder / "Par/$$PexaPrintFlag.par").c_str());
    if (!row.words.empty()) ASSERT_TRUE(folder.Write("Par/$$PexaPrintFlag.par", Bytes(row.words)));
    CPrintOutputDlg dlg;
    Open(dlg, [&](HWND h) {
      for (int id : layout) {
        // Controls that a row does not name must be disabled, so a new control in `layout` needs a
        // decision for each row.
        const bool want = std::find(row.enabled.begin(), row.enabled.end(), id) != row.enabled.end();
        EXPECT_EQ(IsEnabled(h, id), want) << "control " << id;
      }
      for (int id : row.checked) EXPECT_TRUE(IsChecked(h, id)) << "control " << id;
      EXPECT_FALSE(IsShown(h, D::kFoldBack));
    }, IDCANCEL);
  }
}

TEST_F(PrintOutputDlgTest, ScaleAndSheetCountsStartAtOneOnEveryOpening) {
  // The second pass opens after an OK with 2.5, 3 and 4 and must still show the starting texts.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    CPrintOutputDlg dlg;
    Open(dlg, [&](HWND h) {
      EXPECT_EQ(uitest::Text(h, D::kScale), "1.0");
      EXPECT_EQ(uitest::Text(h, D::kSheetsLength), "1");
      EXPECT_EQ(uitest::Text(h, D::kSheetsWidth), "1");
      // The sheet counts belong to the layout with several sheets; in the other layouts they stay
      // 0, as the next test shows.
      Click(h, D::kSeveralSheets);
      SetText(h, D::kScale, "2.5");
      SetText(h, D::kSheetsLength, "3");
      SetText(h, D::kSheetsWidth, "4");
    });
    EXPECT_FLOAT_EQ(dlg.m_fTextScale, 2.5f);
    EXPECT_EQ(dlg.m_nSheetsLength, 3);
    EXPECT_EQ(dlg.m_nSheetsWidth, 4);
    EXPECT_EQ(dlg.m_fabricList.GetSize(), 0);
  }
}

// Both lists are typed in each row, but OK reads just the one that the layout uses and leaves the
// other empty. The expected words show which choices reach the file.
TEST_F(PrintOutputDlgTest, OkReadsTheListOfTheChosenLayoutAndWritesTheWords) {
  const struct {
    const char* name;
    std::vector<int> clicks;
    std::vector<int> fabrics, beds;
    std::vector<int16_t> words;
  } rows[] = {
      {"several fabrics", {D::kSeveralFabrics, D::kRuler}, {2, 3, 4, 5}, {}, {0, 1, 0, 1, 0, 0}},
      {"beds apart", {D::kSeparately, D::kTextBottom}, {}, {1, 3}, {0, 0, 1, 0, 0, 2}},
      // Back to the current fabric with separately chosen: the bed list counts.
      {"back to the current fabric", {D::kSeparately, D::kSeveralFabrics, D::kCurrentFabric}, {}, {1, 3},
       {0, 0, 1, 0, 0, 0}},
      {"continuous", {D::kTextMiddle}, {}, {}, {0, 0, 0, 0, 0, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::remove((folder / "Par/$$PexaPrintFlag.par").c_str());
    CPrintOutputDlg dlg;
    Open(dlg, [&](HWND h) {
      // "2,5-3" gives 2, 3, 4, 5, so a falling range is turned round here, whereas the page list
      // of the plot output gives nothing for one. "3,1" comes back in rising order as 1, 3.
      SetText(h, D::kFabricList, "2,5-3");
      SetText(h, D::kBedList, "3,1");
      for (int id : row.clicks) Click(h, id);
      if (row.name == std::string("back to the current fabric")) {
        EXPECT_TRUE(IsEnabled(h, D::kBedList));
        EXPECT_FALSE(IsEnabled(h, D::kFabricList));
      }
    });
    std::vector<int> fabrics(dlg.m_fabricList.GetData(), dlg.m_fabricList.GetData() + dlg.m_fabricList.GetSize());
    std::vector<int> beds(dlg.m_bedList.GetData(), dlg.m_bedList.GetData() + dlg.m_bedList.GetSize());
    EXPECT_EQ(fabrics, row.fabrics);
    EXPECT_EQ(beds, row.beds);
    // No row chooses several sheets, so the count stays 0 although its box shows "1".
    EXPECT_EQ(dlg.m_nSheetsLength, 0);
    EXPECT_EQ(ParFile(D::kFileName), Bytes(row.words));
  }
}

TEST_F(PrintOutputDlgTest, CancelWritesNothingAndTheWordsGoBackAsTheyCame) {
  // Several fabrics, ruler on, text at the bottom. The values differ from the defaults, so a file
  // rewritten with defaults would show.
  const std::string stored = Bytes({0, 1, 0, 1, 0, 2});
  ASSERT_TRUE(folder.Write("Par/$$PexaPrintFlag.par", stored));
  CPrintOutputDlg cancelled;
  Open(cancelled, [](HWND h) { Click(h, D::kSeveralSheets); }, IDCANCEL);
  EXPECT_EQ(ParFile(D::kFileName), stored);
  CPrintOutputDlg kept;
  // OK without any change writes the file anew, and its bytes must be the same.
  Open(kept, [](HWND) {});
  EXPECT_EQ(ParFile(D::kFileName), stored);
}

}  // namespace
