// What the X11 tests share: a private Xvfb on a free display number, a message pump
// that runs for a while (dialog keys first), and xdotool.
#pragma once
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/ui/Message.h"
#include "platform/ui/Thread.h"
#include "platform/ui/tests/DialogKit.h"

namespace uitest {

// A private X server on a free display number, stopped at the end.
class Xvfb {
 public:
  Xvfb() {
    for (int n = 91; n < 140 && m_pid <= 0; ++n) {
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
      struct stat st;
      if (stat(lock.c_str(), &st) == 0 || stat(sock.c_str(), &st) == 0) continue;
      std::string disp = ":" + std::to_string(n);
      pid_t pid = fork();
      if (pid == 0) {
        execlp("Xvfb", "Xvfb", disp.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", "-ac",
               static_cast<char*>(nullptr));
        _exit(127);
      }
      for (int i = 0; i < 100; ++i) {  // up to 5 s for the server to listen
        usleep(50000);
        if (stat(sock.c_str(), &st) == 0) {
          m_pid = pid;
          m_display = disp;
          break;
        }
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) break;  // that number was taken meanwhile
      }
      if (m_pid <= 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
    }
  }
  ~Xvfb() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  bool Ok() const { return m_pid > 0; }
  const std::string& Name() const { return m_display; }

 private:
  pid_t m_pid = -1;
  std::string m_display;
};

// Handles messages for `ms` (dialog keys as a dialog's loop does), or until `done`.
template <class Done>
void PumpFor(int ms, Done done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    PumpDialogs();
    if (done()) return;
    MsgWaitForMultipleObjects(0, nullptr, false, 20, QS_ALLINPUT);
  }
}
inline void PumpFor(int ms) {
  PumpFor(ms, [] { return false; });
}

inline bool RunTool(const std::string& display, const std::string& args) {
  std::string cmd = "DISPLAY=" + display + " xdotool " + args + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace uitest
