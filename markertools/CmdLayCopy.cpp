// Copies of placed pieces into other layers and within the current one.
#include "markertools/CmdLayCopy.h"

#include <algorithm>
#include <memory>

#include "base/BoundBox.h"
#include "devices/PieceLabels.h"
#include "marker/LayerAction.h"
#include "marker/LayerBeds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/StyleActions.h"
#include "marker/StylePiece.h"
#include "markerdialogs/FabricCopyDlg.h"
#include "markerdialogs/ValueInputDlg.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/App.h"

namespace markertools {

namespace {

// Copies placed pieces into other layers, or again into their own, as pending actions that are
// committed per layer. Unpaired pieces are copied one by one through AddCopy; cut pieces go
// through CopyFamily, which rebuilds the whole family under new pair numbers. Alongside each kind
// of copy the style piece's counts, quotas and used marks are recorded, so pieces and books change
// in the same step. The two tools run a part selection, ask for the numbers in a dialog or through
// an installed asker, and then call CopyToLayers or CopyWithinLayer.
const CMarkerStyle* StyleOf(const CMarkerFile& file, const CPlacedPiece& piece) {
  return file.FindStyle(piece.GetStyleNumber());
}

// A piece whose style is not found reads as flag 0, which is a valid flag, so its books still have
// a slot.
int32_t SetFlagOf(const CMarkerFile& file, int layer, const CPlacedPiece& piece) {
  const CMarkerStyle* style = StyleOf(file, piece);
  return style ? style->GetSetFlag(layer, piece.GetSizeNumber(), piece.GetSetNumber()) : 0;
}

// The slot of the per-layer quotas and counts; -1 for a side or flag outside them.
int Slot(int32_t side, int32_t flag) {
  // Sides 1 and 2 with flag 0 give slots 0 and 1, with flag 1 slots 2 and 3.
  if ((side != 1 && side != 2) || (flag != 0 && flag != 1)) return -1;
  return int(side - 1) + 2 * int(flag);
}

// The change is a signed step: 1 for an added copy, -1 for a piece that leaves the layer.
void RecordCount(CMarkerLayer& rec, CStylePiece* sp, int layer, int32_t flag, int32_t side, int32_t change) {
  auto count = std::make_unique<CMarkerAction83>();
  count->SetFields(layer, flag, side, change);
  rec.RecordStylePieceAction(sp, std::move(count));
}

void RecordQuota(CMarkerLayer& rec, CStylePiece* sp, int layer, int32_t flag, int32_t side, int32_t change) {
  auto quota = std::make_unique<CMarkerAction90>();
  quota->SetFields(layer, flag, side, change);
  rec.RecordStylePieceAction(sp, std::move(quota));
}

// The style piece's quotas in the layer with `change` at the slot, negative ones first
// raised to 0 when asked.
void RecordQuotas(CMarkerLayer& rec, CStylePiece* sp, int layer, int32_t flag, int32_t side, int32_t change,
                  bool raiseNegatives) {
  int32_t quotas[CStylePiece::kSlots];
  // The action takes the whole array, not the difference, so the present quotas are read anew on
  // each call and the other slots are passed on with them.
  sp->GetLayerQuotas(layer, quotas);
  if (raiseNegatives)
    for (int32_t& q : quotas) q = std::max<int32_t>(q, 0);
  // Raising comes before adding: a quota of -1 becomes 0 and then 1, where without raising it
  // would end at 0. A side or flag without a slot leaves the array as read.
  if (const int slot = Slot(side, flag); slot >= 0) quotas[slot] += change;
  auto action = std::make_unique<CMarkerAction84>();
  action->SetFields(layer, quotas);
  rec.RecordStylePieceAction(sp, std::move(action));
}

// SetFields takes the value before the layer here, the reverse of the other records. Callers pass
// 1 to mark the style piece as used in the layer and -1 to take that back.
void RecordUsed(CMarkerLayer& rec, CStylePiece* sp, int layer, int32_t value) {
  auto used = std::make_unique<CMarkerAction85>();
  used->SetFields(value, layer);
  rec.RecordStylePieceAction(sp, std::move(used));
}

// The side's wanted quantity in the layer set to the copies when it is below 1.
void RaiseQuantity(CMarkerLayer& rec, CStylePiece* sp, int layer, int32_t side, int copies) {
  int32_t second = 0, first = 0;
  // The second side is read out first, while SetFields below takes the first side first; swapping
  // either would exchange the sides' quantities.
  sp->GetLayerQuantity(layer, &second, &first);
  int32_t& wanted = side == 2 ? second : first;
  // With 3 copies a wanted quantity of 0 becomes 3, but one of 2 stays 2: a quantity already set
  // is not added to.
  if (wanted >= 1) return;
  wanted = copies;
  auto quantity = std::make_unique<CMarkerAction89>();
  quantity->SetFields(layer, first, second);
  rec.RecordStylePieceAction(sp, std::move(quantity));
}

// The set a copy takes in the target layer: the last set of the size with the flag,
// or a new last one, the size's flag list and the layer's set count grown by it.
int32_t TargetSet(CMarkerLayer& target, int layer, CMarkerStyle* style, int32_t size, int32_t flag) {
  if (style == nullptr) return 1;
  const int32_t count = style->GetSetCount(layer, size);
  // The search runs from the last set down, so among several sets with the flag the highest number
  // wins.
  for (int32_t s = count; s >= 1; --s)
    if (style->GetSetFlag(layer, size, s) == flag) return s;
  // One more entry than there are sets: flags 0, 0 and a wanted flag of 1 give 0, 0, 1, a count of
  // 3 and the returned set 3.
  std::vector<int32_t> flags(size_t(count) + 1, 0);
  if (count > 0) style->GetSetFlags(layer, size, flags.data());
  flags[size_t(count)] = flag;
  auto grow = std::make_unique<CMarkerAction64>();
  grow->SetFields(layer, size, count + 1, flags.data());
  target.RecordStyleAction(style, std::move(grow));
  auto sets = std::make_unique<CSetCountAction>();
  sets->m_setCount = target.GetSetCount() + 1;
  target.RecordLayerAction(&target, std::move(sets));
  return count + 1;
}

// A copy of the piece added to the layer: the next serial number, the three-state
// value 1, the layer and set given, `adjust` for the rest; its placement undone.
CPlacedPiece* AddCopy(CMarkerFile& file, CMarkerLayer& target, const CPlacedPiece& source, int layer, int32_t set,
                      const std::function<void(CPlacedPiece&)>& adjust) {
  auto copy = std::make_unique<CPlacedPiece>();
  copy->CopyFrom(source);
  // The number is taken from the file at each call, so copies must be added one after the other
  // and not prepared in advance.
  copy->SetSerialNumber(file.GetLastSerialNumber() + 1);
  copy->SetTriState(1);
  copy->SetLayerNumber(layer);
  copy->SetSetNumber(set);
  // The adjustments are made before the copy is handed over, so the add action already carries the
  // finished piece.
  if (adjust) adjust(*copy);
  // Ownership passes to the add action below; the plain pointer still names the same object for
  // the reset and for the caller.
  CPlacedPiece* raw = copy.get();
  auto add = std::make_unique<CAddPieceAction>();
  add->m_serialNumber = raw->GetSerialNumber();
  add->m_piece = std::move(copy);
  target.RecordLayerAction(&target, std::move(add));
  // Recorded after the addition, so that the piece belongs to the step before another action
  // refers to it.
  target.RecordPieceAction(raw, std::make_unique<CPieceResetTurnAction>());
  return raw;
}

bool Contains(const CPlacedPieceList& list, const CPlacedPiece* piece) {
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetAt(i) == piece) return true;
  return false;
}

// A cut piece's family: the piece, its partner, the pieces it was cut from level by
// level and their partners; the chain members are the piece and those it was cut from.
struct PairFamily {
  // The pointers are borrowed from the layer. The piece itself is the first entry of the chain,
  // which CopyFamily relies on.
  std::vector<CPlacedPiece*> members, chain;
};

PairFamily CollectFamily(const CPlacedPieceList& all, CPlacedPiece* piece, CPlacedPiece* partner) {
  PairFamily family;
  family.members.push_back(piece);
  family.chain.push_back(piece);
  if (partner) family.members.push_back(partner);
  CPlacedPieceList up;
  all.SelectAncestors(piece, up, 0);
  // The selected ancestors can include pieces already listed; a piece entered twice would upset
  // the test for exactly two members per level in CopyFamily.
  for (int i = 0; i < up.GetCount(); ++i)
    if (std::find(family.members.begin(), family.members.end(), up.GetAt(i)) == family.members.end())
      family.members.push_back(up.GetAt(i));
  all.SelectAncestors(piece, up, 1);
  for (int i = 0; i < up.GetCount(); ++i) family.chain.push_back(up.GetAt(i));
  up.RemoveAll();
  return family;
}

// How a family copy keeps the books of its style pieces: into another layer (the
// fabric copy) or into its own (the self copy).
enum class Books { kOtherLayer, kOwnLayer };

// One copy of the family into the target layer, level by level under fresh pair
// numbers; `set` is the copies' set (0: each keeps its own).
void CopyFamily(CMarkerFile& file, CMarkerLayer& target, int layer, const PairFamily& family,
                const CPlacedPieceList& selected, int32_t set, Books books) {
  const CPlacedPiece* piece = family.chain.front();
  // The pair mode serves as the cutting depth: level 0 is the uncut piece, and the top level holds
  // the piece the copy was asked for.
  const int32_t top = piece->GetPairMode();
  // Numbering continues above the file's highest pair number, so the copies cannot be taken for
  // partners of existing pieces.
  int32_t counter = file.GetHighestPairNumber();
  for (int32_t level = 0; level <= top; ++level) {
    std::vector<CPlacedPiece*> at;
    for (CPlacedPiece* m : family.members)
      if (m->GetPairMode() == level) at.push_back(m);
    // Sorting by the old pair number keeps the two halves in their order when they get consecutive
    // new numbers.
    std::sort(at.begin(), at.end(),
              [](const CPlacedPiece* a, const CPlacedPiece* b) { return a->GetPairNumber() < b->GetPairNumber(); });
    if (level == 0 && at.size() == 1) {
      CPlacedPiece* source = at.front();
      counter += 1;
      const int32_t base = counter;
      CPlacedPiece* copy = AddCopy(file, target, *source, layer, set > 0 ? set : source->GetSetNumber(),
                                   [base](CPlacedPiece& c) {
                                     c.SetPlaced(false);
                                     c.SetPairBase(base);
                                   });
      if (CStylePiece* sp = copy->GetStylePiece()) {
        const int32_t flag = SetFlagOf(file, layer, *copy);
        RecordCount(target, sp, layer, flag, copy->GetSide(), 1);
        RecordQuota(target, sp, layer, flag, copy->GetSide(), 1);
      }
      continue;
    }
    // A level without exactly two members is left out and uses up no numbers.
    if (level == 0 || at.size() != 2) continue;
    // From a highest number of 10 the uncut piece takes base 11, level 1 the numbers 13 and 14,
    // and level 2 the numbers 15 and 16.
    const int32_t first = level == 1 ? counter + 2 : counter + 1;
    counter += level == 1 ? 3 : 2;
    for (int k = 0; k < 2; ++k) {
      CPlacedPiece* source = at[size_t(k)];
      const bool inChain = std::find(family.chain.begin(), family.chain.end(), source) != family.chain.end();
      // Only top-level pieces that were themselves selected stay placed; a partner that was not
      // selected is copied unplaced.
      const bool placed = level == top && Contains(selected, source);
      // The counter already stands past this level, so the base is the first number of the next
      // one: after 13 and 14 the piece that was cut further gets base 15. The other half and the
      // top level get 0.
      const int32_t base = level < top && inChain ? counter + 1 : 0;
      CPlacedPiece* copy = AddCopy(file, target, *source, layer, set > 0 ? set : source->GetSetNumber(),
                                   [&](CPlacedPiece& c) {
                                     c.SetBedNumber(0);
                                     c.SetPairNumber(first + k);
                                     c.SetPairBase(base);
                                     c.SetPlaced(placed);
                                   });
      CStylePiece* sp = copy->GetStylePiece();
      if (sp == nullptr) continue;
      const int32_t flag = SetFlagOf(file, layer, *copy);
      // The count is raised just for copies that are not placed, while the quota below is raised
      // for both halves.
      if (!placed) RecordCount(target, sp, layer, flag, copy->GetSide(), 1);
      if (books == Books::kOwnLayer) {
        RecordQuota(target, sp, layer, flag, copy->GetSide(), 1);
      } else {
        // In another layer negative quotas are first raised to 0, and the style piece is marked as
        // used there if it was not. Within its own layer a plain quota step is enough.
        RecordQuotas(target, sp, layer, flag, copy->GetSide(), 1, true);
        if (sp->GetLayerUsed(layer) <= 0) RecordUsed(target, sp, layer, 1);
      }
    }
  }
  // Written back directly rather than as a pending action, so the next copy or family starts above
  // these numbers.
  file.SetHighestPairNumber(counter);
}

void SplitByPair(const CPlacedPieceList& selection, CPlacedPieceList& paired, CPlacedPieceList& unpaired) {
  for (int i = 0; i < selection.GetCount(); ++i)
    if (CPlacedPiece* p = selection.GetAt(i)) (p->GetPairNumber() != 0 ? paired : unpaired).Add(p);
}

// The all-sizes work list: besides each unpaired piece, of the same style, piece and
// side in every size, the piece of the lowest set whose flag differs, and in the other
// sizes also the one of the lowest set whose flag is the same.
void AddOtherSizes(const CMarkerFile& file, const CMarkerLayer& layer, std::vector<CPlacedPiece*>& work) {
  const int layerNumber = file.GetCurrentLayerNumber();
  // The loop runs over a copy because work grows inside it: push_back could invalidate the
  // iteration, and added pieces would bring in further ones.
  const std::vector<CPlacedPiece*> given = work;
  for (const CPlacedPiece* piece : given) {
    const CMarkerStyle* style = StyleOf(file, *piece);
    if (style == nullptr) continue;
    const int32_t flag = SetFlagOf(file, layerNumber, *piece);
    for (int32_t size = 1; size <= style->GetSizeCount(); ++size) {
      CPlacedPiece* kinds[2] = {nullptr, nullptr};  // flag differs, flag the same
      for (int i = 0; i < layer.GetPieceCount(); ++i) {
        CPlacedPiece* q = layer.GetPieces().GetAt(i);
        if (q == nullptr || !q->IsPlaced() || q->GetPairNumber() != 0 || q->GetStyleNumber() != piece->GetStyleNumber() ||
            q->GetPieceNumber() != piece->GetPieceNumber() || q->GetSide() != piece->GetSide() ||
            q->GetSizeNumber() != size)
          continue;
        const bool same = SetFlagOf(file, layerNumber, *q) == flag;
        // In the piece's own size the same flag is the piece's own kind, so nothing is added for
        // it. A style of three sizes thus yields at most five more pieces for each given one: one
        // in its own size and two in each of the others.
        if (same && size == piece->GetSizeNumber()) continue;
        CPlacedPiece*& best = kinds[same ? 1 : 0];
        if (best == nullptr || q->GetSetNumber() < best->GetSetNumber()) best = q;
      }
      // Two given pieces can lead to the same match; it is entered once, or it would be copied
      // twice.
      for (CPlacedPiece* q : kinds)
        if (q && std::find(work.begin(), work.end(), q) == work.end()) work.push_back(q);
    }
  }
}

bool StillInLayer(const CMarkerLayer& layer, const CStylePiece* sp) {
  CPlacedPieceList left;
  int remaining = 0;
  // Both sides and both flags are added up, so one remaining piece of any of the four combinations
  // is enough.
  for (int32_t side = 1; side <= 2; ++side)
    for (int32_t flag = 0; flag <= 1; ++flag) remaining += CLayerQueries(layer).FindPiecesOfSet(sp, side, flag, left, 2);
  left.RemoveAll();
  return remaining > 0;
}

void CommitIfPending(CMarkerLayer& layer) {
  if (layer.GetPending().GetSize() > 0) layer.CommitStep();
}

}  // namespace

