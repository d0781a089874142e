#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/FileStream.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/TempFolder.h"

namespace {
class FileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.Path().empty());
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  void TearDown() override { MessageBoxHook::SetEcho(true); }
  TempFolder dir;
};
}  // namespace

TEST_F(FileStreamTest, TransfersWholeCountsOrFails) {
  const std::string path = dir / "data.bin";
  CFileStream out;
  EXPECT_EQ(out.Write("x", 1), -1);  // nothing open
  EXPECT_FALSE(out.Close());
  ASSERT_TRUE(out.Open(path.c_str(), 1));
  EXPECT_EQ(out.Write("abcdefgh", 8), 8);
  EXPECT_EQ(out.Write("ijkl", 4), 12);
  EXPECT_EQ(out.Write("", 0), 12);
  EXPECT_TRUE(out.Close());
  EXPECT_FALSE(out.IsOpen());

  CFileStream in;
  ASSERT_TRUE(in.Open(path.c_str(), 0));
  char buf[16] = {};
  EXPECT_EQ(in.Read(buf, 0), 0);
  EXPECT_EQ(in.Read(buf, 8), 8);
  EXPECT_EQ(std::string(buf, 8), "abcdefgh");
  EXPECT_EQ(in.Read(buf, 8), -1);  // 4 bytes before the end
  EXPECT_EQ(in.Read(buf, -1), -1);
  EXPECT_EQ(in.Write("z", 1), -1);  // opened for reading only
  EXPECT_TRUE(in.Close());

  ASSERT_TRUE(out.Open(path.c_str(), 2));  // append
  EXPECT_EQ(out.Write("mn", 2), 14);
  out.Close();
  EXPECT_EQ(dir.Read("data.bin"), "abcdefghijklmn");
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(FileStreamTest, OpenFailuresAndFixedNamesInAnyCase) {
  CFileStream f;
  EXPECT_FALSE(f.Open((dir / "missing.bin").c_str(), 0));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);  // the system's text in the box
  EXPECT_FALSE(f.Open((dir / "missing.bin").c_str(), 0, false));
  EXPECT_FALSE(f.Open(dir.Path().c_str(), 0, false));  // a folder is no file
  EXPECT_FALSE(f.Open((dir / "x.bin").c_str(), 5));  // no such type: no box either
  EXPECT_FALSE(f.Open((dir / "x.bin").c_str(), -1));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_FALSE(f.IsOpen());

  dir.Write("Device.DRV", "dev");
  ASSERT_TRUE(f.Open((dir / "device.drv").c_str(), 0));
  char buf[3];
  EXPECT_EQ(f.Read(buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "dev");
  CTextFileStream t;
  ASSERT_TRUE(t.Open((dir / "DEVICE.drv").c_str(), 0));
  CString line;
  EXPECT_TRUE(t.ReadLine(line));
  EXPECT_EQ(line, "dev");
}

TEST_F(FileStreamTest, SaveReplacesOnlyWhenComplete) {
  const std::string path = dir / "pattern.dat";
  dir.Write("pattern.dat", "old contents");
  ::chmod(path.c_str(), 0640);
  {
    CFileStream s;
    ASSERT_TRUE(s.OpenSave(path.c_str()));
    EXPECT_EQ(s.Write("new", 3), 3);
    EXPECT_EQ(dir.Read("pattern.dat"), "old contents");  // untouched until the commit
  }  // abandoned: discarded
  EXPECT_EQ(dir.Read("pattern.dat"), "old contents");
  EXPECT_EQ(ListFolder(dir.Path().c_str()).size(), 1u);  // no temporary left

  CFileStream s;
  ASSERT_TRUE(s.OpenSave(path.c_str()));
  EXPECT_EQ(s.Write("new", 3), 3);
  EXPECT_TRUE(s.Close());
  EXPECT_EQ(dir.Read("pattern.dat"), "new");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file's permissions stay

  ASSERT_TRUE(s.OpenSave(path.c_str()));
  s.Write("newer", 5);
  s.DiscardSave();
  EXPECT_EQ(dir.Read("pattern.dat"), "new");

  // A target that cannot be replaced: the commit fails and leaves no temporary.
  const std::string sub = dir / "folder";
  ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
  ASSERT_TRUE(s.OpenSave(sub.c_str()));
  s.Write("x", 1);
  EXPECT_FALSE(s.CommitSave());
  EXPECT_EQ(ListFolder(dir.Path().c_str()).size(), 2u);
  EXPECT_FALSE(s.OpenSave((dir / "no/such/folder.dat").c_str()));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(FileStreamTest, ReadsLinesWhole) {
  struct Row { const char* name; std::string bytes; std::vector<std::string> lines; };
  const std::string longLine(1000, 'q');
  const Row rows[] = {
      {"empty file", "", {}},
      {"last line without newline", "one\ntwo", {"one", "two"}},
      {"windows line ends", "one\r\ntwo\r\n", {"one", "two"}},
      {"empty lines", "\n\r\n\n", {"", "", ""}},
      {"carriage return inside a line stays", "a\rb\n", {"a\rb"}},
      {"line longer than any buffer", longLine + "\nend", {longLine, "end"}},
      {"zero byte inside a line", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"double-byte text", "\xC3\xE6\xC1\xCF\n", {"\xC3\xE6\xC1\xCF"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string path = dir / "lines.txt";
    dir.Write("lines.txt", r.bytes);
    CTextFileStream t;
    ASSERT_TRUE(t.Open(path.c_str(), 0));
    std::vector<std::string> got;
    CString line;
    while (t.ReadLine(line)) got.push_back(line.Str());
    EXPECT_EQ(got, r.lines);
    EXPECT_FALSE(t.ReadLine(line));  // stays at the end
  }
}

TEST_F(FileStreamTest, WritesLines) {
  const std::string path = dir / "out.txt";
  CTextFileStream t;
  CString line;
  EXPECT_FALSE(t.WriteLine("x"));  // nothing open
  EXPECT_FALSE(t.ReadLine(line));
  EXPECT_FALSE(t.Close());
  ASSERT_TRUE(t.Open(path.c_str(), 1));
  EXPECT_TRUE(t.WriteLine("first"));
  EXPECT_TRUE(t.WriteLine(""));
  EXPECT_TRUE(t.Close());
  ASSERT_TRUE(t.Open(path.c_str(), 2));
  EXPECT_TRUE(t.WriteLine("third"));
  EXPECT_TRUE(t.Close());
  EXPECT_EQ(dir.Read("out.txt"), "first\n\nthird\n");
  EXPECT_FALSE(t.Open((dir / "none.txt").c_str(), 0));
  EXPECT_FALSE(t.Open(path.c_str(), 7));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
}

// A save killed midway leaves "<target>.~<pid>-<n>"; the next save of that target
// removes those of processes that no longer run, and leaves a running one's alone.
TEST_F(FileStreamTest, SaveRemovesTemporariesOfEndedProcesses) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // its id now names no process
  const std::string dead = "pattern.dat.~" + std::to_string(child) + "-3";
  const std::string live = "pattern.dat.~" + std::to_string(::getppid()) + "-0";
  const std::string other = "other.dat.~" + std::to_string(child) + "-1";  // another target's
  const std::string notOurs = "pattern.dat.~notes";
  for (const std::string& name : {dead, live, other, notOurs}) dir.Write(name, "partial");

  CFileStream s;
  ASSERT_TRUE(s.OpenSave((dir / "pattern.dat").c_str()));
  s.Write("new", 3);
  ASSERT_TRUE(s.CommitSave());
  std::vector<std::string> left;
  for (const FileEntry& e : ListFolder(dir.Path().c_str())) left.push_back(e.name.Str());
  EXPECT_EQ(left, (std::vector<std::string>{other, "pattern.dat", live, notOurs}));
  EXPECT_EQ(dir.Read("pattern.dat"), "new");
}

// A read stream holds the whole file: reads never reach the system, the remaining
// count is the span's, and a failed read names its field and offset.
TEST_F(FileStreamTest, ReadStreamParsesFromMemoryAndKeepsTheError) {
  dir.Write("rec.bin", std::string("\x05\x00\x00\x00\x01\x02", 6));
  CFileStream in;
  ASSERT_TRUE(in.Open((dir / "rec.bin").c_str(), 0));
  EXPECT_EQ(in.Handle(), nullptr);
  ASSERT_NE(in.Reader(), nullptr);
  EXPECT_EQ(in.BytesRemaining(), 6);
  int32_t count = 0;
  ASSERT_TRUE(in.Reader()->ReadI32(count, "count"));
  EXPECT_EQ(count, 5);
  EXPECT_EQ(in.BytesRemaining(), 2);
  char buf[4];
  EXPECT_EQ(in.Read(buf, 4), -1);
  EXPECT_EQ(in.LastReadError().kind, ReadErrorKind::kTruncated);
  EXPECT_EQ(in.LastReadError().offset, 4u);
  EXPECT_EQ(in.LastReadError().needed, 4u);
  EXPECT_EQ(in.LastReadError().available, 2u);

  const uint8_t bytes[] = {1, 2, 3};
  CFileStream mem;
  ASSERT_TRUE(mem.OpenBytes(bytes, sizeof bytes));
  EXPECT_TRUE(mem.IsOpen());
  EXPECT_EQ(mem.Read(buf, 2), 2);
  EXPECT_EQ(mem.ReadUpTo(buf, 4), 1u) << "what is left, and no more";
  EXPECT_TRUE(mem.LastReadError().Ok());
  EXPECT_TRUE(mem.Close());
  EXPECT_FALSE(mem.IsOpen());
  EXPECT_EQ(mem.BytesRemaining(), -1);
}

TEST_F(FileStreamTest, ReadsWholeFilesOfAnySizeAndPipesOfUnknownSize) {
  // Sizes about the reader's steps: empty, one byte, a full step and past it.
  const auto pattern = [](size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 131 % 251);
    return s;
  };
  for (const size_t n : {size_t{0}, size_t{1}, size_t{4096}, size_t{65536}, size_t{65537}, size_t{300001}}) {
    SCOPED_TRACE(n);
    const std::string want = pattern(n);
    dir.Write("whole.bin", want);
    CFileStream in;
    ASSERT_TRUE(in.Open((dir / "whole.bin").c_str(), 0));
    const std::vector<uint8_t> got = in.TakeBytes();
    EXPECT_EQ(std::string(got.begin(), got.end()), want);
  }
  // A pipe has no size: it is read to its end all the same.
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string want = pattern(200000);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FILE* w = std::fopen(fifo.c_str(), "wb");
    const bool ok = w != nullptr && std::fwrite(want.data(), 1, want.size(), w) == want.size();
    if (w != nullptr) std::fclose(w);
    ::_exit(ok ? 0 : 1);
  }
  CFileStream in;
  ASSERT_TRUE(in.Open(fifo.c_str(), 0));
  const std::vector<uint8_t> got = in.TakeBytes();
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(std::string(got.begin(), got.end()), want);
}

// A read stream goes on reading the file it opened when a save replaces that file or
// the file is removed: what it parses stays the bytes it was opened on, to the end.
TEST_F(FileStreamTest, ReadStreamKeepsItsBytesWhenTheFileIsReplacedOrRemoved) {
  const std::string path = dir / "kept.bin";
  std::string old(300001, '\0');
  for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<char>(i * 7 % 253);
  for (const bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "removed" : "replaced");
    dir.Write("kept.bin", old);
    CFileStream in;
    ASSERT_TRUE(in.Open(path.c_str(), 0));
    std::string got(old.size(), '\0');
    ASSERT_EQ(in.Read(got.data(), 5), 5);
    if (remove) {
      ASSERT_EQ(::unlink(path.c_str()), 0);
    } else {
      CFileStream save;
      ASSERT_TRUE(save.OpenSave(path.c_str()));
      ASSERT_EQ(save.Write("new", 3), 3);
      ASSERT_TRUE(save.Close());
    }
    EXPECT_EQ(in.BytesRemaining(), static_cast<long>(old.size() - 5));
    ASSERT_EQ(in.Read(got.data() + 5, static_cast<long>(old.size() - 5)), static_cast<long>(old.size()));
    EXPECT_EQ(got, old);
    EXPECT_TRUE(in.Close());
    if (!remove) {
      ASSERT_TRUE(in.Open(path.c_str(), 0));
      const std::vector<uint8_t> now = in.TakeBytes();
      EXPECT_EQ(std::string(now.begin(), now.end()), "new");
    }
  }
}
