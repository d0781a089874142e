/*
 * Filters an ordered list of piece pointers and works out from numbers alone how cutting split
 * pieces into pairs of parts. The two parts of a cut carry an odd pair number and the next even
 * one, and a cut piece's pair base leads to those numbers. FindParent and SelectAncestors climb
 * that numbering. SelectDescendants goes down by climbing from the parts that SelectCutLeaves
 * finds, and SelectPiecesToSave builds on it. A selection empties its output before it scans, so
 * the output must be a different list from the one searched.
 */
#include "marker/PlacedPieceList.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/BoundBox.h"
#include "marker/PlacedPiece.h"

namespace {

// Pair numbers and bases come from files and may lie anywhere in their range: the
// numbers worked out from them are taken in 64 bits, so that one beyond the range
// matches no piece instead of wrapping onto another.

// n - 1 for an even n above 0, else n: the odd pair number of the two parts of a cut.
int64_t OddOf(int64_t n) { return (n % 2 == 0 && n > 0) ? n - 1 : n; }

// The pair number of the first part cut from `piece`.
int64_t FirstPartNumber(const CPlacedPiece& piece) {
  // A piece of pair mode 0 numbers its parts from base + 2, a part that is cut again from the base
  // itself: base 3 in mode 0 gives parts 5 and 6, base 7 in mode 1 gives parts 7 and 8.
  const int64_t base = piece.GetPairBase();
  return piece.GetPairMode() == 0 ? base + 2 : base;
}

}  // namespace

void CPlacedPieceList::Append(CPlacedPiece* piece) { CPieceList::Append(piece); }

int CPlacedPieceList::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return 0;
  RemoveEntry(index);
  return 1;
}

void CPlacedPieceList::SwapEntries(CPlacedPieceList& other) { SwapWith(other); }

// When several pieces share the number, the first in list order is returned.
CPlacedPiece* CPlacedPieceList::FindBySerialNumber(int32_t serial) const {
  if (serial < 1) return nullptr;
  for (int i = 0; i < GetCount(); ++i) {
    CPlacedPiece* piece = GetAt(i);
    if (piece && piece->GetSerialNumber() == serial) return piece;
  }
  return nullptr;
}

// An odd number looks one up and any other one down, so 5 and 6 find each other. Zero looks for
// -1.
CPlacedPiece* CPlacedPieceList::FindPartner(const CPlacedPiece* piece) const {
  if (piece == nullptr) return nullptr;
  const int64_t n = piece->GetPairNumber();
  const int64_t wanted = n % 2 == 1 ? n + 1 : n - 1;
  for (int i = 0; i < GetCount(); ++i) {
    CPlacedPiece* other = GetAt(i);
    if (other && other->GetPairNumber() == wanted) return other;
  }
  return nullptr;
}

// Reverses FirstPartNumber. Parts 5 and 6 of mode 1 go down by 2 to 3 and 4, both rounded to base
// 3; parts 7 and 8 of mode 2 lead to base 7 directly. Only the base is compared, so the first
// piece in the list with that base is taken, whatever its mode.
CPlacedPiece* CPlacedPieceList::FindParent(const CPlacedPiece* piece) const {
  if (piece == nullptr || piece->GetPairMode() <= 0) return nullptr;
  int64_t b = piece->GetPairNumber();
  if (piece->GetPairMode() == 1) b -= 2;
  const int64_t base = b % 2 != 0 ? b : b - 1;
  for (int i = 0; i < GetCount(); ++i) {
    CPlacedPiece* other = GetAt(i);
    if (other && other->GetPairBase() == base) return other;
  }
  return nullptr;
}

int CPlacedPieceList::Select(int criterion, int32_t value, CPlacedPieceList& out, int matching) const {
  out.RemoveAll();
  if (criterion == 0) {
    out.Copy(*this);
    return out.GetCount();
  }
  // Criterion 0 has been dealt with above; another number outside the range leaves the output
  // empty.
  if (criterion < 1 || criterion > CPlacedPiece::kCritPairMode) return 0;
  const int wanted = matching ? 1 : 0;
  for (int i = 0; i < GetCount(); ++i) {
    CPlacedPiece* piece = GetAt(i);
    if (piece && piece->MatchesCriterion(criterion, value) == wanted) out.Append(piece);
  }
  return out.GetCount();
}

int CPlacedPieceList::SelectByKey(const CPieceKey& key, CPlacedPieceList& out) const {
  out.RemoveAll();
  for (int i = 0; i < GetCount(); ++i) {
    CPlacedPiece* piece = GetAt(i);
    if (piece && piece->GetKey().Matches(key, CPieceKey::kAll)) out.Append(piece);
  }
  return out.GetCount();
}

