// The free-outline update: contacts of the laid piece, the stretches between them,
// normal form and needless vertices, and the bridge to an enclosed piece.
#include "nesting/FreeOutline.h"

#include <algorithm>
#include <cmath>

#include "base/GeomKernel.h"
#include "marker/PlacedPieceList.h"
#include "nesting/NestProfile.h"
#include "nesting/OutlinePool.h"

namespace nesting {
namespace {

constexpr float kContact = 0.016f;
constexpr float kFarEndTest = 0.1f;
constexpr float kHoleFactor = 1.1f;

// A contact: its point and its places along the piece and the container, each a vertex
// number (an integer) or an edge number plus the fraction along that edge. The piece's
// place counts laps of the walk, so later contacts always lie further along.
struct Contact {
  FPoint point;
  double piecePlace = 0;
  double containerPlace = 0;
  bool onPieceEdge = false;
};

bool Near(const FPoint& a, const FPoint& b) {
  return std::fabs(a.x - b.x) <= kContact && std::fabs(a.y - b.y) <= kContact;
}

// Distance of p from the line through a and b, and the fraction of p's foot along ab.
void LineDistance(const FPoint& a, const FPoint& b, const FPoint& p, double* distance, double* along) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  if (len2 <= 0) {
    *distance = std::hypot(p.x - a.x, p.y - a.y);
    *along = 0;
    return;
  }
  *along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  *distance = std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(len2);
}

bool InGrownBox(const FPoint& a, const FPoint& b, const FPoint& p) {
  return p.x >= std::min(a.x, b.x) - kContact && p.x <= std::max(a.x, b.x) + kContact &&
         p.y >= std::min(a.y, b.y) - kContact && p.y <= std::max(a.y, b.y) + kContact;
}

// p lies on edge ab away from both its ends; `along` gets the fraction.
bool OnEdgeInterior(const FPoint& a, const FPoint& b, const FPoint& p, double* along) {
  if (!InGrownBox(a, b, p) || Near(a, p) || Near(b, p)) return false;
  double distance = 0;
  LineDistance(a, b, p, &distance, along);
  *along = std::clamp(*along, 1e-6, 1 - 1e-6);
  return distance <= kContact;
}

void PushPoint(std::vector<FPoint>& out, const FPoint& p) {
  if (out.empty() || !(out.back() == p)) out.push_back(p);
}

// Vertex u (any integer) of a closed outline of `ring` distinct vertices, 1-based.
const FPoint& Vertex(const std::vector<FPoint>& o, long u, int ring) {
  return o[static_cast<size_t>(((u - 1) % ring + ring) % ring)];
}

// The stretch from contact a to contact b: a's point, the piece vertices after a up to
// b, b's point, the container vertices after b up to a, closed.
std::vector<FPoint> Stretch(const Contact& a, const Contact& b, const std::vector<FPoint>& piece,
                            const std::vector<FPoint>& container) {
  const int pieceRing = static_cast<int>(piece.size()) - 1;
  const int ring = static_cast<int>(container.size()) - 1;
  std::vector<FPoint> out;
  PushPoint(out, a.point);
  for (long u = static_cast<long>(std::floor(a.piecePlace)) + 1; u <= static_cast<long>(std::floor(b.piecePlace));
       ++u)
    PushPoint(out, Vertex(piece, u, pieceRing));
  PushPoint(out, b.point);
  double to = a.containerPlace;
  if (to <= b.containerPlace) to += ring;
  for (long u = static_cast<long>(std::floor(b.containerPlace)) + 1; u <= static_cast<long>(std::floor(to)); ++u)
    PushPoint(out, Vertex(container, u, ring));
  if (!(out.back() == a.point) || out.size() == 1) out.push_back(a.point);
  return out;
}

// The contacts of one step of the walk: at vertex v (1-based) or on the edge leaving it.
void ContactsAt(const std::vector<FPoint>& piece, const std::vector<FPoint>& container, int v, bool edge,
                int lap, std::vector<Contact>& found) {
  const int pieceRing = static_cast<int>(piece.size()) - 1;
  const int ring = static_cast<int>(container.size()) - 1;
  const double lapBase = static_cast<double>(lap) * pieceRing;
  const FPoint& p = piece[static_cast<size_t>(v) - 1];
  if (!edge) {
    for (int c = 1; c <= ring; ++c) {
      if (Near(container[static_cast<size_t>(c) - 1], p)) {
        found.push_back({p, lapBase + v, static_cast<double>(c), false});
        return;
      }
    }
    for (int c = 1; c <= ring; ++c) {
      double along = 0;
      if (OnEdgeInterior(container[static_cast<size_t>(c) - 1], container[static_cast<size_t>(c)], p, &along)) {
        found.push_back({p, lapBase + v, c + along, false});
        return;
      }
    }
    return;
  }
  const FPoint& q = piece[static_cast<size_t>(v)];
  const size_t first = found.size();
  for (int c = 1; c <= ring; ++c) {
    const FPoint& cv = container[static_cast<size_t>(c) - 1];
    double along = 0;
    if (OnEdgeInterior(p, q, cv, &along)) found.push_back({cv, lapBase + v + along, static_cast<double>(c), true});
  }
  std::stable_sort(found.begin() + static_cast<long>(first), found.end(),
                   [](const Contact& x, const Contact& y) { return x.piecePlace < y.piecePlace; });
  // Container vertices at one point of the edge (a repeated or snapped vertex) come in
  // the order the container runs there: backwards, since along a touching edge the
  // piece and the free fabric have their insides on the same side. Taken the other way
  // round, the stretch between the two would be the whole container.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = first; i + 1 < found.size(); ++i) {
      Contact& x = found[i];
      Contact& y = found[i + 1];
      if (!Near(x.point, y.point)) continue;
      const double behind = std::fmod(y.containerPlace - x.containerPlace + ring, static_cast<double>(ring));
      if (behind > 0 && behind < ring / 2.0) {
        std::swap(x, y);
        swapped = true;
      }
    }
  }
}

