// The size text file dialog and the exchange options; see SizeTextFileDlg.h.
#include "dialogs/size/SizeTextFileDlg.h"

#include "dialogs/tool/ToolDialog.h"
#include "platform/ui/DialogTemplate.h"

namespace {
constexpr int kSeparators = 4;
constexpr int kTextOptions = 20092;
// The separator texts; the group and its buttons stay hidden, so the word keeps its value.
constexpr int kSeparatorTexts[kSeparators] = {20095, 20096, 20097, 20098};
// The export group's caption: the number the import and export options would share
// with the undo command's name has one of its own.
constexpr int kTextExportGroup = 32504;  // "Export"
}  // namespace

// ---- the exchange options

IMPLEMENT_DYNAMIC(CSizeInOutDlg, CDialog)
BEGIN_MESSAGE_MAP(CSizeInOutDlg, CDialog)
END_MESSAGE_MAP()

CSizeInOutDlg::CSizeInOutDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CSizeInOutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, 13);
  SetDlgItemText(kHeader, AfxLoadText(520).GetString());
  SetDlgItemText(kName, AfxLoadText(20072).GetString());
  SetDlgItemText(kSecond, AfxLoadText(20091).GetString());
  SetDlgItemText(kSeparatorGroup, AfxLoadText(20099).GetString());
  for (int k = 0; k < kSeparators; ++k)
    SetDlgItemText(kFirstSeparator + k, AfxLoadText(kSeparatorTexts[k]).GetString());
  ReadSizeInOut(m_words);
  const bool import = m_mode == 0;
  SetDlgItemText(kGroup, AfxLoadText(import ? 20100 : kTextExportGroup).GetString());
  SetWindowText(AfxLoadText(import ? 20089 : 20090).GetString());
  SetDlgItemText(IDOK, AfxLoadText(import ? 20074 : 20088).GetString());
  SetDlgItemText(IDCANCEL, AfxLoadText(902).GetString());
  const int b = Base();
  CheckDlgButton(kHeader, m_words[b] == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kName, m_words[b + 1] == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSecond, m_words[b + 2] == 1 ? BST_CHECKED : BST_UNCHECKED);
  const int separator = m_words[b + 3] >= 0 && m_words[b + 3] < kSeparators ? m_words[b + 3] : 0;
  for (int k = 0; k < kSeparators; ++k) CheckDlgButton(kFirstSeparator + k, k == separator ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CSizeInOutDlg::OnOK() {
  const int b = Base();
  m_words[b] = IsDlgButtonChecked(kHeader) == BST_CHECKED ? 1 : 0;
  m_words[b + 1] = IsDlgButtonChecked(kName) == BST_CHECKED ? 1 : 0;
  m_words[b + 2] = IsDlgButtonChecked(kSecond) == BST_CHECKED ? 1 : 0;
  for (int k = 0; k < kSeparators; ++k)
    if (IsDlgButtonChecked(kFirstSeparator + k) == BST_CHECKED) m_words[b + 3] = static_cast<int16_t>(k);
  WriteSizeInOut(m_words);
  CDialog::OnOK();
}

// ---- the file dialog

IMPLEMENT_DYNAMIC(CSizeTextFileDlg, CFileDialog)
BEGIN_MESSAGE_MAP(CSizeTextFileDlg, CFileDialog)
  ON_BN_CLICKED(36865, OnOptionsClicked)
  ON_MESSAGE(WM_USER + 91, OnOpenOptions)
END_MESSAGE_MAP()

CSizeTextFileDlg::CSizeTextFileDlg(BOOL open, const char* defExt, const char* fileName, DWORD, const char* filter,
                                   CWnd* parent)
    : CFileDialog(open, defExt, fileName,
                  // An export names a new file and an import one that is there: one file each way.
                  OFN_HIDEREADONLY | OFN_EXPLORER | (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT), filter, parent) {}

BOOL CSizeTextFileDlg::OnInitDialog() {
  CFileDialog::OnInitDialog();
  CenterWindow();
  // One button pitch taller, the options button under Cancel.
  CWnd* ok = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  if (ok == nullptr || cancel == nullptr) return TRUE;
  CRect window, okRect, cancelRect;
  GetWindowRect(&window);
  ok->GetWindowRect(&okRect);
  cancel->GetWindowRect(&cancelRect);
  int d = cancelRect.bottom - okRect.bottom;
  // Side by side the buttons have no pitch between them: one button height then.
  if (d <= 0) d = cancelRect.Height() + 4;
  MoveWindow(window.left, window.top, window.Width(), window.Height() + d);
  CRect r(cancelRect.left, cancelRect.top + d, cancelRect.right, cancelRect.bottom + d);
  ScreenToClient(&r);
  m_options.Create(AfxLoadText(kTextOptions).GetString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, r, this, kOptionsButton);
  if (CFont* font = cancel->GetFont()) m_options.SetFont(font);
  return TRUE;
}

void CSizeTextFileDlg::OnOptionsClicked() { PostMessage(kOpenOptions, 0, 0); }

LRESULT CSizeTextFileDlg::OnOpenOptions(WPARAM, LPARAM) {
  CSizeInOutDlg options(this);
  options.m_mode = static_cast<int16_t>(m_mode);
  options.DoModal();
  return 0;
}