// Works in two passes over the targets, first the unpaired pieces and then the cut families. The
// refusals come before anything is recorded, so a refused call leaves the layers as they were.
int CopyToLayers(CMarkerFile& file, const CPlacedPieceList& selection, const LayerCopyRequest& request) {
  CMarkerLayer* current = file.GetCurrentLayer();
  const int layerNumber = file.GetCurrentLayerNumber();
  if (current == nullptr || request.copies < 1) return kCopyRefused;
  std::vector<std::pair<int, CMarkerLayer*>> targets;
  // Requested layer numbers count from 1 and GetLayer from 0, so number 3 reads index 2. The
  // current layer, missing layers and layers not in use are dropped silently; the call is refused
  // only when none is left.
  for (int g : request.targets)
    if (CMarkerLayer* t = file.GetLayer(g - 1); t != nullptr && t != current && t->IsInUse() != 0) targets.push_back({g, t});
  if (targets.empty()) return kCopyRefused;
  CPlacedPieceList paired, unpaired;
  SplitByPair(selection, paired, unpaired);
  // Cut pieces can only be copied plainly. One of them in the selection refuses a move or an
  // all-sizes copy as a whole, including its unpaired pieces.
  if (request.mode != LayerCopyRequest::kCopy && paired.GetCount() > 0) {
    paired.RemoveAll();
    unpaired.RemoveAll();
    return kPairedRefused;
  }
  std::vector<CPlacedPiece*> work;
  for (int i = 0; i < unpaired.GetCount(); ++i) work.push_back(unpaired.GetAt(i));
  if (request.mode == LayerCopyRequest::kAllSizes) AddOtherSizes(file, *current, work);

  for (auto [g, target] : targets) {
    if (work.empty()) break;
    // Leftover pending actions are dropped so that the step committed below holds nothing but this
    // copy. The current layer needs it too, since a move records there.
    target->CancelPending();
    current->CancelPending();
    for (CPlacedPiece* r : work) {
      CStylePiece* sp = r->GetStylePiece();
      auto* style = const_cast<CMarkerStyle*>(StyleOf(file, *r));
      // The flag is read in the current layer and then looked up or created in the target, so the
      // copy joins a set of the same kind.
      const int32_t side = r->GetSide(), flag = SetFlagOf(file, layerNumber, *r);
      if (sp && sp->GetLayerUsed(g) <= 0) RecordUsed(*target, sp, g, 1);
      for (int c = 0; c < request.copies; ++c) {
        // The set is sought anew for each copy.
        const int32_t set = TargetSet(*target, g, style, r->GetSizeNumber(), flag);
        CPlacedPiece* copy = AddCopy(file, *target, *r, g, set, nullptr);
        target->RecordPieceAction(copy, std::make_unique<CPieceReturnAction>());
        if (sp) RecordQuotas(*target, sp, g, flag, side, 1, false);
      }
      if (sp) RaiseQuantity(*target, sp, g, side, request.copies);
      // Moved to several layers, the piece leaves the current one once: its counts
      // are taken down once.
      if (request.mode == LayerCopyRequest::kMove && r->IsPlaced()) {
        auto out = std::make_unique<CUnplacePiecesAction>();
        out->m_pieces.Add(r);
        current->RecordLayerAction(current, std::move(out));
        current->RecordPieceAction(r, std::make_unique<CPieceReturnAction>());
        if (sp) {
          RecordCount(*current, sp, layerNumber, flag, side, -1);
          RecordQuotas(*current, sp, layerNumber, flag, side, -1, false);
          // The used mark is taken back only when no piece of this style piece is found any more,
          // so the test must follow the removal recorded above.
          if (!StillInLayer(*current, sp) && sp->GetLayerUsed(layerNumber) > 0) RecordUsed(*current, sp, layerNumber, -1);
        }
      }
    }
    // Target and current layer each commit their own step; in a plain copy the current layer has
    // nothing pending and gets none.
    CommitIfPending(*target);
    CommitIfPending(*current);
  }

  if (paired.GetCount() > 0) {
    for (auto [g, target] : targets) {
      target->CancelPending();
      CPlacedPieceList left;
      // The work list is a copy because it shrinks, while CopyFamily needs the full paired list to
      // tell which halves were selected.
      left.Copy(paired);
      while (left.GetCount() > 0) {
        CPlacedPiece* piece = left.GetAt(0);
        left.RemoveAt(0);
        CPlacedPiece* partner = current->GetPieces().FindPartner(piece);
        // With both halves selected the family must be copied once, so the partner leaves the work
        // list; stepping i back keeps the entry that moves up from being skipped.
        for (int i = 0; i < left.GetCount(); ++i)
          if (left.GetAt(i) == partner) left.RemoveAt(i--);
        const PairFamily family = CollectFamily(current->GetPieces(), piece, partner);
        auto* style = const_cast<CMarkerStyle*>(StyleOf(file, *piece));
        // The set is chosen once per family and given to its members in the copies, unlike the
        // unpaired pieces, where it is chosen per copy.
        const int32_t set = TargetSet(*target, g, style, piece->GetSizeNumber(), SetFlagOf(file, layerNumber, *piece));
        for (int c = 0; c < request.copies; ++c) CopyFamily(file, *target, g, family, paired, set, Books::kOtherLayer);
        if (CStylePiece* sp = piece->GetStylePiece()) RaiseQuantity(*target, sp, g, piece->GetSide(), request.copies);
      }
      CommitIfPending(*target);
    }
  }
  paired.RemoveAll();
  unpaired.RemoveAll();
  return kCopied;
}

