// The measure-name library panel; see SizeNameLibDlg.h.
#include "dialogs/size/SizeNameLibDlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "dialogs/size/GridScroll.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/gdi/DC.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Message.h"

namespace {
constexpr int kColumnX[4] = {5, 35, 110, 145};  // number, name, code, end
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kSelected = RGB(0x00, 0x70, 0xB4);
const char* const kFilter = "Name File(*.nam)|*.nam||";

// Row 0 is the header at y 6; data row 1 starts at 26 and row 10 at 206, ending at 226.
int RowTop(int r) { return 6 + 20 * r; }

// Only leading blanks go, trailing ones stay. A text of blanks alone gives an empty string, which
// StoreRows takes as no name.
std::string Trimmed(const std::string& s) {
  // The cast in the loop keeps std::isspace defined for bytes above 127, which a plain char may
  // hold as negative numbers.
  size_t at = 0;
  while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
  return s.substr(at);
}
}  // namespace

IMPLEMENT_DYNAMIC(CSizeNameLibDlg, CDialog)

BEGIN_MESSAGE_MAP(CSizeNameLibDlg, CDialog)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_VSCROLL()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_BN_CLICKED(1003, OnOpen)
  ON_BN_CLICKED(1004, OnTakeNames)
  ON_BN_CLICKED(1002, OnSelectAll)
  ON_BN_CLICKED(1001, OnInsertSelected)
  ON_BN_CLICKED(1099, OnTexts)
  ON_MESSAGE(WM_USER + 97, OnCellKey)
END_MESSAGE_MAP()

namespace {
SizeNameTextPicker g_textPicker = nullptr;
}  // namespace

void SetSizeNameTextPicker(SizeNameTextPicker picker) { g_textPicker = picker; }

void CSizeNameLibDlg::OnTexts() {
  // The editor's enabled state is the sign that a cell is being edited: BeginEdit sets it and
  // EndEdit clears it.
  if (g_textPicker == nullptr || !m_edit.IsWindowEnabled()) return;
  // The edit stays open here, so the picked text reaches the list only at the next EndEdit and
  // StoreRows.
  g_textPicker(this, &m_edit);
  m_edit.SetFocus();
}

