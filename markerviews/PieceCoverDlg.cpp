/*
 * Shows a rate as text and turns what the user typed back into a usable one. OnInitDialog writes
 * m_rate into the edit with two decimals, UpdateData reads it back through DoDataExchange, and
 * OnOK clamps it before closing.
 */
#include "markerviews/PieceCoverDlg.h"

#include <cmath>
#include <cstdio>

#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "platform/ui/Controls.h"

float ClampCoverRate(float rate) {
  // Written as a negated >= because a comparison with NaN is false; `rate < 0.2f` would let NaN
  // through. 0.1 gives 0, 0.5 stays, 0.9 gives 0.8.
  if (!(rate >= 0.2f)) return 0.0f;  // NaN too
  return rate > 0.8f ? 0.8f : rate;
}

void CPieceCoverDlg::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, kEdit, m_rate); }

BOOL CPieceCoverDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CreateSystemFontCopy(m_font, -12)) {
    SetFont(&m_font);
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) child->SetFont(&m_font);
  }
  SetWindowText(MarkerText(kTextCaption));
  SetDlgItemText(kLabel, MarkerText(kTextLabel));
  SetDlgItemText(kRangeLabel, MarkerText(kTextRange));
  SetDlgItemText(IDOK, MarkerText(901));
  SetDlgItemText(IDCANCEL, MarkerText(902));
  char text[32];
  std::snprintf(text, sizeof text, "%4.2f", static_cast<double>(m_rate));
  SetDlgItemText(kEdit, text);
  CenterWindow();
  if (CWnd* edit = GetDlgItem(kEdit)) {
    edit->SetFocus();
    return FALSE;  // the focus is set
  }
  return TRUE;
}

void CPieceCoverDlg::OnOK() {
  // A value that is not a number keeps the dialog open with the exchange's message.
  if (!UpdateData(TRUE)) return;
  m_rate = ClampCoverRate(m_rate);
  EndDialog(IDOK);
}
