// Piece outlines: the outline point list of a chain of shapes (order, reversal,
// collinear merge, point limit), the outline detected in a group, and both outlines
// of a piece's group.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "pattern/PieceOutline.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

namespace {

using Points = std::vector<FPoint>;

std::unique_ptr<CShape> MakeShape(int16_t type, std::vector<float> floats, int16_t count) {
  auto s = std::make_unique<CShape>();
  EXPECT_EQ(s->SetGeometry(type, floats.data(), &count), 0);
  return s;
}
std::unique_ptr<CShape> Line(float x1, float y1, float x2, float y2) {
  return MakeShape(kGeomLine, {x1, y1, x2, y2}, 2);
}
std::unique_ptr<CShape> Arc(float cx, float cy, float r, float a0, float a1) {
  return MakeShape(kGeomArc, {cx, cy, r, a0, a1}, 1);
}
std::unique_ptr<CShape> Polyline(const Points& p) {
  std::vector<float> f;
  for (const FPoint& q : p) f.insert(f.end(), {q.x, q.y});
  return MakeShape(kGeomPolyline, f, int16_t(p.size()));
}
std::unique_ptr<CShape> Curve(const Points& p) {
  std::vector<float> f;
  for (const FPoint& q : p) f.insert(f.end(), {q.x, q.y});
  f.insert(f.end(), {0, 0});  // untrimmed
  return MakeShape(kGeomSmoothCurve, f, int16_t(p.size()));
}
std::unique_ptr<CShape> Text() {
  std::vector<uint8_t> rec(TextRec::kSize, 0);
  RecSetF32(rec.data(), TextRec::kHeight, 1.0f);
  std::memcpy(rec.data() + TextRec::kText, "A", 1);
  auto s = std::make_unique<CShape>();
  const float anchor[] = {1, 1};
  EXPECT_EQ(s->SetGeometry(kGeomText, anchor, rec.data()), 0);
  return s;
}

Points ToPoints(const CPointArray& a) { return Points(a.GetData(), a.GetData() + a.GetSize()); }

float Area(const CPointArray& a, int* orientation) {
  float area = 0;
  CalcPolygonArea(a.GetData(), a.GetSize(), &area, orientation);
  return area;
}

const Points kSquareCcw = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

// A group taking ownership of the shapes, in order (positions from 1).
void Fill(CShapeGroup& g, std::vector<std::unique_ptr<CShape>> shapes) {
  for (auto& s : shapes) g.AddShape(std::move(s));
}
CIntArray Ids(std::vector<int32_t> v) {
  CIntArray a;
  a.SetData(int(v.size()), v.data());
  return a;
}
std::vector<int32_t> IdList(const CShapeGroup& g, int which) {
  CIntArray a;
  g.GetIdList(which, a);
  return std::vector<int32_t>(a.GetData(), a.GetData() + a.GetSize());
}

}  // namespace

TEST(BuildOutlinePoints, ChainsMergesAndRunsCounterClockwise) {
  struct Row {
    const char* name;
    std::vector<std::unique_ptr<CShape>> shapes;
    std::vector<int32_t> numbers;
    Points want;
  };
  std::vector<Row> rows;
  {
    Row r{"square drawn clockwise", {}, {1, 2, 3, 4}, kSquareCcw};
    r.shapes.push_back(Line(0, 0, 0, 10));
    r.shapes.push_back(Line(0, 10, 10, 10));
    r.shapes.push_back(Line(10, 10, 10, 0));
    r.shapes.push_back(Line(10, 0, 0, 0));
    rows.push_back(std::move(r));
  }
  {
    Row r{"square with two sides taken backwards", {}, {1, -2, 3, -4}, kSquareCcw};
    r.shapes.push_back(Line(0, 0, 10, 0));
    r.shapes.push_back(Line(10, 10, 10, 0));
    r.shapes.push_back(Line(10, 10, 0, 10));
    r.shapes.push_back(Line(0, 0, 0, 10));
    rows.push_back(std::move(r));
  }
  {
    // The kink of 0.02 merges; the one of 0.05 stays; the closed polyline's start in
    // the middle of the left side merges into the ring.
    Row r{"near-collinear points", {}, {1},
          {{0, 0}, {4, 0}, {5, 0.05f}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}};
    r.shapes.push_back(Polyline({{0, 5}, {0, 0}, {2, 0.02f}, {4, 0}, {5, 0.05f}, {10, 0}, {10, 10},
                                 {0, 10}, {0, 5}}));
    rows.push_back(std::move(r));
  }
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<const CShape*> shapes;
    for (const auto& s : r.shapes) shapes.push_back(s.get());
    CPointArray out;
    ASSERT_EQ(BuildOutlinePoints(shapes.data(), r.numbers.data(), int(shapes.size()), &out, -1), 0);
    EXPECT_EQ(ToPoints(out), r.want);
  }
}

