// The size tab strip: picks by click, Ctrl+click and the Left and Right keys (each
// reported to the parent), scrolling, the tab width from the names; the splitter bar
// between the strip and the scroll bar; the bar buttons' reports. Pictures of the
// strip on a dark and a light view background.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "platform/gdi/DC.h"
#include "platform/ui/App.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Message.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Window.h"
#include "shell/SizeTabStrip.h"

namespace {

void Pump() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
}

class TabParent : public CFrameWnd {
 public:
  LRESULT OnSizeTab(WPARAM wp, LPARAM lp) {
    (void)lp;
    tabs.push_back(static_cast<int>(wp));
    return 0;
  }
  LRESULT OnBarButton(WPARAM wp, LPARAM lp) {
    (void)lp;
    buttons.push_back(static_cast<int>(wp));
    return 0;
  }
  std::vector<int> tabs;
  std::vector<int> buttons;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TabParent, CFrameWnd)
  ON_MESSAGE(WM_SIZE_TAB, OnSizeTab)
  ON_MESSAGE(WM_BAR_BUTTON, OnBarButton)
END_MESSAGE_MAP()

class SizeTabStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_parent = new TabParent;
    ASSERT_TRUE(m_parent->Create(nullptr, "Tabs", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 200), nullptr, 0, nullptr));
    m_parent->ShowWindow(SW_SHOW);
  }
  void TearDown() override { m_parent->DestroyWindow(); }

  // A strip of the given names, the i-th picked where `picked` has a 1.
  void Fill(CSizeTabStrip& strip, const std::vector<const char*>& names, const std::string& picked = "") {
    if (strip.GetSafeHwnd() == nullptr) {
      ASSERT_TRUE(strip.Create(WS_VISIBLE, CRect(60, 150, 560, 166), m_parent, 37126));
    }
    strip.SetTabHeight(16);
    strip.RemoveAllTabs();
    for (size_t i = 0; i < names.size(); ++i)
      strip.AddTab({names[i], static_cast<uint8_t>(i < picked.size() && picked[i] == '1'), 0, RGB(200, 0, 0)});
  }
  static std::string Picked(const CSizeTabStrip& strip) {
    std::string s;
    for (int i = 0; i < strip.GetCount(); ++i) s += strip.GetTab(i).selected != 0 ? '1' : '0';
    return s;
  }
  // The middle of tab i's click zone.
  static int Middle(const CSizeTabStrip& strip, int i) {
    const int span = strip.GetTabWidth() + strip.GetTabHeight() / 2 - 1;
    return strip.GetTabHeight() / 4 + (i - strip.GetFirst()) * span + span / 2;
  }

  CWinApp m_app{"size tab test"};
  TabParent* m_parent = nullptr;
};

TEST_F(SizeTabStripTest, LeftAndRightStepThePickAndWrap) {
  struct Case {
    const char* name;
    const char* before;
    UINT key;
    int reported;  // -1: no report
    const char* after;
  } cases[] = {
      {"right from the second", "0100", VK_RIGHT, 2, "0010"},
      {"right from the fourth wraps", "0001", VK_RIGHT, 0, "1000"},
      {"left from the first wraps", "1000", VK_LEFT, 3, "0001"},
      {"left from the third", "0010", VK_LEFT, 1, "0100"},
      {"left starts from the last picked", "0101", VK_LEFT, 2, "0010"},
      {"right starts from the first picked", "0101", VK_RIGHT, 2, "0010"},
      {"left with nothing picked reports the last", "0000", VK_LEFT, 3, "0000"},
      {"right with nothing picked reports the first", "0000", VK_RIGHT, 0, "0000"},
      {"another key does nothing", "0100", VK_UP, -1, "0100"},
  };
  CSizeTabStrip strip;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(strip, {"S", "M", "L", "XL"}, c.before);
    m_parent->tabs.clear();
    strip.StepSelection(c.key);
    EXPECT_EQ(m_parent->tabs, c.reported < 0 ? std::vector<int>{} : std::vector<int>{c.reported});
    EXPECT_EQ(Picked(strip), c.after);
  }
  // An empty strip neither steps nor reports.
  strip.RemoveAllTabs();
  m_parent->tabs.clear();
  strip.StepSelection(VK_RIGHT);
  EXPECT_TRUE(m_parent->tabs.empty());
}

