// Plot geometry: outline ordering, clipping shapes and polylines to a box, segment and
// polyline crossings.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/Containers.h"
#include "base/Memory.h"
#include "marker/PlotGeometry.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "pattern/ShapeList.h"
#include "testkit/GeomSamples.h"

namespace {

// Type 2 takes its two ends as four floats and no second block. A refused geometry is recorded as
// a failure, but the shape still comes back.
std::unique_ptr<CShape> Line(FPoint a, FPoint b) {
  auto shape = std::make_unique<CShape>();
  const float p[4] = {a.x, a.y, b.x, b.y};
  EXPECT_EQ(shape->SetGeometry(2, p, nullptr), 0);
  return shape;
}

// Type 8 takes the points as a flat run of x, y floats and the point count through the second
// block. The cast relies on FPoint being exactly two packed floats, and the int16_t count limits a
// list to 32767 points.
std::unique_ptr<CShape> Polyline(const std::vector<FPoint>& points) {
  auto shape = std::make_unique<CShape>();
  const int16_t n = static_cast<int16_t>(points.size());
  EXPECT_EQ(shape->SetGeometry(8, reinterpret_cast<const float*>(points.data()), &n), 0);
  return shape;
}

// Type 3 takes centre, radius, then start and end angle in degrees, counter-clockwise: (0, 0, 1,
// 0, 180) runs from (1, 0) over (0, 1) to (-1, 0).
std::unique_ptr<CShape> Arc(float cx, float cy, float r, float start, float end) {
  auto shape = std::make_unique<CShape>();
  const float p[5] = {cx, cy, r, start, end};
  EXPECT_EQ(shape->SetGeometry(3, p, nullptr), 0);
  return shape;
}

CIntArray Ids(const std::vector<int32_t>& values) {
  CIntArray ids;
  for (int32_t v : values) ids.Add(v);
  return ids;
}

std::vector<int32_t> Values(const CIntArray& ids) {
  return std::vector<int32_t>(ids.GetData(), ids.GetData() + ids.GetSize());
}

// Meant for type 8 only, because the second block is read as the int16_t point count. The
// HeapBlocks own the copies, so the points go into a vector before the blocks are released at
// return.
std::vector<FPoint> ShapePoints(const CShape& shape) {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  EXPECT_EQ(shape.CopyPoints(&type, points.out(), second.out()), 0);
  EXPECT_EQ(type, 8);
  const int16_t n = *static_cast<int16_t*>(second.get());
  return std::vector<FPoint>(reinterpret_cast<FPoint*>(points.get()), reinterpret_cast<FPoint*>(points.get()) + n);
}

// Corners of the unit square; A, B, C, D in that order run counter-clockwise.
const FPoint A{0, 0}, B{1, 0}, C{1, 1}, D{0, 1};

TEST(OrderOutlineIdsTest, ChainOrderAndOrientation) {
  struct Row {
    const char* name;
    std::vector<std::pair<FPoint, FPoint>> lines;
    std::vector<int32_t> input, expect;
    int answer;
  };
  const Row rows[] = {
      {"counter-clockwise, one element reversed",
       {{A, B}, {B, C}, {D, C}, {D, A}}, {1, 3, 2, 4}, {1, 2, -3, 4}, 0},
      {"clockwise square is read backwards",
       {{A, D}, {D, C}, {C, B}, {B, A}}, {1, 2, 3, 4}, {-4, -3, -2, -1}, 0},
      {"a gap of 0.005 closes",
       {{A, B}, {B, C}, {C, D}, {D, {0, 0.005f}}}, {1, 2, 3, 4}, {1, 2, 3, 4}, 0},
      {"a gap of 0.02 is open",
       {{A, B}, {B, C}, {C, D}, {D, {0, 0.02f}}}, {1, 2, 3, 4}, {}, 1},
      {"a stray element is left out",
       {{A, B}, {B, C}, {C, D}, {{5, 5}, {6, 6}}, {D, A}}, {1, 2, 3, 4, 5}, {1, 2, 3, 5}, 0},
      {"an entry without a shape", {{A, B}}, {1, 7}, {}, 1},
      {"empty list", {}, {}, {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CShapeGroup group;
    for (const auto& l : row.lines) group.AddShape(Line(l.first, l.second));
    // The call rewrites this array in place, so each row builds its own.
    CIntArray ids = Ids(row.input);
    CIntArray unjoined;
    EXPECT_EQ(OrderOutlineIds(group, ids, &unjoined), row.answer);
    EXPECT_EQ(Values(ids), row.expect);
    // name is a const char*, so without the std::string this would compare addresses. Only this
    // row checks the ids left over.
    if (std::string(row.name) == "a stray element is left out") {
      EXPECT_EQ(Values(unjoined), (std::vector<int32_t>{4}));
    }
  }
}

TEST(OrderOutlineIdsTest, ArcsCurvesAndTypesThatCannotOrder) {
  // A half disc: the diameter from (-1, 0) to (1, 0) and the upper half circle drawn
  // from (1, 0) to (-1, 0), given in the order arc, line.
  CShapeGroup disc;
  disc.AddShape(Arc(0, 0, 1, 0, 180));
  disc.AddShape(Line({-1, 0}, {1, 0}));
  CIntArray ids = Ids({1, 2});
  EXPECT_EQ(OrderOutlineIds(disc, ids), 0);
  EXPECT_EQ(Values(ids), (std::vector<int32_t>{1, 2}));

  // The same half disc below the diameter is clockwise when run arc-first the same way.
  CShapeGroup lower;
  // Run as given, the path is (1, 0), (0, -1), (-1, 0) and back, with a signed area of -1. Turned
  // round, the line comes first, from (1, 0) to (-1, 0), then the polyline backwards, hence {-2,
  // -1}.
  lower.AddShape(Polyline({{1, 0}, {0, -1}, {-1, 0}}));
  lower.AddShape(Line({-1, 0}, {1, 0}));
  ids = Ids({1, 2});
  EXPECT_EQ(OrderOutlineIds(lower, ids), 0);
  EXPECT_EQ(Values(ids), (std::vector<int32_t>{-2, -1}));

  CShapeGroup withPoint;
  auto point = std::make_unique<CShape>();
  const float p[2] = {0, 0};
  point->SetGeometry(1, p, nullptr);
  withPoint.AddShape(Line(A, B));
  withPoint.AddShape(std::move(point));
  ids = Ids({1, 2});
  EXPECT_EQ(OrderOutlineIds(withPoint, ids), 1);
  EXPECT_EQ(ids.GetSize(), 0);
}

TEST(ClipShapeToBoxTest, ByShapeType) {
  const float box[4] = {10, 10, 0, 0};  // any corner order
  struct Row {
    const char* name;
    std::unique_ptr<CShape> shape;
    int pieces;
    int type;  // of the first piece
  };
  // Row holds a unique_ptr, which cannot be moved out of an initializer list, so the rows are
  // pushed one at a time.
  std::vector<Row> rows;
  rows.push_back({"line inside becomes a polyline", Line({1, 1}, {9, 9}), 1, 8});
  rows.push_back({"line through the box from outside to outside", Line({-5, 5}, {15, 5}), 1, 8});
  rows.push_back({"line wholly outside", Line({-5, -5}, {-1, 20}), 0, 0});
  // Equal start and end angles count as a full turn, not as an empty arc. The circle covers 3 to 7
  // on both axes.
  rows.push_back({"full circle of sweep 0 inside", Arc(5, 5, 2, 30, 30), 1, 8});
  {
    auto point = std::make_unique<CShape>();
    // 0.0005 beyond the edge x = 10 still counts as inside, while the 0.01 of the next point does
    // not.
    const float p[2] = {10.0005f, 5};
    point->SetGeometry(1, p, nullptr);
    rows.push_back({"point on the edge is copied", std::move(point), 1, 1});
  }
  {
    auto point = std::make_unique<CShape>();
    const float p[2] = {10.01f, 5};
    point->SetGeometry(1, p, nullptr);
    rows.push_back({"point outside", std::move(point), 0, 0});
  }
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    CShapeList out;
    out.Add(Line({0, 0}, {1, 1}));  // emptied first
    ClipShapeToBox(*row.shape, box, out);
    ASSERT_EQ(out.GetSize(), row.pieces);
    if (row.pieces > 0) {
      EXPECT_EQ(out.GetAt(0)->GetType(), row.type);
    }
  }
}

TEST(ClipShapeToBoxTest, LineThroughTheBoxIsCutAtBothSides) {
  const float box[4] = {0, 0, 10, 10};
  CShapeList out;
  ClipShapeToBox(*Line({-5, 5}, {15, 5}), box, out);
  ASSERT_EQ(out.GetSize(), 1);
  const std::vector<FPoint> points = ShapePoints(*out.GetAt(0));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], (FPoint{0, 5}));
  EXPECT_EQ(points[1], (FPoint{10, 5}));
}

