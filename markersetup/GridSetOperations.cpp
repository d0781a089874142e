// What the grid-set edit does when a gesture is complete: ties of piece points to the
// fabric grid, links between pieces, deletes and moves of matching points, and the
// placing of a piece by its main grid point. They change the dialog's working copies
// of the style pieces and the current match table.
#include <algorithm>
#include <map>

#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "marker/LayerParts.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacementGrid.h"
#include "marker/StylePiece.h"
#include "markersetup/GridSetEdit.h"
#include "markersetup/MatchTable.h"
#include "nesting/MarkerGeometry.h"

namespace {

// Grid point index of the piece's point nearest p within reach: 0 the main grid
// point, k the k-th extra point, -1 none.
int NearestGridPoint(const CStylePiece& piece, int layer, const FPoint& p, float reach) {
  // Points 10000 or more away never count, whatever the reach. The comparison is strict, so at
  // equal distance the main grid point wins over an extra one, and a lower extra over a higher.
  float best = 10000.0f;
  int found = -1;
  const auto consider = [&](const CGridPoint& g, int index) {
    FPoint at;
    g.GetPoint(&at);
    float d = 0;
    CalcDistance(at, p, &d);
    if (d < best) best = d, found = index;
  };
  CGridPoint main;
  piece.GetLayerMainGridPoint(layer, &main);
  // An inactive main grid point is passed over; extras are considered without that test.
  if (main.IsActive()) consider(main, 0);
  if (const CGridPointList* extras = piece.GetLayerGridPointList(layer))
    for (int k = 0; k < extras->GetSize(); ++k)
      if (const CGridPoint* g = extras->GetAt(k)) consider(*g, k + 1);
  // The reach is inclusive: a point exactly that far away still counts.
  return found >= 0 && best <= reach ? found : -1;
}

// A new extra grid point at p with the flags, appended for the layer; its index.
int AppendGridPoint(CStylePiece& piece, int layer, const FPoint& p, int16_t f1, int16_t f2) {
  CGridPointList list;
  piece.GetLayerGridPoints(layer, &list);
  auto g = std::make_unique<CGridPoint>();
  g->SetPoint(p.x, p.y);
  g->SetFlags(f1, f2);
  list.Add(std::move(g));
  piece.SetLayerGridPoints(layer, list);
  // Extra points are numbered from 1, so the new size is also the new point's index: with two
  // extras already there, the third goes into slot 2 and 3 is returned.
  return list.GetSize();
}

void FlagGridPoint(CStylePiece& piece, int layer, int index, int16_t f1, int16_t f2) {
  CGridPointList list;
  piece.GetLayerGridPoints(layer, &list);
  // The slot is index - 1, so this works for extra points alone. Callers keep 0, the main grid
  // point, away from it.
  if (CGridPoint* g = list.GetAt(index - 1)) {
    g->SetFlags(f1, f2);
    piece.SetLayerGridPoints(layer, list);
  }
}

std::vector<float> CellsOf(const CPlacementRules& rules, bool second) {
  float* list = nullptr;
  const int32_t n = second ? rules.CopyList2(&list) : rules.CopyList(&list);
  std::vector<float> cells;
  // The values are copied out before the buffer goes back to FreeMem, and a negative count is
  // taken as zero.
  if (list != nullptr) cells.assign(list, list + std::max(n, 0));
  FreeMem(list);
  return cells;
}

}  // namespace

void CPexaGridSetEdit::SetPicks(const GridSetPick first[2], const GridSetPick second[2]) {
  for (int i = 0; i < 2; ++i) m_firstPick[i] = first[i], m_secondPick[i] = second[i];
}

