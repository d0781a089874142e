// CDC figures: lines, polygons, rectangles, ellipses, arcs, pixels, rectangles and
// regions filled with brushes, turned into device pixels and handed to the device.
#include <algorithm>
#include <cmath>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiData.h"
#include "platform/gdi/RasterOps.h"

// The region is already in device pixels, so no mapping is applied here. A null brush, a BS_NULL
// brush, an empty region or a missing device makes this do nothing, which is why callers pass the
// result of GetGdiData straight in.
void CDC::FillDeviceRegion(const CRegionData& region, const std::shared_ptr<SGdiData>& brush, int rop2) {
  if (!brush || brush->brush.lbStyle == BS_NULL || region.IsEmpty() || !m_device) return;
  SPaintState paint = Paint();
  // Paint() returns a copy, so the raster operation is replaced for this fill only; the context's
  // own mode and the kept paint state stay as they were.
  paint.rop2 = rop2;
  m_device->FillRegion(region, brush, paint);
}

// Writes every pen and brush field, so a figure reused between calls carries nothing over from its
// last pen. It reads f.fill to decide on the brush, so the fill points must be in place before it
// is called.
void CDC::SetFigurePen(SFigure& f, bool useBrush, bool usePen) const {
  const SGdiData* pen = m_state.pen.get();
  f.penStyle = pen ? static_cast<int>(pen->pen.lopnStyle) & PS_STYLE_MASK : PS_NULL;
  f.usePen = usePen && pen && f.penStyle != PS_NULL;
  f.brush.reset();
  if (useBrush && m_state.brush && m_state.brush->brush.lbStyle != BS_NULL && !f.fill.empty()) f.brush = m_state.brush;
  const double logicalWidth = pen ? pen->pen.lopnWidth.x : 0;
  // The horizontal scale alone sets the width, without its sign. Width 3 at scale 2 gives 6
  // pixels; width 3 at scale 0.25 rounds 0.75 to 1 and counts as thin. Width 0 is thin at any
  // scale.
  f.width = std::max(1, static_cast<int>(std::lround(logicalWidth * std::fabs(ScaleX()))));
  f.thin = logicalWidth == 0 || f.width <= 1;
  f.penColour = pen ? pen->pen.lopnColor : 0;
}

void CDC::DrawFigure(std::vector<SPointD> fill, std::vector<int> fillCounts, int fillMode,
                     std::vector<SOutline> outlines, bool useBrush, bool usePen) {
  if (!m_device) return;
  SFigure f;
  f.fill = std::move(fill);
  f.fillCounts = std::move(fillCounts);
  f.fillMode = fillMode;
  f.outlines = std::move(outlines);
  // Comes after the fill has been moved in, since the brush is left out of a figure whose fill is
  // empty.
  SetFigurePen(f, useBrush, usePen);
  m_device->DrawFigure(f, KeptPaint());
}

// Reusing one figure lets its point vector keep its storage from call to call. Its fill stays
// empty, as nothing here puts points in it. The count must not be negative: the cast to size_t
// would turn it into a huge size.
void CDC::DrawPenOutline(const POINT* points, int count) {
  if (!m_device) return;
  SFigure& f = m_outlineFigure;
  f.outlines.resize(1);
  SOutline& line = f.outlines[0];
  line.closed = false;
  line.points.resize(static_cast<size_t>(count));
  // As ToDevice maps each point, with the scale worked out once.
  const double sx = ScaleX(), sy = ScaleY();
  const double wx = m_state.windowOrg.x, wy = m_state.windowOrg.y;
  const double vx = m_state.viewportOrg.x, vy = m_state.viewportOrg.y;
  SPointD* out = line.points.data();
  // With window origin 10, scale 2 and viewport origin 5, x = 30 becomes (30 - 10) * 2 + 5 = 45.
  // This must stay in step with ToDevice, or lines would part from the figures mapped through it.
  for (int i = 0; i < count; ++i) out[i] = {(points[i].x - wx) * sx + vx, (points[i].y - wy) * sy + vy};
  SetFigurePen(f, false, true);
  m_device->DrawFigure(f, KeptPaint());
}

// ---- lines

CPoint CDC::MoveTo(int x, int y) {
  Note("MoveTo", {x, y});
  CPoint previous = m_state.position;
  // Kept in logical units, so a change of mapping before the next LineTo also moves that line's
  // start. The position changes even with no device attached.
  m_state.position = CPoint(x, y);
  return previous;
}