// The copies keep their set numbers, so unlike a copy into other layers no set is sought or
// created. The whole selection becomes one step.
int CopyWithinLayer(CMarkerFile& file, const CPlacedPieceList& selection, int copies) {
  CMarkerLayer* layer = file.GetCurrentLayer();
  const int layerNumber = file.GetCurrentLayerNumber();
  if (layer == nullptr || copies < 1) return kCopyRefused;
  layer->CancelPending();
  CPlacedPieceList left, paired, unpaired;
  left.Copy(selection);
  SplitByPair(selection, paired, unpaired);
  while (left.GetCount() > 0) {
    CPlacedPiece* piece = left.GetAt(0);
    left.RemoveAt(0);
    if (piece == nullptr) continue;
    if (piece->GetPairNumber() == 0) {
      for (int c = 0; c < copies; ++c) {
        // Bed 0 takes the copy off the bed of its source, as CopyFamily does for cut pieces.
        CPlacedPiece* copy = AddCopy(file, *layer, *piece, layerNumber, piece->GetSetNumber(),
                                     [](CPlacedPiece& p) { p.SetBedNumber(0); });
        if (CStylePiece* sp = copy->GetStylePiece())
          RecordQuota(*layer, sp, layerNumber, SetFlagOf(file, layerNumber, *copy), copy->GetSide(), 1);
      }
      continue;
    }
    CPlacedPiece* partner = layer->GetPieces().FindPartner(piece);
    for (int i = 0; i < left.GetCount(); ++i)
      if (left.GetAt(i) == partner) left.RemoveAt(i--);
    const PairFamily family = CollectFamily(layer->GetPieces(), piece, partner);
    // Set 0 lets each family member keep its own set.
    for (int c = 0; c < copies; ++c) CopyFamily(file, *layer, layerNumber, family, paired, 0, Books::kOwnLayer);
  }
  paired.RemoveAll();
  unpaired.RemoveAll();
  CommitIfPending(*layer);
  return kCopied;
}

