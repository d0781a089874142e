/*
 * Joins separate point lists end to end into one closed outline and supplies the polyline
 * measurements that this walk and other geometry code use. The chainer first drops lists that
 * cannot belong to a loop, then starts at a far left point and at each junction picks the next
 * list by its turn, until it is back where it began. Its per-list flags and boxes share the index
 * of the caller's set, so the signed numbers it returns refer to that set. The free functions
 * below it cover primitives, nearest points, path lengths, reduction to control points, centroids
 * and clipping.
 */
#include "base/Outline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Planar.h"
#include "base/SmoothCurve.h"

namespace {

constexpr double kMeet = 0.09;          // ends closer than this meet
constexpr double kReachStart = 0.1;     // a walk that gets this near the start can close
constexpr double kSamePoint = 0.01;     // duplicate points, overlapping lists, equal lengths
constexpr float kPi = static_cast<float>(geom::kPi);

using geom::Dist;

// Both coordinates cut to whole thousandths (toward zero) before the distance is taken,
// so that ends written with slightly different precision meet the same way.
double RoundedDistance(const FPoint& a, const FPoint& b) {
  double dx = std::trunc(double(a.x) * 1000) / 1000 - std::trunc(double(b.x) * 1000) / 1000;
  double dy = std::trunc(double(a.y) * 1000) / 1000 - std::trunc(double(b.y) * 1000) / 1000;
  return geom::Length(dx, dy);
}

// Meeting is not transitive: a may meet b and b meet c while a and c lie too far apart, so compare
// against the junction itself and not against a neighbour of it.
bool Meet(const FPoint& a, const FPoint& b) { return RoundedDistance(a, b) < kMeet; }

float Direction(const FPoint& from, const FPoint& to) {
  float angle = 0;
  CalcSegmentAngle(from, to, &angle);
  return angle;
}

// Distance from p to the nearest point of the polyline (ends included).
double DistanceToPolyline(const FPoint& p, const FPoint* pts, int n) {
  // The first point seeds the result, so a list of one point still gives a distance; an empty one
  // gives 1e30, which fails the nearness tests made with it.
  double best = n > 0 ? Dist(p, pts[0]) : 1e30;
  for (int i = 0; i + 1 < n; ++i) {
    double ax = pts[i].x, ay = pts[i].y;
    double dx = pts[i + 1].x - ax, dy = pts[i + 1].y - ay;
    double len2 = dx * dx + dy * dy;
    // A segment of no length takes t = 0, its first point, which avoids a division by zero. The
    // clamp then turns a foot beyond either end into that end.
    double t = len2 > 0 ? ((p.x - ax) * dx + (p.y - ay) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, geom::Length(ax + t * dx - p.x, ay + t * dy - p.y));
  }
  return best;
}

// The walk of ChainSegmentsToOutline over one set of lists.
class OutlineChainer {
 public:
  // An object that is not a CPointArray is kept as null instead of being skipped, so that index i
  // here stays index i in the set. Prepare then marks it removed before anything reads its points.
  explicit OutlineChainer(CObjectSet& set) {
    for (int i = 0; i < set.GetSize(); ++i) m_lists.push_back(dynamic_cast<CPointArray*>(set.GetAt(i)));
    size_t n = m_lists.size();
    m_removed.assign(n, false);
    m_used.assign(n, false);
    m_box.assign(n, {});
  }

  // Serves one run per chainer, because m_used and m_removed are never reset. A list is entered at
  // most once, so `out` needs room for as many numbers as the set has lists. When 1 is returned,
  // *count may already be above 0 for the part walked so far.
  int Run(const FPoint& reference, int32_t* out, int* count);

 private:
  // A way to leave a junction along one list: from point `at`, towards its last point
  // (forward) or its first.
  struct Branch {
    int list;
    bool forward;
    int at;
  };

  // The accessors down to Closed need a list that is not null and, for its ends, not empty;
  // Prepare establishes both for the active lists.
  int Count(int i) const { return m_lists[i]->GetSize(); }
  const FPoint* Pts(int i) const { return m_lists[i]->GetData(); }
  const FPoint& First(int i) const { return Pts(i)[0]; }
  const FPoint& Last(int i) const { return Pts(i)[Count(i) - 1]; }
  bool Closed(int i) const { return Meet(First(i), Last(i)); }
  bool Active(int i) const { return !m_removed[i]; }

  void Prepare();
  void MarkDanglingLists();
  void MergeDuplicatePoints(int i);
  bool NearBox(int i, const FPoint& p) const;

  // The branch's points from the junction on, in walking order.
  std::vector<FPoint> BranchPoints(const Branch& b) const;
  const FPoint& FarEnd(const Branch& b) const { return b.forward ? Last(b.list) : First(b.list); }
  // The end where a walk over the whole list begins, which differs from the junction when the
  // branch leaves from an inner point.
  const FPoint& EntryPoint(const Branch& b) const { return b.forward ? First(b.list) : Last(b.list); }
  void AddBranches(int i, const FPoint& junction, std::vector<Branch>* out) const;

