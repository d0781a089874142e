// The pattern design menu's point, joining curve, seam allowance, grain line and
// add-to-piece commands through the headless driver on three sizes: each keeps its
// result in every size in one undo step, and input that names nothing to work on
// changes nothing and says so.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/StatusText.h"
#include "commands/tests/SizedCommands.h"
#include "control/StepConstructions.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "tools/curve/CurveEditTool.h"
#include "tools/piece/PieceTool.h"
#include "tools/piece/SeamElements.h"
#include "tools/piece/SeamLinks.h"
#include "tools/piece/SeamRegradePort.h"
#include "tools/piece/SeamStepsPort.h"

namespace {

class DesignMenuCommandsTest : public SizedCommandsTest {
 protected:
  void SetUp() override {
    SizedCommandsTest::SetUp();
    ThreeSizes();
    run = std::make_unique<CSizedCommandRun>(sized, table);
    run->groups.Tools().piece = &g_pieceTool;
    run->driver.Controller().SetToolSteps(&ToolStepsPort());
    run->driver.Controller().SetStepFamily(ActionFamily::kSeamAllowance, &seamSteps);
    run->driver.Controller().SetStepFamily(ActionFamily::kJoiningCurve, &joiningSteps);
    run->driver.Controller().SetStepFamily(ActionFamily::kProjectionTags, &tagSteps);
    run->groups.Tools().curve = &g_curveEditTool;
    run->driver.Controller().SetRegradePort(&g_seamRegradePort);
  }
  void TearDown() override {
    run->driver.Controller().SetRegradePort(nullptr);
    run.reset();
    SizedCommandsTest::TearDown();
  }
  CCommandDriver& D() { return run->driver; }

  // The elements numbered past `after` in a size, as (type, first points).
  struct Made {
    int32_t number;
    int16_t type;
    std::vector<float> points;
  };
  std::vector<Made> MadeAfter(int32_t piece, int32_t after) {
    std::vector<Made> out;
    for (int32_t n = after + 1; n <= sized.GetMaxElementNumber(); ++n) {
      CShape shape;
      if (D().Controller().GetElement(PackElementId(n, piece, 0), shape) == 0 || shape.GetType() <= 0) continue;
      std::vector<float> p(64);
      const int count = shape.GetPoints(p.data());
      p.resize(static_cast<size_t>(std::max(count, 0)) * 2);
      out.push_back({n, shape.GetType(), p});
    }
    return out;
  }
  // The rectangle from (0, 0) to (10, 15), its sides elements 1 to 4.
  void Rectangle() {
    D().Start(10209);
    D().Click(0, 0);
    D().Click(10, 15);
    run->Finish();
  }
  // The seam allowance piece on the rectangle: its four sides, no widths of their own,
  // no corners shaped.
  void SeamAllowancePiece() {
    D().Start(10817);
    for (const FPoint& p : {FPoint{10, 7}, FPoint{5, 15}, FPoint{0, 7}, FPoint{5, 0}}) D().Click(p.x, p.y);
    D().RightClick(5, 0);
    D().RightClick(5, 0);  // no edge with a width of its own
    D().RightClick(5, 0);  // no corner to shape
    run->Finish();
  }
  // Undo gives back `before`, redo the command's result.
  void UndoAndRedo(const std::string& before) {
    const std::string after = PatternBytes(sized);
    EXPECT_TRUE(OneUndoGivesBack(sized, before));
    sized.Redo();
    EXPECT_EQ(PatternBytes(sized), after);
  }
  int32_t SeamLines(int32_t piece) {
    int32_t n = 0;
    for (int32_t e = 1; e <= sized.GetMaxElementNumber(); ++e) {
      CShape shape;
      if (D().Controller().GetElement(PackElementId(e, piece, 0), shape) != 0 && shape.GetType() > 0 &&
          shape.GetLinkKind() == kLinkOutline)
        ++n;
    }
    return n;
  }

