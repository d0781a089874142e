// The marker layer's undo history: recording actions into the open step, closing
// steps (at most 100, piece moves merged), undo, redo, and the layer actions.
#include <memory>
#include <utility>

#include "marker/LayerAction.h"
#include "marker/LayerParts.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"

namespace {

bool InRange(int32_t type, int32_t first, int32_t last) { return type >= first && type <= last; }

}  // namespace

// Applies the action before storing it, so the open step holds only actions already in effect and
// CancelPending can undo each of them. The target must be set beforehand, because Redo runs at
// once. Ownership passes to m_steps.
int CMarkerLayer::Record(std::unique_ptr<CMarkerAction> action) {
  action->Redo();
  m_steps.AddPending(std::move(action));
  return 0;
}

// Records whatever must accompany the action as separate actions, so that undoing the step also
// brings back the group and the orientation. Returning a grouped piece records three: ungroup,
// turn reset, return. Lifting an ungrouped piece records just the lift.
int CMarkerLayer::RecordPieceAction(CPlacedPiece* piece, std::unique_ptr<CPieceAction> action) {
  using namespace MarkerActionTypes;
  if (piece == nullptr || action == nullptr || !InRange(action->GetType(), kPieceFirst, kPieceLast)) return 1;
  const int32_t type = action->GetType();
  if (type == kPieceReturn || type == kPieceLift) {
    // Taking a piece off its bed takes it out of its group first; a return also turns
    // it back to the orientation it came in with.
    if (piece->GetGroupNumber() != 0) {
      auto ungroup = std::make_unique<CPieceUngroupAction>();
      ungroup->SetTarget(piece);
      Record(std::move(ungroup));
    }
    if (type == kPieceReturn) {
      auto reset = std::make_unique<CPieceResetTurnAction>();
      reset->SetTarget(piece);
      Record(std::move(reset));
    }
  }
  action->SetTarget(piece);
  return Record(std::move(action));
}

int CMarkerLayer::RecordLayerAction(CMarkerLayer* layer, std::unique_ptr<CLayerAction> action) {
  using namespace MarkerActionTypes;
  if (layer != this || action == nullptr || !InRange(action->GetType(), kLayerFirst, kLayerLast)) return 1;
  action->SetTarget(layer);
  return Record(std::move(action));
}

int CMarkerLayer::RecordStyleAction(CMarkerStyle* style, std::unique_ptr<CStyleAction> action) {
  using namespace MarkerActionTypes;
  if (style == nullptr || action == nullptr || !InRange(action->GetType(), kStyleFirst, kStyleLast)) return 1;
  action->SetTarget(style);
  return Record(std::move(action));
}

int CMarkerLayer::RecordStylePieceAction(CStylePiece* stylePiece, std::unique_ptr<CStylePieceAction> action) {
  using namespace MarkerActionTypes;
  if (stylePiece == nullptr || action == nullptr ||
      !InRange(action->GetType(), kStylePieceFirst, kStylePieceLast))
    return 1;
  action->SetTarget(stylePiece);
  return Record(std::move(action));
}

// Merging has to come first, since it rewrites only the open step and Commit closes that step.
int CMarkerLayer::CommitStep() {
  MergePendingTransforms();
  m_steps.Commit();
  return 0;
}

// Replaces the piece moves of the open step by one summed move per piece, within each stretch of
// consecutive moves. Moves of A, B, A become one move of A with both transforms summed, then B; a
// move of A, an ungroup and another move of A stay three actions. The pieces themselves are not
// touched, as Record has already moved them.
void CMarkerLayer::MergePendingTransforms() {
  CActionArray& open = m_steps.GetPending();
  if (open.GetSize() < 2) return;
  CActionArray merged;
  std::vector<std::unique_ptr<CPieceTransformAction>> run;  // one per piece, by first appearance
  auto flush = [&merged, &run] {
    for (auto& entry : run) merged.Add(std::move(entry));
    run.clear();
  };
  CActionArray pending;
  pending.Append(open);
  for (INT_PTR i = 0; i < pending.GetSize(); ++i) {
    CMarkerAction* action = pending.GetActionAt(i);
    auto* move = action && action->GetType() == MarkerActionTypes::kPieceTransform
                     ? dynamic_cast<CPieceTransformAction*>(action)
                     : nullptr;
    if (move == nullptr) {
      // Any other action ends the stretch. The moves collected so far go in ahead of it, so that
      // effects keep the order in which they were recorded.
      flush();
      merged.Add(pending.Take(i));
      continue;
    }
    CPieceTransformAction* entry = nullptr;
    for (auto& e : run)
      if (e->GetTarget() == move->GetTarget()) entry = e.get();
    if (entry == nullptr) {
      run.push_back(std::make_unique<CPieceTransformAction>());
      run.back()->CopyFrom(*move);
    } else {
      entry->SetTransform(entry->GetTransform().Sum(move->GetTransform()));
    }
  }
  flush();
  open.Append(merged);  // the moves merged away go with `pending`
}

