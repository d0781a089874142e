// The move-and-turn parameters of a piece part and the preview of opened strips, which
// the pleats and the dart moves share.
#include <algorithm>
#include <cmath>

#include "base/GeomKernel.h"
#include "control/ToolGeometry.h"
#include "pattern/ElementPainter.h"
#include "tools/draw/DrawSizes.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr float kShortestMove = 0.001f;  // types 2 to 5 refuse a shorter move
constexpr float kDegrees = 57.29578f;

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Counter-clockwise direction from one point to another, degrees.
float Direction(const FPoint& from, const FPoint& to) { return std::atan2(to.y - from.y, to.x - from.x) * kDegrees; }

// The drawn course of every component of a reference, in order.
std::vector<std::vector<FPoint>> Courses(CGeoRef r) {
  std::vector<std::vector<FPoint>> out;
  for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(r); ++k) {
    std::vector<FPoint> v = ComponentVertices(g_geometry, g_geometry.GetComponents(r, k, k));
    // Components without vertices are left out, so an index here need not match the component
    // number. Each course kept has at least one point, which lets callers take `front()` without a
    // check.
    if (!v.empty()) out.push_back(std::move(v));
  }
  return out;
}

// The angle (degrees) whose chord over `radius` is `chord`, signed as the chord.
float ChordAngle(float chord, float radius) {
  if (radius <= 0) return 0;
  // A chord longer than the diameter is held at a half turn, as asin has no value beyond 1. A
  // chord of 5 over a radius of 5 gives 0.5, hence 60 degrees.
  const float s = std::clamp(chord / (2 * radius), -1.0f, 1.0f);
  return 2 * std::asin(s) * kDegrees;
}

bool OnTheRight(FPoint from, FPoint to, FPoint p) {
  SegmentRecord seg;
  // Two equal points make no segment, and the answer is then false, the same as for the left side.
  if (MakeSegment(from, to, &seg) != 0) return false;
  return SideOfSegment(seg, p) == -1;
}

// The first and second point of a two-point element, or of a pair of point components.
bool PairPoints(CGeoRef pair, FPoint* first, FPoint* second) {
  const std::vector<std::vector<FPoint>> parts = Courses(pair);
  if (parts.empty()) return false;
  // A component with a course gives its two ends, whatever lies between them; otherwise the first
  // two components each give a point.
  if (parts.front().size() >= 2) {
    *first = parts.front().front();
    *second = parts.front().back();
    return true;
  }
  if (parts.size() < 2) return false;
  *first = parts[0].front();
  *second = parts[1].front();
  return true;
}

}  // namespace

