// The shell's plot output and plotter setting dialogs in the marker program's form,
// headless: its own settings file, every opening on all pages and one copy at the
// workspace's scale, the page numbers of a range, the scale limits, the file controls
// of a plotter that takes no files, the spool folder kept when the browser is
// cancelled, the layer's cloth and the knife lengths; and the plotter list of a
// private print system.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "devices/DevManager.h"
#include "devices/Plotter.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/PlotDialogs.h"
#include "markerdialogs/tests/DialogTestKit.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/ui/CommonDialogs.h"
#include "shell/PlotOutputDlg.h"
#include "shell/PlotOutputSettings.h"
#include "shell/PlotterSettingDlg.h"
#include "testkit/MarkerSamples.h"

using uitest::DialogScript;

namespace {

// Gives each test two known plotter records, a saved device file and a workspace at scale 2.5. The
// tests change the dialog through its controls and then look at the dialog object, the workspace
// or the files left on disk.
class MarkerPlotTest : public MarkerDialogTest {
 protected:
  void SetUp() override {
    MarkerDialogTest::SetUp();
    // Answers queued for the common dialogs outlive a test, so the hook is cleared here and again
    // in TearDown; otherwise a leftover cancel would answer the next test's browser.
    CommonDialogHook::Reset();
    // Two plotter records of our own: "Files" writes plot files, "Direct" does not
    // and cuts with its pen.
    g_devManager.SelectPlotterKind(0);
    while (g_devManager.GetPlotterCount() > 0) g_devManager.DeletePlotter(g_devManager.GetPlotterAt(0)->m_name);
    // The user plotter names are a list beside the records and are filled by hand below, so they
    // are emptied along with the records.
    g_devManager.m_userPlotters.clear();
    for (const char* name : {"Files", "Direct"}) {
      auto* plotter = new CPlotter;
      plotter->m_name = name;
      plotter->m_toFile = std::strcmp(name, "Files") == 0 ? 1 : 0;
      // Equal knife and pen words mark a plotter that cuts with its pen. The knife length test
      // relies on this for "Direct".
      if (plotter->m_toFile == 0) plotter->m_cmdSelectKnife = plotter->m_cmdSelectPen;
      g_devManager.AddPlotter(plotter);
      g_devManager.m_userPlotters.push_back(name);
    }
    g_devManager.SetCurrentPlotter("Files");
    // The tests call LoadDeviceFile to see what a dialog saved, so the two records must be in the
    // file first. A failure here keeps the test body from running.
    ASSERT_TRUE(g_devManager.SaveDeviceFile());
    ws.SetOutputScale(2.5f);
  }
  void TearDown() override {
    CommonDialogHook::Reset();
    MarkerDialogTest::TearDown();
  }
  std::string Settings() const { return ParFile(kMarkerPlotSettingsName); }
  // Runs the plot output with `drive`; the result.
  int Run(const std::function<void(HWND)>& drive, CPlotOutputDlg* out = nullptr) {
    // The script has to be set up before the modal call, because `drive` runs while that call is
    // waiting. `drive` must end the dialog itself with OK or Cancel.
    DialogScript script;
    script.Then(drive);
    CPlotOutputDlg own;
    // A caller that wants to read m_pages or m_settings after the dialog has closed passes its own
    // object; for the others a local one is enough.
    CPlotOutputDlg& d = out != nullptr ? *out : own;
    return RunMarkerPlotOutput(d, ws);
  }
  CMarkerWorkspace ws;
};

// Each pass leaves listed pages, 4 copies and scale 1.5 behind, so from the second pass on the
// checks at the opening show that the page choice and the copies are not taken over from the last
// run.
TEST_F(MarkerPlotTest, ARangeGivesItsPagesAndTheNextOpeningStartsOnAllPagesAndOneCopy) {
  struct Case {
    const char* text;
    std::vector<int> pages;
  };
  // The pages come in the order typed. "5-8" gives 5, 6, 7, 8, a falling range such as "8-5" gives
  // none, a page named twice is kept twice, and a blank separates like a comma.
  const Case cases[] = {{"1,3,5-8", {1, 3, 5, 6, 7, 8}}, {"8-5", {}}, {"2,2", {2, 2}}, {"4 6", {4, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CPlotOutputDlg d;
    ASSERT_EQ(Run(
                  [&](HWND dlg) {
                    EXPECT_TRUE(IsChecked(dlg, CPlotOutputDlg::kAllPages));
                    EXPECT_FALSE(IsEnabled(dlg, CPlotOutputDlg::kPageList));
                    EXPECT_EQ(uitest::Text(dlg, CPlotOutputDlg::kCopies), "1");
                    EXPECT_EQ(uitest::Text(dlg, CPlotOutputDlg::kScale), "2.50");
                    // The page box is disabled while all pages are chosen, so the choice is
                    // switched before the text is typed.
                    Click(dlg, CPlotOutputDlg::kListedPages);
                    SetText(dlg, CPlotOutputDlg::kPageList, c.text);
                    SetText(dlg, CPlotOutputDlg::kCopies, "4");
                    SetText(dlg, CPlotOutputDlg::kScale, "1.5");
                    Click(dlg, IDOK);
                  },
                  &d),
              IDOK);
    EXPECT_EQ(d.m_pages, c.pages);
    EXPECT_EQ(d.m_settings.copies, 4);
    // OK hands the typed scale to the workspace. It is set back to 2.5 below, since the next pass
    // expects "2.50" at its opening.
    EXPECT_EQ(ws.GetOutputScale(), 1.5f);
    ws.SetOutputScale(2.5f);
    // The studio's file is not the marker's.
    EXPECT_FALSE(std::filesystem::exists(PlotOutputSettingsPath()));
  }
  // The page text is shown again, disabled, with all pages chosen.
  Run([&](HWND dlg) {
    // "4 6" is the text of the last case above, so the order of the cases matters here.
    EXPECT_EQ(uitest::Text(dlg, CPlotOutputDlg::kPageList), "4 6");
    EXPECT_TRUE(IsChecked(dlg, CPlotOutputDlg::kAllPages));
    EXPECT_FALSE(IsChecked(dlg, CPlotOutputDlg::kListedPages));
    EXPECT_EQ(uitest::Text(dlg, CPlotOutputDlg::kCopies), "1");
    Click(dlg, IDCANCEL);
  });
}

TEST_F(MarkerPlotTest, TheSettingsFileHoldsThePageTextAndReadsBackToItsBytes) {
  Run([&](HWND dlg) {
    Click(dlg, CPlotOutputDlg::kListedPages);
    SetText(dlg, CPlotOutputDlg::kPageList, "1,3");
    Click(dlg, IDOK);
  });
  const std::string first = Settings();
  // The size belongs to the page text "1,3".
  ASSERT_EQ(first.size(), 295u);
  PlotOutputSettings s;
  const std::string path = folder / "Par/$$14606.par";
  ASSERT_TRUE(ReadPlotOutputSettings(path.c_str(), &s));
  EXPECT_EQ(s.pageList, "1,3");
  // The dialog was confirmed without touching the scale, so the file holds the 2.5 that came from
  // the workspace.
  EXPECT_EQ(s.scale, 2.5f);
  ASSERT_TRUE(WritePlotOutputSettings(path.c_str(), s));
  EXPECT_EQ(Settings(), first);
  // A page text longer than the file, or longer than any the dialog writes, gives the
  // defaults.
  for (int32_t length : {40, 1000}) {
    std::string damaged = first;
    // The length of the page text is a 4-byte number at offset 262, copied bytewise because that
    // offset is not a multiple of four. After it 295 - 266 = 29 bytes are left, so a length of 40
    // runs past the end of the file.
    std::memcpy(&damaged[262], &length, 4);
    // With 1000 more bytes the text would fit into the file, so this pass is refused for the
    // length itself and not for a file that is too short.
    if (length > 999) damaged.append(size_t(length), '1');
    ASSERT_TRUE(folder.Write("Par/$$14606.par", damaged));
    EXPECT_FALSE(ReadPlotOutputSettings(path.c_str(), &s)) << length;
    // In the first pass `s` still holds "1,3" from the good read above, so an empty text shows
    // that a failed read resets the record and does not just leave it alone.
    EXPECT_EQ(s.pageList, "");
    EXPECT_EQ(s.dashLines, 1);
  }
}

TEST_F(MarkerPlotTest, AScaleOutOfRangeIsRefusedAndLeavesTheFile) {
  // One plain OK creates the settings file, so that there are bytes to compare after the refusals.
  Run([&](HWND dlg) { Click(dlg, IDOK); });
  const std::string before = Settings();
  ASSERT_FALSE(before.empty());
  for (const char* bad : {"0", "20000"}) {
    SCOPED_TRACE(bad);
    bool stayed = false;
    EXPECT_EQ(Run([&](HWND dlg) {
                SetText(dlg, CPlotOutputDlg::kScale, bad);
                // The copies are changed too, so that OK has more than the scale to store if the
                // refusal came too late.
                SetText(dlg, CPlotOutputDlg::kCopies, "7");
                MessageBoxHook::Reset();
                // The message box comes up inside the click on OK, so its answer has to be queued
                // beforehand. The reset above makes LastText belong to this pass.
                MessageBoxHook::PushAnswer(IDOK);
                Click(dlg, IDOK);
                // Taken between OK and Cancel, while the script still runs; after Run has returned
                // the window is gone in either case.
                stayed = IsWindow(dlg) != 0;
                EXPECT_EQ(MessageBoxHook::LastText(), "Invalidate scale");
                Click(dlg, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Settings(), before);
    EXPECT_EQ(ws.GetOutputScale(), 2.5f);
  }
}

TEST_F(MarkerPlotTest, WithoutAPrintQueueThePlotterThatWritesFilesIsOffered) {
  PlotOutputSettings stored;
  std::snprintf(stored.plotterName, sizeof stored.plotterName, "%s", "Direct");
  // Both stored values go against what the dialog has to end with: a plotter that is not offered,
  // and output to a file switched off.
  stored.toFile = 0;
  stored.askName = 1;
  ASSERT_TRUE(WritePlotOutputSettings((folder / "Par/$$14606.par").c_str(), stored));
  CPlotOutputDlg d;
  // Headless there is no print system: "Direct", which needs a queue, is not offered;
  // "Files" is, with output to a file set and fixed, and becomes the marker's plotter.
  Run(
      [&](HWND dlg) {
        HWND list = GetDlgItem(dlg, CPlotOutputDlg::kPlotters);
        EXPECT_EQ(::SendMessage(list, CB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(uitest::Text(dlg, CPlotOutputDlg::kPlotters), "Files");
        for (int id : {int(CPlotOutputDlg::kToFile), int(CPlotOutputDlg::kAskName), kMarkerSpoolFolderButton})
          EXPECT_TRUE(IsShown(dlg, id)) << id;
        EXPECT_TRUE(IsChecked(dlg, CPlotOutputDlg::kToFile));
        EXPECT_FALSE(::IsWindowEnabled(GetDlgItem(dlg, CPlotOutputDlg::kToFile)));
        Click(dlg, IDOK);
      },
      &d);
  EXPECT_EQ(d.m_settings.toFile, 1);
  EXPECT_EQ(std::string(d.m_settings.plotterName), "Files");
  // The fixture made its records under kind 0, while the marker's own choice is the current
  // plotter of kind 1. The reload makes the check read the saved file and not what is still in
  // memory.
  g_devManager.SelectPlotterKind(1);
  ASSERT_TRUE(g_devManager.LoadDeviceFile());
  EXPECT_EQ(std::string(g_devManager.GetCurrentPlotterName(1).GetString()), "Files");
}

TEST_F(MarkerPlotTest, ACancelledFolderBrowserKeepsAndSavesTheStartingFolder) {
  Run([&](HWND dlg) {
    // The folder browser opens inside the command sent next, so the cancel must be waiting
    // already. The dialog itself is then cancelled as well, and the folder is expected in the
    // device file all the same.
    CommonDialogHook::PushCancel();
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kMarkerSpoolFolderButton, BN_CLICKED), 0);
    Click(dlg, IDCANCEL);
  });
  // The record was made without a spool folder, so the browser starts at a folder named after the
  // plotter below the kHpgl folder.
  const std::string expected = std::string(g_folders.Path(CDataFolders::kHpgl)) + "/Files";
  g_devManager.SelectPlotterKind(0);
  ASSERT_TRUE(g_devManager.LoadDeviceFile());
  ASSERT_NE(g_devManager.GetCurrentPlotter(), nullptr);
  EXPECT_EQ(std::string(g_devManager.GetCurrentPlotter()->m_spoolFolder.GetString()), expected);
}

// The print system's queues named after a plotter record are listed, with their
// names matched without case; another queue is not.
TEST_F(MarkerPlotTest, TheDeviceListHoldsTheQueuesOfThePlotters) {
  ASSERT_EQ(access(cupstest::kCupsd, X_OK), 0) << cupstest::kCupsd << " is needed (cups-daemon)";
  // The queues have to exist before the dialog opens and fills its list. "Office" has no plotter
  // record and must be missing from it.
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupsd.Log();
  for (const char* queue : {"Files", "Direct", "Office"}) ASSERT_TRUE(cupsd.AddRawQueue(queue)) << queue;
  PlotOutputSettings stored;
  // The lower-case name must still select the queue "Direct", and the stored toFile of 1 must give
  // way because that plotter writes no files.
  std::snprintf(stored.plotterName, sizeof stored.plotterName, "%s", "direct");
  stored.toFile = 1;
  ASSERT_TRUE(WritePlotOutputSettings((folder / "Par/$$14606.par").c_str(), stored));
  Run([&](HWND dlg) {
    HWND list = GetDlgItem(dlg, CPlotOutputDlg::kPlotters);
    std::vector<std::string> names;
    for (int i = 0; i < int(::SendMessage(list, CB_GETCOUNT, 0, 0)); ++i) {
      char text[300] = {};
      ::SendMessage(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
      names.push_back(text);
    }
    // The order of the list is not part of the test, so the names are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Direct", "Files"}));
    EXPECT_EQ(uitest::Text(dlg, CPlotOutputDlg::kPlotters), "Direct");
    // Its record takes no files: the file controls are hidden, output to a file cleared.
    EXPECT_FALSE(IsShown(dlg, CPlotOutputDlg::kToFile));
    EXPECT_FALSE(IsShown(dlg, kMarkerSpoolFolderButton));
    EXPECT_FALSE(IsChecked(dlg, CPlotOutputDlg::kToFile));
    // CB_SETCURSEL does not notify the parent window. The test therefore sends CBN_SELCHANGE
    // itself, or the file controls would not follow the new choice.
    const LRESULT files = ::SendMessage(list, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("Files"));
    ::SendMessage(list, CB_SETCURSEL, WPARAM(files), 0);
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(CPlotOutputDlg::kPlotters, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_TRUE(IsShown(dlg, CPlotOutputDlg::kToFile));
    EXPECT_TRUE(IsShown(dlg, kMarkerSpoolFolderButton));
    Click(dlg, IDCANCEL);
  });
}

// ---- plotter setting

class MarkerPlotterSettingTest : public MarkerPlotTest {
 protected:
  void SetUp() override {
    MarkerPlotTest::SetUp();
    BuildSampleMarker(file);
    layer = file.GetLayer(0);
    // The tests take the used length from the beds, so the statistics are calculated once the
    // sample is built.
    layer->Beds().RecalcStatistics();
  }
  // Reads the device file again before searching, so the result is what the dialog saved. The
  // record stays the manager's; null means that no record has this name.
  CPlotter* Record(const char* name) {
    g_devManager.SelectPlotterKind(0);
    g_devManager.LoadDeviceFile();
    for (int i = 0; i < g_devManager.GetPlotterCount(); ++i)
      if (g_devManager.GetPlotterAt(i)->m_name == name) return g_devManager.GetPlotterAt(i);
    return nullptr;
  }
  CMarkerFile file;
  // Points into `file`, which owns the layer.
  CMarkerLayer* layer = nullptr;
};

TEST_F(MarkerPlotterSettingTest, TheClothIsTheLayersAndAParallelogramAddsItsSkew) {
  const float used = layer->Beds().GetUsedLength();
  EXPECT_EQ(MarkerClothLength(*layer), used);
  layer->SetFabricShape(1);
  layer->SetSkewAngle(60);
  EXPECT_FLOAT_EQ(MarkerClothLength(*layer), used + layer->Beds().GetSkewOffset());
  // With an offset of 0 the sum above would equal the plain used length, and the comparison would
  // prove nothing.
  EXPECT_GT(layer->Beds().GetSkewOffset(), 0);

  DialogScript script;
  script.Then([&](HWND dlg) {
    EXPECT_FALSE(IsEnabled(dlg, CPlotterSettingDlg::kClothLength));
    EXPECT_FALSE(IsEnabled(dlg, CPlotterSettingDlg::kClothWidth));
    EXPECT_FALSE(IsShown(dlg, CPlotterSettingDlg::kScale));
    // A text that is no number is accepted by OK and stored as 0, as the last check shows.
    SetText(dlg, CPlotterSettingDlg::kCutLength, "abc");
    Click(dlg, IDOK);
  });
  CPlotterSettingDlg d;
  ASSERT_EQ(RunMarkerPlotterSetting(d, *layer), IDOK);
  const CPlotter* saved = Record("Files");
  ASSERT_NE(saved, nullptr);
  // The two cloth fields are disabled, yet their values are saved with the record: the length with
  // the skew added, and the layer's width.
  EXPECT_FLOAT_EQ(saved->m_clothLength, MarkerClothLength(*layer));
  EXPECT_FLOAT_EQ(saved->m_clothWidth, layer->GetWidth());
  EXPECT_EQ(saved->m_cutLength, 0.0f);
}

TEST_F(MarkerPlotterSettingTest, EqualPenWordsDisableTheKnifeLengthsWhichAreStillStored) {
  DialogScript script;
  bool stayed = false;
  script.Then([&](HWND dlg) {
    HWND list = GetDlgItem(dlg, CPlotterSettingDlg::kPlotters);
    const LRESULT direct = ::SendMessage(list, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("Direct"));
    ::SendMessage(list, CB_SETCURSEL, WPARAM(direct), 0);
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(CPlotterSettingDlg::kPlotters, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    for (int id : {int(CPlotterSettingDlg::kOverstep), int(CPlotterSettingDlg::kCutLength), int(CPlotterSettingDlg::kLinkLength)})
      EXPECT_FALSE(IsEnabled(dlg, id)) << id;
    // Setting the text from code works on a disabled control too. The value 3.25 must reach the
    // record although a user could not type it here.
    SetText(dlg, CPlotterSettingDlg::kLinkLength, "3.25");
    // A name without a record keeps the dialog open.
    SetText(dlg, CPlotterSettingDlg::kPlotters, "Nobody");
    Click(dlg, IDOK);
    stayed = IsWindow(dlg) != 0;
    // The refused OK left the window open, so the name is corrected in the same dialog and the
    // second OK ends it with IDOK.
    SetText(dlg, CPlotterSettingDlg::kPlotters, "Direct");
    Click(dlg, IDOK);
  });
  CPlotterSettingDlg d;
  ASSERT_EQ(RunMarkerPlotterSetting(d, *layer), IDOK);
  EXPECT_TRUE(stayed);
  const CPlotter* saved = Record("Direct");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->m_linkLength, 3.25f);
}

}  // namespace
