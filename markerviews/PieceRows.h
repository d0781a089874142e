// The size rows and copy slots the part table and the waiting view share. A size row is
// a size-count record holding one set kind: a normal row keeps the normal set count
// (reversed count 0), a reversed row the reversed count (normal count 0). A style
// piece counts its copies per layer in four slots: 2 x set kind + side - 1 (set kind 0
// normal, 1 reversed; side 1 or 2).
#pragma once
#include <cstdint>

#include "marker/PieceValues.h"

class CStylePiece;

// Each size record as rows: a normal row when its normal count is above 0, then a
// reversed row when its reversed count is above 0 (appended to `rows`).
void AppendSizeRows(const SizeCountRecord& size, CSizeCountArray& rows);
inline bool IsReversedRow(const SizeCountRecord& row) { return row.firstCount == 0; }
// The set kind a row holds: 0 normal, 1 reversed.
inline int RowSetKind(const SizeCountRecord& row) { return IsReversedRow(row) ? 1 : 0; }
// The count of a set kind in a row or size record.
inline int32_t SetKindCount(const SizeCountRecord& row, int setKind) {
  return setKind == 0 ? row.firstCount : row.secondCount;
}
inline int CopySlot(int side, int setKind) { return 2 * setKind + side - 1; }
// Required minus placed copies of the slot in the layer (1-based); 0 without a piece.
int32_t RemainingCopies(const CStylePiece* stylePiece, int32_t layer, int side, int setKind);