TEST_F(SizeTabStripTest, ClicksPickTabsAndReportThem) {
  CSizeTabStrip strip;
  Fill(strip, {"S", "M", "L", "XL"}, "1000");
  strip.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(Middle(strip, 2), 5));
  EXPECT_EQ(Picked(strip), "0010");
  strip.SendMessage(WM_LBUTTONDOWN, MK_CONTROL, MAKELPARAM(Middle(strip, 0), 5));
  EXPECT_EQ(Picked(strip), "1010");
  strip.SendMessage(WM_LBUTTONDOWN, MK_CONTROL, MAKELPARAM(Middle(strip, 2), 5));
  EXPECT_EQ(Picked(strip), "1000");
  EXPECT_EQ(m_parent->tabs, (std::vector<int>{2, 0, 2}));
  // Right of the last tab, and on the open zone's very start: only a repaint.
  m_parent->tabs.clear();
  strip.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(Middle(strip, 3) + strip.GetTabWidth() + 20, 5));
  strip.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(strip.GetTabHeight() / 4, 5));
  EXPECT_TRUE(m_parent->tabs.empty());
  EXPECT_EQ(Picked(strip), "1000");
  // Scrolled one on, the first zone is the second tab's.
  strip.ScrollRight();
  strip.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(Middle(strip, 1), 5));
  EXPECT_EQ(m_parent->tabs, std::vector<int>{1});
}

TEST_F(SizeTabStripTest, ScrollingStopsAtBothEnds) {
  CSizeTabStrip strip;
  Fill(strip, {"S", "M", "L"});
  for (int i = 0; i < 5; ++i) strip.ScrollRight();
  EXPECT_EQ(strip.GetFirst(), 2);  // the last tab is the first shown
  for (int i = 0; i < 5; ++i) strip.ScrollLeft();
  EXPECT_EQ(strip.GetFirst(), 0);
  strip.SelectAllTabs();
  EXPECT_EQ(Picked(strip), "111");
}

TEST_F(SizeTabStripTest, TabsAreAsWideAsTheWidestNameAndNeverNarrowerThanXL) {
  CSizeTabStrip strip;
  Fill(strip, {"S", "M"});
  CClientDC dc(&strip);
  LOGFONT lf{};
  lf.lfHeight = 12;
  CFont font;
  font.CreateFontIndirect(&lf);
  CGdiObject* old = dc.SelectObject(&font);
  const int xl = dc.GetTextExtent("XL", 2).cx;
  const int wide = dc.GetTextExtent("XXXL-Tall", 9).cx;
  dc.SelectObject(old);
  ASSERT_GT(wide, xl);
  EXPECT_EQ(strip.GetTabWidth(), xl);
  strip.AddTab({"XXXL-Tall", 0, 0, 0});
  EXPECT_EQ(strip.GetTabWidth(), wide);
  strip.AddTab({"XXXL-Tall", 0, 1, 0});  // the mark takes 5 more
  EXPECT_EQ(strip.GetTabWidth(), wide + 5);
}

TEST_F(SizeTabStripTest, PicturesOnDarkAndLightBackgrounds) {
  std::filesystem::create_directories("pictures");
  const uint32_t saved = g_elementFilter.GetBackColor();
  for (uint32_t back : {0u, 0xFFFFFFu}) {
    g_elementFilter.SetBackColor(back);
    CSizeTabStrip strip;
    EXPECT_EQ(strip.IsDarkBackground(), back != 0xFFFFFF);
    ASSERT_TRUE(strip.Create(WS_VISIBLE, CRect(0, 0, 420, 22), m_parent, 37126));
    strip.SetTabHeight(22);
    const char* names[] = {"34", "36", "38", "40", "42"};
    const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 140, 0), RGB(0, 0, 220), RGB(160, 0, 160), RGB(0, 128, 128)};
    for (int i = 0; i < 5; ++i)
      strip.AddTab({names[i], static_cast<uint8_t>(i == 1 || i == 2 || i == 4), static_cast<uint8_t>(i == 2), colours[i]});
    Pump();
    const std::string path = std::string("pictures/size_tabs_") + (back == 0 ? "dark" : "light") + ".png";
    EXPECT_TRUE(WriteWindowPng(strip.GetSafeHwnd(), path.c_str()));
    // A picked tab is filled in the background's colour, an ordinary one in the strip's.
    const int half = (22 - 1) / 2;
    const int step = half + strip.GetTabWidth();
    EXPECT_EQ(GetWindowPixel(strip.GetSafeHwnd(), 1 * step + half + 3, 18), back == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    EXPECT_EQ(GetWindowPixel(strip.GetSafeHwnd(), 3 * step + half + 3, 18), CSizeTabStrip::kGround);
    strip.DestroyWindow();
  }
  g_elementFilter.SetBackColor(saved);
}

