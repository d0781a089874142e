/*
 * Turns a file dialog into a chooser for a style folder by hiding the file name box and OK and
 * putting its own name box and Save button in their places. Enter in the name box, the Save button
 * and OnOK all lead to OnSave, which validates, creates the folder, builds the record through
 * SaveStyleInfo and closes the dialog. m_styleFolder first follows the folder listed and becomes
 * the style's own folder during the save. The record is kept in the dialog until the caller asks
 * for AddToIndex.
 */
#include "dialogs/files/StyleDialog.h"

#include <cstdio>
#include <filesystem>

#include "dialogs/files/QuietRead.h"
#include "formula/ParametricPattern.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/FileDialogLayout.h"
#include "shell/PathView.h"
#include "shell/StyleInfoFields.h"

namespace {

constexpr int kTextTitle = 1006;
constexpr int kTextNameLabel = 20063;
constexpr int kTextFolderExists = 20064;
constexpr int kTextSaveCaption = 915;
constexpr int kTextTargetIsFile = 32303;

// The style dialog's own remembered folder.
char g_styleInitialFolder[260];

// Puts arg in place of the first "%s" of a text resource; a text without one comes back unchanged
// and arg is dropped.
CString Format(int number, const char* arg) {
  CString t = AfxLoadText(number);
  const int at = t.Find("%s");
  return at < 0 ? t : t.Left(at) + arg + t.Mid(at + 2);
}

}  // namespace

const char* FolderCreateFailureText(const char* folder) {
  // No drive letter before a colon: no drive type to tell the user about. Drives
  // with letters do not exist here; their paths get the general permission text.
  if (folder == nullptr || folder[0] == '\0' || folder[1] != ':') return "Can not create this folder";
  return "You do not have permission\nto create this folder";
}

IMPLEMENT_DYNAMIC(CStyleNameEdit, CNotifyEdit)
BEGIN_MESSAGE_MAP(CStyleNameEdit, CNotifyEdit)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CStyleNameEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  // Enter in the name box saves; only here, not for every message of its number.
  if (ch == VK_RETURN && m_dialog != nullptr) {
    m_dialog->OnSave();
    return;
  }
  CNotifyEdit::OnKeyDown(ch, repeat, flags);
}

IMPLEMENT_DYNAMIC(CStyleDialog, CFileDialog)
BEGIN_MESSAGE_MAP(CStyleDialog, CFileDialog)
  ON_MESSAGE(kMsgPathBarOpen, OnPathBarOpen)
  ON_MESSAGE(kMsgListAction, OnNameChanged)
  ON_BN_CLICKED(CStyleDialog::kIdSave, OnSave)
END_MESSAGE_MAP()

CStyleDialog::CStyleDialog(BOOL openFileDialog, const char* defExt, const char* fileName, DWORD flags,
                           const char* /*filter*/, CWnd* parent)
    : CFileDialog(openFileDialog, defExt, fileName, flags, "Show Folders Only|.||", parent) {
  const CString folder = RememberedFolder(true);
  // The buffer is static because m_ofn holds a pointer to it after the constructor's local string
  // is gone.
  std::snprintf(g_styleInitialFolder, sizeof g_styleInitialFolder, "%s", folder.GetString());
  m_ofn.lpstrInitialDir = g_styleInitialFolder;
  m_ofn.Flags |= OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
  m_ofn.lpTemplateName = IDD;
  m_title = AfxLoadText(kTextTitle);
  const int bracket = m_title.Find('(');
  // Drops everything from the first opening bracket, so only the words before it appear in the
  // title bar.
  if (bracket >= 0) m_title = m_title.Left(bracket);
  // The title must be a member, since the dialog structure points into its text.
  m_ofn.lpstrTitle = m_title;
}

CStyleDialog::~CStyleDialog() = default;

BOOL CStyleDialog::OnInitDialog() {
  CFileDialog::OnInitDialog();
  MakeDialogFont(&m_font, m_pSysFont, 13);
  SetStyleFieldLabels(this);
  StyleInfoRecord fields = ReadDesignDefaults();
  // The stored defaults are the base; a readable style file then overlays its own information, and
  // a missing or damaged one leaves the defaults showing.
  if (!m_currentPath.IsEmpty() && FileExists(m_currentPath)) {
    CParametricPattern style;
    if (ReadPatternQuietly(m_currentPath, &style, true)) StyleInfoFromDesign(style.GetDesignInfo(), &fields);
  }
  FillStyleFields(this, fields);
  return FALSE;
}

