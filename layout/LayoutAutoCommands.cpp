// The automatic layout commands; see LayoutAutoCommands.h.
#include "layout/LayoutAutoCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "layout/BrowView.h"
#include "layout/LayoutArranger.h"
#include "layout/LayoutLists.h"
#include "layout/LayoutSettings.h"
#include "layout/VintView.h"
#include "pattern/PatternData.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// Measures the piece as it lies now. A box taken before a turn or a move no longer describes the
// piece, so the code below asks again after each one.
CBoundBox BoxOf(CLayoutPiece& piece) {
  CBoundBox box;
  piece.GetBoundingBox(box);
  return box;
}

FPoint CentreOf(const CBoundBox& box) { return {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2}; }

constexpr int32_t kTextSettingsDamaged = 23250;
constexpr int32_t kTextNothingFits = 23252;

// The layout settings into *settings; false, and the user told, when the file holds an
// interval no layout can use (a missing file lays with no intervals, as before).
bool ReadSettings(LayoutSettings* settings) {
  // Three outcomes: a good read gives true; a failed read that names nothing in `damaged` also
  // gives true, and the layout goes on; a failed read that names an entry shows that name in the
  // message and gives false, on which the commands stop before touching the sheet.
  std::string damaged;
  if (ReadLayoutSettings(LayoutSettingsPath().c_str(), settings, &damaged) || damaged.empty()) return true;
  char text[512];
  std::snprintf(text, sizeof text, AfxLoadText(kTextSettingsDamaged).GetString(), damaged.c_str());
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void TellNothingFits() { AfxMessageBox(AfxLoadText(kTextNothingFits).GetString(), MB_OK | MB_ICONEXCLAMATION); }

// The pieces of `size` among `pieces`, in order.
std::vector<CLayoutPiece*> OfSize(const std::vector<CLayoutPiece*>& pieces, const CString& size) {
  // The pointers are shared with `pieces`, not copied pieces, so moving a piece of the group moves
  // the one on the sheet.
  std::vector<CLayoutPiece*> group;
  for (CLayoutPiece* piece : pieces)
    if (piece->m_name == size) group.push_back(piece);
  return group;
}

// The number of pages, counted from x = 0, that reach as far as `right`. The 0.1 keeps a piece
// ending right at a page edge from claiming the next page: with pages of 100, right = 200 gives
// trunc(2.999) = 2, and right = 250 gives trunc(3.499) = 3.
float PagesSpanned(float right, float page) { return std::trunc((right - 0.1f) / page + 1); }

}  // namespace

// With rotation allowed the narrow side decides, since the arranger may turn the piece; otherwise
// only the height counts. For a limit of 50, a box 80 wide and 30 high fits either way, while one
// 30 wide and 80 high fits only with rotation. A side equal to the limit still fits. The width
// alone never rules a piece out.
bool PieceFitsLayout(const CBoundBox& box, const LayoutSettings& settings, float sheetWidth, float pageWidth) {
  const float limit = settings.byPage != 0 ? pageWidth : sheetWidth;
  const float w = box.GetWidth(), h = box.GetHeight();
  return settings.rotation != 0 ? std::min(w, h) <= limit : h <= limit;
}

// The arranger works on boxes alone; each box carries its index in `pieces` as id, and that id
// leads from a result back to the piece. An empty input or a failed arrangement gives an empty
// result with no piece moved, which callers read as nothing placed.
std::vector<CLayoutPiece*> ArrangePieces(const std::vector<CLayoutPiece*>& pieces, bool pages, float x0,
                                         CVintView* view) {
  std::vector<CLayoutPiece*> moved;
  if (pieces.empty()) return moved;
  CLayoutArranger arranger;
  for (size_t i = 0; i < pieces.size(); ++i) arranger.AddBox(BoxOf(*pieces[i]), static_cast<int32_t>(i));
  arranger.SetSheet(CBoundBox(x0, 0, view->GetSheetLength(), view->GetSheetWidth()));
  arranger.SetPageLength(view->GetPageLength());
  if (!(pages ? arranger.ArrangePages() : arranger.ArrangeStrips())) return moved;
  for (int i = 0; i < arranger.GetResultCount(); ++i) {
    const CLayoutBox* item = arranger.GetResult(i);
    // An id outside the input would index past the vector, so such a result is passed over.
    if (item->id < 0 || static_cast<size_t>(item->id) >= pieces.size()) continue;
    CLayoutPiece* piece = pieces[static_cast<size_t>(item->id)];
    // The turn comes first, about the box's own centre, so that the piece has the outline the
    // arranger planned for; then centre goes onto centre. The arranger's box supplies the
    // position, the piece keeps its own size.
    if (item->turned != 0) piece->Rotate(-90.0f, CentreOf(BoxOf(*piece)));
    piece->Move(CentreOf(BoxOf(*piece)), CentreOf(item->box));
    moved.push_back(piece);
  }
  return moved;
}

