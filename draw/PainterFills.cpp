// Filled regions, pictures, drawing blocks and ticked polylines on the painter. Colour
// and picture fills and pictures go to the device through GDI+; outlines, symbols,
// drawing-block members and ticks go through the painter's primitives, so they are
// classified, recorded and reach the plot hooks like any other shape.
#include "draw/PainterFills.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/BoundBox.h"
#include "base/ElementGeom.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "draw/DevicePainter.h"
#include "draw/FlattenParts.h"
#include "draw/PainterScopes.h"
#include "pattern/GeomFill.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/sys/MessageBox.h"

namespace {

constexpr float kRadToDeg = 57.295776f;
constexpr float kNoTurn = 0.001f;
constexpr float kSameScale = 0.01f;
constexpr float kEmptyBox = 99999;
// Fixed palette colours of the ticks by orientation, and black and white.
constexpr int16_t kIndexBlack = 1, kIndexWhite = 2, kIndexRed = 3, kIndexYellow = 6, kIndexMagenta = 7;
// The text shown when a picture kept in a shape cannot be decoded.
constexpr int32_t kTextPictureUnreadable = 5201;
// Polygons are clipped this many pixels beyond the device rectangle before they are
// filled: far vertices (a region seen close up) stay within what the rasteriser takes,
// and the edges the clip adds stay out of sight.
constexpr double kClipMargin = 16;
// The corner after each corner round a picture's frame: P0, P2, P1, P3.
constexpr int kFrameNext[4] = {2, 3, 1, 0};

// Whether the painter draws in the view's background colour: such a drawing erases
// by having the window repaint instead.
bool DrawsInBackground(const CDevicePainter& painter) {
  const uint32_t back = g_elementFilter.GetBackColor();
  return painter.m_ownColour == 0 || painter.CurrentRgb() == back;
}

// Switches element filter bits on for a scope, and off again after when they were off.
class CFilterBitsOn {
 public:
  explicit CFilterBitsOn(uint32_t bits) : m_bits(bits), m_wasOn(g_elementFilter.TestBits(bits) != 0) {
    if (!m_wasOn) g_elementFilter.SetBits(bits, 1);
  }
  ~CFilterBitsOn() {
    if (!m_wasOn) g_elementFilter.SetBits(m_bits, 0);
  }
  CFilterBitsOn(const CFilterBitsOn&) = delete;
  CFilterBitsOn& operator=(const CFilterBitsOn&) = delete;

