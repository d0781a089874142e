// Shape dispatch by kind under the element filter, drawing with the shape's cache,
// and the primitives recorded while drawing.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SegmentFrame.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "draw/PainterScopes.h"
#include "geometry/GeometryEngine.h"
#include "pattern/GeomBasic.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"

namespace {
// The filter bits of the kinds that have a routine of their own; any of them on lets
// the kind be drawn.
uint32_t KindFilterBits(int16_t type) {
  switch (type) {
    case kGeomText: return 0x8000;
    case kGeomPieceInfo: return 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x2000000 | 0x4000000;
    case kGeomTwoArmMark: return 0x4000;
    case kGeomSymbol: return 0x10000;
    case kGeomFill: return 0x20000;
    case kGeomPicture: return 0x40000;
    case kGeomDrawBlock: return 0x80000;
    case kGeomMarkChain: return 0x200000;
    default: return 0;
  }
}

// Whether the filter's mask lets a shape of `type` be drawn.
bool MaskPasses(const CShape& shape, int16_t type, uint32_t mask) {
  switch (type) {
    case kGeomPoint:
    case kGeomPolyline:
      return true;
    case kGeomLine:
    case kGeomArc:
    case kGeomSmoothCurve:
      return (mask & static_cast<uint32_t>(GetElementFilterBit(type, shape.GetLinkKind()))) != 0;
    default: {
      const uint32_t bits = KindFilterBits(type);
      return bits != 0 && (mask & bits) != 0;
    }
  }
}
}  // namespace

bool CDevicePainter::PassesFilter(const CShape& shape) {
  return MaskPasses(shape, shape.GetType(), g_elementFilter.GetMask());
}

int16_t CDevicePainter::DrawShape(CShape* shape, int16_t mode, CPatternData* pattern) {
  if (shape == nullptr) return kClassNothing;
  const int16_t type = shape->GetType();
  // A line, arc or curve the filter hides, with no marks to draw, draws nothing: no
  // style is prepared for it (a plot passes over many such). The filter's mask is
  // read once for both tests.
  const uint32_t mask = g_elementFilter.GetMask();
  if (type == kGeomLine || type == kGeomArc || type == kGeomSmoothCurve) {
    if ((mask & kFilterLineMarksAny) == 0 && !MaskPasses(*shape, type, mask)) return kClassNothing;
  }
  if (LiesOutsideView(*shape, type)) return MaskPasses(*shape, type, mask) ? kClassOutside : kClassNothing;
  if (type == kGeomTwoArmMark && MaskPasses(*shape, type, mask)) {
    const int16_t away = NotchAwayFromView(*shape);
    if (away != kNotchInView) return away;
  }
  FlushChainsBefore(*shape, type);
  CStyleBracket bracket(*this, shape, mode);
  switch (type) {
    case kGeomPieceInfo:
      return PassesFilter(*shape) ? DrawPieceInfo(shape, mode, pattern) : kClassNothing;
    case kGeomTwoArmMark:
      return PassesFilter(*shape) ? DrawMarkPair(shape, mode, pattern) : kClassNothing;
    case kGeomSymbol:
      return PassesFilter(*shape) ? DrawPlacedSymbol(shape, mode) : kClassNothing;
    case kGeomFill:
      return PassesFilter(*shape) ? DrawFilledRegion(shape, mode) : kClassNothing;
    case kGeomPicture:
      return PassesFilter(*shape) ? DrawPicture(shape, mode) : kClassNothing;
    case kGeomDrawBlock:
      return PassesFilter(*shape) ? DrawShapeGroup(shape, mode) : kClassNothing;
    case kGeomMarkChain:
      return PassesFilter(*shape) ? DrawTickedPolyline(shape, mode) : kClassNothing;
    default:
      if (g_elementFilter.TestBits(kFilterLineMarksAny) != 0) DrawShapeWithMarks(shape, mode);
      return DrawBasicShape(shape, mode);
  }
}

int16_t CDevicePainter::DrawShapeWithMarks(CShape* shape, int16_t mode) {
  if (shape == nullptr) return kClassNothing;
  if (!CGeometryEngine::AsksForMarks(shape->GetFlags())) {
    // Flags that ask for no mark give none to draw.
    m_markStart = m_recorded.GetCount();
    return 0;
  }
  // Marks record their parts with their own codes; the shape's primitives after them
  // keep theirs.
  FlushChains();
  m_markStart = m_recorded.GetCount();
  CGeoRef none;
  const int16_t result = m_engine->DrawShapeMarks(this, 1, shape, &none, mode);
  m_markStart = m_recorded.GetCount();
  return result;
}

