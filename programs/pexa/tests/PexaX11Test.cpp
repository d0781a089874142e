// The built marker program end to end on a private X server: started on a copy of the
// program folder whose carry-over is the sample marker, its screen compared with the
// headless picture of the same view, the wheel and a middle-button drag moving the
// scroll bars, the pointer's coordinates in the status pane, File > Exit keeping the
// same marker, a second start on it, and a start while that one runs ending at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "markerdialogs/ShrinkageDlg.h"
#include "markerdialogs/ValueInputDlg.h"
#include "markerdialogs/AlignLinesDlg.h"
#include "markerdialogs/LengthMarkDlgs.h"
#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "markersetup/FabricGridDlg.h"
#include "markersetup/FabricTableDlg.h"
#include "markerdialogs/CutterOutputDlg.h"
#include "marker/LayerQueries.h"
#include "marker/PlacedPieceList.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "nesting/MarkerGeometry.h"
#include "base/Folders.h"
#include "markerviews/MarkerToolSlot.h"
#include "markerviews/PexaWaitView.h"
#include "marker/LayerBeds.h"
#include "draw/DevicePainter.h"
#include "platform/ui/Input.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Display.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
#include "nesting/NestRun.h"
#include "programs/pexa/tests/PexaScreenKit.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/LayerShrinkage.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/PexaApp.h"
#include "programs/pexa/tests/CutPieceKit.h"
#include "testkit/OutsideTool.h"
#include "testkit/ProgramProcess.h"
#include "testkit/TempProgramFolder.h"
#include "programs/pexa/tests/PexaScreenRun.h"
// Last: Xlib's macros.
#include "programs/pexa/tests/PexaRunKit.h"

namespace {

using namespace pexa_run;
using pexa_x11::ItemPixel;
using pexa_x11::Picture;
using pexa_x11::ReadPng;

// The runs here start with the statistics panel shown.
struct PanelFolder : PexaFolder {
  PanelFolder() { statisticsShown = true; }
};

pid_t StartPexa(const PexaFolder& f, const std::string& display) {
  return vk_process::SpawnProgram({f.data / "pexa"}, display, f.settings.Path(), f.settings / "pexa.log");
}

// What the headless program shows on a screen of the same size: the view's picture,
// where the view, the scroll bars and the coordinates pane lie, and the File menu.
struct HeadlessView {
  CRect view, horzBar, vertBar, pane;
  CPoint fileMenu, nestMenu;
};

// The kit's headless start with `body` given the frame's address.
void RunHeadlessOn(PexaFolder& f, const std::function<void(CPexaApp&, pexa::CMainFrame*)>& body) {
  RunHeadless(f, [&](CPexaApp& app, pexa::CMainFrame& frame) { body(app, &frame); });
}

// The same on a folder of its own; `prepare` changes the folder before the start.
void WithHeadlessPexa(const std::function<void(CPexaApp&, pexa::CMainFrame*)>& body,
                      const std::function<void(PexaFolder&)>& prepare = nullptr) {
  PanelFolder f;
  if (!f.Ok()) return;
  if (prepare) prepare(f);
  RunHeadlessOn(f, body);
}

// `prepare` changes the folder before the start, `act` the program before the picture.
HeadlessView DrawHeadless(const std::string& picture, const std::function<void(PexaFolder&)>& prepare = nullptr,
                          const std::function<void(pexa::CMainFrame&)>& act = nullptr) {
  HeadlessView out;
  WithHeadlessPexa([&](CPexaApp& app, pexa::CMainFrame* frame) {
    if (frame != nullptr && act) {
      act(*frame);
      PumpHeadless(app);
    }
    CPexaView* view = frame != nullptr ? frame->GetMainView() : nullptr;
    if (view != nullptr && view->WritePicture(picture.c_str())) {
      view->GetClientRect(&out.view);
      view->ClientToScreen(&out.view);
      frame->m_horzBar.GetClientRect(&out.horzBar);
      frame->m_horzBar.ClientToScreen(&out.horzBar);
      frame->m_vertBar.GetClientRect(&out.vertBar);
      frame->m_vertBar.ClientToScreen(&out.vertBar);
      frame->m_statusBar.GetItemRect(2, &out.pane);
      frame->m_statusBar.ClientToScreen(&out.pane);
      CRect item;
      if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 0, &item)) out.fileMenu = item.CenterPoint();
      if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 4, &item)) out.nestMenu = item.CenterPoint();
    }
  }, prepare);
  return out;
}

// The pixels of a screen rectangle, row by row.
std::vector<uint32_t> Region(const Picture& p, const CRect& r) {
  std::vector<uint32_t> out;
  for (int y = std::max(0L, static_cast<long>(r.top)); y < std::min<long>(p.height, r.bottom); ++y)
    for (int x = std::max(0L, static_cast<long>(r.left)); x < std::min<long>(p.width, r.right); ++x) out.push_back(p.At(x, y));
  return out;
}

// The screen shot shows in the view's place what the headless view painted: 95 % of
// a grid of every fourth pixel both ways.
void ExpectScreenShowsHeadless(const std::string& screen, const std::string& headlessPicture, const CRect& view) {
  const Picture shot = ReadPng(screen), headless = ReadPng(headlessPicture);
  ASSERT_EQ(headless.width, view.Width());
  EXPECT_GE(pexa_x11::PercentAsHeadless(shot, headless, view), 95) << "of the pixels as the headless view";
}

TEST(PexaX11Test, StartsOnTheCarryOverZoomsPansQuitsAndAStartWhileItRunsEnds) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessView reference = DrawHeadless(pictures + "/pexa_headless_view.png");
  ASSERT_FALSE(reference.view.IsRectEmpty()) << "the headless program drew no view";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  PanelFolder f;
  ASSERT_TRUE(f.Ok());
  const std::string carried = ReadAll(f.data / kCarryOver);
  ASSERT_FALSE(carried.empty());
  const pid_t pexa = StartPexa(f, server.Name());
  ASSERT_GT(pexa, 0);
  Reaper reaper{pexa};
  ASSERT_TRUE(WaitStarted(server.Name(), f.Title()))
      << "no window titled with the sample's path; the program said:\n" << ReadAll(f.settings / "pexa.log");

  // The start-up screen: the view as the headless program paints it.
  const std::string start = pictures + "/pexa_start.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), start));
  ExpectScreenShowsHeadless(start, pictures + "/pexa_headless_view.png", reference.view);

  // The pointer over the view: its coordinates in the status pane, which change as it moves.
  const CPoint centre = reference.view.CenterPoint();
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(centre)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_pointer_a.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(CPoint(centre.x + 200, centre.y + 100))));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_pointer_b.png"));
  const auto paneA = Region(ReadPng(pictures + "/pexa_pointer_a.png"), reference.pane);
  const auto paneB = Region(ReadPng(pictures + "/pexa_pointer_b.png"), reference.pane);
  ASSERT_FALSE(paneA.empty());
  EXPECT_NE(std::count(paneA.begin(), paneA.end(), paneA.front()), static_cast<long>(paneA.size()))
      << "the coordinates pane shows no text";
  EXPECT_NE(paneA, paneB) << "the coordinates did not follow the pointer";

  // The wheel zooms in at the pointer: the scroll bars take the new window.
  const auto barsBefore = Region(ReadPng(pictures + "/pexa_pointer_b.png"), reference.horzBar);
  // Ten steps in, until the window is narrower than the extent and the bar has room.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(uitest::RunTool(server.Name(), "click 4"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_wheel.png"));
  const auto barsWheel = Region(ReadPng(pictures + "/pexa_wheel.png"), reference.horzBar);
  EXPECT_NE(barsBefore, barsWheel) << "the wheel left the horizontal scroll bar as it was";

  // A middle-button drag pans: the same pointer place then shows other coordinates.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(centre)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_before_pan.png"));
  const auto paneBeforePan = Region(ReadPng(pictures + "/pexa_before_pan.png"), reference.pane);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousedown 2"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  for (int step = 1; step <= 5; ++step) {
    ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(CPoint(centre.x - 30 * step, centre.y - 16 * step))));
    ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  }
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mouseup 2"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(CPoint(centre.x + 1, centre.y))));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(centre)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_pan.png"));
  EXPECT_NE(Region(ReadPng(pictures + "/pexa_pan.png"), reference.pane), paneBeforePan)
      << "after the pan the pointer's place shows the same coordinates";

  // File > Exit: the carry-over holds the same marker.
  ASSERT_TRUE(OpenMenu(server.Name(), reference.fileMenu));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_file_menu.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  EXPECT_EQ(WaitExit(pexa, 60s), 0) << "the program did not end; it said:\n" << ReadAll(f.settings / "pexa.log");
  reaper.pid = -1;
  EXPECT_TRUE(ReadAll(f.data / kCarryOver) == carried) << "the carry-over changed";

  // A second start shows the same marker; a start while it runs brings it forward and ends.
  const pid_t again = StartPexa(f, server.Name());
  Reaper reaper2{again};
  ASSERT_TRUE(WaitStarted(server.Name(), f.Title()))
      << ReadAll(f.settings / "pexa.log");
  const pid_t third = StartPexa(f, server.Name());
  Reaper reaper3{third};
  EXPECT_EQ(WaitExit(third, 60s), 0) << "a start while one runs did not end";
  reaper3.pid = -1;
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));  // brought forward
  EXPECT_EQ(CountWindows(server.Name(), f.Title()), 1);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_second_start.png"));
  // Brought forward, the window may have been restored from maximised, and the floating
  // statistics panel may then lie over its File item: the menu is opened from the
  // keyboard, after a click on the status bar gives the window the keys.
  int wx = 0, wy = 0, ww = 0, wh = 0;
  ASSERT_TRUE(vk_process::WindowPlace(server.Name(), f.Title(), &wx, &wy, &ww, &wh));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(CPoint(wx + ww / 2, wy + wh - 8)) + " click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key alt+f"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_second_file_menu.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  EXPECT_EQ(WaitExit(again, 60s), 0);
  reaper2.pid = -1;
}

// The same program headless, its current layer laid and then shrunk (divide, length
// 2 %): the laid carry-over, the view's picture and the carry-over after the shrinkage,
// and where the Tools menu and the shrinkage dialog's length edit lie on a screen of
// the same size.
struct HeadlessShrink {
  CRect view, lengthEdit, toolsMenu;
  CPoint fileMenu;
  std::string laid, carryOver;
};

