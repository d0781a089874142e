// Bars on the X11 display under a private Xvfb: a frame with tool bars, a floating bar
// and a status bar; xdotool clicks tool buttons (docked and floating), rests on one
// for its tip, drags a bar off to float and its caption back to a side; the commands
// arrive and the screen is written as pictures under the build folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/BarKit.h"
#include "platform/ui/tests/X11Kit.h"
#include "testkit/OutsideTool.h"

// Last: Xlib's macros would break gtest and the window layer.
#include "platform/ui/tests/X11Screen.h"

namespace {

using namespace uitest;
using namespace bartest;

std::string Shot(const char* name) { return std::string(VK_TEST_PROGRAM_DIR) + "/../platform/ui/pictures/" + name; }

std::string ScreenAt(CWnd& w, int x, int y) { return At(w.m_hWnd, x, y); }

std::string ButtonAt(CToolBar& bar, int index) {
  CRect r;
  bar.GetItemRect(index, &r);
  return ScreenAt(bar, r.CenterPoint().x, r.CenterPoint().y);
}

bool Logged(const std::string& what) {
  for (const std::string& s : Log()) {
    if (s == what) return true;
  }
  return false;
}

HWND MiniFrameOf(CControlBar& bar) { return bar.IsFloating() ? ::GetParent(::GetParent(bar.m_hWnd)) : nullptr; }

TEST(X11BarTest, ToolButtonsClickBarsFloatAndDockAndTheScreenShowsThem) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  Xvfb server;
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  setenv("DISPLAY", server.Name().c_str(), 1);
  unsetenv("VK_DISPLAY");
  CDisplay* display = InitDisplay(DisplayKind::kAuto);
  ASSERT_STREQ(display->Name(), "x11");
  Log().clear();
  {
    CWinApp app("Vekora");
    auto* frame = new TFrame;
    ASSERT_TRUE(frame->Build(true));
    app.m_pMainWnd = frame;
    frame->MoveWindow(10, 10, 560, 400);
    // The tools bar floats at the right, over the screen's free strip.
    frame->FloatControlBar(&frame->m_toolsBar, CPoint(590, 60), CBRS_ALIGN_LEFT);
    frame->ShowWindow(SW_SHOW);
    PumpFor(800);
    app.OnIdle(0);  // the idle updates: prompts, indicators, disabled buttons
    PumpFor(300);
    ASSERT_TRUE(frame->m_toolsBar.IsFloating());

    // A click on a docked button and on a floating one.
    ASSERT_TRUE(ClickUntil(server.Name(), ButtonAt(frame->m_fileBar, 1), [] { return Logged("cmd:57601"); }));
    ASSERT_TRUE(ClickUntil(server.Name(), ButtonAt(frame->m_toolsBar, 1), [] { return Logged("cmd:302"); }));
    EXPECT_EQ(frame->m_toolsBar.SendMessage(TB_ISBUTTONCHECKED, kCurve), 1);

    // Resting on the grid button: its prompt in the status bar, then its tip.
    ASSERT_TRUE(RunTool(server.Name(), "mousemove " + ButtonAt(frame->m_editBar, 2)));
    PumpFor(2000, [&] { return frame->m_status.GetPaneText(0) == CString("Shows the grid"); });
    EXPECT_EQ(frame->m_status.GetPaneText(0), CString("Shows the grid"));
    PumpFor(1200);
    EXPECT_TRUE(WriteScreenPng(server.Name(), Shot("x11_bars_tip.png")));

    // The edit bar's gripper dragged down over the panes: it floats there.
    const std::string grip = ScreenAt(frame->m_editBar, 4, 12);
    ASSERT_TRUE(RunTool(server.Name(), "mousemove " + grip + " mousedown 1 mousemove 200 120 mousemove 300 150"));
    PumpFor(2000, [&] { return !frame->m_editBar.GetDragRect().IsRectEmpty(); });
    EXPECT_FALSE(frame->m_editBar.GetDragRect().IsRectEmpty());  // the outline follows the pointer
    PumpFor(300);
    EXPECT_TRUE(WriteScreenPng(server.Name(), Shot("x11_bars_dragging.png")));
    ASSERT_TRUE(RunTool(server.Name(), "mouseup 1"));
    PumpFor(3000, [&] { return frame->m_editBar.IsFloating() == TRUE; });
    ASSERT_TRUE(frame->m_editBar.IsFloating());
    PumpFor(500);
    EXPECT_TRUE(WriteScreenPng(server.Name(), Shot("x11_bars_floating.png")));
    // Its buttons work where it floats.
    ASSERT_TRUE(ClickUntil(server.Name(), ButtonAt(frame->m_editBar, 0), [] { return Logged("cmd:201"); }));

    // Its caption dragged to the frame's left edge: docked at the left, upright.
    CRect mini;
    ::GetWindowRect(MiniFrameOf(frame->m_editBar), &mini);
    const std::string caption = std::to_string(mini.left + 20) + " " + std::to_string(mini.top + 6);
    // One quick gesture: the moves and the release arrive before the press is handled.
    ASSERT_TRUE(RunTool(server.Name(), "mousemove " + caption + " mousedown 1 mousemove 100 200 mousemove 15 200 mouseup 1"));
    PumpFor(3000, [&] { return !frame->m_editBar.IsFloating(); });
    ASSERT_FALSE(frame->m_editBar.IsFloating());
    EXPECT_EQ(frame->m_editBar.GetDockBar(), frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_FALSE(frame->m_editBar.IsHorz());
    PumpFor(500);
    EXPECT_TRUE(WriteScreenPng(server.Name(), Shot("x11_bars_docked_left.png")));
    EXPECT_TRUE(WriteWindowPng(frame->m_hWnd, Shot("x11_bars_frame.png").c_str()));

    frame->DestroyWindow();
    PumpFor(100);
  }
  ShutDownDisplay();
}

}  // namespace