int CPlacedPieceList::SelectInRect(const float rect[4], CPlacedPieceList& out, int intersecting) const {
  out.RemoveAll();
  for (int i = 0; i < GetCount(); ++i) {
    CPlacedPiece* piece = GetAt(i);
    // The flag is reduced to a bool, so any nonzero value asks for boxes that meet the rectangle
    // and 0 for those that do not.
    if (piece && piece->GetBoundingBox().Intersects(rect) == (intersecting != 0)) out.Append(piece);
  }
  return out.GetCount();
}

int CPlacedPieceList::SelectByPairMode(CPlacedPieceList& out, int cut) const {
  out.RemoveAll();
  for (int i = 0; i < GetCount(); ++i) {
    CPlacedPiece* piece = GetAt(i);
    if (piece && (piece->GetPairMode() > 0) == (cut != 0)) out.Append(piece);
  }
  return out.GetCount();
}

// A leaf is a part that came from a cut (mode above 0) and was not cut again (base 0).
// SelectDescendants starts its climbs here.
int CPlacedPieceList::SelectCutLeaves(CPlacedPieceList& out) const {
  out.RemoveAll();
  for (int i = 0; i < GetCount(); ++i) {
    CPlacedPiece* piece = GetAt(i);
    if (piece && piece->GetPairNumber() > 0 && piece->GetPairMode() > 0 && piece->GetPairBase() == 0)
      out.Append(piece);
  }
  return out.GetCount();
}

int CPlacedPieceList::SelectByStylePieceId(int32_t id, CPlacedPieceList& out) const {
  // This return comes before the output is emptied, so a caller that reuses a list still holds its
  // earlier entries.
  if (id < 1) return 0;
  out.RemoveAll();
  for (int i = 0; i < GetCount(); ++i) {
    CPlacedPiece* piece = GetAt(i);
    if (piece && piece->GetStylePieceId() == id) out.Append(piece);
  }
  return out.GetCount();
}

// The first part goes before the second whatever their order in the list. With one of them absent
// the output holds a single entry, so position 0 is not proof of the odd-numbered part.
void CPlacedPieceList::FindCutParts(const CPlacedPiece* piece, CPlacedPieceList& out) const {
  out.RemoveAll();
  if (piece == nullptr) return;
  const int64_t f = FirstPartNumber(*piece);
  CPlacedPiece* first = nullptr;
  CPlacedPiece* second = nullptr;
  for (int i = 0; i < GetCount() && !(first && second); ++i) {
    CPlacedPiece* other = GetAt(i);
    if (other == nullptr) continue;
    if (!first && other->GetPairNumber() == f) first = other;
    else if (!second && other->GetPairNumber() == f + 1) second = other;
  }
  if (first) out.Append(first);
  if (second) out.Append(second);
}

// Climbs one pair mode at a time down to 0, with `a` as the odd number of the pair whose parent is
// sought. For part 7 of mode 2, level 1 looks for base 7 and finds, say, part 5; `a` becomes 5,
// and level 0 then accepts base 3, since 3 + 2 = 5. The output runs from the nearest ancestor to
// the root.
int CPlacedPieceList::SelectAncestors(const CPlacedPiece* piece, CPlacedPieceList& out,
                                      int withoutPartners) const {
  out.RemoveAll();
  if (piece == nullptr || piece->GetPairMode() <= 0) return 0;
  int64_t a = OddOf(piece->GetPairNumber());
  for (int level = piece->GetPairMode() - 1; level >= 0; --level) {
    bool ended = false;
    for (int i = 0; i < GetCount() && !ended; ++i) {
      CPlacedPiece* q = GetAt(i);
      if (q == nullptr || q->GetPairMode() != level) continue;
      if (level == 0) {
        if (int64_t{q->GetPairBase()} + 2 != a) continue;
        out.Add(q);
        ended = true;
      } else {
        if (q->GetPairBase() != a) continue;
        out.Add(q);
        if (!withoutPartners) {
          CPlacedPiece* partner = FindPartner(q);
          // Without a partner `a` stays as it was and the level is not finished. Unless another
          // piece of this level has the same base and a partner, the climb stops below the next
          // level.
          if (partner == nullptr) continue;  // the scan goes on; q stays
          out.Add(partner);
        }
        a = OddOf(q->GetPairNumber());
        ended = true;
      }
    }
    if (!ended) break;
  }
  return out.GetCount();
}