int CMarkerLayer::CancelPending() {
  m_steps.TakeBackPending([](CMarkerAction& action) { action.Undo(); });
  return 0;
}

bool CMarkerLayer::CanUndo() const { return m_steps.CanUndo(); }

// Takes back the open step first, because its actions lie on top of the committed ones. One call
// can therefore take back both the open edits and the last committed step; with open edits but no
// committed step, it takes those back and still returns 1.
int CMarkerLayer::Undo() {
  CancelPending();
  // A step of no actions (nor any before it) is not undone: there is nothing to show.
  if (!CanUndo()) return 1;
  m_steps.Undo([](CMarkerAction& action) { action.Undo(); });
  return 0;
}

int CMarkerLayer::Redo() {
  CancelPending();
  return m_steps.Redo([](CMarkerAction& action) { action.Redo(); }) ? 0 : 1;
}

// ---- layer actions

namespace {

void SetPlacedFlags(const CPlacedPieceList& pieces, bool placed) {
  for (int i = 0; i < pieces.GetCount(); ++i)
    if (CPlacedPiece* piece = pieces.GetAt(i)) piece->SetPlaced(placed);
}

bool MatchesRecord(const CMatchRecord& r, const CMatchRecordAction& a) {
  return r.m_matchNumber == a.m_matchNumber && r.m_sizeNumber == a.m_sizeNumber &&
         r.m_setNumber == a.m_setNumber && r.m_family == a.m_family;
}

}  // namespace

// Actions hold the state that is not in the layer at the moment: some kinds swap it with the
// layer's, others hand over an object they own. Do and undo must therefore alternate, as running a
// swap twice restores the start. An action whose class does not fit its type is ignored.
void CMarkerLayer::DoAction(CLayerAction* action) {
  using namespace MarkerActionTypes;
  if (action == nullptr) return;
  switch (action->GetType()) {
    case kLayerRulesOrigin: {
      auto* a = dynamic_cast<CRulesOriginAction*>(action);
      if (a == nullptr) return;
      // An exchange: the rules take the action's origins, the action keeps theirs.
      int16_t mode1, mode2;
      float origin1, origin2;
      m_rules.GetOption(&mode1, &origin1);
      m_rules.GetOption2(&mode2, &origin2);
      // With the first origin at 0 in the rules and 5 in the action, this puts 5 in the rules, and
      // the lines below leave 0 in the action. Running it again puts 0 back.
      m_rules.SetOrigins(a->m_mode1, a->m_origin1, a->m_mode2, a->m_origin2);
      a->m_mode1 = mode1;
      a->m_origin1 = origin1;
      a->m_mode2 = mode2;
      a->m_origin2 = origin2;
      return;
    }
    case kLayerAddPiece: {
      auto* a = dynamic_cast<CAddPieceAction*>(action);
      // An empty m_piece means the piece has already been handed to the layer, so a repeated do
      // changes nothing.
      if (a == nullptr || a->m_piece == nullptr) return;
      if (m_owner) {
        a->m_previousSerial = m_owner->GetLastSerialNumber();
        m_owner->SetLastSerialNumber(a->m_serialNumber);
      }
      m_pieces.Adopt(std::move(a->m_piece));
      return;
    }
    case kLayerExchangePieces: {
      auto* a = dynamic_cast<CExchangePiecesAction*>(action);
      if (a == nullptr) return;
      for (int i = 0; i < a->m_copies.GetCount() && size_t(i) < a->m_serialNumbers.size(); ++i) {
        CPlacedPiece* copy = a->m_copies.GetAt(i);
        CPlacedPiece* piece = m_pieces.FindBySerialNumber(a->m_serialNumbers[size_t(i)]);
        if (copy == nullptr || piece == nullptr) continue;
        // Contents are swapped, not objects, so pointers to the piece stay valid. Undo looks up
        // the same serial numbers again, so they must still find the same pieces.
        CPlacedPiece held;
        held.CopyFrom(*piece);
        piece->CopyFrom(*copy);
        copy->CopyFrom(held);
      }
      return;
    }
    case kLayerPlacePieces:
      // The undo sets the opposite flag for the whole list instead of a saved one, so it relies on
      // the list holding only pieces that were unplaced before.
      if (auto* a = dynamic_cast<CPlacePiecesAction*>(action)) SetPlacedFlags(a->m_pieces, true);
      return;
    case kLayerUnplacePieces:
      if (auto* a = dynamic_cast<CUnplacePiecesAction*>(action)) SetPlacedFlags(a->m_pieces, false);
      return;
    case kLayerReplacePieces: {
      auto* a = dynamic_cast<CReplacePiecesAction*>(action);
      if (a == nullptr) return;
      m_pieces.SwapEntries(a->m_pieces);
      std::swap(m_shrinkage, a->m_shrinkage);
      return;
    }
    case kLayerFabricSize:
      if (auto* a = dynamic_cast<CFabricSizeAction*>(action)) {
        std::swap(m_width, a->m_width);
        std::swap(m_length, a->m_length);
      }
      return;
    case kLayerSetCount:
      if (auto* a = dynamic_cast<CSetCountAction*>(action)) std::swap(m_setCount, a->m_setCount);
      return;
    case kLayerGroupCounter:
      if (auto* a = dynamic_cast<CGroupCounterAction*>(action)) std::swap(m_groupCounter, a->m_groupCounter);
      return;
    case kLayerAddLengthMark: {
      auto* a = dynamic_cast<CAddLengthMarkAction*>(action);
      if (a == nullptr || a->m_mark == nullptr) return;
      // The undo removes the last mark, so this relies on -1 adding at the end.
      m_lengthMarks.Insert(-1, std::move(a->m_mark));
      return;
    }
    case kLayerLengthMarkText: {
      auto* a = dynamic_cast<CLengthMarkTextAction*>(action);
      CLengthMark* mark = a ? m_lengthMarks.GetAt(a->m_index) : nullptr;
      if (mark == nullptr) return;
      std::swap(mark->m_firstText, a->m_firstText);
      std::swap(mark->m_secondText, a->m_secondText);
      return;
    }
    case kLayerDeleteLengthMark: {
      auto* a = dynamic_cast<CDeleteLengthMarkAction*>(action);
      // A held mark means the deletion is already done; going on would overwrite the only owner of
      // that mark.
      if (a == nullptr || a->m_mark != nullptr) return;
      a->m_mark = m_lengthMarks.RemoveAt(a->m_index);
      return;
    }
    case kLayerMatchRecord: {
      auto* a = dynamic_cast<CMatchRecordAction*>(action);
      if (a == nullptr) return;
      // Every matching record takes the action's state; each keeps its own former one.
      a->m_saved.clear();
      for (int i = 0; i < m_matchRecords.GetCount(); ++i) {
        CMatchRecord* r = m_matchRecords.GetAt(i);
        if (r == nullptr || !MatchesRecord(*r, *a)) continue;
        // Former states are stored in list order without an index, so the undo must meet the same
        // matching records in the same order. The action's own state is not swapped: the records
        // may have had different ones, and a redo needs it again.
        a->m_saved.push_back({r->m_enabled, r->m_value});
        r->m_enabled = a->m_enabled;
        r->m_value = a->m_value;
      }
      return;
    }
    default:
      return;  // 41 is reserved and does nothing
  }
}

