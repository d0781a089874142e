/*
 * Slides a piece past the corners of an outline and collects one point trace per corner that
 * yields one. TraceNoFitOutline hands each corner and its two neighbours to TraceVertexNoFit,
 * which shifts copies of the piece to these points and finds the vertices touching the edges. A
 * single touching vertex gives a straight two-point trace; otherwise the segments swept by the
 * vertices between the two go to WalkSegments, which follows them to the target. The piece is used
 * as given; no negation happens here.
 */
#include "polygon/OverlapNoFit.h"

#include <cmath>

#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "polygon/Overlap.h"

namespace {

constexpr float kReach = 0.01f;       // target reached, touching limit
constexpr int kMostExtensions = 800;  // collinear extensions of one walk

float Distance(const FPoint& p, const FPoint& q) {
  float d = 0;
  CalcDistance(p, q, &d);
  return d;
}

bool Reached(const FPoint& p, const FPoint& target) {
  return std::fabs(p.x - target.x) <= kReach && std::fabs(p.y - target.y) <= kReach;
}

float Angle(const FPoint& from, const FPoint& to) {
  float a = 0;
  CalcSegmentAngleDeg(from, to, &a);
  return a;
}

// The counter-clockwise turn from direction X to `from` to direction X to `to`.
float TurnAt(const FPoint& x, const FPoint& from, const FPoint& to) {
  // Angles of 350 for `from` and 10 for `to` give -340, which wraps to a turn of 20.
  float g = Angle(x, to) - Angle(x, from);
  if (g < 0) g += 360.0f;
  return g;
}

std::vector<FPoint> Placed(const FPoint* piece, int count, int reference, const FPoint& at) {
  std::vector<FPoint> copy(static_cast<size_t>(count));
  const float dx = at.x - piece[reference].x, dy = at.y - piece[reference].y;
  for (int k = 0; k < count; ++k) copy[k] = {piece[k].x + dx, piece[k].y + dy};
  return copy;
}

// The vertex of the placed piece that touches the edge from `from` to `to`: on or
// right of it (at most 0.01 left), the rightmost, and of nearly equally right ones
// the one whose foot comes first along the edge. -1 when none.
int TouchingVertex(const std::vector<FPoint>& placed, const FPoint& from, const FPoint& to) {
  LineEquation edge;
  if (CalcLineEquation(from, to, &edge) != 0) return -1;
  const float length = Distance(from, to);
  int chosen = -1;
  float bestSide = 0, bestPlace = 0;
  for (int o = 0; o + 1 < static_cast<int>(placed.size()); ++o) {
    float s = 0;
    SignedDistanceToLine(placed[o], edge, &s);
    if (!(s <= kReach)) continue;
    FPoint foot;
    ProjectPointOnLine(placed[o], edge, &foot);
    float place = Distance(foot, from);
    if (Distance(foot, to) > length) place = -place;
    // A vertex must lie more than 0.001 further right to win outright: after a side of -5.0, one
    // at -5.01 wins wherever its foot is, one at -5.0004 only with an earlier foot.
    if (chosen < 0 || s < bestSide - 0.001f) {
      chosen = o;
      bestSide = s;
      bestPlace = place;
    } else if (std::fabs(s - bestSide) <= 0.001f && place < bestPlace) {
      chosen = o;
      bestSide = s;
      bestPlace = place;
    }
  }
  return chosen;
}

struct Segment {
  FPoint p, q;
};

// The boundary walk through the segments from `start` towards `target`: at every
// step the nearest meeting point on the current segment, leaving along the smallest
// counter-clockwise turn.
int16_t WalkSegments(const std::vector<Segment>& set, const FPoint& start, const FPoint& second,
                     const FPoint& target, std::vector<FPoint>* walk) {
  // The last walk point equals s1 at the start of each step; extensions and new steps must change
  // both together.
  walk->assign({start, second});
  FPoint s0 = start, s1 = second;
  const size_t mostSteps = set.size() * 4;  // twice the points of the set
  int extensions = 0;
  for (size_t step = 0; step <= mostSteps; ++step) {
    float bestDistance = 99999.0f, bestTurn = 360.0f;
    FPoint bestMeet{}, bestEnd{};
    bool found = false;
    for (size_t n = 0; n < set.size(); ++n) {
      const FPoint& p = set[n].p;
      const FPoint& q = set[n].q;
      FPoint contact;
      const int16_t code = ClassifySegmentPair(s0, s1, p, q, &contact);
      // These codes mean that s1 lies on or at an end of a collinear segment that runs on beyond
      // it. From (0,0) to (4,0), a segment (3,0) to (9,0) gives 18 and moves s1 to (9,0).
      if ((code >= 16 && code <= 19) || (code >= 27 && code <= 30)) {
        s1 = code <= 19 ? q : p;
        walk->back() = s1;
        if (Reached(s1, target)) return 0;
        // Counted over the whole walk, not per step, because each extension restarts the scan and
        // the step limit does not bound those restarts.
        if (++extensions > kMostExtensions) return -1;
        n = static_cast<size_t>(-1);  // scan again along the longer segment
        bestDistance = 99999.0f;
        bestTurn = 360.0f;
        found = false;
        continue;
      }
      // Codes 1 to 3 touch at s0, where the walk has just come from; the collinear codes left over
      // do not lengthen the segment.
      if (code < 0 || code == 1 || code == 2 || code == 3 || code > 8) continue;
      FPoint meet;
      if (code <= 6 && code >= 4) {
        meet = s1;
      } else if (code == 7) {
        meet = p;
      } else if (code == 8) {
        meet = q;
      } else if (IntersectSegments(s0, s1, p, q, &meet) != 0) {
        return -2;
      }
      const float d = Distance(meet, s0);
      if (!(d <= bestDistance + kReach)) continue;
      const float gp = TurnAt(meet, s0, p), gq = TurnAt(meet, s0, q);
      float turn;
      FPoint end;
      // The segment's q sits at the meeting point, so p is the only way on; for codes 4 and 7 it
      // is the reverse.
      if (code == 6 || code == 8) {
        // A turn above 180 leaves to the left of travel: heading east, a branch going north turns
        // 270 and is passed by. Code 6 has no such limit, since the current segment ends there.
        if (code == 8 && gp > 180.0f) continue;
        turn = gp;
        end = p;
      } else if (code == 4 || code == 7) {
        if (code == 7 && gq > 180.0f) continue;
        turn = gq;
        end = q;
      } else {
        turn = gp < gq ? gp : gq;
        end = gp < gq ? p : q;
      }
      if (std::fabs(d - bestDistance) >= 0.001f || turn <= bestTurn + kReach) {
        bestDistance = d;
        bestTurn = turn;
        bestMeet = meet;
        bestEnd = end;
        found = true;
      }
    }
    // Later ends are tested where they are set; this catches an opening segment that already ends
    // at the target.
    if (Reached(walk->back(), target)) return 0;
    if (!found) return -1;
    walk->back() = bestMeet;
    walk->push_back(bestEnd);
    s0 = bestMeet;
    s1 = bestEnd;
    if (Reached(bestEnd, target)) return 0;
  }
  // A failed walk leaves its partial points in the list, so the result code must be checked before
  // using them.
  return -1;
}

}  // namespace

