/*
 * Carries out and reverts the adding, moving and deleting of placed pieces. A piece is identified
 * by its source column and position in the browse lists, because undoing a deletion makes a new
 * object rather than reviving the old one. Add, move and delete have a first run, which finishes
 * what the user did by hand and completes the records, and later runs, which work from the records
 * alone. RebuildPlacedPiece makes a piece anew from its source and ReplayMove shifts one already
 * on the sheet; both take their turn and shift from two reference lines. The sources' availability
 * is kept in step with what lies on the sheet.
 */
#include "layout/LayoutCommands.h"

#include <cmath>
#include <cstring>

#include "layout/BrowView.h"
#include "layout/LayoutLists.h"
#include "layout/VintView.h"
#include "platform/gdi/DC.h"

namespace {

// Radians to the degrees the piece operations take.
constexpr double kRadiansPerDegree = 0.017453292;

// In radians, from -pi to pi. The direction counts: swapping the ends of a line changes its angle
// by half a turn.
double LineAngle(const LayoutRefLine& line) { return std::atan2(line.y2 - line.y1, line.x2 - line.x1); }

// The turn from line `from` to line `to`, in degrees.
float TurnBetween(const LayoutRefLine& from, const LayoutRefLine& to) {
  // From a line pointing along x to one pointing along y this gives 90. The difference is not
  // brought into one turn: from 170 to -170 degrees it is -340, which turns the piece just as 20
  // would.
  return static_cast<float>((LineAngle(to) - LineAngle(from)) / kRadiansPerDegree);
}

// Mirrors the piece about its own reference line (which stays where it is).
void MirrorAboutRefLine(CLayoutPiece& piece) {
  // The end points are copied out first, since mirroring works on the very piece they come from.
  // Two such mirrorings in a row cancel each other.
  const FPoint a = piece.m_refLine.First(), b = piece.m_refLine.Second();
  piece.Mirror(3, &a, b);
}

// A placed piece taken through a recorded move: the record's flips about its own line
// (each toggling the piece's flag), the turn from line `from` to line `to` and the
// shift between their midpoints. The move is its own inverse with the lines swapped.
void ReplayMove(CLayoutPiece& piece, const PlacedPieceRecord& record, const LayoutRefLine& from,
                const LayoutRefLine& to) {
  // The flips leave the reference line in place, so the angle between the two lines still holds
  // for the turn after them. The piece's line must lie on `from` at the start, or the shift misses
  // `to`.
  piece.m_available = 0;
  if (record.flip1 != 0) {
    MirrorAboutRefLine(piece);
    piece.m_flip1 ^= 1;
  }
  if (record.flip2 != 0) {
    MirrorAboutRefLine(piece);
    piece.m_flip2 ^= 1;
  }
  piece.Rotate(TurnBetween(from, to), piece.GetRefLineCenter());
  piece.Move(from.Center(), to.Center());
}

}  // namespace

// The steps run in a fixed order: copy, scale, flip, turn, shift. `start` has to be the line of
// the source as it lies in the browse list, since the copy begins there. The new piece belongs to
// the view; the returned pointer is only for drawing.
CLayoutPiece* RebuildPlacedPiece(CVintView* view, const PlacedPieceRecord& record, const LayoutRefLine& start,
                                 const LayoutRefLine& target) {
  CBrowView* browse = view != nullptr ? view->GetBrowView() : nullptr;
  CLayoutPiece* source = browse != nullptr ? browse->GetPiece(record.sourceColumn, record.sourcePosition) : nullptr;
  // The browse lists were rebuilt for another style: nothing to rebuild from.
  if (source == nullptr) return nullptr;
  source->m_available = 0;
  auto piece = std::make_unique<CLayoutPiece>();
  piece->CopyFrom(*source);
  piece->m_available = 0;
  // Set outright, unlike in ReplayMove: here the record holds the piece's whole flip state, not a
  // change to it.
  piece->m_flip1 = record.flip1;
  piece->m_flip2 = record.flip2;
  piece->m_scale = record.scale;
  piece->m_sourceColumn = record.sourceColumn;
  piece->m_sourcePosition = record.sourcePosition;
  piece->Scale(record.scale, nullptr);
  if (record.flip1 != 0) MirrorAboutRefLine(*piece);
  if (record.flip2 != 0) MirrorAboutRefLine(*piece);
  piece->Rotate(TurnBetween(start, target), piece->GetRefLineCenter());
  piece->Move(start.Center(), target.Center());
  CLayoutPiece* placed = piece.get();
  view->AppendPlaced(piece.release());
  return placed;
}

