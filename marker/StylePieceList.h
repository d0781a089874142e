// CStylePieceList: an ordered list of style-piece pointers, not owning them, through
// which a marker style and the marker document find templates (by piece and size, by
// id), select them by criterion, pick one per piece number and walk the family of
// parts that cutting produces. Key look-ups compare piece and size numbers only.
// Every scan is linear in list order and skips null entries.
#pragma once
#include <cstdint>

#include "marker/PieceList.h"

class CPieceKey;
class CStylePiece;

class CStylePieceList : public CPieceList<CStylePiece> {
 public:
  CStylePiece* FindByKey(const CPieceKey& key) const;
  CStylePiece* FindBySizeAndPiece(int32_t size, int32_t piece) const;
  CStylePiece* FindById(int32_t id) const;  // null below 1
  CStylePiece* FindPartner(const CStylePiece* piece) const;
  CStylePiece* FindParent(const CStylePiece* piece) const;

  // Each empties the output first and answers its count.
  int SelectByKey(const CPieceKey& key, CStylePieceList& out) const;
  int SelectBySizeAndPiece(int32_t size, int32_t piece, CStylePieceList& out) const;
  // Kind filter 1: only uncut style pieces (parent id below 1); 2: only parts (parent
  // id not 0); anything else all. Criterion 0 takes all passing the filter; 1..5 and
  // 9..11 those whose MatchesCriterion answers 1 (matching set) or 0 (clear).
  int Select(int criterion, int32_t value, CStylePieceList& out, int kindFilter, int matching) const;
  int SelectByParent(CStylePieceList& out, int cut) const;  // cut: parent id above 0
  int SelectChildren(const CStylePiece* piece, CStylePieceList& out) const;
  int SelectAncestors(const CStylePiece* piece, CStylePieceList& out) const;  // parent first
  int SelectDescendants(const CStylePiece* piece, CStylePieceList& out) const;
  // Per piece number, in order of first appearance, the uncut style piece of the
  // smallest size number (the first of equal sizes).
  int SelectDistinctPieces(CStylePieceList& out) const;

  void SortByArea(int descending);
};

// A list that owns its style pieces (see COwnedPieceList).
using COwnedStylePieces = COwnedPieceList<CStylePieceList, CStylePiece>;
