/*
 * Swaps a style's geometry in place: the old style object and its matched pieces survive and are
 * filled from the reloaded ones. Data runs from the pattern file into a scratch style, from there
 * into the old pieces, and from each of those into its placed pieces. The order is binding: set
 * lists are saved under the old size numbers, placed pieces are rebuilt while the old flags can
 * still be looked up, and only then do the new names, sets and leftover pieces go in. Linking the
 * pieces comes last.
 */
#include "markerfiles/StyleReplace.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StylePiece.h"
#include "markerfiles/NotchCuts.h"
#include "markerfiles/OutlineOffset.h"
#include "markerfiles/PackageImport.h"
#include "markerfiles/PieceBuilding.h"
#include "markerfiles/PieceScaling.h"
#include "nesting/MarkerGeometry.h"
#include "pattern/PieceOutline.h"

namespace markerfiles {

namespace {

constexpr int kOutlineLimit = 830;

// When a name occurs twice the first one wins.
int FindName(const std::vector<CString>& names, const CString& name) {  // 1-based, 0 none
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].CompareNoCase(name) == 0) return static_cast<int>(i) + 1;
  return 0;
}

// The middle of the bounding box, not the centre of gravity. A box from (0, 0) to (10, 4) gives
// (5, 2).
FPoint BoxCentre(const CPointArray& points) {
  float b[4];
  points.GetBounds(b);
  return {(b[0] + b[2]) / 2, (b[1] + b[3]) / 2};
}

// Sides of 0.01 or less in either direction count as zero, so rounding leftovers do not start a
// shrink.
bool AnySide(const float sides[4]) {
  for (int i = 0; i < 4; ++i)
    if (std::fabs(sides[i]) > 0.01f) return true;
  return false;
}

// The set lists of the old sizes in one layer, laid out for the new sizes.
struct SetTable {
  // The largest set count of the old sizes in the layer and the row length of flags. New size j
  // has its flags from index (j - 1) * m on: with m = 3, size 2 starts at 3. At 0 the vectors stay
  // empty.
  int32_t m = 0;
  std::vector<int32_t> counts, flags;
};

// A grid point moved by d when it matches something, into *out; false otherwise.
bool MovedGridPoint(const CGridPoint& from, const FPoint& d, CGridPoint* out) {
  int16_t fx = 0, fy = 0;
  from.GetFlags(&fx, &fy);
  // Without a match flag *out is left untouched.
  if (fx + fy <= 0) return false;
  out->CopyFrom(from);
  FPoint p;
  from.GetPoint(&p);
  out->SetPoint(p.x + d.x, p.y + d.y);
  return true;
}

// The per-layer settings the user made on E carried over to F, grid points moved with
// the change of the piece's centre.
void CarrySettings(const CStylePiece& e, CStylePiece& f, const FPoint& d) {
  for (int w = 1; w <= CStylePiece::kLayers; ++w) {
    f.SetLayerNoFlip(w, e.GetLayerNoFlip(w));
    f.SetLayerNoTurn(w, e.GetLayerNoTurn(w));
    // IsLayerUsed counts layers from 0 where the other calls here count from 1, and the setter
    // takes the layer number itself or -1.
    f.SetLayerUsed(w, e.IsLayerUsed(w - 1) ? w : -1);
    f.SetLayerAngle(w, e.GetLayerAngle(w));
    float sides[4];
    e.GetLayerRegionBox(w, sides);
    f.SetLayerRegionBox(w, sides);
    f.SetLayerTiltLimit(w, e.GetLayerTiltLimit(w));
    int32_t mode = -1;
    float first = 0, second = 0;
    e.GetLayerShrinkage(w, &mode, &first, &second);
    f.SetLayerShrinkage(w, mode, &first, &second);
    int32_t right = 0, left = 0;
    e.GetLayerQuantity(w, &right, &left);
    f.SetLayerQuantity(w, right, left);
    int32_t quotas[CStylePiece::kSlots];
    e.GetLayerQuotas(w, quotas);
    f.SetLayerQuotas(w, quotas);
    f.SetLayerSetting(w, e.GetLayerSetting(w));
    CGridPoint main, moved;
    e.GetLayerMainGridPoint(w, &main);
    // When E's main point matches nothing, F keeps the one it came with. The same holds for the
    // list below when no point of it is kept.
    if (MovedGridPoint(main, d, &moved)) f.SetLayerMainGridPoint(w, moved);
    if (const CGridPointList* list = e.GetLayerGridPointList(w)) {
      CGridPointList kept;
      for (int i = 0; i < list->GetSize(); ++i) {
        auto point = std::make_unique<CGridPoint>();
        if (list->GetAt(i) != nullptr && MovedGridPoint(*list->GetAt(i), d, point.get())) kept.Add(std::move(point));
      }
      if (kept.GetSize() > 0) f.SetLayerGridPoints(w, kept);
    }
  }
}

