/*
 * Builds the three child controls of a key row and, in SetValue, keeps the stored value, the
 * edit's text and the up-down's position in step.
 */
#include "platform/ui/KeySelector.h"

#include <cstdio>

BOOL CKeySelector::Create(int x, int y, CWnd* parent, int row) {
  if (!parent) return FALSE;
  CRect edit(x, y, x + 50, y + 20);
  if (!AfxCreateControl(&m_edit, WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_READONLY | ES_CENTER, edit, parent,
                        static_cast<UINT>(200 + 2 * row), WS_EX_CLIENTEDGE)) {
    return FALSE;
  }
  CRect spin(edit.right, y, edit.right + 18, y + 18);
  if (!m_spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_WRAP | UDS_ALIGNRIGHT, spin, parent,
                     static_cast<UINT>(201 + 2 * row))) {
    return FALSE;
  }
  m_spin.SetBuddy(&m_edit);
  m_spin.SetRange32(0, 15);
  CRect label(spin.right + 4, y, spin.right + 4 + 100, y + 20);
  if (!m_label.Create("", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, label, parent)) return FALSE;
  if (CFont* font = parent->GetFont()) {
    m_edit.SetFont(font, FALSE);
    m_label.SetFont(font, FALSE);
  }
  return TRUE;
}

void CKeySelector::SetValue(int v) {
  // One step past either end wraps: 15 + 1 = 16 becomes 0, and 0 - 1 = -1 becomes 15.
  if (v < 0) v = 15;
  if (v > 15) v = 0;
  m_value = v;
  char text[4];
  std::snprintf(text, sizeof text, " %X", static_cast<unsigned>(v));
  m_edit.SetWindowText(text);
  // The owner computes the next value from the up-down's position, so it must match the value
  // shown.
  m_spin.SetPos(v);
}

void CKeySelector::SetLabel(const char* text) { m_label.SetWindowText(text); }

void CKeySelector::SetLabelFont(CFont* font) { m_label.SetFont(font); }
