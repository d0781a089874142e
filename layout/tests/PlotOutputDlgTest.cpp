// The plot output dialog headless: the stored answers shown and written back on OK (a
// page list "1,3,5-8" makes a 299-byte file), copies at least 1, an empty page list or
// a scale out of range keeping the dialog open, and a settings file that cannot be
// written said as such while this plot keeps the answers, and the plotter list made
// from a private print system's queues.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Folders.h"
#include "devices/DevManager.h"
#include "devices/Plotter.h"
#include "devices/tests/PlotTestKit.h"
#include "layout/tests/LayoutDialogTest.h"
#include "layout/tests/LayoutSheetKit.h"
#include "testkit/OutsideTool.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/ui/tests/DialogKit.h"
#include "shell/PlotOutputDlg.h"

using uitest::Click;
using uitest::DialogScript;
using uitest::Text;

namespace {

using layouttest::TextOf;

class PlotOutputDlgTest : public layouttest::LayoutDialogTest {};

TEST_F(PlotOutputDlgTest, ListedPagesAreStoredAndShownNextTime) {
  std::filesystem::remove(PlotOutputSettingsPath());
  DialogScript script;
  script.Then([](HWND dlg) {
    // The defaults of a missing file.
    EXPECT_EQ(Text(dlg, CPlotOutputDlg::kCopies), "1");
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPlotOutputDlg::kDashLines), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPlotOutputDlg::kAllPages), BST_CHECKED);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg, CPlotOutputDlg::kPageList)));
    EXPECT_EQ(Text(dlg, CPlotOutputDlg::kScaleLabel), TextOf(15) + ":150.00");
    Click(::GetDlgItem(dlg, CPlotOutputDlg::kListedPages));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg, CPlotOutputDlg::kPageList)));
    ::SetWindowText(::GetDlgItem(dlg, CPlotOutputDlg::kPageList), "1,3,5-8");
    ::SetWindowText(::GetDlgItem(dlg, CPlotOutputDlg::kCopies), "0");
    Click(::GetDlgItem(dlg, CPlotOutputDlg::kOnePerPage));
    Click(::GetDlgItem(dlg, IDOK));
  });
  script.Then([](HWND dlg) {
    // What was stored comes back.
    EXPECT_EQ(Text(dlg, CPlotOutputDlg::kPageList), "1,3,5-8");
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPlotOutputDlg::kListedPages), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPlotOutputDlg::kOnePerPage), BST_CHECKED);
    EXPECT_EQ(Text(dlg, CPlotOutputDlg::kCopies), "1");
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  PlotOutputSettings settings;
  ASSERT_TRUE(RunPlotOutputDialog(nullptr, 150, &settings));
  EXPECT_EQ(std::filesystem::file_size(PlotOutputSettingsPath()), 299u);
  EXPECT_EQ(settings.pageScope, 1);
  EXPECT_EQ(settings.pageList, "1,3,5-8");
  EXPECT_EQ(settings.copies, 1);
  EXPECT_EQ(settings.filePerPage, 1);
  std::vector<int> pages;
  ParsePageList(settings.pageList, 999, &pages);
  EXPECT_EQ(pages, (std::vector<int>{1, 3, 5, 6, 7, 8}));
  PlotOutputSettings again;
  EXPECT_FALSE(RunPlotOutputDialog(nullptr, 150, &again));
  EXPECT_TRUE(script.Done());
}

