// The edit commands in the studio shown on a private Xvfb, driven as a person would:
// a line drawn from the Draw menu, then moved and flipped by commands chosen from the
// Edit menu with the mouse, the elements picked and the points given by clicks in the
// view. A picture of the screen after each (pictures/studio_edit_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "pattern/Shape.h"
#include "platform/ui/tests/X11Kit.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "programs/vekmain/tests/StudioX11Input.h"
#include "testkit/OutsideTool.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace {

using namespace vk_studio_test;

// The Draw and Edit menus' places on the bar, and the commands taken from them.
constexpr UINT kDrawMenu = 1, kEditMenu = 2;
constexpr UINT kHorizontalLine = 10203, kVerticalLine = 10204, kMoveToPoint = 10407, kFlipHorizontal = 10412;

struct Segment {
  float x1, y1, x2, y2;
};

// The item of the open popup to click, found once the popup is on the screen.
struct MenuPick {
  std::string server;
  HWND frame = nullptr;
  UINT menu = 0;
  UINT command = 0;
  bool clicked = false;
  std::string shot;  // the screen with the menu open
} g_pick;

void ClickItem(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(g_pick.frame, id);
  HMENU popup = ::GetSubMenu(::GetMenu(g_pick.frame), static_cast<int>(g_pick.menu));
  for (int i = 0; popup != nullptr && i < ::GetMenuItemCount(popup); ++i)
    if (::GetMenuItemID(popup, i) == g_pick.command) {
      uitest::WriteScreenPng(g_pick.server, g_pick.shot);
      g_pick.clicked = uitest::RunTool(g_pick.server, "mousemove " + uitest::ItemAt(g_pick.frame, popup, static_cast<UINT>(i)) + " click 1");
      return;
    }
}

class EditCommandsX11Test : public StudioTest {
 protected:
  CVekView* View() const {
    CMDIChildWnd* child = Frame() ? Frame()->MDIGetActive() : nullptr;
    return child ? dynamic_cast<CVekView*>(child->GetActiveView()) : nullptr;
  }
  // The screen point of a world point of the view, as xdotool takes it.
  std::string At(float x, float y) {
    int px = 0, py = 0;
    View()->GetPainter().WorldToView(x, y, &px, &py);
    return uitest::At(View()->m_hWnd, px, py);
  }
  bool Click(float x, float y, int button = 1) {
    const bool ok = uitest::RunTool(m_server, "mousemove " + At(x, y) + " click " + std::to_string(button));
    uitest::PumpFor(600);
    return ok;
  }
  // A menu of the bar opened with the mouse, the command's item clicked once it shows.
  bool FromMenu(UINT menu, UINT command) {
    CRect bar;
    if (!GetMenuItemRect(Frame()->m_hWnd, ::GetMenu(Frame()->m_hWnd), menu, &bar)) return false;
    g_pick = MenuPick{m_server, Frame()->m_hWnd, menu, command, false,
                      m_pictures + "/studio_edit_menu_" + std::to_string(command) + ".png"};
    ::SetTimer(Frame()->m_hWnd, 77, 800, &ClickItem);
    const CPoint c = bar.CenterPoint();
    if (!uitest::RunTool(m_server, "mousemove " + std::to_string(c.x) + " " + std::to_string(c.y) + " click 1"))
      return false;
    uitest::PumpFor(4000, [] { return g_pick.clicked; });
    uitest::PumpFor(800);
    return g_pick.clicked;
  }
  // A name typed in the status bar's input edit and Enter.
  bool Typed(const std::string& text) { return TypeIntoInputEdit(m_server, *Frame(), text); }
  // A level or upright line drawn as the user draws it, from the Draw menu (the
  // construction history keeps it): its start clicked, then a point level with its
  // end (or above it); its number.
  int32_t Line(const Segment& s) {
    CStyleFile* style = ActiveDoc()->GetStyle();
    const int32_t before = style->GetMaxElementNumber();
    const bool level = s.y1 == s.y2;
    const float off = 0.2f * std::fabs(level ? s.x2 - s.x1 : s.y2 - s.y1);
    if (!FromMenu(kDrawMenu, level ? kHorizontalLine : kVerticalLine) || !Click(s.x1, s.y1) ||
        !Click(level ? s.x2 : s.x2 + off, level ? s.y2 + off : s.y2))
      return 0;
    for (int32_t n = style->GetMaxElementNumber(); n > before; --n) {
      const Segment made = Ends(n);
      if (std::fabs(made.x1 - s.x1) + std::fabs(made.y1 - s.y1) + std::fabs(made.x2 - s.x2) + std::fabs(made.y2 - s.y2) <
          4 * m_pixel)
        return n;
    }
    return 0;
  }
  Segment Ends(int32_t number) {
    CStyleFile* style = ActiveDoc()->GetStyle();
    CShape shape;
    Segment s{0, 0, 0, 0};
    if (style->GetElementShape(PackElementId(number, style->GetMasterPiece(), 0), shape) != 0 &&
        shape.GetType() == kGeomLine) {
      float p[4] = {};
      shape.GetPoints(p);
      s = {p[0], p[1], p[2], p[3]};
    }
    return s;
  }
  bool Shot(const std::string& name) {
    // The studio in this process has no idle time: the view is painted afresh.
    View()->Invalidate();
    uitest::PumpFor(500);
    return uitest::WriteScreenPng(m_server, m_pictures + "/studio_edit_" + name + ".png");
  }
  std::string m_server, m_pictures;
  float m_pixel = 0;  // a pixel of the view in centimetres
};

