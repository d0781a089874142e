/*
 * Lets a fixed set of check boxes stand for a longer list by sliding m_offset over it. ShowPage
 * copies the rows from m_offset on into the boxes, and StoreStates copies the ticks back into
 * m_states. Between the two the boxes hold the newest ticks, so m_offset may change only after
 * StoreStates.
 */
#include "markerviews/SizeChoiceDlg.h"

#include <algorithm>

#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Message.h"

BEGIN_MESSAGE_MAP(CSizeChoiceDlg, CDialog)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

int CSizeChoiceDlg::MaxOffset() const { return std::max(static_cast<int>(m_texts.size()) - kBoxes, 0); }

BOOL CSizeChoiceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Gives each text a state, 0 where the caller left one out; ShowPage indexes both lists with the
  // same row.
  m_states.resize(m_texts.size(), 0);
  // The controls use the font without owning it, hence a member that lives as long as the dialog.
  if (CreateSystemFontCopy(m_font, -12)) {
    SetFont(&m_font);
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) child->SetFont(&m_font);
  }
  SetDlgItemText(IDOK, MarkerText(901));
  SetDlgItemText(IDCANCEL, MarkerText(902));
  if (CWnd* bar = GetDlgItem(kScrollBar)) bar->SendMessage(SBM_SETRANGE, 0, MaxOffset());
  m_offset = 0;
  ShowPage();
  CenterWindow();
  return TRUE;
}

void CSizeChoiceDlg::StoreStates() {
  for (int i = 0; i < kBoxes; ++i) {
    const size_t row = static_cast<size_t>(m_offset + i);
    if (row >= m_states.size()) break;
    m_states[row] = IsDlgButtonChecked(kFirstBox + i) == BST_CHECKED ? 1 : 0;
  }
}

void CSizeChoiceDlg::ShowPage() {
  for (int i = 0; i < kBoxes; ++i) {
    const size_t row = static_cast<size_t>(m_offset + i);
    const bool there = row < m_texts.size();
    SetDlgItemText(kFirstBox + i, there ? m_texts[row].c_str() : "");
    CheckDlgButton(kFirstBox + i, there && m_states[row] != 0 ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* box = GetDlgItem(kFirstBox + i)) box->EnableWindow(there ? TRUE : FALSE);
  }
  if (CWnd* bar = GetDlgItem(kScrollBar)) bar->SendMessage(SBM_SETPOS, static_cast<WPARAM>(m_offset), TRUE);
}

void CSizeChoiceDlg::OnVScroll(UINT code, UINT position, CScrollBar*) {
  int offset = m_offset;
  switch (code) {
    case SB_LINEUP: offset -= 1; break;
    case SB_LINEDOWN: offset += 1; break;
    case SB_PAGEUP: offset -= kPageStep; break;
    case SB_PAGEDOWN: offset += kPageStep; break;
    case SB_TOP: offset = 0; break;
    case SB_BOTTOM: offset = MaxOffset(); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: offset = static_cast<int>(position); break;
    default: return;
  }
  // With 12 rows MaxOffset is 2, so a page down from 0 stops at 2, not 5.
  offset = std::clamp(offset, 0, MaxOffset());
  // Must run while m_offset is still the old one, or the old page's ticks would land on the new
  // page's rows.
  StoreStates();
  m_offset = offset;
  ShowPage();
}

void CSizeChoiceDlg::OnOK() {
  StoreStates();
  EndDialog(IDOK);
}
