// The raster device: pixels of a cairo image surface changed with Windows' rules,
// coverage masks combined with the pixels by the raster operations.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "platform/gdi/DrawDevice.h"
#include "platform/gdi/GdiData.h"
#include "platform/gdi/RasterOps.h"

namespace {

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

// The box (x0, y0)-(x1, y1) grown by `grow` on each side, as whole pixels that fit an int.
CRect GrownBox(double x0, double y0, double x1, double y1, double grow) {
  auto edge = [](double v) { return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9)); };
  return CRect(edge(std::floor(x0 - grow)), edge(std::floor(y0 - grow)), edge(std::ceil(x1 + grow)) + 1,
               edge(std::ceil(y1 + grow)) + 1);
}

// A device coordinate as lround rounds it; most are whole already.
int RoundedCoordinate(double v) {
  if (v > -2.0e9 && v < 2.0e9) {
    const int whole = static_cast<int>(v);
    if (whole == v) return whole;
  }
  return static_cast<int>(std::lround(v));
}

// The pixels a thin pen's outlines walk inside `box`, in order: visit(x, y, value)
// with 1 for the pen and, in an opaque dash gap, 2 for the background; a transparent
// gap leaves its pixels unvisited.
template <class Visit>
void WalkThinOutlines(const SFigure& f, const CRect& box, bool opaque, Visit&& visit) {
  const std::vector<int> dashes = DashPattern(f.penStyle);
  int period = 0;
  for (int d : dashes) period += d;
  int along = 0;
  for (const SFigure::SOutline& o : f.outlines) {
    const size_t n = o.points.size();
    if (n == 0) continue;
    const size_t segments = o.closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
      const SPointD& a = o.points[i];
      const SPointD& b = o.points[(i + 1) % n];
      const int x0 = RoundedCoordinate(a.x), y0 = RoundedCoordinate(a.y);
      const int x1 = RoundedCoordinate(b.x), y1 = RoundedCoordinate(b.y);
      WalkLinePixels(x0, y0, x1, y1, box, [&](int x, int y, int k) {
        uint8_t value = 1;
        if (period > 0) {
          int t = (along + k) % period, on = 1;
          for (int d : dashes) {
            if (t < d) break;
            t -= d;
            on ^= 1;
          }
          value = on ? 1 : (opaque ? 2 : 0);
        }
        if (value) visit(x, y, value);
      });
      along += std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    }
  }
}

}  // namespace

CRasterDevice::CRasterDevice(int width, int height, COLORREF fill, int dpi)
    : m_pixels(std::make_shared<SBitmapData>(width, height, 32)), m_dpi(dpi) {
  if (!m_pixels->Valid()) return;
  const uint32_t w = ToWord(fill);
  for (int y = 0; y < height; ++y) {
    uint32_t* row = m_pixels->Row(y);
    for (int x = 0; x < width; ++x) row[x] = w;
  }
  m_pixels->Dirty();
}

CRasterDevice::CRasterDevice(std::shared_ptr<SBitmapData> pixels, int dpi) : m_pixels(std::move(pixels)), m_dpi(dpi) {}

CRasterDevice::~CRasterDevice() { DropCairo(); }

void CRasterDevice::DropCairo() {
  if (m_cairo) cairo_destroy(m_cairo);
  m_cairo = nullptr;
}

bool CRasterDevice::TakesCalls() const {
  if (m_takesCalls < 0) m_takesCalls = typeid(*this) != typeid(CRasterDevice) ? 1 : 0;
  return m_takesCalls != 0;
}

int CRasterDevice::Width() const { return m_pixels && m_pixels->Valid() ? m_pixels->width : 0; }
int CRasterDevice::Height() const { return m_pixels && m_pixels->Valid() ? m_pixels->height : 0; }

int CRasterDevice::GetDeviceCaps(int index) const {
  const int bpp = m_pixels ? (m_pixels->bitsPixel == 1 ? 1 : 32) : 32;
  return CommonCaps(index, Width(), Height(), m_dpi, DT_RASDISPLAY, bpp);
}

bool CRasterDevice::SelectPixels(std::shared_ptr<SBitmapData> pixels) {
  DropCairo();
  m_pixels = std::move(pixels);
  TouchAll();
  return true;
}

void CRasterDevice::Touch(const CRect& box) {
  m_drawn = true;
  const CRect inside = box & CRect(0, 0, Width(), Height());
  if (inside.IsRectEmpty()) return;
  if (m_dirty.IsRectEmpty()) m_dirty = inside;
  else m_dirty.UnionRect(&m_dirty, &inside);
}

