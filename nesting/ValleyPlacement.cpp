// Dropping, sliding, fitting and scoring a candidate piece in a valley's pocket.
#include "nesting/ValleyPlacement.h"

#include <algorithm>
#include <cmath>

#include "base/GeomKernel.h"
#include "base/PointInPolygon.h"
#include "nesting/MarkerGeometry.h"
#include "nesting/NestProfile.h"
#include "nesting/SlideToContact.h"
#include "polygon/FrontierFabric.h"
#include "polygon/Overlap.h"

namespace nesting {
namespace {

constexpr float kNoTravel = 9999.999f;

FPoint Centre(const float box[4]) { return {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2}; }

void MoveBy(std::vector<FPoint>& o, float dx, float dy) {
  for (FPoint& p : o) p.x += dx, p.y += dy;
}

float Signed(const FPoint& p, const LineEquation& line) {
  float d = 0;
  SignedDistanceToLine(p, line, &d);
  return d;
}

int SignOf(float d, float zero) { return d > zero ? 1 : (d < -zero ? -1 : 0); }

// Vertex i (0-based) of a closed outline of `ring` distinct vertices, wrapping.
const FPoint& At(const std::vector<FPoint>& o, int i, int ring) { return o[static_cast<size_t>(((i % ring) + ring) % ring)]; }

// The direction of the vector, counter-clockwise from +x, in [0, 2 pi).
double Direction(const FPoint& from, const FPoint& to) {
  const double a = std::atan2(static_cast<double>(to.y) - from.y, static_cast<double>(to.x) - from.x);
  return a < 0 ? a + 2 * M_PI : a;
}

// The counter-clockwise turn from direction a to direction b, in [0, 2 pi).
double Turn(double a, double b) {
  const double t = std::fmod(b - a, 2 * M_PI);
  return t < 0 ? t + 2 * M_PI : t;
}

// Whether the outline (counter-clockwise: a0, x, aNext) leaves the container (c0, x,
// cNext) at the vertex x they share: the outline's inside next to x, the turn from its
// next edge to its previous one, must lie within the container's (a clockwise
// container's inside is the turn from its previous edge to its next). Merely touching
// at x, as a piece slid onto a corner of the laid material does, is no leaving.
bool LeavesAtSharedVertex(const FPoint& x, const FPoint& a0, const FPoint& aNext, const FPoint& c0,
                          const FPoint& cNext, bool containerClockwise) {
  constexpr double kSlack = 0.001;  // radians
  const double o1 = Direction(x, aNext), o2 = Direction(x, a0);
  const double k1 = Direction(x, containerClockwise ? c0 : cNext), k2 = Direction(x, containerClockwise ? cNext : c0);
  const double inside = Turn(k1, k2);
  double from = Turn(k1, o1);
  if (from > 2 * M_PI - kSlack) from -= 2 * M_PI;
  return !(from >= -kSlack && from + Turn(o1, o2) <= inside + kSlack);
}

// Whether the outline edge a0-a1 and the container edge c0-c1 show the outline leaving
// the container. aNext and cNext are the vertices after a1 and c1.
bool EdgesCross(const FPoint& a0, const FPoint& a1, const FPoint& aNext, const FPoint& c0, const FPoint& c1,
                const FPoint& cNext, const LineEquation& la, const LineEquation& lc, bool containerClockwise) {
  FPoint x{};
  if (IntersectLineEquations(la, lc, &x) == 0) return false;
  const int16_t onOutline = ClassifyPointOnSegment(x, a0, a1);
  const int16_t onContainer = ClassifyPointOnSegment(x, c0, c1);
  if (onOutline == 0 || onOutline == 2 || onContainer == 0 || onContainer == 2) return false;
  const auto zeroed = [](float d) { return std::fabs(d) <= 0.001f ? 0.0f : d; };
  if (onOutline == 1 && onContainer == 1) {
    const float outlineNear = std::min(std::fabs(Signed(a0, lc)), std::fabs(Signed(a1, lc)));
    const float containerNear = std::min(std::fabs(Signed(c0, la)), std::fabs(Signed(c1, la)));
    return std::max(outlineNear, containerNear) > 0.01f;
  }
  if (onOutline == 3 && onContainer == 1) return zeroed(Signed(a0, lc)) * zeroed(Signed(aNext, lc)) < -0.0001f;
  if (onOutline == 1 && onContainer == 3) return zeroed(Signed(c0, la)) * zeroed(Signed(cNext, la)) < -0.0001f;
  // Both edges end at the crossing: a shared vertex, judged by the sides the two
  // outlines' insides take there.
  return LeavesAtSharedVertex(a1, a0, aNext, c0, cNext, containerClockwise);
}

// Lowers *travel to where chain a meets chain b along the line (direction 1: a's points
// travelling onto b's edges; -1: b's points coming back onto a's), each point cast on
// its own. A point that finds the other chain behind it is passed over: the free
// outline and its pockets wind round the laid material, so some of their vertices
// always lie behind the piece, and one of them must not void every other contact.
void CastEachPoint(int direction, const FPoint* a, int na, const FPoint* b, int nb, const LineEquation& line,
                   float* travel, FPoint edge[2]) {
  for (int i = 0; i < na; ++i) ChainTravelToOutline(direction, a + i, 1, b, nb, line, travel, edge, 0.001f);
}

// The slide distance along `line` from the outline's front chain to the boundary's
// facing chain, and the edge met. False when either chain is empty.
bool MeasureTravel(const LineEquation& line, const std::vector<FPoint>& outline, const std::vector<FPoint>& boundary,
                   float* travel, FPoint edge[2]) {
  std::vector<FPoint> front(outline.size() + 1), facing(boundary.size() + 1);
  float hi = 0, lo = 0;
  const int nf = GetLeadingChain(1, line, outline.data(), static_cast<int>(outline.size()), front.data(), &hi, &lo);
  const int nb = GetLeadingChain(2, line, boundary.data(), static_cast<int>(boundary.size()), facing.data(), &hi, &lo);
  if (nf < 1 || nb < 1) return false;
  float d = kNoTravel;
  CastEachPoint(1, front.data(), nf, facing.data(), nb, line, &d, edge);
  CastEachPoint(-1, facing.data(), nb, front.data(), nf, line, &d, edge);
  *travel = d;
  return true;
}

}  // namespace

void OutlineBox(const std::vector<FPoint>& o, float box[4]) {
  if (o.empty()) {
    box[0] = box[1] = box[2] = box[3] = 0;
    return;
  }
  PointRunBox(o.data(), o.size(), box);
}

int16_t TestOutlineFits(int mode, const std::vector<FPoint>& outline, const float box[4],
                        const std::vector<FPoint>& container, const float containerBox[4], const NestFrame& frame) {
  if (outline.size() < 4 || container.size() < 4) return 1;
  const int16_t relation = ClassifyBoxRelation(box, containerBox);
  if (relation == 2) return 1;
  const int nc = static_cast<int>(container.size()), no = static_cast<int>(outline.size());
  FPoint inner;
  if (!InteriorPoint(outline.data(), no, &inner) || PointInOutline(inner, container.data(), nc) != kPolygonInside)
    return 1;
  if (mode == 0) {
    if (relation != 0) return 1;
    for (int i = 0; i + 1 < no; ++i)
      if (PointInOutline(outline[static_cast<size_t>(i)], container.data(), nc) == kPolygonOutside) return 1;
    for (int i = 0; i + 1 < nc; ++i)
      if (PointInOutline(container[static_cast<size_t>(i)], outline.data(), no) == kPolygonInside) return 1;
    return 0;
  }
  // Container edges k = first..last (1-based, vertex k to k + 1): the bottom and top
  // edges only where the container runs along the fabric's edges.
  const int first = std::fabs(container[0].y) < 0.01f ? 1 : 2;
  const int last = std::fabs(container[static_cast<size_t>(nc) - 2].y - frame.width) < 0.01f ? nc - 2 : nc - 3;
  const int ringO = no - 1, ringC = nc - 1;
  float area = 0;
  int orientation = 0;
  CalcPolygonArea(container.data(), nc, &area, &orientation);
  const bool clockwise = orientation < 0;
  for (int k = first; k <= last; ++k) {
    const FPoint& c0 = At(container, k - 1, ringC);
    const FPoint& c1 = At(container, k, ringC);
    const FPoint& cNext = At(container, k + 1, ringC);
    // An edge shorter than 0.001 (a repeated point, as snapping the free outline's
    // corners can leave) crosses nothing: passed over rather than refusing the piece.
    LineEquation lc{};
    if (CalcLineEquation(c0, c1, &lc) != 0) continue;
    for (int j = 0; j < ringO; ++j) {
      const FPoint& a0 = At(outline, j, ringO);
      const FPoint& a1 = At(outline, j + 1, ringO);
      LineEquation la{};
      if (CalcLineEquation(a0, a1, &la) != 0) continue;
      if (EdgesCross(a0, a1, At(outline, j + 2, ringO), c0, c1, cNext, la, lc, clockwise)) return 1;
    }
  }
  return 0;
}

int FindNearestVertex(int mode, const FPoint& point, const std::vector<FPoint>& outline) {
  float best = 9999.0f;
  int found = 0;
  for (size_t i = 0; i + 1 < outline.size(); ++i) {
    const FPoint& p = outline[i];
    const float dx = p.x - point.x, dy = p.y - point.y;
    const float d = dx * dx + dy * dy;
    bool take = d < best - 0.01f;
    if (!take && std::fabs(d - best) <= 0.01f && found && mode == 1) {
      const FPoint& b = outline[static_cast<size_t>(found) - 1];
      take = p.y < b.y - 0.01f || (std::fabs(p.y - b.y) <= 0.01f && p.x < b.x - 0.01f);
    }
    if (take) {
      best = d;
      found = static_cast<int>(i) + 1;
    }
  }
  return found;
}

int16_t FindOutlineCornerVertices(const float box[4], const std::vector<FPoint>& outline, int* lowerRight,
                                  int* upperLeft) {
  const int ring = static_cast<int>(outline.size()) - 1;
  if (ring < 3) return 1;
  const int c0 = FindNearestVertex(1, {box[0], box[1]}, outline);
  int br = FindNearestVertex(1, {box[2], box[1]}, outline);
  int tl = FindNearestVertex(2, {box[0], box[3]}, outline);
  if (!c0 || !br || !tl) return 1;
  if (br == c0) {
    br = 0;
    for (int k = 1; k < ring; ++k) {
      const int v = (c0 - 1 + k) % ring + 1;
      if (std::fabs(outline[static_cast<size_t>(v) - 1].x - box[2]) < 0.01f) {
        br = v;
        break;
      }
    }
  }
  if (tl == c0) {
    tl = 0;
    for (int k = 1; k < ring; ++k) {
      const int v = ((c0 - 1 - k) % ring + ring) % ring + 1;
      if (std::fabs(outline[static_cast<size_t>(v) - 1].y - box[3]) < 0.01f) {
        tl = v;
        break;
      }
    }
  }
  if (!br || !tl) return 1;
  *lowerRight = br;
  *upperLeft = tl;
  return 0;
}

void ProjectOntoBoundary(int mode, const FPoint& point, const std::vector<FPoint>& boundary, FPoint* hit,
                         int* vertex) {
  // Mode 2 is mode 1 with x and y exchanged.
  const auto along = [mode](const FPoint& p) { return mode == 1 ? p.x : p.y; };
  const auto across = [mode](const FPoint& p) { return mode == 1 ? p.y : p.x; };
  const int n = static_cast<int>(boundary.size());
  const int ring = n - 1;
  float best = -99999.0f;
  *vertex = 0;
  *hit = point;
  const float px = along(point), py = across(point);
  for (int k = 1; k <= n - 1; ++k) {
    const FPoint& a = boundary[static_cast<size_t>(k) - 1];
    const FPoint& b = boundary[static_cast<size_t>(k)];
    const float oa = along(a) - px, ob = along(b) - px;
    if (oa * ob > 0.01f) continue;
    if (across(a) > py + 0.01f && across(b) > py + 0.01f) continue;
    float h;
    int v;
    bool crossing = false;
    if (std::fabs(oa) > 0.03f && std::fabs(ob) > 0.03f) {
      if (along(b) == along(a)) break;  // parallel to the projection
      h = across(a) + (across(b) - across(a)) * (px - along(a)) / (along(b) - along(a));
      v = mode == 1 ? k + 1 : k;
      crossing = true;
    } else if (std::fabs(oa) <= std::fabs(ob)) {
      h = across(a);
      v = mode == 1 ? k + 1 : (k == 1 ? ring : k - 1);
    } else {
      h = across(b);
      v = mode == 1 ? k + 2 : k;
    }
    if (mode == 1 && v > ring) v -= ring;
    if (h <= py + 0.01f && h >= best - 0.01f) {
      best = h;
      *vertex = v;
      *hit = mode == 1 ? FPoint{point.x, h} : FPoint{h, point.y};
      const float sx = a.x - point.x, sy = a.y - point.y;
      if (std::fabs(h - py) <= 0.01f || (crossing && sx * sx + sy * sy <= 0.3f)) break;
    }
  }
}

int16_t CalcGapScore(const std::vector<FPoint>& outline, const float box[4], const std::vector<FPoint>& pocket,
                     float* value) {
  int br = 0, tl = 0;
  if (FindOutlineCornerVertices(box, outline, &br, &tl)) return 1;
  FPoint p1{}, p2{};
  int j1 = 0, j2 = 0;
  ProjectOntoBoundary(1, outline[static_cast<size_t>(br) - 1], pocket, &p1, &j1);
  ProjectOntoBoundary(2, outline[static_cast<size_t>(tl) - 1], pocket, &p2, &j2);
  if (!j1 || !j2) return 1;
  const int ring = static_cast<int>(outline.size()) - 1;
  const int pocketRing = static_cast<int>(pocket.size()) - 1;
  std::vector<FPoint> gap;
  for (int v = tl;; v = v % ring + 1) {
    gap.push_back(outline[static_cast<size_t>(v) - 1]);
    if (v == br) break;
  }
  gap.push_back(p1);
  const bool none = j1 == j2 + 1 || (j1 == 1 && j2 == pocketRing);
  if (!none) {
    for (int v = j1;; v = v % pocketRing + 1) {
      gap.push_back(pocket[static_cast<size_t>(v) - 1]);
      if (v == j2) break;
    }
  }
  gap.push_back(p2);
  gap.push_back(gap.front());
  float area = 0;
  int orientation = 0;
  CalcPolygonArea(gap.data(), static_cast<int>(gap.size()), &area, &orientation);
  const float span = std::fabs(p1.x - p2.x) + std::fabs(p1.y - p2.y);
  if (span <= 0) return 1;
  *value = area / span;
  return 0;
}

FPoint ChooseSecondSlideDirection(const FPoint& p, const FPoint& q) {
  const FPoint toP{p.x - q.x, p.y - q.y}, toQ{q.x - p.x, q.y - p.y};
  if (std::fabs(q.x - p.x) < 0.005f) return p.y + 0.005f < q.y ? toP : toQ;
  const float slope = (q.y - p.y) / (q.x - p.x);
  if (slope >= 0) return p.x + 0.005f < q.x ? toP : toQ;
  float angle = 0;
  CalcSegmentAngle(p, q, &angle);
  if (angle <= 1.8849556f || angle >= 5.969026f) return toP;
  if (angle >= 2.8274333f) return {0.325f, -1.0f};
  return {-1.0f, 0.325f};
}

int16_t SlideAlongAxis(int direction, std::vector<FPoint>& outline, float box[4], const std::vector<FPoint>& boundary,
                       const float boundaryBox[4], FPoint* position, const NestFrame& frame) {
  static constexpr FPoint kUnit[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  const FPoint u = kUnit[direction & 3];
  LineEquation line{};
  if (CalcLineEquation({0, 0}, u, &line) != 0) return 1;
  std::vector<FPoint> front(outline.size() + 1), facing(boundary.size() + 1);
  float hi = 0, lo = 0;
  const int nf = GetLeadingChain(1, line, outline.data(), static_cast<int>(outline.size()), front.data(), &hi, &lo);
  const int nb = GetLeadingChain(2, line, boundary.data(), static_cast<int>(boundary.size()), facing.data(), &hi, &lo);
  if (nf < 1 || nb < 1) return 1;
  FPoint edge[2];
  float ahead = kNoTravel, back = kNoTravel;
  CastEachPoint(1, front.data(), nf, facing.data(), nb, line, &ahead, edge);
  CastEachPoint(-1, facing.data(), nb, front.data(), nf, line, &back, edge);
  // Nothing ahead, or touching already: a cast finding nothing leaves its distance at
  // the full travel, so one cast at contact is enough to tell.
  const float d = std::min(ahead, back);
  if ((ahead >= kNoTravel && back >= kNoTravel) || d <= 0.005f) return 1;
  const std::vector<FPoint> kept = outline;
  float keptBox[4] = {box[0], box[1], box[2], box[3]};
  MoveBy(outline, u.x * d, u.y * d);
  OutlineBox(outline, box);
  const int16_t fits = TestOutlineFits(1, outline, box, boundary, boundaryBox, frame);
  if (fits) {
    outline = kept;
    std::copy(keptBox, keptBox + 4, box);
  }
  *position = Centre(box);
  return fits;
}

int16_t SlideIntoPocket(int slides, int mode, std::vector<FPoint>& outline, float box[4],
                        const std::vector<FPoint>& boundary, const float boundaryBox[4], FPoint start, FPoint aim,
                        FPoint* position, const NestFrame& frame) {
  const bool vertical = std::fabs(start.y - aim.y) < 0.01f;
  LineEquation line{};
  if (CalcLineEquation(start, aim, &line) != 0) return 1;
  const FPoint c = Centre(box);
  MoveBy(outline, start.x - c.x, start.y - c.y);
  OutlineBox(outline, box);
  for (int i = 1; i <= slides; ++i) {
    float d = kNoTravel;
    FPoint edge[2] = {};
    if (!MeasureTravel(line, outline, boundary, &d, edge)) return i == 1 ? 1 : 0;
    // Nothing met: the full travel would leave the fabric; a follow-up slide stays.
    if (d >= kNoTravel) return i == 1 ? 1 : 0;
    FPoint next{};
    MovePointAlongLine(start, line, d, &next);
    const std::vector<FPoint> kept = outline;
    float keptBox[4] = {box[0], box[1], box[2], box[3]};
    MoveBy(outline, next.x - start.x, next.y - start.y);
    OutlineBox(outline, box);
    if (TestOutlineFits(mode, outline, box, boundary, boundaryBox, frame)) {
      outline = kept;
      std::copy(keptBox, keptBox + 4, box);
      *position = Centre(box);
      return 1;
    }
    *position = Centre(box);
    if (slides == 2 && i == 1 && !vertical) {
      const FPoint dir = ChooseSecondSlideDirection(edge[0], edge[1]);
      const float len = std::hypot(dir.x, dir.y);
      if (len <= 0) return 0;
      start = *position;
      const FPoint to{start.x + 10.0f * dir.x / len, start.y + 10.0f * dir.y / len};
      if (CalcLineEquation(start, to, &line) != 0) return 0;
    }
  }
  return 0;
}

int16_t EvaluateCandidate(int slides, int mirror, const std::vector<FPoint>& free, const FPoint& anchor,
                          const std::vector<FPoint>& pocket, std::vector<FPoint>& outline, float box[4], float* score,
                          FPoint* position, const NestFrame& frame) {
  std::vector<FPoint> fabric = free;
  if (mirror)
    for (FPoint& p : fabric) p.y = frame.width - p.y;
  float fabricBox[4], pocketBox[4];
  OutlineBox(fabric, fabricBox);
  OutlineBox(pocket, pocketBox);
  const float pw = box[2] - box[0], ph = box[3] - box[1];
  const FPoint aim{anchor.x + pw / 2, anchor.y + ph / 2};
  const float m = 3 * ph < pw ? ph : pw;
  const FPoint start{aim.x + ph, aim.y + m + 2.0f};
  if (SlideIntoPocket(slides, 1, outline, box, pocket, pocketBox, start, aim, position, frame)) return 1;
  SlideAlongAxis(kTowardsMinusX, outline, box, pocket, pocketBox, position, frame);
  if (TestOutlineFits(1, outline, box, fabric, fabricBox, frame)) return 1;
  *position = Centre(box);
  float value = 0;
  if (CalcGapScore(outline, box, pocket, &value)) return 1;
  *score = value / (pw + ph);
  return 0;
}

}  // namespace nesting