float LargestX(const std::vector<FPoint>& o) {
  float x = -kContact;
  for (const FPoint& p : o) x = std::max(x, p.x);
  return x;
}

void Classify(std::vector<FPoint> stretch, float farEnd, NestOutlinePool& pool, const CPlacedPieceList& remaining,
              std::vector<FPoint>& free, const NestFrame& frame) {
  if (stretch.size() <= 3) return;
  RemoveStraightVertices(stretch);
  if (std::fabs(LargestX(stretch) - farEnd) <= kFarEndTest) {
    free = stretch;
    NormaliseFreeOutline(free, frame, farEnd);
    return;
  }
  float smallest = 0;
  if (GetListExtreme(remaining, kSmallestArea, &smallest)) return;  // nothing left to fill it
  float area = 0;
  int orientation = 0;
  CalcPolygonArea(stretch.data(), static_cast<int>(stretch.size()), &area, &orientation);
  if (kHoleFactor * smallest < area) {
    int16_t index = 0;
    int count = static_cast<int>(stretch.size());
    OutlinePoolOp(0, pool, kPoolInsert, &index, &stretch, &count);
  }
}

}  // namespace

void SplitFreeOutline(float farEnd, NestOutlinePool& pool, const CPlacedPieceList& remaining,
                      const std::vector<FPoint>& container, int hole, const std::vector<FPoint>& piece,
                      std::vector<FPoint>& free, const NestFrame& frame) {
  const std::vector<FPoint> box = container;  // `free` may be the container itself
  if (hole > 0) {
    int16_t index = static_cast<int16_t>(hole);
    OutlinePoolOp(0, pool, kPoolDisable, &index, nullptr, nullptr);
  }
  if (box.size() < 4 || piece.size() < 3) return;  // a cut line q, P, q has two vertices
  const int pieceRing = static_cast<int>(piece.size()) - 1;
  bool haveFirst = false;
  Contact first, previous;
  std::vector<Contact> found;
  for (int lap = 0; lap < 3; ++lap) {
    for (int v = 1; v <= pieceRing; ++v) {
      for (int edge = 0; edge < 2; ++edge) {
        found.clear();
        ContactsAt(piece, box, v, edge == 1, lap, found);
        for (const Contact& c : found) {
          if (!haveFirst) {
            first = previous = c;
            haveFirst = true;
            continue;
          }
          Classify(Stretch(previous, c, piece, box), farEnd, pool, remaining, free, frame);
          previous = c;
          if (Near(c.point, first.point)) return;
        }
      }
    }
    if (lap == 1 && !haveFirst) break;  // twice around without a contact
  }
  if (!haveFirst) Classify(BridgeEnclosedOutline(box, piece), farEnd, pool, remaining, free, frame);
}

