// The display and option commands of the running program on the sample marker,
// through the command driver: the option words and their files, the grid and the two
// exclusive matchings, the bars and panels, preview with the scale bar, the
// exclusive-or alignment lines, the colour choosers, and the quick-select and scale
// bars themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "markerdialogs/MarkerBars.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerInfoPanel.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/ui/Controls.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/tests/MarkerCommandDriver.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ProgramProcess.h"

namespace vk_pexa_test {
namespace {

using Reach = pexa::CMainFrame::Reach;

// Asks the folder table at every call, so the path follows the parameter folder set up for the
// running test. The name is given without ".par".
std::string ParPath(const char* name) { return std::string(g_folders.Path(CDataFolders::kPar)) + "/" + name + ".par"; }

// A one-word option file; -1 when it is missing.
int ReadWord(const char* name) {
  int16_t word = 0;
  // Only a return of 0 counts as read, so -1 stands apart from the stored values 0 and 1 that the
  // tests expect.
  if (ReadWriteParFile(1, ParPath(name).c_str(), nullptr, 0, nullptr, 0, 0, &word, 1) != 0) return -1;
  return word;
}

// Gives exactly count words, or an empty list when the file cannot be read. Callers take a word
// with at(), so a missing file throws and fails the test instead of reading past the end. The
// count has to fit into 16 bits.
std::vector<int16_t> ReadWords(const char* name, int count) {
  std::vector<int16_t> words(static_cast<size_t>(count), 0);
  if (ReadWriteParFile(1, ParPath(name).c_str(), nullptr, 0, nullptr, 0, 0, words.data(), static_cast<int16_t>(count)) != 0)
    return {};
  return words;
}

// The same for files of 32-bit values, which ReadWriteParFile takes through its first array
// instead of its last. Here too an empty list means that nothing was read.
std::vector<int32_t> ReadInts(const char* name, int count) {
  std::vector<int32_t> values(static_cast<size_t>(count), 0);
  if (ReadWriteParFile(1, ParPath(name).c_str(), values.data(), static_cast<int16_t>(count), nullptr, 0, 0, nullptr, 0) != 0)
    return {};
  return values;
}

// Looks at the window's own style bit, since IsWindowVisible would also ask for every parent to be
// visible. A bar without a window counts as hidden.
bool Shown(CWnd& w) { return w.GetSafeHwnd() != nullptr && (w.GetStyle() & WS_VISIBLE) != 0; }

// Fixture for the display commands: the program on the sample marker, with a command driver
// working on its frame. Options live in the workspace and in small files, so tests look at both
// after a command.
class DisplayCommandsTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartOnSampleMarker());
    m_driver = std::make_unique<CMarkerCommandDriver>(*Frame());
  }
  void TearDown() override {
    // The driver was made on the frame, so it is released before the base class takes the program
    // down.
    m_driver.reset();
    PexaTest::TearDown();
  }
  // Writes the marker to a private file and returns its bytes; equal results before and after a
  // command show that it left the saved marker alone.
  std::string Bytes() { return CMarkerCommandDriver::MarkerBytes(m_private / "marker.pxm"); }

  std::unique_ptr<CMarkerCommandDriver> m_driver;
};

