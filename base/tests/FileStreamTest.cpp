#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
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

// Bytes written through to the temporary keep their order among those the stream
// holds, and the previous file stays whole until the commit, or for good when the
// save is dropped.
TEST_F(FileStreamTest, SaveWrittenThroughKeepsOrderAndThePreviousFile) {
  const std::string path = dir / "export.dxf";
  dir.Write("export.dxf", "old contents");
  {
    CFileStream s;
    ASSERT_TRUE(s.OpenSave(path.c_str()));
    EXPECT_EQ(s.Write("ab", 2), 2);
    EXPECT_TRUE(s.WriteThrough("cd", 2));
    EXPECT_EQ(s.Write("ef", 2), 6);
    EXPECT_TRUE(s.WriteThrough("gh", 2));
    EXPECT_EQ(dir.Read("export.dxf"), "old contents");
  }  // dropped after bytes reached the temporary
  EXPECT_EQ(dir.Read("export.dxf"), "old contents");
  EXPECT_EQ(ListFolder(dir.Path().c_str()).size(), 1u);

  CFileStream s;
  ASSERT_TRUE(s.OpenSave(path.c_str()));
  EXPECT_TRUE(s.WriteThrough("", 0));
  EXPECT_EQ(s.Write("ab", 2), 2);
  EXPECT_TRUE(s.WriteThrough("cd", 2));
  EXPECT_EQ(s.Write("ef", 2), 6);
  EXPECT_TRUE(s.WriteThrough("gh", 2));
  EXPECT_EQ(s.Write("ij", 2), 10);
  EXPECT_TRUE(s.CommitSave());
  EXPECT_EQ(dir.Read("export.dxf"), "abcdefghij");
  EXPECT_EQ(ListFolder(dir.Path().c_str()).size(), 1u);

  // Only a save has a temporary to write through to.
  EXPECT_FALSE(s.WriteThrough("x", 1));
  ASSERT_TRUE(s.OpenMemory());
  EXPECT_FALSE(s.WriteThrough("x", 1));
  ASSERT_TRUE(s.Open(path.c_str(), 0));
  EXPECT_FALSE(s.WriteThrough("x", 1));
}

// The flush step writes and flushes the temporary but leaves the previous file;
// bytes written after it still reach the file at the commit.
TEST_F(FileStreamTest, FlushedSaveKeepsThePreviousFileUntilTheCommit) {
  const std::string path = dir / "export.dxf";
  dir.Write("export.dxf", "old contents");
  CFileStream s;
  ASSERT_TRUE(s.OpenSave(path.c_str()));
  s.Write("ab", 2);
  EXPECT_TRUE(s.WriteThrough("cd", 2));
  s.Write("ef", 2);
  EXPECT_TRUE(s.FlushSave());
  EXPECT_EQ(dir.Read("export.dxf"), "old contents");
  // The temporary beside it already holds everything written so far.
  std::string temporary;
  for (const FileEntry& entry : ListFolder(dir.Path().c_str()))
    if (std::string(entry.name.GetString()) != "export.dxf") temporary = entry.name.GetString();
  ASSERT_FALSE(temporary.empty());
  EXPECT_EQ(dir.Read(temporary), "abcdef");
  EXPECT_TRUE(s.FlushSave());  // nothing new: still true
  s.Write("gh", 2);
  EXPECT_TRUE(s.CommitSave());
  EXPECT_EQ(dir.Read("export.dxf"), "abcdefgh");
  EXPECT_EQ(ListFolder(dir.Path().c_str()).size(), 1u);
  EXPECT_FALSE(s.FlushSave());  // nothing open to flush
  ASSERT_TRUE(s.OpenMemory());
  EXPECT_FALSE(s.FlushSave());
}

