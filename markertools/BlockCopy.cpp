/*
 * Copies the block of pieces on a bed by giving waiting pieces of the same kind a bed and a
 * transform; the originals are only read. The block's box and step, the fabric size and the supply
 * of waiting pieces are settled first. Then the copies are made one after another: each takes
 * partners from the waiting pieces, puts them at positions computed from the original block and
 * may slide them together as one group. Piece changes and the fabric size go through the layer's
 * recorded actions.
 */
#include "markertools/BlockCopy.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "draw/DevicePainter.h"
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
#include "markerfiles/GarmentSets.h"
#include "markertools/GroupSlides.h"

namespace markertools {

namespace {

// A piece whose style is not found in the file gets the flag 0.
int32_t SetFlagOf(const CMarkerFile& file, const CPlacedPiece& piece) {
  const CMarkerStyle* style = file.FindStyle(piece.GetStyleNumber());
  return style ? style->GetSetFlag(file.GetCurrentLayerNumber(), piece.GetSizeNumber(), piece.GetSetNumber()) : 0;
}

// The waiting pieces (placed, on no bed, without a pair) of the piece's kind, lowest
// set first.
void WaitingOfKind(const CMarkerLayer& layer, const CPlacedPiece& piece, int32_t flag, CPlacedPieceList& out) {
  CLayerQueries(layer).FindPiecesOfSet(piece.GetStylePiece(), piece.GetSide(), flag, out, 0);
  // Runs from the end because RemoveAt shifts the entries behind the removed one.
  for (int i = out.GetCount() - 1; i >= 0; --i)
    if (out.GetAt(i) == nullptr || out.GetAt(i)->HasPairNumber()) out.RemoveAt(i);
  out.Sort(CPlacedPieceList::kSortSet, 0);
}

}  // namespace

int CopyBlockRepeated(CMarkerFile& file, int32_t bed, CDevicePainter* ctx, int32_t direction,
                      const int32_t modes[kBlockCopies], const int32_t flips[kBlockCopies], int32_t keepInPlace) {
  CMarkerLayer* layer = file.GetCurrentLayer();
  if (layer == nullptr || (direction != 1 && direction != 2)) return 1;
  const int32_t layerNumber = file.GetCurrentLayerNumber();
  CPlacedPieceList block, beside;
  CLayerQueries(*layer).SplitPiecesByWidth(block, beside, bed);
  if (block.GetCount() == 0) return 1;
  // Holds the originals' box centres in block order, so index i in the copy loop means the same
  // piece. A null entry ends the call in this loop, which is why the later loops dereference
  // without a check.
  std::vector<FPoint> plain;
  CBoundBox box;
  for (int i = 0; i < block.GetCount(); ++i) {
    const CPlacedPiece* piece = block.GetAt(i);
    if (piece == nullptr || piece->GetStylePiece() == nullptr) return 1;
    FPoint c;
    piece->GetBoxCenter(&c);
    plain.push_back(c);
    box.Union(piece->GetBoundingBox());
  }
  if (box.IsEmpty()) return 1;
  const FPoint centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  // A block from x 10 to 60 copied along the length gives the step (50, 0), so copy 2 lies 100
  // further on.
  const FPoint step = direction == 1 ? FPoint{box.GetWidth(), 0} : FPoint{0, box.GetHeight()};
  // Counts the block itself plus the modes before the first 0: modes 1, 2, 0 give n = 3. The bound
  // is tested first, so nine filled modes end at n = 10 without reading past the array.
  int n = 1;
  while (n <= kBlockCopies && modes[n - 1] != 0) ++n;

  // The fabric holds the copies.
  if (direction == 1 && layer->GetLength() < float(n) * box.xmax + 20) {
    auto size = std::make_unique<CFabricSizeAction>();
    size->m_width = layer->GetWidth();
    size->m_length = float(n) * box.xmax + 20;
    layer->RecordLayerAction(layer, std::move(size));
  } else if (direction == 2 && layer->GetWidth() < float(n) * box.ymax) {
    auto size = std::make_unique<CFabricSizeAction>();
    size->m_width = float(n) * box.ymax;
    size->m_length = layer->GetLength();
    layer->RecordLayerAction(layer, std::move(size));
  }

  // Enough waiting pieces of every kind, new sets where they run short.
  for (int i = 0; i < block.GetCount(); ++i) {
    const CPlacedPiece& piece = *block.GetAt(i);
    const int32_t flag = SetFlagOf(file, piece);
    CPlacedPieceList onBeds, waiting;
    CLayerQueries(*layer).FindPiecesOfSet(piece.GetStylePiece(), piece.GetSide(), flag, onBeds, 1);
    CLayerQueries(*layer).FindPiecesOfSet(piece.GetStylePiece(), piece.GetSide(), flag, waiting, 0);
    // With n = 3, two pieces on beds and one waiting, 2 * 2 - 1 = 3 are needed. The lists are
    // queried anew for each block piece, so sets added for an earlier piece of the same kind count
    // here.
    const int32_t needed = (n - 1) * onBeds.GetCount() - waiting.GetCount();
    if (needed <= 0) continue;
    int32_t right = 0, left = 0;
    piece.GetStylePiece()->GetLayerQuantity(layerNumber, &right, &left);
    const int32_t perSet = piece.GetSide() == 2 ? right : left;
    if (perSet <= 0) continue;
    CMarkerStyle* style = file.FindStyle(piece.GetStyleNumber());
    if (style == nullptr) continue;
    // Rounds up: 3 needed at 2 per set gives (3 + 1) / 2 = 2 sets.
    const int32_t sets = (needed + perSet - 1) / perSet;
    if (markerfiles::AddSetsToLayer(file, *style, sets, flag, piece.GetSizeNumber(), layerNumber) != 0) return 1;
  }

  for (int j = 1; j < n; ++j) {
    const int32_t mode = modes[j - 1], flip = flips[j - 1];
    CPlacedPieceList partners;
    std::vector<FPoint> targets;
    for (int i = 0; i < block.GetCount(); ++i) {
      const CPlacedPiece& piece = *block.GetAt(i);
      FPoint t = plain[size_t(i)];
      // Both changes act about the block's centre, before the step is added. With the centre at
      // (35, 20), a piece at (20, 10) turns to (50, 30), and a flip then takes it to (20, 30).
      if (mode == 2) t = {2 * centre.x - t.x, 2 * centre.y - t.y};
      if (flip == 1) t.x = 2 * centre.x - t.x;
      t = {t.x + float(j) * step.x, t.y + float(j) * step.y};
      const int32_t flag = SetFlagOf(file, piece);
      CPlacedPieceList waiting;
      WaitingOfKind(*layer, piece, flag, waiting);
      // Partners already taken for this copy must not be picked a second time.
      waiting.RemoveList(partners);
      if (waiting.GetCount() == 0) continue;  // no partner: this piece is not copied
      CPlacedPiece* partner = waiting.GetAt(0);
      layer->RecordPieceAction(partner, std::make_unique<CPieceBedAction>(bed));
      auto placed = std::make_unique<CMarkerAction83>();
      placed->SetFields(layerNumber, SetFlagOf(file, *partner), partner->GetSide(), 1);
      layer->RecordStylePieceAction(partner->GetStylePiece(), std::move(placed));
      const CPieceTransform& t0 = piece.GetTransform();
      // The partner first takes over the original's own flip and angle, then the turn and flip of
      // the copy. The argument type picks the action: an int32_t is a flip, one float an angle,
      // two floats a shift.
      if (t0.GetFlip() == 1 || t0.GetFlip() == 2)
        layer->RecordPieceAction(partner, std::make_unique<CPieceTransformAction>(int32_t{t0.GetFlip()}));
      if (std::fabs(t0.GetAngle()) > 0.01f)
        layer->RecordPieceAction(partner, std::make_unique<CPieceTransformAction>(t0.GetAngle()));
      if (mode == 2) layer->RecordPieceAction(partner, std::make_unique<CPieceTransformAction>(180.0f));
      if (flip == 1) layer->RecordPieceAction(partner, std::make_unique<CPieceTransformAction>(int32_t{1}));
      FPoint now;
      // Measured after the flips and turns, because the shift is what remains between this centre
      // and the target.
      partner->GetBoxCenter(&now);
      layer->RecordPieceAction(partner, std::make_unique<CPieceTransformAction>(t.x - now.x, t.y - now.y));
      partners.Add(partner);
      targets.push_back(t);
    }
    if (keepInPlace != 1 && partners.GetCount() > 0 && ctx != nullptr) {
      FPoint d{};
      // Slides from the copy's offset back towards the block. All partners get the same shift,
      // which keeps their layout, and the next copy's targets still come from the unslid
      // positions.
      const FPoint from{float(j) * step.x, float(j) * step.y};
      if (SlideGroupAsBlock(*ctx, *layer, bed, partners, from, FPoint{0, 0}, &d) == 0 && (d.x != 0 || d.y != 0))
        for (int i = 0; i < partners.GetCount(); ++i)
          layer->RecordPieceAction(partners.GetAt(i), std::make_unique<CPieceTransformAction>(d.x, d.y));
    }
  }
  return 0;
}

}  // namespace markertools
