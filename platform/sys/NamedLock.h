// Names shared by the processes of one user: the per-user runtime folder (owner-only)
// and named locks on files in it, which stand in for named mutexes: a lock "exists"
// while any process holds it open, and the process that opens it second is told so.
#pragma once
#include <string>

// The user's runtime folder: $XDG_RUNTIME_DIR/vekora when that is set, else
// /tmp/vekora-<uid>; made with mode 0700 when missing. Empty when it cannot be made or
// is not a real folder owned by this user with no access for others (nothing is then
// shared through it).
std::string UserRuntimeFolder();

// Whether a name can name a lock or a socket in the runtime folder: 1 to 64 bytes of
// letters, digits, '-', '_', '.', '{' and '}', not starting with '.'.
bool IsRuntimeName(const char* name);

class CNamedLock {
 public:
  CNamedLock() = default;
  ~CNamedLock() { Close(); }
  CNamedLock(const CNamedLock&) = delete;
  CNamedLock& operator=(const CNamedLock&) = delete;
  // Opens the lock; false when the name is not a runtime name or the folder or file
  // cannot be had. `existed` tells whether another holder had it open already.
  bool Open(const char* name, bool* existed);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};
