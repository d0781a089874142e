// Parametric length links on the pattern: the values the links store per size, one
// link applied in one size (the other group reshaped, the elements at its moved ends
// brought along, an element turned end for end taking its link with it), and the
// recomputation a recorded command makes before it runs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/HistoryStep.h"
#include "formula/LengthLinks.h"
#include "formula/ParamPatternModel.h"
#include "formula/ParametricPattern.h"
#include "formula/StepStack.h"
#include "geometry/GeometryEngine.h"
#include "testkit/InstanceSamples.h"

namespace {

struct Seg {
  float x1, y1, x2, y2;
};

class LinkModelFixture : public ::testing::Test {
 protected:
  LinkModelFixture() {
    data.GetPieceTable().SetSizeRange(2, 1);
    data.GetPieceTable().AddPiece("Front");
    a = data.GetPieceTable().GetPieceIdAt(1);
    b = data.GetPieceTable().GetPieceIdAt(2);
    data.GetPieceTable().SetCurrentPiece(a);
    data.SetMasterPiece(a);
    data.AddPieceToLayer(a, 1);
    data.AddPieceToLayer(b, 1);
    model.SetPatternData(&data);
    context.SetModel(&model);
    context.GetSizeList().Add(a);
    context.GetSizeList().Add(b);
    m_savedSize = g_drawState.GetCurrentSize();
    g_drawState.SetCurrentSize(static_cast<int16_t>(a));
  }
  ~LinkModelFixture() override { g_drawState.SetCurrentSize(m_savedSize); }

  void Line(int32_t number, Seg s, int32_t size = 0) {
    CShape shape;
    MakeLine(shape, s.x1, s.y1, s.x2, s.y2);
    ASSERT_NE(data.AddElement(size != 0 ? size : a, 1, number, shape), 0);
  }
  // Gives an existing line new ends, as an edit would.
  void Reshape(int32_t number, Seg s, int32_t size = 0) {
    CShape shape;
    ASSERT_NE(model.GetElement(Id(number, size), shape), 0);
    MakeLine(shape, s.x1, s.y1, s.x2, s.y2);
    ASSERT_NE(model.UpdateElement(kUpdateGeometry, Id(number, size), shape), 0);
  }
  int32_t Id(int32_t number, int32_t size = 0) const { return PackElementId(number, size != 0 ? size : a, 0); }

  std::vector<float> Points(int32_t number, int32_t size = 0) {
    CShape shape;
    if (model.GetElement(Id(number, size), shape) == 0) return {};
    return PointsOf(shape);
  }
  float Length(const std::vector<int32_t>& numbers, int32_t size = 0) {
    float sum = 0.0f;
    for (int32_t n : numbers) {
      CShape shape;
      ElementPoints e;
      if (model.GetElement(Id(n, size), shape) != 0 && ReadElementPoints(shape, &e)) sum += ElementLength(e);
    }
    return sum;
  }

  // A mark standing on `host`, `distance` from its end `end`.
  void Mark(int32_t number, int32_t host, FPoint at, int16_t end, float distance) {
    std::vector<uint8_t> rec(Mark37Rec::kSize, 0);
    RecSetI16(rec.data(), Mark37Rec::kArm1, 1);
    RecSetF32(rec.data(), Mark37Rec::kV1, 1);
    RecSetF32(rec.data(), Mark37Rec::kLength1, 1);
    RecSetI32(rec.data(), Mark37Rec::kId1, Id(host));
    RecSetI16(rec.data(), Mark37Rec::kSide, 1);
    RecSetI16(rec.data(), Mark37Rec::kEnd, end);
    RecSetF32(rec.data(), Mark37Rec::kDistance, distance);
    const float p[2] = {at.x, at.y};
    CShape shape;
    ASSERT_EQ(shape.SetGeometry(kGeomTwoArmMark, p, rec.data()), 0);
    ASSERT_NE(data.AddElement(a, 1, number, shape), 0);
  }
  struct MarkPlace {
    int16_t side, end;
    float distance;
    bool operator==(const MarkPlace& o) const {
      return side == o.side && end == o.end && std::fabs(distance - o.distance) < 1e-3f;
    }
    friend std::ostream& operator<<(std::ostream& os, const MarkPlace& m) {
      return os << "side " << m.side << " end " << m.end << " at " << m.distance;
    }
  };
  MarkPlace MarkOf(int32_t number) {
    CShape shape;
    int16_t type = 0;
    HeapBlock<void> block;
    if (model.GetElement(Id(number), shape) == 0 || shape.GetGeomData(&type, block.out()) != 0 || !block) return {};
    const auto* rec = static_cast<const uint8_t*>(block.get());
    return {RecI16(rec, Mark37Rec::kSide), RecI16(rec, Mark37Rec::kEnd), RecF32(rec, Mark37Rec::kDistance)};
  }

