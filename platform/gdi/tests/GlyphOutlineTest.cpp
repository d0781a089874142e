/*
 * Tests two views of a glyph, the segment contours of GetGlyphContours and the packed byte buffer
 * of GetGlyphOutlineOfFont. Flatten and Walk reduce each view to plain polygons, so signed areas
 * can be compared whichever curve type described the shape. The checks rely on y pointing up and
 * on outer contours running clockwise, which makes filled area negative. Metrics are held to
 * ranges, or to ratios between two queries, because the exact numbers depend on the installed
 * faces.
 */
#include "platform/gdi/GlyphOutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

LOGFONT Font(const char* face, LONG height, LONG weight = FW_NORMAL) {
  LOGFONT lf;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  lf.lfHeight = height;
  lf.lfWeight = weight;
  return lf;
}

// The lead byte sits in the high eight bits and the trail byte in the low eight, so bytes D6 D0
// become 0xD6D0. A Latin letter is passed as its plain one-byte code.
constexpr GbkChar kZhong = 0xD6D0;  // 中, two strokes boxed by one outer contour and a hole pair
constexpr GbkChar kGuo = 0xB9FA;    // 国

// The integer part is signed and the fraction always adds upwards, so -1.5 is stored as value -2
// and fract 32768: -2 + 0.5.
double Fx(const FIXED& f) { return f.value + f.fract / 65536.0; }

// A contour flattened to a polygon, for areas.
using Polygon = std::vector<SGlyphPoint>;

// Appends 16 points but not p0, which the caller already has as its last point. At k = 16, u is 0
// and the point is exactly p1, so the next segment joins without a gap. The points are taken by
// value because callers pass p.back() of the very vector that grows here.
void Quad(Polygon& out, SGlyphPoint p0, SGlyphPoint c, SGlyphPoint p1) {
  for (int k = 1; k <= 16; ++k) {
    const double t = k / 16.0, u = 1 - t;
    out.push_back({u * u * p0.x + 2 * t * u * c.x + t * t * p1.x, u * u * p0.y + 2 * t * u * c.y + t * t * p1.y});
  }
}
void Cube(Polygon& out, SGlyphPoint p0, SGlyphPoint c1, SGlyphPoint c2, SGlyphPoint p1) {
  for (int k = 1; k <= 16; ++k) {
    const double t = k / 16.0, u = 1 - t;
    out.push_back({u * u * u * p0.x + 3 * t * u * u * c1.x + 3 * t * t * u * c2.x + t * t * t * p1.x,
                   u * u * u * p0.y + 3 * t * u * u * c1.y + 3 * t * t * u * c2.y + t * t * t * p1.y});
  }
}

// Shoelace sum. The modulo supplies the edge from the last point back to the first, so a polygon
// need not repeat its start. The square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1; walked
// the other way it gives -1.
double Area(const Polygon& p) {  // positive counter-clockwise (y up)
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const SGlyphPoint &s = p[i], &e = p[(i + 1) % p.size()];
    a += s.x * e.y - e.x * s.y;
  }
  return a / 2;
}

std::vector<Polygon> Flatten(const SGlyphOutline& g) {
  std::vector<Polygon> out;
  for (const SGlyphContour& c : g.contours) {
    Polygon p = {c.start};
    for (const SGlyphSegment& s : c.segments) {
      // Each segment stores only its control and end points; its start is wherever the previous
      // one stopped.
      const SGlyphPoint last = p.back();
      if (s.kind == EGlyphSegment::Line) p.push_back(s.p[0]);
      else if (s.kind == EGlyphSegment::Quadratic) Quad(p, last, s.p[0], s.p[1]);
      else Cube(p, last, s.p[0], s.p[1], s.p[2]);
    }
    out.push_back(p);
  }
  return out;
}

