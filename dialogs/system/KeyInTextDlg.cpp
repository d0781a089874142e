// The key-in bar's text dialog; see KeyInTextDlg.h.
#include "dialogs/system/KeyInTextDlg.h"

#include "dialogs/library/TextLibDlg.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"

namespace {
// Collects up to four texts, with m_flags and m_texts as the state between the controls and the
// caller. TakeRows reads the controls into the members and UpdateRows sets the boxes and the
// enabled state from them, so a click has to be taken before the rows are updated. In mode 1 the
// boxes decide which rows count; in the other modes the first row alone is shown and is always in
// use.
constexpr int kTextCaption = 538;
// The row buttons: the four distances of two points, then one text by mode.
constexpr int kFourRowTexts[4] = {18453, 18454, 18455, 18456};
constexpr int kGroupsText = 18457;  // modes 3
constexpr int kOneText = 18458;     // modes 4 and 6
}  // namespace

IMPLEMENT_DYNAMIC(CKeyInTextDlg, CDialog)
BEGIN_MESSAGE_MAP(CKeyInTextDlg, CDialog)
  ON_COMMAND_RANGE(2029, 2032, OnRowCheck)
  ON_COMMAND_RANGE(2055, 2058, OnLibrary)
END_MESSAGE_MAP()

CKeyInTextDlg::CKeyInTextDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CKeyInTextDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, 13);
  SetWindowText(AfxLoadText(kTextCaption).GetString());
  CenterWindow();
  // Texts and flags from an earlier showing are dropped, including the entries beyond the four
  // rows.
  for (int i = 0; i < 10; ++i) {
    m_texts[i].Empty();
    m_flags[i] = 0;
  }
  if (m_mode == 1) {
    for (int i = 0; i < kRows; ++i) SetDlgItemText(kFirstButton + i, AfxLoadText(kFourRowTexts[i]));
    // In mode 1 the third row starts ticked, so its edit alone is enabled at first.
    m_flags[2] = 1;
  } else {
    SetDlgItemText(kFirstButton, AfxLoadText(m_mode == 3 ? kGroupsText : kOneText));
    m_flags[0] = 1;
  }
  SetDlgItemText(IDOK, AfxLoadText(901).GetString());
  SetDlgItemText(IDCANCEL, AfxLoadText(902).GetString());
  UpdateRows();
  return TRUE;
}

void CKeyInTextDlg::UpdateRows() {
  const bool four = m_mode == 1;
  for (int i = 0; i < kRows; ++i) {
    const bool shown = four || i == 0;
    if (CWnd* check = GetDlgItem(kFirstCheck + i)) {
      check->ShowWindow(four ? SW_SHOW : SW_HIDE);
      CheckDlgButton(kFirstCheck + i, m_flags[i] == 1 ? BST_CHECKED : BST_UNCHECKED);
    }
    if (CWnd* edit = GetDlgItem(kFirstEdit + i)) {
      edit->ShowWindow(shown ? SW_SHOW : SW_HIDE);
      edit->EnableWindow(m_flags[i] == 1);
    }
    if (CWnd* button = GetDlgItem(kFirstButton + i)) button->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  }
}

void CKeyInTextDlg::TakeRows() {
  if (m_mode != 1) {
    // The row's box is hidden in these modes, so the flag is set without asking it.
    m_flags[0] = 1;
    GetDlgItemText(kFirstEdit, m_texts[0]);
    return;
  }
  for (int i = 0; i < kRows; ++i) {
    m_flags[i] = IsDlgButtonChecked(kFirstCheck + i) == BST_CHECKED ? 1 : 0;
    // Only the member is emptied. The edit keeps what was typed, so ticking the row again brings
    // its text back.
    m_texts[i].Empty();
    if (m_flags[i] == 1) GetDlgItemText(kFirstEdit + i, m_texts[i]);
  }
}

void CKeyInTextDlg::OnRowCheck(UINT) {
  TakeRows();
  UpdateRows();
}

void CKeyInTextDlg::OnLibrary(UINT id) {
  // The row's edit: the button's id less six.
  HWND row = ::GetDlgItem(m_hWnd, static_cast<int>(id) - 6);
  if (row == nullptr) return;
  CEdit edit;
  edit.Attach(row);
  CTextLibDlg library(this);
  library.m_mode = CTextLibDlg::kModePicker;
  library.m_target = &edit;
  library.DoModal();
  // The edit window belongs to the dialog, so the local wrapper lets go of it before leaving
  // scope.
  edit.Detach();
}

void CKeyInTextDlg::OnOK() {
  TakeRows();
  CDialog::OnOK();
}
