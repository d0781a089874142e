#include "markertools/CmdMarkPart.h"

#include <cmath>

#include "base/Memory.h"
#include "devices/MarkerDrawing.h"
#include "draw/DevicePainter.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markertools/CmdDragPiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"

namespace markertools {
namespace {

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

}  // namespace

CCmdMarkPart::CCmdMarkPart() {
  m_name = "CCmdMarkPart";
  m_ownFlags = kFlags;
}

void CCmdMarkPart::Draw(CDevicePainter* ctx) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  CMarkerWorkspace* ws = m_workspace;
  CMarkerFile* file = m_markerFile;
  if (layer == nullptr || ws == nullptr || file == nullptr || ctx == nullptr) return;
  ctx->SetPalette(ws->GetPalette(), CMarkerWorkspace::kPaletteSize);
  ws->UpdateGridFlag(ctx);
  const bool mainView = ws->IsMainViewPainter(ctx);
  const int bed = ws->GetPainterBed(ctx);
  CPlacedPieceList inside, outside;
  CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, bed);

  // Carried pieces are the running tool's to draw.
  if (m_selection.GetCount() > 0) {
    inside.RemoveList(m_selection);
    outside.RemoveList(m_selection);
    file->SetGridDrawing(false);
  }
  const PieceDrawParams params = ViewDrawParams(ctx, *ws);
  DrawPlacedPieces(params, file, inside);
  DrawPlacedPieces(params, file, outside);
  DrawFabricGrid(ctx, *layer);
  DrawUsedLengthLine(ctx);
  DrawFabric(ctx, *layer);

  const float width = layer->GetWidth();
  const float shift = FabricSkewShift(*layer);
  if (ws->GetDisplayOption(CMarkerWorkspace::kVerticalLine) != 0) {
    const float x = ws->GetVerticalLinePosition();
    DrawMarkerLine(ctx, x, 0, x + shift, width, kRed);
  }
  if (ws->GetDisplayOption(CMarkerWorkspace::kHorizontalLines) != 0) {
    const float* ys = ws->GetHorizontalLinePositions();
    for (int i = 0; i < 3; ++i)
      if (!(ys[i] - 1.0f > width)) DrawMarkerLine(ctx, 0, ys[i], layer->GetLength(), ys[i], kRed);
  }
  for (int k = 1; k <= layer->GetLengthMarkCount(); ++k) {
    int32_t markBed = 0;
    float position = 0;
    CString first, second;
    if (layer->GetLengthMark(k, &markBed, &position, &first, &second) != 0 || markBed != bed) continue;
    DrawMarkerLine(ctx, position, 0, position + shift, width, kBlue);
  }
  if (mainView) {
    for (int i = 0; i < layer->GetPolylineCount(); ++i) {
      int32_t id = 0;
      FPoint* points = nullptr;
      int count = 0;
      if (layer->GetPolyline(i, &id, &points, &count) == 0 && count > 1) DrawPolyline(ctx, points, count - 1, kRed);
      FreeMem(points);
    }
  }
  ws->DrawMatchMark(ctx);
  CCmdList::Draw(ctx);
}

}  // namespace markertools