int16_t TraceVertexNoFit(FPoint prev, FPoint cur, FPoint next, const FPoint* negatedPiece,
                         int pieceCount, int reference, std::vector<FPoint>* trace) {
  trace->clear();
  // Guards the indexing in Placed; an empty piece fails too, since reference 0 exceeds -1.
  if (negatedPiece == nullptr || reference < 0 || reference > pieceCount - 1) return -1;
  const float a1 = Angle(cur, prev), a2 = Angle(cur, next);
  if (a1 == a2 || std::isnan(a1) || std::isnan(a2)) return -1;
  // For (0,0), (1,0), (1,1) the angles are 180 and 90, so the turn is 360 - 180 + 90 = 270.
  const float turn = a1 < a2 ? a2 - a1 : 360.0f - a1 + a2;

  const std::vector<FPoint> atPrev = Placed(negatedPiece, pieceCount, reference, prev);
  const std::vector<FPoint> atCur = Placed(negatedPiece, pieceCount, reference, cur);
  // Moving the piece from prev to cur runs along this edge and leaves every side distance
  // unchanged, so b1 holds for atCur as well.
  const int b1 = TouchingVertex(atPrev, prev, cur);
  if (b1 < 0) return -1;
  if (turn < 180.0f) {
    trace->assign({atPrev[b1], atCur[b1]});
    return 0;
  }
  if (!(turn > 180.0f)) return -1;

  const int b2 = TouchingVertex(atCur, cur, next);
  if (b2 < 0) return -1;
  const int last = pieceCount - 1;
  if (b2 == b1 || (b1 == 0 && b2 == last) || (b1 == last && b2 == 0)) {
    trace->assign({atCur[b1], atPrev[b1]});
    return 0;
  }

  // The piece turns about the vertex from b1 to b2, past the closing point.
  std::vector<int> arc;
  // With 5 points, b1 = 3 and b2 = 1 give the arc 3, 0, 1; the closing point is left out as it
  // repeats point 0.
  for (int k = b1;; k = k + 1 >= last ? 0 : k + 1) {
    arc.push_back(k);
    if (k == b2 || static_cast<int>(arc.size()) > pieceCount) break;
  }
  const std::vector<FPoint> atNext = Placed(negatedPiece, pieceCount, reference, next);
  std::vector<Segment> set;
  for (const std::vector<FPoint>* copy : {&atPrev, &atCur, &atNext})
    for (size_t m = 0; m + 1 < arc.size(); ++m) set.push_back({(*copy)[arc[m]], (*copy)[arc[m + 1]]});
  // These paths link the three copies of the arc. An arc of 3 vertices gives 3 * 2 edges and 2 * 3
  // paths, 12 segments.
  for (int k : arc) {
    set.push_back({atPrev[k], atCur[k]});
    set.push_back({atCur[k], atNext[k]});
  }
  return WalkSegments(set, atPrev[arc.front()], atCur[arc.front()], atNext[arc.back()], trace);
}

int TraceNoFitOutline(const FPoint* outline, int count, const FPoint* negatedPiece, int pieceCount,
                      int reference, CObjectSet* traces) {
  if (outline == nullptr || traces == nullptr) return 0;
  std::vector<FPoint> trace;
  for (int i = 0; i + 1 < count; ++i) {
    // The last point repeats the first, so corner 0 of a 5-point outline has point 3 before it.
    const FPoint& prev = outline[i == 0 ? count - 2 : i - 1];
    // A corner without a trace is skipped and the rest go on; the return value stays 0 either way.
    if (TraceVertexNoFit(prev, outline[i], outline[i + 1], negatedPiece, pieceCount, reference,
                         &trace) != 0)
      continue;
    auto* points = new CPointArray;
    points->SetData(static_cast<int>(trace.size()), trace.data());
    traces->AddUnique(points);
  }
  return 0;
}
