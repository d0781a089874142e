// The document device: PDF pages through cairo, figures as vector paths; paper has no
// pixels to read back or invert.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>

#include "platform/gdi/DrawDevice.h"
#include "platform/gdi/GdiData.h"
#include "platform/gdi/PaperDevice.h"
#include "platform/gdi/RasterOps.h"

namespace {

// Builds one 8 x 8 tile that cairo repeats. The gaps take the background colour in opaque mode and
// stay fully transparent otherwise. The caller owns the returned pattern and must destroy it.
cairo_pattern_t* HatchPattern(const SGdiData& brush, COLORREF bk, bool opaque) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_surface_flush(s);
  auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  // cairo gives the stride in bytes, while data is indexed in 32-bit words.
  const int stride = cairo_image_surface_get_stride(s) / 4;
  for (int v = 0; v < 8; ++v)
    for (int u = 0; u < 8; ++u) {
      const bool on = HatchOn(brush.brush.lbHatch, u, v);
      data[v * stride + u] = on ? (0xFF000000u | ToWord(brush.brush.lbColor))
                                : opaque ? (0xFF000000u | ToWord(bk)) : 0u;
    }
  cairo_surface_mark_dirty(s);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
  cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
  // The pattern holds its own reference to the surface, so only this one is given up.
  cairo_surface_destroy(s);
  return p;
}

void SetCairoColour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// A brush as cairo's source: its hatch, or its colour.
void SetBrushSource(cairo_t* cr, const SGdiData& brush, const SPaintState& paint) {
  if (brush.brush.lbStyle == BS_HATCHED) {
    cairo_pattern_t* p = HatchPattern(brush, paint.bkColor, paint.opaque);
    cairo_set_source(cr, p);
    // cairo_set_source took a reference, so the pattern lives on as long as cr uses it.
    cairo_pattern_destroy(p);
  } else {
    SetCairoColour(cr, brush.brush.lbColor);
  }
}

}  // namespace

CDocumentDevice::CDocumentDevice(const std::string& path, double widthMm, double heightMm, int dpi)
    : m_widthMm(widthMm), m_heightMm(heightMm), m_dpi(dpi > 0 ? dpi : 300) {
  // Written as a negated test so that NaN sizes are refused too. On this return and the one below
  // m_cr stays null, which IsValid and the other methods check.
  if (!(widthMm > 0 && heightMm > 0 && widthMm < 100000 && heightMm < 100000)) return;
  // PDF sizes are in points, 72 an inch: 210 mm is about 595.3 points.
  m_surface = cairo_pdf_surface_create(path.c_str(), widthMm / 25.4 * 72, heightMm / 25.4 * 72);
  if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
    // cairo returns an error surface instead of null, and that has to be destroyed like any other.
    cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    return;
  }
  m_cr = cairo_create(m_surface);
}

// After an earlier EndDoc or Close this does nothing, because m_cr is already null.
CDocumentDevice::~CDocumentDevice() { Close(); }

int CDocumentDevice::GetDeviceCaps(int index) const { return CPaperDevice::Caps(index, m_widthMm, m_heightMm, m_dpi); }

int CPaperDevice::Caps(int index, double widthMm, double heightMm, int dpi) {
  // 210 mm at 300 dpi is 2480 pixels.
  const int w = static_cast<int>(std::lround(widthMm / 25.4 * dpi));
  const int h = static_cast<int>(std::lround(heightMm / 25.4 * dpi));
  switch (index) {
    // The size in millimetres comes straight from the paper; CommonCaps would work it back from
    // pixels already rounded.
    case HORZSIZE: return static_cast<int>(std::lround(widthMm));
    case VERTSIZE: return static_cast<int>(std::lround(heightMm));
    case BITSPIXEL: return 24;
    default: return CommonCaps(index, w, h, dpi, DT_RASPRINTER, 24);
  }
}

bool CDocumentDevice::StartPage() {
  if (!m_cr || m_pageOpen) return false;
  m_pageOpen = true;
  cairo_identity_matrix(m_cr);
  cairo_reset_clip(m_cr);
  // From here one unit is one device pixel: at 300 dpi the factor is 72 / 300 = 0.24 points.
  cairo_scale(m_cr, DevicePixelsToPoints(), DevicePixelsToPoints());
  return true;
}

bool CDocumentDevice::EndPage() {
  if (!m_cr || !m_pageOpen) return false;
  cairo_show_page(m_cr);
  m_pageOpen = false;
  ++m_pages;
  return true;
}

bool CDocumentDevice::Close() {
  if (!m_cr) return false;
  // A page still open is finished first, so its drawing is kept and counted.
  if (m_pageOpen) EndPage();
  cairo_destroy(m_cr);
  m_cr = nullptr;
  // Finishing writes out the rest of the file, so the status is read after it and before the
  // surface is destroyed; write errors show up there.
  cairo_surface_finish(m_surface);
  const bool ok = cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(m_surface);
  m_surface = nullptr;
  return ok;
}