// The sample's pieces wait beside the fabric: laid on bed 1, the carry-over saved as
// the program on the screen starts from it, and the view fitted to it as that program
// fits its own. The carry-over's bytes, or empty when the laying failed.
std::string LaySampleOnBed1(CPexaView* view) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (view == nullptr || layer == nullptr || !pexa::RunLayerStep(*layer, [](CMarkerLayer& l) {
        return nesting::RunInternalNesting(nullptr, *GetMarkerFile(), 1, l, 1, 1) == 0;
      }))
    return std::string();
  char carryOver[kPathBufferSize] = {};
  CMarkerWorkspace::GetCarryOverPath(carryOver);
  GetMarkerWorkspace()->SaveLastMarker();
  const std::string laid = ReadAll(carryOver);
  view->FitToExtent();
  return laid;
}

HeadlessShrink ShrinkHeadless(const std::string& picture) {
  HeadlessShrink out;
  WithHeadlessPexa([&](CPexaApp& app, pexa::CMainFrame* frame) {
    CPexaView* view = frame != nullptr ? frame->GetMainView() : nullptr;
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    char carryOver[kPathBufferSize] = {};
    CMarkerWorkspace::GetCarryOverPath(carryOver);
    out.laid = LaySampleOnBed1(view);
    if (out.laid.empty()) return;
    if (!pexa::RunLayerStep(*layer, [](CMarkerLayer& l) { return pexa::RecordLayerShrinkage(l, 1, 2, 0); })) return;
    PumpHeadless(app);
    if (view->WritePicture(picture.c_str())) {
      view->GetClientRect(&out.view);
      view->ClientToScreen(&out.view);
    }
    GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 5, &out.toolsMenu);
    CRect item;
    if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 0, &item)) out.fileMenu = item.CenterPoint();
    CShrinkageDlg dlg(frame);
    if (dlg.Create(CShrinkageDlg::IDD, frame)) {
      dlg.GetDlgItem(CShrinkageDlg::kLengthPercent)->GetWindowRect(&out.lengthEdit);
      dlg.DestroyWindow();
    }
    GetMarkerWorkspace()->SaveLastMarker();
    out.carryOver = ReadAll(carryOver);
  });
  return out;
}

TEST(PexaX11Test, TheShrinkageFromItsMenuItemScalesTheLayerAsTheHeadlessProgramDoes) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessShrink reference = ShrinkHeadless(pictures + "/pexa_shrink_headless_view.png");
  ASSERT_FALSE(reference.view.IsRectEmpty()) << "the headless program drew no view";
  ASSERT_FALSE(reference.lengthEdit.IsRectEmpty());
  ASSERT_FALSE(reference.laid.empty());
  ASSERT_FALSE(reference.carryOver.empty());

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  PanelFolder f;
  ASSERT_TRUE(f.Ok());
  ASSERT_TRUE(f.data.Write(kCarryOver, reference.laid));
  ASSERT_NE(reference.laid, reference.carryOver) << "the headless shrinkage changed nothing";
  const pid_t pexa = StartPexa(f, server.Name());
  ASSERT_GT(pexa, 0);
  Reaper reaper{pexa};
  ASSERT_TRUE(WaitStarted(server.Name(), f.Title()))
      << ReadAll(f.settings / "pexa.log");

  // Tools, then its shrinkage item: the seventeenth of the popup that opens under the
  // bar item, with no separator above it.
  ASSERT_TRUE(OpenMenu(server.Name(), reference.toolsMenu.CenterPoint()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_tools_menu.png"));
  constexpr int kItemHeight = 22, kBorder = 2, kShrinkItem = 16;
  const CPoint shrinkItem(reference.toolsMenu.left + 30,
                          reference.toolsMenu.bottom + 1 + kBorder + kShrinkItem * kItemHeight + kItemHeight / 2);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(shrinkItem)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_tools_shrink_item.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Shrinkage") > 0; }))
      << "no shrinkage dialog; the program said:\n" << ReadAll(f.settings / "pexa.log");
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_shrink_dialog.png"));

  // Length 2 %, the divide box as the missing file leaves it (checked), then OK.
  const CPoint edit = reference.lengthEdit.CenterPoint();
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(edit) + " click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key End"));
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(uitest::RunTool(server.Name(), "key BackSpace"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "type 2"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_shrink_dialog_typed.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Shrinkage") == 0; }));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));

  // The view shows the shrunk layer as the headless program paints it.
  const std::string after = pictures + "/pexa_shrink_after.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), after));
  ExpectScreenShowsHeadless(after, pictures + "/pexa_shrink_headless_view.png", reference.view);

  // File > Exit: the carry-over is the headless result of the same shrinkage.
  ASSERT_TRUE(OpenMenu(server.Name(), reference.fileMenu));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  EXPECT_EQ(WaitExit(pexa, 60s), 0) << ReadAll(f.settings / "pexa.log");
  reaper.pid = -1;
  EXPECT_TRUE(ReadAll(f.data / kCarryOver) == reference.carryOver)
      << "the carry-over differs from the headless shrinkage";
}

// The first item of the nesting menu (automatic nesting) through the menu bar.
bool ChooseAutomaticNesting(const std::string& display, CPoint menu) {
  if (!OpenMenu(display, menu)) return false;
  return uitest::RunTool(display, "key Down") && uitest::RunTool(display, "key Return");
}

TEST(PexaX11Test, AutomaticNestingFromTheMenuWithEitherEngine) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const auto choose = [](const char* value) {
    return [value](PexaFolder& f) { f.data.Write("Par/AutoMark.ini", std::string("[Pexa]\nAuto=") + value + "\n"); };
  };
  const HeadlessView reference = DrawHeadless(pictures + "/pexa_nest_internal_headless.png", choose("0"),
                                              [](pexa::CMainFrame& frame) { frame.DispatchMarkerCommand(21022); });
  ASSERT_FALSE(reference.view.IsRectEmpty()) << "the headless program drew no view";
  DrawHeadless(pictures + "/pexa_nest_dialog_headless.png", choose("1"), [](pexa::CMainFrame& frame) {
    uitest::DialogScript script;
    script.Then([](HWND dlg) { ::SendMessage(dlg, WM_COMMAND, IDOK, 0); });
    frame.DispatchMarkerCommand(21022);
  });

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  for (const char* engine : {"0", "1"}) {
    SCOPED_TRACE(testing::Message() << "Auto=" << engine);
    PanelFolder f;
    ASSERT_TRUE(f.Ok());
    choose(engine)(f);
    const pid_t pexa = StartPexa(f, server.Name());
    ASSERT_GT(pexa, 0);
    Reaper reaper{pexa};
    ASSERT_TRUE(WaitStarted(server.Name(), f.Title()))
        << ReadAll(f.settings / "pexa.log");
    ASSERT_TRUE(ChooseAutomaticNesting(server.Name(), reference.nestMenu));
    std::string result, headless;
    if (std::string(engine) == "0") {
      // The internal nesting runs on the program's own thread: idle again once it is done.
      ASSERT_TRUE(uitest::WaitIdle(server.Name(), 120000)) << "the nesting did not end";
      result = pictures + "/pexa_nest_internal.png";
      headless = pictures + "/pexa_nest_internal_headless.png";
    } else {
      ASSERT_TRUE(WaitFor(30s, [&] { return CountWindows(server.Name(), "Auto Mark") > 0; }))
          << "no Auto Mark dialog; the program said:\n" << ReadAll(f.settings / "pexa.log");
      ASSERT_TRUE(uitest::WaitIdle(server.Name()));
      ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_nest_dialog_open.png"));
      ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));  // OK, the default button
      // The run as far as it has come, whatever that is: nothing waited for.
      ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_nest_dialog_running.png"));
      EXPECT_TRUE(WaitFor(120s, [&] { return CountWindows(server.Name(), "Auto Mark") == 0; }))
          << "the dialog did not close after the run";
      ASSERT_TRUE(uitest::WaitIdle(server.Name()));
      result = pictures + "/pexa_nest_dialog_done.png";
      headless = pictures + "/pexa_nest_dialog_headless.png";
    }
    ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), result));
    EXPECT_GT(pexa_x11::PercentAsHeadless(ReadPng(result), ReadPng(headless), reference.view), 90)
        << "the view after the nesting differs from the headless picture of the same nesting";
  }
}

}  // namespace

// ---- the part table and the waiting view in the running program