TEST_F(DisplayCommandsTest, TheGridFollowsTheMatchingsWhichExcludeEachOtherAlsoInTheirFiles) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  // Switching a matching on also shows the grid and switches the other matching off; switching it
  // off hides the grid. With {21024, 21024} the first run writes 1 for the grid and the piece
  // matching, the second writes 0 for both, and the fabric file stays unwritten, hence 0, -1, 0.
  const struct {
    std::vector<UINT> commands;
    bool fabric, piece, grid;
    int showFile, stuffFile, partFile;  // -1: not written
  } rows[] = {
      {{21021}, false, false, false, 0, -1, -1},          // no matching: the grid stays hidden
      {{21023}, true, false, true, 1, 1, -1},
      {{21023, 21024}, false, true, true, 1, 0, 1},     // the one switched off is written too
      {{21024, 21023}, true, false, true, 1, 1, 0},
      {{21023, 21021}, true, false, false, 0, 1, -1},
      {{21023, 21021, 21021}, true, false, true, 1, 1, -1},
      {{21024, 21024}, false, false, false, 0, -1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.commands));
    // With the files removed, -1 afterwards shows that the commands of this row never wrote that
    // file, and no value is left from the row before.
    for (const char* f : {CMarkerWorkspace::kGridShowFile, CMarkerWorkspace::kGridToStuffFile, CMarkerWorkspace::kGridToPartFile})
      fs::remove(ParPath(f));
    // The workspace lives through all rows, so its state is put back as well as the files; every
    // row starts with both matchings and the grid off.
    ws->SetMatchToFabric(false);
    ws->SetMatchToPiece(false);
    ws->SetGridShown(false);
    for (UINT id : row.commands) ASSERT_EQ(m_driver->Run(id), Reach::kEntry);
    EXPECT_EQ(ws->IsMatchToFabric(), row.fabric);
    EXPECT_EQ(ws->IsMatchToPiece(), row.piece);
    EXPECT_EQ(ws->IsGridShown(), row.grid);
    EXPECT_EQ(ReadWord(CMarkerWorkspace::kGridShowFile), row.showFile);
    EXPECT_EQ(ReadWord(CMarkerWorkspace::kGridToStuffFile), row.stuffFile);
    EXPECT_EQ(ReadWord(CMarkerWorkspace::kGridToPartFile), row.partFile);
    // The next start reads what was written: never both matchings on.
    CMarkerWorkspace next;
    // A second workspace knows only what the files say. Where a row left the piece file unwritten,
    // the matching has to load as off.
    next.LoadOptions();
    EXPECT_FALSE(next.IsMatchToFabric() && next.IsMatchToPiece());
    EXPECT_EQ(next.IsMatchToPiece(), row.piece);
  }
}

// Runs each switch twice: the first run has to turn over the option, its file and the menu's check
// mark, the second has to bring option and file back.
TEST_F(DisplayCommandsTest, EachOneWordOptionIsSwitchedAndWrittenAtOnce) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  const struct {
    UINT command;
    int option;
    const char* file;
  } rows[] = {
      {21025, CMarkerWorkspace::kRotationLock, CMarkerWorkspace::kRotateLockFile},
      {21026, CMarkerWorkspace::kFlipLock, CMarkerWorkspace::kTurnLockFile},
      {21027, CMarkerWorkspace::kOverlapAllowed, CMarkerWorkspace::kOverlapFile},
      {21078, CMarkerWorkspace::kGapBeyondSelvedge, CMarkerWorkspace::kNoOffsetFile},
      {21066, CMarkerWorkspace::kSolidFill, CMarkerWorkspace::kFillPartFile},
      {21067, CMarkerWorkspace::kSolidMarking, CMarkerWorkspace::kEntityMarkFile},
      {21068, CMarkerWorkspace::kSourceOutline, CMarkerWorkspace::kDoubleLineFile},
      {21069, CMarkerWorkspace::kHorizontalLines, CMarkerWorkspace::kLineHFile},
      {21070, CMarkerWorkspace::kVerticalLine, CMarkerWorkspace::kLineVFile},
  };
  // Taken before any switch, for the comparison after the last row.
  const std::string before = Bytes();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    // The options hold 0 or 1, so 1 - start is the other state and the test need not know how an
    // option begins: from 1 it expects 0, in memory and in the file.
    const int16_t start = ws->GetDisplayOption(row.option);
    ASSERT_EQ(m_driver->Run(row.command), Reach::kEntry);
    EXPECT_EQ(ws->GetDisplayOption(row.option), 1 - start);
    EXPECT_EQ(ReadWord(row.file), 1 - start);
    // The probe takes the place of a menu item in the frame's update handler and records the check
    // mark and enabling it is given.
    UpdateProbe probe(row.command);
    Frame()->OnUpdateMarkerCommand(&probe);
    EXPECT_EQ(probe.checked, 1 - start);
    EXPECT_EQ(probe.enabled, TRUE);
    m_driver->Run(row.command);
    EXPECT_EQ(ws->GetDisplayOption(row.option), start);
    EXPECT_EQ(ReadWord(row.file), start);
  }
  // Display options belong to the workspace, so neither the marker's bytes nor its undo history
  // may show a trace of the eighteen switches.
  EXPECT_TRUE(Bytes() == before) << "an option changed the marker";
  EXPECT_FALSE(GetMarkerFile()->CanUndo());
}

