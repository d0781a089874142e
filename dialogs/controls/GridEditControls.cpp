#include "dialogs/controls/GridEditControls.h"

#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

IMPLEMENT_DYNAMIC(CCellNavEdit, CEdit)
IMPLEMENT_DYNAMIC(CArrowKeyEdit, CEdit)
IMPLEMENT_DYNAMIC(CSelectNotifyCombo, CComboBox)
IMPLEMENT_DYNAMIC(CChangeNotifyCombo, CComboBox)

namespace {

LPARAM CtrlDown() { return (static_cast<unsigned short>(::GetKeyState(VK_CONTROL)) & 0xFF00) != 0 ? 1 : 0; }

void PostToParent(const CWnd& control, UINT message, WPARAM wp, LPARAM lp) {
  if (HWND parent = ::GetParent(control.m_hWnd)) ::PostMessage(parent, message, wp, lp);
}

// Every key the grid dialogs act on reaches the edit, not the dialog's own keys.
constexpr UINT kAllKeys = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;

}  // namespace

// ---- the grid's edit

BEGIN_MESSAGE_MAP(CCellNavEdit, CEdit)
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

UINT CCellNavEdit::OnGetDlgCode() { return kAllKeys; }

void CCellNavEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  switch (key) {
    case VK_RETURN: PostToParent(*this, WM_CELL_ENTER, 0, 0); return;
    case VK_PRIOR: PostToParent(*this, WM_CELL_PAGE, 1, CtrlDown()); return;
    case VK_NEXT: PostToParent(*this, WM_CELL_PAGE, 2, CtrlDown()); return;
    // Up and Down never carry the Ctrl state.
    case VK_LEFT: PostToParent(*this, WM_CELL_MOVE, 1, CtrlDown()); return;
    case VK_UP: PostToParent(*this, WM_CELL_MOVE, 2, 0); return;
    case VK_RIGHT: PostToParent(*this, WM_CELL_MOVE, 3, CtrlDown()); return;
    case VK_DOWN: PostToParent(*this, WM_CELL_MOVE, 4, 0); return;
    default: break;
  }
  if (key >= '0' && key <= '9' && CtrlDown() != 0) PostToParent(*this, WM_CELL_DIGIT, key - '0', 0);
  CEdit::OnKeyDown(key, repeat, flags);
}

// A single-line cell never takes a line break.
void CCellNavEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (ch == '\r' || ch == '\n') return;
  CEdit::OnChar(ch, repeat, flags);
}

void CCellNavEdit::OnLButtonDown(UINT flags, CPoint p) {
  PostToParent(*this, WM_CELL_DOWN, static_cast<WPARAM>(GetDlgCtrlID()), 0);
  CEdit::OnLButtonDown(flags, p);
}

void CCellNavEdit::OnLButtonUp(UINT flags, CPoint p) {
  PostToParent(*this, WM_CELL_UP, static_cast<WPARAM>(GetDlgCtrlID()), 0);
  CEdit::OnLButtonUp(flags, p);
}

// The dialog's menu of the cell, at the pointer's screen position; no edit menu.
void CCellNavEdit::OnRButtonDown(UINT flags, CPoint p) {
  ClientToScreen(&p);
  PostToParent(*this, WM_CELL_MENU, flags, MAKELPARAM(p.x, p.y));
}

void CCellNavEdit::OnMouseMove(UINT flags, CPoint p) {
  CPoint screen = p;
  ClientToScreen(&screen);
  CRect me;
  GetWindowRect(&me);
  if (me.PtInRect(screen)) {
    CEdit::OnMouseMove(flags, p);
    return;
  }
  // A drag held by the edit left it: the grid's own selection starts from the cell
  // under the edit.
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  CPoint centre = me.CenterPoint();
  ScreenToClient(&centre);
  ::MapWindowPoints(m_hWnd, parent->m_hWnd, &centre, 1);
  parent->SetFocus();
  parent->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
}

// ---- the value fields' edit

BEGIN_MESSAGE_MAP(CArrowKeyEdit, CEdit)
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

UINT CArrowKeyEdit::OnGetDlgCode() { return kAllKeys; }

void CArrowKeyEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const LPARAM id = GetDlgCtrlID();
  switch (key) {
    case VK_RETURN: PostToParent(*this, WM_CELL_ENTER, 0, 0); return;
    case VK_LEFT: PostToParent(*this, WM_CELL_MOVE, 1, id); return;
    case VK_UP: PostToParent(*this, WM_CELL_MOVE, 2, id); return;
    case VK_RIGHT: PostToParent(*this, WM_CELL_MOVE, 3, id); return;
    case VK_DOWN: PostToParent(*this, WM_CELL_MOVE, 4, id); return;
    default: CEdit::OnKeyDown(key, repeat, flags); return;
  }
}

void CArrowKeyEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (ch == '\r' || ch == '\n') return;
  CEdit::OnChar(ch, repeat, flags);
}

// ---- the combos (the choice comes back to them; the parent hears only the post)

BEGIN_MESSAGE_MAP(CSelectNotifyCombo, CComboBox)
  ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

void CSelectNotifyCombo::OnSelChange() { PostToParent(*this, WM_COMBO_PICKED, 0, GetDlgCtrlID()); }

BEGIN_MESSAGE_MAP(CChangeNotifyCombo, CComboBox)
  ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

void CChangeNotifyCombo::OnSelChange() { PostToParent(*this, WM_COMBO_CHANGED, 0, 0); }
