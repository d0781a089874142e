// Deleting the selected pieces from the marker.
#include "markertools/CmdPartDel.h"

#include <memory>

#include "base/BoundBox.h"
#include "marker/LayerAction.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/StyleActions.h"
#include "marker/StylePiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerWorkspace.h"

namespace markertools {

void DeletePieces(CMarkerLayer& layer, int layerNumber, const CPlacedPieceList& pieces) {
  layer.CancelPending();
  for (int i = 0; i < pieces.GetCount(); ++i) {
    CPlacedPiece* piece = pieces.GetAt(i);
    if (piece == nullptr) continue;
    auto off = std::make_unique<CUnplacePiecesAction>();
    off->m_pieces.Add(piece);
    layer.RecordLayerAction(&layer, std::move(off));
    layer.RecordPieceAction(piece, std::make_unique<CPieceReturnAction>());
    CStylePiece* stylePiece = piece->GetStylePiece();
    if (stylePiece == nullptr) continue;
    CPlacedPieceList left;
    const int remaining = CLayerQueries(layer).FindPiecesOfStylePiece(stylePiece, left);
    int placed = 0;
    for (int k = 0; k < remaining; ++k) placed += left.GetAt(k) && left.GetAt(k)->IsPlaced();
    left.RemoveAll();
    if (placed == 0 && stylePiece->GetLayerUsed(layerNumber) > 0) {
      auto unused = std::make_unique<CMarkerAction85>();
      unused->SetFields(-1, layerNumber);
      layer.RecordStylePieceAction(stylePiece, std::move(unused));
    }
  }
  if (layer.GetPending().GetSize() > 0) layer.CommitStep();
}

CCmdPartDel::CCmdPartDel() {
  m_name = "CCmdPartDel";
  m_ownFlags = kFlags;
}

int CCmdPartDel::GetFlags() const {
  int flags = m_ownFlags;
  if (m_subTool && !m_subTool->IsDone()) flags |= m_subTool->GetFlags();
  return flags;
}

int CCmdPartDel::HandleEvent(CDevicePainter* ctx, int kind, int, int, int) {
  if (m_state == 0) {
    if (kind == EV_RDOWN) {
      Abort(ctx);
      return 1;
    }
    m_selection.RemoveAll();
    if (kind == EV_LDOWN && StartPartSelect() != 0) m_state = 1;
    return 0;
  }
  // State 1: the selection is done, or the deletion is over and this event ends the tool.
  if (m_subTool == nullptr || EndPartSelect() == 0) {
    Cancel(ctx);
    return 0;
  }
  CBoundBox box;
  GetSelectionDrawBox(&box);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr || m_markerFile == nullptr) return 0;
  DeletePieces(*layer, m_markerFile->GetCurrentLayerNumber(), m_selection);
  RefreshUsedLength();
  InvalidateMarkerBox(box);
  if (m_workspace) {
    m_workspace->NoteChange();
    if (CMarkerFramePort* frame = m_workspace->GetFramePort()) {
      if (CMarkerViewPort* waiting = frame->GetWaitingView()) waiting->RedrawPort();
      frame->RefreshPartTable();
    }
    m_workspace->UpdateInfoPanel();
  }
  return 0;
}

}  // namespace markertools
