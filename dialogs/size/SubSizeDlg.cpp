// The sub-size dialog; see SubSizeDlg.h.
#include "dialogs/size/SubSizeDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "dialogs/size/GridScroll.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"

// Two dialogs turn a count of sub sizes, their names and a master number into one name and one
// flag per pair of main size and sub size. The first edits the short names in ten fields that
// slide over m_names; its OK joins them with m_mainNames and hands the result to the second as a
// grid of at most 10 by 10 cells. Both windows hold text only in their controls, so it must be
// stored before the scroll offset changes. Once the grid is accepted, the first dialog's m_names
// holds the joined names and no longer the short ones.
IMPLEMENT_DYNAMIC(CSubSizeDlg, CDialog)

BEGIN_MESSAGE_MAP(CSubSizeDlg, CDialog)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSubSizeDlg::CSubSizeDlg(CWnd* parent) : CDialog(IDD, parent) {}

namespace {
void SetNumber(CWnd* dlg, int id, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  dlg->SetDlgItemText(id, text);
}
// Empty or non-numeric text reads as 0, which OnOK turns into no sub sizes or master 1.
int ReadNumber(CWnd* dlg, int id) {
  CString text;
  dlg->GetDlgItemText(id, text);
  return std::atoi(text.GetString());
}
}  // namespace

BOOL CSubSizeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, 13);
  // Scrolling overwrites m_count with the typed number, so the count at opening is kept apart;
  // OnOK needs it to decide whether removal can be cancelled.
  m_inputCount = m_count;
  SetNumber(this, kCount, m_count);
  SetNumber(this, kMaster, m_master);
  ::SendMessage(::GetDlgItem(m_hWnd, kBar), SBM_SETRANGE, 0, 0);
  m_first = 0;
  ShowNames();
  return TRUE;
}

void CSubSizeDlg::ShowNames() {
  for (int k = 0; k < 10; ++k) {
    SetNumber(this, kNumberEdits[k], m_first + k + 1);
    // Fields past the end of the list show empty text but still get a number: with m_first 4 they
    // are numbered 5 to 14.
    const size_t at = static_cast<size_t>(m_first + k);
    SetDlgItemText(kNameEdits[k], at < m_names.size() ? m_names[at].c_str() : "");
  }
}

void CSubSizeDlg::StoreNames() {
  // The list must reach m_first + 10 because all ten fields are written back, even those beyond
  // the count. It only grows, so names survive a count that is lowered and raised again.
  const size_t need = static_cast<size_t>(std::max({m_count, 10, m_first + 10}));
  if (m_names.size() < need) m_names.resize(need);
  for (int k = 0; k < 10; ++k) {
    CString text;
    GetDlgItemText(kNameEdits[k], text);
    m_names[static_cast<size_t>(m_first + k)] = text.GetString();
  }
}

void CSubSizeDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  // The count may have been retyped since the last scroll, so the range is taken from the field:
  // 14 sub sizes give a largest offset of 4.
  m_count = ReadNumber(this, kCount);
  const int largest = std::max(m_count - 10, 0);
  const HWND scroll = ::GetDlgItem(m_hWnd, kBar);
  ::SendMessage(scroll, SBM_SETRANGE, 0, largest);
  // Must run while m_first still matches the fields, or the texts would land at the wrong indexes.
  StoreNames();
  const int p = ScrolledPosition(code, pos, m_first, largest, 5, nullptr);
  if (p != m_first) {
    m_first = p;
    ShowNames();
  }
  ::SendMessage(scroll, SBM_SETPOS, static_cast<WPARAM>(m_first), TRUE);
}

void CSubSizeDlg::OnOK() {
  int count = ReadNumber(this, kCount);
  // A single sub size counts as none, so 1, 0 and negative input all take the removal branch
  // below.
  if (count <= 1) count = 0;
  int master = ReadNumber(this, kMaster);
  if (master < 1 || master > count) master = 1;
  if (count == 0) {
    // Removing the sub sizes of a table is asked, not only told: Cancel keeps them.
    const UINT buttons = m_inputCount > 0 ? MB_OKCANCEL : MB_OK;
    if (AfxMessageBox(AfxLoadText(20995).GetString(), buttons) != IDOK) return;
    m_count = 0;
    m_master = master;
    EndDialog(IDOK);
    return;
  }
  m_count = count;
  StoreNames();
  m_master = master;
  // Names run main size by main size, the order in which the grid indexes them. The master keeps
  // the plain main name when its own is empty: mains M and L, names a, empty, c and master 2 give
  // M_a, M, M_c, L_a, L, L_c.
  std::vector<std::string> names;
  for (const std::string& main : m_mainNames) {
    for (int j = 0; j < count; ++j) {
      const std::string& own = static_cast<size_t>(j) < m_names.size() ? m_names[static_cast<size_t>(j)] : std::string();
      names.push_back(j + 1 == master && own.empty() ? main : main + "_" + own);
    }
  }
  // The names dialog edits the names and unticks pairs; Cancel there stays here.
  CSubSizeNamesDlg grid(static_cast<int>(m_mainNames.size()), count, this);
  grid.m_names = names;
  // Every pair starts ticked.
  grid.m_flags.assign(names.size(), 1);
  if (grid.DoModal() != IDOK) return;
  m_names.swap(grid.m_names);
  m_flags.swap(grid.m_flags);
  EndDialog(IDOK);
}

