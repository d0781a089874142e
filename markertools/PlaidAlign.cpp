/*
 * Finds the displacement that puts a group's matching points on the lines of the placement grid.
 * AlignToPlaidGrid picks one reference point per line family, then either slides the group along a
 * line of one family or tests the crossings of both. The link between calls is the layer's match
 * values: RecordMatches writes them after a successful alignment, and ConsiderPoint reads them for
 * later pieces with the same line number, size and set, so the order in which pieces are aligned
 * matters.
 */
#include "markertools/PlaidAlign.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "marker/LayerParts.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacementGrid.h"
#include "marker/StylePiece.h"
#include "markertools/GroupSlides.h"
#include "nesting/CollisionTest.h"
#include "nesting/MarkerGeometry.h"

namespace markertools {
namespace {

constexpr double kDegToRad = 0.017453292;

// The point that decides one family's alignment; index 0 of the arrays is family 1. `at` is its
// position before the move, and displacements are measured from there.
struct Reference {
  bool found = false;
  float phase = 0;
  FPoint at{0, 0};
};

// The spacing of a family when it has lines, else 0.
float Spacing(const CPlacementRules& rules, int family) {
  float repeat = 0;
  const int32_t count = family == 1 ? rules.GetListValue(&repeat) : rules.GetListValue2(&repeat);
  return count >= 1 ? repeat : 0.0f;
}

void Rotation(const CPlacementRules& rules, int family, int16_t* mode, float* angle) {
  if (family == 1) rules.GetRotation(mode, angle);
  else rules.GetRotation2(mode, angle);
}

// Takes the point's phases as references of the families it matches and that have
// none yet; a recorded line number takes the phase an earlier piece recorded.
void ConsiderPoint(const CMarkerLayer& layer, const CPlacedPiece& piece, const CGridPoint& point, Reference ref[2]) {
  int16_t flags[2], numbers[2];
  FPoint at, phases;
  point.GetFlags(&flags[0], &flags[1]);
  point.GetAll(&at, &phases, numbers);
  const float phase[2] = {phases.x, phases.y};
  for (int f = 0; f < 2; ++f) {
    if (ref[f].found || flags[f] == 0) continue;
    // Without a line number the point's own phase counts, independent of other pieces.
    if (numbers[f] <= 0) {
      ref[f] = Reference{true, phase[f], at};
      continue;
    }
    float value = 0;
    const int16_t family = static_cast<int16_t>(f + 1);
    // Zero means that a recorded value was found. It is added to the phase and wrapped: phase 6
    // and value 5 at spacing 8 give 3. Otherwise the family stays open for a later point.
    if (layer.GetMatchValue(family, numbers[f], piece.GetSizeNumber(), piece.GetSetNumber(), &value) == 0)
      ref[f] = Reference{true, ReduceToGridPeriod(&layer, family, phase[f], value), at};
  }
}

// Whether the piece lies mirrored against its style piece, across x and across y.
void MirrorOf(const CPlacedPiece& piece, bool* inX, bool* inY) {
  *inX = *inY = false;
  const CStylePiece* style = piece.GetStylePiece();
  if (style == nullptr || style->GetOutlinePoints().GetSize() == 0 || piece.GetOutlineCount() == 0) return;
  // Compares how far the first outline point lies from the box's minimum corner. In a box 10 wide,
  // a point 2 from the left in the style piece lies 8 from the left once mirrored in x.
  const FPoint s = style->GetOutlinePoints()[0];
  const CBoundBox sbox = style->GetOutlineBox();
  const FPoint p = piece.Outline()[0];
  const CBoundBox pbox = piece.GetBoundingBox();
  *inX = std::fabs((s.x - sbox.xmin) - (p.x - pbox.xmin)) > 0.001f;
  *inY = std::fabs((s.y - sbox.ymin) - (p.y - pbox.ymin)) > 0.001f;
}

// The group's outlines moved by `offset` hit the fabric edge or a piece of `pieces`.
bool GroupCollides(const CPlacedPieceList& group, const CPlacedPieceList& pieces, const FPoint& offset,
                   const FPoint* fabric, int fabricCount) {
  for (int i = 0; i < group.GetCount(); ++i) {
    const CPlacedPiece* piece = group.GetAt(i);
    if (piece == nullptr) continue;
    std::vector<FPoint> outline(static_cast<size_t>(piece->GetOutlineCount()));
    const int count = piece->GetOutline(outline.data());
    // The trial works on a copied outline and box, so testing an offset leaves the piece itself
    // untouched.
    for (FPoint& p : outline) p = FPoint{p.x + offset.x, p.y + offset.y};
    float box[4];
    piece->GetBoundingBox(box);
    box[0] += offset.x, box[2] += offset.x, box[1] += offset.y, box[3] += offset.y;
    if (nesting::TestPieceCollision(0, pieces, outline.data(), count, box, fabric, fabricCount, &group, nullptr) != 0)
      return true;
  }
  return false;
}

// Every other matching point of the group, moved by d, records the line it now uses.
void RecordMatches(CMarkerLayer& layer, const CPlacedPieceList& group, const FPoint& d) {
  for (int i = 0; i < group.GetCount(); ++i) {
    const CPlacedPiece* piece = group.GetAt(i);
    if (piece == nullptr) continue;
    const CGridPointList& points = piece->GridPoints();
    for (int k = 0; k < points.GetSize(); ++k) {
      const CGridPoint* g = points.GetAt(k);
      if (g == nullptr) continue;
      int16_t flags[2], numbers[2];
      FPoint at, phases;
      g->GetFlags(&flags[0], &flags[1]);
      g->GetAll(&at, &phases, numbers);
      if (flags[0] == 0 && flags[1] == 0) continue;
      float offsets[2] = {0, 0};
      FPoint node{};
      // The pieces have not moved yet, so d is added here. This must run before the caller applies
      // the displacement, or it would count twice.
      SnapToPlacementGrid(&layer, at.x + d.x, at.y + d.y, &offsets[0], &offsets[1], &node);
      for (int f = 0; f < 2; ++f) {
        // A point with no line number has nothing to be matched by later.
        if (flags[f] == 0 || numbers[f] <= 0) continue;
        layer.SetMatchValue(numbers[f], piece->GetSizeNumber(), piece->GetSetNumber(), static_cast<int16_t>(f + 1),
                            offsets[f]);
      }
    }
  }
}

// One family: three neighbouring lines at the phase, the shortest fit wins.
bool AlignOneFamily(CViewTransform& view, CMarkerLayer& layer, int32_t bed, const CPlacedPieceList& group,
                    const float horizontal[3], float vertical, int family, const Reference& ref, FPoint* d) {
  const CPlacementRules& rules = layer.GetRules();
  const float s = Spacing(rules, family);
  float o1 = 0, o2 = 0;
  FPoint node{};
  // Only the node is needed here; the candidate lines are laid out from it.
  SnapToPlacementGrid(&layer, ref.at.x, ref.at.y, &o1, &o2, &node);
  int16_t mode = 0;
  float angle = 0;
  Rotation(rules, family, &mode, &angle);
  // Direction of the family's lines: mode 1 is along x, mode 2 along y, and any other mode uses
  // the angle in degrees. The length 10 only sets the second point that defines the line.
  FPoint along{10, 0};
  if (mode == 2) along = FPoint{0, 10};
  else if (mode != 1)
    along = FPoint{static_cast<float>(10 * std::cos(angle * kDegToRad)),
                   static_cast<float>(10 * std::sin(angle * kDegToRad))};
  bool found = false;
  FPoint best{0, 0};
  for (int k = -1; k <= 1; ++k) {
    // The nearest line may lie on either side of the node, so its neighbours are tried too: phase
    // 2 at spacing 8 gives shifts of -6, 2 and 10.
    const float shift = ref.phase + static_cast<float>(k) * s;
    FPoint candidate{};
    nesting::OffsetOnPlacementGrid(&rules, static_cast<int16_t>(family), node, family == 1 ? shift : 0,
                                   family == 2 ? shift : 0, &candidate);
    const FPoint second{candidate.x + along.x, candidate.y + along.y};
    FPoint fit{0, 0};
    // With one family the group may sit anywhere along the line, so the fit is asked for the line
    // through both points. A nonzero answer drops this line.
    if (FitGroupAlongLine(view, layer, bed, group, ref.at, candidate, second, &fit, horizontal, vertical) != 0)
      continue;
    // Squared lengths are enough for the comparison, and on a tie the earlier line stays.
    if (!found || fit.x * fit.x + fit.y * fit.y < best.x * best.x + best.y * best.y) best = fit;
    found = true;
  }
  *d = best;
  return found;
}

// Both families: nine crossings around the reference, the nearest free one wins.
bool AlignTwoFamilies(CMarkerLayer& layer, int32_t bed, const CPlacedPieceList& group, const Reference ref[2],
                      float p1, float p2, FPoint* d) {
  const CPlacementRules& rules = layer.GetRules();
  float a1 = 0, a2 = 0, b1 = 0, b2 = 0;
  FPoint node1{}, node2{};
  // If either snap answers 1, the group stays where it is and this counts as aligned.
  if (SnapToPlacementGrid(&layer, ref[0].at.x, ref[0].at.y, &a1, &a2, &node1) == 1 ||
      SnapToPlacementGrid(&layer, ref[1].at.x, ref[1].at.y, &b1, &b2, &node2) == 1) {
    *d = FPoint{0, 0};
    return true;
  }
  // The two references may be different points, but the group moves as one, so family 2's phase is
  // restated for the first point. With offsets 5 and 3, p2 = 1 and spacing 8, the first point
  // needs 3: moving from 5 to 3 takes the second from 3 to 1.
  p2 = ReduceToGridPeriod(&layer, 2, p2, a2 - b2);
  const float s1 = Spacing(rules, 1), s2 = Spacing(rules, 2);
  std::vector<FPoint> candidates;
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k) {
      FPoint c{};
      nesting::OffsetOnPlacementGrid(&rules, 3, node1, static_cast<float>(j - 1) * s1 + p1,
                                     static_cast<float>(k - 1) * s2 + p2, &c);
      candidates.push_back(c);
    }
  const FPoint r = ref[0].at;
  const auto distance = [&](const FPoint& c) { return (c.x - r.x) * (c.x - r.x) + (c.y - r.y) * (c.y - r.y); };
  // Nearest crossing first, so the first free one below is the answer; the stable sort keeps equal
  // distances in the order they were generated.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](const FPoint& a, const FPoint& b) { return distance(a) < distance(b); });
  CPlacedPieceList inside, outside;
  // The obstacles and the fabric outline are the same for all nine candidates, so they are
  // collected once. Only `inside` is tested against.
  CLayerQueries(layer).SplitPiecesByWidth(inside, outside, bed);
  FPoint fabric[5];
  int16_t fabricCount = 0;
  layer.Beds().GetFabricOutline(fabric, &fabricCount);
  for (const FPoint& c : candidates) {
    const FPoint offset{c.x - r.x, c.y - r.y};
    if (!GroupCollides(group, inside, offset, fabric, fabricCount)) {
      *d = offset;
      return true;
    }
  }
  *d = FPoint{0, 0};
  return false;
}

}  // namespace

