// The parametric model's element relations and marks along chains of elements, on a
// pattern built in code.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/ElementId.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "draw/DevicePainter.h"
#include "formula/CommandContext.h"
#include "formula/ElementRelations.h"
#include "formula/ParamPatternModel.h"
#include "formula/ParametricPattern.h"
#include "formula/tests/ParamModelScene.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PieceElement.h"
#include "testkit/GeomSamples.h"
#include "testkit/InstanceSamples.h"
#include "testkit/RecordingPainter.h"

namespace {

// One piece on which the tests put lines, arcs, marks, fills and symbols by number.
class Scene : public ParamModelScene {
 public:
  void Add(int32_t number, int32_t layer, const CShape& shape) {
    data.AddPieceToLayer(a, layer);
    ASSERT_NE(data.AddElement(a, layer, number, shape), 0) << "element " << number;
  }
  void Line(int32_t number, FPoint p, FPoint q, int32_t layer = 3) {
    CShape s;
    MakeLine(s, p.x, p.y, q.x, q.y);
    Add(number, layer, s);
  }
  // A quarter circle from (cx + r, cy) to (cx, cy + r).
  void Arc(int32_t number, FPoint centre, float radius, int32_t layer = 3) {
    CShape s;
    MakeArc(s, centre.x, centre.y, radius);
    Add(number, layer, s);
  }
  // A mark on `host`, `distance` from its start (end 1) or end (end 2).
  void Mark(int32_t number, int32_t host, int16_t end, float distance, int32_t layer = 3) {
    Block rec(Mark37Rec::kSize, 0);
    RecSetI16(rec.data(), Mark37Rec::kSetMarker, 1);
    RecSetI32(rec.data(), Mark37Rec::kId1, Id(host));
    RecSetI32(rec.data(), Mark37Rec::kId2, Id(number));
    RecSetI16(rec.data(), Mark37Rec::kSide, 1);
    RecSetI16(rec.data(), Mark37Rec::kEnd, end);
    RecSetF32(rec.data(), Mark37Rec::kDistance, distance);
    const float anchor[2] = {0, 0};
    CShape s;
    ASSERT_EQ(s.SetGeometry(kGeomTwoArmMark, anchor, rec.data()), 0);
    Add(number, layer, s);
  }
  ChainMark Stored(int32_t mark) const {
    const CPieceElement* e = model.FindElement(Id(mark));
    const auto* rec = e != nullptr ? static_cast<const uint8_t*>(e->GetGeomDataPtr()) : nullptr;
    if (rec == nullptr) return {-1, -99};
    return {RecI16(rec, Mark37Rec::kEnd), RecF32(rec, Mark37Rec::kDistance)};
  }
  std::vector<int32_t> Related(int16_t type, int32_t number) {
    CIntArray list;
    list.Add(-7);  // emptied first
    EXPECT_EQ(model.CollectRelatedElements(type, Id(number), list), 0);
    return std::vector<int32_t>(list.GetData(), list.GetData() + list.GetSize());
  }

