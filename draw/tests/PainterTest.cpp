// The device painter on the recording device: colours and pens of a shape, dispatch
// under the element filter, the cache, marks, lines, dashes, arcs, curves and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "base/UnitSetting.h"
#include "draw/tests/PainterKit.h"
#include "pattern/PatternData.h"
#include "platform/gdi/GdiObject.h"

namespace {

// The tests send shapes and bare coordinates through CDevicePainter and check two things: the
// class each call returns and what the call left behind. Output is read from the calls the
// recording device kept or, with m_lineHook set to 1, from the world segments and texts the hook
// painter collected. Table-driven painter tests build a new PainterFixture for each row, because
// its constructor resets the global filter and smoothing word and its destructor puts the old
// values back. Row settings must therefore follow the fixture's construction. The part tally is
// tested alone and also serves as the reference for the randomised hit test.
constexpr COLORREF kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = RGB(255, 0, 0);

// ---- colours

TEST(DevicePainter, ColourOfEachMode) {
  // One case: background, the shape's own colour index and flags, and the draw mode. The mode is
  // either one of the kDraw constants or, as in the last row, a plain palette index.
  struct Row {
    const char* name;
    COLORREF back;
    int32_t shapeColour;
    uint32_t flags;
    int16_t mode;
    COLORREF expected;
  };
  // Index 2 is white, so on a white background the normal mode would paint an invisible shape;
  // that row expects black instead. The flag 0x8000 gives red in three modes only: contrast, erase
  // and an explicit index win over it.
  const Row rows[] = {
      {"contrast on white is black", kWhite, 5, 0, kDrawContrast, kBlack},
      {"erase on white is white", kWhite, 5, 0, kDrawErase, kWhite},
      {"erase on black is black", kBlack, 5, 0, kDrawErase, kBlack},
      {"contrast on black is white", kBlack, 5, 0, kDrawContrast, kWhite},
      {"own colour 0 takes the contrast colour", kWhite, 0, 0, kDrawNormal, kBlack},
      {"own colour equal to the background takes the contrast", kWhite, 2, 0, kDrawNormal, kBlack},
      {"highlighted in mode 0 is red", kWhite, 4, 0x8000, kDrawNormal, kRed},
      {"highlighted in mode -2 is red", kWhite, 4, 0x8000, kDrawSizeColour, kRed},
      {"highlighted in kind colours is red", kWhite, 4, 0x8000, kDrawKindColours, kRed},
      {"highlighted stays black in contrast mode", kWhite, 4, 0x8000, kDrawContrast, kBlack},
      {"highlighted stays white when erasing", kWhite, 4, 0x8000, kDrawErase, kWhite},
      {"highlighted keeps an explicit index", kWhite, 4, 0x8000, 1, kBlack},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PainterFixture f;
    // Must come after the fixture, whose constructor sets the background to white.
    g_elementFilter.SetBackColor(row.back);
    auto shape = MakeShape(kGeomLine, {1, 1, 2, 2});
    shape->m_colour = row.shapeColour;
    shape->SetFlags(row.flags);
    f.painter.PrepareShapeStyle(shape.get(), row.mode);
    EXPECT_EQ(f.painter.CurrentRgb(), row.expected);
  }
}

// A shape colour of -1 is looked up through the current size: with size 0 it becomes index 70. The
// handed-over palette starts at index 21, so index 70 reads slot 70 - 21 = 49.
TEST(DevicePainter, SizeColoursComeFromThePatternPalette) {
  PainterFixture f;
  uint32_t colours[50] = {};
  colours[49] = 0x123456;  // index 70
  f.painter.SetPalette(colours, 50);
  f.painter.SetCurrentSize(0);
  auto shape = MakeShape(kGeomLine, {1, 1, 2, 2});
  shape->m_colour = -1;
  f.painter.PrepareShapeStyle(shape.get(), kDrawNormal);
  EXPECT_EQ(f.painter.CurrentRgb(), 0x123456u);
  // Without a palette indexes above 20 give black.
  f.painter.SetPalette(nullptr, 0);
  // Cleared by hand so that the second PrepareShapeStyle starts from an unprepared state, now with
  // no palette.
  f.painter.m_stylePrepared = 0;
  f.painter.PrepareShapeStyle(shape.get(), kDrawNormal);
  EXPECT_EQ(f.painter.CurrentRgb(), kBlack);
}

// SetPattern builds a palette from the 50 base colours followed by the colours of the pattern's
// pieces. A piece id p is reached through index p + 70, which is slot p + 49, so the highest id
// needs p + 50 slots.
TEST(DevicePainter, PatternPaletteGivesEachSizeItsColour) {
  PainterFixture f;
  // Black is chosen so that the second colour set below coincides with the background.
  g_elementFilter.SetBackColor(kBlack);
  CPatternData data;
  data.GetPieceTable().SetSizeRange(2, 1);
  data.GetPieceTable().AddPiece("Front");
  const int32_t a = data.GetPieceTable().GetPieceIdAt(1), b = data.GetPieceTable().GetPieceIdAt(2);
  data.GetPieceTable().SetPieceColor(a, 0x00FF00);
  data.GetPieceTable().SetPieceColor(b, static_cast<int32_t>(kBlack));  // the background: its opposite is shown
  uint32_t colours[50];
  // One recognisable value in each base slot shows that SetPattern copies them to the front of its
  // palette.
  for (uint32_t& c : colours) c = 0x010203;
  f.painter.SetPattern(&data, colours);
  const auto& palette = f.painter.GetPalette();
  ASSERT_EQ(palette.size(), static_cast<size_t>(std::max(a, b)) + 50);
  EXPECT_EQ(palette[0], 0x010203u);
  auto colourOf = [&](int32_t index) {
    return GetPaletteColor(static_cast<int16_t>(index), palette.data(), static_cast<int>(palette.size()));
  };
  EXPECT_EQ(colourOf(a + 70), 0x00FF00u);
  // The stored colour is black like the background, so the palette holds its inverse, white, and
  // the size stays visible.
  EXPECT_EQ(colourOf(b + 70), 0xFFFFFFu);
  EXPECT_EQ(f.painter.GetPatternData(), &data);
}

// ---- dispatch and filter

TEST(DevicePainter, DispatchHonoursTheElementFilter) {
  // One case: the shape, its link kind, the filter mask in force and the class DrawShape must
  // return. A link kind of 0 leaves the shape as it was made.
  struct Row {
    const char* name;
    int16_t type;
    std::vector<float> points;
    int16_t linkKind;
    uint32_t mask;
    int16_t expected;
  };
  // An unlinked line, arc or curve needs bit 0x100000, while a line linked as outline needs 0x1000
  // and ignores the other. Polylines and points are drawn even with mask 0. The arc has centre x 9
  // and radius 2, so it reaches x 11, past the window's edge at 10, and is partly inside. The
  // curve starts at x 20: its bit is on, yet it is outside, which differs from being filtered out.
  const Row rows[] = {
      {"line with its bit", kGeomLine, {1, 1, 2, 2}, 0, 0x100000, kClassInside},
      {"line without its bit", kGeomLine, {1, 1, 2, 2}, 0, 0x1000, kClassNothing},
      {"outline line with bit 0x1000", kGeomLine, {1, 1, 2, 2}, kLinkOutline, 0x1000, kClassInside},
      {"outline line without bit 0x1000", kGeomLine, {1, 1, 2, 2}, kLinkOutline, 0x100000, kClassNothing},
      {"polyline whatever the filter", kGeomPolyline, {1, 1, 2, 2, 3, 1}, 0, 0, kClassInside},
      {"point whatever the filter", kGeomPoint, {5, 5}, 0, 0, kClassInside},
      {"arc partly out with its bit", kGeomArc, {9, 5, 2, 0, 0}, 0, 0x100000, kClassPartly},
      {"curve wholly out", kGeomSmoothCurve, {20, 20, 25, 22, 30, 20, 0, 0}, 0, 0x100000, kClassOutside},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PainterFixture f;
    g_elementFilter.SetMask(row.mask);
    int16_t count = static_cast<int16_t>(row.points.size() / 2);
    auto shape = MakeShape(row.type, row.points, row.type == kGeomArc ? nullptr : nullptr);
    if (row.type == kGeomArc) shape->SetGeometry(kGeomArc, row.points.data(), &count);
    if (row.linkKind != 0) shape->SetLinkKind(row.linkKind);
    // Kind 12 is the cross, made of two LineTo calls. The pixel mark of kind 1 fills a rectangle
    // instead and would leave the point row without a line to count.
    shape->m_markKind = 12;
    shape->m_markSize = 1;
    EXPECT_EQ(f.painter.DrawShape(shape.get(), kDrawNormal, nullptr), row.expected);
    // Lines reach the device exactly when the class is inside or partly; a filtered shape and one
    // wholly outside both leave none.
    EXPECT_EQ(f.Count("LineTo") > 0, row.expected == kClassInside || row.expected == kClassPartly);
  }
}

// A shape without geometry and a null shape both end in kClassNothing, with no call on the device.
TEST(DevicePainter, ShapeWithoutPointsDrawsNothing) {
  PainterFixture f;
  CShape empty;
  EXPECT_EQ(f.painter.DrawBasicShape(&empty, kDrawNormal), kClassNothing);
  EXPECT_EQ(f.painter.DrawShape(nullptr, kDrawNormal, nullptr), kClassNothing);
  EXPECT_EQ(f.Count("LineTo"), 0u);
}

// The shape's own colour is red, but its style is prepared in contrast mode, which gives black on
// white. If DrawShape prepared the style again under kDrawPrepared, the colour would turn red; the
// second round shows that the first draw left the pen as it was.
TEST(DevicePainter, PreparedModeKeepsTheCallersPen) {
  PainterFixture f;
  auto shape = MakeShape(kGeomLine, {1, 1, 2, 2});
  shape->m_colour = 3;
  f.painter.PrepareShapeStyle(shape.get(), kDrawContrast);
  const COLORREF before = f.painter.CurrentRgb();
  for (int round = 0; round < 2; ++round) {
    f.painter.DrawShape(shape.get(), kDrawPrepared, nullptr);
    EXPECT_EQ(f.painter.m_stylePrepared, 1);  // not restored: the caller closes it
    EXPECT_EQ(f.painter.CurrentRgb(), before);
  }
}

TEST(DevicePainter, LibraryLineStylesDrawSolidUntilTheLibrariesExist) {
  // Each value is written as int16_t{...} so that the braced list has one element type, the type
  // of m_lineStyle.
  for (int16_t code : {int16_t{1}, int16_t{3}, int16_t{99}, int16_t{150}, int16_t{999}, int16_t{10000}}) {
    SCOPED_TRACE(code);
    PainterFixture f;
    auto shape = MakeShape(kGeomLine, {1, 1, 5, 5});
    shape->m_lineStyle = code;
    EXPECT_EQ(f.painter.DrawShape(shape.get(), kDrawNormal, nullptr), kClassInside);
    // A single LineTo means one unbroken stroke; a dashed rendering of the same line would need
    // several.
    EXPECT_EQ(f.Count("LineTo"), 1u);
  }
  PainterFixture f;
  auto shape = MakeShape(kGeomLine, {1, 1, 5, 5});
  shape->m_lineStyle = 50;  // no renderer has this code: solid, as its plot is
  EXPECT_EQ(f.painter.DrawShape(shape.get(), kDrawNormal, nullptr), kClassInside);
  EXPECT_EQ(f.Count("LineTo"), 1u);
}

// The first DrawElements draws the arc and keeps it as one cache item; the second replays that
// item. An arc of radius 1 at 0.1 cm a pixel takes 40 chords, so the count goes from 40 to 80.
TEST(DevicePainter, DrawElementsCachesAndReplays) {
  PainterFixture f;
  CPatternData data;
  CPatternData* pattern = &data;
  auto shape = MakeShape(kGeomArc, {5, 5, 1, 0, 0});
  EXPECT_EQ(f.painter.DrawElements(shape.get(), kDrawNormal, pattern), kClassInside);
  const size_t first = f.Count("LineTo");
  EXPECT_EQ(first, 40u);
  ASSERT_EQ(shape->m_cacheCurrent, 1);
  ASSERT_EQ(shape->GetCache().GetCount(), 1);
  EXPECT_EQ(shape->GetCache().GetItemCode(0), kGeomArc);
  EXPECT_EQ(f.painter.DrawElements(shape.get(), kDrawNormal, pattern), kClassInside);
  EXPECT_EQ(f.Count("LineTo"), 2 * first);  // the replay draws the same chords
  // A hit test classifies without drawing and leaves the cache alone.
  auto other = MakeShape(kGeomArc, {5, 5, 1, 0, 0});
  // Clip mode 3 turns drawing into a hit test against the box set next. The box ends at x 5 while
  // the circle spans x 4 to 6, so the answer is partly.
  f.painter.EnableClipBox(3);
  const float box[4] = {0, 0, 5, 10};
  f.painter.SetClipBox(box);
  EXPECT_EQ(f.painter.DrawElements(other.get(), kDrawNormal, pattern), kClassPartly);
  EXPECT_EQ(other->m_cacheCurrent, 0);
  EXPECT_EQ(f.Count("LineTo"), 2 * first);
}

// ---- marks

TEST(DevicePainter, SymbolMarks) {
  // One case: `lines` is the full number of segments expected, `first` only the leading ones whose
  // ends are compared. An empty `first` checks the count alone.
  struct Row {
    const char* name;
    int16_t kind;
    float size;
    size_t lines;
    std::vector<std::array<float, 4>> first;
    int16_t expected;
  };
  // The cross reaches 0.707 times its size along each axis, 1.414 for size 2, whereas the plus
  // reaches half its size, 1. The 42 segments of kind 20 are the 40 chords of its circle and the
  // two strokes of its plus.
  const float d = 0.707f * 2;
  const Row rows[] = {
      {"cross of size 2: diagonals of half-length 1.414", 12, 2, 2,
       {{5 - d, 5 - d, 5 + d, 5 + d}, {5 - d, 5 + d, 5 + d, 5 - d}}, kClassInside},
      {"plus of size 2", 11, 2, 2, {{4, 5, 6, 5}, {5, 4, 5, 6}}, kClassInside},
      {"circle and plus, fixed size", 20, 0, 42, {}, kClassInside},
      {"kind 7 draws nothing", 7, 2, 0, {}, kClassOutside},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PainterFixture f;
    // With the hook on, segments arrive in world units and can be compared without rounding to
    // pixels.
    f.painter.m_lineHook = 1;
    f.painter.SetMarkKind(row.kind);
    f.painter.m_markSize = row.size;
    const float p[2] = {5, 5};
    EXPECT_EQ(f.painter.DrawSymbolMark(p, nullptr), row.expected);
    // Stops the test on a wrong count, since the loop below indexes the collected lines.
    ASSERT_EQ(f.painter.lines.size(), row.lines);
    for (size_t i = 0; i < row.first.size(); ++i)
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(f.painter.lines[i][k], row.first[i][k], 1e-5);
    // Drawing a mark leaves the painter's line style at 0.
    EXPECT_EQ(f.painter.GetLineStyleCode(), 0);
  }
}

TEST(DevicePainter, PixelMarkOnlyInsideAndOnlyWhenDrawing) {
  PainterFixture f;
  f.painter.SetMarkKind(1);
  const float in[2] = {5, 5}, out[2] = {20, 5};
  EXPECT_EQ(f.painter.DrawSymbolMark(in, nullptr), kClassInside);
  EXPECT_EQ(f.Count("Rectangle"), 1u);
  EXPECT_EQ(f.painter.DrawSymbolMark(out, nullptr), kClassOutside);
  // From here on the same point is only hit tested: the mark still answers inside, but the
  // rectangle count stays at 1.
  f.painter.EnableClipBox(3);
  const float box[4] = {0, 0, 10, 10};
  f.painter.SetClipBox(box);
  EXPECT_EQ(f.painter.DrawSymbolMark(in, nullptr), kClassInside);
  EXPECT_EQ(f.Count("Rectangle"), 1u);
}

// ---- lines, dashes, arcs, polylines, curves

TEST(DevicePainter, StyledLineClipsAndReverses) {
  PainterFixture f;
  // The first line lies wholly left of x 0. The second runs from x -5 to 5, so only its half from
  // x 0 to 5, pixels 0 to 50, can be drawn.
  const float left[4] = {-5, 1, -1, 9}, crossing[4] = {-5, 5, 5, 5};
  EXPECT_EQ(f.painter.DrawStyledLine(left), kClassOutside);
  EXPECT_EQ(f.Count("LineTo"), 0u);
  EXPECT_EQ(f.painter.DrawStyledLine(crossing), kClassPartly);
  auto moves = f.device->CallsNamed("MoveTo");
  auto lines = f.device->CallsNamed("LineTo");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(moves.back().args[0], 0);   // clipped onto the left edge
  EXPECT_EQ(lines.back().args[0], 50);
  // Reversing swaps the ends of the drawn part, so the pen now starts at pixel 50.
  f.painter.m_reverse = 1;
  EXPECT_EQ(f.painter.DrawStyledLine(crossing), kClassPartly);
  EXPECT_EQ(f.device->CallsNamed("MoveTo").back().args[0], 50);
  EXPECT_EQ(f.painter.m_reverse, 1);  // kept for the rest of the path
}

TEST(DevicePainter, DashesCarryTheirPhaseAcrossSegments) {
  PainterFixture f;
  f.painter.m_lineHook = 1;
  // Dash length, then gap length. The first segment draws 0 to 2 and uses the gap from 2 to 3; the
  // second finishes the gap from 3 to 4 and draws 4 to 6. Had the phase restarted, the second dash
  // would begin at 3.
  const float pattern[2] = {2, 2};
  const float first[4] = {0, 1, 3, 1}, second[4] = {3, 1, 6, 1};
  EXPECT_EQ(f.painter.DrawDashSegment(first, pattern), kClassOutside);  // hooks draw nothing on the device
  // The first segment ends one unit into a gap; the second starts with the rest of it.
  f.painter.DrawDashSegment(second, pattern);
  ASSERT_EQ(f.painter.lines.size(), 2u);
  EXPECT_NEAR(f.painter.lines[0][0], 0, 1e-5);
  EXPECT_NEAR(f.painter.lines[0][2], 2, 1e-5);
  EXPECT_NEAR(f.painter.lines[1][0], 4, 1e-5);
  EXPECT_NEAR(f.painter.lines[1][2], 6, 1e-5);
  // A segment of 0.001 or less draws nothing.
  const float tiny[4] = {1, 1, 1.0005f, 1};
  EXPECT_EQ(f.painter.DrawDashSegment(tiny, pattern), kClassOutside);
  EXPECT_EQ(f.painter.lines.size(), 2u);
}

TEST(DevicePainter, DashDotPattern) {
  PainterFixture f;
  f.painter.m_lineHook = 1;
  // Set by hand because no shape style is prepared in this test.
  f.painter.m_penWidth = 1;
  const float pattern[2] = {1, 1};  // dash 1, gaps of 0.475 around a dot of 0.05
  const float seg[4] = {0, 1, 4, 1};
  f.painter.DrawDashDotSegment(seg, pattern);
  // Only the first dash, the first dot and the second dash are checked, so more segments may
  // follow. The dot sits in the middle of the gap: (1 - 0.05) / 2 = 0.475 after the dash, which
  // puts it at 1.475 to 1.525.
  ASSERT_GE(f.painter.lines.size(), 3u);
  EXPECT_NEAR(f.painter.lines[0][2], 1, 1e-5);
  EXPECT_NEAR(f.painter.lines[1][0], 1.475f, 1e-5);  // the dot
  EXPECT_NEAR(f.painter.lines[1][2], 1.525f, 1e-5);
  EXPECT_NEAR(f.painter.lines[2][0], 2, 1e-5);  // the next dash
}

// The rows fix how the chord count follows from radius and sweep: the sweep divided by the step,
// times 2.5, held between 40 and 5000. In the rows that name it, e is three times the radius in
// pixels. For the half circle 180 / 12 x 2.5 = 37.5 is taken as 38 and then raised to 40. Equal
// start and end angles mean a full circle.
TEST(DevicePainter, ArcChordCounts) {
  struct Row {
    const char* name;
    DeviceRect device;
    WorldRect world;
    float arc[5];
    size_t chords;
  };
  const Row rows[] = {
      {"r = 1 at 0.1: step 45 gives 20, raised to 40", {0, 0, 100, 100}, {0, 0, 10, 10}, {5, 5, 1, 0, 0}, 40},
      {"r = 30000 pixels: e capped, 1-degree step, 900", {0, 0, 70000, 70000}, {-3500, -3500, 3500, 3500},
       {0, 0, 3000, 0, 0}, 900},
      {"half circle at r = 40 pixels: e = 120, step 12 gives 38, raised to 40", {0, 0, 100, 100},
       {0, 0, 10, 10}, {5, 5, 4, 0, 180}, 40},
      // A stored sweep this large once overflowed the chord count.
      {"a sweep of 1e28 degrees is held to 5000 chords", {0, 0, 100, 100}, {0, 0, 10, 10}, {5, 5, 1, 0, 1e28f},
       5000},
      {"full circle at e = 300: 12-degree step, 30 x 2.5 = 75", {0, 0, 1000, 1000}, {0, 0, 100, 100},
       {50, 50, 10, 0, 360}, 75},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PainterFixture f;
    // Replaces the fixture's mapping, because the radius in pixels decides the step. Each world
    // rectangle holds its whole arc, hence kClassInside in each row.
    f.painter.SetMapping(0, &row.device, &row.world);
    EXPECT_EQ(f.painter.DrawArc(row.arc), kClassInside);
    EXPECT_EQ(f.Count("LineTo"), row.chords);
  }
}

TEST(DevicePainter, PolylineStopsInHitTestMode) {
  PainterFixture f;
  const float box[4] = {0, 0, 4, 4};
  f.painter.SetClipBox(box);
  // Against the box the three chords are inside, partly and outside in turn. Mode 1 stops at the
  // second chord and mode 3 takes all three, so both answer partly. Mode 2 ends on the first and
  // answers inside. Mode 0 ignores the box, and the window holds every point.
  const float p[8] = {1, 1, 2, 1, 6, 1, 7, 1};  // the second chord leaves the box
  struct Row {
    int16_t mode;
    int16_t expected;
  };
  // Mode 2 stops at the first chord, which is not wholly outside; mode 0 goes by the window.
  for (const Row& row : {Row{1, kClassPartly}, Row{2, kClassInside}, Row{3, kClassPartly}, Row{0, kClassInside}}) {
    SCOPED_TRACE(row.mode);
    f.painter.EnableClipBox(row.mode);
    EXPECT_EQ(f.painter.DrawPolyline(p, 4), row.expected);
  }
  // One point makes no chord, so there is nothing to be inside.
  EXPECT_EQ(f.painter.DrawPolyline(p, 1), kClassOutside);
}

// A hit test classifies a solid chord list on its points; its answer is the one of
// drawing the chords one by one through DrawStyledLine (each clipped in its drawn
// direction) with the stop rules, over random lists, pick points and tolerances:
// points on a coarse grid meet the box's edges and corners, some lie far out, some
// are not finite, some boxes are disordered, some lists reversed.
TEST(DevicePainter, ChordHitTestAnswersAsTheChordsOneByOne) {
  PainterFixture f;
  // The fixed seed repeats the same generator output on each run. The standard leaves the
  // algorithm of uniform_real_distribution open, so another library may produce other lists from
  // it.
  std::mt19937 random(20261230);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const float nan = std::nanf(""), inf = INFINITY;
  int differing = 0, partly = 0, inside = 0, outside = 0;
  for (int round = 0; round < 20000; ++round) {
    const float px = uniform(-2, 12), py = uniform(-2, 12);
    // One round in eight shrinks the box to a point; otherwise the tolerance is spread evenly over
    // the powers of ten from 0.00001 to 10.
    const float tolerance = pick(8) == 0 ? 0.0f : std::pow(10.0f, uniform(-5, 1));
    float box[4] = {px - tolerance, py - tolerance, px + tolerance, py + tolerance};
    // Swaps left and right, giving a box whose minimum x exceeds its maximum.
    if (pick(20) == 0) std::swap(box[0], box[2]);
    if (pick(4) == 0) {  // on the grid, so that chords run along and through its edges
      box[0] = std::round(box[0]), box[1] = std::round(box[1]), box[2] = std::round(box[2]), box[3] = std::round(box[3]);
    }
    f.painter.SetClipBox(box);
    const int n = 1 + pick(12);
    std::vector<float> points;
    for (int i = 0; i < n; ++i) {
      float x = 0, y = 0;
      // Of ten draws, one is far out, one has a NaN or infinite x, three fall on whole numbers
      // from -1 to 11, one has its x exactly on a side of the box, two lie within the tolerance
      // and two somewhat beyond it. The added 0.1 keeps the last group spread out when the
      // tolerance is 0.
      switch (pick(10)) {
        case 0: x = uniform(-1e6f, 1e6f), y = uniform(-1e6f, 1e6f); break;
        case 1: x = pick(2) == 0 ? nan : inf, y = uniform(0, 10); break;
        case 2: case 3: case 4: x = float(pick(13) - 1), y = float(pick(13) - 1); break;
        case 5: x = box[pick(2) * 2], y = uniform(-2, 12); break;
        case 6: case 7: x = px + uniform(-1, 1) * tolerance, y = py + uniform(-1, 1) * tolerance; break;
        default: x = px + uniform(-3, 3) * (tolerance + 0.1f), y = py + uniform(-3, 3) * (tolerance + 0.1f); break;
      }
      points.push_back(x);
      points.push_back(y);
    }
    // Modes 1 to 3 only: mode 0 would draw instead of hit testing, and the LineTo count at the end
    // must be 0.
    const int16_t mode = static_cast<int16_t>(1 + pick(3));
    const uint8_t reverse = static_cast<uint8_t>(pick(2));
    f.painter.EnableClipBox(mode);
    f.painter.m_reverse = reverse;
    const int16_t got = f.painter.DrawPolyline(points.data(), static_cast<int16_t>(n));
    // The chords one by one, as the painter drew them to hit test.
    CPartTally tally(mode);
    // Chord i starts at float 2i and DrawStyledLine reads four floats, so neighbouring chords
    // share a point. The loop ends as soon as the tally asks to stop, as the painter's own walk
    // must.
    for (int i = 0; i + 1 < n; ++i)
      if (tally.Add(f.painter.DrawStyledLine(&points[2 * static_cast<size_t>(i)]))) break;
    // A list of one point adds no part to the tally and counts as outside.
    const int16_t expected = n < 2 || !tally.Any() ? kClassOutside : tally.Result();
    EXPECT_EQ(f.painter.m_reverse, reverse);
    // The counter rises only on a mismatch, and just the first five are printed; the total is
    // checked after the loop.
    if (got != expected && ++differing <= 5)
      ADD_FAILURE() << "round " << round << " mode " << mode << " reversed " << int(reverse) << ": " << got
                    << " against " << expected;
    partly += expected == kClassPartly, inside += expected == kClassInside, outside += expected == kClassOutside;
  }
  EXPECT_EQ(differing, 0);
  // The cases reach every answer.
  EXPECT_GT(partly, 1000);
  // These lower bounds keep the comparison meaningful: if the generator drifted towards one kind
  // of answer, the zero differences above would prove little.
  EXPECT_GT(inside, 200);
  EXPECT_GT(outside, 1000);
  EXPECT_EQ(f.Count("LineTo"), 0u);  // hit tests draw nothing
}

// A point that is not finite drew a stray line from the view's corner (NaN became
// device 0): the chords and marks that touch it are skipped, the others drawn.
TEST(DevicePainter, NonFinitePointsAreSkipped) {
  const float nan = std::nanf("");
  struct Row {
    const char* name;
    int16_t type;
    std::vector<float> points;
    size_t lines;  // LineTo calls: the chords drawn
  };
  // A bad point takes away both chords that meet in it. In the first row, points 2-3 and 3-4 are
  // lost and 1-2 and 4-5 remain, hence 2 lines. In the second the bad point is the middle of
  // three, so nothing is left.
  const Row rows[] = {
      {"polyline with a NaN point", kGeomPolyline, {1, 1, 5, 5, nan, nan, 8, 2, 9, 9}, 2},
      {"polyline with one NaN coordinate", kGeomPolyline, {1, 1, 5, nan, 8, 2}, 0},
      {"polyline with an infinite point", kGeomPolyline, {1, 1, 5, 5, INFINITY, 5, 9, 9}, 1},
      {"line to NaN", kGeomLine, {2, 2, nan, nan}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PainterFixture f;
    auto shape = MakeShape(row.type, row.points);
    f.painter.DrawShape(shape.get(), kDrawNormal, nullptr);
    EXPECT_EQ(f.Count("LineTo"), row.lines);
    // No end at the device's corner or edge, where a NaN point would land.
    for (const char* call : {"MoveTo", "LineTo"})
      for (const auto& c : f.device->CallsNamed(call)) {
        // The finite points have coordinates from 1 to 9, which map well inside the 100-pixel
        // device, so a 0 here can only come from a point that should have been skipped.
        EXPECT_GT(c.args[0], 0) << call;
        EXPECT_GT(c.args[1], 0) << call;
      }
  }
}

TEST(PartTally, StopRulesAndCombinedResult) {
  struct Row {
    const char* name;
    int16_t mode;
    std::vector<int16_t> parts;
    size_t taken;  // parts added before the tally said stop
    int16_t result;
  };
  // Parts are given as numbers: 0 inside, 1 partly, 2 outside. The first row stops on its outside
  // part and still results in inside, because only a part that is partly makes the whole partly.
  const Row rows[] = {
      {"mode 1 stops at the first part not inside", 1, {0, 0, 2, 0}, 3, kClassInside},
      {"mode 2 stops at the first part not outside", 2, {2, 2, 1, 2}, 3, kClassPartly},
      {"mode 3 never stops", 3, {2, 1, 0}, 3, kClassPartly},
      {"all outside", 0, {2, 2}, 2, kClassOutside},
      {"inside and outside without partly is inside", 0, {0, 2}, 2, kClassInside},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CPartTally tally(row.mode);
    size_t taken = 0;
    for (int16_t part : row.parts) {
      // Counted before Add, so the part that triggers the stop is included in `taken`.
      ++taken;
      if (tally.Add(part)) break;
    }
    EXPECT_EQ(taken, row.taken);
    EXPECT_EQ(tally.Result(), row.result);
  }
}

TEST(DevicePainter, CurveOfTwoControlPointsIsItsChord) {
  PainterFixture f;
  f.painter.m_lineHook = 1;
  // Two control points followed by the trim cell, which is not a point of the curve; the count
  // passed to DrawCurve leaves it out.
  const float two[6] = {1, 1, 5, 3, 0, 0};
  EXPECT_EQ(f.painter.DrawCurve(two, 2), kClassInside);
  ASSERT_EQ(f.painter.lines.size(), 1u);
  EXPECT_NEAR(f.painter.lines[0][2], 5, 1e-5);
  const float three[8] = {1, 1, 3, 4, 5, 1, 0, 0};
  f.painter.lines.clear();
  EXPECT_EQ(f.painter.DrawCurve(three, 3), kClassInside);
  // Joining three control points directly would give two segments; more than two shows that the
  // curve is really subdivided.
  EXPECT_GT(f.painter.lines.size(), 2u);
  EXPECT_EQ(f.painter.DrawCurve(three, 1), kClassOutside);
}

// ---- texts

TEST(DevicePainter, SmallTextIsADot) {
  PainterFixture f;
  const auto rec = TextRecord("AB", 0.5f);  // 5 pixels at 0.1
  const float in[2] = {5, 5}, out[2] = {50, 5};
  EXPECT_EQ(f.painter.DrawText(in, rec.data()), kClassInside);
  EXPECT_EQ(f.Count("TextOut"), 0u);
  EXPECT_EQ(f.Count("Rectangle"), 1u);  // the 5-pixel filled square
  EXPECT_EQ(f.painter.DrawText(out, rec.data()), kClassOutside);
}

TEST(DevicePainter, TextCharactersArePlacedByAlignment) {
  // One case: a text, its horizontal and vertical alignment, and where its characters must start.
  // The two-byte literal is split in two because a hex escape would take the following A as
  // another digit.
  struct Row {
    const char* name;
    const char* text;
    int16_t h, v;
    std::vector<long long> xs;  // device x of each TextOut
    long long y;
  };
  // Height 1 cm = 10 pixels; anchor (5, 5) at pixel (50, 50); half a height a byte.
  const Row rows[] = {
      {"left top", "AB", 1, 1, {50, 55}, 50},
      {"centred", "AB", 2, 2, {45, 50}, 45},
      {"right bottom", "AB", 3, 3, {40, 45}, 40},
      {"two-byte character advances a full height", "\xB0\xA1" "A", 1, 1, {50, 60}, 50},
  };
  // "AB" is 10 pixels wide. Centring moves its start from 50 to 45 and right alignment to 40; the
  // vertical alignment shifts y by the same amounts, upwards on the device. The two-byte character
  // is one TextOut, so the A after it starts at 60.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PainterFixture f;
    const auto rec = TextRecord(row.text, 1.0f, row.h, row.v);
    const float p[2] = {5, 5};
    EXPECT_EQ(f.painter.DrawText(p, rec.data()), kClassInside);
    const auto calls = f.device->CallsNamed("TextOut");
    ASSERT_EQ(calls.size(), row.xs.size());
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_NEAR(calls[i].args[0], row.xs[i], 1);
      EXPECT_NEAR(calls[i].args[1], row.y, 1);
    }
  }
}

