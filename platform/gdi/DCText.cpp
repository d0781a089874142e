// CDC text: output with alignment and background, DrawText's formatting, extents and
// metrics, all through one text layout so that measuring and drawing agree.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiData.h"
#include "platform/gdi/GlyphOutline.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/TextLayout.h"

namespace {

// The two scales go into the layout, so the lengths it gives back are in device pixels; callers
// divide by the scale to return to logical units.
std::shared_ptr<const CTextLayout> LayoutFor(const SGdiData* font, double sx, double sy, bool antialias) {
  LOGFONT lf;
  if (font) lf = font->font;
  return SharedTextLayout(lf, sx, sy, antialias);
}

}  // namespace

// Drawing and measuring both come here for the font, so a context with none selected uses the
// stock system font for both.
std::shared_ptr<SGdiData> CDC::EnsureFont() const {
  return m_state.font ? m_state.font : GetGdiData(GetStockObject(SYSTEM_FONT));
}

// Takes x, y, dx and both rectangles in logical units and works in device pixels from there on.
// The callers have already replaced x and y by the current position where TA_UPDATECP asks for it.
bool CDC::DrawTextRun(double x, double y, const char* text, int count, const int* dx, LPCRECT clipRect,
                      UINT, LPCRECT opaqueRect) {
  if (!m_device) return false;
  auto layout = LayoutFor(EnsureFont().get(), ScaleX(), ScaleY(), m_device->SmoothText());
  // Without a usable face no text is drawn, but an opaque rectangle (FillSolidRect's
  // fill) still is.
  const bool shaped = layout->Valid();
  if (!shaped && !opaqueRect) return false;
  const auto chars = layout->Shape(text, count);
  // Advances: the caller's (logical, per byte) or the font's.
  std::vector<double> advances;
  for (const auto& c : chars) {
    // dx has one entry for each byte, so a double-byte character takes the sum of its two: entries
    // 6 and 6 at a scale of 2 advance 24 pixels. The scale's sign is dropped because a mirrored
    // axis must not give negative advances.
    if (dx) {
      double a = 0;
      for (int b = 0; b < c.bytes; ++b) a += dx[c.firstByte + b];
      advances.push_back(a * std::fabs(ScaleX()));
    } else {
      advances.push_back(c.advance);
    }
  }
  double width = 0;
  for (double a : advances) width += a;

  const double angle = layout->Angle();
  // Device y grows downwards, hence the minus sign for an angle counted counter-clockwise. At 90
  // degrees u is (0, -1) and v is (1, 0): the text runs up the page and "down from the baseline"
  // points right.
  const double ux = std::cos(angle), uy = -std::sin(angle);  // along the baseline
  const double vx = -uy, vy = ux;                             // down from the baseline
  const UINT align = m_state.textAlign;
  SPointD origin = ToDevice(x, y);
  double along = 0, down = 0;
  // TA_CENTER contains the TA_RIGHT bit, so it must be compared whole and tested first; otherwise
  // centred text would be taken for right-aligned. A width of 50 starts 25 pixels back when
  // centred and 50 when right-aligned.
  if ((align & TA_CENTER) == TA_CENTER) along = -width / 2;
  else if (align & TA_RIGHT) along = -width;
  // TA_BASELINE likewise contains the TA_BOTTOM bit. TA_TOP is zero and falls to the last branch,
  // which puts the baseline one ascent below the given point.
  if ((align & TA_BASELINE) == TA_BASELINE) down = 0;
  else if (align & TA_BOTTOM) down = -layout->Descent();
  else down = layout->Ascent();
  const SPointD base{origin.x + ux * along + vx * down, origin.y + uy * along + vy * down};
  if (align & TA_UPDATECP) {
    // The current position moves to the end of the text (it stays for centred text).
    if ((align & TA_CENTER) != TA_CENTER) {
      // The width is in device pixels and the position in logical units, so it is divided by the
      // scale: 30 pixels at a scale of 2 move x by 15. This happens whether or not the device then
      // manages to draw.
      const double move = (align & TA_RIGHT) ? -width : width;
      m_state.position.x += static_cast<LONG>(std::lround(move / ScaleX() * ux));
      m_state.position.y += static_cast<LONG>(std::lround(move / ScaleY() * uy));
    }
  }

  // The text cell, for an opaque background.
  const double top = layout->Ascent(), bottom = layout->Descent();
  // The corners go round the cell in order, so that joining them as a closed path gives a
  // rectangle turned with the text.
  std::vector<SPointD> cell{{base.x - vx * top, base.y - vy * top},
                            {base.x - vx * top + ux * width, base.y - vy * top + uy * width},
                            {base.x + vx * bottom + ux * width, base.y + vy * bottom + uy * width},
                            {base.x + vx * bottom, base.y + vy * bottom}};
  CRect clip;
  if (clipRect) {
    // A negative scale swaps the edges in the conversion, so the rectangle is normalised
    // afterwards, not before.
    clip = CRect(clipRect);
    LPtoDP(&clip);
    clip.NormalizeRect();
  }
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_scaled_font_t*> fonts;
  double pen = 0;
  // advances has one entry for each element of chars, so both share the index. The pen stays a
  // double, so fractions of a pixel are not rounded away glyph by glyph.
  for (size_t i = 0; i < chars.size(); ++i) {
    glyphs.push_back({chars[i].glyph, base.x + ux * pen, base.y + uy * pen});
    fonts.push_back(layout->DrawFont(chars[i].font));
    pen += advances[i];
  }
  // Captures locals of DrawTextRun by reference, so it may run only while that call lasts. The
  // colour is whatever source the device has set on cr beforehand.
  auto drawGlyphs = [&](cairo_t* cr) {
    // cairo shows glyphs with one font at a time, so neighbours sharing a font go out as one run
    // and a change of font starts the next.
    for (size_t i = 0; i < glyphs.size();) {
      size_t j = i;
      while (j < glyphs.size() && fonts[j] == fonts[i]) ++j;
      cairo_set_scaled_font(cr, fonts[i]);
      cairo_show_glyphs(cr, glyphs.data() + i, static_cast<int>(j - i));
      i = j;
    }
    const LOGFONT& lf = layout->Font();
    // A sixteenth of the em, but at least one pixel: an em of 32 gives 2, an em of 10 still gives
    // 1.
    const double thickness = std::max(1.0, std::round(layout->Em() / 16.0));
    // The bar is built from the u and v directions instead of an upright rectangle, so it turns
    // with the text.
    auto bar = [&](double offset) {
      const SPointD a{base.x + vx * offset, base.y + vy * offset};
      cairo_move_to(cr, a.x, a.y);
      cairo_line_to(cr, a.x + ux * width, a.y + uy * width);
      cairo_line_to(cr, a.x + ux * width + vx * thickness, a.y + uy * width + vy * thickness);
      cairo_line_to(cr, a.x + vx * thickness, a.y + vy * thickness);
      cairo_close_path(cr);
      cairo_fill(cr);
    };
    // Offsets count downwards from the baseline. A descent of 8 and a thickness of 2 put the
    // underline's upper edge at 3; the strike-out's negative offset lies above the baseline.
    if (lf.lfUnderline) bar(std::max(1.0, layout->Descent() / 2.0 - thickness / 2));
    if (lf.lfStrikeOut) bar(-layout->Ascent() / 3.0);
  };

  STextFigure figure;
  figure.cell = std::move(cell);
  // An empty run must not paint a background cell.
  figure.hasText = !chars.empty();
  CRect opaque;
  if (opaqueRect) {
    opaque = CRect(opaqueRect);
    LPtoDP(&opaque);
    opaque.NormalizeRect();
    // The figure points at locals here and for the clip, so a device has to use both during its
    // DrawText and must not keep the pointers.
    figure.opaqueRect = &opaque;
  }
  if (clipRect) figure.clipRect = &clip;
  figure.em = layout->Em();
  figure.drawGlyphs = drawGlyphs;
  // Without a usable face the opaque rectangle is still painted, yet the call succeeds only if
  // there was no text to show.
  return m_device->DrawText(figure, Paint()) && (shaped || count == 0);
}

