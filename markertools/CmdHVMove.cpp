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

namespace {
constexpr int kMoveCursorKind = 1;
}  // namespace

CCmdHVMove::CCmdHVMove() {
  m_name = "CCmdHVMove";
  m_ownFlags = kFlags;
}

int CCmdHVMove::GetFlags() const {
  int flags = m_ownFlags;
  if (m_subTool && !m_subTool->IsDone()) flags |= m_subTool->GetFlags();
  return flags;
}

void CCmdHVMove::Draw(CDevicePainter* ctx) {
  CCmdAppList::Draw(ctx);
  if (GetCurrentMarkerLayer() == nullptr || ctx == nullptr || m_selection.GetCount() == 0) return;
  DrawMarkedPieces(MarkerPieceDrawParams(ctx), m_markerFile, m_selection);
}

void CCmdHVMove::RepaintSelection() {
  CBoundBox box;
  GetSelectionDrawBox(&box);
  if (!box.IsEmpty()) InvalidateMarkerBox(box);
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
  moved.Copy(m_selection);
  FPoint d{0, 0};
  const int16_t result =
      SlideGroupToContact(*ctx, *layer, bed, 1, moved, FPoint{0, 0}, direction, &d, horizontal, vertical, skip);
  moved.RemoveAll();
  if (result == 1 || result == 2) return 0;
  for (int i = 0; i < m_selection.GetCount(); ++i)
    if (CPlacedPiece* piece = m_selection.GetAt(i))
      layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(d.x, d.y));
  if (layer->GetPending().GetSize() > 0) layer->CommitStep();  // no empty undo step
  if (m_workspace) m_workspace->NoteChange();
  return 1;
}

int CCmdHVMove::HandleEvent(CDevicePainter* ctx, int kind, int value, int, int) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return 0;
  if (kind == EV_RDOWN) {
    RefreshUsedLength();
    if (m_subTool) m_subTool->Abort(ctx);
    Abort(ctx);
    return 1;
  }
  if (m_workspace) m_workspace->SetViewCursor(kMoveCursorKind);
  if (kind == EV_LDOWN && m_state >= 2 && m_selection.GetCount() > 0) {
    RepaintSelection();
    if (layer->GetPending().GetSize() > 0) layer->CommitStep();  // no empty undo step
    if (m_workspace) m_workspace->NoteChange();
    m_selection.RemoveAll();
    if (StartPartSelect() != 0) m_state = 1;
    return 1;
  }
  if (m_state == 0) {
    if (kind == EV_LDOWN && m_selection.GetCount() == 0 && StartPartSelect() != 0) m_state = 1;
    return 1;
  }
  if (m_state == 1) {
    if (m_subTool == nullptr || !m_subTool->IsDone()) return 1;
    if (EndPartSelect() == 0) {
      Cancel(ctx);
      return 0;
    }
    m_state = 2;
  }
  if (kind != EV_KEY) return 1;
  if (m_state == 2) layer->CancelPending();
  RepaintSelection();
  SlideByKey(ctx, value);
  m_state = 3;
  return 1;
}

void CCmdHVMove::Finish(CDevicePainter* ctx) {
  CCmdAppList::Finish(ctx);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  RepaintSelection();
  RefreshUsedLength();
  if (layer->GetPending().GetSize() > 0) layer->CommitStep();  // no empty undo step
  if (m_workspace) {
    m_workspace->NoteChange();
    m_workspace->UpdateInfoPanel();
  }
}

}  // namespace markertools
