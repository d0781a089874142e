// The gaps kept around a placed piece.
#include "markertools/CmdOffset.h"

#include <memory>

#include "base/BoundBox.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "markerdialogs/PieceGapDlg.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerWorkspace.h"
#include "devices/MarkerDrawing.h"
#include "nesting/CollisionTest.h"
#include "nesting/MarkerGeometry.h"
#include "pattern/PieceOutline.h"
#include "pattern/ShapeGroup.h"
#include "platform/ui/App.h"

namespace markertools {

namespace {

// Edits the gaps round a clicked piece: the click is resolved to a piece on the clicked bed, the
// gaps are asked for, and ChangePieceGaps checks the answer and records it as one undo step. The
// question goes to the function installed through SetGapAsker, or to the dialog when there is
// none. The tool stays active after a click, and the piece's area is repainted whatever the answer
// was.
CCmdOffset::GapAsker& Asker() {
  static CCmdOffset::GapAsker asker;
  return asker;
}

bool AskGaps(CPlacedPiece* piece, PieceGapAnswer* answer) {
  if (Asker()) return Asker()(piece, answer);
  CPieceGapDlg dlg(AfxGetMainWnd());
  dlg.m_pPiece = piece;
  // Just the gaps go into the dialog; the outlines only come out of it, and on Cancel the answer
  // is left as it was.
  for (int i = 0; i < 4; ++i) dlg.m_fSides[i] = answer->gaps[i];
  if (dlg.DoModal() != IDOK) return false;
  for (int i = 0; i < 4; ++i) answer->gaps[i] = dlg.m_fSides[i];
  answer->outline1 = dlg.m_outline1;
  answer->outline2 = dlg.m_outline2;
  return true;
}

}  // namespace

// All checks come before CancelPending, so a refused answer changes neither the piece nor the
// layer's pending actions.
int ChangePieceGaps(CMarkerLayer& layer, CPlacedPiece* piece, const PieceGapAnswer& answer) {
  if (piece == nullptr) return 1;
  if (answer.outline1.GetSize() > nesting::kMaxOutlinePoints || answer.outline2.GetSize() > nesting::kMaxOutlinePoints)
    return 1;
  // The piece's shapes must still make an outline; built on a copy, as the build may
  // settle the group's outline lists.
  CShapeGroup group;
  group.CopyFrom(*piece);
  CPointArray list2, list1;
  // The lists built here only prove that an outline exists; what gets recorded are the outlines of
  // the answer.
  if (BuildPieceOutlines(group, &list2, &list1, nesting::kMaxOutlinePoints, 1, nullptr) != 0) return 1;
  if (list2.GetSize() == 0 && list1.GetSize() == 0) return 1;
  // Clears leftover actions so that the step holds just the gaps and the outlines. Both are
  // recorded before the single CommitStep, so one undo takes them back together and they cannot
  // drift apart.
  layer.CancelPending();
  auto gaps = std::make_unique<CPieceRegionBoxAction>();
  for (int i = 0; i < 4; ++i) gaps->m_box[i] = answer.gaps[i];
  layer.RecordPieceAction(piece, std::move(gaps));
  auto outlines = std::make_unique<CPieceOutlinesAction>();
  outlines->m_outline = answer.outline1;
  outlines->m_outline2 = answer.outline2;
  layer.RecordPieceAction(piece, std::move(outlines));
  layer.CommitStep();
  layer.Beds().RecalcStatistics();
  return 0;
}

void CCmdOffset::SetGapAsker(GapAsker asker) { Asker() = std::move(asker); }

CCmdOffset::CCmdOffset() : CCmdAppList(kFlags) {
  m_name = "CCmdOffset";
}


int CCmdOffset::HandleEvent(CDevicePainter* ctx, int kind, int, int x, int y) {
  if (kind == EV_RDOWN) {
    Abort(ctx);
    return 1;
  }
  if (kind != EV_LDOWN) return 1;
  m_state = 1;
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return 0;
  const int bed = m_workspace ? m_workspace->GetPainterBed(ctx) : 1;
  CPlacedPiece* piece = nesting::FindPieceAtPoint(DeviceToWorld(ctx, CPoint(x, y)), *layer, bed);
  if (piece == nullptr) return 0;
  // Taken before the change, because the repaint must also cover where the piece reached until
  // now.
  const CBoundBox before = piece->GetBoundingBox();
  if (ctx != nullptr) {
    CPlacedPieceList marked;
    marked.Add(piece);
    DrawMarkedPieces(MarkerPieceDrawParams(ctx), m_markerFile, marked);
    marked.RemoveAll();
  }
  PieceGapAnswer answer;
  // The present gaps are the starting values, so a side the user leaves alone keeps its gap.
  piece->GetRegionBox(answer.gaps);
  // The order matters: Cancel stops before anything is recorded, and the change is noted only when
  // ChangePieceGaps returns 0.
  if (AskGaps(piece, &answer) && ChangePieceGaps(*layer, piece, answer) == 0 && m_workspace) m_workspace->NoteChange();
  CBoundBox box = before;
  // The union covers growth and shrinking alike: 10 to 50 before and 12 to 48 after still repaints
  // 10 to 50. It runs after Cancel too, as the marking drawn above has to be painted over.
  box.Union(piece->GetBoundingBox());
  InvalidateMarkerBox(box);
  return 1;
}

}  // namespace markertools
