// libFuzzer entry for the desktop's place files: any bytes as a user-dirs file
// ("~/.config/user-dirs.dirs") and as a mount table (/proc/self/mounts). Every folder
// the user-dirs reader gives is absolute and not the home folder; every volume the
// mount reader gives lies below /media/, /run/media/ or /mnt/, climbs nowhere and is
// listed once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/sys/Places.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "desktop_places_fuzz: %s\n", what);
  std::abort();
}

bool StartsWith(const std::string& s, const char* head) { return s.compare(0, std::string(head).size(), head) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string home = "/home/ann";
  for (const std::string& path : ParseUserDirs(text, home)) {
    if (path.empty() || path[0] != '/') Fault("a user folder that is not absolute");
    if (path == home) Fault("the home folder given as a user folder");
    if (path.size() > 1 && path.back() == '/') Fault("a user folder with a trailing separator");
  }
  std::set<std::string> seen;
  for (const std::string& path : ParseVolumeMounts(text)) {
    if (!StartsWith(path, "/media/") && !StartsWith(path, "/run/media/") && !StartsWith(path, "/mnt/"))
      Fault("a volume outside the volume folders");
    if (path.find("/../") != std::string::npos) Fault("a volume path that climbs");
    if (!seen.insert(path).second) Fault("a volume listed twice");
  }
  return 0;
}