// ---- the names dialog

IMPLEMENT_DYNAMIC(CSubSizeNamesDlg, CDialog)

BEGIN_MESSAGE_MAP(CSubSizeNamesDlg, CDialog)
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_MESSAGE(WM_CELL_MOVE, OnCellMove)
  ON_MESSAGE(WM_CELL_ENTER, OnCellEnter)
END_MESSAGE_MAP()

CSubSizeNamesDlg::CSubSizeNamesDlg(int columns, int rows, CWnd* parent)
    : CDialog(IDD, parent),
      m_columns(columns),
      m_rows(rows),
      m_visibleColumns(std::min(columns, 10)),
      m_visibleRows(std::min(rows, 10)) {}

BOOL CSubSizeNamesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = 0; i < m_visibleColumns; ++i)
    for (int j = 0; j < m_visibleRows; ++j) {
      // The controls are held by pointer, so their addresses stay fixed while the list grows; the
      // created windows are tied to those objects.
      CButton* box = m_boxes.emplace_back(std::make_unique<CButton>()).get();
      box->Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                  CRect(82 * i + 2, 20 * j + 2, 82 * i + 22, 20 * j + 22), this, static_cast<UINT>(BoxId(i, j)));
      // The name fields post their arrow keys and Enter to the dialog.
      CEdit* edit = m_edits.emplace_back(std::make_unique<CArrowKeyEdit>()).get();
      edit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                   CRect(82 * i + 22, 20 * j + 2, 82 * i + 84, 20 * j + 22), this, static_cast<UINT>(EditId(i, j)));
    }
  m_maxH = std::max(m_columns - 10, 0);
  m_maxV = std::max(m_rows - 10, 0);
  CRect grid(2, 2, 82 * m_visibleColumns + 2, 20 * m_visibleRows + 2);
  CScrollBar* bars[2] = {&m_hbar, &m_vbar};
  bars[0]->Create(WS_CHILD | SBS_HORZ, CRect(2, grid.bottom, grid.right, grid.bottom + 16), this, kHorzBar);
  bars[1]->Create(WS_CHILD | SBS_VERT, CRect(grid.right, 2, grid.right + 16, grid.bottom), this, kVertBar);
  bars[0]->SetScrollRange(0, m_maxH);
  bars[1]->SetScrollRange(0, m_maxV);
  bars[0]->ShowWindow(m_maxH >= 1 ? SW_SHOW : SW_HIDE);
  bars[1]->ShowWindow(m_maxV >= 1 ? SW_SHOW : SW_HIDE);
  // The grid is widened only after the bars are placed against the cells; the window size and the
  // buttons then leave room for the bars that show.
  if (m_maxH >= 1) grid.bottom += 16;
  if (m_maxV >= 1) grid.right += 16;
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // Window size less client size is the frame and caption, added so that the client area fits the
  // grid and the button row.
  MoveWindow(0, 0, grid.right + 4 + window.Width() - client.Width(), grid.bottom + 32 + window.Height() - client.Height());
  if (CWnd* ok = GetDlgItem(IDOK)) ok->MoveWindow(grid.right - 144, grid.bottom + 4, 60, 24);
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->MoveWindow(grid.right - 62, grid.bottom + 4, 60, 24);
  SetDialogFont(this, m_font, 12);
  RefreshGrid();
  CenterWindow();
  return TRUE;
}

