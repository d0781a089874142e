/*
 * Checks ReadWriteParFile, which keeps an integer block, a record block and a block of shorts one
 * after another in a binary file, along with the path and error helpers used around it. Modes 2
 * and 1 write and read with the name's extension replaced by .par, while -2 and -1 do the same on
 * the exact name. The result is 0 for success, 1 when the file or its name cannot be used, and 2
 * when a read runs out of bytes. Tests that touch files work in their own TempFolder and compare
 * raw bytes, so the on-disk layout is fixed here as well as the round trip.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/ParFile.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/SysError.h"
#include "platform/tests/TempFolder.h"

namespace {
// Gives the four bytes of v lowest first, so 0x01020304 becomes 04 03 02 01. The string is built
// from a list of chars, which keeps zero bytes that a C string would end at.
std::string Le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}
}  // namespace

TEST(ParFile, WritesBlocksBackToBack) {
  TempFolder dir;
  const std::string base = dir / "$$Size";
  int32_t value = 0x01020304;
  char record[242];
  // The record starts with a zero byte and runs through values above 127, so treating it as text
  // at any stage would lose or change bytes.
  for (int i = 0; i < 242; ++i) record[i] = static_cast<char>(i);
  ASSERT_EQ(ReadWriteParFile(2, base.c_str(), &value, 1, record, 242, 1, nullptr, 0), 0);
  const std::string bytes = dir.Read("$$Size.par");
  // 4 bytes of integer plus 242 of record: no header, no padding and no trace of the block whose
  // count is 0.
  ASSERT_EQ(bytes.size(), 246u);
  EXPECT_EQ(bytes.substr(0, 4), Le32(0x01020304));
  EXPECT_EQ(bytes.substr(4), std::string(record, 242));

  // All three blocks, read back through mode 1 from a name with another extension.
  int32_t ints[2] = {-7, 9};
  int16_t recs[3] = {1, 2, 3};  // records of 2 bytes
  int16_t shorts[2] = {-2, 300};
  ASSERT_EQ(ReadWriteParFile(2, (dir / "all").c_str(), ints, 2, recs, 2, 3, shorts, 2), 0);
  EXPECT_EQ(dir.Read("all.par").size(), 8u + 6u + 4u);
  int32_t ints2[2] = {};
  int16_t recs2[3] = {};
  int16_t shorts2[2] = {};
  ASSERT_EQ(ReadWriteParFile(1, (dir / "all.old").c_str(), ints2, 2, recs2, 2, 3, shorts2, 2), 0);
  EXPECT_EQ(std::vector<int32_t>(ints2, ints2 + 2), std::vector<int32_t>(ints, ints + 2));
  EXPECT_EQ(std::vector<int16_t>(recs2, recs2 + 3), std::vector<int16_t>(recs, recs + 3));
  EXPECT_EQ(std::vector<int16_t>(shorts2, shorts2 + 2), std::vector<int16_t>(shorts, shorts + 2));

  // Modes below 1 take the name as it is.
  ASSERT_EQ(ReadWriteParFile(-2, (dir / "plain.cfg").c_str(), ints, 1, nullptr, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(dir.Read("plain.cfg"), Le32(static_cast<uint32_t>(-7)));
  int32_t back = 0;
  EXPECT_EQ(ReadWriteParFile(-1, (dir / "plain.cfg").c_str(), &back, 1, nullptr, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(back, -7);
  // The three are $$Size.par, all.par and plain.cfg. The name all.old was turned into all.par for
  // reading and never existed on disk.
  EXPECT_EQ(ListFolder(dir.Path().c_str()).size(), 3u);  // no temporary left
}

TEST(ParFile, MissingFileZeroFillsPresentBlocks) {
  TempFolder dir;
  int32_t value = 55;
  char record[10];
  std::memset(record, 'r', sizeof record);
  EXPECT_EQ(ReadWriteParFile(1, (dir / "none").c_str(), &value, 1, record, 10, 1, nullptr, 0), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(std::string(record, 10), std::string(10, '\0'));

  value = 55;
  std::memset(record, 'r', sizeof record);
  // A count of 0 makes the block absent even though its pointer and record size are valid, so the
  // 'r' bytes must survive.
  EXPECT_EQ(ReadWriteParFile(1, (dir / "none").c_str(), &value, 1, record, 10, 0, nullptr, 0), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(std::string(record, 10), std::string(10, 'r'));  // absent block untouched

  // A name too long for a path is refused like a missing file, never cut.
  const std::string longName = dir / std::string(300, 'n');
  value = 55;
  EXPECT_EQ(ReadWriteParFile(-1, longName.c_str(), &value, 1, nullptr, 0, 0, nullptr, 0), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(ReadWriteParFile(2, longName.c_str(), &value, 1, nullptr, 0, 0, nullptr, 0), 1);
  EXPECT_EQ(ReadWriteParFile(1, nullptr, &value, 1, nullptr, 0, 0, nullptr, 0), 1);
  // The folder itself is given as the file to read, which must end in the same result as a missing
  // file.
  EXPECT_EQ(ReadWriteParFile(-1, dir.Path().c_str(), &value, 1, nullptr, 0, 0, nullptr, 0), 1);
  // The refused write must not have created anything, not even under a shortened name.
  EXPECT_TRUE(ListFolder(dir.Path().c_str()).empty());
}

// Files shorter than their blocks: what they hold is read, the rest zeroed, and
// the caller sees 2 rather than a success.
TEST(ParFile, ShortFilesAreReportedAndLeaveNoStaleBytes) {
  // Each row's bytes stop inside a different block. In the last one 4 + 3 bytes fill the integer
  // and the record, and a single 05 is left for the short: it becomes the low byte and the high
  // byte is zeroed, giving 5.
  struct Row { const char* name; std::string bytes; uint32_t wantInt; std::string wantRecord; int16_t wantShort; };
  const Row rows[] = {
      {"empty", "", 0, std::string(3, '\0'), 0},
      {"two bytes of the integer", "\x34\x12", 0x1234, std::string(3, '\0'), 0},
      {"record cut", Le32(7) + "ab", 7, std::string("ab\0", 3), 0},
      {"short cut", Le32(7) + "abc" + "\x05", 7, "abc", 5},
  };
  TempFolder dir;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    dir.Write("short.par", r.bytes);
    // The outputs start as -1 and 's' so that a byte the read neither fills nor zeroes shows up. A
    // short left half written would come out as 0xFF05 instead of 5.
    int32_t value = -1;
    char record[3] = {'s', 's', 's'};
    int16_t shortValue = -1;
    EXPECT_EQ(ReadWriteParFile(-1, (dir / "short.par").c_str(), &value, 1, record, 3, 1, &shortValue, 1), 2);
    EXPECT_EQ(static_cast<uint32_t>(value), r.wantInt);
    EXPECT_EQ(std::string(record, 3), r.wantRecord);
    EXPECT_EQ(shortValue, r.wantShort);
  }
  // A longer file than the blocks reads as complete.
  dir.Write("long.par", Le32(9) + "extra");
  int32_t value = 0;
  EXPECT_EQ(ReadWriteParFile(-1, (dir / "long.par").c_str(), &value, 1, nullptr, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(value, 9);
}

TEST(ParFile, FailedWriteKeepsThePreviousFile) {
  TempFolder dir;
  const std::string path = dir / "keep.par";
  dir.Write("keep.par", Le32(1));
  std::vector<char> big(4096, 'b');
  int32_t value = 2;

  // A file size limit makes the write itself fail part way.
  struct sigaction ignore {}, old {};
  // By default SIGXFSZ ends the process. Ignored, it lets the write return an error, which is the
  // path under test.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // The hard limit stays as it was, because an unprivileged process may raise its soft limit again
  // only up to the hard one.
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // 4 + 4096 bytes cannot fit under the limit of 1000. The result is kept and checked later, since
  // the limit and the signal action belong to the whole process and must be restored before
  // anything else writes a file.
  const int16_t r = ReadWriteParFile(-2, path.c_str(), &value, 1, big.data(), 4096, 1, nullptr, 0);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &old, nullptr);

  EXPECT_EQ(r, 1);
  EXPECT_EQ(dir.Read("keep.par"), Le32(1));
  // One entry means that the partly written data was removed and did not stay beside keep.par.
  EXPECT_EQ(ListFolder(dir.Path().c_str()).size(), 1u);
  EXPECT_EQ(ReadWriteParFile(2, (dir / "no/such/x").c_str(), &value, 1, nullptr, 0, 0, nullptr, 0), 1);
}

TEST(ParFile, BuildFilePath) {
  struct Row { const char* name; const char* folder; const char* ext; const char* want; };
  static const Row rows[] = {
      {"abc", "/data", ".par", "/data/abc.par"},
      {"abc", "/", ".par", "/abc.par"},
      {"abc", "/data/", ".par", "/data/abc.par"},
      {"abc", "", ".par", "abc.par"},
      {"abc.txt", "/data", ".par", "/data/abc.par"},
      {"a.b.c", "/data", ".par", "/data/a.par"},
      {"abc", "/opt/Soft 2.0/Par", ".par", "/opt/Soft 2.0/Par/abc.par"},
      {"/opt/Soft 2.0/Par/abc", "", ".par", "/opt/Soft 2.0/Par/abc.par"},
      {"/x/abc", "/data", ".par", "/x/abc.par"},
      {"E:\\x\\abc", "/data", ".par", "E:\\x\\abc.par"},
      // A colon is part of a name: no drive letters here.
      {"x:abc.old", "/data", ".par", "/data/x:abc.par"},
      {"12:30.pac", "/data", ".par", "/data/12:30.par"},
      {"/data/12:30.pac", "", "", "/data/12:30"},
      {"abc.par", "/data", "", "/data/abc"},
      {"abc", "C:\\Data\\", ".edt", "C:\\Data\\abc.edt"},
      // A double-byte character whose second byte is the one of '\\' is no separator.
      {"\x95\\.txt", "/data", ".par", "/data/\x95\\.par"},
      {"abc", "/data/\x95\\", ".par", "/data/\x95\\/abc.par"},
  };
  char out[kPathBufferSize];
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    // With no zero byte left in the buffer, a result that lacks its terminator cannot pass the
    // comparison by luck.
    std::memset(out, 'x', sizeof out);
    BuildFilePath(r.name, r.folder, r.ext, out);
    EXPECT_STREQ(out, r.want);
  }
  // 255 bytes fit; one more is refused rather than cut.
  const std::string folder(246, 'f');
  // 246 for the folder, 1 for the separator, 4 for the name and 4 for the extension make 255. The
  // fifth letter below makes 256, and the result is then an empty string.
  BuildFilePath("abcd", folder.c_str(), ".par", out);
  EXPECT_EQ(std::strlen(out), 255u);
  BuildFilePath("abcde", folder.c_str(), ".par", out);
  EXPECT_STREQ(out, "");
}

// Here the name is cut at its last dot, so a.b.c gives a.b, whereas BuildFilePath cuts at the
// first one and gives a. Dots in folder names do not count in either.
TEST(ParFile, GetFileBaseName) {
  static const char* const rows[][2] = {
      {"/data/abc.par", "abc"}, {"C:\\x\\a.b.c", "a.b"}, {"abc", "abc"},     {"/data/", ""},
      {"dir.d/file", "file"},   {"/opt/Soft 2.0/Par/x", "x"}, {".hidden", ""}, {"", ""},
      {"12:30.pac", "12:30"},   {"/data/a:b/c:d.e", "c:d"},   {"C:\\x\\t:1.par", "t:1"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r[0]);
    EXPECT_STREQ(GetFileBaseName(r[0]), r[1]);
  }
}

TEST(ParFile, ReportLastErrorShowsTheSystemText) {
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  // ReportLastError takes no argument, so this stored code is its sole input. The expected text is
  // looked up from the same code instead of being spelled out, as the wording depends on the
  // system.
  SetLastError(ENOENT);
  const CString want = GetSystemErrorText(ENOENT);
  ReportLastError();
  MessageBoxHook::SetEcho(true);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(MessageBoxHook::LastText(), want);
}
