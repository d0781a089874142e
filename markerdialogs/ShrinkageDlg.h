// CShrinkageDlg: the shrinkage of a marker layer (template 608): a length and a width
// percentage, typed (ratio) or worked out from lengths measured before and after
// washing, and the divide flag, remembered in "$$PexaShrink.par" of the Par folder.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CShrinkageDlg : public CDialog {
 public:
  static constexpr UINT IDD = 608;
  static constexpr int kFontHeight = 12;
  // Controls.
  static constexpr int kRatio = 1089, kMeasured = 1090, kLengthPercent = 331, kWidthPercent = 332;
  static constexpr int kLengthBefore = 1092, kLengthAfter = 1093, kWidthBefore = 1094, kWidthAfter = 1095;
  static constexpr int kDivide = 2029;
  // The text shown when a percentage has no factor under the divide rule.
  static constexpr int kTextTooLarge = 40529;

  explicit CShrinkageDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // The remembered divide flag: 1 when the file is missing or unreadable.
  static int16_t ReadDivideFlag();
  static void WriteDivideFlag(int16_t flag);

  // Results, read after OK; the caller sets the percentages before the dialog runs.
  int16_t m_divide = 1;
  float m_widthPercent = 0;
  float m_lengthPercent = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  float ReadNumber(int id) const;
  CFont m_font;
};
