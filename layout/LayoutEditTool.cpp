/*
 * Turns mouse and key input into a selection of piece copies that can be carried, turned, mirrored
 * and nudged before a command touches the placed pieces. m_state steers it: a press leads from
 * idle to held or to a band, releasing the band gives band-caught or idle, and pointer movement
 * turns held into carried. m_selection and m_placements run in parallel, entry i of one belonging
 * to entry i of the other, so adding or removing must touch both. The carried ghost and the band
 * are drawn by inverting pixels and must be drawn again at the old place before they move.
 */
#include "layout/LayoutEditTool.h"

#include <algorithm>

#include "layout/LayoutLists.h"
#include "layout/LayoutSettings.h"
#include "layout/VintView.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Window.h"
#include "shell/DocCommand.h"

namespace {

// The commands' kinds and names as the history lists them.
constexpr const char* kMoveName = "Move";
constexpr const char* kDeleteName = "Delete";

// Read from the settings at each button press, so a changed flag counts from the next click.
bool OnNet() {
  LayoutSettings settings;
  ReadLayoutSettings(LayoutSettingsPath().c_str(), &settings);
  return settings.onNet != 0;
}

CBoundBox BoxOf(CLayoutPiece& piece) {
  CBoundBox box;
  piece.GetBoundingBox(box);
  return box;
}

}  // namespace

CLayoutEditTool::CLayoutEditTool(CVintView* view)
    : CViewTool(view, 0), m_selection(std::make_unique<CLayoutPieceList>()) {}
CLayoutEditTool::~CLayoutEditTool() = default;

CVintView* CLayoutEditTool::View() const { return static_cast<CVintView*>(m_view); }

// The tool must not be used after this call, so callers make it their last step.
void CLayoutEditTool::End() { View()->SetEditTool(nullptr); }

void CLayoutEditTool::ClearSelection() {
  m_selection->DeleteAll();
  m_placements.RemoveAll();
  m_state = kIdle;
}

// The strict comparisons leave out a click exactly on a box edge. Of a 10 by 10 box and a 4 by 3
// box that both hold the point, the second wins with area 12 against 100. A box with an area of
// 1.0e8 or more is not picked.
int CLayoutEditTool::PickAt(const CVintView& view, const FPoint& p) {
  int picked = -1;
  float smallest = 1.0e8f;
  for (int i = 0; i < view.GetPlacedCount(); ++i) {
    CLayoutPiece* piece = view.GetPlacedAt(i);
    if (piece == nullptr) continue;
    const CBoundBox box = BoxOf(*piece);
    if (!(box.xmin < p.x && p.x < box.xmax && box.ymin < p.y && p.y < box.ymax)) continue;
    const float area = (box.xmax - box.xmin) * (box.ymax - box.ymin);
    if (area < smallest) {
      smallest = area;
      picked = i;
    }
  }
  return picked;
}

int CLayoutEditTool::SelectedIndex(int32_t column, int32_t position) const {
  for (int i = 0; i < m_placements.GetSize(); ++i)
    if (m_placements[i].sourceColumn == column && m_placements[i].sourcePosition == position) return i;
  return -1;
}

// ---- drawing

void CLayoutEditTool::DrawPieces(const CLayoutPieceList* list, int16_t mode, bool exclusiveOr) {
  for (int i = 0; list != nullptr && i < list->GetCount(); ++i) DrawPiece(list->GetAt(i), mode, exclusiveOr);
}

// Attaches the window only when the painter has no context yet, and detaches only what it
// attached. This has to come before DrawLayoutPiece, which would otherwise attach a context of its
// own without the raster mode set here.
void CLayoutEditTool::DrawPiece(CLayoutPiece* piece, int16_t mode, bool exclusiveOr) {
  CVintView* view = View();
  if (piece == nullptr || view->GetSafeHwnd() == nullptr) return;
  CDevicePainter& painter = view->GetPainter();
  const bool attach = painter.GetDC() == nullptr;
  if (attach) painter.AttachWindow(view);
  if (CDC* dc = painter.GetDC()) {
    // Both modes undo themselves when the same shape is drawn twice, which is how a ghost is
    // erased. The background decides which of them is used.
    const int old = exclusiveOr ? dc->SetROP2(view->m_darkBackground != 0 ? R2_XORPEN : R2_NOTXORPEN) : 0;
    DrawLayoutPiece(view, piece, mode);
    if (exclusiveOr) dc->SetROP2(old);
  }
  if (attach) painter.DetachWindow(view);
}

