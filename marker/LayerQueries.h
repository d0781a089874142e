// CLayerQueries: what a marker layer answers about its pieces, without changing them:
// selecting and counting them by bed and placed state, the pieces of a style piece or
// of a garment set, the pieces on the fabric band and beside it. A view of the layer,
// made where it is asked: CLayerQueries(layer).CountPiecesOnBed(2).
// The counts take placed pieces only; counts answered in 16 bits are int16_t.
#pragma once
#include <cstdint>

class CMarkerLayer;
class CPlacedPiece;
class CPlacedPieceList;
class CStylePiece;

class CLayerQueries {
 public:
  explicit CLayerQueries(const CMarkerLayer& layer) : m_layer(layer) {}

  // The pieces CPlacedPieceList::Select picks by the criterion; their count.
  int SelectPieces(int criterion, int32_t value, CPlacedPieceList& list, int matching) const;
  int16_t CountPiecesOnBeds() const;
  int16_t CountPiecesOffBeds() const;
  int16_t CountPiecesOnBed(int32_t bed) const;
  int16_t CountPiecesNotOnBed(int32_t bed) const;
  // Pieces on a bed whose box does not meet (0, 0)-(used length, width).
  int16_t CountPiecesOutsideUsedArea() const;
  // The placed pieces linked to the style piece; 0 for none or a null style piece.
  int FindPiecesOfStylePiece(const CStylePiece* stylePiece, CPlacedPieceList& list) const;
  // Of the candidates of `state` (0 placed beside the beds, 1 on a bed, 2 all
  // placed), those linked to the style piece, of that side, whose set has that flag.
  int FindPiecesOfSet(const CStylePiece* stylePiece, int32_t side, int32_t setFlag, CPlacedPieceList& list,
                      int state) const;
  // Placed pieces on a bed: those across the fabric band go to `outside`, those in
  // it to `inside` when `bed` is below 1 or theirs; the sum of both counts.
  int SplitPiecesByWidth(CPlacedPieceList& inside, CPlacedPieceList& outside, int32_t bed) const;
  // The furthest x reach of the other pieces inside the band on `bed`; 0 when the
  // piece is not on that bed.
  float GetBedLengthWithout(const CPlacedPiece* piece, int32_t bed) const;
  // Whether the piece's box meets the fabric band: it is beside it when the lower of
  // its y values is above the width or the higher below 0.
  bool IsInBand(const CPlacedPiece& piece) const;

 private:
  const CMarkerLayer& m_layer;
};
