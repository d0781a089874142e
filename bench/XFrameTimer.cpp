// What a user waits for on a real X server: input sent through XTEST, each frame
// timed by the server's own damage reports on the program's window, from the moment
// the input is sent to the last damage before the window stays quiet. Also writes the
// generated patterns the screen timings open.
//
//   x11_frame_timer patterns <folder>                 screen10.pac and screen30.pac
//                    (about 10 and 30 MB of drafting)
//   x11_frame_timer launch <title part> -- <program> [arguments]
//                    from the start to the first quiet window (the opening)
//   x11_frame_timer wheel <title part> <x> <y> <count>
//                    wheel turns, alternately in and out, at a window point
//   x11_frame_timer motion <title part> <x> <y> <step> <count>
//                    pointer motions of `step` pixels to the right from a window point
//   x11_frame_timer click <title part> <x> <y>        a left click, not timed
//
// Each timed action prints its times, then the minimum and the median, in ms.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GeneratedDrafting.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The first mapped window below `w` whose name holds `part`.
Window FindWindow(Display* dpy, Window w, const char* part) {
  char* name = nullptr;
  if (XFetchName(dpy, w, &name) && name != nullptr) {
    const bool found = std::strstr(name, part) != nullptr;
    XFree(name);
    XWindowAttributes a;
    if (found && XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable) return w;
  }
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned count = 0;
  if (!XQueryTree(dpy, w, &root, &parent, &kids, &count)) return 0;
  Window hit = 0;
  for (unsigned i = 0; i < count && hit == 0; ++i) hit = FindWindow(dpy, kids[i], part);
  if (kids != nullptr) XFree(kids);
  return hit;
}

struct Session {
  Display* dpy = nullptr;
  Window window = 0;
  Damage damage = 0;
  int damageEvent = 0;

  bool Open() {
    dpy = XOpenDisplay(nullptr);
    int error = 0, major = 0, minor = 0, tEvent = 0, tError = 0;
    return dpy != nullptr && XDamageQueryExtension(dpy, &damageEvent, &error) &&
           XTestQueryExtension(dpy, &tEvent, &tError, &major, &minor);
  }
  // Waits up to `seconds` for the window; damage is watched on it from then on.
  bool Attach(const char* part, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      window = FindWindow(dpy, DefaultRootWindow(dpy), part);
      if (window != 0) {
        if (std::getenv("VK_FRAME_TIMER_VERBOSE") != nullptr) std::fprintf(stderr, "window 0x%lx\n", window);
        damage = XDamageCreate(dpy, window, XDamageReportNonEmpty);
        XSync(dpy, False);
        return true;
      }
      usleep(5000);
    }
    return false;
  }
  // The time of the last damage report before `quietMs` without one after the first,
  // or of `start` when none came within `firstMs`; the reports are taken as they arrive.
  Clock::time_point LastDamage(Clock::time_point start, int quietMs, int firstMs = 30000, double limitSeconds = 120) {
    Clock::time_point last = start;
    bool any = false;
    const auto until = start + std::chrono::duration<double>(limitSeconds);
    const int fd = ConnectionNumber(dpy);
    for (;;) {
      while (XPending(dpy) > 0) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == damageEvent + XDamageNotify) {
          last = Clock::now();
          any = true;
          XDamageSubtract(dpy, damage, None, None);
        }
      }
      const auto now = Clock::now();
      if (now > until) break;
      const int left = any ? quietMs - static_cast<int>(Ms(now - last)) : firstMs - static_cast<int>(Ms(now - start));
      if (left <= 0) break;
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, left);
      if (p.revents & POLLIN) XEventsQueued(dpy, QueuedAfterReading);
    }
    return last;
  }
  void MoveTo(int x, int y) {
    Window child = 0;
    int rx = 0, ry = 0;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(dpy, -1, rx, ry, CurrentTime);
    XFlush(dpy);
  }
  void Button(unsigned button) {
    XTestFakeButtonEvent(dpy, button, True, CurrentTime);
    XTestFakeButtonEvent(dpy, button, False, CurrentTime);
    XFlush(dpy);
  }
};

