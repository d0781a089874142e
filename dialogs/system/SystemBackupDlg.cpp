// The system backup; see SystemBackupDlg.h.
#include "dialogs/system/SystemBackupDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "base/Folders.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/sys/SysError.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// Turns the chosen groups into a flat list of copy items and then works through that list.
// PlanBackup only builds paths and reads the project list; nothing is written until OnOK has
// checked the target against the plan and created the backup folder. Paths are brought to '/'
// separators without a trailing one, because the name and containment helpers work on plain text.
// A failed item is noted in m_failed and the run goes on, so one bad folder does not cost the rest
// of the backup.
constexpr int kTextQuestion = 80057;      // "Back up the system now"
constexpr int kTextNoFolder = 80058;      // the backup folder could not be made
constexpr int kTextNoSubfolder = 80056;   // a folder in the backup could not be made
constexpr int kTextRunning = 81003;
constexpr int kTextDone = 81001;
constexpr int kTextClose = 905;
constexpr int kTextNotCopied = 32510;     // "Not everything was copied:"
constexpr int kTextTargetInside = 32511;  // "The target folder lies inside a folder the backup copies ..."
constexpr int kTextFailedStatus = 32512;  // "Backup made with failures"
constexpr int kShownFailures = 10;

// Each name serves twice: as the source folder under the program folder and as the sub-folder of
// the backup.
constexpr const char* kLibraryFolders[] = {"Symbol", "Curve", "Par", "Size", "Text", "Bmp", "Image", "Line"};

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// The path with '/' separators, no trailing one, case kept.
std::string Clean(const std::string& path) {
  std::string p = NormalizeSeparators(path.c_str()).GetString();
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// Relies on a path without a trailing '/', as Clean leaves it; "D:/Work/Coat/" would give an empty
// name.
std::string LastName(const std::string& path) {
  const size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Folds only A to Z; all other bytes stay as they are.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The same folder or one inside it, letters compared without case.
bool SameOrInside(const std::string& inner, const std::string& outer) {
  const std::string a = Lower(inner), b = Lower(outer);
  // The '/' test keeps a mere common prefix from matching: "d:/work/coat2" starts with
  // "d:/work/coat", but the character after the prefix is '2', so it is not inside, while
  // "d:/work/coat/x" is.
  return a == b || (a.size() > b.size() && a.compare(0, b.size(), b) == 0 && a[b.size()] == '/');
}

std::string Absolute(const std::string& path) {
  // Resolves links and ".." so that two spellings of one folder compare equal. A path that cannot
  // be resolved, such as one that does not exist, is compared as written. The buffer is allocated
  // by realpath and has to be freed here.
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return Clean(path);
  std::string out = real;
  std::free(real);
  return out;
}

}  // namespace

// The projects of Attribute.ini [Project]: "Count", then "Data1" .. "Data<Count>",
// empty entries skipped.
std::vector<std::string> ReadProjectList(const std::string& ini) {
  char text[260] = {};
  GetPrivateProfileString("Project", "Count", "0", text, sizeof text, ini.c_str());
  const int count = std::atoi(text);
  std::vector<std::string> out;
  // A Count that is not a number reads as 0 and gives an empty list; the upper bound keeps a
  // damaged Count from running the loop for long.
  for (int i = 1; i <= count && i <= 10000; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "Data%d", i);
    char value[260] = {};
    GetPrivateProfileString("Project", key, "", value, sizeof value, ini.c_str());
    if (value[0] != '\0') out.push_back(Clean(value));
  }
  return out;
}

// Counts the last names first, so that the first of two equal names is spelled out as well as the
// second. The count ignores case: "Coat" and "COAT" would meet in one folder where the file system
// does.
std::vector<std::string> BackupProjectNames(const std::vector<std::string>& projects) {
  std::map<std::string, int> names;
  for (const std::string& p : projects) ++names[Lower(LastName(p))];
  std::vector<std::string> out;
  for (const std::string& p : projects) {
    std::string name = LastName(p);
    if (names[Lower(name)] > 1) {
      // Two projects of one last name: each under its whole path.
      name = p;
      std::replace(name.begin(), name.end(), '/', '_');
      std::replace(name.begin(), name.end(), ':', '_');
      // Drops the leading '_' an absolute path leaves: "/home/x/Coat" becomes "home_x_Coat", and
      // "D:/a/Coat" becomes "D__a_Coat".
      name.erase(0, name.find_first_not_of('_'));
    }
    out.push_back(name);
  }
  return out;
}

