// The custom dash pattern: wave units, components plotted as output primitives and
// drawn through the painter, borrowed dash lengths and the bounds on bad data.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "draw/DashPattern.h"
#include "draw/FlattenShape.h"
#include "draw/tests/PainterKit.h"
#include "testkit/FixedLineStyles.h"

namespace {

// Installs system lengths and hands out one real dash pattern for code 99.
struct PatternStyles : CFixedLineStyles {
  CDashPattern pattern;
  CLineStyleRenderer* GetDashPattern(const uint8_t* data) override {
    pattern.SetData(data);
    return &pattern;
  }
};

struct Installed {
  PatternStyles styles;
  Installed() {
    styles.dash[0] = 3, styles.dash[1] = 2;
    styles.dashDot[0] = 4, styles.dashDot[1] = 2;
    SetFlattenLineStyles(&styles);
  }
  ~Installed() { SetFlattenLineStyles(nullptr); }
};

std::vector<uint8_t> PatternData(std::initializer_list<DashComponent> components) {
  std::vector<uint8_t> data(CDashPattern::kDataSize, 0);
  int i = 0;
  for (const DashComponent& c : components) CDashPattern::StoreComponent(data.data(), i++, c);
  RecSetI16(data.data(), 4, int16_t(components.size()));
  return data;
}

CDashPattern PatternOf(std::initializer_list<DashComponent> components) {
  CDashPattern p;
  p.SetData(PatternData(components).data());
  return p;
}

// Plots the pattern along a line and returns the records.
std::vector<COutputPrimitive> PlotLine(CDashPattern& p, const float line[4], bool reversed = false) {
  CPrimitiveArray out;
  p.Plot(reversed, kGeomLine, line, nullptr, out);
  return {out.begin(), out.end()};
}

TEST(DashPattern, WaveUnitsByKindAndCut) {
  struct Row {
    const char* name;
    int mode;
    int16_t kind;
    float length, height;
    FPoint to;
    int16_t result, type, count;
    std::vector<float> firstValues;  // the unit's leading values
  };
  const Row rows[] = {
      {"tick across the middle", 0, kDashTicks, 2, 1, {2, 0}, 0, kGeomLine, 2, {1, 0.5f, 1, -0.5f}},
      {"tick: no partial unit below half", 1, kDashTicks, 2, 1, {0.9f, 0}, 1, 0, 0, {}},
      {"tick: half the unit left ticks at the full unit's middle", 1, kDashTicks, 2, 1, {1, 0}, 0, kGeomLine, 2,
       {1, 0.5f, 1, -0.5f}},
      {"zigzag whole", 0, kDashZigzag, 4, 2, {4, 0}, 0, kGeomPolyline, 4, {0, 0, 1, 1, 3, -1, 4, 0}},
      {"zigzag cut on the first leg", 1, kDashZigzag, 4, 2, {0.5f, 0}, 0, kGeomLine, 2, {0, 0, 0.5f, 0.5f}},
      {"zigzag at the first corner", 1, kDashZigzag, 4, 2, {1.04f, 0}, 0, kGeomLine, 2, {0, 0, 1, 1}},
      {"zigzag cut on the second leg", 1, kDashZigzag, 4, 2, {2, 0}, 0, kGeomPolyline, 3, {0, 0, 1, 1, 2, 0}},
      {"zigzag cut on the last leg", 1, kDashZigzag, 4, 2, {3.5f, 0}, 0, kGeomPolyline, 4,
       {0, 0, 1, 1, 3, -1, 3.5f, -0.5f}},
      {"square whole, going up", 0, kDashSquare, 4, 2, {0, 4}, 0, kGeomPolyline, 6,
       {0, 0, -1, 0, -1, 2, 1, 2, 1, 4, 0, 4}},
      {"square cut on the upper leg", 1, kDashSquare, 4, 2, {1, 0}, 0, kGeomPolyline, 3, {0, 0, 0, 1, 1, 1}},
      {"square cut on the lower leg", 1, kDashSquare, 4, 2, {3, 0}, 0, kGeomPolyline, 5,
       {0, 0, 0, 1, 2, 1, 2, -1, 3, -1}},
      {"sine: thirteen points and an untrimmed cell", 0, kDashSine, 12, 2, {12, 0}, 0, kGeomSmoothCurve, 13,
       {0, 0, 1, 0.5f, 2, 0.8660254f, 3, 1}},
      {"half circle", 0, kDashHalfCircles, 2, 0, {2, 0}, 0, kGeomSmoothCurve, 5, {0, 0, 0.293f, 0.707f, 1, 1}},
      {"kinds beyond the waves make no unit", 0, kDashArrows, 2, 1, {2, 0}, 1, 0, 0, {}},
      {"a unit without length makes none", 0, kDashZigzag, 2, 1, {0, 0}, 1, 0, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int16_t type = 0, count = 0;
    float v[CDashPattern::kMaxUnitValues] = {};
    ASSERT_EQ(CDashPattern::MakeWaveUnit(row.mode, row.kind, row.length, row.height, {0, 0}, row.to, &type, v, &count),
              row.result);
    if (row.result != 0) continue;
    EXPECT_EQ(type, row.type);
    EXPECT_EQ(count, row.count);
    for (size_t i = 0; i < row.firstValues.size(); ++i) EXPECT_NEAR(v[i], row.firstValues[i], 1e-3) << i;
    if (type == kGeomSmoothCurve) {
      EXPECT_EQ(v[2 * count + 1], 0.0f);  // the whole curve
    }
  }
}

TEST(DashPattern, PartialSineIsTrimmedWhereTheElementEnds) {
  int16_t type = 0, count = 0;
  float v[CDashPattern::kMaxUnitValues] = {};
  // Half a unit of 12 left: the curve is built whole and trimmed at x = 6.
  ASSERT_EQ(CDashPattern::MakeWaveUnit(1, kDashSine, 12, 2, {0, 0}, {6, 0}, &type, v, &count), 0);
  ASSERT_EQ(type, kGeomSmoothCurve);
  EXPECT_NEAR(v[24], 12, 1e-4);  // the last control point lies a whole unit away
  const float trim = v[2 * count + 1];
  EXPECT_GT(trim, 6.0f);   // longer than its chord, since the curve swings
  EXPECT_LT(trim, 12.0f);  // but shorter than the whole unit's course
  CPrimitiveArray out;
  AppendOutputPrimitive(out, type, v, &count);
  ASSERT_EQ(out.GetCount(), 1);
}

TEST(DashPattern, TicksAlongALineIncludeTheLastHalfUnit) {
  // Unit 2 on length 5: ticks at 1 and 3, and at 5 for the unit laid from 4.
  CDashPattern p = PatternOf({{kDashTicks, 0, 2, 1}});
  const float line[4] = {0, 0, 5, 0};
  struct Row {
    const char* name;
    bool reversed;
    std::vector<float> xs;
  };
  const Row rows[] = {{"forwards", false, {1, 3, 5}}, {"from the end", true, {4, 2, 0}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto recs = PlotLine(p, line, row.reversed);
    ASSERT_EQ(recs.size(), row.xs.size());
    for (size_t i = 0; i < recs.size(); ++i) {
      EXPECT_EQ(recs[i].kind, kGeomLine);
      EXPECT_NEAR(recs[i].values[0], row.xs[i], 1e-4);
      EXPECT_NEAR(recs[i].values[2], row.xs[i], 1e-4);
      EXPECT_NEAR(std::fabs(recs[i].values[1] - recs[i].values[3]), 1, 1e-4);
    }
  }
}

TEST(DashPattern, SolidComponentsAndTheirOffsets) {
  const float line[4] = {0, 5, 10, 5};
  struct Row {
    const char* name;
    float offset;
    float y;
  };
  const Row rows[] = {{"on the centre line", 0, 5}, {"left", 1, 6}, {"right", -1, 4}, {"within the dead zone", 0.0005f, 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDashPattern p = PatternOf({{kDashSolid, row.offset, 0, 0}});
    auto recs = PlotLine(p, line);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].kind, kGeomLine);
    EXPECT_NEAR(recs[0].values[0], 0, 1e-4);
    EXPECT_NEAR(recs[0].values[1], row.y, 1e-4);
    EXPECT_NEAR(recs[0].values[2], 10, 1e-4);
    EXPECT_NEAR(recs[0].values[3], row.y, 1e-4);
  }
}

TEST(DashPattern, OffsetStaysOnTheSameSideOfAReversedArc) {
  // A half circle drawn from its end: the offset keeps to the left of the drawn
  // direction, so it moves to the other side of the stored arc.
  const float arc[5] = {0, 0, 5, 0, 180};
  CDashPattern p = PatternOf({{kDashSolid, 1, 0, 0}});
  CPrimitiveArray forward, backward;
  p.Plot(false, kGeomArc, arc, nullptr, forward);
  p.Plot(true, kGeomArc, arc, nullptr, backward);
  ASSERT_EQ(forward.GetCount(), 1);
  ASSERT_EQ(backward.GetCount(), 1);
  EXPECT_EQ(forward[0].kind, kGeomArc);
  EXPECT_NEAR(forward[0].values[2] + backward[0].values[2], 10, 1e-4);
  EXPECT_NEAR(std::fabs(forward[0].values[2] - backward[0].values[2]), 2, 1e-4);
}

TEST(DashPattern, DashComponentsBorrowTheSystemLengths) {
  Installed installed;
  const float line[4] = {0, 0, 10, 0};
  // Dashes of 1 and gaps of 0.5 on a 10-unit line: seven dashes, the last to the end.
  CDashPattern dashed = PatternOf({{kDashDashed, 0, 1, 0.5f}});
  auto recs = PlotLine(dashed, line);
  const float starts[] = {0, 1.5f, 3, 4.5f, 6, 7.5f, 9};
  ASSERT_EQ(recs.size(), 7u);
  for (size_t i = 0; i < recs.size(); ++i) {
    EXPECT_NEAR(recs[i].values[0], starts[i], 1e-4) << i;
    EXPECT_NEAR(recs[i].values[2], starts[i] + 1, 1e-4) << i;
  }
  // The dash-dot component: a dash of 2, then the dot in the middle of a gap of 1.
  CDashPattern dashDot = PatternOf({{kDashDashDot, 0, 2, 1}});
  recs = PlotLine(dashDot, line);
  ASSERT_GE(recs.size(), 3u);
  EXPECT_NEAR(recs[0].values[2], 2, 1e-4);
  EXPECT_NEAR(recs[1].values[0], 2.475f, 1e-4);
  EXPECT_NEAR(recs[1].values[2], 2.525f, 1e-4);
  EXPECT_NEAR(recs[2].values[0], 3, 1e-4);
  // The system styles keep their own lengths, and stay installed.
  float d[2], dd[2];
  ASSERT_EQ(GetFlattenLineStyles(), &installed.styles);
  ASSERT_TRUE(GetFlattenLineStyles()->GetSystemDashLengths(d));
  ASSERT_TRUE(GetFlattenLineStyles()->GetSystemDashDotLengths(dd));
  EXPECT_EQ(d[0], 3);
  EXPECT_EQ(d[1], 2);
  EXPECT_EQ(dd[0], 4);
  EXPECT_EQ(dd[1], 2);
}

TEST(DashPattern, ArrowheadsPointAlongTheLine) {
  const float line[4] = {0, 0, 10, 0};
  const float c = std::cos(30 * 3.14159265f / 180), s = 0.5f;
  struct Row {
    const char* name;
    int16_t kind;
    float sign;  // barbs inside the line (arrows) or beyond its ends (reversed)
  };
  for (const Row& row : {Row{"arrows", kDashArrows, 1}, Row{"reversed arrows", kDashReversedArrows, -1}}) {
    SCOPED_TRACE(row.name);
    CDashPattern p = PatternOf({{row.kind, 0, 1, 0}});
    auto recs = PlotLine(p, line);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].kind, kGeomLine);
    for (int end = 0; end < 2; ++end) {
      const COutputPrimitive& head = recs[size_t(1 + end)];
      ASSERT_EQ(head.kind, kGeomPolyline);
      ASSERT_EQ(head.Count(), 3);
      const float x = end == 0 ? 0 : 10, dir = end == 0 ? 1 : -1;
      EXPECT_NEAR(head.values[2], x, 1e-4);  // the tip
      EXPECT_NEAR(head.values[0], x + row.sign * dir * c, 1e-4);
      EXPECT_NEAR(std::fabs(head.values[1]), s, 1e-4);
      EXPECT_NEAR(head.values[4], head.values[0], 1e-4);
      EXPECT_NEAR(head.values[5], -head.values[1], 1e-4);
    }
  }
  // A line whose ends coincide gets no arrowheads.
  CDashPattern p = PatternOf({{kDashArrows, 0, 1, 0}});
  const float dot[4] = {1, 1, 1, 1};
  for (const COutputPrimitive& r : PlotLine(p, dot)) EXPECT_NE(r.kind, kGeomPolyline);
}

