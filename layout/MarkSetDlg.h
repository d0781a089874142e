// CMarkSetDlg (dialog 1617): the layout settings of "$$14502.par" (LayoutSettings.h)
// shown and, on OK, written back: on net, turning pieces, the two intervals (cm) and
// grouping by size and by page.
#pragma once
#include "layout/LayoutSettings.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CMarkSetDlg : public CDialog {
  DECLARE_DYNAMIC(CMarkSetDlg)

 public:
  static constexpr UINT IDD = 1617;
  enum : int {
    kOnNet = 2029, kRotation = 2030, kHorizontal = 2048, kVertical = 2049, kBySize = 1137, kByPage = 1138,
  };

  explicit CMarkSetDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The values shown, and after OK the values taken from the controls.
  LayoutSettings m_settings;
  // True when OK could not write the file: the user has been told, and the values
  // are not to be taken as the settings.
  bool m_saveFailed = false;

 private:
  CFont m_font;
};
