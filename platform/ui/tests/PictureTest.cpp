// Window pictures on the headless display, and the display thread's poll loop.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "MessageLog.h"
#include "platform/ui/Display.h"
#include "platform/ui/HeadlessDisplay.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Surface.h"
#include "platform/ui/Thread.h"
#include "platform/ui/Wnd.h"

using namespace uitest;

namespace {

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageLog::Get().Reset();
    InitDisplay(DisplayKind::kHeadless);
  }
  void TearDown() override {
    DestroyAll();
    MessageLog::Get().Reset();
    ShutDownDisplay();
  }
};

HWND MakeColoured(const char* cls, DWORD colour, DWORD style, HWND parent, CRect r) {
  WNDCLASS wc{0, DefWindowProc, nullptr, colour, cls};
  RegisterClass(&wc);
  return CreateWindowEx(0, cls, "", style, r.left, r.top, r.Width(), r.Height(), parent, 1, nullptr);
}

TEST_F(PictureTest, ChildrenDrawOverTheirParentInZOrder) {
  HWND top = MakeColoured("Blue", 0xFF0000, WS_POPUP | WS_VISIBLE, nullptr, CRect(0, 0, 120, 80));
  HWND red = MakeColoured("Red", 0x0000FF, WS_CHILD | WS_VISIBLE, top, CRect(10, 10, 60, 60));
  HWND green = MakeColoured("Green", 0x00FF00, WS_CHILD | WS_VISIBLE, top, CRect(40, 20, 100, 70));
  Pump();  // WM_PAINT with erase fills each window with its class background
  struct Row { const char* name; int x, y; DWORD colour; };
  const Row rows[] = {{"parent", 5, 5, 0xFF0000}, {"first child", 15, 15, 0x0000FF},
                      {"overlap: the later child is below the first", 45, 30, 0x0000FF},
                      {"second child", 90, 65, 0x00FF00}, {"right edge excluded", 100, 65, 0xFF0000}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(GetWindowPixel(top, r.x, r.y), r.colour);
  }
  BringWindowToTop(green);
  EXPECT_EQ(GetWindowPixel(top, 45, 30), 0x00FF00u);
  ShowWindow(red, SW_HIDE);
  EXPECT_EQ(GetWindowPixel(top, 15, 15), 0xFF0000u);  // a hidden child is not drawn
  EXPECT_EQ(GetWindowPixel(green, 0, 0), 0x00FF00u);  // a child's own picture
  std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../ui_children.png";
  EXPECT_TRUE(WriteWindowPng(top, png.c_str()));
}

