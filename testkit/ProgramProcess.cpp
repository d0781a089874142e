/*
 * Starts a program with a chosen environment and log file, watches its process and its windows by
 * polling, and makes sure it is gone at the end. SpawnProgram gives the process id that WaitExit
 * and ProcessReaper work on, and whichever of them sees the exit first collects it. The window
 * functions ask xdotool through a shell and read its output. Both waiting loops measure with the
 * steady clock, so a change of the system time does not affect them.
 */
#include "testkit/ProgramProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace vk_process {

std::string ReadFileBytes(const std::string& path) {
  // A stream that failed to open yields no characters, which gives the empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string PictureFolder() {
  const std::string folder = std::filesystem::current_path().string() + "/pictures";
  std::filesystem::create_directories(folder);
  return folder;
}

bool PlaceProgram(const std::string& program, const std::string& at) {
  std::error_code ec;
  // A hard link cannot cross file systems, hence the copy. Neither call replaces an existing file,
  // so the answer is false when `at` is already there. `ec` holds the outcome of the last attempt.
  std::filesystem::create_hard_link(program, at, ec);
  if (ec) std::filesystem::copy_file(program, at, ec);
  return !ec;
}

pid_t SpawnProgram(const std::vector<std::string>& args, const std::string& display, const std::string& settings,
                   const std::string& log) {
  // posix_spawn wants writable char pointers, so the arguments are copied. The pointers lead into
  // these strings, which must stay unchanged until the call.
  std::vector<std::string> all = args;
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"DISPLAY=" + display, "XDG_CONFIG_HOME=" + settings + "/config",
                                  "XDG_RUNTIME_DIR=" + settings + "/run", "HOME=" + settings};
  // The child's environment starts from the four settings above, and only these variables are
  // added from the parent. The prefix is tested at position 0 only.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v = *e;
    if (v.rfind("LSAN_OPTIONS=", 0) == 0 || v.rfind("ASAN_OPTIONS=", 0) == 0 || v.rfind("PATH=", 0) == 0 ||
        v.rfind("TMPDIR=", 0) == 0)
      env.push_back(v);
  }
  // Collected only once `env` is complete, because growing the vector could move the strings.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Must follow the open: standard error then goes to the log as well. The other way round it
  // would copy the parent's standard output.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  // No PATH search takes place, so argv[0] must be a path. Errors come back as the return value,
  // not through errno.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

ProcessReaper::~ProcessReaper() {
  // An answer of 0 means the child is still running. If WaitExit has already collected it, waitpid
  // gives -1 and nothing is killed, so a reused id is not hit. The test for a positive id keeps
  // out the -1 of a failed start, which kill would take as every process it may signal.
  if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
}

// On -1 the process is still running or was already collected, and the caller keeps responsibility
// for it. With a limit of 0 the process is not looked at.
int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// `done` is not asked again after the limit. With a limit of 250 ms and a poll of 100 ms it is
// asked at about 0, 100 and 200 ms, and false follows at about 300.
bool WaitFor(std::chrono::milliseconds limit, const std::function<bool()>& done, std::chrono::milliseconds poll) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(poll);
  }
  return false;
}

int CountWindows(const std::string& display, const std::string& name) {
  // xdotool prints one window id per line, so the line count is the window count. It reads the
  // name as a regular expression, and the name must not contain a single quote. A command that
  // cannot be started also counts as 0.
  const std::string cmd = "DISPLAY=" + display + " xdotool search --onlyvisible --name '" + name + "' 2>/dev/null | wc -l";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return 0;
  int n = 0;
  if (std::fscanf(p, "%d", &n) != 1) n = 0;
  ::pclose(p);
  return n;
}

bool WindowPlace(const std::string& display, const std::string& name, int* x, int* y, int* width, int* height) {
  const std::string cmd = "DISPLAY=" + display + " xdotool search --onlyvisible --name '" + name +
                          "' getwindowgeometry --shell 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return false;
  int found = 0;
  char line[128];
  while (std::fgets(line, sizeof line, p) != nullptr) {
    // Each line is tried against all four patterns and adds 1 for the one that fits. Others, such
    // as WINDOW= or SCREEN=, add 0. A sum of 4 means that all the values were set, and on false
    // some may still be unset.
    found += std::sscanf(line, "X=%d", x);
    found += std::sscanf(line, "Y=%d", y);
    found += std::sscanf(line, "WIDTH=%d", width);
    found += std::sscanf(line, "HEIGHT=%d", height);
  }
  ::pclose(p);
  return found >= 4;
}

}  // namespace vk_process