std::string CSizeNameLibDlg::LibraryPath() {
  char path[256] = {};
  BuildFilePath("$$sizenamelib", g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

bool CSizeNameLibDlg::CreatePanel(CWnd* parent) {
  if (!CDialog::Create(IDD, parent)) return false;
  SetDialogFont(this, m_font, 12);
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  MoveWindow(0, 0, 232, 260);
  CenterWindow();
  SetWindowText(AfxLoadText(942).GetString());
  if (CWnd* bar = GetDlgItem(kBar)) bar->MoveWindow(145, 5, 14, 220);
  const int buttons[7][2] = {{kOpen, 5}, {IDOK, 30}, {kTakeNames, 55}, {kTexts, 80}, {kSelectAll, 155}, {kInsert, 180},
                             {IDCANCEL, 205}};
  for (const auto& b : buttons)
    if (CWnd* w = GetDlgItem(b[0])) w->MoveWindow(166, b[1], 52, 20);
  // The button's state is set here, so a picker handed in after the panel was made does not enable
  // it.
  if (CWnd* texts = GetDlgItem(kTexts)) texts->EnableWindow(g_textPicker != nullptr);
  m_edit.Create(WS_CHILD | ES_AUTOHSCROLL | WS_BORDER, CRect(0, 0, 0, 0), this, kEditor);
  m_edit.SetFont(&m_font);
  // Left enabled, the editor would make EndEdit finish an edit that was not begun, with row and
  // column still -1.
  m_edit.EnableWindow(FALSE);
  // Row 0 holds the headings. RefreshRows fills rows 1 to 10, so setting them once is enough.
  for (int c = 0; c < 3; ++c) m_cells[0][c] = AfxLoadText(c == 0 ? 923 : c == 1 ? 934 : 506).GetString();
  const std::string path = LibraryPath();
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    LoadFile(path.c_str());
  }
  m_top = 0;
  RefreshRows();
  return true;
}

int CSizeNameLibDlg::LoadFile(const char* path) {
  std::vector<CSizeNameEntry> read;
  if (ReadSizeNameFile(path, read) != 0) return 1;
  if (read.size() < kRows) read.resize(kRows);
  m_entries.swap(read);
  // Selection and anchor are positions in the old list and would point at unrelated entries of the
  // new one.
  m_selection.clear();
  m_anchor = -1;
  m_top = 0;
  RefreshRows();
  return 0;
}

int CSizeNameLibDlg::SaveFile(const char* path) const { return WriteSizeNameFile(path, m_entries); }

void CSizeNameLibDlg::SetScroll() {
  // With 23 entries and ten rows the last top is 13; with ten or fewer it is 0.
  const int maxTop = std::max(GetCount() - kRows, 0);
  m_top = std::clamp(m_top, 0, maxTop);
  // Without a window only m_top is put in range, so the list can be used before the panel is
  // created.
  if (m_hWnd == nullptr) return;
  const HWND bar = ::GetDlgItem(m_hWnd, kBar);
  ::SendMessage(bar, SBM_SETRANGE, 0, maxTop);
  ::SendMessage(bar, SBM_SETPOS, static_cast<WPARAM>(m_top), TRUE);
}

void CSizeNameLibDlg::AppendEmpty(int n) {
  m_entries.resize(m_entries.size() + static_cast<size_t>(n));
  // The view moves down by n but stops at the last full page: ten entries at top 0 plus one give
  // top 1, while three plus one stay at 0.
  m_top = std::min(m_top + n, std::max(GetCount() - kRows, 0));
  RefreshRows();
}

bool CSizeNameLibDlg::GetEntry(int index, std::string* name, std::string* second) const {
  // Positions count from 0. Out of range, both output strings are left as they were.
  if (index < 0 || index >= GetCount()) return false;
  *name = m_entries[static_cast<size_t>(index)].Name();
  *second = m_entries[static_cast<size_t>(index)].Second();
  return true;
}

void CSizeNameLibDlg::ClearSelection() {
  // m_anchor is kept, so a later shift click still extends from the last number clicked.
  m_selection.clear();
  if (m_hWnd != nullptr) Invalidate(FALSE);
}

void CSizeNameLibDlg::AddNames(const std::vector<std::string>& labels) {
  int at = 0;
  while (at < GetCount() && !m_entries[static_cast<size_t>(at)].IsEmpty()) ++at;
  for (const std::string& label : labels) {
    const size_t lf = label.find('\n');
    // A label of "Waist", line feed, "W1" splits into those two; without a line feed the whole
    // label is the name.
    const std::string name = label.substr(0, lf), second = lf == std::string::npos ? "" : label.substr(lf + 1);
    bool known = false;
    // One match, by name or by code, is enough to skip the label; empty parts do not match.
    // Entries placed earlier in this call count too, so a name given twice is added once.
    for (const CSizeNameEntry& e : m_entries)
      known = known || (!name.empty() && SameTextNoCase(e.Name(), name)) ||
              (!second.empty() && SameTextNoCase(e.Second(), second));
    if (known) continue;
    if (at >= GetCount()) AppendEmpty(1);
    m_entries[static_cast<size_t>(at)].Set(name, second, false);
    ++at;
  }
  RefreshRows();
}

// ---- the rows

void CSizeNameLibDlg::StoreRows() {
  // Rows are matched to entries through m_top, so callers store before they scroll.
  for (int r = 1; r <= kRows; ++r) {
    const int e = m_top + r - 1;
    const std::string name = Trimmed(m_cells[r][1]), second = Trimmed(m_cells[r][2]);
    if (!name.empty()) {
      if (e < GetCount()) m_entries[static_cast<size_t>(e)].Set(name, second, true);
      else {
        // A name typed below the end becomes the next entry, not the one at its row: in an empty
        // list, row 3 fills entry 0 and then shows in row 1.
        m_entries.emplace_back();
        m_entries.back().Set(name, second, true);
      }
    } else if (e < GetCount()) {
      // The entry is blanked, not erased, so later entries keep their positions and the selection
      // still fits. A code without a name is dropped with it.
      m_entries[static_cast<size_t>(e)] = CSizeNameEntry();
    }
  }
  RefreshRows();
}

void CSizeNameLibDlg::RefreshRows() {
  // This clamps m_top, which the rows below are read from, so it has to come first.
  SetScroll();
  for (int r = 1; r <= kRows; ++r) {
    const int e = m_top + r - 1;
    const bool has = e < GetCount();
    char number[16];
    std::snprintf(number, sizeof number, "%d", e + 1);
    m_cells[r][0] = has ? number : "";
    m_cells[r][1] = has ? m_entries[static_cast<size_t>(e)].Name() : "";
    m_cells[r][2] = has ? m_entries[static_cast<size_t>(e)].Second() : "";
  }
  if (m_hWnd != nullptr) Invalidate(FALSE);
}

void CSizeNameLibDlg::BeginEdit(int row, int column) {
  m_editRow = row;
  m_editColumn = column;
  const CRect r(kColumnX[column], RowTop(row), kColumnX[column + 1], RowTop(row) + 20);
  m_edit.MoveWindow(&r);
  m_edit.ShowWindow(SW_SHOW);
  m_edit.EnableWindow(TRUE);
  m_edit.SetWindowText(m_cells[row][column].c_str());
  m_edit.SetSel(0, -1);
  m_edit.SetFocus();
}

int CSizeNameLibDlg::EndEdit() {
  if (!m_edit.IsWindowEnabled()) return 0;
  CString typed;
  m_edit.GetWindowText(typed);
  const std::string text = typed.GetString();
  const int edited = m_top + m_editRow - 1;
  for (int e = 0; e < GetCount() && !text.empty(); ++e) {
    // The edited entry is left out, or an unchanged name would clash with itself.
    if (e == edited) continue;
    const CSizeNameEntry& entry = m_entries[static_cast<size_t>(e)];
    if (SameTextNoCase(m_editColumn == 1 ? entry.Name() : entry.Second(), text)) {
      AfxMessageBox(AfxLoadText(m_editColumn == 1 ? 20086 : 20087).GetString(), MB_OK);
      // The editor stays open with the typed text, and the calling handler gives up its own
      // action.
      return 1;
    }
  }
  m_edit.MoveWindow(0, 0, 0, 0);
  m_edit.ShowWindow(SW_HIDE);
  m_edit.EnableWindow(FALSE);
  // The text is only in the shown row now; StoreRows has to follow to bring it into m_entries.
  m_cells[m_editRow][m_editColumn] = text;
  m_editRow = m_editColumn = -1;
  return 0;
}

int CSizeNameLibDlg::RowAt(CPoint p) const {
  for (int r = 1; r <= kRows; ++r)
    if (p.y >= RowTop(r) && p.y < RowTop(r) + 20) return r;
  return 0;
}

void CSizeNameLibDlg::OnLButtonDown(UINT flags, CPoint p) {
  if (EndEdit() == 1) return;
  StoreRows();
  const int r = RowAt(p);
  if (r > 0 && p.x >= 6 && p.x <= 34) {
    const int e = m_top + r - 1;
    if (flags & MK_SHIFT) {
      m_selection.clear();
      // With anchor 4, a shift click on entry 2 selects 2 to 4. With no anchor yet (-1) the range
      // starts at 0.
      for (int i = std::min(m_anchor, e); i <= std::max(m_anchor, e); ++i)
        if (i >= 0) m_selection.insert(i);
    } else if (flags & MK_CONTROL) {
      // erase returns 0 for an entry that was not selected, so the click toggles it.
      if (!m_selection.erase(e)) m_selection.insert(e);
      m_anchor = e;
    } else {
      m_selection = {e};
      m_anchor = e;
    }
    Invalidate(FALSE);
  } else if (r > 0) {
    BeginEdit(r, p.x >= 36 && p.x <= 109 ? 1 : 2);
  }
}

void CSizeNameLibDlg::OnLButtonDblClk(UINT flags, CPoint p) {
  (void)flags;
  if (EndEdit() == 1) return;
  StoreRows();
  // m_top + r counts from 1, since 0 stands for the selection: top 3 and row 2 mean position 4,
  // posted as 5.
  if (const int r = RowAt(p); r > 0 && GetParent() != nullptr)
    GetParent()->PostMessage(kInsertNames, static_cast<WPARAM>(m_top + r), 0);
}

LRESULT CSizeNameLibDlg::OnCellKey(WPARAM key, LPARAM) {
  // Taken before EndEdit, which sets both to -1.
  int row = m_editRow, column = m_editColumn;
  if (row < 1) return 0;
  if (EndEdit() == 1) return 0;
  StoreRows();
  if (key == 1 || key == 3) {
    column = column == 1 ? 2 : 1;
  } else if (key == 2) {
    if (row > 1) --row;
    else if (m_top > 0) --m_top, RefreshRows();
  } else if (key == 4) {
    // At the tenth row the list grows by one and the view moves with it, so the row number stays.
    if (row < kRows) ++row;
    else AppendEmpty(1);
  } else {
    return 0;
  }
  BeginEdit(row, column);
  return 0;
}

void CSizeNameLibDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  if (EndEdit() == 1) return;
  StoreRows();
  int grow = 0;
  m_top = ScrolledPosition(code, pos, m_top, std::max(GetCount() - kRows, 0), 5, &grow);
  if (grow > 0) AppendEmpty(grow);  // past the end: new empty entries
  RefreshRows();
}