// ---- the common part

CAutoLayoutCommand::CAutoLayoutCommand(int32_t kind, const char* name, CVintView* view)
    : CLayoutCommand(kind, name, view) {}

// Walks the browse lists column by column and copies what passes four tests: chosen, of the asked
// size, fitting, and not already kept on the sheet. The caller owns the returned copies until they
// are appended to the view. NoteKept has to run first where pieces may stay on the sheet, because
// m_kept is read here.
std::vector<CLayoutPiece*> CAutoLayoutCommand::Collect(const LayoutSettings& settings, const CString* size) {
  std::vector<CLayoutPiece*> collected;
  CVintView* view = View();
  CBrowView* browse = Browse();
  if (view == nullptr || browse == nullptr) return collected;
  for (int column = 0; column < browse->GetListCount(); ++column) {
    const CLayoutPieceList* list = browse->GetList(column);
    if (list == nullptr || list->GetCount() == 0) continue;
    // The first entry that is not null speaks for the whole column: its style finds the layer
    // choice against which every piece number of the column is checked. A column without entries
    // or without a choice adds nothing.
    const CLayoutPiece* first = nullptr;
    for (int p = 0; p < list->GetCount() && first == nullptr; ++p) first = list->GetAt(p);
    if (first == nullptr) continue;
    const CLayerChoice* choice = view->m_layerChoices.Find(first->m_style);
    if (choice == nullptr) continue;
    for (int position = 0; position < list->GetCount(); ++position) {
      CLayoutPiece* entry = list->GetAt(position);
      if (entry == nullptr || choice->m_chosen.Find(entry->m_pieceNumber) < 0) continue;
      if (size != nullptr && !(entry->m_name == *size)) continue;
      if (!PieceFitsLayout(BoxOf(*entry), settings, view->GetSheetWidth(), view->GetPageWidth())) continue;
      // A piece left on the sheet because it did not fit keeps its source.
      if (std::find(m_kept.begin(), m_kept.end(), std::make_pair(column, position)) != m_kept.end()) continue;
      // The copy is what gets scaled and laid; the browse entry keeps its own geometry, which undo
      // needs to rebuild from.
      auto piece = std::make_unique<CLayoutPiece>();
      piece->CopyFrom(*entry);
      const FPoint centre = CentreOf(BoxOf(*piece));
      piece->Scale(view->m_layoutScale, &centre);
      piece->m_available = 0;
      piece->m_flip1 = 0;
      piece->m_flip2 = 0;
      piece->m_scale = view->m_layoutScale;
      // Column and position are the piece's identity from here on: undo, the kept list and the
      // reference layout all find the source through them.
      piece->m_sourceColumn = column;
      piece->m_sourcePosition = position;
      collected.push_back(piece.release());
    }
  }
  return collected;
}

// Uses the same fit test as ReplaceSheet, so the pieces noted here are the ones left standing
// there. Unexecute relies on that match to tell kept pieces from laid ones. Clearing first lets
// the command run again without old entries.
void CAutoLayoutCommand::NoteKept(const LayoutSettings& settings) {
  CVintView* view = View();
  m_kept.clear();
  for (int i = 0; i < view->GetPlacedCount(); ++i) {
    CLayoutPiece* piece = view->GetPlacedAt(i);
    if (piece != nullptr && !PieceFitsLayout(BoxOf(*piece), settings, view->GetSheetWidth(), view->GetPageWidth()))
      m_kept.emplace_back(piece->m_sourceColumn, piece->m_sourcePosition);
  }
}