// Inverts the outline, so a second call with the same m_band removes it. The null brush leaves the
// inside untouched, and the min and max allow a drag in any direction.
void CLayoutEditTool::DrawBand() {
  CVintView* view = View();
  if (view->GetSafeHwnd() == nullptr) return;
  CClientDC dc(view);
  CGdiObject* brush = dc.SelectStockObject(NULL_BRUSH);
  const int old = dc.SetROP2(R2_NOT);
  dc.Rectangle(std::min(m_band[0], m_band[2]), std::min(m_band[1], m_band[3]), std::max(m_band[0], m_band[2]),
               std::max(m_band[1], m_band[3]));
  dc.SetROP2(old);
  if (brush != nullptr) dc.SelectObject(brush);
}

// ---- selection

void CLayoutEditTool::Select(CLayoutPiece* piece, bool exclusiveOr) {
  // The mark is set on the placed piece itself, so whatever ends the selection without a command
  // has to reset it, as Unselect, Drop and OnRButtonDown do.
  piece->m_available = 1;
  DrawPiece(piece, 1, false);
  DrawPiece(piece, 2, exclusiveOr);
  auto* copy = new CLayoutPiece;
  copy->CopyFrom(*piece);
  m_selection->Add(copy);
  // The source column and position are the key by which the placed piece is found again later. Its
  // index on the sheet is not stored.
  PlacedPieceRecord record;
  record.sourceColumn = piece->m_sourceColumn;
  record.sourcePosition = piece->m_sourcePosition;
  record.scale = piece->m_scale;
  record.line1 = record.line2 = piece->m_refLine;
  m_placements.Add(record);
}

void CLayoutEditTool::Unselect(int index) {
  // Taken by value, since the entry is removed from m_placements below.
  const PlacedPieceRecord record = m_placements[index];
  CVintView* view = View();
  if (CLayoutPiece* placed = view->GetPlacedAt(view->FindPlaced(record.sourceColumn, record.sourcePosition))) {
    placed->m_available = 0;
    DrawPiece(placed, 0, false);
  }
  m_selection->DeleteAt(index);
  m_placements.RemoveAt(index);
}

// Fixes where the selection is held: the offset from its centre to the pointer. Grabbed at (12, 7)
// with the centre at (10, 5), the offset is (2, 2), so a pointer at (20, 9) later puts the centre
// at (18, 7). m_selectionBox keeps the box as it was at the grab, and the commands receive that
// one.
void CLayoutEditTool::Grab(const FPoint& p) {
  m_selectionBox = m_selection->GetBoundingBox();
  const FPoint c = m_selection->GetCenter();
  m_grabOffset = {p.x - c.x, p.y - c.y};
  m_lastCentre = c;
}

// Resets the marks only and draws nothing. The caller invalidates the area and clears the
// selection afterwards, because the records are still needed here.
void CLayoutEditTool::Drop() {
  CVintView* view = View();
  for (int i = 0; i < m_placements.GetSize(); ++i)
    if (CLayoutPiece* placed = view->GetPlacedAt(view->FindPlaced(m_placements[i].sourceColumn,
                                                                  m_placements[i].sourcePosition)))
      placed->m_available = 0;
}

void CLayoutEditTool::OnLButtonDown(UINT flags, const int32_t* point) {
  CVintView* view = View();
  const bool onNet = OnNet();
  FPoint p;
  ToWorld(point[0], point[1], &p.x, &p.y);
  const bool shift = (flags & MK_SHIFT) != 0;
  // A held selection takes further picks only with Shift. OnMouseMove ignores movement while Shift
  // is down, so the selection stays held between such clicks.
  if (m_state == kIdle || (m_state == kHeld && shift)) {
    const int at = PickAt(*view, p);
    // A miss arrives here as index -1, and this test relies on GetPlacedAt giving null for it.
    if (CLayoutPiece* picked = view->GetPlacedAt(at)) {
      const int32_t column = picked->m_sourceColumn;
      const bool selected = SelectedIndex(column, picked->m_sourcePosition) >= 0;
      if (!onNet) {
        if (selected) {
          Unselect(SelectedIndex(column, picked->m_sourcePosition));
        } else {
          Select(picked, true);
        }
      } else if (selected) {
        // The whole part leaves the selection, every size of it on the sheet.
        for (int i = m_placements.GetSize() - 1; i >= 0; --i)
          if (m_placements[i].sourceColumn == column) {
            m_selection->DeleteAt(i);
            m_placements.RemoveAt(i);
          }
        // Goes through the sheet and not the records, which are already gone for this column.
        for (int i = 0; i < view->GetPlacedCount(); ++i) {
          CLayoutPiece* piece = view->GetPlacedAt(i);
          if (piece == nullptr || piece->m_sourceColumn != column) continue;
          piece->m_available = 0;
          DrawPiece(piece, 0, false);
        }
      } else {
        // Sizes picked earlier are skipped, so no piece gets a second copy and record.
        for (int i = 0; i < view->GetPlacedCount(); ++i) {
          CLayoutPiece* piece = view->GetPlacedAt(i);
          if (piece != nullptr && piece->m_sourceColumn == column &&
              SelectedIndex(column, piece->m_sourcePosition) < 0)
            Select(piece, true);
        }
      }
    }
    // Repeated after every pick, because adding or removing a piece changes the box and centre
    // that the offset is measured from.
    Grab(p);
    // This also holds when Shift has just removed the last piece: the same press then starts a
    // band.
    if (m_selection->GetCount() == 0) {
      m_state = kBand;
      m_band[0] = m_band[2] = point[0];
      m_band[1] = m_band[3] = point[1];
    } else {
      m_state = kHeld;
    }
    m_moved = 0;
    return;
  }
  // The first press after a band either takes hold of the catch or, outside its box, lets it go. A
  // press that lets go does not pick what lies under it; that takes another click.
  if (m_state == kBandCaught) {
    Grab(p);
    if (!m_selectionBox.ContainsPoint(p, 0.001f)) {
      Drop();
      view->InvalidateWorldBox(m_selectionBox, CVintView::kPieceMargin);
      ClearSelection();
    }
    m_state = m_selection->GetCount() > 0 ? kHeld : kIdle;
    m_moved = 0;
  }
  // A held selection is put down by a click only if a nudge has set m_moved.
  if (m_state == kCarried || (m_state == kHeld && m_moved != 0)) PutDown();
}

