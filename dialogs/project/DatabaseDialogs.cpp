// The database, folder, delete, backup and restore dialogs; see DatabaseDialogs.h.
#include "dialogs/project/DatabaseDialogs.h"

#include <cstring>

#include "base/Folders.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// Small modal dialogs that collect a database name or a folder and check it before they close.
// OnInitDialog fills texts and trees, the handlers track what the user picks, and OnOK calls
// CDialog::OnOK only once the input is acceptable; otherwise the dialog stays open. Callers read
// the public members after DoModal has returned IDOK. The backup and restore dialogs share one
// class and differ in a table of ids.
constexpr int kFontHeight = 12;
constexpr int kTextOk = 901;
constexpr int kTextCancel = 902;
// Texts of the new-database dialog.
constexpr int kTextNoName = 32807;        // "Type a name for the database."
constexpr int kTextNameTaken = 32808;     // "A folder of that name is there already."
constexpr int kTextNewTitle = 32802;
constexpr int kTextNameLabel = 32803;
constexpr int kTextPathGroup = 32804;
constexpr int kTextBrowse = 32805;
constexpr int kTextBrowseTitle = 32806;
constexpr int kTextNotMade = 32809;       // "The database folder could not be made:"
constexpr int kTextNotPlain = 32810;      // "A database name cannot hold '/', '\\' or be '..'."
// The chooser tree's own items.
constexpr int kTextComputer = 32816;
constexpr int kTextHome = 32817;
constexpr int kTextFileSystem = 32818;

void OkCancelTexts(CWnd* dlg) {
  dlg->SetDlgItemText(IDOK, AfxLoadText(kTextOk));
  dlg->SetDlgItemText(IDCANCEL, AfxLoadText(kTextCancel));
}

// Plain joining: `base` must already end with '/', as in "/data/" + "Coats" = "/data/Coats".
CString FolderOf(const CString& base, const CString& name) { return base + name; }

}  // namespace

// Only a whole name of "." or ".." is refused, so "a..b" passes. The backslash is refused as well
// as the slash.
bool IsPlainFolderName(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strpbrk(name, "/\\") == nullptr;
}

void FillChooserTree(CShellFolderTree& tree) {
  tree.FillRoot(AfxLoadText(kTextComputer), AfxLoadText(kTextHome), AfxLoadText(kTextFileSystem));
}

// ---- new database

IMPLEMENT_DYNAMIC(CNewDatabaseDlg, CDialog)
BEGIN_MESSAGE_MAP(CNewDatabaseDlg, CDialog)
  ON_EN_CHANGE(CNewDatabaseDlg::kName, OnNameChange)
  ON_BN_CLICKED(CNewDatabaseDlg::kBrowse, OnBrowse)
END_MESSAGE_MAP()

CNewDatabaseDlg::CNewDatabaseDlg(CWnd* parent) : CDialog(IDD, parent) {}

// CDialog::OnInitDialog runs this to put m_name in the box, so the name is there before ShowPath
// reads it.
void CNewDatabaseDlg::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, kName, m_name); }

BOOL CNewDatabaseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, kFontHeight);
  // Set anew at each opening, so a base folder stored before DoModal has no effect.
  m_baseFolder = CString(g_folders.Path(CDataFolders::kProgram)) + "/";
  if (!m_name.IsEmpty()) SendDlgItemMessage(kName, EM_SETREADONLY, TRUE, 0);
  SetWindowText(AfxLoadText(kTextNewTitle));
  SetDlgItemText(kNameLabel, AfxLoadText(kTextNameLabel));
  SetDlgItemText(kPathGroup, AfxLoadText(kTextPathGroup));
  SetDlgItemText(kBrowse, AfxLoadText(kTextBrowse));
  OkCancelTexts(this);
  ShowPath();
  return TRUE;
}

// Reads the box rather than a member, so the shown path follows typing as well as a change of base
// folder.
void CNewDatabaseDlg::ShowPath() {
  CString name;
  GetDlgItemText(kName, name);
  SetDlgItemText(kPath, FolderOf(m_baseFolder, name));
}

void CNewDatabaseDlg::OnNameChange() { ShowPath(); }