// A picked tab of a size drawn in the background's colour (the sample size, black on
// the black view, where it shows white) wrote its name black on black: it is written
// in the opposite colour, as the view shows that size.
TEST_F(SizeTabStripTest, APickedTabInTheBackgroundsColourStillShowsItsName) {
  const uint32_t saved = g_elementFilter.GetBackColor();
  for (uint32_t back : {0u, 0xFFFFFFu}) {
    SCOPED_TRACE(back);
    g_elementFilter.SetBackColor(back);
    CSizeTabStrip strip;
    ASSERT_TRUE(strip.Create(WS_VISIBLE, CRect(0, 0, 420, 22), m_parent, 37126));
    strip.SetTabHeight(22);
    strip.AddTab({"40", 1, 0, static_cast<COLORREF>(back)});
    Pump();
    const COLORREF shown = static_cast<COLORREF>(back ^ 0xFFFFFF);
    int written = 0;
    // Inside the tab, clear of its outline's slopes.
    const int half = (22 - 1) / 2;
    for (int y = 4; y < 19; ++y)
      for (int x = half + 2; x < half + strip.GetTabWidth() - 2; ++x)
        if (GetWindowPixel(strip.GetSafeHwnd(), x, y) == shown) ++written;
    EXPECT_GT(written, 10) << "the name does not show";
    strip.DestroyWindow();
  }
  g_elementFilter.SetBackColor(saved);
}

TEST_F(SizeTabStripTest, TheSplitterMovesTheBorderWithinItsLimits) {
  CRect client;
  m_parent->GetClientRect(&client);
  const int W = client.Width(), H = client.Height();
  CSizeTabStrip strip;
  CScrollBar bar;
  CPaneSplitterBar splitter;
  ASSERT_TRUE(strip.Create(WS_VISIBLE, CRect(57, H - 16, 300, H), m_parent, 37126));
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(303, H - 16, W - 16, H), m_parent, 37120));
  ASSERT_TRUE(splitter.Create(WS_VISIBLE, CRect(0, 0, 0, 0), m_parent, 37127));
  auto rectOf = [&](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    m_parent->ScreenToClient(&r);
    return r;
  };
  splitter.Attach(&strip, &bar);
  EXPECT_EQ(rectOf(splitter), CRect(300, H - 16, 300 + CPaneSplitterBar::kWidth, H));
  EXPECT_EQ(rectOf(bar).left, 300 + CPaneSplitterBar::kWidth);
  // A move with the button down that did not start on the bar moves nothing.
  splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-100, 2));
  EXPECT_EQ(rectOf(strip).right, 300);
  struct Drag {
    int toX;  // in the parent's client coordinates
    int border;
  } drags[] = {{200, 200}, {-50, 57}, {W + 40, W - 60}};
  for (const Drag& d : drags) {
    SCOPED_TRACE(d.toX);
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 2));
    EXPECT_TRUE(splitter.IsDragging());
    const CRect now = rectOf(splitter);
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(d.toX - now.left), 2));
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1, 2));
    EXPECT_FALSE(splitter.IsDragging());
    EXPECT_EQ(rectOf(strip).Width(), d.border - 57);
    EXPECT_EQ(rectOf(splitter).left, d.border);
    EXPECT_EQ(rectOf(bar).left, d.border + CPaneSplitterBar::kWidth);
    EXPECT_EQ(rectOf(bar).right, W - 16);  // the corner box's square stays free
  }
  // Laid out again after a resize, the bar sits at the strip's right edge.
  strip.MoveWindow(57, H - 16, 150, 16);
  splitter.Attach(&strip, &bar);
  EXPECT_EQ(rectOf(splitter).left, 57 + 150);

  // Over the bar the pointer is the split cursor; elsewhere the bar leaves it alone.
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  const HCURSOR split = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(CPaneSplitterBar::kCursorSplit));
  ASSERT_NE(split, nullptr);
  CPoint over(1, 5);
  splitter.ClientToScreen(&over);
  ::SetCursorPos(over.x, over.y);  // the window under the pointer hears WM_SETCURSOR
  Pump();
  EXPECT_EQ(::GetCursor(), split);
  CPoint away(-20, 5);
  splitter.ClientToScreen(&away);
  ::SetCursorPos(away.x, away.y);
  Pump();
  EXPECT_NE(::GetCursor(), split);
  AfxSetResourceFolder("");
}

TEST_F(SizeTabStripTest, BarButtonsReportEveryButtonUp) {
  CBarButton button;
  ASSERT_TRUE(button.Create("TABALL", CBarButton::Picture::kAll, WS_VISIBLE | BS_OWNERDRAW, CRect(19, 0, 38, 16),
                            m_parent, 37124));
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  EXPECT_TRUE(button.IsPressed());
  EXPECT_TRUE(m_parent->buttons.empty());
  button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(m_parent->buttons, std::vector<int>{37124});
}

}  // namespace
