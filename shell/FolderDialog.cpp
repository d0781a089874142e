/*
 * Turns the file dialog into one that picks folders. A change of selection is written into the
 * name box as text, and OnOK splits that text again, so typed and selected names take the same
 * way. The names and their parent folder are left in members for the caller to read after the
 * dialog ends.
 */
#include "shell/FolderDialog.h"

IMPLEMENT_DYNAMIC(CFileDialogEx, CFileDialog)
IMPLEMENT_DYNAMIC(CFolderDialog, CFileDialogEx)

CFileDialogEx::CFileDialogEx(BOOL openFileDialog, const char* defExt, const char* fileName, DWORD flags,
                             const char* filter, CWnd* parent)
    : CFileDialog(openFileDialog, defExt, fileName, flags, filter, parent) {
  m_ofn.lStructSize = 88;  // the structure with the places bar
}

CFolderDialog::CFolderDialog(BOOL openFileDialog, const char* defExt, const char* fileName, DWORD flags,
                             const char* /*filter*/, CWnd* parent)
    : CFileDialogEx(openFileDialog, defExt, fileName, flags, "Show Folders Only|.||", parent) {
  m_ofn.Flags |= OFN_ENABLEHOOK;
}

std::vector<CString> CFolderDialog::SplitNames(const CString& text) {
  std::vector<CString> names;
  // Text without quotes is a single name, so a folder name with spaces stays whole.
  if (text.Find('"') < 0) {
    CString t = text;
    t.Trim();
    if (!t.IsEmpty()) names.push_back(t);
    return names;
  }
  int start = 0;
  while (start <= text.GetLength()) {
    int quote = text.Find('"', start);
    const CString piece = text.Mid(start, (quote < 0 ? text.GetLength() : quote) - start);
    // For "A" "B" the pieces are empty, A, a space, B and empty; only A and B are kept.
    if (!piece.IsEmpty() && piece != " ") names.push_back(piece);
    if (quote < 0) break;
    start = quote + 1;
  }
  return names;
}

void CFolderDialog::OnInitDone() {
  CenterWindow();
  if (!m_typeLabelText.IsEmpty()) SetDlgItemText(kIdFileTypeLabel, m_typeLabelText);
  if (!m_nameLabelText.IsEmpty()) SetDlgItemText(kIdFileNameLabel, m_nameLabelText);
  if (!m_okText.IsEmpty()) SetDlgItemText(IDOK, m_okText);
}

void CFolderDialog::OnFileNameChange() {
  m_folderNames = GetSelectedNames(true);
  // With nothing selected, the text in the name box is left alone.
  if (m_folderNames.empty()) return;
  CString text;
  if (m_folderNames.size() == 1) {
    text = m_folderNames.front();
  } else {
    // Several names are quoted, the form SplitNames takes apart.
    for (const CString& n : m_folderNames) text += "\"" + n + "\" ";
  }
  SetDlgItemText(kIdFileName, text);
}

// OK, Enter and a press of OK all come here, so each ends the dialog with the
// folders named; an empty name box takes the dialog's own course.
void CFolderDialog::OnOK() {
  CString typed;
  GetDlgItemText(kIdFileName, typed);
  std::vector<CString> names = SplitNames(typed);
  if (names.empty()) {
    CFileDialogEx::OnOK();
    return;
  }
  CString folder = GetFolderPath();
  while (folder.GetLength() > 1 && folder.Right(1) == "/") folder = folder.Left(folder.GetLength() - 1);
  // The loop above keeps a lone "/", so only a dialog that gives no folder path gets here.
  if (folder.IsEmpty()) {
    CFileDialogEx::OnOK();
    return;
  }
  // What the name box holds replaces the names stored at the last selection change.
  m_folderNames = names;
  m_folderPath = folder;
  EndDialog(IDOK);
}
