// Replacing an element keeps the marks that stand on it; a mark's tip follows its host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "control/CommandTool.h"
#include "control/ToolGeometry.h"
#include "control/tests/ControllerFixture.h"
#include "pattern/PatternHandle.h"
#include "pattern/ShapeList.h"
#include "testkit/GeomSamples.h"
#include "testkit/InstanceSamples.h"

namespace {

constexpr int32_t kLine = 1;

class ElementReplaceTest : public ControllerFixture {
 protected:
  ElementReplaceTest() {
    driver = std::make_unique<CCommandDriver>(data, table);
    m_savedSize = g_drawState.GetCurrentSize();
    g_drawState.SetCurrentSize(static_cast<int16_t>(s));
    data.Place(kLine, s, 1, *LineGeom(0, 0, 10, 0));
  }
  ~ElementReplaceTest() override { g_drawState.SetCurrentSize(m_savedSize); }

  // A mark on the host at (x, y), measured from `end` at `position`.
  void PlaceMark(int32_t number, float x, float y, int32_t host, int16_t end, float position, int16_t side = 1,
                 int16_t mode = 1) {
    CShape shape;
    MakeMark37(shape, x, y, PackElementId(host, s, 0), PackElementId(number, s, 0));
    MarkRecord rec(shape);
    RecSetI16(rec.bytes.data(), Mark37Rec::kSetMarker, 1);
    RecSetI16(rec.bytes.data(), Mark37Rec::kMode, mode);
    RecSetI16(rec.bytes.data(), Mark37Rec::kSide, side);
    RecSetI16(rec.bytes.data(), Mark37Rec::kEnd, end);
    RecSetF32(rec.bytes.data(), Mark37Rec::kDistance, position);
    const float p[2] = {x, y};
    ASSERT_EQ(shape.SetGeometry(kGeomTwoArmMark, p, rec.bytes.data()), 0);
    data.Place(number, s, 1, shape);
  }
  struct MarkRecord {
    explicit MarkRecord(const CShape& shape) {
      int16_t type = 0;
      void* block = nullptr;
      if (shape.GetGeomData(&type, &block) == 0 && block != nullptr)
        bytes.assign(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + Mark37Rec::kSize);
      FreeMem(block);
      if (bytes.empty()) bytes.resize(Mark37Rec::kSize);
    }
    std::vector<uint8_t> bytes;
  };
  // The record of mark `number`; empty when it is gone.
  std::vector<uint8_t> Mark(int32_t number) {
    CShape shape;
    if (Controller().GetModel()->GetElement(PackElementId(number, s, 0), shape) == 0) return {};
    return MarkRecord(shape).bytes;
  }
  CGeoRef Tag(int32_t number, FPoint p = {}) {
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), PackElementId(number, s, 0), nullptr);
  }
  CGeoRef Tags(std::initializer_list<int32_t> numbers) {
    std::vector<CGeoRef> list;
    for (int32_t n : numbers) list.push_back(Tag(n));
    return g_geometry.MakeCompositeFromArray(list.data(), static_cast<int16_t>(list.size()));
  }
  std::pair<FPoint, FPoint> Ends(int32_t number) {
    CShape shape;
    Controller().GetModel()->GetElement(PackElementId(number, s, 0), shape);
    float p[4] = {};
    shape.GetPoints(p);
    return {{p[0], p[1]}, {p[2], p[3]}};
  }
  CGeoRef Line(float x1, float y1, float x2, float y2) { return g_geometry.MakeLineXY(&x1, &y1, &x2, &y2); }
  std::vector<int32_t> Ids(CGeoRef result) {
    std::vector<int32_t> ids;
    for (uint16_t i = 1; i <= CGeometryEngine::GetComponentCount(result); ++i) {
      CPatternData* owner = nullptr;
      int32_t id = 0;
      g_geometry.GetTagPoint(g_geometry.GetComponents(result, i, i), &owner, &id);
      ids.push_back(id);
    }
    return ids;
  }

  CPoolScope scope{g_geometry};
  CCommandTool tool;

 private:
  int16_t m_savedSize = 0;
};

