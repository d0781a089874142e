#include <gtest/gtest.h>

#include <string>

#include "platform/sys/Files.h"
#include "platform/sys/Profile.h"
#include "platform/tests/TempFolder.h"

namespace {

// A file as an editor on Windows leaves it: CRLF line ends, blanks, comments,
// quotes, a key before any section and a section repeated further down.
const char kSample[] =
    "orphan=before any section\r\n"
    "; a comment line\r\n"
    "[Unit]\r\n"
    "  Type =  MM  \r\n"
    "Precision=2\r\n"
    ";Type=CM\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "\r\n"
    "[ Font ]\r\n"
    "SysFont=\xCB\xCE\xCC\xE5\r\n"
    "Count = -12abc\r\n"
    "Big=99999999999\r\n"
    "Word=abc\r\n"
    "[unit]\r\n"
    "Later=hidden\r\n"
    "Type=second";

std::string Get(const char* section, const char* key, const std::string& file,
                const char* def = "<def>", DWORD size = 256) {
  char out[256];
  DWORD n = GetPrivateProfileString(section, key, def, out, size, file.c_str());
  EXPECT_EQ(n, std::string(out).size());
  return out;
}

}  // namespace

TEST(Profile, ReadsByTheWindowsLineRules) {
  TempFolder t;
  t.Write("Attribute.ini", kSample);
  const std::string f = t / "Attribute.ini";
  struct Row {
    const char* section;
    const char* key;
    const char* value;
  };
  static const Row rows[] = {
      {"Unit", "Type", "MM"},
      {"UNIT", "type", "MM"},
      {"Unit", "Precision", "2"},
      {"Unit", "Quoted", "  spaced  "},
      {"Unit", "Single", "x"},
      {"Unit", "Half", "\"open"},
      {"Unit", "Empty", ""},
      {"Font", "SysFont", "\xCB\xCE\xCC\xE5"},
      {"font", "count", "-12abc"},
      {"Unit", "Later", "<def>"},  // only the first section of a name counts
      {"Unit", "orphan", "<def>"},
      {"Unit", ";Type", "<def>"},
      {"Unit", "SysFont", "<def>"},
      {"Size", "Type", "<def>"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.section) + "/" + r.key);
    EXPECT_EQ(Get(r.section, r.key, f), r.value);
  }

  EXPECT_EQ(Get("Unit", "Type", t / "missing.ini", "CM  "), "CM");  // default loses trailing blanks
  EXPECT_EQ(Get("Unit", "Type", t / "missing.ini", nullptr), "");
  EXPECT_EQ(Get("Unit", "Type", t / "attribute.INI"), "MM");  // file name in another case
  EXPECT_EQ(Get("Unit", "Quoted", f, "", 5), "  sp");  // cut to the buffer
  EXPECT_EQ(Get(nullptr, "Type", f), "<def>");
  char one[1] = {'x'};
  EXPECT_EQ(GetPrivateProfileString("Unit", "Type", "", one, 1, f.c_str()), 0u);
  EXPECT_EQ(one[0], '\0');
}

// Files are read binary-safe: zero bytes and lone "\r" do not break the lines apart.
TEST(Profile, ReadsFilesWithZeroBytesAndLoneCarriageReturns) {
  TempFolder t;
  t.Write("odd.ini", std::string("[Unit]\nTy\0pe=long name\nNu\0l=cut\0here\nType=1\rPrecision=2\n[B\0]\nk=v\n", 65));
  const std::string f = t / "odd.ini";
  struct Row {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
  };
  static const Row rows[] = {
      {"a name with a zero byte is not the name before it", "Unit", "Ty", "<def>"},
      {"the rest of a line after a lone CR belongs to the value", "Unit", "Type", "1\rPrecision=2"},
      {"a section with a zero byte is not the section before it", "B", "k", "<def>"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Get(r.section, r.key, f), r.value);
  }
  // Its own line: the zero byte ends the value the caller sees, and the length.
  t.Write("cut.ini", std::string("[Unit]\nType=cut\0here\n", 21));
  EXPECT_EQ(Get("Unit", "Type", t / "cut.ini"), "cut");
}

TEST(Profile, ReadsIntegers) {
  TempFolder t;
  t.Write("a.ini", kSample);
  const std::string f = t / "a.ini";
  struct Row {
    const char* section;
    const char* key;
    int expect;
  };
  static const Row rows[] = {
      {"Unit", "Precision", 2},
      {"Font", "Count", -12},    // leading digits with their sign
      {"Font", "Word", 0},       // no digits
      {"Unit", "Empty", 77},     // empty value: the default
      {"Unit", "Missing", 77},
      {"Font", "Big", 2147483647},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt(r.section, r.key, 77, f.c_str())), r.expect);
  }
  EXPECT_EQ(GetPrivateProfileInt("Unit", "Type", 5, (t / "none.ini").c_str()), 5u);
}