BOOL CDC::LineTo(int x, int y) {
  const CPoint from = m_state.position;
  // Updated before the early return, so the position also advances on a device that only records.
  // The old position has to be read first, as it is the start of the line.
  m_state.position = CPoint(x, y);
  if (!Note("LineTo", {x, y})) return m_device != nullptr;
  const POINT ends[2] = {{from.x, from.y}, {x, y}};
  DrawPenOutline(ends, 2);
  return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  // The arguments are copied only when the device keeps calls; otherwise the points go straight to
  // drawing. The current position is neither used nor moved.
  if (NoteTaken()) {
    std::vector<long long> args;
    for (int i = 0; i < count; ++i) {
      args.push_back(points[i].x);
      args.push_back(points[i].y);
    }
    if (!Note("Polyline", std::move(args))) return m_device != nullptr;
  } else if (m_device == nullptr) {
    return FALSE;
  }
  DrawPenOutline(points, count);
  return TRUE;
}

BOOL CDC::PolyPolyline(const POINT* points, const DWORD* counts, int lines) {
  if (!points || !counts || lines <= 0) return FALSE;
  size_t start = 0;
  for (int l = 0; l < lines; ++l) {
    // Each line is recorded and drawn as its own Polyline. A count below 2 ends the call with
    // FALSE, and the lines before it remain drawn.
    if (!Polyline(points + start, static_cast<int>(counts[l]))) return FALSE;
    // Counts 3 and 2 read points 0 to 2, then points 3 and 4.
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
    // Checked while gathering, before anything is recorded or drawn, so one bad count leaves no
    // partial result.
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
  // All the polygons go to the device as one fill, split up by fillCounts, so the fill mode works
  // across them: with ALTERNATE, a polygon inside another cuts a hole.
  DrawFigure(std::move(fill), std::move(fillCounts), m_state.polyFillMode, std::move(outlines), true, true);
  return TRUE;
}

// ---- boxes

namespace {
// Half-open box in device pixels: l and t are inside, r and b outside.
struct DeviceBox {
  int l, t, r, b;
  bool Empty() const { return r <= l || b <= t; }
};
}  // namespace

// Rounds first and then orders the edges, so the corners may come in any order: x values 10.4 and
// 2.6 give l = 3, r = 10. The values are swapped as edges, without the one-pixel shift DoBlt
// applies to negative extents.
static DeviceBox BoxOf(const SPointD& a, const SPointD& b) {
  DeviceBox box{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y))};
  if (box.l > box.r) std::swap(box.l, box.r);
  if (box.t > box.b) std::swap(box.t, box.b);
  return box;
}

// The same test SetFigurePen uses to drop the pen. The two must agree, because the figures size
// their fill by whether an outline will be drawn.
static bool PenIsNull(const std::shared_ptr<SGdiData>& pen) {
  return !pen || (static_cast<int>(pen->pen.lopnStyle) & PS_STYLE_MASK) == PS_NULL;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
  if (!Note("Rectangle", {x1, y1, x2, y2})) return m_device != nullptr;
  const DeviceBox b = BoxOf(ToDevice(x1, y1), ToDevice(x2, y2));
  if (b.Empty()) return TRUE;
  // Right and bottom are outside; without a pen the fill is one pixel smaller still.
  const int shrink = PenIsNull(m_state.pen) ? 1 : 0;
  // For a box from 0 to 10 the fill's edges are 0 and 10 with a pen, covering pixels 0 to 9, and 0
  // and 9 without one, covering pixels 0 to 8.
  std::vector<SPointD> fill{{double(b.l), double(b.t)}, {double(b.r - shrink), double(b.t)},
                            {double(b.r - shrink), double(b.b - shrink)}, {double(b.l), double(b.b - shrink)}};
  // The outline runs through pixels, not edges, so its far side is at r - 1: pixel 9 for a box
  // from 0 to 10.
  SOutline o{{{double(b.l), double(b.t)}, {double(b.r - 1), double(b.t)}, {double(b.r - 1), double(b.b - 1)},
              {double(b.l), double(b.b - 1)}},
             true};
  DrawFigure(std::move(fill), {4}, ALTERNATE, {std::move(o)}, true, true);
  return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) {
  if (!Note("Ellipse", {x1, y1, x2, y2})) return m_device != nullptr;
  const DeviceBox b = BoxOf(ToDevice(x1, y1), ToDevice(x2, y2));
  if (b.Empty()) return TRUE;
  const int shrink = PenIsNull(m_state.pen) ? 1 : 0;
  std::vector<SPointD> fill = ArcPoints(b.l, b.t, b.r - shrink, b.b - shrink, 0, 2 * M_PI);
  // A full turn ends on the point it began with; the repeat is dropped because the figure is
  // closed anyway.
  fill.pop_back();
  SOutline o{ArcPoints(b.l, b.t, b.r - 1, b.b - 1, 0, 2 * M_PI), true};
  o.points.pop_back();
  // Taken before the call, since the same argument list moves the vector away and the order of
  // evaluating arguments is not fixed.
  const int n = static_cast<int>(fill.size());
  DrawFigure(std::move(fill), {n}, ALTERNATE, {std::move(o)}, true, true);
  return TRUE;
}