namespace {

// Where the headless program shows the part table and the waiting view (screen
// coordinates), with their pictures written; the waiting bar is shown and the bar
// layout kept in the folder, so that the running program starts with it shown too.
struct HeadlessBars {
  CRect table, waiting, aux;
  CPoint firstCell;  // the left half of row 1, column 1 of the part table
};

HeadlessBars DrawHeadlessBars(PexaFolder& f, const std::string& tablePicture, const std::string& waitingPicture,
                              const std::string& auxPicture) {
  HeadlessBars out;
  RunHeadlessOn(f, [&](CPexaApp& app, pexa::CMainFrame* frame) {
    const auto pump = [&] { PumpHeadless(app); };
    if (frame == nullptr) return;
    frame->ShowControlBar(&frame->m_waitingBar, TRUE, FALSE);
    frame->RecalcLayout();
    pump();
    frame->m_waitingBar.GetView().FitItems();
    CPexaPartTblWnd& table = frame->m_partTableBar.GetTable();
    CPexaWaitView& waiting = frame->m_waitingBar.GetView();
    table.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    waiting.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    if (WriteWindowPng(table.GetSafeHwnd(), tablePicture.c_str()) &&
        WriteWindowPng(waiting.GetSafeHwnd(), waitingPicture.c_str())) {
      table.GetClientRect(&out.table);
      table.ClientToScreen(&out.table);
      waiting.GetClientRect(&out.waiting);
      waiting.ClientToScreen(&out.waiting);
      out.firstCell = CPoint(out.table.left + table.ColumnX(1) + 4, out.table.top + CPexaPartTblWnd::kHeaderHeight + 8);
    }
    // The sample as a second file in the auxiliary view, its laid-out fabric.
    CPexaAuxBar& auxBar = frame->m_auxBar;
    if (auxBar.OpenOwnFile((f.data / kSample).c_str())) {
      auxBar.GetView().SetOwnLayer(2);
      auxBar.FitToFabric(1);
      auxBar.GetView().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
      if (WriteWindowPng(auxBar.GetView().GetSafeHwnd(), auxPicture.c_str())) {
        auxBar.GetView().GetClientRect(&out.aux);
        auxBar.GetView().ClientToScreen(&out.aux);
      }
      auxBar.OnMenuCommand(CPexaAuxBar::kCommandClose);
    }
    // Closing keeps the bar layout with the waiting bar shown.
  });
  return out;
}

TEST(PexaX11Test, ThePartTableAndTheWaitingViewShowTheSampleAndTakePiecesInTheRunningProgram) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  PanelFolder f;
  ASSERT_TRUE(f.Ok());
  // Half-automatic placement on, as the semi-automatic placement command keeps it, and
  // the statistics panel hidden: it would float over the bars.
  const int16_t on = 1;
  ASSERT_TRUE(f.data.Write("Par/$$PexaAutoMark.par", std::string(reinterpret_cast<const char*>(&on), sizeof on)));
  const int16_t hidden[6] = {0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(f.data.Write("Par/$$PexaAllInfo.par", std::string(reinterpret_cast<const char*>(hidden), sizeof hidden)));
  const HeadlessBars reference = DrawHeadlessBars(f, pictures + "/pexa_headless_table.png",
                                                 pictures + "/pexa_headless_waiting.png", pictures + "/pexa_headless_aux.png");
  ASSERT_FALSE(reference.table.IsRectEmpty()) << "the headless program drew no part table";
  ASSERT_FALSE(reference.waiting.IsRectEmpty()) << "the headless program drew no waiting view";
  ASSERT_FALSE(reference.aux.IsRectEmpty()) << "the headless program drew no auxiliary view";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  const pid_t pexa = StartPexa(f, server.Name());
  ASSERT_GT(pexa, 0);
  Reaper reaper{pexa};
  ASSERT_TRUE(WaitStarted(server.Name(), f.Title()))
      << "no window titled with the sample's path; the program said:\n" << ReadAll(f.settings / "pexa.log");

  // The part table's rows and pictures and the waiting view's rows, as headless.
  const std::string start = pictures + "/pexa_bars_start.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), start));
  const Picture shot = ReadPng(start);
  EXPECT_GT(SharePercent(shot, reference.table, ReadPng(pictures + "/pexa_headless_table.png")), 90)
      << "the part table differs from the headless one";
  EXPECT_GT(SharePercent(shot, reference.waiting, ReadPng(pictures + "/pexa_headless_waiting.png")), 90)
      << "the waiting view differs from the headless one";
  const auto waitingBefore = Region(shot, reference.waiting);

  // A double click on the first cell places its copy at once: the cell turns yellow and
  // the piece leaves the waiting view.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(reference.firstCell)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click --repeat 2 --delay 80 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string placed = pictures + "/pexa_bars_placed.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), placed));
  const Picture after = ReadPng(placed);
  EXPECT_EQ(0xFFFF00u, after.At(reference.firstCell.x, reference.firstCell.y - 4)) << "the first cell is not yellow";
  EXPECT_NE(waitingBefore, Region(after, reference.waiting)) << "the waiting view still shows the placed copy";

  // The cover ratio from the waiting view's menu lays the rows over each other.
  const CPoint inWaiting(reference.waiting.CenterPoint());
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(inWaiting)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 3"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_waiting_menu.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Down Return"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_cover_dialog.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key End BackSpace BackSpace BackSpace BackSpace"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "type 0.8"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string covered = pictures + "/pexa_waiting_cover.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), covered));
  EXPECT_NE(Region(after, reference.waiting), Region(ReadPng(covered), reference.waiting))
      << "the new cover ratio did not lay the rows out again";
  float rate = 0;
  const std::string stored = ReadAll(f.data / "Par/$$PexaPartCover.par");
  ASSERT_EQ(4u, stored.size());
  std::memcpy(&rate, stored.data(), sizeof rate);
  EXPECT_FLOAT_EQ(0.8f, rate);

  // The sample as a second file in the auxiliary view, through its menu: open it, then
  // its second fabric (the pieces laid in rows on bed 1).
  const CPoint inAux = reference.aux.CenterPoint();
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(inAux)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 3"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_aux_menu.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Down Down Down Down Down Down Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Open") > 0; })) << "no file dialog";
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "type --delay 20 '" + std::string(f.data / kSample) + "'"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(inAux)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 3"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Down Down Down Down Down Down Down Down Return"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_aux_fabric_dialog.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Down Return"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string second = pictures + "/pexa_aux_second_file.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), second));
  EXPECT_GT(SharePercent(ReadPng(second), reference.aux, ReadPng(pictures + "/pexa_headless_aux.png")), 90)
      << "the auxiliary view differs from the headless one";
}

// The sample laid on bed 1 headless, and on it what the tools test on the screen needs:
// the laid carry-over, where the view, the menu bar item of the measuring command and
// the selected-piece bar lie, a point over a placed piece, the zoom rectangle's corners
// and the headless pictures before and after the same zoom.
struct HeadlessTools {
  CRect view, checkMenu, bar;
  int measureItem = -1;
  CPoint piece, zoomFrom, zoomTo;
  std::string laid;
};

HeadlessTools ToolsHeadless(PexaFolder& f, const std::string& fitted, const std::string& zoomed) {
  HeadlessTools out;
  RunHeadlessOn(f, [&](CPexaApp& app, pexa::CMainFrame* frame) {
    CPexaView* view = frame != nullptr ? frame->GetMainView() : nullptr;
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    out.laid = LaySampleOnBed1(view);
    if (out.laid.empty()) return;
    PumpHeadless(app);
    if (!view->WritePicture(fitted.c_str())) return;
    view->GetClientRect(&out.view);
    view->ClientToScreen(&out.view);
    // The menu bar item whose popup starts with the measuring command.
    HMENU bar = ::GetMenu(frame->m_hWnd);
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      HMENU popup = GetSubMenu(bar, i);
      for (int k = 0; popup != nullptr && k < GetMenuItemCount(popup); ++k) {
        if (GetMenuItemID(popup, k) != 21052) continue;
        GetMenuItemRect(frame->m_hWnd, bar, i, &out.checkMenu);
        out.measureItem = k;
      }
    }
    // A point of the view over a placed piece of bed 1.
    CPlacedPieceList placed;
    CLayerQueries(*layer).SelectPieces(6, 1, placed, 1);
    for (int i = 0; i < placed.GetCount() && out.piece == CPoint(0, 0); ++i) {
      const CBoundBox box = placed.GetAt(i)->GetBoundingBox();
      for (int j = 3; j < 8 && out.piece == CPoint(0, 0); ++j) {
        const FPoint at{box.xmin + (box.xmax - box.xmin) * static_cast<float>(j) / 10, (box.ymin + box.ymax) / 2};
        CPoint device = WorldToDevice(view->GetPainterObject(), at);
        const FPoint back = DeviceToWorld(view->GetPainterObject(), device);
        if (nesting::FindPieceAtPoint(back, *layer, 1) != placed.GetAt(i)) continue;
        view->ClientToScreen(&device);
        out.piece = device;
      }
    }
    frame->DispatchMarkerCommand(21052);
    PumpHeadless(app);
    frame->m_pieceInfoBar.GetWindowRect(&out.bar);
    view->OnRButtonDown(0, CPoint(10, 10));
    // The zoom key's rectangle over the left part of the view, as on the screen.
    const CPoint from(out.view.Width() / 8, out.view.Height() / 5), to(out.view.Width() / 2, out.view.Height() * 3 / 4);
    view->OnMouseMove(0, from);
    view->OnChar('z', 1, 0);
    view->OnLButtonDown(0, from);
    view->OnMouseMove(0, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    view->OnMouseMove(0, to);
    view->OnLButtonDown(0, to);
    PumpHeadless(app);
    out.zoomFrom = CPoint(out.view.left + from.x, out.view.top + from.y);
    out.zoomTo = CPoint(out.view.left + to.x, out.view.top + to.y);
    if (!view->WritePicture(zoomed.c_str())) out.view.SetRectEmpty();
  });
  return out;
}

TEST(PexaX11Test, TheMeasuringToolAndTheZoomKeyInTheRunningProgram) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  PanelFolder f;
  ASSERT_TRUE(f.Ok());
  // The statistics panel hidden: it would float over the view.
  const int16_t hidden[6] = {0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(f.data.Write("Par/$$PexaAllInfo.par", std::string(reinterpret_cast<const char*>(hidden), sizeof hidden)));
  const HeadlessTools reference =
      ToolsHeadless(f, pictures + "/pexa_tools_headless_fitted.png", pictures + "/pexa_tools_headless_zoomed.png");
  ASSERT_FALSE(reference.view.IsRectEmpty()) << "the headless program drew no view";
  ASSERT_GE(reference.measureItem, 0) << "no menu holds the measuring command";
  ASSERT_NE(reference.piece, CPoint(0, 0)) << "no placed piece to measure";
  ASSERT_FALSE(reference.laid.empty());
  ASSERT_TRUE(f.data.Write(kCarryOver, reference.laid));

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  const pid_t pexa = StartPexa(f, server.Name());
  ASSERT_GT(pexa, 0);
  Reaper reaper{pexa};
  ASSERT_TRUE(WaitStarted(server.Name(), f.Title()))
      << ReadAll(f.settings / "pexa.log");
  const std::string fitted = pictures + "/pexa_tools_fitted.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), fitted));
  ExpectScreenShowsHeadless(fitted, pictures + "/pexa_tools_headless_fitted.png", reference.view);
  const auto barBefore = Region(ReadPng(fitted), reference.bar);

  // Check > Measure Piece, then a click on a placed piece: the selected-piece bar shows
  // its figures.
  ASSERT_TRUE(OpenMenu(server.Name(), reference.checkMenu.CenterPoint()));
  constexpr int kItemHeight = 22, kBorder = 2;
  const CPoint item(reference.checkMenu.left + 30, reference.checkMenu.bottom + 1 + kBorder +
                                                       reference.measureItem * kItemHeight + kItemHeight / 2);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(item)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_check_menu.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_measure_started.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(reference.piece)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string measured = pictures + "/pexa_piece_info.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), measured));
  EXPECT_NE(barBefore, Region(ReadPng(measured), reference.bar)) << "the selected-piece bar shows nothing new";
  // The right button ends the tool and hides the bar.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 3"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));

  // The zoom key, then a rectangle of two clicks: the view shows what the headless
  // program shows after the same rectangle.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(reference.zoomFrom)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key z"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const CPoint mid((reference.zoomFrom.x + reference.zoomTo.x) / 2, (reference.zoomFrom.y + reference.zoomTo.y) / 2);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(mid)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(reference.zoomTo)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_zoom_rubber.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  // The pointer off the view, so no cursor is in the picture.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove 5 5"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string zoomed = pictures + "/pexa_zoomed.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), zoomed));
  ExpectScreenShowsHeadless(zoomed, pictures + "/pexa_tools_headless_zoomed.png", reference.view);
}

// The Down presses that reach the item of `id` in popup `index` of the frame's menu
// (the menu steps over separators only), or -1.
int DownsTo(HWND frame, int index, UINT id) {
  HMENU popup = ::GetSubMenu(::GetMenu(frame), index);
  if (popup == nullptr) return -1;
  int downs = 0;
  for (int i = 0; i < ::GetMenuItemCount(popup); ++i) {
    if (::GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) continue;
    ++downs;
    if (::GetMenuItemID(popup, i) == id) return downs;
  }
  return -1;
}