float ReduceToGridPeriod(const CMarkerLayer* layer, int family, float a, float b) {
  if (layer == nullptr || layer->GetRules().GetFlag() == 0) return 0;
  const float s = Spacing(layer->GetRules(), family);
  if (s == 0) return 0;
  const float sum = a + b;
  // Truncation keeps the sign of the sum, so a negative remainder is raised by one period: 1 and
  // -4 at spacing 8 give -3, then 5. The zero spacing was turned away above, before the division.
  float r = sum - std::trunc(sum / s) * s;
  if (r < 0) r += s;
  return r;
}

float ReflectPhase(float p, float s, float bound) {
  // The guard matters because a spacing of zero or less would never bring p down to the bound.
  // With p = 10, s = 8 and bound = 9, p becomes 2 and the result is 6. The result can be negative
  // when bound is larger than s.
  if (s > 0)
    while (p > bound) p -= s;
  return s - p;
}

int AlignToPlaidGrid(CViewTransform& view, CMarkerLayer& layer, int32_t bed, const CPlacedPieceList& group,
                     const float horizontal[3], float vertical, bool mirrorTest, FPoint* d) {
  *d = FPoint{0, 0};
  const CPlacementRules& rules = layer.GetRules();
  const bool lines[2] = {Spacing(rules, 1) != 0, Spacing(rules, 2) != 0};
  // Leaves without writing match records, unlike the later exit for a group that has no usable
  // reference.
  if (rules.GetFlag() == 0 || (!lines[0] && !lines[1]) || group.GetCount() == 0) return 1;

  Reference ref[2];
  // The first match wins, so the order of the group and, within a piece, the main point before the
  // others decide the references. The search stops once both families have one.
  for (int i = 0; i < group.GetCount() && !(ref[0].found && ref[1].found); ++i) {
    const CPlacedPiece* piece = group.GetAt(i);
    if (piece == nullptr) continue;
    CGridPoint main;
    piece->GetMainGridPoint(&main);
    ConsiderPoint(layer, *piece, main, ref);
    const CGridPointList& points = piece->GridPoints();
    for (int k = 0; k < points.GetSize() && !(ref[0].found && ref[1].found); ++k)
      if (const CGridPoint* g = points.GetAt(k)) ConsiderPoint(layer, *piece, *g, ref);
  }
  const bool one = ref[0].found != ref[1].found;
  if ((!ref[0].found && !ref[1].found) || (one && !lines[ref[0].found ? 0 : 1])) {
    // Nothing pulls the group to a line, yet its numbered points still record where they lie, with
    // zero displacement, so that later pieces can match them.
    RecordMatches(layer, group, *d);
    return 1;
  }

  if (mirrorTest && group.GetCount() == 1 && group.GetAt(0) != nullptr) {
    bool inX = false, inY = false;
    MirrorOf(*group.GetAt(0), &inX, &inY);
    int16_t mode = 0;
    float a1 = 0, a2 = 0;
    rules.GetRotation(&mode, &a1);
    // `mode` is not used; the angles choose the family. A mirror in x reflects the phase of the
    // family with the larger angle, a mirror in y that of the smaller, and equal angles pick
    // family 1.
    rules.GetRotation2(&mode, &a2);
    const float s1 = Spacing(rules, 1), s2 = Spacing(rules, 2);
    if (inX) {
      if (a1 >= a2) ref[0].phase = ReflectPhase(ref[0].phase, s1, s1 + 1);
      else ref[1].phase = ReflectPhase(ref[1].phase, s2, s2);
    }
    if (inY) {
      if (a2 >= a1) ref[0].phase = ReflectPhase(ref[0].phase, s1, s1 + 1);
      else ref[1].phase = ReflectPhase(ref[1].phase, s2, s2 + 1);
    }
  }

  // Zero stands for both families. When both references exist but one family has no lines, the
  // other one alone decides.
  int family = 0;
  if (one) family = ref[0].found ? 1 : 2;
  else if (!lines[0]) family = 2;
  else if (!lines[1]) family = 1;
  const bool aligned =
      family != 0 ? AlignOneFamily(view, layer, bed, group, horizontal, vertical, family, ref[family - 1], d)
                  : AlignTwoFamilies(layer, bed, group, ref, ref[0].phase, ref[1].phase, d);
  if (!aligned) {
    *d = FPoint{0, 0};
    return 0;
  }
  // Reached only with a usable displacement, so a failed alignment leaves the match values as they
  // were.
  RecordMatches(layer, group, *d);
  return 1;
}

}  // namespace markertools
