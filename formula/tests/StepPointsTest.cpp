// The point and text input of command steps: snapped points and their tags, the
// crossing of two picks, free and typed points, box corners, points on the stored
// curve, and the text and length-text steps.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/UnitSetting.h"
#include "formula/CommandScript.h"
#include "formula/EnginePick.h"
#include "formula/StepInput.h"
#include "formula/tests/PickScene.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

namespace {

class StepPointsTest : public PickScene {
 protected:
  StepPointsTest() {
    Line(s, 1, 0, 0, 10, 0);    // E1 along x
    Line(s, 8, 5, -5, 5, 5);    // E8 crosses E1 at (5, 0)
    // Snaps pick plain lines only: the numbered points at their ends stay out.
    script.m_entries.push_back(StepEntry{2, 2, -1, kSelectPlain});
  }
  CGeoRef Click(float x, float y) {
    std::vector<int32_t> d = Device(x, y);
    return PointForStep(&context, script, d.data());
  }
  CGeoRef Typed(const char* x, const char* y) {
    std::snprintf(script.m_xText, sizeof script.m_xText, "%s", x);
    std::snprintf(script.m_yText, sizeof script.m_yText, "%s", y);
    int32_t d[2] = {-999, -999};
    return PointForStep(&context, script, d);
  }
  // The tag and point of component i (1-based) of the step result.
  std::string Tag(int i) const {
    char text[256] = {};
    g_geometry.GetTagText(g_geometry.GetComponents(script.m_stepResult, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), text);
    return text;
  }
  FPoint At(int i) const {
    CExpansion x;
    g_geometry.Expand(g_geometry.GetComponents(script.m_stepResult, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), x);
    return x.points != nullptr ? FPoint{x.points[0], x.points[1]} : FPoint{-1e9f, -1e9f};
  }
  void Reset() {
    script.m_stepResult = CGeoRef{};
    script.m_stepCount = 0;
    script.m_clickIndex = 0;
  }
  // A fresh step with the snap mode, ratio and x text.
  void Restart(int16_t snap, float ratio, const char* x) {
    Reset();
    script.m_snapMode = snap;
    script.m_ratio = ratio;
    std::snprintf(script.m_xText, sizeof script.m_xText, "%s", x);
  }
  CStepInput script;
};

TEST_F(StepPointsTest, SnappedPointsAndTheirTags) {
  struct Row {
    const char* name;
    int16_t snap;
    FPoint click;
    const char* x;
    float ratio;
    const char* tag;
    FPoint point;
  } rows[] = {
      {"end, empty text: the nearer end", 2, {9, 0.2f}, "", 0, "END(E1,2,0.000)", {10, 0}},
      {"end, 2 from the start", 2, {1, 0.2f}, "2", 0, "END(E1,1,2)", {2, 0}},
      {"middle plus 1", 3, {1, 0.2f}, "1", 0, "MID(E1,1,1)", {6, 0}},
      {"foot of the click", 5, {7, 0.2f}, "", 0, "PRJ(E1,0.7000)", {7, 0}},
      {"a quarter from the nearer end", 6, {9, 0.2f}, "", 0.25f, "RAT(E1,2,0.2500)", {7.5f, 0}},
      {"free point", 0, {12, 6}, "", 0, "FIX(12.0000,6.0000)", {12, 6}},
      {"nothing under the cursor: a free point", 2, {12, 6}, "", 0, "FIX(12.0000,6.0000)", {12, 6}},
  };
  const int16_t mark = painter.GetMarkKind();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Restart(row.snap, row.ratio, row.x);
    Click(row.click.x, row.click.y);
    ASSERT_EQ(script.m_stepCount, 1);
    EXPECT_EQ(Tag(1), row.tag);
    EXPECT_NEAR(At(1).x, row.point.x, 1e-3);
    EXPECT_NEAR(At(1).y, row.point.y, 1e-3);
  }
  EXPECT_EQ(painter.GetMarkKind(), mark);  // put back after each call
}

TEST_F(StepPointsTest, CrossingTakesTwoClicks) {
  script.m_snapMode = 4;
  Click(2, 0.2f);
  EXPECT_EQ(script.m_stepCount, 0);  // the first click only remembers its element
  EXPECT_EQ(script.m_clickIndex, 1);
  Click(5.2f, 3);
  EXPECT_EQ(script.m_clickIndex, 0);
  ASSERT_EQ(script.m_stepCount, 1);
  EXPECT_EQ(Tag(1).rfind("INT(E8,E1,", 0), 0u) << Tag(1);
  EXPECT_NEAR(At(1).x, 5, 1e-3);
  EXPECT_NEAR(At(1).y, 0, 1e-3);
}

// A point snapped away from the click takes the cursor with it; an unsnapped one leaves it.
TEST_F(StepPointsTest, TheCursorFollowsASnappedPoint) {
  CWnd view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  painter.m_window = &view;
  script.m_entries[0] = StepEntry{2, 3, 1, kSelectPlain};  // the rubber band follows
  script.m_snapMode = 2;
  Click(9, 0.2f);  // the first point: no band to move yet
  SetCursorPos(1, 1);
  Click(1, 0.2f);  // snapped onto (0, 0)
  const std::vector<int32_t> end = Device(0, 0);
  CPoint at;
  GetCursorPos(&at);
  EXPECT_EQ(at.x, end[0]);
  EXPECT_EQ(at.y, end[1]);
  ASSERT_EQ(script.m_feedbackPolyline.size(), 2u);  // the band's chain: both points
  EXPECT_NEAR(script.m_feedbackPolyline[1].x, 0, 1e-4);
  painter.m_window = nullptr;
  view.DestroyWindow();
}

