#include "shell/HandOver.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Folders.h"
#include "platform/sys/Files.h"
#include "platform/sys/Profile.h"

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

bool EndsWithPacNoCase(const std::string& path) {
  if (path.size() < 4) return false;
  const std::string tail = path.substr(path.size() - 4);
  return CString(tail.c_str()).CompareNoCase(".pac") == 0;
}

}  // namespace

int HandOverDigitized(const StyleOpener& open) {
  const std::string ini = ProgramFile("Main.ini");
  char saved[kValueSize] = {};
  GetPrivateProfileString("VekDigit", "Saved", "0", saved, sizeof saved, ini.c_str());
  const std::string scratch = ProgramFile("DigitDefault.pac");
  const std::string path = std::atoi(saved) != 0 ? ReadPath("VekDigit", "FilePath", ini) : scratch;
  const int opened = open(path.c_str());
  // The scratch copy is the digitized work itself until a window holds it.
  if (opened == 1) DeleteFile(scratch.c_str());
  return opened;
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
    if (!EndsWithPacNoCase(path)) DeleteFile(path.c_str());
  }
  WritePrivateProfileString("Vekconv", "Count", "0", ini.c_str());
  return opened;
}
