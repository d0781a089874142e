/*
 * Rebuilds a marker from edited styles while keeping the places of pieces that are already laid.
 * MergeSetUpIntoMarker copies the old styles and pieces, clears the marker, then puts each
 * accepted style in, either as a whole new style or one style piece at a time. In the second case
 * sets are paired old to new, each style piece is compared per layer, and one set of copies at a
 * time takes over old places before it goes into the layer. Saved pieces may point into the saved
 * styles, so those must live until the last step has dropped such links.
 */
#include "markersetup/SetUpMerge.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "marker/StyleActions.h"
#include "marker/StylePiece.h"
#include "markerfiles/PieceBuilding.h"

namespace markersetup {

using markerfiles::kMarkerLayers;

namespace {

// A difference of 0.01 or less counts as equal, so 2.000 and 2.005 do not make a style piece
// changed.
bool Apart(float a, float b) { return std::fabs(a - b) > 0.01f; }

// The flags must match exactly, but the positions are compared by distance and not per axis.
// Offsets of 0.008 in both x and y give about 0.0113, so the points differ although each
// coordinate alone is within 0.01.
bool GridPointsDiffer(const CGridPoint& a, const CGridPoint& b) {
  int16_t ax, ay, bx, by;
  a.GetFlags(&ax, &ay);
  b.GetFlags(&bx, &by);
  if (ax != bx || ay != by) return true;
  FPoint p, q;
  a.GetPoint(&p);
  b.GetPoint(&q);
  return std::hypot(double(p.x) - q.x, double(p.y) - q.y) >= 0.01;
}

// The set flag (0 normal, 1 reversed) of a piece's set in the style.
int32_t SetFlagOf(const CMarkerStyle& style, int layer, const CPlacedPiece& p) {
  // Every flag other than 1 becomes 0, so the result can serve directly as half of a slot index.
  return style.GetSetFlag(layer, p.GetSizeNumber(), p.GetSetNumber()) == 1 ? 1 : 0;
}

// Counts a piece added to the layer in its style piece's placed counts.
void CountAdded(const CMarkerStyle& style, int layer, const CPlacedPiece& p) {
  CStylePiece* sp = p.GetStylePiece();
  // Pieces with a pair number are left out here because RecountCutParts does their counting;
  // adding them in both places would count them twice.
  if (sp == nullptr || p.HasPairNumber()) return;
  // Counted are pieces placed on a bed with pair mode 0, and pieces with a pair base, wherever
  // those lie.
  if (!((p.IsOnBed() && p.IsPlaced() && p.GetPairMode() == 0) || p.GetPairBase() > 0)) return;
  CMarkerAction83 count;
  count.SetFields(layer, SetFlagOf(style, layer, p), p.GetSide(), 1);
  sp->DoAction(&count);
}

// The bare pointer is read only after AddPiece has accepted the piece, since ownership has been
// given away by then and a refused piece may no longer exist.
void AddToLayer(CMarkerLayer& layer, const CMarkerStyle& style, int w, std::unique_ptr<CPlacedPiece> piece) {
  CPlacedPiece* raw = piece.get();
  if (layer.AddPiece(std::move(piece))) CountAdded(style, w, *raw);
}

// A saved piece is ranked by its own state: on bed 1, on another bed, or waiting.
int Rank(const CPlacedPiece& p) {
  // A lower rank is preferred. Tri-state 0 comes before other tri-states on the same kind of bed,
  // and a piece off the beds with a pair base comes last.
  if (p.GetBedNumber() == 1) return p.GetTriState() == 0 ? 1 : 2;
  if (p.IsOnBed()) return p.GetTriState() == 0 ? 3 : 4;
  return p.GetPairBase() > 0 ? 6 : 5;
}

}  // namespace

// Each new set takes the first old set of its size and flag that is still free, so no old set is
// continued twice. With old flags 0, 1, 0 and new flags 1, 0, 0, 0 the entries are 2, 1, 3, 0. The
// entries of all sizes follow each other in one flat list, which a reader must walk in the same
// size and set order.
void MapSetsToOldSets(const CMarkerStyle& old, const CMarkerStyle& now, int layer, std::vector<int16_t>& map) {
  map.clear();
  for (int size = 1; size <= now.GetSizeCount(); ++size) {
    const int32_t newCount = now.GetSetCount(layer, size), oldCount = old.GetSetCount(layer, size);
    std::vector<char> taken(size_t(std::max(oldCount, 0)), 0);
    for (int32_t j = 1; j <= newCount; ++j) {
      const int32_t flag = now.GetSetFlag(layer, size, j);
      int16_t entry = 0;
      for (int32_t k = 1; k <= oldCount && entry == 0; ++k)
        if (!taken[size_t(k - 1)] && old.GetSetFlag(layer, size, k) == flag) {
          taken[size_t(k - 1)] = 1;
          entry = int16_t(k);
        }
      map.push_back(entry);
    }
  }
}

bool StylePieceChanged(const CStylePiece& old, const CStylePiece& now, int w) {
  if (Apart(old.GetLayerAngle(w), now.GetLayerAngle(w))) return true;
  float g1[4], g2[4];
  old.GetLayerRegionBox(w, g1);
  now.GetLayerRegionBox(w, g2);
  for (int k = 0; k < 4; ++k)
    if (Apart(g1[k], g2[k])) return true;
  int32_t m1 = -1, m2 = -1;
  float a1 = 0, b1 = 0, a2 = 0, b2 = 0;
  old.GetLayerShrinkage(w, &m1, &a1, &b1);
  now.GetLayerShrinkage(w, &m2, &a2, &b2);
  if (m1 != m2 || Apart(a1, a2) || Apart(b1, b2)) return true;
  // This setting is not kept per layer, so a difference in it marks the style piece as changed in
  // every layer that is compared.
  if (old.GetOutlineSetting() != now.GetOutlineSetting()) return true;
  CGridPoint p1, p2;
  old.GetLayerMainGridPoint(w, &p1);
  now.GetLayerMainGridPoint(w, &p2);
  if (GridPointsDiffer(p1, p2)) return true;
  CGridPointList l1, l2;
  old.GetLayerGridPoints(w, &l1);
  now.GetLayerGridPoints(w, &l2);
  const CGridPointList* o = old.GetLayerGridPointList(w);
  const CGridPointList* n = now.GetLayerGridPointList(w);
  // A missing list counts as an empty one. Past the count check both pointers are therefore
  // non-null whenever the loop runs.
  const int count1 = o ? o->GetSize() : 0, count2 = n ? n->GetSize() : 0;
  if (count1 != count2) return true;
  // Points are compared position by position, so the same points in another order count as a
  // change.
  for (int i = 0; i < count1; ++i) {
    const CGridPoint* x = o->GetAt(i);
    const CGridPoint* y = n->GetAt(i);
    if ((x == nullptr) != (y == nullptr)) return true;
    if (x != nullptr && GridPointsDiffer(*x, *y)) return true;
  }
  return false;
}

bool TakeOverPlacements(CPlacedPieceList& s, CPlacedPieceList& r, const CPlacedPieceList& c,
                        COwnedPlacedPieces& carried) {
  bool result = false;
  // The count is taken before the loop because carried partners are appended to s below; they
  // already have their places and must not look for a winner themselves.
  const int count = s.GetCount();
  for (int i = 0; i < count; ++i) {
    CPlacedPiece* piece = s.GetAt(i);
    CPlacedPiece* winner = nullptr;
    int best = 11;
    for (int k = 0; k < r.GetCount(); ++k) {
      CPlacedPiece* cand = r.GetAt(k);
      // Only a saved piece of the same side, pair mode and pair-number state can hand over its
      // place.
      if (cand->GetSide() != piece->GetSide() || cand->HasPairNumber() != piece->HasPairNumber() ||
          cand->GetPairMode() != piece->GetPairMode())
        continue;
      const int rank = Rank(*cand);
      // The strict comparison keeps the first of equally ranked candidates. The start value 11
      // lies above the highest rank, 6, so the first match is always accepted.
      if (rank < best) best = rank, winner = cand;
    }
    // When there are more new pieces than old ones, the surplus keeps the state it was built with.
    if (winner == nullptr) continue;
    CStylePiece* link = piece->GetStylePiece();
    const int32_t set = piece->GetSetNumber();
    const int16_t noFlip = piece->GetNoFlip(), noTurn = piece->GetNoTurn();
    const float tilt = piece->GetTiltLimit();
    const int32_t serial = piece->GetSerialNumber();
    // CopyFrom overwrites the whole piece, so what belongs to the new set-up is read before it and
    // put back after it. The style piece link matters most: the winner's own link is null or leads
    // into a saved style.
    piece->CopyFrom(*winner);
    // The place is taken over; the piece stays the new one, with its new serial number.
    piece->SetSerialNumber(serial);
    piece->SetStylePiece(link);
    piece->SetSetNumber(set);
    piece->SetNoFlip(noFlip);
    piece->SetNoTurn(noTurn);
    piece->SetTiltLimit(tilt);
    piece->SetTriState(0);
    bool carriedHere = false;
    if (winner->GetPairBase() > 0) {
      CPlacedPieceList partners;
      c.FindCutParts(winner, partners);
      bool anyOnBed = false;
      for (int k = 0; k < partners.GetCount(); ++k) anyOnBed = anyOnBed || partners.GetAt(k)->IsOnBed();
      // One partner on a bed is enough to carry all of them, so the cut stays complete. If none is
      // on a bed, nothing is carried.
      if (anyOnBed) {
        for (int k = 0; k < partners.GetCount(); ++k) {
          auto copy = std::make_unique<CPlacedPiece>();
          copy->CopyFrom(*partners.GetAt(k));
          copy->SetSetNumber(set);
          copy->SetNoFlip(noFlip);
          copy->SetNoTurn(noTurn);
          copy->SetTiltLimit(tilt);
          copy->SetTriState(0);
          // The list s holds only the bare pointer, and carried owns the copy, so carried must
          // outlive every use of s.
          s.Append(copy.get());
          carried.Adopt(std::move(copy));
        }
        carriedHere = result = true;
      }
    }
    // A winner that was off the beds leaves its successor marked as placed, unless its partners
    // were carried along.
    if (!carriedHere && !winner->IsOnBed()) piece->SetPlaced(true);
    // Removing the winner keeps a second new piece from landing on the same place.
    r.Remove(winner);
  }
  return result;
}

void RecountCutParts(CMarkerStyle& style, int w, const CPlacedPieceList& pieces) {
  const int32_t zeros[CStylePiece::kSlots] = {};
  for (int i = 0; i < style.GetPieceCount(); ++i) {
    CStylePiece* sp = style.GetPiece(i);
    if (sp != nullptr && sp->HasParent()) {
      sp->SetLayerQuotas(w, zeros);
      sp->SetLayerPlacedCounts(w, zeros);
    }
  }
  for (int i = 0; i < pieces.GetCount(); ++i) {
    CPlacedPiece* p = pieces.GetAt(i);
    CStylePiece* from = p->GetStylePiece();
    if (!p->HasPairNumber() || from == nullptr) continue;
    // A cut part with neither a pair base nor a placement is put in the same waiting state that
    // MergeStylePieceIntoLayer uses: placed, on bed 0.
    if (p->GetPairBase() == 0 && !p->IsPlaced()) {
      p->SetPlaced(true);
      p->SetBedNumber(0);
    }
    p->SetTriState(0);
    CStylePiece* target = nullptr;
    for (int k = 0; k < style.GetPieceCount() && target == nullptr; ++k) {
      CStylePiece* sp = style.GetPiece(k);
      // The id alone is not enough; the parent id must agree as well. The piece's current link may
      // lead into a saved style, so the match is made by ids and not by pointer.
      if (sp != nullptr && sp->HasParent() && sp->GetParentId() == from->GetParentId() && sp->GetId() == from->GetId())
        target = sp;
    }
    if (target == nullptr) {
      target = style.NewPiece();
      if (target == nullptr) continue;
      target->CopyFrom(*from);
      // The copy brings along counts from the style it came from, so they are cleared in every
      // layer, not just in w.
      for (int layer = 1; layer <= kMarkerLayers; ++layer) {
        target->SetLayerQuotas(layer, zeros);
        target->SetLayerPlacedCounts(layer, zeros);
      }
    }
    p->SetStylePiece(target);
    // Slots run by set flag, then by side: a normal set with side 1 gives 0, a reversed set with
    // side 2 gives 2 * 1 + 2 - 1 = 3. A side that leads outside the range is relinked but not
    // counted.
    const int slot = 2 * SetFlagOf(style, w, *p) + p->GetSide() - 1;
    if (slot < 0 || slot >= CStylePiece::kSlots) continue;
    int32_t quotas[CStylePiece::kSlots], placed[CStylePiece::kSlots];
    target->GetLayerQuotas(w, quotas);
    target->GetLayerPlacedCounts(w, placed);
    ++quotas[slot];
    // The quota grows for each counted piece, the placed count only for one placed on a bed or one
    // with a pair base that is not marked placed.
    if ((p->IsOnBed() && p->IsPlaced()) || (p->GetPairBase() > 0 && !p->IsPlaced())) ++placed[slot];
    target->SetLayerQuotas(w, quotas);
    target->SetLayerPlacedCounts(w, placed);
    target->SetLayerUsed(w, w);
  }
}

void MergeStylePieceIntoLayer(CMarkerFile& file, int w, CMarkerStyle& style, const CStylePiece& piece,
                              const CPlacedPieceList& saved, const CPlacedPieceList& fresh,
                              const std::vector<int16_t>& map) {
  CMarkerLayer* layer = file.GetLayer(w - 1);
  if (layer == nullptr || fresh.GetCount() == 0) return;
  const int32_t n = style.GetStyleNumber();
  // The saved pieces of the style by size and set, gathered once for all the sets.
  std::map<std::pair<int32_t, int32_t>, std::vector<CPlacedPiece*>> savedBySet;
  for (int i = 0; i < saved.GetCount(); ++i) {
    CPlacedPiece* a = saved.GetAt(i);
    if (a->GetStyleNumber() == n) savedBySet[{a->GetSizeNumber(), a->GetSetNumber()}].push_back(a);
  }
  size_t next = 0;
  for (int size = 1; size <= style.GetSizeCount(); ++size) {
    for (int32_t set = 1; set <= style.GetSetCount(w, size); ++set) {
      // The index advances for every set, also for sets without pieces that are skipped below;
      // otherwise later sets would read the entry of another set. A map that is empty or too short
      // reads as 0, meaning no old set to continue.
      const int16_t m = next < map.size() ? map[next] : 0;
      ++next;
      COwnedPlacedPieces owned;
      CPlacedPieceList s;
      for (int i = 0; i < fresh.GetCount(); ++i) {
        const CPlacedPiece* b = fresh.GetAt(i);
        if (b->GetStyleNumber() != n || b->GetSizeNumber() != size || b->GetSetNumber() != set) continue;
        auto copy = std::make_unique<CPlacedPiece>();
        copy->CopyFrom(*b);
        s.Append(copy.get());
        owned.Adopt(std::move(copy));
      }
      if (s.GetCount() == 0) continue;
      COwnedPlacedPieces carried;
      if (m > 0) {
        CPlacedPieceList c, r;
        // Both lists come from the same old set, but c takes the cut parts of every piece number,
        // while r takes only pieces with this style piece's number.
        for (CPlacedPiece* a : savedBySet[{size, m}]) {
          if (a->HasPairNumber()) c.Append(a);
          if (a->GetPieceNumber() == piece.GetPieceNumber()) r.Append(a);
        }
        // The recount is needed only when partners were carried, and it must come before the
        // pieces are added, since it also moves the partners' links from the saved style to this
        // one.
        if (r.GetCount() > 0 && TakeOverPlacements(s, r, c, carried)) RecountCutParts(style, w, s);
        // A pair base without partners in the set would refer to a cut that is not there, so such
        // a piece loses it and goes back to waiting off the beds.
        for (int i = 0; i < s.GetCount(); ++i) {
          CPlacedPiece* p = s.GetAt(i);
          if (p->GetPairBase() <= 0) continue;
          CPlacedPieceList partners;
          s.FindCutParts(p, partners);
          if (partners.GetCount() == 0) {
            p->SetPairBase(0);
            p->SetPlaced(true);
            p->SetBedNumber(0);
          }
        }
      }
      for (int i = 0; i < s.GetCount(); ++i) {
        CPlacedPiece* p = s.GetAt(i);
        // A piece of s belongs either to owned or to carried, so both are asked. Ownership then
        // passes to the layer, and s is left with bare pointers that are not used again.
        std::unique_ptr<CPlacedPiece> mine = owned.Release(p);
        if (!mine) mine = carried.Release(p);
        if (mine) AddToLayer(*layer, style, w, std::move(mine));
      }
    }
  }
}

int MergeSetUpIntoMarker(CMarkerFile& file, const CMarkerStyleList& setUp, int reloadedCount, const int16_t* reloaded) {
  // What the marker held, kept while it is cleared.
  std::vector<std::unique_ptr<CMarkerStyle>> savedStyles;
  for (int i = 0; i < file.GetStyleCount(); ++i) {
    const CMarkerStyle* style = file.GetStyle(i);
    // A style skipped here is not found by findSaved later, so it is rebuilt and its old places
    // are not taken over.
    if (style == nullptr || !style->IsModified()) continue;
    auto copy = std::make_unique<CMarkerStyle>();
    copy->CopyFrom(*style);
    savedStyles.push_back(std::move(copy));
  }
  auto findSaved = [&](int32_t number) -> CMarkerStyle* {
    for (auto& s : savedStyles)
      if (s->GetStyleNumber() == number) return s.get();
    return nullptr;
  };
  // The saved pieces keep no link into the marker that is cleared: a piece of a cut is
  // linked to the saved style piece of its id (the first saved style holding exactly
  // one), every other is unlinked.
  auto savedPieceOfId = [&](int32_t id) -> CStylePiece* {
    for (auto& s : savedStyles) {
      CStylePiece* found = nullptr;
      int count = 0;
      for (int k = 0; k < s->GetPieceCount(); ++k)
        if (s->GetPiece(k) != nullptr && s->GetPiece(k)->GetId() == id) found = s->GetPiece(k), ++count;
      if (count == 1) return found;
    }
    return nullptr;
  };
  std::vector<COwnedPlacedPieces> saved(kMarkerLayers);
  for (int w = 1; w <= kMarkerLayers; ++w) {
    const CMarkerLayer* layer = file.GetLayer(w - 1);
    if (layer == nullptr) continue;
    for (int i = 0; i < layer->GetPieceCount(); ++i) {
      auto copy = std::make_unique<CPlacedPiece>();
      copy->CopyFrom(*layer->GetPieces().GetAt(i));
      copy->SetStylePiece(copy->HasPairNumber() ? savedPieceOfId(copy->GetStylePieceId()) : nullptr);
      saved[size_t(w - 1)].Adopt(std::move(copy));
    }
  }

  // The counter is read before Clear and restored before any piece is built.
  const int32_t serial = file.GetLastSerialNumber();
  file.Clear();
  file.SetLastSerialNumber(serial);

  for (int u = 0; u < setUp.GetCount(); ++u) {
    const CMarkerStyle* given = setUp.GetAt(u);
    if (given == nullptr) continue;
    const int32_t number = given->GetStyleNumber();
    // Of several given styles with the same number only the first goes in.
    if (number < 1 || file.FindStyle(number) != nullptr) continue;
    bool rebuild = number - 1 < reloadedCount && reloaded != nullptr ? reloaded[number - 1] != 0 : true;
    CMarkerStyle* old = nullptr;
    if (!rebuild) {
      old = findSaved(number);
      // Sets are matched size by size, so a style with another number of sizes has no usable old
      // counterpart and is rebuilt.
      rebuild = old == nullptr || old->GetSizeCount() != given->GetSizeCount();
    }
    auto copy = std::make_unique<CMarkerStyle>();
    copy->CopyFrom(*given);
    if (rebuild) {
      markerfiles::AddStyleToMarker(file, copy);
      continue;
    }
    std::vector<std::vector<int16_t>> maps(kMarkerLayers);
    for (int w = 1; w <= kMarkerLayers; ++w)
      if (copy->GetLayerSetTotal(w) > 0) MapSetsToOldSets(*old, *copy, w, maps[size_t(w - 1)]);
    CMarkerStyle* q = copy.get();
    // The marker owns the style from here on; q stays as the way to reach it.
    file.AddStyle(std::move(copy));
    // The piece count is read again on each turn because RecountCutParts can add style pieces
    // during the merge. Style pieces with a parent are skipped, since their placed pieces come
    // only from carried partners.
    for (int i = 0; i < q->GetPieceCount(); ++i) {
      CStylePiece* p = q->GetPiece(i);
      if (p == nullptr || p->HasParent()) continue;
      std::vector<COwnedPlacedPieces> fresh(kMarkerLayers);
      if (markerfiles::BuildPlacedPieceLists(file, *q, *p, fresh.data()) != 0) continue;
      const CStylePiece* d = old->FindPieceByKey(p->GetKey());
      for (int w = 1; w <= kMarkerLayers; ++w) {
        COwnedPlacedPieces& made = fresh[size_t(w - 1)];
        CMarkerLayer* layer = file.GetLayer(w - 1);
        if (made.GetCount() == 0 || layer == nullptr) continue;
        // Without an old style piece of the same key there is nothing to take over. The settings
        // are compared only if the layer had saved pieces; with none, the merge simply adds the
        // new ones.
        const bool changed = d == nullptr || (saved[size_t(w - 1)].GetCount() > 0 && StylePieceChanged(*d, *p, w));
        if (!changed) {
          MergeStylePieceIntoLayer(file, w, *q, *p, saved[size_t(w - 1)], made, maps[size_t(w - 1)]);
          continue;
        }
        while (made.GetCount() > 0) AddToLayer(*layer, *q, w, made.Release(made.GetAt(0)));
        if (d == nullptr) continue;
        // The old pieces of a changed style piece are not taken over by anything.
        COwnedPlacedPieces& gone = saved[size_t(w - 1)];
        // The loop runs backwards because Release shortens the list. The returned owner is dropped
        // at once, which deletes the piece, so later merges in this layer cannot carry it as a
        // partner.
        for (int k = gone.GetCount() - 1; k >= 0; --k) {
          CPlacedPiece* a = gone.GetAt(k);
          if (a->GetStyleNumber() == number && a->GetPieceNumber() == p->GetPieceNumber() &&
              a->GetSizeNumber() == p->GetSizeNumber())
            gone.Release(a);
        }
      }
    }
    // The used marks follow what each layer now holds.
    for (int i = 0; i < q->GetPieceCount(); ++i) {
      CStylePiece* p = q->GetPiece(i);
      if (p == nullptr) continue;
      for (int w = 1; w <= kMarkerLayers; ++w) {
        const CMarkerLayer* layer = file.GetLayer(w - 1);
        if (layer == nullptr) continue;
        CPlacedPieceList linked;
        const bool holds = CLayerQueries(*layer).FindPiecesOfStylePiece(p, linked) > 0;
        // The action is sent only when the mark disagrees with the layer's contents, with 1 to set
        // it and -1 to take it back.
        if (holds == p->IsLayerUsed(w - 1)) continue;
        CMarkerAction85 mark;
        mark.SetFields(holds ? 1 : -1, w);
        p->DoAction(&mark);
      }
    }
  }

  // Whatever the steps above carried, no piece keeps a link outside the marker.
  std::set<const CStylePiece*> own;
  for (int i = 0; i < file.GetStyleCount(); ++i)
    if (const CMarkerStyle* s = file.GetStyle(i))
      for (int k = 0; k < s->GetPieceCount(); ++k) own.insert(s->GetPiece(k));
  for (int w = 1; w <= kMarkerLayers; ++w)
    if (CMarkerLayer* layer = file.GetLayer(w - 1))
      for (int i = 0; i < layer->GetPieceCount(); ++i) {
        CPlacedPiece* p = layer->GetPieces().GetAt(i);
        // The saved styles are destroyed on return, so a link still leading into one of them would
        // dangle.
        if (p->GetStylePiece() != nullptr && !own.count(p->GetStylePiece())) p->SetStylePiece(nullptr);
      }
  return 0;
}

}  // namespace markersetup