// Walks an outline buffer as its callers do: a quadratic record's on-curve points
// between two controls lie at their middles; a cubic record holds point triples.
std::vector<Polygon> Walk(const std::vector<BYTE>& buffer, std::vector<WORD>* types = nullptr) {
  std::vector<Polygon> out;
  size_t at = 0;
  while (at + sizeof(TTPOLYGONHEADER) <= buffer.size()) {
    TTPOLYGONHEADER h;
    // Records are copied out with memcpy since a byte buffer promises no alignment for the
    // structures.
    std::memcpy(&h, &buffer[at], sizeof h);
    EXPECT_EQ(TT_POLYGON_TYPE, h.dwType);
    // h.cb counts the header as well as the curve records behind it, so the end is measured from
    // the header's first byte.
    const size_t end = at + h.cb;
    EXPECT_LE(end, buffer.size());
    Polygon p = {{Fx(h.pfxStart.x), Fx(h.pfxStart.y)}};
    at += sizeof h;
    while (at < end) {
      // A curve record opens with two WORDs, the type and the point count, followed by that many
      // POINTFX.
      WORD head[2];
      std::memcpy(head, &buffer[at], 4);
      std::vector<SGlyphPoint> pts(head[1]);
      for (WORD k = 0; k < head[1]; ++k) {
        POINTFX fx;
        std::memcpy(&fx, &buffer[at + 4 + k * sizeof(POINTFX)], sizeof fx);
        pts[k] = {Fx(fx.x), Fx(fx.y)};
      }
      at += 4 + head[1] * sizeof(POINTFX);
      if (types) types->push_back(head[0]);
      if (head[0] == TT_PRIM_LINE) {
        p.insert(p.end(), pts.begin(), pts.end());
      } else if (head[0] == TT_PRIM_QSPLINE) {
        // The last point is on the curve and the ones before it are controls. With points A, B, C
        // the first curve uses control A and ends midway between A and B; the second uses control
        // B and ends at C.
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
          const SGlyphPoint to = k + 2 == pts.size() ? pts[k + 1]
                                                     : SGlyphPoint{(pts[k].x + pts[k + 1].x) / 2, (pts[k].y + pts[k + 1].y) / 2};
          Quad(p, p.back(), pts[k], to);
        }
      } else {
        EXPECT_EQ(TT_PRIM_CSPLINE, head[0]);
        EXPECT_EQ(0, pts.size() % 3);
        for (size_t k = 0; k + 2 < pts.size(); k += 3) Cube(p, p.back(), pts[k], pts[k + 1], pts[k + 2]);
      }
    }
    out.push_back(p);
  }
  // Leftover bytes too few for another header end the loop and are caught here.
  EXPECT_EQ(at, buffer.size());
  return out;
}

std::vector<BYTE> Query(const LOGFONT& lf, GbkChar ch, UINT format, GLYPHMETRICS* gm = nullptr,
                        const MAT2* m = nullptr) {
  // Usual two-step protocol: a call without a buffer returns the size, then a second call with
  // exactly that size must report the same number. A blank glyph needs 0 bytes and yields an empty
  // vector, as does an error, but the error also fails the test.
  const DWORD need = GetGlyphOutlineOfFont(lf, ch, format, gm, 0, nullptr, m);
  EXPECT_NE(GDI_ERROR, need);
  if (need == GDI_ERROR) return {};
  std::vector<BYTE> buffer(need);
  EXPECT_EQ(need, GetGlyphOutlineOfFont(lf, ch, format, gm, need, buffer.data(), m));
  return buffer;
}

