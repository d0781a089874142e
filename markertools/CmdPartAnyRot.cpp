// The free rotation of one placed piece about a picked centre.
#include "markertools/CmdPartAnyRot.h"

#include <cmath>
#include <memory>

#include "base/BoundBox.h"
#include "base/GeomKernel.h"
#include "devices/MarkerDrawing.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"

namespace markertools {

namespace {

// Turns one piece about a pivot the user presses, with a live outline until the placing click. The
// states run in order: 0 starts the piece selection, 1 takes its result, 2 waits for the pivot, 3
// for the first pointer move, and 4 follows the pointer until the click, after which the tool is
// back at 0. Preview and final placing both go through TurnAbout with the same stored centre, so
// the piece lands where the outline showed it. Line and outline are drawn invertingly, and m_shown
// tracks whether they are on screen.
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kOnPivot = 1e-4f;  // a pointer this near the pivot gives no direction
constexpr int kInvertingOutline = 2;

// Tests each axis by itself, not the distance: an offset of 0.00005 in both counts as on the
// pivot, 0.0002 in x alone does not.
bool OnPivot(const FPoint& pivot, const FPoint& to) {
  return std::fabs(to.x - pivot.x) <= kOnPivot && std::fabs(to.y - pivot.y) <= kOnPivot;
}

}  // namespace

// Gives the centre's new place and, through angle, the turn in degrees. With pivot (0, 0), centre
// (10, 0) and pointer (0, 5) the turn is 90 and the result (0, 10): the centre keeps its distance
// from the pivot, and the pointer gives only the direction. A centre lying on the pivot stays
// there.
FPoint TurnAbout(const FPoint& pivot, const FPoint& centre, const FPoint& to, float* angle) {
  float toward = 0, from = 0;
  CalcSegmentAngle(pivot, to, &toward);
  CalcSegmentAngle(pivot, centre, &from);
  const double turn = double(toward) - double(from);
  *angle = static_cast<float>(turn * kDegreesPerRadian);
  const double c = std::cos(turn), s = std::sin(turn);
  const double dx = double(centre.x) - pivot.x, dy = double(centre.y) - pivot.y;
  return FPoint{static_cast<float>(pivot.x + dx * c - dy * s), static_cast<float>(pivot.y + dx * s + dy * c)};
}

int RotatePieceAbout(CMarkerLayer& layer, CPlacedPiece* piece, const FPoint& centre, const FPoint& pivot,
                     const FPoint& to) {
  if (piece == nullptr) return 1;
  FPoint check{0, 0};
  // The value is not used; the call only refuses a piece that has no grain-line centre to turn by.
  if (piece->GetGrainLineCenter(&check) != 0) return 1;
  layer.CancelPending();
  // A pointer on the pivot gives no direction, so nothing is recorded and the result is still 0.
  if (!OnPivot(pivot, to)) {
    float angle = 0;
    const FPoint moved = TurnAbout(pivot, centre, to, &angle);
    // The turn is paired with a shift that carries the centre to its new place: from (10, 0) to
    // (0, 10) that is (-10, 10). Both belong to one step, and a part that comes out as zero is
    // left out.
    const FPoint shift{moved.x - centre.x, moved.y - centre.y};
    if (angle != 0) layer.RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(angle));
    if (shift.x != 0 || shift.y != 0)
      layer.RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(shift.x, shift.y));
  }
  if (layer.GetPending().GetSize() > 0) layer.CommitStep();
  return 0;
}

CCmdPartAnyRot::CCmdPartAnyRot() : CCmdAppList(kFlags) {
  m_name = "CCmdPartAnyRot";
}


CString CCmdPartAnyRot::GetPrompt() const {
  switch (m_state) {
    case 0:
    case 1: return MarkerText(kPiecePrompt);
    case 2: return MarkerText(kCentrePrompt);
    default: return MarkerText(kTurnPrompt);
  }
}

// A second call with the same coordinates and the same m_copy removes what the first drew, so
// neither may change in between. Without a painter it returns before flipping m_shown, which keeps
// the flag true to the screen.
void CCmdPartAnyRot::DrawFeedback(CDevicePainter* ctx) {
  if (ctx == nullptr) return;
  DrawXorLineDev(ctx, m_pressX, m_pressY, m_curX, m_curY, 0);
  PieceDrawParams params = MarkerPieceDrawParams(ctx);
  params.style = kInvertingOutline;
  CPlacedPieceList copy;
  copy.Add(&m_copy);
  DrawPieceOutlines(params, m_markerFile, copy);
  copy.RemoveAll();
  m_shown = !m_shown;
}