TEST(BuildOutlinePoints, ArcsAndCurvesGiveTheirCourse) {
  // Half a circle of radius 5 (15 points: one per centimetre) closed by its diameter.
  auto arc = Arc(0, 0, 5, 0, 180);
  auto diameter = Line(-5, 0, 5, 0);
  const CShape* shapes[] = {arc.get(), diameter.get()};
  const int32_t numbers[] = {1, 2};
  CPointArray out;
  ASSERT_EQ(BuildOutlinePoints(shapes, numbers, 2, &out, 0), 0);
  ASSERT_EQ(out.GetSize(), 16);
  for (int k = 0; k < 15; ++k) EXPECT_NEAR(std::hypot(out[k].x, out[k].y), 5, 1e-4) << k;
  int orientation = 0;
  EXPECT_NEAR(Area(out, &orientation), 39.27, 0.5);  // close to pi x 25 / 2
  EXPECT_EQ(orientation, 1);

  // A curve bulging above the top side, walked clockwise: the whole course is kept and
  // the list turned round.
  auto left = Line(0, 0, 0, 10), top = Curve({{0, 10}, {5, 12}, {10, 10}}), right = Line(10, 10, 10, 0),
       bottom = Line(10, 0, 0, 0);
  const CShape* piece[] = {left.get(), top.get(), right.get(), bottom.get()};
  const int32_t order[] = {1, 2, 3, 4};
  ASSERT_EQ(BuildOutlinePoints(piece, order, 4, &out, -1), 0);
  const float area = Area(out, &orientation);
  EXPECT_EQ(orientation, 1);
  EXPECT_GT(area, 110);  // beyond the polygon through the control points
  EXPECT_LT(area, 115);
  EXPECT_GT(out.GetSize(), 10);
}

TEST(BuildOutlinePoints, PointLimitWidensTheMerge) {
  auto circle = Arc(0, 0, 20, 0, 0);  // equal angles: the full circle, 45 points
  const CShape* shapes[] = {circle.get()};
  const int32_t numbers[] = {1};
  CPointArray all, limited, fewest;
  ASSERT_EQ(BuildOutlinePoints(shapes, numbers, 1, &all, 0), 0);
  EXPECT_EQ(all.GetSize(), 45);  // the first and last point coincide
  ASSERT_EQ(BuildOutlinePoints(shapes, numbers, 1, &limited, 20), 0);
  EXPECT_LT(limited.GetSize(), 20);
  EXPECT_GE(limited.GetSize(), 10);
  for (int k = 0; k < limited.GetSize(); ++k)
    EXPECT_NEAR(std::hypot(limited[k].x, limited[k].y), 20, 1e-3) << k;
  // A limit no ring can meet ends, still with a ring.
  ASSERT_EQ(BuildOutlinePoints(shapes, numbers, 1, &fewest, 1), 0);
  EXPECT_GE(fewest.GetSize(), 4);
  EXPECT_LE(fewest.GetSize(), limited.GetSize());
}