  CSeamAllowanceSteps seamSteps{&g_seamStepsPort};
  CJoiningCurveSteps joiningSteps;
  CProjectionTagSteps tagSteps;
  std::unique_ptr<CSizedCommandRun> run;
};

// Point: every click leaves a point element where it was, in every size; Point by
// formula one at the typed coordinates.
TEST_F(DesignMenuCommandsTest, PointsAreKeptInEverySize) {
  const std::string before = PatternBytes(sized);
  D().Start(16073);
  EXPECT_NE(std::string(g_statusText.m_prompt).find("point"), std::string::npos) << g_statusText.m_prompt;
  D().Click(3, 4);
  D().Click(6, 8);
  D().RightClick(6, 8);
  run->Finish();
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<Made> made = MadeAfter(piece, 0);
    ASSERT_EQ(made.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(made[i].type, kGeomPoint);
      ASSERT_GE(made[i].points.size(), 2u);
      EXPECT_NEAR(made[i].points[0], i == 0 ? 3 : 6, 1e-4f);
      EXPECT_NEAR(made[i].points[1], i == 0 ? 4 : 8, 1e-4f);
    }
  }
  UndoAndRedo(before);

  // Point by formula: the typed values, each evaluated as a formula.
  const int32_t last = sized.GetMaxElementNumber();
  const std::string typedBefore = PatternBytes(sized);
  D().Start(11245);
  D().Type("2*3");
  D().Type("1.5");
  run->Finish();
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<Made> made = MadeAfter(piece, last);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].type, kGeomPoint);
    EXPECT_NEAR(made[0].points[0], 6, 1e-4f);
    EXPECT_NEAR(made[0].points[1], 1.5f, 1e-4f);
  }
  UndoAndRedo(typedBefore);
}

// Joining curve: two lines meeting at (10, 0) joined by a curve that leaves the first
// where it was clicked, its ends on either line; lines that never meet give nothing.
TEST_F(DesignMenuCommandsTest, JoiningCurveIsKeptWhereTheElementsMeet) {
  run->Draw(10202, {0, 0}, {10, 0});
  // The second runs away from the corner: each keeps its end far from the corner.
  run->Draw(10202, {10, 0}, {10, 10});
  run->Draw(10202, {0, 20}, {10, 20});
  const int32_t last = sized.GetMaxElementNumber();
  const std::string before = PatternBytes(sized);
  D().Start(10806);
  D().Click(3, 0);
  D().Click(10, 7);
  D().Click(7, 0);
  run->Finish();
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<Made> made = MadeAfter(piece, last);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NE(made[0].type, kGeomLine);
    ASSERT_GE(made[0].points.size(), 4u);
    const float* p = made[0].points.data();
    const FPoint a{p[0], p[1]}, b{p[made[0].points.size() - 2], p[made[0].points.size() - 1]};
    // One end on the level line, the other on the upright one.
    const bool ends = (std::fabs(a.y) < 1e-3f && std::fabs(b.x - 10) < 1e-3f) ||
                      (std::fabs(b.y) < 1e-3f && std::fabs(a.x - 10) < 1e-3f);
    EXPECT_TRUE(ends) << a.x << "," << a.y << " " << b.x << "," << b.y;
  }
  UndoAndRedo(before);

  const std::string kept = PatternBytes(sized);
  D().Start(10806);
  D().Click(3, 0);
  D().Click(3, 20);
  D().Click(5, 10);
  run->Finish();
  EXPECT_EQ(PatternBytes(sized), kept) << "parallel lines have no corner to join at";
  ASSERT_FALSE(D().MessageBoxes().empty());
  EXPECT_NE(D().MessageBoxes().back().find("do not meet"), std::string::npos) << D().MessageBoxes().back();
}

