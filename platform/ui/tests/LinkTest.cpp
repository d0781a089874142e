// The link between programs of one user: the private runtime folder, the named mutex,
// a second copy bringing the first forward (two other processes), registered
// messages broadcast to a window of another process, and peers of another user
// refused. Every test runs on a runtime folder of its own (XDG_RUNTIME_DIR).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/NamedLock.h"
#include "platform/sys/SysError.h"
#include "platform/tests/TempFolder.h"
#include "platform/ui/Display.h"
#include "platform/ui/Instance.h"
#include "platform/ui/Message.h"
#include "platform/ui/Thread.h"
#include "platform/ui/Window.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    m_oldRuntime = old ? old : "";
    m_hadRuntime = old != nullptr;
    setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1);
    InitDisplay(DisplayKind::kHeadless);
  }
  void TearDown() override {
    StopProcessLink();
    for (pid_t p : m_children) {
      ::kill(p, SIGKILL);
      ::waitpid(p, nullptr, 0);
    }
    if (m_hadRuntime) setenv("XDG_RUNTIME_DIR", m_oldRuntime.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }
  pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<std::string> all = {VK_LINK_PEER};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, VK_LINK_PEER, nullptr, nullptr, argv.data(), environ), 0);
    m_children.push_back(pid);
    return pid;
  }
  // The exit code, or -1 when the process did not end in time.
  int Wait(pid_t pid, int limitMs = 15000) {
    for (int waited = 0; waited < limitMs; waited += 10) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        std::erase(m_children, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  static bool WaitForLine(const std::string& path, const std::string& line, int limitMs = 10000) {
    for (int waited = 0;; waited += 10) {
      std::ifstream in(path);
      std::string l;
      while (std::getline(in, l)) {
        if (l == line) return true;
      }
      if (waited >= limitMs) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Serves this thread's messages for a while.
  static void PumpFor(int ms) {
    const DWORD start = GetTickCount();
    MSG m;
    while (GetTickCount() - start < static_cast<DWORD>(ms)) {
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  TempFolder m_folder;
  std::string m_oldRuntime;
  bool m_hadRuntime = false;
  std::vector<pid_t> m_children;
};

TEST_F(LinkTest, TheRuntimeFolderIsOursAlone) {
  const std::string mine = m_folder / "vekora";
  EXPECT_EQ(UserRuntimeFolder(), mine);
  struct stat st {};
  ASSERT_EQ(::lstat(mine.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A folder others may enter, or a link, is not used.
  ::chmod(mine.c_str(), 0755);
  EXPECT_EQ(UserRuntimeFolder(), "");
  fs::remove_all(mine);
  fs::create_directory(m_folder / "elsewhere");
  ::chmod((m_folder / "elsewhere").c_str(), 0700);
  fs::create_directory_symlink(m_folder / "elsewhere", mine);
  EXPECT_EQ(UserRuntimeFolder(), "");
  fs::remove(mine);
  // Without XDG_RUNTIME_DIR a folder of our own under /tmp.
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(UserRuntimeFolder(), "/tmp/vekora-" + std::to_string(::getuid()));
}

TEST_F(LinkTest, ANamedMutexExistsWhileAHandleIsOpen) {
  HANDLE a = CreateMutex(nullptr, true, "WEBVEKMAIN");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(GetLastError(), 0u);
  HANDLE b = CreateMutex(nullptr, true, "WEBVEKMAIN");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  HANDLE other = CreateMutex(nullptr, true, "AnotherName");
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_TRUE(CloseHandle(a));
  HANDLE c = CreateMutex(nullptr, true, "WEBVEKMAIN");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);  // b still holds it
  EXPECT_TRUE(CloseHandle(b));
  EXPECT_TRUE(CloseHandle(c));
  HANDLE d = CreateMutex(nullptr, true, "WEBVEKMAIN");
  EXPECT_EQ(GetLastError(), 0u);  // every handle closed: gone
  CloseHandle(d);
  CloseHandle(other);
  // Names that could leave the folder or hide in it are refused.
  for (const char* bad : {"", "../x", "a/b", ".hidden", "with space",
                          "0123456789012345678901234567890123456789012345678901234567890123456789"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(CreateMutex(nullptr, true, bad), nullptr);
  }
}

TEST_F(LinkTest, ASecondCopyBringsTheFirstForwardAndEnds) {
  struct Row {
    const char* name;
    int delayMs;      // until the first copy's window carries the property
    int timeoutMs;    // how long the second copy asks
    int secondCode;   // 0 brought forward, 2 nobody answered
  };
  const Row rows[] = {
      {"the first copy is up", 0, 2000, 0},
      {"the first copy is still starting: the second waits and asks again", 700, 5000, 0},
      {"the first copy never gets there in time", 8000, 300, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string out = m_folder / (std::string("first-") + std::to_string(row.delayMs));
    pid_t first = Spawn({"first", "WEBVEKMAIN", std::to_string(row.delayMs), out});
    ASSERT_TRUE(WaitForLine(out, "ready")) << ReadAll(out);
    pid_t second = Spawn({"second", "WEBVEKMAIN", std::to_string(row.timeoutMs)});
    EXPECT_EQ(Wait(second), row.secondCode);
    if (row.secondCode == 0) {
      EXPECT_EQ(Wait(first), 0);  // it saw its window restored and in front
      EXPECT_TRUE(WaitForLine(out, "forward", 0));
    } else {
      EXPECT_FALSE(WaitForLine(out, "forward", 0));
      ::kill(first, SIGKILL);
      Wait(first);
    }
  }
  // No first copy: the mutex is free and the second copy says so.
  pid_t alone = Spawn({"second", "WEBVEKMAIN", "0"});
  EXPECT_EQ(Wait(alone), 3);
}

UINT g_got = 0;
WPARAM g_wp = 0;
LPARAM g_lp = 0;
LRESULT LocalProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg >= 0xC000) {
    ++g_got;
    g_wp = wp;
    g_lp = lp;
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

HWND LocalWindow() {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{0, LocalProc, nullptr, 0xFFFFFF, "VkLinkLocal"};
    RegisterClass(&wc);
    registered = true;
  }
  return CreateWindowEx(0, "VkLinkLocal", "local", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, 0, nullptr);
}

TEST_F(LinkTest, ARegisteredMessageReachesAWindowOfAnotherProcess) {
  const char* name = "{082D4DBF-DDAB-407e-BA93-BBAC6E921865}";
  const std::string out = m_folder / "listener";
  pid_t listener = Spawn({"listen", name, out});
  ASSERT_TRUE(WaitForLine(out, "ready")) << ReadAll(out);
  ASSERT_TRUE(StartProcessLink());
  // A socket whose process has ended is passed over and removed.
  const std::string stale = UserRuntimeFolder() + "/link-999999999.sock";
  {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, stale.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
  }
  HWND local = LocalWindow();
  g_got = 0;
  // Unregistered messages stay in the process; the registered one, named in another
  // case, goes everywhere.
  PostMessage(HWND_BROADCAST, WM_USER + 5, 1, 2);
  PostMessage(HWND_BROADCAST, RegisterWindowMessage("{082d4dbf-ddab-407E-ba93-bbac6e921865}"), 7, -3);
  EXPECT_EQ(Wait(listener), 0);
  EXPECT_TRUE(WaitForLine(out, "7 -3", 0)) << ReadAll(out);
  PumpFor(50);
  EXPECT_EQ(g_got, 1u);  // once here: our own socket is not asked
  EXPECT_EQ(g_wp, 7u);
  EXPECT_EQ(g_lp, -3);
  EXPECT_FALSE(fs::exists(stale));
  DestroyWindow(local);
}

// Writes a broadcast request for `name` to the socket at `path` as user `uid`.
void SendAs(uid_t uid, const std::string& path, const std::string& name) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (uid != ::getuid() && ::setuid(uid) != 0) ::_exit(3);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(4);
    std::string req = "VKLK";
    req += static_cast<char>(1);
    req += static_cast<char>(name.size());
    req += name;
    req += std::string(16, '\0');
    req[req.size() - 16] = 9;
    if (::write(fd, req.data(), req.size()) != static_cast<ssize_t>(req.size())) ::_exit(5);
    ::close(fd);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "sender as uid " << uid;
}

TEST_F(LinkTest, APeerOfAnotherUserIsRefused) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  ASSERT_TRUE(StartProcessLink());
  HWND local = LocalWindow();
  const std::string folder = UserRuntimeFolder();
  const std::string path = folder + "/link-" + std::to_string(::getpid()) + ".sock";
  // Opened up for the test only, so that the other user reaches the socket at all.
  ::chmod(m_folder.Path().c_str(), 0711);
  ::chmod(folder.c_str(), 0711);
  ::chmod(path.c_str(), 0777);
  const std::string name = "vk-link-test-message";
  RegisterWindowMessage(name.c_str());
  struct Row {
    uid_t uid;
    UINT expected;
  };
  const Row rows[] = {{65534, 0}, {::getuid(), 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.uid);
    g_got = 0;
    SendAs(row.uid, path, name);
    PumpFor(100);
    EXPECT_EQ(g_got, row.expected);
  }
  ::chmod(folder.c_str(), 0700);
  ::chmod(m_folder.Path().c_str(), 0700);
  DestroyWindow(local);
}

}  // namespace