// The move comes back as a shift from `from` to `to` plus a turn in degrees in `m_turnAngle`,
// counter-clockwise positive. Types 1 to 6 only shift, 7 to 9 only turn about s (`from` equals
// `to`), and 10 does both. It returns 0 when made and 1 when refused, and a refusal leaves `from`
// and `to` unwritten.
int16_t CPatternToolBase::ComputeMoveTransform(int16_t type, CGeoRef a, CGeoRef b, CGeoRef c, FPoint* from,
                                               FPoint* to) {
  m_turnAngle = 0;
  if (a.IsEmpty()) return 1;
  if ((type == 6 || type == 9 || type == 10) && c.IsEmpty()) return 1;
  const FPoint pb = PointOfRef(b);
  const FPoint pc = PointOfRef(c);
  FPoint s{}, u{};
  FPoint at = pb;
  CGeoRef nearEnd, farEnd;
  // s, the end found as near to b, is the pivot of types 7 to 10. A failure here is not refused
  // yet, since types 1 to 6 work without the ends.
  const bool chain = GetChainEnds(a, g_geometry.MakePoint(&at.x, &at.y), &nearEnd, &farEnd) == 0;
  if (chain) {
    s = g_geometry.PointOf(nearEnd);
    u = g_geometry.PointOf(farEnd);
  }
  switch (type) {
    case 1: {
      FPoint p, q;
      if (!PairPoints(m_pairRef, &p, &q)) return 1;
      *from = p;
      *to = q;
      return 0;
    }
    case 2:
    case 3:
    case 4:
    case 5: {
      if (std::fabs(m_moveDistance) < kShortestMove) return 1;
      const float d = m_moveDistance;
      // Indexed by type - 2: type 4 with a distance of 3 gives (-3,0). A negative distance
      // reverses the direction.
      const FPoint offsets[4] = {{0, d}, {0, -d}, {-d, 0}, {d, 0}};
      *from = {0, 0};
      *to = offsets[type - 2];
      return 0;
    }
    case 6: {
      const std::vector<std::vector<FPoint>> parts = Courses(a);
      if (parts.empty() || parts.front().size() < 2) return 1;
      const std::vector<FPoint>& course = parts.front();
      const PolylineFoot foot = FootOnPolyline(course, pb);
      // Keeps k + 1 inside the course when the foot falls at its very end.
      const size_t k = std::min(foot.segment, course.size() - 2);
      const float dir = Direction(course[k], course[k + 1]);
      // Across the element, on the side of c.
      const float across = dir + (OnTheRight(course[k], course[k + 1], pc) ? -90.0f : 90.0f);
      *from = pb;
      OffsetPointPolar(pb, m_moveDistance, across, to);
      return 0;
    }
    default: break;
  }
  if (!chain) return 1;
  const bool right = OnTheRight(s, u, pc);
  switch (type) {
    case 7:
      m_turnAngle = right ? -m_moveDistance : m_moveDistance;
      *from = s;
      *to = s;
      return 0;
    case 8: {
      FPoint p, q;
      if (!PairPoints(m_pairRef, &p, &q)) return 1;
      float turn = Direction(s, q) - Direction(s, p);
      while (turn < 0) turn += 360.0f;
      while (turn >= 360.0f) turn -= 360.0f;
      m_turnAngle = turn;
      *from = s;
      *to = s;
      return 0;
    }
    case 9: {
      // The distance is what the far end travels, as a chord about s. The side of c gives the
      // sign, and a negative distance flips it.
      float turn = ChordAngle(std::fabs(m_moveDistance), Dist(s, u));
      if (right) turn = -turn;
      if (m_moveDistance < 0) turn = -turn;
      m_turnAngle = turn;
      *from = s;
      *to = s;
      return 0;
    }
    case 10: {
      // The near end moves by the first distance and the far end by the second, so only their
      // difference turns the part. Distances 1 and 3 over a length of 10 give a chord of 2, about
      // 11.5 degrees.
      float turn = ChordAngle(m_moveDistance2 - m_moveDistance, Dist(s, u));
      if (right) turn = -turn;
      m_turnAngle = turn;
      // The chord of a turn lies at right angles to the element's direction after half that turn.
      // Shifting along the same line makes the two movements of the far end add up to exactly the
      // second distance.
      const float across = Direction(s, u) + turn / 2 + (right ? -90.0f : 90.0f);
      *from = s;
      OffsetPointPolar(s, m_moveDistance, across, to);
      return 0;
    }
    default: return 1;
  }
}

void CPatternToolBase::DrawQuadOutlines(CElementPainter* painter, const float* records, int16_t count, int16_t mode) {
  if (painter == nullptr || records == nullptr || count < 1) return;
  painter->SetColourMode(-1);
  painter->SetCurrentColour(mode);
  for (int16_t k = 0; k < count; ++k) {
    // Eight floats a record, as four x,y corners. Corners 1-2 and 3-4 are opposite edges running
    // the same way, so the joining edges are 1-3 and 2-4; corners given in order around the
    // outline would draw its diagonals.
    const float* r = records + 8 * k;
    const float lines[4][4] = {{r[0], r[1], r[2], r[3]}, {r[4], r[5], r[6], r[7]},
                               {r[0], r[1], r[4], r[5]}, {r[2], r[3], r[6], r[7]}};
    for (const auto& line : lines) painter->DrawPrimitiveByType(2, line, nullptr);
  }
}