// ---- base

CLayoutCommand::CLayoutCommand(int32_t kind, const char* name, CVintView* view)
    : CDocCommand(name, static_cast<CVekView*>(view)), m_kind(kind) {}

// Goes back through CVekView, the type the constructor passed on. The casts are unchecked and rely
// on that constructor being the one that set the target.
CVintView* CLayoutCommand::View() const { return static_cast<CVintView*>(static_cast<CVekView*>(m_target)); }

CBrowView* CLayoutCommand::Browse() const { return View() != nullptr ? View()->GetBrowView() : nullptr; }

// Looked up anew on each call, because the browse lists can be rebuilt while the command sits in
// the history.
CLayoutPiece* CLayoutCommand::SourceOf(const PlacedPieceRecord& record) const {
  return Browse() != nullptr ? Browse()->GetPiece(record.sourceColumn, record.sourcePosition) : nullptr;
}

void CLayoutCommand::RedrawColumn(int32_t column) const {
  if (Browse() != nullptr) Browse()->RedrawColumn(column);
}

void CLayoutCommand::Draw(CShapeGroup* piece) const { DrawLayoutPiece(View(), piece, 0); }

// ---- add

CAddPiecesCommand::CAddPiecesCommand(int32_t kind, const char* name, CVintView* view, CLayoutPieceList* pieces)
    : CLayoutCommand(kind, name, view), m_pieces(pieces) {}

// Frees the list of a command that never ran. After the first run the pointer is null and the
// delete does nothing.
CAddPiecesCommand::~CAddPiecesCommand() { delete m_pieces; }

// The caller supplies line1, the flips, the scale and the source of each record; the first run
// adds line2, where the held piece was put down. A later run rebuilds each piece from line1 to
// line2.
int CAddPiecesCommand::Execute() {
  CVintView* view = View();
  if (m_firstRun != 0) {
    m_firstRun = 0;
    for (int i = 0; i < m_records.GetSize(); ++i) {
      PlacedPieceRecord& record = m_records[i];
      // Record i and list entry i belong together, so both must be filled in the same order.
      const CLayoutPiece* held = m_pieces != nullptr ? m_pieces->GetAt(i) : nullptr;
      if (held == nullptr) continue;
      record.line2 = held->m_refLine;
      auto piece = std::make_unique<CLayoutPiece>();
      piece->CopyFrom(*held);
      piece->m_available = 0;
      piece->m_flip1 = record.flip1;
      piece->m_flip2 = record.flip2;
      piece->m_scale = record.scale;
      piece->m_sourceColumn = record.sourceColumn;
      piece->m_sourcePosition = record.sourcePosition;
      view->AppendPlaced(piece.release());
    }
    // Draws from the list, so it must come before the list is deleted; the null afterwards keeps
    // the destructor from deleting it a second time.
    DrawLayoutPieceList(view, m_pieces, 0);
    delete m_pieces;
    m_pieces = nullptr;
    view->EndOperation();
    return 1;
  }
  for (int i = 0; i < m_records.GetSize(); ++i) {
    const PlacedPieceRecord& record = m_records[i];
    Draw(RebuildPlacedPiece(view, record, record.line1, record.line2));
  }
  if (m_records.GetSize() > 0) RedrawColumn(m_records[m_records.GetSize() - 1].sourceColumn);
  return 1;
}

int CAddPiecesCommand::Unexecute() {
  CVintView* view = View();
  CBoundBox update;
  for (int i = 0; i < m_records.GetSize(); ++i) {
    const PlacedPieceRecord& record = m_records[i];
    // The source is freed even if its piece is no longer found on the sheet.
    if (CLayoutPiece* source = SourceOf(record)) source->m_available = 1;
    bool metNull = false;
    const int at = view->FindPlaced(record.sourceColumn, record.sourcePosition, &metNull);
    if (metNull) return 0;
    if (at < 0) continue;
    CBoundBox box;
    // Taken before the deletion, after which the piece can no longer be measured. The boxes are
    // joined so that one repaint covers all the pieces.
    view->GetPlacedAt(at)->GetBoundingBox(box);
    update.Union(box);
    view->DeletePlacedAt(at);
  }
  if (!update.IsEmpty()) view->InvalidateWorldBox(update, CVintView::kPieceMargin);
  if (m_records.GetSize() > 0) RedrawColumn(m_records[m_records.GetSize() - 1].sourceColumn);
  return 1;
}

