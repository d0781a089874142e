#include "base/PolylineCrossings.h"

#include <algorithm>
#include <cmath>

#include "base/GeomKernel.h"

namespace {

// Products of signed distances up to this count as "opposite sides".
constexpr double kSideSlack = 0.001;

// How far the rule lets a crossing lie from the pair it comes from. An end of segment
// i within sqrt(kSideSlack) of j's line (the same-side case of the product test) lies
// within (that + rounding) / |det| of the crossing, det the sine between the lines,
// and the lines cross only for |det| >= kMinSine. The crossing lies within kBoxSlack
// of segment j's box per axis: the point-on-segment test takes (p - a)(p - b) <= 0.01.
constexpr double kSameSideReach = 0.0317;  // above sqrt(kSideSlack) = 0.031623
constexpr double kMinSine = 0.001;         // IntersectLineEquations' parallel limit
constexpr double kBoxSlack = 0.1;
// Below this sine a pair counts as near-parallel and may reach farther than the
// near reach (kSameSideReach + rounding) / kNearSine.
constexpr double kNearSine = 0.1;
// Segments per leaf of the index of the second polyline.
constexpr int kLeafSegments = 8;

struct Box {
  double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
  void Add(double x, double y) {
    xmin = std::min(xmin, x), xmax = std::max(xmax, x);
    ymin = std::min(ymin, y), ymax = std::max(ymax, y);
  }
  void Add(const Box& b) {
    xmin = std::min(xmin, b.xmin), xmax = std::max(xmax, b.xmax);
    ymin = std::min(ymin, b.ymin), ymax = std::max(ymax, b.ymax);
  }
  bool Empty() const { return xmin > xmax; }
  // The larger of the gaps between the boxes along x and along y (0 when they meet).
  double Gap(const Box& b) const {
    const double gx = std::max({0.0, b.xmin - xmax, xmin - b.xmax});
    const double gy = std::max({0.0, b.ymin - ymax, ymin - b.ymax});
    return std::max(gx, gy);
  }
};

// A line's direction as its doubled angle (cos 2a, sin 2a) of its normal (a, b): two
// lines are near-parallel when these lie close, whichever way they point.
void Doubled(const LineEquation& l, double* u, double* v) {
  const double a = l.a, b = l.b;
  *u = a * a - b * b;
  *v = 2 * a * b;
}

// One pair of the rule. `prev` is the signed distance the walk along second carries,
// `d` that of second's point j. Returns whether the walk's distance becomes d.
bool TryPair(const std::vector<FPoint>& c1, size_t i, const LineEquation& l1, const std::vector<FPoint>& c2,
             size_t j, float prev, float d, CrossingSink& found) {
  if (static_cast<double>(prev) * d > kSideSlack) return true;
  SegmentRecord s2;
  LineEquation l2;
  MakeSegment(c2[j - 1], c2[j], &s2);
  if (CalcLineEquation(c2[j - 1], c2[j], &l2) != 0) return false;
  float e1, e2;
  SignedDistanceToLine(c1[i - 1], l2, &e1);
  SignedDistanceToLine(c1[i], l2, &e2);
  FPoint x;
  if (static_cast<double>(e1) * e2 <= kSideSlack && IntersectLineEquations(l1, l2, &x) == 1 &&
      TestPointOnSegmentRecord(s2, x, 0) == 0)
    found.Add(x);
  return true;
}

// The second polyline's segments 1..n-1 (segment j runs from point j - 1 to j) in a
// tree of index ranges, each node with the box of its points and the box of its
// segments' doubled directions. Walking it in order gives candidates by rising j.
class SegmentIndex {
 public:
  explicit SegmentIndex(const std::vector<FPoint>& c) : m_c(c) {
    const size_t segments = c.size() > 1 ? c.size() - 1 : 0;
    m_degenerate.assign(c.size(), 0);
    m_dir.assign(c.size(), Box{});
    for (size_t j = 1; j <= segments; ++j) {
      LineEquation l;
      if (CalcLineEquation(c[j - 1], c[j], &l) != 0) {
        m_degenerate[j] = 1;
        continue;
      }
      double u, v;
      Doubled(l, &u, &v);
      m_dir[j].Add(u, v);
    }
    if (segments > 0) m_root = Build(1, segments + 1);
  }

  // Calls visit(j) for every segment j, in rising order, of the leaves that
  // `keep(box, dirBox)` does not rule out for any node above them; stops when visit
  // answers false.
  template <class KeepNode, class Visit>
  void Walk(const KeepNode& keep, const Visit& visit) const {
    if (m_root >= 0) Walk(m_root, keep, visit);
  }

  bool Degenerate(size_t j) const { return m_degenerate[j] != 0; }
  const Box& Direction(size_t j) const { return m_dir[j]; }
  Box SegmentBox(size_t j) const {
    Box b;
    b.Add(m_c[j - 1].x, m_c[j - 1].y);
    b.Add(m_c[j].x, m_c[j].y);
    return b;
  }

 private:
  struct Node {
    Box box, dir;
    size_t lo, hi;  // segments lo..hi-1
    int left = -1, right = -1;
  };

