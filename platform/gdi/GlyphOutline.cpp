// Glyph outlines from FreeType, and the faces that stand in for logical fonts.
#include "platform/gdi/GlyphOutline.h"

#include <ft2build.h>
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/gdi/FontMatch.h"
#include "platform/gdi/GlyphOutlineFace.h"

namespace {

// Font heights beyond this many device units are taken as this (LOGFONTs come from
// settings files; coordinates must stay within the 16-bit integer part of FIXED).
constexpr double kMaxFontUnits = 8192;
// The height of a font whose lfHeight is 0.
constexpr double kDefaultCharHeight = 16;

// Guards g_cache and the faces in it, since loading a glyph overwrites the face's single glyph
// slot. The mutex is not recursive: a thread that holds it must not call GetGlyphContours,
// GetGlyphOutlineOfFont or GetFontCellMetrics, which take it themselves.
std::mutex g_faceLock;

// The library and the faces opened so far, released at exit.
struct SFaceCache {
  FT_Library library = nullptr;
  // Set before the first attempt, so a FreeType that fails to start is not started again at every
  // call.
  bool tried = false;
  // The key includes the index because one font file may hold several faces. The cache owns the
  // faces; callers borrow them and must not close them.
  std::map<std::pair<std::string, int>, FT_Face> faces;
  ~SFaceCache() {
    if (library) FT_Done_FreeType(library);  // closes every face
  }
  FT_Face Open(const SFontFile& file) {
    if (!tried) {
      tried = true;
      if (FT_Init_FreeType(&library)) library = nullptr;
    }
    if (!library) return nullptr;
    const auto key = std::make_pair(file.path, file.index);
    auto it = faces.find(key);
    if (it != faces.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face)) face = nullptr;
    // A bitmap-only face has no outlines in font units, which LoadGlyph asks for, so it counts as
    // a failure.
    if (face && !FT_IS_SCALABLE(face)) {
      FT_Done_Face(face);
      face = nullptr;
    }
    faces[key] = face;  // a face that failed is not tried again
    return face;
  }
};
SFaceCache g_cache;

// Works out the factors from font units to device units. With em 2048, ascent 1900 and descent
// 500, lfHeight -16 scales by 16/2048. lfHeight 20 means the whole cell: the em becomes 20 * 2048
// / 2400 = 17.07, the scale 1/120, and ascent and descent come to 15.83 and 4.17, together 20.
void Size(const LOGFONT& lf, FT_Face face, SSizedFace& out) {
  out.face = face;
  // The fallback keeps the division by em below defined.
  const double em = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType gives the descender as negative below the baseline; here descent is a positive
  // distance.
  double ascent = face->ascender, descent = -double(face->descender);
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  }
  // Without usable metrics the whole em stands above the baseline, so the cell height below is not
  // divided by zero.
  if (ascent + descent <= 0) ascent = em, descent = 0;
  double height = kDefaultCharHeight;
  // Converted before it is negated, because the most negative LONG has no positive counterpart.
  if (lf.lfHeight < 0) height = -double(lf.lfHeight);  // the character (em) height
  else if (lf.lfHeight > 0) height = lf.lfHeight * em / (ascent + descent);  // the cell height
  height = std::min(height, kMaxFontUnits);
  out.yScale = height / em;
  out.xScale = out.yScale;
  // lfWidth is the wanted average character width: 10 over an xAvgCharWidth of 1000 gives 0.01.
  // Zero or less keeps the face's own proportions.
  if (lf.lfWidth > 0 && os2 && os2->xAvgCharWidth > 0)
    out.xScale = std::min(double(lf.lfWidth), kMaxFontUnits) / os2->xAvgCharWidth;
  out.ascent = ascent * out.yScale;
  out.descent = descent * out.yScale;
  // Bold and italic are imitated only when the face chosen does not have them already, otherwise
  // the effect would be applied twice.
  out.embolden = lf.lfWeight >= FW_SEMIBOLD && !(face->style_flags & FT_STYLE_FLAG_BOLD);
  out.slant = lf.lfItalic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
}

