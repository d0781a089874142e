/*
 * Edits one text record: OnInitDialog spreads m_record over the buttons and edits, and OnOK reads
 * them back into it. The caller fills m_record before the dialog is shown, and since the controls
 * are written back in OnOK alone, cancelling leaves the record as it was. Numbers pass through
 * text in both directions.
 */
#include "digitizer/DigitTextAttrDlg.h"

#include <cstdlib>

#include "digitizer/DigiGlobals.h"

namespace {

const DigitDialogText kTexts[] = {
    {1088, 526},  {1090, 809},  {1095, 827},  {1080, 828},  {1091, 58300}, {1082, 509},
    {1083, 810},  {1087, 510},  {1092, 58301}, {1084, 811}, {1085, 810},  {1086, 812},
    {1093, 58302}, {1100, 58303}, {1094, 515}, {1102, 958},  {1103, 58305}, {IDOK, 901},
    {IDCANCEL, 902},
};
constexpr int kCaption = 56038;

// The text size is one value: the dialog shows one edit for it (1096); the width
// edit of the template (1097) and its label stay hidden.
constexpr int kSizeEdit = 1096;
constexpr int kHiddenWidth[] = {1101, 1097};

// Two decimals also limit what is stored: 12.3456 is shown as "12.35", and OK writes 12.35 back
// even when the edit was not touched.
CString Number(float v) {
  CString s;
  s.Format("%.2f", static_cast<double>(v));
  return s;
}

// Text that does not begin with a number reads as 0, and characters after the number are ignored.
float ReadNumber(const CWnd& dlg, int id) {
  CString s;
  dlg.GetDlgItemText(id, s);
  return static_cast<float>(std::atof(s.GetString()));
}

}  // namespace

CDigitTextAttrDlg::CDigitTextAttrDlg(CWnd* parent) : CDialog(kTemplate, parent), m_record(NewTextRecord()) {}

BOOL CDigitTextAttrDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  using namespace TextRecordField;
  const int16_t direction = TextRecordI16(m_record, kDirection);
  CheckDlgButton(1095, direction == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(1080, direction == 0 ? BST_UNCHECKED : BST_CHECKED);
  const int16_t horz = TextRecordI16(m_record, kHorzAlign);
  // Values other than 1 and 2 check the third button, which OnOK stores as 3, so a record holding
  // 0 comes back with 3. The vertical alignment below works the same way.
  const int horzButton = horz == 1 ? 1082 : horz == 2 ? 1083 : 1087;
  for (int id : {1082, 1083, 1087}) CheckDlgButton(id, id == horzButton ? BST_CHECKED : BST_UNCHECKED);
  const int16_t vert = TextRecordI16(m_record, kVertAlign);
  const int vertButton = vert == 1 ? 1084 : vert == 2 ? 1085 : 1086;
  for (int id : {1084, 1085, 1086}) CheckDlgButton(id, id == vertButton ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kSizeEdit, Number(TextRecordF32(m_record, kSize)).GetString());
  SetDlgItemText(1098, Number(TextRecordF32(m_record, kRotation)).GetString());
  SetDlgItemText(1099, Number(TextRecordF32(m_record, kLean)).GetString());
  SetDlgItemText(1089, TextRecordText(m_record).c_str());
  for (int id : kHiddenWidth)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  SetUpDigitDialog(*this, m_font, kCaption, kTexts);
  return TRUE;
}

void CDigitTextAttrDlg::OnOK() {
  using namespace TextRecordField;
  // A direction other than 0 was shown on 1080 and is stored as 1, whatever its value before.
  SetTextRecordI16(m_record, kDirection, IsDlgButtonChecked(1095) == BST_CHECKED ? 0 : 1);
  SetTextRecordI16(m_record, kHorzAlign,
                   IsDlgButtonChecked(1082) == BST_CHECKED ? 1 : IsDlgButtonChecked(1083) == BST_CHECKED ? 2 : 3);
  SetTextRecordI16(m_record, kVertAlign,
                   IsDlgButtonChecked(1084) == BST_CHECKED ? 1 : IsDlgButtonChecked(1085) == BST_CHECKED ? 2 : 3);
  SetTextRecordF32(m_record, kSize, ReadNumber(*this, kSizeEdit));
  SetTextRecordF32(m_record, kRotation, ReadNumber(*this, 1098));
  SetTextRecordF32(m_record, kLean, ReadNumber(*this, 1099));
  CString text;
  GetDlgItemText(1089, text);
  SetTextRecordText(m_record, text.GetString());
  CDialog::OnOK();
}
