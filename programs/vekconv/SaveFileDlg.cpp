/*
 * Runs a save dialog whose extra boxes hold the file's style information. OnInitDialog makes the
 * font and fills the boxes, and OnInitDone then uses that font while placing them beside the file
 * list. On confirmation StoreStyleInfo must succeed before the folder is remembered and the dialog
 * may close.
 */
#include "programs/vekconv/SaveFileDlg.h"

#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "programs/vekconv/FavoritePathDlg.h"
#include "shell/FileDialogLayout.h"
#include "shell/StyleInfoFields.h"

namespace vekconv {

namespace {

constexpr int kTextPathTooLong = 32301;
// The folder the dialog starts in, alive while the dialog is.
char g_saveInitialFolder[260];

}  // namespace

IMPLEMENT_DYNAMIC(CSaveFileDlg, CFileDialog)
BEGIN_MESSAGE_MAP(CSaveFileDlg, CFileDialog)
  ON_MESSAGE(kMsgPathBarOpen, OnPathOpen)
END_MESSAGE_MAP()

CSaveFileDlg::CSaveFileDlg(BOOL openFileDialog, const char* defExt, const char* fileName, DWORD flags,
                           const char* filter, CWnd* parent)
    : CFileDialog(openFileDialog, defExt, fileName, flags, filter, parent) {
  StartInRememberedFolder(this, g_saveInitialFolder, sizeof g_saveInitialFolder);
  m_ofn.Flags |= OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY;
  m_ofn.lpTemplateName = IDD;
}

CSaveFileDlg::~CSaveFileDlg() = default;

BOOL CSaveFileDlg::OnInitDialog() {
  CFileDialog::OnInitDialog();
  MakeDialogFont(&m_font, m_pSysFont, 13);
  SetStyleFieldLabels(this, kImportStyleFieldTexts);
  // A path that is empty, missing or a folder gives the stored defaults instead of the record
  // handed in.
  const bool ownRecord = !m_documentPath.IsEmpty() && FileExists(m_documentPath) && !FolderExists(m_documentPath);
  FillStyleFields(this, ownRecord ? m_styleInfo : ReadDesignDefaults());
  if (CWnd* date = GetDlgItem(kIdInfoDate)) date->SetFont(&m_font, FALSE);
  // FALSE tells Windows not to set the focus itself.
  return FALSE;
}

void CSaveFileDlg::OnInitDone() {
  FileDialogPlaces places;
  if (!ArrangeFileDialog(this, 5, &places)) return;
  SetFontOnChildren(this, &m_font);
  m_pathView = CreatePathBar(this, places.pathBar, &m_font, ImportPathViewOptions());
  // With the list's right edge at 400 and top at 40, the group moves to 410, 35.
  MoveControlGroup(this, kIdGroup, CPoint(places.fileList.right + 10, places.top - 5), kInfoGroupControls,
                   kInfoGroupControlCount);
  // Measured after the move, because the dialog's new width follows the group's right edge.
  const CRect group = ControlRect(this, kIdGroup);
  ResizeDialogClient(this, group.right + 15, places.height + 30);
  CenterWindow();
}

bool CSaveFileDlg::StoreStyleInfo() {
  const CString path = GetPathName();
  // Built in a local record, so a failure leaves m_styleInfo as it was.
  StyleInfoRecord record;
  if (!BuildStyleRecord(this, path, &record)) {
    AfxMessageBox(TextWithPath(kTextPathTooLong, path), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  m_styleInfo = record;
  WriteDesignDefaults(record);
  return true;
}

BOOL CSaveFileDlg::OnFileNameOK() {
  // TRUE keeps the dialog open for another name.
  if (!StoreStyleInfo()) return TRUE;
  RememberFolder(GetFolderPath());
  return FALSE;
}

LRESULT CSaveFileDlg::OnPathOpen(WPARAM, LPARAM lp) {
  OpenPathFromBar(this, reinterpret_cast<const char*>(lp));
  return 0;
}

}  // namespace vekconv
