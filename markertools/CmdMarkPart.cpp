/*
 * Draws the marker and runs the tool that picks pieces, carries them and drops them on the fabric.
 * HandleEvent routes each event by m_state: an idle press starts a selection, CarrySelection
 * starts the drag, and the release is checked as a plain drop or as a push along a rubber line.
 * Handed-over, waiting and queued pieces join at the same CarrySelection. m_copies keeps the
 * pieces as they lay when the drag began, so that their old place can be repainted. Finish cancels
 * pending changes in every state but kIdle, so an accepted drop must set kIdle before the tool
 * ends.
 */
#include "markertools/CmdMarkPart.h"

#include <algorithm>
#include <cmath>

#include "base/Memory.h"
#include "devices/MarkerDrawing.h"
#include "devices/PieceLabels.h"
#include "draw/DevicePainter.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markertools/CmdCamPath.h"
#include "markertools/CmdDrag.h"
#include "markertools/CmdDragPiece.h"
#include "markertools/DropPush.h"
#include "markertools/PackBeside.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "nesting/MarkerGeometry.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Window.h"

namespace markertools {
namespace {

constexpr uint32_t kRed = 0x0000FF;
constexpr int kToolCursor = 2;
constexpr int kVerticalLineCursor = 5;
constexpr int kHorizontalLineCursor = 6;
constexpr int kBandHalf = 4;  // pixels either side of an alignment line

// Null without a workspace or main view, and also when the main view is of another class, so
// callers have to check.
CPexaView* MainView() {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  return ws ? dynamic_cast<CPexaView*>(ws->GetMainView()) : nullptr;
}

// The part table and the waiting view, after pieces came from or went back there.
void RefreshWaiting() {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  CMarkerFramePort* frame = ws ? ws->GetFramePort() : nullptr;
  if (frame == nullptr) return;
  frame->RefreshPartTable();
  if (CMarkerViewPort* waiting = frame->GetWaitingView()) waiting->RedrawPort();
}

// The pointer put on a device point of the main view; a display that refuses leaves
// it where it is.
void MovePointer(const CPoint& at) {
  CPexaView* main = MainView();
  if (main == nullptr || main->m_hWnd == nullptr) return;
  POINT screen{at.x, at.y};
  main->ClientToScreen(&screen);
  ::SetCursorPos(screen.x, screen.y);
}

// A piece whose grain line gives no centre is held by the centre of its box instead.
FPoint GrainCentre(const CPlacedPiece& piece) {
  FPoint c{0, 0};
  if (piece.GetGrainLineCenter(&c) != 0) piece.GetBoxCenter(&c);
  return c;
}

}  // namespace

CCmdMarkPart::CCmdMarkPart() {
  m_name = "CCmdMarkPart";
  m_ownFlags = kFlags;
}

CCmdMarkPart::~CCmdMarkPart() = default;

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

  // The cutter display: only the cutting paths of the pieces on the fabric, with the
  // match mark and the running tool's feedback. A piece without outline elements has
  // no path to show; the pieces after it still do.
  if (mainView && ws->IsCutInfoShown()) {
    for (int i = 0; i < inside.GetCount(); ++i)
      if (CPlacedPiece* piece = inside.GetAt(i)) DrawCuttingPath(ctx, *piece);
    ws->DrawMatchMark(ctx);
    CCmdList::Draw(ctx);
    return;
  }

  // Carried pieces are the running tool's to draw.
  if (m_selection.GetCount() > 0) {
    // The pieces are taken out of both lists, since a carried piece may lie on the fabric or
    // beside it and would otherwise be drawn a second time.
    inside.RemoveList(m_selection);
    outside.RemoveList(m_selection);
    file->SetGridDrawing(false);
  }
  const bool preview = ws->IsPreviewMode();
  // Passed to DrawMarkerPreview and then to DrawSheetLines, which runs in preview mode only; in
  // the normal picture it stays zero and unused.
  float covered[4] = {0, 0, 0, 0};
  if (preview) {
    DrawMarkerPreview(ctx, *file, bed, covered);
    DrawFabricGrid(ctx, *layer);
  } else {
    const PieceDrawParams params = MarkerPieceDrawParams(ctx);
    DrawPlacedPieces(params, file, inside);
    DrawPlacedPieces(params, file, outside);
    DrawFabricGrid(ctx, *layer);
    DrawUsedLengthLine(ctx);
  }
  DrawFabric(ctx, *layer);

