// The seam allowance steps of control/ over the piece tool: the first step chains
// the picked outline into the tool's state and applies the allowance; picked
// widths and corner records change it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "control/StepConstructions.h"
#include "pattern/PatternHandle.h"
#include "tools/piece/SeamStepsPort.h"
#include "tools/piece/tests/PieceFixture.h"

namespace {

class SeamSteps : public PieceFixture {
 public:
  CGeoRef Tags(const std::vector<int32_t>& numbers) {
    std::vector<CGeoRef> refs;
    for (int32_t n : numbers) {
      const FPoint p{0, 0};
      refs.push_back(g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), Id(n), nullptr));
    }
    return g_geometry.MakeCompositeFromArray(refs.data(), static_cast<int16_t>(refs.size()));
  }
  std::vector<FPoint> Corners() {
    std::vector<FPoint> out;
    const CGeoRef seam = g_pieceTool.m_seamOutline;
    for (int i = 1; i <= CGeometryEngine::GetComponentCount(seam); ++i) {
      FPoint a, b;
      CGeoRef r1, r2;
      g_geometry.GetEndPoints(g_geometry.GetComponents(seam, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), &r1,
                              &r2, &a, &b);
      out.push_back(a);
    }
    return out;
  }
  static bool Has(const std::vector<FPoint>& points, float x, float y) {
    for (const FPoint& p : points)
      if (std::hypot(p.x - x, p.y - y) < 1e-3f) return true;
    return false;
  }
};

// The square drawn counter-clockwise, picked as the outline: the chain runs
// round it and the allowance of width w lies outside, corners at -w and 10 + w.
TEST_F(SeamSteps, OutlineStepAppliesTheAllowance) {
  Square();
  CSeamAllowanceSteps steps(&g_seamStepsPort);
  CGeoRef refs[20] = {};
  refs[0] = Tags({1, 2, 3, 4});
  EXPECT_EQ(steps.RunStep(C(), 11801, 1, refs).next, StepNext::kNext);
  ASSERT_EQ(g_pieceTool.m_outlineEdges.GetSize(), 4);
  const std::vector<FPoint> corners = Corners();
  ASSERT_EQ(corners.size(), 4u);
  std::string where;
  for (const FPoint& p : corners) where += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
  EXPECT_TRUE(Has(corners, -kWidth, -kWidth) && Has(corners, 10 + kWidth, 10 + kWidth)) << where;

  // The net pattern takes it back: the same outline, the other side.
  EXPECT_EQ(steps.RunStep(C(), 11817, 1, refs).next, StepNext::kNext);
  EXPECT_TRUE(Has(Corners(), kWidth, kWidth)) << "net pattern inside";
}

// A corner record handed over by the last step is built by the tool.
TEST_F(SeamSteps, CornerTablesBecomeCornerRecords) {
  Square();
  CSeamAllowanceSteps steps(&g_seamStepsPort);
  CGeoRef refs[20] = {};
  refs[0] = Tags({1, 2, 3, 4});
  ASSERT_EQ(steps.RunStep(C(), 11801, 1, refs).next, StepNext::kNext);
  int32_t element = 0;
  int side = -1;
  const float x = 10, y = 0;
  ASSERT_TRUE(g_seamStepsPort.LocateCorner(g_geometry.MakePoint(&x, &y), &element, &side));
  CornerTables tables;
  tables.side[side].push_back({element, 6, 0, 0, 0});
  g_seamStepsPort.FinishSeamAllowance(C(), tables);
  EXPECT_EQ(g_pieceTool.m_cornerEdges[side].GetSize(), 1);
  EXPECT_EQ(g_pieceTool.m_cornerTypes[side][0], 6);
}

}  // namespace
