// CPieceNameDlg (dialog 163): one predefined piece name of the text library and the
// size of its text, over a 1194-byte piece attribute record of which it touches only
// the name (32 bytes at 36) and the text size (at 486). The caller copies a record
// into m_record, shows the dialog modally and on IDOK copies it out.
#pragma once
#include "digitizer/TextLibFiles.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CPieceNameDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 163;
  explicit CPieceNameDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  PieceRecord m_record;

 private:
  CFont m_font;
};