// The outline a group's lists give: the second list's when it has points, else the first's.
bool BuildOutline(CShapeGroup& shapes, CPointArray& out) {
  CPointArray second, first;
  // Nonzero means failure, and then out keeps its old content. It is also false when both lists
  // are empty.
  if (BuildPieceOutlines(shapes, &second, &first, kOutlineLimit, 1, nullptr) != 0) return false;
  out = second.GetSize() > 0 ? second : first;
  return out.GetSize() > 0;
}

void ScaleAbout(CPointArray& a, const FPoint& c, float fx, float fy) { ScalePoints(c.x, c.y, a, fx, fy); }

// Placed piece H rebuilt from E's new geometry where it lay.
void RebuildPlacedPiece(const CMarkerFile& file, const CMarkerStyle& style, CStylePiece& e,
                        const CShapeGroup& placing, const CPointArray& placingOutline, int32_t foldId,
                        const FPoint& c, CPlacedPiece& h, int32_t placedCounts[][CStylePiece::kSlots]) {
  // The new piece is built up in p while h is still read for its old state, so h may be
  // overwritten only at the very end.
  const int32_t m = h.GetLayerNumber();
  const CMarkerLayer* layer = file.GetLayer(m - 1);
  CPlacedPiece p;
  p.CShapeGroup::CopyFrom(placing);
  CPieceKey key;
  key.Set(e.GetStyleNumber(), e.GetPieceNumber(), e.GetSizeNumber(), h.GetSide());
  p.SetKey(key);
  p.SetSetNumber(h.GetSetNumber());
  p.SetLayerNumber(m);
  p.SetPlaced(h.IsPlaced());
  p.SetSerialNumber(h.GetSerialNumber());
  p.SetBedNumber(h.GetBedNumber());
  p.SetGroupNumber(h.GetGroupNumber());
  p.SetTriState(h.GetTriState());
  p.SetTiltLimit(h.GetTiltLimit());
  p.SetNoTurn(h.GetNoTurn());
  p.SetNoFlip(h.GetNoFlip());
  // A foldId of 0 means the piece is laid from its plain outline, also after a failed unfolding,
  // and then the region kind is reset to -1.
  p.SetOutlineSetting(foldId);
  p.SetRegionKind(foldId != 0 ? h.GetRegionKind() : -1);

  // The flag of the piece's set (read from the old set lists, still in place): a
  // reversed set lies turned; a set without a flag (-1) counts as normal and is not
  // counted.
  const int32_t f = style.GetSetFlag(m, h.GetSizeNumber(), h.GetSetNumber());
  const bool reversed = f > 0;
  const int side = h.GetSide() == 2 ? 2 : 1;
  // The four slots are side 1 and side 2 of normal sets, then the same for reversed sets: side 2
  // in a reversed set gives 1 + 2 = 3. Pieces off the fabric are not counted, and the layer range
  // guards the array index.
  if (h.GetBedNumber() > 0 && (f == 0 || f == 1) && m >= 1 && m <= CStylePiece::kLayers)
    ++placedCounts[m - 1][(side - 1) + 2 * f];

  CPointArray a(placingOutline);
  float gridBox[4];
  // The box is taken before shrinking and turning, and the grain line is later built from it.
  a.GetBounds(gridBox);
  float sides[4];
  e.GetLayerRegionBox(m, sides);
  if (AnySide(sides)) {
    // Shrinking works on a copy, so a failure leaves the full outline in use.
    CPointArray shrunk(a);
    if (ShrinkOutline(shrunk, sides) == 0) a = shrunk;
  }
  CPointArray b(e.GetOutlinePoints());
  // Both outlines are cut, since a becomes the piece's first outline and b its second.
  if (style.GetNotchCut() == 1) {
    CutNotches(placing, a);
    CutNotches(placing, b);
  }
  const float angle = e.GetLayerAngle(m);
  CGridPoint noPoint;
  CGridPointList noPoints;
  if (layer != nullptr) OrientPieceCopy(side, 0, reversed, angle, c, a, b, noPoint, noPoints, *layer);
  // The group's own shapes must follow the turns and the flip given to the outlines above, in this
  // order and about the same centre c, or the drawing would part from its outline.
  if (std::fabs(angle) > 0.01f) p.Rotate(angle, &c);
  if (reversed) p.Rotate(180, &c);
  if (side == 2) p.Mirror(1, &c, c);

  float fx = 1, fy = 1;
  if (StylePieceStretch(e, m, &fx, &fy) && (fx != 1 || fy != 1)) {
    // One centre serves both outlines and the shapes, so they stay in register after stretching.
    const FPoint centre = BoxCentre(a);
    ScaleAbout(a, centre, fx, fy);
    ScaleAbout(b, centre, fx, fy);
    ScaleShapes(p, centre.x, centre.y, fx, fy);
  }
  p.SetOutline(a.GetSize(), a.GetData());
  p.SetOutline2(b.GetSize(), b.GetData());
  p.BuildGrainLine(c.x, c.y, gridBox);

  float own[4];
  h.GetRegionBox(own);
  p.SetRegionBox(own);
  bool differs = false;
  for (int i = 0; i < 4; ++i) differs = differs || std::fabs(own[i] - sides[i]) > 0.01f;
  // The placed piece's own region box overrides the layer's. Its outline is then shrunk afresh
  // from b, which the layer's sides have not touched, so the two shrinkages do not add up.
  if (differs) {
    CPointArray shrunk(b);
    if (ShrinkOutline(shrunk, own) == 0) p.SetOutline(shrunk.GetSize(), shrunk.GetData());
  }

  // H's place, turn and flip: its transform applied about the new grain line, moved
  // from there to where H's grain line lies.
  p.SetTransform(CPieceTransform());
  FPoint hc, pc;
  if (h.GetGrainLineCenter(&hc) == 0 && p.GetGrainLineCenter(&pc) == 0) {
    CPieceTransform t = h.GetTransform();
    t.SetOffset({hc.x - pc.x, hc.y - pc.y});
    CPieceTransformAction move(t);
    move.SetTarget(&p);
    p.DoAction(&move);
  }
  p.SetStylePiece(&e);

  int32_t mode = -1;
  float first = 0, second = 0;
  // Shrinkage is applied after the move, about the middle of the piece where it now lies, so the
  // piece stays in place while its size changes.
  h.GetShrinkage(&mode, &first, &second);
  p.SetShrinkage(mode, first, second);
  float sx = 1, sy = 1;
  if (mode != -1 && p.GetShrinkFactors(&sx, &sy) == 0 && (sx != 1 || sy != 1)) {
    CPointArray o(p.Outline()), o2(p.Outline2());
    float box[4];
    p.GetBoundingBox(box);
    const FPoint centre{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    ScaleAbout(o, centre, sx, sy);
    ScaleAbout(o2, centre, sx, sy);
    ScaleShapes(p, centre.x, centre.y, sx, sy);
    p.SetOutline(o.GetSize(), o.GetData());
    p.SetOutline2(o2.GetSize(), o2.GetData());
  }
  CGridPoint main;
  h.GetMainGridPoint(&main);
  p.SetMainGridPoint(main);
  p.SetGridPoints(h.GridPoints());
  // H is filled rather than replaced, so the pointers to it held in the caller's group stay good.
  h.CopyFrom(p);
}

}  // namespace

