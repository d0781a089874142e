/*
 * Lists the sizes of one style in one layer and collects, per size, a normal and a reversed number
 * of sets to add or take away. The dialog chooses style and layer and hands the size list to the
 * grid, which holds the inputs and the page and paints the current counts straight from the
 * marker. One edit control, a child of the dialog, is moved over the clicked cell; its text
 * reaches the inputs only through CommitEditor, which has to run before the page changes or the
 * results are built. The marker itself is only read here: OnOK leaves change records behind.
 */
#include "markerdialogs/SizeSetsDlg.h"

#include <cstdio>

#include "base/UnitSetting.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/StylePiece.h"
#include "marker/StylePieceList.h"
#include "markerdialogs/DialogFont.h"
#include "markerdialogs/DialogSetup.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "platform/gdi/DC.h"

namespace {

constexpr DialogText kTexts[] = {
    {CSizeSetsDlg::kStyleLabel, 962}, {CSizeSetsDlg::kLayerLabel, 822}, {CSizeSetsDlg::kPrevious, 40011},
    {CSizeSetsDlg::kNext, 40012},     {CSizeSetsDlg::kClear, 909},      {IDOK, 901},
    {IDCANCEL, 902},
};
constexpr int kCaption = 40531;
constexpr int kHeaderTexts[CSizeSetsGrid::kColumns] = {520, 40535, 40009, 40532};
constexpr int kTextNormal = 40358, kTextReversed = 40359;
constexpr int kTextStyleEntry = 962;

}  // namespace

// ---- the cell editor

LRESULT CGridCellEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      // Without this the dialog manager would take Enter as a press of the default button and
      // close the dialog instead of ending the cell.
      return CEdit::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      // The message is posted, not sent, so this handler has returned before the dialog hides the
      // editor.
      if (wParam == VK_RETURN) {
        ::PostMessage(::GetParent(m_hWnd), WM_GRIDCELL_DONE, 0, 0);
        return 0;
      }
      break;
    case WM_KILLFOCUS:
      if (IsWindowVisible()) ::PostMessage(::GetParent(m_hWnd), WM_GRIDCELL_DONE, 0, 0);
      break;
    default:
      break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

// ---- the grid

void CSizeSetsGrid::SetSource(const CMarkerFile* file, int style, int layer) {
  m_file = file;
  m_style = style;
  m_layer = layer;
}

// Starts over with zero inputs on the first page. An open cell is dropped, not committed, because
// its row would now belong to another list.
void CSizeSetsGrid::SetSizes(std::vector<int> sizes) {
  m_sizes = std::move(sizes);
  m_inputs.assign(m_sizes.size(), {0, 0});
  m_editing = false;
  SetPage(0);
}

void CSizeSetsGrid::ClearInputs() {
  for (auto& pair : m_inputs) pair = {0, 0};
  if (m_hWnd != nullptr) Invalidate();
}

void CSizeSetsGrid::SetPage(int page) {
  const int pages = GetPageCount();
  // Clamps to the existing pages: with 23 sizes there are three, so -1 becomes 0 and 5 becomes 2.
  m_page = page < 0 ? 0 : (pages > 0 && page >= pages ? pages - 1 : page);
  const int count = static_cast<int>(m_sizes.size());
  // Counts sizes, not grid rows: the last page of 23 sizes shows 23 - 2 * 10 = 3.
  m_rowsShown = count - m_page * kPageSizes;
  if (m_rowsShown > kPageSizes) m_rowsShown = kPageSizes;
  if (m_rowsShown < 0) m_rowsShown = 0;
  if (m_hWnd != nullptr) Invalidate();
}

CRect CSizeSetsGrid::CellRect(int row, int column) const {
  CRect client;
  GetClientRect(&client);
  const int h = client.Height() / kRows, w = client.Width() / kColumns;
  return CRect(column * w, row * h, (column + 1) * w, (row + 1) * h);
}