  const float width = layer->GetWidth();
  // The vertical line ends this far along from where it starts, so it follows the slant of a
  // skewed fabric: at x = 40 with a shift of 5 it runs from (40, 0) to (45, width).
  const float shift = FabricSkewShift(*layer);
  if (ws->GetDisplayOption(CMarkerWorkspace::kVerticalLine) != 0) {
    const float x = ws->GetVerticalLinePosition();
    DrawMarkerLine(ctx, x, 0, x + shift, width, kRed);
  }
  if (ws->GetDisplayOption(CMarkerWorkspace::kHorizontalLines) != 0) {
    // Lines more than 1 beyond the fabric width are left out: with a width of 150, a line at 150.5
    // is drawn and one at 152 is not.
    const float* ys = ws->GetHorizontalLinePositions();
    for (int i = 0; i < 3; ++i)
      if (!(ys[i] - 1.0f > width)) DrawMarkerLine(ctx, 0, ys[i], layer->GetLength(), ys[i], kRed);
  }
  DrawLengthMarks(ctx, *layer, bed);
  if (preview) DrawSheetLines(ctx, *layer, covered);
  if (mainView) {
    for (int i = 0; i < layer->GetPolylineCount(); ++i) {
      int32_t id = 0;
      // Starts null in every round, so a refused query cannot make FreeMem release the previous
      // round's buffer again. The buffer is freed here whether or not the line was long enough to
      // draw.
      FPoint* points = nullptr;
      int count = 0;
      if (layer->GetPolyline(i, &id, &points, &count) == 0 && count > 1) DrawPolyline(ctx, points, count - 1, kRed);
      FreeMem(points);
    }
  }
  ws->DrawMatchMark(ctx);
  CCmdList::Draw(ctx);
}

// ---- events

int CCmdMarkPart::HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) {
  if (m_workspace) m_workspace->SetViewCursor(kToolCursor);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr || ctx == nullptr || m_workspace == nullptr) return 0;
  if (kind == EV_RDOWN) {
    // The rubber line goes first, while m_dropPoint and m_rubberEnd still tell where it was drawn.
    if (m_state == kPushing) EraseRubber(ctx);
    m_workspace->SetMarkBlue(false);
    m_workspace->DrawMatchMark(ctx);
    m_workspace->ResetMark();
    Abort(ctx);
    RefreshWaiting();
    // Pieces still queued for carrying are dropped with the tool; otherwise the next accepted drop
    // would pick them up.
    if (CPexaView* main = MainView()) main->GetTakingQueue().RemoveAll();
    return 1;
  }
  switch (m_state) {
    case kIdle: return OnIdle(ctx, kind, value, x, y);
    case kSelecting: return OnSelected(ctx, kind, value);
    case kDragging: return OnDragEnded(ctx, kind, value, x, y);
    case kDropped:
    case kPushing: return OnDropped(ctx, kind, x, y);
    // States without a handler of their own, such as kLineDrag once its sub tool lets an event
    // through, end the tool here.
    default:
      Cancel(ctx);
      return 1;
  }
}

