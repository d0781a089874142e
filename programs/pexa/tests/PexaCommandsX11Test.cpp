// The running marker program on a private X server: plaid matching to the fabric, the
// grid switch of the View menu and the statistics panel of the Options menu chosen
// with the keys (the panel shown and closed again), each screen compared with the
// headless program's picture after the same commands, and the switches kept in their
// files for the next start.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "markerviews/MarkerInfoPanel.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "platform/ui/Picture.h"
// Last: Xlib's macros (through the kit).
#include "programs/pexa/tests/PexaRunKit.h"

namespace {

using namespace pexa_run;

// What the headless program shows after each step, and where the menu items and the
// statistics panel lie on a screen of the same size.
struct HeadlessSwitches {
  std::string laid;
  CRect view, panel;
  CPoint fileMenu;
  MenuPath matchToFabric, grid, statistics;
};

HeadlessSwitches SwitchesHeadless(const std::string& start, const std::string& grid, const std::string& hidden,
                                  const std::string& panel) {
  HeadlessSwitches out;
  PexaFolder f;
  if (!f.Ok()) return out;
  RunHeadless(f, [&](CPexaApp& app, pexa::CMainFrame& frame) {
    CPexaView* view = frame.GetMainView();
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    if (view == nullptr || layer == nullptr) return;
    // Plaid lines every 10 and 20 cm both ways, which the matching's grid shows.
    const float spacings[] = {10, 20};
    layer->GetRules().SetSpacings(2, spacings);
    layer->GetRules().SetSpacings2(2, spacings);
    if ((out.laid = LaySample(*view, 1)).empty()) return;
    PumpHeadless(app);
    out.matchToFabric = FindMenuItem(frame.m_hWnd, 21023);
    out.grid = FindMenuItem(frame.m_hWnd, 21021);
    out.statistics = FindMenuItem(frame.m_hWnd, 21057);
    out.fileMenu = FileMenu(frame.m_hWnd);
    if (!view->WritePicture(start.c_str())) return;
    frame.SendMessage(WM_COMMAND, 21023, 0);
    PumpHeadless(app);
    if (!view->WritePicture(grid.c_str())) return;
    frame.SendMessage(WM_COMMAND, 21021, 0);
    PumpHeadless(app);
    if (!view->WritePicture(hidden.c_str())) return;
    frame.SendMessage(WM_COMMAND, 21057, 0);
    PumpHeadless(app);
    if (!WriteWindowPng(frame.m_infoPanel.GetSafeHwnd(), panel.c_str())) return;
    frame.m_infoPanel.GetWindowRect(&out.panel);
    frame.SendMessage(WM_COMMAND, 21057, 0);
    PumpHeadless(app);
    out.view = ScreenRect(*view);
  });
  return out;
}

int16_t Word(const PexaFolder& f, const char* name, int index) {
  int16_t words[6] = {};
  const std::string path = f.data / (std::string("Par/") + name + ".par");
  if (ReadWriteParFile(1, path.c_str(), nullptr, 0, nullptr, 0, 0, words, 6) == 1) return -1;
  return words[index];
}

TEST(PexaCommandsX11Test, TheGridAndStatisticsSwitchesFromTheMenusShowAsHeadless) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const std::string start = pictures + "/pexa_switch_start_headless.png", grid = pictures + "/pexa_switch_grid_headless.png",
                    hidden = pictures + "/pexa_switch_hidden_headless.png",
                    panel = pictures + "/pexa_switch_panel_headless.png";
  const HeadlessSwitches reference = SwitchesHeadless(start, grid, hidden, panel);
  ASSERT_FALSE(reference.view.IsRectEmpty()) << "the headless program drew no view";
  ASSERT_GE(reference.grid.downs, 1) << "no View menu item of the grid";
  ASSERT_GE(reference.matchToFabric.downs, 1);
  ASSERT_GE(reference.statistics.downs, 1);
  ASSERT_FALSE(reference.panel.IsRectEmpty());

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  RunningPexa pexa{server};
  ASSERT_TRUE(pexa.Start(kCarryOver, reference.laid)) << pexa.Log();
  const std::string shotStart = pictures + "/pexa_switch_start.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), shotStart));
  ExpectShown(shotStart, reference.view, start);

  // Matching to the fabric shows its grid.
  ASSERT_TRUE(ChooseFromMenu(server.Name(), reference.matchToFabric));
  const std::string shotGrid = pictures + "/pexa_switch_grid.png";
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_EQ(Word(pexa.f, "$$PexaGridShow", 0), 1) << pexa.Log();
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), shotGrid));
  ExpectShownAndChanged(shotGrid, reference.view, grid, start);

  // View > grid hides it again.
  ASSERT_TRUE(ChooseFromMenu(server.Name(), reference.grid));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_EQ(Word(pexa.f, "$$PexaGridShow", 0), 0) << pexa.Log();
  const std::string shotHidden = pictures + "/pexa_switch_hidden.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), shotHidden));
  ExpectShownAndChanged(shotHidden, reference.view, hidden, grid);

  // The statistics panel comes up where the headless one lies, with the same figures.
  ASSERT_TRUE(ChooseFromMenu(server.Name(), reference.statistics));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_EQ(Word(pexa.f, "$$PexaAllInfo", 4), 1) << pexa.Log();
  const std::string shotPanel = pictures + "/pexa_switch_panel.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), shotPanel));
  ExpectShown(shotPanel, reference.panel, panel);

  // And away again: the view shows what it showed before, the panel's place is kept.
  ASSERT_TRUE(ChooseFromMenu(server.Name(), reference.statistics));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_EQ(Word(pexa.f, "$$PexaAllInfo", 4), 0) << pexa.Log();
  const std::string shotClosed = pictures + "/pexa_switch_panel_closed.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), shotClosed));
  ExpectShown(shotClosed, reference.view, hidden);

  EXPECT_TRUE(pexa.Exit(reference.fileMenu)) << pexa.Log();
  // Kept for the next start: matching to the fabric on, the grid hidden, the panel
  // hidden where it was.
  EXPECT_EQ(Word(pexa.f, "$$PexaGridToStuff", 0), 1);
  EXPECT_EQ(Word(pexa.f, "$$PexaGridShow", 0), 0);
  EXPECT_EQ(Word(pexa.f, "$$PexaAllInfo", 4), 0);
  EXPECT_EQ(Word(pexa.f, "$$PexaAllInfo", 3), reference.panel.left);
  EXPECT_EQ(Word(pexa.f, "$$PexaAllInfo", 2), reference.panel.top);
}

}  // namespace