BOOL CDC::TextOut(int x, int y, const char* text, int count) {
  if (!text || count < 0) return FALSE;
  // The call is noted with the coordinates as given, before the current position replaces them.
  // When Note answers false nothing is drawn, and having a device counts as success.
  if (!Note("TextOut", {x, y}, text, count)) return m_device != nullptr;
  if (m_state.textAlign & TA_UPDATECP) {
    x = m_state.position.x;
    y = m_state.position.y;
  }
  return DrawTextRun(x, y, text, count, nullptr, nullptr, 0, nullptr) ? TRUE : FALSE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const char* text, UINT count, const int* dx) {
  // Null text is allowed with a count of zero, which lets a caller fill just the rectangle; an
  // empty string then stands in for it below.
  if (count > 0 && !text) return FALSE;
  std::vector<long long> args{x, y, options};
  if (rect) args.insert(args.end(), {rect->left, rect->top, rect->right, rect->bottom});
  if (!Note("ExtTextOut", std::move(args), text, static_cast<int>(count))) return m_device != nullptr;
  if (m_state.textAlign & TA_UPDATECP) {
    x = m_state.position.x;
    y = m_state.position.y;
  }
  // One rectangle serves as clip, as background or as both, depending on the options; with neither
  // flag it has no effect on the drawing.
  return DrawTextRun(x, y, text ? text : "", static_cast<int>(count), dx,
                     (options & ETO_CLIPPED) ? rect : nullptr, options,
                     (options & ETO_OPAQUE) ? rect : nullptr)
             ? TRUE
             : FALSE;
}

