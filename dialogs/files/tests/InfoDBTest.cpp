// The style-information index: whole records kept byte for byte, lookups without
// regard to case that leave double-byte characters alone, the relocate and copy
// cases, and an index that another program holds or that could not be read left
// alone.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>

#include "shell/InfoDB.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

StyleInfoRecord Record(const std::string& path, const char* style = "S") {
  StyleInfoRecord r;
  std::strcpy(r.style, style);
  r.season = -1;
  EXPECT_TRUE(SetRecordPath(&r, path.c_str()));
  return r;
}

std::string Bytes(const std::vector<StyleInfoRecord>& records) {
  std::string out;
  for (const StyleInfoRecord& r : records) {
    uint8_t b[StyleInfoRecord::kBytes];
    PackStyleInfoRecord(r, b);
    out.append(reinterpret_cast<const char*>(b), sizeof b);
  }
  return out;
}

std::vector<std::string> Paths(const std::string& file) {
  CInfoDB db;
  std::vector<std::string> out;
  if (!db.LoadFrom(file.c_str())) return out;
  for (int i = 0; i < db.GetCount(); ++i) out.emplace_back(db.GetAt(i)->path);
  return out;
}

TEST(InfoDBTest, WholeRecordsLoadAndSaveByteForByteAndATrailingPieceIsDropped) {
  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  ASSERT_TRUE(folder.Ok());
  // Bytes after the terminators, a NaN with a payload and a negative season must
  // all come back as they were.
  std::string file;
  for (int i = 0; i < 3; ++i) {
    std::string r(StyleInfoRecord::kBytes, '\0');
    for (size_t k = 0; k < r.size(); ++k) r[k] = static_cast<char>((k * 7 + static_cast<size_t>(i) * 13) & 0xFF);
    r[5] = '\0';  // a style text with bytes after its end
    const uint32_t nan = 0x7FC01234u;
    std::memcpy(&r[1374 + 4 * 3], &nan, 4);
    file += r;
  }
  ASSERT_TRUE(folder.Write("InfoDB.dat", file + std::string(100, 'x')));
  CInfoDB db;
  ASSERT_TRUE(db.Load());
  ASSERT_EQ(db.GetCount(), 3);
  EXPECT_TRUE(std::isnan(db.GetAt(0)->itemValue[3]));
  ASSERT_TRUE(db.Save());
  EXPECT_EQ(folder.Read("InfoDB.dat"), file);  // the trailing 100 bytes are gone
  CInfoDB again;
  ASSERT_TRUE(again.Load());
  ASSERT_TRUE(again.Save());
  EXPECT_EQ(folder.Read("InfoDB.dat"), file);
}

TEST(InfoDBTest, PathsCompareWithoutCaseButDoubleByteCharactersExactly) {
  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  ASSERT_TRUE(folder.Ok());
  // "\xB0\x41" and "\xB0\x61" are two different characters whose second bytes look
  // like A and a: folding them would find the wrong style's record.
  ASSERT_TRUE(folder.Write("InfoDB.dat", Bytes({Record("d:/data/a.pac", "first"), Record("d:/data/a.pac", "second"),
                                                 Record("/p/\xB0\x41.pac", "gbk")})));
  CInfoDB db;
  ASSERT_TRUE(db.Load());
  ASSERT_NE(db.FindRecord("D:/DATA/A.PAC"), nullptr);
  EXPECT_STREQ(db.FindRecord("D:/DATA/A.PAC")->style, "first");  // the older of two
  EXPECT_NE(db.FindRecord("/P/\xB0\x41.PAC"), nullptr);
  EXPECT_EQ(db.FindRecord("/p/\xB0\x61.pac"), nullptr);
  EXPECT_EQ(db.FindRecord("d:/data/b.pac"), nullptr);
  EXPECT_EQ(db.AddRecord(Record("d:/data/a.pac")), 4);  // duplicates are kept
}

