#include "devices/PlotText.h"

#include <cmath>
#include <cstring>

#include "base/DoubleByte.h"
#include "base/GlyphReader.h"
#include "draw/PlotFont.h"
#include "platform/gdi/GlyphOutline.h"
#include "platform/sys/Profile.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadians = kPi / 180.0;
// The most stroke words one glyph may hold.
constexpr int kGlyphWords = 4096;
// Glyph outlines are asked for at this character height and scaled to the text size,
// so that rounding in the outline layer stays far below a plotter unit.
constexpr LONG kOutlineUnits = 1024;
// Steps a quadratic or cubic outline segment is cut into.
constexpr int kCurveSteps = 8;

SimpleGlyphReader g_simpleGlyphReader = ReadSimpleGlyph;

struct Dir {
  double c, s;
};
Dir Direction(double radians) { return {std::cos(radians), std::sin(radians)}; }

FPoint Along(const FPoint& p, const Dir& d, double distance) {
  return {static_cast<float>(p.x + d.c * distance), static_cast<float>(p.y + d.s * distance)};
}

// The strokes of one character, in points relative to its origin: (u along the glyph
// direction, v downwards from it) for the stroke fonts, or (x, y) turned with the
// glyph direction for the simple font.
struct StrokeGlyph {
  bool simple = false;
  bool wide = false;
  std::vector<std::vector<FPoint>> strokes;
};

// Reads the stroke words of a two-byte glyph into strokes of (u, v) in sizes.
bool ReadFontGlyph(CStrokeFont& fontA, CStrokeFont& fontD, int16_t glyph, const char* folder, StrokeGlyph* out) {
  std::vector<int16_t> words(kGlyphWords);
  int16_t count = 0;
  if (ReadStrokeGlyph(&fontA, &fontD, 1, glyph, folder, words.data(), kGlyphWords, &count) != 0) return false;
  const bool fromD = glyph > kLastLibjaGlyph;
  std::vector<FPoint> stroke;
  auto lift = [&] {
    if (stroke.size() >= 2) out->strokes.push_back(stroke);
    stroke.clear();
  };
  for (int16_t i = 0; i < count; ++i) {
    const auto w = static_cast<uint16_t>(words[static_cast<size_t>(i)]);
    const int hi = w >> 8, lo = w & 0xFF;
    if (fromD) {
      if (hi == 255 || hi == 254) {
        lift();
        continue;
      }
      const auto u = static_cast<int8_t>(static_cast<uint8_t>(hi - 32));
      const auto v = static_cast<int8_t>(static_cast<uint8_t>(lo - 64));
      stroke.push_back({u / 128.0f, v / 128.0f});
    } else {
      if (w == 0xFFFF) {
        lift();
        continue;
      }
      stroke.push_back({(lo - 128) / 256.0f, (hi - 128) / 256.0f});
    }
  }
  lift();
  return true;
}

// Contours of one character from the outline font: closed point lists in units of
// the character size, relative to the centre of the character's cell.
bool OutlineContours(const LOGFONT& font, GbkChar ch, std::vector<std::vector<FPoint>>* contours) {
  LOGFONT lf = font;
  lf.lfHeight = -kOutlineUnits;
  lf.lfWidth = 0;
  lf.lfEscapement = lf.lfOrientation = 0;
  SGlyphOutline glyph;
  if (!GetGlyphContours(lf, ch, glyph)) return false;
  int ascent = 0, descent = 0;
  if (!GetFontCellMetrics(lf, ascent, descent)) ascent = descent = 0;
  const double cx = glyph.advance / 2, cy = (ascent - descent) / 2.0;
  auto unit = [&](const SGlyphPoint& p) {
    return FPoint{static_cast<float>((p.x - cx) / kOutlineUnits), static_cast<float>((p.y - cy) / kOutlineUnits)};
  };
  for (const SGlyphContour& c : glyph.contours) {
    std::vector<FPoint> points{unit(c.start)};
    SGlyphPoint at = c.start;
    for (const SGlyphSegment& seg : c.segments) {
      for (int k = 1; seg.kind != EGlyphSegment::Line && k < kCurveSteps; ++k) {
        const double t = static_cast<double>(k) / kCurveSteps, u = 1 - t;
        SGlyphPoint q;
        if (seg.kind == EGlyphSegment::Quadratic) {
          q.x = u * u * at.x + 2 * u * t * seg.p[0].x + t * t * seg.p[1].x;
          q.y = u * u * at.y + 2 * u * t * seg.p[0].y + t * t * seg.p[1].y;
        } else {
          q.x = u * u * u * at.x + 3 * u * u * t * seg.p[0].x + 3 * u * t * t * seg.p[1].x + t * t * t * seg.p[2].x;
          q.y = u * u * u * at.y + 3 * u * u * t * seg.p[0].y + 3 * u * t * t * seg.p[1].y + t * t * t * seg.p[2].y;
        }
        points.push_back(unit(q));
      }
      at = seg.End();
      points.push_back(unit(at));
    }
    points.push_back(unit(c.start));  // the contour closes
    contours->push_back(std::move(points));
  }
  return true;
}

}  // namespace