// Seam allowance from the menu: the rectangle becomes a piece of its own layer with a
// seam line on every edge in every size; Change seam allowance gives an edge new
// widths; Grain line stands the piece's grain upright through two points; Add to
// piece takes a line of the base drawing onto the piece. Each is one undo step.
TEST_F(DesignMenuCommandsTest, SeamAllowancePieceThenItsWidthsGrainAndAdditions) {
  Rectangle();
  std::string before = PatternBytes(sized);
  SeamAllowancePiece();
  const int32_t layer = sized.GetElementLayer(pieces[0], 1);
  ASSERT_GT(layer, 1);
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(sized.GetElementLayer(piece, n), layer);
    EXPECT_EQ(SeamLines(piece), 4);
  }
  UndoAndRedo(before);

  // The bottom edge's widths become 2 at both ends.
  before = PatternBytes(sized);
  D().Start(10818);
  D().Click(5, 0);
  D().RightClick(5, 0);
  D().Type("2");
  run->Finish();
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    CShape edge;
    int32_t bottom = 0;
    for (int32_t n = 1; n <= 4 && bottom == 0; ++n) {
      CShape shape;
      float p[4] = {};
      if (D().Controller().GetElement(PackElementId(n, piece, 0), shape) != 0 && shape.GetPoints(p) == 2 &&
          std::fabs(p[1]) < 1e-4f && std::fabs(p[3]) < 1e-4f)
        bottom = n;
    }
    ASSERT_NE(bottom, 0);
    ASSERT_NE(D().Controller().GetElement(PackElementId(bottom, piece, 0), edge), 0);
    CSeamEdgeLink link;
    ASSERT_TRUE(ReadEdgeLinkOf(edge, link));
    EXPECT_FLOAT_EQ(link.width[0], 2);
    EXPECT_FLOAT_EQ(link.width[1], 2);
  }
  UndoAndRedo(before);

  // The grain line from (5, 2) to (5, 12): upright, at x 5.
  before = PatternBytes(sized);
  D().Start(10228);
  D().Click(10, 7);
  D().RightClick(10, 7);
  D().Click(5, 2);
  D().Click(5, 12);
  run->Finish();
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const auto infos = PieceInfoPoints(sized, piece, layer);
    ASSERT_EQ(infos.size(), 1u);
    const std::array<float, 6>& p = infos[0];
    EXPECT_NEAR(p[0], 5, 1e-3f);
    EXPECT_NEAR(p[2], 5, 1e-3f);
    EXPECT_GT(std::fabs(p[3] - p[1]), 1);
  }
  UndoAndRedo(before);

  // A line across the piece, drawn on the base drawing, joins it.
  run->Draw(10202, {2, 5}, {8, 5});
  const int32_t line = sized.GetMaxElementNumber();
  for (int32_t piece : pieces) ASSERT_EQ(sized.GetElementLayer(piece, line), 1);
  before = PatternBytes(sized);
  D().Start(10819);
  D().Click(0, 7);
  D().Click(3, 5);  // off the grain line
  D().RightClick(3, 5);
  run->Finish();
  for (int32_t piece : pieces) EXPECT_EQ(sized.GetElementLayer(piece, line), layer) << piece;
  UndoAndRedo(before);
}

