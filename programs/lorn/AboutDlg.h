// CLornAboutDlg: the print manager's About box (dialog 100): the program's name and
// version line from the program folder's "vandro.ver", and OK.
#pragma once
#include "platform/ui/Dialog.h"

class CLornAboutDlg : public CDialog {
 public:
  static constexpr UINT IDD = 100;
  static constexpr UINT kVersionLine = 2325;
  explicit CLornAboutDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  BOOL OnInitDialog() override;
};