void SetSimpleGlyphReader(SimpleGlyphReader reader) { g_simpleGlyphReader = reader != nullptr ? reader : ReadSimpleGlyph; }

PlotTextPrimitive PlotTextFromRecord(const float anchor[2], const uint8_t record[TextRec::kSize]) {
  PlotTextPrimitive t;
  t.anchor = {anchor[0], anchor[1]};
  t.text.assign(reinterpret_cast<const char*>(record + TextRec::kText),
                strnlen(reinterpret_cast<const char*>(record + TextRec::kText), TextRec::kMaxText));
  t.size = RecF32(record, TextRec::kHeight);
  t.angle = RecF32(record, TextRec::kAngle);
  t.angle2 = RecF32(record, TextRec::kAngle2);
  t.vertical = RecI16(record, TextRec::kQuarterTurn) == 1;
  t.hAlign = RecI16(record, TextRec::kHAlign);
  t.vAlign = RecI16(record, TextRec::kVAlign);
  return t;
}

bool ReadPlotOutputFont(const char* programFolder, LOGFONT* font) {
  const std::string ini = std::string(programFolder != nullptr ? programFolder : "") + "/Attribute.ini";
  uint8_t b[kLogFontBytes];
  if (!GetPrivateProfileStruct("Font", "OutFont", b, kLogFontBytes, ini.c_str())) return false;
  LoadLogFont(b, font);
  return true;
}

bool DrawPlotText(CPlotTextSink& sink, const PlotTextSettings& settings, const PlotTextPrimitive& text) {
  if (settings.fontKind != 0) {
    DrawStrokeText(sink, settings, text);
  } else {
    DrawOutlineText(sink, settings, text);
  }
  return true;
}