// Finds the grid point nearest the click among the pieces on the fabric of the main view's bed and
// makes it the match mark. It returns 0 on every path; success shows only in the mark being blue.
int CCmdMarkPart::PickMatchPoint(CDevicePainter* ctx, int x, int y) {
  CMarkerViewPort* main = m_workspace->GetMainView();
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (main == nullptr || ctx != main->GetPortPainter() || !m_workspace->IsGridShown() || layer == nullptr) {
    m_workspace->SetMarkBlue(false);
    Abort(ctx);
    return 0;
  }
  const FPoint at = DeviceToWorld(ctx, CPoint(x, y));
  CPlacedPieceList inside, outside;
  CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, main->GetPortBed());
  bool found = false;
  // Points at this distance or farther are never taken, and found stays false if there are no
  // others.
  float best = 10000.0f;
  FPoint nearest{0, 0};
  for (int i = 0; i < inside.GetCount(); ++i) {
    const CPlacedPiece* piece = inside.GetAt(i);
    if (piece == nullptr) continue;
    const CGridPointList& points = piece->GridPoints();
    for (int k = 0; k < points.GetSize(); ++k) {
      const CGridPoint* g = points.GetAt(k);
      if (g == nullptr) continue;
      FPoint p;
      g->GetPoint(&p);
      const float d = std::hypot(p.x - at.x, p.y - at.y);
      // The strict comparison keeps the first of two equally near points. For a click at (10, 10),
      // a point at (13, 14) is 5 away and loses to one at (10, 12), which is 2 away.
      if (d < best) best = d, nearest = p, found = true;
    }
  }
  if (!found) {
    m_workspace->SetMarkBlue(false);
    Cancel(ctx);
    return 0;
  }
  // The earlier point in red, the new one in blue: an X over a 10 by 10 pixel square.
  auto cross = [ctx](float wx, float wy, COLORREF colour) {
    CDC* dc = ctx->GetDC();
    if (dc == nullptr) return;
    int32_t dx = 0, dy = 0;
    ctx->Convert(1, &wx, &wy, &dx, &dy);
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    const POINT a[2] = {{dx - 5, dy - 5}, {dx + 5, dy + 5}}, b[2] = {{dx - 5, dy + 5}, {dx + 5, dy - 5}};
    dc->Polyline(a, 2);
    dc->Polyline(b, 2);
    // The old pen goes back before the local one is destroyed, because a GDI pen must not be
    // deleted while it is selected into a device context.
    dc->SelectObject(old);
  };
  float mx = 0, my = 0;
  m_workspace->GetMarkPosition(&mx, &my);
  // A negative coordinate means that no earlier point is set, so no red cross is drawn. The old
  // position must be read before SetMarkPosition overwrites it.
  if (mx >= 0 && my >= 0) cross(mx, my, RGB(255, 0, 0));
  cross(nearest.x, nearest.y, RGB(0, 0, 255));
  m_workspace->SetMarkPosition(nearest.x, nearest.y);
  m_workspace->SetMarkBlue(true);
  Cancel(ctx);
  return 0;
}