void CDevicePainter::DrawMarks(CShape* shape, int16_t colourCode) {
  if (shape == nullptr) return;
  FlushChains();
  m_markStart = m_recorded.GetCount();
  CGeoRef none;
  m_engine->DrawShapeMarks(this, 1, shape, &none, colourCode);
  m_markStart = m_recorded.GetCount();
}

void CDevicePainter::RecordGeometry(int16_t tag, const CGeoRef& element) {
  if (m_recording == 0) return;
  CExpansion x;
  m_engine->Expand(element, x);
  if (!x.HasArrays()) return;
  const int16_t code = static_cast<int16_t>(tag > 0 ? tag + x.kind : tag - x.kind);
  if (x.kind == kGeomLine) {
    // The segment record (start, direction, length) as its two end points.
    SegmentRecord seg;
    seg.sx = x.points[0];
    seg.sy = x.points[1];
    seg.ux = x.points[2];
    seg.uy = x.points[3];
    seg.length = x.points[4];
    const FPoint end = seg.End();
    const float ends[4] = {seg.sx, seg.sy, end.x, end.y};
    RecordPrimitive(code, ends, nullptr);
    return;
  }
  RecordPrimitive(code, x.points, x.counts);
}

void CDevicePainter::RecordMark(int32_t code, const CGeoRef& element) {
  if (m_recording == 0) return;
  if (m_recorded.GetCount() > m_markStart) {
    // The part was drawn just now: what its drawing recorded is the mark.
    m_recorded.SetCategory(static_cast<int16_t>(code), m_markStart);
  } else {
    RecordGeometry(static_cast<int16_t>(code), element);
  }
  m_markStart = m_recorded.GetCount();
}

void CDevicePainter::RecordCode(int32_t code) {
  if (m_recording == 0) return;
  m_recorded.SetCategory(static_cast<int16_t>(code), m_markStart);
  m_markStart = m_recorded.GetCount();
}

int16_t CDevicePainter::DrawBasicShape(CShape* shape, int16_t mode) {
  if (shape == nullptr) return kClassNothing;
  CStyleBracket bracket(*this, shape, mode);
  // Points, lines, arcs, curves and polylines are drawn from their points in place,
  // a curve from the smoothing its geometry keeps.
  if (const CShapeGeom* geom = shape->GetGeom()) {
    int16_t count = 0;
    if (const float* points = geom->GetCountedPoints(&count)) {
      if (!PassesFilter(*shape)) return kClassNothing;
      const int16_t type = geom->GetType();
      if (type == kGeomSmoothCurve) return DrawCurve(points, count, dynamic_cast<const CGeomCurve*>(geom));
      return DrawPrimitiveByType(type, points, &count);
    }
  }
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape->CopyPoints(&type, points.out(), second.out()) != 0 || !points) return kClassNothing;
  switch (type) {
    case kGeomPoint:
    case kGeomLine:
    case kGeomArc:
    case kGeomSmoothCurve:
    case kGeomPolyline:
    case kGeomText:
      if (!PassesFilter(*shape)) return kClassNothing;
      return DrawPrimitiveByType(type, points.get(), second.get());
    default:
      return kClassNothing;
  }
}

int16_t CDevicePainter::DrawBasicShapeCached(CShape* shape, int16_t mode, CPatternData* pattern) {
  if (shape == nullptr) return kClassNothing;
  const int16_t type = shape->GetType();
  FlushChainsBefore(*shape, type);
  CStyleBracket bracket(*this, shape, mode);
  const bool replayable = type == kGeomPoint || type == kGeomLine || type == kGeomArc || type == kGeomSmoothCurve ||
                          type == kGeomPolyline;
  if (replayable && ReplaysCache(*shape, pattern)) return shape->DrawCache(*this);
  int16_t copiedType = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape->CopyPoints(&copiedType, points.out(), second.out()) != 0 || !points) return kClassNothing;
  return DrawPrimitiveByType(copiedType, points.get(), second.get());
}

// A kept drawing holds what was drawn, not what a hit test classifies: it counts the
// marks beside a line, which a full drawing draws but does not answer for, and it
// leaves out the parts the filter hid, which a hit test classifies whatever the
// filter. A hit test therefore classifies the shape in full, so its answer is the
// same whether or not the shape has been drawn before.
bool CDevicePainter::ReplaysCache(const CShape& shape, const CPatternData* pattern) const {
  return m_hitTestMode <= 0 && shape.m_cacheCurrent != 0 && pattern != nullptr && shape.GetCache().GetCount() > 0;
}

