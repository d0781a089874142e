// Writing engine results into the pattern through the editing model and a command
// context (the in-place edits are tested in geometry/tests/EngineInPlaceTest.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/ElementId.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "testkit/EngineTestKit.h"
#include "testkit/RecordingPainter.h"
#include "testkit/TwoSizePattern.h"

namespace {

class CommitTest : public EngineTest {
 protected:
  CommitTest() {
    model.SetPatternData(&t.data);
    context.SetModel(&model);
    context.SetPainter(&painter);
    g_drawState.SetCurrentSize(static_cast<int16_t>(t.a));
    t.data.GetPieceTable().SetPieceChecked(t.a, 1);
    t.data.GetPieceTable().RebuildShownList();
    g_drawState.SetLineStyle(4);
    g_drawState.SetPenWidth(3);
    g_drawState.SetColor(7);
  }
  ~CommitTest() override {
    e.SetCommitMode(0);
    g_drawState.SetLineStyle(0);
    g_drawState.SetPenWidth(0);
    g_drawState.SetColor(-1);
  }

  // The shape of element `number` in the current size; type -1 when it is missing.
  int16_t TypeOf(int32_t number) {
    CShape shape;
    if (model.GetElement(t.Id(number), shape) == 0) return -1;
    return shape.GetType();
  }
  std::vector<float> PointsOf(int32_t number) {
    CShape shape;
    model.GetElement(t.Id(number), shape);
    float out[16] = {};
    const int16_t n = shape.GetPoints(out);
    return std::vector<float>(out, out + 2 * std::max<int16_t>(n, 0));
  }
  int32_t TagId(const CGeoRef& tagged) {
    CPatternData* data = nullptr;
    int32_t id = 0;
    e.GetTagPoint(tagged, &data, &id);
    return id;
  }