// The first Unicode character of UTF-8 text, and where it ends.
char32_t NextUtf8(const std::string& s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
  // character.
  int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  // Needs i < s.size() on entry. For a single byte the added 1 keeps the test false; a longer
  // sequence must end inside the text, so at i = 1 of 3 bytes a three-byte sequence is cut off.
  if (more < 0 || i + more >= s.size() + (more == 0 ? 1 : 0)) {
    // Steps over one byte only, so a good character right after a damaged one is still read.
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the payload bits of the lead byte. E4 B8 AD: 4, then 0x138, then 0x4E2D.
  char32_t cp = more == 0 ? c : c & (0x3F >> more);
  for (int k = 1; k <= more; ++k) {
    const unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (t & 0x3F);
  }
  i += 1 + more;
  return cp;
}

SGlyphPoint Scaled(const FT_Vector& v, const SSizedFace& face) {
  return {v.x * face.xScale, v.y * face.yScale};
}

// FreeType's outline walk into contours of segments.
struct SWalk {
  const SSizedFace* face;
  std::vector<SGlyphContour>* contours;
};
// The callbacks return 0 to go on; anything else stops FT_Outline_Decompose, which hands that
// value back.
int MoveTo(const FT_Vector* to, void* user) {
  auto* walk = static_cast<SWalk*>(user);
  walk->contours->emplace_back();
  walk->contours->back().start = Scaled(*to, *walk->face);
  return 0;
}
// The points come controls first and end point last, at most three of them.
int AddSegment(void* user, EGlyphSegment kind, std::initializer_list<const FT_Vector*> points) {
  auto* walk = static_cast<SWalk*>(user);
  // A segment needs a contour that MoveTo has opened; without one the walk is stopped and
  // GetGlyphContours fails.
  if (walk->contours->empty()) return 1;
  SGlyphSegment s;
  s.kind = kind;
  int k = 0;
  for (const FT_Vector* v : points) s.p[k++] = Scaled(*v, *walk->face);
  walk->contours->back().segments.push_back(s);
  return 0;
}
int LineTo(const FT_Vector* to, void* user) { return AddSegment(user, EGlyphSegment::Line, {to}); }
int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
  return AddSegment(user, EGlyphSegment::Quadratic, {c, to});
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  return AddSegment(user, EGlyphSegment::Cubic, {c1, c2, to});
}

// Exact comparison works on points fresh from Scaled: equal font units times the same factor give
// equal doubles.
bool SamePoint(const SGlyphPoint& a, const SGlyphPoint& b) { return a.x == b.x && a.y == b.y; }

// Row vector times m11, m12, m21, m22, the order in which MAT2 is read below.
SGlyphPoint Apply(const SGlyphPoint& p, const double m[4]) {
  return {p.x * m[0] + p.y * m[2], p.x * m[1] + p.y * m[3]};
}

// The fraction counts upwards even for negative numbers: -0.25 is value -1 with fract 0xC000.
double FromFixed(const FIXED& f) { return f.value + f.fract / 65536.0; }

FIXED ToFixed(double d) {
  // The clamp keeps the product within 32 bits and the upper half within a short.
  const long v = std::lround(std::clamp(d, -32768.0, 32767.0) * 65536.0);
  FIXED f;
  f.value = static_cast<short>(v >> 16);
  f.fract = static_cast<WORD>(v & 0xFFFF);
  return f;
}

