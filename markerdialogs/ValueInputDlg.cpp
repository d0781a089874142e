/*
 * Asks for one number in a single edit; m_nMode, set before DoModal, settles what it means.
 * Opening derives the captions and the starting text from the mode and resets that mode's member.
 * OK pulls the text through DoDataExchange and parses it into m_nCount or m_fValue, leaving the
 * other member alone, so a caller reads the one that fits its mode.
 */
#include "markerdialogs/ValueInputDlg.h"

#include <cstdio>

#include "base/UnitSetting.h"
#include "markerdialogs/DialogFont.h"
#include "markerdialogs/ViewCapture.h"
#include "markerviews/MarkerText.h"

void CValueInputDlg::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, kEdit, m_strValue); }

BOOL CValueInputDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CreateDialogFont(m_font, 12)) {
    SetFont(&m_font);
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) child->SetFont(&m_font);
  }
  const int caption = m_nMode == kCopies ? 40322 : m_nMode == kSeamWidth ? 849 : 40321;
  // Only the copies mode has a label text of its own; seam width shows text 849 as both title and
  // label.
  const int label = m_nMode == kCopies ? 40255 : caption;
  SetWindowText(MarkerText(caption));
  SetDlgItemText(kLabel, MarkerText(label));
  SetDlgItemText(IDOK, MarkerText(901));
  SetDlgItemText(IDCANCEL, MarkerText(902));
  ReleaseViewCapture();
  char text[kLengthTextSize] = {};
  if (m_nMode == kCopies) {
    m_nCount = 1;
    std::snprintf(text, sizeof text, "%d", m_nCount);
  } else {
    // Whatever the caller put there: a zero length shows as an empty text.
    m_fValue = 0;
    float value = m_fValue;
    g_unitSetting.FormatDisplayLength(&value, text);
  }
  m_strValue = text;
  UpdateData(FALSE);
  CenterWindow();
  return TRUE;
}

void CValueInputDlg::OnOK() {
  UpdateData(TRUE);
  if (m_nMode == kCopies) m_nCount = CUnitSetting::ParseInteger(m_strValue.GetString());
  else m_fValue = g_unitSetting.ParseLength(m_strValue.GetString());
  EndDialog(IDOK);
}
