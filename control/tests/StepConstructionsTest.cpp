// Constructions inside execute steps: the notch passes and their default records,
// the sleeve notch lengths, and the seam allowance's record-driven corner tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/Memory.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "control/StepConstructions.h"
#include "control/tests/ControllerFixture.h"
#include "formula/Formula.h"

namespace {

class CConstructionDouble : public CConstructionPort {
 public:
  float Length(const CGeoRef& r) override { return 2.0f * static_cast<float>(CGeometryEngine::GetComponentCount(r)); }
  void ApplyNotchRecord(CToolController&, const CGeoRef&, CParRecord& record) override {
    applied.push_back(record.Word(0));
    record.SetWord(4, 9);  // the tool's own change goes back into the file
  }
  bool LocateCorner(const CGeoRef& corner, int32_t* element, int* side) override {
    CExpansion x;
    g_geometry.Expand(corner, x);
    const FPoint p = x.First();
    if (p.x < 0) return false;
    *element = static_cast<int32_t>(p.x);
    *side = p.y > 0 ? 1 : 0;
    return true;
  }
  // The reference edge's element: its first point's x.
  int32_t FurtherElement(CToolController&, const CGeoRef& reference) override {
    if (CGeometryEngine::GetComponentCount(reference) == 0) return 0;
    CExpansion x;
    g_geometry.Expand(g_geometry.GetComponents(reference, 1, 1), x);
    return static_cast<int32_t>(x.First().x);
  }
  void FinishSeamAllowance(CToolController&, const CornerTables& corners) override { finished.push_back(corners); }
  // Edges by the point's y: y = element number, running from (0, y) to (10, y).
  bool EdgeAt(const CGeoRef& point, int32_t* element, FPoint* start, FPoint* end) override {
    CExpansion x;
    g_geometry.Expand(point, x);
    const FPoint p = x.First();
    *element = static_cast<int32_t>(p.y);
    *start = FPoint{0, p.y};
    *end = FPoint{10, p.y};
    return p.y > 0;
  }
  void AddEdgeWidths(int32_t element, SeamWidths w) override {
    widths.push_back(std::to_string(element) + ": " + std::to_string(w.start) + " " + std::to_string(w.end));
  }
  void ApplySeamAllowance(CToolController&, int16_t mode) override { applies.push_back(mode); }
  std::vector<std::string> widths;
  std::vector<int16_t> applies;