// Ties each size of the picked piece to the fabric by its main grid point, then moves it there.
// The pick is worked out anew on every size, so each gets its own grid point and its own move.
void CPexaGridSetEdit::ApplyToFabric() {
  if (m_layer == nullptr || m_pieces.GetCount() == 0) return;
  for (int i = 0; i < m_pieces.GetCount(); ++i) {
    CStylePiece* piece = m_pieces.GetAt(i);
    if (piece == nullptr || piece->GetPieceNumber() != m_firstPick[0].pieceNumber || !SizeControlled(*piece)) continue;
    FPoint p;
    if (!PickPointOnPiece(*piece, m_firstPick, &p)) continue;
    FPoint target = m_mode == 2 ? m_fabricPoint : StripeTargetPoint(m_layer, m_stripeDirection, m_fabricPoint);
    float t1 = 0, t2 = 0;
    FPoint origin;
    // Gives the target's place on the placement grid as t1 and t2 from origin. Without an offset
    // the piece still goes to the target itself; the snapped values are just stored in its grid
    // point.
    SnapToPlacementGrid(m_layer, target.x, target.y, &t1, &t2, &origin);
    if (m_offsetOn != 0) {
      // In mode 2 both offsets count, otherwise just the one of the stripe direction. The target
      // is then worked out again from the shifted values.
      if (m_mode == 2 || m_stripeDirection == 0) t1 += m_offset[0];
      if (m_mode == 2 || m_stripeDirection == 1) t2 += m_offset[1];
      nesting::OffsetOnPlacementGrid(&m_layer->GetRules(), 3, origin, t1, t2, &target);
    }
    int16_t f1 = 1, f2 = 1;
    // This comes after the target is known, so the move uses both values while the grid point
    // keeps one. With stripe direction 1 and an offset of 5 on t2, the point stores (0, t2 + 5)
    // and flags (0, 1).
    if (m_mode != 2) {
      if (m_stripeDirection == 1) f1 = 0, t1 = 0;
      else f2 = 0, t2 = 0;
    }
    CGridPoint main;
    piece->GetLayerMainGridPoint(m_layerNumber, &main);
    const int16_t groups[2] = {0, 0};
    main.SetAll(p.x, p.y, FPoint{t1, t2}, groups);
    main.SetFlags(f1, f2);
    piece->SetLayerMainGridPoint(m_layerNumber, main);
    if (m_matchTable != nullptr) {
      CMatchPointList* list = m_matchTable->GetPointList(piece->GetPieceNumber(), piece->GetSizeNumber());
      // Index 0 stands for the main grid point in the match table. An entry that is already there
      // is kept, so repeating the tie adds no second one.
      if (list->FindByIndex(0) == nullptr) {
        auto m = std::make_unique<CMatchPoint>();
        m->m_pieceNumber = piece->GetPieceNumber();
        m->m_sizeNumber = piece->GetSizeNumber();
        m->m_index = 0;
        list->Add(std::move(m));
      }
    }
    piece->Move(p, target);
  }
  Invalidated();
}

