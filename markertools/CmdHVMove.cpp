// Arrow-key slides of the selected pieces to contact.
#include "markertools/CmdHVMove.h"

#include <memory>

#include "base/BoundBox.h"
#include "devices/MarkerDrawing.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "markertools/GroupSlides.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerWorkspace.h"
#include "draw/DevicePainter.h"

namespace markertools {

// Slides the selected pieces along one axis per arrow key and records the result as a step of the
// current layer. OnArrowKey repaints the selection and calls SlideByKey, which turns the key into
// a direction, lets SlideGroupToContact find the distance and gives that same offset to the
// selected pieces. Finish then refreshes the information panel.
CCmdHVMove::CCmdHVMove() { m_name = "CCmdHVMove"; }

void CCmdHVMove::Draw(CDevicePainter* ctx) {
  CCmdAppList::Draw(ctx);
  if (GetCurrentMarkerLayer() == nullptr || ctx == nullptr || m_selection.GetCount() == 0) return;
  DrawMarkedPieces(MarkerPieceDrawParams(ctx), m_markerFile, m_selection);
}

int CCmdHVMove::SlideByKey(CDevicePainter* ctx, int key) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr || ctx == nullptr || m_selection.GetCount() == 0) return 0;
  FPoint direction{0, 0};
  switch (key) {
    case kLeft: direction = {-1, 0}; break;
    case kUp: direction = {0, 1}; break;
    case kRight: direction = {1, 0}; break;
    case kDown: direction = {0, -1}; break;
    default: return 0;
  }
  // Shown alignment lines stop the slide; hidden ones are no obstacle.
  float horizontal[3] = {-1.0f, -1.0f, -1.0f};
  // -1 stands for no line, so a hidden line or a missing workspace leaves the slide unlimited by
  // it.
  float vertical = -1.0f;
  bool skip = false;
  int bed = 1;
  if (m_workspace) {
    if (m_workspace->GetDisplayOption(CMarkerWorkspace::kHorizontalLines) != 0) {
      const float* lines = m_workspace->GetHorizontalLinePositions();
      for (int i = 0; i < 3; ++i) horizontal[i] = lines[i];
    }
    if (m_workspace->GetDisplayOption(CMarkerWorkspace::kVerticalLine) != 0)
      vertical = m_workspace->GetVerticalLinePosition();
    skip = m_workspace->GetDisplayOption(CMarkerWorkspace::kOverlapAllowed) != 0;
    bed = m_workspace->GetPainterBed(ctx);
  }
  CPlacedPieceList moved;
  // The slide works on its own list; the selection is kept for recording the offset afterwards.
  moved.Copy(m_selection);
  FPoint d{0, 0};
  const int16_t result =
      SlideGroupToContact(*ctx, *layer, bed, 1, moved, FPoint{0, 0}, direction, &d, horizontal, vertical, skip);
  moved.RemoveAll();
  // Results 1 and 2 are refusals: nothing has been recorded yet, so no step and no change is
  // noted.
  if (result == 1 || result == 2) return 0;
  for (int i = 0; i < m_selection.GetCount(); ++i)
    if (CPlacedPiece* piece = m_selection.GetAt(i))
      layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(d.x, d.y));
  if (layer->GetPending().GetSize() > 0) layer->CommitStep();  // no empty undo step
  if (m_workspace) m_workspace->NoteChange();
  return 1;
}

void CCmdHVMove::OnArrowKey(CDevicePainter* ctx, int key) {
  // The repaint comes first, while the pieces still lie at their old place.
  RepaintSelection();
  SlideByKey(ctx, key);
}

void CCmdHVMove::Finish(CDevicePainter* ctx) {
  CCmdArrowTool::Finish(ctx);
  if (GetCurrentMarkerLayer() == nullptr || m_workspace == nullptr) return;
  m_workspace->NoteChange();
  m_workspace->UpdateInfoPanel();
}

}  // namespace markertools