int CCmdMarkPart::OnIdle(CDevicePainter* ctx, int kind, int value, int x, int y) {
  // An idle tool carries nothing, so pieces left over from an earlier round are forgotten before
  // the event is looked at.
  m_selection.RemoveAll();
  if (kind == EV_MOVE || kind == EV_LDOWN) {
    int line = 0;
    const int cursor = HitAlignmentLine(ctx, x, y, &line);
    // Moving only changes the cursor; a line is dragged from a press alone.
    if (kind == EV_MOVE) {
      if (cursor != 0) m_workspace->SetViewCursor(cursor);
      return 1;
    }
    if (cursor == kVerticalLineCursor) {
      const CMarkerLayer* layer = GetCurrentMarkerLayer();
      const CRect band = GetVLineBand(ctx);
      const int rectangle[4] = {band.left, band.top, band.right, band.bottom};
      const int point[4] = {x, y, 0, 0};
      // On fabric of shape 1 the line is slanted and an upright band does not describe it, so the
      // drag is given the clicked point instead.
      SetSubTool(std::make_unique<CCmdDragLineV>(layer->GetFabricShape() == 1 ? point : rectangle));
      m_state = kLineDrag;
      return 1;
    }
    if (cursor == kHorizontalLineCursor) {
      const CRect band = GetHLineBand(ctx, line);
      // The first value is not a coordinate but the number of the line, put there by GetHLineBand.
      const int hit[4] = {band.left, band.top, band.right, band.bottom};
      SetSubTool(std::make_unique<CCmdDragLineH>(hit));
      m_state = kLineDrag;
      return 1;
    }
    // With plaid matching to pieces and no match pending, the press picks the match
    // point on the layer's grid.
    const CMarkerLayer* current = GetCurrentMarkerLayer();
    // Once a point is picked the mark is blue, so the next press skips this and selects pieces.
    if (m_workspace->IsMatchToPiece() && !m_workspace->IsMarkBlue() && current != nullptr &&
        current->GetRules().GetFlag() != 0) {
      m_state = kMatchPick;
      return PickMatchPoint(ctx, x, y);
    }
    // Zero stands for pieces picked from the marker rather than handed over; it is set before the
    // selection starts because the later steps decide by it.
    m_handOver = 0;
    if (StartPartSelect() == 0) return 0;
    m_state = kSelecting;
    return 1;
  }
  if (kind == EV_KEY) {
    int code = 0;
    float amount = 0;
    m_workspace->TranslateKey(static_cast<uint32_t>(value), &code, &amount);
    if (code == CMarkerWorkspace::kKeySpace) return TakeNextWaiting(ctx);
    if (code == CMarkerWorkspace::kKeyDelete) {
      // The piece's label reaches beyond its outline: its place is repainted whole.
      CBoundBox area;
      area.SetEmpty();
      const CMarkerLayer* layer = GetCurrentMarkerLayer();
      if (const CPlacedPiece* piece = nesting::FindPieceAtPoint(DeviceToWorld(ctx, CPoint(x, y)), *layer,
                                                                 m_workspace->GetPainterBed(ctx))) {
        // The box and label are read before UnplacePieceAt, since afterwards the piece no longer
        // lies there. With no piece under the pointer the area stays empty.
        area = piece->GetBoundingBox();
        CBoundBox label;
        if (GetPieceLabelBox(*m_markerFile, *piece, &label) == 0 && !label.IsEmpty()) area.Union(label);
      }
      UnplacePieceAt(ctx, CPoint(x, y));
      InvalidateMarkerArea(area);
      RedrawEmptyFabric(ctx);
    }
    return 1;
  }
  return 0;
}

// Fabric with less than 0.1 of used length counts as empty and is drawn again at once.
void CCmdMarkPart::RedrawEmptyFabric(CDevicePainter* ctx) {
  const CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer != nullptr && layer->Beds().GetUsedLength() < 0.1f) DrawFabric(ctx, *layer);
}

int CCmdMarkPart::OnSelected(CDevicePainter* ctx, int kind, int value) {
  if (EndPartSelect() == 0) {
    Cancel(ctx);
    return 0;
  }
  if (IsDeleteKey(kind, value)) {
    Cancel(ctx);
    return 1;
  }
  if (kind == EV_KEY) {
    int code = 0;
    float amount = 0;
    m_workspace->TranslateKey(static_cast<uint32_t>(value), &code, &amount);
    if (code == CMarkerWorkspace::kKeyA && m_selection.GetCount() < 2) return 1;
    if (code == CMarkerWorkspace::kKeyA || code == CMarkerWorkspace::kKeyS) {
      // The selection tool grouped or ungrouped the pieces; nothing is carried.
      m_markerFile->CancelPending();
      Cancel(ctx);
      return 1;
    }
  }
  // Cancelling is right only for pieces already on the marker. For handed-over pieces the pending
  // step holds their being taken in, and cancelling it would send them back to waiting.
  if (m_handOver == 0) m_markerFile->CancelPending();
  return CarrySelection(ctx);
}

int CCmdMarkPart::OnDragEnded(CDevicePainter* ctx, int kind, int value, int x, int y) {
  // Zero means that the sub tool was not a drag or came back with no pieces, so there is nothing
  // to drop.
  if (EndDrag() == 0) {
    Cancel(ctx);
    return 0;
  }
  if (IsDeleteKey(kind, value)) {
    // Delete while carrying takes pieces of the fabric off it; taken-in ones go back
    // to waiting as the tool ends.
    if (m_handOver == 0) {
      UnplaceSelection(ctx);
      InvalidateCopies(ctx);
      RedrawEmptyFabric(ctx);
    }
    Cancel(ctx);
    return 0;
  }
  // Kept as the fixed end of the rubber line, should the pointer move before the release.
  m_dropPoint = CPoint(x, y);
  m_state = kDropped;
  return 1;
}

