/*
 * Reads a shape's points through CopyPoints, flattens them by geometry type and strings such
 * elements into one outline. ChainedCutOutline calls AppendCutLinePoints for each entry of an id
 * list and joins the results. One element that fails empties the whole chain, so a caller gets
 * either the complete outline or nothing, not one with a gap.
 */
#include "markerfiles/CutLines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/SmoothCurve.h"
#include "marker/PlacedPiece.h"
#include "pattern/Shape.h"

namespace markerfiles {

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kTwoPi = 6.283185307179586;
// Points of one flattened arc at most (a circle of 30 m radius at the chord error).
constexpr int kMostArcPoints = 4096;
// The finest smoothing level there is.
constexpr int kCurveLevel = 4;

bool AppendArc(const float* a, std::vector<FPoint>& out) {
  const double cx = a[0], cy = a[1], radius = a[2];
  if (!(radius > 0) || !std::isfinite(radius)) return false;
  const double start = double(a[3]) * kDegToRad;
  double sweep = (double(a[4]) - a[3]) * kDegToRad;
  // An end angle at or before the start runs on through 0 degrees: start 350 and end 10 give -340,
  // then 20 degrees. Equal angles give a full circle.
  if (!(sweep > 0.001)) sweep += kTwoPi;
  if (!(sweep > 0) || !std::isfinite(sweep)) return false;
  // A chord of angle s lies r (1 - cos(s / 2)) from its arc at most.
  const double most = radius > kCutChordError ? 2 * std::acos(1 - kCutChordError / radius) : sweep;
  // With a radius of 1 cm a chord may span about 0.283 rad, so a full circle takes 23 chords and
  // 24 points. The lower bound of 2 keeps a middle point on even the shortest arc.
  const double chords = std::ceil(sweep / most);
  const int n = int(std::clamp(chords, 2.0, double(kMostArcPoints - 1))) + 1;
  for (int k = 0; k < n; ++k) {
    const double angle = start + sweep * k / (n - 1);
    out.push_back({float(cx + radius * std::cos(angle)), float(cy + radius * std::sin(angle))});
  }
  return true;
}

}  // namespace

bool AppendCutLinePoints(const CShape& shape, std::vector<FPoint>& out) {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points) return false;
  const auto* p = reinterpret_cast<const FPoint*>(points.get());
  const int count = (type == kGeomSmoothCurve || type == kGeomPolyline) && second
                        ? *static_cast<const int16_t*>(second.get())
                        : 0;
  switch (type) {
    case kGeomLine:
      out.push_back(p[0]);
      out.push_back(p[1]);
      return true;
    case kGeomArc:
      return AppendArc(points.get(), out);
    case kGeomSmoothCurve: {
      if (count < 1) return false;
      // SmoothCurve is told no buffer size, so the room is set beforehand from the level: 3 points
      // at level 4 get 2 * 16 + 2 = 34 places.
      std::vector<FPoint> course(size_t(count - 1) * (1u << kCurveLevel) + 1 + 1);
      int n = 0;
      if (SmoothCurve(kCurveLevel, p, count, course.data(), &n) != 0 || n < 1) return false;
      out.insert(out.end(), course.begin(), course.begin() + n);
      return true;
    }
    case kGeomPolyline:
      if (count < 1) return false;
      out.insert(out.end(), p, p + count);
      return true;
    default:
      return false;
  }
}

std::vector<FPoint> ChainedCutOutline(const CPlacedPiece& piece) {
  const CIntArray& ids = piece.m_ids2.GetSize() > 0 ? piece.m_ids2 : piece.m_ids1;
  std::vector<FPoint> chain, element;
  for (int k = 0; k < ids.GetSize(); ++k) {
    const int32_t entry = ids.GetAt(k);
    // Entries count shapes from 1 and carry the direction in their sign: -3 takes the shape at
    // index 2 and reverses its points.
    const CShape* shape = entry == 0 ? nullptr : piece.GetShape(std::abs(entry) - 1);
    element.clear();
    if (shape == nullptr || !AppendCutLinePoints(*shape, element)) return {};
    if (entry < 0) std::reverse(element.begin(), element.end());
    for (const FPoint& q : element) {
      // The comparison is with the last point kept, so near-duplicates inside an element fall away
      // too, not only those at a joint.
      if (!chain.empty() && std::hypot(chain.back().x - q.x, chain.back().y - q.y) < 0.001f) continue;
      chain.push_back(q);
    }
  }
  if (chain.size() >= 3 && std::hypot(chain.front().x - chain.back().x, chain.front().y - chain.back().y) >= 0.001f)
    chain.push_back(chain.front());
  return chain;
}

}  // namespace markerfiles
