// The bar along the bottom of a module window in the studio on a private Xvfb, with
// the sample bodice open, driven with xdotool and photographed (pictures/framebar_*):
// a click on a size tab picks only it, Ctrl+click adds another, the Left and Right
// keys step the pick with wrapping, the all-sizes button
// picks every tab again, and dragging the splitter bar moves the border between the
// tabs and the scroll bar; and the status bar during a command: the step's prompt,
// the tool line and the pointer's position read from its panes on the screen
// (pictures/statusbar_*).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/StatusText.h"
#include "pattern/PieceTable.h"
#include "platform/ui/tests/X11Kit.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "studio/StyleFile.h"
#include "studio/VekFrame.h"
#include "studio/VekView.h"
#include "testkit/OutsideTool.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace {

using namespace vk_studio_test;

class FrameBarX11Test : public StudioTest {
 public:
  void Close() {
    EndStudio();
    ShutDownDisplay();
    InitDisplay(DisplayKind::kHeadless);
  }

 protected:
  void Shot(const char* name) {
    uitest::PumpFor(600);
    EXPECT_TRUE(uitest::WriteScreenPng(m_server, m_pictures + "/" + name)) << name;
  }
  // The screen point in the middle of tab i's click zone.
  static std::string TabAt(const CSizeTabStrip& strip, int i) {
    const int span = strip.GetTabWidth() + strip.GetTabHeight() / 2 - 1;
    return uitest::At(strip.m_hWnd, strip.GetTabHeight() / 4 + (i - strip.GetFirst()) * span + span / 2, 5);
  }
  static std::string Picked(const CSizeTabStrip& strip) {
    std::string s;
    for (int i = 0; i < strip.GetCount(); ++i) s += strip.GetTab(i).selected != 0 ? '1' : '0';
    return s;
  }
  static int WidthOf(HWND h) {
    RECT r;
    ::GetWindowRect(h, &r);
    return r.right - r.left;
  }
  // The studio on a private X server with the sample bodice, its window maximised;
  // the test is skipped or failed when that cannot be had (see Ready).
  void StartOnX11() {
    VK_SKIP_WITHOUT_TOOL("Xvfb");
    VK_SKIP_WITHOUT_TOOL("xdotool");
    m_x = std::make_unique<uitest::Xvfb>("1280x1024x24");
    ASSERT_TRUE(m_x->Ok()) << "no X server could be started";
    m_server = m_x->Name();
    ShutDownDisplay();
    m_display = std::make_unique<ScopedEnv>("DISPLAY", m_server);
    unsetenv("VK_DISPLAY");
    m_onX11 = true;
    if (std::string(InitDisplay(DisplayKind::kAuto)->Name()) != "x11") GTEST_SKIP() << "built without the X11 display";
    ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
    uitest::PumpFor(1000);
    m_pictures = fs::current_path().string() + "/pictures";
    fs::create_directories(m_pictures);
    auto* frame = dynamic_cast<CVekFrame*>(Frame()->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    frame->MDIMaximize();
    uitest::PumpFor(600);
  }
  bool Ready() const { return !HasFatalFailure() && !IsSkipped(); }
  // The studio and the display go before the server does, however the test ends.
  void TearDown() override {
    if (m_onX11) Close();
    m_display.reset();
    m_x.reset();
    StudioTest::TearDown();
  }
  std::string m_server;
  std::string m_pictures;

 private:
  std::unique_ptr<uitest::Xvfb> m_x;
  std::unique_ptr<ScopedEnv> m_display;
  bool m_onX11 = false;
};

TEST_F(FrameBarX11Test, SizeTabsButtonsAndSplitterUnderThePointer) {
  StartOnX11();
  if (!Ready()) return;
  auto* frame = dynamic_cast<CVekFrame*>(Frame()->MDIGetActive());
  CSizeTabStrip& strip = frame->GetTabStrip();
  ASSERT_GE(strip.GetCount(), 3);
  CPieceTable& pieces = frame->GetVekView()->GetStyle()->GetPieceTable();
  Shot("framebar_start.png");

  // A click on the second tab picks only it; Ctrl+click adds the first.
  ASSERT_TRUE(uitest::ClickUntil(m_server, TabAt(strip, 1), [&] { return Picked(strip).substr(0, 2) == "01"; }))
      << Picked(strip);
  EXPECT_EQ(Picked(strip), "01" + std::string(static_cast<size_t>(strip.GetCount() - 2), '0'));
  EXPECT_TRUE(uitest::RunTool(m_server, "mousemove " + TabAt(strip, 0) + " keydown ctrl click 1 keyup ctrl"));
  uitest::PumpFor(2000, [&] { return Picked(strip).substr(0, 2) == "11"; });
  EXPECT_EQ(Picked(strip).substr(0, 3), "110");
  int shown = 0;
  for (int i = 1; i <= pieces.GetShownPieceCount(); ++i) shown += pieces.IsPieceShown(pieces.GetShownPieceId(i)) ? 1 : 0;
  EXPECT_EQ(shown, 2);
  Shot("framebar_ctrl_click.png");

  // The Left key in the status-bar input steps from the last picked tab, then wraps
  // from the first to the last; Right wraps back to the first.
  const std::string none(static_cast<size_t>(strip.GetCount()), '0');
  auto only = [&](int i) { return none.substr(0, static_cast<size_t>(i)) + "1" + none.substr(static_cast<size_t>(i) + 1); };
  Frame()->FocusInput();
  uitest::PumpFor(300);
  EXPECT_TRUE(uitest::RunTool(m_server, "key Left"));
  uitest::PumpFor(2000, [&] { return Picked(strip) == only(0); });
  EXPECT_EQ(Picked(strip), only(0));
  EXPECT_TRUE(uitest::RunTool(m_server, "key Left"));
  uitest::PumpFor(2000, [&] { return Picked(strip) == only(strip.GetCount() - 1); });
  EXPECT_EQ(Picked(strip), only(strip.GetCount() - 1));
  EXPECT_TRUE(uitest::RunTool(m_server, "key Right"));
  uitest::PumpFor(2000, [&] { return Picked(strip) == only(0); });
  EXPECT_EQ(Picked(strip), only(0));

  // The splitter dragged 150 pixels to the right widens the tab strip as much.
  const HWND splitter = ::GetDlgItem(frame->m_hWnd, CVekFrame::kIdSplitter);
  ASSERT_NE(splitter, nullptr);
  const int before = WidthOf(strip.m_hWnd);
  EXPECT_TRUE(uitest::RunTool(m_server, "mousemove " + uitest::Middle(splitter) + " mousedown 1 mousemove_relative 50 0 "
                                        "mousemove_relative 50 0 mousemove_relative 50 0 mouseup 1"));
  uitest::PumpFor(2000, [&] { return WidthOf(strip.m_hWnd) != before; });
  EXPECT_NEAR(WidthOf(strip.m_hWnd), before + 150, 2);
  RECT bar, tabs;
  ::GetWindowRect(splitter, &bar);
  ::GetWindowRect(strip.m_hWnd, &tabs);
  EXPECT_EQ(bar.left, tabs.right) << "the bar sits at the strip's right edge";

  // The all-sizes button picks every tab.
  ASSERT_TRUE(uitest::ClickUntil(m_server, uitest::Middle(::GetDlgItem(frame->m_hWnd, CVekFrame::kIdTabAll)),
                                 [&] { return Picked(strip) == std::string(static_cast<size_t>(strip.GetCount()), '1'); }));
  Shot("framebar_splitter_all.png");
}

// The dark pixels (text) inside pane i of the studio's status bar, as the X server
// shows it: a pane that paints no text has none, its frame being lighter.
int TextPixelsOnScreen(const std::string& server, CMainFrame& frame, int i) {
  CRect pane;
  frame.m_wndStatusBar.GetItemRect(i, &pane);
  frame.m_wndStatusBar.ClientToScreen(&pane);
  pane.DeflateRect(2, 2);
  if (pane.Width() <= 0 || pane.Height() <= 0) return 0;
  Display* dpy = XOpenDisplay(server.c_str());
  if (dpy == nullptr) return 0;
  XImage* shot = XGetImage(dpy, RootWindow(dpy, DefaultScreen(dpy)), pane.left, pane.top,
                           static_cast<unsigned>(pane.Width()), static_cast<unsigned>(pane.Height()), AllPlanes, ZPixmap);
  int dark = 0;
  if (shot != nullptr) {
    for (int y = 0; y < pane.Height(); ++y)
      for (int x = 0; x < pane.Width(); ++x) {
        const unsigned long p = XGetPixel(shot, x, y);
        if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) ++dark;
      }
    XDestroyImage(shot);
  }
  XCloseDisplay(dpy);
  return dark;
}

