// The shape flattener: point marks, arc chords, curves, polylines, line-style runs and
// their hand-over to renderers, the list's growth and the composite block shapes.
#include "draw/FlattenShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/RecordLayout.h"
#include "draw/tests/FlattenTestKit.h"
#include "draw/tests/FlattenTestStyles.h"
#include "pattern/Shape.h"

namespace {

using namespace flattentest;

TEST(ShapeFlattener, PointMarksByStyle) {
  struct Row {
    const char* name;
    int16_t style;
    std::vector<int16_t> kinds;  // the primitives' kinds in order
    float circleRadius;          // of the first arc, when there is one
  };
  const Row rows[] = {
      {"plain point", 3, {kGeomPoint}, 0},
      {"style 0", 0, {kGeomPoint}, 0},
      {"no mark for 7", 7, {}, 0},
      {"no mark for negative", -1, {}, 0},
      {"cross", 11, {kGeomLine, kGeomLine}, 0},
      {"diagonal cross", 12, {kGeomLine, kGeomLine}, 0},
      {"circle", 13, {kGeomArc}, 2},
      {"circle 99", 99, {kGeomArc}, 2},
      {"circled cross", 14, {kGeomArc, kGeomLine, kGeomLine}, 2},
      {"circled diagonals", 15, {kGeomArc, kGeomLine, kGeomLine}, 2},
      {"fixed target", 20, {kGeomArc, kGeomLine, kGeomLine}, 1},
      {"fixed horizontal", 21, {kGeomArc, kGeomLine}, 1},
      {"fixed vertical", 22, {kGeomArc, kGeomLine}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int16_t one = 1;
    auto point = MakeShape(kGeomPoint, {5, 7}, &one);
    point->m_markKind = row.style;
    point->m_markSize = 4;
    CShapeFlattener f;
    ASSERT_EQ(f.AddShape(point.get(), nullptr), int(row.kinds.size()));
    for (size_t i = 0; i < row.kinds.size(); ++i) EXPECT_EQ(f.GetPrimitives()[int(i)].kind, row.kinds[i]);
    if (row.kinds.empty()) continue;
    const COutputPrimitive& first = f.GetPrimitives()[0];
    if (first.kind == kGeomPoint) {
      EXPECT_EQ(first.values[0], 5);
      EXPECT_EQ(first.values[1], 7);
    }
    if (first.kind == kGeomArc) {
      EXPECT_FLOAT_EQ(first.values[2], row.circleRadius);
      EXPECT_EQ(first.values[3], 0);  // a full circle: both angles 0
      EXPECT_EQ(first.values[4], 0);
    }
  }
  // The arms: 0.707 x size on each side for the diagonal cross, 2 for style 20.
  const int16_t one = 1;
  auto point = MakeShape(kGeomPoint, {0, 0}, &one);
  point->m_markKind = 12;
  point->m_markSize = 10;
  CShapeFlattener f;
  f.AddShape(point.get(), nullptr);
  EXPECT_FLOAT_EQ(f.GetPrimitives()[0].values[0], -7.07f);
  EXPECT_FLOAT_EQ(f.GetPrimitives()[0].values[3], 7.07f);
  point->m_markKind = 20;
  f.AddShape(point.get(), nullptr);
  EXPECT_FLOAT_EQ(f.GetPrimitives()[1].values[2], 2);
}

TEST(ShapeFlattener, ArcChordsFollowRadiusAndSweep) {
  struct Row {
    const char* name;
    float arc[5];
    int chords;
  };
  const Row rows[] = {
      // rr = 3 is below the first threshold: 90-degree steps, n = 1, raised to 40.
      {"quarter of radius 0.1", {0, 0, 0.1f, 0, 90}, 40},
      // rr is limited to 65536: 1-degree steps, n = 90, m = 225.
      {"quarter of radius 2200", {0, 0, 2200, 0, 90}, 225},
      // rr = 3000 reaches 2048: 4.5-degree steps over a whole turn, n = 80.
      {"full circle of radius 100", {1, 2, 100, 30, 30}, 200},
      {"end before start wraps", {0, 0, 100, 270, 90}, 100},
      {"large arc of nearly a whole turn", {0, 0, 1e6f, 0, 359.9f}, 900},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int16_t one = 1;
    auto arc = MakeShape(kGeomArc, {row.arc, row.arc + 5}, &one);
    CShapeFlattener f;
    ASSERT_EQ(f.AddShape(arc.get(), nullptr), row.chords);
    const auto lines = Lines(f.GetPrimitives());
    const float a0 = row.arc[3] * 0.017453292f;
    EXPECT_NEAR(lines.front().x1, row.arc[0] + row.arc[2] * std::cos(a0), row.arc[2] * 1e-4);
    EXPECT_NEAR(lines.front().y1, row.arc[1] + row.arc[2] * std::sin(a0), row.arc[2] * 1e-4);
    for (size_t i = 1; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i].x1, lines[i - 1].x2);  // consecutive chords share their joints
      ASSERT_NEAR(std::hypot(lines[i].x1 - row.arc[0], lines[i].y1 - row.arc[1]), row.arc[2], row.arc[2] * 1e-4);
    }
    const float a1 = (row.arc[4] == row.arc[3] ? row.arc[4] + 360 : row.arc[4]) * 0.017453292f;
    EXPECT_NEAR(lines.back().x2, row.arc[0] + row.arc[2] * std::cos(a1), row.arc[2] * 1e-3);
    EXPECT_NEAR(lines.back().y2, row.arc[1] + row.arc[2] * std::sin(a1), row.arc[2] * 1e-3);
  }
}