TEST(DashPattern, BadDataIsBounded) {
  const float line[4] = {0, 0, 10, 0};
  struct Row {
    const char* name;
    DashComponent c;
    size_t records;
  };
  const Row rows[] = {
      {"a wave unit of length 0 draws its line plain", {kDashZigzag, 0, 0, 1}, 1},
      {"a negative unit likewise", {kDashSine, 0, -2, 1}, 1},
      {"a unit too fine to count draws the line plain", {kDashTicks, 0, 1e-6f, 1}, 1},
      {"a kind without a meaning draws nothing", {11, 0, 1, 1}, 0},
      {"kind 0 draws nothing", {0, 0, 1, 1}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDashPattern p = PatternOf({row.c});
    EXPECT_EQ(PlotLine(p, line).size(), row.records);
  }
  // A count beyond the 21 components the data holds is read as 21.
  std::vector<uint8_t> data = PatternData({});
  for (int i = 0; i < CDashPattern::kMaxComponents; ++i)
    CDashPattern::StoreComponent(data.data(), i, {kDashSolid, 0, 0, 0});
  RecSetI16(data.data(), 4, 300);
  CDashPattern p;
  p.SetData(data.data());
  EXPECT_EQ(p.GetComponentCount(), CDashPattern::kMaxComponents);
  EXPECT_EQ(PlotLine(p, line).size(), size_t(CDashPattern::kMaxComponents));
  RecSetI16(data.data(), 4, -4);
  p.SetData(data.data());
  EXPECT_TRUE(PlotLine(p, line).empty());
}

TEST(DashPattern, FlattenerRunsCode99ThroughThePattern) {
  Installed installed;
  auto shape = MakeShape(kGeomLine, {0, 0, 5, 0});
  const std::vector<uint8_t> data = PatternData({{kDashTicks, 0, 2, 1}, {kDashSolid, 0, 0, 0}});
  shape->SetLineStyle(99, data.data());
  CShapeFlattener flattener;
  EXPECT_EQ(flattener.AddShape(shape.get(), nullptr), 4);  // three ticks and the line
}

TEST(DashPattern, PainterDrawsCode99AndRecordsThePieces) {
  Installed installed;
  PainterFixture f;
  f.painter.m_lineHook = 1;
  auto shape = MakeShape(kGeomLine, {0, 5, 5, 5});
  const std::vector<uint8_t> data = PatternData({{kDashTicks, 0, 2, 1}, {kDashSolid, 1, 0, 0}});
  shape->SetLineStyle(99, data.data());
  f.painter.m_recording = 1;
  EXPECT_EQ(f.painter.DrawShape(shape.get(), kDrawNormal, nullptr), kClassInside);
  f.painter.m_recording = 0;
  // Three ticks at 1, 3 and 5, then the offset line one above.
  ASSERT_EQ(f.painter.lines.size(), 4u);
  const float xs[] = {1, 3, 5};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(f.painter.lines[size_t(i)][0], xs[i], 1e-4);
    EXPECT_NEAR(f.painter.lines[size_t(i)][2], xs[i], 1e-4);
  }
  EXPECT_NEAR(f.painter.lines[3][1], 6, 1e-4);
  // What a cache would replay: the pieces, not the whole line.
  EXPECT_EQ(f.painter.GetRecordedPrimitives().GetCount(), 4);
  EXPECT_EQ(f.painter.m_lineStyle, 99);  // the shape's code again after each component

  // Drawn reversed the offset line keeps to the left of the drawn direction.
  f.painter.lines.clear();
  shape->SetFlag(CShape::kFlagReversed);
  f.painter.DrawShape(shape.get(), kDrawNormal, nullptr);
  ASSERT_EQ(f.painter.lines.size(), 4u);
  EXPECT_NEAR(f.painter.lines[0][0], 4, 1e-4);  // ticks from the end
  EXPECT_NEAR(f.painter.lines[3][1], 4, 1e-4);
}

