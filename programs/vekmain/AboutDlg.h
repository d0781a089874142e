// CAboutDlg (dialog 100): the studio's About box. Its eleven texts come from the
// program folder's version file, one line each; without the file the template's
// own texts stay.
#pragma once
#include "platform/ui/Dialog.h"

class CAboutDlg : public CDialog {
  DECLARE_DYNAMIC(CAboutDlg)
 public:
  static constexpr UINT IDD = 100;
  static constexpr int kTextCaption = 1232;
  static constexpr int kTextOk = 901;
  static constexpr int kLines = 11;
  // The controls the version file's lines go to, in the file's order.
  static constexpr int kLineControls[kLines] = {2322, 2323, 2324, 2325, 2329, 2330, 2331, 1107, 1108, 1109, 1110};

  explicit CAboutDlg(CWnd* parent = nullptr);

  // FALSE when the version file could not be read (the texts stay as made).
  BOOL OnInitDialog() override;

 protected:
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
