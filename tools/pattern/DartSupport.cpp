// The dart constructions' shared steps: points and lines by plain coordinates, the
// elements they insert and delete, the reshaped end of an element, the mark point
// and the notches at the leg feet.
#include "tools/pattern/DartSupport.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "control/CommandTool.h"
#include "control/ToolController.h"
#include "control/ToolGeometry.h"
#include "draw/DevicePainter.h"
#include "formula/PatternModel.h"
#include "geometry/CurveTransfer.h"
#include "geometry/EngineModelPort.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/pattern/NotchSupport.h"

namespace dart {

namespace {

// Sample count of the blend, both ends included: t runs 0, 1/6, 2/6 up to 1.
constexpr int kBlendPoints = 7;
constexpr uint32_t kMarkPointFlag = 0x8000;
constexpr int16_t kCircleMarker = 99;
// The notch at a leg foot: both marks of style 2, 0.6 deep and 0.2 wide, directed by
// the vector the construction gives (mode 4).
constexpr int16_t kFootMarkStyle = 2;
constexpr int16_t kGivenDirection = 4;
constexpr float kFootDepth = 0.6f;
constexpr float kFootWidth = 0.2f;

}  // namespace

CGeoRef Part(const CGeoRef& r, uint16_t k) { return g_geometry.GetComponents(r, k, k); }

CGeoRef Point(FPoint p) { return g_geometry.MakePoint(&p.x, &p.y); }

CGeoRef Line(FPoint a, FPoint b) { return g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y); }

// Component 1 is `a` and component 2 is `b`. The order carries meaning: BuildSpreadDart swaps the
// legs here for order 3 before it makes the fold line.
CGeoRef Pair(const CGeoRef& a, const CGeoRef& b) {
  const CGeoRef list[2] = {a, b};
  return g_geometry.MakeCompositeFromArray(list, 2);
}

bool PointOf(const CGeoRef& r, FPoint* p) { return !r.IsEmpty() && ExpandPoint(r, p); }

bool PickedPoint(const CGeoRef& r, FPoint* p) { return !r.IsEmpty() && PointOf(g_geometry.GetStartPoint(r), p); }

float Dist(FPoint a, FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool PointAlong(const CGeoRef& e, float t, FPoint from, FPoint* out) {
  if (e.IsEmpty()) return false;
  return PointOf(g_geometry.PointAtDistance(e, &t, Point(from)), out);
}

bool OtherEnd(const CGeoRef& e, FPoint from, FPoint* out) { return PointAlong(e, g_geometry.GetLength(e), from, out); }

bool Crossing(const CGeoRef& a, const CGeoRef& b, FPoint near, FPoint* out) {
  if (a.IsEmpty() || b.IsEmpty()) return false;
  return PointOf(g_geometry.Intersect(a, b, Point(near)), out);
}

CGeoRef SubElement(const CGeoRef& e, FPoint a, FPoint b) {
  const CGeoRef pa = Point(a), pb = Point(b);
  return g_geometry.GetSubElement(e, pa, pa, pb, pb);
}

int32_t IdOf(const CGeoRef& r) { return TaggedId(r); }

// The model gives bare element numbers. Each is packed with the current size into a full id, then
// its shape is fetched, because only the shape tells whether it is a path. Without a model the
// list is empty.
std::vector<int32_t> PathsThrough(CToolController& c, int32_t excluded, FPoint p) {
  std::vector<int32_t> out;
  if (c.GetModel() == nullptr) return out;
  const int32_t piece = g_drawState.GetCurrentSize();
  CIntArray numbers;
  c.GetModel()->CollectElementsAtPoint(piece, excluded, p, numbers, 0.0f);
  for (int i = 0; i < numbers.GetSize(); ++i) {
    CShape shape;
    const int32_t id = PackElementId(numbers.GetAt(i), piece, 0);
    if (id != excluded && c.GetElement(id, shape) != 0 && IsPathKind(shape.GetType())) out.push_back(id);
  }
  return out;
}

CGeoRef Tag(CToolController& c, int32_t id, FPoint p) {
  return g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(c.GetPatternData()), id, nullptr);
}

