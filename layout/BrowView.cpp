/*
 * Turns a pattern's layers, its loose layer 1 elements or an imported plot into columns of layout
 * pieces, then paints them and answers the mouse. Loading appends lists to m_lists and fills the
 * layout view's layer choices; painting, menus and hit tests afterwards read both, tied together
 * by a piece's style and piece number. A page is the window of lists starting at m_firstColumn, so
 * a cell plus that value gives a list index. OnDraw records the column width that hit testing
 * uses, mouse moves set the hot cell, and clicks act on it through the layout view's add tool,
 * with m_operationColumn naming the column concerned.
 */
#include "layout/BrowView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/GeomKernel.h"
#include "base/TextTable.h"
#include "layout/LayoutAddTool.h"
#include "layout/LayoutSettings.h"
#include "layout/VintView.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/App.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

IMPLEMENT_DYNCREATE(CBrowView, CView)

BEGIN_MESSAGE_MAP(CBrowView, CView)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_SETCURSOR()
  ON_COMMAND_RANGE(CBrowView::kCommandSizeFirst, CBrowView::kCommandSizeLast, OnSizeCommand)
END_MESSAGE_MAP()

namespace {

// The display name of an unnamed pattern: this text and a number.
constexpr int32_t kTextUnnamedPattern = 962;
constexpr int kFontHeight = 12;
// The painter's colour of the column pictures.
constexpr int16_t kPictureColour = 5;

// The pattern's name: the first fixed text of its header.
CString StyleNameOf(const CPatternData& pattern) {
  // The field may fill its whole array with no terminating zero, so the length is bounded by the
  // array size.
  const auto& name = pattern.GetDesignInfo().m_styleName;
  return CString(name, static_cast<int>(strnlen(name, sizeof name)));
}

// Clearing first and copying at most size - 1 bytes keeps the field zero-terminated; a longer name
// is cut.
void CopyStyleName(CLayoutPiece& piece, const CString& name) {
  std::memset(piece.m_styleName, 0, sizeof piece.m_styleName);
  std::strncpy(piece.m_styleName, name.GetString(), sizeof piece.m_styleName - 1);
}

CString PieceNameOf(const CPatternData& pattern, int32_t pieceId) {
  CString name;
  pattern.GetPieceTable().GetPieceName(pieceId, name);
  return name;
}

void SortAscending(CIntArray& numbers) {
  std::sort(numbers.GetData(), numbers.GetData() + numbers.GetSize());
}

}  // namespace

CBrowView::CBrowView() {
  // The mark settings' on-net flag: carry a whole column at a click.
  LayoutSettings settings;
  ReadLayoutSettings(LayoutSettingsPath().c_str(), &settings);
  m_onNet = settings.onNet;
}
CBrowView::~CBrowView() = default;

// Answers null for any index outside the lists, so callers may pass a computed index such as first
// column plus cell unchecked.
CLayoutPieceList* CBrowView::GetList(int index) const {
  return index >= 0 && index < GetListCount() ? m_lists[static_cast<size_t>(index)].get() : nullptr;
}

CLayoutPiece* CBrowView::GetPiece(int column, int position) const {
  const CLayoutPieceList* list = GetList(column);
  return list != nullptr ? list->GetAt(position) : nullptr;
}

void CBrowView::SetAllAvailable() {
  for (const auto& list : m_lists)
    for (int i = 0; i < list->GetCount(); ++i)
      if (CLayoutPiece* piece = list->GetAt(i)) piece->m_available = 1;
}

// The pointer returned stays usable after the move because the choice itself does not move, only
// its ownership. A numbered name counts the choices already listed: with one there, the new
// unnamed pattern gets the text followed by 2.
CLayerChoice* CBrowView::AddChoice(CPatternData* pattern, bool numbered) {
  auto choice = std::make_unique<CLayerChoice>();
  choice->m_pattern = pattern;
  CString name = StyleNameOf(*pattern);
  if (name.IsEmpty()) {
    char text[128] = {};
    g_textTable.Query(1, kTextUnnamedPattern, text);
    char shown[160] = {};
    if (numbered) {
      std::snprintf(shown, sizeof shown, "%s%d", text, m_layoutView->m_layerChoices.GetCount() + 1);
    } else {
      std::snprintf(shown, sizeof shown, "%s1", text);
    }
    name = shown;
  }
  choice->m_name = name;
  CLayerChoice* added = choice.get();
  m_layoutView->m_layerChoices.Add(std::move(choice));
  return added;
}

