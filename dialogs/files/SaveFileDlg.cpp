/*
 * Adds style fields to a file dialog, fills them from the stored defaults and turns them into a
 * record when the user confirms. OnInitDone lays the window out with the font that OnInitDialog
 * made. OnFileNameOK checks the fields, builds the record and only then stores the defaults and
 * the folder, so a refused attempt changes neither. AddToIndex uses that record later and appends
 * nothing before a confirmation.
 */
#include "dialogs/files/SaveFileDlg.h"

#include <cstring>
#include <string>

#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/FileDialogLayout.h"
#include "shell/PathView.h"
#include "shell/StyleInfoFields.h"

namespace {

constexpr int kTextPathTooLong = 32301;
// The save dialog's own remembered folder (the open dialog keeps another).
char g_saveInitialFolder[260];

}  // namespace

IMPLEMENT_DYNAMIC(CSaveFileDlg, CFileDialog)
BEGIN_MESSAGE_MAP(CSaveFileDlg, CFileDialog)
  ON_MESSAGE(kMsgPathBarOpen, OnPathBarOpen)
END_MESSAGE_MAP()

CSaveFileDlg::CSaveFileDlg(BOOL openFileDialog, const char* defExt, const char* fileName, DWORD flags,
                           const char* filter, CWnd* parent)
    : CFileDialog(openFileDialog, defExt, fileName, flags, filter, parent) {
  const CString folder = RememberedFolder(false);
  // m_ofn takes a plain pointer, so the folder is copied into a buffer that outlives the local
  // string.
  std::snprintf(g_saveInitialFolder, sizeof g_saveInitialFolder, "%s", folder.GetString());
  m_ofn.lpstrInitialDir = g_saveInitialFolder;
  m_ofn.Flags |= OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
  m_ofn.lpTemplateName = IDD;
}

CSaveFileDlg::~CSaveFileDlg() = default;

BOOL CSaveFileDlg::OnInitDialog() {
  CFileDialog::OnInitDialog();
  MakeDialogFont(&m_font, m_pSysFont, 13);
  SetStyleFieldLabels(this);
  FillStyleFields(this, ReadDesignDefaults());
  return FALSE;
}

void CSaveFileDlg::OnInitDone() {
  FileDialogPlaces places;
  SetFontOnChildren(this, &m_font);
  // Without an arrangement there are no places to use, so the path bar is not made and the field
  // group stays put.
  if (!ArrangeFileDialog(this, 5, &places)) return;
  m_pathBar = CreatePathBar(this, places.pathBar, &m_font);
  MoveControlGroup(this, kIdInfoGroup, CPoint(places.fileList.right + 10, places.top - 5), kInfoGroupControls,
                   kInfoGroupControlCount);
  const CRect group = ControlRect(this, kIdInfoGroup);
  ResizeDialogClient(this, group.right + 15, places.height + 30);
  CenterWindow();
}

BOOL CSaveFileDlg::OnFileNameOK() {
  if (const int missing = MissingStyleField(this)) {
    ::MessageBox(AfxLoadText(missing), "Vekora", MB_OK | MB_ICONEXCLAMATION);
    // TRUE keeps the dialog open so that the user can fill the field in.
    return TRUE;
  }
  const CString path = GetPathName();
  StyleInfoRecord record;
  if (!BuildStyleRecord(this, path, &record)) {
    CString message = AfxLoadText(kTextPathTooLong);
    // The path is spliced in by hand, not passed through a formatter, so percent signs in it stay
    // literal.
    const int at = message.Find("%s");
    if (at >= 0) message = message.Left(at) + path + message.Mid(at + 2);
    ::MessageBox(message, "Vekora", MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
  }
  m_styleInfo = record;
  m_confirmed = true;
  WriteDesignDefaults(record);
  RememberFolder(GetFolderPath());
  return FALSE;
}

void CSaveFileDlg::OnTypeChange() {
  // A name typed without an extension takes the chosen type's ("*.dxf" gives "dxf").
  const std::string patterns = GetTypePatterns().GetString();
  // "*.*" and "*.jpg;*.bmp" fail this test, because a wildcard or semicolon follows the first two
  // characters; the default extension then stays as it was.
  if (patterns.size() > 2 && patterns.compare(0, 2, "*.") == 0 && patterns.find_first_of("*?;", 2) == std::string::npos)
    SetDefExt(patterns.c_str() + 2);
}

bool CSaveFileDlg::AddToIndex() const { return m_confirmed && AppendToStyleIndex(m_styleInfo); }

LRESULT CSaveFileDlg::OnPathBarOpen(WPARAM, LPARAM lp) {
  OpenPathFromBar(this, reinterpret_cast<const char*>(lp));
  return 0;
}