  static ParamLinkData Link(std::vector<int32_t> first, std::vector<int32_t> second, int16_t ratio = 0,
                            int16_t mode = 0) {
    ParamLinkData d;
    d.mode = mode;
    d.ratio = ratio;
    d.countA = static_cast<int16_t>(first.size());
    for (size_t i = 0; i < first.size(); ++i) d.elementsA[i] = first[i];
    d.countB = static_cast<int16_t>(second.size());
    for (size_t i = 0; i < second.size(); ++i) d.elementsB[i] = second[i];
    return d;
  }
  // The link as the pattern holds it, its values recomputed from the pattern now.
  ParamLinkData Stored(const ParamLinkData& d) {
    data.GetLinkList().Clear();
    data.GetLinkList().Add(d);
    model.RecomputeLinkValues(&context);
    return data.GetLinkList().GetAt(0)->Data();
  }
  int16_t Apply(bool fromFirst, const ParamLinkData& d, int32_t size = 0) {
    const int32_t s = size != 0 ? size : a;
    g_drawState.SetCurrentSize(static_cast<int16_t>(s));
    return fromFirst ? model.ApplyLinkFromFirst(&context, s, d) : model.ApplyLinkFromSecond(&context, s, d);
  }

  CParametricPattern data;
  int32_t a = 0, b = 0;
  CParamPatternModel model;
  CCommandContext context;

 private:
  int16_t m_savedSize = 1;
  CPoolScope m_pool{g_geometry};
};

// A difference or ratio stored from the pattern, one group then edited and the link
// applied from it: the other group takes the linked length.
TEST_F(LinkModelFixture, TheDrivenGroupTakesTheLinkedLength) {
  struct Row {
    const char* name;
    int16_t ratio;
    float first, second;  // lengths when the value is stored
    bool fromFirst;
    float edited;  // the driving group's new length
    float expectedValue, expectedDriven;
  };
  const Row rows[] = {
      {"difference 50/48, second grows to 49", 0, 50, 48, false, 49, 2.0f, 51},
      {"difference 50/48, first grows to 52", 0, 50, 48, true, 52, 2.0f, 50},
      {"ratio 52.5/50, first becomes 63", 1, 52.5f, 50, true, 63, 1.05f, 60},
      {"ratio 52.5/50, second becomes 60", 1, 52.5f, 50, false, 60, 1.05f, 63},
  };
  int32_t n = 0;  // each row its own elements
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The first group: two lines in the ratio 2 : 3, the second run backwards, a gap
    // of 1 between them; the second group one line above.
    const int32_t e1 = ++n, e2 = ++n, e3 = ++n;
    const float f1 = row.first * 0.4f, f2 = row.first * 0.6f;
    Line(e1, {0, 0, f1, 0});
    Line(e2, {f1 + 1 + f2, 0, f1 + 1, 0});
    Line(e3, {0, 10, row.second, 10});
    ParamLinkData d = Link({e1, e2}, {e3}, row.ratio);
    d.reversedA[1] = 1;
    d = Stored(d);
    EXPECT_NEAR(d.values[0], row.expectedValue, 1e-5f);

    if (row.fromFirst) {
      Reshape(e1, {0, 0, row.edited * 0.4f, 0});
      Reshape(e2, {row.edited * 0.4f + 1 + row.edited * 0.6f, 0, row.edited * 0.4f + 1, 0});
    } else {
      Reshape(e3, {0, 10, row.edited, 10});
    }
    ASSERT_EQ(Apply(row.fromFirst, d), 0);
    const std::vector<int32_t> driven = row.fromFirst ? std::vector<int32_t>{e3} : std::vector<int32_t>{e1, e2};
    EXPECT_NEAR(Length(driven), row.expectedDriven, 0.01f);
    if (!row.fromFirst) {
      // Split in the old proportions, the gap kept, the fixed end in place.
      EXPECT_NEAR(Length({e1}) / Length({e2}), 2.0f / 3.0f, 1e-3f);
      const std::vector<float> p1 = Points(e1), p2 = Points(e2);
      EXPECT_NEAR(p1[0], 0.0f, 1e-4f);
      EXPECT_NEAR(p2[2] - p1[2], 1.0f, 1e-3f);
      EXPECT_GT(p2[0], p2[2]) << "the backwards element still runs backwards";
    }
  }
}

