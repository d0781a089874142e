// The editable list: hit testing of cells, where the editors open, and storing what
// they return.
#include "dialogs/library/EditableListCtrl.h"

#include <algorithm>

#include "dialogs/library/CellEditors.h"

namespace {

constexpr UINT kLvmEnsureVisible = 0x1013;
constexpr UINT kLvmScroll = 0x1014;
constexpr DWORD kHScroll = 0x100000;
constexpr DWORD kVScroll = 0x200000;

// The array is used as a set: a column is added only when the search has not found it, so it is
// held once at most and removal can stop at the first match. Switching off a column that is not
// listed changes nothing.
void SetMember(CDWordArray& list, int column, BOOL on) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    if (static_cast<int>(list[i]) == column) {
      if (!on) list.RemoveAt(i);
      return;
    }
  }
  if (on) list.Add(static_cast<DWORD>(column));
}

BOOL Has(const CDWordArray& list, int column) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    if (static_cast<int>(list[i]) == column) return TRUE;
  }
  return FALSE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CEditableListCtrl, CListCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT_A, OnBeginLabelEdit)
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT_A, OnEndLabelEdit)
END_MESSAGE_MAP()

CEditableListCtrl::~CEditableListCtrl() {
  // The editors are reached through shared accessors and are not members of the list, so they have
  // to be released by name here.
  FreeCellComboEditor();
  FreeCellTextEditor();
}

void CEditableListCtrl::SetComboColumn(int column, BOOL on) { SetMember(m_comboColumns, column, on); }
void CEditableListCtrl::SetReadOnlyColumn(int column, BOOL on) { SetMember(m_readOnlyColumns, column, on); }
BOOL CEditableListCtrl::IsComboColumn(int column) const { return Has(m_comboColumns, column); }
BOOL CEditableListCtrl::IsReadOnlyColumn(int column) const { return Has(m_readOnlyColumns, column); }

void CEditableListCtrl::SetComboHScroll(BOOL on) {
  m_comboStyle = on ? (m_comboStyle | kHScroll) : (m_comboStyle & ~kHScroll);
}
// Only the one style bit changes. From the default 0x508008C3, switching on gives 0x50A008C3 and
// switching off gives the default back. The style is read when a drop-down editor opens, so a
// change shows at the next one.
void CEditableListCtrl::SetComboVScroll(BOOL on) {
  m_comboStyle = on ? (m_comboStyle | kVScroll) : (m_comboStyle & ~kVScroll);
}

// Measured from the left edge of the row, not of the window: with widths 80, 50 and 60, column 2
// starts at 130. GetCellRect adds the row's own left edge.
int CEditableListCtrl::ColumnLeft(int column) const {
  int left = 0;
  for (int c = 0; c < column; ++c) left += GetColumnWidth(c);
  return left;
}

// The row is found first, then the column. The two outputs are written only on a hit, so a
// caller's -1 values survive a miss.
BOOL CEditableListCtrl::HitTestCell(CPoint p, int* row, int* column) const {
  if ((GetStyle() & 0x3) != LVS_REPORT) return FALSE;  // the view bits: report view only
  int hit = -1;
  CRect bounds;
  for (int i = 0; i < GetItemCount(); ++i) {
    // LVM_GETITEMRECT reads the left field on entry as the choice of rectangle, so each row gets a
    // fresh one and not the previous row's edge.
    CRect r;
    if (::SendMessage(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) && r.PtInRect(p)) {
      hit = i;
      bounds = r;
      break;
    }
  }
  if (hit < 0) return FALSE;
  // A column ends at its right edge inclusive; a width of 0 marks the end of the
  // columns (the list answers 0 past the last).
  int left = 0;
  for (int c = 0;; ++c) {
    int width = GetColumnWidth(c);
    if (width <= 0) return FALSE;
    // Columns are tried from the left, so a shared edge goes to the left one: with widths 80 and
    // 50, x = 80 is column 0 and x = 81 column 1.
    if (p.x >= left && p.x <= left + width) {
      *row = hit;
      *column = c;
      return TRUE;
    }
    left += width;
  }
}

BOOL CEditableListCtrl::GetCellRect(int column, int row, CRect* out) {
  CRect bounds;
  if (!::SendMessage(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds))) return FALSE;
  int width = GetColumnWidth(column);
  int x = bounds.left + ColumnLeft(column);
  CRect client;
  GetClientRect(&client);
  int scroll = 0;
  // A cell starting outside the client area is brought to its left edge; one merely cut off at the
  // right moves by the overhang. In a client 300 wide, a cell 80 wide at x = 260 scrolls by 40 and
  // ends up at 220 to 300.
  if (x < client.left || x > client.right) scroll = x;
  else if (x + width > client.right) scroll = x + width - client.right;
  // A list that cannot scroll sideways leaves the cell where it is.
  if (scroll != 0 && !SendMessage(kLvmScroll, static_cast<WPARAM>(scroll), 0)) scroll = 0;
  out->top = bounds.top;
  out->bottom = bounds.bottom;
  out->left = x - scroll;
  out->right = out->left + width;
  return TRUE;
}

