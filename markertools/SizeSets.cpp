/*
 * Works through a table of set changes row by row, turning each into recorded actions on the row's
 * target layer. The adding pass reads its models from the current layer, while the removing pass
 * looks at the target layer alone. Both keep four things in step: the placed pieces with their set
 * numbers, the per-piece quotas and marks, the style's list of set flags, and the layer's set
 * count. The later reads in a row count on the actions recorded before them having taken effect.
 * Anything pending on the target is cancelled first, and the step is committed at the end of the
 * row.
 */
#include "markertools/SizeSets.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "marker/LayerAction.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StyleActions.h"
#include "marker/StylePiece.h"

namespace markertools {

namespace {

int Slot(int32_t side, int32_t flag) { return (side - 1) + 2 * (flag != 0 ? 1 : 0); }

void RecordQuota(CMarkerLayer& layer, CStylePiece& piece, int32_t layerNumber, int32_t side, int32_t flag,
                 int32_t change) {
  int32_t quotas[CStylePiece::kSlots];
  // The action carries the whole slot array, so the present values are read first and one of them
  // is changed. Calling this once per piece works because each call starts from what the previous
  // one recorded.
  piece.GetLayerQuotas(layerNumber, quotas);
  quotas[Slot(side, flag)] += change;
  auto action = std::make_unique<CMarkerAction84>();
  action->SetFields(layerNumber, quotas);
  layer.RecordStylePieceAction(&piece, std::move(action));
}

void RecordSetFlags(CMarkerLayer& layer, CMarkerStyle& style, int32_t layerNumber, int32_t size,
                    const std::vector<int32_t>& flags) {
  // The flag list is replaced as a whole, with its length as the new number of sets of the size.
  // An emptied list goes in as a null pointer with count 0.
  layer.RecordStyleAction(&style, std::make_unique<CStyleSetFlagsAction>(layerNumber, size,
                                                                          static_cast<int32_t>(flags.size()),
                                                                          flags.empty() ? nullptr : flags.data()));
}

std::vector<int32_t> SetFlags(const CMarkerStyle& style, int32_t layerNumber, int32_t size) {
  // A negative set count is taken as no sets, since it would otherwise become a huge vector size.
  std::vector<int32_t> flags(static_cast<size_t>(std::max(0, style.GetSetCount(layerNumber, size))));
  if (!flags.empty()) style.GetSetFlags(layerNumber, size, flags.data());
  return flags;
}

void RecordSetCount(CMarkerLayer& layer, float count) {
  auto action = std::make_unique<CSetCountAction>();
  // This is the new total and not a difference, so callers work it out from the layer's count at
  // that moment.
  action->m_setCount = count;
  layer.RecordLayerAction(&layer, std::move(action));
}

}  // namespace

int AddSizeSets(CMarkerFile& file, int count, const SizeSetRow* rows) {
  CMarkerLayer* current = file.GetCurrentLayer();
  if (current == nullptr) return 1;
  const int32_t currentNumber = file.GetCurrentLayerNumber();
  for (int r = 0; r < count; ++r) {
    const SizeSetRow& row = rows[r];
    CMarkerLayer* target = file.GetLayer(row.layer);
    CMarkerStyle* style = file.GetStyle(row.style);
    // Rows that take sets away are passed over here and the adding rows in RemoveSizeSets, so one
    // table can be given to both. A row naming a missing layer or style is skipped without
    // stopping the others.
    if (row.change < 1 || target == nullptr || style == nullptr) continue;
    target->CancelPending();
    // The row counts layers and sizes from 0, the style and piece calls from 1.
    const int32_t targetNumber = row.layer + 1, size = row.size + 1;
    // Sets the size already has in the target layer, read before anything is recorded. New sets
    // are numbered from k + 1: with k = 3 and a change of 2 they become sets 4 and 5.
    const int32_t k = std::max(0, style->GetSetCount(targetNumber, size));
    int added = 0;
    for (int32_t i = 1; i <= row.change; ++i) {
      for (int p = 0; p < style->GetPieceCount(); ++p) {
        CStylePiece* piece = style->GetPiece(p);
        if (piece == nullptr || piece->HasParent() || piece->GetSizeNumber() != size) continue;
        int32_t right = 0, left = 0;
        piece->GetLayerQuantity(currentNumber, &right, &left);
        // A piece with no quantity on either side in the current layer has nothing to contribute
        // to a set.
        if (left <= 0 && right <= 0) continue;
        for (int32_t side = 1; side <= 2; ++side) {
          CPlacedPieceList templates;
          CLayerQueries(*current).FindPiecesOfSet(piece, side, row.flag, templates, 2);
          if (templates.GetCount() == 0) continue;
          // After sorting by set, the first entry is the model for every copy of this side.
          templates.Sort(CPlacedPieceList::kSortSet, 0);
          const CPlacedPiece& model = *templates.GetAt(0);
          const int32_t copies = side == 1 ? left : right;
          for (int32_t c = 0; c < copies; ++c) {
            auto copy = std::make_unique<CPlacedPiece>();
            copy->CopyFrom(model);
            // Asked afresh for each copy, after the previous copy's add action was recorded, so
            // that the numbers run on.
            const int32_t serial = file.GetLastSerialNumber() + 1;
            copy->SetSerialNumber(serial);
            copy->SetTriState(0);
            copy->SetLayerNumber(targetNumber);
            copy->SetPlaced(true);
            copy->SetSetNumber(k + i);
            // Ownership moves into the add action below, so the plain pointer is kept for the bed
            // check that follows.
            CPlacedPiece* made = copy.get();
            auto add = std::make_unique<CAddPieceAction>();
            add->m_serialNumber = serial;
            add->m_piece = std::move(copy);
            target->RecordLayerAction(target, std::move(add));
            // CopyFrom may bring the model's bed number along; such a copy is sent back off the
            // bed once it belongs to the layer.
            if (made->GetBedNumber() > 0) target->RecordPieceAction(made, std::make_unique<CPieceReturnAction>());
            RecordQuota(*target, *piece, targetNumber, side, row.flag, 1);
            ++added;
          }
          // Where the target layer has no quantity for this side, it takes over the current
          // layer's and the other side keeps its own. With left 1 here and left 0, right 2 in the
          // target, 1 and 2 are recorded. Reading inside the side loop lets side 2 see what side 1
          // has just recorded.
          int32_t targetRight = 0, targetLeft = 0;
          piece->GetLayerQuantity(targetNumber, &targetRight, &targetLeft);
          if ((side == 1 ? targetLeft : targetRight) <= 0) {
            auto counts = std::make_unique<CMarkerAction89>();
            if (side == 1)
              counts->SetFields(targetNumber, left, targetRight);
            else
              counts->SetFields(targetNumber, targetLeft, right);
            target->RecordStylePieceAction(piece, std::move(counts));
          }
        }
        // IsLayerUsed takes the layer counted from 0, the action takes it counted from 1.
        if (added > 0 && !piece->IsLayerUsed(targetNumber - 1)) {
          auto used = std::make_unique<CMarkerAction85>();
          used->SetFields(targetNumber, targetNumber);
          target->RecordStylePieceAction(piece, std::move(used));
        }
      }
    }
    if (added > 0) {
      std::vector<int32_t> flags = SetFlags(*style, targetNumber, size);
      // Set n has its flag at index n - 1, so appending matches the numbers k + 1 onwards given to
      // the copies.
      flags.insert(flags.end(), static_cast<size_t>(row.change), row.flag);
      RecordSetFlags(*target, *style, targetNumber, size, flags);
      RecordSetCount(*target, target->GetSetCount() + static_cast<float>(row.change));
    }
    // A row that recorded nothing leaves no empty undo step behind.
    if (target->GetPending().GetSize() > 0) target->CommitStep();
  }
  return 0;
}

int RemoveSizeSets(CMarkerFile& file, int count, const SizeSetRow* rows) {
  for (int r = 0; r < count; ++r) {
    const SizeSetRow& row = rows[r];
    CMarkerLayer* target = file.GetLayer(row.layer);
    CMarkerStyle* style = file.GetStyle(row.style);
    if (row.change >= 0 || target == nullptr || style == nullptr) continue;
    target->CancelPending();
    const int32_t targetNumber = row.layer + 1, size = row.size + 1;
    int32_t sets[2] = {};
    style->CountSets(targetNumber, size, sets);
    // Asking for 5 normal sets to go when the size has 3 gives n = 3.
    const int32_t n = std::min(-row.change, sets[row.flag != 0 ? 1 : 0]);
    int32_t removed = 0;
    for (; removed < n; ++removed) {
      // A set number counted from 1, looked up again in each round because the previous round
      // shortened the flag list and renumbered the later sets.
      const int32_t m = style->FindSetOfValue(targetNumber, size, row.flag);
      if (m < 1) break;
      for (int p = 0; p < style->GetPieceCount(); ++p) {
        CStylePiece* piece = style->GetPiece(p);
        if (piece == nullptr || piece->GetSizeNumber() != size) continue;
        int32_t quotas[CStylePiece::kSlots];
        piece->GetLayerQuotas(targetNumber, quotas);
        // A piece with no positive quota in the layer has nothing to take out.
        if (std::none_of(quotas, quotas + CStylePiece::kSlots, [](int32_t q) { return q > 0; })) continue;
        for (int32_t side = 1; side <= 2; ++side) {
          CPlacedPieceList found;
          CLayerQueries(*target).FindPiecesOfSet(piece, side, row.flag, found, 2);
          for (int i = 0; i < found.GetCount(); ++i) {
            CPlacedPiece* placed = found.GetAt(i);
            // As m is the last set of its kind and the search asked for that kind, a number of m
            // or more means set m itself.
            if (placed == nullptr || !placed->IsPlaced() || placed->GetSizeNumber() != size ||
                placed->GetSetNumber() < m)
              continue;
            // The piece is marked as not placed and stays in the layer's list, which is why the
            // loops below test IsPlaced.
            auto off = std::make_unique<CUnplacePiecesAction>();
            off->m_pieces.Add(placed);
            target->RecordLayerAction(target, std::move(off));
            // A piece lying on a bed also leaves the bed, and the bed count for its kind and side
            // drops by one. The quota below drops whether it was on a bed or not.
            if (placed->GetBedNumber() > 0) {
              target->RecordPieceAction(placed, std::make_unique<CPieceReturnAction>());
              auto onBed = std::make_unique<CMarkerAction83>();
              onBed->SetFields(targetNumber, row.flag, side, -1);
              target->RecordStylePieceAction(piece, std::move(onBed));
            }
            RecordQuota(*target, *piece, targetNumber, side, row.flag, -1);
          }
        }
        CPlacedPieceList left;
        CLayerQueries(*target).FindPiecesOfStylePiece(piece, left);
        int stillPlaced = 0;
        for (int i = 0; i < left.GetCount(); ++i) stillPlaced += left.GetAt(i) && left.GetAt(i)->IsPlaced();
        // The layer mark is cleared once no piece of this style piece is left placed in the layer,
        // whatever set it belongs to.
        if (stillPlaced == 0 && piece->GetLayerUsed(targetNumber) > 0) {
          auto unused = std::make_unique<CMarkerAction85>();
          unused->SetFields(-1, targetNumber);
          target->RecordStylePieceAction(piece, std::move(unused));
        }
      }
      std::vector<int32_t> flags = SetFlags(*style, targetNumber, size);
      // Compared before the erase, while the list still has its old length; when m was the final
      // set there is nothing to close up.
      const bool last = m == static_cast<int32_t>(flags.size());
      // With flags 0, 1, 0 and m = 2 the list becomes 0, 0, and the former set 3 has to become set
      // 2 to match its flag again.
      flags.erase(flags.begin() + (m - 1));
      RecordSetFlags(*target, *style, targetNumber, size, flags);
      // The later sets close up: only this style's pieces of the size in this layer.
      if (!last)
        for (int i = 0; i < target->GetPieceCount(); ++i) {
          CPlacedPiece* placed = target->GetPieces().GetAt(i);
          if (placed == nullptr || !placed->IsPlaced() || placed->GetStyleNumber() != style->GetStyleNumber() ||
              placed->GetSizeNumber() != size || placed->GetSetNumber() <= m)
            continue;
          target->RecordPieceAction(placed, std::make_unique<CPieceSetNumberAction>(placed->GetSetNumber() - 1));
        }
    }
    // Counts the sets really taken out, which is fewer than n if the search for a set ended the
    // loop early.
    if (removed > 0) RecordSetCount(*target, target->GetSetCount() - static_cast<float>(removed));
    if (target->GetPending().GetSize() > 0) target->CommitStep();
  }
  return 0;
}

}  // namespace markertools