TEST_F(DisplayCommandsTest, TwoAlignmentLineSwitchesLeaveTheViewAsItWas) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  const float width = GetCurrentMarkerLayer()->GetWidth();
  // The lines lie at a quarter, half and three quarters of the layer's width, inside the marker,
  // so that they show once the view is fitted.
  ws->SetHorizontalLinePositions(width / 4, width / 2, width * 3 / 4);
  ws->SetVerticalLinePosition(40.0f);
  View()->ZoomToFit(0);
  for (UINT id : {21069u, 21070u}) {
    SCOPED_TRACE(id);
    // Exclusive-or drawing takes a line away by drawing it a second time over the same pixels.
    // Nothing may scroll or zoom between the pictures, or the comparison would measure that
    // instead.
    const std::vector<DWORD> before = m_driver->ViewPixels();
    ASSERT_FALSE(before.empty());
    m_driver->Run(id);
    const std::vector<DWORD> drawn = m_driver->ViewPixels();
    // Without this check the last comparison would also pass for a command that draws nothing.
    EXPECT_NE(drawn, before) << "no line was drawn";
    m_driver->Run(id);
    EXPECT_EQ(m_driver->ViewPixels(), before) << "the second switch left a line";
  }
}

// For the piece colours and the grid colours: a cancelled chooser has to leave file and palette
// alone, while OK replaces the leading custom colours and keeps the rest of the file. The last
// part works the real dialog.
TEST_F(DisplayCommandsTest, TheColourChoosersKeepTheirCustomColoursOnlyOnOk) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  struct Row {
    UINT command;
    const char* file;
    int values;
  };
  for (const Row& row : {Row{21062, CMarkerWorkspace::kPartColorFile, 50}, Row{21063, "$$Pexagridcolor", 16}}) {
    SCOPED_TRACE(row.command);
    const std::vector<int32_t> file = ReadInts(row.file, row.values);
    // A copy, because the pointer leads to the live palette, which the command may change.
    std::vector<uint32_t> palette(ws->GetPalette(), ws->GetPalette() + CMarkerWorkspace::kPaletteSize);
    m_driver->CancelColourChooser();
    ASSERT_EQ(m_driver->Run(row.command), Reach::kEntry);
    EXPECT_EQ(ReadInts(row.file, row.values), file);
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), ws->GetPalette()));

    std::vector<COLORREF> custom;
    // Every entry differs from its neighbours, and the blue part tells the two commands apart:
    // entry 3 is RGB(30, 252, 6) for 21062 and RGB(30, 252, 0) for 21063, so colours left from the
    // other row would be noticed.
    for (int i = 0; i < kCustomColours; ++i) custom.push_back(RGB(10 * i, 255 - i, row.command % 7));
    m_driver->ChooseColour(RGB(1, 2, 3), custom);
    m_driver->Run(row.command);
    const std::vector<int32_t> written = ReadInts(row.file, row.values);
    // The loop below indexes the list, which is empty when the file could not be read.
    ASSERT_EQ(written.size(), static_cast<size_t>(row.values));
    for (int i = 0; i < row.values; ++i)
      EXPECT_EQ(static_cast<COLORREF>(written[i]), i < kCustomColours ? custom[i] : static_cast<COLORREF>(file[i])) << i;
    // The piece colours also go into the live palette, from entry 50 on: custom colour 0 lands in
    // entry 50, custom colour 3 in entry 53.
    if (row.command == 21062)
      for (int i = 0; i < kCustomColours; ++i) EXPECT_EQ(ws->GetPalette()[50 + i], custom[i]);
  }

  // The chooser itself, as the user sees it: the file's first colours as its custom
  // colours; one replaced by a basic colour with "Add" and kept on OK.
  const std::vector<int32_t> before = ReadInts(CMarkerWorkspace::kPartColorFile, 50);
  m_driver->AnswerDialog(kColorDialogTemplate, [](HWND dlg) {
    // The third custom field is selected first, so that "Add" puts the basic colour there; this is
    // why only entry 2 of the file differs at the end.
    uitest::Click(::GetDlgItem(dlg, kIdCustomFirst + 2));
    uitest::Click(::GetDlgItem(dlg, kIdSwatchFirst + 10));  // pure green
    uitest::Click(::GetDlgItem(dlg, kIdAddCustom));
    ::RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Lets the waiting messages be handled before the picture is taken.
    uitest::PumpDialogs();
    EXPECT_TRUE(WriteWindowPng(dlg, (vk_process::PictureFolder() + "/pexa_piece_colours.png").c_str()));
    uitest::Click(::GetDlgItem(dlg, IDOK));
  });
  m_driver->Run(21062);
  // Shows that the dialog really opened; otherwise the clicks and checks in the answer would never
  // have run.
  ASSERT_EQ(m_driver->DialogsShown(), std::vector<UINT>{static_cast<UINT>(kColorDialogTemplate)});
  const std::vector<int32_t> after = ReadInts(CMarkerWorkspace::kPartColorFile, 50);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(after[i], i == 2 ? static_cast<int32_t>(RGB(0, 255, 0)) : before[i]) << i;
}