 private:
  uint32_t m_bits;
  bool m_wasOn;
};

// The device point of a world point, as floats (no truncation).
Gdiplus::PointF ToDevice(const CViewTransform& view, float x, float y) {
  const WorldRect& w = view.GetWorldWindow();
  const DeviceRect& d = view.GetDeviceRect();
  const float s = view.GetScale();
  return {(x - w.x0) / s + float(d.left), float(d.bottom) - (y - w.y0) / s};
}

FPoint ToWorld(const CViewTransform& view, float dx, float dy) {
  const WorldRect& w = view.GetWorldWindow();
  const DeviceRect& d = view.GetDeviceRect();
  const float s = view.GetScale();
  return {(dx - float(d.left)) * s + w.x0, w.y0 - (dy - float(d.bottom)) * s};
}

// One side of the Sutherland-Hodgman clip: keeps what lies on the inside of the line
// `axis` (0 x, 1 y) = `edge`, `below` saying which side is inside.
void ClipSide(std::vector<Gdiplus::PointF>& poly, int axis, double edge, bool below) {
  if (poly.empty()) return;
  std::vector<Gdiplus::PointF> out;
  out.reserve(poly.size() + 4);
  auto coord = [axis](const Gdiplus::PointF& p) { return double(axis == 0 ? p.X : p.Y); };
  auto inside = [&](const Gdiplus::PointF& p) { return below ? coord(p) <= edge : coord(p) >= edge; };
  Gdiplus::PointF prev = poly.back();
  for (const Gdiplus::PointF& cur : poly) {
    const bool in = inside(cur), prevIn = inside(prev);
    if (in != prevIn) {
      const double t = (edge - coord(prev)) / (coord(cur) - coord(prev));
      Gdiplus::PointF cut;
      cut.X = axis == 0 ? float(edge) : float(prev.X + t * (double(cur.X) - prev.X));
      cut.Y = axis == 1 ? float(edge) : float(prev.Y + t * (double(cur.Y) - prev.Y));
      out.push_back(cut);
    }
    if (in) out.push_back(cur);
    prev = cur;
  }
  poly.swap(out);
}

// The device polygon of a world outline, clipped to the device rectangle widened by
// kClipMargin. Empty when nothing of it comes near the device.
std::vector<Gdiplus::PointF> DevicePolygon(const CViewTransform& view, const std::vector<FPoint>& outline) {
  std::vector<Gdiplus::PointF> poly;
  poly.reserve(outline.size());
  for (const FPoint& p : outline) {
    const Gdiplus::PointF d = ToDevice(view, p.x, p.y);
    if (!std::isfinite(d.X) || !std::isfinite(d.Y)) return {};
    poly.push_back(d);
  }
  const DeviceRect& r = view.GetDeviceRect();
  ClipSide(poly, 0, r.left - kClipMargin, false);
  ClipSide(poly, 0, r.right + kClipMargin, true);
  ClipSide(poly, 1, r.top - kClipMargin, false);
  ClipSide(poly, 1, r.bottom + kClipMargin, true);
  return poly;
}

// GDI+ takes a region's device points as whole pixels.
std::vector<Gdiplus::Point> WholePixels(const std::vector<Gdiplus::PointF>& poly) {
  std::vector<Gdiplus::Point> out(poly.size());
  for (size_t i = 0; i < poly.size(); ++i)
    out[i] = {static_cast<Gdiplus::INT>(std::lround(poly[i].X)), static_cast<Gdiplus::INT>(std::lround(poly[i].Y))};
  return out;
}

CBoundBox BoxOf(const FPoint* p, size_t n) {
  CBoundBox box;
  box.xmin = box.ymin = kEmptyBox;
  box.xmax = box.ymax = -kEmptyBox;
  for (size_t i = 0; i < n; ++i) {
    box.xmin = std::min(box.xmin, p[i].x);
    box.ymin = std::min(box.ymin, p[i].y);
    box.xmax = std::max(box.xmax, p[i].x);
    box.ymax = std::max(box.ymax, p[i].y);
  }
  return box;
}

// The device rectangle (left, top, right, bottom) a world box covers, one pixel wider
// on the right and bottom so that its edges are repainted too.
void DeviceRectOf(const CViewTransform& view, const CBoundBox& box, int rect[4]) {
  float x0 = box.xmin, y0 = box.ymin, x1 = box.xmax, y1 = box.ymax;
  int32_t l = 0, t = 0, r = 0, b = 0;
  view.Convert(1, &x0, &y1, &l, &t);
  view.Convert(1, &x1, &y0, &r, &b);
  rect[0] = l;
  rect[1] = t;
  rect[2] = r + 1;
  rect[3] = b + 1;
}

// Puts the GDI+ graphics' transform and interpolation back as they were.
class CGraphicsState {
 public:
  explicit CGraphicsState(Gdiplus::Graphics& g) : m_g(g), m_mode(g.GetInterpolationMode()) { g.GetTransform(&m_matrix); }
  ~CGraphicsState() {
    m_g.SetTransform(&m_matrix);
    m_g.SetInterpolationMode(m_mode);
  }
  CGraphicsState(const CGraphicsState&) = delete;
  CGraphicsState& operator=(const CGraphicsState&) = delete;

