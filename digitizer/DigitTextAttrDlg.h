// CDigitTextAttrDlg (dialog 154): one key text of the text library: the text, its
// direction, its alignment to the insertion point, its size and its rotation and lean
// angles, over the 288-byte text record the input engine places as it is. The caller
// copies a record into m_record, shows the dialog modally and on IDOK copies it out.
#pragma once
#include "digitizer/TextLibFiles.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CDigitTextAttrDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 154;
  explicit CDigitTextAttrDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  TextRecord m_record;

 private:
  CFont m_font;
};