// ---- the tools

namespace {

CCmdLayCopy::CopyAsker& LayAsker() {
  // Created at first use and kept for the whole run. While it is empty, AskCopy shows the dialog.
  static CCmdLayCopy::CopyAsker asker;
  return asker;
}

CCmdSelfCopy::CountAsker& SelfAsker() {
  static CCmdSelfCopy::CountAsker asker;
  return asker;
}

bool AskCopy(CMarkerFile* file, LayerCopyRequest* request) {
  if (LayAsker()) return LayAsker()(request);
  CFabricCopyDlg dlg(file, AfxGetMainWnd());
  if (dlg.DoModal() != IDOK) return false;
  request->mode = dlg.m_nMode;
  request->copies = dlg.m_nCopies;
  // The loop is bounded by the dialog's array size as well as by its count; only ticked rows with
  // a positive layer number become targets.
  for (int i = 0; i < dlg.m_nLayerCount && i < CFabricCopyDlg::kMaxFabrics; ++i)
    if (dlg.m_nChecked[i] == 1 && dlg.m_nLayerNumber[i] > 0) request->targets.push_back(dlg.m_nLayerNumber[i]);
  return true;
}

bool AskCount(int* copies) {
  if (SelfAsker()) return SelfAsker()(copies);
  CValueInputDlg dlg(AfxGetMainWnd());
  dlg.m_nMode = CValueInputDlg::kCopies;
  if (dlg.DoModal() != IDOK) return false;
  *copies = dlg.m_nCount;
  return true;
}

// The boxes of the selected pieces and their labels.
CBoundBox SelectionRedrawBox(const CMarkerFile* file, const CPlacedPieceList& selection) {
  CBoundBox box;
  box.SetEmpty();
  for (int i = 0; i < selection.GetCount(); ++i) {
    const CPlacedPiece* piece = selection.GetAt(i);
    if (piece == nullptr) continue;
    box.Union(piece->GetBoundingBox());
    CBoundBox label;
    // The label lies outside the piece's box in some cases, so it is added when it can be found
    // and is not empty.
    if (file && GetPieceLabelBox(*file, *piece, &label) == 0 && !label.IsEmpty()) box.Union(label);
  }
  return box;
}

}  // namespace