// The same program headless, showing its horizontal alignment lines, after the
// alignment lines' settings answered "10,20,30,40" and after a new length mark at 100 cm
// ("front" before its line, "back" after): the view's pictures, where the menus and the
// mark dialog's "at position" radio lie and how far down the two commands are.
struct HeadlessLines {
  CRect view, editMenu, settingsMenu, atPosition;
  CPoint fileMenu;
  int alignDowns = -1, markDowns = -1;
};

HeadlessLines LinesHeadless(const std::string& linesPicture, const std::string& markPicture) {
  HeadlessLines out;
  WithHeadlessPexa(
      [&](CPexaApp& app, pexa::CMainFrame* frame) {
        CPexaView* view = frame != nullptr ? frame->GetMainView() : nullptr;
        if (view == nullptr) return;
        uitest::DialogScript lines;
        lines.Then([](HWND dlg) {
          ::SetDlgItemText(dlg, CAlignLinesDlg::kHorizontal, "10,20,30,40");
          ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
        });
        frame->SendMessage(WM_COMMAND, 21081, 0);
        PumpHeadless(app);
        if (!view->WritePicture(linesPicture.c_str())) return;
        uitest::DialogScript mark;
        mark.Then([](HWND dlg) {
          ::CheckRadioButton(dlg, CLengthMarkAddDlg::kAtUsedLength, CLengthMarkAddDlg::kAtPosition,
                             CLengthMarkAddDlg::kAtPosition);
          ::SetDlgItemText(dlg, CLengthMarkAddDlg::kPosition, "100");
          ::SetDlgItemText(dlg, CLengthMarkAddDlg::kBefore, "front");
          ::SetDlgItemText(dlg, CLengthMarkAddDlg::kAfter, "back");
          ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
        });
        frame->SendMessage(WM_COMMAND, 21082, 0);
        PumpHeadless(app);
        if (!view->WritePicture(markPicture.c_str())) return;
        view->GetClientRect(&out.view);
        view->ClientToScreen(&out.view);
        HMENU bar = ::GetMenu(frame->m_hWnd);
        CRect item;
        if (GetMenuItemRect(frame->m_hWnd, bar, 0, &item)) out.fileMenu = item.CenterPoint();
        GetMenuItemRect(frame->m_hWnd, bar, 5, &out.editMenu);
        GetMenuItemRect(frame->m_hWnd, bar, 8, &out.settingsMenu);
        out.alignDowns = DownsTo(frame->m_hWnd, 8, 21081);
        out.markDowns = DownsTo(frame->m_hWnd, 5, 21082);
        CLengthMarkAddDlg dlg(frame);
        if (dlg.Create(CLengthMarkAddDlg::IDD, frame)) {
          dlg.GetDlgItem(CLengthMarkAddDlg::kAtPosition)->GetWindowRect(&out.atPosition);
          dlg.DestroyWindow();
        }
      },
      [](PexaFolder& f) { f.data.Write("Par/$$PexaLineH.par", std::string("\x01\x00", 2)); });
  return out;
}

// A command of a menu chosen with the keyboard: the menu opened, Down pressed `downs`
// times, Return.
bool ChooseFromMenu(const std::string& display, CPoint menu, int downs) {
  if (!OpenMenu(display, menu)) return false;
  for (int i = 0; i < downs; ++i)
    if (!uitest::RunTool(display, "key Down")) return false;
  return uitest::RunTool(display, "key Return");
}

// Return confirms the dialog titled `title`; once it is gone the screen, pictured as
// `shot`, shows in the view's place what the headless view painted.
void ConfirmAndCompare(const std::string& display, const char* title, const std::string& shot,
                       const std::string& headless, const CRect& view) {
  ASSERT_TRUE(uitest::RunTool(display, "key Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, title) == 0; })) << title;
  ASSERT_TRUE(uitest::WaitIdle(display));
  ASSERT_TRUE(uitest::WriteScreenPng(display, shot));
  ExpectScreenShowsHeadless(shot, headless, view);
}

TEST(PexaX11Test, AlignmentLinesAndALengthMarkFromTheMenusShowAndAreKept) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessLines reference =
      LinesHeadless(pictures + "/pexa_lines_headless_view.png", pictures + "/pexa_mark_headless_view.png");
  ASSERT_FALSE(reference.view.IsRectEmpty()) << "the headless program drew no view";
  ASSERT_GT(reference.alignDowns, 0);
  ASSERT_GT(reference.markDowns, 0);
  ASSERT_FALSE(reference.atPosition.IsRectEmpty());

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  PanelFolder f;
  ASSERT_TRUE(f.Ok());
  ASSERT_TRUE(f.data.Write("Par/$$PexaLineH.par", std::string("\x01\x00", 2)));
  const pid_t pexa = StartPexa(f, server.Name());
  ASSERT_GT(pexa, 0);
  Reaper reaper{pexa};
  ASSERT_TRUE(WaitStarted(server.Name(), f.Title()))
      << ReadAll(f.settings / "pexa.log");

  // Settings > alignment lines: the positions typed over what the edit shows.
  ASSERT_TRUE(ChooseFromMenu(server.Name(), reference.settingsMenu.CenterPoint(), reference.alignDowns));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Alignment Lines") > 0; }))
      << "no alignment lines dialog; the program said:\n" << ReadAll(f.settings / "pexa.log");
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key End"));
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(uitest::RunTool(server.Name(), "key BackSpace"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "type 10,20,30,40"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_lines_dialog.png"));
  ConfirmAndCompare(server.Name(), "Alignment Lines", pictures + "/pexa_lines_after.png",
                    pictures + "/pexa_lines_headless_view.png", reference.view);

  // Tools > a new length mark at 100 cm, its two texts.
  ASSERT_TRUE(ChooseFromMenu(server.Name(), reference.editMenu.CenterPoint(), reference.markDowns));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Add Length Mark") > 0; }))
      << "no length mark dialog; the program said:\n" << ReadAll(f.settings / "pexa.log");
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(reference.atPosition.CenterPoint()) + " click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  for (const char* typed : {"100", "front", "back"}) {
    ASSERT_TRUE(uitest::RunTool(server.Name(), "key Tab"));
    ASSERT_TRUE(uitest::RunTool(server.Name(), std::string("type ") + typed));
  }
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_mark_dialog.png"));
  ConfirmAndCompare(server.Name(), "Add Length Mark", pictures + "/pexa_mark_after.png",
                    pictures + "/pexa_mark_headless_view.png", reference.view);

  // File > Exit: the carry-over holds the mark, the lines' file the three positions.
  ASSERT_TRUE(OpenMenu(server.Name(), reference.fileMenu));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  EXPECT_EQ(WaitExit(pexa, 60s), 0) << ReadAll(f.settings / "pexa.log");
  reaper.pid = -1;
  const std::string kept = ReadAll(f.data / kCarryOver);
  CMarkerFile file;
  file.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
  CFileStream in;
  in.OpenBytes(reinterpret_cast<const uint8_t*>(kept.data()), kept.size());
  ASSERT_EQ(file.Load(in), 0);
  bool found = false;
  for (int l = 0; l < file.GetLayerCount(); ++l) {
    const CMarkerLayer* layer = file.GetLayer(l);
    for (int k = 1; layer != nullptr && k <= layer->GetLengthMarkCount(); ++k) {
      int32_t kind = 0;
      float at = 0;
      CString first, second;
      layer->GetLengthMark(k, &kind, &at, &first, &second);
      found = found || (first == "back" && second == "front" && at == 100.0f);
    }
  }
  EXPECT_TRUE(found) << "the carry-over has no mark with the two texts";
  const std::string positions = ReadAll(f.data / "Par/$$PexalineVH.par");
  ASSERT_EQ(positions.size(), 16u);
  float stored[4];
  std::memcpy(stored, positions.data(), sizeof stored);
  EXPECT_EQ(stored[0], 10.0f);
  EXPECT_EQ(stored[1], 20.0f);
  EXPECT_EQ(stored[2], 30.0f);
}

// The fabric set-up from its menu item on the sample carry-over: a width typed into the
// first row of the fabric table, its fabric page set to a parallelogram of 60 degrees
// with length cells "2.5,3,", the row saved as a fabric file and opened into the
// second row, OK, then File > Exit: the carry-over holds both fabrics so. Where the
// menus and the dialogs' controls lie comes from the same program headless on a
// screen of the same size.
struct HeadlessFabric {
  CPoint setUpMenu, fileMenu;
  CRect widthEdit, fabricPage, saveRow, openRow2, name2, ok;
  CRect parallelogram, skewAngle, cells1, gridOk;
  float width = 0;
};

HeadlessFabric FabricTableHeadless() {
  HeadlessFabric out;
  WithHeadlessPexa([&](CPexaApp&, pexa::CMainFrame* frame) {
    if (frame == nullptr || GetMarkerFile()->GetLayer(0) == nullptr) return;
    out.width = GetMarkerFile()->GetLayer(0)->GetWidth();
    CRect item;
    if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 1, &item)) out.setUpMenu = item.CenterPoint();
    if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 0, &item)) out.fileMenu = item.CenterPoint();
    CFabricTableDlg table(frame);
    if (table.Create(CFabricTableDlg::IDD, frame)) {
      ::GetWindowRect(table.GetNumberEdit(0, 1), &out.widthEdit);
      ::GetWindowRect(table.GetNameEdit(1), &out.name2);
      table.GetDlgItem(CFabricTableDlg::kFabricPageFirst)->GetWindowRect(&out.fabricPage);
      table.GetDlgItem(CFabricTableDlg::kSaveFirst)->GetWindowRect(&out.saveRow);
      table.GetDlgItem(CFabricTableDlg::kOpenFirst + 1)->GetWindowRect(&out.openRow2);
      table.GetDlgItem(IDOK)->GetWindowRect(&out.ok);
      table.DestroyWindow();
    }
    CFabricGridDlg grid(frame);
    if (grid.Create(CFabricGridDlg::IDD, frame)) {
      grid.GetDlgItem(CFabricGridDlg::kParallelogram)->GetWindowRect(&out.parallelogram);
      grid.GetDlgItem(CFabricGridDlg::kSkewAngle)->GetWindowRect(&out.skewAngle);
      grid.GetDlgItem(CFabricGridDlg::kCells1)->GetWindowRect(&out.cells1);
      grid.GetDlgItem(IDOK)->GetWindowRect(&out.gridOk);
      grid.DestroyWindow();
    }
  });
  return out;
}