TEST(ShapeFlattener, ReversedShapesRunFromTheirEnd) {
  auto line = Line(1, 2, 3, 4);
  line->SetFlag(CShapeFlattener::kFlagReversed);
  CShapeFlattener f;
  ASSERT_EQ(f.AddShape(line.get(), nullptr), 1);
  const Seg s = Lines(f.GetPrimitives())[0];
  EXPECT_EQ(s.x1, 3);
  EXPECT_EQ(s.y1, 4);
  EXPECT_EQ(s.x2, 1);
  EXPECT_EQ(s.y2, 2);

  const int16_t one = 1;
  auto arc = MakeShape(kGeomArc, {0, 0, 10, 0, 90}, &one);
  arc->SetFlag(CShapeFlattener::kFlagReversed);
  f.AddShape(arc.get(), nullptr);
  const auto chords = Lines(f.GetPrimitives());
  EXPECT_NEAR(chords.front().x1, 0, 1e-4);  // starts at 90 degrees
  EXPECT_NEAR(chords.front().y1, 10, 1e-4);
  EXPECT_NEAR(chords.back().x2, 10, 1e-4);
  EXPECT_NEAR(chords.back().y2, 0, 1e-4);
}

TEST(ShapeFlattener, CurvesBecomeTheirSmoothedCourse) {
  // Three control points smooth at level 3 into 17 points: 16 lines.
  const int16_t three = 3;
  auto curve = MakeShape(kGeomSmoothCurve, {0, 0, 5, 5, 10, 0, 0, 0}, &three);
  CShapeFlattener f;
  ASSERT_EQ(f.AddShape(curve.get(), nullptr), 16);
  const auto lines = Lines(f.GetPrimitives());
  EXPECT_EQ(lines.front().x1, 0);
  EXPECT_EQ(lines.back().x2, 10);
  EXPECT_NEAR(lines[7].x2, 5, 1e-4);  // the course passes through the middle point
  EXPECT_NEAR(lines[7].y2, 5, 1e-4);

  // Two control points are their chord (a curve of them is otherwise lost); fewer
  // give nothing.
  const float two[6] = {1, 1, 4, 5, 0, 0};
  f.Reset();
  EXPECT_EQ(f.FlattenCurve(two, 2, nullptr), 1);
  EXPECT_EQ(Lines(f.GetPrimitives())[0].x2, 4);
  EXPECT_EQ(f.FlattenCurve(two, 1, nullptr), 1);
}

