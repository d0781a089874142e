// CPlacedPieceList: an ordered list of placed-piece pointers, not owning them, with
// the selections of the marker model (by criterion, key, rectangle, style-piece id),
// sorting by extent or set, and the walks through the family of parts that cutting
// a piece produces. Every scan is linear in list order and skips null entries.
#pragma once
#include <cstdint>

#include "marker/PieceList.h"

class CPieceKey;
class CPlacedPiece;

class CPlacedPieceList : public CPieceList<CPlacedPiece> {
 public:
  // Sort keys: the three values of CPlacedPiece::GetExtent, and the set number.
  enum SortKey { kSortWidth = 1, kSortHeight = 2, kSortArea = 3, kSortSet = 4 };

  int RemoveAt(int index);  // 1, or 0 out of range
  // Appends as it is (null included), for the bulk selections.
  void Append(CPlacedPiece* piece);
  // Trades entries with another list (the pieces stay where they are in memory).
  void SwapEntries(CPlacedPieceList& other);

  CPlacedPiece* FindBySerialNumber(int32_t serial) const;  // null below 1
  CPlacedPiece* FindPartner(const CPlacedPiece* piece) const;
  CPlacedPiece* FindParent(const CPlacedPiece* piece) const;

  // Each empties the output (unless said otherwise), appends in list order and
  // answers the output's count.
  // Criterion 0 copies the whole list; 1..11 take the pieces whose
  // CPlacedPiece::MatchesCriterion answers 1 (flag set) or 0 (flag clear).
  int Select(int criterion, int32_t value, CPlacedPieceList& out, int matching) const;
  int SelectByKey(const CPieceKey& key, CPlacedPieceList& out) const;
  // rect: x minimum, y minimum, x maximum, y maximum; flag set: boxes that intersect.
  int SelectInRect(const float rect[4], CPlacedPieceList& out, int intersecting) const;
  int SelectByPairMode(CPlacedPieceList& out, int cut) const;
  int SelectCutLeaves(CPlacedPieceList& out) const;
  int SelectByStylePieceId(int32_t id, CPlacedPieceList& out) const;  // id < 1: 0, out untouched
  void FindCutParts(const CPlacedPiece* piece, CPlacedPieceList& out) const;
  int SelectAncestors(const CPlacedPiece* piece, CPlacedPieceList& out, int withoutPartners) const;
  int SelectDescendants(const CPlacedPiece* piece, CPlacedPieceList& out) const;
  int SelectWithDescendants(int32_t stylePieceId, CPlacedPieceList& out) const;
  int SelectPiecesToSave(CPlacedPieceList& out) const;

  // 0; -1 for a key other than 1..4 (order unchanged). Equal keys keep their order.
  int Sort(int key, int descending);
};

// A list that owns its placed pieces (see COwnedPieceList).
using COwnedPlacedPieces = COwnedPieceList<CPlacedPieceList, CPlacedPiece>;
