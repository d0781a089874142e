// Writing engine results into the pattern and the in-place edits.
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

// The parts are linked by address: the model points at t.data, the context at the model and the
// painter. g_drawState is not a member, so what the constructor sets there outlasts the object and
// is put back in the destructor.
class CommitTest : public EngineTest {
 protected:
  CommitTest() {
    model.SetPatternData(&t.data);
    context.SetModel(&model);
    context.SetPainter(&painter);
    // The current size decides where new elements go: the insertion tests read this same t.a back
    // from the piece part of the new ids, and TypeOf and PointsOf look elements up by number
    // through t.Id.
    g_drawState.SetCurrentSize(static_cast<int16_t>(t.a));
    // A size that is not shown gets no drawing, so t.a is checked and the shown list rebuilt from
    // that before a test counts painter calls.
    t.data.GetPieceTable().SetPieceChecked(t.a, 1);
    t.data.GetPieceTable().RebuildShownList();
    // Style 4, width 3 and colour 7 differ from each other and from the values the destructor
    // sets, so a test can tell which setting reached a stored shape and notice two that were
    // swapped.
    g_drawState.SetLineStyle(4);
    g_drawState.SetPenWidth(3);
    g_drawState.SetColor(7);
  }
  ~CommitTest() override {
    // Without this reset, a later test that expects drawing without insertion, or the neutral line
    // look, would depend on which test ran before it.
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
  // GetPoints answers a number of points while the vector holds floats, two to a point: a stored
  // line gives n = 2 and four floats, with its second end at [2] and [3]. A negative n counts as 0
  // and gives an empty vector, so callers check the size before they index. The buffer has room
  // for eight points.
  std::vector<float> PointsOf(int32_t number) {
    CShape shape;
    model.GetElement(t.Id(number), shape);
    float out[16] = {};
    const int16_t n = shape.GetPoints(out);
    return std::vector<float>(out, out + 2 * std::max<int16_t>(n, 0));
  }
  // The id stays 0 if GetTagPoint writes none. The container that comes back with it is not looked
  // at here.
  int32_t TagId(const CGeoRef& tagged) {
    CPatternData* data = nullptr;
    int32_t id = 0;
    e.GetTagPoint(tagged, &data, &id);
    return id;
  }
  // The record starts as all zero bytes and just the height and the characters are filled in. The
  // copy leaves out the terminator, so the zero byte after the characters is what ends the string;
  // the text must be short enough to leave one in the record.
  CGeoRef Text(float x, float y, const char* text) {
    unsigned char rec[TextRec::kSize] = {};
    const float height = 1;
    std::memcpy(rec + TextRec::kHeight, &height, 4);
    std::memcpy(rec + TextRec::kText, text, std::strlen(text));
    const float at[2] = {x, y};
    return e.MakeElement(kGeomText, rec, at);
  }
  // Start and End ask Ends anew on each call, so after an edit in place they give the new position
  // and not one remembered from before.
  FPoint Start(const CGeoRef& r) { return Ends(r).first; }
  FPoint End(const CGeoRef& r) { return Ends(r).second; }

  TwoSizePattern t;
  CPatternModel model;
  CCommandContext context;
  CRecordingPainter painter;
};

TEST_F(CommitTest, CommitModeZeroDrawsAndReturnsTheInputItself) {
  const CGeoRef both = Composite({Line(0, 0, 10, 0), Pt(3, 4)});
  e.SetCommitMode(0);
  const CGeoRef got = e.AddToPattern(&context, both, 0);
  // IsEqual compares the references themselves, so this asks for the very composite that was
  // passed in and not for one with equal geometry.
  EXPECT_TRUE(got.IsEqual(both));
  EXPECT_EQ(TypeOf(1), -1) << "nothing may be inserted outside commit mode 1";
  // The composite is drawn component by component in its own order, the line before the point. The
  // size is asserted first because the next lines index into the calls.
  ASSERT_EQ(painter.elementCalls.size(), 2u);
  EXPECT_EQ(painter.elementCalls[0].type, kGeomLine);
  EXPECT_EQ(painter.elementCalls[1].type, kGeomPoint);
  EXPECT_EQ(painter.m_currentSize, t.a);
}

TEST_F(CommitTest, CommitModeOneInsertsAndAnswersTaggedPointsInOrder) {
  // Set to 1 before the insertion so that the count word of the tags, checked below, can be seen
  // to come from the painter.
  painter.m_viewFlag = 1;
  e.SetCommitMode(1);
  const CGeoRef got = e.AddToPattern(&context, Composite({Line(0, 0, 10, 0), Pt(3, 4)}), 0);
  ASSERT_EQ(got.GetKind(), kRefComposite);
  ASSERT_EQ(got.GetCount(), 2);
  // The composite of tags carries the handle of the container that received the elements, which
  // ties the answer to t.data.
  EXPECT_EQ(got.GetAux(), GetPatternHandle(&t.data));
  const CGeoRef first = e.GetComponents(got, 1, 1), second = e.GetComponents(got, 2, 2);
  EXPECT_EQ(first.GetKind(), kRefTagged);
  EXPECT_EQ(first.GetCount(), 1) << "the painter's view flag goes into the count word";
  // A tag's id packs piece and number together. GetElement on the model takes the whole id,
  // whereas TypeOf and PointsOf take the bare number and pack it again for the current size.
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

// Element numbers run on from one call to the next: the first line becomes 1, then Pt(1, 1)
// becomes 2 and Pt(2, 2) becomes 3. The tag and the 0.0005 long line use up no number, so number 4
// must be missing.
TEST_F(CommitTest, TaggedComponentsKeepTheirPlaceAndShortLinesAreSkipped) {
  e.SetCommitMode(1);
  const CGeoRef placed = e.AddToPattern(&context, Line(0, 0, 5, 0), 0);
  const CGeoRef tag = e.GetComponents(placed, 1, 1);
  // Placing the first line already drew it, so the calls are cleared to count just those of the
  // second insertion.
  painter.elementCalls.clear();
  const CGeoRef got = e.AddToPattern(&context, Composite({Pt(1, 1), tag, Line(0, 0, 0.0005f, 0), Pt(2, 2)}), 0);
  // Four components go in and three come out: the tag keeps place 2, while the short line leaves
  // no empty place behind, so Pt(2, 2) moves up from place 4 to 3.
  ASSERT_EQ(got.GetCount(), 3);
  EXPECT_TRUE(e.GetComponents(got, 2, 2).IsEqual(tag)) << "the tagged point stays at its place";
  EXPECT_EQ(painter.elementCalls.size(), 2u) << "neither the tag nor the 0.0005 line is drawn";
  EXPECT_EQ(TypeOf(4), -1) << "two new elements after the first: no third one";
  EXPECT_EQ(TypeOf(3), kGeomPoint);

  // Nothing that can go in: all zero.
  EXPECT_TRUE(e.AddToPattern(&context, Line(0, 0, 0.0005f, 0), 0).IsEmpty());
}

// Modes 0, 1 and 5 reach the painter unchanged, -1 arrives as -4 and -2 as -3, and -3 draws
// nothing. The commit mode stays 0 throughout, so the repeated line is drawn and not inserted.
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
    // INT16_MIN marks a row without drawing and is not a code to compare with. Such a row must
    // leave the cleared list empty.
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
  // Colour 12, style 6, width 9 and flags 0x40 all differ from the current draw state, so a look
  // taken from the wrong source shows up in the comparisons.
  CShape look;
  const float pts[4] = {0, 0, 1, 0};
  look.SetGeometry(kGeomLine, pts, nullptr);
  look.m_colour = 12;
  look.m_lineStyle = 6;
  look.m_penWidth = 9;
  look.SetFlags(0x40);
  t.data.Place(1, t.a, 1, look);
  // The two arrays run parallel to the components. Component 1 has master 1 and copies the look of
  // element 1; component 2 has 0 in both arrays, so there is nothing to copy from and the draw
  // state applies.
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
  // Element 30 is placed in the master piece and not in the current size. With master 0 and number
  // 30, style 11 can therefore come only from the lookup in the master piece; the draw state would
  // give 4.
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

// Each row works on a pattern of its own, because deletion changes it and because numbering then
// starts again at 1, which lets element i + 1 stand for component i + 1.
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
    // The answer is 0 for ranges that do not fit as well. With three components, 2 to 4 is not cut
    // down to 2 to 3 but deletes nothing, so success cannot be told from this value.
    EXPECT_EQ(e.DeleteComponentRange(&context, made, row.first, row.last), 0);
    for (int i = 0; i < 3; ++i) {
      CShape shape;
      // An element counts as gone either when the lookup fails or when it finds a shape of type
      // empty, so both are tested.
      const bool present = model.GetElement(PackElementId(i + 1, fresh.a, 0), shape) != 0 &&
                           shape.GetType() != kGeomEmpty;
      EXPECT_EQ(present, row.kept[static_cast<size_t>(i)]) << "element " << i + 1;
      // The deletion also reaches into the cells behind the composite: made is the caller's
      // reference, yet its deleted places read as empty afterwards while the kept ones still
      // answer.
      EXPECT_EQ(e.GetComponents(made, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 1)).IsEmpty(),
                !row.kept[static_cast<size_t>(i)])
          << "deleted places are emptied";
    }
    EXPECT_EQ(model.GetPatternData(), &fresh.data) << "the model is bound again to its container";
  }
  // The last fresh pattern is gone once the loop ends, so the model is pointed back at the
  // container that lives as long as the fixture.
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
  // The question is noted before the search, so those without an answer are recorded too. The
  // first pair with the code wins, and 0 means that nothing was found. The signature must match
  // the base method, since the engine reaches this through a CPatternModel pointer.
  int32_t FindMirroredElement(int16_t code, int32_t number, CCommandContext*, int32_t id) override {
    asked.push_back({code, number, id});
    for (const auto& [c, answer] : answers)
      if (c == code) return answer;
    return 0;
  }
  std::vector<Question> asked;
  // Pairs of question code and element number. The answer is a bare number such as 5, not a packed
  // id.
  std::vector<std::pair<int16_t, int32_t>> answers;
};