CGeoRef Insert(CToolController& c, const CGeoRef& made, const std::vector<int32_t>& masters) {
  CIntArray m, numbers;
  // Both arrays end up the same length, with a 0 in `numbers` for each master.
  for (int32_t number : masters) {
    m.Add(number);
    numbers.Add(0);
  }
  return g_geometry.AddComponentsToPattern(m, &c, made, numbers);
}

void Delete(CToolController& c, int32_t id) {
  // An id of 0 is ignored, so a caller may pass IdOf of a reference that was not made, as
  // BuildSpreadDart does with its fold centre when no fold line was asked for.
  if (id != 0 && c.GetModel() != nullptr)
    c.GetModel()->DeleteElementCascade(IsCurrentPieceShown(&c) ? c.GetPainter() : nullptr, id);
}

CGeoRef ReshapeEnd(const CGeoRef& e, FPoint end, FPoint blend, FPoint moved, bool asOne) {
  std::vector<FPoint> line = ComponentVertices(g_geometry, e);
  if (line.size() < 2) return {};
  // The moving end is put last. Everything below counts on it: `front()` is the end that stays,
  // and the segment direction points towards the end that moves.
  if (Dist(line.front(), end) < Dist(line.back(), end)) std::reverse(line.begin(), line.end());
  const PolylineFoot foot = FootOnPolyline(line, blend);
  const FPoint a = line[foot.segment], b = line[foot.segment + 1];
  const float seg = Dist(a, b);
  // A segment without length gives a zero direction. The control point then falls on the foot and
  // the blend runs straight to the moved end.
  const FPoint dir = seg > 0 ? FPoint{(b.x - a.x) / seg, (b.y - a.y) / seg} : FPoint{0, 0};
  // A quadratic blend: it leaves the kept part along its direction and ends at the
  // moved end.
  const float reach = Dist(foot.foot, moved) / 2;
  // The control point lies half the foot-to-moved distance along the old direction, which makes
  // the blend tangent to the kept part. With the foot at (0,0), direction (1,0) and the moved end
  // at (6,8), the distance is 10 and k is (5,0); at t = 0.5 the curve passes (4,2).
  const FPoint k{foot.foot.x + dir.x * reach, foot.foot.y + dir.y * reach};
  std::vector<float> points;
  // The start is added as one extra point, giving eight in all, unless it coincides with the foot,
  // where it would double the first sample. Vertices between start and foot are not carried over.
  if (asOne && Dist(line.front(), foot.foot) > 0.001f) {
    points.push_back(line.front().x);
    points.push_back(line.front().y);
  }
  for (int i = 0; i < kBlendPoints; ++i) {
    const float t = static_cast<float>(i) / (kBlendPoints - 1), u = 1 - t;
    points.push_back(u * u * foot.foot.x + 2 * u * t * k.x + t * t * moved.x);
    points.push_back(u * u * foot.foot.y + 2 * u * t * k.y + t * t * moved.y);
  }
  const CGeoRef curve = g_geometry.MakeCurve(points.data(), static_cast<int16_t>(points.size() / 2));
  // A single curve is still wrapped as a composite, so the result has the same form in both cases.
  // The second test avoids cutting a kept part of almost no length.
  if (asOne || Dist(line.front(), foot.foot) <= 0.001f) return g_geometry.MakeCompositeFromArray(&curve, 1);
  // The kept part is cut from `e` itself and not rebuilt from the vertices, so it keeps its own
  // geometry.
  return Pair(SubElement(e, line.front(), foot.foot), curve);
}