TEST_F(DisplayCommandsTest, TheBarsAndPanelsAreShownAndHiddenWithTheirWords) {
  pexa::CMainFrame* f = Frame();
  struct Row {
    UINT command;
    CWnd* bar;
  };
  for (const Row& row : {Row{21071, &f->m_partTableBar}, Row{21072, &f->m_auxBar}, Row{21073, &f->m_waitingBar},
                         Row{21080, &f->m_statusBar}}) {
    SCOPED_TRACE(row.command);
    // The bars do not all have to begin in the same state, so each is compared with its own start:
    // turned over after one run, back after two.
    const bool start = Shown(*row.bar);
    m_driver->Run(row.command);
    EXPECT_EQ(Shown(*row.bar), !start);
    m_driver->Run(row.command);
    EXPECT_EQ(Shown(*row.bar), start);
  }

  // The statistics panel: a missing file counts as hidden.
  fs::remove(ParPath(CMarkerInfoPanel::kSettingsFile));
  m_driver->Run(21057);
  EXPECT_TRUE(Shown(f->m_infoPanel));
  // Word 4 of the panel's six holds whether it is shown; the quick-select bar's file below uses
  // the same place.
  EXPECT_EQ(ReadWords(CMarkerInfoPanel::kSettingsFile, 6).at(4), 1);
  m_driver->Run(21057);
  EXPECT_FALSE(Shown(f->m_infoPanel));
  EXPECT_EQ(ReadWords(CMarkerInfoPanel::kSettingsFile, 6).at(4), 0);

  // The quick-select bar with the sample's two styles, then with one.
  fs::remove(ParPath(CMarkerWorkspace::kFileSetFile));
  ASSERT_EQ(GetMarkerFile()->GetStyleCount(), 2);
  m_driver->Run(21058);
  EXPECT_TRUE(Shown(f->m_fileQuickBar));
  EXPECT_EQ(ReadWords(CMarkerWorkspace::kFileSetFile, 6).at(4), 1);
  m_driver->Run(21058);
  EXPECT_FALSE(Shown(f->m_fileQuickBar));
  EXPECT_EQ(ReadWords(CMarkerWorkspace::kFileSetFile, 6).at(4), 0);

  // Leaves the marker with a single style, for which the quick-select bar has to stay hidden.
  GetMarkerFile()->Clear();
  auto style = std::make_unique<CMarkerStyle>();
  style->SetStyleNumber(1);
  GetMarkerFile()->AddStyle(std::move(style));
  ASSERT_EQ(GetMarkerFile()->GetStyleCount(), 1);
  // A current layer is still there, so it is not the lack of one that keeps the bar hidden.
  ASSERT_NE(GetCurrentMarkerLayer(), nullptr);
  // Three runs, because a plain switch would show the bar on the first and the third; with one
  // style it stays hidden and its word stays 0 every time.
  for (int i = 0; i < 3; ++i) {
    m_driver->Run(21058);
    EXPECT_FALSE(Shown(f->m_fileQuickBar));
    EXPECT_EQ(ReadWords(CMarkerWorkspace::kFileSetFile, 6).at(4), 0);
  }
}