void CLayoutEditTool::OnLButtonUp(UINT, const int32_t* point) {
  if (m_state != kBand) return;
  // Removes the band from the screen, so it must run before the corners change.
  DrawBand();
  m_band[2] = point[0];
  m_band[3] = point[1];
  const int left = std::min(m_band[0], m_band[2]), right = std::max(m_band[0], m_band[2]);
  const int top = std::min(m_band[1], m_band[3]), bottom = std::max(m_band[1], m_band[3]);
  FPoint a, b;
  // The lower left device corner becomes the first corner of the world box and the upper right its
  // second, which suits a world y that grows upwards while device y grows downwards.
  ToWorld(left, bottom, &a.x, &a.y);
  ToWorld(right, top, &b.x, &b.y);
  const CBoundBox band(a.x, a.y, b.x, b.y);
  CVintView* view = View();
  for (int i = 0; i < view->GetPlacedCount(); ++i) {
    CLayoutPiece* piece = view->GetPlacedAt(i);
    if (piece == nullptr) continue;
    const CBoundBox box = BoxOf(*piece);
    const FPoint corners[4] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmin, box.ymax}, {box.xmax, box.ymax}};
    // One corner of the piece's box inside the band is enough. A band across the middle of a box,
    // from 4 to 6 over a box from 0 to 10, holds no corner and does not catch it.
    if (std::any_of(std::begin(corners), std::end(corners), [&](const FPoint& c) { return band.ContainsPoint(c, 0.001f); }))
      Select(piece, false);
  }
  m_state = m_selection->GetCount() > 0 ? kBandCaught : kIdle;
}

void CLayoutEditTool::OnMouseMove(UINT flags, const int32_t* point) {
  if (m_state == kBand) {
    DrawBand();
    m_band[2] = point[0];
    m_band[3] = point[1];
    DrawBand();
    return;
  }
  if ((m_state != kHeld && m_state != kCarried) || (flags & MK_SHIFT) != 0) return;
  // The first movement repaints the copies highlighted at their starting place, covering the ghost
  // drawn by Select. From then on the old ghost is inverted away instead.
  if (m_state == kHeld) {
    m_state = kCarried;
    DrawPieces(m_selection.get(), 1, false);
  } else {
    DrawPieces(m_selection.get(), 2, true);
  }
  CVintView* view = View();
  FPoint q;
  ToWorld(point[0], point[1], &q.x, &q.y);
  q = {q.x - m_grabOffset.x, q.y - m_grabOffset.y};
  const CBoundBox box = m_selection->GetBoundingBox();
  const float hw = (box.xmax - box.xmin) / 2, hh = (box.ymax - box.ymin) / 2;
  // The selection always lies on the sheet.
  q.x = std::min(std::max(q.x, hw), view->GetSheetLength() - hw);
  q.y = std::min(std::max(q.y, hh), view->GetSheetWidth() - hh);
  // m_lastCentre must be the copies' present centre, because the move is the difference between
  // the two points.
  m_selection->MoveAll(m_lastCentre, q);
  DrawPieces(m_selection.get(), 2, true);
  m_lastCentre = q;
}

void CLayoutEditTool::OnRButtonDown(UINT, const int32_t*) {
  if (m_state != kHeld && m_state != kCarried) return;
  CVintView* view = View();
  // Uses the box of the copies, where the ghost now stands, and so has to come before
  // ClearSelection.
  view->InvalidateWorldBox(m_selection->GetBoundingBox(), CVintView::kPieceMargin);
  for (int i = 0; i < m_placements.GetSize(); ++i) {
    CLayoutPiece* placed = view->GetPlacedAt(view->FindPlaced(m_placements[i].sourceColumn, m_placements[i].sourcePosition));
    if (placed == nullptr) continue;
    placed->m_available = 0;
    DrawPiece(placed, 0, false);
  }
  ClearSelection();
}