void CSubSizeNamesDlg::RefreshGrid() {
  for (int i = 0; i < m_visibleColumns; ++i)
    for (int j = 0; j < m_visibleRows; ++j) {
      // One main size fills m_rows consecutive entries. With 12 rows, m_h 1 and m_v 2, cell i 0, j
      // 3 is entry 12 + 5 = 17.
      const size_t at = static_cast<size_t>((i + m_h) * m_rows + j + m_v);
      CheckDlgButton(BoxId(i, j), at < m_flags.size() && m_flags[at] == 1 ? BST_CHECKED : BST_UNCHECKED);
      SetDlgItemText(EditId(i, j), at < m_names.size() ? m_names[at].c_str() : "");
    }
}

void CSubSizeNamesDlg::StoreGrid() {
  for (int i = 0; i < m_visibleColumns; ++i)
    for (int j = 0; j < m_visibleRows; ++j) {
      const size_t at = static_cast<size_t>((i + m_h) * m_rows + j + m_v);
      if (at >= m_names.size() || at >= m_flags.size()) continue;
      m_flags[at] = IsDlgButtonChecked(BoxId(i, j)) == BST_CHECKED ? 1 : 0;
      CString text;
      GetDlgItemText(EditId(i, j), text);
      m_names[at] = text.GetString();
    }
}

void CSubSizeNamesDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  // Edits are saved under the old offset before m_h moves.
  StoreGrid();
  const int h = ScrolledPosition(code, pos, m_h, m_maxH, 5, nullptr);
  if (h != m_h) {
    m_h = h;
    RefreshGrid();
  }
  ::SendMessage(::GetDlgItem(m_hWnd, kHorzBar), SBM_SETPOS, static_cast<WPARAM>(m_h), TRUE);
}

void CSubSizeNamesDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  StoreGrid();
  const int v = ScrolledPosition(code, pos, m_v, m_maxV, 5, nullptr);
  if (v != m_v) {
    m_v = v;
    RefreshGrid();
  }
  ::SendMessage(::GetDlgItem(m_hWnd, kVertBar), SBM_SETPOS, static_cast<WPARAM>(m_v), TRUE);
}

// Moves one cell along one axis: first inside the visible cells, then by scrolling one, then by
// wrapping to the other end. With 14 entries and 10 visible, forward from index 9 at position 4
// goes to 0, 0. The result tells whether the offset changed and the cells need refilling.
bool CSubSizeNamesDlg::Step(bool back, int* index, int* position, int largest, int visible) {
  const int before = *position;
  if (back) {
    if (*index > 0) --*index;
    else if (*position > 0) --*position;
    else if (largest > 0) *position = largest, *index = visible - 1;
  } else {
    if (*index < visible - 1) ++*index;
    else if (*position < largest) ++*position;
    else *position = 0, *index = 0;
  }
  return *position != before;
}

LRESULT CSubSizeNamesDlg::OnCellMove(WPARAM direction, LPARAM id) {
  const int b = static_cast<int>(id) - kFirstEdit;
  // This also keeps the division below from a zero row count, since the product is then 0 and any
  // id is turned away.
  if (b < 0 || b >= m_visibleColumns * m_visibleRows) return 0;
  // What was typed stays when the grid scrolls.
  StoreGrid();
  // Edit ids run down the columns: with 10 visible rows, b 23 is column 2, row 3.
  int i = b / m_visibleRows, j = b % m_visibleRows;
  bool scrolled = false;
  switch (direction) {
    // Directions 1 and 3 go back and forward across the columns, 2 and 4 along the rows. Step
    // changes m_h or m_v itself, so the cells must already be stored.
    case 1: scrolled = Step(true, &i, &m_h, m_maxH, m_visibleColumns); break;
    case 3: scrolled = Step(false, &i, &m_h, m_maxH, m_visibleColumns); break;
    case 2: scrolled = Step(true, &j, &m_v, m_maxV, m_visibleRows); break;
    case 4: scrolled = Step(false, &j, &m_v, m_maxV, m_visibleRows); break;
    default: return 0;
  }
  if (scrolled) {
    RefreshGrid();
    ::SendMessage(::GetDlgItem(m_hWnd, kHorzBar), SBM_SETPOS, static_cast<WPARAM>(m_h), TRUE);
    ::SendMessage(::GetDlgItem(m_hWnd, kVertBar), SBM_SETPOS, static_cast<WPARAM>(m_v), TRUE);
  }
  if (CWnd* edit = GetDlgItem(EditId(i, j))) edit->SetFocus();
  return 0;
}

LRESULT CSubSizeNamesDlg::OnCellEnter(WPARAM, LPARAM) {
  OnOK();
  return 0;
}

void CSubSizeNamesDlg::OnOK() {
  // The caller takes m_names and m_flags after the dialog closes, so the visible cells are copied
  // into them first.
  StoreGrid();
  EndDialog(IDOK);
}