TEST_F(ElementReplaceTest, MarksFollowThePieceTheyLieOn) {
  for (int16_t mode : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    if (mode == 2) {
      // A fresh line and marks for the second round.
      data.Place(kLine + 100, s, 1, *LineGeom(0, 0, 10, 0));
    }
    const int32_t host = mode == 1 ? kLine : kLine + 100;
    const int32_t base = mode * 10;
    PlaceMark(base + 1, 3, 0, host, 1, 3);       // on the first part, from the start
    PlaceMark(base + 2, 8, 0, host, 2, 2);       // on the second part, from the end
    PlaceMark(base + 3, 5, 0, host, 1, 5);       // in the gap: no part reaches it
    PlaceMark(base + 4, 10, 0, host, 2, -1);     // the far end
    // Both parts reach beyond the old ends, so the positions change.
    const CGeoRef parts[2] = {Line(-2, 0, 4, 0), Line(6, 0, 12, 0)};
    const CGeoRef result = tool.ReplaceElement(Controller(), mode, PackElementId(host, s, 0),
                                               g_geometry.MakeCompositeFromArray(parts, 2));
    const std::vector<int32_t> ids = Ids(result);
    ASSERT_EQ(ids.size(), 2u);
    CShape gone;
    EXPECT_EQ(Controller().GetModel()->GetElement(PackElementId(host, s, 0), gone), 0);

    const struct {
      int32_t number;
      int piece;        // 0 or 1: the part it moved to
      float position;
    } moved[] = {{base + 1, 0, 5}, {base + 2, 1, 4}, {base + 4, 1, -1}};
    for (const auto& r : moved) {
      SCOPED_TRACE(testing::Message() << "mark " << r.number);
      const std::vector<uint8_t> rec = Mark(r.number);
      ASSERT_FALSE(rec.empty());
      EXPECT_EQ(RecI32(rec.data(), Mark37Rec::kId1), ids[size_t(r.piece)]);
      EXPECT_NEAR(RecF32(rec.data(), Mark37Rec::kDistance), r.position, 1e-4);
    }
    const std::vector<uint8_t> unreached = Mark(base + 3);
    if (mode == 2) {
      EXPECT_TRUE(unreached.empty());
    } else {
      ASSERT_FALSE(unreached.empty());
      EXPECT_EQ(RecI32(unreached.data(), Mark37Rec::kId1), PackElementId(host, s, 0));
    }
  }
}

TEST_F(ElementReplaceTest, AMissingElementChangesNothing) {
  const std::string before = PatternStreamBytes(data);
  EXPECT_TRUE(tool.ReplaceElement(Controller(), 2, PackElementId(77, s, 0), Line(0, 0, 1, 0)).IsEmpty());
  EXPECT_TRUE(PatternStreamBytes(data) == before);
}

TEST_F(ElementReplaceTest, RecomputedTipBySide) {
  data.Place(2, s, 1, *LineGeom(0, 0, 0, 10));  // a line running up
  const struct {
    const char* name;
    int32_t host;
    int16_t side, mode;
    float x, y;  // the tip offset stored
  } rows[] = {
      {"left of a line along x", kLine, 1, 1, 0, 2},
      {"right of it", kLine, -1, 1, 0, -2},
      {"along it: the anchor's own foot", kLine, 0, 1, 0, 0},
      {"left of a line running up", 2, 1, 1, -2, 0},
      {"mode 2 keeps the anchor's y", 2, 1, 2, -2, 0},
      {"mode 3 keeps the anchor's x", kLine, 1, 3, 0, 2},
  };
  int32_t number = 30;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ++number;
    const FPoint anchor = r.host == kLine ? FPoint{4, 0} : FPoint{0, 4};
    PlaceMark(number, anchor.x, anchor.y, r.host, 1, 4, r.side, r.mode);
    std::vector<uint8_t> rec = Mark(number);
    RecSetF32(rec.data(), Mark37Rec::kV1, 99);  // a stale tip
    RecSetF32(rec.data(), Mark37Rec::kV1 + 4, 99);
    EXPECT_EQ(tool.RecomputeMark(Controller(), 0, anchor, rec.data()), 0);
    EXPECT_NEAR(RecF32(rec.data(), Mark37Rec::kV1), r.x, 1e-4);
    EXPECT_NEAR(RecF32(rec.data(), Mark37Rec::kV1 + 4), r.y, 1e-4);
    // The stroke starts at the anchor and runs by the tip offset.
    EXPECT_FLOAT_EQ(RecF32(rec.data(), Mark37Rec::kP2), anchor.x);
    EXPECT_NEAR(RecF32(rec.data(), Mark37Rec::kV2 + 4), r.y, 1e-4);
  }
}