CSize CDC::GetTextExtent(const char* text, int count) const {
  auto layout = LayoutFor(EnsureFont().get(), ScaleX(), ScaleY(), false);
  // Empty text has no width but keeps the line height, so blank lines still take up room in a
  // caller's layout.
  if (!layout->Valid() || !text || count <= 0) {
    const int h = layout->Valid() ? layout->Height() : 0;
    return CSize(0, static_cast<int>(std::lround(h / std::fabs(ScaleY()))));
  }
  const int w = layout->Width(layout->Shape(text, count));
  // Device pixels go back to logical units, rounding halves away from zero: 45 pixels at a scale
  // of 2 give 23.
  return CSize(static_cast<int>(std::lround(w / std::fabs(ScaleX()))),
               static_cast<int>(std::lround(layout->Height() / std::fabs(ScaleY()))));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
  if (!tm) return FALSE;
  auto font = EnsureFont();
  auto layout = LayoutFor(font.get(), ScaleX(), ScaleY(), false);
  if (!layout->Valid()) return FALSE;
  const double sx = std::fabs(ScaleX()), sy = std::fabs(ScaleY());
  auto ly = [&](int v) { return static_cast<LONG>(std::lround(v / sy)); };
  auto lx = [&](int v) { return static_cast<LONG>(std::lround(v / sx)); };
  *tm = TEXTMETRIC{};
  tm->tmAscent = ly(layout->Ascent());
  tm->tmDescent = ly(layout->Descent());
  // The height is the sum of the rounded parts, so ascent and descent add up to it exactly. With
  // 13 and 5 pixels at a scale of 2 it is 7 + 3 = 10, where rounding the sum would give 9.
  tm->tmHeight = tm->tmAscent + tm->tmDescent;
  tm->tmInternalLeading = std::max<LONG>(0, tm->tmHeight - ly(layout->Em()));
  tm->tmExternalLeading = ly(layout->ExternalLeading());
  tm->tmAveCharWidth = lx(layout->AverageWidth());
  tm->tmMaxCharWidth = lx(layout->MaxWidth());
  const LOGFONT& lf = font->font;
  tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = GetDeviceCaps(LOGPIXELSX);
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = lf.lfItalic;
  tm->tmUnderlined = lf.lfUnderline;
  tm->tmStruckOut = lf.lfStrikeOut;
  // Outline faces of variable pitch (the pitch bit set means variable).
  tm->tmPitchAndFamily = static_cast<BYTE>(0x06 | ((lf.lfPitchAndFamily & 3) == FIXED_PITCH ? 0 : 1) |
                                           (lf.lfPitchAndFamily & 0xF0));
  tm->tmCharSet = lf.lfCharSet;
  return TRUE;
}

// ---- DrawText