TEST(ShapeFlattener, PolylinesGiveTheirSegmentsOrGoWholeToTheirStyle) {
  const int16_t five = 5;
  const std::vector<float> pts = {0, 0, 1, 0, 1, 1, 2, 1, 2, 2};
  auto plain = MakeShape(kGeomPolyline, pts, &five);
  CShapeFlattener f;
  EXPECT_EQ(f.AddShape(plain.get(), nullptr), 4);
  EXPECT_EQ(Lines(f.GetPrimitives())[3].x1, 2);

  InstalledStyles installed;
  auto styled = MakeShape(kGeomPolyline, pts, &five, 150);
  EXPECT_EQ(f.AddShape(styled.get(), nullptr), 1);  // the renderer's one marker line
  ASSERT_EQ(installed.styles.calls.size(), 1u);
  EXPECT_EQ(installed.styles.calls[0].renderer, "system dash");  // no ".dsh" entry of that name
  EXPECT_EQ(installed.styles.calls[0].kind, kGeomPolyline);
  EXPECT_EQ(installed.styles.calls[0].count, 5);
  EXPECT_EQ(installed.styles.calls[0].values, pts);
  // The custom dash pattern leaves polylines plain.
  auto own = MakeShape(kGeomPolyline, pts, &five, 99);
  EXPECT_EQ(f.AddShape(own.get(), nullptr), 4);
}