TEST_F(EditCommandsX11Test, MoveAndFlipFromTheEditMenuInTheRunningStudio) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  uitest::Xvfb server("1280x1024x24");
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  m_server = server.Name();
  m_pictures = fs::current_path().string() + "/pictures";
  fs::create_directories(m_pictures);
  ShutDownDisplay();
  ScopedEnv display("DISPLAY", server.Name());
  unsetenv("VK_DISPLAY");
  if (std::string(InitDisplay(DisplayKind::kAuto)->Name()) != "x11") GTEST_SKIP() << "built without the X11 display";
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  uitest::PumpFor(1500);
  ASSERT_NE(View(), nullptr);
  ASSERT_NE(ActiveDoc(), nullptr);

  // Zoomed out once: the bodice fills the middle half, and the line goes into the
  // free band on its left, where a click meets nothing of the bodice.
  ASSERT_TRUE(Typed("ZO"));
  CRect client;
  View()->GetClientRect(&client);
  float left = 0, top = 0, right = 0, bottom = 0;
  View()->GetPainter().ViewToWorld(client.left, client.bottom, &left, &bottom);
  View()->GetPainter().ViewToWorld(client.right, client.top, &right, &top);
  const float w = (right - left) / 4;  // the band's width
  m_pixel = (right - left) / static_cast<float>(client.Width());
  const float x0 = left + w * 0.15f, ym = (top + bottom) / 2;
  const float u = w * 0.7f;  // the figure's unit
  // C, to move and flip.
  const int32_t c = Line({x0, ym + 0.4f * u, x0 + 0.4f * u, ym + 0.4f * u});
  ASSERT_GT(c, 0);
  ASSERT_TRUE(Shot("0_figure"));

  // Move to a point: C picked, the picking ended, its centre clicked onto T.
  ASSERT_TRUE(FromMenu(kEditMenu, kMoveToPoint));
  Segment s = Ends(c);
  const float tx = x0 + 0.5f * u, ty = ym + 0.7f * u;
  ASSERT_TRUE(Click((s.x1 + s.x2) / 2, s.y1));
  ASSERT_TRUE(Click(tx, ty + 0.2f * u, 3));
  ASSERT_TRUE(Click(tx, ty));
  ASSERT_TRUE(Shot("1_moved"));
  const Segment moved = Ends(c);
  // A click lands on a whole pixel: the point is where that pixel is.
  const float pixel = m_pixel;
  EXPECT_NEAR((moved.x1 + moved.x2) / 2, tx, 2 * pixel);
  EXPECT_NEAR(moved.y1, ty, 2 * pixel);
  EXPECT_NEAR(moved.x2 - moved.x1, s.x2 - s.x1, 1e-4f) << "moved, not stretched";

  // Flip about the level line through a point below it.
  ASSERT_TRUE(FromMenu(kEditMenu, kFlipHorizontal));
  const float axis = ym + 0.55f * u;
  ASSERT_TRUE(Click((moved.x1 + moved.x2) / 2, moved.y1));
  ASSERT_TRUE(Click(tx, ty + 0.2f * u, 3));
  ASSERT_TRUE(Click(x0 + 0.9f * u, axis));
  ASSERT_TRUE(Shot("2_flipped"));
  const Segment flipped = Ends(c);
  EXPECT_NEAR(flipped.y1, 2 * axis - moved.y1, 2 * pixel) << "mirrored about the level line";
  EXPECT_NEAR(std::min(flipped.x1, flipped.x2), std::min(moved.x1, moved.x2), 1e-3f);

  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

}  // namespace
