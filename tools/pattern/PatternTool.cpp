// The pattern tool object and the primitives its constructions share: box overlap,
// the cut outline, crossing runs, cut points, shape sampling and cut positions.
#include "tools/pattern/PatternTool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/SmoothCurve.h"
#include "control/ToolController.h"
#include "control/ToolGeometry.h"
#include "pattern/Shape.h"

CPatternTool g_patternTool;

namespace {

// Added on every side of an overlap, so that the flat box of a horizontal or vertical line still
// has some width to cross.
constexpr float kBoxGrowth = 0.01f;
constexpr float kClosedGap = 0.1f;        // an outline whose ends are this near is closed
constexpr float kOpenReach = 0.5f;        // an open outline reaches this far past its ends
constexpr float kOpenShape = 0.01f;       // a shape whose ends are farther apart is open
constexpr float kShortSegment = 0.001f;   // segments shorter than this cross nothing
constexpr float kFullTurn = 0.001f;       // a sweep this small (radians) is a whole circle
constexpr int kMaxArcSamples = 100;
// Used in place of the computed number once that exceeds kMaxArcSamples, so the count jumps from
// 100 to 128.
constexpr int kWideArcSamples = 128;
constexpr float kDegrees = 57.29578f;

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

void Grow(CutBox& box, const std::vector<FPoint>& points) {
  for (const FPoint& p : points) {
    box.v[0] = std::min(box.v[0], p.x);
    box.v[1] = std::min(box.v[1], p.y);
    box.v[2] = std::max(box.v[2], p.x);
    box.v[3] = std::max(box.v[3], p.y);
  }
}

// One bit for each side of the box the point lies beyond, 0 when it is inside or on the border. If
// two points share a bit, the segment between them lies wholly beyond that side and cannot meet
// the box.
int Outcode(const FPoint& p, const CutBox& b) {
  int code = 0;
  if (p.x < b.v[0]) code |= 1;
  if (p.x > b.v[2]) code |= 2;
  if (p.y < b.v[1]) code |= 4;
  if (p.y > b.v[3]) code |= 8;
  return code;
}

// The end of an open outline pushed `reach` outward along its end segment.
FPoint PushedOut(const FPoint& end, const FPoint& inner, float reach) {
  SegmentRecord seg;
  // Two ends that coincide give no direction to push in, so the end stays where it is.
  if (MakeSegment(inner, end, &seg) != 0 || seg.length <= 0) return end;
  FPoint out = end;
  PointAtDistanceFromNearerEnd(seg, end, -reach, &out);
  return out;
}

}  // namespace

// Returns 0 when the boxes overlap and 1 when they do not. Boxes that merely touch count as
// overlapping: x ranges 0 to 10 and 10 to 20 give 9.99 to 10.01.
int16_t CPatternToolBase::IntersectBoxes(const CutBox& a, const CutBox& b, CutBox* out) {
  out->v[0] = std::max(a.v[0], b.v[0]) - kBoxGrowth;
  out->v[1] = std::max(a.v[1], b.v[1]) - kBoxGrowth;
  out->v[2] = std::min(a.v[2], b.v[2]) + kBoxGrowth;
  out->v[3] = std::min(a.v[3], b.v[3]) + kBoxGrowth;
  return out->v[2] < out->v[0] || out->v[3] < out->v[1] ? 1 : 0;
}

int16_t CPatternToolBase::BuildCutOutline(CToolController& c, CGeoRef cut, FPoint start, CutOutline& out) {
  out = CutOutline{};
  const uint16_t n = CGeometryEngine::GetComponentCount(cut);
  if (n == 0) return 1;
  // The point where the outline has arrived so far. SampleShape turns each shape to begin near it
  // and moves it to the shape's other end, so the cut elements join up whichever way each was
  // drawn.
  FPoint running = start;
  for (uint16_t i = 1; i <= n; ++i) {
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(cut, i, i), &pattern, &id);
    CShape shape;
    if (id == 0 || c.GetElement(id, shape) == 0) continue;
    int16_t type = 0;
    HeapBlock<float> points;
    HeapBlock<void> counts;
    if (shape.CopyPoints(&type, points.out(), counts.out()) != 0 || !points) continue;
    if (type < 2 || type > 39) continue;
    const int count = counts ? *static_cast<const int16_t*>(counts.get()) : 0;
    std::vector<FPoint> samples;
    // A shape that cannot be sampled is left out and does not move the running point. The function
    // still returns 0, so the outline may come back without points.
    if (SampleShape(type, points.get(), count, &running, samples) != 0) continue;
    Grow(out.box, samples);
    if (out.ids.size() >= CutOutline::kMaxIds) break;
    out.ids.push_back(id);
    // After the first shape the first sample is dropped, since it repeats the joint with the shape
    // before. Samples beyond kMaxPoints are not kept.
    for (size_t k = out.points.empty() ? 0 : 1; k < samples.size(); ++k)
      if (out.points.size() < CutOutline::kMaxPoints) out.points.push_back(samples[k]);
  }
  // An open outline is lengthened so that a shape passing right at its end is still crossed. With
  // just two points the second push uses the front already moved, which lies on the same line and
  // gives the same direction.
  if (out.points.size() >= 2 && Dist(out.points.front(), out.points.back()) > kClosedGap) {
    out.points.front() = PushedOut(out.points.front(), out.points[1], kOpenReach);
    out.points.back() = PushedOut(out.points.back(), out.points[out.points.size() - 2], kOpenReach);
  }
  return 0;
}