// A window that paints a red square at its client origin.
class SquareWnd : public CWnd {
 public:
  int paints = 0;
  void OnPaint() {
    CPaintDC dc(this);
    dc.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SquareWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(PictureTest, PaintDrawsThroughTheWindowContextAndScrollingMovesIt) {
  SquareWnd w;
  const char* cls = AfxRegisterWndClass(0, nullptr, RGB(0, 0, 255));
  ASSERT_TRUE(w.CreateEx(0, cls, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  Pump();
  EXPECT_EQ(w.paints, 1);
  EXPECT_EQ(GetWindowPixel(w.m_hWnd, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(GetWindowPixel(w.m_hWnd, 50, 50), RGB(0, 0, 255));  // erased with the class background
  ScrollWindow(w.m_hWnd, 30, 20, nullptr, nullptr);
  EXPECT_EQ(GetWindowPixel(w.m_hWnd, 35, 25), RGB(255, 0, 0));  // the picture moved
  EXPECT_EQ(GetWindowPixel(w.m_hWnd, 45, 35), RGB(0, 0, 255));
  CRect update;
  ASSERT_TRUE(GetUpdateRect(w.m_hWnd, &update, false));
  EXPECT_EQ(update, CRect(0, 0, 100, 100));  // the uncovered strips' bounding box
  // Painting is clipped to the invalid strips, not their box: the moved square stays.
  Pump();
  EXPECT_EQ(GetWindowPixel(w.m_hWnd, 35, 25), RGB(255, 0, 0));
  EXPECT_EQ(GetWindowPixel(w.m_hWnd, 5, 5), RGB(255, 0, 0));  // painted again in the strip
  CRect corner(0, 0, 4, 4);
  w.InvalidateRect(&corner, FALSE);
  Pump();
  EXPECT_EQ(GetWindowPixel(w.m_hWnd, 2, 2), RGB(255, 0, 0));
  // A client context draws outside painting; the picture shows it at once.
  {
    CClientDC dc(&w);
    dc.FillSolidRect(60, 60, 5, 5, RGB(0, 255, 0));
  }
  EXPECT_EQ(GetWindowPixel(w.m_hWnd, 62, 62), RGB(0, 255, 0));
  std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../ui_scrolled.png";
  EXPECT_TRUE(WriteWindowPng(w.m_hWnd, png.c_str()));
  w.DestroyWindow();
}

// A client context presents the box of what it changed, in a child window at the
// child's place in its top-level window; one that drew nothing presents nothing.
TEST_F(PictureTest, AClientContextPresentsOnlyWhatItChanged) {
  auto* headless = dynamic_cast<CHeadlessDisplay*>(GetDisplay());
  ASSERT_NE(headless, nullptr);
  SquareWnd top;
  const char* cls = AfxRegisterWndClass(0, nullptr, RGB(0, 0, 255));
  ASSERT_TRUE(top.CreateEx(0, cls, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 150), nullptr, 0));
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, CRect(50, 40, 150, 140), &top, 3));
  Pump();
  headless->KeepPresented(true);
  const auto presented = [&] {
    std::vector<CRect> out;
    for (const auto& p : headless->TakePresented()) {
      EXPECT_EQ(p.window, top.m_hWnd);
      out.push_back(p.rect);
    }
    return out;
  };
  { CClientDC dc(&child); }
  EXPECT_TRUE(presented().empty());
  {
    // A rubber band drawn with XOR: its rectangle and the line, not the window.
    CClientDC dc(&child);
    CRect band(10, 10, 30, 25);
    dc.DrawFocusRect(&band);
    dc.MoveTo(5, 70);
    dc.LineTo(40, 70);
  }
  const std::vector<CRect> shown = presented();
  ASSERT_EQ(shown.size(), 1u);
  // The band and the line in the top-level window, and no more than the pen's margin.
  CRect both(50 + 5, 40 + 10, 50 + 40, 40 + 71), within = both;
  within.InflateRect(4, 4);
  CRect meet;
  meet.IntersectRect(&shown[0], &both);
  EXPECT_EQ(meet, both) << shown[0].left << "," << shown[0].top << "," << shown[0].right << "," << shown[0].bottom;
  meet.IntersectRect(&shown[0], &within);
  EXPECT_EQ(meet, shown[0]);
  {
    CClientDC dc(&child);
    dc.SetPixel(99, 99, RGB(1, 2, 3));
  }
  EXPECT_EQ(presented(), (std::vector<CRect>{CRect(149, 139, 150, 140)}));
  headless->KeepPresented(false);
  top.DestroyWindow();
}

// Composing a rectangle into a kept image gives the pixels of the whole composition
// there and leaves the rest of the image alone, wherever the rectangle lies: inside
// a nested child, across siblings that overlap, over a transparent child drawn under
// its siblings, beside a hidden one.
TEST_F(PictureTest, ARectangleComposesAsTheWholeWindowDoes) {
  HWND top = MakeColoured("Blue", 0xFF0000, WS_POPUP | WS_VISIBLE, nullptr, CRect(0, 0, 200, 160));
  HWND a = MakeColoured("Red", 0x0000FF, WS_CHILD | WS_VISIBLE, top, CRect(10, 10, 150, 130));
  HWND a1 = MakeColoured("Green", 0x00FF00, WS_CHILD | WS_VISIBLE, a, CRect(20, 20, 100, 90));
  MakeColoured("Yellow", 0x00FFFF, WS_CHILD | WS_VISIBLE, a1, CRect(5, 5, 40, 40));
  MakeColoured("Cyan", 0xFFFF00, WS_CHILD | WS_VISIBLE, a, CRect(80, 50, 130, 110));  // below the green one
  WNDCLASS wc{0, DefWindowProc, nullptr, 0xFF00FF, "Magenta"};
  RegisterClass(&wc);
  CreateWindowEx(WS_EX_TRANSPARENT, "Magenta", "", WS_CHILD | WS_VISIBLE, 0, 0, 60, 40, a, 2, nullptr);
  MakeColoured("White", 0xFFFFFF, WS_CHILD | WS_VISIBLE, top, CRect(120, 100, 190, 150));  // below the red one
  MakeColoured("Black", 0x000000, WS_CHILD, top, CRect(0, 0, 200, 160));                   // hidden
  Pump();
  auto whole = vkui::ComposeWindow(top);
  ASSERT_NE(whole, nullptr);
  ASSERT_EQ(whole->width, 200);
  ASSERT_EQ(whole->height, 160);
  const struct {
    const char* name;
    CRect r;
  } rows[] = {{"in the innermost child", CRect(40, 40, 60, 60)},
              {"in a child around its own child", CRect(32, 32, 110, 100)},
              {"across overlapping siblings", CRect(85, 55, 145, 125)},
              {"in the lower sibling only", CRect(112, 62, 138, 118)},
              {"over the transparent child", CRect(8, 8, 50, 45)},
              {"in the transparent child", CRect(12, 12, 28, 28)},
              {"in the transparent child under an opaque one", CRect(35, 35, 60, 45)},
              {"across two children of the top", CRect(140, 110, 180, 140)},
              {"in the top's own picture only", CRect(155, 5, 195, 95)},
              {"one pixel", CRect(70, 70, 71, 71)},
              {"the whole window", CRect(0, 0, 200, 160)}};
  constexpr uint32_t kUntouched = 0x123456;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    cairo_surface_t* kept = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 160);
    cairo_surface_flush(kept);
    const int stride = cairo_image_surface_get_stride(kept);
    unsigned char* data = cairo_image_surface_get_data(kept);
    for (int y = 0; y < 160; ++y)
      std::fill_n(reinterpret_cast<uint32_t*>(data + y * stride), 200, kUntouched);
    cairo_surface_mark_dirty(kept);
    ASSERT_TRUE(vkui::ComposeWindowRect(top, row.r, kept));
    int wrong = 0;
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 200; ++x) {
        const uint32_t got = reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
        const uint32_t want = row.r.PtInRect(CPoint(x, y))
                                  ? reinterpret_cast<const uint32_t*>(whole->data + y * whole->stride)[x] & 0xFFFFFF
                                  : kUntouched;
        if (got != want && wrong++ == 0) ADD_FAILURE() << "first wrong pixel at " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
    cairo_surface_destroy(kept);
  }
  // The composition itself: the pixels the rows compare with are those of the z-order.
  const struct {
    int x, y;
    DWORD colour;
  } pixels[] = {{45, 45, 0x00FFFF}, {100, 95, 0x00FF00}, {125, 115, 0xFFFF00},
                {12, 12, 0xFF00FF}, {145, 125, 0x0000FF}, {170, 140, 0xFFFFFF}, {5, 150, 0xFF0000}};
  for (const auto& p : pixels) EXPECT_EQ(GetWindowPixel(top, p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(PictureTest, ScrollingInvalidatesWhatWasUncovered) {
  HWND top = MakeColoured("Blue", 0xFF0000, WS_POPUP | WS_VISIBLE, nullptr, CRect(0, 0, 100, 100));
  Pump();
  ScrollWindow(top, 0, 20, nullptr, nullptr);
  CRect update;
  ASSERT_TRUE(GetUpdateRect(top, &update, false));
  EXPECT_EQ(update, CRect(0, 0, 100, 20));
  Pump();
  ScrollWindow(top, 0, -30, nullptr, nullptr);
  GetUpdateRect(top, &update, false);
  EXPECT_EQ(update, CRect(0, 70, 100, 100));
}

void OnReadable(int fd, short, void* ctx) {
  char b;
  if (::read(fd, &b, 1) == 1) PostMessage(static_cast<HWND>(ctx), WM_USER + 9, static_cast<unsigned char>(b), 0);
}

TEST_F(PictureTest, RegisteredDescriptorsWakeTheMessageLoop) {
  HWND w = MakeWindow("w", WS_POPUP, nullptr, 0, 0, 10, 10);
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  ASSERT_TRUE(GetDisplay()->RegisterFd(p[0], 0x001 /*POLLIN*/, OnReadable, w));
  std::thread writer([&] {
    Sleep(50);
    char b = 'k';
    (void)!::write(p[1], &b, 1);
  });
  MSG m;
  ASSERT_TRUE(GetMessage(&m, nullptr, WM_USER + 9, WM_USER + 9));  // waits in poll()
  EXPECT_EQ(m.wParam, static_cast<WPARAM>('k'));
  writer.join();
  GetDisplay()->UnregisterFd(p[0]);
  ::close(p[0]);
  ::close(p[1]);
}

DWORD PostLater(void* p) {
  Sleep(50);
  PostMessage(static_cast<HWND>(p), WM_USER + 8, 0, 0);
  return 0;
}

TEST_F(PictureTest, PostsFromOtherThreadsWakeThePoll) {
  HWND w = MakeWindow("w", WS_POPUP, nullptr, 0, 0, 10, 10);
  HANDLE t = CreateThread(nullptr, 0, PostLater, w, 0, nullptr);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, nullptr, WM_USER + 8, WM_USER + 8));
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
}

TEST_F(PictureTest, ClipboardKeepsText) {
  EXPECT_TRUE(SetClipboardText("\xD6\xD0 text"));
  EXPECT_EQ(GetClipboardText(), CString("\xD6\xD0 text"));
}

}  // namespace