  std::vector<int16_t> applied;
  std::vector<CornerTables> finished;
};

class StepConstructionsTest : public ControllerFixture {
 protected:
  StepConstructionsTest() {
    for (int n : kFiles) std::filesystem::remove(CParRecord::PathOf(n));
    Load({{420, Chain("PPPPPPPP")}});
    driver->Start(420);
  }
  ~StepConstructionsTest() override {
    for (int n : kFiles) std::filesystem::remove(CParRecord::PathOf(n));
  }
  CGeoRef Points(std::vector<FPoint> points) {
    std::vector<CGeoRef> list;
    for (const FPoint& p : points) list.push_back(g_geometry.MakePoint(&p.x, &p.y));
    return points.size() == 1 ? list[0]
                              : g_geometry.MakeCompositeFromArray(list.data(), static_cast<int16_t>(list.size()));
  }
  static constexpr int kFiles[] = {11601, 11603, 11604, 11801};
  CConstructionDouble port;
};

TEST_F(StepConstructionsTest, NotchPassesCollectThenHandOverWithADefaultRecord) {
  CNotchSteps notch(&port);
  CGeoRef refs[20] = {};
  // Nothing picked and nothing collected: the command ends and no record is made.
  EXPECT_EQ(notch.RunStep(Controller(), 11601, 1, refs).next, StepNext::kEnd);
  EXPECT_FALSE(std::filesystem::exists(CParRecord::PathOf(11601)));
  // Two passes collect.
  for (int pass = 0; pass < 2; ++pass) {
    refs[0] = Points({{1, 1}});
    refs[1] = Points({{2, 2}});
    Script()->m_pickedFirst[0] = refs[0];
    EXPECT_EQ(notch.RunStep(Controller(), 11601, 1, refs).next, StepNext::kNext);
    EXPECT_TRUE(Script()->m_pickedFirst[0].IsEmpty());
  }
  EXPECT_EQ(CGeometryEngine::GetComponentCount(Script()->m_pickedFirst[2]), 2);
  // An empty pick hands the collected positions over and makes the record.
  refs[0] = refs[1] = CGeoRef{};
  EXPECT_EQ(notch.RunStep(Controller(), 11601, 1, refs).next, StepNext::kAlt);
  EXPECT_EQ(CGeometryEngine::GetComponentCount(Script()->m_pickedFirst[0]), 2);
  EXPECT_EQ(CGeometryEngine::GetComponentCount(Script()->m_pickedFirst[1]), 2);
  CParRecord record(4878);
  ASSERT_TRUE(record.Read(11601));
  EXPECT_EQ(record.Word(0), 1);
  EXPECT_EQ(record.Word(2), 1);
  EXPECT_EQ(record.Word(4), 0);
  // A record already there is kept as it is.
  record.SetWord(0, 5);
  ASSERT_TRUE(record.Write(11601));
  EXPECT_EQ(notch.RunStep(Controller(), 11601, 1, refs).next, StepNext::kAlt);
  ASSERT_TRUE(record.Read(11601));
  EXPECT_EQ(record.Word(0), 5);
}

TEST_F(StepConstructionsTest, SleeveNotchLengthsWriteTheMissingRecordWithItsDefaults) {
  CNotchSteps notch(&port);
  CGeoRef refs[20] = {};
  refs[0] = Points({{0, 0}});
  refs[1] = Points({{0, 0}, {1, 0}, {2, 0}});
  refs[2] = Points({{0, 0}, {1, 0}});
  // Reference 4 empty: nothing is written.
  EXPECT_EQ(notch.RunStep(Controller(), 11603, 1, refs).next, StepNext::kAlt);
  EXPECT_FALSE(std::filesystem::exists(CParRecord::PathOf(11603)));
  refs[3] = Points({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  EXPECT_EQ(notch.RunStep(Controller(), 11603, 1, refs).next, StepNext::kNext);
  CParRecord r(220);
  ASSERT_TRUE(r.Read(11603));
  const std::vector<std::pair<size_t, float>> expected = {
      {4, 0.5f}, {8, 0.5f}, {12, 1.0f}, {16, 1.0f},   // defaults
      {20, 2.0f}, {52, 6.0f}, {116, 4.0f}, {148, 10.0f},  // the four lengths
      {84, 4.0f}, {180, 6.0f},                          // second less first, fourth less third
  };
  for (const auto& [offset, value] : expected) EXPECT_FLOAT_EQ(r.Float(offset), value) << offset;
  // A record already there keeps its own values.
  r.SetFloat(4, 3.0f);
  ASSERT_TRUE(r.Write(11603));
  EXPECT_EQ(notch.RunStep(Controller(), 11603, 1, refs).next, StepNext::kNext);
  ASSERT_TRUE(r.Read(11603));
  EXPECT_FLOAT_EQ(r.Float(4), 3.0f);
}

TEST_F(StepConstructionsTest, NotchRecordAppliedToThePickedElements) {
  CNotchSteps notch(&port);
  CGeoRef refs[20] = {};
  EXPECT_EQ(notch.RunStep(Controller(), 11604, 1, refs).next, StepNext::kAlt);
  EXPECT_TRUE(port.applied.empty());
  refs[0] = Points({{0, 0}});
  EXPECT_EQ(notch.RunStep(Controller(), 11604, 1, refs).next, StepNext::kNext);
  EXPECT_EQ(port.applied, (std::vector<int16_t>{1}));
  CParRecord r(4878);
  ASSERT_TRUE(r.Read(11604));
  EXPECT_EQ(r.Word(4), 9);
}

CParRecord CornerRecord(int16_t kind, int16_t further = 0) {
  CParRecord r(86);
  r.SetWord(0, kind);
  // Each float slot holds its own byte position, so a read shows where it came from.
  for (size_t at = 2; at + 4 <= 82; at += 4) r.SetFloat(at, static_cast<float>(at));
  r.SetWord(82, further);
  r.SetWord(84, 7);
  return r;
}

TEST_F(StepConstructionsTest, SeamWidthsPerPickedEdgeInItsRunningDirection) {
  CSeamAllowanceSteps seam(&port);
  CGeoRef refs[20] = {};
  // Edge 1 picked near its start, edge 2 near its end, edge 3 in its middle, edge 1
  // again (kept as first given), and a point on no edge.
  refs[2] = Points({{2, 1}, {8, 2}, {5, 3}, {9, 1}, {5, 0}});
  refs[3] = g_geometry.MakeText("1/2", 3);
  EXPECT_EQ(seam.RunStep(Controller(), 11801, 2, refs).next, StepNext::kNext);
  EXPECT_EQ(port.widths, (std::vector<std::string>{"1: 1.000000 2.000000", "2: 2.000000 1.000000",
                                                   "3: 2.000000 1.000000"}));
  EXPECT_EQ(port.applies, (std::vector<int16_t>{1}));
  // A second pass adds only edges without widths.
  refs[2] = Points({{1, 1}, {1, 4}});
  refs[3] = g_geometry.MakeText("3", 1);
  seam.RunStep(Controller(), 11801, 2, refs);
  EXPECT_EQ(port.widths.back(), "4: 3.000000 3.000000");
  EXPECT_EQ(port.widths.size(), 4u);
}

TEST(CornerEntryTest, KindsOutsideTheRecordAreRefusedAndValuesReadWhereTheKindSays) {
  struct Row {
    int16_t kind;
    int16_t furtherSwitch;
    bool kept;
    float first, second;
    int32_t further;
  };
  const Row rows[] = {
      {0, 0, false, 0, 0, 0},      // would read before the record
      {-3, 0, false, 0, 0, 0},
      {21, 0, false, 0, 0, 0},     // would read over the exit word and past the end
      {1, 0, true, 2, 0, 0},
      {4, 0, true, 14, 10, 0},     // a second value at byte 10
      {8, 0, true, 30, 2, 0},      // and at byte 2 for 8, 9 and 14
      {14, 0, true, 54, 2, 0},
      {12, 0, true, 46, 0, 77},
      {12, 1, true, 46, 0, -77},   // negated by the switch at byte 82
      {20, 0, true, 78, 0, 0},     // the last float before the switch and the exit word
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    CornerTables t;
    EXPECT_EQ(SetCornerEntry(t, 1, 5, CornerRecord(row.kind, row.furtherSwitch), 77), row.kept);
    EXPECT_TRUE(t.side[0].empty());
    ASSERT_EQ(t.side[1].size(), row.kept ? 1u : 0u);
    if (!row.kept) continue;
    const CornerEntry& e = t.side[1][0];
    EXPECT_EQ(e.element, 5);
    EXPECT_EQ(e.kind, row.kind);
    EXPECT_FLOAT_EQ(e.first, row.first);
    EXPECT_FLOAT_EQ(e.second, row.second);
    EXPECT_EQ(e.further, row.further);
  }
}

TEST(CornerEntryTest, EachTableHoldsAHundredCornersAndUpdatesInPlace) {
  CornerTables t;
  for (int32_t element = 1; element <= 100; ++element) ASSERT_TRUE(SetCornerEntry(t, 0, element, CornerRecord(1), 0));
  // A new corner finds no room; one already there is still updated.
  EXPECT_FALSE(SetCornerEntry(t, 0, 101, CornerRecord(1), 0));
  EXPECT_EQ(t.side[0].size(), 100u);
  EXPECT_TRUE(SetCornerEntry(t, 0, 50, CornerRecord(4), 0));
  EXPECT_EQ(t.side[0].size(), 100u);
  EXPECT_EQ(t.side[0][49].kind, 4);
  // The other side has its own room.
  EXPECT_TRUE(SetCornerEntry(t, 1, 101, CornerRecord(1), 0));
  EXPECT_FALSE(SetCornerEntry(t, 2, 1, CornerRecord(1), 0));
}

TEST_F(StepConstructionsTest, SeamAllowanceCornersFromTheRecord) {
  CSeamAllowanceSteps seam(&port);
  CGeoRef refs[20] = {};
  // Sub-action 3: the record's choice; a missing record takes the alternative step.
  EXPECT_EQ(seam.RunStep(Controller(), 11801, 3, refs).next, StepNext::kAlt);
  ASSERT_TRUE(CornerRecord(12).Write(11801));
  EXPECT_EQ(seam.RunStep(Controller(), 11801, 3, refs).next, StepNext::kNext);
  ASSERT_TRUE(CornerRecord(13).Write(11801));
  EXPECT_EQ(seam.RunStep(Controller(), 11801, 3, refs).next, StepNext::kAlt);

  // Sub-action 4: corners at x = element, y > 0 the end side; x < 0 on no edge.
  refs[5] = Points({{3, 0}, {4, 1}, {-1, 0}, {3, 0}});
  ASSERT_TRUE(CornerRecord(4).Write(11801));
  EXPECT_EQ(seam.RunStep(Controller(), 11801, 4, refs).next, StepNext::kNext);
  ASSERT_EQ(port.finished.size(), 1u);
  ASSERT_EQ(port.finished[0].side[0].size(), 1u);  // element 3 once
  ASSERT_EQ(port.finished[0].side[1].size(), 1u);
  EXPECT_EQ(port.finished[0].side[1][0].element, 4);
  EXPECT_FLOAT_EQ(port.finished[0].side[1][0].second, 10.0f);
  // A kind the record cannot hold changes no corner and is noted.
  ASSERT_TRUE(CornerRecord(40).Write(11801));
  EXPECT_EQ(seam.RunStep(Controller(), 11801, 4, refs).next, StepNext::kNext);
  ASSERT_EQ(port.finished.size(), 2u);
  EXPECT_EQ(port.finished[1].side[0][0].kind, 4);
  ASSERT_FALSE(Controller().GetNotes().empty());
  EXPECT_NE(Controller().GetNotes().back().find("kind 40"), std::string::npos);
  // Kind 12 takes the edge its reference step picked, negated by the switch.
  refs[5] = Points({{3, 0}});
  refs[8] = Points({{46, 0}});
  for (const int16_t mirrored : {0, 1}) {
    ASSERT_TRUE(CornerRecord(12, mirrored).Write(11801));
    EXPECT_EQ(seam.RunStep(Controller(), 11801, 4, refs).next, StepNext::kNext);
    ASSERT_FALSE(port.finished.back().side[0].empty());
    EXPECT_EQ(port.finished.back().side[0][0].kind, 12);
    EXPECT_EQ(port.finished.back().side[0][0].further, mirrored ? -46 : 46);
  }
}

}  // namespace

namespace {

void ExpectNear(FPoint got, FPoint want) {
  EXPECT_NEAR(got.x, want.x, 1e-4) << "x";
  EXPECT_NEAR(got.y, want.y, 1e-4) << "y";
}

class CSpecialDouble : public CSpecialElementPort {
 public:
  CGeoRef SpecialPolyline(const CGeoRef& component) override {
    CExpansion x;
    g_geometry.Expand(component, x);
    const FPoint p = x.First();
    // A square of side 2 with its corner at the component's point.
    const float xs[2] = {p.x, p.x + 2}, ys[2] = {p.y, p.y + 2};
    return g_geometry.MakeLineXY(&xs[0], &ys[0], &xs[1], &ys[1]);
  }
  void StartRubberBand(CDesignController&, FPoint world, int16_t kind) override {
    band = world;
    bandKind = kind;
  }
  void EraseFeedback(CDesignController&, const CGeoRef&) override { calls.push_back("erase"); }
  void DrawFeedback(CDesignController&, const CGeoRef&) override { calls.push_back("draw"); }
  void MirrorInPlace(const CGeoRef&, FPoint a, FPoint b) override {
    calls.push_back("mirror");
    axis[0] = a;
    axis[1] = b;
  }
  FPoint band;
  int16_t bandKind = 0;
  FPoint axis[2];
  std::vector<std::string> calls;
};

TEST_F(StepConstructionsTest, SpecialElementsMirrorAboutTheAxisTheModifierNames) {
  struct Row {
    const char* name;
    uint16_t flags;
    bool mirrored;
    FPoint axisEnd;
  };
  const Row rows[] = {
      {"Ctrl: vertical axis", 1, true, {2, 6}},
      {"Shift: horizontal axis", 2, true, {7, 1}},
      {"both: Ctrl wins", 3, true, {2, 6}},
      // Without a modifier the axis had no second point: nothing is mirrored.
      {"neither", 0, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CSpecialDouble port;
    CSpecialMirrorSteps mirror(&port);
    CGeoRef refs[20] = {};
    refs[0] = Points({{0, 0}, {2, 0}});  // two special elements: lines (0,0)-(2,2), (2,0)-(4,2)
    EXPECT_EQ(mirror.RunStep(Controller(), 14111, 1, refs).next, StepNext::kNext);
    ExpectNear(port.band, FPoint{2, 1});  // the centre of both
    EXPECT_EQ(port.bandKind, 8);
    EXPECT_EQ(CGeometryEngine::GetComponentCount(Controller().m_resultRef), 2);
    EXPECT_TRUE(Script()->m_element.IsEqual(Controller().m_resultRef));

    refs[2] = Points({{9, 9}});
    refs[2].SetFlags(row.flags);
    EXPECT_EQ(mirror.RunStep(Controller(), 14112, 2, refs).next, StepNext::kNext);
    EXPECT_EQ(port.calls, row.mirrored ? (std::vector<std::string>{"erase", "mirror", "draw"})
                                       : (std::vector<std::string>{"erase", "draw"}));
    if (row.mirrored) {
      ExpectNear(port.axis[0], FPoint{2, 1});
      ExpectNear(port.axis[1], row.axisEnd);
    }
    EXPECT_TRUE(Controller().m_resultRef.IsEqual(Script()->m_element));
  }
}

TEST(DirectionMarkerTest, EightLinesAboutTheGradePointTurnedByTheDirection) {
  MarkerLine lines[8];
  DirectionMarkerLines(FPoint{10, 20}, 8, 0, lines);
  const MarkerLine unturned[8] = {
      {{6, 20}, {14, 20}},         {{14, 20}, {13, 19.6f}},    {{14, 20}, {13, 20.4f}},
      {{10, 16}, {10, 24}},        {{10, 24}, {10.4f, 23}},    {{10, 24}, {9.6f, 23}},
      {{14.1f, 19.1f}, {14.9f, 19.9f}}, {{14.1f, 19.9f}, {14.9f, 19.1f}},
  };
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(lines[i].from.x, unturned[i].from.x, 1e-4);
    EXPECT_NEAR(lines[i].from.y, unturned[i].from.y, 1e-4);
    EXPECT_NEAR(lines[i].to.x, unturned[i].to.x, 1e-4);
    EXPECT_NEAR(lines[i].to.y, unturned[i].to.y, 1e-4);
  }
  // A quarter turn: the x arrow points up, the y arrow left.
  DirectionMarkerLines(FPoint{10, 20}, 8, 90, lines);
  EXPECT_NEAR(lines[0].from.x, 10, 1e-4);
  EXPECT_NEAR(lines[0].from.y, 16, 1e-4);
  EXPECT_NEAR(lines[0].to.y, 24, 1e-4);
  EXPECT_NEAR(lines[3].to.x, 6, 1e-4);
  EXPECT_NEAR(lines[3].to.y, 20, 1e-4);
}

}  // namespace

namespace {

// Notes each call with the x of the first point of every reference it was handed
// ("-" for an empty one) for references 1 to 7.
class CPatternToolDouble : public CPatternToolPort {
 public:
  int16_t Step11204(CDesignController&, int16_t which, CGeoRef* refs) override {
    return Note("11204 " + std::to_string(which), refs);
  }
  int16_t Step11211(CDesignController&, int16_t mode, int16_t sub, CGeoRef* refs) override {
    return Note("11211 " + std::to_string(mode) + " " + std::to_string(sub), refs);
  }
  int16_t Step11214(CDesignController&, int16_t sub, CGeoRef* refs) override {
    return Note("11214 " + std::to_string(sub), refs);
  }
  void RecordConstruction(CDesignController&) override { calls.push_back("record"); }
  int16_t Note(std::string call, CGeoRef* refs) {
    call += " |";
    for (int i = 0; i < 7; ++i) {
      if (CGeometryEngine::GetComponentCount(refs[i]) != 1) {
        call += refs[i].IsEmpty() ? " -" : " *";
        continue;
      }
      CExpansion x;
      g_geometry.Expand(refs[i], x);
      call += " " + std::to_string(static_cast<int>(x.First().x));
    }
    calls.push_back(call);
    return result;
  }
  std::vector<std::string> calls;
  int16_t result = 0;
};

TEST_F(StepConstructionsTest, PatternToolStepsTakeTheirSizesComponent) {
  struct Row {
    uint16_t action;
    int16_t sub;
    bool offBase;
    int16_t result;
    StepNext next;
    std::vector<std::string> calls;
  };
  // Every reference holds one point per size: x = 10 x reference + size position.
  const Row rows[] = {
      {11204, 1, false, 0, StepNext::kNext, {"11204 0 | * * * * * * *"}},
      {11205, 2, false, 0, StepNext::kNext, {"11204 2 | * * * * * * *"}},
      {11204, 2, true, 0, StepNext::kNext, {"11204 1 | - - - 42 52 62 -"}},
      {11204, 3, true, 0, StepNext::kNext, {}},
      {11204, 4, false, 0, StepNext::kUnchanged, {}},
      {11211, 5, false, 1, StepNext::kAlt, {"11211 2 5 | * * * * * * *"}},
      // The slash line and its ratio (5, 6) are taken in every size as the dart is.
      {11211, 5, true, 0, StepNext::kNext, {"11211 2 5 | 12 22 32 - 52 62 72"}},
      {11214, 2, false, 0, StepNext::kNext, {"11214 2 | * * * * * * *", "record"}},
      {11214, 2, true, 0, StepNext::kNext, {"11214 2 | 12 22 - - - - -"}},
      {11214, 1, false, 0, StepNext::kNext, {"11214 1 | * * * * * * *"}},
      {11214, 4, false, 0, StepNext::kUnchanged, {}},
  };
  const int16_t savedApply = g_sysAttr.m_words[61];
  const int16_t savedSize = g_drawState.GetCurrentSize();
  g_sysAttr.m_words[61] = 1;  // commands apply to the checked sizes too
  CGeoRef refs[20] = {};
  for (int n = 1; n <= 7; ++n)
    refs[n - 1] = Points({{static_cast<float>(10 * n + 1), 0}, {static_cast<float>(10 * n + 2), 0}});
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.action) + "/" + std::to_string(row.sub) + (row.offBase ? " off" : " base"));
    CPatternToolDouble tool;
    tool.result = row.result;
    CPatternPerSizeSteps steps(&tool);
    if (row.offBase) {
      Controller().BeginSizeChange(nullptr, 1);
      g_drawState.SetCurrentSize(static_cast<int16_t>(m));  // the second applied size
      EXPECT_EQ(SizePosition(Controller()), 2);
    }
    EXPECT_EQ(steps.RunStep(Controller(), row.action, row.sub, refs).next, row.next);
    if (row.offBase) Controller().EndSizeChange();
    EXPECT_EQ(tool.calls, row.calls);
  }
  g_sysAttr.m_words[61] = savedApply;
  g_drawState.SetCurrentSize(savedSize);
}

}  // namespace