// Collects the stretches of a polyline that may meet the box, as index pairs. With points left,
// left, inside, inside, right, right of the box, the one run goes from 1 to 4: from the last point
// before entering to the first after leaving.
int16_t CPatternToolBase::FindCrossingRuns(const FPoint* points, int count, const CutBox& box, CrossingRun* runs,
                                           int16_t room, int16_t* found) {
  *found = 0;
  int b = 0;
  for (int i = 1; i < count; ++i) {
    const int code = Outcode(points[i], box);
    // Inside the box the run simply goes on; the last point closes it even when it lies inside.
    if (code == 0 && i != count - 1) continue;
    if (code != 0 && (code & Outcode(points[i - 1], box)) != 0) {
      b = i;
      continue;
    }
    if (i == b) continue;
    if (*found >= room) {
      // A table of `room` runs cannot take this one: refuse rather than overrun.
      *found = 0;
      return 1;
    }
    runs[*found].from = static_cast<int16_t>(b);
    runs[*found].to = static_cast<int16_t>(i);
    ++*found;
    b = i;
  }
  return 0;
}

int16_t CPatternToolBase::FindCutPoints(const std::vector<FPoint>& outline, const CutBox& outlineBox,
                                        const std::vector<FPoint>& shape, const CutBox& shapeBox,
                                        std::vector<FPoint>& cuts) {
  cuts.clear();
  if (shape.empty()) return 0;
  const bool open = Dist(shape.front(), shape.back()) > kOpenShape;
  // An open shape's own ends frame the crossings, so an open shape without any crossing yields two
  // points. A closed shape yields its crossings alone. MeasureCutPositions depends on this.
  if (open) cuts.push_back(shape.front());
  CutBox overlap;
  if (IntersectBoxes(outlineBox, shapeBox, &overlap) == 0) {
    CrossingRun mine[kMaxRuns], theirs[kMaxRuns];
    int16_t nMine = 0, nTheirs = 0;
    if (FindCrossingRuns(shape.data(), static_cast<int>(shape.size()), overlap, mine, kMaxRuns, &nMine) != 0 ||
        FindCrossingRuns(outline.data(), static_cast<int>(outline.size()), overlap, theirs, kMaxRuns, &nTheirs) != 0) {
      cuts.clear();
      return 1;
    }
    for (int r = 0; r < nMine; ++r)
      for (int i = mine[r].from; i < mine[r].to; ++i) {
        const FPoint& a = shape[static_cast<size_t>(i)];
        const FPoint& b = shape[static_cast<size_t>(i) + 1];
        LineEquation ea;
        if (Dist(a, b) < kShortSegment || CalcLineEquation(a, b, &ea) != 0) continue;
        for (int s = 0; s < nTheirs; ++s)
          for (int j = theirs[s].from; j < theirs[s].to; ++j) {
            const FPoint& p = outline[static_cast<size_t>(j)];
            const FPoint& q = outline[static_cast<size_t>(j) + 1];
            LineEquation eb;
            FPoint x;
            if (Dist(p, q) < kShortSegment || CalcLineEquation(p, q, &eb) != 0) continue;
            if (IntersectLineEquations(ea, eb, &x) != 1) continue;
            // The equations describe endless lines, so their crossing counts only when it lies
            // within both segments.
            if (TestPointInSegmentBox(x, a, b) == 0 || TestPointInSegmentBox(x, p, q) == 0) continue;
            if (cuts.size() >= static_cast<size_t>(kMaxCutPoints)) {
              cuts.clear();
              return 1;
            }
            cuts.push_back(x);
          }
      }
  }
  if (open) cuts.push_back(shape.back());
  return 0;
}

