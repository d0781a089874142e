// The feedback on a real screen: a window on a private Xvfb stands for the pattern
// view, shows a sample pattern drawn by the controller's painter, and hands its mouse
// moves to the controller; xdotool moves the mouse, and the screen is written to
// pictures/x11_rubber_band.png for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "control/tests/ControllerFixture.h"
#include "control/tests/FeedbackKit.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
// After gtest and the window layer: Xlib's macros would break them.
#include "platform/ui/tests/X11Screen.h"

namespace {

using namespace uitest;

CInputController* g_viewController = nullptr;  // where the view's moves go
CDevicePainter* g_viewPainter = nullptr;       // drawing into the view

// What the painter drew through its window context reaches the screen when the
// context is given back; the view takes a new one for the next message.
void ShowDrawn(HWND h) {
  CWnd* wnd = CWnd::FromHandle(h);
  g_viewPainter->DetachWindow(wnd);
  g_viewPainter->AttachWindow(wnd);
}

// The view's mouse moves go to the controller, as the pattern view's handler sends them.
LRESULT ViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_MOUSEMOVE && g_viewController != nullptr) {
    g_viewController->OnViewMessage(kInputMove, 0, PackPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
    ShowDrawn(h);
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

class X11FeedbackTest : public ControllerFixture {};

TEST_F(X11FeedbackTest, ABandAndASnapMarkOverASampleOnTheScreen) {
  if (access("/usr/bin/Xvfb", X_OK) != 0 || std::system("command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Xvfb or xdotool is not installed";
  Xvfb server;
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  const char* before = std::getenv("DISPLAY");
  const std::string savedDisplay = before != nullptr ? before : "";
  setenv("DISPLAY", server.Name().c_str(), 1);
  CDisplay* display = InitDisplay(DisplayKind::kX11);
  ASSERT_NE(display, nullptr);
  ASSERT_STREQ(display->Name(), "x11");
  const uint32_t back = g_elementFilter.GetBackColor();
  g_elementFilter.SetBackColor(0xFFFFFF);

  WNDCLASS wc{0, &ViewProc, nullptr, RGB(255, 255, 255), "VkFeedbackView"};
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND w = CreateWindowEx(0, "VkFeedbackView", "pattern view", WS_POPUP | WS_VISIBLE, 20, 20, 400, 300, nullptr, 0,
                          nullptr);
  ASSERT_NE(w, nullptr);
  PumpFor(800);  // mapped, exposed and erased

  CParametricPattern sample;
  ASSERT_TRUE(ReadSample("Bodice.pac", sample));
  Load({{100, BandSteps(0)}});
  CCommandDriver view(sample, table);
  ShowWholeSample(view.Painter());
  // The controller draws into the window, as it does into the pattern view.
  CDevicePainter painter;
  painter.AttachWindow(CWnd::FromHandle(w));
  painter.SetPattern(&sample, nullptr);
  ShowWholeSample(painter);
  view.Controller().SetPainter(&painter);
  g_viewPainter = &painter;
  sample.DrawPieces(&painter, nullptr, 0, 0);
  ShowDrawn(w);
  g_viewController = &view.Controller();

  ASSERT_EQ(view.Start(100), 0);
  view.Click(40, 8);
  ShowDrawn(w);
  ASSERT_EQ(view.Controller().GetCurrentScript()->m_feedbackMode, 3);
  int pw = 0, ph = 0;
  const std::vector<DWORD> drawn = GetWindowPixels(w, &pw, &ph);
  // Onto the back piece's centre line: the band follows and the line is the candidate.
  int x = 0, y = 0;
  painter.WorldToView(0.2f, 25, &x, &y);
  ASSERT_TRUE(RunTool(server.Name(), "mousemove " + At(w, x, y)));
  PumpFor(1500, [&] { return CGeometryEngine::GetComponentCount(view.Controller().m_candidateRef) > 0; });
  PumpFor(500);
  EXPECT_GT(CGeometryEngine::GetComponentCount(view.Controller().m_candidateRef), 0) << "no move reached the view";
  std::filesystem::create_directories("pictures");
  EXPECT_TRUE(WriteScreenPng(server.Name(), (std::filesystem::current_path() / "pictures" / "x11_rubber_band.png").string()));

  // The window's picture has the band and the candidate's blue, and the screen shows it.
  const std::vector<DWORD> shown = GetWindowPixels(w, &pw, &ph);
  ASSERT_EQ(shown.size(), drawn.size());
  int changed = 0, blue = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    changed += shown[i] != drawn[i];
    blue += shown[i] == RGB(0, 0, 255);
  }
  EXPECT_GT(changed, 100);
  EXPECT_GT(blue, 50);
  Display* dpy = XOpenDisplay(server.Name().c_str());
  ASSERT_NE(dpy, nullptr);
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  XImage* shot = XGetImage(dpy, RootWindow(dpy, DefaultScreen(dpy)), origin.x, origin.y, static_cast<unsigned>(pw),
                           static_cast<unsigned>(ph), AllPlanes, ZPixmap);
  ASSERT_NE(shot, nullptr);
  int differ = 0;
  for (int sy = 0; sy < ph; ++sy)
    for (int sx = 0; sx < pw; ++sx) {
      const unsigned long p = XGetPixel(shot, sx, sy);
      const DWORD screen = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
      differ += screen != shown[static_cast<size_t>(sy) * static_cast<size_t>(pw) + static_cast<size_t>(sx)];
    }
  XDestroyImage(shot);
  XCloseDisplay(dpy);
  EXPECT_EQ(differ, 0) << "the screen does not show the view's picture";

  g_viewController = nullptr;
  g_viewPainter = nullptr;
  view.Controller().SetPainter(&view.Painter());
  painter.DetachWindow(CWnd::FromHandle(w));
  DestroyWindow(w);
  PumpFor(100);
  ShutDownDisplay();
  g_elementFilter.SetBackColor(back);
  if (savedDisplay.empty()) unsetenv("DISPLAY");
  else setenv("DISPLAY", savedDisplay.c_str(), 1);
}

}  // namespace