  bool ListsOverlap(int a, int b) const;
  bool CanReachStart(const Branch& b, const FPoint& start) const;
  Branch ChooseBranch(float reference, const Branch& b, const Branch& c) const;
  bool FindNextList(const FPoint& end, float incoming, const FPoint& start, Branch* next) const;

  // Borrowed from the caller's set and not freed here.
  std::vector<CPointArray*> m_lists;
  std::vector<bool> m_removed, m_used;
  // Smallest x, smallest y, largest x, largest y of each active list; filled at the end of Prepare
  // and meaningless before that.
  std::vector<std::array<float, 4>> m_box;
};

bool OutlineChainer::NearBox(int i, const FPoint& p) const {
  const auto& b = m_box[i];
  return p.x >= b[0] - kMeet && p.x <= b[2] + kMeet && p.y >= b[1] - kMeet && p.y <= b[3] + kMeet;
}

// A list stays only if both its ends meet an end of an active list, its own other end included.
// Touching an inner point of another list does not count. Removal waits until all pairs are
// compared, so one pass judges every list against the same set.
void OutlineChainer::MarkDanglingLists() {
  size_t n = m_lists.size();
  std::vector<bool> startMet(n, false), endMet(n, false);
  for (size_t i = 0; i < n; ++i) {
    if (!Active(i)) continue;
    // A closed list is a loop by itself and must survive without neighbours.
    if (Closed(i)) startMet[i] = endMet[i] = true;
    for (size_t j = i + 1; j < n; ++j) {
      if (!Active(j)) continue;
      const FPoint* ends[2] = {&First(i), &Last(i)};
      const FPoint* others[2] = {&First(j), &Last(j)};
      for (int e = 0; e < 2; ++e)
        for (int f = 0; f < 2; ++f)
          if (Meet(*ends[e], *others[f])) {
            (e == 0 ? startMet : endMet)[i] = true;
            (f == 0 ? startMet : endMet)[j] = true;
          }
    }
  }
  for (size_t i = 0; i < n; ++i)
    if (Active(i) && !(startMet[i] && endMet[i])) m_removed[i] = true;
}

// Works on the caller's list: the shortened points are written back through SetData. The last
// point wins over a near duplicate so that the list's end stays exact: x values 0, 5, 5.004 at one
// height become 0, 5.004. If just the first point was kept so far, the last is added all the same,
// so two points always remain.
void OutlineChainer::MergeDuplicatePoints(int i) {
  int n = Count(i);
  if (n <= 2) return;
  const FPoint* p = Pts(i);
  std::vector<FPoint> kept{p[0]};
  for (int k = 1; k < n; ++k) {
    bool dup = std::fabs(p[k].x - kept.back().x) < kSamePoint && std::fabs(p[k].y - kept.back().y) < kSamePoint;
    if (!dup) kept.push_back(p[k]);
    else if (k == n - 1 && kept.size() > 1) kept.back() = p[k];
    else if (k == n - 1) kept.push_back(p[k]);
  }
  if (static_cast<int>(kept.size()) != n) m_lists[i]->SetData(static_cast<int>(kept.size()), kept.data());
}

void OutlineChainer::Prepare() {
  for (size_t i = 0; i < m_lists.size(); ++i) {
    // The null test has to come first, since Pts and Count go through the pointer. Empty and
    // single-point lists have length 0 and drop out here, which is what lets First, Last and the
    // walk's end segments rely on at least two points.
    if (!m_lists[i] || CalcPolylineLength(Pts(i), static_cast<int32_t>(Count(i))) < kMeet) m_removed[i] = true;
  }
  MarkDanglingLists();
  MarkDanglingLists();  // lists that hung only on lists removed by the first pass
  for (size_t i = 0; i < m_lists.size(); ++i) {
    if (!Active(i)) continue;
    MergeDuplicatePoints(i);
    float box[4];
    // Taken after the merge, so the box belongs to the points that the walk will use.
    m_lists[i]->GetBounds(box);
    m_box[i] = {box[0], box[1], box[2], box[3]};
  }
}

// The junction point itself comes first. With five points and `at` = 2, forward gives points 2, 3,
// 4 and backward gives 2, 1, 0.
std::vector<FPoint> OutlineChainer::BranchPoints(const Branch& b) const {
  const FPoint* p = Pts(b.list);
  if (b.forward) return std::vector<FPoint>(p + b.at, p + Count(b.list));
  std::vector<FPoint> out;
  for (int k = b.at; k >= 0; --k) out.push_back(p[k]);
  return out;
}

// The branches along which list i leaves the junction: from an end towards the other,
// from an inner point both ways.
void OutlineChainer::AddBranches(int i, const FPoint& junction, std::vector<Branch>* out) const {
  if (!NearBox(i, junction)) return;
  int n = Count(i);
  // A closed list that begins at the junction meets it with both ends and yields two branches, one
  // for each way round.
  bool atFirst = Meet(First(i), junction), atLast = Meet(Last(i), junction);
  if (atFirst) out->push_back({i, true, 0});
  if (atLast) out->push_back({i, false, n - 1});
  if (atFirst || atLast) return;
  // Inner points count only when neither end meets. The nearest one within kMeet is taken, and on
  // a tie the earlier one.
  int best = -1;
  double bestDist = kMeet;
  for (int k = 1; k < n - 1; ++k) {
    double d = RoundedDistance(Pts(i)[k], junction);
    if (d < bestDist) {
      bestDist = d;
      best = k;
    }
  }
  if (best < 0) return;
  out->push_back({i, true, best});
  out->push_back({i, false, best});
}

// Whether list a runs along list b: the shorter one's ends and middle lie on the
// longer; lists of equal length share their middle.
bool OutlineChainer::ListsOverlap(int a, int b) const {
  const auto& ba = m_box[a];
  const auto& bb = m_box[b];
  // Boxes that lie apart rule out an overlap before the costlier length and distance work.
  if (ba[0] > bb[2] + kSamePoint || bb[0] > ba[2] + kSamePoint || ba[1] > bb[3] + kSamePoint ||
      bb[1] > ba[3] + kSamePoint)
    return false;
  float la = CalcPolylineLength(Pts(a), static_cast<int32_t>(Count(a)));
  float lb = CalcPolylineLength(Pts(b), static_cast<int32_t>(Count(b)));
  FPoint ma, mb;
  PointAtPolylineLength(Pts(a), Count(a), la / 2, &ma);
  PointAtPolylineLength(Pts(b), Count(b), lb / 2, &mb);
  // Lengths such as 10 and 10.005 count as equal, and then the middles alone decide.
  if (std::fabs(la - lb) <= kSamePoint) return Dist(ma, mb) <= kSamePoint;
  int s = la < lb ? a : b, g = la < lb ? b : a;
  const FPoint& mid = la < lb ? ma : mb;
  return DistanceToPolyline(First(s), Pts(g), Count(g)) <= kSamePoint &&
         DistanceToPolyline(Last(s), Pts(g), Count(g)) <= kSamePoint &&
         DistanceToPolyline(mid, Pts(g), Count(g)) <= kSamePoint;
}

// Whether the start can still be reached from the branch's far end over lists not yet
// used.
bool OutlineChainer::CanReachStart(const Branch& b, const FPoint& start) const {
  // A copy, because this search only looks ahead and must not mark lists as walked. Marking each
  // list here when it is first touched also ends the search on looping networks.
  std::vector<bool> seen = m_used;
  seen[b.list] = true;
  std::vector<FPoint> frontier{FarEnd(b)};
  while (!frontier.empty()) {
    FPoint p = frontier.back();
    frontier.pop_back();
    if (Dist(p, start) < kReachStart) return true;
    for (size_t i = 0; i < m_lists.size(); ++i) {
      if (seen[i] || !Active(i) || !NearBox(i, p)) continue;
      bool touches = false;
      // A list may be touched at any of its points, but the search goes on from its two ends only.
      for (int k = 0; k < Count(i) && !touches; ++k) touches = Meet(Pts(i)[k], p);
      if (!touches) continue;
      seen[i] = true;
      frontier.push_back(First(i));
      frontier.push_back(Last(i));
    }
  }
  return false;
}

// The branch with the rightmost turn from the reversed incoming direction. Directions
// are taken towards points at the same distance along both branches; lists sharing
// both ends compare their points farthest from the chord.
OutlineChainer::Branch OutlineChainer::ChooseBranch(float reference, const Branch& b, const Branch& c) const {
  // The target points start as the far ends. If one branch is longer, its target moves back to the
  // other's length: with lengths 8 and 3, the longer branch aims at its point 3 along, so a
  // distant bend does not distort the comparison.
  std::vector<FPoint> pb = BranchPoints(b), pc = BranchPoints(c);
  int nb = static_cast<int>(pb.size()), nc = static_cast<int>(pc.size());
  float lb = CalcPolylineLength(pb.data(), static_cast<int32_t>(nb));
  float lc = CalcPolylineLength(pc.data(), static_cast<int32_t>(nc));
  FPoint tb = pb.back(), tc = pc.back();
  if (std::fabs(lb - lc) > kSamePoint) {
    if (lb > lc) PointAtPolylineLength(pb.data(), nb, lc, &tb);
    else PointAtPolylineLength(pc.data(), nc, lb, &tc);
  } else if (Meet(tb, tc)) {
    float d = 0;
    // Both branches end at the same place, so directions to their ends would hardly differ. An
    // index of 0 means no suitable middle point, and the far end stays the target.
    int kb = FindFarthestMiddlePoint(pb.data(), nb, &d);
    int kc = FindFarthestMiddlePoint(pc.data(), nc, &d);
    if (kb > 0) tb = pb[kb];
    if (kc > 0) tc = pc[kc];
  }
  int turn = CompareTurns(reference, Direction(pb[0], tb), Direction(pc[0], tc));
  // CompareTurns gives 0 for directions within two degrees, which falls through to the length rule
  // below. There b wins ties, so the best branch so far keeps its place.
  if (turn == 1) return b;
  if (turn == 2) return c;
  // Leaving in the same direction: the shorter list, so no junction is passed over.
  return lc + kSamePoint < lb ? c : b;
}

// Collects the branches of unused lists at `end`, narrows them and lets them compete in pairs.
// *next is written only on success; Run passes its current branch there, which is why `end` and
// `start` must be copies.
bool OutlineChainer::FindNextList(const FPoint& end, float incoming, const FPoint& start, Branch* next) const {
  std::vector<Branch> branches;
  for (size_t i = 0; i < m_lists.size(); ++i) {
    if (!Active(i) || m_used[i]) continue;
    size_t before = branches.size();
    AddBranches(static_cast<int>(i), end, &branches);
    if (branches.size() == before) continue;
    bool alongWalked = false;
    for (size_t j = 0; j < m_lists.size() && !alongWalked; ++j)
      alongWalked = m_used[j] && ListsOverlap(static_cast<int>(i), static_cast<int>(j));
    // A list lying along one already walked would lead the outline back over itself. Cutting back
    // to `before` removes the branches of this list alone.
    if (alongWalked) branches.resize(before);
  }
  if (branches.empty()) return false;
  // A lone branch is taken without the look-ahead. If no branch seems to reach the start, all of
  // them stay in the contest.
  if (branches.size() > 1) {
    std::vector<Branch> leading;
    for (const Branch& b : branches)
      if (CanReachStart(b, start)) leading.push_back(b);
    if (!leading.empty()) branches.swap(leading);
  }
  // Turns are measured from the direction pointing back along the list just walked.
  float reference = NormalizeAngle(incoming - kPi);
  Branch best = branches[0];
  for (size_t k = 1; k < branches.size(); ++k) best = ChooseBranch(reference, best, branches[k]);
  *next = best;
  return true;
}

int OutlineChainer::Run(const FPoint& reference, int32_t* out, int* count) {
  *count = 0;
  if (m_lists.empty()) return 1;
  Prepare();

  // The start: the outline's leftmost point at the reference's height.
  FPoint far{reference.x - 9999, reference.y};
  // x far outweighs y in this search. With reference (100, 50), `far` is (-9899, 50): the point
  // (20, 90) is about 9919.08 away and beats (21, 50) at 9920. Points 99999 or more away from
  // `far` are not considered.
  FPoint s{};
  double best = 99999;
  for (size_t i = 0; i < m_lists.size(); ++i) {
    if (!Active(i)) continue;
    for (int k = 0; k < Count(i); ++k) {
      double d = Dist(Pts(i)[k], far);
      if (d < best) {
        best = d;
        s = Pts(i)[k];
      }
    }
  }

  std::vector<Branch> branches;
  std::vector<int> candidates;
  for (size_t i = 0; i < m_lists.size(); ++i) {
    if (!Active(i)) continue;
    size_t before = branches.size();
    AddBranches(static_cast<int>(i), s, &branches);
    // Counts lists, not branches: one list passing through the start gives two branches but a
    // single candidate.
    if (branches.size() > before) candidates.push_back(static_cast<int>(i));
  }
  if (candidates.empty()) return 1;

  Branch first{};
  if (candidates.size() == 1) {
    int i = candidates[0];
    if (Closed(i)) {
      // With its closing point repeated, a list of three points has two distinct ones and encloses
      // no area.
      if (Count(i) <= 3) return 1;
      // Twice the signed area decides the direction. The square (0,0), (1,0), (1,1), (0,1), (0,0)
      // sums to 2, so list 0 is reported as 1; stored the other way round it sums to -2 and is
      // reported as -1.
      double sum = 0;
      const FPoint* p = Pts(i);
      for (int k = 0; k < Count(i); ++k) {
        const FPoint& a = p[k];
        const FPoint& b = p[(k + 1) % Count(i)];
        sum += double(a.x) * b.y - double(a.y) * b.x;
      }
      out[0] = sum > 0 ? i + 1 : -(i + 1);
      *count = 1;
      return 0;
    }
    // The start is a loose end of the only list there, so nothing could bring the outline back to
    // it.
    if (branches[0].at == 0 || branches[0].at == Count(i) - 1) return 1;
    // An inner point, so both neighbours k - 1 and k + 1 exist. The walk leaves towards the
    // neighbour with the smaller angle, measured from the leftward direction.
    int k = branches[0].at;
    float a1 = NormalizeAngle(Direction(Pts(i)[k], Pts(i)[k + 1]) - kPi);
    float a2 = NormalizeAngle(Direction(Pts(i)[k], Pts(i)[k - 1]) - kPi);
    first = {i, a2 >= a1, k};
  } else {
    first = branches[0];
    // The reference kPi treats the walk as if it had arrived at the start heading right.
    for (size_t k = 1; k < branches.size(); ++k) first = ChooseBranch(kPi, first, branches[k]);
  }

  // Whole lists are entered, so the outline closes where its first list begins.
  const FPoint start = EntryPoint(first);
  Branch current = first;
  for (;;) {
    // Marked before the next search, which must neither choose this list again nor accept one
    // lying along it. This also bounds the loop by the number of lists.
    m_used[current.list] = true;
    // Numbers are 1-based so that the sign can carry the direction for the first list too: list 2
    // walked backward is written as -3.
    out[(*count)++] = current.forward ? current.list + 1 : -(current.list + 1);
    const FPoint* p = Pts(current.list);
    int n = Count(current.list);
    FPoint end = FarEnd(current);
    if (Meet(end, start)) return 0;
    // Direction of the last segment walked, towards `end`; backward, that is from point 1 to point
    // 0.
    float incoming = current.forward ? Direction(p[n - 2], p[n - 1]) : Direction(p[1], p[0]);
    if (!FindNextList(end, incoming, start, &current)) return 1;
  }
}

}  // namespace

