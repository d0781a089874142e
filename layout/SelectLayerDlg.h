// CSelectLayerDlg (dialog 196): which pieces of each pattern of the layout the strip
// offers. The patterns are in the list; ten pieces of the one shown are check boxes
// (ticked while chosen), and the bar scrolls the rest into them. The dialog works on
// copies of the layout view's layer choices, which the view takes back on OK.
#pragma once
#include <cstdint>

#include "layout/LayoutLists.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CSelectLayerDlg : public CDialog {
  DECLARE_DYNAMIC(CSelectLayerDlg)

 public:
  static constexpr UINT IDD = 196;
  static constexpr int kRows = 10;
  static constexpr int kPatterns = 127;
  static constexpr int kBar = 1001;
  // The check boxes, top to bottom.
  static constexpr int kRowIds[kRows] = {2029, 2030, 2031, 2032, 2033, 2038, 2039, 2036, 2037, 1138};

  explicit CSelectLayerDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnPatternChange();
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);

  // Filled by the caller before the modal run; after OK it holds the choices made.
  CLayerChoiceList m_choices;

  int GetShown() const { return m_shown; }
  int GetFirstRow() const { return m_firstRow; }
  int GetLargestFirstRow() const { return m_largestFirstRow; }

 private:
  // The check boxes into the shown entry's chosen numbers, and back.
  void Store();
  void Refresh();
  // The largest first row of the shown entry, and the bar's range 0 to it at 0.
  void ResetRows();

  CFont m_font;
  int32_t m_shown = 0;
  int32_t m_firstRow = 0;
  int32_t m_largestFirstRow = 0;

  DECLARE_MESSAGE_MAP()
};
