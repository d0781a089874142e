// Constructions inside execute steps on a real pattern: the joining curve at the
// corner of two picked elements, an element's presence over the sizes, and the seam
// allowance's outline and the net pattern's widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "control/CommandTool.h"
#include "control/StepConstructions.h"
#include "control/tests/ControllerFixture.h"
#include "pattern/PatternHandle.h"
#include "testkit/GeomSamples.h"

namespace {

constexpr int16_t kWordApplyChecked = 61;

class StepJoinAndSeamTest : public ControllerFixture {
 protected:
  StepJoinAndSeamTest() {
    m_savedApply = g_sysAttr.m_words[kWordApplyChecked];
    m_savedUnit = g_unitSetting.GetUnit();
    g_unitSetting.SetUnit(kUnitCM);
    Load({{430, Chain("PPPPPPPPPP")}});
    driver->Start(430);
  }
  ~StepJoinAndSeamTest() override {
    g_sysAttr.m_words[kWordApplyChecked] = m_savedApply;
    g_unitSetting.SetUnit(m_savedUnit);
  }
  CGeoRef Point(float x, float y) { return g_geometry.MakePoint(&x, &y); }
  CGeoRef Line(float x1, float y1, float x2, float y2) { return g_geometry.MakeLineXY(&x1, &y1, &x2, &y2); }
  CGeoRef Pair(CGeoRef a, CGeoRef b) {
    const CGeoRef both[2] = {a, b};
    return g_geometry.MakeCompositeFromArray(both, 2);
  }
  CGeoRef Tag(int32_t number, int32_t piece) {
    const FPoint p{};
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), PackElementId(number, piece, 0), nullptr);
  }
  CGeoRef Tags(std::initializer_list<int32_t> numbers) {
    std::vector<CGeoRef> list;
    for (int32_t n : numbers) list.push_back(Tag(n, s));
    return g_geometry.MakeCompositeFromArray(list.data(), static_cast<int16_t>(list.size()));
  }
  CGeoRef Text(const std::string& t) { return g_geometry.MakeText(t.c_str(), static_cast<int16_t>(t.size())); }
  // The result reference as an arc: centre x, y and radius.
  std::vector<float> ResultArc() {
    CExpansion x;
    g_geometry.Expand(Controller().m_resultRef, x);
    if (x.kind != kGeomArc || !x.HasArrays()) return {};
    return {x.points[0], x.points[1], x.points[2]};
  }

  CPoolScope scope{g_geometry};

 private:
  int16_t m_savedApply = 0;
  int16_t m_savedUnit = 0;
};

void ExpectArc(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << i;
}

TEST_F(StepJoinAndSeamTest, JoiningCurveAtTheCornerOfTwoElements) {
  CJoiningCurveSteps steps;
  CGeoRef refs[20] = {};
  // Two lines that stop short of their corner at the origin: both run on to it.
  refs[0] = Pair(Line(0, 10, 0, 2), Line(10, 0, 2, 0));
  refs[1] = Point(0, 3);  // the guide: the fillet leaves the first line 3 from the corner
  EXPECT_EQ(steps.RunStep(Controller(), 10806, 1, refs).next, StepNext::kNext);
  ExpectArc(ResultArc(), {3, 3, 3});

  const struct {
    const char* name;
    const char* typed;
    StepNext next;
    std::vector<float> arc;
  } rows[] = {
      {"a typed distance along the first element from the corner", "5", StepNext::kNext, {5, 5, 5}},
      {"too short a distance keeps the curve drawn before", "0.0005", StepNext::kAlt, {5, 5, 5}},
      {"a negative one too short as well", "-0.0005", StepNext::kAlt, {5, 5, 5}},
      {"a shorter one replaces it", "2", StepNext::kNext, {2, 2, 2}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    refs[4] = Text(r.typed);
    EXPECT_EQ(steps.RunStep(Controller(), 10806, 2, refs).next, r.next);
    ExpectArc(ResultArc(), r.arc);
  }
  // Parallel elements have no corner: an empty result and the alternative step.
  refs[0] = Pair(Line(0, 0, 10, 0), Line(0, 5, 10, 5));
  EXPECT_EQ(steps.RunStep(Controller(), 10806, 1, refs).next, StepNext::kAlt);
  EXPECT_TRUE(Controller().m_resultRef.IsEmpty());
  // Nothing went into the pattern.
  EXPECT_EQ(data.GetMaxElementNumber(), 0);
}

// A pick loop's view: a move, then a click on whatever it is told.
class CPresenceDouble : public CPresencePort, public CPickPort {
 public:
  void ShowOnlyPiece(CDesignController&, int32_t pieceId) override { calls.push_back("show " + std::to_string(pieceId)); }
  void RedrawView(CDesignController&) override { calls.push_back("redraw"); }
  void RestoreShownPieces(CDesignController&) override { calls.push_back("restore"); }
  CPickPort& PickView() override { return *this; }
  bool WaitMessage(PickMessage& message) override {
    if (next >= 2) return false;
    message.kind = next++ == 0 ? PickMessage::kMove : PickMessage::kLeftDown;
    message.world = {1, 1};
    return true;
  }
  CGeoRef SnapCandidates(const FPoint&, int32_t pieceId, CIntArray& numbers) override {
    numbers.RemoveAll();
    if (candidate == 0) return {};
    numbers.Add(candidate);
    const FPoint p{1, 1};
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, 0, PackElementId(candidate, pieceId, 0), nullptr);
  }
  CGeoRef HitElement(int32_t, int32_t, const FPoint&) override { return {}; }
  std::vector<std::string> calls;
  int32_t candidate = 0;
  int next = 0;
};