 private:
  Gdiplus::Graphics& m_g;
  Gdiplus::Matrix m_matrix;
  Gdiplus::InterpolationMode m_mode;
};

// The style words, pens and colour a ticked polyline draws with, put back after it.
class CTickStyle {
 public:
  CTickStyle(CDevicePainter& p, COLORREF rgb) : m_p(p) {
    m_lineStyle = p.m_lineStyle;
    m_markKind = p.m_markKindValue;
    m_penWidth = p.m_penWidth;
    m_colourMode = p.m_colourMode;
    m_colour = p.m_currentColour;
    m_prepared = p.m_stylePrepared;
    m_renderer = p.m_styleRenderer;
    p.m_lineStyle = 0;
    p.m_markKindValue = 1;
    p.m_penWidth = 1;
    p.m_colourMode = 1;
    p.m_currentColour = static_cast<int32_t>(rgb);
    p.m_styleRenderer = nullptr;
    const COLORREF pen = p.m_ownColour != 0 ? rgb : g_elementFilter.GetBackColor();
    m_gdiPen = std::move(p.m_gdiPen);
    m_plusPen = std::move(p.m_plusPen);
    m_graphics = std::move(p.m_graphics);
    p.m_plusPen = std::make_unique<Gdiplus::Pen>(Gdiplus::Color(GetRValue(pen), GetGValue(pen), GetBValue(pen)), 2.0f);
    p.m_gdiPen = std::make_unique<CPen>(PS_SOLID, 1, pen);
    if (CDC* dc = p.GetDC()) {
      p.m_graphics = std::make_unique<Gdiplus::Graphics>(dc->GetSafeHdc());
      m_oldPen = dc->SelectObject(p.m_gdiPen.get());
      m_oldBkMode = dc->SetBkMode(TRANSPARENT);
      m_selected = true;
    }
    p.m_stylePrepared = 1;
  }
  ~CTickStyle() {
    if (m_selected) {
      if (m_oldPen != nullptr) m_p.GetDC()->SelectObject(m_oldPen);
      m_p.GetDC()->SetBkMode(m_oldBkMode);
    }
    m_p.m_gdiPen = std::move(m_gdiPen);
    m_p.m_plusPen = std::move(m_plusPen);
    m_p.m_graphics = std::move(m_graphics);
    m_p.m_lineStyle = m_lineStyle;
    m_p.m_markKindValue = m_markKind;
    m_p.m_penWidth = m_penWidth;
    m_p.m_colourMode = m_colourMode;
    m_p.m_currentColour = m_colour;
    m_p.m_stylePrepared = m_prepared;
    m_p.m_styleRenderer = m_renderer;
  }
  CTickStyle(const CTickStyle&) = delete;
  CTickStyle& operator=(const CTickStyle&) = delete;

 private:
  CDevicePainter& m_p;
  int16_t m_lineStyle, m_markKind, m_penWidth, m_colourMode;
  int32_t m_colour;
  uint8_t m_prepared;
  CLineStyleRenderer* m_renderer;
  std::unique_ptr<CPen> m_gdiPen;
  std::unique_ptr<Gdiplus::Pen> m_plusPen;
  std::unique_ptr<Gdiplus::Graphics> m_graphics;
  CPen* m_oldPen = nullptr;
  int m_oldBkMode = 0;
  bool m_selected = false;
};

}  // namespace

// ---- the geometry

std::vector<FPoint> ChainRegionOutline(const float* segments, int count) {
  std::vector<FPoint> poly;
  if (segments == nullptr || count < 1) return poly;
  poly.reserve(size_t(count) + 1);
  poly.push_back({segments[0], segments[1]});
  poly.push_back({segments[2], segments[3]});
  for (int i = 1; i < count; ++i) {
    const float* s = segments + 4 * size_t(i);
    const FPoint& last = poly.back();
    const double gap = std::hypot(double(last.x) - s[0], double(last.y) - s[1]);
    poly.push_back(gap >= kOutlineJoin ? FPoint{s[0], s[1]} : FPoint{s[2], s[3]});
  }
  return poly;
}

bool FitPictureRect(const SPictureRect& box, int imageWidth, int imageHeight, SPictureRect* drawn) {
  SPictureRect r = box;
  if (r.width < 0) r.left += r.width, r.width = -r.width;
  if (r.height < 0) r.top += r.height, r.height = -r.height;
  if (imageWidth < 1 || imageHeight < 1 || !(r.width > 0) || !(r.height > 0)) return false;
  const float iw = float(imageWidth), ih = float(imageHeight);
  const float bx = r.width / iw, by = r.height / ih;
  if (std::fabs(bx - by) >= kSameScale) {
    if (bx > by) {
      const float w = r.height * iw / ih;
      r.left += (r.width - w) / 2;
      r.width = w;
    } else {
      const float h = r.width * ih / iw;
      r.top += (r.height - h) / 2;
      r.height = h;
    }
  }
  *drawn = r;
  return true;
}