 private:
  CPoolScope m_pool{g_geometry};
};

CIntArray Chain(std::initializer_list<int32_t> numbers) {
  CIntArray c;
  for (int32_t n : numbers) c.Add(n);
  return c;
}

// The point a mark stands on along a straight host from p to q.
FPoint OnLine(FPoint p, FPoint q, ChainMark m) {
  const float length = std::hypot(q.x - p.x, q.y - p.y);
  float along = m.distance < -0.001f ? length : m.distance;
  if (m.end == 2) along = length - along;
  return {p.x + (q.x - p.x) * along / length, p.y + (q.y - p.y) * along / length};
}

TEST(ParamModelRelations, RelatedElementsByType) {
  Scene s;
  s.Line(1, {0, 0}, {10, 0});
  s.Mark(2, 1, 1, 2);
  s.Mark(3, 1, 2, 1);
  {
    CShape fill;
    MakeFill(fill, 5, 5, {20, -1});  // the line's number negated
    s.Add(4, 3, fill);
  }
  // A symbol linked to a numbered point that lies on the line.
  {
    CShape symbol;
    const Block rec = MakeSymbolRecord(1);
    const float at[2] = {5, 0};
    ASSERT_EQ(symbol.SetGeometry(kGeomSymbol, at, rec.data()), 0);
    s.Add(5, 3, symbol);
    const int32_t point = s.data.AddNumberedPoint(s.a, 3, 5, 0);
    const int32_t links[2] = {point, 0};
    ASSERT_EQ(s.data.SetElementPointLinks(s.a, 5, 1, links), 0);
  }
  s.Line(6, {0, 5}, {10, 5});
  // On another layer: a mark and a fill on the line are never listed.
  s.Mark(7, 1, 1, 4, 4);
  {
    CShape fill;
    MakeFill(fill, 5, 5, {1});
    s.Add(8, 4, fill);
  }
  // A point and a text: nothing relates to them, even a mark naming them.
  {
    CShape point;
    const float p[2] = {2, 2};
    ASSERT_EQ(point.SetGeometry(kGeomPoint, p, nullptr), 0);
    s.Add(9, 3, point);
    CShape text;
    const Block rec = MakeTextRecord("A");
    ASSERT_EQ(text.SetGeometry(kGeomText, p, rec.data()), 0);
    s.Add(10, 3, text);
  }
  s.Mark(11, 9, 1, 0);
  s.Mark(12, 10, 1, 0);

  struct Row {
    const char* name;
    int16_t type;
    int32_t element;
    std::vector<int32_t> related;
  };
  const Row rows[] = {
      {"all", 0, 1, {2, 3, 4, 5}},
      {"marks", 1, 1, {2, 3}},
      {"symbols", 2, 1, {5}},
      {"fills", 3, 1, {4}},
      {"no end mode", 4, 1, {}},
      {"nothing", 5, 1, {}},
      {"unrelated line", 0, 6, {}},
      {"point", 0, 9, {}},
      {"text", 0, 10, {}},
      {"missing", 0, 99, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(s.Related(row.type, row.element), row.related);
  }
}

TEST(ParamModelRelations, AttachEndModeAndOutlineParent) {
  Scene s;
  s.Line(1, {0, 0}, {10, 0});
  s.Mark(2, 1, 1, 2);
  // Line 3 carries an attachment link with its start mode set.
  {
    CShape line;
    MakeLine(line, 0, 5, 10, 5);
    Block link(LinkRec::kSize38, 0);
    RecSetI16(link.data(), LinkRec::kStartValue, 3);
    ASSERT_EQ(line.SetLink(kLinkAttach, link.data()), 0);
    s.Add(3, 3, line);
  }
  // Line 4 was derived from line 1: the full listing takes in the marks on its parent.
  {
    CShape line;
    MakeLine(line, 0, 1, 10, 1);
    Block link = MakeLink39();
    RecSetI32(link.data(), 0, s.Id(1));
    ASSERT_EQ(line.SetLink(kLinkOutline, link.data()), 0);
    s.Add(4, 3, line);
  }
  EXPECT_EQ(s.Related(4, 3), std::vector<int32_t>{3});
  EXPECT_EQ(s.Related(0, 3), std::vector<int32_t>{3});
  EXPECT_EQ(s.Related(1, 3), std::vector<int32_t>{});
  EXPECT_EQ(s.Related(0, 4), std::vector<int32_t>{2});
  EXPECT_EQ(s.Related(1, 4), std::vector<int32_t>{}) << "marks alone are the element's own";
}

// Two lines of 10 and 20 end to end from (0, 0), the second drawn either way, with one
// mark on the second: measured from the chain start and placed back where it was.
TEST(ParamModelRelations, MarksMeasuredAlongATenAndTwentyChain) {
  struct Row {
    const char* name;
    FPoint from, to;  // the second line
    ChainMark mark;
    float measured;
  };
  const Row rows[] = {
      {"forwards", {10, 0}, {30, 0}, {1, 3}, 13},
      {"backwards", {30, 0}, {10, 0}, {1, 3}, 27},
      {"from the end", {10, 0}, {30, 0}, {2, 5}, 25},
      {"from the end backwards", {30, 0}, {10, 0}, {2, 5}, 15},
      {"far end", {10, 0}, {30, 0}, {1, -1}, 30},
      {"far end backwards", {30, 0}, {10, 0}, {1, -1}, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    s.Line(1, {0, 0}, {10, 0});
    s.Line(2, row.from, row.to);
    s.Mark(3, 2, row.mark.end, row.mark.distance);
    const CIntArray chain = Chain({1, -2});  // the sign of an entry is ignored
    float distances[10] = {};
    ASSERT_EQ(s.model.MeasureMarksAlongChain(nullptr, chain, distances, 10, {0, 0}), 1);
    EXPECT_NEAR(distances[0], row.measured, 1e-4f);

    EXPECT_EQ(s.model.PlaceMarksAlongChain(nullptr, chain, 1, distances, {0, 0}), 1);
    const FPoint was = OnLine(row.from, row.to, row.mark), now = OnLine(row.from, row.to, s.Stored(3));
    EXPECT_NEAR(now.x, was.x, 1e-4f);
    EXPECT_NEAR(now.y, was.y, 1e-4f);
    // The mark now counts from the end the chain enters its line at.
    EXPECT_EQ(s.Stored(3).end, row.from.x == 10 ? 1 : 2);
  }
}

// Lines, an arc and a missing element: measured, placed back, measured again.
TEST(ParamModelRelations, MeasureThenPlaceLeavesEveryMarkInPlace) {
  Scene s;
  s.Line(1, {0, 0}, {10, 0});
  s.Mark(2, 1, 1, 2);
  s.Mark(3, 1, 2, -1);  // the far end: the line's start
  s.Line(4, {30, 0}, {10, 0});
  s.Mark(5, 4, 1, 3);
  s.Arc(6, {20, 0}, 10);  // from (30, 0) to (20, 10)
  s.Mark(7, 6, 2, 4);
  const float quarter = static_cast<float>(M_PI * 10 / 2);
  const CIntArray chain = Chain({1, 99, 4, 6});
  float distances[4] = {};
  const std::vector<float> expected = {2, 0, 27, 30 + quarter - 4};
  ASSERT_EQ(s.model.MeasureMarksAlongChain(nullptr, chain, distances, 4, {0, 0}), 4);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(distances[i], expected[static_cast<size_t>(i)], 2e-3f) << i;

  EXPECT_EQ(s.model.PlaceMarksAlongChain(nullptr, chain, 4, distances, {0, 0}), 4);
  float again[4] = {};
  ASSERT_EQ(s.model.MeasureMarksAlongChain(nullptr, chain, again, 4, {0, 0}), 4);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(again[i], distances[i], 1e-4f) << i;
  EXPECT_EQ(s.Stored(2).end, 1);
  EXPECT_NEAR(s.Stored(2).distance, 2, 1e-4f);
  EXPECT_EQ(s.Stored(3).end, 1);  // the far end given as the distance 0 from the start
  EXPECT_NEAR(s.Stored(3).distance, 0, 1e-4f);
  EXPECT_EQ(s.Stored(5).end, 2);  // the line is run backwards: 17 from its end
  EXPECT_NEAR(s.Stored(5).distance, 17, 1e-4f);
  EXPECT_EQ(s.Stored(7).end, 1);
  EXPECT_NEAR(s.Stored(7).distance, quarter - 4, 2e-3f);
}

TEST(ParamModelRelations, PlacingFewerThanTheMarksLeavesTheRest) {
  Scene s;
  s.Line(1, {0, 0}, {10, 0});
  s.Mark(2, 1, 1, 2);
  s.Mark(3, 1, 1, 5);
  s.Mark(4, 1, 2, 1);
  const float distances[2] = {4, 6};
  // No clamping: a distance beyond the host is stored as it is.
  const float beyond[1] = {12};
  EXPECT_EQ(s.model.PlaceMarksAlongChain(nullptr, Chain({1}), 2, distances, {0, 0}), 2);
  EXPECT_FLOAT_EQ(s.Stored(2).distance, 4);
  EXPECT_FLOAT_EQ(s.Stored(3).distance, 6);
  EXPECT_EQ(s.Stored(4).end, 2);
  EXPECT_FLOAT_EQ(s.Stored(4).distance, 1);
  EXPECT_EQ(s.model.PlaceMarksAlongChain(nullptr, Chain({1}), 1, beyond, {0, 0}), 1);
  EXPECT_FLOAT_EQ(s.Stored(2).distance, 12);
  // More distances than marks: as many as there are marks.
  const float many[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(s.model.PlaceMarksAlongChain(nullptr, Chain({1}), 5, many, {0, 0}), 3);
}

// A chain from a file may carry more marks than the caller has room for: the
// measuring stops at the room.
TEST(ParamModelRelations, MeasuringStopsAtTheRoom) {
  Scene s;
  s.Line(1, {0, 0}, {10, 0});
  s.Line(2, {10, 0}, {20, 0});
  for (int i = 0; i < 6; ++i) {
    s.Mark(10 + i, 1, 1, static_cast<float>(i));
    s.Mark(20 + i, 2, 1, static_cast<float>(i));
  }
  float distances[11];
  for (float& d : distances) d = -5;
  EXPECT_EQ(s.model.MeasureMarksAlongChain(nullptr, Chain({1, 2}), distances, 10, {0, 0}), 10);
  EXPECT_FLOAT_EQ(distances[9], 13);
  EXPECT_FLOAT_EQ(distances[10], -5);
}

TEST(ParamModelRelations, PlacedMarksAreRedrawnWhileThePieceIsShown) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    Scene s;
    s.Line(1, {0, 0}, {10, 0});
    s.Mark(2, 1, 1, 2);
    s.Mark(3, 1, 1, 4);
    s.data.GetPieceTable().SetPieceChecked(s.a, 1);
    s.data.GetPieceTable().RebuildShownList();
    if (!shown) s.data.GetPieceTable().SetPieceShown(s.a, 0);
    CRecordingPainter painter;
    CCommandContext context;
    context.SetModel(&s.model);
    context.SetPainter(&painter);
    ASSERT_EQ(IsCurrentPieceShown(&context), shown);
    const float distances[1] = {5};
    EXPECT_EQ(s.model.PlaceMarksAlongChain(&context, Chain({1}), 1, distances, {0, 0}), 1);
    if (!shown) {
      EXPECT_TRUE(painter.shapeCalls.empty());
      continue;
    }
    ASSERT_EQ(painter.shapeCalls.size(), 2u);  // the one placed mark: erased, then drawn
    EXPECT_EQ(painter.shapeCalls[0].type, kGeomTwoArmMark);
    EXPECT_EQ(painter.shapeCalls[0].mode, kDrawErase);
    EXPECT_EQ(painter.shapeCalls[1].mode, kDrawNormal);
  }
}

// An arch from (2, 10) over (4, 13) to (6, 10) as element `number`, and as element
// `partner` a polyline along the middle of its mirror image about x = 0: the smoothed
// course mirrored, less its first and last quarter.
void ArchAndMirroredMiddle(Scene& s, int32_t number, int32_t partner) {
  const float control[8] = {2, 10, 4, 13, 6, 10, 0, 0};  // the trim cell last
  const int16_t count = 3;
  CShape curve;
  ASSERT_EQ(curve.SetGeometry(kGeomSmoothCurve, control, &count), 0);
  s.Add(number, 3, curve);

  std::vector<FPoint> course(17);
  int n = 0;
  ASSERT_EQ(SmoothCurve(3, reinterpret_cast<const FPoint*>(control), 3, course.data(), &n), 0);
  ASSERT_EQ(n, 17);
  std::vector<float> middle;
  for (int i = 4; i <= 12; ++i) {
    middle.push_back(-course[static_cast<size_t>(i)].x);
    middle.push_back(course[static_cast<size_t>(i)].y);
  }
  const int16_t points = static_cast<int16_t>(middle.size() / 2);
  CShape polyline;
  ASSERT_EQ(polyline.SetGeometry(kGeomPolyline, middle.data(), &points), 0);
  s.Add(partner, 3, polyline);
}

void Point(Scene& s, int32_t number, FPoint p) {
  CShape point;
  const float at[2] = {p.x, p.y};
  ASSERT_EQ(point.SetGeometry(kGeomPoint, at, nullptr), 0);
  s.Add(number, 3, point);
}

std::vector<float> Ends(Scene& s, int32_t number) {
  CShape shape;
  if (s.model.GetElement(s.Id(number), shape) == 0) return {};
  return PointsOf(shape);
}

TEST(ParamModelRelations, MirrorPartnerFound) {
  struct Row {
    const char* name;
    int16_t type;
    int32_t axis;
    int32_t element;
    int32_t partner;
  };
  Scene s;
  s.Line(1, {0, -20}, {0, 20});  // the vertical axis x = 0
  Point(s, 2, {0, -10});         // a point axis
  s.Line(3, {1, 0}, {3, 2});
  s.Line(4, {-1, 0}, {-3, 2});  // its mirror image about x = 0
  // Only the middle of the curve's mirror image meets an element.
  ArchAndMirroredMiddle(s, 5, 6);
  // A half turn about the point (0, -10).
  s.Line(7, {1, -9}, {3, -8});
  s.Line(8, {-1, -11}, {-3, -12});
  s.Arc(9, {10, 10}, 2);
  const Row rows[] = {
      {"line about a line", 2, 1, 3, 4},
      {"and back", 2, 1, 4, 3},
      {"curve through its middle", 2, 1, 5, 6},
      {"half turn about a point", 24, 2, 7, 8},
      {"only about the horizontal line", 21, 2, 7, 0},
      {"only about the vertical line", 22, 2, 7, 0},
      {"point axis of another type", 2, 2, 7, 0},
      {"nothing at the image", 2, 1, 8, 0},
      {"arc as the axis", 2, 9, 3, 0},
      {"missing axis", 2, 99, 3, 0},
      {"missing element", 2, 1, 99, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(s.model.FindMirroredElement(row.type, row.axis, nullptr, s.Id(row.element)), row.partner);
  }
  // A second element through both mirrored ends: no single partner.
  s.Line(10, {0, -1}, {-4, 3});
  EXPECT_EQ(s.model.FindMirroredElement(2, 1, nullptr, s.Id(3)), 0);
}

TEST(ParamModelRelations, MirrorPartnerTakesTheMirroredSource) {
  struct Row {
    const char* name;
    int16_t type;
    int32_t axis;
    std::vector<float> ends;  // of the target after the update
  };
  const Row rows[] = {
      {"about the line x = 0", 2, 1, {-1, 1, -4, 3}},
      {"horizontal through (0, -10)", 21, 2, {1, -21, 4, -23}},
      {"vertical through (0, -10)", 22, 2, {-1, 1, -4, 3}},
      {"half turn about (0, -10)", 24, 2, {-1, -21, -4, -23}},
      {"point axis of another type", 2, 2, {-9, -9, -8, -8}},
      {"no axis", 2, 0, {-9, -9, -8, -8}},
      {"missing axis", 2, 99, {-9, -9, -8, -8}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    s.Line(1, {0, -20}, {0, 20});
    Point(s, 2, {0, -10});
    s.Line(3, {1, 1}, {4, 3});
    s.Line(4, {-9, -9}, {-8, -8});
    s.data.GetPieceTable().SetPieceChecked(s.a, 1);
    s.data.GetPieceTable().RebuildShownList();
    CRecordingPainter painter;
    CCommandContext context;
    context.SetModel(&s.model);
    context.SetPainter(&painter);
    EXPECT_EQ(s.model.UpdateMirroredElement(row.type, row.axis, &context, s.Id(4), s.Id(3)), 0);
    const std::vector<float> ends = Ends(s, 4);
    ASSERT_EQ(ends.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(ends[i], row.ends[i], 1e-4f) << i;
    EXPECT_EQ(Ends(s, 3), (std::vector<float>{1, 1, 4, 3})) << "the source stays";
    const bool changed = row.ends[0] != -9;
    ASSERT_EQ(painter.shapeCalls.size(), changed ? 2u : 0u);
    if (changed) {
      EXPECT_EQ(painter.shapeCalls[0].mode, kDrawErase);
      EXPECT_EQ(painter.shapeCalls[1].mode, kDrawNormal);
    }
  }
}

}  // namespace