TEST_F(StepJoinAndSeamTest, AnElementMissingInASizeIsPickedThere) {
  g_sysAttr.m_words[kWordApplyChecked] = 1;
  data.Place(5, s, 1, *LineGeom(0, 0, 10, 0));
  data.Place(6, m, 1, *LineGeom(0, 1, 10, 1));
  const struct {
    const char* name;
    bool inBoth;          // element 5 stands in M too
    int32_t candidate;    // what the pick in M finds
    std::vector<std::string> calls;
    std::vector<int32_t> listed;  // (number, piece) packed
  } rows[] = {
      {"missing in M: picked there", false, 6, {"show " + std::to_string(m), "redraw", "restore"},
       {PackElementId(5, s, 0), PackElementId(6, m, 0)}},
      {"missing in M and nothing picked", false, 0, {"show " + std::to_string(m), "redraw", "restore"},
       {PackElementId(5, s, 0)}},
      {"present in every size: no pick", true, 6, {}, {PackElementId(5, s, 0)}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.inBoth) data.Place(5, m, 1, *LineGeom(0, 0, 10, 0));
    CPresenceDouble port;
    port.candidate = r.candidate;
    CPresenceSteps steps(&port);
    Script()->m_pickedFirst[0] = Tag(5, s);
    const size_t boxes = driver->MessageBoxes().size();
    EXPECT_EQ(steps.RunStep(Controller(), 10841, 1, nullptr).next, StepNext::kNext);
    EXPECT_EQ(port.calls, r.calls);
    // The message says what to do, once per size that lacks the element.
    EXPECT_EQ(driver->MessageBoxes().size(), boxes + (r.calls.empty() ? 0 : 1));
    if (!r.calls.empty()) {
      EXPECT_EQ(driver->MessageBoxes().back(), "Pick the element in this size");
    }
    std::vector<int32_t> listed;
    for (uint16_t i = 1; i <= CGeometryEngine::GetComponentCount(Script()->m_pickedFirst[0]); ++i) {
      CPatternData* owner = nullptr;
      int32_t id = 0;
      g_geometry.GetTagPoint(g_geometry.GetComponents(Script()->m_pickedFirst[0], i, i), &owner, &id);
      listed.push_back(id);
    }
    EXPECT_EQ(listed, r.listed);
  }
}

// The seam allowance's tool double: what it was asked to do, in order.
class CSeamDouble : public CConstructionPort {
 public:
  float Length(const CGeoRef&) override { return 0; }
  void ApplyNotchRecord(CToolController&, const CGeoRef&, CParRecord&) override {}
  bool LocateCorner(const CGeoRef&, int32_t*, int*) override { return false; }
  int32_t FurtherElement(CToolController&, const CGeoRef&) override { return 0; }
  void FinishSeamAllowance(CToolController&, const CornerTables&) override {}
  // Edges by the point's y: y = element number, running from (0, y) to (10, y).
  bool EdgeAt(const CGeoRef& point, int32_t* element, FPoint* start, FPoint* end) override {
    const FPoint p = g_geometry.PointOf(point);
    *element = static_cast<int32_t>(p.y);
    *start = FPoint{0, p.y};
    *end = FPoint{10, p.y};
    return p.y > 0;
  }
  void AddEdgeWidths(int32_t element, SeamWidths w) override {
    calls.push_back("widths " + std::to_string(element) + ": " + std::to_string(w.start) + " " + std::to_string(w.end));
  }
  void ApplySeamAllowance(CToolController&, int16_t mode) override { calls.push_back("apply " + std::to_string(mode)); }
  void PreparePieceTool(CToolController&) override { calls.push_back("prepare"); }
  void SetEdgeList(const std::vector<int32_t>& e) override { edges = e; }
  std::vector<std::string> calls;
  std::vector<int32_t> edges;
};