TEST_F(DisplayCommandsTest, PreviewShowsTheScaleBarAndTheCutInformationIsAFlag) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  ASSERT_FALSE(ws->IsPreviewMode());
  m_driver->Run(21047);
  EXPECT_TRUE(ws->IsPreviewMode());
  EXPECT_TRUE(Shown(Frame()->m_scaleBar));
  CString text;
  Frame()->m_scaleBar.GetDlgItemText(CScaleBar::kEdit, text);
  // The scale is written with two decimals, and preview begins at full size.
  EXPECT_EQ(std::string(text.GetString()), "1.00");
  m_driver->Run(21047);
  EXPECT_FALSE(ws->IsPreviewMode());
  EXPECT_FALSE(Shown(Frame()->m_scaleBar));

  // Without a layer the preview waits; the cut information does not need one.
  GetMarkerFile()->Reset();
  // After the reset there is no layer, and the driver reports that as the reason the command did
  // not run.
  EXPECT_EQ(m_driver->Run(21047), Reach::kNoLayer);
  const bool cut = ws->IsCutInfoShown();
  EXPECT_EQ(m_driver->Run(22964), Reach::kEntry);
  EXPECT_EQ(ws->IsCutInfoShown(), !cut);
  // A second run switches it back (the views then paint the whole marker again).
  EXPECT_EQ(m_driver->Run(22964), Reach::kEntry);
  EXPECT_EQ(ws->IsCutInfoShown(), cut);
}

TEST_F(DisplayCommandsTest, TheScaleBarKeepsThePreviousScaleForATextThatIsNotAPositiveNumber) {
  // A leading blank is accepted, but text after the number, zero, a negative value and one too
  // large for a float ("1e400") give back the previous scale, 1.5 in this call. The expected
  // values have exact binary forms, so they can be compared for equality.
  const struct {
    const char* text;
    float scale;
  } rows[] = {{"2.5", 2.5f}, {" 0.75", 0.75f}, {"abc", 1.5f}, {"", 1.5f}, {"0", 1.5f}, {"-2", 1.5f}, {"3x", 1.5f},
              {"1e400", 1.5f}};
  for (const auto& row : rows) EXPECT_EQ(CScaleBar::ParseScale(row.text, 1.5f), row.scale) << row.text;

  CMarkerWorkspace* ws = GetMarkerWorkspace();
  m_driver->Run(21047);
  CScaleBar& bar = Frame()->m_scaleBar;
  bar.SetDlgItemText(CScaleBar::kEdit, "2.5");
  // IDOK is what the Enter key sends in a dialog; until then the typed text does not count.
  bar.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(ws->GetOutputScale(), 2.5f);
  bar.SetDlgItemText(CScaleBar::kEdit, "none");
  bar.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(ws->GetOutputScale(), 2.5f);
  CString text;
  bar.GetDlgItemText(CScaleBar::kEdit, text);
  // The refused "none" is also replaced in the edit field by the scale still in force, again with
  // two decimals.
  EXPECT_EQ(std::string(text.GetString()), "2.50");
  // Hidden, it keeps its place for the next showing.
  m_driver->Run(21047);
  // ReadWords gives an empty list for a file it cannot read, so a size of 2 shows that the place
  // was written when the bar was hidden.
  EXPECT_EQ(ReadWords(CScaleBar::kSettingsFile, 2).size(), 2u);
}