  TwoSizePattern t;
  CPatternModel model;
  CCommandContext context;
  CRecordingPainter painter;
};

TEST_F(CommitTest, CommitModeZeroDrawsAndReturnsTheInputItself) {
  const CGeoRef both = Composite({Line(0, 0, 10, 0), Pt(3, 4)});
  e.SetCommitMode(0);
  const CGeoRef got = e.AddToPattern(&context, both, 0);
  EXPECT_TRUE(got.IsEqual(both));
  EXPECT_EQ(TypeOf(1), -1) << "nothing may be inserted outside commit mode 1";
  ASSERT_EQ(painter.elementCalls.size(), 2u);
  EXPECT_EQ(painter.elementCalls[0].type, kGeomLine);
  EXPECT_EQ(painter.elementCalls[1].type, kGeomPoint);
  EXPECT_EQ(painter.m_currentSize, t.a);
}

TEST_F(CommitTest, CommitModeOneInsertsAndAnswersTaggedPointsInOrder) {
  painter.m_viewFlag = 1;
  e.SetCommitMode(1);
  const CGeoRef got = e.AddToPattern(&context, Composite({Line(0, 0, 10, 0), Pt(3, 4)}), 0);
  ASSERT_EQ(got.GetKind(), kRefComposite);
  ASSERT_EQ(got.GetCount(), 2);
  EXPECT_EQ(got.GetAux(), GetPatternHandle(&t.data));
  const CGeoRef first = e.GetComponents(got, 1, 1), second = e.GetComponents(got, 2, 2);
  EXPECT_EQ(first.GetKind(), kRefTagged);
  EXPECT_EQ(first.GetCount(), 1) << "the painter's view flag goes into the count word";
  const int32_t lineId = TagId(first), pointId = TagId(second);
  EXPECT_EQ(GetElementIdPiece(lineId), t.a);
  EXPECT_EQ(TypeOf(GetElementIdNumber(lineId)), kGeomLine);
  EXPECT_EQ(TypeOf(GetElementIdNumber(pointId)), kGeomPoint);
  const std::vector<float> line = PointsOf(GetElementIdNumber(lineId));
  ASSERT_EQ(line.size(), 4u);
  EXPECT_NEAR(line[2], 10, 1e-5) << "a line goes into the shape as its two end points";
  // The tag's point is the element's first point; expanding the tag gives the
  // stored element back.
  ExpectNear(Points(first, 1)[0], 0, 0);
  CShape stored;
  model.GetElement(lineId, stored);
  EXPECT_EQ(stored.m_lineStyle, 4) << "new elements take the current line style";
  EXPECT_EQ(stored.m_penWidth, 3);
  EXPECT_EQ(stored.m_colour, 7);
}

TEST_F(CommitTest, TaggedComponentsKeepTheirPlaceAndShortLinesAreSkipped) {
  e.SetCommitMode(1);
  const CGeoRef placed = e.AddToPattern(&context, Line(0, 0, 5, 0), 0);
  const CGeoRef tag = e.GetComponents(placed, 1, 1);
  painter.elementCalls.clear();
  const CGeoRef got = e.AddToPattern(&context, Composite({Pt(1, 1), tag, Line(0, 0, 0.0005f, 0), Pt(2, 2)}), 0);
  ASSERT_EQ(got.GetCount(), 3);
  EXPECT_TRUE(e.GetComponents(got, 2, 2).IsEqual(tag)) << "the tagged point stays at its place";
  EXPECT_EQ(painter.elementCalls.size(), 2u) << "neither the tag nor the 0.0005 line is drawn";
  EXPECT_EQ(TypeOf(4), -1) << "two new elements after the first: no third one";
  EXPECT_EQ(TypeOf(3), kGeomPoint);

  // Nothing that can go in: all zero.
  EXPECT_TRUE(e.AddToPattern(&context, Line(0, 0, 0.0005f, 0), 0).IsEmpty());
}

TEST_F(CommitTest, DrawingModesMapOntoPainterCodes) {
  struct Row {
    int16_t mode;
    int16_t painterCode;  // INT16_MIN: not drawn
  };
  static const Row rows[] = {{0, 0}, {-1, -4}, {-2, -3}, {5, 5}, {1, 1}, {-3, INT16_MIN}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    painter.elementCalls.clear();
    e.AddToPattern(&context, Line(0, 0, 1, 1), row.mode);
    if (row.painterCode == INT16_MIN) {
      EXPECT_TRUE(painter.elementCalls.empty());
    } else {
      ASSERT_EQ(painter.elementCalls.size(), 1u);
      EXPECT_EQ(painter.elementCalls[0].colourCode, row.painterCode);
    }
  }
  // A size that is not shown is not drawn in.
  t.data.GetPieceTable().SetPieceShown(t.a, 0);
  painter.elementCalls.clear();
  e.AddToPattern(&context, Line(0, 0, 1, 1), 0);
  EXPECT_TRUE(painter.elementCalls.empty());
}

TEST_F(CommitTest, AddComponentsTakesTheLookOfTheElementItReplaces) {
  // Element 1 of the current size with its own look.
  auto geom = LineGeom(0, 0, 1, 0);
  CShape look;
  const float pts[4] = {0, 0, 1, 0};
  look.SetGeometry(kGeomLine, pts, nullptr);
  look.m_colour = 12;
  look.m_lineStyle = 6;
  look.m_penWidth = 9;
  look.SetFlags(0x40);
  t.data.Place(1, t.a, 1, look);
  CIntArray masters, numbers;
  masters.Add(1);
  masters.Add(0);
  numbers.Add(0);
  numbers.Add(0);
  const CGeoRef got = e.AddComponentsToPattern(masters, &context, Composite({Line(0, 5, 10, 5), Line(0, 6, 10, 6)}), numbers);
  ASSERT_EQ(got.GetKind(), kRefComposite);
  ASSERT_EQ(got.GetCount(), 2);
  CShape a, b;
  ASSERT_NE(model.GetElement(TagId(e.GetComponents(got, 1, 1)), a), 0);
  ASSERT_NE(model.GetElement(TagId(e.GetComponents(got, 2, 2)), b), 0);
  EXPECT_EQ(a.m_colour, 12);
  EXPECT_EQ(a.m_lineStyle, 6);
  EXPECT_EQ(a.m_penWidth, 9);
  EXPECT_EQ(a.GetFlags(), 0x40u);
  EXPECT_EQ(b.m_lineStyle, 4) << "without an element to copy, the current style";
  EXPECT_EQ(b.m_colour, 7);
  // Without a master number, the element number's element in the master piece
  // lends its look.
  const int32_t master = t.data.GetMasterPiece();
  CShape masterLook;
  masterLook.SetGeometry(kGeomLine, pts, nullptr);
  masterLook.m_lineStyle = 11;
  t.data.Place(30, master, 1, masterLook);
  CIntArray none, thirty;
  none.Add(0);
  thirty.Add(30);
  const CGeoRef byNumber = e.AddComponentsToPattern(none, &context, Line(0, 7, 10, 7), thirty);
  CShape c;
  ASSERT_NE(model.GetElement(TagId(e.GetComponents(byNumber, 1, 1)), c), 0);
  EXPECT_EQ(c.m_lineStyle, 11);
  // It inserts whatever the commit mode.
  EXPECT_EQ(e.GetCommitMode(), 0);
  EXPECT_TRUE(e.AddComponentsToPattern(masters, &context, CGeoRef{}, numbers).IsEmpty());
}

TEST_F(CommitTest, DeleteComponentRangeWithLastZeroDeletesEveryComponent) {
  struct Row {
    const char* name;
    int16_t first, last;
    std::vector<bool> kept;  // per element 1..3
  };
  const Row rows[] = {
      {"last 0 resets first to 1", 2, 0, {false, false, false}},
      {"a range", 2, 3, {true, false, false}},
      {"one", 1, 1, {false, true, true}},
      {"beyond the element: nothing", 2, 4, {true, true, true}},
      {"first above last: nothing", 3, 2, {true, true, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TwoSizePattern fresh;
    model.SetPatternData(&fresh.data);
    e.SetCommitMode(1);
    const CGeoRef made = e.AddToPattern(&context, Composite({Line(0, 0, 1, 0), Line(0, 1, 1, 1), Line(0, 2, 1, 2)}), 0);
    ASSERT_EQ(made.GetCount(), 3);
    EXPECT_EQ(e.DeleteComponentRange(&context, made, row.first, row.last), 0);
    for (int i = 0; i < 3; ++i) {
      CShape shape;
      const bool present = model.GetElement(PackElementId(i + 1, fresh.a, 0), shape) != 0 &&
                           shape.GetType() != kGeomEmpty;
      EXPECT_EQ(present, row.kept[static_cast<size_t>(i)]) << "element " << i + 1;
      EXPECT_EQ(e.GetComponents(made, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 1)).IsEmpty(),
                !row.kept[static_cast<size_t>(i)])
          << "deleted places are emptied";
    }
    EXPECT_EQ(model.GetPatternData(), &fresh.data) << "the model is bound again to its container";
  }
  model.SetPatternData(&t.data);
}

// A model whose junction lookup answers from a table and notes every question.
class JunctionModel : public CPatternModel {
 public:
  struct Question {
    int16_t code;
    int32_t number;
    int32_t id;
  };
  int32_t FindMirroredElement(int16_t code, int32_t number, CCommandContext*, int32_t id) override {
    asked.push_back({code, number, id});
    for (const auto& [c, answer] : answers)
      if (c == code) return answer;
    return 0;
  }
  std::vector<Question> asked;
  std::vector<std::pair<int16_t, int32_t>> answers;
};

TEST_F(CommitTest, DeletingAlsoDeletesWhatTheModelFindsAtTheJunction) {
  struct Row {
    const char* name;
    int16_t referenceType;  // of element 9, the context's reference element
    int16_t mark;
    std::vector<int16_t> codes;  // the questions asked, in order
  };
  const Row rows[] = {
      {"a line reference asks with code 2", kGeomLine, 0, {2}},
      {"a point with mark 20 asks for the three axis marks", kGeomPoint, 20, {21, 22, 24}},
      {"a point with another mark asks with that mark", kGeomPoint, 22, {22}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TwoSizePattern fresh;
    JunctionModel junctions;
    junctions.SetPatternData(&fresh.data);
    context.SetModel(&junctions);
    // Element 9: the reference; elements 5, 6, 7: what the model finds.
    CShape reference;
    const float pts[4] = {0, 0, 1, 1};
    reference.SetGeometry(row.referenceType, pts, nullptr);
    reference.m_markKind = row.mark;
    fresh.data.Place(9, fresh.a, 1, reference);
    for (int32_t n : {5, 6, 7}) fresh.data.Place(n, fresh.a, 1, *LineGeom(0, 0, static_cast<float>(n), 1));
    context.m_referenceElement = 9;
    junctions.answers = {{2, 5}, {21, 5}, {22, 6}, {24, 7}};
    e.SetCommitMode(1);
    const CGeoRef made = e.AddToPattern(&context, Line(3, 3, 4, 4), 0);
    const int32_t id = TagId(e.GetComponents(made, 1, 1));
    e.DeleteComponentRange(&context, made, 1, 0);
    ASSERT_EQ(junctions.asked.size(), row.codes.size());
    for (size_t i = 0; i < row.codes.size(); ++i) {
      EXPECT_EQ(junctions.asked[i].code, row.codes[i]);
      EXPECT_EQ(junctions.asked[i].number, 9);
      EXPECT_EQ(junctions.asked[i].id, id);
    }
    CShape probe;
    EXPECT_EQ(junctions.GetElement(id, probe) != 0 && probe.GetType() != kGeomEmpty, false) << "the element itself";
    for (int32_t n : {5, 6, 7}) {
      bool asked = false;
      for (const auto& [c, answer] : junctions.answers)
        for (int16_t code : row.codes) asked = asked || (c == code && answer == n);
      const bool present = junctions.GetElement(fresh.Id(n), probe) != 0 && probe.GetType() != kGeomEmpty;
      EXPECT_EQ(present, !asked) << "element " << n;
    }
    context.m_referenceElement = 0;
  }
  context.SetModel(&model);
}

TEST_F(CommitTest, ReplaceElementGeometryErasesReplacesAndRedraws) {
  e.SetCommitMode(1);
  const int32_t id = TagId(e.AddToPattern(&context, Line(0, 0, 1, 0), 0));
  painter.elementCalls.clear();
  const float moved[4] = {2, 2, 5, 6};
  EXPECT_EQ(e.ReplaceElementGeometry(&context, kUpdateGeometry, 1, &id, 0, moved, nullptr), 0);
  const std::vector<float> now = PointsOf(GetElementIdNumber(id));
  ASSERT_EQ(now.size(), 4u);
  EXPECT_FLOAT_EQ(now[3], 6);
  ASSERT_EQ(painter.elementCalls.size(), 2u);
  EXPECT_EQ(painter.elementCalls[0].colourCode, -4);
  EXPECT_EQ(painter.elementCalls[1].colourCode, 0);

  // Without the geometry bit nothing of the geometry changes; a missing id is ignored.
  const float other[4] = {9, 9, 9, 10};
  e.ReplaceElementGeometry(&context, kUpdateFlags, 0, &id, 0, other, nullptr);
  EXPECT_FLOAT_EQ(PointsOf(GetElementIdNumber(id))[3], 6);
  const int32_t missing = t.Id(40);
  EXPECT_EQ(e.ReplaceElementGeometry(&context, kUpdateGeometry, 1, &missing, 0, other, nullptr), 0);
}

}  // namespace