int CCmdMarkPart::OnDropped(CDevicePainter* ctx, int kind, int x, int y) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  CBoundBox box;
  GetSelectionBox(&box);
  // The box may have its y values in either order, so they are sorted before the comparison.
  const float low = std::min(box.ymin, box.ymax), high = std::max(box.ymin, box.ymax);
  // Only pieces wholly outside count as beside the fabric. With a width of 150, a selection from
  // 152 to 170 does, while one from 140 to 170 reaches onto the fabric and goes through the
  // collision checks.
  if (high < 0 || low > layer->GetWidth()) {
    // Beside the fabric: committed where it lies, the further pieces packed next to it.
    if (m_state == kPushing) EraseRubber(ctx);
    if (m_state == kDropped) layer->ReleaseMatchesOfPieces(m_selection);
    if (CPexaView* main = MainView(); main && main->GetTakingQueue().GetCount() > 0) {
      // Packing starts from the edge that faces the fabric: a selection from -30 to -10 lies below
      // and passes -10, one from 152 to 170 lies above and passes 152.
      const bool below = high < 0;
      PackPicked(ctx, m_selection.GetAt(0), main->GetTakingQueue(), below ? kPackBelow : kPackAbove, box.xmin,
                 below ? high : low);
      main->GetTakingQueue().RemoveAll();
    }
    layer->CommitStep();
    m_workspace->NoteChange();
    RepaintAfterEdit(ctx);
    m_state = kIdle;
    Cancel(ctx);
    return 1;
  }
  const bool ctrl = IsCtrlDown();
  if (m_state == kPushing && (ctrl || kind == EV_LUP)) EraseRubber(ctx);
  // During a push, Ctrl accepts the pieces on whatever event comes next, even a move. Straight
  // after the drag it counts only on the release, so a move with Ctrl held still starts a push.
  if ((m_state == kPushing && ctrl) || (kind == EV_LUP && ctrl)) {
    // Ctrl keeps the pieces exactly where they are, overlapping or not.
    layer->CommitStep();
    m_workspace->NoteChange();
    AfterDrop(ctx, x, y);
    return 1;
  }
  if (kind == EV_MOVE) {
    if (m_state == kDropped) {
      // The first move draws the carried outlines once and enters kPushing; later moves replace
      // only the line.
      DrawCarried(ctx);
      m_state = kPushing;
    } else {
      // Drawing the same XOR line again restores the pixels beneath it. m_rubberEnd must therefore
      // still hold the previous end here and is updated only afterwards.
      DrawXorLineDev(ctx, m_dropPoint.x, m_dropPoint.y, m_rubberEnd.x, m_rubberEnd.y, 0);
    }
    m_rubberEnd = CPoint(x, y);
    DrawXorLineDev(ctx, m_dropPoint.x, m_dropPoint.y, x, y, 0);
    return 1;
  }
  if (kind != EV_LUP) return 0;
  int accepted = 0;
  // Still kDropped means that the pointer did not move between drag and release, so there is no
  // direction to push in and the pieces are only checked where they lie.
  if (m_state == kDropped) {
    accepted = DropCheck(ctx, m_selection);
  } else {
    const FPoint from = DeviceToWorld(ctx, m_dropPoint), to = DeviceToWorld(ctx, CPoint(x, y));
    accepted = PushAlongLine(ctx, m_selection, from, to);
  }
  if (accepted == 0) {
    // A refused plaid alignment took back the whole drag, and with pieces just taken
    // in, their taking too: they are waiting again and the tool ends.
    for (int i = 0; i < m_selection.GetCount(); ++i) {
      // Bed number 0 tells that the piece is no longer on a bed, so it cannot be dragged again.
      if (m_selection.GetAt(i)->GetBedNumber() == 0) {
        RefreshWaiting();
        Cancel(ctx);
        return 0;
      }
    }
    return DragAgain(ctx);
  }
  AfterDrop(ctx, x, y);
  return 1;
}

