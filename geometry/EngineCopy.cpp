// Copies of elements, comparing geometry, and single points derived from an element.
#include <cmath>
#include <cstring>
#include <vector>

#include "base/CurveMeasure.h"
#include "base/GeomKernel.h"
#include "base/SmoothCurve.h"
#include "geometry/EngineCells.h"
#include "geometry/GeometryEngine.h"

using namespace EngineRun;

// Builds new elements and single points from existing ones. A reference is expanded into its kind,
// count and point arrays, a switch on the kind picks how to read them, and the result goes back as
// a new reference. An empty reference reports that nothing could be made. Comparing works on
// copies made by CloneElement, and the middle of a line or curve is found by handing half its
// length to PointAtDistance.
CGeoRef CGeometryEngine::CloneElement(CGeoRef e) {
  CExpansion x;
  Expand(e, x);
  // Expansion reads just the first component, so a composite passed here gives a copy of its first
  // element; CloneComposite walks the others.
  if (!x.HasArrays()) return {};
  switch (x.kind) {
    case kGeomPoint:
    case kGeomLine:
    case kGeomArc:
      return MakeSimpleElement(x.kind, x.points);
    case kGeomSmoothCurve:
      return MakeElement(x.kind, x.counts, x.points);
    case kGeomPieceInfo: {
      // Its point reference names two cells holding three coordinate pairs.
      float pairs[8] = {};
      // Three pairs are 24 bytes while two cells hold 32; the last two floats keep their zeros, so
      // no stray bytes enter the pool.
      std::memcpy(pairs, x.points, 24);
      const int32_t at = AppendCells(pairs, 2);
      if (at == 0) return {};
      // The layout must match what ExpandInto reads back: the point reference in the first cell,
      // the record block straight after it. Bytes of the block past the record stay zero.
      std::vector<GeoCell> run(1 + kPieceBlockCells, GeoCell{});
      const CGeoRef p = MakeRef(kGeomPoint, 0, 1, at);
      std::memcpy(run[0].bytes, &p, 16);
      std::memcpy(run[1].bytes, x.counts, PieceRec::kSize);
      const int32_t runAt = AppendCells(run.data(), static_cast<int32_t>(run.size()));
      return runAt != 0 ? MakeRef(kGeomPieceInfo, 0, 1, runAt) : CGeoRef{};
    }
    case kGeomText:
    case kGeomTwoArmMark:
    case kGeomSymbol:
    case kGeomFill:
    case kGeomPicture:
    case kGeomDrawBlock: {
      CGeoRef copy = MakeElement(x.kind, x.counts, x.points);
      if (copy.kind != kRefEmpty) copy.count = 1;  // copies of record kinds carry count 1
      return copy;
    }
    default:
      return {};
  }
}