// Drawn from the shape's cache when it is current and a pattern is given, otherwise
// in full by kind with every primitive recorded; a full drawing that recorded all it
// drew becomes the shape's cache, and the pattern's instance of the element in the
// same piece takes it too. Hit tests neither take, replace nor replay a cache.
bool CDevicePainter::LiesOutsideView(const CShape& shape, int16_t type) const {
  // Hit tests classify, and a recording must keep every primitive.
  if (m_hitTestMode > 0 || m_recording != 0) return false;
  if (type != kGeomLine && type != kGeomArc && type != kGeomSmoothCurve && type != kGeomPolyline) return false;
  if (CGeometryEngine::AsksForMarks(shape.GetFlags())) return false;
  float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
  // A line's box is its ends'; an arc lies in its circle's box, which is made without
  // the angles (lying outside it is enough). Others ask their geometry.
  bool boxed = false;
  if (type == kGeomLine || type == kGeomArc) {
    int16_t count = 0;
    const CShapeGeom* geom = shape.GetGeom();
    if (const float* p = geom != nullptr ? geom->GetCountedPoints(&count) : nullptr) {
      if (type == kGeomLine) {
        box[0] = std::min(p[0], p[2]), box[1] = std::min(p[1], p[3]);
        box[2] = std::max(p[0], p[2]), box[3] = std::max(p[1], p[3]);
      } else {
        const float r = std::fabs(p[2]);
        box[0] = p[0] - r, box[1] = p[1] - r, box[2] = p[0] + r, box[3] = p[1] + r;
      }
      boxed = true;
    }
  }
  if (!boxed && !shape.GetBoundingBox(box)) return false;
  if (!(box[0] <= box[2] && box[1] <= box[3])) return false;
  // The pen's width and a few pixels, and a little of the box for the rounding of the
  // chords an arc or a curve is drawn with.
  const float pixels = static_cast<float>(std::max<int16_t>(shape.m_penWidth, 1) + 4);
  const float grow = pixels * std::fabs(GetScale()) + 0.001f * std::max(box[2] - box[0], box[3] - box[1]);
  const float grown[4] = {box[0] - grow, box[1] - grow, box[2] + grow, box[3] + grow};
  return ClassifyBox(grown) == kClassOutside;
}

int16_t CDevicePainter::NotchAwayFromView(const CShape& shape) const {
  // The notch record's fields by end (0 at the net line, 1 at the seam line).
  constexpr size_t kKind[2] = {2, 4}, kDepth[2] = {40, 44}, kWidth[2] = {48, 52};
  constexpr size_t kLinkMode = 6, kSeamPoint = 16;
  constexpr int16_t kTrimMouths = 1, kBorrowSeamKind = 4;
  if (m_hitTestMode > 0 || m_recording != 0) return kNotchInView;
  const auto* rec = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
  float anchor[8] = {};
  if (rec == nullptr || shape.GetPoints(anchor) < 1) return kNotchInView;
  // Kinds 1 to 4 draw; a net-line end without a kind may borrow the seam line's.
  auto draws = [](int16_t kind) { return kind >= 1 && kind <= 4; };
  const int16_t kinds[2] = {RecI16(rec, kKind[0]), RecI16(rec, kKind[1])};
  const int16_t linkMode = RecI16(rec, kLinkMode);
  const bool ends[2] = {draws(kinds[0]) || (kinds[0] == 0 && linkMode == kBorrowSeamKind && draws(kinds[1])),
                        draws(kinds[1])};
  if (!ends[0] && !ends[1]) return kClassNothing;  // no end draws anything
  // A notch that draws only at ends whose reach (depth and width from the end's point)
  // lies outside the view is not flattened. Mouths cut at the edge element may reach
  // farther: such notches are flattened.
  if (linkMode == kTrimMouths) return kNotchInView;
  float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
  for (int end = 0; end < 2; ++end) {
    if (!ends[end]) continue;
    const float x = end == 0 ? anchor[0] : RecF32(rec, kSeamPoint), y = end == 0 ? anchor[1] : RecF32(rec, kSeamPoint + 4);
    const float reach = std::fabs(RecF32(rec, kDepth[end])) + std::fabs(RecF32(rec, kWidth[end]));
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(reach)) return kNotchInView;
    box[0] = std::min(box[0], x - reach);
    box[1] = std::min(box[1], y - reach);
    box[2] = std::max(box[2], x + reach);
    box[3] = std::max(box[3], y + reach);
  }
  // Grown as a line's box is, for the pen and the chords of its circle.
  const float pixels = static_cast<float>(std::max<int16_t>(shape.m_penWidth, 1) + 4);
  const float grow = pixels * std::fabs(GetScale()) + 0.001f * std::max(box[2] - box[0], box[3] - box[1]);
  const float grown[4] = {box[0] - grow, box[1] - grow, box[2] + grow, box[3] + grow};
  if (ClassifyBox(grown) != kClassOutside) return kNotchInView;
  // What the drawing would answer: outside, where a shown end draws.
  const bool shown[2] = {g_elementFilter.TestBits(kFilterAttachedLine) != 0,
                         g_elementFilter.TestBits(kFilterOutlineLine) != 0};
  if ((ends[0] && shown[0]) || (ends[1] && shown[1])) return kClassOutside;
  return kNotchInView;
}