void CCmdLayCopy::SetCopyAsker(CopyAsker asker) { LayAsker() = std::move(asker); }

CCmdLayCopy::CCmdLayCopy() : CCmdAppList(kFlags) {
  m_name = "CCmdLayCopy";
}


// In state 0 a left click starts the part selection and a right click leaves the tool. Afterwards
// the next event that reaches this method ends the selection, and the copy follows at once.
int CCmdLayCopy::HandleEvent(CDevicePainter* ctx, int kind, int, int, int) {
  if (m_state == 0) {
    if (kind == EV_RDOWN) {
      Abort(ctx);
      return 1;
    }
    m_selection.RemoveAll();
    if (kind == EV_LDOWN && StartPartSelect() != 0) m_state = 1;
    return 0;
  }
  if (m_subTool == nullptr || EndPartSelect() == 0) {
    Cancel(ctx);
    return 0;
  }
  if (m_markerFile == nullptr || m_markerFile->GetCurrentLayer() == nullptr) return 0;
  // The box is taken before the dialog and the copying, since a move takes the pieces away from
  // where they are drawn.
  const CBoundBox box = SelectionRedrawBox(m_markerFile, m_selection);
  LayerCopyRequest request;
  const bool ok = AskCopy(m_markerFile, &request);
  // Done on cancel as well, so the selected pieces are redrawn either way.
  if (!box.IsEmpty()) InvalidateMarkerBox(box);
  if (!ok) {
    Cancel(ctx);
    return 0;
  }
  const int result = CopyToLayers(*m_markerFile, m_selection, request);
  // Only the refusal of cut pieces is reported; a request without copies or usable targets ends
  // without a message.
  if (result == kPairedRefused) AfxMessageBox(MarkerText(kPairedText));
  m_selection.RemoveAll();
  if (result == kCopied && m_workspace) {
    m_workspace->NoteChange();
    if (CMarkerFramePort* frame = m_workspace->GetFramePort()) frame->RefreshPartTable();
    m_workspace->UpdateInfoPanel();
  }
  return 0;
}

