#include "programs/vekmain/MeasureNameDlg.h"

#include "base/TextTable.h"
#include "dialogs/tool/ToolDialog.h"

IMPLEMENT_DYNAMIC(CMeasureNameDialog, CDialog)

CMeasureNameDialog::CMeasureNameDialog(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CMeasureNameDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, 13);
  const bool four = m_mode == 1;
  for (int k = 0; k < kNames; ++k) {
    if (CWnd* check = GetDlgItem(kFirstCheck + k)) {
      check->ShowWindow(four ? SW_SHOW : SW_HIDE);
      if (four) CheckDlgButton(kFirstCheck + k, BST_CHECKED);
    }
    if (CWnd* name = GetDlgItem(kFirstName + k)) name->ShowWindow(k < NameCount() ? SW_SHOW : SW_HIDE);
  }
  // One name: labelled by what was measured.
  if (CWnd* label = GetDlgItem(kLabel)) {
    label->ShowWindow(four ? SW_HIDE : SW_SHOW);
    // The label waits below the check boxes in the template and takes the first
    // one's place when it is shown instead of them.
    if (!four) {
      if (CWnd* check = GetDlgItem(kFirstCheck)) {
        RECT r;
        check->GetWindowRect(&r);
        ScreenToClient(&r);
        label->MoveWindow(&r);
      }
    }
    char text[128] = {};
    g_textTable.Query(1, m_mode == 3 ? 21588 : 21589, text);
    if (text[0] != 0) label->SetWindowText(text);
  }
  if (CWnd* first = GetDlgItem(kFirstName)) first->SetFocus();
  return FALSE;
}

void CMeasureNameDialog::OnOK() {
  for (int k = 0; k < kNames; ++k) {
    m_names[k].Empty();
    m_use[k] = false;
    if (k >= NameCount()) continue;
    GetDlgItemText(kFirstName + k, m_names[k]);
    m_names[k].Trim();
    // A name left empty saves nothing under it.
    const bool wanted = m_mode != 1 || IsDlgButtonChecked(kFirstCheck + k) == BST_CHECKED;
    m_use[k] = wanted && !m_names[k].IsEmpty();
  }
  CDialog::OnOK();
}