// The rectangle is fetched before the editor begins because fetching it may scroll the list, and
// the editor has to open where the cell is afterwards.
CCellTextEditor* CEditableListCtrl::ShowTextEditor(int row, int column, const char* text) {
  CCellTextEditor* editor = GetCellTextEditor();
  m_activeEditor = editor;
  CRect r;
  GetCellRect(column, row, &r);
  editor->Begin(m_textStyle, r, this, 0, row, column, m_allowed, text);
  return editor;
}

// Returns null when the row is out of view, the column is too narrow or the cell has no rectangle,
// so callers must test the result. The active editor is not set here; it tracks text edits only.
CCellComboEditor* CEditableListCtrl::ShowComboEditor(int row, int column, const CStringArray& choices,
                                                     const char* text, int selection) {
  // The row must be in view; a list without the ensure-visible call is asked whether
  // the row's rectangle lies in its client area.
  if (!SendMessage(kLvmEnsureVisible, static_cast<WPARAM>(row), TRUE)) {
    CRect item, client;
    GetClientRect(&client);
    if (!::SendMessage(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)) ||
        item.top < client.top || item.top >= client.bottom) {
      return nullptr;
    }
  }
  if (GetColumnWidth(column) < kNarrowestComboColumn) return nullptr;
  CRect r;
  if (!GetCellRect(column, row, &r)) return nullptr;
  int shown = static_cast<int>(std::min<INT_PTR>(choices.GetSize(), kMostShownChoices));
  // The height covers the cell, the rows of choices and one more: a row 17 high with 4 choices
  // gives 17 + 17 * 5 = 102. Past 10 choices it stays at 12 rows.
  r.bottom += r.Height() * (shown + 1);
  CCellComboEditor* editor = GetCellComboEditor();
  editor->Begin(m_comboStyle, r, this, 0, row, column, choices, text, selection);
  return editor;
}

void CEditableListCtrl::OnLButtonDown(UINT flags, CPoint p) {
  int row = -1, column = -1;
  if (!HitTestCell(p, &row, &column)) return;  // swallowed: the selection stays
  m_row = row;
  m_column = column;
  // The base class handles the click first, so the focus test below sees the row's state after it.
  // Clicks with Shift or Ctrl go no further.
  CListCtrl::OnLButtonDown(flags, p);
  if (flags & (MK_SHIFT | MK_CONTROL)) return;
  CString text = GetItemText(row, column);
  if (row == -1 || !(GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) || !(GetStyle() & LVS_EDITLABELS_STYLE)) return;
  // The drop-down test comes first, so a column marked both drop-down and read-only still opens
  // the drop-down editor.
  if (IsComboColumn(column)) {
    CStringArray choices;
    if (CWnd* parent = GetParent()) {
      // SendMessage returns only when the parent has answered, so it may fill this local array. It
      // is asked afresh at each click; a parent that adds nothing leaves the list of choices
      // empty.
      parent->SendMessage(WM_EDITLIST_CHOICES, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&choices));
    }
    if (CCellComboEditor* combo = ShowComboEditor(row, column, choices, text, -1)) combo->SelectString(-1, text);
  } else if (!IsReadOnlyColumn(column)) {
    m_activeEditor = ShowTextEditor(row, column, text);
  }
}

void CEditableListCtrl::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (GetFocus() != this) SetFocus();  // ends an edit in progress
  CListCtrl::OnHScroll(code, pos, bar);
}

// The focus is taken before the rows move, as for sideways scrolling.
void CEditableListCtrl::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (GetFocus() != this) SetFocus();
  CListCtrl::OnVScroll(code, pos, bar);
}

// A nonzero result refuses the edit.
void CEditableListCtrl::OnBeginLabelEdit(NMHDR* nm, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFO*>(nm);
  *result = IsReadOnlyColumn(info->item.iSubItem) ? 1 : 0;
}

// The text is stored before the parent is told, so a parent that reads the cell in its handler
// finds the new text. A record without text stores an empty string. The active editor is cleared
// last and can still be asked for during that message.
void CEditableListCtrl::OnEndLabelEdit(NMHDR* nm, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFO*>(nm);
  SetItemText(info->item.iItem, info->item.iSubItem, info->item.pszText ? info->item.pszText : "");
  if (CWnd* parent = GetParent()) {
    parent->SendMessage(WM_EDITLIST_STORED, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(info));
  }
  *result = 0;
  m_activeEditor = nullptr;
}
