// What the X11 tests share: a private Xvfb on a free display number, a message pump
// that runs for a while (dialog keys first), and xdotool.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/Display.h"
#include "platform/ui/Message.h"
#include "platform/ui/Thread.h"
#include "platform/ui/tests/DialogKit.h"

namespace uitest {

// A private X server on a free display number, stopped at the end. The server picks
// the number itself and reports it on a pipe, so test processes started together
// never race for the same display.
class Xvfb {
 public:
  // `screen` as Xvfb takes it: width x height x depth. `under`, when given, is the
  // command the server runs under (it ends by running its arguments, as `unshare -i`
  // does), so the server can stand in an IPC namespace of its own.
  explicit Xvfb(const char* screen = "640x480x24", const std::vector<std::string>& under = {}) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      // -noreset: by default the server starts over when its last client leaves, and a
      // program connecting in that moment is refused (an xdotool poll that ends before
      // the program under test connects is enough).
      std::vector<std::string> argv = under;
      for (const char* a : {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", "-ac",
                            "-noreset"}) {
        argv.emplace_back(a);
      }
      std::vector<char*> args;
      for (std::string& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      return;
    }
    // The server writes its display number and a newline once it listens; up to 10 s.
    std::string number;
    for (int i = 0; i < 200; ++i) {
      struct pollfd p = {fds[0], POLLIN, 0};
      if (poll(&p, 1, 50) > 0) {
        char buf[16];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;  // the server ended without a display
        number.append(buf, static_cast<size_t>(n));
        if (number.find('\n') != std::string::npos) break;
      }
    }
    close(fds[0]);
    const size_t nl = number.find('\n');
    if (nl == std::string::npos || nl == 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      return;
    }
    m_pid = pid;
    m_display = ":" + number.substr(0, nl);
  }
  // A server that has not ended 5 s after SIGTERM (seen under heavy load, asleep in
  // its event wait) is killed, so that a test never waits for it for ever.
  ~Xvfb() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    for (int i = 0; i < 250; ++i) {
      if (waitpid(m_pid, nullptr, WNOHANG) != 0) return;
      usleep(20000);
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  bool Ok() const { return m_pid > 0; }
  const std::string& Name() const { return m_display; }

 private:
  pid_t m_pid = -1;
  std::string m_display;
};

// Whether this machine lets a process stand in an IPC namespace of its own (`unshare
// -i`: root, or user namespaces allowed).
inline bool CanMakeIpcNamespace() { return std::system("unshare -i true >/dev/null 2>&1") == 0; }

// What an Xvfb runs under (its `under`) to stand in a fresh IPC namespace holding
// another program's shared-memory segment of `bytes`, made there first so that its id
// is 0: the id a program's own first segment gets in a fresh namespace of its own.
inline std::vector<std::string> InIpcNamespaceWithSegmentZero(unsigned long bytes) {
  return {"unshare", "-i", "sh", "-c", "ipcmk -M " + std::to_string(bytes) + " >/dev/null && exec \"$@\"", "sh"};
}

// Points this process's windows at `server` and opens the display; false when the
// build has no X11 display (the caller skips).
inline bool UseX11Display(const Xvfb& server) {
  setenv("DISPLAY", server.Name().c_str(), 1);
  unsetenv("VK_DISPLAY");
  return std::string(InitDisplay(DisplayKind::kAuto)->Name()) == "x11";
}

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

// A tool that has not ended after a minute (a server held by another client) is ended,
// so that a test fails instead of waiting for ever.
inline bool RunTool(const std::string& display, const std::string& args) {
  std::string cmd = "DISPLAY=" + display + " timeout -k 5 60 xdotool " + args + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// The screen point of a client point of a window.
inline std::string At(HWND h, int x, int y) {
  POINT p{x, y};
  ClientToScreen(h, &p);
  return std::to_string(p.x) + " " + std::to_string(p.y);
}
// Waits until the X server shows a window with this title (mapped and viewable).
inline bool WaitShown(const std::string& server, const char* title) {
  return RunTool(server, std::string("search --sync --onlyvisible --name '") + title + "'");
}
inline std::string Middle(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return At(h, r.right / 2, r.bottom / 2);
}
// Clicks a point and handles messages until `done` holds. The input layer routes keys
// to the focus of the moment they arrive, so a test waits for a click's effect (the
// focus moving) before it types.
template <class Done>
bool ClickUntil(const std::string& server, const std::string& where, Done done) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!RunTool(server, "mousemove " + where + " click 1")) return false;
    PumpFor(2000, done);
    if (done()) return true;
  }
  return false;
}

}  // namespace uitest