TEST(GlyphOutline, LatinAndCjkGlyphsHaveSaneContoursAndBounds) {
  struct Row {
    const char* name;
    LOGFONT lf;
    GbkChar ch;
    // 0 means the count is not checked, only that there is at least one contour.
    size_t contours;         // as the face draws it
    double minW, maxW, minH, maxH;  // black box, device units, at 100 units
    double minAdvance, maxAdvance;
  };
  const Row rows[] = {
      // "O": an outer contour and a hole.
      {"Latin O", Font("DejaVu Sans", -100), 'O', 2, 60, 80, 70, 80, 70, 85},
      {"Latin H", Font("DejaVu Sans", -100), 'H', 1, 55, 70, 70, 76, 70, 80},
      {"CJK zhong", Font("\xCB\xCE\xCC\xE5", -100), kZhong, 0, 70, 100, 80, 105, 95, 105},
      {"CJK guo", Font("SimHei", -100), kGuo, 0, 70, 100, 80, 105, 95, 105},
      {"CJK character in a Latin face comes from the CJK face", Font("DejaVu Sans", -100), kZhong, 0, 70, 100, 80, 105, 95, 105},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SGlyphOutline g;
    ASSERT_TRUE(GetGlyphContours(row.lf, row.ch, g));
    ASSERT_FALSE(g.contours.empty());
    if (row.contours) {
      EXPECT_EQ(row.contours, g.contours.size());
    }
    const GLYPHMETRICS& m = g.metrics;
    EXPECT_GE(m.gmBlackBoxX, row.minW);
    EXPECT_LE(m.gmBlackBoxX, row.maxW);
    EXPECT_GE(m.gmBlackBoxY, row.minH);
    EXPECT_LE(m.gmBlackBoxY, row.maxH);
    EXPECT_GE(g.advance, row.minAdvance);
    EXPECT_LE(g.advance, row.maxAdvance);
    EXPECT_EQ(std::lround(g.advance), m.gmCellIncX);
    // Above the base line, starting near the origin.
    EXPECT_GT(m.gmptGlyphOrigin.y, 60);
    EXPECT_GE(m.gmptGlyphOrigin.x, -2);
    EXPECT_LT(m.gmptGlyphOrigin.x, 20);
    // Every contour is closed, inside the box, and the filled area (clockwise) wins.
    double total = 0;
    // The origin is the top left corner of the black box: x runs right from it by gmBlackBoxX and
    // y runs down by gmBlackBoxY. The 1e-9 only absorbs floating-point error.
    for (const Polygon& p : Flatten(g)) {
      ASSERT_GE(p.size(), 3u);
      for (const SGlyphPoint& q : p) {
        EXPECT_GE(q.x, m.gmptGlyphOrigin.x - 1e-9);
        EXPECT_LE(q.x, m.gmptGlyphOrigin.x + double(m.gmBlackBoxX) + 1e-9);
        EXPECT_LE(q.y, m.gmptGlyphOrigin.y + 1e-9);
        EXPECT_GE(q.y, m.gmptGlyphOrigin.y - double(m.gmBlackBoxY) - 1e-9);
      }
      total += Area(p);
    }
    // Holes carry the opposite sign and reduce the sum. For a box of 70 by 75 the total must be
    // below -525, a tenth of the box, so reversed outer contours fail.
    EXPECT_LT(total, -0.1 * m.gmBlackBoxX * m.gmBlackBoxY);
  }
  // The hole of "O" runs the other way round.
  SGlyphOutline o;
  ASSERT_TRUE(GetGlyphContours(Font("DejaVu Sans", -100), 'O', o));
  const std::vector<Polygon> rings = Flatten(o);
  ASSERT_EQ(2u, rings.size());
  // A negative product means opposite directions, whichever contour comes first.
  EXPECT_LT(Area(rings[0]) * Area(rings[1]), 0);
}

