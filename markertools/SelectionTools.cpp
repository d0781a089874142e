// The shared course of the selection-based editing tools.
#include "markertools/SelectionTools.h"

#include "base/BoundBox.h"
#include "marker/MarkerLayer.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerWorkspace.h"

namespace markertools {

namespace {
constexpr float kDirtyMargin = 2.0f;
constexpr int kMoveCursorKind = 1;
}  // namespace

void RefreshAfterPieceEdit(CMarkerWorkspace* ws) {
  RefreshUsedLength();
  if (ws == nullptr) return;
  ws->NoteChange();
  if (CMarkerFramePort* frame = ws->GetFramePort()) {
    if (CMarkerViewPort* waiting = frame->GetWaitingView()) waiting->RedrawPort();
    frame->RefreshPartTable();
  }
  ws->UpdateInfoPanel();
}

void CommitPendingStep(CMarkerLayer* layer) {
  if (layer != nullptr && layer->GetPending().GetSize() > 0) layer->CommitStep();
}

// ---- acting once on a selection


int CCmdSelectionTool::HandleEvent(CDevicePainter* ctx, int kind, int, int, int) {
  if (m_state == 0) {
    if (kind == EV_RDOWN) {
      CBoundBox box;
      GetSelectionDrawBox(&box);
      InvalidateMarkerBox(box);
      Abort(ctx);
      return 1;
    }
    m_selection.RemoveAll();
    if (kind == EV_LDOWN && StartPartSelect() != 0) m_state = 1;
    return 0;
  }
  // A dialog of Act is open and the view goes on sending: those events must not end
  // (and so delete) the tool while it works.
  if (m_acting) return 0;
  // State 1: the selection is done, or the work is over and this event ends the tool.
  if (m_subTool == nullptr || EndPartSelect() == 0) {
    Cancel(ctx);
    return 0;
  }
  m_acting = true;
  Act(ctx);
  m_acting = false;
  return 0;
}

CPlacedPiece* CCmdSelectionTool::SingleSelected(CDevicePainter* ctx, CBoundBox* box) {
  GetSelectionDrawBox(box);
  if (m_selection.GetCount() == 1) return m_selection.GetAt(0);
  InvalidateMarkerBox(*box);
  Cancel(ctx);
  return nullptr;
}

// ---- moving a selection by keys

void CCmdArrowTool::Finish(CDevicePainter* ctx) {
  CCmdAppList::Finish(ctx);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  RepaintSelection();
  RefreshUsedLength();
  CommitPendingStep(layer);
}


void CCmdArrowTool::RepaintSelection() {
  CBoundBox box;
  GetSelectionDrawBox(&box);
  if (box.IsEmpty()) return;
  InvalidateMarkerBox(CBoundBox(box.xmin - kDirtyMargin, box.ymin - kDirtyMargin, box.xmax + kDirtyMargin,
                                box.ymax + kDirtyMargin));
}

void CCmdArrowTool::CommitSelection() {
  CommitPendingStep(GetCurrentMarkerLayer());
  RepaintSelection();
  if (m_workspace) m_workspace->NoteChange();
  m_selection.RemoveAll();
  m_state = StartPartSelect() != 0 ? 1 : 0;
}

int CCmdArrowTool::HandleEvent(CDevicePainter* ctx, int kind, int value, int, int) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return 0;
  if (kind == EV_RDOWN) {
    RefreshUsedLength();
    if (m_subTool) m_subTool->Abort(ctx);
    Abort(ctx);
    return 1;
  }
  if (m_workspace) m_workspace->SetViewCursor(kMoveCursorKind);
  if (m_state == 0) {
    if (kind != EV_LDOWN) return 1;
    if (m_selection.GetCount() > 0) {
      CommitSelection();
      return 1;
    }
    if (StartPartSelect() != 0) m_state = 1;
    return 1;
  }
  if (m_state == 1) {
    if (m_subTool == nullptr || !m_subTool->IsDone()) return 1;
    if (EndPartSelect() == 0) {
      Cancel(ctx);
      return 0;
    }
    m_state = 2;
    if (kind != EV_KEY) return 1;  // the event that ended the selection moves nothing
  }
  if (kind == EV_LDOWN && m_selection.GetCount() > 0) {
    CommitSelection();
    return 1;
  }
  if (kind != EV_KEY) return 1;
  if (m_state == 2) layer->CancelPending();
  OnArrowKey(ctx, value);
  m_state = 3;
  return 1;
}

}  // namespace markertools
