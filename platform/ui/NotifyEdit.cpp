/*
 * Passes each text update on to the parent as a synchronous message and claims all keys from the
 * dialog, so that Enter arrives here and is dropped.
 */
#include "platform/ui/NotifyEdit.h"

IMPLEMENT_DYNAMIC(CNotifyEdit, CEdit)

BEGIN_MESSAGE_MAP(CNotifyEdit, CEdit)
  ON_WM_GETDLGCODE()
  ON_CONTROL_REFLECT(EN_UPDATE, OnUpdate)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

UINT CNotifyEdit::OnGetDlgCode() { return CEdit::OnGetDlgCode() | DLGC_WANTALLKEYS; }

void CNotifyEdit::OnUpdate() {
  CString text;
  // Without a parent the text is read but sent nowhere.
  GetWindowText(text);
  // Synchronous and in-process: the parent reads the text before this returns.
  if (HWND parent = ::GetParent(m_hWnd)) {
    ::SendMessage(parent, WM_NOTIFYEDIT_CHANGED, 0, reinterpret_cast<LPARAM>(text.GetString()));
  }
}

void CNotifyEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  if (ch == VK_RETURN) return;
  CEdit::OnKeyDown(ch, repeat, flags);
}