void CRasterDevice::TouchAll() { Touch(CRect(0, 0, Width(), Height())); }

COLORREF CRasterDevice::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return CLR_INVALID;
  m_pixels->Flush();
  return ToColorRef(m_pixels->Row(y)[x] & 0xFFFFFF);
}

bool CRasterDevice::WritePng(const std::string& path) const {
  if (!m_pixels || !m_pixels->Valid()) return false;
  m_pixels->Flush();
  return cairo_surface_write_to_png(m_pixels->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

cairo_t* CRasterDevice::BareTarget() {
  TouchAll();
  if (!m_pixels || !m_pixels->Valid()) return nullptr;
  if (!m_cairo) m_cairo = cairo_create(m_pixels->surface);
  cairo_identity_matrix(m_cairo);
  return m_cairo;
}

void CRasterDevice::CombineMask(const SMask& mask, const SGdiData* brush, COLORREF penColour, int rop2,
                                const SPaintState& paint) {
  SBitmapData* px = m_pixels.get();
  if (!px || !px->Valid() || mask.box.IsRectEmpty() || rop2 == R2_NOP) return;
  SBrushSource source{brush, paint.bkColor, paint.textColor, paint.opaque, paint.brushOrg};
  if (brush && brush->brush.lbStyle == BS_PATTERN && (!brush->pattern || !brush->pattern->Valid())) return;
  const bool mono = px->bitsPixel == 1;
  px->Flush();
  // A rectangular clip (the usual case) meets the mask's box without building a region.
  std::vector<RECT> parts;
  if (paint.visible.Complexity() == SIMPLEREGION) {
    const CRect r = paint.visible.Bounds() & mask.box;
    if (!r.IsRectEmpty()) parts.push_back(r);
  } else {
    parts = CRegionData::Combine(paint.visible, CRegionData::FromRect(mask.box), RGN_AND).Rects();
  }
  // The colours that do not change from pixel to pixel, worked out once.
  const bool solid = !brush || brush->brush.lbStyle == BS_SOLID;
  uint32_t fore = ToWord(brush ? brush->brush.lbColor : penColour), back = ToWord(paint.bkColor);
  if (mono) fore = ToMonoWord(fore), back = ToMonoWord(back);
  const size_t maskWidth = static_cast<size_t>(mask.box.Width());
  for (const RECT& r : parts) {
    for (int y = r.top; y < r.bottom; ++y) {
      uint32_t* row = px->Row(y);
      const uint8_t* cover = mask.v.data() + static_cast<size_t>(y - mask.box.top) * maskWidth;
      for (int x = r.left; x < r.right; ++x) {
        // Eight pixels at a time past what the mask leaves out.
        if (x + 8 <= r.right) {
          uint64_t word;
          std::memcpy(&word, cover + (x - mask.box.left), 8);
          if (!word) {
            x += 7;
            continue;
          }
        }
        const uint8_t v = cover[x - mask.box.left];
        if (!v) continue;
        uint32_t s = 0;
        if (solid) {
          s = brush || v != 2 ? fore : back;
        } else {
          if (!source.At(x, y, s)) continue;
          if (mono) s = ToMonoWord(s);
        }
        row[x] = Rop2(rop2, s, row[x] & 0xFFFFFF);
      }
    }
  }
  px->Dirty();
}

void CRasterDevice::FillSolid(const CRect& box, const CRegionData* region, COLORREF colour, const SPaintState& paint) {
  SBitmapData* px = m_pixels.get();
  const CRect inside = box & paint.visible.Bounds() & CRect(0, 0, Width(), Height());
  if (!px || !px->Valid() || inside.IsRectEmpty()) return;
  std::vector<RECT> parts;
  if (paint.visible.Complexity() == SIMPLEREGION && (!region || region->Complexity() == SIMPLEREGION)) {
    parts.push_back(inside);
  } else {
    parts = CRegionData::Combine(paint.visible, region ? *region : CRegionData::FromRect(box), RGN_AND).Rects();
  }
  uint32_t word = ToWord(colour);
  if (px->bitsPixel == 1) word = ToMonoWord(word);
  px->Flush();
  for (const RECT& r : parts) {
    const CRect part = CRect(r) & inside;
    for (int y = part.top; y < part.bottom; ++y) std::fill_n(px->Row(y) + part.left, part.Width(), word);
  }
  px->Dirty();
}

void CRasterDevice::InvertMask(const SMask& mask, const SPaintState& paint) {
  Touch(mask.box & paint.visible.Bounds());
  CombineMask(mask, nullptr, 0, R2_NOT, paint);
}

void CRasterDevice::FillRegion(const CRegionData& region, const std::shared_ptr<SGdiData>& brush,
                               const SPaintState& paint) {
  Touch(region.Bounds() & paint.visible.Bounds());
  if (m_directFills && brush && brush->brush.lbStyle == BS_SOLID && paint.rop2 == R2_COPYPEN) {
    FillSolid(region.Bounds(), &region, brush->brush.lbColor, paint);
    return;
  }
  SMask mask;
  mask.Init(region.Bounds() & paint.visible.Bounds());
  mask.AddRegion(region, 1);
  CombineMask(mask, brush.get(), 0, paint.rop2, paint);
}

void CRasterDevice::DrawFigure(const SFigure& f, const SPaintState& paint) {
  m_drawn = true;  // (the box it may change is known below)
  // Only the figure's own pixels can change: the masks cover its bounds, grown by the
  // pen, within the clip rather than the whole device, so a short line costs what it
  // draws.
  CRect box = paint.visible.Bounds();
  {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    auto take = [&](const SPointD& p) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    };
    for (const SFigure::SOutline& o : f.outlines)
      for (const SPointD& p : o.points) take(p);
    if (f.brush)
      for (const SPointD& p : f.fill) take(p);
    if (x0 <= x1 && y0 <= y1) box &= GrownBox(x0, y0, x1, y1, f.width + 2.0);
  }
  Touch(box);
  // (Places in the box take at most 40 bits of a walked pixel's key.)
  const bool small = static_cast<uint64_t>(std::max(0, box.Width())) * static_cast<uint64_t>(std::max(0, box.Height())) <
                     (uint64_t{1} << 40);
  if (f.usePen && f.thin && !f.brush && small && paint.visible.Complexity() == SIMPLEREGION) {
    DrawThinOutlines(f, box, paint);
    return;
  }
  SMask penMask;
  penMask.Init(box);
  if (f.usePen) {
    if (f.thin) {
      WalkThinOutlines(f, box, paint.opaque, [&](int x, int y, uint8_t value) { penMask.Set(x, y, value); });
    } else {
      penMask.AddCairo(1, [&](cairo_t* cr) {
        for (const SFigure::SOutline& o : f.outlines) AddCairoPath(cr, o.points, 0.5, o.closed);
        cairo_set_line_width(cr, f.width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
      });
    }
  }
  if (f.brush) {
    SMask fillMask;
    fillMask.Init(box);
    int top = 0;
    auto rows = ScanPolygons(f.fill.data(), f.fillCounts.data(), static_cast<int>(f.fillCounts.size()), f.fillMode, top);
    fillMask.AddRows(top, rows, 1, false);
    // The pen draws over the fill: each pixel changes once, so raster operations
    // that invert come back whole when the figure is drawn again.
    if (f.usePen) fillMask.Subtract(penMask);
    CombineMask(fillMask, f.brush.get(), 0, paint.rop2, paint);
  }
  if (f.usePen) CombineMask(penMask, nullptr, f.penColour, paint.rop2, paint);
}

// A thin pen's outlines without a fill inside a rectangular clip: only the pixels the
// lines walk are touched, each once with its last value along the walk (the joint of
// two segments is walked twice), so that inverting operations come back whole; a
// mask of the figure's box would cost its area for a line of a few pixels.
void CRasterDevice::DrawThinOutlines(const SFigure& f, const CRect& box, const SPaintState& paint) {
  SBitmapData* px = m_pixels.get();
  if (!px || !px->Valid() || box.IsRectEmpty() || paint.rop2 == R2_NOP) return;
  const uint64_t width = static_cast<uint64_t>(box.Width());
  // Each walked pixel as (its place in the box << 24 | the visit's order), the value
  // kept apart: sorted, the last visit of each pixel is the last of its run.
  std::vector<uint64_t>& hits = m_walked;
  std::vector<uint8_t>& values = m_walkedValues;
  hits.clear();
  values.clear();
  bool ordered = true;
  WalkThinOutlines(f, box, paint.opaque, [&](int x, int y, uint8_t value) {
    const uint64_t place = static_cast<uint64_t>(y - box.top) * width + static_cast<uint64_t>(x - box.left);
    const uint64_t key = place << 24 | (values.size() & 0xFFFFFFu);
    if (!hits.empty() && key < hits.back()) ordered = false;
    hits.push_back(key);
    values.push_back(value);
  });
  if (hits.empty()) return;
  // More visits than the order field holds: the mask keeps the last value for us.
  if (values.size() > 0xFFFFFFu) {
    SMask mask;
    mask.Init(box);
    for (size_t k = 0; k < hits.size(); ++k) {
      const uint64_t place = hits[k] >> 24;
      mask.Set(box.left + static_cast<int>(place % width), box.top + static_cast<int>(place / width), values[k]);
    }
    CombineMask(mask, nullptr, f.penColour, paint.rop2, paint);
    return;
  }
  if (!ordered) std::sort(hits.begin(), hits.end());
  const bool mono = px->bitsPixel == 1;
  px->Flush();
  const uint32_t pen = ToWord(f.penColour), back = ToWord(paint.bkColor);
  uint32_t* const rows = px->Row(0);
  const ptrdiff_t stride = px->Stride();
  for (size_t k = 0; k < hits.size(); ++k) {
    const uint64_t place = hits[k] >> 24;
    if (k + 1 < hits.size() && hits[k + 1] >> 24 == place) continue;  // a later visit decides
    const uint8_t v = values[hits[k] & 0xFFFFFFu];
    if (!v) continue;
    const int x = box.left + static_cast<int>(place % width), y = box.top + static_cast<int>(place / width);
    uint32_t s = v == 2 ? back : pen;
    if (mono) s = ToMonoWord(s);
    uint32_t* row = rows + y * stride;
    row[x] = Rop2(paint.rop2, s, row[x] & 0xFFFFFF);
  }
  px->Dirty();
}

COLORREF CRasterDevice::SetPixel(int x, int y, COLORREF colour) {
  Touch(CRect(x, y, x + 1, y + 1));
  SBitmapData* bits = m_pixels.get();
  if (!bits || !bits->Valid()) return CLR_INVALID;
  bits->Flush();
  uint32_t w = ToWord(colour);
  if (bits->bitsPixel == 1) w = ToMonoWord(w);
  bits->Row(y)[x] = w;
  bits->Dirty();
  return ToColorRef(w);
}

bool CRasterDevice::Block(const CRect& box, const BlockWord& word, const SPaintState& paint) {
  Touch(box & paint.visible.Bounds());
  SBitmapData* dst = m_pixels.get();
  if (!dst || !dst->Valid()) return false;
  dst->Flush();
  const CRegionData visible = CRegionData::Combine(paint.visible, CRegionData::FromRect(box), RGN_AND);
  for (const RECT& r : visible.Rects())
    for (int py = r.top; py < r.bottom; ++py) {
      uint32_t* row = dst->Row(py);
      for (int px = r.left; px < r.right; ++px) row[px] = word(px, py, row[px] & 0xFFFFFF);
    }
  dst->Dirty();
  return true;
}

bool CRasterDevice::DrawText(const STextFigure& t, const SPaintState& paint) {
  m_drawn = true;
  const CRect box = paint.visible.Bounds();
  if (t.opaqueRect) {
    Touch(*t.opaqueRect & box);
    if (m_directFills) {
      FillSolid(*t.opaqueRect, nullptr, paint.bkColor, paint);
    } else {
      SMask back;
      back.Init(*t.opaqueRect & box);
      std::fill(back.v.begin(), back.v.end(), uint8_t{2});
      CombineMask(back, nullptr, paint.textColor, R2_COPYPEN, paint);
    }
  }
  if (!t.hasText) return true;
  // Glyphs stay near their cell: the mask covers the cell grown by an em within the
  // clip, not the whole device, so a short text costs what it draws.
  CRect area = t.clipRect ? (box & *t.clipRect) : box;
  {
    double x0 = t.cell[0].x, y0 = t.cell[0].y, x1 = x0, y1 = y0;
    for (const SPointD& p : t.cell) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    area &= GrownBox(x0, y0, x1, y1, t.em + 2.0);
  }
  Touch(area);
  SMask mask;
  mask.Init(area);
  if (paint.opaque) {
    int top = 0;
    const int n = static_cast<int>(t.cell.size());
    auto rows = ScanPolygons(t.cell.data(), &n, 1, ALTERNATE, top);
    mask.AddRows(top, rows, 2, false);
  }
  mask.AddCairo(1, t.drawGlyphs);
  // Text is copied: the binary raster operation applies to lines and fills only.
  CombineMask(mask, nullptr, paint.textColor, R2_COPYPEN, paint);
  return true;
}
