// The MDI frame and our own cursors under their own Xvfb: a frame with two MDI
// children, tiled, cascaded and one maximised, each state's screenshot under the
// build folder; xdotool clicks a child to activate it; a view whose class cursor is
// our pointing hand shows it on the X server (read back through XFixes).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Picture.h"
#include "platform/ui/View.h"
#include "platform/ui/tests/X11Kit.h"
#include "testkit/OutsideTool.h"

// After gtest and the window layer: Xlib's macros (None, Bool, Status) would break them.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

using namespace uitest;

std::string Shot(const char* name) { return std::string(VK_TEST_PROGRAM_DIR) + "/../" + name; }

// A piece view: a pale sheet with a pattern piece outline and the window's name.
class PieceView : public CView {
  DECLARE_DYNCREATE(PieceView)
 public:
  static COLORREF s_sheet;
  static HCURSOR s_cursor;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, s_cursor ? s_cursor : LoadCursor(nullptr, IDC_ARROW), s_sheet);
    return TRUE;
  }
  void OnDraw(CDC* dc) override {
    CRect r;
    GetClientRect(&r);
    CPen frame(PS_SOLID, 1, RGB(120, 120, 120));
    CPen piece(PS_SOLID, 2, RGB(20, 40, 140));
    CPen* old = dc->SelectObject(&frame);
    dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(0, 0, r.right, r.bottom);
    dc->SelectObject(&piece);
    const POINT outline[] = {{r.right / 4, r.bottom / 5},      {r.right * 3 / 4, r.bottom / 5},
                             {r.right * 4 / 5, r.bottom * 4 / 5}, {r.right / 2, r.bottom * 9 / 10},
                             {r.right / 5, r.bottom * 4 / 5}};
    dc->Polygon(outline, 5);
    CString title;
    GetParentFrame()->GetWindowText(title);
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(6, 4, title);
    dc->SelectObject(old);
  }
  DECLARE_MESSAGE_MAP()
};
COLORREF PieceView::s_sheet = RGB(250, 250, 240);
HCURSOR PieceView::s_cursor = nullptr;
IMPLEMENT_DYNCREATE(PieceView, CView)
BEGIN_MESSAGE_MAP(PieceView, CView)
END_MESSAGE_MAP()

class PieceDoc : public CDocument {
  DECLARE_DYNCREATE(PieceDoc)
};
IMPLEMENT_DYNCREATE(PieceDoc, CDocument)

// Each test on an X server of its own, with the program folder's resources.
class X11Mdi : public ::testing::Test {
 protected:
  bool StartX11() {
    m_server = std::make_unique<Xvfb>();
    if (!m_server->Ok()) return false;
    setenv("DISPLAY", m_server->Name().c_str(), 1);
    unsetenv("VK_DISPLAY");
    CDisplay* display = InitDisplay(DisplayKind::kAuto);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    return std::string(display->Name()) == "x11";
  }
  void TearDown() override {
    PumpFor(100);
    AfxSetResourceFolder("");
    if (m_server) ShutDownDisplay();
  }
  const std::string& Server() const { return m_server->Name(); }
  std::unique_ptr<Xvfb> m_server;
};

