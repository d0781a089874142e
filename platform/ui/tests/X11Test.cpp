// The X11 display under its own Xvfb: a frame window with a view opens, xdotool
// clicks and types into it, the view gets the mouse messages at the right client
// coordinates and the typed text, and a screenshot of the window equals the
// headless picture of the same window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Display.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Picture.h"
#include "platform/ui/View.h"
#include "platform/ui/tests/X11Kit.h"
#include "testkit/OutsideTool.h"

// After gtest and the window layer: Xlib's macros (None, Bool, Status) would break them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace uitest;

std::vector<std::string> g_events;
std::string g_typed;

class XView : public CView {
  DECLARE_DYNCREATE(XView)
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_CROSS), 0x40C060);
    return TRUE;
  }
  // Figures, a line across and GBK text: what the screen must show pixel for pixel.
  void OnDraw(CDC* dc) override {
    CRect r;
    GetClientRect(&r);
    CPen pen(PS_SOLID, 3, RGB(200, 30, 30));
    CBrush brush(RGB(250, 230, 80));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(20, 20, 140, 100);
    dc->Ellipse(160, 30, 280, 150);
    dc->MoveTo(0, 0);
    dc->LineTo(r.right, r.bottom);
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(30, 150, CString("Vekora \xD6\xD0\xCE\xC4"));
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
  }
  void OnLButtonDown(UINT flags, CPoint p) {
    g_events.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(flags));
  }
  void OnLButtonUp(UINT, CPoint p) { g_events.push_back("up " + std::to_string(p.x) + "," + std::to_string(p.y)); }
  void OnChar(UINT ch, UINT, UINT) { g_typed += static_cast<char>(ch); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(XView, CView)
BEGIN_MESSAGE_MAP(XView, CView)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_CHAR()
END_MESSAGE_MAP()

class XDoc : public CDocument {
  DECLARE_DYNCREATE(XDoc)
};
IMPLEMENT_DYNCREATE(XDoc, CDocument)

TEST(X11DisplayTest, FrameWithViewTakesClicksAndTypingAndShowsItsPicture) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  Xvfb server;
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  setenv("DISPLAY", server.Name().c_str(), 1);
  unsetenv("VK_DISPLAY");
  CDisplay* display = InitDisplay(DisplayKind::kAuto);
  ASSERT_STREQ(display->Name(), "x11");
  EXPECT_EQ(display->ScreenRect(), CRect(0, 0, 640, 480));

  CWinApp app("Vekora");
  auto* tmpl = new CSingleDocTemplate(1, RUNTIME_CLASS(XDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(XView));
  app.AddDocTemplate(tmpl);
  CDocument* doc = tmpl->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  CFrameWnd* frame = doc->GetView(0)->GetParentFrame();
  frame->MoveWindow(50, 60, 300, 200);
  app.m_pMainWnd = frame;
  frame->ShowWindow(SW_SHOW);
  PumpFor(800);  // mapped, exposed and painted

  // xdotool moves the pointer into the view and clicks, then types.
  ASSERT_TRUE(RunTool(server.Name(), "mousemove 170 150 click 1"));
  PumpFor(3000, [] { return g_events.size() >= 2; });
  ASSERT_EQ(g_events.size(), 2u);
  EXPECT_EQ(g_events[0], "down 120,90 1");  // screen (170, 150) less the frame at (50, 60)
  EXPECT_EQ(g_events[1], "up 120,90");
  ASSERT_TRUE(RunTool(server.Name(), "type --delay 20 'Ab1 x'"));
  PumpFor(3000, [] { return g_typed.size() >= 5; });
  EXPECT_EQ(g_typed, "Ab1 x");

  // The screen shows the window's picture.
  PumpFor(200);
  Display* dpy = XOpenDisplay(server.Name().c_str());
  ASSERT_NE(dpy, nullptr);
  XImage* shot = XGetImage(dpy, RootWindow(dpy, DefaultScreen(dpy)), 50, 60, 300, 200, AllPlanes, ZPixmap);
  ASSERT_NE(shot, nullptr);
  int w = 0, h = 0;
  std::vector<DWORD> picture = GetWindowPixels(frame->m_hWnd, &w, &h);
  ASSERT_EQ(w, 300);
  ASSERT_EQ(h, 200);
  int differ = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) {
      unsigned long p = XGetPixel(shot, x, y);
      DWORD screen = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
      differ += screen != picture[static_cast<size_t>(y) * 300 + x];
    }
  }
  XDestroyImage(shot);
  XCloseDisplay(dpy);
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(picture[10 * 300 + 60], 0x40C060u);   // the view's background
  EXPECT_EQ(picture[60 * 300 + 80], RGB(250, 230, 80));  // inside the rectangle
  EXPECT_EQ(picture[20 * 300 + 80], RGB(200, 30, 30));   // on its border
  std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../ui_x11_frame.png";
  EXPECT_TRUE(WriteWindowPng(frame->m_hWnd, png.c_str()));

  frame->DestroyWindow();
  PumpFor(100);
  ShutDownDisplay();
}


// One session: a display opened on `server`, a frame with a view at (50, 60), a click
// at the view's screen point (170, 150), the frame closed and the display shut down.
// The events the view saw.
std::vector<std::string> ClickInOneSession(const Xvfb& server) {
  g_events.clear();
  std::vector<std::string> seen;
  if (!UseX11Display(server)) return seen;
  {
    CWinApp app("Vekora");
    auto* tmpl = new CSingleDocTemplate(1, RUNTIME_CLASS(XDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(XView));
    app.AddDocTemplate(tmpl);
    CDocument* doc = tmpl->OpenDocumentFile(nullptr);
    if (doc != nullptr) {
      CFrameWnd* frame = doc->GetView(0)->GetParentFrame();
      frame->MoveWindow(50, 60, 300, 200);
      app.m_pMainWnd = frame;
      frame->ShowWindow(SW_SHOW);
      PumpFor(800);
      if (RunTool(server.Name(), "mousemove 170 150 click 1")) PumpFor(3000, [] { return g_events.size() >= 2; });
      seen = g_events;
      frame->DestroyWindow();
      PumpFor(100);
    }
  }
  ShutDownDisplay();
  return seen;
}

// Two displays opened in turn in one process, each on its own server: the second
// session's window takes the pointer as the first one's did.
TEST(X11DisplayTest, SecondSessionInOneProcessTakesClicks) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  for (int session = 0; session < 2; ++session) {
    SCOPED_TRACE("session " + std::to_string(session + 1));
    Xvfb server;
    ASSERT_TRUE(server.Ok()) << "no X server could be started";
    const std::vector<std::string> seen = ClickInOneSession(server);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "down 120,90 1");
    EXPECT_EQ(seen[1], "up 120,90");
  }
}

}  // namespace
