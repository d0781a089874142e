/*
 * Carries copies of pieces from a browse column to the sheet in two states: in 0 Take copies the
 * pieces and marks the sources unavailable, in 1 the copies follow the pointer until PutDown hands
 * them to a command or Cancel frees the sources. m_records tells where a piece came from and how
 * it was mirrored. The outline is drawn by inverting pixels, so a change of the pieces is framed
 * by two DrawGhost calls. PutDown, Cancel and End finish the tool, and no member may be touched
 * after them.
 */
#include "layout/LayoutAddTool.h"

#include <algorithm>

#include "layout/BrowView.h"
#include "layout/VintView.h"
#include "platform/gdi/DC.h"
#include "platform/ui/App.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Window.h"

CLayoutAddTool::CLayoutAddTool(CVintView* view) : CViewTool(view, kKind) {}
CLayoutAddTool::~CLayoutAddTool() = default;

CVintView* CLayoutAddTool::View() const { return static_cast<CVintView*>(m_view); }

void CLayoutAddTool::End() { View()->EndOperation(); }

// A position of 0 or more picks that one piece whatever `all` says. If nothing is taken, m_state
// and m_pieces stay as they were.
bool CLayoutAddTool::Take(bool all, int position) {
  CVintView* view = View();
  CBrowView* browse = view->GetBrowView();
  if (browse == nullptr) return false;
  const int column = browse->GetOperationColumn();
  CLayoutPieceList* list = browse->GetList(column);
  if (list == nullptr) return false;
  auto pieces = std::make_unique<CLayoutPieceList>();
  auto takes = [&](CLayoutPiece* piece) {
    if (piece == nullptr || piece->m_available == 0) return false;
    const CLayerChoice* choice = view->m_layerChoices.Find(piece->m_style);
    return choice == nullptr || choice->m_chosen.Find(piece->m_pieceNumber) >= 0;
  };
  auto take = [&](int at) {
    CLayoutPiece* piece = list->GetAt(at);
    piece->m_available = 0;
    auto* copy = new CLayoutPiece;
    copy->CopyFrom(*piece);
    // The copy is numbered by its position in the column, the same position the record keeps and
    // Cancel uses to find the source. Scaling comes before the record, so line1 and line2 hold the
    // scaled reference line.
    copy->m_pieceNumber = at;
    copy->Scale(view->m_layoutScale, nullptr);
    pieces->Add(copy);
    PlacedPieceRecord record;
    record.sourceColumn = column;
    record.sourcePosition = at;
    record.scale = view->m_layoutScale;
    record.line1 = record.line2 = copy->m_refLine;
    m_records.Add(record);
  };
  m_records.RemoveAll();
  if (position >= 0) {
    if (takes(list->GetAt(position))) take(position);
  } else if (all) {
    for (int i = 0; i < list->GetCount(); ++i)
      if (takes(list->GetAt(i))) take(i);
  } else {
    for (int i = list->GetCount() - 1; i >= 0; --i)
      if (takes(list->GetAt(i))) {
        take(i);
        break;
      }
  }
  if (pieces->GetCount() == 0) return false;
  m_pieces = std::move(pieces);
  browse->RedrawColumn(column);
  m_state = 1;
  return true;
}

void CLayoutAddTool::OnLButtonDown(UINT, const int32_t*) {
  if (m_state == 1) {
    PutDown();
    return;
  }
  CBrowView* browse = View()->GetBrowView();
  if (!Take(browse != nullptr && browse->GetOnNet() == 1, -1)) End();
}

void CLayoutAddTool::TakePieces(int position) {
  if (m_state == 0) Take(true, position);
}

void CLayoutAddTool::DrawGhost() {
  // Until the first move has brought the pieces to the pointer no outline is shown:
  // keys pressed before it change the pieces without drawing.
  if (m_firstMove != 0) return;
  CVintView* view = View();
  CDevicePainter& painter = view->GetPainter();
  // Attaches the window when no DC is set and later undoes just that: a DC the caller attached
  // stays in place.
  const bool attach = painter.GetDC() == nullptr && view->GetSafeHwnd() != nullptr;
  if (attach) painter.AttachWindow(view);
  if (CDC* dc = painter.GetDC()) {
    // Drawing twice in either mode restores the pixels. XOR keeps the pen's colour on black,
    // NOTXOR on white.
    const int old = dc->SetROP2(view->m_darkBackground != 0 ? R2_XORPEN : R2_NOTXORPEN);
    DrawLayoutPieceList(view, m_pieces.get(), 3);
    dc->SetROP2(old);
  }
  if (attach) painter.DetachWindow(view);
}

