#include "platform/ui/HexDigitSpin.h"

#include <cstdio>

BOOL CHexDigitSpin::Create(CWnd* parent, int x, int y, int n) {
  if (!parent) return FALSE;
  CRect edit(x, y, x + 50, y + 20);
  if (!AfxCreateControl(&m_edit, WC_EDIT, "",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_READONLY | ES_CENTER | ES_AUTOHSCROLL, edit, parent,
                        static_cast<UINT>(200 + 2 * n), WS_EX_CLIENTEDGE)) {
    return FALSE;
  }
  // The up-down is made right after its edit, so it takes the edit as its buddy.
  CRect spin(edit.right, y, edit.right + 18, y + 18);
  if (!m_spin.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | UDS_ARROWKEYS | UDS_WRAP | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, spin,
                     parent, static_cast<UINT>(201 + 2 * n))) {
    return FALSE;
  }
  m_spin.SetRange32(0, 15);
  m_edit.SetWindowText("");
  // Our up-down sits beside its buddy rather than inside it, so the label starts
  // where the up-down ends.
  CRect up;
  m_spin.GetWindowRect(&up);
  parent->ScreenToClient(&up);
  CRect label(up.right, y, up.right + 100, y + edit.Height());
  if (!m_label.Create("1", WS_CHILD | WS_VISIBLE, label, parent, 0)) return FALSE;
  if (CFont* font = parent->GetFont()) {
    m_edit.SetFont(font, FALSE);
    m_label.SetFont(font, FALSE);
  }
  return TRUE;
}

void CHexDigitSpin::SetValue(int v) {
  if (v < 0) v = 15;
  if (v > 15) v = 0;
  m_value = v;
  char text[4];
  std::snprintf(text, sizeof text, " %X", static_cast<unsigned>(v));
  m_edit.SetWindowText(text);
  m_spin.SetPos(v);
}

void CHexDigitSpin::SetLabel(const char* text) { m_label.SetWindowText(text); }

void CHexDigitSpin::SetLabelFont(CFont* font) { m_label.SetFont(font); }
