/*
 * Works out how far a selection can move as a unit and checks the moved outlines for collisions,
 * leaving the placed pieces where they are. PushSelection slides a copy of each outline on its own
 * and merges the moves into one displacement; TestMovedSelection then shifts the outlines by that
 * single displacement and tests them against the bed. The line fit chains two such pushes in
 * opposite directions to find both ends of a stretch. The block slide and the selvedge placement
 * call the single-piece slide directly, with their own fabric outline. The return code must be
 * read before the displacement is used, because a failed push can leave a partial value there.
 */
#include "markertools/GroupSlides.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "nesting/CollisionTest.h"
#include "nesting/SlideToContact.h"
#include "polygon/FrontierFabric.h"

namespace markertools {
namespace {

using nesting::kCollisionFree;
using nesting::DropSmall;
using nesting::kMaxOutlinePoints;
using nesting::PushSign;

FPoint Centre(const float box[4]) { return FPoint{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2}; }

// A piece's outline copied, moved by d, with its box; false when it is empty or longer
// than the placement code takes.
bool MovedOutline(const CPlacedPiece& piece, const FPoint& d, std::vector<FPoint>* out, float box[4]) {
  const CPointArray& outline = piece.Outline();
  const int n = outline.GetSize();
  // Callers treat false differently: PushSelection gives up on the whole selection, while
  // TestMovedSelection and SlideGroupAsBlock pass over that piece.
  if (n < 2 || n > kMaxOutlinePoints) return false;
  out->resize(size_t(n));
  const FPoint* p = outline.GetData();
  for (int i = 0; i < n; ++i) (*out)[size_t(i)] = FPoint{p[i].x + d.x, p[i].y + d.y};
  PointRunBox(out->data(), out->size(), box);
  return true;
}

void PlainFabric(const CMarkerLayer& layer, FPoint fabric[5]) {
  int16_t count = 0;
  BuildFabricOutline(layer.GetWidth(), layer.GetLength(), layer.GetSkewAngle(), fabric, &count);
}

// Combines a piece's move e with the selection's d along one axis of push sign s.
float Combine(float d, float e, int16_t s) {
  // A piece that cannot move along this axis pins the whole selection there, whatever the others
  // could do.
  if (d == 0 || e == 0) return 0;
  // The move nearer zero is kept, so that no piece goes past its own contact: with s = 1, 6 and 4
  // give 4; with s = -1, -6 and -4 give -4. When s is 0 the sign of d picks the comparison.
  if (s == 1) return std::min(d, e);
  if (s == -1) return std::max(d, e);
  return d > 0 ? std::min(d, e) : std::max(d, e);
}

// Moves every piece of the selection by d and tests it in mode 0: the first nonzero
// code, else 0.
int16_t TestMovedSelection(const CMarkerLayer& layer, int32_t bed, const CPlacedPieceList& selection,
                           const FPoint& d, const FPoint* fabric, int fabricCount) {
  CPlacedPieceList onFabric;
  nesting::GetPiecesOnFabric(layer, bed, &onFabric);
  std::vector<FPoint> moved;
  for (int i = 0; i < selection.GetCount(); ++i) {
    const CPlacedPiece* piece = selection.GetAt(i);
    float box[4];
    if (piece == nullptr || !MovedOutline(*piece, d, &moved, box)) continue;
    // The selection is passed as the pieces to leave out, since onFabric still has them at their
    // old positions and a short move would otherwise run into them.
    const int16_t code = nesting::TestPieceCollision(0, onFabric, moved.data(), int(moved.size()), box, fabric,
                                                     fabricCount, &selection, nullptr);
    if (code != kCollisionFree) return code;
  }
  return 0;
}

// The selection's push (each piece shifted by `offset` first): 0 with *d, or 1.
int16_t PushSelection(CViewTransform& view, CMarkerLayer& layer, int32_t bed, int steps,
                      const CPlacedPieceList& selection, const FPoint& offset, const FPoint& start,
                      const FPoint& target, const float horizontal[3], float vertical, bool skip, FPoint* d) {
  const int16_t sx = PushSign(target.x - start.x), sy = PushSign(target.y - start.y);
  *d = FPoint{0, 0};
  std::vector<FPoint> outline;
  for (int i = 0; i < selection.GetCount(); ++i) {
    const CPlacedPiece* piece = selection.GetAt(i);
    if (piece == nullptr) continue;
    float box[4];
    if (!MovedOutline(*piece, offset, &outline, box)) return 1;
    const FPoint before = Centre(box);
    // The outline is built afresh for each piece because NarrowFabricOutline changes it according
    // to that piece's centre; one piece's limits must not carry over to the next.
    FPoint fabric[5];
    PlainFabric(layer, fabric);
    nesting::NarrowFabricOutline(layer, horizontal, vertical, bed, before, fabric);
    if (nesting::SlidePieceToContact(view, layer, bed, steps, outline.data(), int(outline.size()), box, fabric, 5,
                                     start, target, &selection, nullptr, skip) != nesting::kSlideMoved)
      return 1;
    // The slide shifts the copied outline and its box in place, so the change of the box centre is
    // the piece's move. The offset is not part of it, being already in `before`.
    const FPoint after = Centre(box);
    const float ex = DropSmall(after.x - before.x), ey = DropSmall(after.y - before.y);
    // The first move is taken as it is; sent through Combine, the initial zero would hold the
    // result at zero.
    if (i == 0) {
      *d = FPoint{ex, ey};
      continue;
    }
    // Opposite moves cannot be merged: with d->x at 3 and ex at -1 the product is negative and the
    // push fails. A zero move passes here and then brings its axis to zero in Combine.
    if (ex * d->x < 0 || ey * d->y < 0) return 1;
    d->x = Combine(d->x, ex, sx);
    d->y = Combine(d->y, ey, sy);
  }
  return 0;
}

}  // namespace

int16_t SlideGroupToContact(CViewTransform& view, CMarkerLayer& layer, int32_t bed, int steps,
                            const CPlacedPieceList& selection, const FPoint& start, const FPoint& target,
                            FPoint* displacement, const float horizontal[3], float vertical, bool skip) {
  if (PushSelection(view, layer, bed, steps, selection, FPoint{0, 0}, start, target, horizontal, vertical, skip,
                    displacement) != 0)
    return 1;
  if (skip) return 0;
  // The final test takes the full fabric without the limit lines, which only bound the slides. Its
  // code goes back unchanged, so the caller can tell the kinds of collision apart.
  FPoint fabric[5];
  PlainFabric(layer, fabric);
  return TestMovedSelection(layer, bed, selection, *displacement, fabric, 5);
}

int16_t SlideOffsetGroupToContact(CViewTransform& view, CMarkerLayer& layer, int32_t bed,
                                  const CPlacedPieceList& selection, const FPoint& offset, const FPoint& start,
                                  const FPoint& target, FPoint* displacement, const float horizontal[3],
                                  float vertical) {
  if (PushSelection(view, layer, bed, 1, selection, offset, start, target, horizontal, vertical, false,
                    displacement) != 0)
    return 1;
  FPoint fabric[5];
  PlainFabric(layer, fabric);
  // The layer's pieces still lie at their old positions, so the test needs shift and push
  // together. *displacement holds the push alone, and a caller must add the offset itself.
  const FPoint total{offset.x + displacement->x, offset.y + displacement->y};
  return TestMovedSelection(layer, bed, selection, total, fabric, 5) != 0 ? 1 : 0;
}

int16_t FitGroupAlongLine(CViewTransform& view, CMarkerLayer& layer, int32_t bed, const CPlacedPieceList& selection,
                          const FPoint& p, const FPoint& a, const FPoint& b, FPoint* displacement,
                          const float horizontal[3], float vertical) {
  // This shift carries the grab point p onto a, so from here on the selection's position can be
  // followed as that one point on the line.
  const FPoint o{a.x - p.x, a.y - p.y};
  FPoint d1{}, d2{};
  bool second = false;
  // The first push runs from a to b; the second starts where it ended and runs back, giving the
  // other end of the stretch. If the first push fails, a and b swap roles.
  if (SlideOffsetGroupToContact(view, layer, bed, selection, o, a, b, &d1, horizontal, vertical) == 0) {
    second = SlideOffsetGroupToContact(view, layer, bed, selection, FPoint{o.x + d1.x, o.y + d1.y}, b, a, &d2,
                                       horizontal, vertical) == 0;
  } else {
    if (SlideOffsetGroupToContact(view, layer, bed, selection, o, b, a, &d1, horizontal, vertical) != 0) return 1;
    second = SlideOffsetGroupToContact(view, layer, bed, selection, FPoint{o.x + d1.x, o.y + d1.y}, a, b, &d2,
                                       horizontal, vertical) == 0;
  }
  // The grab point after the first successful push. When the way back fails, this end alone is the
  // answer.
  const FPoint e1{a.x + d1.x, a.y + d1.y};
  *displacement = FPoint{e1.x - p.x, e1.y - p.y};
  if (!second) return 0;
  const FPoint e2{e1.x + d2.x, e1.y + d2.y};
  // So short a stretch counts as a single point, which also keeps the division below away from a
  // zero length.
  if (std::fabs(e2.x - e1.x) <= 0.01f && std::fabs(e2.y - e1.y) <= 0.01f) return 0;
  const float ux = e2.x - e1.x, uy = e2.y - e1.y;
  // t is the foot of p on the stretch, 0 at e1 and 1 at e2; beyond either end the nearer end is
  // used. With e1 (10, 0), e2 (30, 0) and p (15, 4), t is 5 * 20 / 400 = 0.25, the foot is (15, 0)
  // and the displacement (0, -4).
  const float t = ((p.x - e1.x) * ux + (p.y - e1.y) * uy) / (ux * ux + uy * uy);
  if (t >= 1) {
    *displacement = FPoint{e2.x - p.x, e2.y - p.y};
  } else if (t > 0) {
    *displacement = FPoint{e1.x + t * ux - p.x, e1.y + t * uy - p.y};
  }
  return 0;
}

int16_t SlideGroupAsBlock(CViewTransform& view, CMarkerLayer& layer, int32_t bed, const CPlacedPieceList& selection,
                          const FPoint& start, const FPoint& target, FPoint* displacement) {
  FPoint fabric[5];
  int16_t fabricCount = 0;
  layer.Beds().GetFabricOutline(fabric, &fabricCount);
  *displacement = FPoint{0, 0};
  std::vector<FPoint> outline;
  for (int i = 0; i < selection.GetCount(); ++i) {
    const CPlacedPiece* piece = selection.GetAt(i);
    float box[4];
    if (piece == nullptr || !MovedOutline(*piece, FPoint{0, 0}, &outline, box)) continue;
    const FPoint before = Centre(box);
    if (nesting::SlidePieceToContact(view, layer, bed, 1, outline.data(), int(outline.size()), box, fabric,
                                     fabricCount, start, target, &selection, nullptr, false) != nesting::kSlideMoved)
      continue;
    const FPoint after = Centre(box);
    const FPoint e{after.x - before.x, after.y - before.y};
    if (i == 0) {
      *displacement = e;
    } else {
      // Moves towards the fabric start are negative, so the maximum is the shortest one: -12 and
      // -5 give -5. This holds only for pushes towards smaller coordinates, so start and target
      // must be chosen that way.
      displacement->x = std::max(displacement->x, e.x);
      displacement->y = std::max(displacement->y, e.y);
    }
  }
  return TestMovedSelection(layer, bed, selection, *displacement, fabric, fabricCount);
}

int16_t PlacePieceOnSelvedge(CViewTransform& view, int16_t type, CMarkerLayer& layer, int32_t bed,
                             CPlacedPiece* piece, FPoint* displacement) {
  *displacement = FPoint{0, 0};
  if (piece == nullptr) return 1;
  CPlacedPieceList self;
  self.Add(piece);
  float box[4];
  piece->GetBoundingBox(box);
  const float w = box[2] - box[0], h = box[3] - box[1];
  const FPoint c = Centre(box);
  const float width = layer.GetWidth();
  const float used = layer.Beds().GetBedLength(bed);
  const float y = type == kUpperSelvedge ? width : 0;
  // The fabric reaches half a piece height beyond the chosen selvedge.
  FPoint fabric[5];
  int16_t count = 0;
  // With no skew, a width of 150 and a piece 20 high, the outline spans y 0 to 160 for the upper
  // selvedge and, after the shift below, -10 to 150 for the lower one. A piece centred on the
  // selvedge then just fits inside.
  BuildFabricOutline(width + h / 2, 10000, layer.GetSkewAngle(), fabric, &count);
  if (type != kUpperSelvedge)
    for (FPoint& p : fabric) p.y -= h / 2;
  std::vector<FPoint> outline;
  float moved[4];
  if (!MovedOutline(*piece, FPoint{0, y - c.y}, &outline, moved)) return 1;
  // Both points share the selvedge's y, and the target lies 10 further back, so the push runs
  // along the selvedge towards smaller x.
  const FPoint start{w + used, y}, target{w + used - 10, y};
  if (nesting::SlidePieceToContact(view, layer, bed, 1, outline.data(), int(outline.size()), moved, fabric, count,
                                   start, target, &self, nullptr, false) != nesting::kSlideMoved)
    return 1;
  // Measured from the piece's original centre, so the displacement includes the jump onto the
  // selvedge as well as the slide.
  const FPoint after = Centre(moved);
  *displacement = FPoint{after.x - c.x, after.y - c.y};
  CPlacedPieceList onFabric;
  nesting::GetPiecesOnFabric(layer, bed, &onFabric);
  return nesting::TestPieceCollision(0, onFabric, outline.data(), int(outline.size()), moved, fabric, count, &self,
                                     nullptr) != kCollisionFree
             ? 1
             : 0;
}

}  // namespace markertools
