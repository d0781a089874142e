// How a window's picture reaches the X server: through shared memory the server takes
// as a descriptor, or as a segment id where it is told to and sees this program's
// segment, as a plain image transfer where it is told not to share or cannot (a
// process in another IPC namespace than the server, as in containers: the server
// refuses the segment's id, or finds another program's segment under it). Each case
// runs a child process showing a window on a private Xvfb; the screen must show the
// picture, again after a small part of it is drawn anew (the kept frame must not bring
// back the old pixels), after a burst of small draws shown one by one, and after the
// window grows.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/ui/Display.h"
#include "platform/ui/Message.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/tests/X11Kit.h"

// After gtest and the window layer: Xlib's macros (None, Bool, Status) would break them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace uitest;

constexpr COLORREF kBack = RGB(40, 120, 200);
constexpr COLORREF kPatch = RGB(200, 30, 60);
constexpr int kLeft = 10, kTop = 20, kWidth = 320, kHeight = 280;
const CRect kPatchRect(60, 70, 100, 90);
bool g_patched = false;  // the patch drawn over the picture

LRESULT PaintedProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProc(h, msg, wp, lp);
  PAINTSTRUCT ps;
  CDC* dc = CDC::FromHandle(BeginPaint(h, &ps));
  if (dc) {
    dc->FillSolidRect(0, 0, kWidth + 100, kHeight + 60, kBack);
    CBrush brush(RGB(250, 230, 80));
    CBrush* old = dc->SelectObject(&brush);
    dc->Ellipse(40, 30, 280, 250);
    dc->SelectObject(old);
    dc->MoveTo(0, kHeight - 1);
    dc->LineTo(kWidth, 0);
    if (g_patched) dc->FillSolidRect(&kPatchRect, kPatch);
  }
  EndPaint(h, &ps);
  return 0;
}

// Run only by ImageTransferTest, in a process of its own: shows the window, compares
// the screen with its picture, and prints which transfer the display used.
TEST(X11ImageChild, DISABLED_ShowsItsPicture) {
  CDisplay* display = InitDisplay(DisplayKind::kAuto);
  ASSERT_STREQ(display->Name(), "x11");
  WNDCLASS wc{0, &PaintedProc, nullptr, kBack, "VkImageTransfer"};
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND w = CreateWindowEx(0, "VkImageTransfer", "image", WS_POPUP | WS_VISIBLE, kLeft, kTop, kWidth, kHeight,
                          nullptr, 0, nullptr);
  ASSERT_NE(w, nullptr);

  // How many pixels of the screen differ from the window's picture.
  auto screenDiffers = [&](std::vector<DWORD>* picture) {
    int pw = 0, ph = 0;
    *picture = GetWindowPixels(w, &pw, &ph);
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) return -1;
    XImage* shot = XGetImage(dpy, RootWindow(dpy, DefaultScreen(dpy)), kLeft, kTop, static_cast<unsigned>(pw),
                             static_cast<unsigned>(ph), AllPlanes, ZPixmap);
    int differ = -1;
    if (shot != nullptr) {
      differ = 0;
      for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
          const unsigned long p = XGetPixel(shot, x, y);
          const DWORD screen = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
          differ += screen != (*picture)[static_cast<size_t>(y) * pw + x];
        }
      XDestroyImage(shot);
    }
    XCloseDisplay(dpy);
    return differ;
  };
  // Messages handled until the picture is `drawn` and the screen shows it (up to 10 s),
  // then the count of pixels that differ.
  auto shownDiffers = [&](std::vector<DWORD>* picture, const std::function<bool()>& drawn) {
    int differ = -1;
    PumpFor(10000, [&] { return (differ = screenDiffers(picture)) == 0 && drawn(); });
    return differ;
  };
  std::vector<DWORD> picture;
  const size_t first = static_cast<size_t>(kWidth) * kHeight;
  EXPECT_EQ(shownDiffers(&picture, [&] { return picture.size() == first && picture[100 * kWidth + 160] != kBack; }), 0)
      << "the screen does not show the window's picture";
  ASSERT_EQ(picture.size(), static_cast<size_t>(kWidth) * kHeight);
  EXPECT_EQ(picture[5 * kWidth + 5], kBack);
  EXPECT_EQ(picture[100 * kWidth + 160], RGB(250, 230, 80));  // inside the ellipse, off the line

  // A small part drawn anew: only it changes, on the screen as in the picture.
  g_patched = true;
  InvalidateRect(w, &kPatchRect, false);
  EXPECT_EQ(shownDiffers(&picture, [&] { return picture.size() == first && picture[80 * kWidth + 80] == kPatch; }), 0)
      << "the screen misses the redrawn part";
  EXPECT_EQ(picture[80 * kWidth + 80], kPatch);
  EXPECT_EQ(picture[5 * kWidth + 5], kBack);

  // A burst of small draws outside painting, each shown at once: rectangles that
  // overlap the one before, then more apart than the puts kept unread before a round
  // trip. The screen ends with every last one.
  {
    const COLORREF colours[] = {RGB(10, 200, 10), RGB(220, 220, 20), RGB(90, 10, 160)};
    for (int i = 0; i < 24; ++i) {
      CClientDC dc(CWnd::FromHandle(w));
      dc.FillSolidRect(20 + 10 * i, 150, 20, 10, colours[i % 3]);
    }
    for (int i = 0; i < 20; ++i) {
      CClientDC dc(CWnd::FromHandle(w));
      dc.FillSolidRect(10 + 12 * i, 200, 8, 8, colours[i % 3]);
    }
  }
  EXPECT_EQ(shownDiffers(&picture, [] { return true; }), 0) << "the screen misses part of a burst of draws";
  EXPECT_EQ(picture[155 * kWidth + 255], RGB(90, 10, 160));  // the last of the overlapping ones
  EXPECT_EQ(picture[204 * kWidth + 242], RGB(220, 220, 20));  // the last square

  // Grown: the frame is made again at the new size.
  SetWindowPos(w, nullptr, kLeft, kTop, kWidth + 100, kHeight + 60, SWP_NOZORDER);
  const size_t grown = static_cast<size_t>(kWidth + 100) * (kHeight + 60);
  EXPECT_EQ(shownDiffers(&picture, [&] { return picture.size() == grown; }), 0)
      << "the screen does not show the grown window";
  EXPECT_EQ(picture.size(), static_cast<size_t>(kWidth + 100) * (kHeight + 60));
  // How the frame's memory reaches the server, as this process's own mappings show it.
  std::string kind = "plain";
  if (display->SharesImages()) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    kind = "shared by ?";
    while (std::getline(maps, line)) {
      if (line.find("/memfd:vekora-frame") != std::string::npos) kind = "shared by descriptor";
      if (line.find("/SYSV") != std::string::npos) kind = "shared by segment";
    }
  }
  std::printf("transfer: %s\n", kind.c_str());
  std::fflush(stdout);
  DestroyWindow(w);
  PumpFor(100);
  ShutDownDisplay();
}

