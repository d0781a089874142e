// CPieceCoverDlg: the waiting view's cover ratio (template 137): how far neighbouring
// rows of waiting pieces may cover each other. The view puts its rate in before the
// dialog is shown; OK keeps 0 or 0.2 to 0.8 (below 0.2 becomes 0, above 0.8 becomes
// 0.8) and the view stores it on IDOK.
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CPieceCoverDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 137;
  static constexpr int kLabel = 1002, kRangeLabel = 1003, kEdit = 1004;
  static constexpr int kTextCaption = 40721, kTextLabel = 40722, kTextRange = 40723;

  explicit CPieceCoverDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;

  float m_rate = 0;

 private:
  CFont m_font;
};

// A cover rate as it may be used: below 0.2 (NaN included) 0, above 0.8 0.8.
float ClampCoverRate(float rate);