// Returns before clearing anything when the style or the layout view is not set, so the old
// columns then stay. Otherwise lists and choices are emptied together, since the pieces' numbers
// are looked up in the choices.
void CBrowView::LoadCurrentStyle() {
  if (m_currentStyle == nullptr || m_layoutView == nullptr) return;
  m_lists.clear();
  m_layoutView->m_layerChoices.DeleteAll();
  CLayerChoice* choice = AddChoice(m_currentStyle, false);
  if (m_layoutView->m_importedPending != 0) {
    BuildImportedColumns(m_currentStyle, choice);
    return;
  }
  // Layer columns come before the loose ones simply because both steps append to m_lists; swapping
  // the calls would renumber the columns on screen.
  BuildLayerColumns(m_currentStyle, choice, true);
  SplitLooseElements(m_currentStyle, choice);
  // Both builders add piece numbers in the order they meet them, so sorting waits until they are
  // done. Copying afterwards makes every present size chosen at the start.
  SortAscending(choice->m_present);
  choice->m_chosen.Copy(choice->m_present);
}

// Works like LoadCurrentStyle but keeps the existing columns, and builds layer columns without the
// box test, so a checked size whose drawing has an empty box still gets a piece.
void CBrowView::AddPattern(CPatternData* pattern) {
  if (pattern == nullptr || m_layoutView == nullptr) return;
  CLayerChoice* choice = AddChoice(pattern, true);
  if (m_layoutView->m_importedPending != 0) {
    BuildImportedColumns(pattern, choice);
    return;
  }
  BuildLayerColumns(pattern, choice, false);
  SplitLooseElements(pattern, choice);
  SortAscending(choice->m_present);
  choice->m_chosen.Copy(choice->m_present);
}

void CBrowView::BuildImportedColumns(CPatternData* pattern, CLayerChoice* choice) {
  // One column a group of the plot read in, each holding one piece of it.
  const CShapeGroupList& groups = m_layoutView->m_importedShapes;
  // Each piece gets number 1, so the choice ends up with the single present number 1, or with none
  // when there is no group to read.
  for (int g = 0; g < groups.GetSize(); ++g) {
    const CShapeGroup* group = groups.GetAt(g);
    if (group == nullptr) continue;
    auto piece = std::make_unique<CLayoutPiece>();
    // The qualified call copies only the shape group part; the fields of the layout piece itself
    // are set one by one below.
    piece->CShapeGroup::CopyFrom(*group);
    piece->m_pieceNumber = 1;
    piece->m_available = 1;
    piece->InitRefLine();
    piece->m_style = pattern;
    choice->m_present.AddUnique(1);
    auto list = std::make_unique<CLayoutPieceList>();
    list->Add(piece.release());
    m_lists.push_back(std::move(list));
  }
  choice->m_chosen.Copy(choice->m_present);
  // The flag is used up here: the next load or added pattern builds from layers again unless it is
  // set anew.
  m_layoutView->m_importedPending = 0;
}

