// The bar along the bottom of a module window in the studio on a private Xvfb, with
// the sample bodice open, driven with xdotool and photographed (pictures/framebar_*):
// a click on a size tab picks only it, Ctrl+click adds another, the Left and Right
// keys step the pick with wrapping, the all-sizes button
// picks every tab again, and dragging the splitter bar moves the border between the
// tabs and the scroll bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
  std::string m_server;
  std::string m_pictures;
};

TEST_F(FrameBarX11Test, SizeTabsButtonsAndSplitterUnderThePointer) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  uitest::Xvfb server("1280x1024x24");
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  m_server = server.Name();
  ShutDownDisplay();
  ScopedEnv display("DISPLAY", server.Name());
  unsetenv("VK_DISPLAY");
  if (std::string(InitDisplay(DisplayKind::kAuto)->Name()) != "x11") GTEST_SKIP() << "built without the X11 display";
  struct Closing {
    FrameBarX11Test* test;
    ~Closing() { test->Close(); }
  } closing{this};
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  uitest::PumpFor(1000);
  m_pictures = fs::current_path().string() + "/pictures";
  fs::create_directories(m_pictures);

  auto* frame = dynamic_cast<CVekFrame*>(Frame()->MDIGetActive());
  ASSERT_NE(frame, nullptr);
  frame->MDIMaximize();
  uitest::PumpFor(600);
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

}  // namespace
