/*
 * Runs the modal save dialogs and holds the style information they return until the chosen file
 * has been written. A confirmed folder or file dialog passes its record to Keep, which stores it
 * and copies its texts into the caller's design info. After the write, StyleWritten or
 * SizeFileWritten adds the record to the style index. Both dialogs clear the pending flag before
 * they open, so a cancelled one leaves nothing to index.
 */
#include "programs/vekmain/SaveDialogs.h"

#include <cstring>

#include "dialogs/files/SaveFileDlg.h"
#include "dialogs/files/StyleDialog.h"
#include "pattern/DesignInfo.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Wnd.h"
#include "shell/StyleInfoFields.h"
#include "shell/SystemFont.h"
#include "studio/SaveSizeDlg.h"


void CStudioSaveDialogs::Keep(const StyleInfoRecord& record, PatternDesignInfo* info) {
  m_pending = record;
  m_hasPending = true;
  // The record is already pending here, so a null info skips the copying but not the later index
  // entry.
  if (info == nullptr) return;
  // The style takes the texts and the season; its own path and sizes stay.
  std::memcpy(info->m_styleName, record.style, sizeof info->m_styleName);
  // The byte count is that of the destination, so the record's field must be at least as large.
  std::memcpy(info->m_author, record.author, sizeof info->m_author);
  info->m_season = record.season;
  std::memcpy(info->m_sort, record.sort, sizeof info->m_sort);
  std::memcpy(info->m_note, record.note, sizeof info->m_note);
}

bool CStudioSaveDialogs::ChooseStyleFolder(const char* defaultName, CString* folder, PatternDesignInfo* info) {
  m_hasPending = false;
  CStyleDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, nullptr, m_owner);
  dialog.m_currentPath = defaultName != nullptr ? defaultName : "";
  dialog.m_pSysFont = &g_systemFont;
  if (dialog.DoModal() != IDOK) return false;
  if (folder != nullptr) *folder = dialog.GetStylePath();
  if (dialog.HasStyleInfo()) Keep(*dialog.GetStyleInfo(), info);
  return true;
}

bool CStudioSaveDialogs::ChooseSaveFile(const char* defaultName, CString* path, int* fileType, PatternDesignInfo* info) {
  (void)defaultName;
  m_hasPending = false;
  // The document asks its own overwrite question. A caller that takes the file type
  // is offered the exports too, in the order of the save types.
  const char* filter = fileType != nullptr
                           ? "PAC Files(*.pac)|*.pac|AAMA Files(*.dxf)|*.dxf|TIIP Files(*.dxf)|*.dxf|DXF Files(*.dxf)|*.dxf||"
                           : "PAC Files(*.pac)|*.pac||";
  CSaveFileDlg dialog(FALSE, "pac", nullptr, OFN_HIDEREADONLY, filter, m_owner);
  dialog.m_pSysFont = &g_systemFont;
  if (dialog.DoModal() != IDOK) return false;
  if (path != nullptr) *path = dialog.GetPathName();
  // The filter index counts from 1 in the order of the filter string: PAC gives 1, AAMA 2, TIIP 3
  // and DXF 4.
  if (fileType != nullptr) *fileType = static_cast<int>(dialog.m_ofn.nFilterIndex);
  if (dialog.HasStyleInfo()) Keep(*dialog.GetStyleInfo(), info);
  return true;
}

void CStudioSaveDialogs::StyleWritten(const char* path) {
  const bool pending = m_hasPending;
  // Cleared whatever the path, so a second call for the same save adds nothing.
  m_hasPending = false;
  if (pending && path != nullptr && CompareTextNoCase(m_pending.path, path) == 0) AppendToStyleIndex(m_pending);
}

void CStudioSaveDialogs::SizeFileWritten(const char* path) {
  if (!m_hasPending || path == nullptr) return;
  // The path is changed in a copy and the flag stays set, so one record serves several size files.
  StyleInfoRecord record = m_pending;
  if (SetRecordPath(&record, path)) AppendToStyleIndex(record);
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
  // Only the check marks come back, matched by position; on Cancel the caller's entries stay
  // untouched.
  for (size_t i = 0; i < entries->size() && i < dialog.m_checked.size(); ++i)
    (*entries)[i].checked = dialog.m_checked[i] != 0;
  return true;
}