TEST(Profile, ReadsStructuresWithTheirChecksum) {
  TempFolder t;
  // Bytes 01 A0 FF and their sum 0x1A0 & 0xFF = A0.
  t.Write("s.ini",
          "[Font]\nGood=01a0FFA0\nBadSum=01A0FFA1\nShort=01A0A1\nLong=01A0FF00A0\nNotHex=01A0FGA0\n");
  const std::string f = t / "s.ini";
  struct Row {
    const char* key;
    BOOL expect;
  };
  static const Row rows[] = {{"Good", TRUE}, {"BadSum", FALSE}, {"Short", FALSE}, {"Long", FALSE},
                             {"NotHex", FALSE}, {"Missing", FALSE}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    unsigned char out[3] = {7, 7, 7};
    EXPECT_EQ(GetPrivateProfileStruct("Font", r.key, out, 3, f.c_str()), r.expect);
    if (r.expect) {
      EXPECT_EQ(out[0], 0x01);
      EXPECT_EQ(out[1], 0xA0);
      EXPECT_EQ(out[2], 0xFF);
    } else {
      EXPECT_EQ(out[0], 7) << "a refused value leaves the buffer alone";
    }
  }
}

TEST(Profile, WriteChangesOnlyItsLine) {
  TempFolder t;
  t.Write("Main.ini", kSample);
  const std::string f = t / "Main.ini";
  std::string expect = kSample;

  // Replace: the key keeps its spelling, every other byte stays.
  ASSERT_TRUE(WritePrivateProfileString("unit", "TYPE", "Inch", f.c_str()));
  expect.replace(expect.find("  Type =  MM  "), 14, "Type=Inch");
  EXPECT_EQ(t.Read("Main.ini"), expect);

  // New key: after the section's last line, before its trailing blank line.
  ASSERT_TRUE(WritePrivateProfileString("Unit", "New", "1", f.c_str()));
  expect.insert(expect.find("\r\n\r\n[ Font ]") + 2, "New=1\r\n");
  EXPECT_EQ(t.Read("Main.ini"), expect);

  // New section at the end; the last line gets its line end first.
  ASSERT_TRUE(WritePrivateProfileString("AutoSave", "Count", "0", f.c_str()));
  expect += "\r\n[AutoSave]\r\nCount=0\r\n";
  EXPECT_EQ(t.Read("Main.ini"), expect);

  // A null value deletes the key, a null key the whole (first) section.
  ASSERT_TRUE(WritePrivateProfileString("Font", "Count", nullptr, f.c_str()));
  expect.erase(expect.find("Count = -12abc\r\n"), 16);
  EXPECT_EQ(t.Read("Main.ini"), expect);
  ASSERT_TRUE(WritePrivateProfileString("font", nullptr, nullptr, f.c_str()));
  size_t from = expect.find("[ Font ]");
  expect.erase(from, expect.find("[unit]") - from);
  EXPECT_EQ(t.Read("Main.ini"), expect);
  EXPECT_EQ(Get("Font", "SysFont", f), "<def>");
  EXPECT_EQ(Get("Unit", "Type", f), "Inch");

  // Deleting what is not there succeeds and changes nothing.
  ASSERT_TRUE(WritePrivateProfileString("Font", nullptr, nullptr, f.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("Unit", "Nothing", nullptr, f.c_str()));
  EXPECT_EQ(t.Read("Main.ini"), expect);
}

TEST(Profile, WriteCreatesFileAndRefusesBadInput) {
  TempFolder t;
  const std::string f = t / "New.ini";
  EXPECT_TRUE(WritePrivateProfileString("S", nullptr, nullptr, f.c_str()));
  EXPECT_FALSE(t.Has("New.ini"));  // nothing to delete, nothing written

  ASSERT_TRUE(WritePrivateProfileString("VekDigit", "Saved", "1", f.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("VekDigit", "FilePath", "/a/b.pac", f.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("Vekconv", "Count", "0", f.c_str()));
  EXPECT_EQ(t.Read("New.ini"), "[VekDigit]\nSaved=1\nFilePath=/a/b.pac\n[Vekconv]\nCount=0\n");
  EXPECT_EQ(Get("vekdigit", "filepath", f), "/a/b.pac");

  // A file found in another case is written in place, not beside it.
  ASSERT_TRUE(WritePrivateProfileString("Vekconv", "Count", "2", (t / "new.INI").c_str()));
  EXPECT_FALSE(t.Has("new.INI"));
  EXPECT_EQ(GetPrivateProfileInt("Vekconv", "Count", 0, f.c_str()), 2u);

  const std::string before = t.Read("New.ini");
  struct Row {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
    std::string file;
  };
  const Row rows[] = {
      {"value with a line break", "S", "K", "a\n[Evil]\nX=1", f},
      {"key with a line break", "S", "K\r", "v", f},
      {"section with a line break", "S\n", "K", "v", f},
      {"no section", nullptr, "K", "v", f},
      {"no file", "S", "K", "v", ""},
      {"folder missing", "S", "K", "v", t / "none/a.ini"},
      {"file is a folder", "S", "K", "v", t.Path()},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_FALSE(WritePrivateProfileString(r.section, r.key, r.value,
                                           r.file.empty() ? nullptr : r.file.c_str()));
  }
  EXPECT_EQ(t.Read("New.ini"), before);
  EXPECT_EQ(ListFolder(t.Path().c_str()).size(), 1u);  // no temporary file left
}
