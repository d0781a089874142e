/*
 * Answers questions about a layer's pieces by filtering its piece list into caller-supplied or
 * temporary lists. The lists receive pointers to the layer's own pieces, so a result is useful
 * only while those pieces exist. Simple counts go through Count16, while the band queries build on
 * one another: GetBedLengthWithout uses SplitPiecesByWidth, which uses IsInBand.
 */
#include "marker/LayerQueries.h"

#include <algorithm>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"

int CLayerQueries::SelectPieces(int criterion, int32_t value, CPlacedPieceList& list, int matching) const {
  return m_layer.GetPieces().Select(criterion, value, list, matching);
}

namespace {
// The list exists only to be counted. The cast limits a faithful answer to 32767 pieces.
int16_t Count16(const CMarkerLayer& layer, int criterion, int32_t value, int matching) {
  CPlacedPieceList found;
  return static_cast<int16_t>(layer.GetPieces().Select(criterion, value, found, matching));
}
}  // namespace

int16_t CLayerQueries::CountPiecesOnBeds() const { return Count16(m_layer, CPlacedPiece::kCritOnBed, 1, 1); }
int16_t CLayerQueries::CountPiecesOffBeds() const { return Count16(m_layer, CPlacedPiece::kCritOnBed, 0, 1); }
int16_t CLayerQueries::CountPiecesOnBed(int32_t bed) const { return Count16(m_layer, CPlacedPiece::kCritBed, bed, 1); }
int16_t CLayerQueries::CountPiecesNotOnBed(int32_t bed) const {
  return Count16(m_layer, CPlacedPiece::kCritBed, bed, 0);
}

int16_t CLayerQueries::CountPiecesOutsideUsedArea() const {
  CPlacedPieceList onBeds, outside;
  m_layer.GetPieces().Select(CPlacedPiece::kCritOnBed, 1, onBeds, 1);
  // Corner values in the order x, y, x, y: from the origin to the used length and the layer width.
  const float area[4] = {0, 0, m_layer.Beds().GetUsedLength(), m_layer.GetWidth()};
  return static_cast<int16_t>(onBeds.SelectInRect(area, outside, 0));
}

int CLayerQueries::FindPiecesOfStylePiece(const CStylePiece* stylePiece, CPlacedPieceList& list) const {
  list.RemoveAll();
  CPlacedPieceList placed;
  if (stylePiece == nullptr || m_layer.GetPieces().Select(CPlacedPiece::kCritPlaced, 1, placed, 1) == 0) return 0;
  for (int i = 0; i < placed.GetCount(); ++i)
    if (placed.GetAt(i)->GetStylePiece() == stylePiece) list.Add(placed.GetAt(i));
  return list.GetCount();
}

// The list is emptied before any test, so an early return leaves no old entries. A state other
// than 0, 1 or 2 selects no candidates and gives 0.
int CLayerQueries::FindPiecesOfSet(const CStylePiece* stylePiece, int32_t side, int32_t setFlag,
                                   CPlacedPieceList& list, int state) const {
  list.RemoveAll();
  if (stylePiece == nullptr) return 0;
  const CMarkerFile* owner = m_layer.GetOwner();
  CPlacedPieceList candidates;
  if (state == 0 || state == 1)
    m_layer.GetPieces().Select(CPlacedPiece::kCritOnBed, state, candidates, 1);
  else if (state == 2)
    m_layer.GetPieces().Select(CPlacedPiece::kCritPlaced, 1, candidates, 1);
  for (int i = 0; i < candidates.GetCount(); ++i) {
    CPlacedPiece* p = candidates.GetAt(i);
    if (p->GetStylePiece() != stylePiece || p->GetSide() != side) continue;
    // The set flag is kept by the style, so without an owner, or with an unknown style number, the
    // piece is left out.
    const CMarkerStyle* style = owner ? owner->FindStyle(p->GetStyleNumber()) : nullptr;
    if (style && style->GetSetFlag(p->GetLayerNumber(), p->GetSizeNumber(), p->GetSetNumber()) == setFlag)
      list.Add(p);
  }
  return list.GetCount();
}

// The bed number filters only the inside list. With bed 2, a piece in the band on bed 1 goes to
// neither list, but one beside the band on bed 1 still goes to outside.
int CLayerQueries::SplitPiecesByWidth(CPlacedPieceList& inside, CPlacedPieceList& outside, int32_t bed) const {
  inside.RemoveAll();
  outside.RemoveAll();
  const CPlacedPieceList& pieces = m_layer.GetPieces();
  for (int i = 0; i < pieces.GetCount(); ++i) {
    CPlacedPiece* p = pieces.GetAt(i);
    if (p == nullptr || !p->IsPlaced() || p->GetBedNumber() == 0) continue;
    if (!IsInBand(*p))
      outside.Add(p);
    else if (bed < 1 || p->GetBedNumber() == bed)
      inside.Add(p);
  }
  return inside.GetCount() + outside.GetCount();
}

float CLayerQueries::GetBedLengthWithout(const CPlacedPiece* piece, int32_t bed) const {
  if (piece == nullptr || piece->GetBedNumber() != bed) return 0;
  CPlacedPieceList inside, outside;
  SplitPiecesByWidth(inside, outside, bed);
  float reach = 0;
  for (int i = 0; i < inside.GetCount(); ++i) {
    const CPlacedPiece* p = inside.GetAt(i);
    if (p == piece) continue;
    float box[4];
    p->GetBoundingBox(box);
    // Both x values are compared, so the order of the box corners does not matter. If the others
    // reach 95 and 120 and the given piece 140, the answer is 120.
    reach = std::max({reach, box[0], box[2]});
  }
  return reach;
}

bool CLayerQueries::IsInBand(const CPlacedPiece& piece) const {
  float box[4];
  piece.GetBoundingBox(box);
  const float width = m_layer.GetWidth();
  // Touching an edge counts as in the band: at width 150, a box from y 150 to 180 is in, one from
  // 151 to 180 is beside it.
  return !(std::min(box[1], box[3]) > width || std::max(box[1], box[3]) < 0);
}