void Report(const char* what, std::vector<double> times) {
  if (times.empty()) {
    std::printf("%s: nothing timed\n", what);
    return;
  }
  std::printf("%s:", what);
  for (double t : times) std::printf(" %.1f", t);
  std::sort(times.begin(), times.end());
  std::printf("  min %.1f median %.1f ms\n", times.front(), times[times.size() / 2]);
}

int WritePatterns(const std::string& folder) {
  // About 10 MB at 1,000 elements a piece, 30 MB at 3,000.
  const struct {
    const char* name;
    int elements;
  } files[] = {{"screen10.pac", 1000}, {"screen30.pac", 3000}};
  for (const auto& f : files) {
    GeneratedDrafting generated(GeneratedDrafting::kPieces, GeneratedDrafting::kSizes, f.elements);
    const std::string path = folder + "/" + f.name;
    if (generated.SaveFile(path.c_str()) != 0) {
      std::fprintf(stderr, "%s was not written\n", path.c_str());
      return 1;
    }
    std::printf("%s: %d elements a piece\n", path.c_str(), f.elements);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "patterns") == 0) return WritePatterns(argv[2]);
  if (argc < 3) {
    std::fprintf(stderr, "usage: see the head of XFrameTimer.cpp\n");
    return 2;
  }
  Session s;
  if (!s.Open()) {
    std::fprintf(stderr, "no X server with DAMAGE and XTEST\n");
    return 2;
  }
  const std::string mode = argv[1];
  const char* title = argv[2];
  if (mode == "launch") {
    int at = 3;
    while (at < argc && std::strcmp(argv[at], "--") != 0) ++at;
    if (at + 1 >= argc) return 2;
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
      execv(argv[at + 1], argv + at + 1);
      _exit(127);
    }
    if (child < 0 || !s.Attach(title, 120)) {
      std::fprintf(stderr, "the window \"%s\" did not appear\n", title);
      return 1;
    }
    const auto last = s.LastDamage(Clock::now(), 1500);
    Report("opening", {Ms(last - start)});
    std::printf("pid %d left running\n", static_cast<int>(child));
    return 0;
  }
  if (!s.Attach(title, 30)) {
    std::fprintf(stderr, "the window \"%s\" did not appear\n", title);
    return 1;
  }
  s.LastDamage(Clock::now(), 500, 500);  // whatever was still being drawn
  if (mode == "click" && argc >= 5) {
    s.MoveTo(std::atoi(argv[3]), std::atoi(argv[4]));
    s.Button(1);
    s.LastDamage(Clock::now(), 500, 2000);
    return 0;
  }
  std::vector<double> times;
  if (mode == "wheel" && argc >= 6) {
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]), count = std::atoi(argv[5]);
    s.MoveTo(x, y);
    s.LastDamage(Clock::now(), 300, 1000);
    for (int i = 0; i < count; ++i) {
      const auto start = Clock::now();
      s.Button(i % 2 == 0 ? 4 : 5);
      times.push_back(Ms(s.LastDamage(start, 400) - start));
    }
    Report("wheel", times);
    return 0;
  }
  if (mode == "motion" && argc >= 7) {
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]), step = std::atoi(argv[5]), count = std::atoi(argv[6]);
    s.MoveTo(x, y);
    s.LastDamage(Clock::now(), 300, 1000);
    for (int i = 1; i <= count; ++i) {
      const auto start = Clock::now();
      s.MoveTo(x + i * step, y);
      times.push_back(Ms(s.LastDamage(start, 300, 5000) - start));
    }
    Report("motion", times);
    return 0;
  }
  std::fprintf(stderr, "unknown or incomplete command \"%s\"\n", mode.c_str());
  return 2;
}
