/*
 * Splits size records into rows of one set kind and works out how many copies a layer still lacks.
 */
#include "markerviews/PieceRows.h"

#include "marker/StylePiece.h"

void AppendSizeRows(const SizeCountRecord& size, CSizeCountArray& rows) {
  if (size.firstCount > 0) {
    SizeCountRecord normal = size;
    // A record with counts 3 and 2 becomes the rows 3/0 and 0/2.
    normal.secondCount = 0;
    rows.Add(normal);
  }
  if (size.secondCount > 0) {
    SizeCountRecord reversed = size;
    reversed.firstCount = 0;
    rows.Add(reversed);
  }
}

int32_t RemainingCopies(const CStylePiece* stylePiece, int32_t layer, int side, int setKind) {
  // Keeps the slot index within 0 to 3.
  if (stylePiece == nullptr || side < 1 || side > 2 || setKind < 0 || setKind > 1) return 0;
  int32_t required[CStylePiece::kSlots], placed[CStylePiece::kSlots];
  stylePiece->GetLayerQuotas(layer, required);
  stylePiece->GetLayerPlacedCounts(layer, placed);
  const int slot = CopySlot(side, setKind);
  return required[slot] - placed[slot];
}
