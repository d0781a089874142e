#include "shell/HandOver.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Folders.h"
#include "platform/sys/Files.h"
#include "platform/sys/NamedLock.h"
#include "platform/sys/Process.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Instance.h"
#include "platform/ui/Message.h"

namespace {

constexpr int kValueSize = 260;

std::string ProgramFile(const char* name) { return std::string(g_folders.Path(CDataFolders::kProgram)) + "/" + name; }

// A path as the other program wrote it: its separators may be the other system's.
std::string ReadPath(const char* section, const char* key, const std::string& ini) {
  char value[kValueSize] = {};
  GetPrivateProfileString(section, key, "", value, sizeof value, ini.c_str());
  std::string path = value;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// A copy the import program made for the hand-over: "<name>.pa_" right in the
// program folder. Main.ini could name any file; only these are ever deleted.
bool IsHandOverCopy(const std::string& path) {
  const std::string folder = std::string(g_folders.Path(CDataFolders::kProgram)) + "/";
  if (path.size() <= folder.size() + 4 || path.compare(0, folder.size(), folder) != 0) return false;
  const std::string name = path.substr(folder.size());
  if (name.find('/') != std::string::npos) return false;
  return CString(name.substr(name.size() - 4).c_str()).CompareNoCase(".pa_") == 0;
}

StudioStarter& Starter() {
  static StudioStarter starter;
  return starter;
}

}  // namespace

int HandOverDigitized(const StyleOpener& open) {
  const std::string ini = ProgramFile("Main.ini");
  char saved[kValueSize] = {};
  GetPrivateProfileString("VekDigit", "Saved", "0", saved, sizeof saved, ini.c_str());
  const std::string scratch = ProgramFile("DigitDefault.pac");
  const std::string path = std::atoi(saved) != 0 ? ReadPath("VekDigit", "FilePath", ini) : scratch;
  // Taken from here on: a message and a start-up that both see it open it once.
  WritePrivateProfileString("VekDigit", "Pending", "0", ini.c_str());
  const int opened = open(path.c_str());
  // The scratch copy is the digitized work itself until a window holds it.
  if (opened == 1) DeleteFile(scratch.c_str());
  return opened;
}

bool DigitizerHandOverPending() {
  char value[kValueSize] = {};
  GetPrivateProfileString("VekDigit", "Pending", "0", value, sizeof value, ProgramFile("Main.ini").c_str());
  return std::atoi(value) != 0;
}

int HandOverReplayed(const char* path, const StyleOpener& open) {
  if (path == nullptr || *path == 0) return 0;
  const int opened = open(path);
  if (opened == 1) DeleteFile(path);
  return opened;
}

int HandOverImported(const StyleOpener& open) {
  const std::string ini = ProgramFile("Main.ini");
  char value[kValueSize] = {};
  GetPrivateProfileString("Vekconv", "Count", "0", value, sizeof value, ini.c_str());
  const int count = std::atoi(value);
  int opened = 0;
  for (int i = 0; i < count; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "Name%d", i);
    const std::string path = ReadPath("Vekconv", key, ini);
    if (open(path.c_str()) != 1) continue;
    ++opened;
    if (IsHandOverCopy(path)) DeleteFile(path.c_str());
  }
  WritePrivateProfileString("Vekconv", "Count", "0", ini.c_str());
  return opened;
}

bool ImportHandOverPending() {
  char value[kValueSize] = {};
  GetPrivateProfileString("Vekconv", "Count", "0", value, sizeof value, ProgramFile("Main.ini").c_str());
  return std::atoi(value) > 0;
}

void SetStudioStarter(StudioStarter starter) { Starter() = std::move(starter); }

int TellStudio(const StudioCall& call) {
  bool running = false;
  {
    CNamedLock probe;
    bool existed = false;
    if (probe.Open(call.studioLock, &existed)) running = existed;
  }
  int told = 1;
  if (!running) {
    const int error = Starter() ? Starter()(call.studioPath) : SpawnProgram({call.studioPath != nullptr ? call.studioPath : ""});
    if (error != 0) return -1;
    // Told only once its window answers: a message before that would be lost.
    if (!BringForwardOtherInstance(call.studioLock, call.waitMs, 100)) told = 0;
  }
  if (told == 1) ::PostMessage(HWND_BROADCAST, RegisterWindowMessage(call.messageName), call.wParam, call.lParam);
  return told;
}