// Call it only once Collect has returned something: from here the sheet is changed, and only
// Unexecute brings the old pieces back. Clearing the records first keeps a second run from
// doubling them.
void CAutoLayoutCommand::ReplaceSheet(const LayoutSettings& settings, const std::vector<CLayoutPiece*>& collected) {
  CVintView* view = View();
  m_records.RemoveAll();
  // The index advances only past pieces that stay. After a deletion the next piece has moved into
  // slot i, and stepping on would skip it.
  for (int i = 0; i < view->GetPlacedCount();) {
    CLayoutPiece* piece = view->GetPlacedAt(i);
    if (piece == nullptr) {
      view->DeletePlacedAt(i);
      continue;
    }
    if (!PieceFitsLayout(BoxOf(*piece), settings, view->GetSheetWidth(), view->GetPageWidth())) {
      ++i;
      continue;
    }
    PlacedPieceRecord record;
    record.sourceColumn = piece->m_sourceColumn;
    record.sourcePosition = piece->m_sourcePosition;
    record.flip1 = piece->m_flip1;
    record.flip2 = piece->m_flip2;
    record.scale = piece->m_scale;
    // line1 is where the piece lay on the sheet, line2 where its source lies in the browse list.
    // Undo rebuilds from line2 to line1, so the record must be complete before the piece is
    // deleted.
    record.line1 = piece->m_refLine;
    const CLayoutPiece* source = SourceOf(record);
    record.line2 = source != nullptr ? source->m_refLine : piece->m_refLine;
    m_records.Add(record);
    view->DeletePlacedAt(i);
  }
  // Here, not in Collect, the sources become unavailable. AppendPlaced then hands each copy to the
  // view, and the caller's vector merely points at pieces the view owns.
  for (CLayoutPiece* piece : collected) {
    if (CLayoutPiece* source = Browse()->GetPiece(piece->m_sourceColumn, piece->m_sourcePosition))
      source->m_available = 0;
    view->AppendPlaced(piece);
  }
}

std::vector<CString> CAutoLayoutCommand::SizesLastFirst() const {
  std::vector<CString> sizes;
  const CPatternData* style = Browse() != nullptr ? Browse()->GetCurrentStyle() : nullptr;
  if (style == nullptr) return sizes;
  const CPieceTable& table = style->GetPieceTable();
  // Table positions run from 1 to the count, and a return of 0 means the name was delivered; other
  // positions are left out. With sizes S, M, L in the table the result is L, M, S.
  for (int position = table.GetPieceCount(); position >= 1; --position) {
    CString name;
    if (table.GetPieceNameAt(position, name) == 0) sizes.push_back(name);
  }
  return sizes;
}

// The caller's piece pointers are dead after a count of 0, because Unexecute deletes the pieces
// that ReplaceSheet appended.
int CAutoLayoutCommand::Finish(size_t placed) {
  if (placed == 0) {
    // The pieces taken off the sheet go back where they were, and the user hears why.
    Unexecute();
    TellNothingFits();
    return 0;
  }
  Redraw();
  return 1;
}

void CAutoLayoutCommand::Redraw() const {
  if (View() != nullptr && View()->GetSafeHwnd() != nullptr) View()->Invalidate(TRUE);
  if (Browse() != nullptr && Browse()->GetSafeHwnd() != nullptr) Browse()->Invalidate(TRUE);
}

// Works in two passes: first every piece not in m_kept leaves the sheet and frees its source, then
// the records are rebuilt. The order matters, since rebuilding marks its sources unavailable
// again, which a later freeing pass would undo.
int CAutoLayoutCommand::Unexecute() {
  CVintView* view = View();
  for (int i = 0; i < view->GetPlacedCount();) {
    const CLayoutPiece* piece = view->GetPlacedAt(i);
    const auto source = piece != nullptr ? std::make_pair(piece->m_sourceColumn, piece->m_sourcePosition)
                                         : std::make_pair(-1, -1);
    if (piece != nullptr && std::find(m_kept.begin(), m_kept.end(), source) != m_kept.end()) {
      ++i;
      continue;
    }
    if (CLayoutPiece* browsePiece = Browse() != nullptr ? Browse()->GetPiece(source.first, source.second) : nullptr)
      browsePiece->m_available = 1;
    view->DeletePlacedAt(i);
  }
  for (int i = 0; i < m_records.GetSize(); ++i) {
    const PlacedPieceRecord& record = m_records[i];
    RebuildPlacedPiece(view, record, record.line2, record.line1);
  }
  Redraw();
  return 1;
}