// With the answers 2 to 5, 21 to 5, 22 to 6 and 24 to 7, a line reference costs element 5, a point
// with mark 20 costs 5, 6 and 7, and a point with mark 22 costs just 6. In each row the inserted
// element goes as well.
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
    // The context now points at a model that lives for one row, so it has to be given the
    // fixture's model again after the loop.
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
    // Both the number of questions and their order are fixed. The size is asserted first because
    // the loop below indexes into the list.
    ASSERT_EQ(junctions.asked.size(), row.codes.size());
    for (size_t i = 0; i < row.codes.size(); ++i) {
      EXPECT_EQ(junctions.asked[i].code, row.codes[i]);
      EXPECT_EQ(junctions.asked[i].number, 9);
      // The id passed along is that of the element being deleted, in packed form, while the number
      // beside it is that of the reference element.
      EXPECT_EQ(junctions.asked[i].id, id);
    }
    CShape probe;
    EXPECT_EQ(junctions.GetElement(id, probe) != 0 && probe.GetType() != kGeomEmpty, false) << "the element itself";
    for (int32_t n : {5, 6, 7}) {
      // The expectation is worked out from the tables: element n must be gone exactly when an
      // asked code has n as its answer.
      bool asked = false;
      for (const auto& [c, answer] : junctions.answers)
        for (int16_t code : row.codes) asked = asked || (c == code && answer == n);
      const bool present = junctions.GetElement(fresh.Id(n), probe) != 0 && probe.GetType() != kGeomEmpty;
      EXPECT_EQ(present, !asked) << "element " << n;
    }
    // The context outlives the row, so it should not go on naming an element of a pattern that is
    // about to be destroyed.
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
  // The order matters: code -4, which drawing mode -1 also gives, comes first for the old line,
  // and code 0 follows for the new one.
  EXPECT_EQ(painter.elementCalls[0].colourCode, -4);
  EXPECT_EQ(painter.elementCalls[1].colourCode, 0);

  // Without the geometry bit nothing of the geometry changes; a missing id is ignored.
  const float other[4] = {9, 9, 9, 10};
  e.ReplaceElementGeometry(&context, kUpdateFlags, 0, &id, 0, other, nullptr);
  EXPECT_FLOAT_EQ(PointsOf(GetElementIdNumber(id))[3], 6);
  // Number 40 was never placed. The call still answers 0, so a caller cannot learn from the result
  // that nothing was replaced.
  const int32_t missing = t.Id(40);
  EXPECT_EQ(e.ReplaceElementGeometry(&context, kUpdateGeometry, 1, &missing, 0, other, nullptr), 0);
}

