// The piece information table; see PieceInfoDlg.h.
#include "dialogs/player/PieceInfoDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "studio/StudioController.h"
#include "dialogs/tool/ToolDialog.h"
#include "formula/PatternModel.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceOutline.h"
#include "pattern/PieceTable.h"
#include "pattern/ShapeGroup.h"
#include "draw/DevicePainter.h"
#include "pattern/Shape.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Print.h"

namespace {

constexpr int kTextCaption = 18411;
constexpr int kTextTotal = 548;
constexpr int kTextAll = 549;
constexpr int kTextClose = 905;
constexpr int kTextPrint = 913;
// One entry for each table row, from the preview down to the two single values at the bottom; 0
// marks the preview row, which has no head text.
constexpr int kRowHeaders[11] = {0, 820, 821, 822, 513, 514, 545, 546, 547, 18412, 18413};
constexpr int kPreviewIds = 6470;
constexpr int kHeaderIds = 6450;
constexpr int TextId(int column, int j) { return CPieceInfoDlg::TextId(column, j); }
constexpr int ValueId(int column, int j) { return CPieceInfoDlg::ValueId(column, j); }
// Edges of the eleven rows: row r runs from kRowTop[r] to kRowTop[r + 1]. The preview is 100 high,
// rows 4 to 8 are 48 because they hold two values each, and the others are 24. The scroll bar
// starts at the last edge, 465.
constexpr int kRowTop[12] = {5, 105, 129, 153, 177, 225, 273, 321, 369, 417, 441, 465};
constexpr size_t kMaterialCountAt = PieceRec::kItemCount;
constexpr size_t kMaterialNamesAt = PieceRec::kItemNames;

// The length is bounded by the room of the field, so a name that fills it without a closing zero
// does not run into the next field.
std::string BlockText(const uint8_t* block, size_t at, size_t room) {
  const char* p = reinterpret_cast<const char*>(block + at);
  return std::string(p, strnlen(p, room));
}

// Copied bytewise because the offset need not be aligned for a float. NaN and infinity become 0.
float BlockFloat(const uint8_t* block, size_t at) {
  float v;
  std::memcpy(&v, block + at, 4);
  return std::isfinite(v) ? v : 0.0f;
}

// Width, height, their product, perimeter and area of one outline.
void MeasureOutline(const CPointArray& points, float area, float out[5]) {
  float box[4];
  points.GetBounds(box);
  out[0] = box[2] - box[0];
  out[1] = box[3] - box[1];
  out[2] = out[0] * out[1];
  float perimeter = 0;
  const int n = points.GetSize();
  for (int i = 0; i < n; ++i) {
    const FPoint& a = points[i];
    // The modulo closes the ring: with four points, i = 3 measures from point 3 back to point 0.
    // An outline that already repeats its first point just gains an edge of length 0.
    const FPoint& b = points[(i + 1) % n];
    perimeter += std::hypot(b.x - a.x, b.y - a.y);
  }
  out[3] = perimeter;
  // The sign is dropped, so the direction in which the outline runs does not matter.
  out[4] = std::fabs(area);
}

}  // namespace

// Fills five measures in pairs: even indexes belong to the first outline, odd ones to the second.
// Pairs 0/1, 2/3, 4/5, 6/7 and 8/9 are width, height, width times height, perimeter and area. On
// false, all ten values are 0.
bool MeasurePiece(const CLayerPiece& piece, float values[10]) {
  std::fill(values, values + 10, 0.0f);
  CShapeGroup group;
  piece.ToShapeGroup(group);
  CPointArray second, first;
  float areas[2] = {};
  // An error code alone is not a failure: if either list still has three points, that outline is
  // measured. Note the crossed order: areas[0] goes with second and areas[1] with first.
  if (BuildPieceOutlines(group, &second, &first, -1, 1, areas) != 0 && second.GetSize() < 3 && first.GetSize() < 3)
    return false;
  float a[5] = {}, b[5] = {};
  if (second.GetSize() >= 3) MeasureOutline(second, areas[0], b);
  // A piece with only the second outline shows its measures in both places of each pair. The
  // reverse does not hold: without a second outline the odd values stay 0.
  if (first.GetSize() >= 3) MeasureOutline(first, areas[1], a);
  else std::copy(b, b + 5, a);
  for (int k = 0; k < 5; ++k) {
    values[2 * k] = a[k];
    values[2 * k + 1] = b[k];
  }
  return true;
}

