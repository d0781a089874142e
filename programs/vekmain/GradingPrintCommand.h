// Command 14819: the print selection (dialog 5659) and the grading print or plot it
// chooses, on the active view's style.
#pragma once
#include "platform/ui/Dialog.h"

class CMainFrame;
class CVekView;

// Dialog 5659: the output kind (0 print of the view, 1 tiled print, 2 plot) and the
// print and plot scales. A scale that is not a number above 0 is 1.
class CPrintSelectionDlg : public CDialog {
  DECLARE_DYNAMIC(CPrintSelectionDlg)
 public:
  static constexpr UINT IDD = 5659;
  enum : int { kIdScreen = 1001, kIdTiled = 1002, kIdPlot = 1003, kIdPrintScale = 1004, kIdPlotScale = 1005 };

  explicit CPrintSelectionDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  int16_t m_kind = 0;
  float m_printScale = 1.0f;
  float m_plotScale = 1.0f;
};

// The whole command; nothing without an active view with a style or after Cancel.
void RunGradingPrintAndPlot(CMainFrame& frame, CVekView& view);