TEST_F(FrameBarX11Test, TheStatusBarShowsThePromptToolLineAndPositionDuringACommand) {
  StartOnX11();
  if (!Ready()) return;
  auto* child = dynamic_cast<CVekFrame*>(Frame()->MDIGetActive());
  CMainFrame& frame = *Frame();
  CStatusBar& bar = frame.m_wndStatusBar;
  const int prompt = bar.CommandToIndex(CMainFrame::kPanePrompt);
  const int tool = bar.CommandToIndex(CMainFrame::kPaneTool);
  const int position = bar.CommandToIndex(CMainFrame::kPanePosition);
  ASSERT_GE(prompt, 0);

  // The line command waits for its start: its prompt is in the first pane.
  ::SendMessage(frame.m_hWnd, WM_COMMAND, 10202, 0);
  // The panes are filled at idle time, as the program's message loop has it.
  auto idle = [&] { m_app->OnIdle(0); };
  uitest::PumpFor(3000, [&] {
    idle();
    return bar.GetPaneText(prompt) == g_statusText.m_prompt && g_statusText.m_prompt[0] != '\0';
  });
  ASSERT_NE(g_statusText.m_prompt[0], '\0') << "the command set no prompt";
  EXPECT_EQ(bar.GetPaneText(prompt), CString(g_statusText.m_prompt));
  // The pointer over the drawing: its position comes to the position pane.
  CVekView* view = child->GetVekView();
  ASSERT_NE(view, nullptr);
  for (int step = 0; step < 3; ++step) {
    CRect r;
    view->GetClientRect(&r);
    EXPECT_TRUE(uitest::RunTool(m_server, "mousemove " + uitest::At(view->m_hWnd, r.Width() / 3 + 40 * step, r.Height() / 2)));
    uitest::PumpFor(400, [&] {
      idle();
      return false;
    });
  }
  uitest::PumpFor(2000, [&] {
    idle();
    return !bar.GetPaneText(position).IsEmpty();
  });
  Shot("statusbar_line_prompt.png");
  const struct Pane {
    const char* name;
    int index;
  } panes[] = {{"prompt", prompt}, {"tool line", tool}, {"position", position}};
  for (const Pane& pane : panes) {
    SCOPED_TRACE(pane.name);
    const CString text = bar.GetPaneText(pane.index);
    if (text.IsEmpty()) {
      ADD_FAILURE() << "no text in the pane";
      continue;
    }
    EXPECT_FALSE(bar.GetPaneStyle(pane.index) & SBPS_DISABLED);
    // Its text is painted: a disabled pane showed none.
    EXPECT_GT(TextPixelsOnScreen(m_server, frame, pane.index), 10) << text.GetString();
  }
  EXPECT_TRUE(uitest::RunTool(m_server, "key Escape"));
  uitest::PumpFor(500);
}

}  // namespace