TEST_F(PlotOutputDlgTest, EmptyPageListOrBadScaleKeepsItOpen) {
  DialogScript script;
  script.Then([](HWND dlg) {
    Click(::GetDlgItem(dlg, CPlotOutputDlg::kListedPages));
    ::SetWindowText(::GetDlgItem(dlg, CPlotOutputDlg::kPageList), "");
    MessageBoxHook::Reset();
    MessageBoxHook::PushAnswer(IDOK);
    Click(::GetDlgItem(dlg, IDOK));
    EXPECT_TRUE(::IsWindow(dlg));
    EXPECT_EQ(MessageBoxHook::LastText(), TextOf(81110));
    ::SetWindowText(::GetDlgItem(dlg, CPlotOutputDlg::kPageList), "2");
    // Out of range, not finite, or not one number ("12,5" was read as 12).
    for (const char* bad : {"0", "nan", "inf", "1e39", "12,5", "abc", ""}) {
      ::SetWindowText(::GetDlgItem(dlg, CPlotOutputDlg::kScale), bad);
      MessageBoxHook::Reset();
      MessageBoxHook::PushAnswer(IDOK);
      Click(::GetDlgItem(dlg, IDOK));
      EXPECT_TRUE(::IsWindow(dlg)) << bad;
      EXPECT_EQ(MessageBoxHook::ShownCount(), 1) << bad;
      EXPECT_EQ(MessageBoxHook::LastText(), "Invalidate scale") << bad;
    }
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  PlotOutputSettings settings;
  EXPECT_FALSE(RunPlotOutputDialog(nullptr, 0, &settings));
  EXPECT_TRUE(script.Done());
}

TEST_F(PlotOutputDlgTest, UnwritableSettingsAreSaidNotTakenAsSaved) {
  // A folder where the file should be: it cannot be written.
  std::filesystem::remove(PlotOutputSettingsPath());
  std::filesystem::create_directory(PlotOutputSettingsPath());
  DialogScript script;
  script.Then([](HWND dlg) {
    ::SetWindowText(::GetDlgItem(dlg, CPlotOutputDlg::kCopies), "3");
    MessageBoxHook::Reset();
    MessageBoxHook::PushAnswer(IDOK);
    Click(::GetDlgItem(dlg, IDOK));
  });
  PlotOutputSettings settings;
  ASSERT_TRUE(RunPlotOutputDialog(nullptr, 0, &settings));
  EXPECT_EQ(MessageBoxHook::LastText(), TextOf(23202));
  EXPECT_EQ(settings.copies, 3);  // this plot still has the answers
  std::filesystem::remove(PlotOutputSettingsPath());
}

}  // namespace

namespace {

// The plotter list shows the print queues named after a configured plotter: a stored
// name no longer shown selects the first, a plotter that does not write files hides
// the file controls and clears output to a file, and choosing a plotter makes it the
// current one.
TEST_F(PlotOutputDlgTest, PlotterListOffersTheConfiguredQueues) {
  if (access(cupstest::kCupsd, X_OK) != 0) GTEST_SKIP() << cupstest::kCupsd << " is not installed (cups-daemon)";
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupstest::kCupsd << " did not start: " << cupsd.Log();
  for (const char* queue : {"Plotter", "FilePlotter", "Unconfigured"}) ASSERT_TRUE(cupsd.AddRawQueue(queue)) << queue;
  // The default file's "Plotter" made one that does not write files, and beside it
  // one that does.
  g_devManager.SelectPlotterKind(0);
  ASSERT_TRUE(g_devManager.LoadDeviceFile());
  ASSERT_NE(g_devManager.GetCurrentPlotter(), nullptr);
  g_devManager.GetCurrentPlotter()->m_toFile = 0;
  auto* files = new CPlotter;
  files->m_name = "FilePlotter";
  files->m_toFile = 1;
  g_devManager.AddPlotter(files);
  ASSERT_TRUE(g_devManager.SaveDeviceFile());
  PlotOutputSettings stored;
  std::snprintf(stored.plotterName, sizeof stored.plotterName, "%s", "Gone");
  stored.toFile = 1;
  ASSERT_TRUE(WritePlotOutputSettings(PlotOutputSettingsPath().c_str(), stored));

  DialogScript script;
  script.Then([](HWND dlg) {
    HWND list = ::GetDlgItem(dlg, CPlotOutputDlg::kPlotters);
    ASSERT_EQ(::SendMessage(list, CB_GETCOUNT, 0, 0), 2);  // not the unconfigured queue
    EXPECT_EQ(::SendMessage(list, CB_GETCURSEL, 0, 0), 0);
    auto choose = [&](const char* name) {
      const LRESULT at = ::SendMessage(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
      ASSERT_GE(at, 0) << name;
      ::SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
      ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(CPlotOutputDlg::kPlotters, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    };
    choose("Plotter");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg, CPlotOutputDlg::kToFile)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg, CPlotOutputDlg::kFolder)));
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPlotOutputDlg::kToFile), BST_UNCHECKED);
    EXPECT_EQ(g_devManager.GetCurrentPlotterName(0), "Plotter");
    choose("FilePlotter");
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dlg, CPlotOutputDlg::kToFile)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dlg, CPlotOutputDlg::kAskName)));
    EXPECT_EQ(g_devManager.GetCurrentPlotterName(0), "FilePlotter");
    Click(::GetDlgItem(dlg, IDOK));
  });
  PlotOutputSettings settings;
  ASSERT_TRUE(RunPlotOutputDialog(nullptr, 0, &settings));
  EXPECT_TRUE(script.Done());
  EXPECT_STREQ(settings.plotterName, "FilePlotter");
  g_devManager.SelectPlotterKind(0);
  g_devManager.DeletePlotter("FilePlotter");
  g_devManager.SetCurrentPlotter("Plotter");
  g_devManager.SaveDeviceFile();
}

}  // namespace