// Repeats the drawings of the push to remove them. It belongs to kPushing and must run once per
// push: without a line on the screen, or on a second call, the XOR would draw one.
void CCmdMarkPart::EraseRubber(CDevicePainter* ctx) {
  DrawXorLineDev(ctx, m_dropPoint.x, m_dropPoint.y, m_rubberEnd.x, m_rubberEnd.y, 0);
  DrawCarried(ctx);
}

void CCmdMarkPart::DrawCarried(CDevicePainter* ctx) {
  PieceDrawParams params = MarkerPieceDrawParams(ctx);
  params.style = 2;
  DrawPieceOutlines(params, m_markerFile, m_selection);
}

void CCmdMarkPart::AfterDrop(CDevicePainter* ctx, int x, int y) {
  // Repainting has to come before TakeNextPicked, which replaces m_selection and m_copies with
  // those of the next piece.
  RepaintAfterEdit(ctx);
  if (TakeNextPicked(ctx, x, y) != 0) return;
  // Finish takes back pending work in any state but kIdle, so the state changes before the tool
  // ends.
  m_state = kIdle;
  Cancel(ctx);
}

// Unlike CarrySelection this takes no new copies: m_copies still shows where the pieces lay before
// the first attempt, and that is the place to repaint in the end.
int CCmdMarkPart::DragAgain(CDevicePainter* ctx) {
  if (StartDrag() == 0) {
    Cancel(ctx);
    return 0;
  }
  m_state = kDragging;
  m_refused = 1;
  MessageBeep(MB_ICONEXCLAMATION);
  return 1;
}

CString CCmdMarkPart::GetPrompt() const {
  if (m_state == kIdle) return MarkerText(kIdlePrompt);
  const CString carry = CCmdAppList::GetPrompt();
  // The refusal text is put in front only during a drag that follows a refused drop.
  if (m_refused == 0 || m_state != kDragging) return carry;
  return MarkerText(kRefusedPrompt) + " " + carry;
}

// Returns the cursor number, which also tells the caller the kind of line, or 0 for none. The
// vertical line is tested first and wins where both are hit; the line number is set only for a
// horizontal one.
int CCmdMarkPart::HitAlignmentLine(CDevicePainter* ctx, int x, int y, int* line) const {
  *line = 0;
  const CMarkerLayer* layer = GetCurrentMarkerLayer();
  const bool v = m_workspace->GetDisplayOption(CMarkerWorkspace::kVerticalLine) != 0;
  const bool h = m_workspace->GetDisplayOption(CMarkerWorkspace::kHorizontalLines) != 0;
  const CPoint p(x, y);
  const auto inside = [&](const CRect& r) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
  const auto verticalHit = [&] {
    if (layer->GetFabricShape() != 1) return inside(GetVLineBand(ctx));
    const FPoint a = DeviceToWorld(ctx, CPoint(0, 0)), b = DeviceToWorld(ctx, CPoint(0, kBandHalf));
    // The tolerance is 4 device pixels turned into a world distance, so it stays the same on the
    // screen at any zoom.
    const float t = std::hypot(a.x - b.x, a.y - b.y);
    const FPoint m = DeviceToWorld(ctx, p);
    // Follows the slant back from the pointer to the fabric edge at y = 0, where the line's
    // position is measured. At 45 degrees the tangent is 1, so a pointer at (60, 50) gives 10. The
    // factor turns degrees into radians.
    const float x0 = m.x - m.y / static_cast<float>(std::tan(layer->GetSkewAngle() * 0.017453292));
    return std::fabs(x0 - m_workspace->GetVerticalLinePosition()) < t;
  };
  const auto horizontalHit = [&](int n) {
    CRect band = GetHLineBand(ctx, n);
    band.left = 0;  // it carries the line number
    return inside(band);
  };
  if (v && verticalHit()) return kVerticalLineCursor;
  for (int n = 1; n <= 3 && h; ++n) {
    // With both shown only line 2 can be taken.
    if (v && n != 2) continue;
    if (horizontalHit(n)) {
      *line = n;
      return kHorizontalLineCursor;
    }
  }
  return 0;
}