TEST_F(ElementReplaceTest, RecomputeWithoutItsHostChangesNothing) {
  PlaceMark(40, 4, 0, 55, 1, 4);  // host 55 does not exist
  std::vector<uint8_t> rec = Mark(40);
  const std::vector<uint8_t> before = rec;
  EXPECT_EQ(tool.RecomputeMark(Controller(), 0, {4, 0}, rec.data()), 0);
  EXPECT_EQ(rec, before);
}

TEST_F(ElementReplaceTest, CopiedMarksFollowTheCopiesOfTheirHosts) {
  PlaceMark(11, 4, 0, kLine, 1, 4);
  data.Place(3, s, 1, *LineGeom(0, 5, 10, 5));  // the copy of the line
  PlaceMark(13, 3, 5, kLine, 2, 99);            // the copy of mark 11, still on the original
  PlaceMark(14, 6, 5, 55, 1, 1);                // a copy whose host was not copied
  tool.RetargetCopiedMarks(Controller(), Tags({kLine, 11, 12}), Tags({3, 13, 14}));
  const std::vector<uint8_t> moved = Mark(13);
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(RecI32(moved.data(), Mark37Rec::kId1), PackElementId(3, s, 0));
  EXPECT_EQ(RecI32(moved.data(), Mark37Rec::kId2), PackElementId(13, s, 0));
  EXPECT_NEAR(RecF32(moved.data(), Mark37Rec::kDistance), 7, 1e-4);  // from the end
  EXPECT_TRUE(Mark(14).empty());
  // The original mark is left alone.
  EXPECT_EQ(RecI32(Mark(11).data(), Mark37Rec::kId1), PackElementId(kLine, s, 0));
}

TEST_F(ElementReplaceTest, CornerOfTwoLines) {
  data.Place(2, s, 1, *LineGeom(12, 5, 12, 1));  // runs down toward the first line, short of it
  data.Place(4, s, 1, *LineGeom(0, 3, 10, 3));   // parallel to the first
  {
    SCOPED_TRACE("parallel lines");
    const std::string before = PatternStreamBytes(data);
    CGeoRef a = Tag(kLine), b = Tag(4);
    tool.MakeCorner(Controller(), &a, &b);
    EXPECT_TRUE(PatternStreamBytes(data) == before);
  }
  SCOPED_TRACE("meeting when extended");
  CGeoRef a = Tag(kLine), b = Tag(2);
  tool.MakeCorner(Controller(), &a, &b);
  CPatternData* owner = nullptr;
  int32_t idA = 0, idB = 0;
  g_geometry.GetTagPoint(a, &owner, &idA);
  g_geometry.GetTagPoint(b, &owner, &idB);
  ASSERT_NE(idA, 0);
  ASSERT_NE(idB, 0);
  EXPECT_NE(GetElementIdNumber(idA), kLine);  // replaced by new elements
  const auto ea = Ends(GetElementIdNumber(idA));
  const auto eb = Ends(GetElementIdNumber(idB));
  EXPECT_NEAR(ea.first.x, 0, 1e-4);   // the first keeps its start and reaches (12, 0)
  EXPECT_NEAR(ea.second.x, 12, 1e-4);
  EXPECT_NEAR(eb.first.y, 5, 1e-4);   // the second keeps its start and comes down to it
  EXPECT_NEAR(eb.second.x, 12, 1e-4);
  EXPECT_NEAR(eb.second.y, 0, 1e-4);
}