// Works in two passes: the first gathers the layer numbers that have something to show, the second
// makes one list per number. Layer objects sharing a number therefore land in the same column.
void CBrowView::BuildLayerColumns(CPatternData* pattern, CLayerChoice* choice, bool strict) {
  const CPieceTable& table = pattern->GetPieceTable();
  const CString styleName = StyleNameOf(*pattern);
  // The layer piece of a checked size that makes a part: the current style also
  // wants a drawing with a box.
  auto counts = [&](CLayerPiece* piece) {
    if (piece == nullptr || piece->GetShapeCount() == 0) return false;
    if (!strict) return true;
    piece->RecalcBoundingBox();
    return !piece->GetBox().IsEmpty();
  };
  CIntArray numbers;
  for (int l = 0; l < pattern->GetLayerObjectCount(); ++l) {
    CLayer* layer = pattern->GetLayerAt(l);
    // Layer 1 is left to SplitLooseElements, which divides it by position instead of making it one
    // column.
    if (layer == nullptr || layer->GetNumber() == 1) continue;
    for (int j = 1; j <= table.GetPieceCount(); ++j) {
      const int32_t id = table.GetPieceIdAt(j);
      if (!table.IsPieceChecked(id)) continue;
      if (counts(layer->FindPiece(id))) numbers.AddUnique(layer->GetNumber());
    }
  }
  for (int k = 0; k < numbers.GetSize(); ++k) {
    auto list = std::make_unique<CLayoutPieceList>();
    for (int l = 0; l < pattern->GetLayerObjectCount(); ++l) {
      CLayer* layer = pattern->GetLayerAt(l);
      if (layer == nullptr || layer->GetNumber() != numbers.GetAt(k)) continue;
      for (int j = 1; j <= table.GetPieceCount(); ++j) {
        const int32_t id = table.GetPieceIdAt(j);
        if (!table.IsPieceChecked(id)) continue;
        CLayerPiece* layerPiece = layer->FindPiece(id);
        // In the strict case a null layer piece fails the test too, so the code below has a real
        // piece in both cases. Otherwise a piece without shapes is accepted here, once another
        // size or layer object has earned the number its column.
        if (strict ? !counts(layerPiece) : layerPiece == nullptr) continue;
        auto piece = std::make_unique<CLayoutPiece>();
        layerPiece->ToShapeGroup(*piece);
        piece->m_name = PieceNameOf(*pattern, id);
        // The number is the 1-based position in the piece table, not the id: with ids 7 and 9, the
        // piece for id 9 gets number 2. The choices' present and chosen lists hold the same
        // positions.
        piece->m_pieceNumber = j;
        piece->m_available = 1;
        piece->InitRefLine();
        CopyStyleName(*piece, styleName);
        piece->m_style = pattern;
        choice->m_present.AddUnique(j);
        list->Add(piece.release());
      }
    }
    m_lists.push_back(std::move(list));
  }
}