// A type 37 shape is kept whole or dropped, not cut. Its extent depends on the record, so the clip
// boxes are derived from GetBoundingBox instead of fixed numbers.
TEST(ClipShapeToBoxTest, MarkCopiedWholeOnlyWhenItsBoxFits) {
  CShape mark;
  const float anchor[2] = {5, 5};
  const Block record = MakeMark37Record();
  ASSERT_EQ(mark.SetGeometry(37, anchor, record.data()), 0);
  float b[4];
  ASSERT_TRUE(mark.GetBoundingBox(b));
  struct Row {
    const char* name;
    float grow;  // added to every side of the mark's own box
    int pieces;
  };
  static const Row rows[] = {
      {"box touching the mark's box", 0, 1},
      {"mark sticking out by 0.0005", -0.0005f, 1},
      {"mark sticking out by 0.01", -0.01f, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // b is min x, min y, max x, max y, so a negative grow pulls all four sides inwards and leaves
    // the mark sticking out by that much.
    const float clip[4] = {b[0] - row.grow, b[1] - row.grow, b[2] + row.grow, b[3] + row.grow};
    CShapeList out;
    ClipShapeToBox(mark, clip, out);
    ASSERT_EQ(out.GetSize(), row.pieces);
    if (row.pieces) {
      EXPECT_EQ(out.GetAt(0)->GetType(), 37);
    }
  }
}

TEST(ClipPolylineToBoxTest, ClosedPolygonRejoinsAtItsFirstPoint) {
  // Starts inside at (5, 5), leaves through the right side and comes back.
  const std::vector<FPoint> polygon = {{5, 5}, {15, 5}, {15, 8}, {5, 8}, {5, 5}};
  const float box[4] = {0, 0, 10, 10};
  CShapeList out;
  ClipPolylineToBox(polygon.data(), int(polygon.size()), box, out);
  ASSERT_EQ(out.GetSize(), 1);
  const std::vector<FPoint> points = ShapePoints(*out.GetAt(0));
  // The polygon crosses x = 10 at (10, 5) and (10, 8). Cutting alone would give (5, 5), (10, 5)
  // and (10, 8), (5, 8), (5, 5); since the polygon ends where it began, the last piece is
  // continued with the first.
  const std::vector<FPoint> expect = {{10, 8}, {5, 8}, {5, 5}, {10, 5}};
  EXPECT_EQ(points, expect);
}

TEST(ClipPolylineToBoxTest, CrossingNearTheVertexIsNotAdded) {
  // The inside vertex lies 0.02 inside the edge x = 10: the chain starts at it.
  const std::vector<FPoint> line = {{15, 5}, {9.98f, 5}, {5, 5}};
  const float box[4] = {0, 0, 10, 10};
  CShapeList out;
  ClipPolylineToBox(line.data(), 3, box, out);
  ASSERT_EQ(out.GetSize(), 1);
  const std::vector<FPoint> points = ShapePoints(*out.GetAt(0));
  // With the crossing (10, 5) added there would be three points, the first two only 0.02 apart.
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], (FPoint{9.98f, 5}));
}