TEST(DashPattern, PainterDashComponentUsesItsOwnLengthsOnce) {
  Installed installed;
  PainterFixture f;
  f.painter.m_lineHook = 1;
  auto shape = MakeShape(kGeomLine, {0, 5, 10, 5});
  const std::vector<uint8_t> data = PatternData({{kDashDashed, 0, 1, 0.5f}});
  shape->SetLineStyle(99, data.data());
  f.painter.DrawShape(shape.get(), kDrawNormal, nullptr);
  ASSERT_EQ(f.painter.lines.size(), 7u);
  EXPECT_NEAR(f.painter.lines[1][0], 1.5f, 1e-4);
  // A plain dashed shape afterwards takes the system dash of 3 and 2 again.
  f.painter.lines.clear();
  auto dashed = MakeShape(kGeomLine, {0, 5, 10, 5});
  dashed->m_lineStyle = 1;
  f.painter.DrawShape(dashed.get(), kDrawNormal, nullptr);
  ASSERT_EQ(f.painter.lines.size(), 2u);
  EXPECT_NEAR(f.painter.lines[0][2], 3, 1e-4);
  EXPECT_NEAR(f.painter.lines[1][0], 5, 1e-4);
}

TEST(DashPattern, ResultsCombineAndHitTestsStopEarly) {
  PainterFixture f;
  // The first component lies wholly outside the 10 x 10 region, the second inside.
  CDashPattern p = PatternOf({{kDashSolid, 20, 0, 0}, {kDashSolid, 0, 0, 0}});
  const float line[4] = {1, 5, 9, 5};
  const float box[4] = {0, 0, 10, 10};
  f.painter.SetClipBox(box);
  struct Row {
    const char* name;
    int16_t mode;
    int16_t result;
  };
  const Row rows[] = {
      {"drawing: one inside makes the whole inside", 0, kClassInside},
      {"mode 1 stops at the outside one", 1, kClassOutside},
      {"mode 2 goes on to the inside one", 2, kClassInside},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    f.painter.SetHitTestMode(row.mode);
    EXPECT_EQ(p.Draw(f.painter, kGeomLine, line, nullptr), row.result);
  }
  f.painter.SetHitTestMode(0);
}

}  // namespace
