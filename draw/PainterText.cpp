// Texts drawn character by character in a font of the view's scale: ordinary glyphs,
// or glyph outlines drawn as lines; a text too small to read is a dot.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ElementGeom.h"
#include "base/GeomKernel.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "draw/DeviceMarks.h"
#include "draw/DevicePainter.h"
#include "draw/PainterScopes.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GlyphOutline.h"

namespace {
// Draws a text record at a point, either as glyphs or as outlines stroked with lines, and records
// it as one primitive. DrawText picks the route: the line hook, the outline route, or plain
// glyphs; the last two meet in DrawTextChars, told apart by its outlines flag. There the height
// becomes device units through division by m_scale, a font is fitted to the character cells, and
// the characters are set one after another, rotated about the anchor. DrawGlyphOutline works from
// the font selected in the device context at that moment, so it must run before the old font is
// put back.
constexpr float kDotHeight = 6.0f;  // device units: a text this high or lower is a dot

// Copying the bytes lets a field sit at any alignment in the record. There is no bounds check
// here: the record must reach to offset plus the size of T.
template <typename T>
T Field(const uint8_t* record, size_t offset) {
  T value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

// The font of texts: the system font's defaults at the text's device height.
LOGFONT TextFont(float height, float scale, float angle) {
  LOGFONT lf;
  lf.lfWeight = FW_NORMAL;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = VARIABLE_PITCH;
  std::memcpy(lf.lfFaceName, "\xCB\xCE\xCC\xE5", 5);  // the song face, in GBK
  // Height in device units, cut to a whole number: height 12.7 at scale 0.1 gives 127 and so
  // lfHeight -127. A negative lfHeight asks GDI for the character height rather than the cell
  // height, and the clamp keeps the cast to LONG in range.
  const double h = std::trunc(static_cast<double>(height) / scale);
  lf.lfHeight = -static_cast<LONG>(std::clamp(h, -1.0e6, 1.0e6));
  // GDI counts escapement in tenths of a degree. The angle is cut to whole degrees before the
  // multiplication, so 45.7 becomes 450, not 457.
  lf.lfEscapement = static_cast<LONG>(std::clamp(std::trunc(static_cast<double>(angle)), -1.0e6, 1.0e6)) * 10;
  return lf;
}

// A number text (digits, blanks, signs and at least one point) is a length in
// centimetres: it is shown in the display unit, its leading sign kept in front.
void FormatNumberText(char* text, size_t room) {
  const size_t n = std::strlen(text);
  if (n < 2 || std::strchr(text, '.') == nullptr) return;
  for (size_t i = 0; i < n; ++i)
    if (std::strchr("0123456789 +-.", text[i]) == nullptr) return;
  float value = 0;
  // Passing the character test is not enough: "+." holds no number, and such a text stays as it
  // was.
  if (std::sscanf(text, "%f", &value) != 1) return;
  const char sign[2] = {(text[0] == '+' || text[0] == '-') ? text[0] : '\0', '\0'};
  // The sign is taken off before formatting and put back as text: "-12.5" is formatted as 12.5 and
  // gets its "-" in front again, and a leading "+" survives the same way.
  value = std::fabs(value);
  char formatted[kLengthTextSize] = {};
  g_unitSetting.FormatDisplayLength(&value, formatted);
  std::snprintf(text, room, "%s%s", sign, formatted);
}
}  // namespace

int16_t CDevicePainter::DrawText(const float* point, const uint8_t* record) {
  FlushChains();
  if (m_lineHook != 0) {
    DrawTextHook(point, record);
    return kClassInside;
  }
  if (m_windowsFontText != 0) {
    // DrawTextChars sets the background mode only for plain glyphs, so the outline route needs it
    // set and restored here.
    const int oldMode = m_dc != nullptr ? m_dc->SetBkMode(TRANSPARENT) : 0;
    const int16_t result = DrawTextWithWindowsFont(point, record);
    if (m_dc != nullptr) m_dc->SetBkMode(oldMode);
    return result;
  }
  return DrawTextChars(point, record, false);
}

int16_t CDevicePainter::DrawTextWithWindowsFont(const float* point, const uint8_t* record) {
  return DrawTextChars(point, record, true);
}

// Both text routes share this placement. With outlines set, the text colour and background mode of
// the device context are left alone and the characters go through DrawGlyphOutline instead of
// TextOut. In hit-test mode the same cells are computed and classified, but no character is drawn.
int16_t CDevicePainter::DrawTextChars(const float* point, const uint8_t* record, bool outlines) {
  FlushChains();
  // Counts this call as one nesting level, so that a text drawn inside another primitive routine
  // is not recorded a second time by the Outermost tests below.
  CPrimitiveScope scope(*this);
  const float ax = point[0], ay = point[1];
  const bool vertical = Field<int16_t>(record, TextRec::kQuarterTurn) != 0;
  const int16_t hAlign = Field<int16_t>(record, TextRec::kHAlign);
  const int16_t vAlign = Field<int16_t>(record, TextRec::kVAlign);
  const float angle = Field<float>(record, TextRec::kAngle) + Field<float>(record, TextRec::kAngle2);
  const float h = Field<float>(record, TextRec::kHeight);
  // Infinite or NaN values would spoil the size comparison below and the casts to device integers,
  // so such a record is dropped before anything is drawn or recorded.
  if (!std::isfinite(h) || !std::isfinite(angle) || !std::isfinite(ax) || !std::isfinite(ay)) return kClassOutside;

  // At scale 0.5 a height of 3 is exactly 6 device units and still becomes a dot; 3.5 is 7 units
  // and is drawn as text.
  if (h / m_scale <= kDotHeight) {
    // The mark kind and line style are members of the painter, so they are changed for this one
    // call only and must be put back before leaving.
    const int16_t savedMark = m_markKindValue, savedStyle = m_lineStyle;
    m_markKindValue = 1;
    m_lineStyle = 0;
    const int16_t dot = DrawSymbolMark(point, nullptr);
    m_markKindValue = savedMark;
    m_lineStyle = savedStyle;
    // The record is kept as a text, not as a dot, although only the dot was drawn.
    if (scope.Outermost()) RecordPrimitive(kGeomText, point, record);
    return outlines ? kClassInside : dot;
  }

  // The record's text field has room for 256 bytes; a text that fills it without a
  // terminator ends there.
  char text[TextRec::kTextRoom + kLengthTextSize] = {};
  std::memcpy(text, record + TextRec::kText, strnlen(reinterpret_cast<const char*>(record + TextRec::kText), TextRec::kTextRoom));
  // The buffer is longer than the record's text field because a formatted length can be longer
  // than the number it replaces.
  FormatNumberText(text, sizeof text);
  const int n = static_cast<int>(std::strlen(text));

  CDC* dc = m_dc;
  const COLORREF colour = CurrentRgb();
  const COLORREF back = g_elementFilter.GetBackColor();
  COLORREF oldColour = 0;
  int oldMode = 0;
  if (!outlines && dc != nullptr) {
    oldMode = dc->SetBkMode(TRANSPARENT);
    oldColour = dc->SetTextColor(colour);
  }
  if (!outlines && colour == back) {
    // Drawn in the background colour a text would leave holes in what it covers:
    // its area is repainted instead.
    if (m_hitTestMode <= 0) {
      // The upper left corner in drawing units is xmin with ymax, since y grows upwards there and
      // downwards on the device. The extra 1 on the far edges takes in the last row and column of
      // pixels.
      CBoundBox box;
      CalcElementBounds(kGeomText, point, record, &box);
      int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      Convert(1, &box.xmin, &box.ymax, &x1, &y1);
      Convert(1, &box.xmax, &box.ymin, &x2, &y2);
      const int rect[4] = {x1, y1, x2 + 1, y2 + 1};
      InvalidateDeviceRect(rect);
    }
    if (dc != nullptr) {
      dc->SetTextColor(oldColour);
      dc->SetBkMode(oldMode);
    }
    if (scope.Outermost()) RecordPrimitive(kGeomText, point, record);
    return kClassInside;
  }

  LOGFONT lf = TextFont(h, m_scale, angle);
  // These fonts, and mono below, must outlive their selection: the old font is selected again at
  // the end of the method, before their destructors run.
  CFont font, narrow;
  CFont* oldFont = nullptr;
  // oldFont stays null when there is no device context or no font could be made; measuring,
  // fitting and restoring all depend on it.
  if (dc != nullptr && font.CreateFontIndirect(&lf)) oldFont = dc->SelectObject(&font);
  // Characters stand in cells half a height wide (a whole height for a double-byte
  // one). The face's own widths vary: each glyph is centred in its cell, and a face
  // whose widest glyph of the text would not fit is narrowed until it does, so that
  // the letters stand evenly and never on one another.
  const float cellPixels = h / 2 / m_scale;
  auto advance = [&](const char* at, int bytes) {
    return oldFont != nullptr ? static_cast<float>(dc->GetTextExtent(at, bytes).cx) : 0.0f;
  };
  CFont mono;
  if (oldFont != nullptr) {
    auto widest = [&] {
      float w = 0;
      for (int i = 0; i < n; ++i)
        if (static_cast<uint8_t>(text[i]) < 129) w = std::max(w, advance(text + i, 1));
      return w;
    };
    const float room = cellPixels;
    float wide = widest();
    if (wide > room) {
      // A face of even widths first: the song face's letters are half its height.
      LOGFONT even = lf;
      std::memcpy(even.lfFaceName, "Monospace", 10);
      even.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      if (mono.CreateFontIndirect(&even)) {
        dc->SelectObject(&mono);
        // The narrowing below must start from the face now selected, so lf follows the switch. If
        // the even face cannot be created, both lf and the selection stay with the first one.
        lf = even;
        wide = widest();
      }
    }
    const float x = advance("x", 1);
    if (wide > room && x > 0) {
      // Scales the width of "x" by the ratio of room to widest glyph: x 12, room 10 and widest 20
      // give 6. The lower limit of 1 matters because GDI takes a width of 0 as a request for its
      // default width.
      lf.lfWidth = std::max<LONG>(1, static_cast<LONG>(x * room / wide));
      if (narrow.CreateFontIndirect(&lf)) dc->SelectObject(&narrow);
    }
  }

  // x and y are the upper left corner of the first cell before rotation. Alignment 1 starts at the
  // anchor, 2 centres and 3 ends there: six single-byte characters of height 2 are 6 wide, so
  // hAlign 2 starts 3 to the left. In vertical text the characters stack downwards, and n counts
  // in the y offset instead.
  float x = vertical ? ax + (1 - hAlign) * h / 4 : ax + (1 - hAlign) * static_cast<float>(n) * h / 4;
  float y = vertical ? ay - (1 - vAlign) * static_cast<float>(n) * h / 2 : ay - (1 - vAlign) * h / 2;
  const FPoint anchor{ax, ay};
  CPartTally tally(m_hitTestMode);
  for (int i = 0; i < n;) {
    const auto lead = static_cast<uint8_t>(text[i]);
    int bytes = 1;
    if (outlines) {
      // In Shift-JIS the bytes 161 to 223 are single-byte katakana, so they must not swallow the
      // byte after them.
      const bool wide = lf.lfCharSet == SHIFTJIS_CHARSET ? ((lead >= 126 && lead <= 160) || lead > 223) : lead >= 0x80;
      if (wide) bytes = 2;
    } else if (lead >= 129) {
      bytes = 2;
    }
    // A lead byte at the very end of the text has no partner; it is taken alone so that nothing
    // past the text is read.
    if (i + bytes > n) bytes = n - i;
    FPoint ref, corners[4];
    // Half of the free width, turned back from device into drawing units: a cell of 10 pixels, a
    // glyph of 6 and a scale of 0.1 shift it by 0.2. A glyph wider than its cell is not shifted.
    const float shift = std::max(0.0f, (cellPixels * static_cast<float>(bytes) - advance(text + i, bytes)) / 2 * m_scale);
    RotatePoint(anchor, angle, FPoint{x + shift, y}, &ref);
    // The tested cell is a full height wide even for a single-byte character, which advances by
    // only half of that. The box around its four rotated corners is what gets classified.
    const FPoint cell[4] = {{x, y}, {x + h, y}, {x + h, y - h}, {x, y - h}};
    float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
    for (int k = 0; k < 4; ++k) {
      RotatePoint(anchor, angle, cell[k], &corners[k]);
      box[0] = std::min(box[0], corners[k].x);
      box[1] = std::min(box[1], corners[k].y);
      box[2] = std::max(box[2], corners[k].x);
      box[3] = std::max(box[3], corners[k].y);
    }
    const int16_t cls = ClassifyBox(box);
    if (m_hitTestMode <= 0 && cls != kClassOutside && dc != nullptr) {
      int32_t dx = 0, dy = 0;
      Convert(1, &ref.x, &ref.y, &dx, &dy);
      if (outlines) {
        // A two-byte character is passed as one code with the lead byte high: 0xCB and 0xCE make
        // 0xCBCE.
        const UINT ch = bytes == 2 ? (static_cast<UINT>(lead) << 8) | static_cast<uint8_t>(text[i + 1]) : lead;
        DrawGlyphOutline(dc, dx, dy, ch);
      } else {
        dc->TextOut(dx, dy, text + i, bytes);
      }
    }
    if (tally.Add(cls)) break;
    if (vertical) {
      y -= h;
    } else {
      x += h / 2 * static_cast<float>(bytes);
    }
    i += bytes;
  }
  if (dc != nullptr) {
    if (oldFont != nullptr) dc->SelectObject(oldFont);
    if (!outlines) {
      dc->SetTextColor(oldColour);
      dc->SetBkMode(oldMode);
    }
  }
  if (scope.Outermost()) RecordPrimitive(kGeomText, point, record);
  return kClassInside;
}

// Fetches the outline of one character, flattens it to line segments and draws them with the upper
// left of the character at x, y. It returns false without drawing when the outline cannot be had;
// a blank character has size 0, yields no segments and returns true.
bool CDevicePainter::DrawGlyphOutline(CDC* dc, int x, int y, UINT ch) {
  FlushChains();
  if (dc == nullptr) return false;
  MAT2 identity{};
  identity.eM11.value = 1;
  identity.eM22.value = 1;
  GLYPHMETRICS metrics;
  // The first call, with no buffer, only asks for the size; the second one fills the buffer.
  const DWORD size = dc->GetGlyphOutline(ch, GGO_NATIVE, &metrics, 0, nullptr, &identity);
  if (size == GDI_ERROR) return false;
  std::vector<uint8_t> buffer(size);
  if (size > 0 && dc->GetGlyphOutline(ch, GGO_NATIVE, &metrics, size, buffer.data(), &identity) == GDI_ERROR)
    return false;

  struct IPoint {
    int x, y;
  };
  std::vector<std::pair<IPoint, IPoint>> segments;
  auto toward = [&](IPoint& from, IPoint to) {
    segments.push_back({from, to});
    from = to;
  };
  size_t at = 0;
  while (at + sizeof(TTPOLYGONHEADER) <= buffer.size()) {
    TTPOLYGONHEADER header;
    std::memcpy(&header, buffer.data() + at, sizeof header);
    // Each contour states its own length in cb. A length shorter than the header would stall the
    // loop, and one beyond the buffer would read past its end.
    if (header.cb < sizeof header || header.cb > buffer.size() - at) break;
    const size_t end = at + header.cb;
    // Only the whole part of each fixed-point coordinate is used, so the outline lies on whole
    // pixels.
    const IPoint start{header.pfxStart.x.value, header.pfxStart.y.value};
    IPoint cur = start;
    size_t pos = at + sizeof header;
    while (pos + 4 <= end) {
      WORD type = 0, count = 0;
      std::memcpy(&type, buffer.data() + pos, 2);
      std::memcpy(&count, buffer.data() + pos + 2, 2);
      pos += 4;
      if (pos + size_t{count} * sizeof(POINTFX) > end) break;
      std::vector<IPoint> p(count);
      for (WORD k = 0; k < count; ++k) {
        POINTFX fx;
        std::memcpy(&fx, buffer.data() + pos + k * sizeof(POINTFX), sizeof fx);
        p[k] = {fx.x.value, fx.y.value};
      }
      pos += size_t{count} * sizeof(POINTFX);
      if (type == TT_PRIM_QSPLINE && count >= 2) {
        for (int k = 0; k + 1 < count; ++k) {
          const IPoint c = p[static_cast<size_t>(k)];
          const IPoint next = p[static_cast<size_t>(k) + 1];
          // A spline record holds control points followed by one end point; between two controls
          // the curve passes through their midpoint. From (0,0) with points (0,10), (10,20),
          // (20,20), the first curve ends at (5,15) and the second at (20,20).
          const double ex = k + 2 == count ? next.x : (c.x + next.x) / 2.0;
          const double ey = k + 2 == count ? next.y : (c.y + next.y) / 2.0;
          // toward moves cur with every step, so the start of the curve has to be kept apart.
          const IPoint p0 = cur;
          for (int step = 1; step <= 5; ++step) {
            const double t = step * 0.2;
            const double u = 1 - t;
            toward(cur, IPoint{static_cast<int>(u * u * p0.x + 2 * t * u * c.x + t * t * ex),
                               static_cast<int>(u * u * p0.y + 2 * t * u * c.y + t * t * ey)});
          }
        }
      } else {
        for (const IPoint& q : p) toward(cur, q);
      }
    }
    // A contour's data does not repeat its start point, so the closing line is added here.
    toward(cur, start);
    at = end;
  }

  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  LOGFONT lf;
  if (CFont* font = dc->GetCurrentFont()) font->GetLogFont(&lf);
  const double escapement = lf.lfEscapement / 10.0 * M_PI / 180.0;
  // Outline points are measured from the baseline, while x, y is the top of the character. The
  // origin therefore moves down by the ascent along the turned text: at 0 degrees by the ascent in
  // y, at 90 degrees by the ascent in x.
  const int ox = x + static_cast<int>(tm.tmAscent * std::sin(escapement));
  const int oy = y + static_cast<int>(tm.tmAscent * std::cos(escapement));
  const COLORREF colour = CurrentRgb();
  // Glyph y grows upwards and device y downwards, hence the subtraction.
  for (const auto& [a, b] : segments)
    DrawDeviceLine(*this, ox + a.x, oy - a.y, ox + b.x, oy - b.y, 1, 0, colour, m_ownColour);
  return true;
}
