/*
 * Searches a list of style pieces by key, number, id and family, and sorts it by area. The Find
 * methods return the first hit in list order or null; the Select methods empty the result list,
 * fill it with the same piece pointers and return their count. The result must therefore be a
 * different list from the one searched. Families rest on the pieces' id, parent id and level, and
 * the walks up them go through FindById. SortByArea is the one that reorders the list itself.
 */
#include "marker/StylePieceList.h"

#include <algorithm>
#include <vector>

#include "marker/PieceValues.h"
#include "marker/StylePiece.h"

CStylePiece* CStylePieceList::FindByKey(const CPieceKey& key) const {
  for (int i = 0; i < GetCount(); ++i) {
    CStylePiece* p = GetAt(i);
    // Only the piece and size are compared, so the style number of the key plays no part.
    if (p && p->GetKey().Matches(key, CPieceKey::kPiece | CPieceKey::kSize)) return p;
  }
  return nullptr;
}

CStylePiece* CStylePieceList::FindBySizeAndPiece(int32_t size, int32_t piece) const {
  for (int i = 0; i < GetCount(); ++i) {
    CStylePiece* p = GetAt(i);
    if (p && p->GetSizeNumber() == size && p->GetPieceNumber() == piece) return p;
  }
  return nullptr;
}

CStylePiece* CStylePieceList::FindById(int32_t id) const {
  // A new piece has id 0, so many may share it; refusing ids below 1 keeps a parent id of 0 from
  // finding one of them.
  if (id < 1) return nullptr;
  for (int i = 0; i < GetCount(); ++i) {
    CStylePiece* p = GetAt(i);
    if (p && p->GetId() == id) return p;
  }
  return nullptr;
}

CStylePiece* CStylePieceList::FindPartner(const CStylePiece* piece) const {
  if (piece == nullptr || piece->GetLevel() <= 0) return nullptr;
  const int32_t n = piece->GetId();
  // Partners have neighbouring ids with the odd one lower: 5 leads to 6, and 6 back to 5.
  return FindById(n % 2 == 1 ? n + 1 : n - 1);
}

CStylePiece* CStylePieceList::FindParent(const CStylePiece* piece) const {
  if (piece == nullptr || piece->GetLevel() <= 0) return nullptr;
  return FindById(piece->GetParentId());
}

int CStylePieceList::SelectByKey(const CPieceKey& key, CStylePieceList& out) const {
  return SelectBySizeAndPiece(key.GetSizeNumber(), key.GetPieceNumber(), out);
}

int CStylePieceList::SelectBySizeAndPiece(int32_t size, int32_t piece, CStylePieceList& out) const {
  out.RemoveAll();
  for (int i = 0; i < GetCount(); ++i) {
    CStylePiece* p = GetAt(i);
    if (p && p->GetSizeNumber() == size && p->GetPieceNumber() == piece) out.Append(p);
  }
  return out.GetCount();
}

int CStylePieceList::Select(int criterion, int32_t value, CStylePieceList& out, int kindFilter,
                            int matching) const {
  out.RemoveAll();
  // Criterion 0 takes each piece that passes the kind filter, whatever the matching argument says.
  // Numbers in the gap, 6 to 8, give an empty result.
  const bool known = criterion == 0 || (criterion >= 1 && criterion <= 5) || (criterion >= 9 && criterion <= 11);
  if (!known) return 0;
  for (int i = 0; i < GetCount(); ++i) {
    CStylePiece* p = GetAt(i);
    if (p == nullptr) continue;
    // Filter 1 keeps pieces without a parent, 2 those with one; other values filter nothing.
    if (kindFilter == 1 && p->GetParentId() >= 1) continue;
    if (kindFilter == 2 && p->GetParentId() == 0) continue;
    // Asking for non-matching pieces wants the answer 0 exactly, so a 2 from MatchesCriterion is
    // left out both ways.
    if (criterion == 0 || p->MatchesCriterion(criterion, value) == (matching ? 1 : 0)) out.Append(p);
  }
  return out.GetCount();
}

int CStylePieceList::SelectByParent(CStylePieceList& out, int cut) const {
  out.RemoveAll();
  for (int i = 0; i < GetCount(); ++i) {
    CStylePiece* p = GetAt(i);
    if (p && (cut ? p->GetParentId() > 0 : p->GetParentId() == 0)) out.Append(p);
  }
  return out.GetCount();
}

