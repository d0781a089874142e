// The contact walk round a moved piece and the loops it cuts from the free region.
#include "nesting/AutoMarkMerge.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/GeomKernel.h"
#include "nesting/AutoMarkHole.h"
#include "nesting/FreeOutline.h"
#include "nesting/NestProfile.h"

namespace nesting {
namespace {

constexpr float kTouch = 0.016f;
constexpr float kReachesFarEnd = 0.1f;

// Where the walk met the outline. Indices are 1-based: positive a vertex, negative the
// edge starting at that vertex. The places order contacts along the piece (counting
// passes of the walk) and along the outline: a vertex's number, or an edge's number
// plus the fraction of the way along it.
struct Touch {
  FPoint point;
  int16_t pieceIndex = 0;
  int16_t outlineIndex = 0;
  double piecePlace = 0;
  double outlinePlace = 0;
};

bool Coincide(const FPoint& a, const FPoint& b) {
  return std::fabs(a.x - b.x) <= kTouch && std::fabs(a.y - b.y) <= kTouch;
}

// p on the edge from a to b, clear of both ends: inside the edge's box grown by the
// tolerance and within the tolerance of its line. `fraction` gets p's foot along ab.
bool InsideEdge(const FPoint& a, const FPoint& b, const FPoint& p, double* fraction) {
  if (p.x < std::min(a.x, b.x) - kTouch || p.x > std::max(a.x, b.x) + kTouch ||
      p.y < std::min(a.y, b.y) - kTouch || p.y > std::max(a.y, b.y) + kTouch)
    return false;
  if (Coincide(p, a) || Coincide(p, b)) return false;
  const double ex = static_cast<double>(b.x) - a.x, ey = static_cast<double>(b.y) - a.y;
  const double length = std::hypot(ex, ey);
  if (length <= 0) return false;
  const double px = static_cast<double>(p.x) - a.x, py = static_cast<double>(p.y) - a.y;
  if (std::fabs(px * ey - py * ex) / length > kTouch) return false;
  *fraction = std::clamp((px * ex + py * ey) / (length * length), 1e-6, 1 - 1e-6);
  return true;
}

class ContactWalk {
 public:
  ContactWalk(const std::vector<FPoint>& region, const std::vector<FPoint>& piece)
      : m_region(region), m_piece(piece), m_regionRing(static_cast<int>(region.size()) - 1),
        m_pieceRing(static_cast<int>(piece.size()) - 1) {}

  // The contacts at piece vertex v (1-based): the first region vertex on it, then the
  // first region edge through it.
  void AtVertex(int v, int pass, std::vector<Touch>& out) const {
    const FPoint& p = m_piece[static_cast<size_t>(v - 1)];
    const double place = static_cast<double>(pass) * m_pieceRing + v;
    for (int k = 1; k <= m_regionRing; ++k) {
      if (Coincide(m_region[static_cast<size_t>(k - 1)], p)) {
        out.push_back({p, static_cast<int16_t>(v), static_cast<int16_t>(k), place, static_cast<double>(k)});
        break;
      }
    }
    for (int k = 1; k <= m_regionRing; ++k) {
      double t = 0;
      if (InsideEdge(m_region[static_cast<size_t>(k - 1)], m_region[static_cast<size_t>(k)], p, &t)) {
        out.push_back({p, static_cast<int16_t>(v), static_cast<int16_t>(-k), place, k + t});
        break;
      }
    }
  }

  // The region vertices lying on piece edge v, nearest its start first.
  void AlongEdge(int v, int pass, std::vector<Touch>& out) const {
    const FPoint& a = m_piece[static_cast<size_t>(v - 1)];
    const FPoint& b = m_piece[static_cast<size_t>(v)];
    const size_t first = out.size();
    for (int k = 1; k <= m_regionRing; ++k) {
      double t = 0;
      const FPoint& q = m_region[static_cast<size_t>(k - 1)];
      if (InsideEdge(a, b, q, &t))
        out.push_back({q, static_cast<int16_t>(-v), static_cast<int16_t>(k),
                       static_cast<double>(pass) * m_pieceRing + v + t, static_cast<double>(k)});
    }
    std::stable_sort(out.begin() + static_cast<long>(first), out.end(),
                     [](const Touch& x, const Touch& y) { return x.piecePlace < y.piecePlace; });
  }