// The quick-select bar's visible buttons from left to right: numbers as "first-last",
// the page buttons as they read.
std::string VisibleButtons(CFileQuickBar& bar) {
  std::vector<std::pair<int, std::string>> shown;
  auto take = [&](int id) {
    CWnd* b = bar.GetDlgItem(id);
    // Buttons not used on the current page are hidden but still exist, so the style bit decides.
    if (b == nullptr || (b->GetStyle() & WS_VISIBLE) == 0) return;
    CRect r;
    b->GetWindowRect(&r);
    CString text;
    b->GetWindowText(text);
    shown.emplace_back(static_cast<int>(r.left), std::string(text.GetString()));
  };
  for (int id : CFileQuickBar::kNumberButtons) take(id);
  take(CFileQuickBar::kPreviousButton);
  take(CFileQuickBar::kNextButton);
  // Orders by the left edge, so the result tells where the buttons stand and not in which order
  // they were asked.
  std::sort(shown.begin(), shown.end());
  std::string out, first, last;
  // Ends an open run of numbers, at a page button and once more after the last one. Buttons 11 to
  // 20 followed by both arrows give "11-20 < >"; a single number n would read "n-n".
  auto flush = [&] {
    if (first.empty()) return;
    out += (out.empty() ? "" : " ") + first + "-" + last;
    first.clear();
  };
  for (const auto& [x, text] : shown) {
    if (text == "<" || text == ">") {
      flush();
      out += (out.empty() ? "" : " ") + text;
    } else {
      if (first.empty()) first = text;
      last = text;
    }
  }
  flush();
  return out;
}

int BarWidth(CWnd& bar) {
  CRect r;
  bar.GetWindowRect(&r);
  return r.Width();
}

