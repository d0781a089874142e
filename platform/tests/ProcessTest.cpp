// Other programs started by an argument vector and found on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/sys/Process.h"
#include "platform/tests/TempFolder.h"

namespace {

// A script that writes each of its arguments on a line of `out`.
void WriteRecorder(const TempFolder& folder, const std::string& name, const std::string& out) {
  // The script writes to a ".part" file and renames it when done, so a test polling for `out`
  // never reads a half-written list. The path stands between single quotes in the script and so
  // must not contain one.
  folder.Write(name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + ".part'\nmv '" + out +
                         ".part' '" + out + "'\n");
  chmod((folder / name).c_str(), 0755);
}

std::string WaitForFile(const TempFolder& folder, const std::string& name) {
  // The started program runs alongside the test, so this polls up to 500 times 10 ms, about five
  // seconds, before reading.
  for (int i = 0; i < 500 && !folder.Has(name); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return folder.Read(name);
}

// Sets PATH for the object's span and puts the old value back at its end. The environment belongs
// to the whole process, so other threads see the change too.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& value) {
    if (const char* old = std::getenv("PATH")) m_old = old;
    setenv("PATH", value.c_str(), 1);
  }
  ~ScopedPath() { setenv("PATH", m_old.c_str(), 1); }

 private:
  std::string m_old;
};

TEST(ProcessTest, ArgumentsArriveAsGivenWithoutAShell) {
  TempFolder folder;
  WriteRecorder(folder, "record", folder / "args");
  // A shell line would split, expand or run these.
  const int started = SpawnProgram({folder / "record", "a b", "x;touch " + (folder / "hit"), "$HOME", "'q'"});
  ASSERT_EQ(started, 0);
  EXPECT_EQ(WaitForFile(folder, "args"), "a b\nx;touch " + (folder / "hit") + "\n$HOME\n'q'\n");
  // Checked after the script's output has arrived, so a shell would already have run the touch.
  EXPECT_FALSE(std::filesystem::exists(folder / "hit"));
}

TEST(ProcessTest, AProgramThatCannotRunIsReportedByItsError) {
  TempFolder folder;
  folder.Write("plain", "#!/bin/sh\n");
  chmod((folder / "plain").c_str(), 0644);
  EXPECT_EQ(SpawnProgram({folder / "missing"}), ENOENT);
  EXPECT_EQ(SpawnProgram({folder / "plain"}), EACCES);
  // An empty vector names no program and is reported like a missing one.
  EXPECT_EQ(SpawnProgram({}), ENOENT);
}

TEST(ProcessTest, FindOnPathTakesTheFirstExecutableFile) {
  TempFolder folder;
  folder.MakeFolder("one");
  folder.MakeFolder("two");
  folder.MakeFolder("three/opener");  // a folder of that name is not a program
  folder.Write("one/opener", "#!/bin/sh\n");  // not executable
  folder.Write("two/opener", "#!/bin/sh\n");
  chmod((folder / "two/opener").c_str(), 0755);
  {
    // The folder and the non-executable file come first on the path, so finding two/opener proves
    // that the search passes over them instead of stopping.
    ScopedPath path((folder / "three") + ":" + (folder / "one") + ":" + (folder / "two"));
    EXPECT_EQ(FindOnPath("opener"), folder / "two/opener");
    EXPECT_EQ(FindOnPath("absent"), "");
    EXPECT_EQ(FindOnPath(""), "");
  }
}

}  // namespace
