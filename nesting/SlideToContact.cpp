#include "nesting/SlideToContact.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "draw/ViewTransform.h"
#include "marker/LayerParts.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "nesting/CollisionTest.h"
#include "polygon/ClipPlane.h"
#include "polygon/ClipQueries.h"
#include "polygon/OverlapMeasures.h"

namespace nesting {
namespace {

constexpr float kBandLength = 10000.0f;

using clip_plane::Distance;
using clip_plane::SignedDistance;

void MoveInto(const FPoint* from, int count, float dx, float dy, FPoint* to, float box[4]) {
  for (int i = 0; i < count; ++i) to[i] = FPoint{from[i].x + dx, from[i].y + dy};
  PointRunBox(to, size_t(count), box);
}

// Puts the view's clip box and clip mode back on every way out.
class ClipBoxScope {
 public:
  explicit ClipBoxScope(CViewTransform& view)
      : m_view(view), m_box(view.GetClipBox()), m_mode(view.GetClipMode()) {}
  ~ClipBoxScope() {
    const float box[4] = {m_box.x0, m_box.y0, m_box.x1, m_box.y1};
    m_view.SetClipBox(box);
    m_view.EnableClipBox(m_mode);
  }
  ClipBoxScope(const ClipBoxScope&) = delete;
  ClipBoxScope& operator=(const ClipBoxScope&) = delete;