TEST_F(LinkModelFixture, RecomputedValuesPerSize) {
  // Size a: 50 / 48; size b: 30 / 20, its second group partly missing.
  Line(1, {0, 0, 50, 0});
  Line(2, {0, 10, 40, 10});
  Line(3, {40, 10, 48, 10});
  Line(1, {0, 0, 30, 0}, b);
  Line(2, {0, 10, 20, 10}, b);
  data.GetLinkList().Add(Link({1}, {2, 3}));
  data.GetLinkList().Add(Link({1}, {2, 3}, 1));
  // A ratio whose second group has no length in size b.
  data.GetLinkList().Add(Link({1}, {3}, 1));
  data.GetLinkList().GetAt(2)->Data().values[1] = 7.0f;
  model.RecomputeLinkValues(&context);
  const CParamLinkList& links = data.GetLinkList();
  EXPECT_FLOAT_EQ(links.GetAt(0)->Data().values[0], 2.0f);
  EXPECT_FLOAT_EQ(links.GetAt(0)->Data().values[1], 10.0f);
  EXPECT_NEAR(links.GetAt(1)->Data().values[0], 50.0f / 48.0f, 1e-6f);
  EXPECT_NEAR(links.GetAt(1)->Data().values[1], 1.5f, 1e-6f);
  EXPECT_NEAR(links.GetAt(2)->Data().values[0], 50.0f / 8.0f, 1e-5f);
  EXPECT_FLOAT_EQ(links.GetAt(2)->Data().values[1], 7.0f) << "kept: no usable ratio in that size";

  // Nothing is left to reshape there.
  EXPECT_EQ(Apply(true, links.GetAt(2)->Data(), b), 1);
  EXPECT_EQ(Points(1, b), (std::vector<float>{0, 0, 30, 0}));
}

TEST_F(LinkModelFixture, FromTheSecondGroupItsMarksPlaceThoseOfTheFirst) {
  // The first group with two marks, the second with three.
  Line(1, {0, 0, 50, 0});
  Mark(11, 1, {5, 0}, 1, 5);
  Mark(12, 1, {47, 0}, 2, 3);
  Line(2, {0, 10, 48, 10});
  Mark(21, 2, {12, 10}, 1, 12);
  Mark(22, 2, {24, 10}, 1, 24);
  Mark(23, 2, {36, 10}, 1, 36);
  const ParamLinkData d = Stored(Link({1}, {2}));
  Reshape(2, {0, 10, 49, 10});
  ASSERT_EQ(Apply(false, d), 0);
  EXPECT_NEAR(Length({1}), 51.0f, 0.01f);
  // Only two marks to place: at the first two of the second group's distances.
  EXPECT_EQ(MarkOf(11), (MarkPlace{1, 1, 12}));
  EXPECT_EQ(MarkOf(12), (MarkPlace{1, 1, 24}));
  EXPECT_EQ(MarkOf(23), (MarkPlace{1, 1, 36})) << "the driver's marks stay";
}