int CStylePieceList::SelectChildren(const CStylePiece* piece, CStylePieceList& out) const {
  out.RemoveAll();
  if (piece == nullptr || (piece->GetId() < 1 && piece->GetLevel() < 1)) return 0;
  for (int i = 0; i < GetCount(); ++i) {
    CStylePiece* p = GetAt(i);
    if (p && p->GetParentId() == piece->GetId()) out.Append(p);
  }
  return out.GetCount();
}

// Fills the result from the nearest parent upwards: if piece 5 has parent 3 and that has parent 1,
// the result is 3, then 1. A parent id that finds no piece ends the walk with what was gathered so
// far.
int CStylePieceList::SelectAncestors(const CStylePiece* piece, CStylePieceList& out) const {
  out.RemoveAll();
  if (piece == nullptr || piece->GetLevel() < 1) return 0;
  const CStylePiece* current = piece;
  // Each step appends a new piece, so a parent cycle in a damaged file ends once every
  // piece has been taken.
  while (out.GetCount() <= GetCount()) {
    CStylePiece* parent = FindById(current->GetParentId());
    if (parent == nullptr) break;
    out.Append(parent);
    if (parent->GetParentId() < 1) break;
    current = parent;
  }
  return out.GetCount();
}

int CStylePieceList::SelectDescendants(const CStylePiece* piece, CStylePieceList& out) const {
  out.RemoveAll();
  if (piece == nullptr || piece->GetId() <= 0) return 0;
  const int32_t n = piece->GetId();
  CStylePieceList parts, ancestors;
  SelectByParent(parts, 1);
  for (int i = 0; i < parts.GetCount(); ++i) {
    // The list can be reused in each round because SelectAncestors empties it first; its entry 0
    // is then the direct parent.
    SelectAncestors(parts.GetAt(i), ancestors);
    const CStylePiece* parent = ancestors.GetAt(0);
    if (parent == nullptr || parent->GetParentId() != n) continue;
    for (int j = 0; j < ancestors.GetCount(); ++j) {
      CStylePiece* a = ancestors.GetAt(j);
      if (a && a->GetParentId() >= n) out.Add(a);
    }
  }
  return out.GetCount();
}

// Gives one piece per piece number, the one with the smallest size number, leaving out those with
// a parent. If piece 7 appears in sizes 40, 38 and 42, the first is appended, the second takes
// over its place and the third is passed by. The order is that of first appearance.
int CStylePieceList::SelectDistinctPieces(CStylePieceList& out) const {
  out.RemoveAll();
  // Runs parallel to the result list: entry i is the size of piece i, so both must change
  // together.
  std::vector<int32_t> sizes;
  for (int i = 0; i < GetCount(); ++i) {
    CStylePiece* p = GetAt(i);
    if (p == nullptr || p->GetParentId() >= 1) continue;
    int at = -1;
    for (int j = 0; j < out.GetCount(); ++j)
      if (out.GetAt(j)->GetPieceNumber() == p->GetPieceNumber()) { at = j; break; }
    if (at < 0) {
      out.Append(p);
      sizes.push_back(p->GetSizeNumber());
    } else if (p->GetSizeNumber() < sizes[at]) {
      out.SetEntry(at, p);
      sizes[at] = p->GetSizeNumber();
    }
  }
  return out.GetCount();
}

void CStylePieceList::SortByArea(int descending) {
  std::vector<CStylePiece*> items;
  for (int i = 0; i < GetCount(); ++i) items.push_back(GetAt(i));
  // Null entries sort last; equal areas keep no particular order.
  std::sort(items.begin(), items.end(), [descending](const CStylePiece* a, const CStylePiece* b) {
    // Two nulls must compare as false both ways, since std::sort requires a strict ordering.
    if (a == nullptr || b == nullptr) return b == nullptr && a != nullptr;
    return descending ? a->GetArea() > b->GetArea() : a->GetArea() < b->GetArea();
  });
  // The sorted pointers go back into the same places, so the list keeps its length and its pieces.
  for (int i = 0; i < GetCount(); ++i) SetEntry(i, items[i]);
}
