// The outline frontier: the driver, the walk along the fabric edges, the step along a
// piece outline with its contacts and exits, and the clean-up of the result.
#include "polygon/FrontierOutline.h"

#include <cmath>

#include "base/GeomKernel.h"
#include "base/Outline.h"
#include "base/PointInPolygon.h"
#include "geometry/PlaneTests.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "polygon/FrontierFabric.h"

namespace {

// Stands for the far end along x: the fabric length, the start of the trace and the upper limit of
// the search along an edge. Piece coordinates have to stay below it.
constexpr float kFar = 10000.0f;

struct BedPiece {
  bool used = false;  // false: null, left out, or fewer than 2 points
  std::vector<FPoint> outline;
  float box[4] = {0, 0, 0, 0};
};

// What every step reads afresh: the pieces by position in the inside list, and the
// fabric corners.
struct Bed {
  std::vector<BedPiece> pieces;
  float width = 0;
  FPoint origin{0, 0};
  FPoint lowEnd{kFar, 0};   // (10000, 0)
  FPoint highEnd{kFar, 0};  // (10000, W)
  FPoint topLeft{0, 0};     // T
  FPoint corners[5];        // the fabric outline's points
};

Bed ReadBed(const CMarkerLayer& layer, int32_t bed, const CPlacedPieceList* exclude) {
  Bed b;
  b.width = layer.GetWidth();
  int16_t count = 0;
  BuildFabricOutline(b.width, kFar, layer.GetSkewAngle(), b.corners, &count);
  b.highEnd = {kFar, b.width};
  // At 90 degrees the left edge is upright. At 45 degrees and width 150 the shift is 150, so that
  // edge is walked from (0, 0) to (150, 150).
  b.topLeft = {b.corners[2].x, b.width};
  CPlacedPieceList inside, outside;
  CLayerQueries(layer).SplitPiecesByWidth(inside, outside, bed);
  // Sized for the whole inside list, left-out pieces included: they keep an unused slot, so an
  // index here equals the position that FrontierTraceState::piece carries from one step to the
  // next.
  b.pieces.resize(size_t(inside.GetCount()));
  for (int i = 0; i < inside.GetCount(); ++i) {
    const CPlacedPiece* p = inside.GetAt(i);
    if (p == nullptr || (exclude != nullptr && exclude->Contains(p))) continue;
    BedPiece& piece = b.pieces[size_t(i)];
    piece.outline.resize(size_t(p->GetOutlineCount()));
    if (!piece.outline.empty()) p->GetOutline(piece.outline.data());
    p->GetBoundingBox(piece.box);
    piece.used = piece.outline.size() >= 2;
  }
  return b;
}

float Distance(const FPoint& a, const FPoint& b) {
  float d = 0;
  CalcDistance(a, b, &d);
  return d;
}

float Direction(const FPoint& from, const FPoint& to) {
  float a = 0;
  CalcSegmentAngleDeg(from, to, &a);
  return a;
}

// The counter-clockwise turn from direction a to direction b; a tolerance above 0 lets
// b slightly short of a give a small negative turn instead of almost a full one.
float Turn(float a, float b, float tolerance) { return a <= b + tolerance ? b - a : 360.0f - a + b; }

// Signed distance of p from the line a->b, positive on its left; 0 for a line too short
// to have a direction.
float Side(const FPoint& p, const FPoint& a, const FPoint& b) {
  LineEquation eq;
  if (CalcLineEquation(a, b, &eq) != 0) return 0;
  float s = 0;
  SignedDistanceToLine(p, eq, &s);
  return s;
}

bool Foot(const FPoint& p, const FPoint& a, const FPoint& b, FPoint* foot) {
  const FPoint edge[2] = {a, b};
  return FindNearestOnPolyline(p.x, p.y, edge, 2, foot) != 0;
}

bool Near(const FPoint& a, const FPoint& b, float t) { return std::fabs(a.x - b.x) < t && std::fabs(a.y - b.y) < t; }

// Any result but -1 counts as meeting, which is broader than the test for a contact of kind 5,
// where the result must be 0.
bool Meets(const FPoint& a, const FPoint& b, const FPoint& c, const FPoint& d) {
  FPoint x;
  return IntersectSegments(a, b, c, d, &x) != -1;
}

bool StrictlyInside(const FPoint& p, const std::vector<FPoint>& outline) {
  return PointInOutline(p, outline.data(), int(outline.size())) == kPolygonInside;
}

// The fabric edges in their direction of walk, and how each scans for pieces.
enum FabricEdge { kBottom = 0, kLeft = 1, kTop = 2 };

void EdgeEnds(const Bed& b, int edge, FPoint* from, FPoint* to) {
  switch (edge) {
    case kBottom: *from = b.lowEnd, *to = b.origin; break;
    case kLeft: *from = b.origin, *to = b.topLeft; break;
    default: *from = b.topLeft, *to = b.highEnd; break;
  }
}

// The walk along fabric edge `edge` from `from`, into the next edges while no piece
// comes within the gap; appends to `out` and sets the state (see TraceFrontierStep).
int16_t WalkFabric(const Bed& b, float gap, int edge, FPoint from, FrontierTraceState* state,
                   std::vector<FPoint>* out) {
  const float w = b.width;
  for (;; ++edge) {
    FPoint e0, e1;
    EdgeEnds(b, edge, &e0, &e1);
    // The contact with the least progress along the edge wins; on equal progress the piece and
    // vertex scanned first stay.
    float best = kFar;
    int bestPiece = -1, bestVertex = 0;
    FPoint bestContact, bestEntry;
    for (size_t pi = 0; pi < b.pieces.size(); ++pi) {
      const BedPiece& piece = b.pieces[pi];
      if (!piece.used) continue;
      const float* box = piece.box;
      const bool boxNear = edge == kBottom ? box[1] < gap : edge == kLeft ? box[0] < gap : w - box[3] < gap;
      if (!boxNear) continue;
      const std::vector<FPoint>& o = piece.outline;
      // Stops before the closing point, which repeats the first vertex.
      for (size_t k = 0; k + 1 < o.size(); ++k) {
        const FPoint& v = o[k];
        const float off = edge == kBottom ? v.y : edge == kLeft ? v.x : w - v.y;
        if (!(off < gap)) continue;
        const float touchLimit = edge == kBottom ? -0.001f : -0.01f;
        FPoint p, entry;
        if (off >= touchLimit) {
          if (!Foot(v, e0, e1, &p)) continue;
          entry = v;
        } else {
          // A vertex beyond the fabric edge has no usable foot, so the outline edge that starts
          // there is cut with the fabric edge. Since outlines run counter-clockwise, this is the
          // edge coming back onto the fabric, and the trace can go on along it from the crossing.
          FPoint x;
          // The crossing is taken with the fabric edge the other way round.
          const int16_t r = IntersectSegments(o[k], o[k + 1], e1, e0, &x);
          if (edge == kBottom ? r == -1 : r != 0) continue;
          p = entry = x;
        }
        // Progress from `from` in the direction of walk: leftwards on the bottom, upwards on the
        // left, rightwards on the top. The 0.005 taken off keeps the walk from finding the contact
        // it has just left. From x = 10000 a foot at x = 300 gives 9699.995.
        const float key = edge == kBottom ? from.x - p.x - 0.005f
                          : edge == kLeft ? p.y - from.y - 0.005f
                                          : p.x - from.x - 0.005f;
        if (key > 0 && key < best) {
          best = key;
          bestPiece = int(pi);
          bestVertex = int(k);
          bestContact = p;
          bestEntry = entry;
        }
      }
    }
    if (bestPiece >= 0) {
      // The frontier gets the point on the fabric edge, while the state gets the point on the
      // piece; for a vertex within the gap these differ.
      out->push_back(bestContact);
      state->piece = bestPiece;
      state->index = bestVertex;
      state->entry = bestEntry;
      // The fabric corner behind the walk, from which the next step takes the direction of
      // arrival.
      state->previous = b.corners[edge == kBottom ? 0 : edge == kLeft ? 1 : 2];
      return 0;
    }
    // Nothing ahead on this edge: its end corner joins the frontier and the search restarts from
    // there on the next edge. The top edge returns in either case, which ends the loop.
    if (edge == kBottom) {
      out->push_back(b.origin);
      from = b.origin;
    } else if (edge == kLeft) {
      out->push_back(b.topLeft);
      from = b.topLeft;
    } else {
      out->push_back(b.highEnd);
      out->push_back(b.lowEnd);
      state->entry = b.lowEnd;
      state->previous = b.highEnd;
      state->index = 0;
      return 1;
    }
  }
}

// A place on an outline that a bridge starts or ends at: a vertex, or a foot on an edge.
struct BridgeEnd {
  FPoint point;
  int vertex = -1;  // or
  int edge = -1;
};

// Whether edge e of an outline of `count` points touches the bridge end.
bool EdgeAtEnd(const BridgeEnd& end, int e, int count) {
  // A bridge touches the edges it ends on by itself, so these must be exempt from the crossing
  // test. A foot lies on one edge, a vertex on two: in a closed outline of 5 points vertex 0
  // belongs to edges 3 and 0.
  if (end.edge >= 0) return e == end.edge;
  const int before = end.vertex == 0 ? count - 2 : end.vertex - 1;
  return e == before || e == end.vertex;
}

// Whether the straight jump from a on outline o to b on outline q runs clear of both outlines.
// Callers ask for the midpoint alone, or skip the test, when the jump is about 0.1 or shorter.
bool BridgeFree(const std::vector<FPoint>& o, const BridgeEnd& a, const std::vector<FPoint>& q, const BridgeEnd& b,
                bool midpointOnly) {
  if (!midpointOnly) {
    for (int e = 0; e + 1 < int(o.size()); ++e)
      if (!EdgeAtEnd(a, e, int(o.size())) && Meets(a.point, b.point, o[size_t(e)], o[size_t(e) + 1])) return false;
    for (int e = 0; e + 1 < int(q.size()); ++e)
      if (!EdgeAtEnd(b, e, int(q.size())) && Meets(a.point, b.point, q[size_t(e)], q[size_t(e) + 1])) return false;
  }
  // Catches a jump that runs through a piece without crossing any edge that was tested.
  const FPoint mid{(a.point.x + b.point.x) / 2, (a.point.y + b.point.y) / 2};
  return !StrictlyInside(mid, q) && !StrictlyInside(mid, o);
}

// A candidate for leaving the current outline. `order` is the number of vertices the trace passes
// before it leaves, and the large defaults let the first real candidate win.
struct PieceContact {
  int kind = 0;  // 0 none
  FPoint point;  // on the neighbour: the next entry
  int piece = -1;
  int order = 10000;
  FPoint exit;  // the next previous point
  int index = 0;
  float angle = 0;
  float distance = 10000;
};

// A candidate for leaving the piece onto a fabric edge, with `order` counted as in PieceContact so
// that the two can be compared.
struct FabricExit {
  int edge = -1;  // -1 none
  bool crossing = false;
  int vertex = 0;
  int order = 10000;
  FPoint contact;  // F for a touch, X for a crossing
  FPoint foot;
};

int16_t StepAlongPiece(const Bed& b, float gap, FrontierTraceState* state, std::vector<FPoint>* out) {
  const int cur = state->piece;
  if (cur >= int(b.pieces.size()) || !b.pieces[size_t(cur)].used) return 2;
  const BedPiece& self = b.pieces[size_t(cur)];
  const std::vector<FPoint>& o = self.outline;
  const int n = int(o.size());
  const int index = state->index;
  // The index must name a real vertex; n - 1 is the closing point. Contacts found below therefore
  // store 0 in place of the closing index.
  if (n < 3 || index < 0 || index > n - 2) return 2;
  const float w = b.width;
  auto at = [&](int j) -> const FPoint& {  // O cyclically, without its closing point
    j %= n - 1;
    if (j < 0) j += n - 1;
    return o[size_t(j)];
  };

  // 1. Reach.
  const float grow = gap + 0.1f;
  const float reach[4] = {self.box[0] - grow, self.box[1] - grow, self.box[2] + grow, self.box[3] + grow};
  const bool edgeInReach[3] = {reach[1] < 0, reach[0] < 0, reach[3] > w};  // bottom, left, top
  std::vector<int> neighbours;
  for (size_t i = 0; i < b.pieces.size(); ++i)
    if (int(i) != cur && b.pieces[i].used && ClassifyBoxRelation(reach, b.pieces[i].box) != 2)
      neighbours.push_back(int(i));
  if (neighbours.empty() && !edgeInReach[0] && !edgeInReach[1] && !edgeInReach[2]) return 2;

  // 2. Where the trace stands.
  const FPoint e = state->entry, c = state->previous;
  // How far the entry lies beyond vertex `index` on its edge. Contacts on that edge closer to the
  // vertex than this are already behind the trace.
  const float dE = Distance(e, o[size_t(index)]);
  // The counter-clockwise turn at the entry from the way back to the way ahead. On a
  // counter-clockwise outline this angle spans the free side, where the next contact is sought.
  const float sweep = Turn(Direction(e, c), Direction(e, at(index + 1)), 0);
  // Vertices passed on the way from `index` to j. With 5 points and index 2, vertex 3 gives 1,
  // vertex 0 gives 2 and vertex 1 gives 3. For j equal to `index` the callers decide themselves
  // between 0, at once, and n - 1, after a full round.
  auto orderOf = [&](int j) { return j > index ? j - index : n - 1 - index + j; };

  // 3. Piece contacts.
  PieceContact best;
  // Keeps the contact reached first. At equal order the shorter way along the edge wins; for
  // vertex contacts, whose distance is 0, the larger angle wins as well, because its direction is
  // met sooner when turning from the edge behind towards the edge ahead.
  auto offer = [&](const PieceContact& cand) {
    bool take = cand.order < best.order;
    if (!take && cand.order == best.order) {
      if (cand.kind == 2 || cand.kind == 5)
        take = cand.distance < best.distance;
      else
        take = cand.distance < best.distance || cand.angle > best.angle;
    }
    if (take) best = cand;
  };
  for (int qi : neighbours) {
    const std::vector<FPoint>& q = b.pieces[size_t(qi)].outline;
    const int m = int(q.size());
    for (int j = 0; j + 1 < n; ++j) {
      const FPoint& oj = o[size_t(j)];
      const FPoint& oj1 = o[size_t(j) + 1];
      const FPoint& ojPrev = at(j - 1);
      const FPoint& oj2 = at(j + 2);
      // The kinds are tried in a fixed order and the first that fits ends the work on this pair of
      // edges, so a vertex contact takes precedence over an edge contact at the same place.
      for (int k = 0; k + 1 < m; ++k) {
        const FPoint& qk = q[size_t(k)];
        const FPoint& qk1 = q[size_t(k) + 1];
        const int qNext = k + 1 == m - 1 ? 0 : k + 1;
        PieceContact cand;
        cand.piece = qi;
        // Kind 1: vertex to vertex.
        float d = Distance(oj, qk1);
        if (d <= gap && (d <= 0.1f || BridgeFree(o, {oj, j, -1}, q, {qk1, qNext, -1}, false))) {
          cand.kind = 1;
          cand.point = qk1;
          cand.index = qNext;
          // Points within 0.005 give no reliable direction between them, so the vertex before
          // serves as the previous point.
          cand.exit = d <= 0.005f ? ojPrev : oj;
          cand.distance = 0;
          cand.angle = Turn(Direction(oj, d <= 0.005f ? qk : qk1), Direction(oj, oj1), 1.0f);
          // At the current vertex the contact counts as passed when the entry already lies beyond
          // it, or when its direction is not clearly ahead of the one the trace arrived from.
          // Without this the trace would jump straight back to the piece it came from.
          cand.order = j != index ? orderOf(j) : (dE > 0.001f || cand.angle >= sweep - 0.1f) ? n - 1 : 0;
          offer(cand);
          continue;
        }
        // Kind 2: a neighbour vertex onto an edge of O.
        FPoint f;
        if (Foot(qk1, oj, oj1, &f)) {
          const float s = Side(qk1, oj, oj1);
          // The outside of a counter-clockwise outline is on the right, hence the negative range.
          // Feet within 0.001 of an edge end are left to the vertex kinds.
          if (-gap <= s && s < 0.001f && Distance(f, oj) > 0.001f && Distance(f, oj1) > 0.001f &&
              BridgeFree(o, {f, -1, j}, q, {qk1, qNext, -1}, std::fabs(s) <= 0.1f)) {
            cand.kind = 2;
            cand.point = qk1;
            cand.index = qNext;
            cand.exit = std::fabs(s) <= 0.005f ? oj : f;
            cand.distance = Distance(f, oj);
            cand.angle = 90;
            // On the current edge the foot must lie beyond the entry: with the entry 20 along the
            // edge, a foot at 30 gets order 0 and one at 15 gets n - 1.
            cand.order = j != index ? orderOf(j) : cand.distance <= dE + 0.001f ? n - 1 : 0;
            offer(cand);
            continue;
          }
        }
        // Kind 3: the next vertex to a vertex.
        d = Distance(oj1, qk1);
        const int v = j + 1 == n - 1 ? 0 : j + 1;
        if (d <= gap && (d <= 0.1f || BridgeFree(o, {oj1, v, -1}, q, {qk1, qNext, -1}, false))) {
          cand.kind = 3;
          cand.point = qk1;
          cand.index = qNext;
          cand.distance = 0;
          cand.angle = Turn(Direction(oj1, d <= 0.005f ? qk : qk1), Direction(oj1, oj2), 1.0f);
          cand.order = v != index ? orderOf(v) : (dE > 0.001f || cand.angle >= sweep - 0.001f) ? n - 1 : 0;
          cand.exit = oj1;
          // Touching vertices give no direction, so the previous point is the one before. If the
          // trace stands on this vertex and leaves at once, that is where it really came from, not
          // the outline's preceding vertex.
          if (d <= 0.01f) cand.exit = (v == index && cand.order == 0) ? c : oj;
          offer(cand);
          continue;
        }
        // Kind 4: a vertex of O onto a neighbour edge.
        FPoint g;
        if (Foot(oj, qk, qk1, &g)) {
          const float s = Side(oj, qk, qk1);
          if (-gap <= s && s < 0.001f && Distance(g, qk) > 0.001f && Distance(g, qk1) > 0.001f &&
              (std::fabs(s) < 0.1f || BridgeFree(o, {oj, j, -1}, q, {g, -1, k}, false))) {
            cand.kind = 4;
            cand.point = g;
            // The contact lies within the neighbour's edge k; keeping the edge's start as index
            // makes the next step go on to the vertex after it.
            cand.index = k;
            cand.exit = std::fabs(s) <= 0.005f ? ojPrev : oj;
            cand.distance = 0;
            cand.angle = Turn(Direction(oj, std::fabs(s) <= 0.005f ? qk1 : g), Direction(oj, oj1), 0.01f);
            cand.order = j != index ? orderOf(j) : (dE > 0.001f || cand.angle >= sweep - 0.001f) ? n - 1 : 0;
            offer(cand);
            continue;
          }
        }
        // Kind 5: the neighbour's edge crosses O's edge outwards.
        FPoint x;
        // Only a neighbour edge that ends on the right of this edge, outside the current piece, is
        // followed; one heading inwards would take the trace into the piece.
        if (IntersectSegments(oj, oj1, qk, qk1, &x) == 0 && Side(qk1, oj, oj1) < -0.001f) {
          cand.kind = 5;
          cand.point = x;
          cand.index = k;
          cand.exit = oj;
          cand.distance = Distance(x, oj);
          cand.angle = Turn(Direction(x, oj), Direction(x, qk1), 0);
          cand.order = j != index ? orderOf(j) : cand.distance > dE + 0.001f ? 0 : n - 1;
          offer(cand);
        }
      }
    }
  }

  // 6. Fabric exits: top, bottom, left.
  FabricExit exit;
  // An exit replaces another only at a smaller order, so on a tie the edge listed first wins: top,
  // then bottom, then left.
  for (int edge : {int(kTop), int(kBottom), int(kLeft)}) {
    if (!edgeInReach[edge]) continue;
    FPoint e0, e1;
    EdgeEnds(b, edge, &e0, &e1);
    for (int i = 0; i + 1 < n; ++i) {
      const FPoint& vi = o[size_t(i)];
      const float off = edge == kTop ? w - vi.y : edge == kBottom ? vi.y : vi.x;
      if (!(off <= gap)) continue;
      FPoint f;
      if (!Foot(vi, e0, e1, &f)) continue;
      const bool facing = edge == kTop ? w - vi.y < 0.01f : edge == kBottom ? (0 < vi.y && vi.y < 0.01f) : vi.x > 0.01f;
      if (facing) {
        const float back = Direction(vi, at(i - 1));
        // Turning from the edge behind, the way to the foot must not come later than the edge
        // ahead, or it would lead through the piece itself.
        if (Turn(back, Direction(vi, o[size_t(i) + 1]), 0) + 0.001f < Turn(back, Direction(vi, f), 0)) continue;
      }
      const bool inner = edge == kTop ? vi.y < w - 0.1f : edge == kBottom ? vi.y > 0.1f : vi.x > 0.1f;
      // A jump of more than 0.1 to the fabric edge must not cut through the piece: its midpoint
      // may not be inside, and it may not meet edges of the outline away from the vertex.
      if (inner) {
        const FPoint mid = edge == kTop ? FPoint{vi.x, (w + vi.y) / 2}
                           : edge == kBottom ? FPoint{vi.x, vi.y / 2}
                                             : FPoint{vi.x / 2, vi.y};
        if (StrictlyInside(mid, o)) continue;
        const int before = i == 0 ? n - 2 : i - 1;
        bool blocked = false;
        for (int k = 0; k + 1 < n && !blocked; ++k)
          if (k != before && k != i && k != i + 1) blocked = Meets(vi, f, o[size_t(k)], o[size_t(k) + 1]);
        if (blocked) continue;
      }
      const bool outside = edge == kTop ? w - vi.y < -0.01f : edge == kBottom ? vi.y < -0.01f : vi.x < -0.001f;
      FabricExit cand;
      cand.edge = edge;
      cand.vertex = i;
      cand.foot = f;
      if (outside) {
        FPoint x;
        if (IntersectSegments(vi, o[size_t(i) + 1], e0, e1, &x) != 0) continue;
        const float t = edge == kTop ? 0.1f : edge == kBottom ? 0.01f : 0.0001f;
        cand.crossing = true;
        cand.contact = x;
        cand.order = i != index ? orderOf(i) : Distance(x, vi) - t > Distance(e, vi) ? 0 : n - 1;
      } else {
        cand.contact = f;
        // A touch at the vertex the trace stands on waits for a full round, so a piece just
        // entered from the fabric is not left again at the same spot.
        cand.order = i != index ? orderOf(i) : n - 1;
      }
      if (cand.order < exit.order) exit = cand;
    }
  }

  // 7. Decision.
  bool takeExit = false;
  if (best.kind == 0 && exit.edge < 0) return 2;
  if (best.kind == 0) {
    takeExit = true;
  } else if (exit.edge >= 0) {
    // The smaller order is reached first. On a tie a crossing yields to the piece contact, while a
    // touch is compared by angle, as between two vertex contacts.
    if (exit.order < best.order) {
      takeExit = true;
    } else if (exit.order == best.order && !exit.crossing) {
      const FPoint& vi = o[size_t(exit.vertex)];
      float a;
      if (Distance(exit.foot, vi) > 0.005f) {
        a = Direction(vi, exit.foot);
      } else {
        // With the foot on the vertex there is no direction between them, so the direction in
        // which the fabric edge would be walked on is used.
        const FPoint toward = exit.edge == kTop ? b.highEnd : exit.edge == kBottom ? b.origin : FPoint{0, w};
        a = Direction(exit.foot, toward);
      }
      takeExit = Turn(a, Direction(vi, o[size_t(exit.vertex) + 1]), 0.01f) >= best.angle;
    }
  }

  out->clear();
  if (!takeExit) {
    // 5. Piece output.
    for (int t = 1; t <= best.order; ++t) out->push_back(at(index + t));
    // The order must be checked first: with order 0 no vertex was added, and back() on the empty
    // list would be undefined. Otherwise the contact is left out when it repeats the last vertex.
    if (best.order == 0 || std::fabs(out->back().x - best.point.x) > 0.001f ||
        std::fabs(out->back().y - best.point.y) > 0.001f)
      out->push_back(best.point);
    // The next step goes on along the neighbour from the contact point, with the exit as the point
    // it came from.
    state->piece = best.piece;
    state->index = best.index;
    state->entry = best.point;
    state->previous = best.exit;
    return 0;
  }
  // 8. Fabric exit.
  if (std::fabs(e.x - o[size_t(index)].x) > 0.001f || std::fabs(e.y - o[size_t(index)].y) > 0.001f) out->push_back(e);
  // A touch includes the exit vertex, a crossing stops before it. With index 1 and exit vertex 3
  // the order is 2: a touch adds vertices 1, 2 and 3, a crossing 1 and 2, and then the contact
  // follows.
  const int passed = exit.crossing ? exit.order : exit.order + 1;
  for (int t = 0; t < passed; ++t) out->push_back(at(index + t));
  out->push_back(exit.contact);
  // Appends to the points already in `out`, so one step can cover a piece and the fabric edge
  // after it.
  return WalkFabric(b, gap, exit.edge, exit.contact, state, out);
}

// Neighbours closer than 0.001 define no line. The 0 returned then would pass for collinear, so
// callers must check `valid` as well.
float LineOffset(const FPoint& p, const FPoint& a, const FPoint& b, bool* valid) {
  *valid = Distance(a, b) >= 0.001f;
  return *valid ? std::fabs(Side(p, a, b)) : 0;
}

// Drops the first point when it lies on the line of its neighbours, closing again.
void DropCollinearStart(std::vector<FPoint>& r, float within) {
  if (r.size() < 3) return;
  bool valid = false;
  // The last point repeats the first, so the neighbour before the start is the last but one.
  const float off = LineOffset(r[0], r[1], r[r.size() - 2], &valid);
  if (valid && off <= within) {
    r.erase(r.begin());
    r.back() = r[0];
  }
}

void CleanUp(std::vector<FPoint>& r) {
  for (size_t i = 0; i + 1 < r.size(); ++i)
    if (Near(r[i], r[i + 1], 0.001f)) r.erase(r.begin() + std::ptrdiff_t(i));
  DropCollinearStart(r, 0.0001f);
  bool valid = false;
  for (size_t i = 1; i + 1 < r.size(); ++i)
    if (LineOffset(r[i], r[i - 1], r[i + 1], &valid) <= 0.0001f && valid) r.erase(r.begin() + std::ptrdiff_t(i));
  DropCollinearStart(r, 0.001f);
  // From here on only points between the first and the last are removed, so the start point and
  // the closing point stay.
  for (size_t i = 0; i + 2 < r.size(); ++i)
    if (std::fabs(r[i].x - r[i + 1].x) <= 0.001f && std::fabs(r[i].y - r[i + 1].y) <= 0.001f)
      r.erase(r.begin() + std::ptrdiff_t(i) + 1);
  // After a removal the same position is tested again, as its neighbours have changed. The
  // distance is to the line, not to the stretch between the neighbours, so a point where the path
  // doubles back along it goes too.
  for (size_t i = 1; i + 1 < r.size();) {
    if (LineOffset(r[i], r[i - 1], r[i + 1], &valid) <= 0.1f && valid)
      r.erase(r.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
  // Also removes a spike whose outer points coincide, which the line test passes over for want of
  // a direction: of (5, 0), (5, 8), (5, 0) the middle one goes.
  for (size_t i = 0; i + 2 < r.size();) {
    const bool sameX = std::fabs(r[i + 1].x - r[i].x) <= 0.01f && std::fabs(r[i + 2].x - r[i].x) <= 0.01f;
    const bool sameY = std::fabs(r[i + 1].y - r[i].y) <= 0.01f && std::fabs(r[i + 2].y - r[i].y) <= 0.01f;
    if (sameX || sameY)
      r.erase(r.begin() + std::ptrdiff_t(i) + 1);
    else
      ++i;
  }
}

}  // namespace

int16_t TraceFrontierStep(const CMarkerLayer& layer, int32_t bed, const CPlacedPieceList* exclude, float gap,
                          FrontierTraceState* state, std::vector<FPoint>* out) {
  out->clear();
  // The state holds a position in a list that is read anew here, so layer, bed and `exclude` have
  // to stay the same throughout a trace.
  const Bed b = ReadBed(layer, bed, exclude);
  if (state->piece >= 0) return StepAlongPiece(b, gap, state, out);
  // EdgeEnds takes any unknown number for the top edge, so the range has to be checked before the
  // walk.
  if (state->index < 0 || state->index > 2) return -1;
  return WalkFabric(b, gap, state->index, state->entry, state, out);
}

int16_t BuildOutlineFrontier(const CMarkerLayer& layer, int32_t bed, const CPlacedPieceList* exclude, float gap,
                             std::vector<FPoint>* result) {
  result->clear();
  CPlacedPieceList inside, outside;
  const int n = CLayerQueries(layer).SplitPiecesByWidth(inside, outside, bed) >= 0 ? inside.GetCount() : 0;
  FrontierTraceState state;
  state.entry = {kFar, 0};
  state.previous = {kFar, layer.GetWidth()};
  const FPoint start{kFar, 0};
  std::vector<FPoint> r{start}, step;
  // A limit on the steps, so that a trace that never returns to its start still ends: 3 pieces
  // allow 10 calls, an empty bed 4.
  for (int call = 0; call < 2 * n + 4; ++call) {
    const int16_t code = TraceFrontierStep(layer, bed, exclude, gap, &state, &step);
    // A step may begin with the point the previous one ended on; dropping it avoids doubled points
    // at the joints.
    if (!step.empty() && std::fabs(step[0].x - r.back().x) < 0.001f && std::fabs(step[0].y - r.back().y) < 0.001f)
      step.erase(step.begin());
    if (step.empty()) continue;
    r.insert(r.end(), step.begin(), step.end());
    // Tested only after a step that added points, because the state holds the start point before
    // the first step too. The closing point is added unless the step already ended on it.
    if (std::fabs(state.entry.x - start.x) < 0.001f && std::fabs(state.entry.y - start.y) < 0.001f) {
      if (!(std::fabs(r.back().x - start.x) <= 0.001f && std::fabs(r.back().y - start.y) <= 0.001f))
        r.push_back(start);
      break;
    }
    if (code == 1) break;
  }
  CleanUp(r);
  *result = r;
  // The exact comparison works because the start point carries the constant itself, not a computed
  // value.
  return !result->empty() && (*result)[0].x == kFar ? 0 : -1;
}