int16_t MergeReloadedStyle(CMarkerFile& file, int styleIndex, CMarkerStyle& reloaded) {
  CMarkerStyle* old = file.GetStyle(styleIndex);
  if (old == nullptr) return 1;
  std::vector<CString> newNames;
  reloaded.GetSizeNames(newNames);
  const int n = static_cast<int>(newNames.size());

  // 1. The old sizes' sets, by layer, for the new sizes of the same names.
  std::vector<SetTable> tables(CMarkerStyle::kLayers);
  // This has to run before the size names are replaced, because the old names tie the old size
  // numbers to the new ones. With old sizes S, M, L and new sizes M, L, the sets of old size 2 go
  // to row 0.
  for (int w = 1; w <= CMarkerStyle::kLayers; ++w) {
    SetTable& t = tables[size_t(w - 1)];
    for (int s = 1; s <= old->GetSizeCount(); ++s) t.m = std::max(t.m, old->GetSetCount(w, s));
    if (t.m <= 0) continue;
    t.counts.assign(size_t(n), 0);
    t.flags.assign(size_t(n) * size_t(t.m), 0);
    for (int s = 1; s <= old->GetSizeCount(); ++s) {
      CString name;
      old->GetSizeName(s, name);
      const int j = FindName(newNames, name);
      if (j == 0) continue;
      t.counts[size_t(j - 1)] = old->GetSetCount(w, s);
      // The row is cleared first because two old sizes may share a name; the later one wins, and
      // flags of the earlier one must not remain.
      std::fill_n(t.flags.begin() + (j - 1) * t.m, t.m, 0);
      if (t.counts[size_t(j - 1)] > 0) old->GetSetFlags(w, s, t.flags.data() + (j - 1) * t.m);
    }
  }

  // 2. The old style's placed pieces.
  CPlacedPieceList selected;
  file.SelectPieces(CPlacedPiece::kCritStyle, old->GetStyleNumber(), selected, 1);
  std::vector<CPlacedPiece*> working;
  for (int i = 0; i < selected.GetCount(); ++i)
    if (selected.GetAt(i) != nullptr) working.push_back(selected.GetAt(i));

  // 3. Each old style piece, from the last.
  for (int i = old->GetPieceCount() - 1; i >= 0; --i) {
    CStylePiece* e = old->GetPiece(i);
    if (e == nullptr) continue;
    std::vector<CPlacedPiece*> group;
    // Taken pieces leave the working list, so each placed piece is handled for one style piece at
    // most.
    for (auto it = working.begin(); it != working.end();) {
      if ((*it)->GetPieceNumber() == e->GetPieceNumber() && (*it)->GetSizeNumber() == e->GetSizeNumber()) {
        group.push_back(*it);
        it = working.erase(it);
      } else {
        ++it;
      }
    }

    // A piece that was cut is whole again, its pairs off the fabric.
    if (e->GetParentId() <= 0 && e->GetId() > 0) {
      e->SetId(0);
      e->SetParentId(0);
      e->SetLevel(0);
      for (CPlacedPiece* h : group) {
        if (h->GetPairBase() <= 0) continue;
        // Bed 0 also keeps these pieces out of the placed counts made during the rebuild.
        h->SetBedNumber(0);
        h->SetPlaced(true);
        h->SetPairBase(0);
        h->SetPairNumber(0);
        h->SetPairMode(0);
        h->SetStylePieceId(0);
      }
    }

    CString sizeName;
    old->GetSizeName(e->GetSizeNumber(), sizeName);
    const int j = FindName(newNames, sizeName);
    CStylePiece* f = nullptr;
    // A piece that still has a parent is a cut-off part and is not matched, nor is one without a
    // name. Both take the removal branch below.
    if (j > 0 && e->GetParentId() <= 0 && !e->GetName().IsEmpty())
      for (int k = 0; k < reloaded.GetPieceCount() && f == nullptr; ++k) {
        CStylePiece* candidate = reloaded.GetPiece(k);
        if (candidate != nullptr && candidate->GetSizeNumber() == j &&
            candidate->GetName().CompareNoCase(e->GetName()) == 0)
          f = candidate;
      }
    if (f == nullptr) {
      // The placed pieces are unmarked before their style piece goes, and the continue keeps E
      // from being used after its removal.
      for (CPlacedPiece* h : group) h->SetPlaced(false);
      old->RemovePiece(e);
      continue;
    }

    // Both centres must be taken before E is overwritten, as their difference is how far the grid
    // points move.
    const FPoint oldCentre = BoxCentre(e->GetOutlinePoints()), newCentre = BoxCentre(f->GetOutlinePoints());
    f->SetUsed(true);
    f->SetOutlineSetting(e->GetOutlineSetting());
    CarrySettings(*e, *f, {newCentre.x - oldCentre.x, newCentre.y - oldCentre.y});
    // The settings were put on F first, so copying F over E brings the new geometry without losing
    // them. E keeps its address, which the rebuilt pieces are then linked to.
    e->CopyFrom(*f);

    // The shape pieces are laid from: the unfolded piece for a half piece.
    const FPoint c = BoxCentre(e->GetOutlinePoints());
    int32_t foldId = e->GetOutlineSetting();
    CShapeGroup unfolded;
    CPointArray placingOutline(e->GetOutlinePoints());
    const CShapeGroup* placing = e;
    // A negative setting asks for unfolding and its positive value goes to UnfoldPiece. If
    // unfolding or the outline fails, the half piece is laid and foldId drops to 0.
    if (foldId < 0) {
      unfolded.CopyFrom(*e);
      CPointArray opened;
      if (nesting::UnfoldPiece(unfolded, -foldId) == nesting::UnfoldResult::kUnfoldDone &&
          BuildOutline(unfolded, opened)) {
        placing = &unfolded;
        placingOutline = opened;
      } else {
        foldId = 0;
      }
    }

    int32_t placedCounts[CStylePiece::kLayers][CStylePiece::kSlots] = {};
    for (CPlacedPiece* h : group)
      RebuildPlacedPiece(file, *old, *e, *placing, placingOutline, foldId, c, *h, placedCounts);
    for (int w = 1; w <= CStylePiece::kLayers; ++w) e->SetLayerPlacedCounts(w, placedCounts[w - 1]);
    // A used piece leaves the scratch style, so it cannot be matched again and what remains for
    // step 5 is new.
    reloaded.RemovePiece(f);
  }

  // 4. The new path, sizes and sets.
  old->SetFilePath(reloaded.GetFilePath());
  old->SetSizeNames(newNames);
  for (int w = 1; w <= CMarkerStyle::kLayers; ++w) {
    const SetTable& t = tables[size_t(w - 1)];
    // The counts and flags are already arranged by new size number, so they may go in only after
    // the new names.
    if (t.m > 0) old->SetLayerSets(w, t.counts.data(), t.m, t.flags.data());
  }

  // 5. New pieces, laid off the fabric where their size has sets.
  for (int k = 0; k < reloaded.GetPieceCount(); ++k) {
    const CStylePiece* fresh = reloaded.GetPiece(k);
    if (fresh == nullptr) continue;
    auto copy = std::make_unique<CStylePiece>();
    copy->CopyFrom(*fresh);
    // The placed pieces are built while copy still owns the piece, since the move in the next step
    // empties the pointer.
    BuildPlacedPieces(file, *old, *copy);
    old->AddPiece(std::move(copy));
  }

  // 6.
  file.LinkPieces();
  return 0;
}

// Loading and outline building work on the scratch style, so either can fail before the style
// itself is touched. The scratch style ends with this call, which is why the merge copies what it
// keeps.
int16_t ReplaceStylePattern(CMarkerFile& file, int styleIndex, const char* path) {
  CMarkerStyle scratch;
  if (LoadPatternIntoStyle(file, styleIndex, path, scratch) != 0) return 1;
  if (BuildStyleOutlines(scratch) != 0) return 1;
  return MergeReloadedStyle(file, styleIndex, scratch);
}

}  // namespace markerfiles
