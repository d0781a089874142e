// The plotter set-up's Test as the studio runs it: Settings > Plotter, design sides
// typed on the Adjust page, Test, and the plot layout's own print dialog answered
// with the default plotter, which writes files. The rectangle lands in its spool
// folder and hp2xx reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/Folders.h"
#include "devices/DevManager.h"
#include "devices/HpglWriter.h"
#include "devices/Plotter.h"
#include "devices/tests/PlotTestKit.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "shell/PlotOutputDlg.h"
#include "testkit/OutsideTool.h"

namespace {

using namespace vk_studio_test;

class PlotterTestDialogTest : public StudioTest {};

TEST_F(PlotterTestDialogTest, TestPlotsTheDesignRectangleThroughThePlotDialog) {
  ASSERT_TRUE(StartStudio());
  g_devManager.SelectPlotterKind(0);
  ASSERT_TRUE(g_devManager.LoadDeviceFile());
  const CPlotter* plotter = g_devManager.GetCurrentPlotter();
  ASSERT_NE(plotter, nullptr);
  const std::string spool = static_cast<const char*>(PlotterSpoolFolder(*plotter));
  const double unitsPerCm = plotter->m_resolution / 2.54;
  std::filesystem::remove(PlotOutputSettingsPath());
  MessageBoxHook::Reset();

  std::string hpgl = "<not plotted>";
  bool dialogSeen = false;
  uitest::DialogScript script;
  script.Then([&](HWND dlg) {
    auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dlg));
    ASSERT_NE(sheet, nullptr);
    const HWND page = sheet->GetActivePage()->m_hWnd;
    ASSERT_TRUE(::IsWindowEnabled(::GetDlgItem(page, 1225)));
    ::SetDlgItemText(page, 2018, "120");
    ::SetDlgItemText(page, 2019, "80");
    uitest::Click(::GetDlgItem(page, 1225));
    hpgl = plottest::ReadFile(spool + "/Test.plt");
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  script.Then([&](HWND dlg) {
    ASSERT_NE(dynamic_cast<CPlotOutputDlg*>(CWnd::FromHandlePermanent(dlg)), nullptr);
    dialogSeen = true;
    // The rectangle's length is what the dialog shows as the plot's.
    EXPECT_NE(std::string(uitest::Text(dlg, CPlotOutputDlg::kScaleLabel).GetString()).find(":120.00"),
              std::string::npos);
    // The default plotter has no queue: its plots go to a file.
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPlotOutputDlg::kToFile), BST_CHECKED);
    uitest::Click(::GetDlgItem(dlg, IDOK));
  });
  Frame()->SendMessage(WM_COMMAND, 16096, 0);
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(dialogSeen);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0) << MessageBoxHook::LastText().GetString();
  const plottest::StrokeBox box = plottest::PenDownBox(hpgl);
  ASSERT_TRUE(box.any) << hpgl;
  EXPECT_NEAR(box.x1 - box.x0, 120 * unitsPerCm, 1.0);
  EXPECT_NEAR(box.y1 - box.y0, 80 * unitsPerCm, 1.0);

  VK_SKIP_WITHOUT_TOOL("hp2xx");
  const std::filesystem::path pictures = std::filesystem::path(VK_TEST_PROGRAM_DIR).parent_path() / "pictures";
  std::filesystem::create_directories(pictures);
  const std::string png = (pictures / "plotter_test_rectangle.png").string();
  const std::string report = plottest::Hp2xx(spool + "/Test.plt", png);
  EXPECT_EQ(report.find("exit status"), std::string::npos) << report;
  EXPECT_TRUE(std::filesystem::exists(png));
}

}  // namespace
