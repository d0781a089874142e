// Glyph outlines of one character of a logical font (FreeType), as contours of line,
// quadratic and cubic segments, and packed in the outline buffer layout that callers
// of the outline query walk (polygon headers followed by line and spline records).
#pragma once
#include <vector>

#include "platform/gdi/LogFont.h"

// 16.16 fixed point: `value` is the integer part (rounded down), `fract` the rest.
struct FIXED {
  WORD fract;
  short value;
};
struct POINTFX {
  FIXED x;
  FIXED y;
};
// Transform applied to the outline: x' = x eM11 + y eM21, y' = x eM12 + y eM22.
struct MAT2 {
  FIXED eM11;
  FIXED eM12;
  FIXED eM21;
  FIXED eM22;
};

// Device units, y up, relative to the glyph origin on the base line.
struct GLYPHMETRICS {
  UINT gmBlackBoxX = 0;  // width of the box that holds the outline
  UINT gmBlackBoxY = 0;
  struct {
    LONG x = 0;  // upper left corner of that box
    LONG y = 0;
  } gmptGlyphOrigin;
  short gmCellIncX = 0;  // advance to the next character's origin
  short gmCellIncY = 0;
};

// Outline buffer: each contour is a header, its `cb` counting the header and the
// records after it; each record is a type, a point count and that many points.
struct TTPOLYGONHEADER {
  DWORD cb;
  DWORD dwType;  // TT_POLYGON_TYPE
  POINTFX pfxStart;
};
struct TTPOLYCURVE {
  WORD wType;  // TT_PRIM_LINE, TT_PRIM_QSPLINE or TT_PRIM_CSPLINE
  WORD cpfx;   // points in apfx
  POINTFX apfx[1];
};

enum : UINT {
  GGO_METRICS = 0,  // metrics only
  GGO_NATIVE = 2,   // lines and quadratic splines (cubic ones split into quadratics)
  GGO_BEZIER = 3,   // lines and cubic Beziers (quadratic ones raised exactly)
};
enum : WORD { TT_PRIM_LINE = 1, TT_PRIM_QSPLINE = 2, TT_PRIM_CSPLINE = 3 };
enum : DWORD { TT_POLYGON_TYPE = 24 };
constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

// A character as callers pass it: a single byte, or a two-byte GBK character as
// (lead byte << 8) | trail byte.
using GbkChar = UINT;

struct SGlyphPoint {
  double x = 0;
  double y = 0;
};
enum class EGlyphSegment { Line, Quadratic, Cubic };
// A segment from the previous point: Line to p[0]; Quadratic over p[0] to p[1];
// Cubic over p[0] and p[1] to p[2].
struct SGlyphSegment {
  EGlyphSegment kind = EGlyphSegment::Line;
  SGlyphPoint p[3];
  const SGlyphPoint& End() const { return p[kind == EGlyphSegment::Line ? 0 : kind == EGlyphSegment::Quadratic ? 1 : 2]; }
};
// A closed contour: the segments end back at the start (a final straight closing line
// is left implicit, as in the outline buffer). Filled contours run clockwise (y up),
// holes counter-clockwise, as in TrueType fonts.
struct SGlyphContour {
  SGlyphPoint start;
  std::vector<SGlyphSegment> segments;
};
struct SGlyphOutline {
  std::vector<SGlyphContour> contours;  // none for a blank
  GLYPHMETRICS metrics;
  double advance = 0;  // unrounded advance along x, device units
};

// The outline of `ch` in the font `lf` at its height in device units (lfHeight < 0:
// character height, > 0: cell height, 0: 16), widened to lfWidth, emboldened and
// slanted when the face lacks the weight or italic asked for. A character that the
// face lacks comes from the installed CJK face; one no face has is the missing-glyph
// box. Escapement does not turn the glyph. False when no font or no such character
// code (a byte sequence that is not GBK).
bool GetGlyphContours(const LOGFONT& lf, GbkChar ch, SGlyphOutline& out);

// The outline query: GGO_NATIVE or GGO_BEZIER fill `buffer` (at most `size` bytes)
// with the outline transformed by `matrix` (identity when null) and return the bytes
// written; with no buffer or size 0 they return the bytes needed. GGO_METRICS returns
// 1. `metrics` (optional) gets the glyph metrics. GDI_ERROR on failure or a buffer
// too small.
DWORD GetGlyphOutlineOfFont(const LOGFONT& lf, GbkChar ch, UINT format, GLYPHMETRICS* metrics,
                            DWORD size, void* buffer, const MAT2* matrix);

// The font's cell above and below the base line in device units, as the text
// metrics give them (ascent + descent is the cell height).
bool GetFontCellMetrics(const LOGFONT& lf, int& ascent, int& descent);