// The metrics of an outline from its control box (every control point inside).
GLYPHMETRICS Metrics(const std::vector<SGlyphContour>& contours, double advanceX, double advanceY) {
  GLYPHMETRICS m;
  m.gmCellIncX = static_cast<short>(std::lround(advanceX));
  m.gmCellIncY = static_cast<short>(std::lround(advanceY));
  // The box starts inside out; if it is still so after the loop, there was no point at all.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  auto widen = [&](const SGlyphPoint& p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  };
  for (const SGlyphContour& c : contours) {
    widen(c.start);
    // Looks at just the points the segment's kind uses, so that unused slots cannot stretch the
    // box.
    for (const SGlyphSegment& s : c.segments)
      for (int k = 0; k <= (s.kind == EGlyphSegment::Line ? 0 : s.kind == EGlyphSegment::Quadratic ? 1 : 2); ++k)
        widen(s.p[k]);
  }
  if (x0 > x1) {  // a blank: a one-unit box at the origin
    m.gmBlackBoxX = m.gmBlackBoxY = 1;
    return m;
  }
  // Rounded outwards to whole units: 0.3 to 7.2 becomes 0 to 8, a box 8 wide.
  const long left = std::lround(std::floor(x0)), right = std::lround(std::ceil(x1));
  const long bottom = std::lround(std::floor(y0)), top = std::lround(std::ceil(y1));
  m.gmBlackBoxX = static_cast<UINT>(std::max(1L, right - left));
  m.gmBlackBoxY = static_cast<UINT>(std::max(1L, top - bottom));
  m.gmptGlyphOrigin.x = static_cast<LONG>(left);
  // With y up, the origin of the box is its upper left corner.
  m.gmptGlyphOrigin.y = static_cast<LONG>(top);
  return m;
}

