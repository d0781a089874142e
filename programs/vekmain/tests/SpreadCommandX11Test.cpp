// A spread in the studio shown on a private Xvfb, driven as a person would: a small
// panel drawn from the Draw menu beside the sample bodice (two sides, a hem, a slash
// line up to the base line), then the spread on both sides chosen from the pattern
// menu with the mouse, the panel and the base line picked, the slash line picked with
// its amount typed in the status bar, and the right button to spread. Pictures of the
// screen before and after (pictures/studio_spread_*.png).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "pattern/Shape.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kDrawMenu = 1;
constexpr UINT kHorizontalLine = 10203, kVerticalLine = 10204, kSpreadBothSides = 11204;

struct Segment {
  float x1, y1, x2, y2;
};

class SpreadCommandX11Test : public ViewCommandsX11 {
 protected:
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
  bool Has(int32_t number) {
    for (const auto& [n, s] : Lines())
      if (n == number) return true;
    return false;
  }
  Segment Ends(int32_t number) {
    for (const auto& [n, s] : Lines())
      if (n == number) return s;
    return {0, 0, 0, 0};
  }
  // A line drawn from the Draw menu (10203 across, 10204 upright) from a to the
  // level of b; the newest line's number.
  int32_t Drawn(UINT command, FPoint a, FPoint b) {
    const int32_t before = ActiveDoc()->GetStyle()->GetMaxElementNumber();
    if (!FromMenu(kDrawMenu, command) || !Click(a.x, a.y) || !Click(b.x, b.y)) return 0;
    int32_t made = 0;
    for (const auto& [n, s] : Lines())
      if (n > before) made = n;
    return made;
  }
  bool Shot(const std::string& name) {
    View()->Invalidate();
    uitest::PumpFor(500);
    return uitest::WriteScreenPng(m_server, m_pictures + "/studio_spread_" + name + ".png");
  }
};

TEST_F(SpreadCommandX11Test, SpreadOnBothSidesFromThePatternMenuInTheRunningStudio) {
  VK_BODICE_STUDIO_ON_XVFB(server);

  // Zoomed out once: the panel goes into the free band left of the bodice.
  ASSERT_TRUE(Typed("ZO"));
  CRect client;
  View()->GetClientRect(&client);
  float left = 0, top = 0, right = 0, bottom = 0;
  View()->GetPainter().ViewToWorld(client.left, client.bottom, &left, &bottom);
  View()->GetPainter().ViewToWorld(client.right, client.top, &right, &top);
  const float w = (right - left) / 4;
  const float pixel = (right - left) / static_cast<float>(client.Width());
  const float x0 = left + w * 0.15f, x1 = left + w * 0.4f, x2 = left + w * 0.65f;
  const float y0 = (top + bottom) / 2 - w * 0.5f, y1 = (top + bottom) / 2 + w * 0.5f;
  const float kick = 0.2f * (y1 - y0);  // the second click of an upright line, beside it
  const int32_t leftSide = Drawn(kVerticalLine, {x0, y0}, {x0 + kick, y1});
  const int32_t slash = Drawn(kVerticalLine, {x1, y0}, {x1 + kick, y1});
  const int32_t rightSide = Drawn(kVerticalLine, {x2, y0}, {x2 + kick, y1});
  const int32_t base = Drawn(kHorizontalLine, {x0, y1}, {x2, y1 + kick});
  const int32_t hem = Drawn(kHorizontalLine, {x0, y0}, {x2, y0 - kick});
  ASSERT_GT(leftSide, 0);
  ASSERT_GT(slash, 0);
  ASSERT_GT(rightSide, 0);
  ASSERT_GT(base, 0);
  ASSERT_GT(hem, 0);
  const Segment before = Ends(rightSide);
  ASSERT_TRUE(Shot("0_panel"));

  const int menu = MenuOf(kSpreadBothSides);
  ASSERT_GE(menu, 0) << "the spread is on no menu";
  ASSERT_TRUE(FromMenu(static_cast<UINT>(menu), kSpreadBothSides));
  const float mid = (y0 + y1) / 2, quarter = y0 + (y1 - y0) / 4;
  // The panel: both sides, the hem and the slash line; then the right button.
  ASSERT_TRUE(Click(x0, mid));
  ASSERT_TRUE(Click(x2, mid));
  ASSERT_TRUE(Click((x1 + x2) / 2, y0));
  ASSERT_TRUE(Click(x1, quarter));
  ASSERT_TRUE(Click(x2 + w * 0.1f, mid, 3));
  // The base line near its left end, which stays.
  ASSERT_TRUE(Click(x0 + (x1 - x0) / 4, y1));
  // One batch: the slash line, the right button, its amount.
  ASSERT_TRUE(Click(x1, mid));
  ASSERT_TRUE(Click(x2 + w * 0.1f, mid, 3));
  char amount[32];
  std::snprintf(amount, sizeof amount, "%g", std::round((x2 - x1) * 0.2f * 10) / 10);
  ASSERT_TRUE(Typed(amount));
  // No second batch: the right button spreads.
  ASSERT_TRUE(Click(x2 + w * 0.1f, mid, 3));
  ASSERT_TRUE(Shot("1_spread"));

  // The slash line was the last: it is gone, its moved copies bound the opening; the
  // right side turned away and the left side keeps its top at the base line's end.
  EXPECT_FALSE(Has(slash));
  const Segment after = Ends(rightSide);
  EXPECT_GT(std::fabs(after.x1 - before.x1) + std::fabs(after.x2 - before.x2), 10 * pixel);
  const Segment leftNow = Ends(leftSide);
  const float topX = leftNow.y1 > leftNow.y2 ? leftNow.x1 : leftNow.x2;
  const float topY = std::max(leftNow.y1, leftNow.y2);
  EXPECT_NEAR(topX, x0, 4 * pixel);
  EXPECT_NEAR(topY, y1, 4 * pixel);

  EndStudio();
  ShutDownDisplay();
}

}  // namespace