// ---- move

CMovePiecesCommand::CMovePiecesCommand(int32_t kind, const char* name, CVintView* view, CLayoutPieceList* selection,
                                       const CBoundBox& box)
    : CLayoutCommand(kind, name, view), m_box(box), m_selection(selection) {}

// On the first run the selection's pieces already lie at the new place, so their geometry is
// copied over; later runs work it out from the two lines. The records must match the selection
// entry by entry.
int CMovePiecesCommand::Execute() {
  CVintView* view = View();
  if (m_firstRun != 0) {
    m_firstRun = 0;
    for (int i = 0; i < m_records.GetSize(); ++i) {
      PlacedPieceRecord& record = m_records[i];
      const CLayoutPiece* moved = m_selection != nullptr ? m_selection->GetAt(i) : nullptr;
      if (moved == nullptr) continue;
      record.line2 = moved->m_refLine;
      CLayoutPiece* piece = view->GetPlacedAt(view->FindPlaced(record.sourceColumn, record.sourcePosition));
      if (piece == nullptr) continue;
      piece->CopyFrom(*moved);
      piece->m_available = 0;
      // Toggled, not set: the record says what this move flipped, so a piece that was already
      // flipped goes back to 0.
      if (record.flip1 != 0) piece->m_flip1 ^= 1;
      if (record.flip2 != 0) piece->m_flip2 ^= 1;
    }
    DrawLayoutPieceList(view, m_selection, 0);
  } else {
    for (int i = 0; i < m_records.GetSize(); ++i) {
      const PlacedPieceRecord& record = m_records[i];
      CLayoutPiece* piece = view->GetPlacedAt(view->FindPlaced(record.sourceColumn, record.sourcePosition));
      if (piece == nullptr) continue;
      ReplayMove(*piece, record, record.line1, record.line2);
      Draw(piece);
    }
  }
  if (m_records.GetSize() > 0 && !m_box.IsEmpty()) view->InvalidateWorldBox(m_box, 16);
  // The selection belongs to the edit tool, which lets go of it once it has moved.
  m_selection = nullptr;
  return 1;
}

int CMovePiecesCommand::Unexecute() {
  CVintView* view = View();
  CBoundBox update;
  for (int i = 0; i < m_records.GetSize(); ++i) {
    const PlacedPieceRecord& record = m_records[i];
    CLayoutPiece* piece = view->GetPlacedAt(view->FindPlaced(record.sourceColumn, record.sourcePosition));
    if (piece == nullptr) continue;
    // The box is measured before the replay, as it is the area the piece leaves that needs
    // repainting. The piece is drawn directly at its old place.
    CBoundBox box;
    piece->GetBoundingBox(box);
    update.Union(box);
    // The lines are swapped against the redo: if line1 has its midpoint at x = 10 and line2 at x =
    // 60, redo shifts by 50 and undo by -50.
    ReplayMove(*piece, record, record.line2, record.line1);
    Draw(piece);
  }
  if (m_records.GetSize() > 0 && !update.IsEmpty()) view->InvalidateWorldBox(update, CVintView::kPieceMargin);
  return 1;
}

// ---- delete

CDeletePiecesCommand::CDeletePiecesCommand(int32_t kind, const char* name, CVintView* view,
                                           CLayoutPieceList* selection, const CBoundBox& box)
    : CLayoutCommand(kind, name, view), m_box(box), m_selection(selection) {}