TEST_F(LinkModelFixture, ADrivenArcAloneStaysAnArc) {
  Line(1, {0, 50, 10, 50});
  CShape arc;
  MakeArc(arc, 0, 0, 10);  // a quarter circle from (10, 0) to (0, 10)
  ASSERT_NE(data.AddElement(a, 1, 2, arc), 0);
  const float quarter = Length({2});
  ParamLinkData d = Link({1}, {2});
  d.values[0] = 10 - 2 * quarter;  // the arc is to be twice as long
  ASSERT_EQ(Apply(true, d), 0);
  CShape shape;
  ASSERT_NE(model.GetElement(Id(2), shape), 0);
  ASSERT_EQ(shape.GetType(), kGeomArc);
  EXPECT_NEAR(Length({2}), 2 * quarter, 0.01f);
}

TEST_F(LinkModelFixture, ApplicationsThatLeaveTheSizeAlone) {
  Line(1, {0, 0, 5, 0});
  Line(2, {0, 10, 0, 20});  // upright: its end slides along the option's axis
  Line(1, {0, 0, 5, 0}, b);
  Line(2, {0, 10, 0, 20}, b);
  const std::vector<float> upright = {0, 10, 0, 20};
  struct Row {
    const char* name;
    int16_t direction;
    int32_t size;
    bool dropDriver;
    int16_t result;
  };
  const Row rows[] = {
      {"another direction option leaves the one driven element as it was", 2, 0, false, 0},
      {"along x the moving end cannot reach the circle", 0, 0, false, 1},
      {"a driver element missing in the size", 1, -1, true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ParamLinkData d = Link({1}, {2});
    d.directionB = row.direction;
    const int32_t size = row.size < 0 ? b : a;
    if (row.dropDriver) data.DeleteElement(b, 1);
    EXPECT_EQ(Apply(true, d, size), row.result);
    EXPECT_EQ(Points(2, size), upright);
  }
  // The same shrink along y reaches the circle.
  ParamLinkData d = Link({1}, {2});
  d.directionB = 1;
  ASSERT_EQ(Apply(true, d), 0);
  EXPECT_NEAR(Length({2}), 5.0f, 1e-3f);
  EXPECT_EQ(Points(2, b), upright) << "the other size is untouched";
}

TEST_F(LinkModelFixture, ElementsAtAMovedEndFollowIt) {
  struct Row {
    float moveBy;
    bool follows;
  };
  int32_t n = 0;
  for (const Row& row : {Row{0.0005f, false}, Row{0.002f, true}}) {
    SCOPED_TRACE(row.moveBy);
    const int32_t driver = ++n, driven = ++n, attachedAt = ++n;
    const float y = 30.0f * static_cast<float>(n);  // each row apart
    Line(driver, {0, y, 50, y});
    Line(driven, {0, y + 10, 48, y + 10});
    Line(attachedAt, {48, y + 10, 58, y + 20});  // at the driven line's moving end
    ParamLinkData d = Link({driver}, {driven});
    d.values[0] = 2.0f - row.moveBy;  // the driven line grows by moveBy
    ASSERT_EQ(Apply(true, d), 0);
    EXPECT_NEAR(Points(driven)[2], 48.0f + row.moveBy, 1e-4f);
    const std::vector<float> attached = Points(attachedAt);
    ASSERT_EQ(attached.size(), 4u);
    if (row.follows) {
      EXPECT_NEAR(attached[0], 48.0f + row.moveBy, 1e-5f);
      EXPECT_NEAR(attached[1], y + 10, 1e-5f);
      EXPECT_NEAR(attached[2], 58.0f, 1e-4f) << "its other end stays";
      EXPECT_NEAR(attached[3], y + 20, 1e-4f);
    } else {
      EXPECT_EQ(attached, (std::vector<float>{48, y + 10, 58, y + 20}));
    }
  }
}

// A one-way link whose driver doubles back: the driven chain takes that shape on its
// own ends, so its first line is turned end for end.
class TurnedElementFixture : public LinkModelFixture {
 protected:
  // Line 3, to be turned, with a mark and a link record of the kind (0 none).
  void Build(int16_t linkKind) {
    Line(1, {0, 30, -10, 30});
    Line(2, {-10, 30, 20, 30});
    Line(4, {5, 0, 20, 0});
    if (linkKind == 0) {
      Line(3, {0, 0, 5, 0});
      Mark(5, 3, {2, 0}, 1, 2);
      return;
    }
    std::vector<uint8_t> rec(linkKind == kLinkAttach ? LinkRec::kSize38 : LinkRec::kSize39, 0);
    if (linkKind == kLinkOutline) {
      RecSetI32(rec.data(), 0, 77);  // the element it was derived from
      RecSetI16(rec.data(), 4, 1);
      RecSetI16(rec.data(), 6, 2);
    } else {
      Attach38(rec.data());
    }
    CShape shape;
    MakeLine(shape, 0, 0, 5, 0);
    ASSERT_EQ(shape.SetLink(linkKind, rec.data()), 0);
    ASSERT_NE(data.AddElement(a, 1, 3, shape), 0);
    Mark(5, 3, {2, 0}, 1, 2);
  }
  static void Attach38(uint8_t* rec) {
    RecSetI16(rec, LinkRec::kSide, 1);
    RecSetI16(rec, LinkRec::kStartValue, 1);
    RecSetI16(rec, LinkRec::kEndValue, 2);
    RecSetI32(rec, LinkRec::kStartId, 11);
    RecSetI32(rec, LinkRec::kEndId, 12);
    RecSetF32(rec, LinkRec::kStartLength, 1.5f);
    RecSetF32(rec, LinkRec::kEndLength, 2.5f);
    RecSetI16(rec, LinkRec::kStartKind, 4);
    RecSetI16(rec, LinkRec::kEndKind, 5);
    RecSetF32(rec, LinkRec::kStartAmount, 0.25f);
    RecSetF32(rec, LinkRec::kStartFactor, 1.25f);
    RecSetF32(rec, LinkRec::kEndAmount, 0.75f);
    RecSetF32(rec, LinkRec::kEndFactor, 1.75f);
  }
  std::vector<uint8_t> LinkOf(int32_t number, int16_t kind = kLinkAttach) {
    CShape shape;
    HeapBlock<void> record;
    if (model.GetElement(Id(number), shape) == 0 || shape.GetLink(record.out()) != kind || !record) return {};
    const auto* bytes = static_cast<const uint8_t*>(record.get());
    return std::vector<uint8_t>(bytes, bytes + (kind == kLinkAttach ? LinkRec::kSize38 : LinkRec::kSize39));
  }
};

TEST_F(TurnedElementFixture, TheTurnedLineTakesItsLinkWithIt) {
  Build(kLinkAttach);
  ASSERT_EQ(Apply(true, Link({1, 2}, {3, 4}, 0, 1)), 0);
  EXPECT_EQ(Points(3), (std::vector<float>{0, 0, -10, 0}));
  EXPECT_EQ(Points(4), (std::vector<float>{-10, 0, 20, 0}));
  const std::vector<uint8_t> rec = LinkOf(3);
  ASSERT_EQ(rec.size(), LinkRec::kSize38);
  EXPECT_EQ(RecI16(rec.data(), LinkRec::kSide), -1);
  EXPECT_EQ(RecI16(rec.data(), LinkRec::kStartValue), 3);
  EXPECT_EQ(RecI16(rec.data(), LinkRec::kEndValue), 3);
  EXPECT_EQ(RecI32(rec.data(), LinkRec::kStartId), 12);
  EXPECT_EQ(RecI32(rec.data(), LinkRec::kEndId), 11);
  EXPECT_FLOAT_EQ(RecF32(rec.data(), LinkRec::kStartLength), 2.5f);
  EXPECT_FLOAT_EQ(RecF32(rec.data(), LinkRec::kEndLength), 1.5f);
  EXPECT_EQ(RecI16(rec.data(), LinkRec::kStartKind), 5);
  EXPECT_EQ(RecI16(rec.data(), LinkRec::kEndKind), 4);
  EXPECT_FLOAT_EQ(RecF32(rec.data(), LinkRec::kStartAmount), 0.75f);
  EXPECT_FLOAT_EQ(RecF32(rec.data(), LinkRec::kStartFactor), 1.75f);
  EXPECT_FLOAT_EQ(RecF32(rec.data(), LinkRec::kEndAmount), 0.25f);
  EXPECT_FLOAT_EQ(RecF32(rec.data(), LinkRec::kEndFactor), 1.25f);
  EXPECT_EQ(MarkOf(5), (MarkPlace{-1, 2, 2})) << "the mark turned with its line";
}

TEST_F(TurnedElementFixture, ALineWithoutLinkIsOnlyReshaped) {
  Build(0);
  ASSERT_EQ(Apply(true, Link({1, 2}, {3, 4}, 0, 1)), 0);
  EXPECT_EQ(Points(3), (std::vector<float>{0, 0, -10, 0}));
  EXPECT_TRUE(LinkOf(3).empty());
  EXPECT_EQ(MarkOf(5), (MarkPlace{1, 1, 2})) << "without a link the mark stays as it was";
}

TEST_F(TurnedElementFixture, ALineDerivedFromAnotherKeepsItsLinkAndTurnsItsMarks) {
  Build(kLinkOutline);
  const std::vector<uint8_t> before = LinkOf(3, kLinkOutline);
  ASSERT_EQ(before.size(), LinkRec::kSize39);
  ASSERT_EQ(Apply(true, Link({1, 2}, {3, 4}, 0, 1)), 0);
  EXPECT_EQ(Points(3), (std::vector<float>{0, 0, -10, 0}));
  EXPECT_EQ(LinkOf(3, kLinkOutline), before);
  EXPECT_EQ(MarkOf(5), (MarkPlace{-1, 2, 2}));
}

// A recorded command as the tool frame runs it: the link values are read when the
// command executes, and the command then lengthens the second group.
class RecordingController : public CCommandContext, public CCommandRunner {
 public:
  void BeginCommandRun(CHistoryStep*, int16_t) override {}
  void EndCommandRun() override {}
  int16_t ExecuteCommand(const int16_t*, CGeoRef*, int32_t) override {
    const ParamLinkData& d = pattern->GetLinkList().GetAt(0)->Data();
    seen = {d.values[0], d.values[1]};
    edit();
    return 0;
  }
  int16_t ExecuteOldCommand(const int16_t*, CGeoRef*, int32_t) override { return 0; }
  void FinishCommand() override {}
  void RebuildSizeList() override {}
  int32_t GetReplayField() const override { return 0; }
  void SetReplayField(int32_t) override {}

  CParametricPattern* pattern = nullptr;
  std::function<void()> edit;
  std::vector<float> seen;
};

TEST_F(LinkModelFixture, ARecordedCommandRecomputesTheValuesBeforeItRuns) {
  Line(1, {0, 0, 50, 0});
  Line(2, {0, 10, 48, 10});
  Line(1, {0, 0, 30, 0}, b);
  Line(2, {0, 10, 20, 10}, b);
  data.GetLinkList().Add(Link({1}, {2}));
  RecordingController controller;
  controller.SetModel(&model);
  controller.GetSizeList().Add(a);
  controller.GetSizeList().Add(b);
  controller.pattern = &data;
  controller.edit = [&] { Reshape(2, {0, 10, 45, 10}); };
  auto script = std::make_unique<CCommandScript>();
  script->GetCommand().words[0] = 10210;
  script->GetCommand().words[5] = 1;  // recorded
  controller.PushScript(std::move(script));
  CStepStack stack;
  CHistoryStep step;
  stack.SetDefaultStep(&step);
  stack.BeginStep(&controller);
  stack.RecordInput(&controller);
  CGeoRef inputs[CCommandScript::kPickedRoom];
  ASSERT_EQ(stack.RunCommand(&controller, inputs, 0), 0);
  EXPECT_EQ(controller.seen, (std::vector<float>{2.0f, 10.0f}));
  EXPECT_FLOAT_EQ(data.GetLinkList().GetAt(0)->Data().values[0], 2.0f) << "the state before the edit";
  stack.SetDefaultStep(nullptr);
  controller.PopScript();
}

}  // namespace