// A click into an edit, its text cleared, the text typed; the program has shown it.
bool TypeInto(const std::string& display, const CRect& edit, const std::string& text) {
  if (!uitest::RunTool(display, "mousemove " + Point(edit.CenterPoint()) + " click 1") || !uitest::WaitIdle(display))
    return false;
  if (!uitest::RunTool(display, "key End")) return false;
  for (int i = 0; i < 12; ++i)
    if (!uitest::RunTool(display, "key BackSpace")) return false;
  return uitest::RunTool(display, "type '" + text + "'") && uitest::WaitIdle(display);
}

bool ClickAt(const std::string& display, const CRect& place) {
  return uitest::RunTool(display, "mousemove " + Point(place.CenterPoint()) + " click 1") && uitest::WaitIdle(display);
}

TEST(PexaX11Test, TheFabricSetUpFromItsMenuStoresTheTypedFabrics) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessFabric reference = FabricTableHeadless();
  ASSERT_FALSE(reference.widthEdit.IsRectEmpty()) << "the headless program made no fabric table";
  ASSERT_FALSE(reference.cells1.IsRectEmpty()) << "the headless program made no grid dialog";
  const float typed = reference.width == 133.0f ? 134.0f : 133.0f;

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  PanelFolder f;
  ASSERT_TRUE(f.Ok());
  const std::string display = server.Name();
  const pid_t pexa = StartPexa(f, display);
  ASSERT_GT(pexa, 0);
  Reaper reaper{pexa};
  ASSERT_TRUE(WaitStarted(display, f.Title())) << ReadAll(f.settings / "pexa.log");

  // The set-up menu, its second item.
  ASSERT_TRUE(OpenMenu(display, reference.setUpMenu));
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_setup_menu.png"));
  ASSERT_TRUE(uitest::RunTool(display, "key Down Down Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, "Fabric") > 0; }))
      << "no fabric table; the program said:\n" << ReadAll(f.settings / "pexa.log");
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_fabric_table.png"));
  ASSERT_TRUE(TypeInto(display, reference.widthEdit, std::to_string(static_cast<int>(typed))));

  // The first row's fabric page: a parallelogram of 60 degrees, length cells 2.5 and 3.
  ASSERT_TRUE(ClickAt(display, reference.fabricPage));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, "Shape and Grid") > 0; })) << "no grid dialog";
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(ClickAt(display, reference.parallelogram));
  ASSERT_TRUE(TypeInto(display, reference.skewAngle, "60"));
  ASSERT_TRUE(TypeInto(display, reference.cells1, "2.5,3,"));
  ASSERT_TRUE(ClickAt(display, reference.skewAngle));  // leaving the cells shows their repeat
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_fabric_grid.png"));
  ASSERT_TRUE(ClickAt(display, reference.gridOk));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, "Shape and Grid") == 0; }));

  // The row saved as a fabric file, which is opened into the second row.
  const std::string saved = f.data / "Data/tartan";
  ASSERT_TRUE(ClickAt(display, reference.saveRow));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, "Save As") > 0; })) << "no save dialog";
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(display, "type --delay 20 '" + saved + "'"));
  ASSERT_TRUE(uitest::RunTool(display, "key Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, "Save As") == 0; }));
  ASSERT_TRUE(WaitFor(5s, [&] { return std::filesystem::exists(saved + ".stf"); })) << "no fabric file";
  ASSERT_TRUE(ClickAt(display, reference.openRow2));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, "Open") > 0; })) << "no open dialog";
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(display, "key ctrl+a BackSpace"));
  ASSERT_TRUE(uitest::RunTool(display, "type --delay 20 '" + saved + ".stf'"));
  ASSERT_TRUE(uitest::RunTool(display, "key Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, "Open") == 0; }));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_fabric_table_opened.png"));
  // Two fabrics in use may not share a name: the copy is renamed.
  ASSERT_TRUE(TypeInto(display, reference.name2, "Tartan copy"));
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_fabric_table_typed.png"));
  ASSERT_TRUE(ClickAt(display, reference.ok));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(display, "Fabric") == 0; }));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(display, pictures + "/pexa_fabric_after.png"));

  ASSERT_TRUE(OpenMenu(display, reference.fileMenu));
  ASSERT_TRUE(uitest::RunTool(display, "key x"));
  EXPECT_EQ(WaitExit(pexa, 60s), 0) << ReadAll(f.settings / "pexa.log");
  reaper.pid = -1;
  CMarkerFile carried;
  carried.CreateLayers(CMarkerFile::kMaxLayers, 120, 1000);  // the layers a load reads into
  CFileStream in;
  ASSERT_TRUE(in.Open((f.data / kCarryOver).c_str(), 0, false));
  ASSERT_EQ(carried.Load(in), 0) << in.LastReadError().Describe();
  CString first, second;
  for (int i = 0; i < 2; ++i) {
    const CMarkerLayer* layer = carried.GetLayer(i);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetWidth(), typed) << i;
    EXPECT_EQ(layer->GetFabricShape(), 1) << i;
    EXPECT_NEAR(layer->GetSkewAngle(), 60.0f, 0.01f) << i;
    float repeat = 0;
    EXPECT_EQ(layer->GetRules().GetListValue(&repeat), 2) << i;
    EXPECT_FLOAT_EQ(repeat, 5.5f) << i;
  }
  carried.GetLayer(0)->GetName(first);
  carried.GetLayer(1)->GetName(second);
  EXPECT_EQ(second, "Tartan copy");
  // The file holds the first row: its fields, two cells, its name with a zero byte.
  EXPECT_EQ(ReadAll(saved + ".stf").size(), 52u + 8u + static_cast<size_t>(first.GetLength()) + 1u);
}

// ---- carrying a piece taken from the waiting view

// A click on the waiting view's first item, then the carried piece moved across the
// main view in steps, turned with F3 and dropped with a click; the same screen points for the headless
// program and the one on the screen.
struct CarryScript {
  CPoint item;                 // a pixel of the waiting item
  std::vector<CPoint> moves;   // the pointer's way across the main view
  CPoint drop;                 // the click that drops the piece
  // A second piece carried to the right of the first and pushed towards it: pressed
  // at `press`, the push direction drawn to `release`.
  CPoint item2;
  std::vector<CPoint> moves2;
  CPoint press, middle, release;
  // Then the first piece picked on the fabric, carried down and dropped with a click,
  // and Delete over the second.
  CPoint pick;
  std::vector<CPoint> moves3;
  CPoint over;
};

// Four steps from `from` to `to`, then one pixel on: the pieces follow one move behind.
std::vector<CPoint> Way(CPoint from, CPoint to) {
  std::vector<CPoint> out;
  for (int step = 1; step <= 4; ++step)
    out.push_back(CPoint(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4));
  out.push_back(CPoint(to.x + 1, to.y));
  return out;
}

// Where the item and the view lie on the headless screen, and the path across it.
struct HeadlessCarry {
  CRect view;
  CPoint fileMenu;
  CarryScript script;
  std::string carryOver;
  int placed = -1;     // pieces on a bed after the drop
  float pixel = 0;     // marker units per pixel of the view
  int boxes = -1;      // message boxes shown while carrying
  int left = -1;       // pieces on a bed after the Delete
  std::vector<CBoundBox> afterPush, moved;  // the new pieces' boxes after the push, the move
  float turn = 0;      // what F3 turned the carried piece by
};


// The boxes and turns of the pieces on a bed in the first layer of a marker file's bytes.
struct PlacedPiece {
  CBoundBox box;
  float angle;
};
std::vector<PlacedPiece> PlacedBoxes(const std::string& bytes) {
  std::vector<PlacedPiece> out;
  CMarkerFile file;
  file.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
  CFileStream in;
  in.OpenBytes(bytes.data(), bytes.size());
  if (file.Load(in) != 0 || file.GetLayer(0) == nullptr) return out;
  const CPlacedPieceList& pieces = file.GetLayer(0)->GetPieces();
  for (int i = 0; i < pieces.GetCount(); ++i)
    if (const CPlacedPiece* p = pieces.GetAt(i); p != nullptr && p->GetBedNumber() > 0)
      out.push_back({p->GetBoundingBox(), p->GetTransform().GetAngle()});
  return out;
}

// The boxes of the pieces on a bed that `before` does not hold, in layer order.
std::vector<CBoundBox> PlacedBoxesOf(CMarkerLayer& layer, const CPlacedPieceList& before) {
  std::vector<CBoundBox> out;
  for (int i = 0; i < layer.GetPieceCount(); ++i)
    if (const CPlacedPiece* p = layer.GetPieces().GetAt(i); p && p->GetBedNumber() > 0 && !before.Contains(p))
      out.push_back(p->GetBoundingBox());
  return out;
}

int PlacedPieces(CMarkerLayer& layer) {
  int n = 0;
  for (int i = 0; i < layer.GetPieceCount(); ++i) {
    const CPlacedPiece* piece = layer.GetPieces().GetAt(i);
    if (piece != nullptr && piece->GetBedNumber() > 0) ++n;
  }
  return n;
}

// Two moves first: the view that holds the mouse lets it go on the first.
void Click(CPexaApp& app, CPoint at) {
  UiInput::MouseMove(at.x + 1, at.y);
  PumpHeadless(app);
  UiInput::MouseMove(at.x, at.y);
  PumpHeadless(app);
  UiInput::MouseButton(UiInput::kLeft, true, at.x, at.y, UiInput::kSinglePress);
  PumpHeadless(app);
  UiInput::MouseButton(UiInput::kLeft, false, at.x, at.y, UiInput::kSinglePress);
  PumpHeadless(app);
}

// The statistics panel off at start: it would lie over the waiting view.
void WithoutPanel(PexaFolder& f) {
  const int16_t words[6] = {0, 0, 0, 0, 0, 0};
  f.data.Write("Par/$$PexaAllInfo.par", std::string(reinterpret_cast<const char*>(words), sizeof words));
}

// The bar layout with the waiting view's bar shown, hidden at first (its menu command
// is not built yet): both programs start on it.
std::string WaitingBarLayout() {
  std::string layout;
  WithHeadlessPexa([&](CPexaApp& app, pexa::CMainFrame* frame) {
    if (frame == nullptr) return;
    frame->ShowControlBar(&frame->m_waitingBar, TRUE, FALSE);
    PumpHeadless(app);
    frame->SaveBarLayout();
    layout = ReadAll(g_folders.Path(CDataFolders::kPar) + std::string("/") + pexa::CMainFrame::kBarLayoutName + ".par");
  });
  return layout;
}

void StartWithWaitingBar(PexaFolder& f, const std::string& layout) {
  WithoutPanel(f);
  f.data.Write(std::string("Par/") + pexa::CMainFrame::kBarLayoutName + ".par", layout);
}

