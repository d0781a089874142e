// CDC figures: lines, polygons, rectangles, ellipses, arcs, pixels, rectangles and
// regions filled with brushes, on the raster device (coverage masks combined with the
// raster operation pixel by pixel) and the document device (cairo paths).
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiData.h"
#include "platform/gdi/RasterOps.h"

namespace {


cairo_pattern_t* HatchPattern(const SGdiData& brush, COLORREF bk, bool opaque) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_surface_flush(s);
  auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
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
  cairo_surface_destroy(s);
  return p;
}

void SetCairoColour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void AddPath(cairo_t* cr, const std::vector<SPointD>& pts, double shift, bool close) {
  if (pts.empty()) return;
  cairo_move_to(cr, pts[0].x + shift, pts[0].y + shift);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x + shift, pts[i].y + shift);
  if (close) cairo_close_path(cr);
}

}  // namespace

// The colour a brush gives device pixel (x, y); false where a hatch gap drawn
// TRANSPARENT leaves the pixel alone.
struct SBrushSource {
  const SGdiData* brush = nullptr;
  COLORREF bk = 0, text = 0;
  bool opaque = true;
  CPoint org;
  bool At(int x, int y, uint32_t& word) const {
    switch (brush->brush.lbStyle) {
      case BS_SOLID: word = ToWord(brush->brush.lbColor); return true;
      case BS_HATCHED:
        if (HatchOn(brush->brush.lbHatch, Mod(x - org.x, 8), Mod(y - org.y, 8))) {
          word = ToWord(brush->brush.lbColor);
          return true;
        }
        word = ToWord(bk);
        return opaque;
      case BS_PATTERN: {
        const SBitmapData& p = *brush->pattern;
        const uint32_t w = p.Row(Mod(y - org.y, p.height))[Mod(x - org.x, p.width)] & 0xFFFFFF;
        word = p.bitsPixel == 1 ? ToWord(w ? bk : text) : w;
        return true;
      }
      default: return false;
    }
  }
};

void CDC::CombineMask(const SMask& mask, const std::shared_ptr<SGdiData>& brush, COLORREF penColour, int rop2) {
  SBitmapData* px = m_device ? m_device->Pixels() : nullptr;
  if (!px || !px->Valid() || mask.box.IsRectEmpty() || rop2 == R2_NOP) return;
  SBrushSource source{brush.get(), m_state.bkColor, m_state.textColor, m_state.bkMode == OPAQUE, m_state.brushOrg};
  if (brush && brush->brush.lbStyle == BS_PATTERN && (!brush->pattern || !brush->pattern->Valid())) return;
  const bool mono = px->bitsPixel == 1;
  px->Flush();
  const CRegionData visible = CRegionData::Combine(ClipOrDevice(), CRegionData::FromRect(mask.box), RGN_AND);
  for (const RECT& r : visible.Rects()) {
    for (int y = r.top; y < r.bottom; ++y) {
      uint32_t* row = px->Row(y);
      for (int x = r.left; x < r.right; ++x) {
        const uint8_t v = mask.At(x, y);
        if (!v) continue;
        uint32_t s = 0;
        if (brush) {
          if (!source.At(x, y, s)) continue;
        } else {
          s = ToWord(v == 2 ? m_state.bkColor : penColour);
        }
        if (mono) s = ToMonoWord(s);
        row[x] = Rop2(rop2, s, row[x] & 0xFFFFFF);
      }
    }
  }
  px->Dirty();
}

