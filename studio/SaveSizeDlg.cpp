/*
 * Shows a list through ten fixed check boxes by sliding a window over it. The vectors hold the
 * real state and the boxes only mirror the entries from m_first on. KeepChoice therefore has to
 * read the boxes back before m_first changes or the dialog closes, and Fill has to follow a change
 * of m_first.
 */
#include "studio/SaveSizeDlg.h"

#include <algorithm>

#include "platform/ui/Controls.h"
#include "platform/ui/WinDefs.h"

IMPLEMENT_DYNAMIC(CSaveSizeDlg, CDialog)

BEGIN_MESSAGE_MAP(CSaveSizeDlg, CDialog)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSaveSizeDlg::CSaveSizeDlg(CWnd* parent) : CDialog(IDD, parent) {}

// With 13 sizes largest is 3: a page down from 0 gives 5, held to 3, so the last page shows
// entries 3 to 12. Other codes, such as SB_ENDSCROLL, keep the position.
int CSaveSizeDlg::ScrolledFirst(int first, UINT code, int position, int largest) {
  switch (code) {
    case SB_LINEUP: first -= 1; break;
    case SB_LINEDOWN: first += 1; break;
    case SB_PAGEUP: first -= 5; break;
    case SB_PAGEDOWN: first += 5; break;
    case SB_TOP: first = 0; break;
    case SB_BOTTOM: first = largest; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: first = position; break;
    default: break;
  }
  return std::clamp(first, 0, std::max(largest, 0));
}

BOOL CSaveSizeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  LOGFONT lf{};
  if (CFont* f = GetFont()) f->GetLogFont(&lf);
  lf.lfHeight = -kFontHeight;
  if (m_font.CreateFontIndirect(&lf)) {
    SetFont(&m_font);
    SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE, FALSE);
  }
  CenterWindow();
  // Flags the caller gave stay; missing ones are added as unchecked and enabled, so Fill can index
  // all three vectors by entry.
  m_checked.resize(m_names.size(), 0);
  m_enabled.resize(m_names.size(), 1);
  m_largest = std::max(Count() - kBoxes, 0);
  m_first = 0;
  if (CWnd* bar = GetDlgItem(kScrollBar)) {
    bar->SendMessage(SBM_SETRANGE, 0, m_largest);
    bar->SendMessage(SBM_SETPOS, 0, TRUE);
  }
  Fill();
  return TRUE;
}

void CSaveSizeDlg::Fill() {
  for (int k = 0; k < kBoxes; ++k) {
    CWnd* box = GetDlgItem(kBoxIds[k]);
    if (box == nullptr) continue;
    const int entry = m_first + k;
    const bool exists = entry < Count();
    box->SetWindowText(exists ? static_cast<const char*>(m_names[static_cast<size_t>(entry)]) : "");
    CheckDlgButton(kBoxIds[k], exists && m_checked[static_cast<size_t>(entry)] != 0 ? BST_CHECKED : BST_UNCHECKED);
    box->EnableWindow(exists && m_enabled[static_cast<size_t>(entry)] != 0);
  }
}

void CSaveSizeDlg::KeepChoice() {
  for (int k = 0; k < kBoxes; ++k) {
    const int entry = m_first + k;
    // Boxes past the end show no size and must not be written back.
    if (entry >= Count()) break;
    m_checked[static_cast<size_t>(entry)] = IsDlgButtonChecked(kBoxIds[k]) == BST_CHECKED ? 1 : 0;
  }
}

void CSaveSizeDlg::OnVScroll(UINT code, UINT position, CScrollBar*) {
  KeepChoice();
  m_first = ScrolledFirst(m_first, code, static_cast<int>(position), m_largest);
  // The thumb follows the shown page.
  if (CWnd* bar = GetDlgItem(kScrollBar)) bar->SendMessage(SBM_SETPOS, static_cast<WPARAM>(m_first), TRUE);
  Fill();
}

void CSaveSizeDlg::OnOK() {
  KeepChoice();
  CDialog::OnOK();
}