void DrawStrokeText(CPlotTextSink& sink, const PlotTextSettings& settings, const PlotTextPrimitive& text) {
  const int n = static_cast<int>(text.text.size());
  int16_t bytes = 0, chars = 0;
  CountTextChars(text.text.c_str(), static_cast<int16_t>(n), nullptr, &bytes, &chars);
  const double s = text.size;
  const double a = (static_cast<double>(text.angle) + text.angle2) * kRadians;
  const Dir glyphDir = Direction(a);
  const Dir advance = text.vertical ? Direction(a - kPi / 2) : glyphDir;
  const double length = text.vertical ? s * chars : s * n * 0.5;

  FPoint origin = text.hAlign == 1 ? Along(text.anchor, advance, s / 4) : Along(text.anchor, advance, -(length - s) / 2);
  if (text.vertical) {
    origin = Along(origin, glyphDir, -(2 - text.hAlign) * s / 2);  // left
  } else {
    const Dir down = Direction(a - kPi / 2);
    origin = Along(origin, down, (2 - text.vAlign) * s / 2);
  }

  // Every glyph is read first, so that a glyph that cannot be read sends the whole
  // text to the outlines before any stroke is plotted.
  CStrokeFont fontA, fontD;
  if (ReadStrokeGlyph(&fontA, &fontD, 0, 0, settings.programFolder.c_str(), nullptr, 0, nullptr) != 0) {
    DrawOutlineText(sink, settings, text);
    return;
  }
  std::vector<StrokeGlyph> glyphs;
  bool readable = true;
  for (int16_t pos = 0; readable && pos < n;) {
    const auto lead = static_cast<uint8_t>(text.text[static_cast<size_t>(pos)]);
    int16_t glyph = -1;
    GetStrokeCharCode(text.text.c_str(), &pos, n, &glyph);
    if (glyph < 0) break;  // the end, or a lead byte without its second byte
    StrokeGlyph g;
    if (lead < 0x80) {
      g.simple = true;
      readable = g_simpleGlyphReader != nullptr && g_simpleGlyphReader(lead, &g.strokes);
    } else {
      g.wide = true;
      readable = ReadFontGlyph(fontA, fontD, glyph, settings.programFolder.c_str(), &g);
    }
    glyphs.push_back(std::move(g));
  }
  ReadStrokeGlyph(&fontA, &fontD, 2, 0, nullptr, nullptr, 0, nullptr);
  if (!readable) {
    DrawOutlineText(sink, settings, text);
    return;
  }

  for (const StrokeGlyph& g : glyphs) {
    for (const std::vector<FPoint>& stroke : g.strokes) {
      FPoint previous{};
      for (size_t k = 0; k < stroke.size(); ++k) {
        const double u = stroke[k].x * s, v = stroke[k].y * s;
        FPoint p;
        if (g.simple) {  // character units, y up, turned with the glyph
          p = {static_cast<float>(origin.x + u * glyphDir.c - v * glyphDir.s),
               static_cast<float>(origin.y + u * glyphDir.s + v * glyphDir.c)};
        } else {  // v measured downwards
          p = {static_cast<float>(origin.x + u * glyphDir.c + v * glyphDir.s),
               static_cast<float>(origin.y + u * glyphDir.s - v * glyphDir.c)};
        }
        if (k > 0) sink.PlotLine(previous, p);
        previous = p;
      }
    }
    origin = Along(origin, advance, g.simple && !text.vertical ? s / 2 : s);
  }
}

void DrawOutlineText(CPlotTextSink& sink, const PlotTextSettings& settings, const PlotTextPrimitive& text) {
  LOGFONT font;
  if (settings.haveOutFont) {
    font = settings.outFont;
  } else {
    font.lfCharSet = DEFAULT_CHARSET;  // the desktop's font: the default face
  }
  const std::string& t = text.text;
  const size_t n = t.size();
  // Characters: two bytes where the font's character set starts one.
  std::vector<std::pair<GbkChar, bool>> chars;  // code, two-byte
  for (size_t i = 0; i < n;) {
    const auto b = static_cast<uint8_t>(t[i]);
    const bool wide = font.lfCharSet == SHIFTJIS_CHARSET ? ((b >= 126 && b <= 160) || b > 223) : b >= 0x80;
    if (wide && i + 1 < n) {
      chars.push_back({static_cast<GbkChar>(b) << 8 | static_cast<uint8_t>(t[i + 1]), true});
      i += 2;
    } else {
      chars.push_back({b, false});
      i += 1;
    }
  }
  const double s = text.size;
  const double a = (text.angle2 - (text.vertical ? 90.0 : 0.0)) * kRadians;
  const Dir dir = Direction(a);
  const double length = static_cast<double>(n) * s * 0.5;
  FPoint centre = Along(text.anchor, dir, -(length - s) / 2);
  auto widthOf = [&](size_t k) { return chars[k].second || text.vertical ? s : s / 2; };

  for (size_t k = 0; k < chars.size(); ++k) {
    const GbkChar ch = chars[k].first;
    double glyphSize = s;
    if (settings.scale < 0.03f && (ch == '"' || ch == '\'' || ch == ',' || ch == '.' || ch == '`')) glyphSize = 3 * s;
    std::vector<std::vector<FPoint>> contours;
    if (ch != ' ' && OutlineContours(font, ch, &contours)) {
      for (std::vector<FPoint>& contour : contours) {
        for (FPoint& p : contour) {
          const double x = p.x * glyphSize, y = p.y * glyphSize;
          p = {static_cast<float>(centre.x + x * dir.c - y * dir.s), static_cast<float>(centre.y + x * dir.s + y * dir.c)};
        }
        sink.PlotPolyline(contour.data(), static_cast<int>(contour.size()));
      }
    }
    if (k + 1 < chars.size()) centre = Along(centre, dir, widthOf(k) / 2 + widthOf(k + 1) / 2);
  }
}