HeadlessCarry CarryHeadless(const std::string& layout, const std::string& pictures) {
  const std::string carried = pictures + "/pexa_carry_headless.png", dropped = pictures + "/pexa_drop_headless.png",
                    pushing = pictures + "/pexa_pushing_headless.png", pushed = pictures + "/pexa_push_headless.png",
                    deleted = pictures + "/pexa_delete_headless.png";
  HeadlessCarry out;
  WithHeadlessPexa([&](CPexaApp& app, pexa::CMainFrame* frame) {
    if (frame == nullptr) return;
    CPexaView* view = frame->GetMainView();
    auto* waiting = dynamic_cast<CPexaWaitView*>(frame->GetWaitingView());
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    if (view == nullptr || waiting == nullptr || layer == nullptr || waiting->GetShownItems().empty()) return;
    const CWaitItem& item = *waiting->GetShownItems().front();
    const CPoint at = ItemPixel(*waiting, item);
    if (at.x < 0) return;
    view->GetClientRect(&out.view);
    view->ClientToScreen(&out.view);
    CRect menuItem;
    if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 0, &menuItem)) out.fileMenu = menuItem.CenterPoint();
    // From the view's centre, where the taken piece comes in, in four steps to a spot
    // on the fabric 40 beyond the used length, then one pixel on: the piece follows
    // one move behind, so it lies at the spot when the click drops it.
    int32_t dx = 0, dy = 0;
    view->GetPainterObject()->WorldToView(layer->Beds().GetBedLength(1) + 40.0f, layer->GetWidth() / 2, &dx, &dy);
    const CPoint spot(out.view.left + dx, out.view.top + dy), c = out.view.CenterPoint();
    out.script.item = at;
    out.script.moves = Way(c, spot);
    out.script.drop = out.script.moves.back();

    const FPoint a = DeviceToWorld(view->GetPainterObject(), CPoint(0, 0));
    const FPoint b = DeviceToWorld(view->GetPainterObject(), CPoint(1, 0));
    out.pixel = std::fabs(b.x - a.x);
    const int before = PlacedPieces(*layer);
    CPlacedPieceList onBed;
    for (int i = 0; i < layer->GetPieceCount(); ++i)
      if (CPlacedPiece* p = layer->GetPieces().GetAt(i); p && p->GetBedNumber() > 0) onBed.Add(p);
    Click(app, out.script.item);
    for (const CPoint& p : out.script.moves) {
      UiInput::MouseMove(p.x, p.y);
      PumpHeadless(app);
    }
    // F3 turns the carried piece by the small angle.
    CPlacedPiece* carriedPiece = nullptr;
    for (int i = 0; i < layer->GetPieceCount(); ++i)
      if (CPlacedPiece* p = layer->GetPieces().GetAt(i); p && p->GetBedNumber() > 0 && !onBed.Contains(p)) carriedPiece = p;
    const float angle = carriedPiece ? carriedPiece->GetTransform().GetAngle() : 0.0f;
    UiInput::Key(VK_F1 + 2, true);
    UiInput::Key(VK_F1 + 2, false);
    PumpHeadless(app);
    if (carriedPiece != nullptr) out.turn = carriedPiece->GetTransform().GetAngle() - angle;
    out.boxes = MessageBoxHook::ShownCount();
    view->WritePicture(carried.c_str());
    Click(app, out.script.drop);
    view->WritePicture(dropped.c_str());
    out.placed = PlacedPieces(*layer) - before;

    // The next waiting item, carried 200 pixels to the right of the first and pushed
    // back towards it along a line drawn 80 pixels to the left.
    const CWaitItem* next = nullptr;
    for (const CWaitItem* shown : waiting->GetShownItems())
      if (next == nullptr && waiting->RemainingOf(*shown) > 0) next = shown;
    if (next == nullptr || (out.script.item2 = ItemPixel(*waiting, *next)).x < 0) return;
    out.script.moves2 = Way(c, CPoint(spot.x + 200, spot.y));
    out.script.press = out.script.moves2.back();
    out.script.middle = CPoint(out.script.press.x - 40, out.script.press.y);
    out.script.release = CPoint(out.script.press.x - 80, out.script.press.y);
    Click(app, out.script.item2);
    for (const CPoint& p : out.script.moves2) {
      UiInput::MouseMove(p.x, p.y);
      PumpHeadless(app);
    }
    UiInput::MouseButton(UiInput::kLeft, true, out.script.press.x, out.script.press.y, UiInput::kSinglePress);
    PumpHeadless(app);
    for (const CPoint& p : {out.script.middle, out.script.release}) {
      UiInput::MouseMove(p.x, p.y);
      PumpHeadless(app);
    }
    view->WritePicture(pushing.c_str());
    UiInput::MouseButton(UiInput::kLeft, false, out.script.release.x, out.script.release.y, UiInput::kSinglePress);
    PumpHeadless(app);
    view->WritePicture(pushed.c_str());
    out.placed = PlacedPieces(*layer) - before;
    out.afterPush = PlacedBoxesOf(*layer, onBed);

    // A pixel inside each new piece's box centre, on the screen.
    CPlacedPieceList placed;
    for (int i = 0; i < layer->GetPieceCount(); ++i)
      if (CPlacedPiece* p = layer->GetPieces().GetAt(i); p && p->GetBedNumber() > 0 && !onBed.Contains(p)) placed.Add(p);
    if (placed.GetCount() != 2) return;
    const auto onScreen = [&](const CPlacedPiece* piece) {
      FPoint c{0, 0};
      piece->GetBoxCenter(&c);
      int32_t px = 0, py = 0;
      view->GetPainterObject()->WorldToView(c.x, c.y, &px, &py);
      return CPoint(out.view.left + px, out.view.top + py);
    };
    out.script.pick = onScreen(placed.GetAt(0));
    out.script.over = onScreen(placed.GetAt(1));
    out.script.moves3 = Way(out.script.pick, CPoint(out.script.pick.x, out.script.pick.y + 120));
    Click(app, out.script.pick);
    for (const CPoint& p : out.script.moves3) {
      UiInput::MouseMove(p.x, p.y);
      PumpHeadless(app);
    }
    const CPoint end = out.script.moves3.back();
    UiInput::MouseButton(UiInput::kLeft, true, end.x, end.y, UiInput::kSinglePress);
    PumpHeadless(app);
    UiInput::MouseButton(UiInput::kLeft, false, end.x, end.y, UiInput::kSinglePress);
    PumpHeadless(app);
    out.moved = PlacedBoxesOf(*layer, onBed);
    for (const CPoint& p : {CPoint(out.script.over.x + 1, out.script.over.y), out.script.over}) {
      UiInput::MouseMove(p.x, p.y);
      PumpHeadless(app);
    }
    UiInput::Key(VK_DELETE, true);
    UiInput::Key(VK_DELETE, false);
    PumpHeadless(app);
    view->WritePicture(deleted.c_str());
    out.left = PlacedPieces(*layer) - before;
    GetMarkerWorkspace()->SaveLastMarker();
    char path[kPathBufferSize] = {};
    CMarkerWorkspace::GetCarryOverPath(path);
    out.carryOver = ReadAll(path);
  }, [&](PexaFolder& f) { StartWithWaitingBar(f, layout); });
  return out;
}

TEST(PexaX11Test, APieceTakenFromTheWaitingViewIsCarriedAndDropped) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const std::string layout = WaitingBarLayout();
  ASSERT_FALSE(layout.empty());
  const HeadlessCarry reference = CarryHeadless(layout, pictures);
  ASSERT_FALSE(reference.view.IsRectEmpty()) << "the headless program drew no view or has no waiting piece";
  ASSERT_EQ(reference.placed, 2) << "the headless drop and push did not place two pieces";
  ASSERT_EQ(reference.boxes, 0) << "the headless turn was refused";
  ASSERT_EQ(reference.afterPush.size(), 2u);
  ASSERT_EQ(reference.moved.size(), 2u);
  // The pushed piece came to rest against the first, well left of where it was let go;
  // the first, picked on the fabric, went down with the pointer; Delete took the second off.
  const bool firstLeft = reference.afterPush[0].xmin < reference.afterPush[1].xmin;
  const CBoundBox& left = reference.afterPush[firstLeft ? 0 : 1];
  const CBoundBox& right = reference.afterPush[firstLeft ? 1 : 0];
  EXPECT_LT(right.xmin - left.xmax, 40 * reference.pixel);
  EXPECT_GT(reference.afterPush[0].ymin - reference.moved[0].ymin, 20 * reference.pixel);
  EXPECT_EQ(reference.left, 1);

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  PanelFolder f;
  ASSERT_TRUE(f.Ok());
  StartWithWaitingBar(f, layout);
  const pid_t pexa = StartPexa(f, server.Name());
  ASSERT_GT(pexa, 0);
  Reaper reaper{pexa};
  ASSERT_TRUE(WaitStarted(server.Name(), f.Title()))
      << ReadAll(f.settings / "pexa.log");
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_waiting_shown.png"));

  const CarryScript& script = reference.script;
  ASSERT_TRUE(MoveAlong(server.Name(), {CPoint(script.item.x + 1, script.item.y), script.item}));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_taken.png"));
  ASSERT_TRUE(MoveAlong(server.Name(), script.moves));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key F3"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string carried = pictures + "/pexa_carried.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), carried));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string dropped = pictures + "/pexa_dropped.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), dropped));
  EXPECT_GT(pexa_x11::PercentAsHeadless(ReadPng(dropped), ReadPng(pictures + "/pexa_drop_headless.png"), reference.view), 95)
      << "the dropped piece differs from the headless drop of the same clicks";
  // Carried, the piece is an inverted outline; dropped, it is drawn in its colour.
  const auto red = [&](const std::string& shot) {
    const std::vector<uint32_t> view = Region(ReadPng(shot), reference.view);
    return std::count_if(view.begin(), view.end(), [](uint32_t c) {
      return (c >> 16) >= 0xC0 && ((c >> 8) & 0xFF) < 0x40 && (c & 0xFF) < 0x40;
    });
  };
  EXPECT_EQ(red(carried), 0);
  EXPECT_GT(red(dropped), 100) << "no piece drawn where it was dropped";

  // The second piece pushed towards the first along a drawn line.
  ASSERT_TRUE(MoveAlong(server.Name(), {CPoint(script.item2.x + 1, script.item2.y), script.item2}));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(MoveAlong(server.Name(), script.moves2));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousedown 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(MoveAlong(server.Name(), {script.middle, script.release}));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_pushing.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mouseup 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string pushed = pictures + "/pexa_pushed.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pushed));
  EXPECT_GT(pexa_x11::PercentAsHeadless(ReadPng(pushed), ReadPng(pictures + "/pexa_push_headless.png"), reference.view), 95)
      << "the pushed piece differs from the headless push of the same events";

  // The first piece picked on the fabric, carried down and dropped; Delete over the second.
  ASSERT_TRUE(MoveAlong(server.Name(), {CPoint(script.pick.x + 1, script.pick.y), script.pick}));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(MoveAlong(server.Name(), script.moves3));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_picked.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_moved.png"));
  ASSERT_TRUE(MoveAlong(server.Name(), {CPoint(script.over.x + 1, script.over.y), script.over}));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Delete"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string deleted = pictures + "/pexa_deleted.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), deleted));
  EXPECT_GT(pexa_x11::PercentAsHeadless(ReadPng(deleted), ReadPng(pictures + "/pexa_delete_headless.png"), reference.view), 95)
      << "the view after Delete differs from the headless one";

  // File > Exit: the carry-over holds the piece left where the headless events put it.
  ASSERT_TRUE(OpenMenu(server.Name(), reference.fileMenu));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  EXPECT_EQ(WaitExit(pexa, 60s), 0) << ReadAll(f.settings / "pexa.log");
  reaper.pid = -1;
  // It lies where the headless events put it, within three pixels of the view:
  // the pointer takes the same way, but the display's motion events around the
  // warp and the click may come a pixel or two apart from the scripted ones.
  const std::vector<PlacedPiece> placed = PlacedBoxes(ReadAll(f.data / kCarryOver));
  const std::vector<PlacedPiece> expected = PlacedBoxes(reference.carryOver);
  ASSERT_EQ(placed.size(), expected.size());
  ASSERT_EQ(placed.size(), 1u);
  const float pixel = 3 * reference.pixel;
  for (size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(placed[i].box.xmin, expected[i].box.xmin, pixel);
    EXPECT_NEAR(placed[i].box.ymin, expected[i].box.ymin, pixel);
    EXPECT_NEAR(placed[i].box.xmax, expected[i].box.xmax, pixel);
    EXPECT_NEAR(placed[i].box.ymax, expected[i].box.ymax, pixel);
  }
  // Turned by F3 by minus the first rotation angle, 1 degree, on either screen.
  EXPECT_NEAR(reference.turn, -1.0f, 1e-4);
  EXPECT_NEAR(placed[0].angle, expected[0].angle, 1e-4);
}