// Links the first picked piece to the second, size by size, and moves the first so that the two
// picked points meet. The second piece stays where it is.
void CPexaGridSetEdit::ApplyToPiece() {
  if (m_layer == nullptr || m_pieces.GetCount() == 0 || m_matchTable == nullptr) return;
  const bool plaid = m_mode == 7;
  // Mode 7 links both directions; any other mode links the stripe direction alone.
  const int16_t f1 = plaid || m_stripeDirection == 0 ? 1 : 0;
  const int16_t f2 = plaid || m_stripeDirection == 1 ? 1 : 0;
  for (int i = 0; i < m_pieces.GetCount(); ++i) {
    CStylePiece* a = m_pieces.GetAt(i);
    if (a == nullptr || a->GetPieceNumber() != m_firstPick[0].pieceNumber || !SizeControlled(*a)) continue;
    FPoint pa, pb;
    if (!PickPointOnPiece(*a, m_firstPick, &pa)) continue;
    CStylePiece* b = nullptr;
    for (int j = 0; j < m_pieces.GetCount() && b == nullptr; ++j) {
      CStylePiece* c = m_pieces.GetAt(j);
      // The partner must have the same size; the first one listed is taken.
      if (c != nullptr && c->GetSizeNumber() == a->GetSizeNumber() && c->GetPieceNumber() == m_secondPick[0].pieceNumber)
        b = c;
    }
    // b equals a when both picks name the same piece, which cannot be linked to itself.
    if (b == nullptr || b == a || !PickPointOnPiece(*b, m_secondPick, &pb)) continue;
    const int ia = NearestGridPoint(*a, m_layerNumber, pa, kGridPointReach);
    const int ib = NearestGridPoint(*b, m_layerNumber, pb, kGridPointReach);
    // A's main grid point ties it to the fabric: it is never pulled onto another piece.
    if (ia == 0) continue;
    CMatchPointList* listA = m_matchTable->GetPointList(a->GetPieceNumber(), a->GetSizeNumber());
    CMatchPointList* listB = m_matchTable->GetPointList(b->GetPieceNumber(), b->GetSizeNumber());
    // Find both match points before anything changes, so a skip changes nothing.
    CMatchPoint* ma = ia > 0 ? listA->FindByIndex(ia) : nullptr;
    CMatchPoint* mb = ib >= 0 ? listB->FindByIndex(ib) : nullptr;
    // A grid point found near a pick must already have its entry in the match table, otherwise
    // this size is skipped. A pick with no grid point in reach gets both a grid point and an entry
    // below.
    if ((ia > 0 && ma == nullptr) || (ib >= 0 && mb == nullptr)) continue;
    const auto newPoint = [](CMatchPointList* list, const CStylePiece& piece, int index) {
      auto m = std::make_unique<CMatchPoint>();
      m->m_pieceNumber = piece.GetPieceNumber();
      m->m_sizeNumber = piece.GetSizeNumber();
      m->m_index = index;
      return list->Add(std::move(m));
    };
    // AppendGridPoint runs first and its result becomes the match point's index, which keeps the
    // two numberings in step.
    if (ia < 0) ma = newPoint(listA, *a, AppendGridPoint(*a, m_layerNumber, pa, f1, f2));
    else FlagGridPoint(*a, m_layerNumber, ia, f1, f2);
    if (ib < 0) mb = newPoint(listB, *b, AppendGridPoint(*b, m_layerNumber, pb, f1, f2));
    else if (ib > 0) FlagGridPoint(*b, m_layerNumber, ib, f1, f2);
    // In each linked direction the second piece's match point loses its group and its tie to the
    // fabric. A direction that is not linked keeps what it had: with flags 1 and 0, only element 0
    // is reset.
    for (int d = 0; d < 2; ++d) {
      if ((d == 0 ? f1 : f2) == 0) continue;
      mb->m_fabricFlag[d] = -1;
      mb->m_group[d] = -1;
      mb->m_offset[d] = 0;
    }
    m_matchTable->AddLink(ma, mb, f1, f2);
    a->Move(pa, pb);
  }
  Invalidated();
}

