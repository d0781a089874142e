/*
 * Tests of the drawing context CDC over its devices: pixels in memory, a PDF document, paper
 * without pixels and a recorder of calls. Most tests walk a table of rows, give each row a fresh
 * context, draw, and then read single pixels, a count, the bounding box of what changed or a whole
 * snapshot. RasterDC couples a context (dc) with its raster device (device), and the tests rely on
 * it starting white with a one-pixel black pen. The tests share no state except the two colours
 * below, so they can run in any order; within a test the order of clip, mode and selection calls
 * matters.
 */
#include "platform/gdi/DC.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/gdi/GlyphOutline.h"
#include "platform/gdi/PaperDevice.h"
#include "platform/gdi/tests/RasterKit.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// Each row lists pixels that must be black and pixels that must stay white, the latter including
// the end point and, in most rows, a pixel beside the line. The line from (2, 5) to (8, 5)
// therefore covers columns 2 to 7, and the leftward one covers 8 down to 3.
TEST(DCLines, LastPixelOfALineIsNotDrawn) {
  struct Row { const char* name; POINT from, to; std::vector<POINT> drawn, blank; };
  const Row rows[] = {
      {"horizontal", {2, 5}, {8, 5}, {{2, 5}, {7, 5}}, {{8, 5}, {1, 5}}},
      {"leftward", {8, 5}, {2, 5}, {{8, 5}, {3, 5}}, {{2, 5}, {9, 5}}},
      {"vertical", {4, 1}, {4, 9}, {{4, 1}, {4, 8}}, {{4, 9}, {4, 0}}},
      {"diagonal", {1, 1}, {6, 6}, {{1, 1}, {5, 5}}, {{6, 6}, {0, 0}}},
      {"steep", {3, 2}, {5, 9}, {{3, 2}, {5, 8}}, {{5, 9}}},
      {"one pixel long", {4, 4}, {5, 4}, {{4, 4}}, {{5, 4}}},
      {"zero length", {4, 4}, {4, 4}, {}, {{4, 4}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RasterDC r(12, 12);
    r.dc.MoveTo(row.from);
    r.dc.LineTo(row.to);
    for (const POINT& p : row.drawn) EXPECT_EQ(r.dc.GetPixel(p), kBlack) << p;
    for (const POINT& p : row.blank) EXPECT_EQ(r.dc.GetPixel(p), kWhite) << p;
    // The position moves to the end point although that pixel is left blank, so a following LineTo
    // starts there and draws it.
    EXPECT_EQ(r.dc.GetCurrentPosition(), CPoint(row.to));
  }
}

TEST(DCLines, PolylineJoinsAreDrawnOnceAndLinesFarOutsideAreClipped) {
  RasterDC r(20, 20);
  // On the white background a white XOR pen turns a pixel black the first time and white again the
  // second, which makes a pixel drawn twice visible.
  r.dc.SetROP2(R2_XORPEN);
  CPen white(PS_SOLID, 1, kWhite);
  r.dc.SelectObject(&white);
  const POINT pts[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
  r.dc.Polyline(pts, 4);
  // XOR with white twice would leave a join white: each vertex pixel changes once.
  EXPECT_EQ(r.dc.GetPixel(12, 2), kBlack);
  EXPECT_EQ(r.dc.GetPixel(12, 12), kBlack);
  EXPECT_EQ(r.dc.GetPixel(2, 12), kWhite);  // the last point is not drawn
  RasterDC far(10, 10);
  // The line is four million units long but only ten columns of row 5 are in the image, and all
  // ten must come out black.
  far.dc.MoveTo(-2000000, 5);
  far.dc.LineTo(2000000, 5);
  EXPECT_EQ(far.Count(kBlack), 10);
}

// Thin outlines inside a rectangular clip touch only the pixels they walk; the same
// outlines inside a clip that is no rectangle go through the figure's mask. Both give
// the same pixels for solid and dashed pens, opaque and transparent gaps, crossing
// and doubling-back lines, and every binary operation, and XOR twice restores all.
TEST(DCLines, ThinOutlinesGiveTheMaskPathsPixels) {
  // The fixed seed makes each run draw the same figures, so a round reported by SCOPED_TRACE can
  // be repeated. Adding, removing or reordering a call of next changes the figures that follow.
  uint32_t seed = 12345;
  const auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after very few steps (the lowest one just
    // alternates), so the lowest eight are dropped before the remainder is taken. Without the
    // shift next(2) would not vary usefully.
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
  };
  const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
  const int rops[] = {R2_COPYPEN, R2_XORPEN, R2_NOTXORPEN, R2_NOT, R2_MERGEPEN, R2_MASKNOTPEN};
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    std::vector<POINT> pts;
    // Two to ten points; at least two, because pts[1] is read below.
    const int n = 2 + next(9);
    // x runs from -15 to 74 and y from -10 to 59 around a 64 by 48 image, so lines can leave and
    // enter over all four sides.
    for (int i = 0; i < n; ++i) pts.push_back({next(90) - 15, next(70) - 10});
    if (round % 5 == 0) pts.push_back(pts[1]);  // back over its own path
    const int style = styles[next(5)], rop = rops[next(6)];
    const bool opaque = next(2) == 0, closed = next(3) == 0;
    // Sets all the state the figure depends on, so that the same call gives the same drawing on
    // both contexts and again on the second pass for the XOR check.
    const auto draw = [&](CDC& dc) {
      CPen pen(style, 1, RGB(200, 30, 90));
      CPen* old = dc.SelectObject(&pen);
      dc.SetROP2(rop);
      dc.SetBkMode(opaque ? OPAQUE : TRANSPARENT);
      dc.SetBkColor(RGB(20, 140, 220));
      if (closed) {
        // With no brush Polygon leaves the inside alone and draws just the closed outline, which
        // keeps it comparable with Polyline.
        dc.SelectStockObject(NULL_BRUSH);
        dc.Polygon(pts.data(), static_cast<int>(pts.size()));
      } else {
        dc.Polyline(pts.data(), static_cast<int>(pts.size()));
      }
      // The pen lives only as long as this call, so the earlier one goes back into the context
      // before it is destroyed.
      dc.SelectObject(old);
    };
    RasterDC walked(64, 48, RGB(250, 240, 10)), masked(64, 48, RGB(250, 240, 10));
    walked.dc.IntersectClipRect(0, 0, 60, 44);
    masked.dc.IntersectClipRect(0, 0, 60, 44);
    // Taking one corner pixel out of the 60 by 44 rectangle is enough to make the region complex
    // while the two clips stay equal everywhere else.
    masked.dc.ExcludeClipRect(59, 43, 60, 44);  // no rectangle any more; nothing is drawn there
    walked.dc.SetPixel(59, 43, RGB(1, 2, 3));
    // Pixel (59, 43) lies outside the masked clip, so the clip is dropped to write it and then
    // built again. Both images now hold the same colour there.
    masked.dc.SelectClipRgn(nullptr);
    masked.dc.SetPixel(59, 43, RGB(1, 2, 3));
    masked.dc.IntersectClipRect(0, 0, 60, 44);
    masked.dc.ExcludeClipRect(59, 43, 60, 44);
    CRect box;
    // The comparison means something only if one clip is complex and the other simple; otherwise
    // both drawings could take the same path and agree trivially.
    ASSERT_EQ(masked.dc.GetClipBox(&box), COMPLEXREGION);
    ASSERT_EQ(walked.dc.GetClipBox(&box), SIMPLEREGION);
    // Taken after the corner pixel is set, so that the restore check below can compare the whole
    // image.
    const std::vector<COLORREF> before = walked.Snapshot();
    draw(walked.dc);
    draw(masked.dc);
    walked.dc.SetPixel(59, 43, RGB(1, 2, 3));  // the one pixel the clips differ in
    // The walked drawing may have changed the corner and the masked one cannot have, so both
    // corners are overwritten before the images are compared.
    masked.dc.SelectClipRgn(nullptr);
    masked.dc.SetPixel(59, 43, RGB(1, 2, 3));
    EXPECT_EQ(walked.Snapshot(), masked.Snapshot());
    // Of the operations in the list these two are checked for undoing themselves here;
    // R2_NOTXORPEN does so as well and is covered by FiguresDrawnTwiceRestoreThePixels.
    if (rop == R2_XORPEN || rop == R2_NOT) {
      draw(walked.dc);
      // The corner was overwritten between the two drawings, so the second one inverts it instead
      // of restoring it. It has to be set once more before the comparison.
      walked.dc.SetPixel(59, 43, RGB(1, 2, 3));
      EXPECT_EQ(walked.Snapshot(), before);
    }
  }
}

// The extent is the box around the pixels that changed, with right and bottom one past the last
// pixel, the same convention as the rectangles given to the figures.
TEST(DCFigures, RightAndBottomAreExclusive) {
  struct Row { const char* name; std::function<void(CDC&)> draw; CRect extent; };
  // Some calls take corners and others an origin and a size: FillSolidRect(3, 3, 5, 2) ends at 3 +
  // 5 = 8 and 3 + 2 = 5, and PatBlt(5, 6, 3, 4) ends at 8 and 10.
  const Row rows[] = {
      {"rectangle", [](CDC& dc) { dc.Rectangle(2, 3, 12, 9); }, CRect(2, 3, 12, 9)},
      {"rectangle given reversed", [](CDC& dc) { dc.Rectangle(12, 9, 2, 3); }, CRect(2, 3, 12, 9)},
      {"rectangle without pen is one smaller",
       [](CDC& dc) {
         // Without a pen the fill alone is left, and it stops one pixel earlier: columns 2 to 10
         // and rows 3 to 7, hence an extent ending at 11 and 8.
         dc.SelectStockObject(NULL_PEN);
         dc.SelectStockObject(BLACK_BRUSH);
         dc.Rectangle(2, 3, 12, 9);
       },
       CRect(2, 3, 11, 8)},
      {"ellipse", [](CDC& dc) { dc.Ellipse(1, 2, 15, 12); }, CRect(1, 2, 15, 12)},
      {"round rectangle", [](CDC& dc) { dc.RoundRect(1, 1, 17, 13, 6, 6); }, CRect(1, 1, 17, 13)},
      {"fill rect", [](CDC& dc) { CBrush b(kBlack); CRect r(4, 4, 9, 6); dc.FillRect(&r, &b); }, CRect(4, 4, 9, 6)},
      {"solid rect", [](CDC& dc) { dc.FillSolidRect(3, 3, 5, 2, kBlack); }, CRect(3, 3, 8, 5)},
      {"pat blt", [](CDC& dc) { dc.SelectStockObject(BLACK_BRUSH); dc.PatBlt(5, 6, 3, 4, PATCOPY); }, CRect(5, 6, 8, 10)},
      {"empty rectangle draws nothing", [](CDC& dc) { dc.Rectangle(5, 5, 5, 9); }, CRect()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RasterDC r(20, 16);
    row.draw(r.dc);
    EXPECT_EQ(r.Extent(), row.extent);
  }
}

TEST(DCFigures, RectangleFillsInsideItsBorder) {
  RasterDC r(20, 20);
  CBrush grey(RGB(128, 128, 128));
  r.dc.SelectObject(&grey);
  r.dc.Rectangle(2, 2, 10, 8);
  EXPECT_EQ(r.dc.GetPixel(2, 2), kBlack);
  EXPECT_EQ(r.dc.GetPixel(9, 7), kBlack);
  EXPECT_EQ(r.dc.GetPixel(3, 3), RGB(128, 128, 128));
  EXPECT_EQ(r.dc.GetPixel(8, 6), RGB(128, 128, 128));
  // The figure covers columns 2 to 9 and rows 2 to 7. The border takes one pixel on each side,
  // leaving columns 3 to 8 and rows 3 to 6 grey, and the exact count shows that no grey spills
  // out.
  EXPECT_EQ(r.Count(RGB(128, 128, 128)), 6 * 4);
}

TEST(DCFigures, FillModesOnASelfCrossingPolygon) {
  // A pentagram: its centre is inside twice, so ALTERNATE leaves it empty.
  const POINT star[] = {{20, 2}, {31, 36}, {2, 15}, {38, 15}, {9, 36}};
  struct Row { int mode; COLORREF centre; };
  for (const Row& row : {Row{ALTERNATE, kWhite}, Row{WINDING, kBlack}}) {
    SCOPED_TRACE(row.mode);
    RasterDC r(40, 40);
    // No outline is drawn, so the pixels read below are coloured by the fill rule alone.
    r.dc.SelectStockObject(NULL_PEN);
    r.dc.SelectStockObject(BLACK_BRUSH);
    r.dc.SetPolyFillMode(row.mode);
    r.dc.Polygon(star, 5);
    EXPECT_EQ(r.dc.GetPixel(20, 20), row.centre);
    // The points of the star are enclosed once, so both modes fill them; only the centre tells the
    // modes apart.
    EXPECT_EQ(r.dc.GetPixel(20, 8), kBlack);  // a point of the star
    EXPECT_EQ(r.dc.GetPixel(2, 2), kWhite);
  }
}

TEST(DCFigures, ArcsRunCounterClockwiseUnlessTold) {
  // From the ray to the right to the ray upwards: counter-clockwise is the upper right
  // quarter, clockwise the other three.
  for (int direction : {AD_COUNTERCLOCKWISE, AD_CLOCKWISE}) {
    SCOPED_TRACE(direction);
    RasterDC r(40, 40);
    r.dc.SetArcDirection(direction);
    // The first four numbers are the bounding box, the next two a point on the starting ray and
    // the last two a point on the ending ray. From the centre (20, 20) the rays go right to (40,
    // 20) and up to (20, 0).
    r.dc.Arc(0, 0, 40, 40, 40, 20, 20, 0);
    const bool ccw = direction == AD_COUNTERCLOCKWISE;
    // At 45 degrees the circle passes near x = 20 + 14.1 and y = 20 - 14.1. Which of the
    // neighbouring pixels the line takes depends on rounding, so one black pixel among the three
    // is enough.
    EXPECT_EQ(r.dc.GetPixel(33, 6) == kBlack || r.dc.GetPixel(34, 5) == kBlack || r.dc.GetPixel(33, 5) == kBlack, ccw);
    // The leftmost point of the circle belongs to the other three quarters, so it is black only
    // for the clockwise arc.
    EXPECT_EQ(r.dc.GetPixel(0, 20) == kBlack || r.dc.GetPixel(0, 19) == kBlack, !ccw);
  }
  // No direction is set here, so the pie also checks that a new context runs counter-clockwise:
  // (28, 12) is up and right of the centre, (12, 28) the opposite way.
  RasterDC pie(40, 40);
  pie.dc.SelectStockObject(BLACK_BRUSH);
  pie.dc.Pie(0, 0, 40, 40, 40, 20, 20, 0);
  EXPECT_EQ(pie.dc.GetPixel(28, 12), kBlack);  // inside the quarter
  EXPECT_EQ(pie.dc.GetPixel(12, 28), kWhite);
}

// The truth table of every binary raster operation, written out independently.
TEST(DCRasterOps, EveryBinaryOperationFollowsItsTruthTable) {
  // f takes the pen's bits first and the destination's second, and works on all bits at once, so
  // it does not matter in which order the colour channels are stored.
  struct Row { int mode; const char* name; std::function<uint32_t(uint32_t, uint32_t)> f; };
  const Row rows[] = {
      {R2_BLACK, "black", [](uint32_t, uint32_t) { return 0u; }},
      {R2_NOTMERGEPEN, "not merge", [](uint32_t p, uint32_t d) { return ~(p | d); }},
      {R2_MASKNOTPEN, "mask not pen", [](uint32_t p, uint32_t d) { return ~p & d; }},
      {R2_NOTCOPYPEN, "not copy", [](uint32_t p, uint32_t) { return ~p; }},
      {R2_MASKPENNOT, "mask pen not", [](uint32_t p, uint32_t d) { return p & ~d; }},
      {R2_NOT, "not", [](uint32_t, uint32_t d) { return ~d; }},
      {R2_XORPEN, "xor", [](uint32_t p, uint32_t d) { return p ^ d; }},
      {R2_NOTMASKPEN, "not mask", [](uint32_t p, uint32_t d) { return ~(p & d); }},
      {R2_MASKPEN, "mask", [](uint32_t p, uint32_t d) { return p & d; }},
      {R2_NOTXORPEN, "not xor", [](uint32_t p, uint32_t d) { return ~(p ^ d); }},
      {R2_NOP, "nop", [](uint32_t, uint32_t d) { return d; }},
      {R2_MERGENOTPEN, "merge not pen", [](uint32_t p, uint32_t d) { return ~p | d; }},
      {R2_COPYPEN, "copy", [](uint32_t p, uint32_t) { return p; }},
      {R2_MERGEPENNOT, "merge pen not", [](uint32_t p, uint32_t d) { return p | ~d; }},
      {R2_MERGEPEN, "merge", [](uint32_t p, uint32_t d) { return p | d; }},
      {R2_WHITE, "white", [](uint32_t, uint32_t) { return 0xFFFFFFu; }},
  };
  // In the red and green bytes all four pairs of pen bit and destination bit occur, so two
  // operations with different truth tables cannot give the same pixel.
  const COLORREF pen = RGB(0x0F, 0x33, 0xC5), dst = RGB(0x55, 0xF0, 0x3A);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RasterDC r(6, 3, dst);
    CPen p(PS_SOLID, 1, pen);
    r.dc.SelectObject(&p);
    // SetROP2 answers the mode it replaces, which also shows that a new context starts with
    // R2_COPYPEN.
    EXPECT_EQ(r.dc.SetROP2(row.mode), R2_COPYPEN);
    r.dc.MoveTo(0, 1);
    r.dc.LineTo(4, 1);
    // The inverting functions set the top byte of the 32-bit value as well, which a colour does
    // not use, so it is masked away before the comparison.
    EXPECT_EQ(r.dc.GetPixel(2, 1), row.f(pen, dst) & 0xFFFFFF);
    // The row above the line must keep the background, even for operations that ignore the pen.
    EXPECT_EQ(r.dc.GetPixel(2, 0), dst);
  }
}

// Rubber bands: each figure drawn twice with an inverting operation gives back the
// picture exactly.
TEST(DCRasterOps, FiguresDrawnTwiceRestoreThePixels) {
  struct Figure { const char* name; std::function<void(CDC&)> draw; };
  const POINT poly[] = {{3, 3}, {40, 8}, {10, 30}, {35, 30}};
  const Figure figures[] = {
      {"line", [](CDC& dc) { dc.MoveTo(1, 1); dc.LineTo(44, 29); }},
      {"polyline", [&](CDC& dc) { dc.Polyline(poly, 4); }},
      {"polygon", [&](CDC& dc) { dc.Polygon(poly, 4); }},
      {"rectangle", [](CDC& dc) { dc.Rectangle(4, 4, 30, 20); }},
      {"ellipse", [](CDC& dc) { dc.Ellipse(2, 2, 40, 30); }},
      {"round rect", [](CDC& dc) { dc.RoundRect(2, 2, 40, 30, 10, 8); }},
      {"arc", [](CDC& dc) { dc.Arc(2, 2, 40, 30, 40, 15, 2, 2); }},
      {"pie", [](CDC& dc) { dc.Pie(2, 2, 40, 30, 40, 15, 2, 2); }},
      {"chord", [](CDC& dc) { dc.Chord(2, 2, 40, 30, 40, 15, 2, 2); }},
      {"wide pen", [](CDC& dc) {
         // The pen is local to the lambda, so the previous one is selected again before it goes.
         // This also makes the second drawing start from the same selection as the first.
         CPen wide(PS_SOLID, 5, RGB(10, 200, 30));
         CPen* old = dc.SelectObject(&wide);
         dc.MoveTo(5, 25);
         dc.LineTo(40, 5);
         dc.SelectObject(old);
       }},
      {"dashed pen", [](CDC& dc) {
         CPen dash(PS_DASH, 1, RGB(200, 10, 30));
         CPen* old = dc.SelectObject(&dash);
         dc.Rectangle(3, 3, 42, 28);
         dc.SelectObject(old);
       }},
  };
  // Each of these modes is its own inverse for a fixed pen: for R2_NOTXORPEN, ~(~(d ^ p) ^ p) is d
  // again. That holds only if both drawings touch each pixel equally often.
  for (int mode : {R2_NOT, R2_XORPEN, R2_NOTXORPEN}) {
    for (const Figure& f : figures) {
      SCOPED_TRACE(std::string(f.name) + " in mode " + std::to_string(mode));
      RasterDC r(48, 34);
      // A background with some content, so inverting is not trivially symmetric.
      CBrush hatch(HS_DIAGCROSS, RGB(0, 90, 160));
      CRect all(0, 0, 48, 34);
      r.dc.FillRect(&all, &hatch);
      const auto before = r.Snapshot();
      CBrush fill(RGB(200, 120, 40));
      r.dc.SelectObject(&fill);
      // White would not do either, since under R2_NOTXORPEN a pen of all ones leaves the
      // destination as it was.
      CPen pen(PS_SOLID, 1, RGB(40, 160, 220));  // XOR with black would change nothing
      r.dc.SelectObject(&pen);
      // The gaps of the dashed pen are then left alone. The other state is set once before both
      // drawings and must not be changed by a figure without being put back.
      r.dc.SetBkMode(TRANSPARENT);
      r.dc.SetROP2(mode);
      f.draw(r.dc);
      // A figure that drew nothing would pass the restore check, so the first drawing has to
      // change something.
      EXPECT_NE(r.Snapshot(), before);
      f.draw(r.dc);
      EXPECT_EQ(r.Snapshot(), before);
    }
  }
}

TEST(DCRasterOps, BlocksFollowTheirTernaryOperation) {
  // f takes pattern, source and destination in this order; an operation that does not use one of
  // them leaves that parameter unnamed.
  struct Row { const char* name; DWORD rop; std::function<uint32_t(uint32_t, uint32_t, uint32_t)> f; };
  const Row rows[] = {
      {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
      {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
      {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
      {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
      {"SRCERASE", SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
      {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
      {"NOTSRCERASE", NOTSRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
      {"MERGECOPY", MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
      {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
      {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
      {"PATPAINT", PATPAINT, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
      {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
      {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
      {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
      {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFu; }},
  };
  // The red bytes 0xF0, 0xCC and 0xAA hold all eight combinations of pattern, source and
  // destination bit, so the red byte of the result spells the operation's whole truth table. For
  // SRCINVERT it is 0xCC ^ 0xAA = 0x66.
  const COLORREF pat = RGB(0xF0, 0x0F, 0x99), src = RGB(0xCC, 0x3C, 0x5A), dst = RGB(0xAA, 0x66, 0x0F);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RasterDC source(4, 4, src);
    RasterDC r(8, 8, dst);
    CBrush brush(pat);
    r.dc.SelectObject(&brush);
    // The block covers columns and rows 2 to 4, so (3, 3) is inside it and (5, 5) is the first
    // pixel past its corner.
    EXPECT_TRUE(r.dc.BitBlt(2, 2, 3, 3, &source.dc, 0, 0, row.rop));
    EXPECT_EQ(r.dc.GetPixel(3, 3), row.f(pat, src, dst) & 0xFFFFFF);
    EXPECT_EQ(r.dc.GetPixel(5, 5), dst);
  }
}

// Extents of opposite signs mirror the source; a negative extent runs from the origin's
// pixel backwards, that pixel included (width -3 at x = 2 covers columns 0 .. 2).
TEST(DCBitmaps, StretchBltMirrorsOnNegativeExtents) {
  // covered is the box the copy must fill, flipX and flipY tell whether the source appears
  // mirrored in it, and scale is the number of destination pixels per source pixel. Two negative
  // extents on the same axis cancel out.
  struct Row {
    const char* name;
    int x, y, w, h, xs, ys, ws, hs;
    CRect covered;
    bool flipX, flipY;
    int scale;
  };
  static const Row rows[] = {
      {"upright copy", 1, 1, 3, 3, 0, 0, 3, 3, CRect(1, 1, 4, 4), false, false, 1},
      {"source height negative from the bottom row", 1, 1, 3, 3, 0, 2, 3, -3, CRect(1, 1, 4, 4), false, true, 1},
      {"source width negative from the right column", 1, 1, 3, 3, 2, 0, -3, 3, CRect(1, 1, 4, 4), true, false, 1},
      {"destination width negative", 3, 1, -3, 3, 0, 0, 3, 3, CRect(1, 1, 4, 4), true, false, 1},
      {"destination height negative", 1, 3, 3, -3, 0, 0, 3, 3, CRect(1, 1, 4, 4), false, true, 1},
      {"both widths negative: upright again", 3, 1, -3, 3, 2, 0, -3, 3, CRect(1, 1, 4, 4), false, false, 1},
      {"stretched twice, upside down", 1, 1, 6, 6, 0, 2, 3, -3, CRect(1, 1, 7, 7), false, true, 2},
  };
  // Every source pixel its own colour.
  auto colourAt = [](int u, int v) { return RGB(10 + 40 * u, 10 + 40 * v, 7); };
  RasterDC source(3, 3);
  for (int v = 0; v < 3; ++v)
    for (int u = 0; u < 3; ++u) source.dc.SetPixel(u, v, colourAt(u, v));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RasterDC r(8, 8);
    EXPECT_TRUE(r.dc.StretchBlt(row.x, row.y, row.w, row.h, &source.dc, row.xs, row.ys, row.ws, row.hs, SRCCOPY));
    int wrong = 0;
    // The whole image is compared, so a copy that spills over the covered box is caught too: white
    // is expected outside it, and no source colour is white.
    for (int py = 0; py < 8; ++py)
      for (int px = 0; px < 8; ++px) {
        COLORREF expected = kWhite;
        if (row.covered.PtInRect(CPoint(px, py))) {
          // Goes back from a destination pixel to the source pixel it must show. In the stretched
          // row, pixel (6, 1) gives u = (6 - 1) / 2 = 2 and v = 0, and the vertical flip makes v =
          // 2, the bottom row of the source.
          int u = (px - row.covered.left) / row.scale, v = (py - row.covered.top) / row.scale;
          if (row.flipX) u = 2 - u;
          if (row.flipY) v = 2 - v;
          expected = colourAt(u, v);
        }
        // wrong++ runs for each mismatch but only the first four are printed, so a badly wrong
        // image does not flood the log while the count stays complete.
        if (r.dc.GetPixel(px, py) != expected && wrong++ < 4)
          ADD_FAILURE() << "pixel (" << px << ", " << py << ") is " << std::hex << r.dc.GetPixel(px, py) << ", not "
                        << expected;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(DCBitmaps, MonochromeConversionsAndBits) {
  // A 1-bit bitmap with a pattern of set bits.
  CBitmap mono;
  const BYTE bits[] = {0xA0, 0x00, 0x50, 0x00};  // rows of 2 bytes: x=0,2 set; x=1,3 set
  // Rows are padded to whole 16-bit words, so four pixels of one bit still take two bytes and the
  // two rows take four.
  ASSERT_TRUE(mono.CreateBitmap(4, 2, 1, 1, bits));
  BYTE back[4] = {};
  EXPECT_EQ(mono.GetBitmapBits(sizeof back, back), 4u);
  EXPECT_EQ(std::vector<BYTE>(back, back + 4), std::vector<BYTE>(bits, bits + 4));
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
  // A new memory context already holds a bitmap. SelectObject answers it, and it is kept so that
  // it can be put back at the end.
  CBitmap* first = mem.SelectObject(&mono);
  ASSERT_NE(first, nullptr);
  // Read through the context, a set bit is white and a clear one black.
  EXPECT_EQ(mem.GetPixel(0, 0), kWhite);
  EXPECT_EQ(mem.GetPixel(1, 0), kBlack);
  // Monochrome onto colour: 0 bits take the text colour, 1 bits the background colour.
  RasterDC r(4, 2);
  r.dc.SetTextColor(RGB(200, 0, 0));
  r.dc.SetBkColor(RGB(0, 0, 200));
  // The two colours are those of the destination context r, not of mem: bit 1 at (0, 0) becomes
  // blue and bit 0 at (1, 0) becomes red.
  r.dc.BitBlt(0, 0, 4, 2, &mem, 0, 0, SRCCOPY);
  EXPECT_EQ(r.dc.GetPixel(0, 0), RGB(0, 0, 200));
  EXPECT_EQ(r.dc.GetPixel(1, 0), RGB(200, 0, 0));
  // Colour onto monochrome: the source's background colour becomes white.
  RasterDC colour(4, 2, RGB(10, 20, 30));
  colour.dc.SetPixel(2, 1, RGB(1, 2, 3));
  // In this direction the source context decides. Pixels equal to its background colour become set
  // bits and all others clear ones, so (2, 1), which differs, turns black.
  colour.dc.SetBkColor(RGB(10, 20, 30));
  mem.BitBlt(0, 0, 4, 2, &colour.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(mem.GetPixel(0, 0), kWhite);
  EXPECT_EQ(mem.GetPixel(2, 1), kBlack);
  // Selecting the first bitmap again releases mono from the context.
  mem.SelectObject(first);

  CBitmap colourBitmap;
  ASSERT_TRUE(colourBitmap.CreateBitmap(3, 1, 1, 24, nullptr));
  const BYTE bgr[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};  // 9 bytes padded to 10
  // Three pixels of 24 bits are nine bytes, padded to ten by the word rule, and the padding byte
  // is included in the count returned.
  EXPECT_EQ(colourBitmap.SetBitmapBits(sizeof bgr, bgr), 10u);
  SBitmapPixels px;
  ASSERT_TRUE(colourBitmap.GetPixels(px));
  // The bytes come in as blue, green, red, and the stored word is 0xRRGGBB, so 1, 2, 3 reads as
  // 0x030201.
  EXPECT_EQ(px.words[0], 0x030201u);
  EXPECT_EQ(px.bitsPixel, 24);
  CBitmap tooBig;
  // The size is 2^40 pixels, whose product wraps to zero in 32 bits. Creation has to refuse it
  // rather than go on with a buffer that is too small.
  EXPECT_FALSE(tooBig.CreateBitmap(1 << 20, 1 << 20, 1, 32, nullptr));
}

TEST(DCClipping, DrawingStaysInsideTheClip) {
  RasterDC r(20, 20);
  r.dc.IntersectClipRect(5, 5, 15, 15);
  r.dc.ExcludeClipRect(8, 8, 12, 12);
  CRect box;
  EXPECT_EQ(r.dc.GetClipBox(&box), COMPLEXREGION);
  EXPECT_EQ(box, CRect(5, 5, 15, 15));
  // The fill asks for the whole image; the clip cuts it to the 10 by 10 square without the 4 by 4
  // hole, which leaves 84 black pixels.
  r.dc.FillSolidRect(0, 0, 20, 20, kBlack);
  EXPECT_EQ(r.Extent(), CRect(5, 5, 15, 15));
  EXPECT_EQ(r.Count(kBlack), 100 - 16);
  // A point outside the clip cannot be read either, although it lies in the image. Checks that
  // read through the context after clipping have to allow for that.
  EXPECT_EQ(r.dc.GetPixel(10, 10), CLR_INVALID);
  EXPECT_FALSE(r.dc.PtVisible(10, 10));
  EXPECT_TRUE(r.dc.PtVisible(6, 6));

  // SaveDC keeps the clip; RestoreDC brings the whole state back.
  RasterDC s(20, 20);
  const int level = s.dc.SaveDC();
  CRgn ellipse;
  ellipse.CreateEllipticRgn(0, 0, 20, 20);
  EXPECT_EQ(s.dc.SelectClipRgn(&ellipse), COMPLEXREGION);
  s.dc.SetROP2(R2_XORPEN);
  s.dc.FillSolidRect(0, 0, 20, 20, kBlack);
  // The corner of the image is outside the ellipse, so it answers CLR_INVALID; after RestoreDC the
  // same read works and still finds the white that the clipped fill did not reach.
  EXPECT_EQ(s.dc.GetPixel(0, 0), CLR_INVALID);
  EXPECT_TRUE(s.dc.RestoreDC(level));
  EXPECT_EQ(s.dc.GetROP2(), R2_COPYPEN);
  EXPECT_EQ(s.dc.GetPixel(0, 0), kWhite);
  // Restoring used up the saved level, so the same number is refused the second time.
  EXPECT_FALSE(s.dc.RestoreDC(level));
}

// The context keeps what a drawing reads of its clip between drawings: a line drawn
// after the clip changed must take the new clip.
TEST(DCClipping, EachLineTakesTheClipOfItsTime) {
  const COLORREF kRed = RGB(255, 0, 0);
  // before runs ahead of the black line and between runs after it, ahead of the red one. The
  // column ranges are half open and give where each line may appear.
  struct Row {
    const char* name;
    std::function<void(CDC&)> before, between;
    int blackFrom, blackTo, redFrom, redTo;  // columns of each line's pixels left at the end
  };
  const Row rows[] = {
      {"a clip set between the lines", [](CDC&) {}, [](CDC& dc) { dc.IntersectClipRect(0, 0, 10, 20); }, 0, 20, 0, 10},
      {"the clip taken away", [](CDC& dc) { dc.IntersectClipRect(0, 0, 10, 20); },
       [](CDC& dc) { dc.SelectClipRgn(nullptr); }, 0, 10, 0, 20},
      {"the clip moved", [](CDC& dc) { dc.IntersectClipRect(0, 0, 10, 20); }, [](CDC& dc) { dc.OffsetClipRgn(10, 0); },
       0, 10, 10, 20},
      {"the clip made smaller", [](CDC& dc) { dc.IntersectClipRect(0, 0, 10, 20); },
       [](CDC& dc) { dc.IntersectClipRect(4, 0, 20, 20); }, 0, 10, 4, 10},
      {"a saved state brought back", [](CDC& dc) { dc.SaveDC(); dc.IntersectClipRect(5, 0, 15, 20); },
       [](CDC& dc) { dc.RestoreDC(-1); }, 5, 15, 0, 20},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RasterDC r(20, 10);
    const POINT line[2] = {{0, 5}, {20, 5}};
    row.before(r.dc);
    r.dc.Polyline(line, 2);
    row.between(r.dc);
    CPen red(PS_SOLID, 1, kRed);
    // Selected after between, so that a RestoreDC in there cannot bring the black pen back.
    CPen* old = r.dc.SelectObject(&red);
    r.dc.Polyline(line, 2);
    r.dc.SelectObject(old);
    for (int x = 0; x < 20; ++x) {
      // Red is tested first because the second line lies over the first. With the clip made
      // smaller, columns 4 to 9 are red, 0 to 3 stay black from the first line and the rest is
      // white.
      const COLORREF want = x >= row.redFrom && x < row.redTo       ? kRed
                            : x >= row.blackFrom && x < row.blackTo ? kBlack
                                                                    : kWhite;
      // Read from the device and not through the context, whose remaining clip would answer
      // CLR_INVALID for the columns outside it.
      EXPECT_EQ(r.device->PixelAt(x, 5), want) << "column " << x;
    }
  }
}

// A window context that only reads, moves or selects has nothing to show; any call
// that may write the pixels counts as drawing.
TEST(DCClipping, DeviceOverKeptPixelsKnowsWhetherItDrew) {
  // One pixel buffer serves all the rows, so the answer has to come from what each device did and
  // not from what the pixels hold.
  auto pixels = std::make_shared<SBitmapData>(20, 20, 32);
  struct Row {
    const char* name;
    std::function<void(CDC&)> call;
    bool drawn;
  };
  const Row rows[] = {
      {"reads, moves and selects", [](CDC& dc) {
         dc.GetPixel(3, 3);
         dc.MoveTo(2, 2);
         dc.SelectStockObject(BLACK_PEN);
         dc.IntersectClipRect(0, 0, 10, 10);
       }, false},
      {"a line", [](CDC& dc) { dc.MoveTo(2, 2); dc.LineTo(8, 2); }, true},
      {"a pixel", [](CDC& dc) { dc.SetPixel(1, 1, kBlack); }, true},
      {"a fill", [](CDC& dc) { dc.FillSolidRect(0, 0, 4, 4, kBlack); }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new device over the kept pixels must start as not drawn, whatever earlier rows left in
    // them.
    auto device = std::make_shared<CRasterDevice>(pixels);
    CDC dc(device);
    row.call(dc);
    EXPECT_EQ(device->Drawn(), row.drawn);
  }
}

TEST(DCRegions, CombineAndPolygonRules) {
  CRgn a, b, c;
  a.CreateRectRgn(0, 0, 10, 10);
  b.CreateRectRgn(5, 5, 15, 15);
  // CombineRgn writes into a region that already exists, so c is created empty first and then
  // reused for each mode.
  c.CreateRectRgn(0, 0, 0, 0);
  // kind is the return value expected: a rectangle is SIMPLEREGION and anything else here
  // COMPLEXREGION. In the RGN_OR row, (12, 2) is inside the bounding box yet in neither square, so
  // a box test alone would fail.
  struct Row { int mode; int kind; CRect box; POINT in, out; };
  const Row rows[] = {
      {RGN_AND, SIMPLEREGION, CRect(5, 5, 10, 10), {7, 7}, {2, 2}},
      {RGN_OR, COMPLEXREGION, CRect(0, 0, 15, 15), {12, 12}, {12, 2}},
      {RGN_XOR, COMPLEXREGION, CRect(0, 0, 15, 15), {2, 2}, {7, 7}},
      {RGN_DIFF, COMPLEXREGION, CRect(0, 0, 10, 10), {2, 2}, {7, 7}},
      {RGN_COPY, SIMPLEREGION, CRect(0, 0, 10, 10), {9, 9}, {10, 10}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    EXPECT_EQ(c.CombineRgn(&a, &b, row.mode), row.kind);
    CRect box;
    c.GetRgnBox(&box);
    EXPECT_EQ(box, row.box);
    EXPECT_TRUE(c.PtInRegion(row.in));
    EXPECT_FALSE(c.PtInRegion(row.out));
  }
  // The outline goes round the square from 5 to 15 twice in the same direction. At (10, 10) it is
  // crossed twice, which is even for ALTERNATE and a winding of two for WINDING; (18, 18) is
  // enclosed once and is inside for both.
  const POINT bow[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 0}};
  CRgn alt, wind;
  alt.CreatePolygonRgn(bow, 9, ALTERNATE);
  wind.CreatePolygonRgn(bow, 9, WINDING);
  EXPECT_FALSE(alt.PtInRegion(10, 10));
  EXPECT_TRUE(wind.PtInRegion(10, 10));
  EXPECT_TRUE(alt.PtInRegion(18, 18));
  // Modes that need two regions fail when the second one is missing.
  EXPECT_EQ(c.CombineRgn(&a, nullptr, RGN_AND), ERROR);
}

TEST(DCMapping, ConversionsBothWays) {
  struct Row {
    const char* name;
    std::function<void(CDC&)> set;
    POINT logical, device;
  };
  const Row rows[] = {
      {"text with origins", [](CDC& dc) { dc.SetWindowOrg(10, 20); dc.SetViewportOrg(100, 50); }, {15, 30}, {105, 60}},
      {"low metric (96 dpi, y up)", [](CDC& dc) { dc.SetMapMode(MM_LOMETRIC); }, {254, -508}, {96, 192}},
      {"high metric", [](CDC& dc) { dc.SetMapMode(MM_HIMETRIC); }, {2540, -2540}, {96, 96}},
      {"low english", [](CDC& dc) { dc.SetMapMode(MM_LOENGLISH); }, {100, -50}, {96, 48}},
      {"high english", [](CDC& dc) { dc.SetMapMode(MM_HIENGLISH); }, {1000, -1000}, {96, 96}},
      {"twips", [](CDC& dc) { dc.SetMapMode(MM_TWIPS); }, {1440, -720}, {96, 48}},
      {"anisotropic",
       [](CDC& dc) {
         // x is 50 * 200 / 100 = 100 and y is 40 * -50 / 100 + 100 = 80; the negative extent turns
         // the axis upwards and the viewport origin shifts the result.
         dc.SetMapMode(MM_ANISOTROPIC);
         dc.SetWindowExt(100, 100);
         dc.SetViewportExt(200, -50);
         dc.SetViewportOrg(0, 100);
       },
       {50, 40}, {100, 80}},
      {"isotropic keeps units square",
       [](CDC& dc) {
         // The axes ask for 2 and 0.5 pixels per unit. The smaller scale is used for both, with
         // each sign kept, so (40, 40) becomes (20, -20).
         dc.SetMapMode(MM_ISOTROPIC);
         dc.SetWindowExt(100, 100);
         dc.SetViewportExt(200, -50);
       },
       {40, 40}, {20, -20}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Converting points needs no pixels, so a device that merely records is enough.
    CDC dc(std::make_shared<CRecordingDevice>());
    row.set(dc);
    POINT p = row.logical;
    dc.LPtoDP(&p);
    EXPECT_EQ(CPoint(p), CPoint(row.device));
    // Converts the device point back. The points are chosen to convert without rounding, as 254
    // tenths of a millimetre are exactly 96 pixels at 96 dpi, so the round trip must be exact.
    dc.DPtoLP(&p);
    EXPECT_EQ(CPoint(p), CPoint(row.logical));
  }
  // Fixed modes ignore extents.
  CDC dc(std::make_shared<CRecordingDevice>());
  dc.SetWindowExt(5, 5);
  EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));
}

TEST(DCMapping, FiguresFollowTheMapping) {
  RasterDC r(100, 100);
  r.dc.SetMapMode(MM_LOMETRIC);
  // In this mode y grows upwards, so the origin is put at the bottom of the image; left at the
  // top, the figure would be drawn above it.
  r.dc.SetViewportOrg(0, 100);
  CBrush black(kBlack);
  r.dc.SelectObject(&black);
  r.dc.SelectStockObject(NULL_PEN);
  // 0..254 units up from the origin: one inch, 96 pixels, drawn upwards on the screen.
  r.dc.Rectangle(0, 0, 127, 127);
  const CRect extent = r.Extent();
  EXPECT_EQ(extent.left, 0);
  EXPECT_EQ(extent.bottom, 99);  // one less without a pen
  // 127 units are 12.7 mm, half an inch, or 48 pixels at 96 dpi, so the top is at 100 - 48 = 52.
  EXPECT_EQ(extent.top, 52);
}

TEST(DCText, ExtentsGrowWithTheTextAndMatchTheDrawing) {
  RasterDC r(300, 60);
  CFont font;
  LOGFONT lf;
  // A negative height asks for the size of the characters without the internal leading, which is
  // why the cell height checked below may be more than 20.
  lf.lfHeight = -20;
  std::strcpy(lf.lfFaceName, "DejaVu Sans");
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  r.dc.SelectObject(&font);
  TEXTMETRIC tm;
  ASSERT_TRUE(r.dc.GetTextMetrics(&tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_GE(tm.tmHeight, 20);
  EXPECT_GT(tm.tmAveCharWidth, 0);
  int previous = 0;
  for (const char* text : {"A", "AB", "ABC", "ABC D", "ABC DEF"}) {
    SCOPED_TRACE(text);
    const CSize size = r.dc.GetTextExtent(text, static_cast<int>(std::strlen(text)));
    EXPECT_GT(size.cx, previous);
    EXPECT_EQ(size.cy, tm.tmHeight);
    previous = size.cx;
  }
  const char* text = "Hello";
  const CSize size = r.dc.GetTextExtent(text, 5);
  // The background box is left undrawn, so the extent measures the ink of the glyphs.
  r.dc.SetBkMode(TRANSPARENT);
  r.dc.TextOut(10, 10, text, 5);
  const CRect ink = r.Extent();
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + size.cx + 1);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 10 + size.cy);
  // A lower bound, so that text drawn with missing or collapsed glyphs does not pass on the upper
  // bounds alone.
  EXPECT_GT(ink.Width(), size.cx / 2);

  // Alignment: right-aligned text ends where left-aligned text starts.
  RasterDC right(300, 60);
  right.dc.SelectObject(&font);
  right.dc.SetBkMode(TRANSPARENT);
  // The point given to TextOut is now the right end of the baseline. The ink must end near x =
  // 200, and its bottom must lie between the baseline at 40 and the descent below it.
  right.dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
  right.dc.TextOut(200, 40, text, 5);
  const CRect rInk = right.Extent();
  EXPECT_LE(rInk.right, 201);
  EXPECT_GE(rInk.left, 200 - size.cx - 1);
  EXPECT_LE(rInk.bottom, 40 + tm.tmDescent);
  EXPECT_GE(rInk.bottom, 40 - 1);
}

// The outline query answers for the selected font at the context's scale: the same
// logical height under a mapping that doubles it gives a glyph twice as tall.
TEST(DCText, GlyphOutlineFollowsTheSelectedFontAndScale) {
  RasterDC r(100, 100);
  CFont font;
  LOGFONT lf;
  lf.lfHeight = -40;
  std::strcpy(lf.lfFaceName, "DejaVu Sans");
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  r.dc.SelectObject(&font);
  GLYPHMETRICS plain{};
  // With no buffer the call answers the number of bytes needed; the second call, with a buffer of
  // that size, must answer the same number.
  const DWORD need = r.dc.GetGlyphOutline('H', GGO_NATIVE, &plain, 0, nullptr, nullptr);
  ASSERT_NE(need, GDI_ERROR);
  ASSERT_GT(need, 0u);
  std::vector<unsigned char> buffer(need);
  EXPECT_EQ(need, r.dc.GetGlyphOutline('H', GGO_NATIVE, &plain, need, buffer.data(), nullptr));
  EXPECT_GT(plain.gmBlackBoxY, 20u);  // a capital of a 40-pixel font
  EXPECT_LT(plain.gmBlackBoxY, 40u);

  // The font stays selected while the mapping changes, so the doubled height can come only from
  // the context's scale of 2 / 1.
  r.dc.SetMapMode(MM_ANISOTROPIC);
  r.dc.SetWindowExt(1, 1);
  r.dc.SetViewportExt(2, 2);
  GLYPHMETRICS doubled{};
  ASSERT_NE(GDI_ERROR, r.dc.GetGlyphOutline('H', GGO_METRICS, &doubled, 0, nullptr, nullptr));
  // The box heights are whole pixels and round separately at the two scales, hence the leeway of
  // two pixels.
  EXPECT_NEAR(doubled.gmBlackBoxY, 2.0 * plain.gmBlackBoxY, 2.0);
  // A character code that is not GBK is refused.
  EXPECT_EQ(GDI_ERROR, r.dc.GetGlyphOutline(0xFFFF, GGO_NATIVE, &plain, 0, nullptr, nullptr));
}

TEST(DCText, GbkTextDrawsWithTheCjkFace) {
  RasterDC r(200, 50);
  CFont font;
  LOGFONT lf;
  lf.lfHeight = -24;
  std::strcpy(lf.lfFaceName, "DejaVu Sans");  // a Latin face: the Chinese falls back
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  r.dc.SelectObject(&font);
  const char* text = "\xD6\xD0\xCE\xC4 A";  // "中文 A"
  // Lengths count bytes, not characters: two Chinese characters of two bytes each, a space and a
  // letter make 6, and the first 4 bytes are the Chinese characters alone.
  const CSize size = r.dc.GetTextExtent(text, 6);
  EXPECT_GT(size.cx, 2 * 20);
  r.dc.SetBkMode(TRANSPARENT);
  r.dc.TextOut(5, 5, text, 6);
  const CRect ink = r.Extent();
  ASSERT_FALSE(ink.IsRectEmpty());
  EXPECT_GE(ink.left, 5);
  EXPECT_LE(ink.right, 5 + size.cx + 1);
  // Ink inside the extent of the two Chinese characters alone.
  const CSize cjk = r.dc.GetTextExtent(text, 4);
  int inked = 0;
  for (int y = 5; y < 5 + cjk.cy; ++y)
    for (int x = 5; x < 5 + cjk.cx; ++x) inked += r.dc.GetPixel(x, y) == kBlack;
  // Only fully black pixels are counted, and only in the box of the two Chinese characters, so the
  // ink of the letter A cannot stand in for theirs.
  EXPECT_GT(inked, 40);
}

TEST(DCText, BoldTextIsThickerInAFaceWithoutABoldStyle) {
  // The default face is the CJK one, which has no bold style of its own.
  int ink[2] = {0, 0};
  // The two passes differ in the weight alone, so any difference in ink comes from the
  // emboldening.
  for (int bold = 0; bold < 2; ++bold) {
    RasterDC r(200, 50);
    CFont font;
    LOGFONT lf;
    lf.lfHeight = -16;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    r.dc.SelectObject(&font);
    r.dc.SetBkMode(TRANSPARENT);
    // 13 bytes of Latin text and one Chinese character of two bytes.
    r.dc.TextOut(5, 5, "Open pattern \xD6\xD0", 15);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 200; ++x) ink[bold] += r.dc.GetPixel(x, y) != kWhite;
  }
  // Partly covered pixels count as ink too. Bold has to give over a tenth more, so 500 inked
  // pixels would call for at least 551.
  EXPECT_GT(ink[1], ink[0] + ink[0] / 10);
}

TEST(DCText, DrawTextFormatsLines) {
  RasterDC r(200, 100);
  TEXTMETRIC tm;
  r.dc.GetTextMetrics(&tm);
  CRect calc(0, 0, 60, 0);
  // DT_CALCRECT measures without drawing and writes the height into the rectangle, which starts
  // with none. More than one line's height shows that the text was broken at the width of 60.
  const int height = r.dc.DrawText("one two three four", -1, &calc, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_GT(height, tm.tmHeight);
  EXPECT_EQ(calc.bottom, height);
  CRect single(0, 0, 0, 0);
  // A doubled ampersand stands for one literal ampersand, so the width must equal that of the
  // three characters a&b.
  EXPECT_EQ(r.dc.DrawText("a&&b", -1, &single, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
  EXPECT_EQ(single.Width(), r.dc.GetTextExtent("a&b", 3).cx);
  CRect box(0, 0, 200, 100);
  r.dc.DrawText("centre", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  // The measuring calls above drew nothing, so the extent holds the centred word alone. The ink
  // does not fill its cell evenly, hence the leeway around (100, 50).
  const CRect ink = r.Extent();
  EXPECT_NEAR((ink.left + ink.right) / 2, 100, 4);
  EXPECT_NEAR((ink.top + ink.bottom) / 2, 50, 6);
}

TEST(DCObjects, SelectionAnswersThePreviousObjectAndStockObjectsStay) {
  CDC dc(std::make_shared<CRecordingDevice>());
  CPen red(PS_SOLID, 2, RGB(255, 0, 0));
  CPen* old = dc.SelectObject(&red);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->m_hObject, GetStockObject(BLACK_PEN));
  // Selecting the old pen answers the very object selected before, not another wrapper of the same
  // handle. It also frees red from the context before it is deleted below.
  EXPECT_EQ(dc.SelectObject(old), &red);
  EXPECT_EQ(dc.GetCurrentPen()->m_hObject, GetStockObject(BLACK_PEN));
  LOGPEN lp;
  EXPECT_EQ(red.GetLogPen(&lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnWidth.x, 2);
  EXPECT_EQ(lp.lopnColor, RGB(255, 0, 0));
  // Deleting a stock object does nothing; a deleted handle is dead.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_NE(GetGdiData(GetStockObject(BLACK_PEN)), nullptr);
  // The handle is copied first, so that it can still be looked up once the object has given it up.
  HGDIOBJ h = red.m_hObject;
  EXPECT_TRUE(red.DeleteObject());
  EXPECT_EQ(CGdiObject::FromHandle(h), nullptr);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
  EXPECT_EQ(GetSysColor(999), 0u);
  // The context's handle finds it while it lives.
  HDC hdc = dc.GetSafeHdc();
  EXPECT_EQ(CDC::FromHandle(hdc), &dc);
  {
    CDC gone;
    // The handle outlives its context on purpose: looking it up afterwards must give null and not
    // a pointer to the destroyed object.
    hdc = gone.GetSafeHdc();
  }
  EXPECT_EQ(CDC::FromHandle(hdc), nullptr);
}

TEST(DCDevices, RecordingKeepsEveryCallWithItsArguments) {
  auto rec = std::make_shared<CRecordingDevice>();
  CDC dc(rec);
  dc.SetROP2(R2_NOT);
  dc.MoveTo(1, 2);
  dc.LineTo(3, 4);
  dc.TextOut(5, 6, "ab", 2);
  // Exactly four calls, in the order made, so no extra entries slip in between them.
  ASSERT_EQ(rec->Calls().size(), 4u);
  EXPECT_EQ(rec->Calls()[0].name, "SetROP2");
  EXPECT_EQ(rec->Calls()[2].name, "LineTo");
  EXPECT_EQ(rec->Calls()[2].args, (std::vector<long long>{3, 4}));
  EXPECT_EQ(rec->Calls()[3].text, "ab");
  // The recorder has neither a cairo context nor pixels, so the one is null and reading a pixel
  // answers CLR_INVALID.
  EXPECT_EQ(dc.CairoTarget(), nullptr);
  EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
}

TEST(DCDevices, DocumentWritesPdfPagesOfThePaperSize) {
  const std::string path = OutputPath("dc_document.pdf");
  auto doc = std::make_shared<CDocumentDevice>(path, 210, 297, 300);
  ASSERT_TRUE(doc->IsValid());
  CDC dc(doc);
  EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 210);
  EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 297);
  // 210 mm at 300 dpi is 210 / 25.4 * 300 = 2480.3 and 297 mm gives 3507.9, so the sizes in pixels
  // are rounded to the nearest and not cut off.
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 2480);
  EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 3508);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
  EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(dc.StartDoc("test"), 1);
  // Each page is drawn between StartPage and EndPage, and all pages between StartDoc and EndDoc.
  for (int page = 0; page < 2; ++page) {
    EXPECT_EQ(dc.StartPage(), 1);
    dc.Rectangle(100, 100, 1000, 800);
    dc.TextOut(100, 900, "Page", 4);
    EXPECT_EQ(dc.EndPage(), 1);
  }
  EXPECT_EQ(doc->PageCount(), 2);
  EXPECT_EQ(dc.EndDoc(), 1);
  // The size is read after EndDoc, once the document has been completed.
  EXPECT_GT(std::filesystem::file_size(path), 500u);
}

// Paper without pixels answers as the printer's paper of the same size does, and a
// drawing on it goes nowhere.
TEST(DCDevices, PaperAnswersThePrintersMillimetresWithoutPixels) {
  struct Row {
    double widthMm, heightMm;
    int dpi;
    int horzRes, vertRes;
  };
  // The last row shows that pixels come from the exact millimetres: 420.4 mm at 72 dpi is 1191.7,
  // so 1192, while the rounded 420 mm would give 1191. At 127 dpi a millimetre is exactly 5
  // pixels.
  const Row rows[] = {{210, 297, 300, 2480, 3508}, {210, 297, 127, 1050, 1485}, {297, 420.4, 72, 842, 1192}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dpi);
    CDC paper(std::make_shared<CPaperDevice>(row.widthMm, row.heightMm, row.dpi));
    EXPECT_EQ(paper.GetDeviceCaps(HORZSIZE), static_cast<int>(std::lround(row.widthMm)));
    EXPECT_EQ(paper.GetDeviceCaps(VERTSIZE), static_cast<int>(std::lround(row.heightMm)));
    EXPECT_EQ(paper.GetDeviceCaps(HORZRES), row.horzRes);
    EXPECT_EQ(paper.GetDeviceCaps(VERTRES), row.vertRes);
    EXPECT_EQ(paper.GetDeviceCaps(LOGPIXELSY), row.dpi);
    EXPECT_EQ(paper.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    const std::string path = OutputPath("dc_document_caps.pdf");
    auto doc = std::make_shared<CDocumentDevice>(path, row.widthMm, row.heightMm, row.dpi);
    // Compared with the document device itself, so that a layout computed on this paper also fits
    // the printed one.
    for (int cap : {HORZSIZE, VERTSIZE, HORZRES, VERTRES, LOGPIXELSX, BITSPIXEL, PHYSICALWIDTH})
      EXPECT_EQ(paper.GetDeviceCaps(cap), doc->GetDeviceCaps(cap)) << cap;
    paper.Rectangle(0, 0, 100, 100);
    EXPECT_EQ(paper.GetPixel(50, 50), CLR_INVALID);
    EXPECT_EQ(paper.CairoTarget(), nullptr);
  }
}

TEST(DCDevices, CairoTargetDrawsInDevicePixelsInsideTheClip) {
  RasterDC r(20, 20);
  r.dc.SetMapMode(MM_LOMETRIC);  // the mapping does not reach cairo
  r.dc.SetMapMode(MM_TEXT);
  r.dc.IntersectClipRect(0, 0, 10, 20);
  cairo_t* cr = r.dc.CairoTarget();
  ASSERT_NE(cr, nullptr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // The rectangle spans x from 5 to 15, but the clip set through the context ends at 10 and must
  // hold for cairo as well.
  cairo_rectangle(cr, 5, 5, 10, 2);
  cairo_fill(cr);
  EXPECT_EQ(r.Extent(), CRect(5, 5, 10, 7));
  // GDI drawing afterwards sees the same pixels.
  r.dc.SetROP2(R2_NOT);
  r.dc.MoveTo(0, 5);
  r.dc.LineTo(20, 5);
  // The line inverts row 5 within the clip: (6, 5), which cairo made black, turns white, and the
  // untouched (2, 5) turns black.
  EXPECT_EQ(r.dc.GetPixel(6, 5), kWhite);
  EXPECT_EQ(r.dc.GetPixel(2, 5), kBlack);
}

TEST(DCDevices, RasterWritesPng) {
  RasterDC r(20, 10);
  r.dc.MoveTo(0, 0);
  r.dc.LineTo(19, 9);
  EXPECT_TRUE(r.device->WritePng(OutputPath("dc_first_line.png")));
  // A file that cannot be opened is reported by the return value.
  EXPECT_FALSE(r.device->WritePng("/nonexistent-folder/x.png"));
}

}  // namespace
