/*
 * Scales geometry about a given centre, from bare points up to a placed piece's details, and turns
 * shrinkage percentages into factors. Everything that moves a point ends in the first ScalePoints;
 * shapes and grid points are copied out, scaled and written back.
 */
#include "markerfiles/PieceScaling.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "geometry/GeometryEngine.h"
#include "marker/PlacedPiece.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

namespace markerfiles {

// A coordinate of 14 about a centre of 10 with factor 1.05 becomes 14.2; a factor of 1 leaves it
// in place.
void ScalePoints(float cx, float cy, FPoint* points, int count, float fx, float fy) {
  for (int i = 0; i < count; ++i) {
    points[i].x = float(cx + (double(points[i].x) - cx) * fx);
    points[i].y = float(cy + (double(points[i].y) - cy) * fy);
  }
}

void ScalePoints(float cx, float cy, CPointArray& points, float fx, float fy) {
  ScalePoints(cx, cy, points.GetData(), points.GetSize(), fx, fy);
}

namespace {

float CurveLength(const float* floats, int16_t n) {
  float length = 0;
  FPoint unused;
  g_geometry.MeasureAlongCurve(1, reinterpret_cast<const FPoint*>(floats), n, FPoint{}, &length, 1, &unused);
  return length;
}

void ScaleShape(CShape& shape, float cx, float cy, float fx, float fy) {
  const int16_t type = shape.GetType();
  if (type != kGeomPoint && type != kGeomLine && !IsPointListKind(type)) return;
  int16_t copied = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape.CopyPoints(&copied, points.out(), second.out()) != 0 || !points.get()) return;
  int16_t n = type == kGeomPoint ? 1 : 2;
  if (IsPointListKind(type)) {
    if (!second.get()) return;
    // For point-list kinds the second block starts with the point count; below 1 there is nothing
    // to scale.
    std::memcpy(&n, second.get(), sizeof n);
    if (n < 1) return;
  }
  float* p = points.get();
  // A curve's trim cell after its points follows the curve's length.
  const bool handle = type == kGeomSmoothCurve && (std::fabs(p[2 * n]) > 0.001f || std::fabs(p[2 * n + 1]) > 0.001f);
  float cell[2] = {0, 0}, before = 0;
  if (handle) {
    cell[0] = p[2 * n], cell[1] = p[2 * n + 1];
    // The cell is zeroed while the curve is measured, so both lengths are those of the curve
    // without its trim.
    p[2 * n] = p[2 * n + 1] = 0;
    before = CurveLength(p, n);
  }
  ScalePoints(cx, cy, reinterpret_cast<FPoint*>(p), n, fx, fy);
  if (handle) {
    const float after = CurveLength(p, n);
    // A curve growing from 20 to 22 gives 1.1, and a cell of (5, 0) becomes (5.5, 0). A zero
    // length before leaves the cell unchanged.
    const float ratio = before > 0 ? after / before : 1;
    p[2 * n] = cell[0] * ratio, p[2 * n + 1] = cell[1] * ratio;
  }
  shape.SetGeometry(type, p, second.get());
}

}  // namespace

void ScaleShapes(CShapeGroup& shapes, float cx, float cy, float fx, float fy) {
  for (int i = 0; i < shapes.GetShapeCount(); ++i)
    if (CShape* shape = shapes.GetShape(i)) ScaleShape(*shape, cx, cy, fx, fy);
  shapes.RecalcBoundingBox();
}

void ScalePieceDetailsAboutPoint(CPlacedPiece& piece, float cx, float cy, float fx, float fy) {
  ScaleShapes(piece, cx, cy, fx, fy);
  const int grain = piece.GetGrainLineCount();
  if (grain > 0) {
    std::vector<FPoint> line(static_cast<size_t>(grain));
    piece.GetGrainLine(line.data());
    ScalePoints(cx, cy, line.data(), grain, fx, fy);
    piece.SetGrainLine(grain, line.data());
  }
  auto scaleGridPoint = [&](CGridPoint& g) {
    // Inactive grid points are written back unscaled.
    if (!g.IsActive()) return;
    FPoint p;
    g.GetPoint(&p);
    ScalePoints(cx, cy, &p, 1, fx, fy);
    g.SetPoint(p.x, p.y);
  };
  CGridPoint main;
  piece.GetMainGridPoint(&main);
  scaleGridPoint(main);
  piece.SetMainGridPoint(main);
  CGridPointList list;
  piece.GetGridPoints(&list);
  for (int i = 0; i < list.GetSize(); ++i)
    if (CGridPoint* g = list.GetAt(i)) scaleGridPoint(*g);
  piece.SetGridPoints(list);
}

double CommandShrinkFactor(bool divide, double percent) {
  // With the divide rule 5 gives 1 / 0.95, about 1.053, and -5 gives 0.95; with the multiply rule
  // 5 gives 1.05 and -5 gives 1 / 1.05, about 0.952. Where it divides, 100 percent has no finite
  // result, so test with IsUsableShrinkFactor first.
  const bool stretch = divide ? percent >= 0 : percent < 0;
  return stretch ? 1.0 / (1.0 - percent / 100.0) : 1.0 + percent / 100.0;
}

bool IsUsableShrinkFactor(bool divide, double percent) {
  if (!std::isfinite(percent)) return false;
  const double f = CommandShrinkFactor(divide, percent);
  // With the divide rule this rejects 100 (infinite), 150 (a factor of -2) and -100 (a factor of
  // 0).
  return std::isfinite(f) && f > 0;
}

}  // namespace markerfiles