bool TickSegment(const FPoint* points, int count, int i, int16_t orientation, float scale, float out[4]) {
  if (points == nullptr || i < 0 || i >= count) return false;
  const FPoint p = points[i];
  if (orientation == TickRec::kHorizontal) {
    out[0] = p.x - 4 * scale, out[1] = p.y, out[2] = p.x + 5 * scale, out[3] = p.y;
    return true;
  }
  if (orientation == TickRec::kVertical) {
    out[0] = p.x, out[1] = p.y - 4 * scale, out[2] = p.x, out[3] = p.y + 5 * scale;
    return true;
  }
  if (count < 2) return false;
  const FPoint q = i + 1 < count ? points[i + 1] : points[i - 1];
  const double dx = double(q.x) - p.x, dy = double(q.y) - p.y, len = std::hypot(dx, dy);
  if (!(len > 1e-6)) return false;
  const double nx = -dy / len, ny = dx / len;
  out[0] = float(p.x - 4 * scale * nx), out[1] = float(p.y - 4 * scale * ny);
  out[2] = float(p.x + 5 * scale * nx), out[3] = float(p.y + 5 * scale * ny);
  return true;
}

void PlaceDrawBlockMembers(uint8_t* block, int count, const float box[4]) {
  using namespace DrawBlock;
  auto subAt = [&](int i) { return block + kHeaderSize + size_t(i) * kSubSize; };
  auto transformAll = [&](int op, const float* a, const float* b) {
    for (int i = 0; i < count; ++i) {
      uint8_t* sub = subAt(i);
      if (!IsDrawBlockMemberKind(RecI16(sub, kSubType))) continue;
      float geom[kSubGeometryFloats];
      for (size_t k = 0; k < kSubGeometryFloats; ++k) geom[k] = RecF32(sub, kSubGeometry + 4 * k);
      TransformElementGeometry(op, 1, a, b, nullptr, nullptr, RecI16(sub, kSubType), geom, sub + kSubData);
      for (size_t k = 0; k < kSubGeometryFloats; ++k) RecSetF32(sub, kSubGeometry + 4 * k, geom[k]);
    }
  };
  CBoundBox bounds;
  bounds.xmin = bounds.ymin = kEmptyBox;
  bounds.xmax = bounds.ymax = -kEmptyBox;
  for (int i = 0; i < count; ++i) {
    uint8_t* sub = subAt(i);
    const int16_t type = RecI16(sub, kSubType);
    // Another kind's data would be read past the member's data block.
    if (!IsDrawBlockMemberKind(type)) continue;
    if (IsPointListKind(type)) {
      const int most = type == kGeomSmoothCurve ? kMaxCurvePoints : kMaxPolylinePoints;
      RecSetI16(sub, kSubData, int16_t(std::clamp<int>(RecI16(sub, kSubData), 0, most)));
    }
    float geom[kSubGeometryFloats];
    for (size_t k = 0; k < kSubGeometryFloats; ++k) geom[k] = RecF32(sub, kSubGeometry + 4 * k);
    flatten::UniteElementBounds(type, geom, sub + kSubData, &bounds);
  }
  if (count < 1 || bounds.xmin > bounds.xmax) return;
  const float c[2] = {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
  const float m[2] = {(bounds.xmin + bounds.xmax) / 2, (bounds.ymin + bounds.ymax) / 2};
  if (std::hypot(double(c[0]) - m[0], double(c[1]) - m[1]) >= kNoTurn) transformAll(1, m, c);
  const float angle = RecF32(block, kAngle);
  if (std::fabs(angle) > kNoTurn) transformAll(2, c, &angle);
  if (RecI16(block, kMirror) != 0) transformAll(4, c, c);
}

// ---- kind 41: filled regions

int16_t CDevicePainter::DrawFilledRegion(CShape* shape, int16_t mode) {
  if (shape == nullptr || shape->GetType() != kGeomFill) return kClassNothing;
  CStyleBracket bracket(*this, shape, mode);
  const auto* rec = static_cast<const uint8_t*>(shape->GetGeomDataPtr());
  if (rec == nullptr) return kClassNothing;
  const int count = std::clamp<int>(RecI16(rec, FillRec::kItemCount), 0, int(FillRec::kMaxItems));
  const int fill = RecI16(rec, FillRec::kStyle) % 10;
  if (count < 1) return kClassNothing;
  std::vector<float> segments(size_t(count) * 4);
  for (size_t k = 0; k < segments.size(); ++k) segments[k] = RecF32(rec, FillRec::kItems + 4 * k);

  CPartTally tally(m_hitTestMode);
  switch (fill) {
    case kFillOutline:
      for (int i = 0; i < count; ++i)
        if (tally.Add(DrawStyledLine(&segments[4 * size_t(i)]))) break;
      return tally.Any() ? tally.Result() : kClassNothing;
    case kFillSymbols:
    case kFillSymbols2: {
      // Each segment places the region's symbol as a symbol shape would, in the
      // region's prepared pen; the symbol kind is drawn whatever the filter says of it.
      CFilterBitsOn symbols(static_cast<uint32_t>(kFilterSymbol));
      for (int i = 0; i < count; ++i) {
        CShape symbol;
        if (symbol.SetGeometry(kGeomSymbol, &segments[4 * size_t(i)], rec + FillRec::kSymbol) != 0) continue;
        symbol.SetFlags(shape->GetFlags());
        symbol.m_colour = shape->m_colour;
        symbol.m_markKind = shape->m_markKind;
        symbol.m_penWidth = shape->m_penWidth;
        symbol.m_markSize = shape->m_markSize;
        symbol.SetLineStyle(shape->m_lineStyle, shape->m_styleData.Get());
        if (tally.Add(DrawShape(&symbol, kDrawPrepared, m_pattern))) break;
      }
      return tally.Any() ? tally.Result() : kClassNothing;
    }
    case kFillColour:
    case kFillPicture:
      break;
    default:
      return kClassNothing;
  }

  const std::vector<FPoint> outline = ChainRegionOutline(segments.data(), count);
  const CBoundBox box = BoxOf(outline.data(), outline.size());
  const float b[4] = {box.xmin, box.ymin, box.xmax, box.ymax};
  const int16_t result = ClassifyBox(b);
  // While hit testing the region is only classified.
  if (result == kClassOutside || m_hitTestMode > 0) return result;
  if (DrawsInBackground(*this)) {
    int rect[4];
    DeviceRectOf(*this, box, rect);
    InvalidateDeviceRect(rect);
    return result;
  }
  if (m_lineHook != 0) {
    // A plot takes the outline as line pieces; the fill is the screen's.
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
      float seg[4] = {outline[i].x, outline[i].y, outline[i + 1].x, outline[i + 1].y};
      DrawSolidSegment(seg);
    }
    return result;
  }
  if (m_graphics == nullptr) return result;
  FlushChains();
  const std::vector<Gdiplus::Point> poly = WholePixels(DevicePolygon(*this, outline));
  if (poly.size() >= 3) {
    if (fill == kFillColour) {
      const auto colour = static_cast<COLORREF>(RecI32(rec, FillRec::kColour));
      const Gdiplus::SolidBrush brush(Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
      m_graphics->FillPolygon(&brush, poly.data(), int(poly.size()), Gdiplus::FillModeAlternate);
    } else {
      // The tail holds the picture file; the record's own size bounds its length.
      const size_t bytes = CGeomType41::RecordBytes(rec);
      if (bytes > FillRec::kSize) {
        const Gdiplus::Image image(rec + FillRec::kSize, bytes - FillRec::kSize);
        Gdiplus::TextureBrush brush(&image, Gdiplus::WrapModeTile);
        if (image.GetLastStatus() == Gdiplus::Ok && brush.GetLastStatus() == Gdiplus::Ok) {
          const float scale = RecF32(rec, FillRec::kScale) / GetScale();
          const float angle = RecF32(rec, FillRec::kRotation);
          if (std::isfinite(scale) && scale > 0 && std::isfinite(angle)) {
            brush.ScaleTransform(scale, scale);
            brush.RotateTransform(-angle);
          }
          CGraphicsState state(*m_graphics);
          m_graphics->SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
          m_graphics->FillPolygon(&brush, poly.data(), int(poly.size()), Gdiplus::FillModeAlternate);
        }
      }
    }
  }
  if (poly.size() >= 2 && m_plusPen != nullptr) m_graphics->DrawPolygon(m_plusPen.get(), poly.data(), int(poly.size()));
  return result;
}

// ---- kind 42: pictures

int16_t CDevicePainter::DrawPicture(CShape* shape, int16_t mode) {
  if (shape == nullptr || shape->GetType() != kGeomPicture) return kClassNothing;
  CStyleBracket bracket(*this, shape, mode);
  flatten::ShapeCopy g;
  if (!g.Load(*shape) || !g.second) return kClassNothing;
  const float* pts = g.points.get();
  // P0 lower left, P1 upper right, P2 lower right, turned with the picture; the
  // fourth corner completes the frame.
  FPoint corner[4] = {{pts[0], pts[1]}, {pts[2], pts[3]}, {pts[4], pts[5]}, {}};
  corner[3] = {corner[0].x + corner[1].x - corner[2].x, corner[0].y + corner[1].y - corner[2].y};
  const CBoundBox extent = BoxOf(corner, 4);
  if (DrawsInBackground(*this)) {
    if (m_hitTestMode <= 0) {
      int rect[4];
      DeviceRectOf(*this, extent, rect);
      InvalidateDeviceRect(rect);
    }
    return kClassInside;
  }
  const float e[4] = {extent.xmin, extent.ymin, extent.xmax, extent.ymax};
  const int16_t result = ClassifyBox(e);
  if (m_hitTestMode > 0 || result == kClassOutside) return result;

  // The frame turned back to lie along the axes, about P0.
  float a = 0;
  CalcSegmentAngle(corner[0], corner[2], &a);
  float turn = 0;  // degrees, as GDI+ turns on a y-down device
  FPoint flat[3] = {corner[0], corner[1], corner[2]};
  if (std::fabs(a) > kNoTurn) {
    turn = -a * kRadToDeg;
    for (int i = 1; i < 3; ++i) RotatePoint(corner[0], turn, corner[i], &flat[i]);
  }
  const CBoundBox box = BoxOf(flat, 3);
  const Gdiplus::PointF ul = ToDevice(*this, box.xmin, box.ymax), lr = ToDevice(*this, box.xmax, box.ymin);
  const SPictureRect frame{ul.X, ul.Y, lr.X - ul.X, lr.Y - ul.Y};

  const int32_t length = RecI32(g.Record(), PictureRec::kByteCount);
  const bool sized = length > 0 && length <= kMaxEmbeddedFileBytes;
  const Gdiplus::Image image(g.Record() + PictureRec::kBytes, sized ? size_t(length) : 0);
  if (image.GetLastStatus() != Gdiplus::Ok) {
    // A picture that cannot be decoded shows where it stands, and says so once.
    for (int i = 0; i < 4; ++i) {
      const int j = kFrameNext[i];
      const float side[4] = {corner[i].x, corner[i].y, corner[j].x, corner[j].y};
      DrawStyledLine(side);
    }
    if (m_pictureErrorShown == 0) {
      m_pictureErrorShown = 1;
      char text[128] = {};
      g_textTable.Query(1, kTextPictureUnreadable, text);
      AfxMessageBox(text, MB_ICONSTOP);
    }
    return result;
  }
  SPictureRect drawn;
  FlushChains();
  if (m_graphics == nullptr || !FitPictureRect(frame, int(image.GetWidth()), int(image.GetHeight()), &drawn))
    return result;
  // The drawn rectangle's upper left corner, turned with the picture.
  Gdiplus::PointF origin{drawn.left, drawn.top};
  if (turn != 0) {
    FPoint w = ToWorld(*this, drawn.left, drawn.top);
    RotatePoint(corner[0], -turn, w, &w);
    origin = ToDevice(*this, w.x, w.y);
  }
  CGraphicsState state(*m_graphics);
  Gdiplus::Matrix m;
  m.Translate(origin.X, origin.Y);
  m.Rotate(turn);
  m.Scale(drawn.width / float(image.GetWidth()), drawn.height / float(image.GetHeight()));
  m_graphics->SetTransform(&m);
  m_graphics->SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
  m_graphics->DrawImage(&image, 0, 0);
  return result;
}

// ---- kind 43: drawing blocks

int16_t CDevicePainter::DrawShapeGroup(CShape* shape, int16_t mode) {
  if (shape == nullptr || shape->GetType() != kGeomDrawBlock) return kClassNothing;
  CStyleBracket bracket(*this, shape, mode);
  flatten::ShapeCopy g;
  if (!g.Load(*shape) || !g.second) return kClassNothing;
  const float* box = g.points.get();
  const float b[4] = {std::min(box[0], box[2]), std::min(box[1], box[3]), std::max(box[0], box[2]),
                      std::max(box[1], box[3])};
  const int16_t classified = ClassifyBox(b);
  if (m_hitTestMode > 0 || classified == kClassOutside) return classified;

  using namespace DrawBlock;
  uint8_t* block = g.Record();
  // The copy holds as many members as its count says (the block is made to fit it).
  const int count = std::clamp<int32_t>(RecI32(block, kCount), 0, kMaxSubRecords);
  PlaceDrawBlockMembers(block, count, box);
  CPartTally tally(m_hitTestMode);
  for (int i = 0; i < count; ++i) {
    const uint8_t* sub = block + kHeaderSize + size_t(i) * kSubSize;
    const int16_t type = RecI16(sub, kSubType);
    if (!IsDrawBlockMemberKind(type)) continue;
    float geom[kSubGeometryFloats];
    for (size_t k = 0; k < kSubGeometryFloats; ++k) geom[k] = RecF32(sub, kSubGeometry + 4 * k);
    CShape member;
    if (member.SetGeometry(type, geom, sub + kSubData) != 0) continue;
    member.SetFlags(shape->GetFlags());
    member.m_colour = RecI32(sub, kSubColour);
    member.m_markKind = RecI16(sub, kSubMarkKind);
    member.m_penWidth = RecI16(sub, kSubPenWidth);
    member.m_markSize = RecF32(sub, kSubMarkSize);
    member.SetLineStyle(RecI16(sub, kSubLineStyle), sub + kSubStyleData);
    // Each member takes its own style, unless the caller's prepared pen stands.
    if (mode != kDrawPrepared) m_stylePrepared = 0;
    if (tally.Add(DrawShape(&member, mode, m_pattern))) break;
  }
  return tally.Any() ? tally.Result() : kClassNothing;
}

// ---- kind 44: ticked polylines

int16_t CDevicePainter::DrawTickedPolyline(CShape* shape, int16_t mode) {
  if (shape == nullptr || shape->GetType() != kGeomMarkChain) return kClassNothing;
  flatten::ShapeCopy g;
  if (!g.Load(*shape) || !g.second) return kClassNothing;
  const uint8_t* rec = g.Record();
  const int16_t orientation = RecI16(rec, TickRec::kOrientation);
  const bool whiteBack = g_elementFilter.GetBackColor() != 0;
  COLORREF rgb = CurrentRgb();
  int16_t index = 0;
  if (mode == kDrawNormal) {
    index = orientation == 0 ? kIndexRed : orientation == 1 ? kIndexYellow : orientation == 2 ? kIndexMagenta : 0;
  } else if (mode == kDrawContrast) {
    index = whiteBack ? kIndexBlack : kIndexWhite;
  } else if (mode == kDrawErase) {
    index = whiteBack ? kIndexWhite : kIndexBlack;
  } else if (mode > 0) {
    index = mode;
  }
  if (index != 0) rgb = GetPaletteColor(index, m_palette.data(), static_cast<int>(m_palette.size()));
  CTickStyle style(*this, rgb);

  CPartTally tally(m_hitTestMode);
  // The chain's own points are the path.
  const int16_t n = std::clamp<int16_t>(RecI16(rec, CutRec::kChainCount), 0, int16_t(CutRec::kMaxPoints));
  bool stop = tally.Add(DrawPrimitive(kGeomPolyline, g.points.get(), &n));
  const int ticks = std::clamp<int>(RecI16(rec, TickRec::kCount), 0, TickRec::kMaxPoints);
  std::vector<FPoint> points(static_cast<size_t>(ticks));
  for (int i = 0; i < ticks; ++i)
    points[size_t(i)] = {RecF32(rec, TickRec::kPoints + 8 * size_t(i)), RecF32(rec, TickRec::kPoints + 8 * size_t(i) + 4)};
  const float s = GetScale();
  for (int i = 0; i < ticks && !stop; ++i) {
    const float circle[5] = {points[size_t(i)].x, points[size_t(i)].y, s, 0, 0};
    stop = tally.Add(DrawArc(circle));
    float tick[4];
    if (!stop && TickSegment(points.data(), ticks, i, orientation, s, tick)) stop = tally.Add(DrawStyledLine(tick));
  }
  return tally.Any() ? tally.Result() : kClassNothing;
}