CRect CCmdMarkPart::GetVLineBand(CDevicePainter* ctx) const {
  CBoundBox box;
  m_workspace->GetVerticalLineBox(&box);
  CRect r;
  BoxToDeviceRect(ctx, box, &r);
  // The right side is taken from the left one before that moves. A line at pixel 100 gives a band
  // from 96 to 104; in the other order it would end on the line itself.
  r.right = r.left + kBandHalf;
  r.left -= kBandHalf;
  return r;
}

CRect CCmdMarkPart::GetHLineBand(CDevicePainter* ctx, int n) const {
  CBoundBox box;
  if (n == 1) m_workspace->GetHorizontalLineBox1(&box);
  else if (n == 3) m_workspace->GetHorizontalLineBox3(&box);
  else m_workspace->GetHorizontalLineBox2(&box);
  CRect r;
  BoxToDeviceRect(ctx, box, &r);
  // The band is built round the bottom edge, and the top must be set first: a bottom at 200 gives
  // 196 to 204.
  r.top = r.bottom - kBandHalf;
  r.bottom += kBandHalf;
  // This side carries the line number to CCmdDragLineH, so a hit test has to replace it first, as
  // HitAlignmentLine does.
  r.left = n;
  return r;
}

// ---- carrying

int CCmdMarkPart::StartHandOver(CDevicePainter* ctx, int /*x*/, int /*y*/, const CPlacedPieceList& pieces) {
  if (pieces.GetCount() == 0) return 0;
  // Set before the carrying starts. It makes InvalidateCopies skip the old place, keeps Delete
  // from unplacing the pieces and has Finish refresh the waiting view.
  m_handOver = 1;
  m_selection.Copy(pieces);
  return CarrySelection(ctx);
}

int CCmdMarkPart::CarrySelection(CDevicePainter* ctx) {
  if (StartDrag() == 0) {
    Cancel(ctx);
    return 0;
  }
  // Taken before the drag handles its first event, so the copies show the pieces where the
  // carrying begins.
  TakeCopies();
  m_state = kDragging;
  return 1;
}

int CCmdMarkPart::StartDrag() {
  CBoundBox box;
  GetSelectionBox(&box);
  // The drag holds the selection by the middle of its box: x from 10 to 30 and y from 40 to 80
  // give (20, 60).
  const FPoint centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  SetSubTool(std::make_unique<CCmdPartDrag>(m_selection, centre));
  return 1;
}

int CCmdMarkPart::EndDrag() {
  CCmdList* sub = GetSubTool();
  auto* drag = dynamic_cast<CCmdAppList*>(sub);
  if (drag == nullptr) return 0;
  // The pieces are copied out before DropSubTool, because the list belongs to the sub tool and
  // goes with it.
  m_selection.Copy(drag->Selection());
  DropSubTool();
  return m_selection.GetCount() > 0 ? 1 : 0;
}

// Full copies are needed because m_selection refers to the layer's own pieces, whose coordinates
// change with the drag.
void CCmdMarkPart::TakeCopies() {
  m_copies.clear();
  for (int i = 0; i < m_selection.GetCount(); ++i) {
    auto copy = std::make_unique<CPlacedPiece>();
    copy->CopyFrom(*m_selection.GetAt(i));
    m_copies.push_back(std::move(copy));
  }
}

void CCmdMarkPart::InvalidateCopies(CDevicePainter*) {
  // Handed-over pieces had no earlier place on the marker that needs repainting.
  if (m_handOver != 0 || m_markerFile == nullptr) return;
  CBoundBox area;
  area.SetEmpty();
  for (const auto& copy : m_copies) {
    CBoundBox box = copy->GetBoundingBox();
    // The box grows by 2 on every side, so 10 to 30 becomes 8 to 32 and lines drawn just outside
    // the outline are repainted too.
    box = CBoundBox(box.xmin - 2, box.ymin - 2, box.xmax + 2, box.ymax + 2);
    area.Union(box);
    CBoundBox label;
    if (GetPieceLabelBox(*m_markerFile, *copy, &label) == 0 && !label.IsEmpty()) area.Union(label);
  }
  InvalidateMarkerArea(area);
}