cairo_t* CDocumentDevice::BareTarget() {
  // Outside StartPage and EndPage there is no target, so drawing calls do nothing or report
  // failure.
  if (!m_pageOpen || !m_cr) return nullptr;
  const double k = DevicePixelsToPoints();
  cairo_identity_matrix(m_cr);
  cairo_scale(m_cr, k, k);
  return m_cr;
}

void CDocumentDevice::FillRegion(const CRegionData& region, const std::shared_ptr<SGdiData>& brush,
                                 const SPaintState& paint) {
  cairo_t* cr = Target(paint.clip);
  if (!cr) return;
  cairo_save(cr);
  // All rectangles form one path and are filled once, so a hatch runs on unbroken from one to the
  // next.
  for (const RECT& r : region.Rects()) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  SetBrushSource(cr, *brush, paint);
  cairo_fill(cr);
  cairo_restore(cr);
}

void CDocumentDevice::DrawFigure(const SFigure& f, const SPaintState& paint) {
  cairo_t* cr = Target(paint.clip);
  if (!cr || paint.rop2 == R2_NOP) return;
  cairo_save(cr);
  if (f.brush) {
    size_t start = 0;
    // fill holds the polygons end to end, so start is the sum of the counts so far; the counts
    // must not add up to more than the points there are.
    for (int n : f.fillCounts) {
      std::vector<SPointD> poly(f.fill.begin() + static_cast<ptrdiff_t>(start),
                                f.fill.begin() + static_cast<ptrdiff_t>(start + static_cast<size_t>(n)));
      AddCairoPath(cr, poly, 0, true);
      start += static_cast<size_t>(n);
    }
    // The polygons share one path, so the rule also decides between them: with ALTERNATE, a
    // polygon inside another leaves a hole.
    cairo_set_fill_rule(cr, f.fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    SetBrushSource(cr, *f.brush, paint);
    cairo_fill(cr);
  }
  if (f.usePen) {
    for (const SFigure::SOutline& o : f.outlines) AddCairoPath(cr, o.points, 0.5, o.closed);
    cairo_set_line_width(cr, f.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const std::vector<int> dashes = f.thin ? DashPattern(f.penStyle) : std::vector<int>();
    std::vector<double> d(dashes.begin(), dashes.end());
    // A count of zero turns dashing off, which is what wide pens get whatever their style.
    cairo_set_dash(cr, d.data(), static_cast<int>(d.size()), 0);
    SetCairoColour(cr, f.penColour);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

COLORREF CDocumentDevice::SetPixel(int x, int y, COLORREF colour) {
  // No paint state reaches this method, so the context's clip is not applied here.
  cairo_t* cr = Target(nullptr);
  if (!cr) return CLR_INVALID;
  cairo_rectangle(cr, x, y, 1, 1);
  SetCairoColour(cr, colour);
  cairo_fill(cr);
  return colour;
}

bool CDocumentDevice::Block(const CRect& box, const BlockWord& word, const SPaintState& paint) {
  // The operation is made against white paper and the result painted as an image.
  cairo_t* cr = Target(paint.clip);
  if (!cr) return false;
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, box.Width(), box.Height());
  if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(img);
    return false;
  }
  cairo_surface_flush(img);
  auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(img));
  const int stride = cairo_image_surface_get_stride(img) / 4;
  // word gets device coordinates, while the image counts from the box's corner: with box.left 10,
  // pixel 12 goes to column 2.
  for (int py = box.top; py < box.bottom; ++py)
    for (int px = box.left; px < box.right; ++px)
      data[(py - box.top) * stride + (px - box.left)] = word(px, py, 0xFFFFFF);
  cairo_surface_mark_dirty(img);
  cairo_save(cr);
  // The source is shifted to the box's corner so that image and device pixels coincide; the filter
  // must be set after this, on the new source.
  cairo_set_source_surface(cr, img, box.left, box.top);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(img);
  return true;
}

bool CDocumentDevice::DrawText(const STextFigure& t, const SPaintState& paint) {
  cairo_t* cr = Target(paint.clip);
  if (!cr) return false;
  cairo_save(cr);
  auto fillBack = [&](const std::vector<SPointD>& pts) {
    AddCairoPath(cr, pts, 0, true);
    SetCairoColour(cr, paint.bkColor);
    cairo_fill(cr);
  };
  // The order matters: the opaque rectangle is painted before the text's clip applies, the cell
  // and the glyphs after it, with the glyphs on top.
  if (t.opaqueRect) {
    const CRect& r = *t.opaqueRect;
    fillBack({{double(r.left), double(r.top)}, {double(r.right), double(r.top)},
              {double(r.right), double(r.bottom)}, {double(r.left), double(r.bottom)}});
  }
  if (t.clipRect) {
    cairo_rectangle(cr, t.clipRect->left, t.clipRect->top, t.clipRect->Width(), t.clipRect->Height());
    cairo_clip(cr);
  }
  if (paint.opaque && t.hasText) fillBack(t.cell);
  // Must follow the background fills, which leave their own colour as the source; drawGlyphs sets
  // none itself.
  SetCairoColour(cr, paint.textColor);
  t.drawGlyphs(cr);
  cairo_restore(cr);
  return true;
}
