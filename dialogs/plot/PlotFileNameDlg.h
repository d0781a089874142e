// CPlotFileNameDlg (dialog 203): the name text of a plot file, asked before the plot
// when the plot output settings say so. The caller runs it and reads GetText (empty
// when it was closed without OK).
#pragma once
#include "platform/ui/Dialog.h"

class CPlotFileNameDlg : public CDialog {
  DECLARE_DYNAMIC(CPlotFileNameDlg)
 public:
  static constexpr UINT IDD = 203;
  static constexpr int kName = 1008;

  explicit CPlotFileNameDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  const CString& GetText() const { return m_text; }

 protected:
  CString m_text;
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
