#include "platform/ui/Controls.h"
#include "platform/ui/TreeDefs.h"

#include <cstring>
#include <string>

BOOL AfxCreateControl(CWnd* ctl, const char* className, const char* text, DWORD style, const RECT& rect,
                      CWnd* parent, UINT id, DWORD exStyle) {
  InitCommonControls();
  return ctl->CreateEx(exStyle, className, text, style | WS_CHILD, rect, parent, id);
}

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {
// The text of an item through a message that fills a buffer of known length.
CString TextVia(HWND h, UINT lenMsg, UINT textMsg, int at) {
  int len = static_cast<int>(::SendMessage(h, lenMsg, static_cast<WPARAM>(at), 0));
  if (len < 0) return CString();
  std::string buf(static_cast<size_t>(len) + 1, '\0');
  ::SendMessage(h, textMsg, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(buf.data()));
  return CString(buf.c_str());
}
}  // namespace

int CListBox::GetText(int at, CString& out) const {
  out = TextVia(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, at);
  return out.GetLength();
}

int CComboBox::GetLBText(int at, CString& out) const {
  out = TextVia(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, at);
  return out.GetLength();
}

int CTabCtrl::InsertItem(int at, const char* text) {
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(text);
  return static_cast<int>(SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item)));
}

BOOL CTabCtrl::SetItemText(int at, const char* text) {
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(text);
  return static_cast<BOOL>(SendMessage(TCM_SETITEM, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item)));
}

CString CTabCtrl::GetItemText(int at) const {
  char buf[256] = {};
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = buf;
  item.cchTextMax = sizeof buf;
  ::SendMessage(m_hWnd, TCM_GETITEM, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
  return CString(buf);
}

int CListCtrl::InsertColumn(int at, const char* heading, int format, int width) {
  LVCOLUMN c{};
  c.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0);
  c.fmt = format;
  c.cx = width;
  c.pszText = const_cast<char*>(heading);
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&c)));
}

int CListCtrl::InsertItem(int at, const char* text) {
  LVITEM it{};
  it.mask = LVIF_TEXT;
  it.iItem = at;
  it.pszText = const_cast<char*>(text);
  return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)));
}

BOOL CListCtrl::SetItemText(int item, int sub, const char* text) {
  LVITEM it{};
  it.iSubItem = sub;
  it.pszText = const_cast<char*>(text);
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
}

CString CListCtrl::GetItemText(int item, int sub) const {
  char buf[1024] = {};
  LVITEM it{};
  it.iSubItem = sub;
  it.pszText = buf;
  it.cchTextMax = sizeof buf;
  ::SendMessage(m_hWnd, LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
  return CString(buf);
}

BOOL CListCtrl::SetItemData(int item, std::uintptr_t data) {
  LVITEM it{};
  it.mask = LVIF_PARAM;
  it.iItem = item;
  it.lParam = static_cast<LPARAM>(data);
  return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it)));
}

std::uintptr_t CListCtrl::GetItemData(int item) const {
  LVITEM it{};
  it.mask = LVIF_PARAM;
  it.iItem = item;
  ::SendMessage(m_hWnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
  return static_cast<std::uintptr_t>(it.lParam);
}

BOOL CListCtrl::GetItemRect(int item, LPRECT rect, UINT code) const {
  if (!rect) return FALSE;
  rect->left = static_cast<LONG>(code);
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    if (!dis || dis->CtlType != ODT_LISTVIEW) return FALSE;
    DrawItem(dis);
    if (result) *result = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, result);
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
  LVITEM it{};
  it.state = state;
  it.stateMask = mask;
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCT ins{};
  ins.hParent = parent;
  ins.hInsertAfter = after;
  ins.item.mask = TVIF_TEXT;
  ins.item.pszText = const_cast<char*>(text);
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins)));
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  char buf[1024] = {};
  TVITEM it{};
  it.mask = TVIF_TEXT;
  it.hItem = item;
  it.pszText = buf;
  it.cchTextMax = sizeof buf;
  ::SendMessage(m_hWnd, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
  return CString(buf);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, std::uintptr_t data) {
  TVITEM it{};
  it.mask = TVIF_PARAM;
  it.hItem = item;
  it.lParam = static_cast<LPARAM>(data);
  return static_cast<BOOL>(SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it)));
}

std::uintptr_t CTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEM it{};
  it.mask = TVIF_PARAM;
  it.hItem = item;
  ::SendMessage(m_hWnd, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
  return static_cast<std::uintptr_t>(it.lParam);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
  TVITEM it{};
  it.mask = TVIF_STATE;
  it.hItem = item;
  ::SendMessage(m_hWnd, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
  return it.state & mask;
}

int CTreeCtrl::GetScrollPos(int bar) const {
  return static_cast<int>(::SendMessage(m_hWnd, TVM_GETSCROLLPOS, static_cast<WPARAM>(bar), 0));
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
  return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)));
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  InitCommonControls();
  HWND owner = parent ? ::GetAncestorTopLevel(parent->m_hWnd) : nullptr;
  return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASS, "", WS_POPUP | style, 0, 0, 10, 10, owner, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, const char* text) {
  if (!tool) return FALSE;
  TOOLINFO ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = ::GetParent(tool->m_hWnd);
  ti.uId = reinterpret_cast<UINT_PTR>(tool->m_hWnd);
  ti.lpszText = const_cast<char*>(text);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* owner, const char* text, LPCRECT rect, UINT id) {
  if (!owner) return FALSE;
  TOOLINFO ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_SUBCLASS;
  ti.hwnd = owner->m_hWnd;
  ti.uId = id;
  if (rect) ti.rect = *rect;
  ti.lpszText = const_cast<char*>(text);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* tool, UINT id) {
  if (!tool) return;
  TOOLINFO ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = id ? tool->m_hWnd : ::GetParent(tool->m_hWnd);
  ti.uId = id ? id : reinterpret_cast<UINT_PTR>(tool->m_hWnd);
  ti.lpszText = const_cast<char*>(text);
  SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}
