// CSizeSetDlg (dialog 164): the sizes of a style, up to 100 rows of a name, a colour
// and the base mark, ten at a time under a vertical scroll bar. It opens with the
// entries of the document's piece table (the current one the base) and OK stores all
// 100 rows in "$$14603.par", after which the frame reads the sizes back. A right click
// on a colour swatch picks that row's colour in the colour pop-up.
#pragma once
#include <array>
#include <cstdint>

#include "digitizer/DigiParFiles.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "shell/LabelStatic.h"

class CPatternData;

// A colour swatch of the dialog: its right-button presses go to the dialog.
class CSizeSwatch : public CLabelStatic {
 public:
  void OnRButtonDown(UINT flags, CPoint p);

 protected:
  DECLARE_MESSAGE_MAP()
};

class CSizeSetDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 164;
  static constexpr int kLines = 10;
  static constexpr int kFirstName = 1008, kFirstSwatch = 1201, kFirstBase = 1032, kScrollBar = 1001;
  static constexpr int kLastFirstRow = kSizeRows - kLines;  // 90
  // The colour pop-up's answer (wParam the colour).
  static constexpr UINT kColourChosen = WM_USER + 1004;

  explicit CSizeSetDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnRButtonDown(UINT flags, CPoint p);
  LRESULT OnColourChosen(WPARAM colour, LPARAM);

  // The pattern whose piece table gives the sizes (set by the caller).
  CPatternData* m_pPattern = nullptr;
  // The 100 rows and the base, as OK stores them.
  SSizeTable m_table;
  int m_firstRow = 0;
  int m_filledLines = 0;
  int m_colourLine = -1;
  std::array<CSizeSwatch, kLines> m_swatches;
  CScrollBar m_scrollBar;

 private:
  void FillLines();
  void ClearLines();
  void TakeLines();
  CRect ChildRect(int id) const;

  CFont m_font;

  DECLARE_MESSAGE_MAP()
};
