// Outline polygons of composite elements, containment in an outline, and the point
// lists of single primitives.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "base/SmoothCurve.h"
#include "geometry/EngineExpansion.h"
#include "geometry/GeometryEngine.h"
#include "geometry/PlaneTests.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kFullTurn = 6.2831855f;

// Arc flattening: the base step in degrees for radius x 10 below each threshold.
constexpr float kRadiusThresholds[14] = {8,    16,   32,   64,   128,   256,   512,
                                         1024, 2048, 4096, 8192, 16384, 32768, 65536};
constexpr float kBaseSteps[14] = {90, 60, 45, 30, 22.5f, 18, 12, 10, 6, 4.5f, 3.6f, 2, 1.5f, 1};
constexpr int kArcPointsMin = 40;
constexpr int kArcPointsMax = 5000;

float BaseArcStep(float radius) {
  float p = radius * 10;
  if (p > 65536) p = 65536;
  for (int i = 0; i < 14; ++i)
    if (p < kRadiusThresholds[i]) return kBaseSteps[i];
  return kBaseSteps[13];
}

std::vector<FPoint> FlattenArc(const ArcRecord& arc) {
  float sweep = (arc.endAngle - arc.startAngle) * kDegToRad;
  if (!(arc.endAngle > arc.startAngle)) sweep += kFullTurn;
  const float step = BaseArcStep(arc.radius) * kDegToRad;
  const double steps = std::round(sweep / step);
  int n = static_cast<int>(2.5 * steps);
  if (n <= kArcPointsMin) n = kArcPointsMin;
  if (n > kArcPointsMax) n = kArcPointsMax;
  // Turning the radius vector keeps the points on the circle without a sine per point.
  const double turn = static_cast<double>(sweep) / n;
  const double c = std::cos(turn), s = std::sin(turn);
  double vx = arc.radius * std::cos(arc.startAngle * static_cast<double>(kDegToRad));
  double vy = arc.radius * std::sin(arc.startAngle * static_cast<double>(kDegToRad));
  std::vector<FPoint> out;
  out.reserve(n + 1);
  for (int k = 0; k <= n; ++k) {
    out.push_back(geom::MakePoint(arc.cx + vx, arc.cy + vy));
    const double x = vx * c - vy * s;
    vy = vx * s + vy * c;
    vx = x;
  }
  return out;
}

std::vector<FPoint> SmoothedCourse(const FPoint* points, int n) {
  std::vector<FPoint> out(static_cast<size_t>(n) * 8 + 1);
  int count = 0;
  if (n < 1 || SmoothCurve(3, points, n, out.data(), &count) != 0) count = 0;
  out.resize(count);
  return out;
}

}  // namespace

void CGeometryEngine::GetOutlinePoints(CGeoRef element, const int32_t* senses, CPointArray* out) {
  out->RemoveAll();
  const int components = GetComponentCount(element);
  for (int i = 1; i <= components; ++i) {
    ExpandedElement e(*this, CloneElement(GetComponents(element, i, i)));
    if (!e.Has()) continue;
    std::vector<FPoint> list;
    if (e.kind == kGeomLine) {
      const SegmentRecord seg = e.Segment();
      list = {seg.Start(), seg.End()};
    } else if (e.kind == kGeomArc) {
      list = FlattenArc(e.Arc());
    } else if (e.kind == kGeomSmoothCurve) {
      list = SmoothedCourse(e.Points(), e.Count());
    }
    if (list.empty()) continue;
    const bool reversed = senses != nullptr && senses[i - 1] < 0;
    if (reversed) std::reverse(list.begin(), list.end());
    // The joint with the previous component is kept once.
    const int skip = out->GetSize() > 0 ? 1 : 0;
    out->Append(static_cast<int>(list.size()) - skip, list.data() + skip);
  }
}

uint8_t CGeometryEngine::IsPointInOutline(CGeoRef point, CGeoRef outline, const int32_t* senses) {
  ExpandedElement p(*this, point);
  if (!p.Has()) return 0;
  CPointArray polygon;
  GetOutlinePoints(outline, senses, &polygon);
  return PointInPolygonByAngles(p.First(), polygon.GetData(), polygon.GetSize()) != 0;
}

int16_t CGeometryEngine::GetPrimitivePoints(int16_t kind, const float* data, int16_t count,
                                            FPoint** list, int16_t* pointCount) {
  FreeMem(*list);
  *list = nullptr;
  *pointCount = 0;
  CPointArray made;
  GetPrimitiveOutlinePoints(kind, data, count, &made);
  // The count is 16-bit: a longer list is not made rather than cut short.
  if (made.GetSize() == 0 || made.GetSize() > INT16_MAX) return 0;
  *list = static_cast<FPoint*>(AllocMem(size_t(made.GetSize()) * sizeof(FPoint)));
  if (*list == nullptr) return 0;
  std::copy(made.GetData(), made.GetData() + made.GetSize(), *list);
  *pointCount = static_cast<int16_t>(made.GetSize());
  return 0;
}
