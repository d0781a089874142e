// A built program run by an end-to-end test: started as its own process with the
// test's display and settings folders, found by its windows' names through xdotool,
// waited for and killed when the test ends early.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vk_process {

// A file's bytes ("" when it cannot be read).
std::string ReadFileBytes(const std::string& path);
// The "pictures" folder below the working folder, made when missing: where the
// end-to-end tests leave their screenshots.
std::string PictureFolder();
// The built program beside a program folder's data files (linked where the file
// system allows, else copied), so that the folder of the running program is that one.
bool PlaceProgram(const std::string& program, const std::string& at);

// argv[0] is the program's absolute path. The environment: DISPLAY, XDG_CONFIG_HOME
// (settings/config), XDG_RUNTIME_DIR (settings/run), HOME (settings), and this
// process's sanitizer options, PATH and TMPDIR. What the program prints goes to `log`.
// The process id, or -1.
pid_t SpawnProgram(const std::vector<std::string>& argv, const std::string& display, const std::string& settings,
                   const std::string& log);

// A program still running when a test ends (a failed assertion) is killed and waited for.
struct ProcessReaper {
  pid_t pid;
  ~ProcessReaper();
};

// The exit code (128 for a signal), or -1 when the process did not end in time.
int WaitExit(pid_t pid, std::chrono::milliseconds limit);
// True once `done` answers true, asked every `poll`; false when `limit` passes first.
bool WaitFor(std::chrono::milliseconds limit, const std::function<bool()>& done,
             std::chrono::milliseconds poll = std::chrono::milliseconds(100));
// The visible windows whose name holds `name`.
int CountWindows(const std::string& display, const std::string& name);
// The place and size of the first of them; false when there is none.
bool WindowPlace(const std::string& display, const std::string& name, int* x, int* y, int* width, int* height);

}  // namespace vk_process