TEST_F(ElementReplaceTest, LengthLinkOfTwoLengths) {
  const int16_t savedUnit = g_unitSetting.GetUnit();
  g_unitSetting.SetUnit(kUnitCM);
  constexpr int32_t kLinked = 5;
  {
    std::unique_ptr<CShapeGeom> geom = LineGeom(0, 0, 10, 0);
    std::vector<uint8_t> link(LinkRec::kSize38, 0);
    ASSERT_EQ(geom->SetLink(kLinkAttach, link.data()), 0);
    data.Place(kLinked, s, 1, *geom);
  }
  const struct {
    const char* name;
    float px;
    float atStart, atEnd;
  } rows[] = {
      {"point near the end", 9, 5, 3},
      {"point near the start", 1, 3, 5},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const char text[] = "3/5";
    const CGeoRef t = g_geometry.MakeText(text, 3);
    EXPECT_EQ(tool.SetLengthLink(Controller(), PackElementId(kLinked, s, 0), t, g_geometry.MakePoint(&r.px, &r.px)), 0);
    CShape shape;
    ASSERT_NE(Controller().GetModel()->GetElement(PackElementId(kLinked, s, 0), shape), 0);
    HeapBlock<void> link;
    ASSERT_EQ(shape.GetLink(link.out()), kLinkAttach);
    const auto* rec = static_cast<const uint8_t*>(link.get());
    EXPECT_FLOAT_EQ(RecF32(rec, LinkRec::kStartLength), r.atStart);
    EXPECT_FLOAT_EQ(RecF32(rec, LinkRec::kEndLength), r.atEnd);
    EXPECT_EQ(RecI16(rec, LinkRec::kStartKind), 3);
    EXPECT_EQ(RecI16(rec, LinkRec::kEndKind), 3);
  }
  const std::string before = PatternStreamBytes(data);
  EXPECT_EQ(tool.SetLengthLink(Controller(), PackElementId(kLinked, s, 0), CGeoRef{}, CGeoRef{}), 1);
  EXPECT_TRUE(PatternStreamBytes(data) == before);
  g_unitSetting.SetUnit(savedUnit);
}

TEST_F(ElementReplaceTest, LengthLinkGivesALineItsFirstRecord) {
  const int16_t savedUnit = g_unitSetting.GetUnit();
  g_unitSetting.SetUnit(kUnitCM);
  data.CommitJournalStep(0);
  const std::string before = PatternStreamBytes(data);
  data.GetChangedElements().RemoveAll();
  data.SetChangeFlag(1);
  const char text[] = "4";
  EXPECT_EQ(tool.SetLengthLink(Controller(), PackElementId(kLine, s, 0), g_geometry.MakeText(text, 1), CGeoRef{}), 0);
  data.SetChangeFlag(0);
  EXPECT_GE(data.GetChangedElements().Find(kLine), 0);
  CShape shape;
  ASSERT_NE(Controller().GetModel()->GetElement(PackElementId(kLine, s, 0), shape), 0);
  HeapBlock<void> link;
  ASSERT_EQ(shape.GetLink(link.out()), kLinkAttach);
  const auto* rec = static_cast<const uint8_t*>(link.get());
  EXPECT_EQ(RecI32(rec, LinkRec::kId1), PackElementId(kLine, s, 0));
  EXPECT_FLOAT_EQ(RecF32(rec, LinkRec::kStartLength), 4);
  EXPECT_FLOAT_EQ(RecF32(rec, LinkRec::kEndLength), 4);
  EXPECT_EQ(RecI16(rec, LinkRec::kStartKind), 3);
  EXPECT_EQ(RecI16(rec, LinkRec::kEndKind), 3);
  EXPECT_FLOAT_EQ(RecF32(rec, LinkRec::kStartFactor), 1);
  // One undo takes the record away again.
  data.CommitJournalStep(0);
  EXPECT_FALSE(PatternStreamBytes(data) == before);
  data.Undo();
  EXPECT_TRUE(PatternStreamBytes(data) == before);
  g_unitSetting.SetUnit(savedUnit);
}

TEST_F(ElementReplaceTest, TagsOfTheElementsAtOneEnd) {
  data.Place(2, s, 1, *LineGeom(10, 0, 10, 5));
  data.Place(3, s, 1, *LineGeom(10, 0, 20, 0));
  data.Place(4, s, 1, *LineGeom(0, 0, 0, 5));
  data.Place(6, s, 1, *LineGeom(3, 3, 7, 3));  // touches neither end
  const struct {
    const char* name;
    int16_t mode;
    std::vector<int32_t> numbers;
  } rows[] = {
      {"nearer end", 1, {2, 3}},
      {"farther end", 2, {4}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const CGeoRef tags = tool.TagElementsAtEnd(Controller(), r.mode, Tag(kLine, {8, 0}));
    std::vector<int32_t> numbers;
    for (int32_t id : Ids(tags)) numbers.push_back(GetElementIdNumber(id));
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, r.numbers);
  }
  EXPECT_TRUE(tool.TagElementsAtEnd(Controller(), 1, Tag(77, {8, 0})).IsEmpty());
}

