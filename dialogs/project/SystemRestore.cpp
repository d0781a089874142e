// The system restore; see SystemRestore.h.
#include "dialogs/project/SystemRestore.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/Folders.h"
#include "base/SysAttr.h"
#include "dialogs/project/DatabaseDialogs.h"
#include "dialogs/system/SystemBackupDlg.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr int kTextNoSubfolder = 80056;  // a folder could not be made
constexpr int kTextNotRestored = 32815;  // "Not everything was restored:"
constexpr int kTextRestart = 32811;      // "... start the studio again ..."
constexpr int kTextDestinations = 32812; // "These project folders are written:"
// Caps both the list of destinations in the user-data question and the list of failures: twelve
// entries show as ten lines and then "...".
constexpr int kShownLines = 10;
// Restored with the system parameters. A folder the backup lacks is passed over by CopySubfolder,
// so an incomplete backup still restores the rest.
constexpr const char* kLibraryFolders[] = {"Symbol", "Curve", "Par", "Size", "Text", "Bmp", "Image", "Line"};

// create_directories also returns false when the folder was already there, so its result is
// ignored and the answer is taken from the disk afterwards. The error_code keeps a file system
// error from being thrown.
bool CreateFolderPath(const char* path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return FolderExists(path);
}

std::string Join(const std::string& a, const std::string& b) { return a + "/" + b; }

// Used only to compare project paths; the path that is stored keeps its own case. Bytes outside A
// to Z stay as they are, whatever the locale.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Takes the path apart at each '/' and compares whole components: "/a/../b" is refused at its
// second component, while "/a/..b" passes because the dots are only part of a name. The last
// component has no '/' after it, so its end is the end of the path, and the next step moves past
// the size and ends the loop.
bool SafeAbsolute(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  size_t at = 0;
  while (at <= path.size()) {
    size_t next = path.find('/', at);
    if (next == std::string::npos) next = path.size();
    if (path.compare(at, next - at, "..") == 0 && next - at == 2) return false;
    at = next + 1;
  }
  return true;
}

// source base/name into destination base/name; a destination that cannot be made is
// said and skipped.
void CopySubfolder(const std::string& sourceBase, const std::string& destinationBase, const std::string& name,
                   RestoreResult& result) {
  const std::string source = Join(sourceBase, name), destination = Join(destinationBase, name);
  // A folder the backup does not hold is no failure: nothing is recorded and the program's own
  // folder stays as it is.
  if (!FolderExists(source.c_str())) return;
  if (!FolderExists(destination.c_str()) && !CreateFolderPath(destination.c_str())) {
    CString text;
    text.Format("%s\n%s", AfxLoadText(kTextNoSubfolder).GetString(), destination.c_str());
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    result.failed.push_back(destination);
    return;
  }
  // Set before the copy, because a tree copy that fails half way may already have replaced files.
  // The caller must then still reload the settings.
  result.changed = true;
  if (!CopyFolderTree(source.c_str(), destination.c_str(), true)) result.failed.push_back(source);
}

void CopyOne(const std::string& backup, const std::string& program, const char* name, RestoreResult& result) {
  const std::string source = Join(backup, name);
  if (!FileExists(source.c_str())) return;  // a file the backup lacks stays as it is
  result.changed = true;
  // The last argument, false, lets the copy replace a file that is already there.
  if (!CopyFile(source.c_str(), Join(program, name).c_str(), false)) result.failed.push_back(source);
}

// Appends the backup's projects the program does not list, in the backup's order,
// and writes the whole list when it grew.
void MergeProjectList(const std::vector<RestoreProject>& projects, const std::string& program, RestoreResult& result) {
  const std::string ini = Join(program, "Attribute.ini");
  std::vector<std::string> list = ReadProjectList(ini);
  for (const RestoreProject& p : projects) {
    bool listed = false;
    // Compared with the list as it grows, so a project the backup names twice is added once. With
    // /A and /B in the program and /b, /c and /C in the backup, only /c is added: Count becomes 3
    // and Data3 is /c.
    for (const std::string& q : list) listed = listed || Lower(q) == Lower(p.path);
    if (listed) continue;
    list.push_back(p.path);
    result.added.push_back(p.path);
  }
  // With nothing to add, Attribute.ini is not written at all.
  if (result.added.empty()) return;
  char text[32];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(list.size()));
  bool written = WritePrivateProfileString("Project", "Count", text, ini.c_str());
  for (size_t i = 0; i < list.size(); ++i) {
    std::snprintf(text, sizeof text, "Data%d", static_cast<int>(i) + 1);
    // The write stands before "&& written" so that one failed entry does not stop the later ones
    // from being written. The keys count from 1, the vector from 0.
    written = WritePrivateProfileString("Project", text, list[i].c_str(), ini.c_str()) && written;
  }
  if (!written) result.failed.push_back(ini);
}

}  // namespace

