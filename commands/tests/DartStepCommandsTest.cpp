// The dart commands whose steps go through the pattern tool's step port or branch on
// the dart settings, run as the command table has them through the headless driver on
// three sizes drafted together: the ratio dart move, the dart smoothing and the dart
// with spreading. Each size gets its own result under the same element numbers, and
// one undo gives back the pattern's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "commands/PatternStepsPort.h"
#include "commands/tests/SizedCommands.h"
#include "control/ParamBranches.h"
#include "control/StepConstructions.h"
#include "control/ToolGeometry.h"
#include "formula/CommandScript.h"
#include "pattern/Shape.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr float kTol = 2e-3f;

struct Element {
  int32_t number;
  std::vector<FPoint> v;  // its course
  FPoint Front() const { return v.front(); }
  FPoint Back() const { return v.back(); }
};

float Gap(FPoint a, FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

class DartStepCommandsTest : public SizedCommandsTest {
 protected:
  void SetUp() override {
    SizedCommandsTest::SetUp();
    ThreeSizes();
    run = std::make_unique<CSizedCommandRun>(sized, table);
    run->groups.Tools().pattern = &g_patternTool;
    C().SetStepFamily(ActionFamily::kPatternPerSize, &perSize);
    C().SetStepFamily(ActionFamily::kRecordBranch, &branches);
  }
  void TearDown() override {
    C().SetStepFamily(ActionFamily::kPatternPerSize, nullptr);
    C().SetStepFamily(ActionFamily::kRecordBranch, nullptr);
    run.reset();
    SizedCommandsTest::TearDown();
  }
  CDesignController& C() { return run->driver.Controller(); }
  void Line(int32_t number, int32_t piece, FPoint a, FPoint b) { sized.Place(number, piece, 1, *LineGeom(a.x, a.y, b.x, b.y)); }
  // The lines and curves of a piece, by number.
  std::vector<Element> Elements(int32_t piece) {
    std::vector<Element> out;
    for (int32_t n = 1; n <= sized.GetMaxElementNumber(); ++n) {
      CShape shape;
      if (C().GetElement(PackElementId(n, piece, 0), shape) == 0 ||
          (shape.GetType() != kGeomLine && shape.GetType() != kGeomSmoothCurve))
        continue;
      out.push_back({n, ShapeVertices(shape)});
    }
    return out;
  }
  const Element* Find(const std::vector<Element>& in, int32_t number) {
    const auto it = std::find_if(in.begin(), in.end(), [&](const Element& e) { return e.number == number; });
    return it == in.end() ? nullptr : &*it;
  }
  // The courses of a piece's lines and curves, in number order.
  std::vector<std::vector<FPoint>> Courses(int32_t piece) {
    std::vector<std::vector<FPoint>> out;
    for (const Element& e : Elements(piece)) out.push_back(e.v);
    return out;
  }
  std::vector<int32_t> Numbers(const std::vector<Element>& in) {
    std::vector<int32_t> out;
    for (const Element& e : in) out.push_back(e.number);
    return out;
  }

  std::unique_ptr<CSizedCommandRun> run;
  CPatternPerSizeSteps perSize{&PatternStepsPort()};
  CRecordBranchSteps branches;
};

// Move dart by ratio from its menu: the outline, a dart of width 2 at ratio 1 and a
// slash line at ratio 1. The picks go into every size's record, so the move closes
// the dart in every size: its first leg is gone, the slash line is opened, the records
// are emptied again, the sizes share their element numbers, and one undo gives back
// the bytes. Without the step port no size is picked and nothing moves.
TEST_F(DartStepCommandsTest, RatioMoveFromItsMenuMovesTheDartInEverySize) {
  for (size_t s = 0; s < pieces.size(); ++s) {
    const float w = 20.0f + static_cast<float>(s);
    Line(1, pieces[s], {0, 0}, {w, 0});
    Line(2, pieces[s], {w, 0}, {w, 20});
    Line(3, pieces[s], {w, 20}, {11, 20});
    Line(4, pieces[s], {9, 20}, {0, 20});
    Line(5, pieces[s], {0, 20}, {0, 0});
    Line(6, pieces[s], {9, 20}, {10, 10});
    Line(7, pieces[s], {10, 10}, {11, 20});
    Line(8, pieces[s], {16, 20}, {16, 12});
  }
  const std::string before = PatternBytes(sized);
  CCommandDriver& d = run->driver;
  d.Start(11211);
  for (const FPoint p : {FPoint{5, 0}, FPoint{20, 10}, FPoint{13, 20}, FPoint{5, 20}, FPoint{0, 10},
                         FPoint{9.5f, 15}, FPoint{10.5f, 15}, FPoint{16, 16}})
    d.Click(p.x, p.y);
  d.RightClick(30, 30);
  d.Click(9.5f, 15);  // the dart's first leg, then its second
  d.Click(10.5f, 15);
  d.RightClick(30, 30);
  d.Type("1");
  d.RightClick(30, 30);  // no more darts
  d.Click(16, 16);       // the slash line
  d.Type("1");
  d.RightClick(30, 30);  // no more slash lines: the darts move
  run->Finish();
  EXPECT_FALSE(d.RanAway());

  ASSERT_EQ(g_patternTool.m_dartTable.size(), pieces.size());
  std::vector<int32_t> first;
  for (size_t s = 0; s < pieces.size(); ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(g_patternTool.m_dartTable[s].entryCount, 0) << "a move that went through empties the record";
    const std::vector<Element> now = Elements(pieces[s]);
    EXPECT_EQ(Find(now, 6), nullptr) << "the closed dart's first leg";
    EXPECT_NE(Find(now, 7), nullptr) << "the second leg stays";
    if (s == 0) first = Numbers(now);
    EXPECT_EQ(Numbers(now), first);
  }
  EXPECT_TRUE(OneUndoGivesBack(sized, before));
}

// A waist seam of three parts across two darts of equal legs, each size 1 lower at
// its darts' apexes. Dart smoothing from its menu with 9 points: in every size the
// seam parts and legs give way to smooth pieces from the seam's start to its end and
// to new legs from the same apexes; each new leg ends where its seam piece ends, the two legs
// of a dart are equally long (the dart closes on the smooth seam). A seam across five
// darts, above the room for four, changes nothing.
TEST_F(DartStepCommandsTest, DartSmoothingFromItsMenuInEverySize) {
  struct Dart {
    float x;  // the apex's x; the legs reach the seam 1 to either side
  };
  struct Row {
    const char* name;
    std::vector<Dart> darts;
    bool built;
  };
  const Row rows[] = {
      {"two darts", {{8}, {16}}, true},
      {"five darts", {{4}, {8}, {12}, {16}, {20}}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sized.ClearContents();
    // Parts 1.. along the waist y = 20 (0 to the first dart, between the darts, to 24
    // past the last), then the legs, two a dart.
    const size_t parts = row.darts.size() + 1;
    for (size_t s = 0; s < pieces.size(); ++s) {
      const float depth = 10.0f - static_cast<float>(s);
      float from = 0;
      for (size_t k = 0; k < parts; ++k) {
        const float to = k < row.darts.size() ? row.darts[k].x - 1 : row.darts.back().x + 8;
        Line(static_cast<int32_t>(k + 1), pieces[s], {from, 20}, {to, 20});
        if (k < row.darts.size()) from = row.darts[k].x + 1;
      }
      for (size_t f = 0; f < row.darts.size(); ++f) {
        const float x = row.darts[f].x;
        Line(static_cast<int32_t>(parts + 2 * f + 1), pieces[s], {x - 1, 20}, {x, depth});
        Line(static_cast<int32_t>(parts + 2 * f + 2), pieces[s], {x, depth}, {x + 1, 20});
      }
    }
    const std::string before = PatternBytes(sized);
    std::vector<std::vector<std::vector<FPoint>>> drawn;
    for (int32_t piece : pieces) drawn.push_back(Courses(piece));
    CCommandDriver& d = run->driver;
    d.Start(11214);
    float from = 0;
    for (size_t k = 0; k < parts; ++k) {
      const float to = k < row.darts.size() ? row.darts[k].x - 1 : row.darts.back().x + 8;
      d.Click((from + to) / 2, 20);
      if (k < row.darts.size()) from = row.darts[k].x + 1;
    }
    d.RightClick(40, 40);
    d.Type("9");
    if (row.built) {
      // The smooth seam the second step showed is that step's input now: it runs from
      // the seam's start across the closed darts.
      const CCommandScript* script = C().GetCurrentScript();
      ASSERT_NE(script, nullptr);
      const std::vector<FPoint> shown = ComponentVertices(g_geometry, script->m_pickedSecond[3]);
      ASSERT_GT(shown.size(), 9u);
      EXPECT_NEAR(Gap(shown.front(), {0, 20}), 0, kTol);
    }
    d.RightClick(40, 40);  // the seam as shown
    run->Finish();
    EXPECT_FALSE(d.RanAway());
    if (!row.built) {
      for (size_t s = 0; s < pieces.size(); ++s) EXPECT_EQ(Courses(pieces[s]), drawn[s]) << "size " << s;
      continue;
    }
    std::vector<int32_t> first;
    for (size_t s = 0; s < pieces.size(); ++s) {
      SCOPED_TRACE(s);
      const std::vector<Element> now = Elements(pieces[s]);
      // The seam's smooth pieces, from its start at x 0 on.
      std::vector<const Element*> seam;
      for (const Element& e : now)
        if (e.v.size() > 2) seam.push_back(&e);
      ASSERT_EQ(seam.size(), parts);
      std::sort(seam.begin(), seam.end(), [](const Element* a, const Element* b) { return a->Front().x < b->Front().x; });
      EXPECT_NEAR(Gap(seam.front()->Front(), {0, 20}), 0, kTol) << "the seam's ends stay";
      EXPECT_NEAR(Gap(seam.back()->Back(), {row.darts.back().x + 8, 20}), 0, kTol);
      for (int32_t old = 1; old <= static_cast<int32_t>(parts + 2 * row.darts.size()); ++old)
        EXPECT_EQ(Find(now, old), nullptr) << "old seam part or leg " << old;
      for (size_t f = 0; f < row.darts.size(); ++f) {
        SCOPED_TRACE(f);
        // The new legs: the two lines from the apex.
        const FPoint apex{row.darts[f].x, 10.0f - static_cast<float>(s)};
        std::vector<const Element*> legs;
        for (const Element& e : now)
          if (e.v.size() == 2 && Gap(e.Front(), apex) < kTol) legs.push_back(&e);
        ASSERT_EQ(legs.size(), 2u);
        if (legs[0]->Back().x > legs[1]->Back().x) std::swap(legs[0], legs[1]);
        EXPECT_NEAR(Gap(apex, legs[0]->Back()), Gap(apex, legs[1]->Back()), 0.01f) << "the dart closes on the seam";
        // Each foot is where the seam piece on its side ends.
        EXPECT_NEAR(Gap(legs[0]->Back(), seam[f]->Back()), 0, 0.01f);
        EXPECT_NEAR(Gap(legs[1]->Back(), seam[f + 1]->Front()), 0, 0.01f);
      }
      if (s == 0) first = Numbers(now);
      EXPECT_EQ(Numbers(now), first);
    }
    EXPECT_TRUE(OneUndoGivesBack(sized, before));
  }
}

// The dart with spreading from its menu: the settings' construction 2 leads to the
// centre lines of the spreading construction, and one-way spreading on to the point
// on the side that stays. On the edge (0, 0)-(20, 0) between two uprights, a dart 2
// wide at 8: two-way spreading moves both uprights 1 out, one-way from the start side
// the right one 2; the sizes share their numbers and one undo gives back the bytes.
TEST_F(DartStepCommandsTest, DartWithSpreadingFromItsMenu) {
  struct Row {
    const char* name;
    int16_t spreading;
    bool fixedPoint;
    float left, right;
  };
  const Row rows[] = {{"two-way", 2, false, -1, 21}, {"one-way from the start side", 1, true, 0, 22}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sized.ClearContents();
    for (int32_t piece : pieces) {
      Line(1, piece, {0, 0}, {20, 0});
      Line(2, piece, {8, 5}, {8, 0});
      Line(3, piece, {0, 10}, {0, 0});
      Line(4, piece, {20, 0}, {20, 10});
    }
    std::vector<uint8_t> record(CPatternTool::kDartRecordSize, 0);
    const int16_t words[9] = {1, 2, row.spreading, 1, 1, 1, 2, 1, 1};  // offsets 0 to 16
    for (size_t k = 0; k < 9; ++k) RecSetI16(record.data(), 2 * k, words[k]);
    std::memcpy(record.data() + 18, "2", 1);
    std::memcpy(record.data() + 146, "5", 1);
    RecSetF32(record.data(), 276, 1.0f);
    RecSetI16(record.data(), 308, 7);
    const std::string before = PatternBytes(sized);
    CCommandDriver& d = run->driver;
    d.AnswerDialog(11206, record);
    d.Start(11206);
    d.Click(8, 4);
    d.RightClick(8, 4);
    if (row.fixedPoint) d.Click(-5, 5);
    run->Finish();
    EXPECT_FALSE(d.RanAway());
    std::vector<int32_t> first;
    for (int32_t piece : pieces) {
      SCOPED_TRACE(piece);
      const std::vector<Element> now = Elements(piece);
      const Element* left = Find(now, 3);
      const Element* right = Find(now, 4);
      ASSERT_NE(left, nullptr);
      ASSERT_NE(right, nullptr);
      EXPECT_NEAR(left->Back().x, row.left, kTol);
      EXPECT_NEAR(right->Front().x, row.right, kTol);
      if (piece == pieces[0]) first = Numbers(now);
      EXPECT_EQ(Numbers(now), first);
    }
    EXPECT_TRUE(OneUndoGivesBack(sized, before));
  }
}

}  // namespace

namespace {

// The dart on a drawn centre line from its menu: the settings' length 5 from the foot
// (8, 0) on the edge (0, 0)-(20, 0) toward (8, 9) gives the centre line to (8, 5), and
// the dart 2 wide on it opens the edge into parts of 7 and 11 with legs from the apex
// (8, 5) to (7, 0) and (9, 0), in every size under the same numbers; one undo gives
// back the bytes.
TEST_F(DartStepCommandsTest, DartOnADrawnCentreLineFromItsMenu) {
  for (int32_t piece : pieces) Line(1, piece, {0, 0}, {20, 0});
  std::vector<uint8_t> record(CPatternTool::kDartRecordSize, 0);
  const int16_t words[9] = {1, 1, 1, 1, 1, 1, 2, 1, 1};  // built in place, legs kept
  for (size_t k = 0; k < 9; ++k) RecSetI16(record.data(), 2 * k, words[k]);
  std::memcpy(record.data() + 18, "2", 1);
  std::memcpy(record.data() + 146, "5", 1);
  RecSetF32(record.data(), 276, 1.0f);
  RecSetI16(record.data(), 308, 7);
  // As in the running studio, a live command keeps no size list: the drawn line goes
  // into the sizes the command applies to.
  C().SetSizeList(CIntArray{});
  const std::string before = PatternBytes(sized);
  CCommandDriver& d = run->driver;
  d.AnswerDialog(11248, record);
  d.Start(11248);
  d.Click(8, 0);
  d.Click(8, 9);
  run->Finish();
  EXPECT_FALSE(d.RanAway());
  std::vector<int32_t> first;
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<Element> now = Elements(piece);
    std::vector<float> parts;
    std::vector<FPoint> feet;
    for (const Element& e : now) {
      if (std::fabs(e.Front().y) < kTol && std::fabs(e.Back().y) < kTol) parts.push_back(Gap(e.Front(), e.Back()));
      if (Gap(e.Front(), {8, 5}) < kTol) feet.push_back(e.Back());
      if (Gap(e.Back(), {8, 5}) < kTol) feet.push_back(e.Front());
    }
    std::sort(parts.begin(), parts.end());
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NEAR(parts[0], 7, kTol);
    EXPECT_NEAR(parts[1], 11, kTol);
    ASSERT_EQ(feet.size(), 2u);
    std::sort(feet.begin(), feet.end(), [](FPoint a, FPoint b) { return a.x < b.x; });
    EXPECT_NEAR(Gap(feet[0], {7, 0}), 0, kTol);
    EXPECT_NEAR(Gap(feet[1], {9, 0}), 0, kTol);
    if (piece == pieces[0]) first = Numbers(now);
    EXPECT_EQ(Numbers(now), first);
  }
  EXPECT_TRUE(OneUndoGivesBack(sized, before));
}

}  // namespace

