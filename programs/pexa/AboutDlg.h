// CPexaAboutDlg: the marker program's About box (template 100): the caption from the
// text table, and the eleven lines of the program folder's "vandro.ver" in the
// dialog's font; a file with fewer lines repeats its last line in the rest.
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CPexaAboutDlg : public CDialog {
 public:
  static constexpr UINT IDD = 100;
  static constexpr int kTextCaption = 1232;
  static constexpr int kTextOk = 901;
  static constexpr int kFontHeight = 13;
  static constexpr int kLines = 11;
  // The controls of the eleven lines, in file order.
  static constexpr UINT kLineControls[kLines] = {2322, 2323, 2325, 2324, 2413, 2414, 2415, 2416, 1108, 1109, 1110};

  explicit CPexaAboutDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  BOOL OnInitDialog() override;

 private:
  CFont m_font;
};
