// The slash-and-spread: the per-size pick lists, the slash lines ordered along the
// base line, the strips opened and turned until the measure is back (and refused
// without ever turning by NaN), and the spread of a panel: N keeps its place, picked
// order does not matter, amounts of 0 only cut, and a refused size changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testkit/InstanceSamples.h"
#include "tools/pattern/SpreadStrips.h"
#include "tools/pattern/tests/PatternFixture.h"

namespace {

constexpr float kTol = 2e-3f;

float Gap(FPoint a, FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

class SpreadsTest : public PatternFixture {
 protected:
  // Hem 1, right side 2, waist 3 (from the right), left side 4; slash lines 7 at x 7
  // and 8 at x 14 from hem to waist.
  void Panel() {
    Line(1, 0, 0, 20, 0);
    Line(2, 20, 0, 20, 30);
    Line(3, 20, 30, 0, 30);
    Line(4, 0, 30, 0, 0);
    Line(7, 7, 0, 7, 30);
    Line(8, 14, 0, 14, 30);
  }
  CGeoRef PointAt(float x, float y) { return g_geometry.MakePoint(&x, &y); }
  CGeoRef Picked(int32_t number, float x, float y) {
    const FPoint at{x, y};
    const CGeoRef tag = g_geometry.MakeTaggedPoint(1, &at, &at, 0, GetPatternHandle(&data), Id(number), nullptr);
    return g_geometry.MakeCompositeFromArray(&tag, 1);
  }
  CGeoRef Amount(const char* text) { return g_geometry.MakeText(text, static_cast<int16_t>(std::strlen(text))); }
  std::vector<FPoint> Ends(int32_t number) {
    const std::vector<float> p = PointsOf(Id(number));
    if (p.size() != 4) return {};
    return {{p[0], p[1]}, {p[2], p[3]}};
  }
  std::string Bytes() {
    std::string s = std::to_string(data.GetMaxElementNumber()) + ":";
    for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
      for (float f : PointsOf(Id(n))) s += std::to_string(f) + ",";
      s += ";";
    }
    return s;
  }
  // Mode 1 on the panel: the waist picked near its left end (N there), slash lines
  // picked in batches of (numbers, amount) as the command's steps take them.
  int16_t SpreadPanel(const std::vector<std::pair<std::vector<int32_t>, const char*>>& batches,
                      const std::vector<int32_t>& elements = {1, 2, 3, 4, 7, 8}) {
    EXPECT_EQ(g_patternTool.AddSpreadPicks(C(), 0, nullptr), 0);
    for (const auto& batch : batches) {
      std::vector<CGeoRef> lines;
      for (int32_t n : batch.first) lines.push_back(g_geometry.GetComponents(Picked(n, 0, 0), 1, 1));
      CGeoRef picks[8];
      picks[3] = g_geometry.MakeCompositeFromArray(lines.data(), static_cast<int16_t>(lines.size()));
      picks[4] = Amount(batch.second);
      EXPECT_EQ(g_patternTool.AddSpreadPicks(C(), 1, picks), 0);
    }
    CGeoRef refs[20];
    refs[0] = Tags(elements);
    refs[1] = Picked(3, 0.5f, 30);
    return g_patternTool.Spread(C(), 1, refs);
  }
};

// Two batches at one size (three lines with A, two with B) give five picks with A, A,
// A, B, B; an empty batch adds nothing, and a reset empties the lists.
TEST_F(SpreadsTest, PickBatchesPileUpPerSize) {
  Line(1, 0, 0, 1, 0);
  ASSERT_EQ(g_patternTool.AddSpreadPicks(C(), 0, nullptr), 0);
  ASSERT_EQ(g_patternTool.m_spreadPicks.size(), 1u);
  const auto batch = [&](int count, const char* amount) {
    CGeoRef refs[8];
    std::vector<CGeoRef> lines;
    for (int k = 0; k < count; ++k) lines.push_back(PointAt(static_cast<float>(k), 0));
    if (count > 0) refs[3] = g_geometry.MakeCompositeFromArray(lines.data(), static_cast<int16_t>(count));
    refs[4] = Amount(amount);
    EXPECT_EQ(g_patternTool.AddSpreadPicks(C(), 1, refs), 0);
  };
  batch(3, "1.5");
  batch(0, "9");
  batch(2, "-2");
  const CGeoRef picks = g_patternTool.m_spreadPicks[0];
  const CGeoRef params = g_patternTool.m_spreadParams[0];
  ASSERT_EQ(CGeometryEngine::GetComponentCount(picks), 5);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(params), 5);
  const float expected[5] = {1.5f, 1.5f, 1.5f, -2, -2};
  for (uint16_t k = 1; k <= 5; ++k) {
    EXPECT_FLOAT_EQ(g_geometry.EvalTextValue(&C(), 6, g_geometry.GetComponents(params, k, k)), expected[k - 1]);
    EXPECT_NEAR(g_geometry.PointOf(g_geometry.GetComponents(picks, k, k)).x, k <= 3 ? k - 1 : k - 4, kTol);
  }
  ASSERT_EQ(g_patternTool.AddSpreadPicks(C(), 0, nullptr), 0);
  EXPECT_TRUE(g_patternTool.m_spreadPicks[0].IsEmpty());
  EXPECT_TRUE(g_patternTool.m_spreadParams[0].IsEmpty());
}