// Runs in four steps: collect the shapes, reduce them to one box per element number, group
// elements by nearness, then merge groups whose real boxes meet. Only the final step appends to
// m_lists.
void CBrowView::SplitLooseElements(CPatternData* pattern, CLayerChoice* choice) {
  if (pattern == nullptr || choice == nullptr) return;
  const CPieceTable& table = pattern->GetPieceTable();
  const CString styleName = StyleNameOf(*pattern);

  // Every shape of positive type on layer 1, over every size (checked or not).
  std::vector<const CPieceElement*> collected;
  for (int t = 1; t <= table.GetPieceCount(); ++t) {
    const CLayerPiece* layerPiece = pattern->FindLayerPiece(table.GetPieceIdAt(t), 1);
    if (layerPiece == nullptr) continue;
    for (int s = 0; s < layerPiece->GetShapeCount(); ++s) {
      const CPieceElement* shape = layerPiece->GetShapeAt(s);
      if (shape == nullptr || shape->GetType() <= 0) continue;
      // The search compares pointers, so it drops a shape met twice but keeps the same element's
      // shapes from different sizes.
      if (std::find(collected.begin(), collected.end(), shape) == collected.end()) collected.push_back(shape);
    }
  }

  // One row per element number over its sizes, its box the union of theirs.
  struct Row {
    int32_t number;  // -1 once grouped
    CBoundBox box;
  };
  // An element present in three sizes gives one row whose box covers all three, so its sizes
  // cannot fall into different groups.
  std::vector<Row> rows;
  for (const CPieceElement* shape : collected) {
    CBoundBox box = shape->GetBox();
    auto at = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.number == shape->m_elementNumber; });
    if (at == rows.end()) {
      rows.push_back({shape->m_elementNumber, box});
    } else {
      at->box.Union(box);
    }
  }
  // Both boxes of a pair grow, so gaps up to about twice the margin are bridged: boxes ending at x
  // = 10 and starting at x = 10.8 become 10.5 and 10.3 and overlap.
  for (Row& row : rows) {
    row.box.xmin -= kLooseMargin;
    row.box.ymin -= kLooseMargin;
    row.box.xmax += kLooseMargin;
    row.box.ymax += kLooseMargin;
  }

  // Elements whose grown boxes touch the growing group box form one group.
  std::vector<std::unique_ptr<CLayoutPieceList>> groups;
  for (size_t seed = 0; seed < rows.size(); ++seed) {
    // Rows already taken carry -1 and are skipped. An element whose own number is 0 or less starts
    // no group and joins none, so its shapes appear in no column.
    if (rows[seed].number <= 0) continue;
    CBoundBox groupBox = rows[seed].box;
    CIntArray numbers;
    numbers.Add(rows[seed].number);
    rows[seed].number = -1;
    // The passes repeat because the group box grows: a row passed over early may meet the box
    // after a later row has joined. Each repeat has used up at least one row, so the loop ends.
    // Rows before the seed need no look, being taken or unnumbered.
    for (bool added = true; added;) {
      added = false;
      for (size_t r = seed + 1; r < rows.size(); ++r) {
        if (rows[r].number <= 0 || ClassifyBoxOverlap(groupBox, rows[r].box) == 2) continue;
        groupBox.Union(rows[r].box);
        numbers.Add(rows[r].number);
        rows[r].number = -1;
        added = true;
      }
    }
    auto list = std::make_unique<CLayoutPieceList>();
    for (int t = 1; t <= table.GetPieceCount(); ++t) {
      const int32_t id = table.GetPieceIdAt(t);
      auto piece = std::make_unique<CLayoutPiece>();
      piece->m_autoUpdate = 0;
      for (const CPieceElement* shape : collected) {
        if (shape->m_pieceId != id || numbers.Find(shape->m_elementNumber) < 0) continue;
        auto copy = std::make_unique<CShape>();
        copy->CopyFrom(*shape);
        piece->AddShape(std::move(copy));
      }
      // A size without shapes of this group gets no piece, so list positions and piece numbers can
      // differ: a group found in sizes 1 and 3 has them at positions 0 and 1.
      if (piece->GetShapeCount() == 0) continue;
      piece->RecalcBoundingBox();
      piece->m_name = PieceNameOf(*pattern, id);
      piece->m_pieceNumber = t;
      piece->m_available = 1;
      piece->InitRefLine();
      CopyStyleName(*piece, styleName);
      piece->m_style = pattern;
      choice->m_present.AddUnique(t);
      list->Add(piece.release());
    }
    if (list->GetCount() > 0) groups.push_back(std::move(list));
  }

  // Groups whose actual boxes overlap are one part: a line drawn inside an outline
  // joins the outline's part.
  enum : int { kDone = 0, kWaiting = 1, kMerged = -1 };
  std::vector<CBoundBox> boxes;
  std::vector<int> states(groups.size(), kWaiting);
  // These boxes come from the copied shapes without the margin, so this second grouping is
  // stricter about distance than the first.
  for (const auto& list : groups) boxes.push_back(list->GetBoundingBox());
  for (size_t seed = 0; seed < groups.size(); ++seed) {
    if (states[seed] != kWaiting) continue;
    CLayoutPieceList& target = *groups[seed];
    CBoundBox mergeBox = boxes[seed];
    // Repeats for the same reason as the grouping above: the merged box may reach a group that was
    // apart from it before.
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t g = seed + 1; g < groups.size(); ++g) {
        if (states[g] != kWaiting || ClassifyBoxOverlap(mergeBox, boxes[g]) == 2) continue;
        mergeBox.Union(boxes[g]);
        const CLayoutPieceList& from = *groups[g];
        for (int i = 0; i < from.GetCount(); ++i) {
          const CLayoutPiece* source = from.GetAt(i);
          // Pieces are matched by piece number. If the target has sizes 1 and 2 and the source 2
          // and 3, size 2 receives the extra shapes and size 3 becomes a new piece at the end of
          // the target. The choice's present numbers need no change, as both groups have already
          // added theirs.
          CLayoutPiece* into = nullptr;
          for (int k = 0; k < target.GetCount() && into == nullptr; ++k)
            if (target.GetAt(k)->m_pieceNumber == source->m_pieceNumber) into = target.GetAt(k);
          if (into == nullptr) {
            into = new CLayoutPiece;
            into->m_name = source->m_name;
            into->m_pieceNumber = source->m_pieceNumber;
            std::memcpy(into->m_styleName, source->m_styleName, sizeof into->m_styleName);
            into->m_available = 1;
            into->m_style = pattern;
            target.Add(into);
          }
          into->m_autoUpdate = 0;
          for (int s = 0; s < source->GetShapeCount(); ++s) {
            auto copy = std::make_unique<CShape>();
            copy->CopyFrom(*source->GetShape(s));
            into->AddShape(std::move(copy));
          }
          into->RecalcBoundingBox();
          into->InitRefLine();
        }
        states[g] = kMerged;
        merged = true;
      }
    }
    // The moved-from slot is null from here on; its state no longer being kWaiting keeps later
    // rounds away from it.
    m_lists.push_back(std::move(groups[seed]));
    states[seed] = kDone;
  }
  // The merged lists' pieces were copied; they go with `groups`.
}