TEST_F(StepPointsTest, TypedPoints) {
  // Two points wanted in a type-5 entry and none yet: the origin comes first.
  script.m_entries[0].type = 5;
  Typed("3", "4");
  ASSERT_EQ(script.m_stepCount, 2);
  EXPECT_EQ(Tag(1), "FIX(0.0000,0.0000)");
  EXPECT_EQ(Tag(2), "DXY(0,3,4)");
  EXPECT_NEAR(At(2).x, 3, 1e-4);
  EXPECT_NEAR(At(2).y, 4, 1e-4);
  // After a point, typed values are offsets from it; an empty one counts as 0.
  Reset();
  script.m_entries[0].type = 2;
  Click(12, 6);
  Typed("1", "");
  ASSERT_EQ(script.m_stepCount, 2);
  EXPECT_EQ(Tag(2), "DXY(0,1,0)");
  EXPECT_NEAR(At(2).x, 13, 1e-4);
  EXPECT_NEAR(At(2).y, 6, 1e-4);
  // A step with all its points takes no more.
  Typed("1", "1");
  EXPECT_EQ(script.m_stepCount, 2);
}

TEST_F(StepPointsTest, BoxWithATypedSecondCorner) {
  script.m_entries[0] = StepEntry{4, 4, -1, kSelectPlain};
  Line(s, 2, 1, 1, 2, 2);  // wholly inside the box from (0.5, 0.5) to (2.5, 3.5)
  Click(0.5f, 0.5f);
  EXPECT_EQ(script.m_clickIndex, 1);
  ASSERT_EQ(script.m_stepCount, 1);
  Typed("2", "3");
  EXPECT_NEAR(script.m_clickPoints[1].x, 2.5f, 1e-4);  // offsets from the first corner
  EXPECT_NEAR(script.m_clickPoints[1].y, 3.5f, 1e-4);
  const uint16_t n = CGeometryEngine::GetComponentCount(script.m_stepResult);
  ASSERT_EQ(n, 3);  // the picked line, then both corners
  EXPECT_EQ(Tag(1), "2");
  EXPECT_NEAR(At(3).x, 2.5f, 1e-4);
  EXPECT_NEAR(At(3).y, 3.5f, 1e-4);
  EXPECT_EQ(Tag(3), "DXY(0,2,3)");
}

TEST_F(StepPointsTest, PointsOnTheStoredCurve) {
  // The parent script holds a straight curve from (0, 20) to (10, 20).
  CCommandScript* root = context.GetRootScript();
  const FPoint curve[4] = {{0, 20}, {5, 20}, {10, 20}, {0, 0}};
  ASSERT_EQ(root->SetShape(kGeomSmoothCurve, 3, curve), 0);
  context.PushScript(std::make_unique<CCommandScript>());
  script.m_entries[0].type = 14;
  struct Row {
    const char* name;
    int16_t snap;
    const char* x;
    float ratio;
    FPoint point;
  } rows[] = {
      {"2 from the nearer end", 2, "2", 0, {8, 20}},
      {"the middle", 3, "", 0, {5, 20}},
      {"the foot", 5, "", 0, {7, 20}},
      {"a tenth from the nearer end", 6, "", 0.1f, {9, 20}},
      {"no snap: the click", 0, "", 0, {7, 21}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Restart(row.snap, row.ratio, row.x);
    Click(7, 21);
    ASSERT_EQ(script.m_stepCount, 1);
    EXPECT_EQ(Tag(1).rfind("FIX(", 0), 0u);
    EXPECT_NEAR(At(1).x, row.point.x, 2e-3);
    EXPECT_NEAR(At(1).y, row.point.y, 2e-3);
  }
  // Without the curve in the parent script there is no point: the result clears.
  context.PopScript();
  Reset();
  Click(7, 21);
  EXPECT_EQ(script.m_stepResult.kind, 0);
}

TEST_F(StepPointsTest, TextSteps) {
  std::snprintf(script.m_keyInText, sizeof script.m_keyInText, "abc");
  const CGeoRef text = TextForStep(&context, script);
  EXPECT_EQ(script.m_stepCount, 3);
  char buffer[256] = {};
  int16_t length = 0;
  EXPECT_EQ(g_geometry.GetText(text, buffer, &length), 4);  // its length + 1
  EXPECT_STREQ(buffer, "abc");

  const int16_t unit = g_unitSetting.GetUnit(), resolution = g_unitSetting.GetResolution();
  struct Row {
    const char* name;
    int16_t unit;
    int16_t resolution;
    const char* typed;
    const char* shown;
  } rows[] = {
      {"inches in sixteenths: a half", kUnitInch, 16, "12.5", "12'1/2"},
      {"inches in sixteenths: rounds to the nearest", kUnitInch, 16, "0.3", "5/16"},
      {"centimetres: as typed", kUnitCM, 10, "12.5", "12.5"},
      {"a text with letters: as typed", kUnitInch, 16, "W+2.5", "W+2.5"},
      {"no point: as typed", kUnitInch, 16, "12", "12"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_unitSetting.SetUnit(row.unit);
    g_unitSetting.SetResolution(row.resolution);
    std::snprintf(script.m_keyInText, sizeof script.m_keyInText, "%s", row.typed);
    LengthTextForStep(&context, script);
    std::string shown(script.m_keyInText);
    shown.erase(0, shown.find_first_not_of(' '));
    EXPECT_EQ(shown, row.shown);
    EXPECT_EQ(script.m_stepCount, static_cast<int16_t>(std::strlen(script.m_keyInText)));
  }
  g_unitSetting.SetUnit(unit);
  g_unitSetting.SetResolution(resolution);
}

}  // namespace
