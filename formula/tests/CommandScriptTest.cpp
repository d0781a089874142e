// The command script's shape records: replacing, bounds, lengths, nearest vertex and
// the vertex edits of a curve.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/Memory.h"
#include "formula/CommandScript.h"
#include "geometry/GeometryEngine.h"

namespace {

TEST(CommandScriptTest, SetShapeKeepsOneRecordWithinItsBuffers) {
  CCommandScript s;
  const FPoint line[2] = {{0, 0}, {3, 4}};
  const FPoint poly[3] = {{0, 0}, {1, 0}, {1, 1}};
  EXPECT_EQ(s.SetShape(kGeomLine, 0, line), 0);
  EXPECT_EQ(s.SetShape(kGeomPolyline, 3, poly), 0);
  ASSERT_EQ(s.GetShapeCount(), 1);
  EXPECT_EQ(s.GetShape(0)->kind, kGeomPolyline);
  EXPECT_EQ(s.GetShape(0)->presentCount, 3);
  EXPECT_EQ(s.GetShape(0)->initial[2], (FPoint{1, 1}));
  // A kind without points: one empty record, answered 1.
  EXPECT_EQ(s.SetShape(32, 0, nullptr), 1);
  ASSERT_EQ(s.GetShapeCount(), 1);
  EXPECT_EQ(s.GetShape(0)->presentCount, 0);
  // More points than a record holds are refused (a curve needs one more for its trim).
  std::vector<FPoint> many(FeedbackShape::kRoom + 1);
  EXPECT_EQ(s.SetShape(kGeomPolyline, FeedbackShape::kRoom, many.data()), 0);
  EXPECT_EQ(s.SetShape(kGeomSmoothCurve, FeedbackShape::kRoom, many.data()), 1);
  EXPECT_EQ(s.GetShape(0)->presentCount, 0);
  EXPECT_EQ(s.SetShape(kGeomPolyline, -1, many.data()), 1);
  // Stored curves have the same bound.
  ASSERT_EQ(s.SetShape(kGeomPolyline, 3, poly), 0);
  EXPECT_EQ(s.StoreCurve(0, kGeomSmoothCurve, FeedbackShape::kRoom, many.data()), 1);
  EXPECT_EQ(s.StoreCurve(1, kGeomSmoothCurve, 2, many.data()), 1);
  const FPoint curve[3] = {{0, 0}, {3, 4}, {0, 0}};  // two control points and the trim cell
  EXPECT_EQ(s.StoreCurve(0, kGeomSmoothCurve, 2, curve), 0);
  int16_t kind = 0, count = 0;
  FPoint* copy = nullptr;
  ASSERT_EQ(s.CopyStoredCurve(0, &kind, &count, &copy), 0);
  EXPECT_EQ(kind, kGeomSmoothCurve);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(copy[1], (FPoint{3, 4}));
  FreeMem(copy);
  s.FreeShapes();
  EXPECT_EQ(s.GetShapeCount(), 0);
  EXPECT_EQ(s.GetShapeLength(0), 0);
}

TEST(CommandScriptTest, ShapeLengthsByKind) {
  struct Row {
    const char* name;
    int16_t kind, count;
    std::vector<FPoint> points;
    float length;
  } rows[] = {
      {"line", kGeomLine, 2, {{0, 0}, {3, 4}}, 5},
      {"polyline", kGeomPolyline, 3, {{0, 0}, {3, 4}, {3, 10}}, 11},
      {"quarter arc", kGeomArc, 3, {{0, 0}, {2, 0}, {90, 0}}, static_cast<float>(M_PI)},
      {"arc over zero degrees", kGeomArc, 3, {{0, 0}, {1, 270}, {90, 0}}, static_cast<float>(M_PI)},
      {"full circle", kGeomArc, 3, {{0, 0}, {1, 45}, {45, 0}}, static_cast<float>(2 * M_PI)},
      {"straight curve", kGeomSmoothCurve, 3, {{0, 0}, {5, 0}, {10, 0}, {0, 0}}, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CCommandScript s;
    s.SetShape(row.kind, row.count, row.points.data());
    EXPECT_NEAR(s.GetShapeLength(0), row.length, 1e-3);
  }
}

TEST(CommandScriptTest, NearestVertexTakesTheFirstOfEquals) {
  CPoolScope pool(g_geometry);
  CCommandScript s;
  FPoint none{1, 1};
  EXPECT_TRUE(s.FindNearestVertex(0, &none).IsEmpty());
  const FPoint poly[3] = {{0, 0}, {2, 0}, {4, 0}};
  s.SetShape(kGeomPolyline, 3, poly);
  FPoint p{1, 1};  // as near to (0, 0) as to (2, 0)
  const CGeoRef r = s.FindNearestVertex(0, &p);
  EXPECT_EQ(s.GetShape(0)->selectedVertex, 1);
  EXPECT_EQ(p, (FPoint{0, 0}));
  EXPECT_EQ(g_geometry.PointOf(r), (FPoint{0, 0}));
  p = FPoint{3.9f, 2};
  s.FindNearestVertex(0, &p);
  EXPECT_EQ(s.GetShape(0)->selectedVertex, 3);
}

TEST(CommandScriptTest, VertexEditsOfACurve) {
  CCommandScript s;
  const FPoint three[4] = {{0, 0}, {10, 0}, {20, 0}, {0, 0}};
  s.SetShape(kGeomSmoothCurve, 3, three);
  s.DeleteVertex(FPoint{5, 1});  // three control points: nothing goes
  EXPECT_EQ(s.GetShape(0)->presentCount, 3);

  s.InsertVertex(FPoint{5, 1});  // between the first and the second
  ASSERT_EQ(s.GetShape(0)->presentCount, 4);
  EXPECT_EQ(s.GetShape(0)->present[1], (FPoint{5, 1}));
  EXPECT_EQ(s.GetShape(0)->present[2], (FPoint{10, 0}));
  EXPECT_EQ(s.GetShape(0)->present[4], (FPoint{0, 0}));  // the trim cell moved along
  s.InsertVertex(FPoint{25, 0});  // beyond the last control point: nothing
  EXPECT_EQ(s.GetShape(0)->presentCount, 4);

  // Near the start the first control point would be nearer, but it never goes.
  s.DeleteVertex(FPoint{1, 0});
  ASSERT_EQ(s.GetShape(0)->presentCount, 3);
  EXPECT_EQ(s.GetShape(0)->present[0], (FPoint{0, 0}));
  EXPECT_EQ(s.GetShape(0)->present[1], (FPoint{10, 0}));
  // With four again, a point near the third goes.
  s.InsertVertex(FPoint{15, 1});
  ASSERT_EQ(s.GetShape(0)->presentCount, 4);
  s.DeleteVertex(FPoint{14.5f, 1});
  ASSERT_EQ(s.GetShape(0)->presentCount, 3);
  EXPECT_EQ(s.GetShape(0)->present[2], (FPoint{20, 0}));
}

TEST(CommandScriptTest, InputPointsStopAtTheirBuffer) {
  CCommandScript s;
  for (int i = 0; i < CCommandScript::kInputRoom; ++i) ASSERT_TRUE(s.AddInputPoint(FPoint{1, 1}));
  EXPECT_FALSE(s.AddInputPoint(FPoint{2, 2}));
  EXPECT_EQ(s.m_inputCount, CCommandScript::kInputRoom);
  s.Reset();
  EXPECT_EQ(s.m_inputCount, 0);
}

}  // namespace