// Finds the grid point nearest to w over all listed pieces, then removes it from every size of
// that piece, together with the points the match table drops along with it.
void CPexaGridSetEdit::DeleteNearestMatchPoint(const FPoint& w) {
  float best = 10000.0f;
  CStylePiece* found = nullptr;
  int index = -1;
  for (int i = 0; i < m_pieces.GetCount(); ++i) {
    CStylePiece* piece = m_pieces.GetAt(i);
    if (piece == nullptr) continue;
    // The best distance so far serves as the reach, so later pieces give an index only if they are
    // at least as near.
    const int k = NearestGridPoint(*piece, m_layerNumber, w, best);
    if (k < 0) continue;
    CGridPoint g;
    if (k == 0) piece->GetLayerMainGridPoint(m_layerNumber, &g);
    else g.CopyFrom(*piece->GetLayerGridPointList(m_layerNumber)->GetAt(k - 1));
    FPoint at;
    g.GetPoint(&at);
    float d = 0;
    CalcDistance(at, w, &d);
    // A tie passes the inclusive reach but fails here, so the piece listed first keeps it.
    if (found != nullptr && !(d < best)) continue;
    best = d, found = piece, index = k;
  }
  if (found == nullptr) return;
  // Every listed size of that piece, whether or not the style marks it used.
  CStylePieceList selected;
  for (int i = 0; i < m_pieces.GetCount(); ++i)
    if (CStylePiece* p = m_pieces.GetAt(i); p != nullptr && p->GetPieceNumber() == found->GetPieceNumber())
      selected.Add(p);
  // Every grid point the table lets go of leaves its piece too, so that the pieces'
  // match points keep naming the right grid points.
  std::vector<RemovedMatchPoint> removed;
  for (int i = 0; i < selected.GetCount(); ++i) {
    CStylePiece* piece = selected.GetAt(i);
    std::vector<RemovedMatchPoint> gone;
    if (m_matchTable != nullptr)
      m_matchTable->RemovePoint(piece->GetPieceNumber(), piece->GetSizeNumber(), index, &gone);
    const bool listed = std::any_of(gone.begin(), gone.end(), [&](const RemovedMatchPoint& r) {
      return r.pieceNumber == piece->GetPieceNumber() && r.sizeNumber == piece->GetSizeNumber() && r.index == index;
    });
    // A grid point without a match entry may not be reported by the table, so it is added here and
    // still leaves the piece.
    if (!listed) gone.push_back({piece->GetPieceNumber(), piece->GetSizeNumber(), index});
    removed.insert(removed.end(), gone.begin(), gone.end());
  }
  // Higher indices go first because each removal shifts the points behind it. Removing 3 and then
  // 1 empties the right slots; after removing 1 first, the old point 3 would answer to 2.
  std::sort(removed.begin(), removed.end(),
            [](const RemovedMatchPoint& x, const RemovedMatchPoint& y) { return x.index > y.index; });
  for (const RemovedMatchPoint& r : removed) {
    CStylePiece* piece = m_pieces.FindBySizeAndPiece(r.sizeNumber, r.pieceNumber);
    if (piece == nullptr) continue;
    if (r.index == 0) {
      // The main grid point has no slot to close: it is replaced by a fresh one and the extras
      // keep their numbers.
      piece->SetLayerMainGridPoint(m_layerNumber, CGridPoint());
      continue;
    }
    CGridPointList list, kept;
    piece->GetLayerGridPoints(m_layerNumber, &list);
    for (int k = 0; k < list.GetSize(); ++k) {
      if (k == r.index - 1) continue;
      auto copy = std::make_unique<CGridPoint>();
      // An empty slot is carried over as a blank point, so that the points after it keep their
      // place.
      if (const CGridPoint* g = list.GetAt(k)) copy->CopyFrom(*g);
      kept.Add(std::move(copy));
    }
    piece->SetLayerGridPoints(m_layerNumber, kept);
  }
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

void CPexaGridSetEdit::MovePieces(int32_t pieceNumber, const FPoint& from, const FPoint& to) {
  for (int i = 0; i < m_pieces.GetCount(); ++i) {
    CStylePiece* piece = m_pieces.GetAt(i);
    if (piece != nullptr && piece->GetPieceNumber() == pieceNumber && SizeControlled(*piece)) piece->Move(from, to);
  }
}

// Moves a piece so that its main grid point lands on the placement grid cell it falls in. Without
// grid rules or cells the piece stays put.
void CPexaGridSetEdit::PlaceByMainGridPoint(CStylePiece& piece) {
  if (m_layer == nullptr) return;
  const CPlacementRules& rules = m_layer->GetRules();
  const std::vector<float> cells1 = CellsOf(rules, false), cells2 = CellsOf(rules, true);
  if (rules.GetFlag() == 0 || (cells1.empty() && cells2.empty())) return;
  CGridPoint main;
  piece.GetLayerMainGridPoint(m_layerNumber, &main);
  FPoint at, offsets;
  int16_t groups[2], f1 = 0, f2 = 0;
  main.GetAll(&at, &offsets, groups);
  main.GetFlags(&f1, &f2);
  // Two non-zero groups stop the placing; one alone does not.
  if (!main.IsActive() || (groups[0] != 0 && groups[1] != 0)) return;
  float u1 = 0, u2 = 0;
  FPoint origin, target;
  SnapToPlacementGrid(m_layer, at.x, at.y, &u1, &u2, &origin);
  if (f1 == 1 && f2 == 1) {
    nesting::OffsetOnPlacementGrid(&rules, 3, origin, offsets.x, offsets.y, &target);
  } else if (f1 == 1) {
    // Tied in the first direction alone: that direction goes to the cell's origin, and the free
    // one to the centre of its widest cell if it has cells.
    if (cells1.empty()) return;
    target = origin;
    if (!cells2.empty()) nesting::OffsetOnPlacementGrid(&rules, 3, origin, 0, WidestCellCentre(cells2), &target);
  } else {
    // Reached for every flag pair without a 1 in f1, and works as the mirror image of the branch
    // above.
    if (cells2.empty()) return;
    target = origin;
    if (!cells1.empty()) nesting::OffsetOnPlacementGrid(&rules, 3, origin, WidestCellCentre(cells1), 0, &target);
  }
  piece.Move(at, target);
}