namespace {

class CMarkerDouble : public CMarkerPort {
 public:
  float WorldLength(CDesignController&, int pixels) override { return 0.1f * static_cast<float>(pixels); }
  bool GradePoint(const CGeoRef& component, FPoint* p) override {
    CExpansion x;
    g_geometry.Expand(component, x);
    *p = x.First();
    return p->x > 0;  // the test's points left of 0 name no grade point
  }
  void StartRubberLine(CDesignController&, FPoint a, FPoint b) override { band = {a, b}; }
  void DrawInverted(CDesignController&, const CGeoRef& element) override {
    ++draws;
    // The first line of the marker: the x arrow's shaft.
    CGeoRef a, b;
    g_geometry.GetEndPoints(g_geometry.GetComponents(element, 1, 1), &a, &b, &shaft.from, &shaft.to);
    lines = CGeometryEngine::GetComponentCount(element);
  }
  void SetDirection(float radians) override { direction = radians; }
  void SetRepaintBox(CDesignController&, FPoint low, FPoint high, int grow) override { box = {low, high}, this->grow = grow; }
  MarkerLine band{}, shaft{}, box{};
  int draws = 0, lines = 0, grow = 0;
  float direction = -1;
};

TEST_F(StepConstructionsTest, GradingDirectionMarkerFollowsThePointer) {
  CMarkerDouble port;
  CKeyInBarPort* noBar = nullptr;
  CGradingDirectionSteps steps(&port, noBar);
  CGeoRef refs[20] = {};
  // No grade point: the alternative step, nothing drawn.
  refs[0] = Points({{-1, 0}});
  EXPECT_EQ(steps.RunStep(Controller(), 14003, 1, refs).next, StepNext::kAlt);
  EXPECT_EQ(port.draws, 0);

  refs[0] = Points({{10, 20}});
  EXPECT_EQ(steps.RunStep(Controller(), 14003, 1, refs).next, StepNext::kNext);
  EXPECT_EQ(port.draws, 1);
  // The click also took an element before the point: the point is found after it.
  refs[0] = Points({{-1, 0}, {10, 20}});
  EXPECT_EQ(steps.RunStep(Controller(), 14003, 1, refs).next, StepNext::kNext);
  EXPECT_EQ(port.lines, 8);
  ExpectNear(port.band.from, FPoint{10, 20});
  ExpectNear(port.band.from, FPoint{10, 20});
  ExpectNear(port.band.to, FPoint{6, 20});  // the shaft's left end, s = 8
  ExpectNear(port.shaft.from, FPoint{6, 20});
  ExpectNear(port.shaft.to, FPoint{14, 20});
  EXPECT_FALSE(Script()->m_element.IsEmpty());

  struct Row {
    const char* name;
    FPoint q;
    float direction;
    MarkerLine shaft;
  };
  const Row rows[] = {
      {"pointer closer than 0.05: unturned", {10.03f, 20.02f}, 0.0f, {{6, 20}, {14, 20}}},
      {"pointer below: the marker turns a quarter", {10, 10}, 1.5707964f, {{10, 16}, {10, 24}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    refs[2] = Points({row.q});
    EXPECT_EQ(steps.RunStep(Controller(), 14003, 2, refs).next, StepNext::kNext);
    EXPECT_NEAR(port.direction, row.direction, 1e-5);
    ExpectNear(port.shaft.from, row.shaft.from);
    ExpectNear(port.shaft.to, row.shaft.to);
    ExpectNear(port.box.from, FPoint{6, 16});
    ExpectNear(port.box.to, FPoint{14, 24});
    EXPECT_EQ(port.grow, 5);
  }
}

}  // namespace

namespace {

TEST(SeamWidthsTest, NumbersCountInTheDisplayUnitNamesKeepTheirValue) {
  // A stand-in evaluator: [SA] is 7 cm; the rest is the real number grammar.
  const auto formula = [](const std::string& text) {
    const std::string t = std::regex_replace(text, std::regex(R"(\[SA\])"), "7");
    return CFormula().Evaluate(nullptr, t.c_str(), static_cast<int>(t.size()));
  };
  struct Row {
    int unit;
    const char* text;
    SeamWidths widths;
  };
  const Row rows[] = {
      {kUnitMM, "15", {1.5f, 1.5f}},
      {kUnitMM, "10/20", {1.0f, 2.0f}},
      {kUnitMM, "[SA]", {7, 7}},
      {kUnitMM, "2*5/10", {1.0f, 1.0f}},
      {kUnitMM, "3*2", {0.6f, 0.6f}},
      {kUnitMM, "2*(3+4)", {1.4f, 1.4f}},
      {kUnitMM, "(5)/[SA]*2", {0.5f, 14}},
      {kUnitMM, "[SA]+5", {7.5f, 7.5f}},
      {kUnitMM, "10/[SA]", {1.0f, 7}},
      {kUnitMM, "1/2/3", {0.1f, 0.2f / 3}},  // the first "/" splits; the rest is a formula
      {kUnitCM, "3*2", {6, 6}},
      {kUnitInch, "2*1", {5.08f, 5.08f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " unit " + std::to_string(row.unit));
    CUnitSetting units;
    units.SetUnit(row.unit);
    const SeamWidths w = ParseSeamWidths(row.text, units, formula);
    EXPECT_NEAR(w.start, row.widths.start, 1e-5);
    EXPECT_NEAR(w.end, row.widths.end, 1e-5);
  }
}

TEST(SeamWidthsTest, ThePairFollowsTheEdgesRunningDirection) {
  struct Row {
    float toStart, toEnd;
    SeamWidths expected;
  };
  const Row rows[] = {
      {1, 3, {1, 2}},   // nearer the start: as typed
      {3, 1, {2, 1}},   // nearer the far end: exchanged
      {2, 2, {2, 1}},   // exactly as near: exchanged too
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.toStart) + " " + std::to_string(row.toEnd));
    const SeamWidths w = OrderSeamWidths({1, 2}, row.toStart, row.toEnd);
    EXPECT_EQ(w.start, row.expected.start);
    EXPECT_EQ(w.end, row.expected.end);
  }
}

}  // namespace

namespace {

class CSpecialPointsDouble : public CSpecialPointsPort {
 public:
  bool SpecialPoints(int32_t number, std::vector<FPoint>& points) override {
    if (number != 0xF0001) return false;
    points = {{0, 0}, {2, 0}, {4, 0}};
    return true;
  }
  void DrawSpecialElement(CDesignController&, int32_t number, int16_t mode) override {
    calls.push_back("special " + std::to_string(number) + " " + std::to_string(mode));
  }
  bool CurrentPieceShown(CDesignController&) override { return shown; }
  void DrawStoredCurves(CDesignController&, int16_t mode) override { calls.push_back("stored " + std::to_string(mode)); }
  bool shown = true;
  std::vector<std::string> calls;
};

std::vector<FPoint> StoredPoints(CCommandScript& s) {
  int16_t kind = 0, count = 0;
  FPoint* points = nullptr;
  std::vector<FPoint> out;
  if (s.CopyStoredCurve(0, &kind, &count, &points) == 0 && kind == kGeomPolyline) out.assign(points, points + count);
  FreeMem(points);
  return out;
}

TEST_F(StepConstructionsTest, APointOfASpecialElementMovesToTheSecondPick) {
  CSpecialPointsDouble port;
  CSpecialPointMoveSteps steps(&port);
  CGeoRef refs[20] = {};
  EXPECT_EQ(steps.RunStep(Controller(), 14104, 1, refs).next, StepNext::kAlt);  // nothing picked
  const FPoint at{1, 1};
  refs[0] = g_geometry.MakeTaggedPoint(1, &at, &at, 0, 0, 0xF0002, "");
  EXPECT_EQ(steps.RunStep(Controller(), 14104, 1, refs).next, StepNext::kAlt);  // no such element
  EXPECT_TRUE(port.calls.empty());

  refs[0] = g_geometry.MakeTaggedPoint(1, &at, &at, 0, 0, 0xF0001, "");
  EXPECT_EQ(steps.RunStep(Controller(), 14104, 1, refs).next, StepNext::kNext);
  EXPECT_EQ(port.calls, (std::vector<std::string>{"special 983041 -4", "stored 1"}));
  EXPECT_EQ(StoredPoints(*Script()), (std::vector<FPoint>{{0, 0}, {2, 0}, {4, 0}}));

  // (1, 0) lies as near the first point as the second: the first moves.
  port.calls.clear();
  refs[2] = Points({{1, 0}});
  refs[3] = Points({{0, 5}});
  EXPECT_EQ(steps.RunStep(Controller(), 14104, 2, refs).next, StepNext::kNext);
  EXPECT_EQ(StoredPoints(*Script()), (std::vector<FPoint>{{0, 5}, {2, 0}, {4, 0}}));
  EXPECT_EQ(port.calls, (std::vector<std::string>{"stored -1", "stored 1"}));
  refs[2] = Points({{3.9f, 0}});
  refs[3] = Points({{4, -1}});
  steps.RunStep(Controller(), 14104, 2, refs);
  EXPECT_EQ(StoredPoints(*Script()), (std::vector<FPoint>{{0, 5}, {2, 0}, {4, -1}}));
}

}  // namespace
