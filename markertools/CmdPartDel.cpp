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
  CommitPendingStep(&layer);
}

CCmdPartDel::CCmdPartDel() { m_name = "CCmdPartDel"; }

void CCmdPartDel::Act(CDevicePainter*) {
  CBoundBox box;
  GetSelectionDrawBox(&box);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr || m_markerFile == nullptr) return;
  DeletePieces(*layer, m_markerFile->GetCurrentLayerNumber(), m_selection);
  InvalidateMarkerBox(box);
  RefreshAfterPieceEdit(m_workspace);
}

}  // namespace markertools
