/*
 * Finds an offset for the carried pieces, records it as pending actions and commits it as one step
 * once the alignment agrees. DropCheck and PushAlongLine differ in how they find the offset, by
 * bringing the group into the fabric or by sliding it to contact; both then go through RecordMove
 * and AlignDroppedPieces. The order matters, as the alignment works from where the recorded move
 * has put the pieces. The half-automatic placement in PushAlongLine leaves that path and commits
 * for itself.
 */
#include "markertools/DropPush.h"

#include <memory>
#include <vector>

#include "draw/DevicePainter.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "markertools/BringIntoFabric.h"
#include "markertools/CmdDragPiece.h"
#include "markertools/GroupSlides.h"
#include "markertools/PlaidAlign.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "nesting/HalfAuto.h"

namespace markertools {
namespace {

// Adds an offset on top of moves already pending; unlike RecordMove it leaves the bed and the
// match records alone.
void RecordOffset(CMarkerLayer& layer, const CPlacedPieceList& pieces, const FPoint& d) {
  for (int i = 0; i < pieces.GetCount(); ++i)
    if (CPlacedPiece* piece = pieces.GetAt(i))
      layer.RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(d.x, d.y));
}

// The move found, the pieces put on the view's bed, their old match records released.
void RecordMove(CMarkerLayer& layer, const CPlacedPieceList& pieces, const FPoint& d, int32_t bed) {
  for (int i = 0; i < pieces.GetCount(); ++i) {
    CPlacedPiece* piece = pieces.GetAt(i);
    if (piece == nullptr) continue;
    layer.RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(d.x, d.y));
    layer.RecordPieceAction(piece, std::make_unique<CPieceBedAction>(bed));
  }
  layer.ReleaseMatchesOfPieces(pieces);
}

}  // namespace

bool AlignDroppedPieces(CDevicePainter* ctx, CMarkerLayer& layer, const CPlacedPieceList& pieces, int32_t bed,
                        const float horizontal[3], float vertical, bool mirrorTest) {
  const CMarkerWorkspace* ws = GetMarkerWorkspace();
  // Without a workspace or painter there is nothing to align by, which counts as agreement, not as
  // a refusal.
  if (ws == nullptr || ctx == nullptr) return true;
  if (ws->IsMatchToFabric()) {
    FPoint d{0, 0};
    // Here 0 is the refusal, while the searches in DropCheck and PushAlongLine refuse with a value
    // other than 0.
    if (AlignToPlaidGrid(*ctx, layer, bed, pieces, horizontal, vertical, mirrorTest, &d) == 0) return false;
    RecordOffset(layer, pieces, d);
    return true;
  }
  // The edge step has no say in the answer, so it cannot refuse the drop; a group of two or more
  // skips it.
  if (pieces.GetCount() == 1 && ws->GetDisplayOption(CMarkerWorkspace::kGapBeyondSelvedge) == 1)
    StepOffFabricEdges(*ctx, layer, bed, pieces.GetAt(0), pieces, false);
  return true;
}

int DropCheck(CDevicePainter* ctx, const CPlacedPieceList& selection) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  CMarkerFile* file = GetMarkerFile();
  if (layer == nullptr || ws == nullptr || ctx == nullptr || selection.GetCount() == 0) return 0;
  const int32_t bed = ws->GetPainterBed(ctx);
  float horizontal[3], vertical = -1;
  GetAlignmentLimits(*ws, horizontal, &vertical);
  CPlacedPieceList copy;
  copy.Copy(selection);
  FPoint d{0, 0};
  // The search gets a list of its own; what counts is the offset d it hands back, which is then
  // recorded on the selection's pieces. A refusal leaves before RecordMove has run.
  if (BringGroupIntoFabric(*ctx, *layer, bed, copy, &d, horizontal, vertical) != 0) return 0;
  RecordMove(*layer, selection, d, bed);
  if (!AlignDroppedPieces(ctx, *layer, selection, bed, horizontal, vertical, true)) {
    file->CancelPending();
    return 0;
  }
  layer->CommitStep();
  ws->NoteChange();
  return 1;
}

int PushAlongLine(CDevicePainter* ctx, const CPlacedPieceList& selection, const FPoint& /*from*/, const FPoint& to) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  CMarkerFile* file = GetMarkerFile();
  if (layer == nullptr || ws == nullptr || ctx == nullptr || selection.GetCount() == 0) return 0;
  FPoint grab{0, 0};
  selection.GetAt(0)->GetBoxCenter(&grab);
  ws->UpdateGridFlag(ctx);
  const int32_t bed = ws->GetPainterBed(ctx);

  if (ws->IsHalfAutoPlacement() && selection.GetCount() > 1 && !ws->IsMatchToFabric()) {
    // The placement moves the pieces itself, so their centres are kept beforehand, in list order,
    // to measure how far each one went.
    std::vector<FPoint> before;
    for (int i = 0; i < selection.GetCount(); ++i) {
      FPoint c{0, 0};
      selection.GetAt(i)->GetBoxCenter(&c);
      before.push_back(c);
    }
    CPlacedPieceList pieces;
    pieces.Copy(selection);
    if (nesting::PlaceHalfAutomatic(*file, bed, pieces) != 0) {
      // A failed placement refuses the push: what it placed goes back to the mouse.
      for (int i = 0; i < selection.GetCount(); ++i) {
        CPlacedPiece* piece = selection.GetAt(i);
        FPoint c{0, 0};
        piece->GetBoxCenter(&c);
        // A centre that was at (30, 10) and is now at (34, 7) gives (-4, 3), which cancels the
        // placement's move.
        const FPoint back{before[static_cast<size_t>(i)].x - c.x, before[static_cast<size_t>(i)].y - c.y};
        if (back.x != 0 || back.y != 0)
          layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(back.x, back.y));
      }
      return 0;
    }
    file->CommitStep();
    ws->NoteChange();
    return 1;
  }

  float horizontal[3], vertical = -1;
  GetAlignmentLimits(*ws, horizontal, &vertical);
  const bool overlap = ws->GetDisplayOption(CMarkerWorkspace::kOverlapAllowed) != 0;
  CPlacedPieceList copy;
  copy.Copy(selection);
  FPoint d{0, 0};
  if (SlideGroupToContact(*ctx, *layer, bed, 2, copy, grab, to, &d, horizontal, vertical, overlap) != 0) return 0;
  RecordMove(*layer, selection, d, bed);
  if (!AlignDroppedPieces(ctx, *layer, selection, bed, horizontal, vertical, true)) return 0;
  file->CommitStep();
  ws->NoteChange();
  return 1;
}

}  // namespace markertools