bool MapElement(CToolController& c, int32_t id, const std::function<FPoint(FPoint)>& f) {
  CShape shape;
  if (id == 0 || c.GetElement(id, shape) == 0) return false;
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points) return false;
  int16_t n = 0;
  // A line has two points and no stored count; curves and polylines carry theirs in the first
  // 16-bit word of the second block. Other kinds leave n at 0 and are refused below.
  if (type == kGeomLine) n = 2;
  if ((type == kGeomSmoothCurve || type == kGeomPolyline) && second) n = *static_cast<const int16_t*>(second.get());
  if (n < 2) return false;
  std::vector<float> q(points.get(), points.get() + 2 * n);
  if (type == kGeomSmoothCurve) {
    // A piece of a curve keeps its course as trim distances along it, which a map of
    // its points would not carry along: the trim is made part of the points first.
    CExpansion baked;
    g_geometry.Expand(BakeCurveTrim(g_geometry.MakeElementFromShape(shape)), baked);
    if (baked.kind != kGeomSmoothCurve || !baked.HasArrays() || baked.CountWord() < 3) return false;
    // Baking may change the number of points, so both the count and the points are taken from the
    // baked curve.
    n = baked.CountWord();
    q.assign(baked.points, baked.points + 2 * n);
    // The two trim values follow the n points. The loop below stops at n, so they are not mapped
    // as if they were a coordinate pair.
    q.insert(q.end(), {0.0f, 0.0f});  // no trim
  }
  for (int k = 0; k < n; ++k) {
    const FPoint m = f({q[2 * static_cast<size_t>(k)], q[2 * static_cast<size_t>(k) + 1]});
    q[2 * static_cast<size_t>(k)] = m.x;
    q[2 * static_cast<size_t>(k) + 1] = m.y;
  }
  // Erasing has to come before SetGeometry, while the shape still holds the course that is on the
  // screen.
  DrawShapeModeInView(&c, shape, kDrawErase, c.GetPatternData());
  // A line passes its second block on unchanged; the other kinds pass the count, which for a
  // smooth curve is the baked one.
  if (shape.SetGeometry(type, q.data(), type == kGeomLine ? second.get() : &n) != 0) return false;
  DrawShapeModeInView(&c, shape, kDrawNormal, c.GetPatternData());
  return c.GetModel()->UpdateElement(kUpdateGeometry, id, shape) != 0;
}

bool StretchElement(CToolController& c, int32_t id, FPoint fixed, FPoint from, FPoint to) {
  constexpr float kFlatAxis = 0.001f;
  const float oldDistance = Dist(fixed, from);
  // Ends that coincide give no ratio, so 1 leaves the flat axes as they are.
  const float ratio = oldDistance > 0 ? Dist(fixed, to) / oldDistance : 1.0f;
  const auto axis = [&](float v, float f, float a, float b) {
    // On an axis where the ends differ, f stays and a lands on b: with f = 0, a = 10 and b = 12, a
    // point at 5 goes to 6. Where they nearly agree the division would blow up, so the ratio is
    // used: if the distance grows from 10 to 12, a bulge of 1 becomes 1.2.
    return std::fabs(a - f) < kFlatAxis ? f + (v - f) * ratio : f + (v - f) * (b - f) / (a - f);
  };
  const bool flatX = std::fabs(from.x - fixed.x) < kFlatAxis, flatY = std::fabs(from.y - fixed.y) < kFlatAxis;
  if ((flatX && std::fabs(to.x - from.x) >= kFlatAxis) || (flatY && std::fabs(to.y - from.y) >= kFlatAxis)) {
    // An element upright or level that must move across itself: no scale of one axis
    // can take its end there, so it is turned and scaled about the fixed end.
    const float ux = from.x - fixed.x, uy = from.y - fixed.y, vx = to.x - fixed.x, vy = to.y - fixed.y;
    const float d = ux * ux + uy * uy;
    if (d <= 0) return false;
    // `re` and `im` are the quotient of the new and old end vectors taken as complex numbers, one
    // factor that both turns and scales. With the fixed end at (0,0), from (10,0) and to (10,5),
    // re = 1 and im = 0.5, so the midpoint (5,0) goes to (5,2.5).
    const float re = (vx * ux + vy * uy) / d, im = (vy * ux - vx * uy) / d;
    return MapElement(c, id, [&](FPoint p) {
      const float x = p.x - fixed.x, y = p.y - fixed.y;
      return FPoint{fixed.x + x * re - y * im, fixed.y + x * im + y * re};
    });
  }
  return MapElement(c, id, [&](FPoint p) { return FPoint{axis(p.x, fixed.x, from.x, to.x), axis(p.y, fixed.y, from.y, to.y)}; });
}