// Neighbouring cells share an edge, and the last one ends at the client's right side so that
// rounding leaves no strip uncovered. At a width of 1005, cell 1 spans 100 to 201 and cell 9 spans
// 904 to 1005.
CRect CBrowView::GetColumnRect(int cell) {
  CRect client;
  GetClientRect(&client);
  const float width = static_cast<float>(client.Width()) / kColumnsPerPage;
  cell = std::clamp(cell, 0, kColumnsPerPage - 1);
  const int left = static_cast<int>(static_cast<float>(cell) * width);
  const int right = cell + 1 == kColumnsPerPage ? client.right : static_cast<int>(static_cast<float>(cell + 1) * width);
  return CRect(left, client.top, right, client.bottom);
}

void CBrowView::RedrawColumn(int index) {
  if (GetSafeHwnd() == nullptr) return;
  if (index < m_firstColumn || index >= m_firstColumn + kColumnsPerPage) return;
  const CRect cell = GetColumnRect(index - m_firstColumn);
  InvalidateRect(&cell, TRUE);
  // Paints at once instead of waiting for the next paint message.
  UpdateWindow();
}

void CBrowView::InvalidateAll() {
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

// The first column moves in whole pages from 0, so it stays a multiple of ten; on the first page
// nothing happens.
void CBrowView::PageLeft() {
  if (m_firstColumn < kColumnsPerPage) return;
  m_firstColumn -= kColumnsPerPage;
  InvalidateAll();
}

// Stops when the next page would be empty: from column 10, 20 lists allow no further page, while
// 21 lead to column 20.
void CBrowView::PageRight() {
  if (m_firstColumn + kColumnsPerPage >= GetListCount()) return;
  m_firstColumn += kColumnsPerPage;
  InvalidateAll();
}

// Searches from the end, so the last piece that qualifies wins. A piece whose style has no layer
// choice still counts here, whereas SizeMenu leaves it out.
CLayoutPiece* CBrowView::ShownPiece(const CLayoutPieceList& list) const {
  for (int i = list.GetCount() - 1; i >= 0; --i) {
    CLayoutPiece* piece = list.GetAt(i);
    if (piece == nullptr || piece->m_available == 0) continue;
    const CLayerChoice* choice = m_layoutView != nullptr ? m_layoutView->m_layerChoices.Find(piece->m_style) : nullptr;
    if (choice != nullptr && choice->m_chosen.Find(piece->m_pieceNumber) < 0) continue;
    return piece;
  }
  return nullptr;
}

void CBrowView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  // The handle checks keep a repeated initial update from creating the font or the tip again. The
  // font comes first because the tip is given its address.
  if (m_font.GetSafeHandle() == nullptr) {
    LOGFONT lf{};
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetFont() != nullptr) main->GetFont()->GetLogFont(&lf);
    // A negative height asks GDI for character height rather than cell height.
    lf.lfHeight = -kFontHeight;
    m_font.CreateFontIndirect(&lf);
  }
  if (m_tip.GetSafeHwnd() == nullptr) m_tip.Create(this, &m_font);
}