namespace {

struct Line {
  std::string text;
};

// The text as lines: prefix marks removed, tabs expanded, broken at words to fit.
std::vector<std::string> SplitLines(const CDC& dc, const std::string& text, UINT format, int width) {
  std::string clean;
  // Testing single bytes is enough here: the second byte of a GBK character is 0x40 or higher, so
  // it cannot be mistaken for an ampersand, tab, line end or space.
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A doubled mark stands for one ampersand and a single one disappears: "&File && Co" becomes
    // "File & Co".
    if (!(format & DT_NOPREFIX) && c == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        clean += '&';
        ++i;
      }
      continue;
    }
    if (c == '\t' && (format & DT_EXPANDTABS)) {
      clean.append(8 - (clean.size() % 8), ' ');
      continue;
    }
    clean += c;
  }
  std::vector<std::string> paragraphs;
  if (format & DT_SINGLELINE) {
    paragraphs.push_back(clean);
  } else {
    std::string cur;
    for (size_t i = 0; i < clean.size(); ++i) {
      // Dropping the carriage return makes CR LF and a bare LF end a line alike.
      if (clean[i] == '\r') continue;
      if (clean[i] == '\n') {
        paragraphs.push_back(cur);
        cur.clear();
        continue;
      }
      cur += clean[i];
    }
    // Pushed even when empty, so empty text counts as one line and "a\n" as two.
    paragraphs.push_back(cur);
  }
  if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) return paragraphs;
  std::vector<std::string> lines;
  for (const std::string& p : paragraphs) {
    // Break points: after a space or after a double-byte character.
    std::string line;
    size_t i = 0;
    const auto* u = reinterpret_cast<const unsigned char*>(p.data());
    while (i < p.size()) {
      size_t j = i;
      if (u[i] == ' ') {
        ++j;
      } else if (u[i] >= 0x81) {
        j += static_cast<size_t>(GbkCharBytes(u + i, static_cast<int>(p.size() - i)));
      } else {
        while (j < p.size() && u[j] != ' ' && u[j] < 0x81) ++j;
      }
      const std::string word = p.substr(i, j - i);
      const std::string trial = line + word;
      // A space never forces a break; it hangs past the edge and is trimmed later. A word too wide
      // for an empty line is kept whole. At 10 units a character and a width of 60, "abc def"
      // measures 70 and splits into "abc" and "def".
      if (!line.empty() && word != " " && dc.GetTextExtent(trial.c_str(), static_cast<int>(trial.size())).cx > width) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        line = word;
      } else {
        line = trial;
      }
      i = j;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

int CDC::DrawText(const char* text, int count, LPRECT rect, UINT format) {
  if (!text || !rect) return 0;
  if (count < 0) count = static_cast<int>(std::strlen(text));
  const std::string s(text, static_cast<size_t>(count));
  // The answer is kept instead of returned at once, because DT_CALCRECT and the returned height
  // are needed even when nothing is drawn.
  const bool draws = Note("DrawText", {rect->left, rect->top, rect->right, rect->bottom, format}, text, count);
  TEXTMETRIC tm;
  if (!GetTextMetrics(&tm)) return 0;
  const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  // With a negative scale logical y grows upwards, so moving down the page means subtracting:
  // three lines of 20 from a top of 0 end at -60.
  const int down = ScaleY() < 0 ? -1 : 1;
  const int rectWidth = std::abs(rect->right - rect->left);
  const auto lines = SplitLines(*this, s, format, rectWidth);
  const int total = lineHeight * static_cast<int>(lines.size());
  int widest = 0;
  for (const auto& l : lines) widest = std::max(widest, static_cast<int>(GetTextExtent(l.c_str(), static_cast<int>(l.size())).cx));
  if (format & DT_CALCRECT) {
    // Wrapped text keeps the caller's width unless one unbreakable word is wider; a mirrored
    // rectangle grows to the left.
    if (!(format & DT_WORDBREAK) || widest > rectWidth) rect->right = rect->left + (rect->right < rect->left ? -widest : widest);
    rect->bottom = rect->top + down * total;
    return total;
  }
  if (!draws) return total;
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    const int space = std::abs(rect->bottom - rect->top);
    // In a space of 100 a line of 20 starts 40 below the top when centred and 80 below it when set
    // at the bottom.
    if (format & DT_VCENTER) y = rect->top + down * (space - lineHeight) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - down * lineHeight;
  }
  const UINT savedAlign = m_state.textAlign;
  // x and y are worked out as the top left corner, so DrawTextRun must not align again. This also
  // clears TA_UPDATECP, which keeps the current position still. The caller's alignment is put back
  // after the loop.
  m_state.textAlign = TA_LEFT | TA_TOP;
  for (const auto& l : lines) {
    const int w = GetTextExtent(l.c_str(), static_cast<int>(l.size())).cx;
    int x = rect->left;
    if (format & DT_CENTER) x = (rect->left + rect->right - w) / 2;
    else if (format & DT_RIGHT) x = rect->right - w;
    DrawTextRun(x, y, l.c_str(), static_cast<int>(l.size()), nullptr, (format & DT_NOCLIP) ? nullptr : rect, 0,
                nullptr);
    y += down * lineHeight;
  }
  m_state.textAlign = savedAlign;
  return total;
}

DWORD CDC::GetGlyphOutline(UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                           const MAT2* matrix) const {
  auto font = EnsureFont();
  LOGFONT lf;
  if (font) lf = font->font;
  // The font is realised in device units, as text is drawn; a non-zero height never
  // rounds to 0, which would ask for the default height.
  auto toDevice = [](LONG v, double scale) {
    if (v == 0) return v;
    LONG d = static_cast<LONG>(std::lround(v * std::fabs(scale)));
    // Keeps the sign, since a negative LOGFONT height means character height and a positive one
    // cell height. A height of -1 at a scale of 0.25 rounds to 0 and becomes -1 again.
    return d != 0 ? d : (v < 0 ? -1 : 1);
  };
  lf.lfHeight = toDevice(lf.lfHeight, ScaleY());
  lf.lfWidth = toDevice(lf.lfWidth, ScaleX());
  return GetGlyphOutlineOfFont(lf, ch, format, metrics, size, buffer, matrix);
}