void CSizeSetsGrid::HitTest(CPoint point, int* row, int* column) const {
  CRect client;
  GetClientRect(&client);
  const int h = client.Height() / kRows, w = client.Width() / kColumns;
  *row = *column = -1;
  if (h <= 0 || w <= 0 || !client.PtInRect(point)) return;
  *row = point.y / h;
  *column = point.x / w;
  // The cell height is rounded down, so a strip can remain below the last row: a client 430 high
  // has cells of 20, and y = 425 would give row 21. The same holds for the columns.
  if (*row >= kRows) *row = -1;
  if (*column >= kColumns) *column = -1;
}

// The result counts single inputs, two per size: half of it is the size's place in the list, the
// remainder the kind. Row 4 of the first page gives 3, the reversed input of the second size; row
// 1 of the second page gives 20, the normal input of the eleventh.
int CSizeSetsGrid::InputIndex(int row) const {
  const int index = row + 2 * kPageSizes * m_page - 1;
  return row >= 1 && index < 2 * static_cast<int>(m_sizes.size()) ? index : -1;
}

void CSizeSetsGrid::OpenEditor(CGridCellEdit& edit, int row) {
  m_editRow = row;
  m_editing = true;
  CRect cell = CellRect(row, 3);
  // The editor is the dialog's child, not the grid's, so the cell has to be converted to the
  // dialog's coordinates by way of the screen.
  ClientToScreen(&cell);
  GetParent()->ScreenToClient(&cell);
  edit.MoveWindow(&cell);
  const int index = InputIndex(row);
  char text[16] = "";
  if (index >= 0) std::snprintf(text, sizeof text, "%d", int(m_inputs[size_t(index / 2)][size_t(index % 2)]));
  edit.SetWindowText(text);
  edit.ShowWindow(SW_SHOW);
  edit.SetFocus();
  edit.SetSel(0, -1);
}

void CSizeSetsGrid::CommitEditor(CGridCellEdit& edit) {
  if (!m_editing) return;
  // Cleared before the editor is hidden: hiding takes the focus away and can post another done
  // message, which then ends at the test above.
  m_editing = false;
  CString text;
  edit.GetWindowText(text);
  // Worked out from the current page, so the page must still be the one on which the cell was
  // opened. Text typed in a row beyond the listed sizes is dropped.
  const int index = InputIndex(m_editRow);
  if (index >= 0) m_inputs[size_t(index / 2)][size_t(index % 2)] = CUnitSetting::ParseInteger(text.IsEmpty() ? "0" : text.GetString());
  edit.ShowWindow(SW_HIDE);
  Invalidate();
}

void CSizeSetsGrid::Paint() {
  CPaintDC dc(this);
  // Created at the first paint and kept for later ones; if that fails, the text is drawn in the
  // font the device context already has.
  if (m_font.GetSafeHandle() == nullptr) CreateDialogFont(m_font, 12);
  CFont* old = m_font.GetSafeHandle() != nullptr ? dc.SelectObject(&m_font) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  auto cell = [&](CRect r, const CString& text) {
    dc.Draw3dRect(&r, shadow, light);
    dc.DrawText(text, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  };
  auto number = [](int n) {
    char text[24];
    std::snprintf(text, sizeof text, "   %d", n);
    return CString(text);
  };
  for (int c = 0; c < kColumns; ++c) cell(CellRect(0, c), "   " + MarkerText(kHeaderTexts[c]));
  const CMarkerStyle* style = m_file != nullptr ? m_file->GetStyle(m_style) : nullptr;
  // All ten slots are drawn, those past the end of the list as blank cells, so the grid keeps its
  // shape on a short page.
  for (int slot = 0; slot < kPageSizes; ++slot) {
    const int top = 1 + 2 * slot;
    CRect name = CellRect(top, 0);
    name.bottom = CellRect(top + 1, 0).bottom;
    const bool listed = slot < m_rowsShown;
    // May lie beyond the list on a short page, so it is used as an index only when the slot is
    // listed.
    const size_t at = size_t(m_page * kPageSizes + slot);
    CString sizeName;
    int32_t counts[2] = {0, 0};
    if (listed && style != nullptr) {
      // The list holds sizes from 0 and m_layer counts from 0, while the style's calls take both
      // from 1.
      style->GetSizeName(m_sizes[at] + 1, sizeName);
      style->CountSets(m_layer + 1, m_sizes[at] + 1, counts);
    }
    cell(name, listed ? "   " + sizeName : CString());
    for (int kind = 0; kind < 2; ++kind) {
      const int row = top + kind;
      cell(CellRect(row, 1), listed ? "   " + MarkerText(kind == 0 ? kTextNormal : kTextReversed) : CString());
      cell(CellRect(row, 2), listed ? number(counts[kind]) : CString());
      cell(CellRect(row, 3), listed ? number(m_inputs[at][size_t(kind)]) : CString());
    }
  }
  if (old != nullptr) dc.SelectObject(old);
}

LRESULT CSizeSetsGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_LBUTTONDOWN: {
      // A click while a cell is open commits it; else a click on an input cell opens it.
      if (m_editor == nullptr) break;
      if (m_editing) {
        CommitEditor(*m_editor);
        return 0;
      }
      int row = 0, column = 0;
      HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), &row, &column);
      if (column == 3 && row >= 1) OpenEditor(*m_editor, row);
      return 0;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- the dialog