TEST_F(ElementReplaceTest, RelinkGoesToTheFirstCandidateThatReaches) {
  data.Place(2, s, 1, *LineGeom(0, 5, 10, 5));   // misses the anchor
  data.Place(3, s, 1, *LineGeom(2, 0, 12, 0));   // reaches it
  data.Place(4, s, 1, *LineGeom(-5, 0, 15, 0));  // reaches it too, but later
  PlaceMark(21, 6, 0, 55, 2, 99);
  data.GetChangedElements().RemoveAll();
  data.SetChangeFlag(1);
  CIntArray oldIds, newIds;
  oldIds.Add(PackElementId(21, s, 0));
  for (int32_t n : {2, 3, 4}) newIds.Add(PackElementId(n, s, 0));
  EXPECT_EQ(tool.RelinkAttachedShapes(3, Controller(), oldIds, newIds), 0);
  const std::vector<uint8_t> rec = Mark(21);
  EXPECT_EQ(RecI32(rec.data(), Mark37Rec::kId1), PackElementId(3, s, 0));
  EXPECT_NEAR(RecF32(rec.data(), Mark37Rec::kDistance), 6, 1e-4);  // from the end at 12
  EXPECT_GE(data.GetChangedElements().Find(3), 0);
  EXPECT_LT(data.GetChangedElements().Find(4), 0);
  data.SetChangeFlag(0);

  CIntArray none;
  none.Add(PackElementId(2, s, 0));
  EXPECT_EQ(tool.RelinkAttachedShapes(3, Controller(), oldIds, none), 1);
  EXPECT_EQ(RecI32(Mark(21).data(), Mark37Rec::kId1), PackElementId(3, s, 0));
}

// The stored points of element `number` (a curve's control points and trim cell).
std::vector<float> StoredPoints(CPatternModel& model, int32_t id) {
  CShape shape;
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (model.GetElement(id, shape) == 0 || shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points)
    return {};
  size_t n = 4;
  if (type == kGeomArc) n = 5;
  if (type == kGeomSmoothCurve) n = 2 * static_cast<size_t>(*static_cast<int16_t*>(second.get())) + 2;
  return std::vector<float>(points.get(), points.get() + n);
}

std::unique_ptr<CShapeGeom> CurveGeom(std::vector<float> xy) {
  const auto n = static_cast<int16_t>(xy.size() / 2);
  xy.push_back(0);
  xy.push_back(0);
  return MakeCounted(kGeomSmoothCurve, xy, n);
}

float ShapeLength(CPatternModel& model, int32_t id) {
  CShape shape;
  model.GetElement(id, shape);
  return g_geometry.GetLength(g_geometry.MakeElementFromShape(shape));
}

TEST_F(ElementReplaceTest, CornerOfArcsAndCurves) {
  struct Row {
    const char* name;
    std::unique_ptr<CShapeGeom> a, b;
    std::vector<float> a2, b2;  // what each keeps toward its start (arc: centre, radius, angles)
  };
  Row rows[] = {
      // The arc (centre (10, 10), radius 5, 180 to 225 degrees) runs on to where the
      // line down x = 7 meets its circle nearer the origin, (7, 6); the line comes down to it.
      {"arc extended to a line", MakeGeom(kGeomArc, {10, 10, 5, 180, 225}, nullptr), LineGeom(7, 20, 7, 18),
       {10, 10, 5, 180, 233.1301f}, {7, 20, 7, 6}},
      // The line from above reaches the curve's middle; the curve is cut there.
      {"curve cut by a line", CurveGeom({0, 0, 5, 2, 10, 0}), LineGeom(5, 10, 5, 6), {}, {5, 10, 5, 2}},
      // The line down x = 11 meets the curve's run-on past its end (10, 0): the
      // corner becomes the curve's last control point.
      {"curve extended to a line", CurveGeom({0, 0, 5, 2, 10, 0}), LineGeom(11, 10, 11, 6), {}, {11, 10, 11, -0.83f}},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int32_t na = data.GetMaxElementNumber() + 1;
    data.Place(na, s, 1, *r.a);
    const int32_t nb = na + 1;
    data.Place(nb, s, 1, *r.b);
    CGeoRef a = Tag(na), b = Tag(nb);
    tool.MakeCorner(Controller(), &a, &b);
    const int32_t ia = TaggedId(a), ib = TaggedId(b);
    ASSERT_NE(GetElementIdNumber(ia), na);  // both replaced
    ASSERT_NE(GetElementIdNumber(ib), nb);
    const std::vector<float> ga = StoredPoints(*Controller().GetModel(), ia);
    const std::vector<float> gb = StoredPoints(*Controller().GetModel(), ib);
    if (!r.a2.empty()) {
      ASSERT_EQ(ga.size(), r.a2.size());
      for (size_t i = 0; i < ga.size(); ++i) EXPECT_NEAR(ga[i], r.a2[i], 2e-3) << i;
    } else {
      // The curve keeps its start and ends at the corner: cut on its old course (its
      // three control points), or reaching it through a fourth.
      const bool beyond = gb[2] > 10;
      ASSERT_EQ(ga.size(), beyond ? 10u : 8u);
      if (beyond) {
        EXPECT_NEAR(ga[6], 11, 1e-4);
      }
      const std::vector<FPoint> course = ComponentVertices(g_geometry, a);
      ASSERT_GE(course.size(), 2u);
      EXPECT_NEAR(course.front().x, 0, 1e-3);
      EXPECT_NEAR(course.back().x, gb[2], 1e-2);
      EXPECT_NEAR(course.back().y, gb[3], 1e-2);
    }
    ASSERT_EQ(gb.size(), r.b2.size());
    for (size_t i = 0; i < gb.size(); ++i) EXPECT_NEAR(gb[i], r.b2[i], i == 3 && r.a2.empty() ? 0.1 : 2e-3) << i;
  }
}