// Slash lines come out in the order they cross the base line from its end nearer the
// reference point, each with its own amount; one that misses the base line is refused.
TEST_F(SpreadsTest, SlashLinesAreOrderedAlongTheBaseLine) {
  Panel();
  Line(9, 3, 0, 3, 30);
  Line(10, 30, 0, 30, 10);  // misses the waist
  struct Row {
    const char* name;
    FPoint ref;
    std::vector<int32_t> picked;
    int16_t result;
    std::vector<int32_t> ordered;
    FPoint nearEnd;
  };
  const Row rows[] = {
      {"from the left", {0, 30}, {8, 9, 7}, 0, {9, 7, 8}, {0, 30}},
      {"from the right", {20, 31}, {9, 8, 7}, 0, {8, 7, 9}, {20, 30}},
      {"one misses", {0, 30}, {7, 10}, 1, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<CPatternTool::SlashLine> lines;
    for (int32_t n : row.picked) lines.push_back({g_geometry.GetComponents(Tags({n}), 1, 1), static_cast<float>(n), 0});
    FPoint nearEnd{-1, -1}, farEnd{-1, -1};
    ASSERT_EQ(CPatternTool::OrderSlashLines(g_geometry.GetComponents(Tags({3}), 1, 1), row.ref, lines, &nearEnd, &farEnd),
              row.result);
    if (row.result != 0) {
      EXPECT_NEAR(nearEnd.x, -1, kTol);  // left unset
      continue;
    }
    for (size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(static_cast<int32_t>(lines[k].amount), row.ordered[k]);
    EXPECT_NEAR(nearEnd.x, row.nearEnd.x, kTol);
    EXPECT_NEAR(farEnd.x, 20 - row.nearEnd.x, kTol);
  }
}

// The strips alone: amounts open them until the measure is back; a sine outside -1..1
// (a large excess against a very short slash line) is refused at once with no point
// turned into NaN.
TEST_F(SpreadsTest, StripsConvergeOrAreRefusedWithoutNaN) {
  struct Row {
    const char* name;
    int mode;
    std::vector<float> xs;       // slash lines upright at these x, from the base line at y 0
    float length;                // their length
    std::vector<float> amounts;
    SpreadOutcome outcome;
  };
  const Row rows[] = {
      {"mode 1, two slash lines", 1, {7, 14}, 30, {2, 1}, SpreadOutcome::kConverged},
      {"mode 2, one slash line", 2, {10}, 30, {1.5f}, SpreadOutcome::kConverged},
      {"all amounts 0", 1, {7, 14}, 30, {0, 0}, SpreadOutcome::kConverged},
      {"a short slash line against a large excess", 1, {10}, 0.1f, {5}, SpreadOutcome::kNoAngle},
      {"a negative amount closes its slash line", 1, {7, 14}, 30, {-1, 2}, SpreadOutcome::kConverged},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SpreadSetup in;
    in.mode = row.mode;
    in.nearEnd = {0, 0};
    in.farEnd = {20, 0};
    in.edgeEnd = {0, 30};
    in.edgeCrossing = {0, 0};
    for (float x : row.xs) {
      in.baseEnds.push_back({x, 0});
      in.farEnds.push_back({x, row.length});
    }
    in.amounts = row.amounts;
    DartChain strips;
    int steps = 0;
    ASSERT_EQ(SpreadTheStrips(in, strips, &steps), row.outcome);
    for (const FPoint& p : strips.p) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    if (row.outcome != SpreadOutcome::kConverged) {
      EXPECT_EQ(steps, 1);
      continue;
    }
    const size_t n = row.xs.size();
    if (row.mode == 1) {
      // N keeps its place and the measure from N to F its length and direction.
      EXPECT_NEAR(StripPoint(strips, 0, 2).x, 0, kTol);
      EXPECT_NEAR(StripPoint(strips, 0, 2).y, 0, kTol);
      EXPECT_NEAR(StripPoint(strips, n, 4).x, 20, 0.01f);
      EXPECT_NEAR(StripPoint(strips, n, 4).y, 0, kTol);
    } else {
      // F keeps its place, the edge line its direction, F its distance from it.
      EXPECT_NEAR(StripPoint(strips, n, 4).x, 20, kTol);
      EXPECT_NEAR(StripPoint(strips, n, 4).y, 0, kTol);
      EXPECT_NEAR(StripPoint(strips, 0, 1).x, StripPoint(strips, 0, 2).x, kTol);
      EXPECT_NEAR(20 - StripPoint(strips, 0, 2).x, 20, 0.01f);
    }
    if (row.amounts[0] == 0) {
      EXPECT_EQ(steps, 1);
      EXPECT_NEAR(StripPoint(strips, 0, 3).x, row.xs[0], kTol);
    } else {
      // The first slash line opened: its two carried copies stand apart at the far end.
      EXPECT_GT(Gap(StripPoint(strips, 0, 3), StripPoint(strips, 1, 1)), 0.5f);
    }
  }
}

// The panel spread with the waist as base line: the left side keeps its top at N,
// the right part moves out, the attributes go and the last slash line is deleted;
// slash lines picked in another order give the same pattern.
TEST_F(SpreadsTest, APanelSpreadKeepsNAndDoesNotDependOnPickedOrder) {
  std::string first;
  const std::vector<std::vector<std::pair<std::vector<int32_t>, const char*>>> orders = {
      {{{7}, "2"}, {{8}, "1"}}, {{{8}, "1"}, {{7}, "2"}}};
  for (size_t o = 0; o < orders.size(); ++o) {
    SCOPED_TRACE(o);
    OnePiece();
    Panel();
    CShape info;
    MakePieceInfo(info, "Front", 2, 15);
    data.Place(9, piece, 1, info);
    ASSERT_EQ(SpreadPanel(orders[o], {1, 2, 3, 4, 7, 8, 9}), 0);
    CShape shape;
    EXPECT_FALSE(C().GetElement(Id(9), shape) != 0 && shape.GetType() == kGeomPieceInfo);
    EXPECT_TRUE(Ends(8).empty());  // the last slash line
    const std::vector<FPoint> left = Ends(4);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_NEAR(left[0].x, 0, 0.01f);
    EXPECT_NEAR(left[0].y, 30, 0.01f);
    // The hem's far right end moved out to the right.
    float right = 0;
    for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n)
      for (const FPoint& p : Ends(n)) right = std::max(right, p.x);
    EXPECT_GT(right, 21.0f);
    if (o == 0) first = Bytes();
    else EXPECT_EQ(Bytes(), first);
  }
}

// Amounts of 0 cut the panel along the base line and the slash lines without moving
// anything; inputs the spread refuses leave the pattern as it was.
TEST_F(SpreadsTest, NothingOpensForZeroAmountsAndRefusedInputsChangeNothing) {
  {
    SCOPED_TRACE("amounts 0");
    OnePiece();
    Panel();
    ASSERT_EQ(SpreadPanel({{{7, 8}, "0"}}), 0);
    EXPECT_TRUE(Ends(8).empty());
    for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n)
      for (const FPoint& p : Ends(n)) {
        EXPECT_GE(p.x, -kTol);
        EXPECT_LE(p.x, 20 + kTol);
      }
  }
  struct Row {
    const char* name;
    std::vector<std::pair<std::vector<int32_t>, const char*>> batches;
  };
  const Row rows[] = {
      {"no slash line", {}},
      {"a slash line that misses the base line", {{{7, 10}, "1"}}},
      {"a slash line short of the base line", {{{7}, "0.5"}, {{12}, "0.5"}}},
      {"a short slash line against a large amount", {{{11}, "5"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OnePiece();
    Panel();
    Line(10, 30, 0, 30, 10);
    Line(11, 10, 29.95f, 10, 30.05f);
    Line(12, 17, 0, 17, 29);
    CShape info;
    MakePieceInfo(info, "Front", 2, 15);
    data.Place(9, piece, 1, info);
    const std::string before = Bytes();
    EXPECT_EQ(SpreadPanel(row.batches, {1, 2, 3, 4, 7, 8, 9}), 1);
    EXPECT_EQ(Bytes(), before);
  }
}

}  // namespace