void CDC::FillDeviceRegion(const CRegionData& region, const std::shared_ptr<SGdiData>& brush, int rop2) {
  if (!brush || brush->brush.lbStyle == BS_NULL || region.IsEmpty() || !m_device) return;
  if (m_device->GetKind() == CDrawDevice::Kind::kRaster) {
    SMask mask;
    mask.Init(region.Bounds() & ClipOrDevice().Bounds());
    mask.AddRegion(region, 1);
    CombineMask(mask, brush, 0, rop2);
    return;
  }
  cairo_t* cr = CairoTarget();
  if (!cr) return;
  cairo_save(cr);
  for (const RECT& r : region.Rects()) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (brush->brush.lbStyle == BS_HATCHED) {
    cairo_pattern_t* p = HatchPattern(*brush, m_state.bkColor, m_state.bkMode == OPAQUE);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
  } else {
    SetCairoColour(cr, brush->brush.lbColor);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

void CDC::DrawFigure(const std::vector<SPointD>& fill, const std::vector<int>& fillCounts, int fillMode,
                     const std::vector<SOutline>& outlines, bool useBrush, bool usePen) {
  if (!m_device) return;
  const SGdiData* pen = m_state.pen.get();
  const int penStyle = pen ? static_cast<int>(pen->pen.lopnStyle) & PS_STYLE_MASK : PS_NULL;
  usePen = usePen && pen && penStyle != PS_NULL;
  useBrush = useBrush && m_state.brush && m_state.brush->brush.lbStyle != BS_NULL && !fill.empty();
  const double logicalWidth = pen ? pen->pen.lopnWidth.x : 0;
  const int width = std::max(1, static_cast<int>(std::lround(logicalWidth * std::fabs(ScaleX()))));
  const bool thin = logicalWidth == 0 || width <= 1;
  const COLORREF penColour = pen ? pen->pen.lopnColor : 0;

  if (m_device->GetKind() == CDrawDevice::Kind::kDocument) {
    cairo_t* cr = CairoTarget();
    if (!cr || m_state.rop2 == R2_NOP) return;
    cairo_save(cr);
    if (useBrush) {
      size_t start = 0;
      for (int n : fillCounts) {
        std::vector<SPointD> poly(fill.begin() + static_cast<ptrdiff_t>(start),
                                  fill.begin() + static_cast<ptrdiff_t>(start + static_cast<size_t>(n)));
        AddPath(cr, poly, 0, true);
        start += static_cast<size_t>(n);
      }
      cairo_set_fill_rule(cr, fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
      if (m_state.brush->brush.lbStyle == BS_HATCHED) {
        cairo_pattern_t* p = HatchPattern(*m_state.brush, m_state.bkColor, m_state.bkMode == OPAQUE);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
      } else {
        SetCairoColour(cr, m_state.brush->brush.lbColor);
      }
      cairo_fill(cr);
    }
    if (usePen) {
      for (const SOutline& o : outlines) AddPath(cr, o.points, 0.5, o.closed);
      cairo_set_line_width(cr, width);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      const std::vector<int> dashes = thin ? DashPattern(penStyle) : std::vector<int>();
      std::vector<double> d(dashes.begin(), dashes.end());
      cairo_set_dash(cr, d.data(), static_cast<int>(d.size()), 0);
      SetCairoColour(cr, penColour);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
    return;
  }

  if (m_device->GetKind() != CDrawDevice::Kind::kRaster) return;
  // Only the figure's own pixels can change: the masks cover its bounds, grown by the
  // pen, within the clip rather than the whole device, so a short line costs what it
  // draws.
  CRect box = ClipOrDevice().Bounds();
  {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    auto take = [&](const SPointD& p) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    };
    for (const SOutline& o : outlines)
      for (const SPointD& p : o.points) take(p);
    if (useBrush)
      for (const SPointD& p : fill) take(p);
    if (x0 <= x1 && y0 <= y1) {
      const double grow = width + 2.0;
      auto edge = [](double v) { return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9)); };
      const CRect figure(edge(std::floor(x0 - grow)), edge(std::floor(y0 - grow)), edge(std::ceil(x1 + grow)) + 1,
                         edge(std::ceil(y1 + grow)) + 1);
      box &= figure;
    }
  }
  SMask penMask;
  penMask.Init(box);
  if (usePen) {
    if (thin) {
      const std::vector<int> dashes = DashPattern(penStyle);
      int period = 0;
      for (int d : dashes) period += d;
      const bool opaqueGaps = m_state.bkMode == OPAQUE;
      int along = 0;
      for (const SOutline& o : outlines) {
        const size_t n = o.points.size();
        if (n == 0) continue;
        const size_t segments = o.closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
          const SPointD& a = o.points[i];
          const SPointD& b = o.points[(i + 1) % n];
          const int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
          const int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
          WalkLine(x0, y0, x1, y1, box, [&](int x, int y, int k) {
            uint8_t value = 1;
            if (period > 0) {
              int t = (along + k) % period, on = 1;
              for (int d : dashes) {
                if (t < d) break;
                t -= d;
                on ^= 1;
              }
              value = on ? 1 : (opaqueGaps ? 2 : 0);
            }
            if (value) penMask.Set(x, y, value);
          });
          along += std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        }
      }
    } else {
      penMask.AddCairo(1, [&](cairo_t* cr) {
        for (const SOutline& o : outlines) AddPath(cr, o.points, 0.5, o.closed);
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
      });
    }
  }
  if (useBrush) {
    SMask fillMask;
    fillMask.Init(box);
    int top = 0;
    auto rows = ScanPolygons(fill.data(), fillCounts.data(), static_cast<int>(fillCounts.size()), fillMode, top);
    fillMask.AddRows(top, rows, 1, false);
    // The pen draws over the fill: each pixel changes once, so raster operations
    // that invert come back whole when the figure is drawn again.
    if (usePen) fillMask.Subtract(penMask);
    CombineMask(fillMask, m_state.brush, 0, m_state.rop2);
  }
  if (usePen) CombineMask(penMask, nullptr, penColour, m_state.rop2);
}