// ---- Auto Mark

CAutoMarkCommand::CAutoMarkCommand(CVintView* view) : CAutoLayoutCommand(kLayoutAutoMark, "Auto Mark", view) {}

// Each run reads the settings and collects afresh, so running the command again follows the
// settings and choices of that moment. The early returns all come before ReplaceSheet and leave
// the sheet as it was.
int CAutoMarkCommand::Execute() {
  CVintView* view = View();
  if (view == nullptr) return 0;
  LayoutSettings settings;
  if (!ReadSettings(&settings)) return 0;
  const int mode = settings.GroupingMode();
  NoteKept(settings);
  const std::vector<CLayoutPiece*> pieces = Collect(settings, nullptr);
  if (pieces.empty()) return 0;
  ReplaceSheet(settings, pieces);

  size_t placed = 0;
  if (mode == 0 || mode == 10) {
    placed = ArrangePieces(pieces, mode == 10, 0.0f, view).size();
  } else if (mode == 1) {
    // Sizes follow one another along the sheet: each group starts at the right edge reached so
    // far. If the first group ends at x = 120, the next is arranged from 120 on. A size with no
    // pieces leaves the edge where it is.
    float m = 0.0f;
    for (const CString& size : SizesLastFirst()) {
      for (CLayoutPiece* piece : ArrangePieces(OfSize(pieces, size), false, m, view)) {
        m = std::max(m, BoxOf(*piece).xmax);
        ++placed;
      }
    }
  } else {
    // Each size is laid from x = 0, and the sizes laid before it are pushed right by the whole
    // pages it spans. With pages of 100, a group reaching 250 pushes the earlier ones by 300. The
    // size laid last therefore ends up leftmost, the reverse of the strip order above.
    const float page = view->GetPageLength();
    std::vector<CLayoutPiece*> earlier;
    for (const CString& size : SizesLastFirst()) {
      const std::vector<CLayoutPiece*> moved = ArrangePieces(OfSize(pieces, size), true, 0.0f, view);
      if (moved.empty()) continue;
      placed += moved.size();
      float m = -1e30f;
      for (CLayoutPiece* piece : moved) m = std::max(m, BoxOf(*piece).xmax);
      const float shift = PagesSpanned(m, page) * page;
      for (CLayoutPiece* piece : earlier) {
        const FPoint centre = CentreOf(BoxOf(*piece));
        piece->Move(centre, {centre.x + shift, centre.y});
      }
      earlier.insert(earlier.end(), moved.begin(), moved.end());
    }
  }
  return Finish(placed);
}

// ---- Auto Big Mark

CAutoBigMarkCommand::CAutoBigMarkCommand(CVintView* view)
    : CAutoLayoutCommand(kLayoutAutoBigMark, "Auto Big Mark", view) {}

// Takes the sizes from the end of the table and stops at the first that yields a piece. If L has
// no chosen piece that fits, M is laid instead.
int CAutoBigMarkCommand::Execute() {
  CVintView* view = View();
  if (view == nullptr) return 0;
  LayoutSettings settings;
  if (!ReadSettings(&settings)) return 0;
  NoteKept(settings);
  std::vector<CLayoutPiece*> pieces;
  for (const CString& size : SizesLastFirst()) {
    pieces = Collect(settings, &size);
    if (!pieces.empty()) break;
  }
  if (pieces.empty()) return 0;
  ReplaceSheet(settings, pieces);
  return Finish(ArrangePieces(pieces, settings.byPage != 0, 0.0f, view).size());
}

// ---- Auto Ref Mark

CAutoRefMarkCommand::CAutoRefMarkCommand(CVintView* view)
    : CAutoLayoutCommand(kLayoutAutoRefMark, "Auto Ref Mark", view) {}