TEST_F(CommitTest, ScaleMovesLinesAndLeavesTexts) {
  const CGeoRef text = Text(3, 3, "A");
  const CGeoRef both = Composite({Line(1, 0, 2, 0), text});
  const float factor = 2;
  // The call receives a copy of the reference, but the edit lands in the cells that both
  // references name, so the results can be read through the original. Scaled by 2 about the
  // origin, x goes from 1 to 2 and from 2 to 4; a scaled text would have landed on (6, 6).
  CGeoRef r = both;
  e.ScaleElementInPlace(0, 0, &r, &factor);
  const CGeoRef line = e.GetComponents(both, 1, 1);
  ExpectNear(Start(line), 2, 0);
  ExpectNear(End(line), 4, 0);
  ExpectNear(Points(text, 1)[0], 3, 3);
}

// The distances from P to the two ends decide which end goes to Q, and the other end stays. From
// (0.5, 0) the start is 0.5 away and the end 9.5, so the start moves to (10, 5). From (5, 0) both
// are 5 away and the end moves.
TEST_F(CommitTest, StretchCarriesTheNearerEndOntoQ) {
  struct Row {
    const char* name;
    FPoint p, q;
    FPoint start, end;
  };
  static const Row rows[] = {
      {"P near the end", {9.9f, 0.1f}, {0, 10}, {0, 0}, {0, 10}},
      {"P near the start", {0.5f, 0}, {10, 5}, {10, 5}, {10, 0}},
      {"P in the middle takes the end (ties go to it)", {5, 0}, {10, 10}, {0, 0}, {10, 10}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGeoRef line = Line(0, 0, 10, 0);
    e.StretchElementInPlace(row.p.x, row.p.y, row.q.x, row.q.y, &line);
    ExpectNear(Start(line), row.start.x, row.start.y, 1e-4f);
    ExpectNear(End(line), row.end.x, row.end.y, 1e-4f);
  }
  // Arcs are not stretched.
  const float arc[5] = {0, 0, 5, 0, 90};
  CGeoRef a = e.MakeSimpleElement(kGeomArc, arc);
  const FPoint before = End(a);
  // P = (0, 5) lies exactly on the arc's end, the place where a stretch would be most certain to
  // show.
  e.StretchElementInPlace(0, 5, 3, 3, &a);
  ExpectNear(End(a), before.x, before.y);
}

TEST_F(CommitTest, MoveAndRotateRewriteSharedPointCells) {
  // Two lines on one shared point cell: moving one moves the other's end too.
  const CGeoRef a = Pt(0, 0), b = Pt(10, 0), c = Pt(10, 5);
  // Both lines are built on the same point b. The move by (1, 2) takes b from (10, 0) to (11, 2),
  // so the second line changes its start without being passed in, while c belongs to that line
  // alone and stays.
  CGeoRef first = e.MakeLine(a, b);
  const CGeoRef second = e.MakeLine(b, c);
  e.MoveElementInPlace(0, 0, 1, 2, &first);
  ExpectNear(e.PointOf(a), 1, 2);
  ExpectNear(Start(second), 11, 2);
  ExpectNear(End(second), 10, 5);

  // A quarter turn about the origin: A-B along x, A-C along y.
  CGeoRef pt = Pt(3, 0);
  e.RotateElementInPlace(0, 0, 1, 0, 0, 1, &pt);
  ExpectNear(e.PointOf(pt), 0, 3);
  const float arcRec[5] = {5, 0, 1, 0, 90};
  CGeoRef arc = e.MakeSimpleElement(kGeomArc, arcRec);
  e.RotateElementInPlace(0, 0, 1, 0, 0, 1, &arc);
  CExpansion x;
  e.Expand(arc, x);
  // The record holds centre, radius and the two angles. The centre turns from (5, 0) to (0, 5),
  // the radius stays 1, and the quarter turn adds 90 to each angle: 0 to 90 becomes 90 to 180.
  EXPECT_NEAR(x.points[0], 0, 1e-4);
  EXPECT_NEAR(x.points[1], 5, 1e-4);
  EXPECT_NEAR(x.points[2], 1, 1e-4);
  EXPECT_NEAR(x.points[3], 90, 1e-3);
  EXPECT_NEAR(x.points[4], 180, 1e-3);
}

TEST_F(CommitTest, MovingCarriesEveryKindByTheVector) {
  const float pts[6] = {0, 0, 5, 5, 10, 0};
  const float arcRec[5] = {0, 0, 2, 0, 90};
  struct Row {
    const char* name;
    CGeoRef element;
  };
  const Row rows[] = {
      {"point", Pt(1, 1)},
      {"line", Line(1, 1, 4, 5)},
      {"arc", e.MakeSimpleElement(kGeomArc, arcRec)},
      {"curve", e.MakeCurve(pts, 3)},
      {"text", Text(2, 3, "AB")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CExpansion before;
    e.Expand(row.element, before);
    CGeoRef r = row.element;
    // The vector is the target minus the origin: (4, -1) minus (1, 1) gives (3, -2), which is the
    // +3 and -2 expected below.
    e.MoveElementInPlace(1, 1, 4, -1, &r);
    CExpansion after;
    e.Expand(row.element, after);
    ASSERT_TRUE(after.HasArrays());
    if (row.element.GetKind() == kGeomLine || row.element.GetKind() == kGeomArc) {
      // Records: their first pair moves, the rest (direction and length, radius and
      // angles) stays.
      EXPECT_NEAR(after.points[0], before.points[0] + 3, 1e-4);
      EXPECT_NEAR(after.points[1], before.points[1] - 2, 1e-4);
      for (int i = 2; i < 5; ++i) EXPECT_NEAR(after.points[i], before.points[i], 1e-3);
    } else {
      // The curve has three points to follow, while points and texts have one.
      const int n = row.element.GetKind() == kGeomSmoothCurve ? 3 : 1;
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(after.points[2 * i], before.points[2 * i] + 3, 1e-4);
        EXPECT_NEAR(after.points[2 * i + 1], before.points[2 * i + 1] - 2, 1e-4);
      }
    }
  }
}

// The record holds two points and two arm vectors. A quarter turn takes (x, y) to (-y, x) for all
// four: the points (1, 0) and (4, 0) become (0, 1) and (0, 4), and the arms (1, 0) and (0, 2)
// become (0, 1) and (-2, 0).
TEST_F(CommitTest, TwoArmMarkMovesItsPointsAndTurnsItsArms) {
  unsigned char rec[Mark37Rec::kSize] = {};
  const float pa[2] = {1, 0}, pb[2] = {4, 0}, va[2] = {1, 0}, vb[2] = {0, 2};
  std::memcpy(rec + 8, pa, 8);
  std::memcpy(rec + Mark37Rec::kP2, pb, 8);
  std::memcpy(rec + Mark37Rec::kV1, va, 8);
  std::memcpy(rec + Mark37Rec::kV2, vb, 8);
  CGeoRef mark = e.MakeElement(kGeomTwoArmMark, rec, pa);
  e.RotateElementInPlace(0, 0, 1, 0, 0, 1, &mark);  // a quarter turn about the origin
  CExpansion x;
  e.Expand(mark, x);
  ASSERT_TRUE(x.HasArrays());
  // For a record kind the expansion hands out the record through counts and the element's own
  // point through points. The floats are copied out with memcpy because the record is plain bytes.
  const auto* r = static_cast<const unsigned char*>(x.counts);
  float got[8];
  std::memcpy(got, r + 8, 8);
  std::memcpy(got + 2, r + Mark37Rec::kP2, 8);
  std::memcpy(got + 4, r + Mark37Rec::kV1, 8);
  std::memcpy(got + 6, r + Mark37Rec::kV2, 8);
  const float want[8] = {0, 1, 0, 4, 0, 1, -2, 0};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << i;
  ExpectNear(x.First(), 0, 1);  // the element's own point becomes the new A

  // A move by (1, 1) takes the second point from (0, 4) to (1, 5), but an arm is a direction and
  // must stay (0, 1).
  e.MoveElementInPlace(0, 0, 1, 1, &mark);
  e.Expand(mark, x);
  std::memcpy(got, static_cast<const unsigned char*>(x.counts) + Mark37Rec::kP2, 8);
  std::memcpy(got + 4, static_cast<const unsigned char*>(x.counts) + Mark37Rec::kV1, 8);
  EXPECT_NEAR(got[0], 1, 1e-4);
  EXPECT_NEAR(got[1], 5, 1e-4);
  EXPECT_NEAR(got[4], 0, 1e-4) << "moving leaves the arm vectors";
  EXPECT_NEAR(got[5], 1, 1e-4);
}

TEST_F(CommitTest, StoreElementInPlaceWritesCurvesWithTheirTrims) {
  const float pts[6] = {0, 0, 5, 5, 10, 0};
  CGeoRef curve = e.MakeCurve(pts, 3);
  // Three points followed by the two trims. Read back as pairs, the trims come out as the fourth
  // one, which is why four points are asked for below.
  const float moved[8] = {1, 1, 6, 6, 11, 1, 0.5f, 0.25f};
  const int16_t n = 3;
  e.StoreElementInPlace(curve, &n, moved);
  const std::vector<FPoint> got = Points(curve, 4);
  ASSERT_EQ(got.size(), 4u);
  ExpectNear(got[1], 6, 6);
  ExpectNear(got[3], 0.5f, 0.25f);
  // More points than the element has cells: only its own are written.
  const int16_t many = 4;
  const float longer[10] = {2, 2, 7, 7, 12, 2, 99, 99, 0, 0};
  // This point is made after the curve, so a write running past the curve's own cells could land
  // on it. Given a count of 4, the third point (12, 2) is still stored and (99, 99) must not be.
  const CGeoRef after = Pt(-1, -1);
  e.StoreElementInPlace(curve, &many, longer);
  ExpectNear(Points(curve, 3)[2], 12, 2);
  ExpectNear(e.PointOf(after), -1, -1);
}

}  // namespace