// Runs `argv` with `env` added to this process's environment (less the sharding of
// the test run); answers its exit status and what it printed.
int RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& env, std::string* out) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
    unsetenv("VK_DISPLAY");
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return -1;
  }
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out->append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

std::string Self() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

TEST(X11ImageTransferTest, PictureReachesTheScreenSharedOrPlain) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
  const std::vector<std::string> child{Self(), "--gtest_filter=X11ImageChild.DISABLED_ShowsItsPicture",
                                       "--gtest_also_run_disabled_tests"};
  // A fresh IPC namespace needs the right to make one; without it those rows cannot run.
  const bool canUnshare = CanMakeIpcNamespace();
  // The servers: one in this process's IPC namespace, and servers each in a fresh one,
  // empty or holding a segment of another program (made there first, so its id is 0,
  // as the child's own first segment in its own fresh namespace is).
  enum Server { kHere, kEmptyNamespace, kLargeSegmentZero, kSmallSegmentZero };
  const std::map<Server, std::vector<std::string>> under = {
      {kHere, {}},
      {kEmptyNamespace, {"unshare", "-i"}},
      {kLargeSegmentZero, InIpcNamespaceWithSegmentZero(16u << 20)},
      {kSmallSegmentZero, InIpcNamespaceWithSegmentZero(4096)},
  };
  struct Row {
    const char* name;
    Server server;
    bool inOtherIpcNamespace;
    std::vector<std::string> env;
    const char* transfer;
  };
  const std::vector<Row> rows = {
      {"a descriptor where the server takes one", kHere, false, {}, "shared by descriptor"},
      {"plain transfer when told to keep to it", kHere, false, {"VK_X11_SHM=0"}, "plain"},
      {"a segment the server sees", kHere, false, {"VK_X11_SHM=segment"}, "shared by segment"},
      // No id is shared, so the namespaces do not matter.
      {"a descriptor across IPC namespaces", kLargeSegmentZero, true, {}, "shared by descriptor"},
      // The server knows no segment of that id: it refuses the attach (BadAccess),
      // which used to end the program.
      {"plain transfer after a refused attach", kEmptyNamespace, true, {"VK_X11_SHM=segment"}, "plain"},
      // The server attaches its own namespace's segment 0: the screen would show
      // that program's pixels.
      {"plain transfer when the server attached another program's segment", kLargeSegmentZero, true,
       {"VK_X11_SHM=segment"}, "plain"},
      // The same, with a segment smaller than the frame: its puts fail (BadValue),
      // which would end the program.
      {"plain transfer when the server attached a smaller segment of another program", kSmallSegmentZero, true,
       {"VK_X11_SHM=segment"}, "plain"},
  };
  std::map<Server, std::unique_ptr<Xvfb>> servers;
  bool skipped = false;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if ((row.inOtherIpcNamespace || row.server != kHere) && !canUnshare) {
      skipped = true;
      continue;
    }
    std::unique_ptr<Xvfb>& server = servers[row.server];
    if (!server) server = std::make_unique<Xvfb>("640x480x24", under.at(row.server));
    ASSERT_TRUE(server->Ok()) << "no X server could be started";
    std::vector<std::string> argv = child;
    if (row.inOtherIpcNamespace) argv.insert(argv.begin(), {"unshare", "-i"});
    std::vector<std::string> env = row.env;
    env.push_back("DISPLAY=" + server->Name());
    std::string out;
    const int status = RunChild(argv, env, &out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed or died:\n" << out;
    EXPECT_NE(out.find(std::string("transfer: ") + row.transfer + "\n"), std::string::npos) << out;
  }
  if (skipped) GTEST_SKIP() << "no IPC namespace can be made here (unshare -i): the cases across namespaces did not run";
}

}  // namespace