// ---- lines

CPoint CDC::MoveTo(int x, int y) {
  Note("MoveTo", {x, y});
  CPoint previous = m_state.position;
  m_state.position = CPoint(x, y);
  return previous;
}

BOOL CDC::LineTo(int x, int y) {
  const CPoint from = m_state.position;
  m_state.position = CPoint(x, y);
  if (!Note("LineTo", {x, y})) return m_device != nullptr;
  SOutline line{{ToDevice(from.x, from.y), ToDevice(x, y)}, false};
  DrawFigure({}, {}, ALTERNATE, {line}, false, true);
  return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  std::vector<long long> args;
  for (int i = 0; i < count; ++i) {
    args.push_back(points[i].x);
    args.push_back(points[i].y);
  }
  if (!Note("Polyline", std::move(args))) return m_device != nullptr;
  SOutline line;
  for (int i = 0; i < count; ++i) line.points.push_back(ToDevice(points[i].x, points[i].y));
  DrawFigure({}, {}, ALTERNATE, {line}, false, true);
  return TRUE;
}

BOOL CDC::PolyPolyline(const POINT* points, const DWORD* counts, int lines) {
  if (!points || !counts || lines <= 0) return FALSE;
  size_t start = 0;
  for (int l = 0; l < lines; ++l) {
    if (!Polyline(points + start, static_cast<int>(counts[l]))) return FALSE;
    start += counts[l];
  }
  return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) { return PolyPolygon(points, &count, 1); }

BOOL CDC::PolyPolygon(const POINT* points, const int* counts, int polygons) {
  if (!points || !counts || polygons <= 0) return FALSE;
  std::vector<long long> args;
  std::vector<SPointD> fill;
  std::vector<int> fillCounts;
  std::vector<SOutline> outlines;
  size_t start = 0;
  for (int p = 0; p < polygons; ++p) {
    if (counts[p] < 2) return FALSE;
    SOutline o;
    o.closed = true;
    for (int i = 0; i < counts[p]; ++i) {
      const POINT& pt = points[start + static_cast<size_t>(i)];
      args.push_back(pt.x);
      args.push_back(pt.y);
      const SPointD d = ToDevice(pt.x, pt.y);
      // Fills keep the top-left rule: pixels whose centres lie inside the edges
      // through the vertex pixels' top-left corners.
      fill.push_back(d);
      o.points.push_back(d);
    }
    fillCounts.push_back(counts[p]);
    outlines.push_back(std::move(o));
    start += static_cast<size_t>(counts[p]);
  }
  if (!Note(polygons == 1 ? "Polygon" : "PolyPolygon", std::move(args))) return m_device != nullptr;
  DrawFigure(fill, fillCounts, m_state.polyFillMode, outlines, true, true);
  return TRUE;
}

// ---- boxes

namespace {
struct DeviceBox {
  int l, t, r, b;
  bool Empty() const { return r <= l || b <= t; }
};
}  // namespace

static DeviceBox BoxOf(const SPointD& a, const SPointD& b) {
  DeviceBox box{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y))};
  if (box.l > box.r) std::swap(box.l, box.r);
  if (box.t > box.b) std::swap(box.t, box.b);
  return box;
}

