// The language choice.
#include "dialogs/settings/LanguageDlg.h"

#include "base/Folders.h"
#include "base/ParFile.h"
#include "platform/ui/Controls.h"
#include "shell/AttrSheet.h"

// Shows the fixed language names in a list and keeps the chosen position as one 16-bit number in a
// parameter file. List position, name and file extension share one index, so both tables must stay
// in the same order.
const char kLanguageNames[kLanguageCount][32] = {"Simplify Chinese", "Traditinal Chinese", "English", "Korean",
                                                 "Japanese"};
const char* const kLanguageFileExtensions[kLanguageCount] = {".chs", ".tra", ".eng", ".kra", ".jpn"};

CString LanguageIndexFile() {
  char path[kPathBufferSize];
  BuildFilePath("$$LanSet", g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

CLanguageDlg::CLanguageDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CLanguageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CListBox* list = m_list.SubclassDlgItem(kList, this) ? &m_list : nullptr;
  if (MakeFontOfHeight(this, m_font, 13)) {
    SetFont(&m_font);
    for (int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), kList})
      if (CWnd* w = GetDlgItem(id)) w->SetFont(&m_font);
  }
  if (list == nullptr) return TRUE;
  for (const char* name : kLanguageNames) list->AddString(name);
  int16_t index = 0;
  // A result other than 0 counts as a failed read; the index is then set back to 0, which selects
  // the first name.
  if (ReadWriteParFile(1, LanguageIndexFile(), nullptr, 0, nullptr, 0, 0, &index, 1) != 0) index = 0;
  m_index = index;
  list->SetCurSel(index);
  return TRUE;
}

void CLanguageDlg::OnOK() {
  // GetCurSel itself returns -1 without a selection, so an unattached list and an empty choice are
  // stored alike.
  m_index = static_cast<int16_t>(m_list.m_hWnd != nullptr ? m_list.GetCurSel() : -1);
  int16_t index = m_index;
  ReadWriteParFile(2, LanguageIndexFile(), nullptr, 0, nullptr, 0, 0, &index, 1);
  EndDialog(IDOK);
}