namespace {

// The default program folder's plotter writes files: with no plotter queue it is
// offered all the same, output to a file set and kept, and a layout plotted to it
// lands in its spool folder as HPGL that hp2xx reads.
TEST_F(PlotOutputDlgTest, TheDefaultPlotterTakesAPlotWithoutAQueue) {
  g_devManager.SelectPlotterKind(0);
  ASSERT_TRUE(g_devManager.LoadDeviceFile());
  std::filesystem::remove(PlotOutputSettingsPath());
  DialogScript script;
  script.Then([](HWND dlg) {
    HWND list = ::GetDlgItem(dlg, CPlotOutputDlg::kPlotters);
    const LRESULT at = ::SendMessage(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Plotter"));
    ASSERT_GE(at, 0) << "the default plotter is not offered";
    ::SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(CPlotOutputDlg::kPlotters, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPlotOutputDlg::kToFile), BST_CHECKED);
    // There is no queue to send it to instead.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg, CPlotOutputDlg::kToFile)));
    Click(::GetDlgItem(dlg, IDOK));
  });
  PlotOutputSettings settings;
  ASSERT_TRUE(RunPlotOutputDialog(nullptr, 0, &settings));
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(settings.toFile, 1);
  EXPECT_EQ(g_devManager.GetCurrentPlotterName(0), "Plotter");

  LayoutSheetKit kit;
  kit.pattern.Layer(2);
  kit.Rectangle(200, 2, 0, 0, 20, 30);
  kit.browse.LoadCurrentStyle();
  auto* piece = new CLayoutPiece;
  piece->CopyFrom(*kit.browse.GetPiece(0, 0));
  kit.view.AppendPlaced(piece);
  std::vector<std::string> written;
  ASSERT_EQ(kit.view.PlotLayout(settings, "", &written), 0) << MessageBoxHook::LastText().GetString();
  ASSERT_EQ(written.size(), 1u);
  const std::filesystem::path file(written[0]);
  EXPECT_EQ(file.parent_path(), std::filesystem::path(g_folders.Path(CDataFolders::kHpgl)) / "Plotter");
  ASSERT_TRUE(std::filesystem::exists(file));

  VK_SKIP_WITHOUT_TOOL("hp2xx");
  const std::filesystem::path pictures = std::filesystem::path(VK_TEST_PROGRAM_DIR).parent_path() / "pictures";
  std::filesystem::create_directories(pictures);
  const std::string report = plottest::Hp2xx(file.string(), (pictures / "layout_default_plotter.png").string());
  EXPECT_NE(report.find("Unexpected event(s):  0"), std::string::npos) << report;
  EXPECT_NE(report.find("Coordinate range"), std::string::npos) << report;
}

}  // namespace