// Builds one row per piece and material, in the order of the shown pieces and then of their
// layers. A piece without materials still gets one row, with an empty material. Layer 1, pieces
// without shapes and pieces with an empty box are left out.
std::vector<CPieceInfoRow> CollectPieceRows(const CPatternModel& model) {
  std::vector<CPieceInfoRow> rows;
  for (int i = 1; i <= model.GetShownPieceCount(); ++i) {
    const int32_t id = model.GetShownPieceId(i);
    for (int k = 0; k < model.GetPieceLayerCount(id); ++k) {
      const CLayerPiece* piece = model.GetLayerPieceAt(id, k);
      if (piece == nullptr || piece->GetShapeCount() == 0 || piece->m_layerNumber == 1 || piece->GetBox().IsEmpty())
        continue;
      uint8_t block[CLayerPiece::kPieceInfoSize] = {};
      piece->GetPieceInfo(block);
      CPieceInfoRow row;
      row.layer = piece->m_layerNumber;
      row.pieceId = id;
      // The result is not needed: a piece that cannot be measured keeps its row, with zeros.
      MeasurePiece(*piece, row.values);
      row.values[10] = BlockFloat(block, PieceRec::kValue534);
      row.values[11] = BlockFloat(block, PieceRec::kValue538);
      int16_t materials = 0;
      std::memcpy(&materials, block + kMaterialCountAt, 2);
      // The count comes out of the record, so it is limited before it is used as an index into the
      // names. A stored -3 becomes 0 and gives the single row without material.
      materials = std::clamp<int16_t>(materials, 0, static_cast<int16_t>(PieceRec::kMaxItems));
      if (materials == 0) rows.push_back(row);
      for (int m = 0; m < materials; ++m) {
        // Only the material changes between these rows, so a piece with three materials yields
        // three rows with the same ids and values. FilterRows relies on those ids to add the piece
        // up once.
        row.material = BlockText(block, kMaterialNamesAt + static_cast<size_t>(m) * PieceRec::kNameRoom, PieceRec::kNameRoom);
        rows.push_back(row);
      }
    }
  }
  return rows;
}

// Takes an index into the first ten values of a row. Lengths are converted once; the products (4,
// 5) and areas (8, 9) twice, once for each dimension. If a length scales by 0.1, an area of 200
// becomes 20 and then 2.
float DisplayValue(int index, float value) {
  g_unitSetting.Convert(2, &value);
  if (index == 4 || index == 5 || index == 8 || index == 9) g_unitSetting.Convert(2, &value);
  return value;
}

// The result points into rows, so that vector must outlive it and must not be changed meanwhile.
// An empty name, a piece id of 0 and an empty material each let everything through; filters that
// are set must all match. Totals are summed after conversion and are therefore already in display
// units.
std::vector<const CPieceInfoRow*> FilterRows(const CPatternModel& model, const std::vector<CPieceInfoRow>& rows,
                                             const CPieceInfoFilter& filter, float totals[10]) {
  std::vector<const CPieceInfoRow*> shown;
  std::fill(totals, totals + 10, 0.0f);
  // Keyed by piece and layer, and filled only by rows that passed the filters. A piece of area 100
  // with three materials takes three columns but adds 100 to the total; if the filter leaves only
  // its second material, that row does the counting.
  std::set<std::pair<int32_t, int32_t>> counted;
  for (const CPieceInfoRow& row : rows) {
    if (!filter.name.empty()) {
      // Rows do not carry the piece name, so it is read from the model again. A row whose piece
      // can no longer be found is dropped while a name filter is set.
      const CLayerPiece* piece = model.FindLayerPiece(row.pieceId, row.layer);
      if (piece == nullptr) continue;
      uint8_t block[CLayerPiece::kPieceInfoSize] = {};
      piece->GetPieceInfo(block);
      if (BlockText(block, PieceRec::kPieceName, PieceRec::kNameRoom) != filter.name) continue;
    }
    if (filter.pieceId != 0 && row.pieceId != filter.pieceId) continue;
    if (!filter.material.empty() && row.material != filter.material) continue;
    shown.push_back(&row);
    // A piece of several materials has a column for each, but is one piece.
    if (!counted.insert({row.pieceId, row.layer}).second) continue;
    for (int k = 0; k < 10; ++k) totals[k] += DisplayValue(k, row.values[k]);
  }
  return shown;
}