CSizeSetsDlg::CSizeSetsDlg(CMarkerFile* file, CWnd* parent)
    : CDialog(IDD, parent), m_file(file != nullptr ? file : GetMarkerFile()) {}

// A size is listed when it has normal or reversed sets in the layer, its pieces have a nonzero
// total quantity there, and its name can be read and is not empty. The cheap count comes first, so
// pieces are gathered only for sizes that have sets.
std::vector<int> CSizeSetsDlg::ListSizes(const CMarkerFile& file, int styleIndex, int layer) {
  std::vector<int> sizes;
  const CMarkerStyle* style = file.GetStyle(styleIndex);
  if (style == nullptr) return sizes;
  for (int size = 1; size <= style->GetSizeCount(); ++size) {
    int32_t counts[2] = {0, 0};
    style->CountSets(layer + 1, size, counts);
    if (counts[0] <= 0 && counts[1] <= 0) continue;
    CStylePieceList pieces;
    style->SelectPieces(CStylePiece::kBySize, size, pieces, 0, 1);
    // Summed in 64 bits, since many 32-bit quantities could overflow a 32-bit total.
    int64_t total = 0;
    for (int i = 0; i < pieces.GetCount(); ++i) {
      int32_t second = 0, first = 0;
      if (const CStylePiece* p = pieces.GetAt(i)) p->GetLayerQuantity(layer + 1, &second, &first);
      total += int64_t(second) + first;
    }
    CString name;
    if (total == 0 || style->GetSizeName(size, name) != 0 || name.IsEmpty()) continue;
    sizes.push_back(size - 1);
  }
  return sizes;
}

BOOL CSizeSetsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The four controls must be attached before the lines below use them: the editor is hidden, the
  // grid is given its source and the lists are filled through these objects.
  m_grid.SubclassDlgItem(kGrid, this);
  m_edit.SubclassDlgItem(kCellEdit, this);
  m_styleList.SubclassDlgItem(kStyleList, this);
  m_layerList.SubclassDlgItem(kLayerList, this);
  SetUpMarkerDialog(this, m_font, kFontHeight, kCaption, kTexts);
  m_edit.ShowWindow(SW_HIDE);
  m_grid.SetEditor(&m_edit);
  const CString entry = MarkerText(kTextStyleEntry);
  for (int i = 0; i < m_file->GetStyleCount(); ++i) {
    char text[160];
    std::snprintf(text, sizeof text, "%s%d", entry.GetString(), i + 1);
    m_styleList.AddString(text);
  }
  const int current = m_file->GetCurrentStyleIndex();
  // A current style outside the list falls back to the first one.
  m_style = current >= 0 && current < m_file->GetStyleCount() ? current : 0;
  m_styleList.SetCurSel(m_style);
  // The entries follow the order of the used layers, so a list position is a used-layer index and
  // not a layer number; OnCommand translates it back.
  for (int i = 0; m_file->GetUsedLayer(i) != nullptr; ++i) {
    CString name;
    m_file->GetUsedLayer(i)->GetName(name);
    m_layerList.AddString(name.GetString());
  }
  m_layerList.SetCurSel(m_file->FindUsedLayerIndex(m_file->GetCurrentLayerNumber()));
  m_layer = m_file->GetCurrentLayerNumber() - 1;
  RebuildSizes();
  CenterWindow();
  return TRUE;
}

