#include "digitizer/PieceNameDlg.h"

#include <cstdlib>

#include "digitizer/DigiGlobals.h"

namespace {

const DigitDialogText kTexts[] = {
    {2052, 526}, {1086, 58302}, {1169, 58303}, {IDOK, 901}, {IDCANCEL, 902},
};
constexpr int kCaption = 56038;
// One edit for the one text size; the template's width edit and label stay hidden.
constexpr int kSizeEdit = 1171;
constexpr int kHiddenWidth[] = {1170, 1172};

}  // namespace

CPieceNameDlg::CPieceNameDlg(CWnd* parent) : CDialog(kTemplate, parent), m_record(NewPieceRecord()) {}

BOOL CPieceNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CString size;
  size.Format("%.2f", static_cast<double>(PieceRecordTextSize(m_record)));
  SetDlgItemText(kSizeEdit, size.GetString());
  SetDlgItemText(1051, PieceRecordName(m_record).c_str());
  for (int id : kHiddenWidth)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  SetUpDigitDialog(*this, m_font, kCaption, kTexts);
  return TRUE;
}

void CPieceNameDlg::OnOK() {
  CString size, name;
  GetDlgItemText(kSizeEdit, size);
  SetPieceRecordTextSize(m_record, static_cast<float>(std::atof(size.GetString())));
  GetDlgItemText(1051, name);
  SetPieceRecordName(m_record, name.GetString());
  CDialog::OnOK();
}