void CDevicePainter::FlushChainsBefore(const CShape& shape, int16_t type) {
  if (m_chordRun.empty()) return;
  // Lines, arcs, curves and polylines whose flags ask for no mark draw only chords,
  // which join the runs; any other shape may draw otherwise.
  const bool chords = type == kGeomLine || type == kGeomArc || type == kGeomSmoothCurve || type == kGeomPolyline;
  if (!chords || CGeometryEngine::AsksForMarks(shape.GetFlags())) FlushChains();
}

int16_t CDevicePainter::DrawShapeRecorded(CShape* shape, int16_t mode, CPatternData* pattern) {
  if (shape == nullptr) return kClassNothing;
  const int16_t type = shape->GetType();
  if (LiesOutsideView(*shape, type)) return PassesFilter(*shape) ? kClassOutside : kClassNothing;
  // A notch away from the view is neither drawn nor cached, as a line away from it.
  if (type == kGeomTwoArmMark && PassesFilter(*shape)) {
    const int16_t away = NotchAwayFromView(*shape);
    if (away != kNotchInView) return away;
  }
  FlushChainsBefore(*shape, type);
  CStyleBracket bracket(*this, shape, mode);
  if (shape->GetType() == kGeomPicture) return DrawShape(shape, mode, pattern);
  if (ReplaysCache(*shape, pattern)) {
    if (!PassesFilter(*shape)) return kClassNothing;
    return shape->DrawCache(*this);
  }
  m_recorded.Clear();
  m_markStart = 0;
  m_recordFailed = false;
  m_recording = 1;
  const int16_t result = DrawShape(shape, mode, pattern);
  m_recording = 0;
  // Parts recorded though hidden (a mark pair's hidden mark) belong to the cache too.
  if (m_hitTestMode <= 0 && !m_recordFailed && m_recorded.GetCount() > 0) {
    shape->TakeCache(*this);
    shape->m_cacheCurrent = 1;
    auto* instance = dynamic_cast<CPieceElement*>(shape);
    if (pattern != nullptr && instance != nullptr) {
      CPieceElement* stored = pattern->FindPieceElement(instance->m_pieceId, instance->m_elementNumber);
      if (stored != nullptr && stored != instance) {
        stored->CopyCacheFrom(*instance);
        stored->m_cacheCurrent = 1;
      }
    }
  }
  return result;
}

int16_t CDevicePainter::DrawPrimitiveByType(int16_t type, const float* points, const void* counts) {
  if (points == nullptr) return kClassNothing;
  switch (type) {
    case kGeomPoint: return DrawSymbolMark(points, counts);
    case kGeomLine: return DrawStyledLine(points);
    case kGeomArc: return DrawArc(points);
    case kGeomSmoothCurve:
    case kGeomPolyline: {
      if (counts == nullptr) return kClassNothing;
      int16_t n = 0;
      std::memcpy(&n, counts, sizeof n);
      return type == kGeomSmoothCurve ? DrawCurve(points, n) : DrawPolyline(points, n);
    }
    case kGeomText:
      return counts != nullptr ? DrawText(points, static_cast<const uint8_t*>(counts)) : kClassNothing;
    default:
      return kClassNothing;
  }
}

int16_t CDevicePainter::DrawPrimitive(int16_t type, const float* points, const void* counts) {
  return DrawPrimitiveByType(type, points, counts);
}

void CDevicePainter::RecordPrimitive(int16_t code, const float* points, const void* counts) {
  if (m_recording == 0) return;
  if (m_recorded.Add(code, points, counts) != 0) m_recordFailed = true;
}

void CDevicePainter::RetagRecorded(int16_t tag) { m_recorded.SetCategory(tag); }