// The outline buffer: records of one kind run on while the points continue them.
class CRecordWriter {
 public:
  explicit CRecordWriter(bool cubic) : m_cubic(cubic) {}
  // Room for the header is reserved first and filled last, because cb counts the header and all
  // records after it. Places in the buffer are kept as offsets, since growing it may move it.
  void Contour(const SGlyphContour& c) {
    m_headerAt = m_bytes.size();
    m_bytes.resize(m_bytes.size() + sizeof(TTPOLYGONHEADER));
    TTPOLYGONHEADER h;
    h.dwType = TT_POLYGON_TYPE;
    h.pfxStart = {ToFixed(c.start.x), ToFixed(c.start.y)};
    SGlyphPoint last = c.start;
    // Ends the previous contour's record. Zero can stand for none, because a header always
    // precedes the first record.
    m_recordAt = 0;
    for (const SGlyphSegment& s : c.segments) {
      if (s.kind == EGlyphSegment::Line) {
        Point(TT_PRIM_LINE, s.p[0], false);
      } else if (s.kind == EGlyphSegment::Quadratic && !m_cubic) {
        Quadratic(last, s.p[0], s.p[1]);
      } else if (s.kind == EGlyphSegment::Quadratic) {  // raised to a cubic exactly
        // Each cubic control lies two thirds of the way from an end to the quadratic control: 0,
        // 3, 6 gives controls 2 and 4.
        const SGlyphPoint c1 = {last.x + 2.0 / 3 * (s.p[0].x - last.x), last.y + 2.0 / 3 * (s.p[0].y - last.y)};
        const SGlyphPoint c2 = {s.p[1].x + 2.0 / 3 * (s.p[0].x - s.p[1].x), s.p[1].y + 2.0 / 3 * (s.p[0].y - s.p[1].y)};
        Cubic(c1, c2, s.p[1]);
      } else if (m_cubic) {
        Cubic(s.p[0], s.p[1], s.p[2]);
      } else {  // a cubic as two quadratics, one per half
        const SGlyphPoint& p0 = last;
        const SGlyphPoint &c1 = s.p[0], &c2 = s.p[1], &p3 = s.p[2];
        auto mid = [](const SGlyphPoint& a, const SGlyphPoint& b) { return SGlyphPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
        // Halves the curve at its middle m: the first half has controls a and ab, the second bd
        // and d. Each half then gets the quadratic control (3 * (c1 + c2) - start - end) / 4. For
        // 0, 2, 4, 6, m is 3 and the two controls are 1.5 and 4.5.
        const SGlyphPoint a = mid(p0, c1), b = mid(c1, c2), d = mid(c2, p3), ab = mid(a, b), bd = mid(b, d), m = mid(ab, bd);
        Quadratic(p0, {(3 * (a.x + ab.x) - p0.x - m.x) / 4, (3 * (a.y + ab.y) - p0.y - m.y) / 4}, m);
        Quadratic(m, {(3 * (bd.x + d.x) - m.x - p3.x) / 4, (3 * (bd.y + d.y) - m.y - p3.y) / 4}, p3);
      }
      // Must come after the branches: they read last as the start of this segment, and p0 refers
      // to it directly.
      last = s.End();
    }
    h.cb = static_cast<DWORD>(m_bytes.size() - m_headerAt);
    std::memcpy(&m_bytes[m_headerAt], &h, sizeof h);
  }
  const std::vector<BYTE>& Bytes() const { return m_bytes; }

 private:
  // Appends one point to a record of `type`, opening a new record unless the last
  // one is of that type (and, for splines, `join` says the point continues it).
  void Point(WORD type, const SGlyphPoint& p, bool join) {
    // A line may always run on, as it starts where the previous point ended.
    if (m_recordAt == 0 || m_type != type || (type != TT_PRIM_LINE && !join)) {
      m_recordAt = m_bytes.size();
      m_type = type;
      // A record starts with two WORDs, its type and its point count; the count begins at 0 and
      // grows with each point.
      m_bytes.resize(m_bytes.size() + 4);
      const WORD head[2] = {type, 0};
      std::memcpy(&m_bytes[m_recordAt], head, 4);
    }
    WORD count;
    std::memcpy(&count, &m_bytes[m_recordAt + 2], 2);
    ++count;
    std::memcpy(&m_bytes[m_recordAt + 2], &count, 2);
    const POINTFX fx = {ToFixed(p.x), ToFixed(p.y)};
    const size_t at = m_bytes.size();
    m_bytes.resize(at + sizeof fx);
    std::memcpy(&m_bytes[at], &fx, sizeof fx);
  }
  // A quadratic record implies each on-curve point between two controls at their
  // middle: a piece whose start is that middle joins the record before it.
  void Quadratic(const SGlyphPoint& from, const SGlyphPoint& control, const SGlyphPoint& to) {
    bool join = false;
    // m_lastControl means something only while a quadratic record is open in this contour.
    if (m_type == TT_PRIM_QSPLINE && m_recordAt != 0) {
      const SGlyphPoint mid = {(m_lastControl.x + control.x) / 2, (m_lastControl.y + control.y) / 2};
      // Closer than one step of FIXED counts as the middle. Controls 2 and 6 around point 4 join:
      // 4 is dropped, and the record runs 2, 6, end.
      join = std::fabs(mid.x - from.x) < 1.0 / 65536 && std::fabs(mid.y - from.y) < 1.0 / 65536;
    }
    if (join) {  // the record's last point becomes implied: replace it by the control
      // The open record is the last thing in the buffer, so its last point is the buffer's tail.
      m_bytes.resize(m_bytes.size() - sizeof(POINTFX));
      WORD count;
      std::memcpy(&count, &m_bytes[m_recordAt + 2], 2);
      --count;
      std::memcpy(&m_bytes[m_recordAt + 2], &count, 2);
    }
    Point(TT_PRIM_QSPLINE, control, join);
    Point(TT_PRIM_QSPLINE, to, true);
    m_lastControl = control;
  }
  // Curves that follow one another share a record, whose count stays a multiple of three; nothing
  // is implied, so no point is dropped.
  void Cubic(const SGlyphPoint& c1, const SGlyphPoint& c2, const SGlyphPoint& to) {
    Point(TT_PRIM_CSPLINE, c1, true);
    Point(TT_PRIM_CSPLINE, c2, true);
    Point(TT_PRIM_CSPLINE, to, true);
  }

  bool m_cubic;
  std::vector<BYTE> m_bytes;
  size_t m_headerAt = 0;
  size_t m_recordAt = 0;  // 0: no record open in this contour
  WORD m_type = 0;
  SGlyphPoint m_lastControl;
};

}  // namespace

