#include "programs/vekmain/SaveDialogs.h"

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Wnd.h"
#include "studio/SaveSizeDlg.h"

bool CStudioSaveDialogs::ChooseStyleFolder(const char* defaultName, CString* folder, PatternDesignInfo*) {
  (void)defaultName;
  char name[260] = {};
  BROWSEINFO browse;
  browse.hwndOwner = m_owner != nullptr ? m_owner->m_hWnd : nullptr;
  browse.pszDisplayName = name;
  browse.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST chosen = SHBrowseForFolder(&browse);
  if (chosen == nullptr) return false;
  char path[260] = {};
  const bool ok = SHGetPathFromIDList(chosen, path);
  CoTaskMemFree(chosen);
  if (!ok || folder == nullptr) return false;
  *folder = path;
  return true;
}

bool CStudioSaveDialogs::ChooseSaveFile(const char* defaultName, CString* path, int* fileType, PatternDesignInfo*) {
  // The document asks its own overwrite question.
  CFileDialog dialog(FALSE, "pac", defaultName, OFN_HIDEREADONLY, "PAC Files(*.pac)|*.pac||", m_owner);
  if (dialog.DoModal() != IDOK) return false;
  if (path != nullptr) *path = dialog.GetPathName();
  if (fileType != nullptr) *fileType = static_cast<int>(dialog.m_ofn.nFilterIndex);
  return true;
}

bool CStudioSaveDialogs::ChooseSizes(std::vector<SizeChoice>* entries) {
  if (entries == nullptr) return false;
  CSaveSizeDlg dialog(m_owner);
  for (const SizeChoice& entry : *entries) {
    dialog.m_names.push_back(entry.name);
    dialog.m_checked.push_back(entry.checked ? 1 : 0);
    dialog.m_enabled.push_back(entry.enabled ? 1 : 0);
  }
  if (dialog.DoModal() != IDOK) return false;
  for (size_t i = 0; i < entries->size() && i < dialog.m_checked.size(); ++i)
    (*entries)[i].checked = dialog.m_checked[i] != 0;
  return true;
}