// The two carrying states are the positive ones, so idle and both band states show the arrow. TRUE
// ends the handling of the message.
BOOL CLayoutEditTool::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(::LoadCursor(nullptr, m_state >= kHeld ? IDC_SIZEALL : IDC_ARROW));
  return TRUE;
}

// ---- commands

void CLayoutEditTool::PutDown() {
  CVintView* view = View();
  // Gets the moved copies together with the box from the grab. The records are added before
  // Execute, and without a history the command is run once and deleted here, so it cannot be
  // undone.
  auto* command = new CMovePiecesCommand(kLayoutMove, kMoveName, view, m_selection.get(), m_selectionBox);
  for (int i = 0; i < m_placements.GetSize(); ++i) command->AddRecord(m_placements[i]);
  if (CDocCommandHistory* history = view->GetHistory()) {
    history->Execute(command, 1);
  } else {
    std::unique_ptr<CMovePiecesCommand> once(command);
    once->Execute();
  }
  m_moved = 0;
  // The command has moved the placed pieces to the copies: the copies go.
  ClearSelection();
}

void CLayoutEditTool::DeleteSelection() {
  CVintView* view = View();
  auto* command = new CDeletePiecesCommand(kLayoutDelete, kDeleteName, view, m_selection.get(), m_selectionBox);
  for (int i = 0; i < m_placements.GetSize(); ++i) command->AddRecord(m_placements[i]);
  if (CDocCommandHistory* history = view->GetHistory()) {
    history->Execute(command, 1);
  } else {
    std::unique_ptr<CDeletePiecesCommand> once(command);
    once->Execute();
  }
  m_moved = 0;
  // Comes last, since it deletes the copies and records the command was built from.
  ClearSelection();
}

// ---- keys

template <typename Change>
void CLayoutEditTool::Redrawn(Change change) {
  if (m_state == kCarried) {
    DrawPieces(m_selection.get(), 2, true);
    change();
    DrawPieces(m_selection.get(), 2, true);
  } else {
    DrawPieces(m_selection.get(), 1, false);
    change();
    DrawPieces(m_selection.get(), 2, false);
  }
}

void CLayoutEditTool::Turn(float degrees) {
  Redrawn([&] { m_selection->RotateAll(degrees, m_selection->GetCenter()); });
}

void CLayoutEditTool::Flip(bool vertical) {
  // The flags are toggled, so mirroring twice the same way restores them.
  for (int i = 0; i < m_placements.GetSize(); ++i) {
    if (vertical) {
      m_placements[i].flip2 ^= 1;
    } else {
      m_placements[i].flip1 ^= 1;
    }
  }
  Redrawn([&] {
    const CBoundBox box = m_selection->GetBoundingBox();
    const FPoint c = m_selection->GetCenter();
    // The axis runs through the middle of the box. For a box from (0, 0) to (4, 2), a vertical
    // flip mirrors about the line from (2, 0) to (2, 2).
    const FPoint a = vertical ? FPoint{c.x, box.ymin} : FPoint{box.xmin, c.y};
    const FPoint b = vertical ? FPoint{c.x, box.ymax} : FPoint{box.xmax, c.y};
    m_selection->MirrorAll(3, &a, b);
  });
}

void CLayoutEditTool::Nudge(int dx, int dy) {
  CVintView* view = View();
  const FPoint c = m_selection->GetCenter();
  FPoint q;
  // Without a target nothing has been drawn or changed yet, so leaving here is harmless to the
  // ghost.
  if (!view->NudgeTarget(m_selection->GetBoundingBox(), c, dx, dy, &q)) return;
  Redrawn([&] { m_selection->MoveAll(c, q); });
  // Shifted by the same step as the copies, so that the next pointer movement starts from their
  // real centre.
  m_lastCentre = {m_lastCentre.x + q.x - c.x, m_lastCentre.y + q.y - c.y};
  if (m_state == kHeld) m_moved = 1;
}

void CLayoutEditTool::OnKeyDown(UINT key) {
  // Delete also works on a band's catch before it has been taken hold of.
  if (m_state != kHeld && m_state != kCarried) {
    if (key == VK_DELETE) DeleteSelection();
    return;
  }
  switch (key) {
    case VK_RETURN:
      if (m_state == kCarried || m_moved != 0) PutDown();
      ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
      return;
    case VK_SPACE: Turn(-90); return;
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
    case VK_DELETE: DeleteSelection(); return;
    default: return;
  }
}