TEST_F(X11Mdi, TwoChildrenTiledCascadedMaximisedAndActivatedByAClick) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  ASSERT_TRUE(StartX11());

  CWinApp app("Vekora");
  auto* main = new CMDIFrameWnd;
  ASSERT_TRUE(main->Create(nullptr, "Vekora", WS_OVERLAPPEDWINDOW, CRect(20, 20, 620, 440), nullptr, 0, nullptr));
  app.m_pMainWnd = main;
  auto* tmpl = new CMultiDocTemplate(31136, RUNTIME_CLASS(PieceDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(PieceView));
  app.AddDocTemplate(tmpl);
  main->ShowWindow(SW_SHOW);
  CDocument* front = tmpl->OpenDocumentFile(nullptr);
  PieceView::s_sheet = RGB(240, 248, 255);
  CDocument* back = tmpl->OpenDocumentFile(nullptr);
  ASSERT_TRUE(front && back);
  front->SetTitle("Front");
  back->SetTitle("Back");
  CFrameWnd* frontFrame = front->GetView(0)->GetParentFrame();
  CFrameWnd* backFrame = back->GetView(0)->GetParentFrame();
  ASSERT_TRUE(WaitShown(Server(), "Vekora"));

  main->MDITile(MDITILE_VERTICAL);
  PumpFor(600);
  EXPECT_TRUE(WriteWindowPng(main->m_hWnd, Shot("ui_x11_mdi_tiled.png").c_str()));
  // A click into the other child activates it.
  CMDIChildWnd* active = main->MDIGetActive();
  CFrameWnd* other = active == static_cast<CWnd*>(frontFrame) ? backFrame : frontFrame;
  ASSERT_TRUE(ClickUntil(Server(), Middle(other->m_hWnd), [&] { return main->MDIGetActive() == other; }));

  main->MDICascade();
  PumpFor(600);
  EXPECT_TRUE(WriteWindowPng(main->m_hWnd, Shot("ui_x11_mdi_cascaded.png").c_str()));
  main->MDIMaximize(main->MDIGetActive());
  PumpFor(600);
  EXPECT_TRUE(WriteWindowPng(main->m_hWnd, Shot("ui_x11_mdi_maximised.png").c_str()));
  int w = 0, h = 0;
  std::vector<DWORD> picture = GetWindowPixels(main->m_hWnd, &w, &h);
  ASSERT_EQ(w, 600);
  // The clicked child is active and maximised: its sheet fills the client.
  EXPECT_EQ(main->MDIGetActive(), other);
  EXPECT_EQ(picture[static_cast<size_t>(h - 3) * 600 + 300], other == frontFrame ? RGB(250, 250, 240) : RGB(240, 248, 255));

  main->DestroyWindow();
}

TEST_F(X11Mdi, OurOwnCursorIsShownOnTheServer) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  ASSERT_TRUE(StartX11());
  HCURSOR hand = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(169));
  ASSERT_NE(hand, nullptr);
  SCursorForm form;
  ASSERT_TRUE(GetCursorForm(hand, &form));

  CWinApp app("Vekora");
  PieceView::s_cursor = hand;
  auto* tmpl = new CSingleDocTemplate(1, RUNTIME_CLASS(PieceDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(PieceView));
  app.AddDocTemplate(tmpl);
  CDocument* doc = tmpl->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  CFrameWnd* frame = doc->GetView(0)->GetParentFrame();
  frame->MoveWindow(50, 60, 300, 200);
  app.m_pMainWnd = frame;
  frame->ShowWindow(SW_SHOW);
  PumpFor(600);
  ASSERT_TRUE(RunTool(Server(), "mousemove 200 160"));
  PumpFor(2000, [&] { return GetCursor() == hand; });
  EXPECT_EQ(GetCursor(), hand);
  PumpFor(300);

  Display* dpy = XOpenDisplay(Server().c_str());
  ASSERT_NE(dpy, nullptr);
  int eventBase = 0, errorBase = 0;
  ASSERT_TRUE(XFixesQueryExtension(dpy, &eventBase, &errorBase)) << "the X server has no XFixes";
  XFixesCursorImage* image = XFixesGetCursorImage(dpy);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->width, kCursorSize);
  ASSERT_EQ(image->height, kCursorSize);
  EXPECT_EQ(image->xhot, form.hotX);
  EXPECT_EQ(image->yhot, form.hotY);
  // Pixel for pixel: the screen shows through '.', black for '#', white for 'o'.
  int wrong = 0;
  for (int y = 0; y < kCursorSize; ++y)
    for (int x = 0; x < kCursorSize; ++x) {
      const unsigned long argb = image->pixels[y * image->width + x] & 0xFFFFFFFFul;
      const char p = CursorPixel(form, x, y);
      const unsigned long want = p == '.' ? 0x00000000ul : p == 'o' ? 0xFFFFFFFFul : 0xFF000000ul;
      wrong += argb != want;
    }
  EXPECT_EQ(wrong, 0);
  XFree(image);
  XCloseDisplay(dpy);

  PieceView::s_cursor = nullptr;
  frame->DestroyWindow();
}

}  // namespace
