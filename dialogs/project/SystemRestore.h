// The system restore: the files of a backup folder (as the system backup lays it
// out) copied back into the program folder and into the project folders the backup
// lists, each of the three parts on its own confirmation, replacing what is there.
#pragma once
#include <functional>
#include <string>
#include <vector>

class CWnd;

enum class RestorePart { kUserData, kSystemParams, kDeviceSettings };

struct RestoreResult {
  std::vector<std::string> failed;    // what could not be copied or made
  std::vector<std::string> added;     // projects appended to the program's list
  bool changed = false;               // anything was copied
};

// The project folders a user-data restore writes: each project the backup's
// Attribute.ini lists with the sub-folder of the backup it comes from. A listed path
// that is not absolute or holds a ".." component is left out.
struct RestoreProject {
  std::string path;    // where it goes
  std::string source;  // in the backup
};
std::vector<RestoreProject> RestoreProjects(const std::string& backup);

// Restores `backup` into `program`. `ask` is asked once per part that is ticked
// (in the order user data, system parameters, device settings) and that part runs
// only on true. The project list is merged last: the program's Attribute.ini then
// lists its own projects and, after them, the backup's that it did not (paths
// compared without regard to case).
RestoreResult RestoreSystem(const std::string& backup, const std::string& program, bool userData, bool systemParams,
                            bool deviceSettings, const std::function<bool(RestorePart)>& ask);

// The restore command: the restore dialog, the questions (the user-data question
// lists the project folders it will write), the copy, what failed, and the request
// to start the studio again. The running studio takes the restored system block at
// once, so that its write-back at exit keeps the restored settings. True after OK:
// the project tree is then to be rebuilt.
bool RunSystemRestore(CWnd* parent);
