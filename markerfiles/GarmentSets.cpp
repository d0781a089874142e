/*
 * Adds sets of one garment size to a marker layer in two passes. The first pass fills a PiecePlan
 * through Prepare for every style piece that has copies to give, working on copies of the shapes,
 * and gives up with 1 before the layer is touched if an outline fails. The second pass turns the
 * plans into placed pieces with MakeCopy and records them, together with the raised quotas, as
 * actions of the layer. The set count and the set flags follow last, so set numbers are taken from
 * the counts as they stood before the call.
 */
#include "markerfiles/GarmentSets.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "marker/LayerAction.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerfiles/NotchCuts.h"
#include "markerfiles/OutlineOffset.h"
#include "markerfiles/PieceBuilding.h"
#include "markerfiles/PieceScaling.h"
#include "nesting/MarkerGeometry.h"
#include "pattern/PieceOutline.h"

namespace markerfiles {

namespace {

constexpr int kOutlineLimit = 830;

// The second list's outline when it has points, else the first's; false for none.
bool BuildOutline(CShapeGroup& shapes, CPointArray& out) {
  CPointArray second, first;
  // A failed build leaves `out` untouched, while a build without points empties it; both give
  // false.
  if (BuildPieceOutlines(shapes, &second, &first, kOutlineLimit, 1, nullptr) != 0) return false;
  out = second.GetSize() > 0 ? second : first;
  return out.GetSize() > 0;
}

// What the copies of one style piece are made from, worked out before anything changes.
struct PiecePlan {
  CStylePiece* piece = nullptr;
  // The style piece's shapes with the outline lists the build found: a piece that
  // comes without lists gets them here, not on the style piece, whose shapes only the
  // step's actions change (so that an undo gives it back as it was).
  std::unique_ptr<CShapeGroup> shapes;
  CPointArray own;           // the style piece's outline
  CPointArray base;          // the whole outline (unfolded for a half piece)
  CPointArray placing;       // offset by the side gaps
  std::unique_ptr<CShapeGroup> unfolded;
  // Negative for a half piece that was unfolded, 0 when the unfolding failed, otherwise the style
  // piece's outline setting as it came.
  int32_t foldId = 0;
  int32_t left = 0, right = 0;
  // Middle of the box of `base`, taken before side gaps and notches; outlines and shapes both turn
  // and mirror about it, which keeps them aligned.
  FPoint centre;
  float gridBox[4] = {};
};

bool Prepare(const CMarkerStyle& style, CStylePiece& piece, int32_t layer, PiecePlan& plan) {
  plan.piece = &piece;
  plan.shapes = std::make_unique<CShapeGroup>();
  plan.shapes->CopyFrom(piece);
  if (!BuildOutline(*plan.shapes, plan.own)) return false;
  plan.base = plan.own;
  plan.foldId = piece.GetOutlineSetting();
  if (plan.foldId < 0) {
    auto unfolded = std::make_unique<CShapeGroup>();
    unfolded->CopyFrom(*plan.shapes);
    // A list of its own, so that a failed build cannot spoil `plan.base`, which then stays the
    // folded outline.
    CPointArray opened;
    if (nesting::UnfoldPiece(*unfolded, -plan.foldId) == nesting::UnfoldResult::kUnfoldDone &&
        BuildOutline(*unfolded, opened)) {
      plan.base = opened;
      plan.unfolded = std::move(unfolded);
    } else {
      plan.foldId = 0;
    }
  }
  plan.base.GetBounds(plan.gridBox);
  plan.centre = {(plan.gridBox[0] + plan.gridBox[2]) / 2, (plan.gridBox[1] + plan.gridBox[3]) / 2};
  // The side gaps change `placing` alone; `base` keeps the size without them.
  plan.placing = plan.base;
  float gaps[4];
  piece.GetLayerRegionBox(layer, gaps);
  bool anyGap = false;
  for (float g : gaps) anyGap = anyGap || std::fabs(g) > 0.01f;
  if (anyGap && ShrinkOutline(plan.placing, gaps) != 0) return false;
  // Notches are cut after the offset, into both outlines, and come from the unfolded shapes when
  // there are any, so that they match the outline in use.
  if (style.GetNotchCut() == 1) {
    const CShapeGroup& shapes = plan.unfolded ? *plan.unfolded : *plan.shapes;
    CutNotches(shapes, plan.placing);
    CutNotches(shapes, plan.base);
  }
  return true;
}

std::unique_ptr<CPlacedPiece> MakeCopy(const CMarkerStyle& style, const CMarkerLayer& layer,
                                       const PiecePlan& plan, int side, int32_t flag, int32_t set, int32_t serial) {
  CStylePiece& piece = *plan.piece;
  const int32_t w = layer.GetLayerNumber();
  const float angle = piece.GetLayerAngle(w);
  // Working copies, because the plan serves further copies and sets and has to stay unturned.
  CPointArray placing(plan.placing), base(plan.base);
  CGridPoint mainPoint;
  piece.GetLayerMainGridPoint(w, &mainPoint);
  CGridPointList gridPoints;
  piece.GetLayerGridPoints(w, &gridPoints);
  OrientPieceCopy(side, piece.GetLayerSetting(w), flag != 0, angle, plan.centre, placing, base, mainPoint, gridPoints,
                  layer);

  auto placed = std::make_unique<CPlacedPiece>();
  placed->CShapeGroup::CopyFrom(plan.unfolded ? *plan.unfolded : *plan.shapes);
  // The shapes repeat here what OrientPieceCopy was given for the outlines: angle, half turn,
  // side. Turning comes before mirroring, and the order matters: a turn by 30 degrees and then a
  // mirror equals a mirror and then a turn by -30.
  if (std::fabs(angle) > 0.01f) placed->Rotate(angle, &plan.centre);
  if (flag != 0) placed->Rotate(180, &plan.centre);
  if (side == 2) placed->Mirror(1, &plan.centre, plan.centre);
  CPieceKey key;
  key.Set(style.GetStyleNumber(), piece.GetPieceNumber(), piece.GetSizeNumber(), side);
  placed->SetKey(key);
  placed->SetSetNumber(set);
  placed->SetLayerNumber(w);
  float gaps[4];
  piece.GetLayerRegionBox(w, gaps);
  placed->SetRegionBox(gaps);
  placed->SetSerialNumber(serial);
  placed->SetBedNumber(0);
  placed->SetMainGridPoint(mainPoint);
  placed->SetGridPoints(gridPoints);
  placed->SetStylePiece(&piece);
  placed->SetOutlineSetting(plan.foldId);
  if (plan.foldId != 0) placed->SetRegionKind(1);
  // Shrinkage stretches the outline and the shapes; the second outline keeps the
  // drafted size.
  float fx = 1, fy = 1;
  if (StylePieceStretch(piece, w, &fx, &fy) && (fx != 1 || fy != 1)) {
    float box[4];
    placing.GetBounds(box);
    // Outline and shapes are scaled about the same point, the middle of the turned placing
    // outline, so that they stay in register.
    const float cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
    ScalePoints(cx, cy, placing, fx, fy);
    ScaleShapes(*placed, cx, cy, fx, fy);
  }
  placed->SetOutline(placing.GetSize(), placing.GetData());
  placed->SetOutline2(base.GetSize(), base.GetData());
  placed->BuildGrainLine(plan.centre.x, plan.centre.y, plan.gridBox);
  placed->SetTiltLimit(piece.GetLayerTiltLimit(w));
  placed->SetNoTurn(piece.GetLayerNoTurn(w));
  placed->SetNoFlip(piece.GetLayerNoFlip(w));
  placed->SetPlaced(true);
  return placed;
}

}  // namespace

int16_t AddSetsToLayer(CMarkerFile& file, CMarkerStyle& style, int32_t k, int32_t flag, int32_t size,
                       int32_t layerNumber) {
  CMarkerLayer* layer = file.GetLayer(layerNumber - 1);
  // Tested before k, so a missing layer gives 1 even when there is nothing to add.
  if (layer == nullptr) return 1;
  if (k < 1) return 0;

  std::vector<PiecePlan> plans;
  for (int i = 0; i < style.GetPieceCount(); ++i) {
    CStylePiece* piece = style.GetPiece(i);
    // GetLayer and IsLayerUsed count layers from 0, the other calls here from 1, hence the mixed
    // use of `layerNumber - 1` and `layerNumber`.
    if (piece == nullptr || piece->GetSizeNumber() != size || !piece->IsLayerUsed(layerNumber - 1) ||
        !style.HasSetList(layerNumber, size))
      continue;
    PiecePlan plan;
    piece->GetLayerQuantity(layerNumber, &plan.right, &plan.left);
    // Skipped before Prepare, so a piece without copies cannot make the call fail through its
    // outline.
    if (plan.left == 0 && plan.right == 0) continue;
    if (!Prepare(style, *piece, layerNumber, plan)) return 1;
    plans.push_back(std::move(plan));
  }

  int32_t sets[2] = {};
  style.CountSets(layerNumber, size, sets);
  // New sets are numbered on from the sum of both counts: with counts 2 and 1 and k = 2 they
  // become 4 and 5.
  const int32_t s0 = sets[0] + sets[1];
  for (PiecePlan& plan : plans) {
    CStylePiece& piece = *plan.piece;
    // The style piece gets its own outline, still folded for a half piece; the unfolded one goes
    // to the copies.
    piece.SetOutline(plan.own.GetSize(), plan.own.GetData());
    for (int32_t j = s0 + 1; j <= s0 + k; ++j) {
      for (int side = 1; side <= 2; ++side) {
        const int32_t copies = side == 1 ? plan.left : plan.right;
        for (int32_t c = 0; c < copies; ++c) {
          // Read again for every copy, so distinct numbers rely on the recorded action having
          // raised the file's last serial number.
          const int32_t serial = file.GetLastSerialNumber() + 1;
          auto add = std::make_unique<CAddPieceAction>();
          add->m_serialNumber = serial;
          add->m_piece = MakeCopy(style, *layer, plan, side, flag, j, serial);
          layer->RecordLayerAction(layer, std::move(add));
        }
        int32_t quotas[CStylePiece::kSlots];
        piece.GetLayerQuotas(layerNumber, quotas);
        // Slots 0 and 1 are sides 1 and 2 laid normally, 2 and 3 the same sides reversed: side 2
        // with flag 1 gives (2 - 1) + 2 = 3. The action carries all four totals, not the increase,
        // so they are read afresh for each side and set.
        quotas[(side - 1) + (flag != 0 ? 2 : 0)] += copies;
        layer->RecordStylePieceAction(&piece, std::make_unique<CStylePieceChangeAction>(
                                                  84, layerNumber, quotas[0], quotas[1], quotas[2], quotas[3]));
      }
    }
  }

  // Set count and flag list grow by k even when no style piece gave a plan.
  auto count = std::make_unique<CSetCountAction>();
  count->m_setCount = layer->GetSetCount() + static_cast<float>(k);
  layer->RecordLayerAction(layer, std::move(count));

  // The action takes the whole list, old flags first: {0, 1} with k = 2 and flag 1 becomes {0, 1,
  // 1, 1}. A negative count is raised to 0, as the cast would otherwise make it a huge size.
  std::vector<int32_t> flags(static_cast<size_t>(std::max(0, style.GetSetCount(layerNumber, size))));
  if (!flags.empty()) style.GetSetFlags(layerNumber, size, flags.data());
  flags.insert(flags.end(), static_cast<size_t>(k), flag);
  layer->RecordStyleAction(&style, std::make_unique<CStyleSetFlagsAction>(
                                       layerNumber, size, static_cast<int32_t>(flags.size()), flags.data()));
  return 0;
}

}  // namespace markerfiles