// A chain of three lines (the first two running against the new line) merged into
// one: the marks follow by their place in the old chain.
TEST_F(ElementReplaceTest, RelinkMarksOfAChainOntoItsReplacement) {
  data.Place(2, s, 1, *LineGeom(4, 0, 0, 0));
  data.Place(3, s, 1, *LineGeom(8, 0, 4, 0));
  data.Place(4, s, 1, *LineGeom(8, 0, 12, 0));
  data.Place(5, s, 1, *LineGeom(0, 0, 12, 0));  // the replacement
  PlaceMark(21, 3, 0, 2, 1, 1);   // first, reversed: 1 from its start (4, 0)
  PlaceMark(22, 7, 0, 3, 1, 1);   // middle, measured from its start (8, 0)
  PlaceMark(23, 11, 0, 4, 2, 1);  // last, 1 from its end
  PlaceMark(24, 10, 0, 4, 1, -1); // last, the far end
  PlaceMark(25, 14, 1, 4, 1, 6);  // its foot lies beyond the new line
  PlaceMark(26, 6, 0, kLine, 1, 6);  // on an element not in the chain
  CShapeList marks;
  for (int32_t n = 21; n <= 26; ++n) {
    auto shape = std::make_unique<CShape>();
    ASSERT_NE(Controller().GetModel()->GetElement(PackElementId(n, s, 0), *shape), 0);
    marks.Add(std::move(shape));
  }
  CIntArray oldIds, newIds;
  for (int32_t n : {2, 3, 4}) oldIds.Add(PackElementId(n, s, 0));
  newIds.Add(PackElementId(5, s, 0));
  const struct {
    int16_t mode;
    // Per placed mark by its anchor's x: end indicator and distance.
    std::vector<std::tuple<float, int16_t, float>> placed;
  } rows[] = {
      // Mode 2 stores the chain distances: the middle one is measured from its own
      // start plus the first's length, whatever its direction.
      {2, {{3, 1, 3}, {7, 1, 5}, {11, 2, 1}, {10, 2, 0}}},
      // Mode 1 re-measures along the new line from the same ends.
      {1, {{3, 1, 3}, {7, 1, 7}, {11, 2, 1}, {10, 2, 2}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode);
    data.GetChangedElements().RemoveAll();
    data.SetChangeFlag(1);
    const int32_t before = data.GetMaxElementNumber();
    EXPECT_EQ(tool.RelinkAttachedShapes(r.mode, Controller(), marks, oldIds, newIds, Tags({5})),
              static_cast<int16_t>(r.placed.size()));
    data.SetChangeFlag(0);
    EXPECT_GE(data.GetChangedElements().Find(5), 0);
    std::vector<std::tuple<float, int16_t, float>> got;
    for (int32_t n = before + 1; n <= data.GetMaxElementNumber(); ++n) {
      CShape shape;
      MarkShape mark;
      if (Controller().GetModel()->GetElement(PackElementId(n, s, 0), shape) == 0 || !mark.Read(shape)) continue;
      const uint8_t* rec = mark.Bytes();
      EXPECT_EQ(RecI32(rec, Mark37Rec::kId1), PackElementId(5, s, 0));
      EXPECT_EQ(RecI32(rec, Mark37Rec::kId2), PackElementId(n, s, 0));
      got.emplace_back(mark.Anchor().x, RecI16(rec, Mark37Rec::kEnd), RecF32(rec, Mark37Rec::kDistance));
    }
    ASSERT_EQ(got.size(), r.placed.size());
    std::sort(got.begin(), got.end());
    std::vector<std::tuple<float, int16_t, float>> want = r.placed;
    std::sort(want.begin(), want.end());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "mark at x " << std::get<0>(want[i]));
      EXPECT_FLOAT_EQ(std::get<0>(got[i]), std::get<0>(want[i]));
      EXPECT_EQ(std::get<1>(got[i]), std::get<1>(want[i]));
      EXPECT_NEAR(std::get<2>(got[i]), std::get<2>(want[i]), 1e-4);
    }
  }
}

