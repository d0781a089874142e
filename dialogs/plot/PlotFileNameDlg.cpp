// The plot file name dialog; see PlotFileNameDlg.h.
#include "dialogs/plot/PlotFileNameDlg.h"

#include "dialogs/tool/ToolDialog.h"
#include "platform/ui/DialogTemplate.h"

namespace {
constexpr int kTextCaption = 22000;
constexpr int kTextOk = 901;
constexpr int kFontHeight = 12;
}  // namespace

IMPLEMENT_DYNAMIC(CPlotFileNameDlg, CDialog)

BEGIN_MESSAGE_MAP(CPlotFileNameDlg, CDialog)
END_MESSAGE_MAP()

CPlotFileNameDlg::CPlotFileNameDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CPlotFileNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, kFontHeight);
  SetWindowText(AfxLoadText(kTextCaption).GetString());
  SetDlgItemText(IDOK, AfxLoadText(kTextOk).GetString());
  return TRUE;
}

void CPlotFileNameDlg::OnOK() {
  GetDlgItemText(kName, m_text);
  CDialog::OnOK();
}