void CBrowView::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // HitCell depends on this value; until the first paint it is 0, every cell is empty and no point
  // hits.
  m_columnWidth = static_cast<float>(client.Width()) / kColumnsPerPage;
  dc->FillSolidRect(&client, GetSysColor(COLOR_3DFACE));
  dc->Draw3dRect(&client, GetSysColor(COLOR_3DHIGHLIGHT), GetSysColor(COLOR_3DSHADOW));
  for (int cell = 1; cell < kColumnsPerPage; ++cell) {
    const CRect r = GetColumnRect(cell);
    dc->MoveTo(r.left, client.top);
    dc->LineTo(r.left, client.bottom);
  }
  for (int cell = 0, index = m_firstColumn; cell < kColumnsPerPage && index < GetListCount(); ++cell, ++index)
    DrawColumn(dc, index, cell);
}

CString CBrowView::ShownName(const CString& name) { return name.GetLength() > kNameBytes ? name.Left(kNameBytes) : name; }

// The column number, counted from 1, is drawn even when no piece can be shown, so a column whose
// pieces are all placed keeps its place. The part name goes bottom left in red, the size name
// bottom right in green.
void CBrowView::DrawColumn(CDC* dc, int index, int cell) {
  CRect r = GetColumnRect(cell);
  r.DeflateRect(2, 2);
  dc->FillSolidRect(&r, GetSysColor(COLOR_3DFACE));
  CFont* oldFont = m_font.GetSafeHandle() != nullptr ? dc->SelectObject(&m_font) : nullptr;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(0, 0, 0));
  dc->SetTextAlign(TA_LEFT | TA_TOP);
  char number[16];
  const int n = std::snprintf(number, sizeof number, "%d", index + 1);
  dc->TextOut(r.left + 5, r.top + 3, number, n);
  const CLayoutPieceList* list = GetList(index);
  CLayoutPiece* piece = list != nullptr ? ShownPiece(*list) : nullptr;
  if (piece == nullptr) {
    if (oldFont != nullptr) dc->SelectObject(oldFont);
    return;
  }
  const CString name = ShownName(piece->m_secondName);
  const int textHeight = dc->GetTextExtent("AB", 2).cy;
  dc->SetTextColor(RGB(255, 0, 0));
  dc->SetTextAlign(TA_LEFT | TA_BOTTOM);
  dc->TextOut(r.left + 5, r.bottom - 3, name.GetString(), name.GetLength());
  dc->SetTextColor(RGB(0, 255, 0));
  dc->SetTextAlign(TA_RIGHT | TA_BOTTOM);
  dc->TextOut(r.right - 5, r.bottom - 3, piece->m_name.GetString(), piece->m_name.GetLength());
  if (oldFont != nullptr) dc->SelectObject(oldFont);
  dc->SetTextAlign(TA_LEFT | TA_TOP);

  // The piece's picture between the texts, fitted into what is left of the cell.
  const int side = dc->GetTextExtent("88", 2).cx;
  CRect picture = r;
  picture.left += side;
  picture.right -= side;
  picture.top += 5;
  picture.bottom -= textHeight + 3;
  CBoundBox box;
  piece->GetBoundingBox(box);
  // An empty world box or device area would give the mapping no usable scale.
  if (picture.Width() <= 0 || picture.Height() <= 0 || box.IsEmpty()) return;
  CPatternData* style = piece->m_style;
  m_painter.SetPattern(style, nullptr);
  if (style != nullptr) {
    const CPieceTable& table = style->GetPieceTable();
    for (int i = 1; i <= table.GetPieceCount(); ++i) {
      CString size;
      // The painter wants the size's id, but the piece carries only its name, so the table is
      // searched by name and the first match is used.
      if (table.GetPieceNameAt(i, size) == 0 && size == piece->m_name) {
        m_painter.SetCurrentSize(static_cast<int16_t>(table.GetPieceIdAt(i)));
        break;
      }
    }
  }
  // The painter outlives this paint while the DC does not, so its former DC is put back after the
  // shapes are drawn.
  CDC* held = m_painter.GetDC();
  m_painter.AttachDC(dc);
  const DeviceRect device{picture.left, picture.top, picture.right, picture.bottom};
  const WorldRect world{box.xmin, box.ymin, box.xmax, box.ymax};
  m_painter.SetMapping(0, &device, &world);
  for (int s = 0; s < piece->GetShapeCount(); ++s) {
    CShape* shape = piece->GetShape(s);
    if (shape == nullptr) continue;
    const int16_t type = shape->GetType();
    if (type == -1 || type == 32 || type == 36) continue;
    m_painter.DrawShape(shape, kPictureColour, style);
  }
  m_painter.AttachDC(held);
}