// Cancelling the chooser leaves the base folder as it was. `title` and `display` are locals
// because `info` holds bare pointers to them during the call.
void CNewDatabaseDlg::OnBrowse() {
  const CString title = AfxLoadText(kTextBrowseTitle);
  char display[MAX_PATH] = {};
  BROWSEINFO info;
  info.hwndOwner = m_hWnd;
  info.pszDisplayName = display;
  info.lpszTitle = title;
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST chosen = SHBrowseForFolder(&info);
  if (chosen == nullptr) return;
  char path[MAX_PATH] = {};
  if (SHGetPathFromIDList(chosen, path) && path[0] != '\0') {
    m_baseFolder = path;
    // The file system's root keeps its one separator.
    if (m_baseFolder.Right(1) != "/") m_baseFolder += "/";
    ShowPath();
  }
  // The item list belongs to this handler and is freed whether or not it gave a path.
  CoTaskMemFree(chosen);
}

// m_databaseName is filled before the checks, so after a cancelled dialog it may hold a refused
// name. The name is checked before it is joined to a path or used on disk.
void CNewDatabaseDlg::OnOK() {
  GetDlgItemText(kName, m_databaseName);
  if (m_databaseName.IsEmpty()) {
    AfxMessageBox(AfxLoadText(kTextNoName), MB_ICONEXCLAMATION);
    return;
  }
  // A typed name is one folder below the base, never a path out of it.
  if (!IsPlainFolderName(m_databaseName)) {
    AfxMessageBox(AfxLoadText(kTextNotPlain), MB_ICONEXCLAMATION);
    return;
  }
  // Case is ignored, so "coats" is refused beside "Coats". Plain files are not compared here; one
  // with the exact name makes CreateDirectory fail below.
  for (const FileEntry& entry : ListFolder(m_baseFolder, "*"))
    if (entry.isFolder && entry.name.CompareNoCase(m_databaseName) == 0) {
      AfxMessageBox(AfxLoadText(kTextNameTaken), MB_ICONEXCLAMATION);
      return;
    }
  const CString folder = FolderOf(m_baseFolder, m_databaseName);
  if (!FolderExists(folder) && !CreateDirectory(folder)) {
    // Not OK with a database whose folder is not there.
    CString text;
    text.Format("%s\n%s", AfxLoadText(kTextNotMade).GetString(), folder.GetString());
    AfxMessageBox(text, MB_ICONSTOP);
    return;
  }
  CDialog::OnOK();
}

// ---- an existing folder

IMPLEMENT_DYNAMIC(CFolderBrowseDlg, CDialog)
BEGIN_MESSAGE_MAP(CFolderBrowseDlg, CDialog)
  ON_MESSAGE(WM_SHELLTREE_FOLDER, OnTreeFolder)
END_MESSAGE_MAP()

CFolderBrowseDlg::CFolderBrowseDlg(CWnd* parent) : CDialog(IDD, parent) {}

// The tree control must be subclassed before it can be filled. The choice is cleared after the
// filling, so the dialog opens with none, whatever the member held before.
BOOL CFolderBrowseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tree.SubclassDlgItem(kTree, this);
  SetDialogFont(this, m_font, kFontHeight);
  FillChooserTree(m_tree);
  m_chosenFolder.Empty();
  SetWindowText(AfxLoadText(80034));
  SetDlgItemText(kPrompt, AfxLoadText(80035));
  OkCancelTexts(this);
  return TRUE;
}

// `lp` carries the folder's path as a C string; the assignment copies it, so the sender's buffer
// need not outlive the message.
LRESULT CFolderBrowseDlg::OnTreeFolder(WPARAM, LPARAM lp) {
  m_chosenFolder = reinterpret_cast<const char*>(lp);
  return 0;
}

// Without a choice OK does nothing and shows no message. The disk is asked again because the
// folder may have gone since the click.
void CFolderBrowseDlg::OnOK() {
  if (m_chosenFolder.IsEmpty() || !FolderExists(m_chosenFolder)) return;
  CDialog::OnOK();
}

// ---- deleting a database

