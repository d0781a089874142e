// Replacing an element keeps the marks that stand on it; a mark's tip follows its host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "control/CommandTool.h"
#include "control/tests/ControllerFixture.h"
#include "pattern/PatternHandle.h"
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
    RecSetI16(rec.bytes.data(), Mark37Rec::kSetMarker, mode);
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
  // A line without a link record has none to replace.
  const char text[] = "3/5";
  EXPECT_EQ(tool.SetLengthLink(Controller(), PackElementId(kLine, s, 0), g_geometry.MakeText(text, 3), CGeoRef{}), 1);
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

}  // namespace