namespace {
// A rounded rectangle through the box with corner ellipses ew x eh, counter-clockwise
// from the top-right corner.
std::vector<SPointD> RoundRectPoints(double l, double t, double r, double b, double ew, double eh) {
  // The sizes are full ellipse widths and heights, not radii. Limiting them to the box keeps the
  // corners from overlapping: a 30-wide corner in a 10-wide box becomes 10, and the top and bottom
  // turn into half ellipses.
  ew = std::min(std::fabs(ew), r - l);
  eh = std::min(std::fabs(eh), b - t);
  std::vector<SPointD> out;
  auto corner = [&](double x0, double y0, double a0) {
    auto arc = ArcPoints(x0, y0, x0 + ew, y0 + eh, a0, M_PI / 2);
    out.insert(out.end(), arc.begin(), arc.end());
  };
  // Each quarter starts where the previous one's straight side ends, so the sides come from
  // joining consecutive arcs. Another order would make the path cross itself.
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
  // The outline's box is a pixel smaller than the full box, so its corner ellipses shrink by one
  // too, but not below zero.
  SOutline o{RoundRectPoints(b.l, b.t, b.r - 1, b.b - 1, std::max(ew - 1, 0.0), std::max(eh - 1, 0.0)), true};
  const int n = static_cast<int>(fill.size());
  DrawFigure(std::move(fill), {n}, ALTERNATE, {std::move(o)}, true, true);
  return TRUE;
}

// kind 0 arc, 1 pie, 2 chord.
static void ArcFigure(CDC& dc, const SPointD& d1, const SPointD& d2, const SPointD& d3, const SPointD& d4,
                      int direction, std::vector<SPointD>& fill, std::vector<SPointD>& outline, int kind) {
  const DeviceBox b = BoxOf(d1, d2);
  (void)dc;
  const double a0 = RayAngle(b.l, b.t, b.r, b.b, d3.x, d3.y);
  const double a1 = RayAngle(b.l, b.t, b.r, b.b, d4.x, d4.y);
  // Brings the sweep to the direction's sign. Counter-clockwise from 350 to 10 degrees gives -340,
  // then 20; clockwise from 10 to 350 gives 340, then -20. Equal rays give 0, which becomes a
  // whole turn either way.
  double sweep = a1 - a0;
  if (direction == AD_COUNTERCLOCKWISE) {
    if (sweep <= 0) sweep += 2 * M_PI;
  } else if (sweep >= 0) {
    sweep -= 2 * M_PI;
  }
  outline = ArcPoints(b.l, b.t, b.r - 1, b.b - 1, a0, sweep);
  fill = ArcPoints(b.l, b.t, b.r, b.b, a0, sweep);
  if (kind == 1) {
    // The centre goes last, so the path runs from the arc's end to the centre and closing it draws
    // the other radius. For a box from 0 to 10 the outline's centre is 4.5 and the fill's is 5. A
    // chord needs no extra point, as closing joins the arc's ends.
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
  // The outline stays open and the fill worked out by ArcFigure is dropped: an arc has no inside.
  DrawFigure({}, {}, ALTERNATE, {{std::move(outline), false}}, false, true);
  return TRUE;
}

BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (!Note("Pie", {x1, y1, x2, y2, x3, y3, x4, y4})) return m_device != nullptr;
  if (BoxOf(ToDevice(x1, y1), ToDevice(x2, y2)).Empty()) return TRUE;
  std::vector<SPointD> fill, outline;
  ArcFigure(*this, ToDevice(x1, y1), ToDevice(x2, y2), ToDevice(x3, y3), ToDevice(x4, y4), m_state.arcDirection,
            fill, outline, 1);
  const int n = static_cast<int>(fill.size());
  DrawFigure(std::move(fill), {n}, ALTERNATE, {{std::move(outline), true}}, true, true);
  return TRUE;
}

BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (!Note("Chord", {x1, y1, x2, y2, x3, y3, x4, y4})) return m_device != nullptr;
  if (BoxOf(ToDevice(x1, y1), ToDevice(x2, y2)).Empty()) return TRUE;
  std::vector<SPointD> fill, outline;
  ArcFigure(*this, ToDevice(x1, y1), ToDevice(x2, y2), ToDevice(x3, y3), ToDevice(x4, y4), m_state.arcDirection,
            fill, outline, 2);
  const int n = static_cast<int>(fill.size());
  DrawFigure(std::move(fill), {n}, ALTERNATE, {{std::move(outline), true}}, true, true);
  return TRUE;
}