void CLayoutAddTool::OnMouseMove(UINT, const int32_t* point) {
  if (m_state != 1 || !m_pieces) return;
  CVintView* view = View();
  FPoint p;
  view->GetPainter().ViewToWorld(point[0], point[1], &p.x, &p.y);
  if (m_firstMove != 0) {
    m_firstMove = 0;
    m_pieces->MoveAll(m_pieces->GetCenter(), p);
    m_last = p;
  } else {
    DrawGhost();
  }
  const CBoundBox box = m_pieces->GetBoundingBox();
  const float hw = (box.xmax - box.xmin) / 2, hh = (box.ymax - box.ymin) / 2;
  // The centre stays on the sheet; in y the pieces may hang over the far edge until
  // they have once been wholly on it.
  if (p.x < hw) p.x = hw;
  // With a sheet 200 long and pieces 30 wide, p.x stays between 15 and 185. This test comes after
  // the lower one, so pieces longer than the sheet end flush with its far end and stick out below
  // 0.
  if (p.x > view->GetSheetLength() - hw) p.x = view->GetSheetLength() - hw;
  if (p.y < hh) p.y = hh;
  // On a sheet 100 wide with pieces 40 high, a pointer at 95 is left at 95 until it has once come
  // below 80; from then on it is held at 80.
  if (p.y + hh < view->GetSheetWidth()) m_keepInsideY = 1;
  if (m_keepInsideY != 0 && p.y > view->GetSheetWidth() - hh) p.y = view->GetSheetWidth() - hh;
  m_pieces->MoveAll(m_last, p);
  DrawGhost();
  m_last = p;
}

void CLayoutAddTool::OnRButtonDown(UINT, const int32_t*) {
  if (m_state == 1 && m_pieces) {
    Cancel(false);
    return;
  }
  End();
}

BOOL CLayoutAddTool::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kCursor)));
  return TRUE;
}

void CLayoutAddTool::PutDown() {
  CVintView* view = View();
  CDocCommandHistory* history = view->GetHistory();
  // release() leaves m_pieces empty, the command now holding the list. The records go in before
  // the command runs, because running it ends this tool and m_records with it.
  auto* command = new CAddPiecesCommand(kLayoutAdd, "Add", view, m_pieces.release());
  for (int i = 0; i < m_records.GetSize(); ++i) command->AddRecord(m_records[i]);
  // The first run takes the pieces over and ends this tool: nothing of it after.
  if (history != nullptr) {
    history->Execute(command, 1);
  } else {
    // A view outside a document: put down all the same, with nothing to undo.
    std::unique_ptr<CAddPiecesCommand> once(command);
    once->Execute();
  }
}

// Drawing the outline again erases it at once; without drawAway its area is invalidated and
// repainted later. End comes last since the tool is gone after it.
void CLayoutAddTool::Cancel(bool drawAway) {
  CVintView* view = View();
  if (drawAway) {
    DrawGhost();
  } else {
    view->InvalidateWorldBox(m_pieces->GetBoundingBox(), CVintView::kPieceMargin);
  }
  CBrowView* browse = view->GetBrowView();
  for (int i = 0; i < m_records.GetSize() && browse != nullptr; ++i) {
    if (CLayoutPiece* source = browse->GetPiece(m_records[i].sourceColumn, m_records[i].sourcePosition))
      source->m_available = 1;
    if (drawAway) browse->RedrawColumn(m_records[i].sourceColumn);
  }
  if (browse != nullptr && m_records.GetSize() > 0) browse->RedrawColumn(m_records[m_records.GetSize() - 1].sourceColumn);
  End();
}

void CLayoutAddTool::Turn(float degrees) {
  DrawGhost();
  m_pieces->RotateAll(degrees, m_pieces->GetCenter());
  DrawGhost();
}

void CLayoutAddTool::Flip(bool vertical) {
  DrawGhost();
  const CBoundBox box = m_pieces->GetBoundingBox();
  const FPoint c = m_pieces->GetCenter();
  // The mirror line runs through the centre: for a box from (10, 0) to (30, 40) centred on (20,
  // 20), vertical gives (20, 0) to (20, 40).
  const FPoint a = vertical ? FPoint{c.x, box.ymin} : FPoint{box.xmin, c.y};
  const FPoint b = vertical ? FPoint{c.x, box.ymax} : FPoint{box.xmax, c.y};
  m_pieces->MirrorAll(3, &a, b);
  for (int i = 0; i < m_records.GetSize(); ++i) {
    if (vertical) {
      m_records[i].flip2 ^= 1;
    } else {
      m_records[i].flip1 ^= 1;
    }
  }
  DrawGhost();
}

void CLayoutAddTool::Nudge(int dx, int dy) {
  const FPoint c = m_pieces->GetCenter();
  FPoint q;
  if (!View()->NudgeTarget(m_pieces->GetBoundingBox(), c, dx, dy, &q)) return;
  DrawGhost();
  m_pieces->MoveAll(c, q);
  // m_last moves along with the pieces; otherwise the next mouse move would start from the old
  // point and leave them off the pointer by the nudge.
  m_last = {m_last.x + q.x - c.x, m_last.y + q.y - c.y};
  DrawGhost();
}

void CLayoutAddTool::OnKeyDown(UINT key) {
  if (m_state != 1 || !m_pieces) return;
  switch (key) {
    case VK_RETURN: PutDown(); return;
    case VK_SPACE: Turn(90); return;
    case 'A': case 'a': Turn(10); return;
    case 'D': case 'd': Turn(1); return;
    case 'F': case 'f': Turn(-1); return;
    case 'S': case 's': Turn(-10); return;
    case 'X': case 'x': Flip(true); return;
    case 'Z': case 'z': Flip(false); return;
    case VK_LEFT: Nudge(-1, 0); return;
    case VK_RIGHT: Nudge(1, 0); return;
    case VK_UP: Nudge(0, -1); return;
    case VK_DOWN: Nudge(0, 1); return;
    case VK_DELETE: Cancel(true); return;
    default: return;
  }
}
