// The oblique move in the running studio's grading window on a private Xvfb: taken
// from the point-grading menu with the mouse, a corner of the bodice picked, the
// direction clicked below and to the left of it, so that the direction marker turns
// there, the amount put into the key-in bar's first cell and applied. Pictures of the marker
// with the bar and of the graded point afterwards (pictures/studio_grading_oblique_*.png).
#include <gtest/gtest.h>

#include <string>

#include "base/SysAttr.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/PatternGrading.h"
#include "pattern/PatternPoints.h"
#include "pattern/PieceDrawing.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kSwitchToGrading = 16087, kObliqueMove = 14003;

class ObliqueMoveX11Test : public ViewCommandsX11 {
 protected:
  bool Shot(const std::string& name) {
    uitest::PumpFor(500);
    return uitest::WriteScreenPng(m_server, m_pictures + "/studio_grading_oblique_" + name + ".png");
  }
};

TEST_F(ObliqueMoveX11Test, TheMarkerTurnsToTheClickAndTheRuleTakesItsDirection) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  Frame()->SendMessage(WM_COMMAND, kSwitchToGrading, 0);
  uitest::PumpFor(1500);
  ASSERT_NE(View(), nullptr);
  CStyleFile* style = ActiveDoc()->GetStyle();
  ASSERT_NE(style, nullptr);
  style->GetUsedLayerNumbers(style->GetWorkingLayers());
  View()->InitStyleView();
  uitest::PumpFor(500);
  const int16_t kind = g_sysAttr.m_words[piece_drawing::kGradingKindWord];
  g_sysAttr.m_words[piece_drawing::kGradingKindWord] = 0;

  // The point of the base nearest the middle of the view that is no grade point yet.
  CRect client;
  View()->GetClientRect(&client);
  float left = 0, top = 0, right = 0, bottom = 0;
  View()->GetPainter().ViewToWorld(client.left, client.bottom, &left, &bottom);
  View()->GetPainter().ViewToWorld(client.right, client.top, &right, &top);
  const FPoint middle{(left + right) / 2, (top + bottom) / 2};
  const int32_t piece = style->GetPieceTable().GetCurrentPiece();
  int32_t point = 0;
  FPoint at{};
  float best = 0;
  for (int32_t n = 1; n <= 4000; ++n) {  // far beyond the sample's points
    FPoint p;
    if (style->GetPoints().GetPointCoords(piece, n, &p.x, &p.y) != 0 || style->GetGrading().FindGradePoint(n) >= 1)
      continue;
    const float d = (p.x - middle.x) * (p.x - middle.x) + (p.y - middle.y) * (p.y - middle.y);
    if (point == 0 || d < best) {
      point = n;
      at = p;
      best = d;
    }
  }
  ASSERT_GT(point, 0);
  const float reach = (right - left) / 8;

  const int menu = MenuOf(kObliqueMove);
  ASSERT_GE(menu, 0) << "no menu holds the oblique move";
  ASSERT_TRUE(FromMenu(static_cast<UINT>(menu), kObliqueMove, m_pictures + "/studio_grading_oblique_menu.png"));
  ASSERT_TRUE(Click(at.x, at.y));
  uitest::PumpFor(500);
  // The direction clicked down and to the left: the marker's x arrow points from the
  // click towards the point, up and to the right.
  ASSERT_TRUE(Click(at.x - reach, at.y - reach));
  uitest::PumpFor(800);
  CKeyInBar& bar = Frame()->m_keyInBar;
  EXPECT_EQ(bar.GetGradingCommand(), static_cast<int32_t>(kObliqueMove));
  ASSERT_TRUE(Shot("marker"));

  // The amounts in the formula form, then Apply.
  CKeyInBar::KeyInType() = 1;
  bar.Refresh();
  uitest::PumpFor(300);
  ASSERT_NE(Frame()->m_pKeyInTarget, nullptr);
  Frame()->m_pKeyInTarget->SetWindowText("1.5");
  // The bar's Apply, as its button sends it.
  bar.SendMessage(WM_COMMAND, CKeyInBar::kIdRuleFirst + 2, 0);
  uitest::PumpFor(800);
  EXPECT_EQ(bar.GetGradingCommand(), 0);

  const int32_t g = style->GetGrading().FindGradePoint(point);
  ASSERT_GE(g, 1);
  int32_t rulePiece = 0, stamp = 0;
  int16_t type = 0;
  char text[kGradeRuleTextSize + 1] = {};
  ASSERT_EQ(style->GetGrading().GetGradeRuleCount(g, 0), 1);
  style->GetGrading().GetGradeRule(g, 0, 1, &rulePiece, &type, text, &stamp);
  EXPECT_EQ(type, 3);
  const std::string p = "P" + std::to_string(g);
  // About 45 degrees (the clicks land on whole pixels): the direction from the click
  // to the point, behind the amounts.
  const std::string rule = text, lead = p + "=nwr(" + p + ",1.5,0,";
  ASSERT_EQ(rule.compare(0, lead.size(), lead), 0) << rule;
  EXPECT_NEAR(std::stof(rule.substr(lead.size())), 0.785f, 0.01f) << rule;
  View()->Invalidate();
  EXPECT_TRUE(Shot("after"));
  g_sysAttr.m_words[piece_drawing::kGradingKindWord] = kind;

  EndStudio();
  ShutDownDisplay();
}

}  // namespace