BOOL CSizeNameLibDlg::OnEraseBkgnd(CDC* dc) {
  (void)dc;
  return TRUE;
}

void CSizeNameLibDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, kFace);
  CFont* old = dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  for (int r = 0; r <= kRows; ++r)
    for (int c = 0; c < 3; ++c) {
      CRect cell(kColumnX[c], RowTop(r), kColumnX[c + 1], RowTop(r) + 20);
      // The selection holds list positions, not rows, and is shown on the number cell alone.
      const bool selected = r > 0 && c == 0 && m_selection.count(m_top + r - 1) != 0;
      dc.FillSolidRect(&cell, selected ? kSelected : kFace);
      dc.Draw3dRect(&cell, RGB(160, 160, 160), RGB(255, 255, 255));
      dc.SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
      const std::string& text = m_cells[r][c];
      dc.DrawText(text.c_str(), static_cast<int>(text.size()), &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  dc.SelectObject(old);
}

void CSizeNameLibDlg::OnDestroy() {
  CDialog::OnDestroy();
  // Closing the panel only hides it, so the list reaches the disk here, before it is cleared.
  SaveFile(LibraryPath().c_str());
  m_entries.clear();
}

// ---- buttons

void CSizeNameLibDlg::OnOpen() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter, this);
  dialog.m_ofn.lpstrInitialDir = g_folders.Path(CDataFolders::kSize);
  if (dialog.DoModal() != IDOK) return;
  LoadFile(dialog.GetPathName().GetString());
}