TEST(DevicePainter, NumberTextsShowInTheDisplayUnit) {
  const int16_t savedUnit = g_unitSetting.GetUnit();
  g_unitSetting.SetUnit(kUnitMM);
  float mm = 12.5f;
  char expected[kLengthTextSize] = {};
  // The expected text comes from the unit setting's own formatter, so the test does not depend on
  // its number of decimals.
  g_unitSetting.FormatDisplayLength(&mm, expected);
  struct Row {
    const char* text;
    std::string shown;
  };
  // A number with a decimal point is converted and keeps its plus sign. A whole number, or a text
  // that starts with a letter, is shown as stored.
  const Row rows[] = {{"12.50", expected}, {"+12.50", std::string("+") + expected}, {"12", "12"}, {"A1.5", "A1.5"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    PainterFixture f;
    const auto rec = TextRecord(row.text, 1.0f);
    const float p[2] = {1, 5};
    f.painter.DrawText(p, rec.data());
    std::string shown;
    for (const auto& call : f.device->CallsNamed("TextOut")) shown += call.text;
    EXPECT_EQ(shown, row.shown);
  }
  // The fixture does not restore the unit. The checks above are EXPECTs, which do not leave the
  // test, so this line is reached after a failure too.
  g_unitSetting.SetUnit(savedUnit);
}

// A text field filled to its 256 bytes has no terminator: the text ends there.
TEST(DevicePainter, TextWithoutTerminatorEndsAtItsField) {
  PainterFixture f;
  std::vector<uint8_t> rec = TextRecord("", 1.0f);
  // Fills the whole field, leaving no zero byte to stop at. At half a centimetre a byte the text
  // would run 128 cm, far past the window, so the checks below set bounds rather than an exact
  // count.
  std::memset(rec.data() + TextRec::kText, 'A', TextRec::kTextRoom);
  const float p[2] = {0, 5};
  f.painter.DrawText(p, rec.data());
  size_t bytes = 0;
  for (const auto& call : f.device->CallsNamed("TextOut")) bytes += call.text.size();
  EXPECT_LE(bytes, TextRec::kTextRoom);
  EXPECT_GT(bytes, 0u);
}

TEST(DevicePainter, TextInTheBackgroundColourIsNotDrawn) {
  PainterFixture f;
  auto rec = TextRecord("AB", 1.0f);
  auto shape = MakeShape(kGeomText, {5, 5}, rec.data());
  shape->m_colour = 2;  // white: the contrast colour takes over in mode 0, so erase
  // The white text on white is still classified as inside, although no character is sent to the
  // device.
  EXPECT_EQ(f.painter.DrawShape(shape.get(), kDrawErase, nullptr), kClassInside);
  EXPECT_EQ(f.Count("TextOut"), 0u);
}

TEST(DevicePainter, OutlineTextDrawsGlyphLines) {
  PainterFixture f;
  // Switches from TextOut to glyph outlines drawn as lines. The height of 2 makes 20 pixels, well
  // above the size at which a text shrinks to a dot.
  f.painter.SetWindowsFontText(1);
  const auto rec = TextRecord("H", 2.0f);
  const float p[2] = {5, 5};
  EXPECT_EQ(f.painter.DrawText(p, rec.data()), kClassInside);
  EXPECT_EQ(f.Count("TextOut"), 0u);
  EXPECT_GE(f.Count("LineTo"), 12u);  // an H outline has at least twelve edges
}

TEST(DevicePainter, HooksReceiveLinesAndTexts) {
  PainterFixture f;
  // This one flag diverts both lines and texts to the hooks, so the device records neither, as the
  // last check confirms.
  f.painter.m_lineHook = 1;
  const float seg[4] = {-5, 5, 5, 5};
  f.painter.DrawStyledLine(seg);
  ASSERT_EQ(f.painter.lines.size(), 1u);
  EXPECT_FLOAT_EQ(f.painter.lines[0][0], 0);  // clipped before the hook
  const auto rec = TextRecord("AB", 1.0f);
  const float p[2] = {5, 5};
  EXPECT_EQ(f.painter.DrawText(p, rec.data()), kClassInside);
  ASSERT_EQ(f.painter.texts.size(), 1u);
  EXPECT_EQ(f.painter.texts[0].text, "AB");
  EXPECT_EQ(f.Count("LineTo") + f.Count("TextOut"), 0u);
}

}  // namespace