// Runs at the start and after each change of style or layer. Inputs typed for the previous choice
// are lost, so the results of OnOK concern a single style and layer.
void CSizeSetsDlg::RebuildSizes() {
  m_grid.SetSource(m_file, m_style, m_layer);
  m_grid.SetSizes(ListSizes(*m_file, m_style, m_layer));
  m_edit.ShowWindow(SW_HIDE);
  UpdatePageButtons();
}

void CSizeSetsDlg::UpdatePageButtons() {
  const int pages = m_grid.GetPageCount();
  // With fewer than two pages both buttons stay disabled.
  GetDlgItem(kPrevious)->EnableWindow(pages >= 2 && m_grid.GetPage() > 0);
  GetDlgItem(kNext)->EnableWindow(pages >= 2 && m_grid.GetPage() < pages - 1);
}

BOOL CSizeSetsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == CBN_SELCHANGE && (id == kStyleList || id == kLayerList)) {
    if (id == kStyleList) {
      m_style = m_styleList.GetCurSel() < 0 ? 0 : m_styleList.GetCurSel();
    } else {
      m_layer = m_file->GetUsedLayerNumber(m_layerList.GetCurSel()) - 1;
    }
    RebuildSizes();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kPrevious:
      case kNext:
        // Must precede SetPage: the open row is turned into an input index with the current page,
        // and after the change the number would land on another size.
        m_grid.CommitEditor(m_edit);
        m_grid.SetPage(m_grid.GetPage() + (id == kNext ? 1 : -1));
        UpdatePageButtons();
        return TRUE;
      case kClear:
        m_grid.ClearInputs();
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT CSizeSetsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Comes from the editor, on Enter or on loss of focus; a repeated one does nothing once the cell
  // is closed.
  if (message == WM_GRIDCELL_DONE) {
    m_grid.CommitEditor(m_edit);
    return 0;
  }
  if (message == WM_LBUTTONDOWN && m_grid.m_hWnd != nullptr) {
    // A click on the grid goes to it; one beside it closes an open cell.
    CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    CRect grid;
    m_grid.GetWindowRect(&grid);
    ScreenToClient(&grid);
    if (grid.PtInRect(point)) {
      // The position arrives relative to the dialog; taking off the grid's corner makes it
      // relative to the grid, as its hit test expects.
      point.Offset(-grid.left, -grid.top);
      m_grid.SendMessage(WM_LBUTTONDOWN, wParam, MAKELPARAM(point.x, point.y));
      return 0;
    }
    m_grid.CommitEditor(m_edit);
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CSizeSetsDlg::OnOK() {
  // A cell may still be open, and its text would otherwise be missing from the inputs read below.
  m_grid.CommitEditor(m_edit);
  m_changes.clear();
  // These count change records, not sets: an input of 5 is one addition.
  m_additions = m_removals = 0;
  const std::vector<int>& sizes = m_grid.GetSizes();
  const CMarkerStyle* style = m_file->GetStyle(m_style);
  for (size_t i = 0; i < sizes.size() && style != nullptr; ++i) {
    int32_t counts[2] = {0, 0};
    style->CountSets(m_layer + 1, sizes[i] + 1, counts);
    if (counts[0] <= 0 && counts[1] <= 0) continue;
    for (int kind = 0; kind < 2; ++kind) {
      // Zero makes no record. A removal is kept only if the layer has that many sets of the kind:
      // with 3 present, -3 is recorded and -4 is dropped. The negation is done in 64 bits because
      // the lowest 32-bit value has no positive counterpart.
      const int32_t f = m_grid.GetInputs()[i][size_t(kind)];
      if (f > 0) {
        m_changes.push_back({m_style, m_layer, sizes[i], kind, f});
        ++m_additions;
      } else if (f < 0 && counts[kind] >= -int64_t(f)) {
        m_changes.push_back({m_style, m_layer, sizes[i], kind, f});
        ++m_removals;
      }
    }
  }
  EndDialog(IDOK);
}