int CBrowView::CellAt(CPoint p) {
  for (int cell = 0; cell < kColumnsPerPage; ++cell)
    if (GetColumnRect(cell).PtInRect(p)) return cell;
  return -1;
}

// Uses the width of the last paint, so hits agree with the columns as drawn, not with a client
// size that has changed since. The right edge of a cell belongs to the next one.
int CBrowView::HitCell(CPoint p) const {
  CRect client;
  GetClientRect(&client);
  if (p.y < client.top || p.y >= client.bottom) return -1;
  for (int cell = 0; cell < kColumnsPerPage; ++cell) {
    const int left = static_cast<int>(static_cast<float>(cell) * m_columnWidth);
    const int right = static_cast<int>(static_cast<float>(cell + 1) * m_columnWidth);
    if (p.x >= left && p.x < right) return cell;
  }
  return -1;
}

// Outlines every cell in the face colour first, which wipes the previous blue frame without
// remembering where it was. The null brush keeps Rectangle from filling over the pictures.
void CBrowView::DrawHotFrame(CDC* dc) {
  CPen face(PS_SOLID, 1, GetSysColor(COLOR_3DFACE));
  CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
  CPen* oldPen = dc->SelectObject(&face);
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  for (int cell = 0; cell < kColumnsPerPage; ++cell) {
    CRect r = GetColumnRect(cell);
    r.DeflateRect(2, 2);
    dc->Rectangle(&r);
  }
  if (m_hotCell >= 0) {
    CRect r = GetColumnRect(m_hotCell);
    r.DeflateRect(2, 2);
    dc->SelectObject(&blue);
    dc->Rectangle(&r);
  }
  // The old pen must be selected again before the two local pens are destroyed at the end of the
  // method.
  dc->SelectObject(oldPen);
  if (oldBrush != nullptr) dc->SelectObject(oldBrush);
}

void CBrowView::OnMouseMove(UINT flags, CPoint p) {
  m_hotCell = HitCell(p);
  // With the mouse captured, moves outside the strip still arrive here, and the first of them
  // removes the frame and tip and gives the capture up. Without it, leaving the window would go
  // unnoticed.
  if (m_hotCell >= 0 && CWnd::GetCapture() != this) SetCapture();
  if (m_hotCell < 0) {
    KillTimer(kTipTimer);
    m_tip.Hide();
    if (CWnd::GetCapture() == this) ::ReleaseCapture();
    m_lastHotCell = -1;
  } else if (m_hotCell != m_lastHotCell) {
    // A new column: its tip waits for the pointer to rest.
    KillTimer(kTipTimer);
    m_tip.Hide();
    SetTimer(kTipTimer, kTipDelay);
    m_lastHotCell = m_hotCell;
  }
  CClientDC dc(this);
  DrawHotFrame(&dc);
  CView::OnMouseMove(flags, p);
}

// Takes the last piece whether or not it is available or chosen, so the tip remains when the
// column shows no picture.
CString CBrowView::TipText(int index) const {
  const CLayoutPieceList* list = GetList(index);
  if (list == nullptr || list->GetCount() == 0) return CString();
  const CLayoutPiece* last = list->GetAt(list->GetCount() - 1);
  return last == nullptr || last->m_secondName.IsEmpty() ? CString("None name") : last->m_secondName;
}