// Save as: a new file may be named (an existing one is asked about).
void CSizeNameLibDlg::OnSaveAs() {
  if (EndEdit() == 1) return;
  StoreRows();
  CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
  dialog.m_ofn.lpstrInitialDir = g_folders.Path(CDataFolders::kSize);
  if (dialog.DoModal() != IDOK) return;
  const std::string path = WithExtension(dialog.GetPathName().GetString(), ".nam");
  SaveFile(path.c_str());
}

void CSizeNameLibDlg::OnTakeNames() {
  // The editor answers by calling AddNames with its measure labels.
  if (GetParent() != nullptr) GetParent()->PostMessage(kSendNames, 0, 0);
}

void CSizeNameLibDlg::OnSelectAll() {
  m_selection.clear();
  for (int e = 0; e < GetCount(); ++e)
    if (!m_entries[static_cast<size_t>(e)].IsEmpty()) m_selection.insert(e);
  RefreshRows();
}

void CSizeNameLibDlg::OnInsertSelected() {
  if (GetParent() != nullptr) GetParent()->PostMessage(kInsertNames, 0, 0);
}

void CSizeNameLibDlg::OnClose() {
  if (EndEdit() == 1) return;
  // Stored while m_top still belongs to the rows; with m_top at 0 first, a scrolled page would
  // overwrite the first entries.
  StoreRows();
  ShowWindow(SW_HIDE);
  m_top = 0;
  m_selection.clear();
  RefreshRows();
}