IMPLEMENT_DYNAMIC(CPieceInfoDlg, CDialog)

BEGIN_MESSAGE_MAP(CPieceInfoDlg, CDialog)
  ON_WM_HSCROLL()
  AFX_ENTRY(WM_COMMAND, (UINT)(WORD)CBN_SELCHANGE, (UINT)CPieceInfoDlg::kNameFilter, (UINT)CPieceInfoDlg::kMaterialFilter,
            AFX_THIS(afxT)->OnFilterChange(afxC.nID))
END_MESSAGE_MAP()

CPieceInfoDlg::CPieceInfoDlg(CWnd* parent) : CDialog(IDD, parent) {}
CPieceInfoDlg::~CPieceInfoDlg() = default;

BOOL CPieceInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, 13);
  MoveWindow(0, 0, 815, 568);
  SetWindowText(AfxLoadText(kTextCaption));
  // Creates one text cell. m_cells owns the control and m_cellById keeps a plain pointer to it for
  // CellText and SetCell; that pointer stays valid when the vector grows, because only the owning
  // pointers move.
  const auto cell = [&](int id, const CRect& r, const char* text) {
    auto c = std::make_unique<CLabelStatic>();
    AfxCreateControl(c.get(), WC_STATIC, "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER, r, this,
                     static_cast<UINT>(id), WS_EX_STATICEDGE);
    c->m_alignment = 2;
    c->m_border = 1;
    c->SetBackColor(CLabelStatic::kPlainBack);
    c->SetText(text);
    c->SetFont(&m_font);
    m_cellById[id] = c.get();
    m_cells.push_back(std::move(c));
  };
  for (int row = 0; row <= 10; ++row)
    cell(kHeaderIds + row, CRect(5, kRowTop[row], 85, kRowTop[row + 1]),
         kRowHeaders[row] != 0 ? AfxLoadText(kRowHeaders[row]).GetString() : "");
  // Columns are 80 wide and start right of the row heads. The last one, q = 8, is the totals
  // column.
  for (int q = 0; q < 9; ++q) {
    const int x = 85 + 80 * q;
    m_previews[q] = std::make_unique<CPiecePreview>();
    AfxCreateControl(m_previews[q].get(), WC_STATIC, "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER,
                     CRect(x, kRowTop[0], x + 80, kRowTop[1]), this, static_cast<UINT>(kPreviewIds + q), WS_EX_STATICEDGE);
    if (q == 8) m_previews[q]->SetText(AfxLoadText(kTextTotal).GetString());
    for (int j = 0; j < 3; ++j) cell(TextId(q, j), CRect(x, kRowTop[1 + j], x + 80, kRowTop[2 + j]), "");
    for (int j = 0; j < 12; ++j) {
      // The last two values are not totalled, so the totals column has no cells for them.
      if (q == 8 && j >= 10) break;
      // The first ten values sit two to a row, the last two have a row each. Value 5 goes to row
      // 6, lower half, at 273 + 24 = 297; value 10 goes to row 9 at 417.
      const int row = j < 10 ? 4 + j / 2 : 9 + (j - 10);
      const int top = j < 10 ? kRowTop[row] + (j % 2) * 24 : kRowTop[row];
      cell(ValueId(q, j), CRect(x, top, x + 80, top + 24), "");
    }
  }
  SetDlgItemText(IDOK, AfxLoadText(kTextPrint));
  SetDlgItemText(IDCANCEL, AfxLoadText(kTextClose));
  ::MoveWindow(::GetDlgItem(m_hWnd, IDOK), 550, 498, 100, 24, TRUE);
  ::MoveWindow(::GetDlgItem(m_hWnd, IDCANCEL), 680, 498, 100, 24, TRUE);
  ::MoveWindow(::GetDlgItem(m_hWnd, kScroll), 5, 465, 800, 20, TRUE);
  // The filters take the places of the totals column's text cells, which stay hidden
  // and keep the filters' texts for printing.
  for (int q = 0; q < 3; ++q) {
    ::ShowWindow(::GetDlgItem(m_hWnd, TextId(8, q)), SW_HIDE);
    // The totals column starts at 725. The extra 125 in the height of the combo boxes is the room
    // for their opened lists.
    const int x = 85 + 80 * 8;
    ::MoveWindow(::GetDlgItem(m_hWnd, kNameFilter + q), x, kRowTop[1 + q], 80, kRowTop[2 + q] - kRowTop[1 + q] + 125, TRUE);
    ::SendMessage(::GetDlgItem(m_hWnd, kNameFilter + q), WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), TRUE);
  }
  // The rows, the filter and the first column must be set before ShowColumns reads them.
  CollectRows();
  ShowColumns();
  CenterWindow();
  InvalidateRect(nullptr, TRUE);
  return TRUE;
}