void CCmdMarkPart::RepaintAfterEdit(CDevicePainter* ctx) {
  // Covers the place the pieces left; the steps after it cover the place where they lie now.
  InvalidateCopies(ctx);
  RepaintPieces(ctx, m_selection);
  // A repaint still due would paint the view without the pieces this tool held.
  CBoundBox dropped;
  GetSelectionDrawBox(&dropped);
  InvalidateMarkerArea(dropped);
  m_workspace->DrawMatchMark(ctx);
  m_workspace->ResetMark();
}

int CCmdMarkPart::CarryPiece(CDevicePainter* ctx, CPlacedPiece* piece, const CPoint& at) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  // Has to precede the recording below, or it would throw away the new move as well.
  m_markerFile->CancelPending();
  m_selection.RemoveAll();
  m_selection.Add(piece);
  CPexaView* main = MainView();
  // The point is in the main view's pixels, so it is converted with that view's painter even if
  // the event came from another view.
  CDevicePainter* mainCtx = main ? main->GetPainterObject() : ctx;
  const FPoint target = DeviceToWorld(mainCtx, at);
  const FPoint grain = GrainCentre(*piece);
  // The offset brings the grain centre under the pointer: a target of (50, 20) and a centre of
  // (10, 5) record a move by (40, 15).
  layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(target.x - grain.x, target.y - grain.y));
  PutPieceOnBed(*layer, piece, m_workspace->GetPainterBed(mainCtx));
  MovePointer(at);
  RefreshWaiting();
  return CarrySelection(ctx);
}

int CCmdMarkPart::TakeNextPicked(CDevicePainter* ctx, int x, int y) {
  CPexaView* main = MainView();
  if (main == nullptr || main->GetTakingQueue().GetCount() == 0) return 0;
  CPlacedPiece* piece = main->GetTakingQueue().GetAt(0);
  // The piece leaves the queue before it is carried, so the next drop goes on with the one after
  // it.
  main->GetTakingQueue().RemoveAt(0);
  return CarryPiece(ctx, piece, CPoint(x, y));
}

int CCmdMarkPart::TakeNextWaiting(CDevicePainter* ctx) {
  const CMarkerStyle* style = m_markerFile->GetCurrentStyle();
  // No style or no waiting piece still returns 1 and leaves the tool idle.
  if (style == nullptr) return 1;
  CPlacedPiece* piece = m_workspace->TakeNextPiece(m_markerFile->GetCurrentLayerNumber(), style->GetStyleNumber());
  if (piece == nullptr) return 1;
  CPoint centre(0, 0);
  if (CPexaView* main = MainView(); main && main->m_hWnd != nullptr) {
    CRect client;
    main->GetClientRect(&client);
    // The piece appears in the middle of the view, at (400, 300) for a client area of 800 by 600;
    // without a window (0, 0) is used.
    centre = CPoint(client.Width() / 2, client.Height() / 2);
  }
  return CarryPiece(ctx, piece, centre);
}

void CCmdMarkPart::Finish(CDevicePainter* ctx) {
  // Needs the copies, so it runs before they are cleared.
  InvalidateCopies(ctx);
  m_copies.clear();
  if (m_state != kIdle && m_markerFile) {
    m_markerFile->CancelPending();
    // Comes after the cancel, so that the waiting view already shows the pieces that went back.
    if (m_handOver) RefreshWaiting();
  }
  m_selection.RemoveAll();
  CCmdAppList::Finish(ctx);
}

std::unique_ptr<CCmdList> CMarkToolMaker::MakeHandOverTool(CDevicePainter* ctx, CPlacedPieceList& pieces, int x,
                                                           int y) {
  auto tool = std::make_unique<CCmdMarkPart>();
  // An empty list or a drag that did not start gives null, and the unfinished tool is destroyed
  // here.
  if (tool->StartHandOver(ctx, x, y, pieces) == 0) return nullptr;
  return tool;
}

}  // namespace markertools