// File > cutter output in the running program: the dialog, GGT chosen with a click, the
// file named in the save dialog, and the file read by gcode-parser.
struct HeadlessCut {
  CPoint fileMenu;
  CRect dialog, ggt;
  std::string laid, ownOutline;
  int pieces = 0;
};

HeadlessCut CutHeadless() {
  HeadlessCut out;
  WithHeadlessPexa([&](CPexaApp&, pexa::CMainFrame* frame) {
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    char carryOver[kPathBufferSize] = {};
    CMarkerWorkspace::GetCarryOverPath(carryOver);
    if (frame == nullptr || layer == nullptr || !pexa::RunLayerStep(*layer, [](CMarkerLayer& l) {
          return nesting::RunInternalNesting(nullptr, *GetMarkerFile(), 1, l, 1, 1) == 0;
        }))
      return;
    GetMarkerWorkspace()->SaveLastMarker();
    out.laid = ReadAll(carryOver);
    CPlacedPieceList inside, outside;
    CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, 0);
    out.pieces = inside.GetCount();
    CRect item;
    if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 0, &item)) out.fileMenu = item.CenterPoint();
    // The sample's pieces carry no outline elements: the program is to cut their own
    // outlines, as the remembered choice says.
    CCutterOutputDlg::WriteSetting(CCutterOutputDlg::kOutlineFile, 1);
    char par[kPathBufferSize];
    BuildFilePath(CCutterOutputDlg::kOutlineFile, g_folders.Path(CDataFolders::kPar), ".par", par);
    out.ownOutline = ReadAll(par);
    CCutterOutputDlg dlg(frame);
    if (dlg.Create(CCutterOutputDlg::IDD, frame)) {
      dlg.GetWindowRect(&out.dialog);
      dlg.GetDlgItem(CCutterOutputDlg::kGgt)->GetWindowRect(&out.ggt);
      dlg.DestroyWindow();
    }
  });
  return out;
}

TEST(PexaX11Test, TheCutterOutputFromItsMenuWritesAGgtFile) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  VK_SKIP_WITHOUT_TOOL("node");
  const std::string pictures = PictureFolder();
  const HeadlessCut reference = CutHeadless();
  ASSERT_FALSE(reference.laid.empty());
  ASSERT_FALSE(reference.ownOutline.empty());
  ASSERT_FALSE(reference.ggt.IsRectEmpty());
  ASSERT_GT(reference.pieces, 0);

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  PanelFolder f;
  ASSERT_TRUE(f.Ok());
  ASSERT_TRUE(f.data.Write(kCarryOver, reference.laid));
  ASSERT_TRUE(f.data.Write(std::string("Par/") + CCutterOutputDlg::kOutlineFile + ".par", reference.ownOutline));
  const pid_t pexa = StartPexa(f, server.Name());
  ASSERT_GT(pexa, 0);
  Reaper reaper{pexa};
  ASSERT_TRUE(WaitStarted(server.Name(), f.Title()))
      << ReadAll(f.settings / "pexa.log");

  // File, then its fifth item (the removed item above it is not shown).
  ASSERT_TRUE(OpenMenu(server.Name(), reference.fileMenu));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Down Down Down Down Down"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_cutter_menu.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Cutter output") > 0; }))
      << "no cutter output dialog; the program said:\n" << ReadAll(f.settings / "pexa.log");
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(vk_process::WindowPlace(server.Name(), "Cutter output", &x, &y, &w, &h));
  const CPoint ggt(x + reference.ggt.left - reference.dialog.left + 12,
                   y + reference.ggt.top - reference.dialog.top + reference.ggt.Height() / 2);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(ggt) + " click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_cutter_dialog.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Cutter output") == 0; }));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Save") > 0; })) << "no save dialog";
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string typed = f.settings / "lay";
  ASSERT_TRUE(uitest::RunTool(server.Name(), "type --delay 20 '" + typed + "'"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  const std::string written = typed + ".ggt";
  ASSERT_TRUE(WaitFor(20s, [&] { return fs::exists(written); })) << ReadAll(f.settings / "pexa.log");
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  EXPECT_EQ(ReadAll(f.data / (std::string("Par/") + CCutterOutputDlg::kFormFile + ".par")).empty(), false);

  const std::string command = "timeout 60 node " VK_CUT_FILE_CHECK " " VK_NODE_MODULES " " + written + " count:" +
                              std::to_string(reference.pieces) + " 2>&1";
  std::string result;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result += buffer;
    ::pclose(pipe);
  }
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  EXPECT_EQ(result, "ok");
  EXPECT_EQ(ReadAll(written).rfind("*M20*M)Samples W=", 0), 0u) << ReadAll(written).substr(0, 60);

  ASSERT_TRUE(OpenMenu(server.Name(), reference.fileMenu));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  EXPECT_EQ(WaitExit(pexa, 60s), 0) << ReadAll(f.settings / "pexa.log");
  reaper.pid = -1;
}

// The File menu's n-th shown item (Open is the second, Save As the fourth), and the
// file dialog it opens answered with a typed path.
bool FileMenuItemWithPath(const std::string& display, CPoint fileMenu, int item, const char* dialog,
                          const std::string& typed, const std::string& shot = "") {
  if (!OpenMenu(display, fileMenu)) return false;
  std::string keys = "key";
  for (int i = 0; i < item; ++i) keys += " Down";
  if (!uitest::RunTool(display, keys + " Return")) return false;
  if (!WaitFor(20s, [&] { return CountWindows(display, dialog) > 0; }) || !uitest::WaitIdle(display)) return false;
  if (!uitest::RunTool(display, "type --delay 20 '" + typed + "'") || !uitest::WaitIdle(display)) return false;
  if (!shot.empty() && !uitest::WriteScreenPng(display, shot)) return false;
  return uitest::RunTool(display, "key Return");
}

TEST(PexaX11Test, OpenTheSampleSaveItAsATypedNameQuitAndOpenThatAgain) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessView reference = DrawHeadless(pictures + "/pexa_headless_open.png");
  ASSERT_FALSE(reference.view.IsRectEmpty());

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  PanelFolder f;
  ASSERT_TRUE(f.Ok());
  const std::string sample = ReadAll(f.data / kSample);
  // The save dialog offers the design texts of Attribute.ini, which go into the saved
  // marker's header: the sample's own, so that the saved bytes can equal the sample's.
  {
    CMarkerFile m;
    m.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
    CFileStream in;
    ASSERT_TRUE(in.Open((f.data / kSample).c_str(), 0, false));
    ASSERT_EQ(m.Load(in), 0);
    std::ofstream ini(f.data / "Attribute.ini", std::ios::app);
    ini << "\n[DesignInfo]\nAuthor=" << m.GetHeaderText(1) << "\nSort=" << m.GetHeaderText(2)
        << "\nNote=" << m.GetHeaderText(3) << "\n";
  }
  // No carry-over: the program starts on an empty marker titled "Pexa".
  fs::remove(f.data / kCarryOver);
  const auto start = [&](Reaper& reaper) {
    reaper.pid = StartPexa(f, server.Name());
    return reaper.pid > 0 && WaitStarted(server.Name(), "Pexa");
  };
  const auto titled = [&](const std::string& path) {
    return WaitFor(20s, [&] { return CountWindows(server.Name(), "Pexa    " + path) > 0; });
  };
  Reaper first{-1};
  ASSERT_TRUE(start(first)) << ReadAll(f.settings / "pexa.log");
  EXPECT_EQ(CountWindows(server.Name(), "Pexa    "), 0) << "an empty marker names no file";

  // File > Open of the sample: its path in the title, the view as the headless program shows it.
  ASSERT_TRUE(FileMenuItemWithPath(server.Name(), reference.fileMenu, 2, "Open", f.data / kSample));
  ASSERT_TRUE(titled(f.data / kSample)) << ReadAll(f.settings / "pexa.log");
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_opened_sample.png"));
  ExpectScreenShowsHeadless(pictures + "/pexa_opened_sample.png", pictures + "/pexa_headless_open.png", reference.view);

  // File > Save As, "plan" typed: plan.Pxm holds the sample's bytes and the title names it.
  const std::string plan = f.settings / "plan";
  ASSERT_TRUE(FileMenuItemWithPath(server.Name(), reference.fileMenu, 4, "Save", plan));
  ASSERT_TRUE(titled(plan + ".Pxm")) << ReadAll(f.settings / "pexa.log");
  EXPECT_TRUE(ReadAll(plan + ".Pxm") == sample) << "the saved marker differs from the sample it was opened from";

  // Quit; without the carry-over the next start is empty again; File > Open of plan.Pxm.
  ASSERT_TRUE(OpenMenu(server.Name(), reference.fileMenu));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  ASSERT_EQ(WaitExit(first.pid, 60s), 0) << ReadAll(f.settings / "pexa.log");
  first.pid = -1;
  fs::remove(f.data / kCarryOver);
  Reaper second{-1};
  ASSERT_TRUE(start(second)) << ReadAll(f.settings / "pexa.log");
  ASSERT_TRUE(FileMenuItemWithPath(server.Name(), reference.fileMenu, 2, "Open", plan + ".Pxm",
                                   pictures + "/pexa_open_dialog.png"));
  ASSERT_TRUE(titled(plan + ".Pxm")) << ReadAll(f.settings / "pexa.log");
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_opened_plan.png"));
  ExpectScreenShowsHeadless(pictures + "/pexa_opened_plan.png", pictures + "/pexa_headless_open.png", reference.view);

  ASSERT_TRUE(OpenMenu(server.Name(), reference.fileMenu));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  EXPECT_EQ(WaitExit(second.pid, 60s), 0) << ReadAll(f.settings / "pexa.log");
  second.pid = -1;
  EXPECT_TRUE(ReadAll(plan + ".Pxm") == sample) << "opening changed the file";
}

}  // namespace