// Follows the page, the visible buttons and the window's width through 23 styles (pages of 10, 10
// and 3), then through changes of the count while a later page is open.
TEST_F(DisplayCommandsTest, TheQuickSelectBarPagesTenStylesAtATimeAndNarrowsToWhatItShows) {
  CFileQuickBar& bar = Frame()->m_fileQuickBar;
  const int full = bar.GetFullWidth();
  ASSERT_GT(full, 0);
  // Left to right: on later pages "<" stands right of the last number, ">" after it.
  bar.SetStyleCount(23);
  EXPECT_EQ(bar.GetPage(), 0);
  EXPECT_EQ(VisibleButtons(bar), "1-10 >");
  const int page0 = BarWidth(bar);
  bar.ShowWindow(SW_SHOWNORMAL);
  auto picture = [&bar](const char* name) {
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CMarkerCommandDriver::Pump();
    EXPECT_TRUE(WriteWindowPng(bar.GetSafeHwnd(), (vk_process::PictureFolder() + "/" + name).c_str()));
  };
  picture("pexa_quick_bar_page0.png");
  bar.NextPage();
  EXPECT_EQ(VisibleButtons(bar), "11-20 < >");
  const int page1 = BarWidth(bar);
  picture("pexa_quick_bar_page1.png");
  bar.NextPage();
  EXPECT_EQ(VisibleButtons(bar), "21-23 <");
  const int page2 = BarWidth(bar);
  picture("pexa_quick_bar_page2.png");
  bar.NextPage();  // no page after the last
  EXPECT_EQ(bar.GetPage(), 2);
  // The middle page needs all ten numbers and both arrows, which is the full width. The first page
  // lacks one arrow, and the last has only three numbers and one arrow, so it is the narrowest.
  EXPECT_EQ(page1, full);
  EXPECT_LT(page0, full);
  EXPECT_LT(page2, page0);
  CString caption;
  bar.GetWindowText(caption);
  EXPECT_EQ(std::string(caption.GetString()), "Styles");

  // A refill keeps the page it can; fewer styles go back to the last page with some.
  bar.PreviousPage();
  bar.SetStyleCount(15);
  // 15 styles still fill page 1 with 11 to 15, so the bar stays there.
  EXPECT_EQ(bar.GetPage(), 1);
  EXPECT_EQ(VisibleButtons(bar), "11-15 <");
  // Page 1 is already the last one for 15 styles, so this step changes nothing.
  bar.NextPage();
  // 30 styles make three full pages, so that the next step can reach page 2; 12 styles then leave
  // only pages 0 and 1, and the bar falls back to page 1.
  bar.SetStyleCount(30);
  bar.NextPage();
  EXPECT_EQ(bar.GetPage(), 2);
  bar.SetStyleCount(12);
  EXPECT_EQ(bar.GetPage(), 1);
  EXPECT_EQ(VisibleButtons(bar), "11-12 <");
  bar.SetStyleCount(0);  // nothing changes
  EXPECT_EQ(VisibleButtons(bar), "11-12 <");

  bar.PreviousPage();
  // From page 0, exactly ten styles fit and neither arrow is shown.
  bar.SetStyleCount(10);
  EXPECT_EQ(VisibleButtons(bar), "1-10");
  int arrows = 0;
  for (int id : {CFileQuickBar::kPreviousButton, CFileQuickBar::kNextButton}) {
    CRect r;
    // A hidden button keeps its rectangle, so the width of both arrows can still be measured and
    // taken off the full width.
    bar.GetDlgItem(id)->GetWindowRect(&r);
    arrows += r.Width();
  }
  EXPECT_EQ(BarWidth(bar), full - arrows) << "exactly ten styles need no page button";
}

TEST_F(DisplayCommandsTest, ANumberButtonMakesItsStyleCurrentAndTheSelectorsTellTheBarTheCount) {
  CMarkerFile* file = GetMarkerFile();
  // Adds styles 3 to 12 to the sample's two, which makes twelve and gives the bar a second page.
  for (int n = 3; n <= 12; ++n) {
    auto style = std::make_unique<CMarkerStyle>();
    style->SetStyleNumber(n);
    file->AddStyle(std::move(style));
  }
  // The bar does not watch the marker file; it learns the new count when the selectors are
  // refreshed.
  GetMarkerWorkspace()->RefreshSelectors();
  CFileQuickBar& bar = Frame()->m_fileQuickBar;
  EXPECT_EQ(bar.GetStyleCount(), 12);
  bar.NextPage();
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(CFileQuickBar::kNumberButtons[1], BN_CLICKED), 0);
  // Second button of the second page: 1 * 10 + 1 = 11, the index of the twelfth style counted from
  // 0. The style selector has to follow to the same entry.
  EXPECT_EQ(file->GetCurrentStyleIndex(), 11);
  EXPECT_EQ(GetMarkerWorkspace()->GetStyleSelector()->GetCurSel(), 11);
  bar.PreviousPage();
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(CFileQuickBar::kNumberButtons[9], BN_CLICKED), 0);
  // On the first page the tenth button gives 0 * 10 + 9 = 9, so the page open at the click decides
  // which style a button means.
  EXPECT_EQ(file->GetCurrentStyleIndex(), 9);
}

}  // namespace
}  // namespace vk_pexa_test