TEST_F(StepJoinAndSeamTest, SeamAllowanceOutlineChainsTheEdges) {
  // A square whose top runs against the walk, a seam line (outline link) and a point
  // that are no edges.
  data.Place(1, s, 1, *LineGeom(0, 0, 10, 0));
  data.Place(2, s, 1, *LineGeom(10, 0, 10, 10));
  data.Place(3, s, 1, *LineGeom(0, 10, 10, 10));
  data.Place(4, s, 1, *LineGeom(0, 10, 0, 0));
  const Block link = MakeLink39();
  data.Place(7, s, 1, *MakeGeom(kGeomLine, {0, 0, 10, 10}, nullptr, kLinkOutline, &link));
  data.Place(8, s, 1, *MakeGeom(kGeomPoint, {5, 5}, nullptr));
  CGeoRef refs[20] = {};
  refs[0] = Tags({1, 2, 3, 4, 7, 8});
  const struct {
    const char* name;
    uint16_t action;
    StepNext next;
    std::vector<std::string> calls;
  } rows[] = {
      {"11801 on the base size applies the allowance", 11801, StepNext::kNext, {"prepare", "apply 1"}},
      {"11817 takes it back", 11817, StepNext::kNext, {"prepare", "apply 2"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    CSeamDouble port;
    CSeamAllowanceSteps steps(&port);
    EXPECT_EQ(steps.RunStep(Controller(), r.action, 1, refs).next, r.next);
    EXPECT_EQ(port.calls, r.calls);
    // The four sides, each once; the top walked the other way from the rest.
    ASSERT_EQ(port.edges.size(), 4u);
    std::vector<int32_t> numbers;
    for (int32_t e : port.edges) numbers.push_back(std::abs(e));
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3, 4}));
    int positive = 0;
    for (int32_t e : port.edges) positive += e > 0 ? 1 : 0;
    const bool topPositive = std::find(port.edges.begin(), port.edges.end(), 3) != port.edges.end();
    EXPECT_EQ(positive, topPositive ? 1 : 3);
  }
  // One edge is no outline to take an allowance back from.
  CSeamDouble port;
  CSeamAllowanceSteps steps(&port);
  refs[0] = Tags({1});
  EXPECT_EQ(steps.RunStep(Controller(), 11817, 1, refs).next, StepNext::kAlt);
  EXPECT_EQ(port.calls, (std::vector<std::string>{"prepare"}));
}

TEST_F(StepJoinAndSeamTest, NetPatternWidthsOfThePickedEdges) {
  CSeamDouble port;
  CSeamAllowanceSteps steps(&port);
  CGeoRef refs[20] = {};
  // Edge 2 picked near its start, edge 4 near its end (the pair turns round), edge 2
  // again (kept once).
  CGeoRef points[3] = {Point(3, 2), Point(8, 4), Point(5, 2)};
  refs[2] = g_geometry.MakeCompositeFromArray(points, 3);
  refs[3] = Text("1.5/2");
  EXPECT_EQ(steps.RunStep(Controller(), 11817, 2, refs).next, StepNext::kNext);
  EXPECT_EQ(port.calls, (std::vector<std::string>{"widths 2: 1.500000 2.000000", "widths 4: 2.000000 1.500000",
                                                   "apply 2"}));
  EXPECT_TRUE(Script()->m_pickedFirst[4].IsEmpty());
  EXPECT_TRUE(Script()->m_pickedFirst[5].IsEmpty());
  // The same edges again keep their widths; a new outline takes them afresh.
  port.calls.clear();
  EXPECT_EQ(steps.RunStep(Controller(), 11817, 3, refs).next, StepNext::kNext);
  EXPECT_EQ(port.calls, (std::vector<std::string>{"apply 2"}));
  data.Place(1, s, 1, *LineGeom(0, 0, 10, 0));
  data.Place(2, s, 1, *LineGeom(10, 0, 0, 5));
  data.Place(3, s, 1, *LineGeom(0, 5, 0, 0));
  refs[0] = Tags({1, 2, 3});
  port.calls.clear();
  EXPECT_EQ(steps.RunStep(Controller(), 11817, 1, refs).next, StepNext::kNext);
  EXPECT_EQ(steps.RunStep(Controller(), 11817, 2, refs).next, StepNext::kNext);
  EXPECT_EQ(port.calls, (std::vector<std::string>{"prepare", "apply 2", "widths 2: 1.500000 2.000000",
                                                   "widths 4: 2.000000 1.500000", "apply 2"}));
  EXPECT_EQ(steps.RunStep(Controller(), 11817, 4, refs).next, StepNext::kAlt);
  EXPECT_EQ(SeamWidthText({1.5f, 2}), "1.5/2");
  EXPECT_EQ(SeamWidthText({1.5f, 1.5f}), "1.5");
}

}  // namespace