int CAutoRefMarkCommand::Execute() {
  CVintView* view = View();
  CBrowView* browse = Browse();
  if (view == nullptr || browse == nullptr) return 0;
  std::vector<CLayoutPiece*> references;
  for (int i = 0; i < view->GetPlacedCount(); ++i)
    if (CLayoutPiece* piece = view->GetPlacedAt(i)) references.push_back(piece);
  if (references.empty()) return 0;
  // One size only may be on the sheet. Unexecute depends on this: it takes every piece of another
  // size as one this command added.
  for (const CLayoutPiece* piece : references)
    if (!(piece->m_name == references.front()->m_name)) return 0;
  m_referenceSize = references.front()->m_name;

  float a = -1e30f;
  for (CLayoutPiece* piece : references) a = std::max(a, BoxOf(*piece).xmax);
  LayoutSettings settings;
  if (!ReadSettings(&settings)) return 0;

  // Every other size: the chosen pieces that fit and are not of the reference size.
  std::vector<CLayoutPiece*> pieces;
  // Collect has no size to leave out, so copies of the reference size come back too and are
  // deleted here, as nobody else owns them.
  for (CLayoutPiece* piece : Collect(settings, nullptr)) {
    if (piece->m_name == m_referenceSize) {
      delete piece;
    } else {
      pieces.push_back(piece);
    }
  }
  if (pieces.empty()) return 0;
  for (CLayoutPiece* piece : pieces) {
    if (CLayoutPiece* source = browse->GetPiece(piece->m_sourceColumn, piece->m_sourcePosition)) source->m_available = 0;
    view->AppendPlaced(piece);
  }

  const float page = view->GetPageLength();
  // By page, each size lies k pages beyond the one before: with pages of 100 and references
  // reaching 250, k is 3 and the offsets are 300, 600 and so on. Otherwise the first offset is the
  // references' right edge and each later one the right edge of the size just laid.
  const bool byPage = settings.byPage != 0 && page > 0;
  const float k = byPage ? PagesSpanned(a, page) : 0.0f;
  float offset = byPage ? k * page : a;
  for (const CString& size : SizesLastFirst()) {
    if (size == m_referenceSize) continue;
    bool movedAny = false;
    float right = -1e30f;
    for (CLayoutPiece* piece : OfSize(pieces, size)) {
      // A browse column ties a piece to its counterpart in the reference size. Where several
      // references share the column, the first on the sheet decides.
      CLayoutPiece* reference = nullptr;
      for (CLayoutPiece* r : references)
        if (r->m_sourceColumn == piece->m_sourceColumn) {
          reference = r;
          break;
        }
      if (reference == nullptr) continue;
      const CBoundBox placed = BoxOf(*reference);
      if (CLayoutPiece* source = browse->GetPiece(reference->m_sourceColumn, reference->m_sourcePosition)) {
        const CBoundBox own = BoxOf(*source);
        // Tells from the widths whether the user turned the reference. At scale 1, a source 30
        // wide and 80 high that is placed 80 wide differs by 0 from the height and by 50 from the
        // width, so the new piece is turned too. On a tie, as with a square, it is not.
        if (std::fabs(placed.GetWidth() - own.GetHeight()) < std::fabs(placed.GetWidth() - own.GetWidth()))
          piece->Rotate(-90.0f, CentreOf(BoxOf(*piece)));
      }
      // Measured after the turn, because the low corner of the turned box is what goes onto the
      // reference's corner plus the offset.
      const CBoundBox box = BoxOf(*piece);
      piece->Move({box.xmin, box.ymin}, {placed.xmin + offset, placed.ymin});
      right = std::max(right, BoxOf(*piece).xmax);
      movedAny = true;
    }
    if (movedAny) offset = byPage ? offset + k * page : right;
  }
  Redraw();
  return 1;
}

// Replaces the base undo, as this command keeps no records and took nothing off the sheet. Running
// from the end keeps the indices still to be visited valid through each deletion.
int CAutoRefMarkCommand::Unexecute() {
  CVintView* view = View();
  for (int i = view->GetPlacedCount() - 1; i >= 0; --i) {
    const CLayoutPiece* piece = view->GetPlacedAt(i);
    if (piece == nullptr || piece->m_name == m_referenceSize) continue;
    if (CLayoutPiece* source = Browse() != nullptr ? Browse()->GetPiece(piece->m_sourceColumn, piece->m_sourcePosition)
                                                   : nullptr)
      source->m_available = 1;
    view->DeletePlacedAt(i);
  }
  Redraw();
  return 1;
}
