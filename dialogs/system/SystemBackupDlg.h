// CSystemBackupDlg (dialog 194): copies the settings, the pattern folders and the
// projects, the libraries and the device files into a new time-stamped folder under
// the target folder the caller sets, and says what could not be copied.
// The backup dialog (1651, dialogs/project) asks for that target and the groups first.
#pragma once
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

// What a backup copies and where; the program folder is g_folders' first path.
struct BackupPlan {
  struct Item {
    std::string source;       // file or folder
    std::string destination;  // in the backup folder
    bool folder = false;
  };
  std::vector<Item> items;
};
// The items of the chosen groups in their order. Projects come from the program
// folder's Attribute.ini [Project]; each goes to a sub-folder of its last name, or,
// when another project has the same last name, of its full path with the separators
// turned into '_', so that no two projects share a folder.
BackupPlan PlanBackup(const std::string& backupFolder, bool settings, bool libraries, bool devices);
// The projects listed in an Attribute.ini's [Project] ("Count", "Data1" ...), empty
// entries passed over, separators '/', no trailing one.
std::vector<std::string> ReadProjectList(const std::string& ini);
// The backup folder's sub-folder of each project, in list order: its last name, or,
// when another project has the same last name, its full path with the separators
// turned into '_'.
std::vector<std::string> BackupProjectNames(const std::vector<std::string>& projects);
// The folder name of a backup started at `t`.
std::string BackupFolderName(const std::tm& t);
// Whether `target` is one of the folders the plan copies or lies inside one.
bool TargetInsideCopiedFolder(const std::string& target, const BackupPlan& plan);

class CSystemBackupDlg : public CDialog {
  DECLARE_DYNAMIC(CSystemBackupDlg)
 public:
  static constexpr UINT IDD = 194;
  static constexpr int kStatus = 1137;
  explicit CSystemBackupDlg(CWnd* parent = nullptr);

  // Set before DoModal.
  CString m_target;
  BOOL m_settings = TRUE;
  BOOL m_libraries = TRUE;
  BOOL m_devices = TRUE;
  // The clock the folder name is taken from (local time by default).
  std::function<std::tm()> m_clock;

  // After OK: the backup folder ("" when none was made) and what was not copied.
  std::string m_backupFolder;
  std::vector<std::string> m_failed;

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
