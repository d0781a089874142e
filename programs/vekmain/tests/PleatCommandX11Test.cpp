// A pleat command in the studio shown on a private Xvfb, driven as a person would: two
// fold lines drawn from the Draw menu, then the open pleat chosen from the pattern
// menu with the mouse, its stitched length and interval typed in the status bar and
// the fold lines picked in the view. A picture of the screen before and after
// (pictures/studio_pleat_*.png).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "pattern/Shape.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kDrawMenu = 1;
constexpr UINT kVerticalLine = 10204, kOpenPleat = 11236;

struct Segment {
  float x1, y1, x2, y2;
  float Length() const { return std::hypot(x2 - x1, y2 - y1); }
};

class PleatCommandX11Test : public ViewCommandsX11 {
 protected:
  // The master piece's lines by number.
  std::vector<std::pair<int32_t, Segment>> Lines() {
    CStyleFile* style = ActiveDoc()->GetStyle();
    std::vector<std::pair<int32_t, Segment>> out;
    for (int32_t n = 1; n <= style->GetMaxElementNumber(); ++n) {
      CShape shape;
      if (style->GetElementShape(PackElementId(n, style->GetMasterPiece(), 0), shape) == 0 || shape.GetType() != kGeomLine)
        continue;
      float p[4] = {};
      shape.GetPoints(p);
      out.push_back({n, Segment{p[0], p[1], p[2], p[3]}});
    }
    return out;
  }
  Segment Ends(int32_t number) {
    for (const auto& [n, s] : Lines())
      if (n == number) return s;
    return {0, 0, 0, 0};
  }
  // An upright line drawn from the Draw menu: its start clicked, then a point level
  // with its end beside it; its number.
  int32_t Upright(float x, float y1, float y2) {
    const int32_t before = ActiveDoc()->GetStyle()->GetMaxElementNumber();
    if (!FromMenu(kDrawMenu, kVerticalLine) || !Click(x, y1) || !Click(x + 0.2f * (y2 - y1), y2)) return 0;
    for (int32_t n = ActiveDoc()->GetStyle()->GetMaxElementNumber(); n > before; --n) {
      const Segment s = Ends(n);
      if (std::fabs(s.x1 - x) < 4 * m_pixel && std::fabs(s.x2 - x) < 4 * m_pixel) return n;
    }
    return 0;
  }
  bool Shot(const std::string& name) {
    View()->Invalidate();
    uitest::PumpFor(500);
    return uitest::WriteScreenPng(m_server, m_pictures + "/studio_pleat_" + name + ".png");
  }
  float m_pixel = 0;
};

TEST_F(PleatCommandX11Test, OpenPleatFromThePatternMenuInTheRunningStudio) {
  VK_BODICE_STUDIO_ON_XVFB(server);

  // Zoomed out once: the fold lines go into the free band left of the bodice.
  ASSERT_TRUE(Typed("ZO"));
  CRect client;
  View()->GetClientRect(&client);
  float left = 0, top = 0, right = 0, bottom = 0;
  View()->GetPainter().ViewToWorld(client.left, client.bottom, &left, &bottom);
  View()->GetPainter().ViewToWorld(client.right, client.top, &right, &top);
  const float w = (right - left) / 4;
  m_pixel = (right - left) / static_cast<float>(client.Width());
  const float x0 = left + w * 0.2f, x1 = left + w * 0.45f;
  const float y0 = (top + bottom) / 2 - w * 0.6f, y1 = (top + bottom) / 2 + w * 0.6f;
  const int32_t first = Upright(x0, y0, y1);
  const int32_t second = Upright(x1, y0, y1);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  ASSERT_TRUE(Shot("0_fold_lines"));

  // The stitched length and the interval are typed in centimetres, the display unit.
  const int menu = MenuOf(kOpenPleat);
  ASSERT_GE(menu, 0) << "the open pleat is on no menu";
  const float stitched = std::round(0.8f * (y1 - y0)), interval = std::round(0.2f * (y1 - y0));
  ASSERT_GE(interval, 1.0f);
  char typed[32];
  ASSERT_TRUE(FromMenu(static_cast<UINT>(menu), kOpenPleat));
  std::snprintf(typed, sizeof typed, "%g", stitched);
  ASSERT_TRUE(Typed(typed));
  std::snprintf(typed, sizeof typed, "%g", interval);
  ASSERT_TRUE(Typed(typed));
  ASSERT_TRUE(Click(x0, (y0 + y1) / 2));
  ASSERT_TRUE(Click(x1, (y0 + y1) / 2));
  ASSERT_TRUE(Shot("1_open_pleat"));

  EXPECT_NEAR(Ends(first).Length(), stitched, 4 * m_pixel);
  EXPECT_NEAR(Ends(second).Length(), stitched, 4 * m_pixel);
  int marks = 0;
  for (const auto& [n, s] : Lines())
    if (n != first && n != second && std::fabs(std::fabs(s.x2 - s.x1) - (x1 - x0)) < 4 * m_pixel &&
        std::fabs(std::fabs(s.y2 - s.y1) - interval) < 4 * m_pixel)
      ++marks;
  EXPECT_EQ(marks, static_cast<int>(stitched / interval));

  EndStudio();
  ShutDownDisplay();
}

}  // namespace