static bool PenIsNull(const std::shared_ptr<SGdiData>& pen) {
  return !pen || (static_cast<int>(pen->pen.lopnStyle) & PS_STYLE_MASK) == PS_NULL;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
  if (!Note("Rectangle", {x1, y1, x2, y2})) return m_device != nullptr;
  const DeviceBox b = BoxOf(ToDevice(x1, y1), ToDevice(x2, y2));
  if (b.Empty()) return TRUE;
  // Right and bottom are outside; without a pen the fill is one pixel smaller still.
  const int shrink = PenIsNull(m_state.pen) ? 1 : 0;
  std::vector<SPointD> fill{{double(b.l), double(b.t)}, {double(b.r - shrink), double(b.t)},
                            {double(b.r - shrink), double(b.b - shrink)}, {double(b.l), double(b.b - shrink)}};
  SOutline o{{{double(b.l), double(b.t)}, {double(b.r - 1), double(b.t)}, {double(b.r - 1), double(b.b - 1)},
              {double(b.l), double(b.b - 1)}},
             true};
  DrawFigure(fill, {4}, ALTERNATE, {o}, true, true);
  return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) {
  if (!Note("Ellipse", {x1, y1, x2, y2})) return m_device != nullptr;
  const DeviceBox b = BoxOf(ToDevice(x1, y1), ToDevice(x2, y2));
  if (b.Empty()) return TRUE;
  const int shrink = PenIsNull(m_state.pen) ? 1 : 0;
  std::vector<SPointD> fill = ArcPoints(b.l, b.t, b.r - shrink, b.b - shrink, 0, 2 * M_PI);
  fill.pop_back();
  SOutline o{ArcPoints(b.l, b.t, b.r - 1, b.b - 1, 0, 2 * M_PI), true};
  o.points.pop_back();
  DrawFigure(fill, {static_cast<int>(fill.size())}, ALTERNATE, {o}, true, true);
  return TRUE;
}

namespace {
// A rounded rectangle through the box with corner ellipses ew x eh, counter-clockwise
// from the top-right corner.
std::vector<SPointD> RoundRectPoints(double l, double t, double r, double b, double ew, double eh) {
  ew = std::min(std::fabs(ew), r - l);
  eh = std::min(std::fabs(eh), b - t);
  std::vector<SPointD> out;
  auto corner = [&](double x0, double y0, double a0) {
    auto arc = ArcPoints(x0, y0, x0 + ew, y0 + eh, a0, M_PI / 2);
    out.insert(out.end(), arc.begin(), arc.end());
  };
  corner(r - ew, t, 0);
  corner(l, t, M_PI / 2);
  corner(l, b - eh, M_PI);
  corner(r - ew, b - eh, 3 * M_PI / 2);
  return out;
}
}  // namespace

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int width, int height) {
  if (!Note("RoundRect", {x1, y1, x2, y2, width, height})) return m_device != nullptr;
  const DeviceBox b = BoxOf(ToDevice(x1, y1), ToDevice(x2, y2));
  if (b.Empty()) return TRUE;
  const double ew = std::fabs(width * ScaleX()), eh = std::fabs(height * ScaleY());
  const int shrink = PenIsNull(m_state.pen) ? 1 : 0;
  std::vector<SPointD> fill = RoundRectPoints(b.l, b.t, b.r - shrink, b.b - shrink, ew, eh);
  SOutline o{RoundRectPoints(b.l, b.t, b.r - 1, b.b - 1, std::max(ew - 1, 0.0), std::max(eh - 1, 0.0)), true};
  DrawFigure(fill, {static_cast<int>(fill.size())}, ALTERNATE, {o}, true, true);
  return TRUE;
}

// kind 0 arc, 1 pie, 2 chord.
static void ArcFigure(CDC& dc, const SPointD& d1, const SPointD& d2, const SPointD& d3, const SPointD& d4,
                      int direction, std::vector<SPointD>& fill, std::vector<SPointD>& outline, int kind) {
  const DeviceBox b = BoxOf(d1, d2);
  (void)dc;
  const double a0 = RayAngle(b.l, b.t, b.r, b.b, d3.x, d3.y);
  const double a1 = RayAngle(b.l, b.t, b.r, b.b, d4.x, d4.y);
  double sweep = a1 - a0;
  if (direction == AD_COUNTERCLOCKWISE) {
    if (sweep <= 0) sweep += 2 * M_PI;
  } else if (sweep >= 0) {
    sweep -= 2 * M_PI;
  }
  outline = ArcPoints(b.l, b.t, b.r - 1, b.b - 1, a0, sweep);
  fill = ArcPoints(b.l, b.t, b.r, b.b, a0, sweep);
  if (kind == 1) {
    outline.push_back({(b.l + b.r - 1) / 2.0, (b.t + b.b - 1) / 2.0});
    fill.push_back({(b.l + b.r) / 2.0, (b.t + b.b) / 2.0});
  }
}

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (!Note("Arc", {x1, y1, x2, y2, x3, y3, x4, y4})) return m_device != nullptr;
  if (BoxOf(ToDevice(x1, y1), ToDevice(x2, y2)).Empty()) return TRUE;
  std::vector<SPointD> fill, outline;
  ArcFigure(*this, ToDevice(x1, y1), ToDevice(x2, y2), ToDevice(x3, y3), ToDevice(x4, y4), m_state.arcDirection,
            fill, outline, 0);
  DrawFigure({}, {}, ALTERNATE, {{outline, false}}, false, true);
  return TRUE;
}

BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (!Note("Pie", {x1, y1, x2, y2, x3, y3, x4, y4})) return m_device != nullptr;
  if (BoxOf(ToDevice(x1, y1), ToDevice(x2, y2)).Empty()) return TRUE;
  std::vector<SPointD> fill, outline;
  ArcFigure(*this, ToDevice(x1, y1), ToDevice(x2, y2), ToDevice(x3, y3), ToDevice(x4, y4), m_state.arcDirection,
            fill, outline, 1);
  DrawFigure(fill, {static_cast<int>(fill.size())}, ALTERNATE, {{outline, true}}, true, true);
  return TRUE;
}

BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (!Note("Chord", {x1, y1, x2, y2, x3, y3, x4, y4})) return m_device != nullptr;
  if (BoxOf(ToDevice(x1, y1), ToDevice(x2, y2)).Empty()) return TRUE;
  std::vector<SPointD> fill, outline;
  ArcFigure(*this, ToDevice(x1, y1), ToDevice(x2, y2), ToDevice(x3, y3), ToDevice(x4, y4), m_state.arcDirection,
            fill, outline, 2);
  DrawFigure(fill, {static_cast<int>(fill.size())}, ALTERNATE, {{outline, true}}, true, true);
  return TRUE;
}

// ---- pixels

COLORREF CDC::SetPixel(int x, int y, COLORREF colour) {
  if (!Note("SetPixel", {x, y, colour})) return m_device ? colour : CLR_INVALID;
  const SPointD d = ToDevice(x, y);
  const int px = static_cast<int>(std::lround(d.x)), py = static_cast<int>(std::lround(d.y));
  if (!ClipOrDevice().Contains(px, py)) return CLR_INVALID;
  if (m_device->GetKind() == CDrawDevice::Kind::kDocument) {
    cairo_t* cr = CairoTarget();
    if (!cr) return CLR_INVALID;
    cairo_rectangle(cr, px, py, 1, 1);
    SetCairoColour(cr, colour);
    cairo_fill(cr);
    return colour;
  }
  SBitmapData* bits = m_device->Pixels();
  if (!bits || !bits->Valid()) return CLR_INVALID;
  bits->Flush();
  uint32_t w = ToWord(colour);
  if (bits->bitsPixel == 1) w = ToMonoWord(w);
  bits->Row(py)[px] = w;
  bits->Dirty();
  return ToColorRef(w);
}

COLORREF CDC::GetPixel(int x, int y) const {
  if (!m_device || m_device->GetKind() != CDrawDevice::Kind::kRaster) return CLR_INVALID;
  const SPointD d = ToDevice(x, y);
  const int px = static_cast<int>(std::lround(d.x)), py = static_cast<int>(std::lround(d.y));
  if (!ClipOrDevice().Contains(px, py)) return CLR_INVALID;
  return static_cast<CRasterDevice*>(m_device.get())->PixelAt(px, py);
}

// ---- rectangles and regions with brushes (copied, the raster operation not used)

