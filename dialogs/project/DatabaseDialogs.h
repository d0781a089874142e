// The files-and-projects module's small dialogs: a new database (1130), an existing
// folder as a database (1687), deleting a database (1645), and what a backup writes
// (1651) or a restore reads (5629) with its folder. The callers do the work; only the
// new-database dialog changes the disk (it makes the database's folder on OK).
#pragma once
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"
#include "studio/ShellFolderTree.h"

// Whether a typed database name may become a folder name: not empty, no '/' or '\\',
// not "." or "..".
bool IsPlainFolderName(const char* name);

class CNewDatabaseDlg : public CDialog {
  DECLARE_DYNAMIC(CNewDatabaseDlg)
 public:
  static constexpr UINT IDD = 1130;
  enum : int { kNameLabel = 1130, kName = 1180, kBrowse = 1178, kPathGroup = 2217, kPath = 1182 };
  explicit CNewDatabaseDlg(CWnd* parent = nullptr);

  CString m_name;          // set before DoModal to fix the name (the box is then read-only)
  CString m_baseFolder;    // ends with '/'
  CString m_databaseName;  // after OK: the database's folder is m_baseFolder + m_databaseName

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnNameChange();
  void OnBrowse();

 private:
  void ShowPath();
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};

class CFolderBrowseDlg : public CDialog {
  DECLARE_DYNAMIC(CFolderBrowseDlg)
 public:
  static constexpr UINT IDD = 1687;
  enum : int { kTree = 2401, kPrompt = 2402 };
  explicit CFolderBrowseDlg(CWnd* parent = nullptr);

  CString m_chosenFolder;  // the last clicked folder

  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT OnTreeFolder(WPARAM wp, LPARAM lp);
  CShellFolderTree& Tree() { return m_tree; }

 private:
  CShellFolderTree m_tree;
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};

class CDeleteDatabaseDlg : public CDialog {
  DECLARE_DYNAMIC(CDeleteDatabaseDlg)
 public:
  static constexpr UINT IDD = 1645;
  enum : int { kDeleteFiles = 2271, kQuestion = 2272 };
  explicit CDeleteDatabaseDlg(CWnd* parent = nullptr);

  uint8_t m_deleteFiles = 0;  // after OK: also delete the folder on disk
  CString m_message;          // the question, set before DoModal

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};

// The backup and restore dialogs: three parts to tick, a folder box and a folder tree;
// OK closes only on an existing folder.
class CBackupFolderDlg : public CDialog {
  DECLARE_DYNAMIC(CBackupFolderDlg)
 public:
  struct Layout {
    UINT templateId;
    int title, folderLabelText, groupText;
    int folderLabel, group, folderBox, tree;
    int userData, systemParams, deviceSettings;  // the check boxes
  };
  CBackupFolderDlg(const Layout& layout, CWnd* parent);

  int m_userData = 0;
  int m_systemParams = 0;
  int m_deviceSettings = 0;
  CString m_chosenFolder;  // after OK: an existing folder

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  LRESULT OnTreeFolder(WPARAM wp, LPARAM lp);
  CShellFolderTree& Tree() { return m_tree; }
  const Layout& Ids() const { return m_layout; }

 private:
  Layout m_layout;
  CShellFolderTree m_tree;
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};

class CBackupDlg : public CBackupFolderDlg {
 public:
  static constexpr UINT IDD = 1651;
  static const Layout kLayout;
  explicit CBackupDlg(CWnd* parent = nullptr) : CBackupFolderDlg(kLayout, parent) {}
};

class CRestoreDlg : public CBackupFolderDlg {
 public:
  static constexpr UINT IDD = 5629;
  static const Layout kLayout;
  explicit CRestoreDlg(CWnd* parent = nullptr) : CBackupFolderDlg(kLayout, parent) {}
};

// The labels of a folder chooser tree's root, home and file-system items.
void FillChooserTree(CShellFolderTree& tree);