TEST(GlyphOutline, NativeAndBezierBuffersDescribeTheSameShape) {
  struct Row { const char* name; LOGFONT lf; GbkChar ch; };
  const Row rows[] = {
      {"Latin O", Font("DejaVu Sans", -64), 'O'},
      {"Latin g", Font("DejaVu Serif", -64), 'g'},
      {"CJK guo", Font("SimSun", -64), kGuo},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SGlyphOutline g;
    ASSERT_TRUE(GetGlyphContours(row.lf, row.ch, g));
    const std::vector<Polygon> want = Flatten(g);
    GLYPHMETRICS nativeMetrics, bezierMetrics;
    std::vector<WORD> nativeTypes, bezierTypes;
    const std::vector<Polygon> native = Walk(Query(row.lf, row.ch, GGO_NATIVE, &nativeMetrics), &nativeTypes);
    const std::vector<Polygon> bezier = Walk(Query(row.lf, row.ch, GGO_BEZIER, &bezierMetrics), &bezierTypes);
    ASSERT_EQ(want.size(), native.size());
    ASSERT_EQ(want.size(), bezier.size());
    for (size_t k = 0; k < want.size(); ++k) {
      const double a = Area(want[k]);
      // Contours are paired by index, so all three forms must list them in the same order. The
      // tolerance is a thousandth of the area plus 0.5: an area of -2000 may differ by 2.5. The
      // constant part keeps tiny contours from failing on rounding.
      EXPECT_NEAR(a, Area(native[k]), std::fabs(a) * 1e-3 + 0.5) << "contour " << k;
      EXPECT_NEAR(a, Area(bezier[k]), std::fabs(a) * 1e-3 + 0.5) << "contour " << k;
    }
    for (WORD t : nativeTypes) EXPECT_TRUE(t == TT_PRIM_LINE || t == TT_PRIM_QSPLINE);
    for (WORD t : bezierTypes) EXPECT_TRUE(t == TT_PRIM_LINE || t == TT_PRIM_CSPLINE);
    // Without a curve in each buffer, the type checks above could pass on straight lines alone.
    EXPECT_NE(nativeTypes.end(), std::find(nativeTypes.begin(), nativeTypes.end(), TT_PRIM_QSPLINE));
    EXPECT_NE(bezierTypes.end(), std::find(bezierTypes.begin(), bezierTypes.end(), TT_PRIM_CSPLINE));
    EXPECT_EQ(0, std::memcmp(&nativeMetrics, &g.metrics, sizeof nativeMetrics));
  }
}

TEST(GlyphOutline, HeightWidthWeightAndMatrixScaleTheGlyph) {
  auto box = [](const LOGFONT& lf, const MAT2* m = nullptr) {
    GLYPHMETRICS gm;
    // A metrics query needs no buffer, and its success value here is 1, not a byte count.
    EXPECT_EQ(1u, GetGlyphOutlineOfFont(lf, 'H', GGO_METRICS, &gm, 0, nullptr, m));
    return gm;
  };
  const GLYPHMETRICS base = box(Font("DejaVu Sans", -100));
  // A positive height is the cell (ascent + descent), so the letter is smaller.
  EXPECT_LT(box(Font("DejaVu Sans", 100)).gmBlackBoxY, base.gmBlackBoxY);
  // Box sizes are whole units, so doubling a rounded size can miss the real one slightly; hence
  // the tolerance of 2.
  EXPECT_NEAR(box(Font("DejaVu Sans", -200)).gmBlackBoxY, 2.0 * base.gmBlackBoxY, 2);
  LOGFONT wide = Font("DejaVu Sans", -100);
  wide.lfWidth = 100;  // about twice the average width of this face at this height
  EXPECT_GT(box(wide).gmBlackBoxX, 1.5 * base.gmBlackBoxX);
  EXPECT_EQ(box(wide).gmBlackBoxY, base.gmBlackBoxY);
  EXPECT_GT(box(Font("DejaVu Sans", -100, FW_BOLD)).gmBlackBoxX, base.gmBlackBoxX);
  // A matrix that doubles x and mirrors y.
  MAT2 m = {};
  // Only the integer parts are set; the zeroed off-diagonal terms mean no shear or rotation.
  m.eM11.value = 2;
  m.eM22.value = -1;
  const GLYPHMETRICS t = box(Font("DejaVu Sans", -100), &m);
  EXPECT_NEAR(t.gmBlackBoxX, 2.0 * base.gmBlackBoxX, 2);
  EXPECT_EQ(base.gmBlackBoxY, t.gmBlackBoxY);
  EXPECT_LE(t.gmptGlyphOrigin.y, 1);  // the letter now hangs below the base line
  EXPECT_EQ(2 * base.gmCellIncX, t.gmCellIncX);
}