// Copies one component at a time and appends it to the result. A component that cannot be copied
// comes back empty and is left out, so the copy may have fewer components than the source.
CGeoRef CGeometryEngine::CloneComposite(CGeoRef e) {
  const int n = GetComponentCount(e);
  if (n == 0) return {};
  CGeoRef out;
  for (int i = 1; i <= n; ++i) {
    const CGeoRef c = GetComponents(e, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    out = AppendElement(out, CloneElement(c));
  }
  return out;
}

bool CGeometryEngine::IsSameGeometry(CGeoRef a, CGeoRef b) {
  CExpansion xa, xb;
  Expand(CloneElement(a), xa);
  Expand(CloneElement(b), xb);
  if (!xa.HasArrays() || !xb.HasArrays() || xa.kind != xb.kind) return false;
  const auto apart = [](const float* p, const float* q) {
    float d = 0;
    CalcDistance({p[0], p[1]}, {q[0], q[1]}, &d);
    return d;
  };
  const float* p = xa.points;
  const float* q = xb.points;
  switch (xa.kind) {
    case kGeomPoint:
      return apart(p, q) < 0.001f;
    case kGeomLine: {
      // Start is compared with start and end with end, so a line and the same line drawn the other
      // way count as different.
      const SegmentRecord s = SegmentAt(p), t = SegmentAt(q);
      const FPoint se = s.End(), te = t.End();
      const float ends[4] = {se.x, se.y, te.x, te.y};
      return apart(p, q) < 0.001f && apart(ends, ends + 2) < 0.001f;
    }
    case kGeomArc:
      // The five floats are centre x and y, radius, start angle and end angle.
      return apart(p, q) < 0.001f && std::fabs(p[2] - q[2]) < 0.001f &&
             std::fabs(p[3] - q[3]) < 0.001f && std::fabs(p[4] - q[4]) < 0.001f;
    case kGeomSmoothCurve: {
      const int n = xa.CountWord();
      if (n != xb.CountWord()) return false;
      // Runs to n inclusive because the pair after the n control points holds the trims: curves
      // with the same control points but different trims differ.
      for (int i = 0; i <= n; ++i)
        if (apart(p + 2 * i, q + 2 * i) > 0.001f) return false;
      return true;
    }
    // Text, symbols, fills and the other record kinds give false here even when compared with
    // themselves.
    default:
      return false;
  }
}

// For lines, arcs and curves this relies on the first cell of the element's run being the
// reference to its start point. The caller gets that stored reference, not a copy of the point.
CGeoRef CGeometryEngine::GetStartPoint(CGeoRef e) {
  const CGeoRef c = GetComponents(e, 1, 1);
  switch (c.kind) {
    case kGeomPoint:
    case kRefTaggedNoElement:
      return c;
    case kGeomLine:
    case kGeomArc:
    case kGeomSmoothCurve:
      return ReadRefCell(c.poolIndex);  // the start point cell is shared
    case kRefTagged:
      // A tagged point's run opens with the tag cell, so its coordinates sit one cell further on.
      return NewPoint(ReadPointCell(c.poolIndex + 1));
    default:
      return {};
  }
}

CGeoRef CGeometryEngine::MidPoint(CGeoRef e) {
  CExpansion x;
  Expand(e, x);
  if (!x.HasArrays()) return {};
  switch (x.kind) {
    case kGeomPoint:
    // An arc's array begins with its centre, so the centre is what an arc yields here.
    case kGeomArc:
    case kGeomText:
    case kGeomPieceInfo:
    case kGeomTwoArmMark:
      return NewPoint(x.First());
    case kGeomLine:
    case kGeomSmoothCurve: {
      const float half = GetLength(e) / 2;
      // With no reference point given, the distance counts from the element's first point: a line
      // of length 10 gives the point 5 from its start.
      return PointAtDistance(e, &half, CGeoRef{});
    }
    default:
      return {};
  }
}

CGeoRef CGeometryEngine::PointAtDistance(CGeoRef e, const float* t, CGeoRef r) {
  CExpansion x;
  Expand(e, x);
  if (!x.HasArrays()) return {};
  FPoint ref = x.First();
  {
    CExpansion xr;
    Expand(r, xr);
    // A reference that is empty or not a point is no error; the element's own first point then
    // stays the reference.
    if (xr.kind == kGeomPoint && xr.points != nullptr) ref = xr.First();
  }
  FPoint out{};
  switch (x.kind) {
    case kGeomPoint:
    case kGeomText:
    case kGeomTwoArmMark:
    case kGeomSymbol:
    case kGeomFill:
      out = x.First();
      break;
    case kGeomLine: {
      const SegmentRecord seg = SegmentAt(x.points);
      PointAtDistanceFromNearerEnd(seg, ref, *t, &out);
      break;
    }
    case kGeomPieceInfo: {
      SegmentRecord seg;
      // The segment runs between the first two coordinate pairs; the third plays no part.
      MakeSegment({x.points[0], x.points[1]}, {x.points[2], x.points[3]}, &seg);
      PointAtDistanceFromNearerEnd(seg, ref, *t, &out);
      break;
    }
    case kGeomArc: {
      const ArcRecord arc = ArcAt(x.points);
      PointOnArcAtDistance(arc, ref, *t, &out);
      break;
    }
    case kGeomSmoothCurve: {
      // A distance the course and its run-on cannot reach places no point.
      if (!CoursePointAtDistance(reinterpret_cast<const FPoint*>(x.points), x.CountWord(), ref, *t, &out)) return {};
      break;
    }
    case kGeomPicture:
    case kGeomDrawBlock:
      // The middle of the first two points: (0, 0) and (10, 4) give (5, 2).
      out = {(x.points[0] + x.points[2]) / 2, (x.points[1] + x.points[3]) / 2};
      break;
    default:
      return {};
  }
  return NewPoint(out);
}

// On an early return neither output is written, so the caller must set both beforehand.
void CGeometryEngine::GetCurveEndSegments(CGeoRef e, CGeoRef* first, CGeoRef* last) {
  CExpansion x;
  Expand(e, x);
  if (x.kind != kGeomSmoothCurve || !x.HasArrays()) return;
  const int n = x.CountWord();
  if (n < 1) return;
  // SmoothCurve is not told the buffer's size, so this room must cover all it writes: 4 control
  // points get 33 places.
  std::vector<FPoint> smooth(static_cast<size_t>(n) * 8 + 1);
  int count = 0;
  SmoothCurve(3, reinterpret_cast<const FPoint*>(x.points), n, smooth.data(), &count);
  if (count < 2) return;
  const FPoint& a = smooth[0];
  const FPoint& b = smooth[1];
  // Both segments keep the direction of the course, so the last one points toward the curve's end.
  const FPoint& y = smooth[static_cast<size_t>(count) - 2];
  const FPoint& z = smooth[static_cast<size_t>(count) - 1];
  *first = MakeLineXY(&a.x, &a.y, &b.x, &b.y);
  *last = MakeLineXY(&y.x, &y.y, &z.x, &z.y);
}