TEST(SegmentBoxCrossingTest, EdgesInOrderFirstWins) {
  const float box[4] = {0, 0, 10, 10};
  struct Row {
    const char* name;
    float seg[4];
    int answer;
    FPoint at;
  };
  // Answer 0 means a crossing was found and 1 that there is none, so the point is compared only
  // for 0. The last segment stays between x = 2 and x = 8 and so reaches neither side edge.
  const Row rows[] = {
      {"bottom edge wins over the left", {-1, 1, 1, -1}, 0, {0, 0}},
      {"right edge", {5, 5, 15, 5}, 0, {10, 5}},
      {"top edge", {5, 5, 5, 15}, 0, {5, 10}},
      {"no crossing inside", {2, 2, 8, 8}, 1, {0, 0}},
      {"lying on the bottom edge: parallel edges are skipped", {2, 0, 8, 0}, 1, {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FPoint at{0, 0};
    EXPECT_EQ(SegmentBoxCrossing(box, row.seg, &at), row.answer);
    if (row.answer == 0) {
      EXPECT_NEAR(at.x, row.at.x, 1e-5);
      EXPECT_NEAR(at.y, row.at.y, 1e-5);
    }
  }
}

TEST(CountPolylineCrossingsTest, CountsEveryPairIncludingSharedVertices) {
  const std::vector<FPoint> zig = {{0, 0}, {10, 10}, {20, 0}};
  const std::vector<FPoint> flat = {{-5, 5}, {25, 5}};
  // The caller supplies the room: 2 segments against 1 make at most 2 crossings.
  std::vector<FPoint> out(2);
  int32_t count = -1;
  EXPECT_EQ(CountPolylineCrossings(zig.data(), 3, flat.data(), 2, out.data(), &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(out[0].x, 5, 1e-4);
  EXPECT_NEAR(out[1].x, 15, 1e-4);

  // A line through the shared vertex (10, 10) counts at both segments.
  const std::vector<FPoint> high = {{-5, 10}, {25, 10}};
  EXPECT_EQ(CountPolylineCrossings(zig.data(), 3, high.data(), 2, out.data(), &count), 0);
  EXPECT_EQ(count, 2);
  const std::vector<FPoint> away = {{-5, 50}, {25, 50}};
  // count still holds 2 from the call before, so a 0 shows that it is set anew and not added to.
  CountPolylineCrossings(zig.data(), 3, away.data(), 2, out.data(), &count);
  EXPECT_EQ(count, 0);
}

}  // namespace