// The lists may come back with fewer points, because near duplicates are merged in place even when
// no outline is found.
int ChainSegmentsToOutline(CObjectSet& lists, const FPoint& reference, int32_t* out, int* count) {
  OutlineChainer chainer(lists);
  return chainer.Run(reference, out, count);
}

// Success is judged by what `out` holds at the end, so each failing case simply leaves it empty
// and 1 is returned. `data` holds x, y pairs except for an arc, where it is centre x and y,
// radius, start and end angle in degrees.
int GetPrimitiveOutlinePoints(int type, const float* data, int count, CPointArray* out) {
  constexpr int kArcPointsMin = 3, kArcPointsMax = 45;  // about one point per centimetre
  out->RemoveAll();
  const auto* points = reinterpret_cast<const FPoint*>(data);
  switch (type) {
    case kGeomLine:
      out->SetData(2, points);
      break;
    case kGeomArc: {
      const double cx = data[0], cy = data[1], radius = data[2];
      const double start = data[3] * geom::kDegToRad;
      double sweep = (double(data[4]) - data[3]) * geom::kDegToRad;
      // An end angle not past the start gains one full turn: from 350 to 10 degrees the sweep is
      // -340 + 360 = 20. Equal angles give a full circle. The negated test lets a not-a-number
      // sweep in as well.
      if (!(sweep > 0.001)) sweep += geom::kTwoPi;
      // Clamped before the cast: a huge or not-a-number radius has no int value.
      const double measure = sweep * radius;
      const int n = measure >= kArcPointsMax ? kArcPointsMax
                    : measure >= kArcPointsMin ? static_cast<int>(measure) : kArcPointsMin;
      for (int k = 0; k < n; ++k) {
        // Dividing by n - 1 puts points on both ends of the arc; the minimum of three keeps the
        // divisor above zero. A quarter circle of radius 10 measures 15.7 and gets 15 points.
        const double angle = start + k * (sweep / (n - 1));
        const FPoint p = geom::MakePoint(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        if (out->Add(p.x, p.y) != 0) {
          out->RemoveAll();
          break;
        }
      }
      break;
    }
    case kGeomSmoothCurve: {
      if (count < 1) break;
      std::vector<FPoint> course(static_cast<size_t>(count) * 8 + 1);
      int n = 0;
      if (SmoothCurve(3, points, count, course.data(), &n) == 0) out->SetData(n, course.data());
      break;
    }
    case kGeomPolyline:
      if (count > 0) out->SetData(count, points);
      break;
    default:
      break;
  }
  return out->GetSize() > 0 ? 0 : 1;
}

// The result tells where the foot lies: 2 means inside the second segment, -3 means at the third
// vertex, and 0 means no usable foot, with *out left alone.
int FindNearestOnPolyline(float x, float y, const FPoint* points, int count, FPoint* out) {
  if (count < 2) return 0;
  const FPoint p{x, y};
  int code = 0;
  double best = 0;
  FPoint bestFoot{};
  for (int i = 0; i + 1 < count; ++i) {
    const FPoint& a = points[i];
    const FPoint& b = points[i + 1];
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    // Skipping tiny segments also keeps the division below away from zero.
    if (std::fabs(dx) < 0.001 && std::fabs(dy) < 0.001) continue;
    double t = ((double(x) - a.x) * dx + (double(y) - a.y) * dy) / (dx * dx + dy * dy);
    if (t < -0.0001 || t > 1.0001) continue;
    FPoint f{static_cast<float>(a.x + t * dx), static_cast<float>(a.y + t * dy)};
    double d = Dist(f, p);
    // The code test lets the first foot in whatever its distance, as `best` is still 0 then. On
    // equal distances the earlier segment stays.
    if (code != 0 && d >= best) continue;
    best = d;
    bestFoot = f;
    if (Dist(f, a) <= kSamePoint) code = -(i + 1);
    else if (Dist(f, b) <= kSamePoint) code = -(i + 2);
    else code = i + 1;
  }
  if (code != 0) {
    *out = bestFoot;
    return code;
  }
  // No segment has a perpendicular foot, as on the outer side of a corner. The nearest vertex
  // serves instead, unless it is an end of the polyline, which means the point lies beyond it.
  int nearest = 0;
  for (int k = 1; k < count; ++k)
    if (Dist(points[k], p) < Dist(points[nearest], p)) nearest = k;
  if (nearest == 0 || nearest == count - 1) return 0;
  *out = points[nearest];
  return -(nearest + 1);
}

// Summed in double and narrowed once at the end, so long polylines do not gather float rounding.
// Fewer than two points give 0.
float CalcPolylineLength(const FPoint* points, int32_t count) {
  double sum = 0;
  for (int32_t i = 0; i + 1 < count; ++i) sum += Dist(points[i], points[i + 1]);
  return static_cast<float>(sum);
}

float CalcPolylineLength(const FPoint* points, int16_t count) {
  // The cast selects the 32-bit overload; without it this function would call itself without end.
  return CalcPolylineLength(points, static_cast<int32_t>(count));
}

// A length of 0 or less gives the first point, and one at or past the total gives the last. For x
// values 0, 3, 7 and length 5, the second segment is entered with 3 walked, so t = 2 / 4 and the
// result is 5.
int PointAtPolylineLength(const FPoint* points, int count, float length, FPoint* out) {
  if (count < 1) return 1;
  *out = points[0];
  if (length <= 0) return 0;
  double walked = 0;
  for (int i = 0; i + 1 < count; ++i) {
    double seg = Dist(points[i], points[i + 1]);
    if (seg > 0 && walked + seg > length) {
      double t = (length - walked) / seg;
      *out = {static_cast<float>(points[i].x + t * (double(points[i + 1].x) - points[i].x)),
              static_cast<float>(points[i].y + t * (double(points[i + 1].y) - points[i].y))};
      return 0;
    }
    walked += seg;
  }
  *out = points[count - 1];
  return 0;
}

// Takes signed 1-based list numbers in the form the outline walk writes; the sign does not matter
// here. An entry that is not a point list counts as length 0. Returns 1 or 2 for the longer list,
// 0 when they differ by no more than kSamePoint.
int CompareListLengths(const CObjectSet& lists, int a, int b) {
  auto length = [&](int number) -> float {
    const auto* list = dynamic_cast<const CPointArray*>(lists.GetAt(std::abs(number) - 1));
    return list ? CalcPolylineLength(list->GetData(), static_cast<int32_t>(list->GetSize())) : 0.0f;
  };
  float la = length(a), lb = length(b);
  if (la - lb > kSamePoint) return 1;
  if (lb - la > kSamePoint) return 2;
  return 0;
}

// Compares position by position and per axis, so the same points in reverse order are not equal,
// while two empty lists are.
int PointListsEqual(int count1, const FPoint* points1, int count2, const FPoint* points2) {
  if (count1 != count2) return 0;
  for (int i = 0; i < count1; ++i)
    if (std::fabs(points1[i].x - points2[i].x) > kSamePoint || std::fabs(points1[i].y - points2[i].y) > kSamePoint)
      return 0;
  return 1;
}

int CompareTurns(float reference, float b, float c) {
  if (std::fabs(b - c) < 0.034906584f) return 0;  // 2 degrees
  auto turn = [reference](float a) {
    float t = NormalizeAngle(a - reference);
    // No turn at all counts as the largest, a full turn back.
    if (t < 0.034906585f || std::fabs(t - 2 * kPi) < 0.034906584f) t = 6.265732f;
    return t;
  };
  // The smaller turn wins, and b also wins when its turn is up to about one degree larger. With
  // reference 90, b at 120 and c at 200 degrees, the turns are 30 and 110, so the result is 1.
  return turn(c) - turn(b) >= -0.017453292f ? 1 : 2;
}

// Keeps the two arrays parallel and sorted by index, and ignores an index already present. Both
// need room for one more entry: inserting 3 into 1, 5 gives 1, 3, 5.
void InsertSortedPoint(FPoint* points, int* indices, int* count, float x, float y, int index) {
  int at = 0;
  while (at < *count && indices[at] <= index) {
    if (indices[at] == index) return;
    ++at;
  }
  for (int k = *count; k > at; --k) {
    points[k] = points[k - 1];
    indices[k] = indices[k - 1];
  }
  points[at] = {x, y};
  indices[at] = index;
  ++*count;
}

// Returns a 0-based index. 0 can mean "none" because the first point is an end and never a
// candidate.
int FindFarthestMiddlePoint(const FPoint* points, int count, float* distance) {
  *distance = 0;
  if (count < 3) return 0;
  LineEquation chord;
  if (CalcLineEquation(points[0], points[count - 1], &chord) != 0) return 0;
  double total = CalcPolylineLength(points, static_cast<int32_t>(count));
  double walked = 0;
  int best = 0;
  for (int i = 1; i + 1 < count; ++i) {
    // Added before the range test, since skipped points still count towards the path. On a path of
    // length 10 with inner points at 1, 5 and 9, only the one at 5 is considered.
    walked += Dist(points[i - 1], points[i]);
    double fraction = walked / total;
    if (fraction < 0.2 || fraction > 0.8) continue;
    float d = 0;
    SignedDistanceToLine(points[i], chord, &d);
    d = std::fabs(d);
    if (best == 0 || d > *distance) {
      best = i;
      *distance = d;
    }
  }
  return best;
}

int SelectLongSpans(const float* lengths, int count, int* indices) {
  if (count < 1) return 0;
  float lo = lengths[0], hi = lengths[0];
  for (int i = 1; i < count; ++i) {
    lo = std::min(lo, lengths[i]);
    hi = std::max(hi, lengths[i]);
  }
  // For lengths 2, 6, 14 the threshold is 2 + 4 - 1 = 5, so the last two are selected. With equal
  // lengths it falls below them all and every span qualifies.
  float threshold = lo + (hi - lo) * 0.33333334f - 1;
  int n = 0;
  for (int i = 0; i < count; ++i)
    if (lengths[i] >= threshold) indices[n++] = i;
  return n;
}

int ReducePolylineToControlPoints(const FPoint* points, int count, FPoint* out, int* outCount,
                                  const FPoint* fixed, int fixedCount, int wanted) {
  *outCount = 0;
  if (wanted > 0 && wanted < fixedCount) return 1;

  // Fixed points placed on the polyline by their position along it.
  struct Placed {
    double along;
    FPoint foot;
  };
  std::vector<double> start(static_cast<size_t>(std::max(count, 1)), 0.0);
  for (int i = 1; i < count; ++i) start[i] = start[i - 1] + Dist(points[i - 1], points[i]);
  std::vector<Placed> placed;
  for (int k = 0; k < fixedCount; ++k) {
    FPoint foot;
    int code = FindNearestOnPolyline(fixed[k].x, fixed[k].y, points, count, &foot);
    if (code == 0) continue;
    // Both kinds of code lead to a 0-based vertex: 2 gives vertex 1, plus the distance on to the
    // foot, and -3 gives vertex 2 with nothing to add.
    int vertex = code > 0 ? code - 1 : -code - 1;
    placed.push_back({start[vertex] + (code > 0 ? Dist(points[vertex], foot) : 0.0), foot});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.along < b.along; });

  // The polyline with the feet merged in; a point within 0.001 of the previous one is
  // left out, and a fixed foot takes the place of a plain point there.
  std::vector<FPoint> merged;
  std::vector<bool> isFixed;
  auto add = [&](const FPoint& p, bool fix) {
    if (!merged.empty() && Dist(merged.back(), p) < 0.001) {
      if (fix && !isFixed.back()) {
        merged.back() = p;
        isFixed.back() = true;
      }
      return;
    }
    merged.push_back(p);
    isFixed.push_back(fix);
  };
  size_t next = 0;
  for (int i = 0; i < count; ++i) {
    // The feet before the next vertex follow this one. A foot exactly on the next vertex waits
    // until that vertex is in, then replaces it as a fixed point.
    add(points[i], false);
    while (next < placed.size() && (i + 1 == count || placed[next].along < start[i + 1])) add(placed[next++].foot, true);
  }
  int m = static_cast<int>(merged.size());
  if (m == 0) return 0;

  // Control points with their 1-based indices in the merged list.
  std::vector<FPoint> ctrl(static_cast<size_t>(m) + 1);
  std::vector<int> index(static_cast<size_t>(m) + 1);
  int n = 0;
  // Both ends are always control points. Where an end is fixed as well, or the merged list has one
  // point, the repeated index is ignored.
  InsertSortedPoint(ctrl.data(), index.data(), &n, merged[0].x, merged[0].y, 1);
  for (int k = 0; k < m; ++k)
    if (isFixed[k]) InsertSortedPoint(ctrl.data(), index.data(), &n, merged[k].x, merged[k].y, k + 1);
  InsertSortedPoint(ctrl.data(), index.data(), &n, merged[m - 1].x, merged[m - 1].y, m);

  // Each round adds the point farthest from its span's chord among the long spans; it
  // stops at the wanted count, so the output never outgrows max(wanted, fixed + 2): the
  // room ReducedControlPointRoom promises.
  std::vector<float> spans(static_cast<size_t>(m));
  std::vector<int> longSpans(static_cast<size_t>(m));
  while (n < wanted) {
    for (int j = 0; j + 1 < n; ++j)
      spans[j] = CalcPolylineLength(&merged[index[j] - 1], static_cast<int32_t>(index[j + 1] - index[j] + 1));
    int selected = SelectLongSpans(spans.data(), n - 1, longSpans.data());
    int bestIndex = 0;
    float bestDist = 0;
    for (int s = 0; s < selected; ++s) {
      int j = longSpans[s];
      float d = 0;
      int local = FindFarthestMiddlePoint(&merged[index[j] - 1], index[j + 1] - index[j] + 1, &d);
      if (local == 0) continue;
      // The small tolerance lets a later span win a near tie. `local` counts from the span's first
      // point, so a span starting at index 4 with local 2 yields index 6.
      if (bestIndex == 0 || d - bestDist > -0.00001f) {
        bestIndex = index[j] + local;
        bestDist = d;
      }
    }
    // No selected span has a usable middle point left, so the result may hold fewer points than
    // wanted.
    if (bestIndex == 0) break;
    const FPoint& p = merged[bestIndex - 1];
    InsertSortedPoint(ctrl.data(), index.data(), &n, p.x, p.y, bestIndex);
  }

  if (n == 1) {
    *outCount = 1;
    return 0;
  }
  // Two control points gain their midpoint, so three are returned even when two were wanted.
  if (n == 2) {
    out[0] = ctrl[0];
    out[1] = {static_cast<float>((double(ctrl[0].x) + ctrl[1].x) / 2), static_cast<float>((double(ctrl[0].y) + ctrl[1].y) / 2)};
    out[2] = ctrl[1];
    n = 3;
  } else {
    std::copy(ctrl.begin(), ctrl.begin() + n, out);
  }
  // An extra zero point follows the last one and is not counted, so `out` needs one place beyond
  // *outCount.
  out[n] = {0, 0};
  *outCount = n;
  return 0;
}

