// CValueInputDlg (5622): the one-field dialog three editing tools ask a number with.
// Mode 0 the right separation distance and mode 1 the seam width: a length typed in
// the display unit, read into m_fValue in centimetres, the edit starting empty;
// mode 2 the number of copies, read into m_nCount, the edit starting at "1".
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CValueInputDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 5622;
  static constexpr int kLabel = 1121, kEdit = 1122;
  enum { kSeparation = 0, kSeamWidth = 1, kCopies = 2 };

  explicit CValueInputDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;

  float m_fValue = 0;
  int m_nMode = kSeparation;
  int m_nCount = 0;
  CString m_strValue;

 private:
  CFont m_font;
};
