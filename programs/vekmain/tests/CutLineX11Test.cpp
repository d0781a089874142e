// A cut line entered in the running studio's grading window on a private Xvfb, as a
// person would: the grading module chosen, the horizontal cut line taken from the
// Cut lines menu with the mouse, its points clicked across the bodice and a right
// click to end. Pictures of the screen before and after
// (pictures/studio_grading_cut_line_*.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "programs/vekmain/tests/ViewCommandsX11.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kSwitchToGrading = 16087, kHorizontalCutLine = 14101;

class CutLineX11Test : public ViewCommandsX11 {
 protected:
  bool Shot(const std::string& name) {
    View()->Invalidate();
    uitest::PumpFor(500);
    return uitest::WriteScreenPng(m_server, m_pictures + "/studio_grading_cut_line_" + name + ".png");
  }
};

TEST_F(CutLineX11Test, AHorizontalCutLineFromTheRulePointsMenuInTheGradingWindow) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  Frame()->SendMessage(WM_COMMAND, kSwitchToGrading, 0);
  uitest::PumpFor(1500);
  ASSERT_NE(View(), nullptr);
  CStyleFile* style = ActiveDoc()->GetStyle();
  ASSERT_NE(style, nullptr);
  // Every layer shown, as the layer choice of the grading window would set it.
  style->GetUsedLayerNumbers(style->GetWorkingLayers());
  View()->InitStyleView();
  uitest::PumpFor(500);
  const int before = style->GetSpecialElementEdit().GetSpecialElementCount();
  ASSERT_TRUE(Shot("before"));

  // Across the middle of the view, from a fifth in to a fifth from the right.
  CRect client;
  View()->GetClientRect(&client);
  float left = 0, top = 0, right = 0, bottom = 0;
  View()->GetPainter().ViewToWorld(client.left, client.bottom, &left, &bottom);
  View()->GetPainter().ViewToWorld(client.right, client.top, &right, &top);
  const float y = (top + bottom) / 2, x0 = left + (right - left) / 5, x1 = right - (right - left) / 5;
  const float xm = (x0 + x1) / 2, ym = y + (top - bottom) / 10;

  const int menu = MenuOf(kHorizontalCutLine);
  ASSERT_GE(menu, 0) << "no menu holds the horizontal cut line";
  ASSERT_TRUE(FromMenu(static_cast<UINT>(menu), kHorizontalCutLine, m_pictures + "/studio_grading_cut_line_menu.png"));
  ASSERT_TRUE(Click(x0, y));
  ASSERT_TRUE(Click(xm, ym));
  ASSERT_TRUE(Click(x1, y));
  ASSERT_TRUE(Click(x1, y, 3));
  uitest::PumpFor(800);

  const CSpecialElementEdit& cuts = style->GetSpecialElementEdit();
  ASSERT_EQ(cuts.GetSpecialElementCount(), before + 1);
  const int32_t number = cuts.GetSpecialElementNumber(before);
  float raw[40] = {};
  int16_t n = 0;
  ASSERT_EQ(cuts.GetSpecialElementPoints(number, &n, raw), 0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(cuts.GetSpecialElementTag(number), 0);
  const float pixel = (right - left) / static_cast<float>(client.Width());
  EXPECT_NEAR(raw[0], x0, 3 * pixel);
  EXPECT_NEAR(raw[3], ym, 3 * pixel);
  EXPECT_NEAR(raw[4], x1, 3 * pixel);
  EXPECT_TRUE(Shot("after"));

  EndStudio();
  ShutDownDisplay();
}

}  // namespace