TEST_F(ElementReplaceTest, MarksInsertedAlongAChain) {
  data.Place(2, s, 1, *LineGeom(10, 0, 10, 5));
  std::vector<uint8_t> templ(Mark37Rec::kSize, 0);
  RecSetI16(templ.data(), Mark37Rec::kSetMarker, 1);
  RecSetI16(templ.data(), Mark37Rec::kMode, 1);
  RecSetI16(templ.data(), Mark37Rec::kEnd, 1);
  RecSetI16(templ.data(), Mark37Rec::kSide, -1);
  struct Mark {
    FPoint anchor;
    int32_t host;
    int16_t end, side;
    float position;
  };
  const struct {
    const char* name;
    int16_t along;
    FPoint sidePoint;
    std::vector<float> positions;
    int16_t templateMode;
    float templatePosition;
    std::vector<Mark> marks;
  } rows[] = {
      {"distances along the chain, the far end for a negative one", 1, {5, 3}, {3, 12, -1}, 1, 0,
       {{{3, 0}, kLine, 1, 1, 3}, {{10, 2}, 2, 1, 1, 2}, {{10, 5}, 2, 1, 1, 5}}},
      {"the side from the side point", 1, {5, -3}, {4}, 1, 0, {{{4, 0}, kLine, 1, -1, 4}}},
      {"one per component, capped to its length", 0, {}, {}, 1, 20,
       {{{10, 0}, kLine, 1, -1, 10}, {{10, 5}, 2, 1, -1, 5}}},
      {"one per component, a negative position: its length", 0, {}, {}, 1, -1,
       {{{10, 0}, kLine, 1, -1, 10}, {{10, 5}, 2, 1, -1, 5}}},
      {"one per component, mode 4 keeps its position", 0, {}, {}, 4, 3,
       {{{3, 0}, kLine, 1, -1, 3}, {{10, 3}, 2, 1, -1, 3}}},
      {"one per component, mode 4 keeps the far end", 0, {}, {}, 4, -1,
       {{{10, 0}, kLine, 1, -1, -1}, {{10, 5}, 2, 1, -1, -1}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    RecSetI16(templ.data(), Mark37Rec::kMode, r.templateMode);
    RecSetF32(templ.data(), Mark37Rec::kDistance, r.templatePosition);
    const int32_t before = data.GetMaxElementNumber();
    const FPoint q = r.sidePoint;
    const CGeoRef side = r.along ? g_geometry.MakePoint(&q.x, &q.y) : CGeoRef{};
    EXPECT_EQ(tool.InsertMarks(Controller(), r.along, Tags({kLine, 2}), side, templ.data(),
                               static_cast<int16_t>(r.positions.size()), r.positions.data()),
              static_cast<int16_t>(r.marks.size()));
    ASSERT_EQ(data.GetMaxElementNumber() - before, static_cast<int32_t>(r.marks.size()));
    for (size_t i = 0; i < r.marks.size(); ++i) {
      const Mark& m = r.marks[i];
      SCOPED_TRACE(testing::Message() << "mark " << i);
      const int32_t number = before + 1 + static_cast<int32_t>(i);
      CShape shape;
      MarkShape mark;
      ASSERT_NE(Controller().GetModel()->GetElement(PackElementId(number, s, 0), shape), 0);
      ASSERT_TRUE(mark.Read(shape));
      const uint8_t* rec = mark.Bytes();
      EXPECT_NEAR(mark.Anchor().x, m.anchor.x, 1e-4);
      EXPECT_NEAR(mark.Anchor().y, m.anchor.y, 1e-4);
      EXPECT_EQ(RecI32(rec, Mark37Rec::kId1), PackElementId(m.host, s, 0));
      EXPECT_EQ(RecI32(rec, Mark37Rec::kId2), PackElementId(number, s, 0));
      EXPECT_EQ(RecI16(rec, Mark37Rec::kEnd), m.end);
      EXPECT_EQ(RecI16(rec, Mark37Rec::kSide), m.side);
      EXPECT_NEAR(RecF32(rec, Mark37Rec::kDistance), m.position, 1e-4);
      // The tip was recomputed: 2 across the host on the mark's side (modes 1 to 3).
      if (r.templateMode <= 3) {
        EXPECT_NEAR(std::hypot(RecF32(rec, Mark37Rec::kV1), RecF32(rec, Mark37Rec::kV1 + 4)), 2, 1e-4);
      }
    }
  }
  std::vector<float> none;
  EXPECT_EQ(tool.InsertMarks(Controller(), 1, CGeoRef{}, CGeoRef{}, templ.data(), 0, none.data()), 0);
}

TEST_F(ElementReplaceTest, TemplateFittedBetweenEachElementsEnds) {
  data.Place(3, s, 1, *LineGeom(20, 10, 20, 0));  // its end (20, 0) lies nearer the reference point
  const float tp[] = {0, 0, 5, 2, 10, 0};
  const CGeoRef templ = g_geometry.MakeCurve(tp, 3);
  const struct {
    const char* name;
    int16_t mode;
    std::vector<FPoint> setPoints;  // mode 2: the two points
    float x;                        // the line the element stands on
  } rows[] = {
      {"an element of the set", 1, {}, 20},
      {"the line between two points", 2, {{30, 0}, {30, 10}}, 30},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    CGeoRef set = Tags({3});
    if (r.mode == 2) {
      CGeoRef pts[2];
      for (int i = 0; i < 2; ++i) pts[i] = g_geometry.MakePoint(&r.setPoints[size_t(i)].x, &r.setPoints[size_t(i)].y);
      set = g_geometry.MakeCompositeFromArray(pts, 2);
    }
    const CGeoRef result = tool.FitTemplateToElements(Controller(), r.mode, templ, set);
    const std::vector<int32_t> ids = Ids(result);
    ASSERT_EQ(ids.size(), 1u);
    if (r.mode == 1) {
      EXPECT_EQ(ids[0], PackElementId(3, s, 0));
    }
    // The template's bulge turned a quarter turn: (5, 2) goes to (x - 2, 5).
    const std::vector<float> got = StoredPoints(*Controller().GetModel(), ids[0]);
    const std::vector<float> want = {r.x, 0, r.x - 2, 5, r.x, 10};
    ASSERT_GE(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << i;
  }
}

TEST_F(ElementReplaceTest, CurveResmoothedToALengthTakesItsMirrorAlong) {
  data.Place(6, s, 1, *CurveGeom({0, 0, 5, 2, 10, 0}));
  data.Place(7, s, 1, *LineGeom(15, -5, 15, 5));              // the axis
  data.Place(8, s, 1, *CurveGeom({30, 0, 25, 2, 20, 0}));     // the curve mirrored about it
  Controller().m_referenceElement = 7;
  tool.ResmoothCurve(Controller(), Tag(6), 12);
  Controller().m_referenceElement = 0;
  EXPECT_NEAR(ShapeLength(*Controller().GetModel(), PackElementId(6, s, 0)), 12, 2e-3);
  // The partner was rebuilt from the fitted curve (the grown bulge).
  EXPECT_NEAR(ShapeLength(*Controller().GetModel(), PackElementId(8, s, 0)), 12, 2e-3);
  // A line is not a curve: it stays as it was.
  const std::string before = PatternStreamBytes(data);
  tool.ResmoothCurve(Controller(), Tag(kLine), 20);
  EXPECT_TRUE(PatternStreamBytes(data) == before);
}

}  // namespace