// ---- pixels

COLORREF CDC::SetPixel(int x, int y, COLORREF colour) {
  if (!Note("SetPixel", {x, y, colour})) return m_device ? colour : CLR_INVALID;
  const SPointD d = ToDevice(x, y);
  const int px = static_cast<int>(std::lround(d.x)), py = static_cast<int>(std::lround(d.y));
  // A pixel outside the clip is not drawn and answers CLR_INVALID, which SetPixelV turns into
  // FALSE.
  if (!ClipOrDevice().Contains(px, py)) return CLR_INVALID;
  return m_device->SetPixel(px, py, colour);
}

COLORREF CDC::GetPixel(int x, int y) const {
  if (!m_device) return CLR_INVALID;
  const SPointD d = ToDevice(x, y);
  const int px = static_cast<int>(std::lround(d.x)), py = static_cast<int>(std::lround(d.y));
  // Reading obeys the clip as well: a pixel that exists but is clipped away answers CLR_INVALID.
  if (!ClipOrDevice().Contains(px, py)) return CLR_INVALID;
  return m_device->PixelAt(px, py);
}

// ---- rectangles and regions with brushes (copied, the raster operation not used)

namespace {
CRect DeviceRect(const CDC& dc, LPCRECT rect) {
  CRect r(rect);
  dc.LPtoDP(&r);
  // Done after mapping, because a negative scale can swap edges that were in order in logical
  // units.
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
  // With no characters to draw, the opaque option leaves just the rectangle painted in the
  // background colour. The recording comes from ExtTextOut.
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
  // The rectangle is in device pixels by now, so the frame is one pixel thick at any scale. A 10 x
  // 6 box less its 8 x 4 inside leaves 28 pixels.
  inner.DeflateRect(1, 1);
  FillDeviceRegion(CRegionData::Combine(CRegionData::FromRect(r), CRegionData::FromRect(inner), RGN_DIFF),
                   GetGdiData(brush->m_hObject), R2_COPYPEN);
}

void CDC::InvertRect(LPCRECT rect) {
  if (!rect) return;
  if (!Note("InvertRect", {rect->left, rect->top, rect->right, rect->bottom})) return;
  SMask mask;
  // Cutting to the clip's bounding box keeps the mask small for a huge rectangle. The bounds
  // ignore gaps in a clip of complex shape, so the paint state is passed along with the mask.
  mask.Init(DeviceRect(*this, rect) & ClipOrDevice().Bounds());
  std::fill(mask.v.begin(), mask.v.end(), uint8_t{1});
  m_device->InvertMask(mask, Paint());
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  if (!rect) return;
  const int x = rect->left, y = rect->top, cx = rect->right - rect->left, cy = rect->bottom - rect->top;
  // The top and left strips stop one unit short, so the top-right and bottom-left corners take the
  // bottomRight colour. The background colour is left at bottomRight by the last fill.
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  // A width of -1 runs from the right edge back one unit: for x = 0 and cx = 10 it spans 10 to 9,
  // the last column inside the rectangle.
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
  // The parity uses device coordinates, so the dots depend on where the border lies, not on its
  // corner. A 4 x 3 box at the origin marks (0,0), (2,0), (0,2), (2,2) and, from the columns,
  // (3,1).
  for (int x = r.left; x < r.right; ++x)
    for (int y : {static_cast<int>(r.top), static_cast<int>(r.bottom - 1)})
      if (((x + y) & 1) == 0) mask.Set(x, y, 1);
  for (int y = r.top + 1; y < r.bottom - 1; ++y)
    for (int x : {static_cast<int>(r.left), static_cast<int>(r.right - 1)})
      if (((x + y) & 1) == 0) mask.Set(x, y, 1);
  m_device->InvertMask(mask, Paint());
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
  // A pixel stays in the inner part only if the region also covers it after all four shifts. For a
  // 10 x 10 region with width 2 and height 1 that leaves 6 x 8, so the frame has 52 pixels. A
  // region too narrow to keep an inner part is painted whole, and the edges of holes are framed
  // too.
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
  // The mask covers just the overlap of the region's bounds and the clip's; AddRegion then marks
  // the region's own pixels, so gaps inside those bounds are not inverted.
  mask.Init(d->Bounds() & ClipOrDevice().Bounds());
  mask.AddRegion(*d, 1);
  m_device->InvertMask(mask, Paint());
  return TRUE;
}