std::string BackupFolderName(const std::tm& t) {
  char name[96];
  // tm counts years from 1900 and months from 0. Numbers are not padded: 5 March 2024, 09:07:03
  // gives "VekBackup_2024-3-5_9-7-3", so names do not sort by time.
  std::snprintf(name, sizeof name, "VekBackup_%d-%d-%d_%d-%d-%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return name;
}

BackupPlan PlanBackup(const std::string& backup, bool settings, bool libraries, bool devices) {
  BackupPlan plan;
  const std::string program = g_folders.Path(CDataFolders::kProgram);
  auto file = [&](const char* name) { plan.items.push_back({Join(program, name), Join(backup, name), false}); };
  auto folder = [&](const std::string& source, const std::string& name) {
    plan.items.push_back({source, Join(backup, name), true});
  };
  if (settings) {
    file("Attribute.ini");
    folder(Join(program, "ProtoType"), "ProtoType");
    folder(Join(program, "Data"), "Data");
    const std::vector<std::string> projects = ReadProjectList(Join(program, "Attribute.ini"));
    const std::vector<std::string> names = BackupProjectNames(projects);
    // names runs parallel to projects, one entry for each in the same order, which makes the
    // shared index valid.
    for (size_t i = 0; i < projects.size(); ++i) folder(projects[i], names[i]);
  }
  if (libraries) {
    file("InfoDB.dat");
    file("VekFont.ptf");
    for (const char* name : kLibraryFolders) folder(Join(program, name), name);
  }
  if (devices) {
    file("Device.ini");
    file("Device.drv");
  }
  return plan;
}

// Only folder items that exist count. The program folder is not an item merely because files are
// taken from it, so a target directly in it passes, while one in its "Data" is refused when the
// settings are copied.
bool TargetInsideCopiedFolder(const std::string& target, const BackupPlan& plan) {
  const std::string t = Absolute(target);
  for (const BackupPlan::Item& item : plan.items)
    if (item.folder && FolderExists(item.source.c_str()) && SameOrInside(t, Absolute(item.source))) return true;
  return false;
}

// ---- the backup dialog

IMPLEMENT_DYNAMIC(CSystemBackupDlg, CDialog)
BEGIN_MESSAGE_MAP(CSystemBackupDlg, CDialog)
END_MESSAGE_MAP()

CSystemBackupDlg::CSystemBackupDlg(CWnd* parent) : CDialog(IDD, parent) {
  m_clock = [] {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
  };
}

BOOL CSystemBackupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, 13);
  CString question;
  question.Format("%s?", AfxLoadText(kTextQuestion).GetString());
  SetDlgItemText(kStatus, question);
  SetDlgItemText(IDOK, AfxLoadText(901).GetString());
  SetDlgItemText(IDCANCEL, AfxLoadText(902).GetString());
  return TRUE;
}

void CSystemBackupDlg::OnOK() {
  const std::string target = Clean(m_target.GetString());
  // The clock is read once, so the folder name stays the same through the whole run.
  const std::string backup = Join(target, BackupFolderName(m_clock()));
  const BackupPlan plan = PlanBackup(backup, m_settings != FALSE, m_libraries != FALSE, m_devices != FALSE);
  // A backup inside a folder it copies would copy itself into itself.
  if (TargetInsideCopiedFolder(target, plan)) {
    AfxMessageBox(AfxLoadText(kTextTargetInside), MB_ICONSTOP);
    return;
  }
  if (!FolderExists(backup.c_str()) && !CreateDirectory(backup.c_str())) {
    // Which folder and why: a target that cannot be written is told as such.
    const CString reason = GetSystemErrorText(GetLastError());
    CString text;
    text.Format("%s\n%s\n%s", AfxLoadText(kTextNoFolder).GetString(), backup.c_str(), reason.GetString());
    AfxMessageBox(text, MB_ICONSTOP);
    return;
  }
  // Set only once the folder exists; the two early returns above leave the result fields
  // untouched.
  m_backupFolder = backup;
  m_failed.clear();
  SetDlgItemText(kStatus, AfxLoadText(kTextRunning));
  for (const BackupPlan::Item& item : plan.items) {
    if (!item.folder) {
      // A file the system does not have is not missed.
      if (FileExists(item.source.c_str()) && !CopyFile(item.source.c_str(), item.destination.c_str(), false))
        m_failed.push_back(item.source);
      continue;
    }
    // The sub-folder must exist before the tree is copied into it; when it cannot be made, this
    // item is given up and the next one is tried.
    if (!FolderExists(item.destination.c_str()) && !CreateDirectory(item.destination.c_str())) {
      CString text;
      text.Format("%s\n%s", AfxLoadText(kTextNoSubfolder).GetString(), item.destination.c_str());
      AfxMessageBox(text, MB_ICONSTOP);
      m_failed.push_back(item.source);
      continue;
    }
    if (FolderExists(item.source.c_str()) && !CopyFolderTree(item.source.c_str(), item.destination.c_str(), true))
      m_failed.push_back(item.source);
  }
  // The dialog stays open to show the result. With OK disabled the backup is not started a second
  // time, and the cancel button now reads as the way to close.
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  SetDlgItemText(IDCANCEL, AfxLoadText(kTextClose));
  CString status;
  status.Format("%s:%s", AfxLoadText(m_failed.empty() ? kTextDone : kTextFailedStatus).GetString(), backup.c_str());
  SetDlgItemText(kStatus, status);
  if (m_failed.empty()) return;
  // A copy that failed is said, not passed over as done.
  CString text = AfxLoadText(kTextNotCopied);
  // Keeps the message box to a readable height: with 12 failures the first 10 are listed, followed
  // by "...".
  for (size_t i = 0; i < m_failed.size() && i < static_cast<size_t>(kShownFailures); ++i)
    text += CString("\n") + m_failed[i].c_str();
  if (m_failed.size() > static_cast<size_t>(kShownFailures)) text += "\n...";
  AfxMessageBox(text, MB_ICONSTOP);
}