  // The loop from c1 to c2: c1, the piece's points after c1 up to c2, c2, the region's
  // points after c2 up to c1, and c1 again.
  std::vector<FPoint> Loop(const Touch& c1, const Touch& c2) const {
    std::vector<FPoint> loop;
    const auto push = [&loop](const FPoint& p) {
      if (loop.empty() || !(loop.back() == p)) loop.push_back(p);
    };
    push(c1.point);
    for (long u = static_cast<long>(std::floor(c1.piecePlace)) + 1; u <= static_cast<long>(std::floor(c2.piecePlace));
         ++u)
      push(PieceVertex(u));
    push(c2.point);
    // An outline vertex taken as a contact is stood for by the contact's point.
    double until = c1.outlinePlace;
    if (until <= c2.outlinePlace) until += m_regionRing;
    for (long u = static_cast<long>(std::floor(c2.outlinePlace)) + 1; static_cast<double>(u) < until; ++u)
      push(m_region[static_cast<size_t>((u - 1) % m_regionRing)]);
    loop.push_back(c1.point);
    return loop;
  }

  int PieceRing() const { return m_pieceRing; }

 private:
  const FPoint& PieceVertex(long u) const { return m_piece[static_cast<size_t>((u - 1) % m_pieceRing)]; }

  const std::vector<FPoint>& m_region;
  const std::vector<FPoint>& m_piece;
  int m_regionRing;
  int m_pieceRing;
};

struct MergeTarget {
  float farEnd;
  NestFrame frame;
  float smallestArea;
  CAutoMarkHoleList* holes;
  int32_t* freeCount;
  FPoint* freePoints;
};

// Sorts one loop into the new free outline, a hole or nothing; false when the loop
// is too long to be kept.
bool SortLoop(std::vector<FPoint> loop, const MergeTarget& target) {
  if (loop.size() <= 3) return true;
  RemoveStraightVertices(loop);
  float largestX = -kTouch;
  for (const FPoint& p : loop) largestX = std::max(largestX, p.x);
  if (std::fabs(largestX - target.farEnd) <= kReachesFarEnd) {
    NormaliseFreeOutline(loop, target.frame, target.farEnd);
    if (loop.size() > static_cast<size_t>(kMergeCapacity)) return false;
    std::copy(loop.begin(), loop.end(), target.freePoints);
    *target.freeCount = static_cast<int32_t>((static_cast<uint32_t>(*target.freeCount) & 0xFFFF0000u) |
                                             static_cast<uint32_t>(loop.size()));
    return true;
  }
  float area = 0;
  int orientation = 0;
  CalcPolygonArea(loop.data(), static_cast<int>(loop.size()), &area, &orientation);
  if (!(area > target.smallestArea)) return true;
  if (loop.size() > static_cast<size_t>(kMergeCapacity)) return false;
  if (orientation < 0) std::reverse(loop.begin(), loop.end());
  auto* hole = new CAutoMarkHole;
  hole->SetOutline(loop.data(), static_cast<int>(loop.size()));
  target.holes->Add(hole);
  return true;
}

}  // namespace

int16_t MergePieceIntoFreeOutline(float farEnd, const FPoint* cut, int16_t cutCount, int16_t useCut,
                                  const FPoint* piece, int16_t pieceCount, CAutoMarkHoleList& holes,
                                  int32_t* freeCount, FPoint* freePoints, const float frame[2],
                                  float smallestArea) {
  const int regionCount = useCut != 0 ? cutCount : static_cast<int16_t>(*freeCount & 0xFFFF);
  const FPoint* regionPoints = useCut != 0 ? cut : freePoints;
  if (regionCount < 4 || regionCount > kMergeCapacity || pieceCount < 4 || pieceCount > kMergeCapacity ||
      regionPoints == nullptr || piece == nullptr)
    return kMergeBridged;
  // The free outline may be both the region and the output.
  const std::vector<FPoint> region(regionPoints, regionPoints + regionCount);
  const std::vector<FPoint> shape(piece, piece + pieceCount);
  const MergeTarget target{farEnd, NestFrame{frame[0], farEnd, frame[1]}, smallestArea, &holes, freeCount,
                           freePoints};
  const ContactWalk walk(region, shape);

  bool haveFirst = false;
  Touch first, previous;
  std::vector<Touch> found;
  for (int pass = 0; pass < 2; ++pass) {
    for (int v = 1; v <= walk.PieceRing(); ++v) {
      for (int step = 0; step < 2; ++step) {
        found.clear();
        if (step == 0)
          walk.AtVertex(v, pass, found);
        else
          walk.AlongEdge(v, pass, found);
        for (const Touch& c : found) {
          if (!haveFirst) {
            first = previous = c;
            haveFirst = true;
            continue;
          }
          // A second report of the same place (a vertex on both a region vertex and
          // an edge end) is no new contact.
          if (Coincide(c.point, previous.point)) continue;
          if (!SortLoop(walk.Loop(previous, c), target)) return kMergeBridged;
          previous = c;
          if (Coincide(c.point, first.point)) return kMergeDone;
        }
      }
    }
  }
  if (!SortLoop(BridgeEnclosedOutline(region, shape), target)) return kMergeBridged;
  return kMergeBridged;
}

}  // namespace nesting
