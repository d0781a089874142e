/*
 * Two bodies move pieces as one recorded step and two only paint marks over the main view. The
 * moving bodies collect the pieces on the fabric, call CancelPending, record one action for each
 * piece, close with CommitStep, then recalculate the statistics and redraw. The showing bodies
 * pass a function to OnMainBed, which hands it the painter, the bed and the pieces on it and
 * outlines whatever comes back in the marked list.
 */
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
#include "markertools/OverlapAmounts.h"
#include "markerviews/MarkerPainting.h"
#include "draw/DevicePainter.h"
#include "platform/gdi/DC.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"

namespace pexa {

namespace {

constexpr uint32_t kMarkRed = 0x0000FF;  // RGB(255, 0, 0) as a COLORREF

// The pieces outlined in red over the main view, with their plaid grids.
void MarkPieces(CDevicePainter* ctx, const CMarkerLayer& layer, const CPlacedPieceList& pieces) {
  for (int i = 0; i < pieces.GetCount(); ++i) {
    const CPlacedPiece* piece = pieces.GetAt(i);
    if (piece == nullptr) continue;
    const CPointArray& o = piece->Outline();
    // Draws the segments between neighbouring points only: five points give four lines. No line
    // runs from the last point back to the first, so the shape looks closed only when the outline
    // repeats its first point.
    for (int k = 0; k + 1 < o.GetSize(); ++k) DrawMarkerLine(ctx, o[k].x, o[k].y, o[k + 1].x, o[k + 1].y, kMarkRed);
  }
  DrawPieceGrids(ctx, layer, pieces);
}

// The pieces on the fabric of the main view's bed, and the main view's painter.
template <class Show>
void OnMainBed(const Show& show) {
  CMarkerLayer* layer = GetMarkerFile()->GetCurrentLayer();
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (layer == nullptr || ws == nullptr) return;
  const int32_t bed = ws->GetMainBed();
  CPlacedPieceList onFabric, beside;
  CLayerQueries(*layer).SplitPiecesByWidth(onFabric, beside, bed);
  CDevicePainter* ctx = ws->GetMainPainter();
  // From here to ReleasePainter there must be no early return, or the painter obtained above is
  // not given back.
  if (ctx == nullptr) return;
  if (CDC* dc = ctx->GetDC()) {
    dc->SetTextColor(kMarkRed);
    dc->SetBkMode(TRANSPARENT);
  }
  CPlacedPieceList marked;
  show(ctx, *layer, bed, onFabric, marked);
  MarkPieces(ctx, *layer, marked);
  ws->ReleasePainter(ctx);
}

}  // namespace


void PiecesToWaitingSideBody(CMainFrame&) {
  CMarkerLayer* layer = GetMarkerFile()->GetCurrentLayer();
  if (layer == nullptr) return;
  CPlacedPieceList onFabric, beside;
  CLayerQueries(*layer).SplitPiecesByWidth(onFabric, beside, -1);
  layer->CancelPending();
  if (onFabric.GetCount() == 0) return;  // no step for nothing moved
  // Both distances are read once, before anything moves, so each piece gets the same shift and the
  // pieces keep their places relative to one another.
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
  // A shift under 0.01 counts as no shift: 0.004 leaves the marker and its pending work untouched.
  if (!GetStartCutShift(*layer, bed, &shift) || shift < 0.01f) return;
  CPlacedPieceList onFabric, beside;
  CLayerQueries(*layer).SplitPiecesByWidth(onFabric, beside, bed);
  layer->CancelPending();
  // The origins action is filled by ShiftRuleOrigins and must be recorded in the same step as the
  // piece moves, so that one undo brings both back together.
  auto origins = std::make_unique<CRulesOriginAction>();
  ShiftRuleOrigins(layer->GetRules(), shift, *origins);
  layer->RecordLayerAction(layer, std::move(origins));
  for (int i = 0; i < onFabric.GetCount(); ++i)
    layer->RecordPieceAction(onFabric.GetAt(i), std::make_unique<CPieceTransformAction>(-shift, 0.0f));
  layer->CommitStep();
  layer->Beds().RecalcStatistics();
  GetMarkerWorkspace()->RedrawAllViews();
}

void ShowOverlapsBody(CMainFrame&) {
  OnMainBed([](CDevicePainter* ctx, CMarkerLayer& layer, int32_t bed, const CPlacedPieceList& pieces,
               CPlacedPieceList& marked) { markertools::ShowOverlapAmounts(ctx, layer, bed, pieces, marked); });
}

void ShowOutOfLimitBody(CMainFrame&) {
  OnMainBed([](CDevicePainter*, CMarkerLayer&, int32_t, const CPlacedPieceList& pieces, CPlacedPieceList& marked) {
    FindOutOfLimitPieces(pieces, marked);
  });
}

}  // namespace pexa
