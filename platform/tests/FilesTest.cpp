/*
 * Runs the file functions on real files in a temporary folder of the test's own, then checks both
 * the returned value and what is on disk afterwards. Where the reason of a failure matters,
 * GetLastError() is read straight after the failing call, because a later call could overwrite
 * errno. The functions that work on names alone (wildcards, separators) need no disk and run from
 * tables of rows, with SCOPED_TRACE telling which row failed. Names() turns a folder listing into
 * one string, so a single comparison covers the order, the kinds and any leftovers.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/sys/Files.h"
#include "platform/sys/SysError.h"
#include "platform/tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {
// Keeps the order of the entries and ends each with a space, folders with a slash before it: a
// folder "dir" and a file "x" give "dir/ x ". An empty listing gives an empty string.
std::string Names(const std::vector<FileEntry>& entries) {
  std::string s;
  for (const FileEntry& e : entries) s += std::string(e.name) + (e.isFolder ? "/ " : " ");
  return s;
}
}  // namespace

TEST(Files, ModuleFileNameIsThisProgram) {
  char path[4096];
  DWORD n = GetModuleFileName(path, sizeof path);
  // canonical() resolves symbolic links, so the function must report the real location of the
  // program, not the link it was started through.
  EXPECT_EQ(std::string(path), (fs::canonical(VK_TEST_PROGRAM_DIR) / "platform_tests").string());
  EXPECT_EQ(n, std::string(path).size());

  // A buffer too small gives nothing rather than a cut path.
  char small[8] = "xxxxxxx";
  // The buffer starts filled with x, so the empty string checked next proves that the call cleared
  // it rather than left it alone.
  EXPECT_EQ(GetModuleFileName(small, sizeof small), 0u);
  EXPECT_STREQ(small, "");
}

TEST(Files, ExistsAndCreateFolder) {
  TempFolder t;
  t.Write("a.txt", "x");
  EXPECT_TRUE(FileExists((t / "a.txt").c_str()));
  EXPECT_FALSE(FolderExists((t / "a.txt").c_str()));
  EXPECT_TRUE(FolderExists(t.Path().c_str()));
  EXPECT_FALSE(FileExists(t.Path().c_str()));
  EXPECT_FALSE(FileExists((t / "none").c_str()));
  EXPECT_FALSE(FileExists(nullptr));

  EXPECT_TRUE(CreateDirectory((t / "new").c_str()));
  EXPECT_TRUE(CreateDirectory((t / "new").c_str()));  // an existing folder is fine
  EXPECT_TRUE(FolderExists((t / "new").c_str()));
  EXPECT_FALSE(CreateDirectory((t / "a.txt").c_str()));  // a file is in the way
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(EEXIST));
  EXPECT_FALSE(CreateDirectory((t / "no/deeper").c_str()));  // parent missing
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));

  // Stored paths with backslashes name the same things.
  std::string stored = t.Path() + "\\new";
  EXPECT_TRUE(FolderExists(stored.c_str()));
}

TEST(Files, CopyFileKeepsContentTimeAndMode) {
  TempFolder t;
  // The explicit length of 6 keeps what follows the embedded zero; built from the literal alone,
  // the string would end after "a".
  t.Write("src.bin", std::string("a\0b\r\nc", 6));
  ASSERT_EQ(::chmod((t / "src.bin").c_str(), 0640), 0);
  // A time far from the present: a copy that did not carry the time over would be stamped with the
  // current one and fail the comparison below.
  fs::last_write_time(t / "src.bin", fs::file_time_type(std::chrono::seconds(1000000)));

  ASSERT_TRUE(CopyFile((t / "src.bin").c_str(), (t / "dst.bin").c_str(), true));
  EXPECT_EQ(t.Read("dst.bin"), std::string("a\0b\r\nc", 6));
  EXPECT_EQ(fs::last_write_time(t / "dst.bin"), fs::last_write_time(t / "src.bin"));
  EXPECT_EQ(fs::status(t / "dst.bin").permissions(), fs::perms(0640));

  // failIfExists leaves an existing target alone; without it the target is replaced.
  t.Write("old.bin", "old");
  EXPECT_FALSE(CopyFile((t / "src.bin").c_str(), (t / "old.bin").c_str(), true));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(EEXIST));
  EXPECT_EQ(t.Read("old.bin"), "old");
  EXPECT_TRUE(CopyFile((t / "src.bin").c_str(), (t / "old.bin").c_str(), false));
  EXPECT_EQ(t.Read("old.bin"), t.Read("src.bin"));

  // Refusals leave every file as it was and no temporary file behind.
  t.MakeFolder("dir");
  EXPECT_FALSE(CopyFile((t / "missing").c_str(), (t / "x").c_str(), false));
  EXPECT_FALSE(CopyFile((t / "dir").c_str(), (t / "x").c_str(), false));
  // Source and target are the same file. A copy that truncated its target first would empty the
  // source, which the content check further down would show.
  EXPECT_FALSE(CopyFile((t / "src.bin").c_str(), (t / "src.bin").c_str(), false));
  EXPECT_FALSE(CopyFile((t / "src.bin").c_str(), (t / "dir").c_str(), false));
  EXPECT_FALSE(CopyFile((t / "src.bin").c_str(), (t / "nofolder/x").c_str(), false));
  ASSERT_EQ(::mkfifo((t / "pipe").c_str(), 0600), 0);
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so the refusal
  // has to come without such an open.
  EXPECT_FALSE(CopyFile((t / "pipe").c_str(), (t / "x").c_str(), false));  // does not block
  EXPECT_EQ(t.Read("src.bin"), std::string("a\0b\r\nc", 6));
  EXPECT_EQ(Names(ListFolder(t.Path().c_str())), "dir/ dst.bin old.bin pipe src.bin ");
}

TEST(Files, MoveRenamesWithoutReplacing) {
  TempFolder t;
  t.Write("a", "A");
  t.Write("b", "B");
  t.Write("dir/inner", "I");
  t.MakeFolder("other");

  EXPECT_FALSE(MoveFile((t / "a").c_str(), (t / "b").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(EEXIST));
  EXPECT_EQ(t.Read("a"), "A");
  EXPECT_EQ(t.Read("b"), "B");

  EXPECT_TRUE(MoveFile((t / "a").c_str(), (t / "c").c_str()));
  EXPECT_FALSE(t.Has("a"));
  EXPECT_EQ(t.Read("c"), "A");

  // With the flag the target's content gives way: b now holds "A", which began in a and came by
  // way of c.
  EXPECT_TRUE(MoveFileEx((t / "c").c_str(), (t / "b").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(t.Has("c"));
  EXPECT_EQ(t.Read("b"), "A");

  // Folders move whole but never over another folder, even with the replace flag.
  EXPECT_FALSE(MoveFileEx((t / "dir").c_str(), (t / "other").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_TRUE(MoveFile((t / "dir").c_str(), (t / "moved").c_str()));
  EXPECT_EQ(t.Read("moved/inner"), "I");
  EXPECT_FALSE(MoveFileEx((t / "b").c_str(), (t / "moved").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(t.Read("b"), "A");
  EXPECT_FALSE(MoveFile((t / "missing").c_str(), (t / "x").c_str()));
}

TEST(Files, DeleteFileAndFolder) {
  TempFolder t;
  t.Write("f", "x");
  t.Write("full/x", "x");
  t.MakeFolder("empty");
  EXPECT_FALSE(DeleteFile((t / "empty").c_str()));  // not a file
  EXPECT_FALSE(RemoveDirectory((t / "full").c_str()));  // not empty
  EXPECT_TRUE(t.Has("full/x"));
  EXPECT_TRUE(DeleteFile((t / "f").c_str()));
  // Deleting a name that is already gone is a failure, unlike creating a folder that already
  // exists, which succeeds.
  EXPECT_FALSE(DeleteFile((t / "f").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
  EXPECT_TRUE(RemoveDirectory((t / "empty").c_str()));
  EXPECT_FALSE(t.Has("f"));
  EXPECT_FALSE(t.Has("empty"));
}

TEST(Files, WriteFileAtomicReplacesWholeOrNothing) {
  TempFolder t;
  const std::string p = t / "w.ini";
  ASSERT_TRUE(WriteFileAtomic(p.c_str(), "first\n", 6));
  EXPECT_EQ(t.Read("w.ini"), "first\n");
  // The mode is narrowed between two writes to show that a replaced file keeps its own permissions
  // instead of getting those of a new file.
  ASSERT_EQ(::chmod(p.c_str(), 0600), 0);
  ASSERT_TRUE(WriteFileAtomic(p.c_str(), "2", 1));
  EXPECT_EQ(t.Read("w.ini"), "2");
  EXPECT_EQ(fs::status(p).permissions(), fs::perms(0600));
  // A null pointer is accepted with length 0. The file becomes empty but stays, as the listing at
  // the end of the test shows.
  ASSERT_TRUE(WriteFileAtomic(p.c_str(), nullptr, 0));
  EXPECT_EQ(t.Read("w.ini"), "");

  t.MakeFolder("dir");
  EXPECT_FALSE(WriteFileAtomic((t / "dir").c_str(), "x", 1));
  EXPECT_FALSE(WriteFileAtomic((t / "none/w.ini").c_str(), "x", 1));
  EXPECT_EQ(Names(ListFolder(t.Path().c_str())), "dir/ w.ini ");
}

TEST(Files, ResolvePathNoCaseFindsFixedNames) {
  TempFolder t;
  t.Write("Device.DRV", "d");
  t.Write("main.ini", "m");
  // Needs a file system that tells case apart; otherwise this write would land in main.ini and the
  // "several" row would have only one candidate.
  t.Write("MAIN.INI", "M");
  t.Write("Par/$$SysAtr.par", "p");
  struct Row {
    const char* name;
    std::string ask;
    std::string expect;
  };
  // "Main.ini" equals neither file exactly but matches both without case; 'M' (0x4D) sorts before
  // 'm' (0x6D), so MAIN.INI is the answer. When nothing matches, the path comes back as asked, so
  // a caller gets a usable name for its own error or for a new file.
  const Row rows[] = {
      {"exact name", t / "Device.DRV", t / "Device.DRV"},
      {"other case", t / "device.drv", t / "Device.DRV"},
      {"several: first by bytes", t / "Main.ini", t / "MAIN.INI"},
      {"stored backslashes", t.Path() + "\\Par\\$$SYSATR.PAR", t / "Par/$$SysAtr.par"},
      {"missing stays", t / "Nothing.txt", t / "Nothing.txt"},
      {"folder missing stays", t / "none/device.drv", t / "none/device.drv"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(std::string(ResolvePathNoCase(r.ask.c_str())), r.expect);
  }
}

TEST(Files, MatchFileNameWildcards) {
  struct Row {
    const char* name;
    const char* pattern;
    bool match;
  };
  // For "abXbc" against "*bc", the star first takes "a" and "bc" matches too early, with "Xbc"
  // left over; the star must then stretch to "abX". In the double-byte rows the second byte may be
  // 0x5C, the code of a backslash, and still belongs to the character before it.
  static const Row rows[] = {
      {"a.par", "*", true},
      {"a.par", "*.par", true},
      {"a.par.bak", "*.par", false},
      {"a.PAR", "*.par", false},  // names keep their case on Linux
      {"Makefile", "*.*", true},  // "*.*" means every name
      {"Makefile", "*.", false},
      {"abc.txt", "a?c.txt", true},
      {"ac.txt", "a?c.txt", false},
      {"abXbc", "*bc", true},  // back-tracks past the first "bc"
      {"abXbd", "*bc", false},
      {"", "*", true},
      {"abc", "", false},
      {"\xCA\xFD.par", "?.par", true},  // a double-byte character is one '?'
      {"\xCA\xFD.par", "??.par", false},
      {"\xB1\x5C", "?", true},
      {"x\xB1\x5C.dat", "*\xB1\x5C*", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.name) + " ~ " + r.pattern);
    EXPECT_EQ(MatchFileName(r.name, r.pattern), r.match);
  }
  EXPECT_TRUE(HasWildcards("a/*.par"));
  EXPECT_TRUE(HasWildcards("a?"));
  EXPECT_FALSE(HasWildcards("a/b.par"));
}

TEST(Files, ListFolderSortedAndFiltered) {
  TempFolder t;
  t.Write("b.par", "");
  t.Write("a.par", "");
  t.Write("c.txt", "");
  t.Write(".hidden", "");
  t.MakeFolder("z.par");
  t.MakeFolder("sub");
  // The link leads to a folder and is expected with a slash, so the kind is that of the link's
  // target.
  fs::create_directory_symlink(t / "sub", t / "link");
  // Order is by byte value: '.' (0x2E) comes before the letters. The entries "." and ".." are not
  // listed.
  EXPECT_EQ(Names(ListFolder(t.Path().c_str())), ".hidden a.par b.par c.txt link/ sub/ z.par/ ");
  // The pattern filters folders as well as files, hence z.par/ in the result.
  EXPECT_EQ(Names(ListFolder(t.Path().c_str(), "*.par")), "a.par b.par z.par/ ");
  EXPECT_EQ(Names(ListFolder((t.Path() + "\\sub").c_str(), "*")), "");
  // A missing folder gives an empty list just as an empty folder does, so the list alone cannot
  // tell the two apart.
  EXPECT_TRUE(ListFolder((t / "missing").c_str()).empty());
}

TEST(Files, NormalizeSeparatorsKeepsDoubleByteCharacters) {
  struct Row {
    const char* in;
    const char* out;
  };
  // The third row holds the bytes B1 5C 5C 78: the first 5C completes the character begun by B1
  // and stays, the second is a separator and becomes 2F. A lead byte at the very end has no
  // partner and is kept as it is.
  static const Row rows[] = {
      {"C:\\Apps\\Suite", "C:/Apps/Suite"},
      {"a/b\\c", "a/b/c"},
      {"\xB1\x5C\\x", "\xB1\x5C/x"},  // 0x5C trailing a lead byte is part of the character
      {"\\\xCA\xFD\\", "/\xCA\xFD/"},
      {"end\xB1", "end\xB1"},
      {"", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(std::string(NormalizeSeparators(r.in)), r.out);
  }
}