void CCmdSelfCopy::SetCountAsker(CountAsker asker) { SelfAsker() = std::move(asker); }

CCmdSelfCopy::CCmdSelfCopy() : CCmdAppList(kFlags) {
  m_name = "CCmdSelfCopy";
}


int CCmdSelfCopy::HandleEvent(CDevicePainter* ctx, int kind, int, int, int) {
  if (m_state == 0) {
    if (kind == EV_RDOWN) {
      Abort(ctx);
      return 1;
    }
    m_selection.RemoveAll();
    if (kind == EV_LDOWN && StartPartSelect() != 0) m_state = 1;
    return 0;
  }
  if (m_subTool == nullptr || EndPartSelect() == 0) {
    Cancel(ctx);
    return 0;
  }
  if (m_markerFile == nullptr || m_markerFile->GetCurrentLayer() == nullptr) return 0;
  const CBoundBox box = SelectionRedrawBox(m_markerFile, m_selection);
  // Starting from 0 means that an asker which accepts without setting a number ends in a refusal,
  // not in a copy.
  int copies = 0;
  const bool ok = AskCount(&copies);
  if (!box.IsEmpty()) InvalidateMarkerBox(box);
  if (ok && CopyWithinLayer(*m_markerFile, m_selection, copies) == kCopied && m_workspace) {
    m_workspace->NoteChange();
    if (CMarkerFramePort* frame = m_workspace->GetFramePort()) {
      frame->RefreshPartTable();
      // The copies belong to the layer on show, so the waiting view is redrawn too, which the copy
      // into other layers does not do.
      if (CMarkerViewPort* waiting = frame->GetWaitingView()) waiting->RedrawPort();
    }
    m_workspace->UpdateInfoPanel();
  }
  // Cleared last, because CopyWithinLayer reads the selection; a cancelled dialog clears it too.
  m_selection.RemoveAll();
  return 0;
}

}  // namespace markertools
