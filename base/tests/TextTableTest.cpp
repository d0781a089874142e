#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "base/TextTable.h"
#include "testkit/ScopedProgramFolder.h"
#include "platform/sys/MessageBox.h"

namespace {

std::string Lookup(CTextTable& table, int32_t number, int16_t* result) {
  char out[128];
  std::fill(std::begin(out), std::end(out), 'x');
  *result = table.Query(1, number, out);
  return std::string(out, strnlen(out, sizeof out));
}

}  // namespace

TEST(TextTable, TakesNumberBeforeFirstCommaAndTextAfterIt) {
  ScopedProgramFolder folder;
  const std::string longText(200, 'a');
  folder.Write("vekstr.edt",
               "; 9,commented out\n"
               "123,Open,Save\n"
               " 45 ,X\n"
               "\n"
               "7,first\r\n"
               "7,second\n"
               "no comma here\n"
               ",no number\n"
               "-12,negative\n"
               "99,\n"
               "12345678901234567890,number part of 20 characters\n"
               "0000000000000000042,number part of 19 characters\n"
               "88," + longText + "\n"
               "5,\xD6\xD0\xCE\xC4\n");
  CTextTable table;
  table.Reload();
  EXPECT_EQ(table.GetCount(), 10);
  EXPECT_EQ(table.GetCapacity(), 4096);

  struct Row { const char* name; int32_t number; int16_t result; std::string text; };
  const Row rows[] = {
      {"further commas belong to the text", 123, 0, "Open,Save"},
      {"blanks around the number", 45, 0, "X"},
      {"first of two entries wins, CR dropped", 7, 0, "first"},
      {"missing number gives 0", 0, 0, "no number"},
      {"signed number", -12, 0, "negative"},
      {"empty text", 99, 0, ""},
      {"19-character number part", 42, 0, "number part of 19 characters"},
      {"long text cut to its field", 88, 0, longText.substr(0, 127)},
      {"double-byte text kept as bytes", 5, 0, "\xD6\xD0\xCE\xC4"},
      {"comment adds nothing", 9, 1, ""},
      {"unknown number", 4242, 1, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    int16_t result = -1;
    EXPECT_EQ(Lookup(table, r.number, &result), r.text);
    EXPECT_EQ(result, r.result);
  }
}

TEST(TextTable, GrowsOnceFor5000LinesAndReloadStartsAgain) {
  ScopedProgramFolder folder;
  std::string text;
  for (int i = 1; i <= 5000; ++i) text += std::to_string(i) + ",text " + std::to_string(i) + "\n";
  folder.Write("vekstr.edt", text);
  CTextTable table;
  table.Reload();
  EXPECT_EQ(table.GetCount(), 5000);
  EXPECT_EQ(table.GetCapacity(), 5120);
  int16_t result;
  EXPECT_EQ(Lookup(table, 1, &result), "text 1");
  EXPECT_EQ(Lookup(table, 4097, &result), "text 4097");
  EXPECT_EQ(Lookup(table, 5000, &result), "text 5000");

  folder.Write("vekstr.edt", "1,other language\n");
  table.Reload();
  EXPECT_EQ(table.GetCount(), 1);
  EXPECT_EQ(table.GetCapacity(), 4096);
  EXPECT_EQ(Lookup(table, 1, &result), "other language");
  EXPECT_EQ(Lookup(table, 5000, &result), "");
  EXPECT_EQ(result, 1);
}

TEST(TextTable, MissingFileShowsErrorAndKeepsWhatWasLoaded) {
  ScopedProgramFolder folder;
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  CTextTable table;
  table.Reload();
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(table.GetCount(), 0);
  int16_t result;
  EXPECT_EQ(Lookup(table, 1, &result), "");
  EXPECT_EQ(result, 1);

  folder.Write("vekstr.edt", "1,one\n2,two\n");
  table.Query(0, 0, nullptr);
  EXPECT_EQ(table.GetCount(), 2);
  std::filesystem::remove(folder / "vekstr.edt");
  table.Query(0, 0, nullptr);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 2);
  EXPECT_EQ(table.GetCount(), 2);
  EXPECT_EQ(Lookup(table, 2, &result), "two");

  table.Reload();
  EXPECT_EQ(table.GetCount(), 0);
  MessageBoxHook::SetEcho(true);
}

TEST(TextTable, FindsTheFileWhateverTheCaseOfItsName) {
  ScopedProgramFolder folder;
  folder.Write("VEKSTR.EDT", "3,found\n");
  CTextTable table;
  table.Reload();
  int16_t result;
  EXPECT_EQ(Lookup(table, 3, &result), "found");
  EXPECT_EQ(result, 0);
}

TEST(TextTable, ReadsLinesBinarySafe) {
  const std::string bytes = std::string("1,nul\0inside\r\n2,cr\rin the middle\n3,last line without end\r", 57);
  CTextTable table;
  table.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(table.GetCount(), 3);
  char out[128];
  ASSERT_EQ(table.Query(1, 1, out), 0);
  EXPECT_EQ(std::memcmp(out, "nul\0inside", 11), 0);  // the zero byte ends nothing
  ASSERT_EQ(table.Query(1, 2, out), 0);
  EXPECT_STREQ(out, "cr\rin the middle");
  ASSERT_EQ(table.Query(1, 3, out), 0);
  EXPECT_STREQ(out, "last line without end\r");  // only an "\r" before "\n" is a line end
  EXPECT_TRUE(table.LastReadError().Ok());
}

TEST(TextTable, StopsAtTheEntryLimit) {
  std::string bytes;
  for (int i = 0; i <= CTextTable::kMaxEntries; ++i) bytes += "7,x\n";
  CTextTable table;
  table.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(table.GetCount(), CTextTable::kMaxEntries);
  const CReadError& error = table.LastReadError();
  EXPECT_EQ(error.kind, ReadErrorKind::kOutOfRange);
  EXPECT_STREQ(error.field, "text entry count");
  EXPECT_EQ(error.offset, 4u * CTextTable::kMaxEntries);  // the first line not taken
}