namespace {

// The dart command of the menu (the variant) takes each construction's picks as its
// settings lead: the centre lines of the dart built in place, those of the dart with
// spreading and, for one-way spreading, the point on the side that stays, or first
// the two points of a centre line it draws at the settings' length. On the edge
// (0, 0)-(20, 0) between two uprights, a dart 2 wide at 8: built in place the
// uprights stay and the legs meet at (8, 5); two-way spreading moves both uprights 1
// out; one-way from the start side the right one 2, with the dart moved 1 along. The
// sizes share their numbers and one undo gives back the bytes.
TEST_F(DartStepCommandsTest, DartFromTheMenuTakesEachConstructionsPicks) {
  struct Row {
    const char* name;
    int16_t construction, spreading, drawFirst;
    float left, right;
    FPoint apex;
  };
  const Row rows[] = {
      {"built in place", 1, 1, 0, 0, 20, {8, 5}},
      {"two-way spreading", 2, 2, 0, -1, 21, {8, 5}},
      {"one-way spreading", 2, 1, 0, 0, 22, {9, 5}},
      {"centre line drawn first", 1, 1, 1, 0, 20, {8, 5}},
      {"centre line drawn first, one-way spreading", 2, 1, 1, 0, 22, {9, 5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sized.ClearContents();
    for (int32_t piece : pieces) {
      Line(1, piece, {0, 0}, {20, 0});
      Line(3, piece, {0, 10}, {0, 0});
      Line(4, piece, {20, 0}, {20, 10});
      if (row.drawFirst == 0) Line(2, piece, {8, 5}, {8, 0});
    }
    std::vector<uint8_t> record(CPatternTool::kDartRecordSize, 0);
    const int16_t words[9] = {1, row.construction, row.spreading, 1, 1, 1, 2, 1, 1};  // offsets 0 to 16
    for (size_t k = 0; k < 9; ++k) RecSetI16(record.data(), 2 * k, words[k]);
    std::memcpy(record.data() + 18, "2", 1);
    std::memcpy(record.data() + 146, "5", 1);
    RecSetF32(record.data(), 276, 1.0f);
    RecSetI16(record.data(), 284, row.drawFirst);
    RecSetI16(record.data(), 308, 7);
    C().SetSizeList(CIntArray{});  // live, as in the running studio
    const std::string before = PatternBytes(sized);
    CCommandDriver& d = run->driver;
    d.AnswerDialog(11250, record);
    d.Start(11250);
    if (row.drawFirst != 0) {
      d.Click(8, 0);
      d.Click(8, 9);
    } else {
      d.Click(8, 4);
      d.RightClick(8, 4);
    }
    if (row.construction == 2 && row.spreading == 1) d.Click(-5, 5);
    run->Finish();
    EXPECT_FALSE(d.RanAway());
    std::vector<int32_t> first;
    for (int32_t piece : pieces) {
      SCOPED_TRACE(piece);
      const std::vector<Element> now = Elements(piece);
      const Element* left = Find(now, 3);
      const Element* right = Find(now, 4);
      ASSERT_NE(left, nullptr);
      ASSERT_NE(right, nullptr);
      EXPECT_NEAR(left->Back().x, row.left, kTol);
      EXPECT_NEAR(right->Front().x, row.right, kTol);
      int legs = 0;
      for (const Element& e : now)
        if (e.v.size() == 2 && (Gap(e.Front(), row.apex) < kTol || Gap(e.Back(), row.apex) < kTol)) ++legs;
      EXPECT_EQ(legs, 2) << "the legs from the apex";
      if (piece == pieces[0]) first = Numbers(now);
      EXPECT_EQ(Numbers(now), first);
    }
    EXPECT_TRUE(OneUndoGivesBack(sized, before));
  }
}

}  // namespace