void CStyleDialog::OnInitDone() {
  SetFontOnChildren(this, &m_font);
  // The name box and Save stand in for the file name box and OK.
  SetDlgItemText(kIdFileNameLabel, AfxLoadText(kTextNameLabel));
  // These places are only provisional: the arrangement below moves the hidden controls, and the
  // replacements are moved after them.
  const CRect nameRect = ControlRect(this, kIdFileName);
  const CRect okRect = ControlRect(this, IDOK);
  // Set before the box is created, because its key handler reaches OnSave through this pointer.
  m_nameEdit.m_dialog = this;
  m_nameEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, nameRect, this, kIdNameBox);
  m_nameEdit.SetFont(&m_font, FALSE);
  m_saveButton.Create("Save", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, okRect, this, kIdSave);
  m_saveButton.SetWindowText(AfxLoadText(kTextSaveCaption));
  m_saveButton.SetFont(&m_font, FALSE);
  ::SendDlgItemMessage(m_hWnd, IDOK, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  // The default button has to move along with the style bits, otherwise Enter would still go to
  // the hidden OK.
  SendMessage(DM_SETDEFID, kIdSave, 0);
  ::ShowWindow(::GetDlgItem(m_hWnd, IDOK), SW_HIDE);
  ::ShowWindow(::GetDlgItem(m_hWnd, kIdFileName), SW_HIDE);
  // The same arrangement as the save dialog's, the new controls where the hidden ones stood.
  FileDialogPlaces places;
  if (!ArrangeFileDialog(this, 5, &places)) return;
  const CRect name = ControlRect(this, kIdFileName);
  m_nameEdit.MoveWindow(name.left, name.top, name.Width(), name.Height());
  const CRect ok = ControlRect(this, IDOK);
  m_saveButton.MoveWindow(ok.left, ok.top, ok.Width(), ok.Height());
  m_pathBar = CreatePathBar(this, places.pathBar, &m_font);
  MoveControlGroup(this, kIdInfoGroup, CPoint(places.fileList.right + 10, places.top - 5), kInfoGroupControls,
                   kInfoGroupControlCount);
  const CRect group = ControlRect(this, kIdInfoGroup);
  ResizeDialogClient(this, group.right + 15, places.height + 30);
  CenterWindow();
  m_styleFolder = GetFolderPath();
  ::SetFocus(m_nameEdit.m_hWnd);
}

void CStyleDialog::OnFolderChange() {
  m_styleFolder = GetFolderPath();
  if (m_nameEdit.m_hWnd != nullptr) ::SetFocus(m_nameEdit.m_hWnd);
}

void CStyleDialog::OnFileNameChange() {
  // The folder picked in the list is the proposed style name.
  const std::vector<CString> names = GetSelectedNames(true);
  // With several folders selected, the last one in the list is proposed.
  if (!names.empty() && m_nameEdit.m_hWnd != nullptr) m_nameEdit.SetWindowText(names.back());
}

LRESULT CStyleDialog::OnNameChanged(WPARAM, LPARAM lp) {
  // The style name follows the name typed.
  SetDlgItemText(kIdInfoStyle, reinterpret_cast<const char*>(lp));
  return 0;
}

LRESULT CStyleDialog::OnPathBarOpen(WPARAM, LPARAM lp) {
  // A folder of the bar is listed; Save runs only on the name box's Enter or the Save
  // button, never on the bar's message.
  const char* path = reinterpret_cast<const char*>(lp);
  if (path != nullptr && FolderExists(path)) ShowFolder(path);
  return 0;
}

// Replaces the base class's OK handling, so that a confirmation by this route also goes through
// the folder checks.
void CStyleDialog::OnOK() { OnSave(); }

BOOL CStyleDialog::OnFileNameOK() {
  if (const int missing = MissingStyleField(this)) {
    ::MessageBox(AfxLoadText(missing), "Vekora", MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
  }
  // FALSE lets the dialog close, so a record that cannot be built keeps it open.
  return SaveStyleInfo() ? FALSE : TRUE;
}

void CStyleDialog::OnSave() {
  CString name;
  m_nameEdit.GetWindowText(name);
  name.Trim();
  if (name.IsEmpty()) return;
  if (const int missing = MissingStyleField(this)) {
    ::MessageBox(AfxLoadText(missing), "Vekora", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The root already ends in a slash: "/" and "Coat" give "/Coat", while "/work" and "Coat" give
  // "/work/Coat".
  const CString folder = m_styleFolder == "/" ? "/" + name : m_styleFolder + "/" + name;
  if (FileExists(folder)) {
    // A file of that name cannot hold the style.
    ::MessageBox(Format(kTextTargetIsFile, folder), "Vekora", MB_OK | MB_ICONEXCLAMATION);
    ::SetFocus(m_nameEdit.m_hWnd);
    return;
  }
  // An existing folder is used only after the user agrees; any answer but Yes goes back to the
  // name box.
  if (FolderExists(folder)) {
    CString question;
    question.Format("%s%s", name.GetString(), AfxLoadText(kTextFolderExists).GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) {
      ::SetFocus(m_nameEdit.m_hWnd);
      return;
    }
  } else {
    std::error_code ec;
    // The error_code form does not throw on a file system error; whether the folder now exists
    // decides the outcome, not the code.
    std::filesystem::create_directories(folder.GetString(), ec);
    if (!FolderExists(folder)) {
      AfxMessageBox(FolderCreateFailureText(folder), MB_OK | MB_ICONEXCLAMATION);
      ::SetFocus(m_nameEdit.m_hWnd);
      return;
    }
  }
  // The folder listed is remembered, not the new style folder, so the next style starts beside
  // this one.
  const CString shown = GetFolderPath();
  // Must come before SaveStyleInfo, which derives the file path from this member.
  m_styleFolder = folder;
  if (!SaveStyleInfo()) return;
  RememberFolder(shown);
  EndDialog(IDOK);
}

bool CStyleDialog::SaveStyleInfo() {
  // The file is named after its folder: for "/work/Coat" the last slash is at 5, own is "Coat" and
  // the path becomes "/work/Coat/Coat.pac".
  const int cut = m_styleFolder.ReverseFind('/');
  const CString own = cut >= 0 ? m_styleFolder.Mid(cut + 1) : m_styleFolder;
  const CString path = m_styleFolder + "/" + own + ".pac";
  StyleInfoRecord record;
  if (!BuildStyleRecord(this, path, &record)) {
    ::MessageBox(Format(32301, path), "Vekora", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  m_styleInfo = record;
  // Set only once the record is complete; AddToIndex and HasStyleInfo rely on it.
  m_saved = true;
  WriteDesignDefaults(record);
  return true;
}

bool CStyleDialog::AddToIndex() const { return m_saved && AppendToStyleIndex(m_styleInfo); }
