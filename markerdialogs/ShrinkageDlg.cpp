/*
 * Fills the dialog from the caller's two percentages and the stored divide flag, and on OK turns
 * the entries back into the same three members. In ratio mode the typed percentages and the check
 * box count; in measured mode each before/after pair that can be used yields a percentage. The
 * flag is stored only once the entries are accepted.
 */
#include "markerdialogs/ShrinkageDlg.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "markerdialogs/DialogFont.h"
#include "markerdialogs/ParWord.h"
#include "markerfiles/PieceScaling.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"

namespace {

constexpr DialogText kTexts[] = {
    {1089, 836},   {1142, 40522}, {1144, 40523}, {2029, 40369}, {1090, 40524}, {1099, 40525}, {1100, 40528},
    {1101, 40526}, {1102, 40526}, {1103, 40527}, {1104, 40527}, {IDOK, 901},   {IDCANCEL, 902},
};
constexpr int kCaption = 40521;

constexpr const char* kDivideFile = "$$PexaShrink";

}  // namespace

int16_t CShrinkageDlg::ReadDivideFlag() { return ReadParWord(kDivideFile, 1); }

void CShrinkageDlg::WriteDivideFlag(int16_t flag) { WriteParWord(kDivideFile, flag); }

BOOL CShrinkageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpDialogTexts(*this, m_font, kFontHeight, kCaption, kTexts, std::size(kTexts));
  char text[32];
  // Two decimals are shown and OnOK reads the text back, so in ratio mode a caller's 3.456 returns
  // as 3.46 even when nobody touched it.
  std::snprintf(text, sizeof text, "%6.2f", double(m_lengthPercent));
  SetDlgItemText(kLengthPercent, text);
  std::snprintf(text, sizeof text, "%6.2f", double(m_widthPercent));
  SetDlgItemText(kWidthPercent, text);
  m_divide = ReadDivideFlag();
  CheckDlgButton(kDivide, m_divide == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(kRatio, kMeasured, kRatio);
  CenterWindow();
  return TRUE;
}

float CShrinkageDlg::ReadNumber(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return static_cast<float>(std::atof(text.GetString()));  // the leading number; none reads as 0
}

void CShrinkageDlg::OnOK() {
  if (IsDlgButtonChecked(kMeasured) == BST_CHECKED) {
    // Each measured pair that can give a percentage replaces it and chooses division.
    auto fromMeasures = [this](int before, int after, float* percent) {
      const float b = ReadNumber(before), a = ReadNumber(after);
      // A blank, zero or not-a-number entry, or two of opposite sign, leaves the caller's
      // percentage as it was; b is therefore never zero in the division below.
      if (!(b * a > 0)) return;
      // 100 before and 95 after give 5; 100 before and 103 after give -3, which is stored as 0.
      const float p = (b - a) / b * 100.0f;
      *percent = p < 0 ? 0.0f : p;
      m_divide = 1;
    };
    fromMeasures(kLengthBefore, kLengthAfter, &m_lengthPercent);
    fromMeasures(kWidthBefore, kWidthAfter, &m_widthPercent);
  } else {
    // Held in locals until both pass, so a refused entry changes neither the results nor the
    // stored flag.
    const float length = ReadNumber(kLengthPercent), width = ReadNumber(kWidthPercent);
    const int16_t divide = IsDlgButtonChecked(kDivide) == BST_CHECKED ? 1 : 0;
    // A percentage whose factor would not be positive and finite is refused here,
    // with the dialog left open, rather than scaling pieces to nothing.
    if (!markerfiles::IsUsableShrinkFactor(divide == 1, length) ||
        !markerfiles::IsUsableShrinkFactor(divide == 1, width)) {
      AfxMessageBox(MarkerText(kTextTooLarge));
      return;
    }
    m_lengthPercent = length, m_widthPercent = width, m_divide = divide;
  }
  WriteDivideFlag(m_divide);
  EndDialog(IDOK);
}