// A curve through (0, 0), (5, 3) and (10, 0): a point added and taken out again, and
// the curve smoothed, in every size; its ends stay. Then fitted to a length and made longer by
// a typed amount, its ends kept; a length shorter than its chord is refused.
TEST_F(DesignMenuCommandsTest, CurvePointsAndLengthsChangeEverySizeAlike) {
  D().Start(10208);
  for (const FPoint& p : {FPoint{0, 0}, FPoint{5, 3}, FPoint{10, 0}}) D().Click(p.x, p.y);
  D().RightClick(10, 0);
  run->Finish();
  const int32_t curve = sized.GetMaxElementNumber();
  const auto control = [&](int32_t piece) {
    CShape shape;
    std::vector<FPoint> out;
    if (D().Controller().GetElement(PackElementId(curve, piece, 0), shape) == 0 || shape.GetType() != kGeomSmoothCurve)
      return out;
    int16_t type = 0;
    HeapBlock<float> p;
    HeapBlock<void> count;
    if (shape.CopyPoints(&type, p.out(), count.out()) != 0 || !p || !count) return out;
    const int n = *static_cast<const int16_t*>(count.get());
    for (int i = 0; i < n; ++i) out.push_back({p.get()[2 * i], p.get()[2 * i + 1]});
    return out;
  };
  const auto length = [&](int32_t piece) {
    CShape shape;
    D().Controller().GetElement(PackElementId(curve, piece, 0), shape);
    return g_geometry.GetLength(g_geometry.MakeElementFromShape(shape));
  };
  const size_t points = control(pieces[0]).size();
  ASSERT_GE(points, 3u);

  const struct Row {
    const char* name;
    int32_t command;
    FPoint pick, click;
    size_t expected;  // control points after
    bool refused;
  } rows[] = {
      {"added", 10802, {2, 1.5f}, {2.5f, 2.2f}, points + 1, false},
      {"an end stays", 10803, {2, 1.5f}, {0.2f, 0}, points + 1, true},
      {"deleted", 10803, {2, 1.5f}, {2.5f, 2.2f}, points, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string before = PatternBytes(sized);
    const size_t said = D().MessageBoxes().size();
    D().Start(row.command);
    D().Click(row.pick.x, row.pick.y);
    D().Click(row.click.x, row.click.y);
    run->Finish();
    EXPECT_EQ(D().MessageBoxes().size(), said + (row.refused ? 1 : 0));
    for (int32_t piece : pieces) {
      const std::vector<FPoint> c = control(piece);
      ASSERT_EQ(c.size(), row.expected) << piece;
      EXPECT_NEAR(c.front().x, 0, 1e-4f);
      EXPECT_NEAR(c.back().x, 10, 1e-4f);
    }
    if (row.refused)
      EXPECT_EQ(PatternBytes(sized), before);
    else
      UndoAndRedo(before);
  }

  // Smoothing draws the middle point halfway down toward the chord: (0 + 2 * 3 + 0) / 4.
  {
    const std::string before = PatternBytes(sized);
    D().Start(10804);
    D().Click(2, 1.5f);
    run->Finish();
    for (int32_t piece : pieces) {
      const std::vector<FPoint> c = control(piece);
      ASSERT_EQ(c.size(), points) << piece;
      EXPECT_NEAR(c[1].y, 1.5f, 1e-3f) << piece;
      EXPECT_NEAR(c.front().y, 0, 1e-4f);
      EXPECT_NEAR(c.back().y, 0, 1e-4f);
    }
    UndoAndRedo(before);
  }

  const float start = length(pieces[0]);
  const struct LengthRow {
    const char* name;
    int32_t command;
    const char* typed;
    float expected;
    bool refused;
  } lengths[] = {
      {"to a length", 11237, "14", 14, false},
      {"longer by an amount", 11232, "1.5", 15.5f, false},
      {"shorter than its chord", 11237, "8", 15.5f, true},
  };
  for (const LengthRow& row : lengths) {
    SCOPED_TRACE(row.name);
    const std::string before = PatternBytes(sized);
    // On the curve as it is now: a curve runs through its control points.
    const FPoint on = control(pieces[0])[1];
    D().Start(row.command);
    D().Click(on.x, on.y);
    D().Type(row.typed);
    run->Finish();
    for (int32_t piece : pieces) {
      EXPECT_NEAR(length(piece), row.expected, 0.02f) << piece;
      const std::vector<FPoint> c = control(piece);
      ASSERT_GE(c.size(), 2u);
      EXPECT_NEAR(c.front().x, 0, 1e-3f);
      EXPECT_NEAR(c.back().x, 10, 1e-3f);
    }
    if (row.refused) {
      EXPECT_EQ(PatternBytes(sized), before);
      ASSERT_FALSE(D().MessageBoxes().empty());
      EXPECT_NE(D().MessageBoxes().back().find("cannot take that length"), std::string::npos);
    } else {
      UndoAndRedo(before);
    }
  }
  EXPECT_LT(start, 14) << "the curve was fitted longer, not left";
}

// Blend curves: two curves of three points blend point by point; two lines drawn
// opposite ways blend as if they ran alike, by points spread along both.
TEST_F(DesignMenuCommandsTest, BlendedCurveLiesBetweenItsTwoElements) {
  const struct Row {
    const char* name;
    std::vector<FPoint> first, second;  // two points: a line, more: a curve
    const char* ratio;
    FPoint start, middle, end;
  } rows[] = {
      {"curves", {{0, 0}, {5, 3}, {10, 0}}, {{0, 10}, {5, 13}, {10, 10}}, "0.5", {0, 5}, {5, 8}, {10, 5}},
      {"lines drawn opposite ways", {{0, 0}, {10, 0}}, {{10, 4}, {0, 4}}, "0.25", {0, 1}, {5, 1}, {10, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const std::vector<FPoint>* line : {&row.first, &row.second}) {
      if (line->size() == 2) {
        run->Draw(10202, line->front(), line->back());
        continue;
      }
      D().Start(10208);
      for (const FPoint& p : *line) D().Click(p.x, p.y);
      D().RightClick(line->back().x, line->back().y);
      run->Finish();
    }
    const int32_t last = sized.GetMaxElementNumber();
    const std::string before = PatternBytes(sized);
    D().Start(10833);
    D().Click(row.first[1].x - 0.01f, row.first[1].y);
    D().Click(row.second[1].x - 0.01f, row.second[1].y);
    D().Type(row.ratio);
    run->Finish();
    for (int32_t piece : pieces) {
      SCOPED_TRACE(piece);
      const std::vector<Made> made = MadeAfter(piece, last);
      ASSERT_EQ(made.size(), 1u);
      EXPECT_EQ(made[0].type, kGeomSmoothCurve);
      CShape shape;
      ASSERT_NE(D().Controller().GetElement(PackElementId(made[0].number, piece, 0), shape), 0);
      const CGeoRef curve = g_geometry.MakeElementFromShape(shape);
      const float zero = 0, half = g_geometry.GetLength(curve) / 2, whole = 2 * half;
      const CGeoRef from = g_geometry.GetStartPoint(curve);
      const FPoint s = g_geometry.PointOf(g_geometry.PointAtDistance(curve, &zero, from));
      const FPoint m = g_geometry.PointOf(g_geometry.PointAtDistance(curve, &half, from));
      const FPoint e = g_geometry.PointOf(g_geometry.PointAtDistance(curve, &whole, from));
      EXPECT_NEAR(s.x, row.start.x, 1e-2f);
      EXPECT_NEAR(s.y, row.start.y, 1e-2f);
      EXPECT_NEAR(m.x, row.middle.x, 0.05f);
      EXPECT_NEAR(m.y, row.middle.y, 0.05f);
      EXPECT_NEAR(e.x, row.end.x, 1e-2f);
      EXPECT_NEAR(e.y, row.end.y, 1e-2f);
    }
    UndoAndRedo(before);
  }
}

// Grain line and Add to piece on picks of the base drawing: nothing changes, and the
// message says what to pick.
TEST_F(DesignMenuCommandsTest, PicksOffAnyPieceChangeNothingAndSaySo) {
  Rectangle();
  run->Draw(10202, {2, 5}, {8, 5});
  const struct Row {
    const char* name;
    int32_t command;
    std::vector<Input> inputs;
    const char* says;
  } rows[] = {
      {"grain line", 10228, {{'P', 10, 7}, {'R', 10, 7}, {'P', 5, 2}, {'P', 5, 12}}, "No grain line"},
      {"add to piece", 10819, {{'P', 10, 7}, {'P', 5, 5}, {'R', 5, 5}}, "Nothing was added"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string before = PatternBytes(sized);
    const size_t said = D().MessageBoxes().size();
    D().Start(row.command);
    Feed(D(), row.inputs);
    run->Finish();
    EXPECT_EQ(PatternBytes(sized), before);
    ASSERT_EQ(D().MessageBoxes().size(), said + 1);
    EXPECT_NE(D().MessageBoxes().back().find(row.says), std::string::npos) << D().MessageBoxes().back();
  }
}

}  // namespace