TEST(InfoDBTest, RelocatingAndCopyingFollowTheFilesAndFoldersOnDisk) {
  struct Row {
    const char* name;
    bool copy;
    const char* from;  // below the program folder
    const char* to;
    bool written;
    std::vector<std::string> paths;  // afterwards, below the program folder
  };
  const Row rows[] = {
      {"folder renamed: inside only, not a folder that starts alike", false, "A", "C", true,
       {"C/x.pac", "AB/y.pac", "C/x.pac", "c.pac"}},
      {"folder named in other case", false, "a", "C", true, {"C/x.pac", "AB/y.pac", "C/x.pac", "c.pac"}},
      {"one file: the older of two records", false, "A/x.pac", "A/z.pac", true,
       {"A/z.pac", "AB/y.pac", "A/x.pac", "c.pac"}},
      {"a file without a record", false, "A/none.pac", "A/n2.pac", false, {}},
      {"folder copied: copies beside the kept records", true, "A", "Back", true,
       {"A/x.pac", "AB/y.pac", "A/x.pac", "c.pac", "Back/A/x.pac", "Back/A/x.pac"}},
      {"one file copied", true, "c.pac", "Back", true, {"A/x.pac", "AB/y.pac", "A/x.pac", "c.pac", "Back/c.pac"}},
      {"a file without a record copied", true, "A/none.pac", "Back", false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedProgramFolder folder{TempProgramFolder::kEmpty};
    ASSERT_TRUE(folder.Ok());
    const std::string base = folder.Path() + "/";
    const std::string before =
        Bytes({Record(base + "A/x.pac"), Record(base + "AB/y.pac"), Record(base + "A/x.pac"), Record(base + "c.pac")});
    ASSERT_TRUE(folder.Write("InfoDB.dat", before));
    // The change is already made on disk: a renamed folder is there under its new name.
    for (const char* f : {"A/x.pac", "AB/y.pac", "c.pac", "Back/keep", "C/x.pac"}) ASSERT_TRUE(folder.Write(f, ""));
    bool written = false;
    {
      CInfoDB db;
      written = row.copy ? db.CopyPath((base + row.from).c_str(), (base + row.to).c_str())
                         : db.RelocatePath((base + row.from).c_str(), (base + row.to).c_str());
    }
    EXPECT_EQ(written, row.written);
    if (!row.written) {
      EXPECT_EQ(folder.Read("InfoDB.dat"), before);
      continue;
    }
    std::vector<std::string> expected;
    for (const std::string& p : row.paths) expected.push_back(base + p);
    EXPECT_EQ(Paths(base + "InfoDB.dat"), expected);
  }
}

TEST(InfoDBTest, APathThatWouldNotFitTheRecordIsRefusedAndTheIndexKept) {
  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  ASSERT_TRUE(folder.Ok());
  const std::string base = folder.Path() + "/";
  const std::string before = Bytes({Record(base + "A/x.pac"), Record(base + "A/" + std::string(200, 'y') + ".pac")});
  ASSERT_TRUE(folder.Write("InfoDB.dat", before));
  const std::string longFolder = "L" + std::string(60, 'n');
  ASSERT_TRUE(folder.Write(longFolder + "/keep", ""));
  CInfoDB db;
  EXPECT_FALSE(db.RelocatePath((base + "A").c_str(), (base + longFolder).c_str()));
  EXPECT_EQ(folder.Read("InfoDB.dat"), before);
  StyleInfoRecord r;
  EXPECT_TRUE(SetRecordPath(&r, std::string(255, 'p').c_str()));
  EXPECT_FALSE(SetRecordPath(&r, std::string(256, 'q').c_str()));
  EXPECT_EQ(std::string(r.path), std::string(255, 'p'));
}

TEST(InfoDBTest, AnIndexThatCouldNotBeReadIsNeverRewritten) {
  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  ASSERT_TRUE(folder.Ok());
  const std::string before = Bytes({Record("/d/a.pac"), Record("/d/b.pac")});
  ASSERT_TRUE(folder.Write("InfoDB.dat", before));
  // Another program is between its read and its write.
  const std::string lock = folder / "InfoDB.dat.lock";
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  {
    CInfoDB db(50);
    EXPECT_FALSE(db.Load());
    db.AddRecord(Record("/d/new.pac"));
    EXPECT_FALSE(db.Save());  // would leave only the new record
  }
  EXPECT_EQ(folder.Read("InfoDB.dat"), before);
  ::flock(fd, LOCK_UN);
  ::close(fd);
  // Once it is done, the same steps append.
  CInfoDB db(50);
  EXPECT_TRUE(db.Load());
  db.AddRecord(Record("/d/new.pac"));
  EXPECT_TRUE(db.Save());
  EXPECT_EQ(folder.Read("InfoDB.dat"), before + Bytes({Record("/d/new.pac")}));
  // A missing index is made by the first save.
  ASSERT_EQ(::unlink((folder / "InfoDB.dat").c_str()), 0);
  CInfoDB fresh;
  EXPECT_FALSE(fresh.Load());
  fresh.AddRecord(Record("/d/a.pac"));
  EXPECT_TRUE(fresh.Save());
  EXPECT_EQ(folder.Read("InfoDB.dat"), Bytes({Record("/d/a.pac")}));
}

TEST(InfoDBTest, TextsAreCutAtCharacterBoundaries) {
  struct Row {
    const char* text;
    size_t max;
    const char* expected;
  };
  const std::string ascii29(29, 'a');
  const std::string overGbk = ascii29 + "\xC4\xE3" "b";
  const Row rows[] = {
      {"abc", 2, "ab"},
      {"\xC4\xE3\xBA\xC3", 3, "\xC4\xE3"},
      {"\xC4\xE3\xBA\xC3", 4, "\xC4\xE3\xBA\xC3"},
      {overGbk.c_str(), 30, ascii29.c_str()},  // the character at bytes 29 and 30 is left out whole
      {"", 5, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    char out[64];
    EXPECT_EQ(CutTextAtCharacter(row.text, row.max, out), std::strlen(row.expected));
    EXPECT_STREQ(out, row.expected);
  }
}

}  // namespace