 private:
  CViewTransform& m_view;
  WorldRect m_box;
  int16_t m_mode;
};

// The buffers of a slide, kept per thread so that a drag refills them instead of
// allocating.
struct SlideScratch {
  std::vector<FPoint> work, moved, chain, inner, fabricChain;
  std::vector<SlideObstacle> obstacles;
  CPlacedPieceList onFabric;
  SlideScratch() {
    for (auto* v : {&work, &moved, &chain, &inner, &fabricChain}) v->resize(kMaxOutlinePoints);
    obstacles.reserve(64);
  }
};

SlideScratch& Scratch() {
  thread_local SlideScratch scratch;
  return scratch;
}

}  // namespace

int16_t PushSign(float difference) {
  if (std::fabs(difference) < 0.01f) return 0;
  return difference > 0.01f ? 1 : -1;
}

float DropSmall(float d) { return std::fabs(d) < 0.01f ? 0.0f : d; }

void FindExtremePointsAcrossLine(const LineEquation& line, const FPoint* points, int count, int* left,
                                 int* right, float* largest, float* smallest) {
  *left = *right = -1;
  float hi = -9999, lo = 9999;
  for (int i = 0; i < count; ++i) {
    const float s = SignedDistance(points[i], line);
    if (s > hi + 0.01f) {
      hi = s;
      *left = i;
    }
    if (s < lo - 0.01f) {
      lo = s;
      *right = i;
    }
  }
  *largest = hi;
  *smallest = lo;
}

int CopyCyclicRange(const FPoint* outline, int count, int i, int j, FPoint* out) {
  if (i < 0 || j < 0) return 0;
  int n = 0;
  if (j >= i) {
    for (int k = i; k <= j; ++k) out[n++] = outline[k];
    return n;
  }
  for (int k = i; k < count - 1; ++k) out[n++] = outline[k];
  for (int k = 0; k <= j; ++k) out[n++] = outline[k];
  return n;
}

int GetLeadingChain(int mode, const LineEquation& line, const FPoint* points, int count, FPoint* out,
                    float* largest, float* smallest) {
  int left = -1, right = -1;
  FindExtremePointsAcrossLine(line, points, count, &left, &right, largest, smallest);
  if (left < 0 || right < 0) return 0;
  return mode == 1 ? CopyCyclicRange(points, count, right, left, out)
                   : CopyCyclicRange(points, count, left, right, out);
}

void BuildTravelBand(CViewTransform& view, const FPoint& first, const FPoint& last, const LineEquation& line,
                     const float fabricBox[4], FPoint band[4], float bandBox[4]) {
  ClipBoxScope keep(view);
  const float grown[4] = {fabricBox[0] - 0.05f, fabricBox[1] - 0.05f, fabricBox[2] + 0.05f, fabricBox[3] + 0.05f};
  view.SetClipBox(grown);
  view.EnableClipBox(-1);
  const FPoint ends[2] = {first, last};
  for (int k = 0; k < 2; ++k) {
    FPoint far{};
    MovePointAlongLine(ends[k], line, kBandLength, &far);
    float seg[4] = {ends[k].x, ends[k].y, far.x, far.y};
    // A ray wholly outside the grown box keeps its full length: its line is what
    // bounds the strip.
    if (view.ClipSegment(seg) != 2) {
      band[2 * k] = FPoint{seg[0], seg[1]};
      band[2 * k + 1] = FPoint{seg[2], seg[3]};
    } else {
      band[2 * k] = ends[k];
      band[2 * k + 1] = far;
    }
  }
  if (fabricBox[2] >= 0.001f) PointRunBox(band, 4, bandBox);
}

float SignedTravelTo(const LineEquation& line, const FPoint& p, const FPoint& q) {
  // The direction of the line is (b, -a).
  const float dirX = line.b, dirY = -line.a;
  const float dx = q.x - p.x, dy = q.y - p.y;
  bool ahead;
  if (std::fabs(dy) >= 0.001f)
    ahead = (dy > 0) == (dirY > 0) && dirY != 0;
  else
    ahead = dx != 0 && dirX != 0 && (dx > 0) == (dirX > 0);
  const float d = Distance(p, q);
  return ahead ? d : -d;
}

namespace {

// The ray cast; with `stopBehind` off a crossing behind a point is passed over instead
// of ending the cast with 2.
// With `orientedB` chain b is part of a counter-clockwise outline (its inside on the
// left): a point touching one of its edges is then no contact when the travel takes the
// two apart.
int16_t CastRays(int direction, const FPoint* a, int countA, const FPoint* b, int countB, const LineEquation& line,
                 float* travel, FPoint edge[2], float tolerance, bool stopBehind, bool orientedB) {
  const float t = tolerance;
  float best = *travel;
  int16_t result = 1;
  bool collinear = false;
  auto side = [t](float s) { return s > t ? 1 : (s < -t ? -1 : 0); };
  for (int i = 0; i < countA; ++i) {
    const FPoint& p = a[i];
    LineEquation ray{};
    ParallelLineThroughPoint(p, line, &ray);
    for (int k = 0; k + 1 < countB; ++k) {
      const FPoint& q0 = b[k];
      const FPoint& q1 = b[k + 1];
      const int s0 = side(SignedDistance(q0, ray));
      const int s1 = side(SignedDistance(q1, ray));
      bool have = false;
      float u = 0;
      if (s0 == 0 && s1 == 0) {
        const float u0 = SignedTravelTo(line, p, q0);
        const float u1 = SignedTravelTo(line, p, q1);
        if (u0 < -t) {
          if (!(u1 < -t)) {
            u = u1;
            have = true;
          }
        } else if (u0 <= t) {
          u = u1 > t ? u1 : u0;
          have = true;
        } else {
          u = u1 < -t ? u0 : (u1 <= t ? u1 : std::max(u0, u1));
          have = true;
        }
        collinear = true;
      } else if (s0 == s1) {
        collinear = false;
      } else if (s1 == 0 && collinear) {
        u = std::max(Distance(p, q0), Distance(p, q1));
        have = true;
        collinear = false;
      } else if (s0 == 0 && collinear) {
        collinear = false;
      } else {
        LineEquation seg{};
        if (CalcLineEquation(q0, q1, &seg) != 0) continue;
        FPoint x{};
        if (IntersectLineEquations(ray, seg, &x) == 0) continue;
        u = SignedTravelTo(line, p, x);
        collinear = false;
        // Whether the travel takes the point into the inside of b's edge (the edge's
        // left), for a ray cast from a; looking back from b, into a's.
        const float enter = (line.b * (q0.y - q1.y) - line.a * (q1.x - q0.x)) * float(direction);
        if ((direction > 0 && u < -t) || (direction < 0 && u > t)) {
          if (stopBehind) return 2;
          // A point within the overlap tolerance (across the edge) past an edge that the
          // travel would take it deeper through (a start that touches by a hair) is a
          // contact here; one past an edge it leaves, or deep past it, is no contact.
          if (!(std::fabs(SignedDistance(p, seg)) <= kPieceOverlapTolerance && enter > 0)) continue;
          u = 0;
        } else if (orientedB && std::fabs(u) <= t && !(enter > 0)) {
          continue;  // touching an edge the travel leaves behind
        }
        have = true;
      }
      if (have && std::fabs(u) < std::fabs(best) - t) {
        // Looking back from b, the travel of a is the distance it finds, forwards.
        best = direction > 0 ? u : -u;
        edge[0] = q0;
        edge[1] = q1;
        result = 0;
      }
    }
  }
  *travel = best;
  return result;
}

}  // namespace

int16_t ChainTravelToOutline(int direction, const FPoint* a, int countA, const FPoint* b, int countB,
                             const LineEquation& line, float* travel, FPoint edge[2], float tolerance) {
  return CastRays(direction, a, countA, b, countB, line, travel, edge, tolerance, true, false);
}

int16_t DistanceToFabricEdge(const FPoint* chain, int count, const FPoint* fabric, int fabricCount,
                             const FPoint& start, const FPoint& target, float* travel, FPoint edge[2],
                             bool* found) {
  LineEquation line{};
  if (CalcLineEquation(start, target, &line) != 0) return -1;
  SlideScratch& s = Scratch();
  float hi = 0, lo = 0;
  const int nA = GetLeadingChain(1, line, chain, count, s.inner.data(), &hi, &lo);
  const int nF = GetLeadingChain(2, line, fabric, fabricCount, s.fabricChain.data(), &hi, &lo);
  if (nA == 0 || nF == 0) return -1;
  float d = kMaxTravel;
  const int16_t ahead = ChainTravelToOutline(1, s.inner.data(), nA, s.fabricChain.data(), nF, line, &d, edge, 0.001f);
  const int16_t back = ChainTravelToOutline(-1, s.fabricChain.data(), nF, s.inner.data(), nA, line, &d, edge, 0.001f);
  *found = ahead == 0 || back == 0;
  *travel = d;
  // A chain already beyond the facing side has no free travel ahead.
  return ahead == 2 ? 2 : 0;
}

int16_t DistanceToObstacles(const LineEquation& line, const FPoint* chain, int count, const SlideObstacle* obstacles,
                            int obstacleCount, const FPoint band[4], float* travel, FPoint edge[2]) {
  constexpr float kTolerance = 0.0001f;
  int16_t lowered = 0;
  thread_local BandRunBuffer runs;
  for (int o = 0; o < obstacleCount; ++o) {
    const SlideObstacle& obstacle = obstacles[o];
    if (obstacle.count < 2) continue;
    const int16_t n = SplitOutlineByBand(obstacle.points, int16_t(obstacle.count), band, &runs);
    const FPoint* run = runs.points.data();
    for (int r = 0; r < n; ++r) {
      const int runCount = runs.counts[static_cast<size_t>(r)];
      const float keptTravel = *travel;
      const FPoint keptEdge[2] = {edge[0], edge[1]};
      // Only a piece that really cuts into the obstacle passes through it; a chain that
      // merely reaches round it (a notch holding a neighbour's corner) does not.
      const bool stopBehind = obstacle.cutInto;
      int16_t code =
          CastRays(1, chain, count, run, runCount, line, travel, edge, kTolerance, stopBehind, obstacle.hasInside);
      if (code != 2) {
        const int16_t first = code;
        code = CastRays(-1, run, runCount, chain, count, line, travel, edge, kTolerance, stopBehind, true);
        if (code != 2 && (first == 0 || code == 0)) lowered = 1;
      }
      if (code == 2) {
        *travel = keptTravel;
        edge[0] = keptEdge[0];
        edge[1] = keptEdge[1];
      }
      run += runCount;
    }
  }
  return lowered;
}

int16_t SlidePieceToContact(CViewTransform& view, CMarkerLayer& layer, int32_t bed, int steps, FPoint* outline,
                            int count, float box[4], const FPoint* fabric, int fabricCount, const FPoint& start,
                            const FPoint& target, const CPlacedPieceList* exclude, const CPlacedPieceList* extra,
                            bool singleStep) {
  if (count < 2 || count > kMaxOutlinePoints) return kSlideImpossible;
  SlideScratch& s = Scratch();
  FPoint* work = s.work.data();
  s.onFabric.RemoveAll();  // filled only if a later step needs its collision test
  std::copy(outline, outline + count, work);
  const int16_t sx = PushSign(target.x - start.x);
  const int16_t sy = PushSign(target.y - start.y);
  float fabricBox[4];
  PointRunBox(fabric, size_t(fabricCount), fabricBox);
  const FPoint s0 = start;
  FPoint from = start, to = target;
  int16_t result = kSlideMoved;
  for (int step = 0; step < steps; ++step) {
    LineEquation line{};
    if (CalcLineEquation(from, to, &line) != 0) {
      if (step == 0) result = kSlideImpossible;
      break;
    }
    FPoint back{};
    MovePointAlongLine(from, line, -kBandLength, &back);
    float hi = 0, lo = 0;
    const int nC = GetLeadingChain(1, line, work, count, s.chain.data(), &hi, &lo);
    if (nC == 0) {
      if (step == 0) result = kSlideImpossible;
      break;
    }
    const FPoint first = s.chain[0], last = s.chain[size_t(nC - 1)];
    FPoint band[4];
    float bandBox[4] = {0, 0, 0, 0};
    BuildTravelBand(view, first, last, line, fabricBox, band, bandBox);
    LineEquation l1{}, l2{};
    ParallelLineThroughPoint(first, line, &l1);
    ParallelLineThroughPoint(last, line, &l2);

    float workBox[4];
    PointRunBox(work, size_t(count), workBox);
    s.obstacles.clear();
    // The layer's pieces walked in place: a list refilled on every drag event would
    // allocate.
    const CPlacedPieceList& all = layer.GetPieces();
    for (int i = 0; i < all.GetCount(); ++i) {
      const CPlacedPiece* piece = all.GetAt(i);
      if (piece == nullptr || !IsPieceOnFabric(layer, *piece, bed)) continue;
      if (exclude != nullptr && exclude->Contains(piece)) continue;
      float pieceBox[4];
      piece->GetBoundingBox(pieceBox);
      float distance = 0;
      if (TestBoxInBand(pieceBox, back, l1, l2, &distance) != 0) continue;
      const CPointArray& other = piece->Outline();
      const bool cutInto = TestOverlapBeyondTolerance(work, count, workBox, other.GetData(), other.GetSize(), pieceBox,
                                                      kPieceOverlapTolerance) != 0;
      s.obstacles.push_back({other.GetData(), other.GetSize(), cutInto, true});
    }
    // Drawn lines stop a piece whatever their bed; read in place, no copy.
    const CPolylineList& polylines = layer.GetPolylines();
    for (int i = 0; i < polylines.GetCount(); ++i) {
      const CPolylineItem* item = polylines.GetItem(i);
      if (item != nullptr) s.obstacles.push_back({item->m_points.GetData(), item->m_points.GetSize(), true, false});
    }
    if (extra != nullptr)
      for (int i = 0; i < extra->GetCount(); ++i)
        if (const CPlacedPiece* piece = extra->GetAt(i)) {
          float pieceBox[4];
          piece->GetBoundingBox(pieceBox);
          const CPointArray& other = piece->Outline();
          const bool cutInto = TestOverlapBeyondTolerance(work, count, workBox, other.GetData(), other.GetSize(),
                                                          pieceBox, kPieceOverlapTolerance) != 0;
          s.obstacles.push_back({other.GetData(), other.GetSize(), cutInto, true});
        }

    float travel = kMaxTravel;
    FPoint edge[2] = {};
    bool found = false;
    if (DistanceToFabricEdge(s.chain.data(), nC, fabric, fabricCount, from, to, &travel, edge, &found) == 2) {
      if (step == 0) result = kSlideImpossible;
      break;
    }
    // Against obstacles the whole outline casts: a zigzag side beyond the leading
    // chain (a hem descending away from the push) can meet a neighbour's corner first.
    if (DistanceToObstacles(line, work, count, s.obstacles.data(), int(s.obstacles.size()), band, &travel, edge))
      found = true;
    s.obstacles.clear();

    FPoint reached{};
    MovePointAlongLine(from, line, travel, &reached);
    if (step == 0) {
      const float dx = DropSmall(reached.x - from.x);
      const float dy = DropSmall(reached.y - from.y);
      if ((sx == 1 && dx < 0) || (sx == -1 && dx > 0) || (sy == 1 && dy < 0) || (sy == -1 && dy > 0)) {
        result = kSlideImpossible;
        break;
      }
      MoveInto(outline, count, dx, dy, s.moved.data(), box);
      std::copy(s.moved.data(), s.moved.data() + count, outline);
      std::copy(outline, outline + count, work);
      // With no contact edge there is nothing to follow.
      if (singleStep || steps == 1 || sx == 0 || sy == 0 || !found) break;
      reached = FPoint{from.x + dx, from.y + dy};
      FPoint p0{}, p1{};
      ProjectPointOnLine(edge[0], line, &p0);
      ProjectPointOnLine(edge[1], line, &p1);
      LineEquation along{};
      const bool towardsFirst = Distance(p1, back) <= Distance(p0, back);
      if (CalcLineEquation(towardsFirst ? edge[1] : edge[0], towardsFirst ? edge[0] : edge[1], &along) != 0) break;
      from = reached;
      MovePointAlongLine(from, along, 10, &to);
      continue;
    }
    const float dx = DropSmall(reached.x - s0.x);
    const float dy = DropSmall(reached.y - s0.y);
    if ((sx == 1 && dx < 0) || (sx == -1 && dx > 0) || (sy == 1 && dy < 0) || (sy == -1 && dy > 0)) break;
    float movedBox[4];
    MoveInto(outline, count, reached.x - from.x, reached.y - from.y, s.moved.data(), movedBox);
    if (s.onFabric.GetCount() == 0) GetPiecesOnFabric(layer, bed, &s.onFabric);
    if (TestPieceCollision(0, s.onFabric, s.moved.data(), count, movedBox, fabric, fabricCount, exclude, nullptr) !=
        kCollisionFree)
      break;
    std::copy(s.moved.data(), s.moved.data() + count, outline);
    std::copy(movedBox, movedBox + 4, box);
    std::copy(outline, outline + count, work);
    const float legX = to.x - from.x, legY = to.y - from.y;
    from = reached;
    to = FPoint{reached.x + legX, reached.y + legY};
  }
  return result;
}

}  // namespace nesting