// The caller need only fill in column and position; the first run reads the rest from the placed
// piece before deleting it. Undo puts the piece back in the same place, so a later run can keep
// the records as they are.
int CDeletePiecesCommand::Execute() {
  CVintView* view = View();
  if (m_firstRun != 0) {
    m_firstRun = 0;
    // The selection's rubber-band image goes: drawn again under exclusive-or.
    CDC* dc = view->GetPainter().GetDC();
    if (dc != nullptr) {
      // Both modes are their own inverse, so a second drawing wipes out the first. XOR shows the
      // pen's colour on black, NOTXOR shows it on white, hence the choice by background. The old
      // mode is put back for whatever draws next.
      const int old = dc->SetROP2(view->m_darkBackground != 0 ? R2_XORPEN : R2_NOTXORPEN);
      DrawLayoutPieceList(view, m_selection, 2);
      dc->SetROP2(old);
    }
    if (!m_box.IsEmpty()) view->InvalidateWorldBox(m_box, CVintView::kPieceMargin);
    for (int i = 0; i < m_records.GetSize(); ++i) {
      PlacedPieceRecord& record = m_records[i];
      const int at = view->FindPlaced(record.sourceColumn, record.sourcePosition);
      CLayoutPiece* piece = view->GetPlacedAt(at);
      if (piece == nullptr) continue;
      record.flip1 = piece->m_flip1;
      record.flip2 = piece->m_flip2;
      record.scale = piece->m_scale;
      // line1 is the place on the sheet, line2 the source's own line: undo goes from line2 to
      // line1, the opposite way to the redo of an add.
      record.line1 = piece->m_refLine;
      CLayoutPiece* source = SourceOf(record);
      if (source != nullptr) {
        record.line2 = source->m_refLine;
        source->m_available = 1;
      }
      // Comes after the source is made available, so that the column is drawn in its new state.
      RedrawColumn(record.sourceColumn);
      view->DeletePlacedAt(at);
    }
    m_selection = nullptr;
    return 1;
  }
  CBoundBox update;
  for (int i = 0; i < m_records.GetSize(); ++i) {
    const PlacedPieceRecord& record = m_records[i];
    if (CLayoutPiece* source = SourceOf(record)) source->m_available = 1;
    bool metNull = false;
    const int at = view->FindPlaced(record.sourceColumn, record.sourcePosition, &metNull);
    if (metNull) return 0;
    if (at >= 0) {
      CBoundBox box;
      view->GetPlacedAt(at)->GetBoundingBox(box);
      update.Union(box);
      view->DeletePlacedAt(at);
    }
    RedrawColumn(record.sourceColumn);
  }
  if (!update.IsEmpty()) view->InvalidateWorldBox(update, CVintView::kPieceMargin);
  return 1;
}

int CDeletePiecesCommand::Unexecute() {
  CVintView* view = View();
  for (int i = 0; i < m_records.GetSize(); ++i) {
    const PlacedPieceRecord& record = m_records[i];
    // Rebuilding takes the source out of use again, so the column is redrawn only afterwards.
    Draw(RebuildPlacedPiece(view, record, record.line2, record.line1));
    RedrawColumn(record.sourceColumn);
  }
  return 1;
}

// ---- delete all

CDeleteAllPiecesCommand::CDeleteAllPiecesCommand(int32_t kind, const char* name, CVintView* view)
    : CLayoutCommand(kind, name, view) {}

int CDeleteAllPiecesCommand::Execute() {
  CVintView* view = View();
  // There is no first-run flag here: each run records the whole sheet again, and old records left
  // in place would put every piece back twice.
  m_records.RemoveAll();
  for (int i = 0; i < view->GetPlacedCount(); ++i) {
    const CLayoutPiece* piece = view->GetPlacedAt(i);
    if (piece == nullptr) continue;
    PlacedPieceRecord record;
    record.sourceColumn = piece->m_sourceColumn;
    record.sourcePosition = piece->m_sourcePosition;
    record.flip1 = piece->m_flip1;
    record.flip2 = piece->m_flip2;
    record.scale = piece->m_scale;
    // Both lines hold the place on the sheet; the source's line is not stored but read at undo
    // time.
    record.line1 = record.line2 = piece->m_refLine;
    m_records.Add(record);
  }
  view->DeleteAllPlaced();
  if (Browse() != nullptr) Browse()->SetAllAvailable();
  // Invalidate needs a window, so a view that has none is left alone.
  if (view->GetSafeHwnd() != nullptr) view->Invalidate(TRUE);
  if (Browse() != nullptr && Browse()->GetSafeHwnd() != nullptr) Browse()->Invalidate(TRUE);
  return 1;
}

int CDeleteAllPiecesCommand::Unexecute() {
  CVintView* view = View();
  for (int i = 0; i < m_records.GetSize(); ++i) {
    const PlacedPieceRecord& record = m_records[i];
    const CLayoutPiece* source = SourceOf(record);
    // Checked here although RebuildPlacedPiece checks as well, because the source's line is read
    // for the call itself.
    if (source == nullptr) continue;
    RebuildPlacedPiece(view, record, source->m_refLine, record.line2);
  }
  if (view->GetSafeHwnd() != nullptr) view->Invalidate(TRUE);
  if (Browse() != nullptr && Browse()->GetSafeHwnd() != nullptr) Browse()->Invalidate(TRUE);
  return 1;
}