int16_t CPatternToolBase::SampleShape(int16_t type, const float* points, int count, FPoint* ref,
                                      std::vector<FPoint>& out) {
  out.clear();
  if (type == kGeomLine) {
    out = {{points[0], points[1]}, {points[2], points[3]}};
  } else if (type == kGeomArc) {
    const float cx = points[0], cy = points[1], r = points[2], start = points[3];
    float end = points[4];
    // An arc from 350 to 10 degrees is read as 350 to 370, a sweep of 20. Equal angles leave a
    // sweep of 0, which the next lines turn into a full circle.
    if (end < start) end += 360.0f;
    float sweep = (end - start) / kDegrees;
    if (sweep <= kFullTurn) sweep = static_cast<float>(2 * M_PI);
    // About one sample per unit of arc length: a quarter circle of radius 40 gives 62. At least
    // three are taken, so the division by n - 1 below holds and the last sample falls on the end
    // angle.
    int n = static_cast<int>(sweep * r);
    if (n < 3) n = 3;
    if (n > kMaxArcSamples) n = kWideArcSamples;
    const float a0 = start / kDegrees;
    for (int i = 0; i < n; ++i) {
      const float a = a0 + sweep * static_cast<float>(i) / static_cast<float>(n - 1);
      out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
  } else if (type == kGeomSmoothCurve) {
    if (count < 2) return 1;
    // One more point than the count is copied, because the array carries an extra cell behind its
    // control points.
    std::vector<FPoint> control(static_cast<size_t>(count) + 1);
    std::memcpy(static_cast<void*>(control.data()), points, sizeof(FPoint) * (static_cast<size_t>(count) + 1));
    std::vector<FPoint> smooth(static_cast<size_t>(count - 1) * 8 + 1);
    int m = 0;
    if (SmoothCurve(3, control.data(), count, smooth.data(), &m) != 0 || m < 2) return 1;
    smooth.resize(static_cast<size_t>(m));
    out = smooth;
  } else {
    return 1;
  }
  // The end nearer to the reference point comes first, and a tie reverses the order. The reference
  // then moves to the new last point, ready for the next shape.
  if (!(Dist(out.front(), *ref) < Dist(out.back(), *ref))) std::reverse(out.begin(), out.end());
  *ref = out.back();
  return 0;
}

int16_t CPatternToolBase::MeasureCutPositions(int16_t type, const float* points, int count,
                                              const std::vector<FPoint>& cuts, std::vector<float>& positions) {
  positions.clear();
  if (cuts.empty()) return 0;
  if (type == kGeomLine) {
    // Fewer than three points means the line's two ends and no crossing, so there is nothing to
    // cut and the list stays empty.
    if (cuts.size() < 3) return 0;
    const FPoint first{points[0], points[1]};
    for (const FPoint& p : cuts) positions.push_back(Dist(first, p));
  } else if (type == kGeomArc) {
    float start = points[3];
    if (start > 360.0f) start -= 360.0f;
    if (start < 0.0f) start += 360.0f;
    const FPoint centre{points[0], points[1]};
    for (const FPoint& p : cuts) {
      float a = 0;
      CalcSegmentAngle(centre, p, &a);
      a *= kDegrees;
      // Angles behind the start are raised by a full turn so that sorting follows the arc. The
      // small margin keeps a cut at the start itself from being sent to the far end.
      if (a < start - 0.01f) a += 360.0f;
      positions.push_back(a);
    }
    if (std::fabs(points[3] - points[4]) < 0.01f) positions.push_back(positions.front() + 360.0f);
    SortFloatsAscending(positions.data(), static_cast<int>(positions.size()));
    // Reduced only after sorting, so the order along the arc survives: 350, 365, 380 comes out as
    // 350, 5, 20. The list for an arc is therefore not necessarily ascending.
    for (float& a : positions)
      if (a > 360.0f) a -= 360.0f;
    return 0;
  } else if (type == kGeomSmoothCurve) {
    // A curve with just its two ends is reported as 1, whereas a line in that case returns 0 with
    // an empty list.
    if (cuts.size() <= 2) return 1;
    // Distances along the course as the trim cell counts them: from the curve's own
    // start, so that a curve already trimmed keeps its offset.
    const FPoint cell{points[2 * count], points[2 * count + 1]};
    // An extra cell near zero means no offset. Otherwise its x is added to each distance: with 12
    // in the cell, a cut 5 along the curve is recorded at 17.
    const float base = std::fabs(cell.x) < 0.001f && std::fabs(cell.y) < 0.001f ? 0.0f : cell.x;
    std::vector<FPoint> smooth;
    FPoint ref{points[0], points[1]};
    std::vector<float> copy(points, points + 2 * (count + 1));
    if (SampleShape(type, copy.data(), count, &ref, smooth) != 0) return 1;
    // SampleShape walks from the end nearer the first control point: the course's own order.
    for (const FPoint& p : cuts) positions.push_back(base + FootOnPolyline(smooth, p).along);
  } else {
    return 0;
  }
  SortFloatsAscending(positions.data(), static_cast<int>(positions.size()));
  return 0;
}
