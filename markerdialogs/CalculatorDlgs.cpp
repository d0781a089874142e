/*
 * Three independent calculators that use their edits as working storage. OnInitDialog converts the
 * centimetre figures set by the caller into text once, so they must be set before the dialog is
 * shown. Each Calculate reads the text back, which lets the user type over a figure and means that
 * the rounding shown in an edit enters the result. The fabric calculator works in inches and yards
 * whatever the display unit is; the other two start from figures in the display unit.
 */
#include "markerdialogs/CalculatorDlgs.h"

#include <cstdio>

#include "base/UnitSetting.h"
#include "markerdialogs/DialogSetup.h"
#include "markerviews/MarkerText.h"
#include "platform/ui/Controls.h"

namespace {

float ReadNumber(CWnd* dlg, int id) {
  CString text;
  dlg->GetDlgItemText(id, text);
  return CUnitSetting::ParseFloat(text.GetString());
}

void ShowNumber(CWnd* dlg, int id, const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  dlg->SetDlgItemText(id, text);
}

// A source figure in centimetres as the display unit shows it; 0 unless above 0.01.
float InDisplayUnit(float cm) {
  if (cm <= 0.01f) return 0;
  g_unitSetting.Convert(2, &cm);
  return cm;
}

bool IsChecked(CWnd* dlg, int id) { return dlg->IsDlgButtonChecked(id) == BST_CHECKED; }

}  // namespace

// ---- fabric quantity

BEGIN_MESSAGE_MAP(CFabricCalcDlg, CDialog)
  ON_BN_CLICKED(CFabricCalcDlg::kAllowances, OnAllowanceBox)
  ON_BN_CLICKED(1211, UpdateWidthAndLength)
  ON_BN_CLICKED(1212, UpdateWidthAndLength)
  ON_BN_CLICKED(1213, UpdateWidthAndLength)
  ON_BN_CLICKED(1214, UpdateWidthAndLength)
  ON_EN_KILLFOCUS(1215, UpdateWidthAndLength)
  ON_EN_KILLFOCUS(1216, UpdateWidthAndLength)
  ON_EN_KILLFOCUS(1217, UpdateWidthAndLength)
  ON_EN_KILLFOCUS(1218, UpdateWidthAndLength)
  ON_CBN_SELCHANGE(CFabricCalcDlg::kFactorList, OnFactorList)
  ON_BN_CLICKED(CFabricCalcDlg::kCalculate, Calculate)
END_MESSAGE_MAP()

BOOL CFabricCalcDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr DialogText kTexts[] = {
      {1153, 40084}, {1154, 40085}, {1155, 40086}, {1163, 40088}, {1165, 40089}, {1166, 40089}, {kAllowances, 40087},
      {1211, 40090}, {1213, 40091}, {1212, 40092}, {1214, 40093}, {kCalculate, 916}, {IDOK, 964},
  };
  SetUpMarkerDialog(this, m_font, 12, 40081, kTexts);
  m_factorList.SubclassDlgItem(kFactorList, this);
  m_factorList.ResetContent();
  m_factorList.AddString(MarkerText(40082).GetString());
  m_factorList.AddString(MarkerText(40083).GetString());
  // SetCurSel sends no CBN_SELCHANGE, so OnFactorList does not run, and the matching conversion is
  // written separately below.
  m_factorList.SetCurSel(0);
  // Centimetres to inches here and to yards on the next line: 152.4 cm gives 60 inches, 914.4 cm
  // gives 10 yards. Figures up to 0.01 count as absent and become 0.
  m_inches = m_fWidth > 0.01f ? m_fWidth * 0.39370078f : 0;
  m_yards = m_fUsedLength > 0.01f ? m_fUsedLength * 0.010936134f : 0;
  ShowNumber(this, kFactor, "%5.3f", 1.0);
  ShowNumber(this, kConversion, "%10.7f", kFirstConversion);
  ShowNumber(this, kDivisor, "%5.3f", 1.0);
  ShowNumber(this, kFactor2, "%5.3f", 1.0);
  ShowNumber(this, kResult, "%10.8f", 0.0);
  for (int i = 0; i < 4; ++i) {
    CheckDlgButton(kAllowChecks[i], BST_UNCHECKED);
    // Starting at "0", an allowance adds nothing when its box is checked until a number is typed.
    SetDlgItemText(kAllowEdits[i], "0");
    if (CWnd* w = GetDlgItem(kAllowChecks[i])) w->EnableWindow(FALSE);
    if (CWnd* w = GetDlgItem(kAllowEdits[i])) w->EnableWindow(FALSE);
  }
  CheckDlgButton(kAllowances, BST_UNCHECKED);
  // Has to follow the loop above, since it reads the allowance boxes and edits to fill the width
  // and length.
  UpdateWidthAndLength();
  CenterWindow();
  return TRUE;
}

// Starts from the stored figures and not from the edits, so repeated calls never add an allowance
// twice; a width or length typed by hand is overwritten. With 60 inches and two checked width
// allowances of 0.5, the width shows 61.00.
void CFabricCalcDlg::UpdateWidthAndLength() {
  float width = m_inches, length = m_yards;
  for (int i = 0; i < 2; ++i)
    if (IsChecked(this, kAllowChecks[i])) width += ReadNumber(this, kAllowEdits[i]);
  // Length allowances are typed in inches but the length is in yards: 18 added to 10 yards gives
  // 10.50.
  for (int i = 2; i < 4; ++i)
    if (IsChecked(this, kAllowChecks[i])) length += ReadNumber(this, kAllowEdits[i]) / 36.0f;
  ShowNumber(this, kWidth, "%7.2f", width);
  ShowNumber(this, kLength, "%7.2f", length);
}

