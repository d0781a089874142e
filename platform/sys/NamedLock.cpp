#include "platform/sys/NamedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kMaxRuntimeName = 64;

// A folder this user alone may use: a real folder (not a link), ours, no access for
// group or others.
bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool MakePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return IsPrivateFolder(path);
}

}  // namespace

std::string UserRuntimeFolder() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = std::string(xdg) + "/vekora";
  } else {
    base = "/tmp/vekora-" + std::to_string(::getuid());
  }
  return MakePrivateFolder(base) ? base : std::string();
}

bool IsRuntimeName(const char* name) {
  if (!name) return false;
  const size_t n = std::strlen(name);
  if (n == 0 || n > kMaxRuntimeName || name[0] == '.') return false;
  for (size_t i = 0; i < n; ++i) {
    const char c = name[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::strchr("-_.{}", c) != nullptr;
    if (!ok) return false;
  }
  return true;
}

// Every holder keeps a shared lock on the file; a newcomer that can take it
// exclusively is the only holder, so the lock did not exist before.
bool CNamedLock::Open(const char* name, bool* existed) {
  Close();
  if (existed) *existed = false;
  if (!IsRuntimeName(name)) return false;
  const std::string folder = UserRuntimeFolder();
  if (folder.empty()) return false;
  const std::string path = folder + "/" + name + ".lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool other = false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) {
      ::close(fd);
      return false;
    }
    other = true;
  }
  if (::flock(fd, LOCK_SH) != 0) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  if (existed) *existed = other;
  return true;
}

void CNamedLock::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}