CGeoRef InsertMarkPoint(CToolController& c, FPoint p, float size) {
  CPatternModel* model = c.GetModel();
  if (model == nullptr) return {};
  CShape shape;
  const float at[2] = {p.x, p.y};
  if (shape.SetGeometry(kGeomPoint, at, nullptr) != 0) return {};
  model->ApplyCurrentLineStyle(shape);
  // Flag, kind and size are set after the current line style is applied, so the mark's own values
  // stand whatever the style wrote.
  shape.SetFlags(shape.GetFlags() | kMarkPointFlag);
  shape.m_markKind = kCircleMarker;
  shape.m_markSize = size;
  const int32_t id =
      model->InsertElement(0, 0, PackElementId(g_drawState.GetCurrentLayer(), g_drawState.GetCurrentSize(), 0), shape);
  // When the insertion fails nothing is drawn and the caller gets an empty reference.
  if (id <= 0) return {};
  DrawShapeModeInView(&c, shape, kDrawNormal, c.GetPatternData());
  return Point(p);
}

void NotchAtFoot(CCommandTool& tool, CToolController& c, const CGeoRef& part, FPoint foot, FPoint apex) {
  // The record starts zeroed, so the fields not set below read as 0.
  std::array<uint8_t, Mark37Rec::kSize> notch{};
  RecSetI16(notch.data(), Mark37Rec::kSetMarker, 1);
  RecSetI16(notch.data(), Mark37Rec::kArm1, kFootMarkStyle);
  RecSetI16(notch.data(), Mark37Rec::kArm2, kFootMarkStyle);
  RecSetI16(notch.data(), Mark37Rec::kMode, kGivenDirection);
  RecSetF32(notch.data(), Mark37Rec::kLength1, kFootDepth);
  RecSetF32(notch.data(), Mark37Rec::kLength2, kFootDepth);
  RecSetF32(notch.data(), NotchRec::kOutlineWidth, kFootWidth);
  RecSetF32(notch.data(), NotchRec::kCutWidth, kFootWidth);
  RecSetF32(notch.data(), Mark37Rec::kAnchor, foot.x);
  RecSetF32(notch.data(), Mark37Rec::kAnchor + 4, foot.y);
  // The direction is the whole vector from foot to apex, not brought to unit length.
  RecSetF32(notch.data(), Mark37Rec::kV1, apex.x - foot.x);
  RecSetF32(notch.data(), Mark37Rec::kV1 + 4, apex.y - foot.y);
  // The foot is one end of the part: the notch stands at distance 0 from it.
  CGeoRef r1, r2;
  FPoint first{}, second{};
  g_geometry.GetEndPoints(part, &r1, &r2, &first, &second);
  // The end is numbered 1 or 2 in the order GetEndPoints gives them; equal distances choose 1.
  RecSetI16(notch.data(), Mark37Rec::kEnd, static_cast<int16_t>(Dist(first, foot) <= Dist(second, foot) ? 1 : 2));
  RecSetF32(notch.data(), Mark37Rec::kDistance, 0.0f);
  const CGeoRef side = Point(apex);
  PlaceNotches(tool, c, false, g_geometry.MakeCompositeFromArray(&part, 1), g_geometry.MakeCompositeFromArray(&side, 1),
               notch.data(), {0.0f});
}

// The layer is read on construction, so the scope must be made before the layer is changed.
// BuildSpreadDart does so, and its early returns then restore the layer too.
LayerScope::LayerScope() : m_layer(g_drawState.GetCurrentLayer()) {}
LayerScope::~LayerScope() { g_drawState.SetCurrentLayer(m_layer); }

}  // namespace dart
