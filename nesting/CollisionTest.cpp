/*
 * Decides whether an outline can stay where it is and gathers the pieces of a bed that are in
 * trouble. Both tasks go through one pairwise walk, which compares boxes first and runs the exact
 * outline test only where the boxes are not apart, so they share one tolerance. The fabric outline
 * can also be shrunk around a reference point; passed on as the fabric of a mode 0 test, it makes
 * the limits count as fabric edges.
 */
#include "nesting/CollisionTest.h"

#include <cmath>

#include "base/PointInPolygon.h"
#include "marker/LayerParts.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "polygon/FrontierFabric.h"
#include "polygon/Overlap.h"
#include "polygon/OverlapMeasures.h"

namespace nesting {

void GetPiecesOnFabric(const CMarkerLayer& layer, int32_t bed, CPlacedPieceList* out) {
  // The pieces beside the fabric are never obstacles; kept per thread so that a drag
  // refills the same list.
  thread_local CPlacedPieceList beside;
  CLayerQueries(layer).SplitPiecesByWidth(*out, beside, bed);
  // The list outlives the call, so it is emptied to hold no pieces until the next one.
  beside.RemoveAll();
}

// A `bed` below 1 accepts a piece on any bed but 0: a piece on bed 3 passes for 0 and 3, not for
// 2.
bool IsPieceOnFabric(const CMarkerLayer& layer, const CPlacedPiece& piece, int32_t bed) {
  if (!piece.IsPlaced() || piece.GetBedNumber() == 0) return false;
  if (bed >= 1 && piece.GetBedNumber() != bed) return false;
  return CLayerQueries(layer).IsInBand(piece);
}

int16_t TestOverlapWithPieces(int16_t mode, const CPlacedPieceList& pieces, const FPoint* outline, int count,
                              const float box[4], const CPlacedPieceList* exclude, CPlacedPieceList* result) {
  if (pieces.GetCount() == 0) return 0;
  if (mode == 1 && result != nullptr) result->RemoveAll();
  int16_t found = 0;
  for (int i = 0; i < pieces.GetCount(); ++i) {
    CPlacedPiece* piece = pieces.GetAt(i);
    if (piece == nullptr || (exclude != nullptr && exclude->Contains(piece))) continue;
    float pieceBox[4];
    piece->GetBoundingBox(pieceBox);
    if (ClassifyBoxRelation(box, pieceBox) == 2) continue;
    const CPointArray& other = piece->Outline();
    if (TestOverlapBeyondTolerance(outline, count, box, other.GetData(), other.GetSize(), pieceBox,
                                   kPieceOverlapTolerance) == 0)
      continue;
    if (mode == 0) return 1;
    found = 1;
    if (result != nullptr) result->Add(piece);
  }
  return found;
}

int16_t TestPieceCollision(int16_t mode, const CPlacedPieceList& pieces, const FPoint* outline, int count,
                           const float box[4], const FPoint* fabric, int fabricCount,
                           const CPlacedPieceList* exclude, CPlacedPieceList* result) {
  if (mode == 0) {
    // The fabric is tested first, so a piece that is both off the fabric and overlapping reports
    // off the fabric. Testing corners is enough for a convex fabric, where a straight edge between
    // two inside points cannot leave it.
    for (int i = 0; i + 1 < count; ++i)
      if (PointInOutline(outline[i], fabric, fabricCount) == kPolygonOutside) return kCollisionOffFabric;
    return TestOverlapWithPieces(0, pieces, outline, count, box, exclude, nullptr) ? kCollisionOverlap
                                                                                   : kCollisionFree;
  }
  return TestOverlapWithPieces(1, pieces, outline, count, box, exclude, result) ? kCollisionOverlap
                                                                                : kCollisionFree;
}

int CollectOverlappingPieces(const CMarkerLayer& layer, int32_t bed, const CPlacedPieceList& given,
                             CPlacedPieceList* result) {
  if (given.GetCount() == 0) return 0;
  result->RemoveAll();
  CPlacedPieceList work, onFabric, partners, self;
  work.Copy(given);
  GetPiecesOnFabric(layer, bed, &onFabric);
  FPoint fabric[5];
  int16_t fabricCount = 0;
  layer.Beds().GetFabricOutline(fabric, &fabricCount);
  while (work.GetCount() > 0) {
    CPlacedPiece* piece = work.GetAt(0);
    if (piece == nullptr) {
      work.RemoveAt(0);
      continue;
    }
    const CPointArray& outline = piece->Outline();
    int16_t code = kOverlapNone;
    TestOutlineOverlap(outline.GetData(), outline.GetSize(), fabric, fabricCount, &code);
    // A piece not wholly inside the fabric is reported at once, without a search for partners.
    if (code == kOverlapFirstInSecond) {
      float box[4];
      piece->GetBoundingBox(box);
      // The piece is usually in the on-fabric list too and would otherwise be found overlapping
      // itself.
      self.RemoveAll();
      self.Add(piece);
      if (TestOverlapWithPieces(1, onFabric, outline.GetData(), outline.GetSize(), box, &self, &partners)) {
        result->Add(piece);
        result->AddAll(partners);
        // Partners are already reported, so they get no turn of their own: if A overlaps B, A's
        // turn reports both.
        work.RemoveList(partners);
      }
    } else {
      result->Add(piece);
    }
    work.Remove(piece);
  }
  return result->GetCount();
}

void NarrowFabricOutline(CMarkerLayer& layer, const float horizontal[3], float vertical, int32_t bed,
                         const FPoint& reference, FPoint fabric[5]) {
  CLengthMarkList& marks = layer.GetLengthMarks();
  if (horizontal[0] < 0 && horizontal[1] < 0 && horizontal[2] < 0 && vertical < 0 && marks.GetCount() == 0)
    return;
  const bool skewed = layer.GetFabricShape() == 1;
  float s = 0;
  float refX = reference.x;
  if (skewed) {
    s = layer.Beds().GetSkewOffset();
    // Follows the slant down to y 0, so that x positions can be compared. At 45 degrees, a
    // reference of (100, 20) gives 80.
    refX = reference.x - reference.y / std::tan(layer.GetSkewAngle() * 0.017453292f);
  }
  float start = -1, end = -1;
  // A limit exactly at the reference counts as the end, as with the marks below. With refX 250, a
  // limit at 300 and marks at 100, 200 and 400, the start becomes 200 and the end stays 300.
  if (vertical > 0) (refX <= vertical ? end : start) = vertical;
  for (int k = 1; k <= marks.GetCount(); ++k) {
    const CLengthMark* mark = marks.GetAt(k);
    if (mark == nullptr || mark->m_kind != bed) continue;
    const float x = mark->m_position;
    if (x >= refX) {
      if (end < 0 || x < end) end = x;
    } else if (start < 0 || x > start) {
      start = x;
    }
  }
  if (start > 0) {
    if (!skewed) {
      // Corners 1 and 2 form the start edge. On skewed fabric the corner with the smaller x sits
      // on the limit and the other lies off by the skew: for start 200, an offset of 10 gives 200
      // and 210, and -10 gives 210 and 200.
      fabric[1].x = fabric[2].x = start;
    } else if (s <= 0) {
      fabric[1].x = start - s;
      fabric[2].x = start;
    } else {
      fabric[1].x = start;
      fabric[2].x = start + s;
    }
  }
  if (end > 0) {
    if (!skewed) {
      // Point 4 closes the outline on point 0, so the two must move together.
      fabric[0].x = fabric[3].x = fabric[4].x = end;
    } else if (s <= 0) {
      fabric[0].x = fabric[4].x = end - s;
      fabric[3].x = end;
    } else {
      fabric[0].x = fabric[4].x = end;
      fabric[3].x = end + s;
    }
  }
  for (int i = 0; i < 3; ++i) {
    const float h = horizontal[i];
    if (h < 0) continue;
    if (h > reference.y && h < fabric[2].y) {
      fabric[2].y = fabric[3].y = h;
    } else if (h < reference.y && h > fabric[0].y) {
      fabric[0].y = fabric[1].y = fabric[4].y = h;
    }
  }
}

}  // namespace nesting