// Starts the table afresh: rows, filter lists, chosen filter and scroll position. m_shown still
// points into the old rows afterwards, so ShowColumns has to follow before anything reads it.
void CPieceInfoDlg::CollectRows() {
  const CPatternModel* model = ControllerOr(m_controller).GetModel();
  m_rows = model != nullptr ? CollectPieceRows(*model) : std::vector<CPieceInfoRow>{};
  const CString all = AfxLoadText(kTextAll);
  // The three filter controls have consecutive ids in the order name, size, material. Entry 0 of
  // each list is the one for all, which is why OnFilterChange takes only an index above 0 as a
  // choice.
  for (int q = 0; q < 3; ++q) {
    ::SendMessage(::GetDlgItem(m_hWnd, kNameFilter + q), CB_RESETCONTENT, 0, 0);
    ::SendMessage(::GetDlgItem(m_hWnd, kNameFilter + q), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(all.GetString()));
    SetCell(TextId(8, q), all.GetString());
  }
  const auto add = [&](int combo, const std::string& text) {
    ::SendMessage(::GetDlgItem(m_hWnd, combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  };
  m_sizeIds.clear();
  if (model != nullptr && model->GetPatternData() != nullptr) {
    const CPatternData& data = *model->GetPatternData();
    // The names offered are those of the pieces in the current size only.
    const int32_t current = g_drawState.GetCurrentSize();
    for (int k = 0; k < model->GetPieceLayerCount(current); ++k) {
      const CLayerPiece* piece = model->GetLayerPieceAt(current, k);
      if (piece == nullptr || piece->GetShapeCount() == 0 || piece->m_layerNumber == 1) continue;
      uint8_t block[CLayerPiece::kPieceInfoSize] = {};
      piece->GetPieceInfo(block);
      add(kNameFilter, BlockText(block, PieceRec::kPieceName, PieceRec::kNameRoom));
    }
    // The sizes by name, each entry keeping the piece id it stands for: a size
    // without a name is left out of the list and so cannot shift the others.
    const CPieceTable& table = data.GetPieceTable();
    for (int i = 1; i <= table.GetShownPieceCount(); ++i) {
      CString name;
      const int32_t id = table.GetShownPieceId(i);
      if (table.GetPieceName(id, name) != 0 || name.IsEmpty()) continue;
      add(kSizeFilter, name.GetString());
      m_sizeIds.push_back(id);
    }
  }
  std::vector<std::string> materials;
  for (const CPieceInfoRow& row : m_rows) {
    // Lists each material once, in order of first appearance, up to 50. Rows with further
    // materials stay in the table but cannot be picked by material.
    if (materials.size() < 50 && std::find(materials.begin(), materials.end(), row.material) == materials.end()) {
      materials.push_back(row.material);
      add(kMaterialFilter, row.material);
    }
  }
  for (int q = 0; q < 3; ++q) ::SendMessage(::GetDlgItem(m_hWnd, kNameFilter + q), CB_SETCURSEL, 0, 0);
  m_filter = CPieceInfoFilter();
  // The range counts all rows, not the filtered ones, and at least 20 of them. Columns scrolled
  // past the end of m_shown stay blank.
  m_largestFirstColumn = std::max(static_cast<int>(m_rows.size()), 20) - kColumns;
  ::SendMessage(::GetDlgItem(m_hWnd, kScroll), SBM_SETRANGE, 0, m_largestFirstColumn);
  ::SendMessage(::GetDlgItem(m_hWnd, kScroll), SBM_SETPOS, 0, TRUE);
  m_firstColumn = 0;
}

// Runs the filters again and fills the visible columns from m_firstColumn on. Everything is
// cleared first, because the filling loop stops at the end of the shown rows and would otherwise
// leave old pieces standing.
void CPieceInfoDlg::ShowColumns() {
  const CPatternModel* model = ControllerOr(m_controller).GetModel();
  for (int q = 0; q < kColumns; ++q) {
    m_previews[q]->ClearShapeGroups();
    for (int j = 0; j < 3; ++j) SetCell(TextId(q, j), "");
    for (int j = 0; j < 12; ++j) SetCell(ValueId(q, j), "");
  }
  m_shown = model != nullptr ? FilterRows(*model, m_rows, m_filter, m_totals) : std::vector<const CPieceInfoRow*>{};
  char text[32];
  for (int q = 0; q < kColumns; ++q) {
    const size_t k = static_cast<size_t>(m_firstColumn + q);
    if (k >= m_shown.size()) break;
    const CPieceInfoRow& row = *m_shown[k];
    // The model is not null here: without one m_shown is empty and the loop has already ended.
    const CLayerPiece* piece = model->FindLayerPiece(row.pieceId, row.layer);
    if (piece == nullptr) continue;
    CShapeGroup group;
    piece->ToShapeGroup(group);
    m_previews[q]->AddShapeGroup(group);
    uint8_t block[CLayerPiece::kPieceInfoSize] = {};
    piece->GetPieceInfo(block);
    SetCell(TextId(q, 0), BlockText(block, PieceRec::kPieceName, PieceRec::kNameRoom).c_str());
    SetCell(TextId(q, 1), BlockText(block, PieceRec::kSizeName, PieceRec::kNameRoom).c_str());
    SetCell(TextId(q, 2), row.material.c_str());
    for (int j = 0; j < 12; ++j) {
      // Values 10 and 11 are shown as stored, without unit conversion.
      std::snprintf(text, sizeof text, "%7.3f", j < 10 ? DisplayValue(j, row.values[j]) : row.values[j]);
      SetCell(ValueId(q, j), text);
    }
  }
  // These totals cover every row that passed the filters, not just the columns in view.
  for (int j = 0; j < 10; ++j) {
    std::snprintf(text, sizeof text, "%7.3f", m_totals[j]);
    SetCell(ValueId(8, j), text);
  }
}

void CPieceInfoDlg::OnHScroll(UINT code, UINT pos, CScrollBar*) {
  int first = m_firstColumn;
  switch (code) {
    case SB_LINELEFT: first -= 1; break;
    case SB_LINERIGHT: first += 1; break;
    case SB_PAGELEFT: first -= 5; break;
    case SB_PAGERIGHT: first += 5; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: first = static_cast<int>(pos); break;
    case SB_LEFT: first = 0; break;
    case SB_RIGHT: first = m_largestFirstColumn; break;
    default: break;
  }
  // The inner max keeps the upper bound from falling below 0, since clamp needs ordered bounds. A
  // page left from column 3 gives -2 and ends at 0.
  first = std::clamp(first, 0, std::max(m_largestFirstColumn, 0));
  if (first != m_firstColumn) {
    m_firstColumn = first;
    ShowColumns();
  }
  ::SendMessage(::GetDlgItem(m_hWnd, kScroll), SBM_SETPOS, static_cast<WPARAM>(m_firstColumn), TRUE);
}

// Ids that are not table cells, such as the filter combo boxes, are read from the control itself.
CString CPieceInfoDlg::CellText(int id) const {
  const auto cell = m_cellById.find(id);
  if (cell != m_cellById.end()) return cell->second->m_text;
  CString text;
  GetDlgItemText(id, text);
  return text;
}

// An id without a cell is ignored.
void CPieceInfoDlg::SetCell(int id, const char* text) {
  const auto cell = m_cellById.find(id);
  if (cell != m_cellById.end()) cell->second->SetText(text);
}

// Changes one filter and leaves the other two as they are, so choices combine.
void CPieceInfoDlg::OnFilterChange(UINT id) {
  const int q = static_cast<int>(id) - kNameFilter;
  const int k = static_cast<int>(::SendMessage(::GetDlgItem(m_hWnd, static_cast<int>(id)), CB_GETCURSEL, 0, 0));
  const std::string text = k > 0 ? CellText(static_cast<int>(id)).GetString() : "";
  if (q == 0) m_filter.name = text;
  // Entry k stands for m_sizeIds[k - 1], since entry 0 means all: choosing entry 2 takes
  // m_sizeIds[1]. This needs the list to keep the order in which CollectRows added the names.
  if (q == 1) m_filter.pieceId = k > 0 && static_cast<size_t>(k) <= m_sizeIds.size() ? m_sizeIds[static_cast<size_t>(k - 1)] : 0;
  if (q == 2) {
    char buffer[256] = {};
    if (k > 0) ::SendMessage(::GetDlgItem(m_hWnd, static_cast<int>(id)), CB_GETLBTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(buffer));
    m_filter.material = buffer;
  }
  // The hidden cell keeps the chosen text, which PrintColumn puts at the head of the totals
  // column.
  SetCell(TextId(8, q), (k > 0 ? CellText(static_cast<int>(id)) : AfxLoadText(kTextAll)).GetString());
  ShowColumns();
}

void CPieceInfoDlg::OnCancel() {
  // Both go together, as m_shown points into m_rows.
  m_rows.clear();
  m_shown.clear();
  CDialog::OnCancel();
}

// ---- printing

void CPieceInfoDlg::OnPrint() {
  CPrintDialog chooser(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                       this);
  if (chooser.DoModal() != IDOK || chooser.GetPrinterDC() == nullptr) return;
  CDC* dc = CDC::FromHandle(chooser.GetPrinterDC());
  if (dc == nullptr) return;
  if (dc->StartDoc("Relk") <= 0) {
    DeleteDC(chooser.GetPrinterDC());
    return;
  }
  // A page that fails abandons the whole job instead of ending it as a finished document.
  if (PrintPages(*dc)) dc->EndDoc();
  else dc->AbortDoc();
  // The device context handed out by the print dialog has to be deleted by its caller; the CDC
  // from FromHandle does not own it.
  DeleteDC(dc->GetSafeHdc());
}

bool CPieceInfoDlg::PrintPages(CDC& dc) {
  // Printed on white, with the labels of the screen left out; both given back after.
  const uint32_t back = g_elementFilter.GetBackColor();
  const int16_t word = g_sysAttr.m_words[752];
  g_elementFilter.SetBackColor(0xFFFFFF);
  g_sysAttr.m_words[752] = 0;
  // PrintAllPages can return early from several places; calling it from here brings each of them
  // back through the lines that restore the settings.
  const bool printed = PrintAllPages(dc);
  g_elementFilter.SetBackColor(back);
  g_sysAttr.m_words[752] = word;
  return printed;
}

bool CPieceInfoDlg::PrintAllPages(CDC& dc) {
  const int width = dc.GetDeviceCaps(HORZRES), height = dc.GetDeviceCaps(VERTRES);
  // The page is a grid of 10 columns and 18 units. A page of 2480 by 3508 dots gives columns of
  // 248 and units of 194, the remainder staying blank at the edge.
  const int column = width / 10, unit = height / 18;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(0);
  // Texts as high as a third of a row, whatever the printer's resolution.
  LOGFONT lf{};
  m_font.GetLogFont(&lf);
  // A negative height asks for the character height without internal leading. The minimum of 1
  // avoids 0, which would select a default size.
  lf.lfHeight = -std::max(unit / 3, 1);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* oldFont = dc.SelectObject(&font);
  // Puts the old font back on every return. Being declared after font, it is destroyed first, so
  // the font is no longer selected when it is deleted.
  struct Restore {
    CDC& dc;
    CFont* font;
    ~Restore() { dc.SelectObject(font); }
  } restore{dc, oldFont};
  const COLORREF line = GetSysColor(COLOR_BTNTEXT);
  const auto frame = [&](int columns) {
    CPen pen(PS_SOLID, 3, line);
    CPen* old = dc.SelectObject(&pen);
    const int w = (column * columns) / 10 * 10, h = (unit * 18) / 18 * 18;
    const POINT p[5] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
    dc.Polyline(p, 5);
    dc.SelectObject(old);
  };
  const size_t n = m_shown.size();
  // Runs one step past the last row, and that step prints the totals. With 9 rows the first page
  // is full and the totals stand alone beside new row heads on a second page; with none, a single
  // page holds heads and totals.
  for (size_t i = 0; i <= n; ++i) {
    const int slot = static_cast<int>(i % 9);
    if (slot == 0) {
      if (i > 0) {
        frame(10);
        if (dc.EndPage() <= 0) return false;
      }
      if (dc.StartPage() <= 0) return false;
      PrintColumn(dc, 0, column, unit, nullptr, true);
    }
    const int x = column * (slot + 1);
    PrintColumn(dc, x, column, unit, i < n ? m_shown[i] : nullptr, false);
    if (i == n) {
      // The row heads plus slots 0 to slot, so a partly filled last page is framed only as far as
      // it is used.
      frame(slot + 2);
      if (dc.EndPage() <= 0) return false;
    }
  }
  return true;
}

// One printed column: the row heads, a piece (row) or the totals (no row).
void CPieceInfoDlg::PrintColumn(CDC& dc, int x, int width, int unit, const CPieceInfoRow* row, bool header) {
  const COLORREF line = GetSysColor(COLOR_BTNTEXT);
  int y = 0;
  // Draws a cell the given number of units high and moves y below it, so the calls must come in
  // row order. Each kind of column has to use up 18 units in total, or its rows no longer line up
  // with the others.
  const auto cell = [&](int rows, const CString& text) {
    CRect r(x, y, x + width, y + rows * unit);
    dc.Draw3dRect(&r, line, line);
    dc.DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    y += rows * unit;
    return r;
  };
  char text[32];
  const auto number = [&](float v) {
    std::snprintf(text, sizeof text, "%7.3f", v);
    return CString(text);
  };
  if (header) {
    for (int k = 0; k < 11; ++k)
      cell(k == 0 ? 3 : (k >= 4 && k <= 8 ? 2 : 1), kRowHeaders[k] != 0 ? AfxLoadText(kRowHeaders[k]) : CString());
    return;
  }
  if (row == nullptr) {
    cell(3, AfxLoadText(kTextTotal));
    for (int q = 0; q < 3; ++q) cell(1, CellText(TextId(8, q)));
    // Already converted by FilterRows, so printed as they are.
    for (int k = 0; k < 10; ++k) cell(1, number(m_totals[k]));
    // Two empty cells in place of the values that have no total, which bring the column to its 18
    // units.
    cell(1, "");
    cell(1, "");
    return;
  }
  const CPatternModel* model = ControllerOr(m_controller).GetModel();
  // If the piece is not found, the picture and both names stay empty while the material and the
  // measures kept in the row are still printed.
  const CLayerPiece* piece = model != nullptr ? model->FindLayerPiece(row->pieceId, row->layer) : nullptr;
  const CRect picture = cell(3, "");
  uint8_t block[CLayerPiece::kPieceInfoSize] = {};
  if (piece != nullptr) {
    piece->GetPieceInfo(block);
    CShapeGroup group;
    piece->ToShapeGroup(group);
    const CBoundBox box = piece->GetBox();
    CDevicePainter painter;
    painter.AttachDC(&dc);
    const DeviceRect device{picture.left + 50, picture.top + 50, picture.right - 50, picture.bottom - 50};
    const WorldRect world{box.xmin, box.ymin, box.xmax, box.ymax};
    painter.SetMapping(0, &device, &world);
    // Drawn from the last shape to the first, so the first one ends up on top. A shape that cannot
    // be copied is skipped.
    for (int k = group.GetShapeCount() - 1; k >= 0; --k) {
      CShape shape;
      if (group.GetShapeCopy(k, shape) == 0) painter.DrawShape(&shape, 1, nullptr);
    }
    painter.AttachDC(nullptr);
  }
  cell(1, BlockText(block, PieceRec::kPieceName, PieceRec::kNameRoom).c_str());
  cell(1, BlockText(block, PieceRec::kSizeName, PieceRec::kNameRoom).c_str());
  cell(1, row->material.c_str());
  for (int k = 0; k < 10; ++k) cell(1, number(DisplayValue(k, row->values[k])));
  cell(1, number(row->values[10]));
  cell(1, number(row->values[11]));
}