  int Build(size_t lo, size_t hi) {
    Node node;
    node.lo = lo;
    node.hi = hi;
    if (hi - lo > static_cast<size_t>(kLeafSegments)) {
      const size_t mid = lo + (hi - lo) / 2;
      node.left = Build(lo, mid);
      node.right = Build(mid, hi);
      node.box = m_nodes[node.left].box;
      node.box.Add(m_nodes[node.right].box);
      node.dir = m_nodes[node.left].dir;
      node.dir.Add(m_nodes[node.right].dir);
    } else {
      for (size_t j = lo; j < hi; ++j) {
        node.box.Add(SegmentBox(j));
        if (!m_dir[j].Empty()) node.dir.Add(m_dir[j]);
      }
    }
    m_nodes.push_back(node);
    return static_cast<int>(m_nodes.size() - 1);
  }

  template <class KeepNode, class Visit>
  bool Walk(int at, const KeepNode& keep, const Visit& visit) const {
    const Node& node = m_nodes[at];
    if (!keep(node.box, node.dir)) return true;
    if (node.left < 0) {
      for (size_t j = node.lo; j < node.hi; ++j)
        if (!visit(j)) return false;
      return true;
    }
    return Walk(node.left, keep, visit) && Walk(node.right, keep, visit);
  }

  const std::vector<FPoint>& m_c;
  std::vector<char> m_degenerate;
  std::vector<Box> m_dir;
  std::vector<Node> m_nodes;
  int m_root = -1;
};

// The largest dot product of the unit vector (u, v) with a point of the box.
double MostAligned(double u, double v, const Box& b) {
  return std::max(u * b.xmin, u * b.xmax) + std::max(v * b.ymin, v * b.ymax);
}

}  // namespace

void CrossPolylinesAllPairs(const std::vector<FPoint>& c1, const std::vector<FPoint>& c2, CrossingSink& found) {
  for (size_t i = 1; i < c1.size() && !found.Full(); ++i) {
    LineEquation l1;
    if (CalcLineEquation(c1[i - 1], c1[i], &l1) != 0 || c2.empty()) continue;
    float prev;
    SignedDistanceToLine(c2[0], l1, &prev);
    for (size_t j = 1; j < c2.size() && !found.Full(); ++j) {
      float d;
      SignedDistanceToLine(c2[j], l1, &d);
      if (TryPair(c1, i, l1, c2, j, prev, d, found)) prev = d;
    }
  }
}

void CrossPolylines(const std::vector<FPoint>& c1, const std::vector<FPoint>& c2, CrossingSink& found) {
  if (c1.size() < 2 || c2.size() < 2) return;
  // Rounding of the line equations and the crossing grows with the coordinates.
  double largest = 0;
  for (const std::vector<FPoint>* c : {&c1, &c2})
    for (const FPoint& p : *c) largest = std::max({largest, std::fabs(double(p.x)), std::fabs(double(p.y))});
  const double rounding = 1e-6 * (largest + 1);
  const double slack = kBoxSlack + rounding;
  const double reach = kSameSideReach + rounding;
  const double farthest = slack + reach / kMinSine;
  const double nearest = slack + reach / kNearSine;
  const double alignedLimit = 1 - 2 * kNearSine * kNearSine - 1e-5;  // cos of twice kNearSine's angle

  const SegmentIndex index(c2);
  for (size_t i = 1; i < c1.size() && !found.Full(); ++i) {
    LineEquation l1;
    if (CalcLineEquation(c1[i - 1], c1[i], &l1) != 0) continue;
    Box own;
    own.Add(c1[i - 1].x, c1[i - 1].y);
    own.Add(c1[i].x, c1[i].y);
    double u, v;
    Doubled(l1, &u, &v);
    auto distance = [&](size_t j) {
      float d;
      SignedDistanceToLine(c2[j], l1, &d);
      return d;
    };
    // The distance the walk over all of second would carry into segment j: that of
    // point j - 1, unless short segments before j kept an earlier one.
    auto carried = [&](size_t j) {
      size_t s = j - 1;
      while (s >= 1 && index.Degenerate(s)) --s;
      float prev = distance(s);
      for (size_t m = s + 1; m < j; ++m) {
        const float d = distance(m);
        if (static_cast<double>(prev) * d > kSideSlack) prev = d;
      }
      return prev;
    };
    auto keep = [&](const Box& box, const Box& dir) {
      const double gap = own.Gap(box);
      if (gap <= nearest) return true;
      if (gap > farthest || dir.Empty()) return false;
      return MostAligned(u, v, dir) > alignedLimit;  // a near-parallel segment may reach
    };
    auto visit = [&](size_t j) {
      if (index.Degenerate(j)) return true;  // the rule skips it
      // The sine between the lines bounds how far this pair's crossing may lie. Normals
      // of float length 1 +- 2e-7 shift (1 - cos 2a) / 2 = sin^2 a by well under 1e-6,
      // so taking that off leaves a sine no larger than the one the crossing uses.
      const Box& dir = index.Direction(j);
      const double cos2 = u * dir.xmin + v * dir.ymin;
      const double sine = std::sqrt(std::max(0.0, (1 - cos2) / 2 - 1e-6));
      if (own.Gap(index.SegmentBox(j)) > slack + reach / std::max(sine, kMinSine)) return true;
      TryPair(c1, i, l1, c2, j, carried(j), distance(j), found);
      return !found.Full();
    };
    index.Walk(keep, visit);
  }
}
