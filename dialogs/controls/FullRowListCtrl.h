// CFullRowListCtrl: an owner-drawn report list (made with LVS_OWNERDRAWFIXED) whose
// selection highlight covers the first column's label only (mode 0), every column
// (mode 1) or the whole row to the window's right edge (mode 2, the default). It
// draws every item itself and repaints the highlight when the focus comes and goes.
#pragma once
#include "platform/ui/Controls.h"

class CFullRowListCtrl : public CListCtrl {
 public:
  static constexpr int kHighlightLabel = 0, kHighlightColumns = 1, kHighlightRow = 2;

  CFullRowListCtrl() = default;
  ~CFullRowListCtrl() override = default;

  // 0, 1 or 2 (a larger value is ignored); repaints when taken. The mode before.
  int SetHighlightMode(int mode);
  int GetHighlightMode() const { return m_highlight; }

  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  void OnPaint();
  void OnSetFocus(CWnd* old);
  void OnKillFocus(CWnd* next);

 private:
  bool IsReportView() const { return (GetStyle() & LVS_TYPEMASK) == LVS_REPORT; }
  // The focused item's and (unless LVS_SHOWSELALWAYS) every selected item's row from
  // the label's left edge, invalidated without erasing; then the window is updated.
  void RepaintSelection();
  void OnFocusChange(CWnd* other);

  int m_highlight = kHighlightRow;

  DECLARE_MESSAGE_MAP()
};
