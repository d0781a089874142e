// The right separation of the marker's pieces.
#include "markertools/CmdMoveRight.h"

#include <memory>

#include "marker/LayerBeds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "markerdialogs/ValueInputDlg.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"

namespace markertools {

namespace {

// Shifts part of a marker along the fabric by a distance that comes either from two clicks or from
// a typed length. The first press fixes the start, pointer moves drag a rubber line from it, and a
// second click or the numeric input key hands start and distance to SeparateRight, which records
// the shift. Its result decides what follows: negative keeps the tool waiting, zero ends it
// quietly, positive also refreshes the workspace. The line is drawn by XOR and m_shown tells
// whether it is on screen, so it has to be erased before its end point changes or the views are
// redrawn.
CCmdMoveRight::LengthAsker& Asker() {
  static CCmdMoveRight::LengthAsker asker;
  return asker;
}

// The typed separation; 0 when the dialog is cancelled, as the move then still runs
// (by nothing) and ends the tool.
float AskLength() {
  float length = 0;
  if (Asker()) {
    if (!Asker()(&length)) length = 0;
    return length;
  }
  POINT cursor{0, 0};
  const bool haveCursor = ::GetCursorPos(&cursor);
  CValueInputDlg dlg(AfxGetMainWnd());
  dlg.m_nMode = CValueInputDlg::kSeparation;  // a length in the display unit, read in cm
  if (dlg.DoModal() == IDOK) length = dlg.m_fValue;
  // The pointer returns to where it stood, so a rubber line drawn again after the dialog still
  // ends under it.
  if (haveCursor) ::SetCursorPos(cursor.x, cursor.y);
  return length;
}

}  // namespace

int SeparateRight(CMarkerLayer& layer, int bed, float x0, float dx) {
  CPlacedPieceList inside, outside;
  CLayerQueries(layer).SplitPiecesByWidth(inside, outside, bed);
  outside.RemoveAll();
  // Told apart from the 0 below, as the caller keeps the tool alive on -1 and ends it on 0.
  if (inside.GetCount() == 0) return -1;
  const float used = layer.Beds().GetUsedLength();
  // With x0 at or past the used length the rectangle below would be empty or inverted, for
  // instance from 320 to 300.
  if (x0 >= used || dx == 0) {  // a move by nothing would be an undo step that does nothing
    inside.RemoveAll();
    return 0;
  }
  // With x0 120, used length 300 and width 150 this is (120, 0) to (300, 150); a piece lying from
  // 100 to 140 meets it and moves whole.
  const float rect[4] = {x0, 0, used, layer.GetWidth()};
  CPlacedPieceList moved;
  inside.SelectInRect(rect, moved, 1);
  inside.RemoveAll();
  // Leftover pending actions must go first, or they would join this step and upset the size test
  // before the commit.
  layer.CancelPending();
  for (int i = 0; i < moved.GetCount(); ++i)
    if (CPlacedPiece* piece = moved.GetAt(i))
      layer.RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(dx, 0.0f));
  const int count = moved.GetCount();
  moved.RemoveAll();
  if (layer.GetPending().GetSize() > 0) layer.CommitStep();  // no empty undo step
  // Runs after the commit, since the shift changes the positions that the used length read above
  // depends on.
  layer.Beds().RecalcStatistics();
  return count;
}

void CCmdMoveRight::SetLengthAsker(LengthAsker asker) { Asker() = std::move(asker); }

CCmdMoveRight::CCmdMoveRight() {
  m_name = "CCmdMoveRight";
  m_ownFlags = kFlags;
}

// Drawing the same line twice removes it, so m_shown flips with each call and the coordinates must
// stay as they are between the two.
void CCmdMoveRight::DrawRubber(CDevicePainter* ctx) {
  DrawXorLineDev(ctx, m_pressX, m_pressY, m_curX, m_curY, 0);
  m_shown = !m_shown;
}

void CCmdMoveRight::EraseRubber(CDevicePainter* ctx) {
  if (m_shown) DrawRubber(ctx);
}

void CCmdMoveRight::Suspend(CDevicePainter* ctx) {
  CCmdAppList::Suspend(ctx);
  EraseRubber(ctx);
}

void CCmdMoveRight::Finish(CDevicePainter* ctx) {
  EraseRubber(ctx);
  CCmdAppList::Finish(ctx);
}

// The line goes before the redraw: XOR over a freshly painted view would leave a line there
// instead of removing one.
void CCmdMoveRight::Stop(CDevicePainter* ctx) {
  EraseRubber(ctx);
  RefreshUsedLength();
  if (m_workspace) m_workspace->RedrawAllViews();
  if (m_subTool) m_subTool->Abort(ctx);
  Abort(ctx);
}

void CCmdMoveRight::AfterMove() {
  if (m_workspace == nullptr) return;
  m_workspace->NoteChange();
  m_workspace->UpdateInfoPanel();
  m_workspace->RedrawAllViews();
}

int CCmdMoveRight::HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) {
  if (kind == EV_RDOWN) {
    Stop(ctx);
    return 1;
  }
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (m_state == 0) {
    if (kind != EV_LDOWN) return 1;
    m_pressX = m_curX = x;
    m_pressY = m_curY = y;
    DrawRubber(ctx);
    m_state = 1;
    return 1;
  }
  if (kind == EV_MOVE) {
    // Erased with the old end point, before the new one is stored.
    EraseRubber(ctx);
    m_curX = x;
    m_curY = y;
    DrawRubber(ctx);
    return 1;
  }
  if (layer == nullptr) return 0;
  const float x0 = DeviceToWorld(ctx, CPoint(m_pressX, m_pressY)).x;
  if (kind == EV_LDOWN) {
    EraseRubber(ctx);
    // A click moves the pieces of the bed it was made on; the typed length further down passes 0
    // and so moves those of every bed.
    const int bed = m_workspace ? m_workspace->GetPainterBed(ctx) : 1;
    const float x1 = DeviceToWorld(ctx, CPoint(x, y)).x;
    // The sign gives the direction: pressed at 120 and clicked at 135 opens a gap of 15, clicked
    // at 110 closes one by 10.
    const int moved = SeparateRight(*layer, bed, x0, x1 - x0);
    if (moved < 0) return 1;  // nothing on the bed: the tool keeps waiting
    if (moved > 0) AfterMove();
    Finish(ctx);
    return 1;
  }
  if (kind == EV_KEY && m_workspace != nullptr) {
    int action = 0;
    float amount = 0;
    m_workspace->TranslateKey(static_cast<uint32_t>(value), &action, &amount);
    if (action != CMarkerWorkspace::kKeyShift) return 1;  // the numeric input key
    EraseRubber(ctx);
    const float length = AskLength();
    const int moved = SeparateRight(*layer, 0, x0, length);
    if (moved < 0) {
      // The line was erased for the dialog; as the tool stays in state 1, it is put back.
      DrawRubber(ctx);
      return 1;
    }
    if (moved > 0) AfterMove();
    Finish(ctx);
    return 1;
  }
  return 1;
}

}  // namespace markertools