// Saves committed together: both replace their files, or, whatever step fails,
// both previous files stay (a file replaced already is put back, a new one is
// removed), the failing save is named, and no temporary or kept copy is left.
TEST_F(FileStreamTest, SavesCommittedTogetherReplaceBothOrNeither) {
  struct Case {
    const char* what;
    bool firstExisted, secondExisted;
    const char* folderAt;  // the target that is a folder, so that its save fails
    size_t failed;
  };
  const Case cases[] = {
      {"both replace their files", true, true, nullptr, 2},
      {"both are new", false, false, nullptr, 2},
      {"the second cannot replace: the first is put back", true, true, "b.dat", 1},
      {"the second cannot replace: the new first is removed", false, true, "b.dat", 1},
      {"the first cannot replace: the second stays", true, true, "a.dat", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    if (c.firstExisted) folder.Write("a.dat", "old a");
    if (c.secondExisted) folder.Write("b.dat", "old b");
    if (c.folderAt != nullptr) {
      std::filesystem::remove(folder / c.folderAt);
      folder.MakeFolder(c.folderAt);
    }
    const size_t before = ListFolder(folder.Path().c_str()).size();
    CFileStream a, b;
    ASSERT_TRUE(a.OpenSave((folder / "a.dat").c_str()));
    ASSERT_TRUE(b.OpenSave((folder / "b.dat").c_str()));
    a.Write("new a", 5);
    EXPECT_TRUE(b.WriteThrough("new b", 5));
    CFileStream* const both[] = {&a, &b};
    size_t failed = 99;
    const bool ok = CFileStream::CommitSaves(both, 2, &failed);
    EXPECT_EQ(ok, c.folderAt == nullptr);
    EXPECT_EQ(failed, c.failed);
    if (ok) {
      EXPECT_EQ(folder.Read("a.dat"), "new a");
      EXPECT_EQ(folder.Read("b.dat"), "new b");
      EXPECT_EQ(ListFolder(folder.Path().c_str()).size(), 2u);
      continue;
    }
    EXPECT_EQ(ListFolder(folder.Path().c_str()).size(), before);
    const std::string fold = c.folderAt;
    if (fold != "a.dat") {
      EXPECT_EQ(folder.Read("a.dat"), c.firstExisted ? "old a" : "<missing>");
    }
    if (fold != "b.dat") {
      EXPECT_EQ(folder.Read("b.dat"), c.secondExisted ? "old b" : "<missing>");
    }
    EXPECT_FALSE(a.Writer() != nullptr || b.Writer() != nullptr);  // both discarded
  }
  // A stream that is no save to a file commits nothing and leaves the others open.
  CFileStream save, memory;
  ASSERT_TRUE(save.OpenSave((dir / "c.dat").c_str()));
  ASSERT_TRUE(memory.OpenMemory());
  CFileStream* const mixed[] = {&save, &memory};
  size_t failed = 99;
  EXPECT_FALSE(CFileStream::CommitSaves(mixed, 2, &failed));
  EXPECT_EQ(failed, 1u);
  EXPECT_FALSE(dir.Has("c.dat"));
  save.Write("c", 1);
  EXPECT_TRUE(save.CommitSave());
  EXPECT_EQ(dir.Read("c.dat"), "c");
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

namespace {
// A file whose every 4-byte word is its own index, so a word read tells where it came
// from: word i at offset 4i holds i + 1 (never 0, unlike the zeros past a cut).
std::string CountingWords(size_t words) {
  std::string bytes(words * 4, '\0');
  for (size_t i = 0; i < words; ++i) {
    const uint32_t v = static_cast<uint32_t>(i + 1);
    std::memcpy(bytes.data() + 4 * i, &v, 4);
  }
  return bytes;
}
}  // namespace

// Another program cuts the file short in place while it is read: the bytes before
// the cut read as the file's, the first read that reaches bytes the file no longer
// has fails as damaged, and the program lives on.
TEST_F(FileStreamTest, FileCutShortWhileReadIsRefusedAsDamaged) {
  constexpr size_t kWords = 262144;  // 1 MB
  constexpr size_t kSize = kWords * 4;
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const std::string path = dir / "cut.bin";
  enum class How { kFields, kTake, kBytes };
  struct Row {
    const char* name;
    long cutTo;  // -1: not cut
    How how;
  };
  const Row rows[] = {
      {"cut midway, read field by field", 100000, How::kFields},
      {"cut midway, the rest taken in place", 100000, How::kTake},
      {"cut midway, the rest read into a buffer", 100000, How::kBytes},
      {"cut to nothing", 0, How::kFields},
      {"cut inside the last page (no fault)", static_cast<long>(kSize - 100), How::kFields},
      {"not cut", -1, How::kFields},
  };
  const std::string words = CountingWords(kWords);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Up to the end of the cut's page the system gives zeros without a fault; from
    // there on nothing may read as good, and the failure is found by then.
    const size_t bound =
        row.cutTo < 0 ? kSize : std::max<size_t>((static_cast<size_t>(row.cutTo) + page - 1) / page * page, 4);
    dir.Write("cut.bin", words);
    CFileStream in;
    ASSERT_TRUE(in.Open(path.c_str(), 0));
    CByteReader* r = in.Reader();
    ASSERT_NE(r, nullptr);
    uint32_t first = 0;
    ASSERT_TRUE(r->ReadU32(first));
    EXPECT_EQ(first, 1u);
    if (row.cutTo >= 0) {
      ASSERT_EQ(::truncate(path.c_str(), row.cutTo), 0);
    }
    if (row.how == How::kTake) {
      EXPECT_EQ(r->Take(r->Remaining(), "rest"), nullptr);
    } else if (row.how == How::kBytes) {
      std::vector<uint8_t> rest(r->Remaining());
      EXPECT_FALSE(r->ReadBytes(rest.data(), rest.size(), "rest"));
    } else {
      // Every word read as good before the cut is the file's own.
      for (uint32_t v = 0; r->Remaining() >= 4 && r->ReadU32(v, "word");) {
        const size_t at = r->Offset() - 4;
        ASSERT_LT(at, bound);
        if (row.cutTo < 0 || at + 4 <= static_cast<size_t>(row.cutTo)) {
          ASSERT_EQ(v, at / 4 + 1);
        }
      }
    }
    const bool intact = in.ReadIntact();
    const CReadError& error = in.LastReadError();
    if (row.cutTo < 0) {
      EXPECT_TRUE(intact);
      EXPECT_TRUE(error.Ok()) << error.Describe();
      EXPECT_EQ(r->Offset(), kSize);
    } else {
      EXPECT_FALSE(intact);
      EXPECT_EQ(error.kind, ReadErrorKind::kDamaged) << error.Describe();
      EXPECT_LE(error.offset, bound) << error.Describe();
    }
    EXPECT_TRUE(in.Close());
  }
  // The bytes handed over are the file as it now is, not the zeros of the mapping.
  dir.Write("cut.bin", words);
  CFileStream taken;
  ASSERT_TRUE(taken.Open(path.c_str(), 0));
  ASSERT_EQ(::truncate(path.c_str(), 10), 0);
  EXPECT_EQ(taken.TakeBytes(), std::vector<uint8_t>(words.begin(), words.begin() + 10));
}

// More read streams open at once than the table of live mappings holds: the ones
// beyond it read their file whole instead, and every one reads the same bytes.
TEST_F(FileStreamTest, ManyReadStreamsOpenAtOnceAllRead) {
  const std::string words = CountingWords(2048);
  dir.Write("many.bin", words);
  const std::string path = dir / "many.bin";
  std::vector<std::unique_ptr<CFileStream>> open(100);
  for (auto& in : open) {
    in = std::make_unique<CFileStream>();
    ASSERT_TRUE(in->Open(path.c_str(), 0));
  }
  for (auto& in : open) {
    std::string got(words.size(), '\0');
    ASSERT_EQ(in->Read(got.data(), static_cast<long>(got.size())), static_cast<long>(got.size()));
    EXPECT_EQ(got, words);
    EXPECT_TRUE(in->ReadIntact());
  }
}

// A fault that is no read stream's (a mapping of the program's own) still ends the
// program as it would have: the handler passes it on instead of swallowing it or
// faulting forever.
TEST_F(FileStreamTest, FaultOutsideReadStreamsIsPassedOn) {
  dir.Write("mine.bin", std::string(3 * 4096, 'm'));
  dir.Write("stream.bin", std::string(3 * 4096, 's'));
  const std::string mine = dir / "mine.bin";
  const std::string streamPath = dir / "stream.bin";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(20);
    // The report of a handler passed to (the sanitizers' own) is not this test's.
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) ::dup2(quiet, 2);
    CFileStream in;
    if (!in.Open(streamPath.c_str(), 0, false)) ::_exit(3);
    const int fd = ::open(mine.c_str(), O_RDONLY);
    void* p = ::mmap(nullptr, 3 * 4096, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED || ::truncate(mine.c_str(), 0) != 0) ::_exit(4);
    const volatile char* bytes = static_cast<const char*>(p);
    (void)bytes[2 * 4096];
    ::_exit(0);  // the fault was swallowed
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program went on past the fault";
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) > 1) << "the child failed to set up: " << WEXITSTATUS(status);
  EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << "the fault was raised again and again";
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(WTERMSIG(status), SIGBUS);
  }
}