// Hold the returned lock around OpenSizedFaces and LoadGlyph, and for as long as the loaded
// outline is in use.
std::unique_lock<std::mutex> LockFontFaces() { return std::unique_lock<std::mutex>(g_faceLock); }

// The caller holds the lock. When the CJK face stands in as the main one, cjk is left empty, so
// LoadGlyph does not search the same face twice.
bool OpenSizedFaces(const LOGFONT& lf, SSizedFace& face, SSizedFace& cjk) {
  SFontFile file, cjkFile;
  if (!FindFontFile(lf, file)) return false;
  FT_Face main = g_cache.Open(file);
  FT_Face other = FindCjkFontFile(cjkFile) ? g_cache.Open(cjkFile) : nullptr;
  if (!main) main = other;  // a face file that cannot be read: the CJK face stands in
  if (!main) return false;
  Size(lf, main, face);
  cjk = SSizedFace();
  if (other && other != main) Size(lf, other, cjk);
  return true;
}

// Index 0 is FreeType's missing glyph: the CJK face is asked next, and if it lacks the character
// too, the main face's missing glyph is loaded. The result borrows: out.outline lives in the
// face's glyph slot until the next load from that face, and out.face points at the caller's face
// or cjk.
bool LoadGlyph(const SSizedFace& face, const SSizedFace& cjk, char32_t cp, SLoadedGlyph& out) {
  const SSizedFace* from = &face;
  FT_UInt index = FT_Get_Char_Index(face.face, cp);
  if (index == 0 && cjk.face) {
    if (const FT_UInt other = FT_Get_Char_Index(cjk.face, cp)) {
      from = &cjk;
      index = other;
    }
  }
  FT_Face f = from->face;
  // Loaded unscaled, so points and advance are in font units and no size need be set on the shared
  // face; the factors from Size do the scaling.
  if (FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) ||
      f->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return false;
  FT_Outline* outline = &f->glyph->outline;
  double advance = f->glyph->advance.x;
  if (from->embolden) {  // as much as FreeType's own emboldening: a 24th of the em
    const FT_Pos strength = f->units_per_EM / 24;
    FT_Outline_EmboldenXY(outline, strength, strength);
    // The advance grows with the strokes, so thickened letters keep their distance. An em of 2048
    // adds 85 units.
    advance += strength;
  }
  if (from->slant) {  // about 12 degrees
    // In 16.16 fixed point, x gains 0.2126 of y: a point 1000 units up moves 213 to the right,
    // while the baseline and the advance stay.
    const FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};
    FT_Outline_Transform(outline, &shear);
  }
  out.face = from;
  out.outline = outline;
  out.advance = advance * from->xScale;
  return true;
}

void Utf8ToUnicode(const std::string& utf8, std::u32string& out) {
  out.clear();
  for (size_t i = 0; i < utf8.size();) out.push_back(NextUtf8(utf8, i));
}

// Takes a character as one number, lead byte high: 0xD6D0 becomes the bytes D6 D0 and gives
// U+4E2D. Up to 0xFF it is a single byte.
bool GbkCharToUnicode(UINT ch, char32_t& cp) {
  if (ch > 0xFFFF) return false;
  char bytes[2];
  size_t n = 0;
  if (ch > 0xFF) bytes[n++] = static_cast<char>(ch >> 8);
  bytes[n++] = static_cast<char>(ch & 0xFF);
  std::u32string text;
  Utf8ToUnicode(GbkToUtf8(bytes, n), text);
  // Anything but exactly one good character means the bytes were no GBK character.
  if (text.size() != 1 || text[0] == 0xFFFD) return false;
  cp = text[0];
  return true;
}

