/*
 * Finds shifts that bring piece outlines back inside the fabric and clear of other pieces, working
 * on outline points and leaving the placed pieces as they are. For a selection, one shift is first
 * derived from the overhangs alone and tested. If that collides, each piece is searched on a
 * scratch copy by alternating overhang shifts with escape shifts, and the results are merged into
 * one shift that is tested again. The fabric outline has its start side from point 1 to 2 and its
 * end side from point 3 to 0, and the signs of the distances depend on that order.
 */
#include "markertools/BringIntoFabric.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/PointInPolygon.h"
#include "draw/ViewTransform.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "nesting/CollisionTest.h"
#include "nesting/SlideToContact.h"
#include "polygon/ClipPlane.h"
#include "polygon/ClipQueries.h"
#include "polygon/FrontierFabric.h"
#include "polygon/Overlap.h"

namespace markertools {
namespace {

using clip_plane::SignedDistance;
using nesting::kCollisionFree;
using nesting::kMaxOutlinePoints;

// Shifts and travels up to this size count as none, so rounding does not keep the search going.
constexpr float kNonzero = 0.001f;
constexpr int kMostAttempts = 21;
constexpr int kSidewaysAfter = 5;

void Move(FPoint* outline, int count, float dx, float dy) {
  for (int i = 0; i < count; ++i) outline[i] = FPoint{outline[i].x + dx, outline[i].y + dy};
}

// The largest signed distance of the points (the closing one aside) to the line from
// a to b, and the first point reaching it.
float Beyond(const FPoint* outline, int count, const FPoint& a, const FPoint& b, FPoint* at) {
  LineEquation line{};
  CalcLineEquation(a, b, &line);
  float best = -1e30f;
  // The last point of a closed outline repeats the first and is skipped, so 5 points measure 0 to
  // 3. A single point has no closing one and is still measured.
  for (int i = 0; i + 1 < count || (count == 1 && i == 0); ++i) {
    const float d = SignedDistance(outline[i], line);
    if (d > best) {
      best = d;
      *at = outline[i];
    }
  }
  return best;
}

void Set(float m[4], float a, float b, float c, float d) {
  m[0] = a, m[1] = b, m[2] = c, m[3] = d;
}

// The rows of the rectangle table without an overhang beyond the start or end side.
int16_t SelvedgeRows(float ymin, float ymax, const FPoint& p1, const FPoint& p2, float as, float m[4]) {
  if (ymin < p1.y) {
    Set(m, 0, p1.y - ymin, as, p1.y - ymax);
    return 1;
  }
  if (ymax > p2.y) {
    Set(m, 0, p2.y - ymax, as, p2.y - ymax);
    return 1;
  }
  Set(m, 0, 0, 0, 0);
  return 0;
}

// The signed distance of x to the line from q to q + v.
float SideOf(const FPoint& x, const FPoint& q, const FPoint& v) {
  LineEquation line{};
  if (CalcLineEquation(q, FPoint{q.x + v.x, q.y + v.y}, &line) != 0) return 0;
  return SignedDistance(x, line);
}

}  // namespace

int16_t MeasureOutlineOverhang(const FPoint* outline, int count, const FPoint* fabric, int fabricCount,
                               float m[4]) {
  Set(m, 0, 0, 0, 0);
  // A fabric without exactly five points is reported as no overhang, with the zero row already
  // set.
  if (count < 1 || fabricCount != 5) return 0;
  // p1 and p2 are the lower and upper start corners, p3 and p4 the upper and lower end corners.
  // The two sides run in opposite directions, so a positive distance means outside for both of
  // them.
  const FPoint p1 = fabric[1], p2 = fabric[2], p3 = fabric[3], p4 = fabric[0];
  FPoint s{}, e{};
  const float as = Beyond(outline, count, p1, p2, &s);
  const float ae = Beyond(outline, count, p3, p4, &e);
  float box[4];
  PointRunBox(outline, size_t(count), box);
  const float xmin = box[0], ymin = box[1], xmax = box[2], ymax = box[3];
  const bool within = ymin >= p1.y && ymax <= p2.y;

  // Upright sides: the box alone gives the shift. With p1 at (0, 0), xmin = -4 and ymin = -2 the
  // first shift is (4, 2). An outline beyond both sides is moved in from the start side.
  if (p1.x == p2.x) {
    if (as > 0) {
      if (within)
        Set(m, p1.x - xmin, 0, as, p1.y - ymin);
      else if (ymin < p1.y)
        Set(m, p1.x - xmin, p1.y - ymin, as, p1.y - ymin);
      else
        Set(m, p2.x - xmin, p2.y - ymax, as, p2.y - ymax);
      return 1;
    }
    if (ae > 0) {
      if (within)
        Set(m, p3.x - xmax, 0, as, p3.y - ymax);
      else if (ymin < p1.y)
        Set(m, p4.x - xmax, p4.y - ymin, as, p4.y - ymin);
      else
        Set(m, p3.x - xmax, p3.y - ymax, as, p3.y - ymax);
      return 1;
    }
    return SelvedgeRows(ymin, ymax, p1, p2, as, m);
  }

  // A parallelogram: the sides' slope, and the images of a point lowered and raised
  // along a side to the selvedges' heights less its own distances from the box's
  // bottom (a) and top (b).
  const float mslope = std::fabs((p2.y - p1.y) / (p2.x - p1.x));
  const float theta = std::atan(mslope);
  const float sn = std::fabs(std::sin(theta)), cs = std::fabs(std::cos(theta));
  const bool forward = p2.x > p1.x;
  const float sign = forward ? 1.0f : -1.0f;
  const auto lowered = [&](const FPoint& x, const FPoint& corner) {
    const float a = x.y - ymin;
    return FPoint{corner.x + sign * a / mslope, corner.y + a};
  };
  const auto raised = [&](const FPoint& x, const FPoint& corner) {
    const float b = ymax - x.y;
    return FPoint{corner.x - sign * b / mslope, corner.y - b};
  };
  if (as <= 0 && ae <= 0) {
    if (forward) {
      // The outline may be inside both side lines and still hang below the corner. With p1 at (0,
      // 0) and slope 2, a lowest point at (-1, -4) is inside the line, but a plain lift by 4 would
      // put it at (-1, 0), outside. The shift (1, 4) to the image on the side avoids that.
      if (p1.x + (s.y - ymin) / mslope > s.x) {
        const FPoint q = lowered(s, p1);
        Set(m, q.x - s.x, q.y - s.y, as, p1.y - ymax);
        return 1;
      }
      // The same test at the opposite corner, for an outline above the upper selvedge near the end
      // side.
      if (p3.x - (ymax - e.y) / mslope < e.x) {
        const FPoint q = raised(e, p3);
        Set(m, q.x - e.x, q.y - e.y, as, p3.y - ymax);
        return 1;
      }
    } else {
      // With sides leaning the other way the sharp corners are the upper start and the lower end,
      // so raised and lowered change places.
      if (p2.x + (ymax - s.y) / mslope > s.x) {
        const FPoint q = raised(s, p2);
        Set(m, q.x - s.x, q.y - s.y, as, p1.y - ymax);
        return 1;
      }
      if (p4.x - (e.y - ymin) / mslope < e.x) {
        const FPoint q = lowered(e, p4);
        Set(m, q.x - e.x, q.y - e.y, as, p3.y - ymax);
        return 1;
      }
    }
    return SelvedgeRows(ymin, ymax, p1, p2, as, m);
  }

  // The start side goes first when both are overhung. From here x is the point farthest outside:
  // moving it to ql puts the box's bottom on the lower selvedge, moving it to qh puts the box's
  // top on the upper one.
  const bool start = as > 0;
  const FPoint x = start ? s : e;
  const FPoint ql = start ? lowered(x, p1) : lowered(x, p4);
  const FPoint qh = start ? raised(x, p2) : raised(x, p3);
  // The perpendiculars to the side through the two images.
  FPoint v{};
  if (forward)
    v = start ? FPoint{-10, 10 / mslope} : FPoint{10, -10 / mslope};
  else
    v = start ? FPoint{-10, -10 / mslope} : FPoint{10, 10 / mslope};
  // Tells where x lies relative to the two perpendiculars. Between them a straight push at right
  // angles to the side is enough; outside them the shift goes to an image so that the box also
  // meets a selvedge.
  const float sl = SideOf(x, ql, v), sh = SideOf(x, qh, v);
  if (start && forward) {
    if (sl >= 0)
      Set(m, ql.x - x.x, ql.y - x.y, as, p1.y - ymax);
    else if (sh >= 0)
      Set(m, as * sn, -as * cs, as * sn, ymax - p2.y);
    else if (x.x <= qh.x)
      Set(m, qh.x - x.x, qh.y - x.y, as, p2.y - ymax);
    else
      Set(m, 0, p2.y - ymax, 0, p2.y - ymax);
  } else if (forward) {
    if (sh >= 0)
      Set(m, qh.x - x.x, qh.y - x.y, as, p3.y - ymax);
    else if (sl >= 0)
      Set(m, -ae * sn, ae * cs, -ae * sn, p4.y - ymin);
    else if (x.x < ql.x)
      Set(m, 0, p4.y - ymin, 0, p4.y - ymin);
    else
      Set(m, ql.x - x.x, ql.y - x.y, as, p4.y - ymin);
  } else if (start) {
    // Sides leaning back are the forward case mirrored in height: the two images swap roles and
    // the comparisons change direction.
    if (sh <= 0)
      Set(m, qh.x - x.x, qh.y - x.y, as, p1.y - ymax);
    else if (sl <= 0)
      Set(m, as * sn, as * cs, as * sn, ymax - p2.y);
    else if (x.x <= ql.x)
      Set(m, ql.x - x.x, ql.y - x.y, as, p1.y - ymin);
    else
      Set(m, 0, p1.y - ymin, 0, p1.y - ymin);
  } else {
    if (sl < 0)
      Set(m, ql.x - x.x, ql.y - x.y, as, p3.y - ymax);
    else if (sh < 0)
      Set(m, -ae * sn, -ae * cs, -ae * sn, p4.y - ymin);
    else if (x.x < qh.x)
      Set(m, 0, p3.y - ymax, 0, p3.y - ymax);
    else
      Set(m, qh.x - x.x, qh.y - x.y, ae, p3.y - ymin);
  }
  return 1;
}

void CollectEscapeDistances(CViewTransform& /*view*/, const CPlacedPieceList& pieces, const FPoint* outline,
                            int count, const CPlacedPieceList* exclude, float escape[4]) {
  float box[4];
  PointRunBox(outline, size_t(count), box);
  const float w = box[2] - box[0], h = box[3] - box[1];
  for (int i = 0; i < pieces.GetCount(); ++i) {
    const CPlacedPiece* piece = pieces.GetAt(i);
    if (piece == nullptr || (exclude != nullptr && exclude->Contains(piece))) continue;
    float pieceBox[4];
    piece->GetBoundingBox(pieceBox);
    // The box test comes before the outline tests, which cost far more.
    if (ClassifyBoxRelation(box, pieceBox) == 2) continue;
    const CPointArray& other = piece->Outline();
    const FPoint centre{(pieceBox[0] + pieceBox[2]) / 2, (pieceBox[1] + pieceBox[3]) / 2};
    FPoint nearest = outline[0];
    FindNearestPoint(centre, outline, int16_t(count), &nearest);
    int16_t code = kOverlapNone;
    // Three signs of an overlap: the point nearest to the other piece's centre lies inside it, the
    // outline test returns nonzero, or it sets a code. The first one also catches an outline that
    // lies wholly inside the other without crossing its edges.
    const bool overlaps = PointInOutline(nearest, other.GetData(), other.GetSize()) == kPolygonInside ||
                          TestOutlineOverlap(outline, count, other.GetData(), other.GetSize(), &code) != 0 ||
                          code != kOverlapNone;
    if (!overlaps) continue;
    // Relies on the direction constants running from 1 in the order up, down, right, left, which
    // is also the order of escape.
    for (int16_t direction = kMoveUp; direction <= kMoveLeft; ++direction) {
      float depth = 0;
      MeasureOverlapDepth(direction, int16_t(count), outline, int16_t(other.GetSize()), other.GetData(), &depth);
      // An outline 30 wide and 12 high drops an upward depth of 15 but keeps a depth of 15 to the
      // right. A dropped depth offers no way out in that direction.
      const float limit = direction <= kMoveDown ? h : w;
      if (depth > limit) depth = 0;
      escape[direction - 1] = std::max(escape[direction - 1], depth);
    }
  }
}

namespace {

// The free travel of the outline from its box centre towards `target` before it meets
// the fabric's far side (no piece is an obstacle).
float FreeTravel(CViewTransform& view, const FPoint* outline, int count, const FPoint* fabric, int fabricCount,
                 const FPoint& from, const FPoint& target, LineEquation* line) {
  // Each failure in this function gives 0, which the caller takes as no way to go.
  if (CalcLineEquation(from, target, line) != 0) return 0;
  std::vector<FPoint> chain(static_cast<size_t>(count));
  float hi = 0, lo = 0;
  const int n = nesting::GetLeadingChain(1, *line, outline, count, chain.data(), &hi, &lo);
  if (n == 0) return 0;
  float fabricBox[4], bandBox[4];
  PointRunBox(fabric, size_t(fabricCount), fabricBox);
  FPoint band[4];
  nesting::BuildTravelBand(view, chain[0], chain[size_t(n - 1)], *line, fabricBox, band, bandBox);
  float travel = 0;
  FPoint edge[2];
  bool found = false;
  if (nesting::DistanceToFabricEdge(chain.data(), n, fabric, fabricCount, from, target, &travel, edge, &found) != 0)
    return 0;
  return travel;
}

}  // namespace

// Works on the caller's outline in place: it stays where the last attempt left it, even when the
// search gives up. A point count out of range returns 1 before outline or box is touched. The
// other pieces are read once, as none of them moves during the search.
int16_t ResolvePieceOverlap(CViewTransform& view, CMarkerLayer& layer, int32_t bed, FPoint* outline, int count,
                            float box[4], const FPoint* fabric, int fabricCount, const CPlacedPieceList* exclude) {
  if (count < 2 || count > kMaxOutlinePoints) return 1;
  CPlacedPieceList onFabric;
  nesting::GetPiecesOnFabric(layer, bed, &onFabric);
  // Refreshes the box before each test, so outline and box always go into the test together.
  const auto test = [&] {
    PointRunBox(outline, size_t(count), box);
    return nesting::TestPieceCollision(0, onFabric, outline, count, box, fabric, fabricCount, exclude, nullptr);
  };
  int16_t result = 1;
  // Keeps the place reached by the first sideways direction while the second is tried.
  std::vector<FPoint> first(static_cast<size_t>(count));
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    const int16_t code = test();
    if (code == kCollisionFree) {
      result = 0;
      break;
    }
    // The edge is dealt with before the neighbours: only the first candidate shift is applied, and
    // the next attempt tests the new place.
    if (code == nesting::kCollisionOffFabric) {
      float m[4];
      if (MeasureOutlineOverhang(outline, count, fabric, fabricCount, m) != 1) break;
      Move(outline, count, m[0], m[1]);
      continue;
    }
    float esc[4] = {0, 0, 0, 0};  // up, down, right, left
    CollectEscapeDistances(view, onFabric, outline, count, exclude, esc);
    // Takes the shorter of two opposite ways and lets the sign carry the direction: 3 and 5 give
    // 3, 6 and 5 give -5, 0 and 5 give -5.
    const auto pick = [](float plus, float minus) {
      const bool p = plus > kNonzero, n = minus > kNonzero;
      if (p && n) return plus < minus ? plus : -minus;
      return p ? plus : (n ? -minus : 0.0f);
    };
    const float xs = pick(esc[2], esc[3]), ys = pick(esc[0], esc[1]);
    // The outline collides but no direction offers an escape, so another round would repeat this
    // one.
    if (std::fabs(xs) + std::fabs(ys) < kNonzero) break;
    Move(outline, count, xs, ys);
    // The first five attempts use the plain shifts. After that a sideways move follows whenever
    // one of the axes had no shift, which breaks up a to and fro between two neighbours.
    if (attempt + 1 <= kSidewaysAfter || (std::fabs(xs) >= kNonzero && std::fabs(ys) >= kNonzero)) continue;

    // Sideways: along the edge the shifts could not get past.
    PointRunBox(outline, size_t(count), box);
    const float w = box[2] - box[0], h = box[3] - box[1];
    const FPoint centre{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    // The axis without a shift is the one to travel along. For a box 20 by 10 that was just
    // shifted up, the targets lie at (+10, -5) and (-10, -5) from the centre: to either side and
    // half a box back against the shift.
    const float gx = std::fabs(xs) < kNonzero ? w / 2 : 0, gy = std::fabs(ys) < kNonzero ? h / 2 : 0;
    float travels[2] = {0, 0};
    bool freed = false;
    for (int k = 0; k < 2 && !freed; ++k) {
      const float dir = k == 0 ? 1.0f : -1.0f;
      FPoint target{centre.x + dir * gx, centre.y + dir * gy};
      if (std::fabs(xs) >= kNonzero) target.x -= std::copysign(w / 2, xs);
      if (std::fabs(ys) >= kNonzero) target.y -= std::copysign(h / 2, ys);
      LineEquation line{};
      const float travel = FreeTravel(view, outline, count, fabric, fabricCount, centre, target, &line);
      travels[k] = travel;
      if (travel <= kNonzero) continue;
      FPoint reached{};
      // The target gives only the heading; the distance is the free travel.
      MovePointAlongLine(centre, line, travel, &reached);
      const float dx = reached.x - centre.x, dy = reached.y - centre.y;
      Move(outline, count, dx, dy);
      float again[4] = {0, 0, 0, 0};
      CollectEscapeDistances(view, onFabric, outline, count, exclude, again);
      if (again[0] + again[1] + again[2] + again[3] < kNonzero) {
        freed = true;
        break;
      }
      // Remembers the first place and undoes the move, so the second direction starts from the
      // same point.
      if (k == 0) {
        std::copy(outline, outline + count, first.begin());
        Move(outline, count, -dx, -dy);
      }
    }
    // Neither side was clear, and the outline stands where the second try left it. The first place
    // is taken back when the second could not move or travelled farther: travels of 12 and 30
    // restore the first. The copy is filled whenever travels[0] is above the limit.
    if (!freed && travels[0] > kNonzero &&
        (travels[1] <= kNonzero || travels[0] < travels[1]))
      std::copy(first.begin(), first.end(), outline);
  }
  if (result == 0) {
    const int16_t code = test();
    if (code != kCollisionFree) result = code;
  }
  PointRunBox(outline, size_t(count), box);
  return result;
}

int16_t BringGroupIntoFabric(CViewTransform& view, CMarkerLayer& layer, int32_t bed,
                             const CPlacedPieceList& selection, FPoint* displacement, const float horizontal[3],
                             float vertical) {
  CPlacedPieceList onFabric;
  nesting::GetPiecesOnFabric(layer, bed, &onFabric);
  float px = 0, py = 0;
  FPoint fabric[5];
  int16_t count = 0;
  // The limits depend on where a piece lies, so the outline is rebuilt from the layer's measures
  // for each piece before it is narrowed around the piece's box centre.
  const auto narrowFor = [&](const CPlacedPiece& piece) {
    float box[4];
    piece.GetBoundingBox(box);
    BuildFabricOutline(layer.GetWidth(), layer.GetLength(), layer.GetSkewAngle(), fabric, &count);
    nesting::NarrowFabricOutline(layer, horizontal, vertical, bed,
                                 FPoint{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2}, fabric);
  };
  // Keeps the largest magnitude in one direction. When pieces pull opposite ways the later one
  // decides: 4 followed by -2 gives -2. The test afterwards tells whether the result works for
  // all.
  const auto raise = [](float* p, float a, float magnitude) {
    if (a > kNonzero) *p = std::max(*p, magnitude);
    if (a < -kNonzero) *p = std::min(*p, -magnitude);
  };
  for (int i = 0; i < selection.GetCount(); ++i) {
    const CPlacedPiece* piece = selection.GetAt(i);
    if (piece == nullptr) continue;
    narrowFor(*piece);
    float m[4];
    const CPointArray& outline = piece->Outline();
    if (MeasureOutlineOverhang(outline.GetData(), outline.GetSize(), fabric, count, m) != 1) continue;
    // The direction comes from the first candidate, the size from the smaller of the two: 4 and 3
    // give a shift of 3.
    raise(&px, m[0], std::min(std::fabs(m[0]), std::fabs(m[2])));
    raise(&py, m[1], std::min(std::fabs(m[1]), std::fabs(m[3])));
  }
  std::vector<FPoint> moved;
  // Tests the whole selection at the trial shift on scratch copies. The selection is passed as
  // excluded, since its pieces move together and must not collide with their own old places.
  const auto testMoved = [&]() -> int16_t {
    for (int i = 0; i < selection.GetCount(); ++i) {
      const CPlacedPiece* piece = selection.GetAt(i);
      if (piece == nullptr) continue;
      const CPointArray& outline = piece->Outline();
      moved.assign(outline.GetData(), outline.GetData() + outline.GetSize());
      Move(moved.data(), int(moved.size()), px, py);
      float box[4];
      PointRunBox(moved.data(), moved.size(), box);
      const int16_t code = nesting::TestPieceCollision(0, onFabric, moved.data(), int(moved.size()), box, fabric,
                                                       count, &selection, nullptr);
      if (code != kCollisionFree) return code;
    }
    return 0;
  };
  if (testMoved() == 0) {
    *displacement = FPoint{px, py};
    return 0;
  }
  // The overhang shift failed and is dropped; the search starts from the pieces' present places.
  px = py = 0;
  for (int i = 0; i < selection.GetCount(); ++i) {
    const CPlacedPiece* piece = selection.GetAt(i);
    if (piece == nullptr || piece->Outline().GetSize() < 2) continue;
    narrowFor(*piece);
    const CPointArray& outline = piece->Outline();
    moved.assign(outline.GetData(), outline.GetData() + outline.GetSize());
    float box[4];
    PointRunBox(moved.data(), moved.size(), box);
    const FPoint before{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    // The return code is not needed: the shift is read from how far the box centre moved, and an
    // outline that is refused leaves the box alone and adds nothing. The final test decides on the
    // merged shift.
    ResolvePieceOverlap(view, layer, bed, moved.data(), int(moved.size()), box, fabric, count, &selection);
    const float ex = (box[0] + box[2]) / 2 - before.x, ey = (box[1] + box[3]) / 2 - before.y;
    if (ex > kNonzero) px = std::max(px, ex);
    if (ex < -kNonzero) px = std::min(px, ex);
    if (ey > kNonzero) py = std::max(py, ey);
    if (ey < -kNonzero) py = std::min(py, ey);
  }
  *displacement = FPoint{px, py};
  // The displacement is written even when this returns a collision code, so the caller has to look
  // at the code before using it.
  return testMoved();
}

}  // namespace markertools