void CCmdPartAnyRot::EraseFeedback(CDevicePainter* ctx) {
  if (m_shown) DrawFeedback(ctx);
}

void CCmdPartAnyRot::Suspend(CDevicePainter* ctx) {
  CCmdAppList::Suspend(ctx);
  EraseFeedback(ctx);
}

void CCmdPartAnyRot::Finish(CDevicePainter* ctx) {
  EraseFeedback(ctx);
  CCmdAppList::Finish(ctx);
}

// The working copy shows the piece as the click at the pointer would place it: the
// piece as chosen, turned about the pivot so that its grain-line centre comes onto the
// ray through the pointer. Turning the copy on from where it last was comes to the
// same place, except when the pivot is the copy's own centre, which gives it no
// direction to turn on from.
void CCmdPartAnyRot::TurnCopy(CDevicePainter* ctx) {
  if (m_selection.GetCount() != 1 || m_selection.GetAt(0) == nullptr) return;
  const FPoint pivot = DeviceToWorld(ctx, CPoint(m_pressX, m_pressY));
  const FPoint to = DeviceToWorld(ctx, CPoint(m_curX, m_curY));
  // Starting from the chosen piece on each move keeps rounding from building up over a long drag.
  m_copy.CopyFrom(*m_selection.GetAt(0));
  if (OnPivot(pivot, to)) return;
  float angle = 0;
  const FPoint moved = TurnAbout(pivot, m_centre, to, &angle);
  // Same order as in RotatePieceAbout, turn first and then shift, but applied to the copy alone,
  // so the layer records nothing while the pointer moves.
  CPieceTransformAction turn(angle);
  m_copy.DoAction(&turn);
  CPieceTransformAction shift(moved.x - m_centre.x, moved.y - m_centre.y);
  m_copy.DoAction(&shift);
}

int CCmdPartAnyRot::HandleEvent(CDevicePainter* ctx, int kind, int, int x, int y) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return 0;
  if (kind == EV_RDOWN) {
    EraseFeedback(ctx);
    RefreshUsedLength();
    if (m_workspace) m_workspace->RedrawAllViews();
    if (m_subTool) m_subTool->Abort(ctx);
    Abort(ctx);
    return 1;
  }
  switch (m_state) {
    case 0:
      m_selection.RemoveAll();
      if (kind == EV_LDOWN && StartPartSelect() != 0) m_state = 1;
      return 1;
    case 1:
      // Whatever the kind of event, the first one to arrive in this state collects the selection;
      // anything but exactly one piece cancels the tool.
      if (EndPartSelect() == 0 || m_selection.GetCount() != 1) {
        Cancel(ctx);
        return 0;
      }
      m_copy.CopyFrom(*m_selection.GetAt(0));
      // Taken once, while the piece is still unturned; preview and placing both measure from this
      // point.
      m_selection.GetAt(0)->GetGrainLineCenter(&m_centre);
      m_state = 2;
      return 1;
    case 2:
      if (kind != EV_LDOWN) return 1;
      m_pressX = m_curX = x;
      m_pressY = m_curY = y;
      // Nothing is drawn yet, as pointer and pivot coincide and the line would have no length.
      m_state = 3;
      return 1;
    case 3:
      if (kind != EV_MOVE) return 1;
      m_curX = x;
      m_curY = y;
      layer->CancelPending();
      TurnCopy(ctx);
      DrawFeedback(ctx);
      m_state = 4;
      return 1;
    default:
      break;
  }
  // State 4: the outline follows the pointer until the click that places the piece.
  if (kind == EV_MOVE) {
    // Must come before m_curX, m_curY and m_copy change, since erasing repeats the last drawing
    // exactly.
    EraseFeedback(ctx);
    m_curX = x;
    m_curY = y;
    TurnCopy(ctx);
    DrawFeedback(ctx);
    return 1;
  }
  if (kind != EV_LDOWN) return 1;
  EraseFeedback(ctx);
  CPlacedPiece* piece = m_selection.GetCount() == 1 ? m_selection.GetAt(0) : nullptr;
  const FPoint pivot = DeviceToWorld(ctx, CPoint(m_pressX, m_pressY));
  // The click's own position counts, not that of the last move, so a click without a move just
  // before it still places the piece under the pointer.
  const FPoint to = DeviceToWorld(ctx, CPoint(x, y));
  if (RotatePieceAbout(*layer, piece, m_centre, pivot, to) == 0) {
    RefreshUsedLength();
    if (m_workspace) {
      m_workspace->RedrawAllViews();
      m_workspace->NoteChange();
    }
  }
  m_selection.RemoveAll();
  // The tool does not end here: the next press selects another piece.
  m_state = 0;
  return 1;
}

}  // namespace markertools