// Takes the lock itself. The contours are scaled copies, so they stay valid after the lock is
// released and the face loads another glyph.
bool GetGlyphContours(const LOGFONT& lf, GbkChar ch, SGlyphOutline& out) {
  out = SGlyphOutline();
  char32_t cp = 0;
  if (!GbkCharToUnicode(ch, cp)) return false;
  auto lock = LockFontFaces();
  SSizedFace face, cjk;
  SLoadedGlyph glyph;
  if (!OpenSizedFaces(lf, face, cjk) || !LoadGlyph(face, cjk, cp, glyph)) return false;
  SWalk walk{glyph.face, &out.contours};
  FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  // A walk that stops midway leaves part of an outline, which is cleared so that the caller gets a
  // whole glyph or an empty one.
  if (FT_Outline_Decompose(glyph.outline, &funcs, &walk)) {
    out = SGlyphOutline();
    return false;
  }
  for (SGlyphContour& c : out.contours)  // the closing line stays implicit
    if (!c.segments.empty() && c.segments.back().kind == EGlyphSegment::Line &&
        SamePoint(c.segments.back().p[0], c.start))
      c.segments.pop_back();
  out.advance = glyph.advance;
  out.metrics = Metrics(out.contours, glyph.advance, 0);
  return true;
}

// Usually called twice: a null buffer or size 0 gives the bytes needed, then a buffer of at least
// that size is filled. A smaller one gives GDI_ERROR and stays untouched, though the metrics are
// already written. A glyph without contours gives 0, which is no failure.
DWORD GetGlyphOutlineOfFont(const LOGFONT& lf, GbkChar ch, UINT format, GLYPHMETRICS* metrics,
                            DWORD size, void* buffer, const MAT2* matrix) {
  if (format != GGO_METRICS && format != GGO_NATIVE && format != GGO_BEZIER) return GDI_ERROR;
  SGlyphOutline glyph;
  if (!GetGlyphContours(lf, ch, glyph)) return GDI_ERROR;
  double given[4] = {1, 0, 0, 1};
  if (matrix) {
    given[0] = FromFixed(matrix->eM11), given[1] = FromFixed(matrix->eM12);
    given[2] = FromFixed(matrix->eM21), given[3] = FromFixed(matrix->eM22);
  }
  // A turned font's glyphs come turned with it (its escapement, in tenths of a degree
  // counter-clockwise, y up), as text drawn in it is; the matrix applies after that.
  const double turn = lf.lfEscapement / 10.0 * M_PI / 180.0;
  // Rows for row vectors: lfEscapement 900 gives 0, 1, -1, 0, which turns (1, 0) to (0, 1),
  // upwards.
  const double r[4] = {std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn)};
  const double m[4] = {r[0] * given[0] + r[1] * given[2], r[0] * given[1] + r[1] * given[3],
                       r[2] * given[0] + r[3] * given[2], r[2] * given[1] + r[3] * given[3]};
  for (SGlyphContour& c : glyph.contours) {
    c.start = Apply(c.start, m);
    for (SGlyphSegment& s : c.segments)
      for (SGlyphPoint& p : s.p) p = Apply(p, m);
  }
  // Measured after the transform, so the box encloses the turned glyph. The advance turns too: 10
  // units at 90 degrees become increments of 0 and 10.
  if (metrics) *metrics = Metrics(glyph.contours, glyph.advance * m[0], glyph.advance * m[1]);
  if (format == GGO_METRICS) return 1;
  CRecordWriter writer(format == GGO_BEZIER);
  for (const SGlyphContour& c : glyph.contours) writer.Contour(c);
  const std::vector<BYTE>& bytes = writer.Bytes();
  if (!buffer || size == 0) return static_cast<DWORD>(bytes.size());
  if (size < bytes.size()) return GDI_ERROR;
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  return static_cast<DWORD>(bytes.size());
}

// Describes the main face alone, even if some characters later come from the CJK face. On failure
// ascent and descent are left as they were.
bool GetFontCellMetrics(const LOGFONT& lf, int& ascent, int& descent) {
  auto lock = LockFontFaces();
  SSizedFace face, cjk;
  if (!OpenSizedFaces(lf, face, cjk)) return false;
  // The two are rounded separately, so their sum can be one more than the cell height: 15.5 and
  // 4.5 give 16 and 5.
  ascent = static_cast<int>(std::lround(face.ascent));
  descent = static_cast<int>(std::lround(face.descent));
  return true;
}
