// The group copy options, fabric copy and block copy dialogs, headless: what each
// shows, what the clicks enable, what OK reports and (for the group copy) keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/ParFile.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/BlockCopyDlg.h"
#include "markerdialogs/CopyOptionsDlg.h"
#include "markerdialogs/FabricCopyDlg.h"
#include "markerdialogs/tests/DialogTestKit.h"

using uitest::DialogScript;

namespace {

using CopyOptionsTest = MarkerDialogTest;

// Turns the file's bytes into its 16-bit words in the machine's byte order; an odd last byte would
// be dropped. The 13 words of the copy options are: 0 to 3 the copy boxes of the four kinds, 4 to
// 7 their counts, 8 the other sizes box, 9 to 12 the as-many-as-possible boxes.
std::vector<int16_t> Words(const std::string& bytes) {
  std::vector<int16_t> w(bytes.size() / 2);
  std::memcpy(w.data(), bytes.data(), w.size() * 2);
  return w;
}

TEST_F(CopyOptionsTest, WithoutAFileNothingIsCopiedAndTheCountsAreOne) {
  DialogScript script;
  script.Then([&](HWND dlg) {
    for (int k = 0; k < CCopyOptionsDlg::kKinds; ++k) {
      EXPECT_FALSE(IsChecked(dlg, CCopyOptionsDlg::kCopyBox[k]));
      EXPECT_FALSE(IsEnabled(dlg, CCopyOptionsDlg::kAsManyBox[k]));
      EXPECT_FALSE(IsEnabled(dlg, CCopyOptionsDlg::kCountEdit[k]));
      EXPECT_EQ(uitest::Text(dlg, CCopyOptionsDlg::kCountEdit[k]), "1");
    }
    EXPECT_TRUE(IsEnabled(dlg, CCopyOptionsDlg::kOtherSizes));
    Click(dlg, IDOK);
  });
  CCopyOptionsDlg d;
  // Values no untouched dialog would report, so the -1 checked below must have been written by OK
  // and not left from before.
  d.m_nCount[0] = 5;
  d.m_nOtherSizes = 5;
  ASSERT_EQ(d.DoModal(), IDOK);
  for (int32_t c : d.m_nCount) EXPECT_EQ(c, -1);
  EXPECT_EQ(d.m_nOtherSizes, -1);
  // OK writes the file even with nothing chosen: every box word 0 and every count 1.
  EXPECT_EQ(Words(ParFile(CCopyOptionsDlg::kFileName)),
            (std::vector<int16_t>{0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
}

// A kind's member is -1 when it is not copied, 0 for as many as possible and otherwise the count;
// other sizes is 0 when checked and -1 when not. The file keeps the boxes and edits themselves, so
// it can hold more than the members tell. Ids 2029 to 2032 are the copy boxes, 1008 to 1011 the
// counts, 1024 to 1026 the as-many boxes of the first three kinds, and 2033 is other sizes.
TEST_F(CopyOptionsTest, OkReportsEachKindAndKeepsWhatTheEditsHold) {
  struct Case {
    const char* name;
    std::function<void(HWND)> act;
    std::vector<int32_t> members;  // four counts and other sizes
    std::vector<int16_t> words;
  };
  const Case cases[] = {
      {"kind 1 as many as possible keeps the edit's number in word 5",
       [](HWND dlg) {
         Click(dlg, 2030);
         SetText(dlg, 1009, "7");
         Click(dlg, 1025);
       },
       {-1, 0, -1, -1, -1},
       {0, 1, 0, 0, 1, 7, 1, 1, 0, 0, 1, 0, 0}},
      {"counts 0, -1 and text give 1; other sizes",
       [](HWND dlg) {
         // All three unusable counts become 1 in the members and in the file. Kind 1 is not
         // clicked, so its member stays -1 though its count word is 1 too.
         Click(dlg, 2029), SetText(dlg, 1008, "0");
         Click(dlg, 2031), SetText(dlg, 1010, "-1");
         Click(dlg, 2032), SetText(dlg, 1011, "x");
         Click(dlg, 2033);
       },
       {1, -1, 1, 1, 0},
       {1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
      {"an unchecked kind still keeps its as-many box and count",
       [](HWND dlg) {
         // The member says -1 and copy word 2 is 0, yet word 6 keeps the 4 and word 11 the as-many
         // box, ready for the next time the kind is checked.
         Click(dlg, 2031), SetText(dlg, 1010, "4"), Click(dlg, 1026);
         Click(dlg, 2031);  // unchecked again: both disabled, their states kept
         EXPECT_FALSE(IsEnabled(dlg, 1026));
         EXPECT_FALSE(IsEnabled(dlg, 1010));
       },
       {-1, -1, -1, -1, -1},
       {0, 0, 0, 0, 1, 1, 4, 1, 0, 0, 0, 1, 0}},
      {"a count typed for a copied kind",
       [](HWND dlg) {
         Click(dlg, 2029);
         EXPECT_TRUE(IsEnabled(dlg, 1008));
         EXPECT_TRUE(IsEnabled(dlg, 1024));
         SetText(dlg, 1008, "12");
       },
       {12, -1, -1, -1, -1},
       {1, 0, 0, 0, 12, 1, 1, 1, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is set up once for all cases, so the file of the case before must go: the dialog
    // would open with its boxes checked, and the clicks here would uncheck them.
    std::remove((folder / "Par/$$PexaCopyInfo.par").c_str());
    DialogScript script;
    script.Then([&](HWND dlg) {
      c.act(dlg);
      Click(dlg, IDOK);
    });
    CCopyOptionsDlg d;
    ASSERT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(std::vector<int32_t>(d.m_nCount, d.m_nCount + 4),
              std::vector<int32_t>(c.members.begin(), c.members.begin() + 4));
    EXPECT_EQ(d.m_nOtherSizes, c.members[4]);
    EXPECT_EQ(Words(ParFile(CCopyOptionsDlg::kFileName)), c.words);
  }
}

// A count the file's 16-bit word cannot hold, or copies beyond it, are refused with
// the range named, the dialog staying open; nothing is cut or wrapped round unseen.
TEST_F(CopyOptionsTest, ACountBeyondThirtyTwoThousandIsRefusedWithItsRange) {
  MessageBoxHook::Reset();
  bool stayed = false;
  std::string opened;
  DialogScript script;
  script.Then([&](HWND dlg) {
    // Read while the dialog is already open, so the comparison at the end covers what the refused
    // OK and Cancel do and nothing done on opening.
    opened = ParFile(CCopyOptionsDlg::kFileName);
    Click(dlg, CCopyOptionsDlg::kCopyBox[1]);
    SetText(dlg, CCopyOptionsDlg::kCountEdit[1], "40000");
    // The answer is queued before the click, because the message box comes up and must be answered
    // while Click is still running.
    MessageBoxHook::PushAnswer(IDOK);
    Click(dlg, IDOK);
    stayed = IsWindow(dlg) && IsWindowVisible(dlg);
    // The refused OK has left the dialog open, so the script must close it for DoModal to return.
    Click(dlg, IDCANCEL);
  });
  CCopyOptionsDlg d;
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayed);
  ASSERT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()), "Enter a value from 1 to 32767.");
  EXPECT_EQ(ParFile(CCopyOptionsDlg::kFileName), opened) << "nothing written";
}

TEST_F(CopyOptionsTest, TheNextOpeningShowsTheKeptChoicesAndCancelWritesNothing) {
  // Kinds 0 and 2 are copied with counts 3 and 9, other sizes is on, and kind 0 has its as-many
  // box checked (word 9).
  const int16_t kept[13] = {1, 0, 1, 0, 3, 1, 9, 1, 1, 1, 0, 0, 0};
  ASSERT_TRUE(CCopyOptionsDlg::WriteWords(kept));
  const std::string before = ParFile(CCopyOptionsDlg::kFileName);
  DialogScript script;
  script.Then([&](HWND dlg) {
    EXPECT_TRUE(IsChecked(dlg, 2029));
    EXPECT_TRUE(IsChecked(dlg, 1024));
    EXPECT_FALSE(IsEnabled(dlg, 1008));  // as many as possible: the edit is off
    EXPECT_EQ(uitest::Text(dlg, 1008), "3");
    EXPECT_TRUE(IsChecked(dlg, 2031));
    EXPECT_TRUE(IsEnabled(dlg, 1010));
    EXPECT_EQ(uitest::Text(dlg, 1010), "9");
    EXPECT_TRUE(IsChecked(dlg, 2033));
    // A change made before Cancel, so that the unchanged file shows the change was dropped and not
    // that there was nothing to write.
    Click(dlg, 2029);
    Click(dlg, IDCANCEL);
  });
  CCopyOptionsDlg d;
  // Cancel must leave the caller's members alone; 42 would turn into 9, the kept count of kind 2,
  // if they were filled in anyway.
  d.m_nCount[2] = 42;
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_EQ(d.m_nCount[2], 42);
  EXPECT_EQ(ParFile(CCopyOptionsDlg::kFileName), before);
}

TEST_F(CopyOptionsTest, TheFileReadsBackToItsBytesAndAShortOneGivesTheDefaults) {
  const int16_t words[13] = {1, 1, 0, 0, 2, 3, 4, 5, 1, 0, 1, 0, 1};
  ASSERT_TRUE(CCopyOptionsDlg::WriteWords(words));
  const std::string first = ParFile(CCopyOptionsDlg::kFileName);
  // 13 words of 2 bytes each.
  EXPECT_EQ(first.size(), 26u);
  int16_t read[13];
  ASSERT_TRUE(CCopyOptionsDlg::ReadWords(read));
  ASSERT_TRUE(CCopyOptionsDlg::WriteWords(read));
  EXPECT_EQ(ParFile(CCopyOptionsDlg::kFileName), first);
  // Ten bytes still hold five whole words, the four copy boxes and the first count. None of them
  // may be used: the read fails and gives the full defaults, not a mix in which words 0 and 1 stay
  // 1.
  ASSERT_TRUE(folder.Write("Par/$$PexaCopyInfo.par", first.substr(0, 10)));
  EXPECT_FALSE(CCopyOptionsDlg::ReadWords(read));
  EXPECT_EQ(std::vector<int16_t>(read, read + 13), (std::vector<int16_t>{0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
}

// ---- fabric copy

class FabricCopyTest : public MarkerDialogTest {
 protected:
  // `inUse` layers in use, named F1.., of 50; the current one is `current`.
  void MakeMarker(int inUse, int current) {
    // Creates all 50 layers and names the unused ones too, so the dialog has to go by the in-use
    // mark and not by a missing layer or an empty name.
    file.CreateLayers(CMarkerFile::kMaxLayers, 150, 1000);
    for (int i = 0; i < CMarkerFile::kMaxLayers; ++i) {
      CMarkerLayer* layer = file.GetLayer(i);
      layer->SetInUse(i < inUse ? 1 : 0);
      layer->SetName(CString(("F" + std::to_string(i + 1)).c_str()));
    }
    // Layer numbers count from 1 while GetLayer counts from 0: current 2 is the layer named F2.
    file.SetCurrentLayerNumber(current);
  }
  CMarkerFile file;
};

TEST_F(FabricCopyTest, TwentyFiveFabricsMakeTwoPagesAndChecksSurvivePaging) {
  // A page has 20 boxes which are filled again for each page, so one id stands for different
  // fabrics: 1344 is F1 on the first page and F21 on the second. The checks therefore have to be
  // kept per fabric and not in the boxes.
  MakeMarker(25, 2);
  DialogScript script;
  script.Then([&](HWND dlg) {
    EXPECT_TRUE(IsShown(dlg, CFabricCopyDlg::kPrevious));
    EXPECT_TRUE(IsShown(dlg, CFabricCopyDlg::kNext));
    EXPECT_FALSE(IsEnabled(dlg, CFabricCopyDlg::kPrevious));
    EXPECT_EQ(uitest::Text(dlg, 1344), "F1");
    EXPECT_EQ(uitest::Text(dlg, 2402), "F20");
    // The current fabric is no target.
    EXPECT_FALSE(IsEnabled(dlg, 1345));
    // A click on the disabled box must not check it.
    Click(dlg, 1345);
    EXPECT_FALSE(IsChecked(dlg, 1345));
    Click(dlg, 1344);
    Click(dlg, 1353);
    Click(dlg, CFabricCopyDlg::kNext);
    int shown = 0;
    for (int id : CFabricCopyDlg::kBoxes) shown += IsShown(dlg, id) ? 1 : 0;
    // 25 fabrics less the 20 of the first page.
    EXPECT_EQ(shown, 5);
    EXPECT_EQ(uitest::Text(dlg, 1344), "F21");
    EXPECT_FALSE(IsChecked(dlg, 1344));
    EXPECT_FALSE(IsEnabled(dlg, CFabricCopyDlg::kNext));
    EXPECT_TRUE(IsEnabled(dlg, CFabricCopyDlg::kPrevious));
    Click(dlg, 1348);  // F25
    Click(dlg, CFabricCopyDlg::kPrevious);
    // Back on the first page the checks of F1 and F10 are there again, and 1346, never clicked,
    // shows that nothing was carried over from the second page.
    EXPECT_TRUE(IsChecked(dlg, 1344));
    EXPECT_TRUE(IsChecked(dlg, 1353));
    EXPECT_FALSE(IsChecked(dlg, 1346));
    SetText(dlg, CFabricCopyDlg::kCopies, "3");
    Click(dlg, IDOK);
  });
  CFabricCopyDlg d(&file);
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.m_nLayerCount, 25);
  EXPECT_EQ(d.m_nPages, 2);
  EXPECT_EQ(d.m_nMode, 0);
  EXPECT_EQ(d.m_nCopies, 3);
  std::vector<int> targets;
  for (int i = 0; i < CFabricCopyDlg::kMaxFabrics; ++i)
    if (d.m_nChecked[i] == 1) targets.push_back(i);
  // Positions in the list, from 0: F1, F10 and, from the fifth box of page two, 20 + 4 = 24 for
  // F25.
  EXPECT_EQ(targets, (std::vector<int>{0, 9, 24}));
  EXPECT_EQ(d.m_nLayerNumber[24], 25);
  // Entries past the listed fabrics hold -1 in place of a layer number.
  EXPECT_EQ(d.m_nLayerNumber[25], -1);
}

TEST_F(FabricCopyTest, OnePageHidesThePageButtonsAndListsOnlyLayersInUse) {
  // Starts with no layer in use and then marks 1, 4 and 9, leaving gaps the dialog has to close:
  // the second box shows F4, not F2.
  MakeMarker(0, 1);
  for (int n : {1, 4, 9}) file.GetLayer(n - 1)->SetInUse(1);
  DialogScript script;
  script.Then([&](HWND dlg) {
    EXPECT_FALSE(IsShown(dlg, CFabricCopyDlg::kPrevious));
    EXPECT_FALSE(IsShown(dlg, CFabricCopyDlg::kNext));
    EXPECT_EQ(uitest::Text(dlg, 1345), "F4");
    EXPECT_EQ(uitest::Text(dlg, 1346), "F9");
    EXPECT_FALSE(IsShown(dlg, 1347));
    Click(dlg, IDOK);
  });
  CFabricCopyDlg d(&file);
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.m_nLayerCount, 3);
  // m_nChecked goes by list position, so m_nLayerNumber is what leads back to the marker: position
  // 1 is layer 4.
  EXPECT_EQ(d.m_nLayerNumber[1], 4);
  // A copy with no fabric checked still closes, every word 0.
  for (int16_t c : d.m_nChecked) EXPECT_EQ(c, 0);
}

TEST_F(FabricCopyTest, CopiesBeyondASixteenBitCountAreRefused) {
  MakeMarker(5, 1);
  MessageBoxHook::Reset();
  bool stayed = false;
  DialogScript script;
  script.Then([&](HWND dlg) {
    SetText(dlg, CFabricCopyDlg::kCopies, "40000");
    MessageBoxHook::PushAnswer(IDOK);
    Click(dlg, IDOK);
    stayed = IsWindow(dlg) && IsWindowVisible(dlg);
    // The same dialog then accepts a valid number, so a refusal does not block a later OK.
    SetText(dlg, CFabricCopyDlg::kCopies, "2");
    Click(dlg, IDOK);
  });
  CFabricCopyDlg d(&file);
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_TRUE(stayed);
  ASSERT_EQ(MessageBoxHook::ShownCount(), 1);
  // The range starts at 0 here, where the copy options start at 1.
  EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()), "Enter a value from 0 to 32767.");
  EXPECT_EQ(d.m_nCopies, 2);
}

TEST_F(FabricCopyTest, AMoveGoesToOneFabricOnlyAndCopyInAllSizesIsModeTwo) {
  MakeMarker(5, 1);
  DialogScript script;
  bool stayed = false;
  script.Then([&](HWND dlg) {
    // A move leaves no room for several copies or all sizes, so both controls are switched off
    // with it.
    Click(dlg, CFabricCopyDlg::kMove);
    EXPECT_FALSE(IsEnabled(dlg, CFabricCopyDlg::kAllSizes));
    EXPECT_FALSE(IsEnabled(dlg, CFabricCopyDlg::kCopies));
    // Two targets are too many for a move: OK brings a message and the dialog stays open until the
    // second box is unchecked again.
    Click(dlg, 1345), Click(dlg, 1346);
    MessageBoxHook::PushAnswer(IDOK);
    Click(dlg, IDOK);
    stayed = IsWindow(dlg) && IsWindowVisible(dlg);
    Click(dlg, 1346);
    Click(dlg, IDOK);
  });
  CFabricCopyDlg move(&file);
  ASSERT_EQ(move.DoModal(), IDOK);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(move.m_nMode, 1);
  EXPECT_EQ(move.m_nChecked[1], 1);
  EXPECT_EQ(move.m_nChecked[2], 0);

  DialogScript again;
  again.Then([&](HWND dlg) {
    Click(dlg, CFabricCopyDlg::kAllSizes);
    EXPECT_FALSE(IsEnabled(dlg, CFabricCopyDlg::kCopies));
    // The same two targets as in the move, now accepted, because only a move is limited to one
    // fabric.
    Click(dlg, 1345), Click(dlg, 1346);
    Click(dlg, IDOK);
  });
  CFabricCopyDlg all(&file);
  ASSERT_EQ(all.DoModal(), IDOK);
  EXPECT_EQ(all.m_nMode, 2);
  // The count still includes the message of the refused move, as nothing was reset in between; 1
  // means the second dialog showed none.
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
}

// ---- block copy

using BlockCopyTest = MarkerDialogTest;

// Choosing anything on a row also chooses every row above it, and unchecking a row clears it and
// all rows below, so the chosen rows have no gaps. A mode is 0 for a row not chosen, 1 for a
// chosen one and 2 for a turned one; the flip is kept apart, so a row can have both.
TEST_F(BlockCopyTest, ChosenRowsFormARunFromRowOne) {
  using D = CBlockCopyDlg;
  struct Case {
    const char* name;
    std::vector<int> clicks;
    std::vector<int32_t> modes, flips;
  };
  const Case cases[] = {
      {"row 4 alone chooses rows 1 to 3", {D::kRowBox[3]}, {1, 1, 1, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"unchecking row 2 clears rows 2 to 9 with their boxes",
       {D::kTurnBox[8], D::kFlipBox[5], D::kRowBox[1]},
       {1, 0, 0, 0, 0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"flip on row 6", {D::kFlipBox[5]}, {1, 1, 1, 1, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 0, 0}},
      {"turn and flip on row 2", {D::kTurnBox[1], D::kFlipBox[1]}, {1, 2, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogScript script;
    script.Then([&](HWND dlg) {
      for (int id : c.clicks) Click(dlg, id);
      Click(dlg, IDOK);
    });
    D d;
    ASSERT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(std::vector<int32_t>(d.m_mode, d.m_mode + D::kRows), c.modes);
    EXPECT_EQ(std::vector<int32_t>(d.m_flip, d.m_flip + D::kRows), c.flips);
    EXPECT_EQ(d.m_direction, 1);
    EXPECT_EQ(d.m_noSlide, 0);
  }
}

TEST_F(BlockCopyTest, ClearKeepsTheDirectionAndEachOpeningStartsAfresh) {
  using D = CBlockCopyDlg;
  DialogScript script;
  script.Then([&](HWND dlg) {
    Click(dlg, D::kTurnBox[4]);
    // Turning row 5 has chosen row 1 as well, so Clear has more to undo than the one box clicked.
    EXPECT_TRUE(IsChecked(dlg, D::kRowBox[0]));
    Click(dlg, D::kNoSlide);
    Click(dlg, D::kWidthwise);
    Click(dlg, D::kClear);
    EXPECT_FALSE(IsChecked(dlg, D::kRowBox[0]));
    EXPECT_FALSE(IsChecked(dlg, D::kTurnBox[4]));
    Click(dlg, IDOK);
  });
  // The second step belongs to the second dialog opened below. It sees the starting state,
  // although the first dialog was closed with widthwise chosen.
  script.Then([&](HWND dlg) {
    EXPECT_TRUE(IsChecked(dlg, D::kLengthwise));
    EXPECT_FALSE(IsChecked(dlg, D::kWidthwise));
    for (int r = 0; r < D::kRows; ++r) EXPECT_FALSE(IsChecked(dlg, D::kRowBox[r]));
    EXPECT_FALSE(IsChecked(dlg, D::kNoSlide));
    Click(dlg, D::kNoSlide);
    Click(dlg, IDOK);
  });
  D cleared;
  ASSERT_EQ(cleared.DoModal(), IDOK);
  // Neither value is negative, so a sum of 0 means the row is neither chosen nor flipped.
  for (int r = 0; r < D::kRows; ++r) EXPECT_EQ(cleared.m_mode[r] + cleared.m_flip[r], 0);
  EXPECT_EQ(cleared.m_noSlide, 0);
  // Widthwise is 2 and lengthwise 1; Clear reset the rows and the no-slide box but not this
  // choice.
  EXPECT_EQ(cleared.m_direction, 2);
  D next;
  ASSERT_EQ(next.DoModal(), IDOK);
  EXPECT_EQ(next.m_noSlide, 1);
  EXPECT_EQ(next.m_direction, 1);
}

}  // namespace