int CalcPolygonCentroid(const FPoint* points, int count, FPoint* out) {
  if (count <= 0 || points == nullptr) return 1;
  int n = count;
  // A repeated closing point would pull the mean towards itself; it is dropped only when exactly
  // equal to the first.
  if (n > 1 && points[n - 1].x == points[0].x && points[n - 1].y == points[0].y) --n;
  double sx = 0, sy = 0;
  for (int i = 0; i < n; ++i) {
    sx += points[i].x;
    sy += points[i].y;
  }
  const double mx = sx / n, my = sy / n;
  // Relative to the mean, so that far-off coordinates keep their precision.
  double twiceArea = 0, cx = 0, cy = 0;
  for (int i = 0; i < n; ++i) {
    const double x0 = points[i].x - mx, y0 = points[i].y - my;
    const double x1 = points[(i + 1) % n].x - mx, y1 = points[(i + 1) % n].y - my;
    const double cross = x0 * y1 - x1 * y0;
    twiceArea += cross;
    cx += (x0 + x1) * cross;
    cy += (y0 + y1) * cross;
  }
  // Points on one line, or a single point, enclose no area to divide by, so their mean is the
  // answer. Otherwise the sign of the area cancels out and either orientation gives the same
  // centroid.
  if (std::fabs(twiceArea) < 1e-9) {
    *out = geom::MakePoint(mx, my);
    return 0;
  }
  *out = geom::MakePoint(mx + cx / (3 * twiceArea), my + cy / (3 * twiceArea));
  return 0;
}