TEST(ShapeFlattener, DashRunsAlongLines) {
  struct Row {
    const char* name;
    int16_t code;
    float length;
    float dash[2];     // the system dash style
    float dashDot[2];  // the system dash-dot style
    int16_t step;      // code 2's dash in 0.05 steps
    std::vector<std::pair<float, float>> pieces;
  };
  const Row rows[] = {
      {"dash 1 gap 0.5 on 4", 1, 4, {1, 0.5f}, {2, 1}, 0, {{0, 1}, {1.5f, 2.5f}, {3, 4}}},
      {"dash-dot 2 and 1 on 10",
       3,
       10,
       {1, 0.5f},
       {2, 1},
       0,
       {{0, 2}, {2.475f, 2.525f}, {3, 5}, {5.475f, 5.525f}, {6, 8}, {8.475f, 8.525f}, {9, 10}}},
      // Code 2: dash = step x 0.05 = 0.5, gap = dash-dot's first length - 0.5 = 1.5.
      {"stepped dash", 2, 5, {1, 0.5f}, {2, 1}, 10, {{0, 0.5f}, {2, 2.5f}, {4, 4.5f}}},
      {"exactly one dash", 1, 1, {1, 0.5f}, {2, 1}, 0, {{0, 1}}},
      // A zeroed style file would never end a piece: the line is drawn whole.
      {"zeroed dash style", 1, 4, {0, 0}, {2, 1}, 0, {{0, 4}}},
      {"negative period", 1, 4, {1, -2}, {2, 1}, 0, {{0, 4}}},
      {"a pattern far too fine", 1, 1000, {1e-4f, 1e-4f}, {2, 1}, 0, {{0, 1000}}},
      // A dash-dot gap cannot be shorter than nothing: dot and dash meet.
      {"dash-dot gap below the dot", 3, 2.2f, {1, 0.5f}, {1, 0.02f}, 0, {{0, 1}, {1, 1.05f}, {1.05f, 2.05f}, {2.05f, 2.1f}, {2.1f, 2.2f}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    InstalledStyles installed;
    std::copy(row.dash, row.dash + 2, installed.styles.dash);
    std::copy(row.dashDot, row.dashDot + 2, installed.styles.dashDot);
    auto line = Line(0, 3, row.length, 3, row.code);
    line->m_penWidth = row.step;
    CShapeFlattener f;
    f.AddShape(line.get(), nullptr);
    ExpectSpans(f.GetPrimitives(), row.pieces);
    for (const Seg& s : Lines(f.GetPrimitives())) EXPECT_EQ(s.y1, 3);
  }
}

TEST(ShapeFlattener, LinesTooShortForDashesGiveNothing) {
  // A shape refuses so short a line; a composite's part can still carry one.
  const float line[4] = {0, 0, 0.0005f, 0};
  const float pattern[2] = {1, 0.5f};
  CShapeFlattener f;
  EXPECT_EQ(f.DashLine(line, pattern), 0);
  EXPECT_EQ(f.DashDotLine(line, pattern), 0);
}

TEST(ShapeFlattener, CodesWithoutAStyleStillShowTheLine) {
  const int16_t codes[] = {4, 50, 98, 100, -1, -300};
  for (int16_t code : codes) {
    SCOPED_TRACE(code);
    InstalledStyles installed;
    auto line = Line(0, 0, 10, 0, code);
    CShapeFlattener f;
    ASSERT_EQ(f.AddShape(line.get(), nullptr), 1);
    ExpectSpans(f.GetPrimitives(), {{0, 10}});
  }
  // With no line styles loaded at all, a dashed line is drawn whole too.
  auto dashed = Line(0, 0, 10, 0, 1);
  CShapeFlattener f;
  ASSERT_EQ(f.AddShape(dashed.get(), nullptr), 1);
}

TEST(ShapeFlattener, LibraryStylesGoToTheirRenderers) {
  struct Row {
    const char* name;
    int16_t code;
    const char* storedName;  // the file name in the shape's style data
    const char* entry;       // the library file that is loaded, "" for none
    const char* renderer;    // "" when drawn plain
  };
  const Row rows[] = {
      {"dash entry", 150, "Wide", "Wide.dsh", "Wide.dsh"},
      {"missing dash entry", 150, "Gone", "Wide.dsh", "system dash"},
      {"dash-dot entry", 300, "Dotty", "Dotty.ddh", "Dotty.ddh"},
      {"missing dash-dot entry", 300, "", "", "system dash-dot"},
      {"cut style", 999, "", "", "cut"},
      {"custom dash pattern", 99, "", "", "dash pattern"},
      {"user line type", 10000, "Zig.lin", "Zig.lin", "Zig.lin"},
      {"missing user line type", 10000, "Zag.lin", "Zig.lin", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    InstalledStyles installed;
    if (row.entry[0]) installed.styles.library[row.entry] = row.entry;
    auto line = Line(0, 0, 10, 0, row.code);
    line->SetFlag(CShapeFlattener::kFlagReversed);
    std::strcpy(reinterpret_cast<char*>(line->m_styleData.Mutable() + StyleData::kUserPath), row.storedName);
    line->m_styleData.Mutable()[0] = 42;  // a mark the custom dash pattern must receive
    CShapeFlattener f;
    f.AddShape(line.get(), nullptr);
    EXPECT_EQ(line->m_lineStyle, row.code);  // the shape keeps its own code
    if (row.renderer[0] == 0) {
      EXPECT_TRUE(installed.styles.calls.empty());
      EXPECT_EQ(f.GetLineStyle(), 0);
      ExpectSpans(f.GetPrimitives(), {{10, 0}});  // plain, from its end
      continue;
    }
    ASSERT_EQ(installed.styles.calls.size(), 1u);
    const RenderCall& call = installed.styles.calls[0];
    EXPECT_EQ(call.renderer, row.renderer);
    // A line reaches its renderer already turned round, with the reversal clear.
    EXPECT_EQ(call.kind, kGeomLine);
    EXPECT_FALSE(call.reversed);
    EXPECT_EQ(call.values, (std::vector<float>{10, 0, 0, 0}));
    if (row.code == 99) {
      EXPECT_EQ(installed.styles.lastPattern[0], 42);
    }
  }
  // An arc goes with its own values and the reversal as the shape has it.
  InstalledStyles installed;
  const int16_t one = 1;
  auto arc = MakeShape(kGeomArc, {0, 0, 5, 10, 20}, &one, 999);
  arc->SetFlag(CShapeFlattener::kFlagReversed);
  CShapeFlattener f;
  f.AddShape(arc.get(), nullptr);
  ASSERT_EQ(installed.styles.calls.size(), 1u);
  EXPECT_TRUE(installed.styles.calls[0].reversed);
  EXPECT_EQ(installed.styles.calls[0].values, (std::vector<float>{0, 0, 5, 10, 20}));
}

TEST(ShapeFlattener, OutlinePiecesAndCompositesTakeNoStyle) {
  InstalledStyles installed;
  auto line = Line(0, 0, 4, 0, 1);
  line->SetLinkKind(kLinkOutline);
  CShapeFlattener f;
  f.AddShape(line.get(), nullptr);
  ExpectSpans(f.GetPrimitives(), {{0, 4}});
  EXPECT_EQ(line->m_lineStyle, 1);  // flattening for a plot leaves the pattern as it was
}

TEST(ShapeFlattener, EachShapeStartsAFreshList) {
  auto first = Line(0, 0, 1, 0);
  auto second = Line(5, 5, 6, 6);
  CShapeFlattener f;
  f.AddShape(first.get(), nullptr);
  ASSERT_EQ(f.AddShape(second.get(), nullptr), 1);
  EXPECT_EQ(Lines(f.GetPrimitives())[0].x1, 5);
  EXPECT_EQ(f.AddShape(nullptr, nullptr), 0);
  EXPECT_EQ(f.GetCount(), 0);
  EXPECT_EQ(f.AddLine(nullptr, nullptr), 0);
}

}  // namespace
