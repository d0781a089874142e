// Putting a cut piece back together from its two parts.
#include "markertools/CmdPartFit.h"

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
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerWorkspace.h"

namespace markertools {

namespace {

int32_t SetFlagOf(const CMarkerFile& file, int layerNumber, const CPlacedPiece& piece) {
  const CMarkerStyle* style = file.FindStyle(piece.GetStyleNumber());
  return style ? style->GetSetFlag(layerNumber, piece.GetSizeNumber(), piece.GetSetNumber()) : 0;
}

void RecordPlaced(CMarkerLayer& layer, CStylePiece* stylePiece, int layerNumber, int32_t setFlag, int32_t side,
                  int32_t change) {
  if (stylePiece == nullptr) return;
  auto count = std::make_unique<CMarkerAction83>();
  count->SetFields(layerNumber, setFlag, side, change);
  layer.RecordStylePieceAction(stylePiece, std::move(count));
}

void RecordUsed(CMarkerLayer& layer, CStylePiece* stylePiece, int layerNumber, int32_t value) {
  auto used = std::make_unique<CMarkerAction85>();
  used->SetFields(value, layerNumber);
  layer.RecordStylePieceAction(stylePiece, std::move(used));
}

// A style piece with no piece left in the marker is no longer used in the layer.
void GiveUpUnused(CMarkerLayer& layer, CStylePiece* stylePiece, int layerNumber) {
  if (stylePiece == nullptr) return;
  CPlacedPieceList left;
  const int remaining = CLayerQueries(layer).FindPiecesOfStylePiece(stylePiece, left);
  left.RemoveAll();
  if (remaining == 0 && stylePiece->GetLayerUsed(layerNumber) > 0) RecordUsed(layer, stylePiece, layerNumber, -1);
}

void TakeOut(CMarkerLayer& layer, CPlacedPiece* piece) {
  auto out = std::make_unique<CUnplacePiecesAction>();
  out->m_pieces.Add(piece);
  layer.RecordLayerAction(&layer, std::move(out));
}

}  // namespace

CPlacedPiece* MergePair(CMarkerFile& file, CMarkerLayer& layer, CPlacedPiece* part) {
  if (part == nullptr || part->GetPairMode() <= 0) return nullptr;
  const CPlacedPieceList& pieces = layer.GetPieces();
  CPlacedPiece* partner = pieces.FindPartner(part);
  CPlacedPiece* parent = pieces.FindParent(part);
  if (partner == nullptr || partner->GetPairBase() >= 1 || parent == nullptr) return nullptr;
  const int layerNumber = file.GetCurrentLayerNumber();

  layer.CancelPending();
  TakeOut(layer, part);
  auto back = std::make_unique<CPlacePiecesAction>();
  back->m_pieces.Add(parent);
  layer.RecordLayerAction(&layer, std::move(back));
  layer.RecordPieceAction(parent, std::make_unique<CPiecePairBaseAction>(0));
  layer.RecordPieceAction(parent, std::make_unique<CPieceReturnAction>());
  if (CStylePiece* whole = parent->GetStylePiece()) {
    RecordPlaced(layer, whole, layerNumber, SetFlagOf(file, layerNumber, *parent), parent->GetSide(), -1);
    if (whole->GetLayerUsed(layerNumber) <= 0) RecordUsed(layer, whole, layerNumber, 1);
  }

  layer.RecordPieceAction(part, std::make_unique<CPieceReturnAction>());
  GiveUpUnused(layer, part->GetStylePiece(), layerNumber);

  const int32_t partnerSetFlag = SetFlagOf(file, layerNumber, *partner);
  if (partner->GetBedNumber() > 0) {
    layer.RecordPieceAction(partner, std::make_unique<CPieceReturnAction>());
    RecordPlaced(layer, partner->GetStylePiece(), layerNumber, partnerSetFlag, partner->GetSide(), -1);
  }
  if (partner->IsPlaced()) {
    if (partner->GetLayerNumber() == 0 && partner->GetStylePiece() != nullptr) {
      auto quota = std::make_unique<CMarkerAction90>();
      quota->SetFields(layerNumber, partnerSetFlag, partner->GetSide(), -1);
      layer.RecordStylePieceAction(partner->GetStylePiece(), std::move(quota));
    }
    TakeOut(layer, partner);
  }
  GiveUpUnused(layer, partner->GetStylePiece(), layerNumber);

  layer.Beds().RecalcStatistics();
  layer.CommitStep();
  return parent;
}

CCmdPartFit::CCmdPartFit() : CCmdAppList(kFlags) {
  m_name = "CCmdPartFit";
}


int CCmdPartFit::HandleEvent(CDevicePainter* ctx, int kind, int, int, int) {
  if (m_state == 0) {
    if (kind == EV_RDOWN) {
      Abort(ctx);
      return 1;
    }
    m_selection.RemoveAll();
    if (kind == EV_LDOWN && StartPartSelect() != 0) m_state = 1;
    return 1;
  }
  // State 1: the selection is done, or the merge was refused and this event ends the tool.
  if (m_subTool == nullptr || EndPartSelect() == 0) {
    Cancel(ctx);
    return 0;
  }
  CBoundBox box;
  GetSelectionBox(&box);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (m_selection.GetCount() != 1) {
    InvalidateMarkerBox(box);
    Cancel(ctx);
    return 0;
  }
  CPlacedPiece* parent =
      layer && m_markerFile ? MergePair(*m_markerFile, *layer, m_selection.GetAt(0)) : nullptr;
  InvalidateMarkerBox(box);
  m_selection.RemoveAll();
  if (parent == nullptr) return 0;
  CBoundBox whole = parent->GetBoundingBox();
  CBoundBox label;
  if (m_markerFile && GetPieceLabelBox(*m_markerFile, *parent, &label) == 0 && !label.IsEmpty()) whole.Union(label);
  InvalidateMarkerBox(whole);
  if (m_workspace) {
    m_workspace->NoteChange();
    if (CMarkerFramePort* frame = m_workspace->GetFramePort()) frame->RefreshPartTable();
    m_workspace->UpdateInfoPanel();
  }
  return 1;
}

}  // namespace markertools