IMPLEMENT_DYNAMIC(CDeleteDatabaseDlg, CDialog)
BEGIN_MESSAGE_MAP(CDeleteDatabaseDlg, CDialog)
END_MESSAGE_MAP()

CDeleteDatabaseDlg::CDeleteDatabaseDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CDeleteDatabaseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, kFontHeight);
  SetWindowText(AfxLoadText(81200));
  SetDlgItemText(kDeleteFiles, AfxLoadText(81201));
  SetDlgItemText(kQuestion, m_message);
  OkCancelTexts(this);
  return TRUE;
}

// Written on OK alone; after a cancel the member keeps its earlier value, 0 by default.
void CDeleteDatabaseDlg::OnOK() {
  m_deleteFiles = IsDlgButtonChecked(kDeleteFiles) == BST_CHECKED ? 1 : 0;
  CDialog::OnOK();
}

// ---- backup and restore

const CBackupFolderDlg::Layout CBackupDlg::kLayout = {1651, 81000, 81001, 81002, 1000, 1001, 2303, 2299, 2300, 2301, 2302};
// Values follow the member order of Layout: template 5629, texts 81100 to 81102, label 1002, group
// 1003, folder box 2305, tree 2304, then the three check boxes 2306 to 2308. A swapped pair would
// still compile but address the wrong control.
const CBackupFolderDlg::Layout CRestoreDlg::kLayout = {5629, 81100, 81101, 81102, 1002, 1003, 2305, 2304, 2306, 2307, 2308};

// CBackupDlg and CRestoreDlg add no handlers, so this one map serves both.
IMPLEMENT_DYNAMIC(CBackupFolderDlg, CDialog)
BEGIN_MESSAGE_MAP(CBackupFolderDlg, CDialog)
  ON_MESSAGE(WM_SHELLTREE_FOLDER, OnTreeFolder)
END_MESSAGE_MAP()

CBackupFolderDlg::CBackupFolderDlg(const Layout& layout, CWnd* parent)
    : CDialog(layout.templateId, parent), m_layout(layout) {}

// On OK this runs from CDialog::OnOK, so the ticks reach the members only after the folder has
// been accepted.
void CBackupFolderDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, m_layout.userData, m_userData);
  DDX_Check(dx, m_layout.systemParams, m_systemParams);
  DDX_Check(dx, m_layout.deviceSettings, m_deviceSettings);
}

BOOL CBackupFolderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tree.SubclassDlgItem(m_layout.tree, this);
  SetDialogFont(this, m_font, kFontHeight);
  SetDlgItemText(m_layout.folderBox, "");
  FillChooserTree(m_tree);
  m_chosenFolder.Empty();
  const int boxes[3] = {m_layout.userData, m_layout.systemParams, m_layout.deviceSettings};
  // All three parts start ticked, overriding what the exchange put in the boxes from the members.
  // Texts 80036, 80037 and 80038 belong to the boxes in array order.
  for (int k = 0; k < 3; ++k) {
    CheckDlgButton(boxes[k], BST_CHECKED);
    SetDlgItemText(boxes[k], AfxLoadText(80036 + k));
  }
  SetWindowText(AfxLoadText(m_layout.title));
  SetDlgItemText(m_layout.folderLabel, AfxLoadText(m_layout.folderLabelText));
  SetDlgItemText(m_layout.group, AfxLoadText(m_layout.groupText));
  OkCancelTexts(this);
  return TRUE;
}

// A click goes into the folder box and not into m_chosenFolder; OnOK takes the box as the one
// source, whether its text was clicked or typed.
LRESULT CBackupFolderDlg::OnTreeFolder(WPARAM, LPARAM lp) {
  SetDlgItemText(m_layout.folderBox, reinterpret_cast<const char*>(lp));
  return 0;
}

// Blanks around the path are trimmed before the test. A missing folder keeps the dialog open
// without a message.
void CBackupFolderDlg::OnOK() {
  GetDlgItemText(m_layout.folderBox, m_chosenFolder);
  m_chosenFolder.Trim();
  if (m_chosenFolder.IsEmpty() || !FolderExists(m_chosenFolder)) return;
  CDialog::OnOK();
}