namespace {
CRect DeviceRect(const CDC& dc, LPCRECT rect) {
  CRect r(rect);
  dc.LPtoDP(&r);
  r.NormalizeRect();
  return r;
}
}  // namespace

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  if (!rect || !brush) return;
  if (!Note("FillRect", {rect->left, rect->top, rect->right, rect->bottom, static_cast<long long>(reinterpret_cast<uintptr_t>(brush->m_hObject))}))
    return;
  FillDeviceRegion(CRegionData::FromRect(DeviceRect(*this, rect)), GetGdiData(brush->m_hObject), R2_COPYPEN);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
  if (!rect) return;
  // As the framework does it: the background colour is set to the colour and stays so.
  SetBkColor(colour);
  ExtTextOut(rect->left, rect->top, ETO_OPAQUE, rect, "", 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
  const CRect r(x, y, x + cx, y + cy);
  FillSolidRect(&r, colour);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  if (!rect || !brush) return;
  if (!Note("FrameRect", {rect->left, rect->top, rect->right, rect->bottom})) return;
  const CRect r = DeviceRect(*this, rect);
  if (r.IsRectEmpty()) return;
  CRect inner = r;
  inner.DeflateRect(1, 1);
  FillDeviceRegion(CRegionData::Combine(CRegionData::FromRect(r), CRegionData::FromRect(inner), RGN_DIFF),
                   GetGdiData(brush->m_hObject), R2_COPYPEN);
}

void CDC::InvertRect(LPCRECT rect) {
  if (!rect) return;
  if (!Note("InvertRect", {rect->left, rect->top, rect->right, rect->bottom})) return;
  SMask mask;
  mask.Init(DeviceRect(*this, rect) & ClipOrDevice().Bounds());
  std::fill(mask.v.begin(), mask.v.end(), uint8_t{1});
  CombineMask(mask, nullptr, 0, R2_NOT);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  if (!rect) return;
  const int x = rect->left, y = rect->top, cx = rect->right - rect->left, cy = rect->bottom - rect->top;
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT rect) {
  if (!rect) return;
  if (!Note("DrawFocusRect", {rect->left, rect->top, rect->right, rect->bottom})) return;
  const CRect r = DeviceRect(*this, rect);
  if (r.IsRectEmpty()) return;
  // Every other pixel of the border inverted: drawn again, it is gone.
  SMask mask;
  mask.Init(r);
  for (int x = r.left; x < r.right; ++x)
    for (int y : {static_cast<int>(r.top), static_cast<int>(r.bottom - 1)})
      if (((x + y) & 1) == 0) mask.Set(x, y, 1);
  for (int y = r.top + 1; y < r.bottom - 1; ++y)
    for (int x : {static_cast<int>(r.left), static_cast<int>(r.right - 1)})
      if (((x + y) & 1) == 0) mask.Set(x, y, 1);
  CombineMask(mask, nullptr, 0, R2_NOT);
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
  const CRegionData* d = region ? region->GetData() : nullptr;
  if (!d || !brush) return FALSE;
  if (!Note("FillRgn", {})) return TRUE;
  FillDeviceRegion(*d, GetGdiData(brush->m_hObject), R2_COPYPEN);
  return TRUE;
}

BOOL CDC::PaintRgn(CRgn* region) {
  const CRegionData* d = region ? region->GetData() : nullptr;
  if (!d) return FALSE;
  if (!Note("PaintRgn", {})) return TRUE;
  FillDeviceRegion(*d, m_state.brush, R2_COPYPEN);
  return TRUE;
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height) {
  const CRegionData* d = region ? region->GetData() : nullptr;
  if (!d || !brush || width < 1 || height < 1) return FALSE;
  if (!Note("FrameRgn", {width, height})) return TRUE;
  // The frame: the region less the region shrunk by the frame's width and height.
  CRegionData inner = *d;
  for (const auto& [dx, dy] : {std::pair{width, 0}, std::pair{-width, 0}, std::pair{0, height}, std::pair{0, -height}}) {
    CRegionData moved = *d;
    moved.Offset(dx, dy);
    inner = CRegionData::Combine(inner, moved, RGN_AND);
  }
  FillDeviceRegion(CRegionData::Combine(*d, inner, RGN_DIFF), GetGdiData(brush->m_hObject), R2_COPYPEN);
  return TRUE;
}

BOOL CDC::InvertRgn(CRgn* region) {
  const CRegionData* d = region ? region->GetData() : nullptr;
  if (!d) return FALSE;
  if (!Note("InvertRgn", {})) return TRUE;
  SMask mask;
  mask.Init(d->Bounds() & ClipOrDevice().Bounds());
  mask.AddRegion(*d, 1);
  CombineMask(mask, nullptr, 0, R2_NOT);
  return TRUE;
}