// Cuts a-b at its crossings with the polygon's edges and returns the longest stretch inside. With
// cuts at 0.2, 0.6 and 0.7, and the pieces 0.2 to 0.6 and 0.7 to 1 inside, the first is returned.
// Without an inside stretch the result is 1 and the outputs stay untouched.
int ClipSegmentToPolygon(const FPoint& a, const FPoint& b, const FPoint* polygon, int count, FPoint* from,
                         FPoint* to) {
  if (polygon == nullptr || count < 3) return 1;
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  if (dx == 0 && dy == 0) return 1;
  // Parameters along a-b where it crosses or touches an edge, and its ends.
  std::vector<double> ts{0.0, 1.0};
  for (int i = 0; i < count; ++i) {
    const FPoint& p = polygon[i];
    const FPoint& q = polygon[(i + 1) % count];
    const double ex = static_cast<double>(q.x) - p.x, ey = static_cast<double>(q.y) - p.y;
    const double denom = dx * ey - dy * ex;
    const double wx = static_cast<double>(p.x) - a.x, wy = static_cast<double>(p.y) - a.y;
    if (std::fabs(denom) < 1e-12) continue;  // parallel: its ends come from the edges beside it
    const double t = (wx * ey - wy * ex) / denom;
    const double s = (wx * dy - wy * dx) / denom;
    // The slack on s keeps a crossing at a vertex from slipping between its two edges. Both may
    // report it, and the resulting sliver is skipped below.
    if (t > 0 && t < 1 && s >= -1e-9 && s <= 1 + 1e-9) ts.push_back(t);
  }
  std::sort(ts.begin(), ts.end());
  double best = 0, bestFrom = 0, bestTo = 0;
  double runFrom = -1, runTo = -1;
  for (size_t i = 0; i + 1 < ts.size(); ++i) {
    const double t0 = ts[i], t1 = ts[i + 1];
    if (t1 - t0 < 1e-12) continue;
    // No edge is crossed between neighbouring cuts, so the midpoint speaks for the whole piece.
    const double tm = (t0 + t1) / 2;
    const bool inside = IsPointInPolygon(polygon, count, static_cast<float>(a.x + dx * tm),
                                         static_cast<float>(a.y + dy * tm));
    if (inside) {
      // Adjoining inside pieces extend one run, so a cut where a-b merely touches the boundary
      // does not split the stretch.
      if (runFrom < 0) runFrom = t0;
      runTo = t1;
    }
    if ((!inside || i + 2 == ts.size()) && runFrom >= 0) {
      if (runTo - runFrom > best) {
        best = runTo - runFrom;
        bestFrom = runFrom;
        bestTo = runTo;
      }
      runFrom = -1;
    }
  }
  if (best <= 0) return 1;
  *from = geom::MakePoint(a.x + dx * bestFrom, a.y + dy * bestFrom);
  *to = geom::MakePoint(a.x + dx * bestTo, a.y + dy * bestTo);
  return 0;
}