void CFabricCalcDlg::OnAllowanceBox() {
  const bool on = IsChecked(this, kAllowances);
  for (int i = 0; i < 4; ++i) {
    // The main box switches all four allowances together; each can then be unchecked by itself.
    // The edits keep their text while disabled.
    CheckDlgButton(kAllowChecks[i], on ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* w = GetDlgItem(kAllowChecks[i])) w->EnableWindow(on);
    if (CWnd* w = GetDlgItem(kAllowEdits[i])) w->EnableWindow(on);
  }
  // CheckDlgButton sends no BN_CLICKED, so the totals must be refreshed by hand.
  UpdateWidthAndLength();
}

void CFabricCalcDlg::OnFactorList() {
  const bool second = m_factorList.GetCurSel() == 1;
  // Replaces whatever the conversion edit held, including a typed value, and then calculates at
  // once.
  ShowNumber(this, kConversion, "%10.7f", second ? kSecondConversion : kFirstConversion);
  Calculate();
}

void CFabricCalcDlg::Calculate() {
  const float divisor = ReadNumber(this, kDivisor);
  // Tested before any output, so a division by 0 never happens and no earlier result stays on
  // show.
  if (divisor == 0) {
    SetDlgItemText(kResult, "");
    return;
  }
  // Single precision, left to right, as the formula reads on the form.
  float result = ReadNumber(this, kWidth) * ReadNumber(this, kLength);
  // With width 60, length 10, the first conversion and all other factors at 1, the steps give 600,
  // 600, 0.0309, 0.0309 and 0.0309.
  result *= ReadNumber(this, kFactor);
  result *= ReadNumber(this, kConversion);
  result /= divisor;
  result *= ReadNumber(this, kFactor2);
  ShowNumber(this, kResult, "%10.8f", result);
}

// ---- length per piece and per dozen

BEGIN_MESSAGE_MAP(CDozenLengthCalcDlg, CDialog)
  ON_BN_CLICKED(CDozenLengthCalcDlg::kCalculate, Calculate)
END_MESSAGE_MAP()

BOOL CDozenLengthCalcDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr DialogText kTexts[] = {
      {1165, 40102}, {1173, 40105}, {1174, 40089}, {1166, 40103}, {kCalculate, 916}, {IDOK, 964},
  };
  SetUpMarkerDialog(this, m_font, 12, 40101, kTexts);
  ShowNumber(this, kLengthEdit, "%4.2f", InDisplayUnit(m_fWidth));
  SetDlgItemText(kCount, "1");
  for (int id : {kPerPiece, kPerPiece2, kDozen}) SetDlgItemText(id, "0.00");
  CenterWindow();
  return TRUE;
}

void CDozenLengthCalcDlg::Calculate() {
  const float length = ReadNumber(this, kLengthEdit);
  CString text;
  GetDlgItemText(kCount, text);
  const int count = CUnitSetting::ParseInteger(text.GetString());
  if (count == 0) {
    // Empties all three outputs, so figures from an earlier count cannot be taken for current
    // ones.
    for (int id : {kPerPiece, kPerPiece2, kDozen}) SetDlgItemText(id, "");
    return;
  }
  // The count is a whole number and the length may have a fraction: 30 over 4 pieces gives 7.500
  // each and 90.000 per dozen.
  const float each = length / static_cast<float>(count);
  ShowNumber(this, kPerPiece, "%6.3f", each);
  ShowNumber(this, kPerPiece2, "%6.3f", each);
  ShowNumber(this, kDozen, "%6.3f", 12.0f * each);
}

// ---- yards per dozen

BEGIN_MESSAGE_MAP(CYardsPerDozenCalcDlg, CDialog)
  ON_BN_CLICKED(CYardsPerDozenCalcDlg::kCalculate, Calculate)
END_MESSAGE_MAP()

BOOL CYardsPerDozenCalcDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr DialogText kTexts[] = {
      {1176, 40112}, {1177, 40113}, {1178, 40084}, {1179, 40089}, {1180, 40114}, {1181, 40115},
      {kCalculate, 916}, {IDOK, 964},
  };
  SetUpMarkerDialog(this, m_font, 12, 40111, kTexts);
  // Figures up to 0.01 cm appear as 0.00; a width shown that way makes Calculate empty the result
  // until another width is typed.
  ShowNumber(this, kFirst, "%4.2f", InDisplayUnit(m_fFirst));
  ShowNumber(this, kSecond, "%4.2f", InDisplayUnit(m_fSecond));
  ShowNumber(this, kWidth, "%4.2f", InDisplayUnit(m_fWidth));
  SetDlgItemText(kCount, "1");
  // Only a starting value: Calculate uses whatever the edit holds.
  ShowNumber(this, kFactor, "%6.5f", 0.3473);
  SetDlgItemText(kResult, "0.00");
  CenterWindow();
  return TRUE;
}

void CYardsPerDozenCalcDlg::Calculate() {
  const float width = ReadNumber(this, kWidth), count = ReadNumber(this, kCount), factor = ReadNumber(this, kFactor);
  // All three are divisors, so one of them at 0 is enough to empty the result.
  if (width == 0 || count == 0 || factor == 0) {
    SetDlgItemText(kResult, "");
    return;
  }
  // First 20, second 30, width 60, count 1 and factor 0.3473 give 600, 10, 10 and then 28.794.
  float result = ReadNumber(this, kFirst) * ReadNumber(this, kSecond);
  result /= width;
  result /= count;
  result /= factor;
  ShowNumber(this, kResult, "%6.3f", result);
}
