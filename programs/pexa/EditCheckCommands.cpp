#include "programs/pexa/EditCheckCommands.h"

#include <memory>

#include "marker/LayerAction.h"
#include "marker/LayerBeds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markertools/EditChecks.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"

namespace pexa {

void PiecesToWaitingSideBody(CMainFrame&) {
  CMarkerLayer* layer = GetMarkerFile()->GetCurrentLayer();
  if (layer == nullptr) return;
  CPlacedPieceList onFabric, beside;
  CLayerQueries(*layer).SplitPiecesByWidth(onFabric, beside, -1);
  layer->CancelPending();
  if (onFabric.GetCount() == 0) return;  // no step for nothing moved
  const float x = GetOutsideRightEnd(*layer);
  const float width = layer->GetWidth();
  for (int i = 0; i < onFabric.GetCount(); ++i)
    layer->RecordPieceAction(onFabric.GetAt(i), std::make_unique<CPieceTransformAction>(x, width));
  layer->CommitStep();
  layer->Beds().RecalcStatistics();
  GetMarkerWorkspace()->RedrawAllViews();
}

void CutFabricStartBody(CMainFrame&) {
  CMarkerLayer* layer = GetMarkerFile()->GetCurrentLayer();
  if (layer == nullptr) return;
  const int32_t bed = GetMarkerWorkspace()->GetMainBed();
  float shift = 0;
  if (!GetStartCutShift(*layer, bed, &shift) || shift < 0.01f) return;
  CPlacedPieceList onFabric, beside;
  CLayerQueries(*layer).SplitPiecesByWidth(onFabric, beside, bed);
  layer->CancelPending();
  auto origins = std::make_unique<CRulesOriginAction>();
  ShiftRuleOrigins(layer->GetRules(), shift, *origins);
  layer->RecordLayerAction(layer, std::move(origins));
  for (int i = 0; i < onFabric.GetCount(); ++i)
    layer->RecordPieceAction(onFabric.GetAt(i), std::make_unique<CPieceTransformAction>(-shift, 0.0f));
  layer->CommitStep();
  layer->Beds().RecalcStatistics();
  GetMarkerWorkspace()->RedrawAllViews();
}

}  // namespace pexa
