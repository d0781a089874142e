#include "programs/pexa/LayerShrinkage.h"

#include <memory>
#include <vector>

#include "marker/LayerAction.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "markerdialogs/ShrinkageDlg.h"
#include "markerfiles/PieceScaling.h"
#include "markerviews/MarkerGlobals.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MainFrame.h"

namespace pexa {

namespace {

// A copy of the piece stretched by (fx, fy) about its box centre and moved by
// ((fx - 1) cx, (fy - 1) cy). Both outlines are stretched: cutting files made from
// the true outline must cut the shrunk piece too.
std::unique_ptr<CPlacedPiece> ScaledCopy(const CPlacedPiece& piece, float fx, float fy) {
  auto copy = std::make_unique<CPlacedPiece>();
  copy->CopyFrom(piece);
  FPoint c;
  copy->GetBoxCenter(&c);
  CPointArray outline(copy->Outline()), outline2(copy->Outline2());
  markerfiles::ScalePoints(c.x, c.y, outline, fx, fy);
  markerfiles::ScalePoints(c.x, c.y, outline2, fx, fy);
  copy->SetOutline(outline.GetSize(), outline.GetData());
  copy->SetOutline2(outline2.GetSize(), outline2.GetData());
  markerfiles::ScalePieceDetailsAboutPoint(*copy, c.x, c.y, fx, fy);
  CPieceTransformAction move((fx - 1) * c.x, (fy - 1) * c.y);
  copy->DoAction(&move);
  return copy;
}

}  // namespace

bool RecordLayerShrinkage(CMarkerLayer& layer, int16_t divide, float lengthPercent, float widthPercent) {
  const bool divides = divide == 1;
  if (!markerfiles::IsUsableShrinkFactor(divides, lengthPercent) ||
      !markerfiles::IsUsableShrinkFactor(divides, widthPercent))
    return false;
  CPlacedPieceList inside, outside;
  if (CLayerQueries(layer).SplitPiecesByWidth(inside, outside, 0) == 0) return false;
  const float fx = float(markerfiles::CommandShrinkFactor(divides, lengthPercent));
  const float fy = float(markerfiles::CommandShrinkFactor(divides, widthPercent));

  int32_t mode = CShrinkage::kNone;
  float first = 0, second = 0;
  if (layer.GetShrinkage(&mode, &first, &second) != 0) first = second = 0;
  auto pieces = std::make_unique<CReplacePiecesAction>();
  pieces->m_shrinkage.Set(divide, first + lengthPercent, second + widthPercent);
  // The layer's order is kept; a piece not scaled (beside the width, off the beds)
  // stays as it is rather than leaving the layer with the exchange.
  const CPlacedPieceList& all = layer.GetPieces();
  for (int i = 0; i < all.GetCount(); ++i) {
    const CPlacedPiece* piece = all.GetAt(i);
    if (piece == nullptr) continue;
    if (inside.Contains(piece)) {
      pieces->m_pieces.Adopt(ScaledCopy(*piece, fx, fy));
    } else {
      auto copy = std::make_unique<CPlacedPiece>();
      copy->CopyFrom(*piece);
      pieces->m_pieces.Adopt(std::move(copy));
    }
  }
  auto size = std::make_unique<CFabricSizeAction>();
  size->m_width = layer.GetWidth() * fy;
  size->m_length = layer.GetLength() * fx;
  if (layer.RecordLayerAction(&layer, std::move(pieces)) != 0) return false;
  return layer.RecordLayerAction(&layer, std::move(size)) == 0;
}

void LayerShrinkageBody(CMainFrame& frame) {
  CMarkerFile* file = GetMarkerFile();
  CMarkerLayer* layer = file != nullptr ? file->GetCurrentLayer() : nullptr;
  if (layer == nullptr) return;
  CShrinkageDlg dlg(&frame);
  dlg.m_lengthPercent = 0;
  dlg.m_widthPercent = 0;
  if (dlg.DoModal() != IDOK) return;
  RunLayerStep(*layer, [&](CMarkerLayer& l) {
    return RecordLayerShrinkage(l, dlg.m_divide, dlg.m_lengthPercent, dlg.m_widthPercent);
  });
}

}  // namespace pexa