void CBrowView::OnTimer(UINT_PTR id) {
  if (id == kTipTimer) {
    const CString text = m_hotCell >= 0 ? TipText(m_firstColumn + m_hotCell) : CString();
    if (!text.IsEmpty()) {
      CPoint at;
      ::GetCursorPos(&at);
      ScreenToClient(&at);
      m_tip.SetText(text);
      m_tip.Show(CPoint(at.x + 12, at.y + 20));
    }
    // Once per column entered.
    KillTimer(kTipTimer);
  }
  CView::OnTimer(id);
}

BOOL CBrowView::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kCursor)));
  // TRUE ends the handling of the message, so the window class's cursor does not replace this one.
  return TRUE;
}

std::vector<CBrowView::SizeItem> CBrowView::SizeMenu(int index) const {
  std::vector<SizeItem> items;
  const CLayoutPieceList* list = GetList(index);
  if (list == nullptr) return items;
  // Positions from 512 on would meet the id of "All Size": the menu stops there.
  const int positions = std::min(list->GetCount(), static_cast<int>(kCommandAllSizes - kCommandSizeFirst));
  for (int s = 0; s < positions; ++s) {
    const CLayoutPiece* piece = list->GetAt(s);
    if (piece == nullptr || piece->m_available == 0) continue;
    const CLayerChoice* choice = m_layoutView != nullptr ? m_layoutView->m_layerChoices.Find(piece->m_style) : nullptr;
    if (choice == nullptr || choice->m_chosen.Find(piece->m_pieceNumber) < 0) continue;
    // The id keeps the position in the list, skipped pieces included: the piece at position 3 gets
    // 36867 even if it is the first menu item.
    items.push_back({kCommandSizeFirst + static_cast<UINT>(s), piece->m_name});
  }
  if (items.size() > 1) items.push_back({kCommandAllSizes, CString("All Size")});
  return items;
}

void CBrowView::OnRButtonDown(UINT flags, CPoint p) {
  const int cell = HitCell(p);
  if (cell >= 0 && m_firstColumn + cell < GetListCount()) {
    // The menu command brings only a position within a list, so the column has to be recorded
    // before the menu opens.
    m_operationColumn = m_firstColumn + cell;
    CMenu menu;
    if (menu.CreatePopupMenu()) {
      for (const SizeItem& item : SizeMenu(m_operationColumn)) menu.AppendMenu(MF_STRING, item.id, item.text);
      // A tip still waiting would otherwise pop up while the menu is open.
      KillTimer(kTipTimer);
      m_tip.Hide();
      CPoint screen = p;
      ClientToScreen(&screen);
      menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
      menu.DestroyMenu();
    }
  }
  CView::OnRButtonDown(flags, p);
}

// A tool in any state other than 1 is replaced by a new one, so each operation starts without
// leftovers from the last.
bool CBrowView::StartAddTool() {
  if (m_layoutView == nullptr) return false;
  // Pieces in hand: the click waits until they are put down or given back.
  CLayoutAddTool* current = m_layoutView->GetAddTool();
  if (current != nullptr && current->GetState() == 1) return false;
  m_layoutView->SetAddTool(std::make_unique<CLayoutAddTool>(m_layoutView));
  return true;
}

void CBrowView::OnSizeCommand(UINT id) {
  if (!StartAddTool()) return;
  // Undoes the id made by SizeMenu: 36867 becomes position 3, and "All Size" becomes -1.
  m_layoutView->GetAddTool()->TakePieces(id == kCommandAllSizes ? -1 : static_cast<int>(id - kCommandSizeFirst));
}

// The column comes from the hot cell of the last mouse move, not from the click point, so the
// framed column is the one taken. A hot cell beyond the last list does nothing.
void CBrowView::OnLButtonDown(UINT flags, CPoint p) {
  const int cell = m_hotCell;
  if (cell >= 0 && m_firstColumn + cell < GetListCount()) {
    const int column = m_firstColumn + cell;
    if (StartAddTool()) {
      // Set only once the tool has started, so a click refused while pieces are carried leaves the
      // operation column unchanged, and set before the click is passed on to the new tool.
      m_operationColumn = column;
      const int32_t point[2] = {p.x, p.y};
      m_layoutView->GetAddTool()->OnLButtonDown(flags, point);
    }
  }
  CView::OnLButtonDown(flags, p);
}
