#include "layout/MarkSetDlg.h"

#include <cstdio>
#include <cstdlib>

#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/DialogFont.h"

namespace {

constexpr int32_t kTextSaveFailed = 23203;

}  // namespace

IMPLEMENT_DYNAMIC(CMarkSetDlg, CDialog)

CMarkSetDlg::CMarkSetDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CMarkSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetLayoutDialogFont(this, m_font);
  // Without the file every value is 0, and the user hears of it.
  if (!ReadLayoutSettings(LayoutSettingsPath().c_str(), &m_settings)) AfxMessageBox("$$14502.par file was lost!", MB_OK);
  CheckDlgButton(kOnNet, m_settings.onNet == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kRotation, m_settings.rotation == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kBySize, m_settings.bySize == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kByPage, m_settings.byPage == 1 ? BST_CHECKED : BST_UNCHECKED);
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(m_settings.horizontalGap));
  SetDlgItemText(kHorizontal, text);
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(m_settings.verticalGap));
  SetDlgItemText(kVertical, text);
  return TRUE;
}

void CMarkSetDlg::OnOK() {
  LayoutSettings s;
  s.onNet = IsDlgButtonChecked(kOnNet) == BST_CHECKED ? 1 : 0;
  s.rotation = IsDlgButtonChecked(kRotation) == BST_CHECKED ? 1 : 0;
  s.bySize = IsDlgButtonChecked(kBySize) == BST_CHECKED ? 1 : 0;
  s.byPage = IsDlgButtonChecked(kByPage) == BST_CHECKED ? 1 : 0;
  // The leading number of each interval, 0 without one; centimetres whatever unit is
  // shown elsewhere.
  CString text;
  GetDlgItemText(kHorizontal, text);
  s.horizontalGap = static_cast<float>(std::atof(text.GetString()));
  GetDlgItemText(kVertical, text);
  s.verticalGap = static_cast<float>(std::atof(text.GetString()));
  m_settings = s;
  m_saveFailed = !WriteLayoutSettings(LayoutSettingsPath().c_str(), s);
  if (m_saveFailed) AfxMessageBox(AfxLoadText(kTextSaveFailed).GetString(), MB_OK | MB_ICONEXCLAMATION);
  CDialog::OnOK();
}