// Works from the leaves upward: a leaf belongs to the result when its line of ancestors passes
// through the piece. A piece with no base above 0 has not been cut and gives nothing.
int CPlacedPieceList::SelectDescendants(const CPlacedPiece* piece, CPlacedPieceList& out) const {
  out.RemoveAll();
  if (piece == nullptr || piece->GetPairBase() <= 0) return 0;
  const int64_t n = FirstPartNumber(*piece);
  CPlacedPieceList leaves;
  SelectCutLeaves(leaves);
  for (int i = 0; i < leaves.GetCount(); ++i) {
    CPlacedPiece* s = leaves.GetAt(i);
    // Leaves that are direct parts of the piece go in first, ahead of those found by climbing.
    if (OddOf(s->GetPairNumber()) == n) out.Add(s);
  }
  CPlacedPieceList ancestors;
  for (int i = 0; i < leaves.GetCount(); ++i) {
    CPlacedPiece* s = leaves.GetAt(i);
    SelectAncestors(s, ancestors, 0);
    // A leaf of mode 1 has just the uncut root above it, so comparing bases settles whether it
    // belongs to the piece.
    if (s->GetPairMode() == 1) {
      for (int k = 0; k < ancestors.GetCount(); ++k) {
        if (ancestors.GetAt(k)->GetPairBase() == piece->GetPairBase()) {
          out.Add(s);
          break;
        }
      }
      continue;
    }
    // A deeper leaf qualifies when one of its ancestors is a direct part of the piece. The
    // ancestors between them go in as well, told from those above by a pair number not below n:
    // with n = 5, ancestors 5 and 6 are added and one numbered 1 is passed over.
    for (int k = 0; k < ancestors.GetCount(); ++k) {
      if (OddOf(ancestors.GetAt(k)->GetPairNumber()) != n) continue;
      for (int m = 0; m < ancestors.GetCount(); ++m) {
        CPlacedPiece* a = ancestors.GetAt(m);
        if (a->GetPairNumber() < n) continue;
        out.Add(a);
        out.Add(s);
      }
    }
  }
  return out.GetCount();
}

// An id below 1 leaves `roots` empty, because that list is new here, and the answer is 0.
int CPlacedPieceList::SelectWithDescendants(int32_t stylePieceId, CPlacedPieceList& out) const {
  out.RemoveAll();
  CPlacedPieceList roots, descendants;
  SelectByStylePieceId(stylePieceId, roots);
  for (int i = 0; i < roots.GetCount(); ++i) {
    out.Add(roots.GetAt(i));
    SelectDescendants(roots.GetAt(i), descendants);
    out.AddAll(descendants);
  }
  return out.GetCount();
}

namespace {

bool AnyPlaced(const CPlacedPieceList& list) {
  for (int i = 0; i < list.GetCount(); ++i) {
    const CPlacedPiece* piece = list.GetAt(i);
    if (piece && piece->IsPlaced()) return true;
  }
  return false;
}

}  // namespace

// Keeps a cut family together: a part is saved for its own placement, its partner's, or that of
// something cut from it.
int CPlacedPieceList::SelectPiecesToSave(CPlacedPieceList& out) const {
  out.RemoveAll();
  CPlacedPieceList descendants;
  for (int i = 0; i < GetCount(); ++i) {
    CPlacedPiece* q = GetAt(i);
    // A piece may already have been added as the partner of an earlier one.
    if (q == nullptr || out.Contains(q)) continue;
    const int32_t d = q->GetPairMode(), b = q->GetPairBase();
    if (d == 0 && b <= 0) {
      if (q->IsPlaced() || q->GetTriState() == 0 || q->GetTriState() == 2) out.Add(q);
    } else if (d == 0) {
      // The root of a cut is judged by its descendants alone; its own placed state is not asked.
      SelectDescendants(q, descendants);
      if (AnyPlaced(descendants)) out.Add(q);
    } else if (d > 0) {
      if (q->IsPlaced()) {
        out.Add(q);
        continue;
      }
      // The part itself is not placed, so the partner is tried before the costlier walk through
      // the descendants. Either reason saves both halves of the pair.
      CPlacedPiece* partner = FindPartner(q);
      if (partner && partner->IsPlaced()) {
        out.Add(q);
        out.Add(partner);
      } else if (b > 0 && (SelectDescendants(q, descendants), AnyPlaced(descendants))) {
        out.Add(q);
        out.Add(partner);  // null is refused
      }
    }
  }
  return out.GetCount();
}

// A list of fewer than two entries answers 0 before the key is looked at, even for an invalid key.
int CPlacedPieceList::Sort(int key, int descending) {
  if (GetCount() < 2) return 0;
  if (key < kSortWidth || key > kSortSet) return -1;
  // The sort value of each entry, with a null entry taken as 0.
  auto value = [key](const CPlacedPiece* piece) -> double {
    if (piece == nullptr) return 0;
    if (key == kSortSet) return piece->GetSetNumber();
    float w, h, area;
    piece->GetExtent(&w, &h, &area);
    return key == kSortWidth ? w : key == kSortHeight ? h : area;
  };
  std::vector<CPlacedPiece*> entries;
  // The sort runs on a copy of the pointers, which are then written back position by position, so
  // the count stays the same and null entries are kept.
  for (int i = 0; i < GetCount(); ++i) entries.push_back(GetAt(i));
  // A strict weak order, stable: pieces with equal keys keep their list order.
  std::stable_sort(entries.begin(), entries.end(), [&](const CPlacedPiece* a, const CPlacedPiece* b) {
    return descending ? value(a) > value(b) : value(a) < value(b);
  });
  for (int i = 0; i < GetCount(); ++i) SetEntry(i, entries[size_t(i)]);
  return 0;
}