void NormaliseFreeOutline(std::vector<FPoint>& o, const NestFrame& frame, float farEnd) {
  if (o.size() < 4) return;
  const auto atCorner = [&](const FPoint& p) { return std::fabs(p.x - farEnd) < kFarEndTest && p.y < kFarEndTest; };
  if (std::fabs(o[0].x - farEnd) <= kFarEndTest && o[0].y <= kFarEndTest) return;
  const size_t ring = o.size() - 1;
  size_t start = ring;
  for (size_t i = 0; i < ring; ++i)
    if (atCorner(o[i])) {
      start = i;
      break;
    }
  if (start == ring) return;
  std::vector<FPoint> r;
  r.reserve(o.size());
  for (size_t k = 0; k < ring; ++k) r.push_back(o[(start + k) % ring]);
  r.push_back(r.front());
  r[1].y = 0;
  r[r.size() - 3].y = frame.width;
  o = r;
}

void RemoveStraightVertices(std::vector<FPoint>& o) {
  bool removed = true;
  while (removed && o.size() > 4) {
    removed = false;
    const size_t n = o.size();
    for (size_t qi = 1; qi < n && o.size() > 4; ++qi) {
      const FPoint& p = o[qi - 1];
      const FPoint& q = o[qi];
      const FPoint& r = qi == n - 1 ? o[1] : o[qi + 1];
      bool needless = p == q;
      if (!needless) {
        const double ahead = (static_cast<double>(r.x) - q.x) * (q.x - p.x) + (static_cast<double>(r.y) - q.y) * (q.y - p.y);
        double distance = 0, along = 0;
        LineDistance(p, q, r, &distance, &along);
        const double run = std::hypot(static_cast<double>(r.x) - q.x, static_cast<double>(r.y) - q.y);
        needless = ahead > 0 && (distance < 0.001 || distance < 0.005 * run);
      }
      if (!needless) continue;
      if (qi == n - 1) {
        o.erase(o.begin());
        o.back() = o.front();
      } else {
        o.erase(o.begin() + static_cast<long>(qi));
      }
      removed = true;
      break;
    }
  }
}

std::vector<FPoint> BridgeEnclosedOutline(const std::vector<FPoint>& container, const std::vector<FPoint>& enclosed) {
  const int nc = static_cast<int>(container.size()) - 1, ne = static_cast<int>(enclosed.size()) - 1;
  if (nc < 3 || ne < 3) return container;
  float bestD = 9999.9f, bestDx = 9999.9f, bestDy = 9999.9f;
  int ci = 0, ei = 0;
  for (int i = 0; i < nc; ++i) {
    for (int j = 0; j < ne; ++j) {
      const float dx = std::fabs(container[static_cast<size_t>(i)].x - enclosed[static_cast<size_t>(j)].x);
      const float dy = std::fabs(container[static_cast<size_t>(i)].y - enclosed[static_cast<size_t>(j)].y);
      if (dx > bestDx && dy > bestDy) continue;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d < bestD) bestD = d, bestDx = dx, bestDy = dy, ci = i, ei = j;
    }
  }
  const FPoint c = container[static_cast<size_t>(ci)], e = enclosed[static_cast<size_t>(ei)];
  const FPoint prev = enclosed[static_cast<size_t>((ei + ne - 1) % ne)];
  const FPoint next = enclosed[static_cast<size_t>((ei + 1) % ne)];
  const auto stepTowards = [&](const FPoint& to) {
    const float len = std::hypot(to.x - e.x, to.y - e.y);
    if (len <= 0) return e;
    return FPoint{e.x + (to.x - e.x) / len, e.y + (to.y - e.y) / len};
  };
  const FPoint stepNext = stepTowards(next), stepPrev = stepTowards(prev);
  float ux = e.x - c.x, uy = e.y - c.y;
  const float len = std::hypot(ux, uy);
  if (len > 0) ux /= len, uy /= len;
  const FPoint behind{c.x - 100.0f * ux, c.y - 100.0f * uy};
  const auto projected = [&](const FPoint& p) { return (p.x - behind.x) * ux + (p.y - behind.y) * uy; };
  const bool viaNext = projected(stepNext) <= projected(stepPrev);

  std::vector<FPoint> out{c};
  std::vector<FPoint> inner;
  for (int k = 0; k < ne; ++k) inner.push_back(enclosed[static_cast<size_t>((ei + (viaNext ? 1 : 0) + k) % ne)]);
  const bool bridgeWide = std::hypot(inner.front().x - inner.back().x, inner.front().y - inner.back().y) > 2.0f;
  if (viaNext && bridgeWide) out.push_back(stepNext);
  out.insert(out.end(), inner.begin(), inner.end());
  if (!viaNext && bridgeWide) out.push_back(stepPrev);
  for (int k = 0; k <= nc; ++k) out.push_back(container[static_cast<size_t>((ci + k) % nc)]);
  return out;
}

}  // namespace nesting
