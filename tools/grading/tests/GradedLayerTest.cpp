// Graded layers: the displacement one cut line gives a point, the smooth spread of a
// curve, and the graded-layer command over the three-size scene: a second square on
// layer 2 of the base piece only, carried into M and L and graded there by a cut line
// and by point rules; the graded-piece file, the piece filter, the window, undo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "pattern/ElementRuleTable.h"
#include "pattern/PatternGrading.h"
#include "base/FileBytes.h"
#include "base/Memory.h"
#include "pattern/PatternHandle.h"
#include "control/GradedLayerList.h"
#include "formula/GradedGeometry.h"
#include "formula/GradingFormula.h"
#include "formula/PatternModel.h"
#include "pattern/PieceTable.h"
#include "tools/grading/GradingTool.h"
#include "tools/grading/tests/GradingScene.h"

namespace {

CutZone Zone(int16_t kind, std::vector<FPoint> line, std::vector<FPoint> cuts) {
  CutZone z;
  z.kind = kind;
  z.pointCount = static_cast<int16_t>(line.size());
  for (size_t k = 0; k < line.size(); ++k) z.points[k] = line[k];
  z.cutCount = static_cast<int16_t>(cuts.size());
  for (size_t k = 0; k < cuts.size(); ++k) z.positions[k] = cuts[k];
  return z;
}

TEST(SpreadPoint, OnlyTheMovingSideMovesByTheAmountInterpolatedAlongTheLine) {
  // A vertical line x = 5 from (5, 0) to (5, 10), amounts 1 at the bottom and 3 at the
  // top; the fixed point lies left of it.
  const CutZone vertical = Zone(0, {{5, 0}, {5, 10}}, {{5, 0}, {5, 10}});
  // A horizontal line y = 5 along +x: its left side is above.
  const CutZone horizontal = Zone(1, {{0, 5}, {10, 5}}, {{0, 5}, {10, 5}});
  // An oblique line from (0, 0) to (10, 10): moves to its left, across the line.
  const CutZone oblique = Zone(2, {{0, 0}, {10, 10}}, {{0, 0}, {10, 10}});
  const CutZone shortOblique = Zone(2, {{0, 0}, {10, 10}}, {{0, 0}, {0.3f, 0.3f}});
  const float amounts[CutZone::kMaxPoints] = {1, 3};
  struct Row {
    const char* what;
    const CutZone* zone;
    FPoint p, fixed;
    int16_t mode;
    float factor;
    int16_t result;
    float dx, dy;
  };
  // At (2, 8) the oblique amount is 1 + 2 |Q1P| / |Q1Q2| = 1 + 2 sqrt(68 / 200), split
  // on the two axes.
  const float h = (1 + 2 * std::sqrt(68.0f / 200.0f)) * std::sqrt(0.5f);
  const Row rows[] = {
      {"level with the middle: the mean of the ends", &vertical, {8, 5}, {0, 0}, 0, 1, 0, 2, 0},
      {"at the top", &vertical, {8, 10}, {0, 0}, 0, 1, 0, 3, 0},
      {"on the line: no move", &vertical, {5, 5}, {0, 0}, 0, 1, 1, 0, 0},
      {"on the fixed side: no move", &vertical, {2, 5}, {0, 0}, 0, 1, 1, 0, 0},
      {"fixed point on the other side: the left side moves away", &vertical, {2, 5}, {9, 0}, 0, 1, 0, -2, 0},
      {"just beyond the last cut point: extrapolated", &vertical, {8, 10.005f}, {0, 0}, 0, 1, 0, 3.001f, 0},
      {"farther beyond: no amount", &vertical, {8, 10.5f}, {0, 0}, 0, 1, 0, 0, 0},
      {"mode 1 moves the fixed side too, by the factor", &vertical, {2, 5}, {0, 0}, 1, 0.5f, 0, -1, 0},
      {"horizontal line: the side above moves up", &horizontal, {5, 8}, {0, 0}, 0, 1, 0, 0, 2},
      {"oblique: to the left of its direction", &oblique, {2, 8}, {10, 0}, 0, 1, 0, -h, h},
      {"oblique cut points too close: no move", &shortOblique, {2, 8}, {10, 0}, 0, 1, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    float dx = -99, dy = -99;
    EXPECT_EQ(CGradingTool::SpreadPoint(row.p, *row.zone, amounts, row.fixed, row.mode, row.factor, &dx, &dy),
              row.result);
    EXPECT_NEAR(dx, row.dx, 1e-4);
    EXPECT_NEAR(dy, row.dy, 1e-4);
  }
}

TEST(SpreadCurve, ACurveMovesRigidlyOnTheMovingSideAndBlendsWhereItCrosses) {
  const CutZone zone = Zone(0, {{5, -10}, {5, 10}}, {{5, -10}, {5, 10}});
  const std::vector<std::vector<float>> amounts = {std::vector<float>(CutZone::kMaxPoints, 2.0f)};
  const FPoint fixed{-1, -1};
  const std::vector<const CutZone*> zones = {&zone};

  std::vector<FPoint> beyond = {{6, 0}, {7, 1}, {8, 0}};
  CGradingTool::SpreadCurve(beyond, zones, amounts, fixed);
  EXPECT_NEAR(beyond[1].y, 1, 1e-5) << "moved along x only";
  EXPECT_NEAR(beyond[0].x, 8, 1e-5);
  EXPECT_NEAR(beyond[2].x, 10, 1e-5);

  std::vector<FPoint> before = {{1, 0}, {2, 1}, {3, 0}};
  CGradingTool::SpreadCurve(before, zones, amounts, fixed);
  EXPECT_NEAR(before[1].x, 2, 0) << "wholly on the fixed side";

  // Crossing once, from the fixed side out: the fixed end stays, the far end takes
  // the whole amount, the points near the crossing a share between.
  std::vector<FPoint> across = {{1, 0}, {3, 0.5f}, {4.9f, 1}, {5.1f, 1}, {7, 0.5f}, {9, 0}};
  const std::vector<FPoint> start = across;
  CGradingTool::SpreadCurve(across, zones, amounts, fixed);
  EXPECT_NEAR(across.front().x, start.front().x, 1e-5);
  EXPECT_NEAR(across.back().x, start.back().x + 2, 1e-5);
  for (size_t j = 1; j + 1 < across.size(); ++j) {
    SCOPED_TRACE(j);
    const float moved = across[j].x - start[j].x;
    EXPECT_GE(moved, -1e-5);
    EXPECT_LE(moved, 2 + 1e-5);
    if (j > 1) {
      EXPECT_GE(moved, across[j - 1].x - start[j - 1].x - 1e-5) << "the share grows towards the moving end";
    }
  }
  const float atCrossing = (across[2].x - start[2].x + across[3].x - start[3].x) / 2;
  EXPECT_NEAR(atCrossing, 1, 0.35) << "about half the amount where it crosses";

  // Crossing twice with both ends on the fixed side: the point farthest out takes the
  // whole amount, both ends none.
  std::vector<FPoint> bump = {{1, 0}, {4, 1}, {6, 2}, {8, 3}, {6, 4}, {4, 5}, {1, 6}};
  const std::vector<FPoint> bumpStart = bump;
  CGradingTool::SpreadCurve(bump, zones, amounts, fixed);
  EXPECT_NEAR(bump.front().x, bumpStart.front().x, 1e-5);
  EXPECT_NEAR(bump.back().x, bumpStart.back().x, 1e-5);
  EXPECT_NEAR(bump[3].x, bumpStart[3].x + 2, 1e-5);
}

class GradedLayerTest : public GradingScene {
 protected:
  static constexpr int32_t kLayer = 2;
  // The second square, left edge at x = 20, right edge x = 30 split at (30, 5).
  static constexpr FPoint kCorners[5] = {{20, 0}, {30, 0}, {30, 5}, {30, 10}, {20, 10}};

  GradedLayerTest() {
    for (int16_t w : {65, 66, 67, 68}) m_saved.push_back(g_sysAttr.m_words[w]);
    SetWords(1, 0, 0, 0);
    for (int k = 0; k < 5; ++k) {
      CShape line;
      MakeLine(line, kCorners[k].x, kCorners[k].y, kCorners[(k + 1) % 5].x, kCorners[(k + 1) % 5].y);
      data.AddElement(s, kLayer, 11 + k, line);
    }
    data.GetWorkingLayers().RemoveAll();
    data.GetWorkingLayers().Add(kLayer);
    std::remove(ParPath("$$GrdedLayer").c_str());
    tool.m_formula = &g_patternFormula;
  }
  ~GradedLayerTest() override {
    int k = 0;
    for (int16_t w : {65, 66, 67, 68}) g_sysAttr.m_words[w] = m_saved[static_cast<size_t>(k++)];
    std::remove(ParPath("$$GrdedLayer").c_str());
  }
  static void SetWords(int16_t cuts, int16_t rules, int16_t fresh, int16_t plain) {
    g_sysAttr.m_words[65] = cuts;
    g_sysAttr.m_words[66] = rules;
    g_sysAttr.m_words[67] = fresh;
    g_sysAttr.m_words[68] = plain;
  }
  // A vertical cut line through the square at x = 25 whose end amounts are a column
  // of per-size values: S, M, L.
  void CutLine(std::vector<float> bottom, std::vector<float> top) {
    CSpecialElementEdit& edit = data.GetSpecialElementEdit();
    const float chain[4] = {25, -5, 25, 15};
    const int32_t number = edit.AddSpecialElement(0, chain, 2);
    char name[80] = {};
    ASSERT_EQ(edit.AddCutPoint(number, 25, -5, 3, bottom.data(), name), 0);
    ASSERT_EQ(edit.AddCutPoint(number, 25, 15, 3, top.data(), name), 0);
  }
  int32_t PointOf(float x, float y) { return data.GetPoints().FindPointAt(s, x, y); }
  // Where the base point at (x, y) lies in the piece; (-99, -99) when it has none.
  FPoint In(int32_t piece, float x, float y) {
    FPoint p{-99, -99};
    int32_t mapped = 0;
    data.GetPoints().MapPointToPiece(s, PointOf(x, y), piece, &mapped, &p.x, &p.y);
    return p;
  }
  ElementPoints Element(int32_t piece, int32_t number) {
    CShape shape;
    ElementPoints e;
    if (data.GetElementShape(PackElementId(number, piece, 0), shape) != 0) ReadElementPoints(shape, &e);
    return e;
  }
  void Grade(int16_t sub = 2, CGeoRef* refs = nullptr) {
    CGeoRef none[20];
    tool.RunGradingType(Controller(), 4, sub, refs != nullptr ? refs : none);
  }
  std::vector<int32_t> GradedList() {
    std::vector<int32_t> ids;
    ReadGradedLayerList(ids);
    return ids;
  }
  CGeoRef Clicks(std::vector<FPoint> points) {
    std::vector<CGeoRef> list;
    for (const FPoint& p : points) list.push_back(g_geometry.MakePoint(&p.x, &p.y));
    return g_geometry.MakeCompositeFromArray(list.data(), static_cast<int16_t>(list.size()));
  }

  CGradingTool tool{&host};

 private:
  std::vector<int16_t> m_saved;
};

TEST_F(GradedLayerTest, ACutLineSpreadsTheLayerInEverySizeAndOneUndoGivesEverySizeBack) {
  CutLine({0, 0.5f, 1}, {0, 1.5f, 3});
  data.CommitJournalStep(0);
  const std::string before = PatternStreamBytes(data);
  Grade();
  struct Row {
    int32_t piece;
    FPoint corner, middle, top, left;
  };
  const Row rows[] = {
      {s, {30, 0}, {30, 5}, {30, 10}, {20, 10}},
      {m, {30.5f, 0}, {31, 5}, {31.5f, 10}, {20, 10}},
      {l, {31, 0}, {32, 5}, {33, 10}, {20, 10}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.piece);
    for (auto [at, expected] : {std::pair{kCorners[1], row.corner}, {kCorners[2], row.middle},
                                {kCorners[3], row.top}, {kCorners[4], row.left}}) {
      const FPoint p = In(row.piece, at.x, at.y);
      EXPECT_NEAR(p.x, expected.x, 1e-4);
      EXPECT_NEAR(p.y, expected.y, 1e-4);
    }
    // The lines follow their points: the lower right one runs between the moved ends.
    const ElementPoints right = Element(row.piece, 12);
    ASSERT_EQ(right.count, 2);
    EXPECT_NEAR(right.First().x, row.corner.x, 1e-4);
    EXPECT_NEAR(right.Last().x, row.middle.x, 1e-4);
    EXPECT_NEAR(right.Last().y, 5, 1e-4);
  }
  EXPECT_EQ(GradedList(), (std::vector<int32_t>{m, l}));
  EXPECT_EQ(host.refreshes, 1);

  data.CommitJournalStep(0);
  ASSERT_TRUE(data.CanUndo());
  data.Undo();
  EXPECT_TRUE(PatternStreamBytes(data) == before);
}

TEST_F(GradedLayerTest, TheFirstSizeValueIsTheSameAfterTheRun) {
  // The run switches the pattern's grading-run state through this value; a stored
  // value must come back as it was, not as 0.
  data.GetDesignInfo().m_sizeValues[0] = 2.5f;
  CutLine({0, 0.5f, 1}, {0, 1.5f, 3});
  Grade();
  EXPECT_EQ(data.GetDesignInfo().m_sizeValues[0], 2.5f);
  EXPECT_FALSE(data.IsGradingRun() && data.GetDesignInfo().m_sizeValues[0] == 0);
  data.GetDesignInfo().m_sizeValues[0] = 0;
  Grade();
  EXPECT_FALSE(data.IsGradingRun());
}

TEST_F(GradedLayerTest, ThePieceFilterAndTheShownLayersChooseWhatIsGraded) {
  CutLine({0, 0.5f, 1}, {0, 1.5f, 3});
  struct Row {
    const char* what;
    std::vector<int32_t> filter;
    bool shown;
    std::vector<int32_t> graded;
  };
  const Row rows[] = {
      {"every main piece", {}, true, {m, l}},
      {"only the checked one", {l}, true, {l}},
      {"no shown layer: nothing, the file with count 0", {}, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    data.SetExtraIds(static_cast<int>(row.filter.size()), row.filter.data());
    data.GetWorkingLayers().RemoveAll();
    if (row.shown) data.GetWorkingLayers().Add(kLayer);
    std::remove(ParPath("$$GrdedLayer").c_str());
    Grade();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(ParPath("$$GrdedLayer").c_str(), bytes, false));
    ASSERT_EQ(bytes.size(), 4 + 4 * row.graded.size());
    EXPECT_EQ(GradedList(), row.graded);
  }
}

TEST_F(GradedLayerTest, TheWindowChoosesTheLayersItMeetsWhicheverWayItIsDragged) {
  CutLine({0, 0.5f, 1}, {0, 1.5f, 3});
  struct Row {
    const char* what;
    FPoint a, b;
    bool graded;
    float middleX;  // the L point of (30, 5): the cut line spreads only inside the window
  };
  const Row rows[] = {
      {"around the square", {15, -5}, {35, 15}, true, 32},
      {"dragged the other way", {35, 15}, {15, -5}, true, 32},
      {"only touching its edge, the cut line outside", {30, 2}, {40, 4}, true, 30},
      {"beside it", {31, 2}, {40, 4}, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::remove(ParPath("$$GrdedLayer").c_str());
    SetWords(1, 0, 1, 0);  // a fresh copy every time
    CGeoRef refs[20];
    refs[0] = Clicks({row.a, row.b});
    refs[1] = Clicks({{-1, -1}});
    Grade(3, refs);
    EXPECT_EQ(GradedList(), row.graded ? (std::vector<int32_t>{m, l}) : std::vector<int32_t>{});
    if (row.graded) {
      EXPECT_NEAR(In(l, 30, 5).x, row.middleX, 1e-4);
    }
  }
}

TEST_F(GradedLayerTest, PointRulesRunAfterThePointsTheyReferToUnlessThePlainOrderIsChosen) {
  SetWords(0, 1, 1, 0);
  ClearGrading();
  // Grade point 1 (the top left corner) follows grade point 2's x shift; its rule is
  // written first. Grade point 2 (the top right corner) moves by 1.5.
  const int32_t follower = PointOf(20, 10), leader = PointOf(30, 10);
  GradePoints({follower, leader});
  SetRule(1, 30, "P1=mov(P1,X(P2),0)");
  SetRule(2, 2, "P2=mov(P2,1.5,0)");
  struct Row {
    int16_t plain;
    float followerX;
  };
  for (const Row& row : {Row{0, 21.5f}, Row{1, 20}}) {
    SCOPED_TRACE(row.plain);
    SetWords(0, 1, 1, row.plain);
    Grade();
    for (int32_t piece : {m, l}) {
      EXPECT_NEAR(In(piece, 30, 10).x, 31.5f, 1e-4);
      EXPECT_NEAR(In(piece, 20, 10).x, row.followerX, 1e-4);
      const ElementPoints top = Element(piece, 14);  // from (30, 10) to (20, 10)
      ASSERT_EQ(top.count, 2);
      EXPECT_NEAR(top.First().x, 31.5f, 1e-4);
      EXPECT_NEAR(top.Last().x, row.followerX, 1e-4);
    }
  }
}

TEST_F(GradedLayerTest, ARuleNamingAPointThePatternLacksIsToldWithTheRuleAndThePoint) {
  // Such a point reads as (0, 0) and was graded so without a word; it still grades
  // so (the value is kept), and the run says which rule names which point.
  SetWords(0, 1, 1, 0);
  ClearGrading();
  const int32_t follower = PointOf(20, 10), leader = PointOf(30, 10);
  GradePoints({follower, leader});
  struct Row {
    const char* rule;
    std::vector<std::string> told;
  };
  const Row rows[] = {
      {"P1=mov(P1,X(P24),Y(P24))",
       {"The rule \"P1=mov(P1,X(P24),Y(P24))\" names P24, which the pattern does not have: it was graded as a "
        "point at (0, 0)."}},
      {"P1=mov(P1,X(P2),0)", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    SetRule(1, 30, row.rule);
    SetRule(2, 2, "P2=mov(P2,1.5,0)");
    host.messages.clear();
    Grade();
    EXPECT_EQ(host.messages, row.told);  // once for the run, not once per size
    EXPECT_NEAR(In(m, 30, 10).x, 31.5f, 1e-4);
  }
}

TEST_F(GradedLayerTest, RandomRulesGradedBackByTheirNegationsGiveTheLayerBack) {
  // Word 67 = 0: the second run starts from the first run's result in every size.
  std::mt19937 random(55);
  std::uniform_real_distribution<float> amount(-3, 3);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    ClearGrading();
    SetWords(0, 1, 0, 0);
    std::vector<std::pair<float, float>> moves;
    for (int k = 0; k < 5; ++k) {
      ASSERT_GE(Grading().AddGradePoint(PointOf(kCorners[k].x, kCorners[k].y)), 1);
      moves.emplace_back(amount(random), amount(random));
    }
    auto rules = [&](float sign) {
      for (int k = 0; k < 5; ++k) {
        char text[80];
        std::snprintf(text, sizeof text, "P%d=mov(P%d,%.4f,%.4f)", k + 1, k + 1, sign * moves[k].first,
                      sign * moves[k].second);
        CIntArray pieces;
        pieces.Add(s);
        Grading().SetGradeRules(k + 1, 0, pieces, 2, text, 0);
      }
    };
    if (round == 0) Grade();  // the sizes' own copies of the layer, no rule yet
    std::vector<std::vector<FPoint>> original;
    for (int32_t piece : {m, l}) {
      std::vector<FPoint> points;
      for (const FPoint& c : kCorners) points.push_back(In(piece, c.x, c.y));
      original.push_back(points);
    }
    rules(1);
    Grade();
    EXPECT_NEAR(In(l, kCorners[0].x, kCorners[0].y).x, original[1][0].x + moves[0].first, 1e-3);
    rules(-1);
    Grade();
    int p = 0;
    for (int32_t piece : {m, l}) {
      for (int k = 0; k < 5; ++k) {
        const FPoint now = In(piece, kCorners[k].x, kCorners[k].y);
        EXPECT_NEAR(now.x, original[static_cast<size_t>(p)][static_cast<size_t>(k)].x, 1e-4);
        EXPECT_NEAR(now.y, original[static_cast<size_t>(p)][static_cast<size_t>(k)].y, 1e-4);
      }
      // Each line runs from corner k to corner k + 1 again.
      for (int k = 0; k < 5; ++k) {
        const ElementPoints line = Element(piece, 11 + k);
        ASSERT_EQ(line.count, 2);
        const FPoint& from = original[static_cast<size_t>(p)][static_cast<size_t>(k)];
        const FPoint& to = original[static_cast<size_t>(p)][static_cast<size_t>((k + 1) % 5)];
        EXPECT_NEAR(line.First().x, from.x, 1e-4);
        EXPECT_NEAR(line.First().y, from.y, 1e-4);
        EXPECT_NEAR(line.Last().x, to.x, 1e-4);
        EXPECT_NEAR(line.Last().y, to.y, 1e-4);
      }
      ++p;
    }
  }
}

TEST_F(GradedLayerTest, InGradingKindOneEachMainPieceGradesItsSizePiecesByItsOwnRules) {
  // A size piece of S holding content of its own on the layer, and rules of kind 1:
  // one for S's pieces, one for M's.
  CPieceTable& table = data.GetPieceTable();
  const int32_t child = table.GetLastPieceId() + 1;
  ASSERT_EQ(table.AddNameRecord(child, s, 2), 0);
  table.SetSizeRange(2, 1);
  CShape own;
  MakeLine(own, 50, 50, 60, 50);
  ASSERT_NE(data.AddElement(child, kLayer, 11, own), 0);
  g_sysAttr.m_words[kWordKind] = 1;
  SetWords(1, 0, 0, 0);  // the rules run and the copy is fresh whatever 66 and 67 say
  ClearGrading();
  GradePoints({PointOf(30, 10), PointOf(20, 10)});
  SetRule(1, 2, "P1=mov(P1,1,0.5)", 1, s);
  SetRule(2, 2, "P2=mov(P2,4,4)", 1, m);
  Grade();
  EXPECT_EQ(GradedList(), (std::vector<int32_t>{child}));
  const FPoint ruled = In(child, 30, 10), other = In(child, 20, 10);
  EXPECT_NEAR(ruled.x, 31, 1e-4);
  EXPECT_NEAR(ruled.y, 10.5f, 1e-4);
  EXPECT_NEAR(other.x, 20, 1e-4) << "M's rule is not for S's sizes";
  EXPECT_NEAR(other.y, 10, 1e-4);
  EXPECT_EQ(data.GetPoints().FindPointAt(child, 60, 50), -1) << "the size's own content was replaced";
  EXPECT_EQ(table.GetCurrentPiece(), s);
}

// Movements typed per size in the move-point dialog, where the sizes are pieces under
// the base: the move rule's columns keep each size's movement, whichever kind was
// current, and grading moves the point in every size by its own.
TEST_F(GradedLayerTest, AMoveRuleFromTypedMovementsGradesEachSizePieceByItsOwn) {
  CPieceTable& table = data.GetPieceTable();
  const int32_t second = table.GetLastPieceId() + 1, third = second + 1;
  ASSERT_EQ(table.AddNameRecord(second, s, 2), 0);
  ASSERT_EQ(table.AddNameRecord(third, s, -1), 0);  // a size without its number, as read ones may be
  table.SetPieceChecked(second, 1);
  table.SetPieceChecked(third, 1);
  table.SetSizeRange(3, 1);
  SetWords(1, 0, 0, 0);
  ClearGrading();
  const int32_t corner = PointOf(30, 10);
  for (const int16_t current : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(current);
    g_sysAttr.m_words[kWordKind] = current;
    // The picked corner without a grade point, action 1, its place in every piece:
    // S, M, L, then the two sizes of S.
    int32_t leading = 0;
    uint8_t record[20] = {};
    RecSetI32(record, 8, corner);
    RecSetI32(record, 12, Grading().FindGradePoint(corner));
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$14302").c_str(), &leading, 1, record, 20, 1, nullptr, 0), 0);
    int16_t words[5] = {1, 0, 0, 0, 0};
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$14302_1").c_str(), nullptr, 0, nullptr, 0, 0, words, 5), 0);
    const float places[10] = {30, 10, 30, 10, 30, 10, 30.5f, 9.75f, 31, 9.5f};
    std::vector<int32_t> raw(10);
    std::memcpy(raw.data(), places, sizeof places);
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$14302_2").c_str(), raw.data(), 10, nullptr, 0, 0, nullptr, 0), 0);
    CGeoRef none[20];
    tool.RunGradingType(Controller(), 5, 3, none);
    const int32_t gp = Grading().FindGradePoint(corner);
    ASSERT_GE(gp, 1);
    EXPECT_EQ(Grading().GetGradeRuleCount(gp, 1), 1) << "kind 1 grades the size pieces";

    g_sysAttr.m_words[kWordKind] = 1;
    Grade();
    EXPECT_EQ(GradedList(), (std::vector<int32_t>{second, third}));
    const FPoint two = In(second, 30, 10), three = In(third, 30, 10);
    EXPECT_NEAR(two.x, 30.5f, 1e-4);
    EXPECT_NEAR(two.y, 9.75f, 1e-4);
    EXPECT_NEAR(three.x, 31, 1e-4);
    EXPECT_NEAR(three.y, 9.5f, 1e-4);
  }
  std::remove(ParPath("$$14302").c_str());
  std::remove(ParPath("$$14302_1").c_str());
  std::remove(ParPath("$$14302_2").c_str());
}

TEST_F(GradedLayerTest, StepGradingRunsTheGradedLayersOfThePointsThatGotARule) {
  SetWords(0, 1, 1, 0);
  ClearGrading();
  WriteStepGrading(1);
  WritePointRule("1,2");
  CGeoRef refs[20];
  const FPoint corner{30, 10};
  refs[0] = g_geometry.MakeTaggedPoint(1, &corner, &corner, 0, -1, PointOf(30, 10), nullptr);
  host.refreshes = 0;
  tool.RunGradingType(Controller(), 1, 2, refs);
  for (int32_t piece : {m, l}) {
    SCOPED_TRACE(piece);
    const FPoint p = In(piece, 30, 10);
    EXPECT_NEAR(p.x, 31, 1e-4);
    EXPECT_NEAR(p.y, 12, 1e-4);
  }
  EXPECT_EQ(GradedList(), (std::vector<int32_t>{m, l}));
  EXPECT_EQ(host.refreshes, 1);
}


TEST_F(GradedLayerTest, ARuledEdgeIsOffsetAndLengthenedBetweenItsReferencesWhichFollowIt) {
  // The left edge (15, from (20, 10) down to (20, 0)) between the top (14) and the
  // bottom (11): offset by A to the side of the rule, lengthened by B about its
  // middle; the references' touching ends follow its new ends.
  SetWords(0, 0, 1, 0);
  struct Row {
    const char* what;
    const char* a;
    const char* b;
    int16_t side;
    float top, bottom;  // y of the rebuilt edge's ends
  };
  const Row rows[] = {
      {"no amounts: the base length, centred", "0", "0", 2, 10, 0},
      {"offset to the right, 2 longer", "1", "2", 2, 11, -1},
      {"offset to the left, 2 longer", "1", "2", 1, 11, -1},
      {"shorter by a formula", "1", "0-4", 2, 8, 2},
  };
  float xs[2] = {};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    uint8_t texts[kElementRuleDataSize] = {};
    std::snprintf(reinterpret_cast<char*>(texts), 80, "%s", row.a);
    std::snprintf(reinterpret_cast<char*>(texts + 80), 80, "%s", row.b);
    ASSERT_EQ(data.GetGrading().SetElementRule(15, texts, 1, row.side, 0, 14, 11), 0);
    Grade();
    for (int32_t piece : {m, l}) {
      SCOPED_TRACE(piece);
      const ElementPoints edge = Element(piece, 15);
      ASSERT_EQ(edge.count, 2);
      EXPECT_NEAR(edge.First().x, edge.Last().x, 1e-4) << "still upright";
      EXPECT_NEAR(edge.First().y, row.top, 1e-4);
      EXPECT_NEAR(edge.Last().y, row.bottom, 1e-4);
      const float x = edge.First().x;
      EXPECT_NEAR(std::fabs(x - 20), std::strcmp(row.a, "0") == 0 ? 0 : 1, 1e-4);
      if (std::strcmp(row.a, "0") != 0 && std::strcmp(row.b, "2") == 0) xs[row.side - 1] = x;
      // The top runs on to the edge's new upper end, the bottom from its lower end.
      const ElementPoints top = Element(piece, 14), bottom = Element(piece, 11);
      EXPECT_NEAR(top.Last().x, x, 1e-4);
      EXPECT_NEAR(top.Last().y, row.top, 1e-4);
      EXPECT_NEAR(top.First().x, 30, 1e-4);
      EXPECT_NEAR(bottom.First().x, x, 1e-4);
      EXPECT_NEAR(bottom.First().y, row.bottom, 1e-4);
      const FPoint corner = In(piece, 20, 10);
      EXPECT_NEAR(corner.x, x, 1e-4) << "the end point moved with it";
      EXPECT_NEAR(corner.y, row.top, 1e-4);
    }
  }
  EXPECT_NEAR(xs[0] + xs[1], 40, 1e-4) << "side 1 and side 2 offset to opposite sides";
  // The base keeps its edge.
  EXPECT_NEAR(Element(s, 15).First().x, 20, 1e-4);
  EXPECT_NEAR(Element(s, 15).First().y, 10, 1e-4);
}

TEST_F(GradedLayerTest, ARuledEdgeGrowsFromOneEndInItsSecondMode) {
  SetWords(0, 0, 1, 0);
  uint8_t texts[kElementRuleDataSize] = {};
  std::snprintf(reinterpret_cast<char*>(texts), 80, "0");
  std::snprintf(reinterpret_cast<char*>(texts + 80), 80, "3");
  struct Row {
    int16_t end;
    float top, bottom;
  };
  for (const Row& row : {Row{1, 10, -3}, Row{2, 13, 0}}) {
    SCOPED_TRACE(row.end);
    ASSERT_EQ(data.GetGrading().SetElementRule(15, texts, 2, 2, row.end, 14, 11), 0);
    Grade();
    const ElementPoints edge = Element(l, 15);
    ASSERT_EQ(edge.count, 2);
    EXPECT_NEAR(edge.First().y, row.top, 1e-4);
    EXPECT_NEAR(edge.Last().y, row.bottom, 1e-4);
    EXPECT_NEAR(Element(l, 11).First().y, row.bottom, 1e-4);
    EXPECT_NEAR(Element(l, 14).Last().y, row.top, 1e-4);
  }
}

TEST_F(GradedLayerTest, ARuledLineJoinedAtACurvesMiddleIsCutBackToTheOutline) {
  // On layer 3 of the base: the outline square 41 to 44 (40..50 by 0..10), a curve 45
  // whose middle point (45, 4) is where the ruled line 46 starts, running up to
  // (45, 12) beyond the outline, where the line 47 meets it end to end.
  data.GetWorkingLayers().RemoveAll();
  data.GetWorkingLayers().Add(3);
  SetWords(0, 0, 1, 0);
  const FPoint square[4] = {{40, 0}, {50, 0}, {50, 10}, {40, 10}};
  for (int k = 0; k < 4; ++k) {
    CShape line;
    MakeLine(line, square[k].x, square[k].y, square[(k + 1) % 4].x, square[(k + 1) % 4].y);
    ASSERT_NE(data.AddElement(s, 3, 41 + k, line), 0);
  }
  const ElementPoints c = MakeCurvePoints({{42, 2}, {45, 4}, {48, 2}});
  CShape curve, ruled, top;
  int16_t count = c.count;
  ASSERT_EQ(curve.SetGeometry(kGeomSmoothCurve, c.floats.data(), &count), 0);
  ASSERT_NE(data.AddElement(s, 3, 45, curve), 0);
  MakeLine(ruled, 45, 4, 45, 12);
  ASSERT_NE(data.AddElement(s, 3, 46, ruled), 0);
  MakeLine(top, 45, 12, 55, 12);
  ASSERT_NE(data.AddElement(s, 3, 47, top), 0);
  uint8_t texts[kElementRuleDataSize] = {};
  std::snprintf(reinterpret_cast<char*>(texts), 80, "0");
  std::snprintf(reinterpret_cast<char*>(texts + 80), 80, "0");
  ASSERT_EQ(data.GetGrading().SetElementRule(46, texts, 1, 2, 0, 45, 47), 0);
  Grade();
  const ElementPoints line = Element(l, 46);
  ASSERT_EQ(line.count, 2);
  EXPECT_NEAR(line.First().x, 45, 1e-3);
  EXPECT_NEAR(line.First().y, 4, 1e-2) << "it still starts on the curve";
  EXPECT_NEAR(line.Last().y, 10, 1e-3) << "cut back where it leaves the outline";
  const ElementPoints other = Element(l, 47);
  EXPECT_NEAR(other.First().y, 12, 1e-4) << "the line at the far end is not fitted to a cut element";
}

TEST_F(GradedLayerTest, AMarkMovedByItsPointIsMeasuredAgainFromItsHostsStart) {
  // A mark on the bottom edge (11, from (20, 0) to (30, 0)) at (25, 0), measured 5
  // from the host's end; its point gets a rule.
  uint8_t record[Mark37Rec::kSize] = {};
  RecSetF32(record, Mark37Rec::kAnchor, 25);
  RecSetI32(record, Mark37Rec::kId1, PackElementId(11, s, 0));
  RecSetI16(record, Mark37Rec::kEnd, 2);
  RecSetF32(record, Mark37Rec::kDistance, 5);
  const float at[2] = {25, 0};
  CShape mark;
  ASSERT_EQ(mark.SetGeometry(kGeomTwoArmMark, at, record), 0);
  ASSERT_NE(data.AddElement(s, kLayer, 16, mark), 0);
  const int32_t point = PointOf(25, 0);
  ASSERT_GT(point, 0) << "the mark stands on a point of its own";
  struct Row {
    const char* rule;
    FPoint place;
    int16_t end;
    float distance;
  };
  const Row rows[] = {
      {"P1=mov(P1,1,0)", {26, 0}, 1, 6},     // along the host: from the start now
      {"P1=mov(P1,0,1)", {25, 1}, 2, 5},     // off the host: the old distance
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    SetWords(0, 1, 1, 0);
    ClearGrading();
    GradePoints({point});
    SetRule(1, 2, row.rule);
    Grade();
    for (int32_t piece : {m, l}) {
      SCOPED_TRACE(piece);
      CShape moved;
      ASSERT_NE(data.GetElementShape(PackElementId(16, piece, 0), moved), 0);
      const auto* r = static_cast<const uint8_t*>(moved.GetGeomDataPtr());
      ASSERT_NE(r, nullptr);
      EXPECT_NEAR(RecF32(r, Mark37Rec::kAnchor), row.place.x, 1e-4);
      EXPECT_NEAR(RecF32(r, Mark37Rec::kAnchor + 4), row.place.y, 1e-4);
      EXPECT_EQ(RecI32(r, Mark37Rec::kId1), PackElementId(11, piece, 0)) << "the host in the size";
      EXPECT_EQ(RecI16(r, Mark37Rec::kEnd), row.end);
      EXPECT_NEAR(RecF32(r, Mark37Rec::kDistance), row.distance, 1e-4);
    }
  }
}

TEST_F(GradedLayerTest, CentreAlignmentStacksEverySizeOnTheBaseBoxCentreAndOneUndoTakesItBack) {
  CutLine({0, 0.5f, 1}, {0, 1.5f, 3});
  Grade();
  const int16_t apply = g_sysAttr.m_words[61];
  g_sysAttr.m_words[61] = 1;  // the working size list holds every checked size
  // A pick of the lower right line in every size of the list, in list order.
  CIntArray sizes;
  Controller().GetApplySizes(sizes);
  ASSERT_EQ(sizes.GetSize(), 3);
  std::vector<CGeoRef> picks;
  for (int i = 0; i < sizes.GetSize(); ++i) {
    const FPoint at{30, 2};
    picks.push_back(g_geometry.MakeTaggedPoint(1, &at, &at, 1, GetPatternHandle(&data),
                                               PackElementId(12, sizes.GetAt(i), 0), ""));
  }
  CGeoRef refs[20];
  refs[0] = g_geometry.MakeCompositeFromArray(picks.data(), static_cast<int16_t>(picks.size()));
  data.CommitJournalStep(0);
  const std::string before = PatternStreamBytes(data);
  host.redraws = 0;
  tool.RunGradingType(Controller(), 5, 2, refs);
  g_sysAttr.m_words[61] = apply;
  for (int32_t piece : {s, m, l}) {
    SCOPED_TRACE(piece);
    CBoundBox box;
    FPoint centre;
    ASSERT_EQ(data.GetLayerPieceBounds(piece, kLayer, box), 0);
    ASSERT_EQ(box.GetCenter(&centre), 0);
    EXPECT_NEAR(centre.x, 25, 1e-4);
    EXPECT_NEAR(centre.y, 5, 1e-4);
  }
  EXPECT_EQ(host.redraws, 1);
  data.CommitJournalStep(0);
  data.Undo();
  EXPECT_TRUE(PatternStreamBytes(data) == before);
}


class SizeAlignmentTest : public GradedLayerTest {
 protected:
  SizeAlignmentTest() {
    m_apply = g_sysAttr.m_words[61];
    g_sysAttr.m_words[61] = 1;  // the working size list holds every checked size
    std::remove(ParPath("$$14301").c_str());
  }
  ~SizeAlignmentTest() override {
    g_sysAttr.m_words[61] = m_apply;
    std::remove(ParPath("$$14301").c_str());
  }
  static void WriteMode(int32_t direction, int32_t reference) {
    int32_t first = 0;
    uint8_t record[10] = {};
    std::memcpy(record + 2, &direction, 4);
    std::memcpy(record + 6, &reference, 4);
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$14301").c_str(), &first, 1, record, 10, 1, nullptr, 0), 0);
  }
  // The pick of one point in every size of the working size list: its place there
  // (the point of S at (x, y) carried into the size) and the tag that rebuilds it.
  CGeoRef PerSize(float x, float y, const char* tag) {
    CIntArray sizes;
    Controller().GetApplySizes(sizes);
    std::vector<CGeoRef> picks;
    for (int i = 0; i < sizes.GetSize(); ++i) {
      const FPoint at = In(sizes.GetAt(i), x, y);
      char field[80] = {};
      std::snprintf(field, sizeof field, "%s", tag);
      picks.push_back(g_geometry.MakeTaggedPoint(2, &at, &at, 0, GetPatternHandle(&data), 0, field));
    }
    return g_geometry.MakeCompositeFromArray(picks.data(), static_cast<int16_t>(picks.size()));
  }
  int16_t Align(CGeoRef* refs) { return tool.CheckAndAlignCommand(Controller(), 1, refs); }

 private:
  int16_t m_apply = 0;
};

TEST_F(SizeAlignmentTest, SelfPointAlignmentPutsEverySizesPointOnTheBaseAndNoModeMovesNothing) {
  CutLine({0, 0.5f, 1}, {0, 1.5f, 3});
  Grade();
  ASSERT_NEAR(In(l, 30, 0).x, 31, 1e-4);
  CGeoRef refs[20];
  refs[2] = PerSize(30, 0, "END(E12,1,0.000)");  // the lower right corner, at its step's input

  data.CommitJournalStep(0);
  const std::string before = PatternStreamBytes(data);
  struct Row {
    const char* what;
    int32_t direction, reference;  // -1: no file
  };
  for (const Row& row : {Row{"no file", -1, -1}, Row{"no such direction", 2, 0}, Row{"no such reference", 0, 5}}) {
    SCOPED_TRACE(row.what);
    std::remove(ParPath("$$14301").c_str());
    if (row.direction >= 0) WriteMode(row.direction, row.reference);
    EXPECT_EQ(Align(refs), 17);
    EXPECT_TRUE(PatternStreamBytes(data) == before);
  }

  WriteMode(0, 0);
  EXPECT_EQ(Align(refs), 0);
  for (int32_t piece : {m, l}) {
    SCOPED_TRACE(piece);
    const FPoint p = In(piece, 30, 0);
    EXPECT_NEAR(p.x, 30, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
  }
  // The whole layer moved with it: L's middle point keeps its 1 beyond the corner.
  EXPECT_NEAR(In(l, 30, 5).x, 31, 1e-4);
  EXPECT_EQ(g_drawState.GetCurrentSize(), static_cast<int16_t>(s)) << "the working size is given back";
  data.CommitJournalStep(0);
  data.Undo();
  EXPECT_TRUE(PatternStreamBytes(data) == before);
}

TEST_F(SizeAlignmentTest, SelfDirectionAlignmentTurnsEachSizeAboutItsPointOntoTheBaseDirection) {
  // The cut line leans L's lower right edge: (31, 0) to (32, 5); the base's runs
  // straight up from (30, 0). Aligned on that point and direction it stands upright
  // on (30, 0) with its own length.
  CutLine({0, 0.5f, 1}, {0, 1.5f, 3});
  Grade();
  WriteMode(1, 0);
  CGeoRef refs[20];
  refs[5] = PerSize(30, 0, "END(E12,1,0.000)");
  refs[6] = PerSize(30, 5, "END(E13,1,0.000)");
  EXPECT_EQ(Align(refs), 0);
  struct Row {
    int32_t piece;
    float length;  // of the edge from (30, 0) to (30, 5) in the size
  };
  for (const Row& row : {Row{m, std::sqrt(25.25f)}, Row{l, std::sqrt(26.0f)}}) {
    SCOPED_TRACE(row.piece);
    const FPoint p1 = In(row.piece, 30, 0), p2 = In(row.piece, 30, 5);
    EXPECT_NEAR(p1.x, 30, 1e-3);
    EXPECT_NEAR(p1.y, 0, 1e-3);
    EXPECT_NEAR(p2.x, 30, 1e-3);
    EXPECT_NEAR(p2.y, row.length, 1e-3);
  }
}

TEST_F(SizeAlignmentTest, ReferencePointAlignmentKeepsTheBaseOffsetFromAReferenceThatMoved) {
  // L's square on layer 1 (the reference) lies 2 further right than in the base; the
  // layer to align is copied unchanged into every size.
  Grade();
  CIntArray square;
  square.Add(1);
  const FPoint by{2, 0};
  ASSERT_EQ(data.TransformLayers(nullptr, 2, by, by, l, square), 0);
  WriteMode(0, 1);
  CGeoRef refs[20];
  refs[3] = PerSize(30, 0, "END(E12,1,0.000)");
  refs[4] = PerSize(0, 0, "END(E1,1,0.000)");
  ASSERT_NEAR(In(l, 0, 0).x, 2, 1e-4);
  EXPECT_EQ(Align(refs), 0);
  struct Row {
    int32_t piece;
    float x;
  };
  // The base and M, whose reference did not move, stay put; L follows its reference.
  for (const Row& row : {Row{s, 30}, Row{m, 30}, Row{l, 32}}) {
    SCOPED_TRACE(row.piece);
    EXPECT_NEAR(In(row.piece, 30, 0).x, row.x, 1e-4);
    EXPECT_NEAR(In(row.piece, 30, 0).y, 0, 1e-4);
  }
}


TEST_F(SizeAlignmentTest, ReferenceDirectionAlignmentFollowsAReferenceThatMovedAndLeavesTheOthers) {
  // As above, with directions: P1 to P2 up the layer's right edge, Q1 to Q2 along the
  // square's bottom edge; L's square lies 2 further right, nothing is turned.
  Grade();
  CIntArray square;
  square.Add(1);
  const FPoint by{2, 0};
  ASSERT_EQ(data.TransformLayers(nullptr, 2, by, by, l, square), 0);
  WriteMode(1, 1);
  CGeoRef refs[20];
  refs[7] = PerSize(30, 0, "END(E12,1,0.000)");
  refs[8] = PerSize(30, 5, "END(E13,1,0.000)");
  refs[9] = PerSize(0, 0, "END(E1,1,0.000)");
  refs[10] = PerSize(10, 0, "END(E2,1,0.000)");
  EXPECT_EQ(Align(refs), 0);
  struct Row {
    int32_t piece;
    float x;
  };
  for (const Row& row : {Row{s, 30}, Row{m, 30}, Row{l, 32}}) {
    SCOPED_TRACE(row.piece);
    for (float y : {0.0f, 10.0f}) {
      EXPECT_NEAR(In(row.piece, 30, y).x, row.x, 1e-4);
      EXPECT_NEAR(In(row.piece, 30, y).y, y, 1e-4);
    }
  }
}


class PointsOnCurvesTest : public GradedLayerTest {
 protected:
  static constexpr int32_t kCurve = 30;
  PointsOnCurvesTest() {
    const ElementPoints e = MakeCurvePoints({{40, 0}, {45, 5}, {50, 0}});
    CShape curve;
    int16_t count = e.count;
    EXPECT_EQ(curve.SetGeometry(kGeomSmoothCurve, e.floats.data(), &count), 0);
    EXPECT_NE(data.AddElement(s, kLayer, kCurve, curve), 0);
  }
  int16_t Run(int16_t sub, FPoint at, const char* tag) {
    char field[80] = {};
    std::snprintf(field, sizeof field, "%s", tag);
    CGeoRef refs[20];
    refs[0] = g_geometry.MakeTaggedPoint(2, &at, &at, 0, GetPatternHandle(&data), 0, field);
    return tool.CheckAndAlignCommand(Controller(), sub, refs);
  }
  std::vector<int32_t> OnCurve() {
    int32_t* ids = nullptr;
    float* coords = nullptr;
    const int n = data.GetPoints().GetElementAttachedPoints(s, kCurve, &ids, &coords);
    std::vector<int32_t> out(ids, ids + std::max(n, 0));
    FreeMem(ids);
    FreeMem(coords);
    return out;
  }
};

TEST_F(PointsOnCurvesTest, ACurveWhoseEndMovedByARuleFollowsItInEverySize) {
  SetWords(0, 1, 1, 0);
  ClearGrading();
  GradePoints({PointOf(50, 0)});
  SetRule(1, 2, "P1=mov(P1,1,0.5)");
  Grade();
  for (int32_t piece : {m, l}) {
    SCOPED_TRACE(piece);
    const ElementPoints curve = Element(piece, kCurve);
    ASSERT_GE(curve.count, 2);
    EXPECT_NEAR(curve.First().x, 40, 1e-4);
    EXPECT_NEAR(curve.Last().x, 51, 1e-4);
    EXPECT_NEAR(curve.Last().y, 0.5f, 1e-4);
  }
}

// A rule that lengthens the curve through its end point (ETP) rebuilds it in each size
// itself: the element rebuild takes it as re-evaluated and does not bend it again
// onto the moved end, which would lengthen it twice.
TEST_F(PointsOnCurvesTest, ACurveARuleLengthenedIsLeftAsTheRuleBuiltIt) {
  CPoolScope pool(g_geometry);
  const auto measure = [&](int32_t piece, FPoint* end) {
    CShape shape;
    if (data.GetElementShape(PackElementId(kCurve, piece, 0), shape) == 0) return -1.0f;
    const CGeoRef curve = g_geometry.MakeElementFromShape(shape);
    CGeoRef a, b;
    FPoint start{};
    g_geometry.GetEndPoints(curve, &a, &b, &start, end);
    return g_geometry.GetLength(curve);
  };
  FPoint baseEnd{};
  const float length = measure(s, &baseEnd);
  ASSERT_GT(length, 10);
  SetWords(0, 1, 1, 0);
  ClearGrading();
  GradePoints({PointOf(50, 0), PointOf(40, 0)});
  SetRule(1, 2, "P1=ETP(P1,P2,2)");
  Grade();
  for (int32_t piece : {m, l}) {
    SCOPED_TRACE(piece);
    FPoint end{};
    EXPECT_NEAR(measure(piece, &end), length + 2, 1e-2);
    const FPoint moved = In(piece, 50, 0);
    EXPECT_NEAR(end.x, moved.x, 1e-2);
    EXPECT_NEAR(end.y, moved.y, 1e-2);
    EXPECT_GT(std::hypot(moved.x - 50, moved.y), 1) << "the rule moved the end point";
  }
}

// A curve the pass meets again in a target after re-grading it there (its layer is
// handed twice): one that follows its hosts (kind-38 link) has both ends set to be
// built again and, while changes are recorded, is listed for the dependents' pass
// with its id in the size; a plain curve, or one met while nothing is recorded, is not.
TEST_F(PointsOnCurvesTest, ACurveThatFollowsItsHostsMetAgainIsListedForTheDependentsPass) {
  struct Row {
    const char* what;
    bool attached;
    int16_t recording;
    bool listed;
  };
  const Row rows[] = {
      {"plain, recording", false, 1, false},
      {"attached, recording", true, 1, true},
      {"attached, not recording", true, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The base's curve has no link at first; then it follows the bottom edge.
    uint8_t link[LinkRec::kSize38] = {};
    RecSetI32(link, LinkRec::kId1, PackElementId(11, s, 0));
    if (row.attached && data.AddElementLink(s, PackElementId(kCurve, s, 0), kLinkAttach, link) != 0) {
      ASSERT_EQ(data.SetElementLink(s, PackElementId(kCurve, s, 0), kLinkAttach, link), 0);
    }
    SetWords(0, 1, 1, 0);
    ClearGrading();
    GradePoints({PointOf(50, 0)});
    SetRule(1, 2, "P1=mov(P1,1,0.5)");
    data.ClearChangeLists();
    data.SetChangeFlag(row.recording);
    CIntArray twice;
    twice.Add(kLayer);
    twice.Add(kLayer);
    EXPECT_EQ(tool.GradeLayers(Controller(), twice, nullptr), 0);
    data.SetChangeFlag(0);
    for (int32_t piece : {m, l}) {
      SCOPED_TRACE(piece);
      const int32_t id = PackElementId(kCurve, piece, 0);
      EXPECT_EQ(data.GetCarriedElements().Find(id) >= 0, row.listed);
      EXPECT_NEAR(Element(piece, kCurve).Last().x, 51, 1e-4) << "re-graded once, on the first meeting";
      if (!row.attached) continue;
      CShape graded;
      ASSERT_NE(data.GetElementShape(id, graded), 0);
      HeapBlock<void> record;
      ASSERT_EQ(graded.GetLink(record.out()), kLinkAttach);
      EXPECT_EQ(RecI16(static_cast<const uint8_t*>(record.get()), LinkRec::kStartValue), 3);
      EXPECT_EQ(RecI16(static_cast<const uint8_t*>(record.get()), LinkRec::kEndValue), 3);
    }
    EXPECT_EQ(data.GetChangedElements().Find(kCurve) >= 0, row.recording == 1);
    data.ClearChangeLists();
  }
}

TEST_F(PointsOnCurvesTest, APointIsAddedOnlyOnACurveAwayFromThePiecesPoints) {
  struct Row {
    const char* what;
    FPoint at;
    const char* tag;
    size_t points;
  };
  const Row rows[] = {
      {"a line takes no point", {30, 2}, "END(E12,1,2.000)", 0},
      {"at the curve's end point: already a point", {40, 0}, "END(E30,1,0.000)", 0},
      {"off the curve", {45, 7}, "END(E30,1,5.000)", 0},
      {"on the curve", {45, 5}, "END(E30,1,5.000)", 1},
  };
  data.CommitJournalStep(0);
  const std::string before = PatternStreamBytes(data);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Run(5, row.at, row.tag), 0);
    EXPECT_EQ(OnCurve().size(), row.points);
  }
  data.CommitJournalStep(0);
  data.Undo();
  EXPECT_TRUE(PatternStreamBytes(data) == before);
}

TEST_F(PointsOnCurvesTest, TheNearestPointWithinReachGoesUnlessItHasGrading) {
  ASSERT_EQ(Run(5, {45, 5}, "END(E30,1,5.000)"), 0);
  ASSERT_EQ(OnCurve().size(), 1u);
  const int32_t point = OnCurve().front();
  Run(6, {45, 10.5f}, "");  // 5.5 away
  EXPECT_EQ(OnCurve().size(), 1u);
  ClearGrading();
  GradePoints({point});
  Run(6, {45, 6}, "");
  EXPECT_EQ(OnCurve().size(), 1u) << "a grade point stays";
  ClearGrading();
  Run(6, {45, 6}, "");
  EXPECT_TRUE(OnCurve().empty());
}

}  // namespace