// Has cases of its own for the kinds whose reverse is not the same swap run again; the rest go to
// DoAction.
void CMarkerLayer::UndoAction(CLayerAction* action) {
  using namespace MarkerActionTypes;
  if (action == nullptr) return;
  switch (action->GetType()) {
    case kLayerAddPiece: {
      auto* a = dynamic_cast<CAddPieceAction*>(action);
      if (a == nullptr || a->m_piece != nullptr) return;
      // The action gave up its pointer when the piece was added, so the serial number is the only
      // way back to it. If it finds nothing, neither the owner's counter nor the action changes.
      CPlacedPiece* piece = m_pieces.FindBySerialNumber(a->m_serialNumber);
      if (piece == nullptr) return;
      if (m_owner) m_owner->SetLastSerialNumber(a->m_previousSerial);
      a->m_piece = m_pieces.Release(piece);
      return;
    }
    case kLayerPlacePieces:
      if (auto* a = dynamic_cast<CPlacePiecesAction*>(action)) SetPlacedFlags(a->m_pieces, false);
      return;
    case kLayerUnplacePieces:
      if (auto* a = dynamic_cast<CUnplacePiecesAction*>(action)) SetPlacedFlags(a->m_pieces, true);
      return;
    case kLayerAddLengthMark: {
      auto* a = dynamic_cast<CAddLengthMarkAction*>(action);
      if (a == nullptr || a->m_mark != nullptr) return;
      a->m_mark = m_lengthMarks.RemoveAt(m_lengthMarks.GetCount());
      return;
    }
    case kLayerDeleteLengthMark: {
      auto* a = dynamic_cast<CDeleteLengthMarkAction*>(action);
      if (a == nullptr || a->m_mark == nullptr) return;
      // Insert takes a position one below the mark's number: mark 3, once removed, goes back with
      // 2 and is third again.
      m_lengthMarks.Insert(a->m_index - 1, std::move(a->m_mark));
      return;
    }
    case kLayerMatchRecord: {
      auto* a = dynamic_cast<CMatchRecordAction*>(action);
      if (a == nullptr) return;
      size_t k = 0;
      // The saved states are matched up by counting: if only the second and fifth records match,
      // they take m_saved[0] and m_saved[1].
      for (int i = 0; i < m_matchRecords.GetCount() && k < a->m_saved.size(); ++i) {
        CMatchRecord* r = m_matchRecords.GetAt(i);
        if (r == nullptr || !MatchesRecord(*r, *a)) continue;
        r->m_enabled = a->m_saved[k].enabled;
        r->m_value = a->m_saved[k].value;
        ++k;
      }
      a->m_saved.clear();
      return;
    }
    default:
      DoAction(action);  // the exchanges: 42, 44, 47 to 50, 52
      return;
  }
}
