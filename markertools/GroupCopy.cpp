/*
 * Copies a group by finding partners for its pieces on the layer, rather than by making new
 * pieces. FindPartnerPiece finds one partner and FindGroupPartners a list running parallel to the
 * group; the copy functions lay the partners out after the group, then set the finished copy in a
 * row beside the fabric's width, to the right of what already lies outside. CopyGroupAllDirections
 * runs them by the given counts. The actions go into the layer's open step, which nothing here
 * commits. The copy functions answer 0 when at least one copy was made, else 1.
 */
#include "markertools/GroupCopy.h"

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
#include "markertools/EditChecks.h"
#include "markertools/GroupCompact.h"
#include "markerviews/MarkerText.h"
#include "platform/sys/MessageBox.h"

namespace markertools {

namespace {

constexpr int kMixedSetKinds = 40911;
constexpr int kMixedSizes = 40912;
constexpr int kMixedStyles = 40913;

// The set kind (0 normal, 1 reversed) of the piece's set in `size` on the current layer.
int32_t SetFlagIn(const CMarkerFile& file, const CPlacedPiece& piece, int32_t size) {
  // A piece whose style is not in the file counts as set kind 0.
  const CMarkerStyle* style = file.FindStyle(piece.GetStyleNumber());
  return style ? style->GetSetFlag(file.GetCurrentLayerNumber(), size, piece.GetSetNumber()) : 0;
}

struct Box {
  float b[4] = {1e30f, 1e30f, -1e30f, -1e30f};
  void Add(const CPlacedPiece& piece) {
    float p[4];
    piece.GetBoundingBox(p);
    b[0] = std::min(b[0], p[0]);
    b[1] = std::min(b[1], p[1]);
    b[2] = std::max(b[2], p[2]);
    b[3] = std::max(b[3], p[3]);
  }
  FPoint Centre() const { return {(b[0] + b[2]) / 2, (b[1] + b[3]) / 2}; }
  CBoundBox Bounds() const { return CBoundBox(b[0], b[1], b[2], b[3]); }
};

// The group piece's box centre placed as the variant lays the copy about c.
FPoint Arranged(FPoint p, FPoint c, int variant) {
  // About c = (10, 5) the point (12, 6) goes to (12, 4) in variant 2, to (8, 4) in 3 and to (8, 6)
  // in 4; variant 1 keeps it.
  switch (variant) {
    case 2: return {p.x, 2 * c.y - p.y};
    case 3: return {2 * c.x - p.x, 2 * c.y - p.y};
    case 4: return {2 * c.x - p.x, p.y};
    default: return p;
  }
}

}  // namespace

CPlacedPiece* FindPartnerPiece(const CMarkerFile& file, int variant, int32_t size, const CPlacedPiece& piece,
                               const CPlacedPieceList& excluded) {
  const CMarkerLayer* layer = file.GetCurrentLayer();
  const CMarkerStyle* style = file.FindStyle(piece.GetStyleNumber());
  if (layer == nullptr || style == nullptr) return nullptr;
  CPieceKey key;
  key.Set(piece.GetStyleNumber(), piece.GetPieceNumber(), size, 1);
  const CStylePiece* stylePiece = style->FindPieceByKey(key);
  if (stylePiece == nullptr) return nullptr;
  int32_t side = piece.GetSide();
  int32_t flag = style->GetSetFlag(file.GetCurrentLayerNumber(), size, piece.GetSetNumber());
  // Sides 1 and 2 change places in the variants that mirror about one axis, set kinds 0 and 1 in
  // those that reverse x. Variant 3 thus keeps the side and swaps the kind.
  if (variant == 2 || variant == 4) side = 3 - side;
  if (variant == 3 || variant == 4) flag = 1 - flag;
  CPlacedPieceList found;
  CLayerQueries(*layer).FindPiecesOfSet(stylePiece, side, flag, found, 0);
  // Partners already given to other pieces of the group drop out, so two equal pieces get two
  // different partners; the first left in set order is taken.
  found.RemoveList(excluded);
  found.Sort(CPlacedPieceList::kSortSet, 1);
  return found.GetCount() > 0 ? found.GetAt(0) : nullptr;
}

int FindGroupPartners(const CMarkerFile& file, int mode, int32_t size, const CPlacedPieceList& group,
                      CPlacedPieceList& partners) {
  partners.RemoveAll();
  if (group.GetCount() < 2) return 1;
  // Stops at the first group piece without a partner and leaves a partial list behind, so the list
  // is usable only after a true answer.
  auto partnerAll = [&](int variant, bool ownSize) {
    partners.RemoveAll();
    for (int i = 0; i < group.GetCount(); ++i) {
      const CPlacedPiece* piece = group.GetAt(i);
      CPlacedPiece* partner =
          piece ? FindPartnerPiece(file, variant, ownSize ? piece->GetSizeNumber() : size, *piece, partners) : nullptr;
      if (partner == nullptr) return false;
      partners.Add(partner);
    }
    return true;
  };
  // Modes 1 to 4 use each piece's own size and ignore `size`, answering 0 or 1. Mode 5 looks in
  // `size` and answers 1 + variant, so 2 to 5 name the variant found and 1 remains the failure.
  if (mode >= 1 && mode <= 4) return partnerAll(mode, true) ? 0 : 1;
  if (mode == 5)
    for (int variant = 1; variant <= 4; ++variant)
      if (partnerAll(variant, false)) return 1 + variant;
  partners.RemoveAll();
  return 1;
}

int CopyGroupVariant(CMarkerFile& file, int32_t bed, int variant, int32_t count, const CPlacedPieceList& group) {
  CMarkerLayer* layer = file.GetCurrentLayer();
  // A count of 0 means as many copies as there are partners for; a negative one is refused.
  if (count < 0 || variant < 1 || variant > 4 || layer == nullptr || group.GetCount() < 2) return 1;
  for (int i = 0; i < group.GetCount(); ++i)
    if (group.GetAt(i) == nullptr || group.GetAt(i)->HasPairNumber()) return 1;
  if (variant != 1) {
    const int32_t first = SetFlagIn(file, *group.GetAt(0), group.GetAt(0)->GetSizeNumber());
    for (int i = 1; i < group.GetCount(); ++i)
      if (SetFlagIn(file, *group.GetAt(i), group.GetAt(i)->GetSizeNumber()) != first) {
        AfxMessageBox(MarkerText(kMixedSetKinds), MB_OK);
        return 1;
      }
  }
  Box groupBox;
  std::vector<FPoint> targets;
  for (int i = 0; i < group.GetCount(); ++i) {
    FPoint c;
    group.GetAt(i)->GetBoxCenter(&c);
    targets.push_back(c);
    groupBox.Add(*group.GetAt(i));
  }
  // The targets are worked out once, since each copy is first laid out in the group's place and
  // moved away afterwards.
  for (FPoint& t : targets) t = Arranged(t, groupBox.Centre(), variant);

  // Read afresh on each call, so copies that an earlier call put outside push this row further
  // right.
  float rowStart = GetOutsideRightEnd(*layer);
  const int32_t layerNumber = file.GetCurrentLayerNumber();
  const bool negate = variant == 2 || variant == 4;
  int made = 0;
  CPlacedPieceList partners;
  while (count == 0 || made < count) {
    // With a count of 0 this is the sole way out of the loop, so the actions recorded for a copy
    // must take its pieces out of the next search.
    if (FindGroupPartners(file, variant, 0, group, partners) != 0 || partners.GetCount() != group.GetCount()) break;
    // The counter is recorded along with the copy; without that the next copy would get the same
    // group number.
    const int32_t groupNumber = layer->GetGroupCounter() + 1;
    auto counter = std::make_unique<CGroupCounterAction>();
    counter->m_groupCounter = groupNumber;
    layer->RecordLayerAction(layer, std::move(counter));
    Box copyBox;
    for (int i = 0; i < partners.GetCount(); ++i) {
      CPlacedPiece* partner = partners.GetAt(i);
      const CPlacedPiece& model = *group.GetAt(i);
      layer->RecordPieceAction(partner, std::make_unique<CPieceGroupAction>(groupNumber));
      layer->RecordPieceAction(partner, std::make_unique<CPieceBedAction>(bed));
      auto placed = std::make_unique<CMarkerAction83>();
      placed->SetFields(layerNumber, SetFlagIn(file, *partner, partner->GetSizeNumber()), partner->GetSide(), 1);
      layer->RecordStylePieceAction(partner->GetStylePiece(), std::move(placed));
      // With the offset cleared, the rest of the model's transform goes to the partner; a copy
      // mirrored about one axis needs the opposite turn, 30 becoming -30.
      CPieceTransform t = model.GetTransform();
      t.SetOffset({0, 0});
      if (negate) t.SetAngle(-t.GetAngle());
      layer->RecordPieceAction(partner, std::make_unique<CPieceTransformAction>(t));
      // Measured only now, because the turn changes the box. The remaining offset brings the
      // centre onto its target.
      FPoint now;
      partner->GetBoxCenter(&now);
      layer->RecordPieceAction(partner,
                               std::make_unique<CPieceTransformAction>(targets[i].x - now.x, targets[i].y - now.y));
      copyBox.Add(*partner);
    }
    // With the row at 200, a copy starting at x = 40 and a fabric 150 wide, the shift is (160,
    // 160).
    const FPoint away{rowStart - copyBox.b[0], layer->GetWidth() + 10};
    for (int i = 0; i < partners.GetCount(); ++i)
      layer->RecordPieceAction(partners.GetAt(i), std::make_unique<CPieceTransformAction>(away.x, away.y));
    rowStart += copyBox.b[2] - copyBox.b[0];
    ++made;
  }
  // One copy is enough for success, even when `count` asked for more.
  return made > 0 ? 0 : 1;
}

int CopyGroupToOtherSizes(CMarkerFile& file, int32_t bed, const CPlacedPieceList& group) {
  CMarkerLayer* layer = file.GetCurrentLayer();
  if (layer == nullptr || group.GetCount() < 2) return 1;
  for (int i = 0; i < group.GetCount(); ++i)
    if (group.GetAt(i) == nullptr) return 1;
  const CPlacedPiece& first = *group.GetAt(0);
  const int32_t flag = SetFlagIn(file, first, first.GetSizeNumber());
  for (int i = 1; i < group.GetCount(); ++i)
    if (SetFlagIn(file, *group.GetAt(i), group.GetAt(i)->GetSizeNumber()) != flag) {
      AfxMessageBox(MarkerText(kMixedSetKinds), MB_OK);
      return 1;
    }
  // The size loop below works on one style and leaves out one size, so the group may mix neither.
  for (int i = 1; i < group.GetCount(); ++i)
    if (group.GetAt(i)->GetSizeNumber() != first.GetSizeNumber()) {
      AfxMessageBox(MarkerText(kMixedSizes), MB_OK);
      return 1;
    }
  for (int i = 1; i < group.GetCount(); ++i)
    if (group.GetAt(i)->GetStyleNumber() != first.GetStyleNumber()) {
      AfxMessageBox(MarkerText(kMixedStyles), MB_OK);
      return 1;
    }
  for (int i = 0; i < group.GetCount(); ++i)
    if (group.GetAt(i)->HasPairNumber()) return 1;
  const CMarkerStyle* style = file.FindStyle(first.GetStyleNumber());
  if (style == nullptr) return 1;

  Box groupBox;
  std::vector<FPoint> centres;
  for (int i = 0; i < group.GetCount(); ++i) {
    FPoint c;
    group.GetAt(i)->GetBoxCenter(&c);
    centres.push_back(c);
    groupBox.Add(*group.GetAt(i));
  }
  float rowStart = GetOutsideRightEnd(*layer);
  const int32_t layerNumber = file.GetCurrentLayerNumber();
  int made = 0;
  CPlacedPieceList partners;
  for (int32_t size = 1; size <= style->GetSizeCount(); ++size) {
    CString name;
    // Sizes count from 1; the group's own size and sizes without a name are passed over.
    if (size == first.GetSizeNumber() || style->GetSizeName(size, name) != 0 || name.IsEmpty()) continue;
    int32_t sets[2] = {};
    style->CountSets(layerNumber, size, sets);
    if (sets[0] + sets[1] < 1) continue;
    const int found = FindGroupPartners(file, 5, size, group, partners);
    if (found < 2 || partners.GetCount() != group.GetCount()) continue;
    // An answer of 3 means variant 2. The search runs anew for each size, so the variant can
    // differ between sizes.
    const int variant = found - 1;
    const int32_t groupNumber = layer->GetGroupCounter() + 1;
    auto counter = std::make_unique<CGroupCounterAction>();
    counter->m_groupCounter = groupNumber;
    layer->RecordLayerAction(layer, std::move(counter));
    Box copyBox;
    for (int i = 0; i < partners.GetCount(); ++i) {
      CPlacedPiece* partner = partners.GetAt(i);
      const FPoint target = Arranged(centres[size_t(i)], groupBox.Centre(), variant);
      layer->RecordPieceAction(partner, std::make_unique<CPieceGroupAction>(groupNumber));
      layer->RecordPieceAction(partner, std::make_unique<CPieceBedAction>(bed));
      auto placed = std::make_unique<CMarkerAction83>();
      placed->SetFields(layerNumber, SetFlagIn(file, *partner, partner->GetSizeNumber()), partner->GetSide(), 1);
      layer->RecordStylePieceAction(partner->GetStylePiece(), std::move(placed));
      FPoint now;
      partner->GetBoxCenter(&now);
      layer->RecordPieceAction(partner, std::make_unique<CPieceTransformAction>(target.x - now.x, target.y - now.y));
      CPieceTransform t = group.GetAt(i)->GetTransform();
      t.SetOffset({0, 0});
      layer->RecordPieceAction(partner, std::make_unique<CPieceTransformAction>(t));
      copyBox.Add(*partner);
    }
    // Pieces of another size may leave gaps when set on the group's centres, so the copy is pushed
    // together before it moves away. The row advance below still uses the width from before the
    // push.
    CompactGroup(*layer, partners, copyBox.Bounds());
    const FPoint away{rowStart - copyBox.b[0], layer->GetWidth() + 10};
    for (int i = 0; i < partners.GetCount(); ++i)
      layer->RecordPieceAction(partners.GetAt(i), std::make_unique<CPieceTransformAction>(away.x, away.y));
    rowStart += copyBox.b[2] - copyBox.b[0];
    ++made;
  }
  return made > 0 ? 0 : 1;
}

int CopyGroupAllDirections(CMarkerFile& file, int32_t bed, const CPlacedPieceList& group,
                           const GroupCopyCounts& counts) {
  bool any = false;
  // A negative count switches a variant off, and a failed variant does not hold up the next.
  for (int variant = 1; variant <= 4; ++variant)
    if (counts.counts[variant - 1] >= 0 && CopyGroupVariant(file, bed, variant, counts.counts[variant - 1], group) == 0)
      any = true;
  // Here 0 is the value that switches the other sizes on.
  if (counts.otherSizes == 0 && CopyGroupToOtherSizes(file, bed, group) == 0) any = true;
  return any ? 0 : 1;
}

}  // namespace markertools
