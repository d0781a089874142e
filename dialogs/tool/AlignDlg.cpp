// The alignment dialog; see AlignDlg.h.
#include "dialogs/tool/AlignDlg.h"

IMPLEMENT_DYNAMIC(CAlignDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CAlignDlg, CToolDialog)
END_MESSAGE_MAP()

// Cancel keeps the stored choices (none stored: both 0).
CAlignDlg::CAlignDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kRestore) {
  m_record.SetExitOffset(kExit);
  m_centre = true;
}

void CAlignDlg::Show() {
  // Only the low 16 bits of a stored choice count.
  CheckRadio(1032, 1033, static_cast<int16_t>(m_record.Int(kKind)) == 0 ? 0 : 1);
  CheckRadio(1034, 1035, static_cast<int16_t>(m_record.Int(kReference)) == 0 ? 0 : 1);
}

void CAlignDlg::ReadControls() {
  m_record.SetInt(kKind, CheckedRadio(1032, 1033) == 1 ? 1 : 0);
  m_record.SetInt(kReference, CheckedRadio(1034, 1035) == 1 ? 1 : 0);
}