// A turned font turns its glyphs with it: "I" at 90 degrees lies along x, and its
// advance points up; at 180 it hangs below the base line, upside down.
TEST(GlyphOutline, ATurnedFontTurnsItsGlyphs) {
  auto box = [](LONG escapement) {
    LOGFONT lf = Font("DejaVu Sans", -100);
    // lfEscapement counts tenths of a degree, so 900 is a quarter turn.
    lf.lfEscapement = escapement;
    GLYPHMETRICS gm;
    EXPECT_EQ(1u, GetGlyphOutlineOfFont(lf, 'I', GGO_METRICS, &gm, 0, nullptr, nullptr));
    return gm;
  };
  const GLYPHMETRICS upright = box(0);
  // Guards the checks below: the letter must be clearly taller than wide, or swapped sides would
  // not show.
  ASSERT_GT(upright.gmBlackBoxY, 2 * upright.gmBlackBoxX);
  const GLYPHMETRICS quarter = box(900);
  EXPECT_NEAR(quarter.gmBlackBoxX, upright.gmBlackBoxY, 2);
  EXPECT_NEAR(quarter.gmBlackBoxY, upright.gmBlackBoxX, 2);
  EXPECT_EQ(0, quarter.gmCellIncX);
  EXPECT_EQ(upright.gmCellIncX, quarter.gmCellIncY);
  const GLYPHMETRICS half = box(1800);
  EXPECT_NEAR(upright.gmBlackBoxY, half.gmBlackBoxY, 2);
  EXPECT_LE(half.gmptGlyphOrigin.y, 1);
  EXPECT_EQ(-upright.gmCellIncX, half.gmCellIncX);
}

TEST(GlyphOutline, BlanksAndRefusals) {
  const LOGFONT lf = Font("DejaVu Sans", -50);
  GLYPHMETRICS gm;
  // A blank is not an error: the size is 0, yet the metrics are filled, with an advance and a box
  // one unit wide.
  EXPECT_EQ(0u, GetGlyphOutlineOfFont(lf, ' ', GGO_NATIVE, &gm, 0, nullptr, nullptr));
  EXPECT_GT(gm.gmCellIncX, 0);
  EXPECT_EQ(1u, gm.gmBlackBoxX);

  struct Row { const char* name; GbkChar ch; UINT format; DWORD size; };
  const Row rows[] = {
      {"not a GBK byte", 0x80, GGO_NATIVE, 0},
      {"lead byte with a bad trail byte", 0xD620, GGO_NATIVE, 0},
      {"two Latin letters are not one character", 0x4142, GGO_NATIVE, 0},
      {"beyond two bytes", 0x10041, GGO_NATIVE, 0},
      {"bitmap format is not offered", 'A', 1, 0},
      {"buffer one byte short", 'A', GGO_NATIVE, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DWORD size = row.size;
    // A size of 1 in the table is a marker, replaced by the real need less one. If 'A' needed 200
    // bytes, the call would be told 199.
    if (size == 1) size = GetGlyphOutlineOfFont(lf, row.ch, row.format, nullptr, 0, nullptr, nullptr) - 1;
    // The extra byte keeps data() non-null for the rows of size 0, and in the short-buffer row
    // makes the storage as long as the full outline.
    std::vector<BYTE> buffer(size + 1);
    EXPECT_EQ(GDI_ERROR, GetGlyphOutlineOfFont(lf, row.ch, row.format, nullptr, size, buffer.data(), nullptr));
  }
}

}  // namespace