TEST(BuildOutlinePoints, RefusesUnusableEntries) {
  auto line = Line(0, 0, 1, 0), text = Text();
  struct Row { const char* name; const CShape* shape; int32_t number; };
  const Row rows[] = {
      {"number 0", line.get(), 0},
      {"missing shape", nullptr, 1},
      {"shape without outline points", text.get(), 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CPointArray out;
    out.Add(7, 7);
    EXPECT_EQ(BuildOutlinePoints(&r.shape, &r.number, 1, &out, 0), 1);
    EXPECT_EQ(out.GetSize(), 0);
  }
}

TEST(DetectPieceOutline, ChainsTheGroupIntoIdList2) {
  CShapeGroup g;
  std::vector<std::unique_ptr<CShape>> shapes;
  shapes.push_back(Text());
  shapes.push_back(Line(10, 0, 10, 10));    // 2 right
  shapes.push_back(Line(10, 0, 15, -5));    // 3 dangling from a corner
  shapes.push_back(Line(0, 10, 10, 10));    // 4 top, drawn left to right
  shapes.push_back(Line(0, 0, 10, 0));      // 5 bottom
  shapes.push_back(Line(0, 10, 0, 0));      // 6 left
  Fill(g, std::move(shapes));
  g.SetIdList(2, Ids({99}));
  ASSERT_EQ(DetectPieceOutline(g), 0);
  EXPECT_EQ(IdList(g, 2), (std::vector<int32_t>{5, 2, -4, 6}));
  EXPECT_TRUE(IdList(g, 1).empty());

  // An open chain finds nothing and leaves the list alone.
  CShapeGroup open;
  std::vector<std::unique_ptr<CShape>> three;
  three.push_back(Line(0, 0, 10, 0));
  three.push_back(Line(10, 0, 10, 10));
  three.push_back(Line(10, 10, 0, 10));
  Fill(open, std::move(three));
  open.SetIdList(2, Ids({3}));
  EXPECT_EQ(DetectPieceOutline(open), 1);
  EXPECT_EQ(IdList(open, 2), (std::vector<int32_t>{3}));
}

TEST(ChainPlotShapes, ChainsLinesAndArcsByShapeNumber) {
  // A 10 x 10 square whose top is a half circle from (10, 10) to (0, 10), with a text
  // and a dangling line among the shapes.
  std::vector<std::unique_ptr<CShape>> owned;
  owned.push_back(Text());                   // 1
  owned.push_back(Line(0, 0, 10, 0));        // 2 bottom
  owned.push_back(Arc(5, 10, 5, 0, 180));    // 3 top, (10, 10) to (0, 10)
  owned.push_back(Line(10, 0, 15, -5));      // 4 dangling
  owned.push_back(Line(0, 0, 0, 10));        // 5 left, drawn upwards
  owned.push_back(Line(10, 0, 10, 10));      // 6 right
  CShapeRefList shapes;
  for (auto& s : owned) shapes.AddUnique(s.get());
  CIntArray out;
  ASSERT_EQ(ChainPlotShapes(shapes, out), 0);
  EXPECT_EQ(std::vector<int32_t>(out.GetData(), out.GetData() + out.GetSize()),
            (std::vector<int32_t>{2, 6, 3, -5}));

  // Without the left side nothing closes.
  CShapeRefList open;
  for (int i : {1, 2, 3}) open.AddUnique(owned[i].get());
  EXPECT_EQ(ChainPlotShapes(open, out), 1);
}

TEST(BuildPieceOutlines, BuildsBothListsOrDetectsTheSeamLine) {
  auto squareGroup = [](CShapeGroup& g) {
    std::vector<std::unique_ptr<CShape>> s;
    s.push_back(Line(0, 0, 10, 0));
    s.push_back(Line(10, 0, 10, 10));
    s.push_back(Line(10, 10, 0, 10));
    s.push_back(Line(0, 10, 0, 0));
    s.push_back(Polyline({{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}}));
    Fill(g, std::move(s));
  };
  struct Row {
    const char* name;
    std::vector<int32_t> ids1, ids2;
    int force;
    int result;
    Points list1, list2;
    std::vector<int32_t> ids2After;
    float areas[2];
  };
  const Points seam = {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}};
  const std::vector<Row> rows = {
      {"both lists given", {1, 2, 3, 4}, {5}, 0, 0, kSquareCcw, seam, {5}, {144, 100}},
      {"net line only", {1, 2, 3, 4}, {}, 0, 0, kSquareCcw, {}, {}, {0, 100}},
      {"nothing named and no force", {}, {}, 0, 1, {}, {}, {}, {0, 0}},
      {"forced: the outline is detected", {}, {}, 1, 0, {}, seam, {5}, {144, 0}},
      {"net line naming a missing shape", {1, 2, 9, 4}, {}, 0, 0, {}, seam, {5}, {144, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CShapeGroup g;
    squareGroup(g);
    g.SetIdList(1, Ids(r.ids1));
    g.SetIdList(2, Ids(r.ids2));
    CPointArray list1, list2;
    float areas[2] = {-1, -1};
    ASSERT_EQ(BuildPieceOutlines(g, &list2, &list1, -1, r.force, areas), r.result);
    if (r.result != 0) continue;
    EXPECT_EQ(ToPoints(list1), r.list1);
    EXPECT_EQ(ToPoints(list2), r.list2);
    EXPECT_EQ(IdList(g, 2), r.ids2After);
    EXPECT_NEAR(areas[0], r.areas[0], 1e-3);
    EXPECT_NEAR(areas[1], r.areas[1], 1e-3);
  }

  // A named outline that cannot be built fails the call.
  CShapeGroup g;
  squareGroup(g);
  g.AddShape(Text());
  g.SetIdList(1, Ids({1, 2, 6, 4}));
  CPointArray list1, list2;
  EXPECT_EQ(BuildPieceOutlines(g, &list2, &list1, -1, 0, nullptr), 1);
}