namespace {

// The centre of a popup's item on the screen: under the bar item, after the items
// (22 pixels) and separators (8) above it, within the popup's border.
CPoint PopupItemCentre(HWND frame, int popup, UINT command) {
  HMENU bar = ::GetMenu(frame);
  CRect r;
  if (!GetMenuItemRect(frame, bar, popup, &r)) return CPoint(0, 0);
  HMENU sub = GetSubMenu(bar, popup);
  int y = r.bottom + 1 + 2;
  for (int i = 0; i < GetMenuItemCount(sub); ++i) {
    const UINT id = GetMenuItemID(sub, i);
    if (id == command) return CPoint(r.left + 30, y + 11);
    y += id == 0 ? 8 : 22;
  }
  return CPoint(0, 0);
}

// The sample laid on bed 1 with a piece of net lines across the bed's used end, as
// the carry-over the screen's program starts from; where that piece, the menus and
// the view lie on a screen of the same size.
struct HeadlessLineCut {
  std::string carryOver;
  CRect view;
  CPoint editMenu, cutItem, nudgeItem, checkMenu, lineItem, fileMenu, piece, lineFrom, lineTo;
  CRect distanceEdit;  // the distance dialog's edit, as the tool opens the dialog
  int pieces = 0;
};

HeadlessLineCut PrepareCutHeadless(const std::string& picture) {
  HeadlessLineCut out;
  WithHeadlessPexa([&](CPexaApp& app, pexa::CMainFrame* frame) {
    CPexaView* view = frame != nullptr ? frame->GetMainView() : nullptr;
    if (LaySampleOnBed1(view).empty()) return;
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    CPlacedPieceList onBed;
    CLayerQueries(*layer).SelectPieces(6, 1, onBed, 1);
    CPlacedPiece* model = nullptr;
    for (int i = 0; i < onBed.GetCount() && model == nullptr; ++i)
      if (onBed.GetAt(i)->GetStylePiece() != nullptr) model = onBed.GetAt(i);
    if (model == nullptr) return;
    float end = 0;
    const float y0 = layer->GetWidth() / 2 - 20, y1 = layer->GetWidth() / 2 + 20;
    vk_pexa_test::AddPieceAcrossBedEnd(*GetMarkerFile(), *layer, *model, 1, 15, y0, y1, &end);
    const float x0 = end - 15, x1 = end + 15;
    layer->Beds().RecalcStatistics();
    char carryOver[kPathBufferSize] = {};
    CMarkerWorkspace::GetCarryOverPath(carryOver);
    GetMarkerWorkspace()->SaveLastMarker();
    out.carryOver = ReadAll(carryOver);
    out.pieces = layer->GetPieceCount();
    view->FitToExtent();
    PumpHeadless(app);
    if (view->WritePicture(picture.c_str())) {
      view->GetClientRect(&out.view);
      view->ClientToScreen(&out.view);
    }
    auto screen = [&](float x, float y) {
      CPoint p = WorldToDevice(view->GetPainterObject(), FPoint{x, y});
      view->ClientToScreen(&p);
      return p;
    };
    out.piece = screen(end + 8, (y0 + y1) / 2);  // beyond the used end only this piece lies
    out.lineFrom = screen(x0, y0 - 10);
    out.lineTo = screen(x1, y0 - 10);
    CRect item;
    HMENU bar = ::GetMenu(frame->m_hWnd);
    if (GetMenuItemRect(frame->m_hWnd, bar, 5, &item)) out.editMenu = item.CenterPoint();
    if (GetMenuItemRect(frame->m_hWnd, bar, 7, &item)) out.checkMenu = item.CenterPoint();
    if (GetMenuItemRect(frame->m_hWnd, bar, 0, &item)) out.fileMenu = item.CenterPoint();
    out.cutItem = PopupItemCentre(frame->m_hWnd, 5, 21041);
    out.lineItem = PopupItemCentre(frame->m_hWnd, 7, 21054);
    out.nudgeItem = PopupItemCentre(frame->m_hWnd, 5, 21031);
    CValueInputDlg dlg;
    dlg.m_nMode = CValueInputDlg::kSeamWidth;
    if (dlg.Create(CValueInputDlg::kTemplate, frame)) {
      dlg.GetDlgItem(CValueInputDlg::kEdit)->GetWindowRect(&out.distanceEdit);
      dlg.DestroyWindow();
    }
  });
  return out;
}

// Chooses the popup's item by the pointer: the bar item, then the item.
bool ChooseItem(const std::string& display, CPoint menu, CPoint item) {
  return OpenMenu(display, menu) && uitest::RunTool(display, "mousemove " + Point(item)) &&
         uitest::WaitIdle(display) && uitest::RunTool(display, "click 1") && uitest::WaitIdle(display);
}

// The cut by a line chosen from its menu item: a click on the piece across the used
// end, the distance typed, the piece cut in two; then the distance line from its menu
// item, clicked and dragged, showing its length in the view's corner; then the nudge,
// a part clicked and moved by three left arrows.
TEST(PexaX11Test, TheCutByALineTheDistanceLineAndTheNudgeFromTheirMenuItems) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessLineCut reference = PrepareCutHeadless(pictures + "/pexa_cut_headless_view.png");
  ASSERT_FALSE(reference.carryOver.empty()) << "the headless program prepared no marker";
  ASSERT_NE(reference.cutItem, CPoint(0, 0));
  ASSERT_NE(reference.lineItem, CPoint(0, 0));
  ASSERT_NE(reference.nudgeItem, CPoint(0, 0));
  ASSERT_FALSE(reference.distanceEdit.IsRectEmpty());

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  PanelFolder f;
  ASSERT_TRUE(f.Ok());
  WithoutPanel(f);  // it would float over the view that is compared
  ASSERT_TRUE(f.data.Write(kCarryOver, reference.carryOver));
  const pid_t pexa = StartPexa(f, server.Name());
  ASSERT_GT(pexa, 0);
  Reaper reaper{pexa};
  ASSERT_TRUE(WaitStarted(server.Name(), f.Title()))
      << ReadAll(f.settings / "pexa.log");
  const std::string before = pictures + "/pexa_cut_before.png";
  const std::string headlessView = pictures + "/pexa_cut_headless_view.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), before));
  ExpectScreenShowsHeadless(before, headlessView, reference.view);

  ASSERT_TRUE(ChooseItem(server.Name(), reference.editMenu, reference.cutItem));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(reference.piece)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove_relative 2 2"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_cut_dialog.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(reference.distanceEdit.CenterPoint()) + " click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "type 0"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_cut_dialog_typed.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string after = pictures + "/pexa_cut_after.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), after));
  EXPECT_NE(Region(ReadPng(after), reference.view), Region(ReadPng(before), reference.view))
      << "the view did not change with the cut";

  // The distance line: press, drag along the bottom edge of the piece, screenshot.
  ASSERT_TRUE(ChooseItem(server.Name(), reference.checkMenu, reference.lineItem));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(reference.lineFrom) + " click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const CPoint mid((reference.lineFrom.x + reference.lineTo.x) / 2, reference.lineFrom.y);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(mid)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(reference.lineTo)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string measured = pictures + "/pexa_distance_line.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), measured));
  const CRect text(reference.view.left + 10, reference.view.top + 10, reference.view.left + 70,
                   reference.view.top + 30);
  EXPECT_NE(Region(ReadPng(measured), text), Region(ReadPng(after), text)) << "no length in the view's corner";
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 3"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));

  // The nudge: the part beyond the used end clicked, three left arrows.
  ASSERT_TRUE(ChooseItem(server.Name(), reference.editMenu, reference.nudgeItem));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(reference.piece) + " click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove_relative 2 2"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const std::string selected = pictures + "/pexa_nudge_selected.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), selected));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(uitest::RunTool(server.Name(), "key Left"));
    ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  }
  const std::string nudged = pictures + "/pexa_nudge_after.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), nudged));
  EXPECT_NE(Region(ReadPng(nudged), reference.view), Region(ReadPng(selected), reference.view))
      << "the arrows moved nothing on the screen";
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 3"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));

  // File > Exit: the carry-over holds the two parts beside the cut piece. The menu is
  // opened from the keyboard after a click on the status bar gives the window the keys.
  int wx = 0, wy = 0, ww = 0, wh = 0;
  ASSERT_TRUE(vk_process::WindowPlace(server.Name(), f.Title(), &wx, &wy, &ww, &wh));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(CPoint(wx + ww / 2, wy + wh - 8)) + " click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key alt+f"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_cut_exit_menu.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  EXPECT_EQ(WaitExit(pexa, 60s), 0) << ReadAll(f.settings / "pexa.log");
  reaper.pid = -1;
  CMarkerFile saved;
  saved.CreateLayers(CMarkerFile::kMaxLayers, 120, 1000);  // the layers a load reads into
  CFileStream in;
  ASSERT_TRUE(in.Open((f.data / kCarryOver).c_str(), 0, false));
  ASSERT_EQ(saved.Load(in), 0) << in.LastReadError().Describe();
  ASSERT_NE(saved.GetLayer(0), nullptr);
  EXPECT_EQ(saved.GetLayer(0)->GetPieceCount(), reference.pieces + 2);
}

}  // namespace