std::vector<RestoreProject> RestoreProjects(const std::string& backup) {
  const std::vector<std::string> listed = ReadProjectList(Join(backup, "Attribute.ini"));
  // names[i] belongs to listed[i], so the names are made from the full list before any entry is
  // dropped; filtering first would pair projects with the wrong sub-folders.
  const std::vector<std::string> names = BackupProjectNames(listed);
  std::vector<RestoreProject> out;
  for (size_t i = 0; i < listed.size(); ++i) {
    // A project goes back to the absolute path the backup names, never by a climb.
    if (!SafeAbsolute(listed[i]) || listed[i] == "/" || !IsPlainFolderName(names[i].c_str())) continue;
    out.push_back({listed[i], Join(backup, names[i])});
  }
  return out;
}

RestoreResult RestoreSystem(const std::string& backup, const std::string& program, bool userData, bool systemParams,
                            bool deviceSettings, const std::function<bool(RestorePart)>& ask) {
  RestoreResult result;
  std::vector<RestoreProject> projects;
  // The tick is tested first, so a part that is not ticked asks nothing. The answer is kept
  // because the merge at the end depends on it too.
  const bool users = userData && ask(RestorePart::kUserData);
  if (users) {
    CopySubfolder(backup, program, "ProtoType", result);
    CopySubfolder(backup, program, "Data", result);
    projects = RestoreProjects(backup);
    for (const RestoreProject& p : projects) {
      // A project that is listed but has no folder in the backup is not copied, yet it stays in
      // `projects` and so still takes part in the merge.
      if (!FolderExists(p.source.c_str())) continue;
      if (!FolderExists(p.path.c_str()) && !CreateFolderPath(p.path.c_str())) {
        CString text;
        text.Format("%s\n%s", AfxLoadText(kTextNoSubfolder).GetString(), p.path.c_str());
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        result.failed.push_back(p.path);
        // One folder that cannot be made does not end the restore; the next project is tried.
        continue;
      }
      result.changed = true;
      if (!CopyFolderTree(p.source.c_str(), p.path.c_str(), true)) result.failed.push_back(p.source);
    }
  }
  if (systemParams && ask(RestorePart::kSystemParams)) {
    CopyOne(backup, program, "Attribute.ini", result);
    CopyOne(backup, program, "InfoDB.dat", result);
    CopyOne(backup, program, "VekFont.ptf", result);
    for (const char* name : kLibraryFolders) CopySubfolder(backup, program, name, result);
  }
  if (deviceSettings && ask(RestorePart::kDeviceSettings)) {
    CopyOne(backup, program, "Device.ini", result);
    CopyOne(backup, program, "Device.drv", result);
  }
  // Last, so that a restored Attribute.ini does not throw the merged list away.
  if (users) MergeProjectList(projects, program, result);
  return result;
}

bool RunSystemRestore(CWnd* parent) {
  CRestoreDlg dialog(parent);
  if (dialog.DoModal() != IDOK) return false;
  const std::string backup = NormalizeSeparators(dialog.m_chosenFolder).GetString();
  const std::string program = g_folders.Path(CDataFolders::kProgram);
  auto ask = [&backup](RestorePart part) {
    // Each question takes two neighbouring texts: 80061 and 80062 for user data, 80063 and 80064
    // for system parameters, 80065 and 80066 for device settings.
    const int first = part == RestorePart::kUserData ? 80061 : part == RestorePart::kSystemParams ? 80063 : 80065;
    CString text;
    text.Format("%s\n%s?", AfxLoadText(first).GetString(), AfxLoadText(first + 1).GetString());
    if (part == RestorePart::kUserData) {
      // The folders outside the program folder that a yes writes, listed to confirm.
      const std::vector<RestoreProject> projects = RestoreProjects(backup);
      if (!projects.empty()) {
        text += CString("\n\n") + AfxLoadText(kTextDestinations);
        for (size_t i = 0; i < projects.size() && i < static_cast<size_t>(kShownLines); ++i)
          text += CString("\n") + projects[i].path.c_str();
        if (projects.size() > static_cast<size_t>(kShownLines)) text += "\n...";
      }
    }
    return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
  };
  const RestoreResult result = RestoreSystem(backup, program, dialog.m_userData != 0, dialog.m_systemParams != 0,
                                             dialog.m_deviceSettings != 0, ask);
  // Reported before the early return below, since a restore can fail without changing anything,
  // for example when no destination folder could be made.
  if (!result.failed.empty()) {
    CString text = AfxLoadText(kTextNotRestored);
    for (size_t i = 0; i < result.failed.size() && i < static_cast<size_t>(kShownLines); ++i)
      text += CString("\n") + result.failed[i].c_str();
    if (result.failed.size() > static_cast<size_t>(kShownLines)) text += "\n...";
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
  }
  // Nothing was copied and the list did not grow, so there is nothing to reload and no restart to
  // ask for. The result is still true, as after every OK.
  if (!result.changed && result.added.empty()) return true;
  // The block the studio writes back at exit is the restored one from now on.
  g_sysAttr.Load();
  g_elementFilter.TakeMasks();
  g_drawState.TakeFromBlock();
  AfxMessageBox(AfxLoadText(kTextRestart), MB_OK | MB_ICONINFORMATION);
  return true;
}
