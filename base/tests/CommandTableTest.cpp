/*
 * Drives the command table through the two files it loads from a temporary program folder:
 * Acommand.cm3, binary records with their steps, and VekCom.edt, text lines binding key names to
 * commands. Load takes the records first and goes on to the bindings only if those came through,
 * so a damaged command file also means an empty key table. Cm3 writes records whose values follow
 * from their number, and ExpectRecord works out the same values to compare. The bindings can then
 * be looked up, changed in place and saved, and the tests check that saving and loading agree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>

#include "base/CommandTable.h"
#include "testkit/ScopedProgramFolder.h"
#include "platform/sys/MessageBox.h"

namespace {

// Builds command-file bytes field by field, little-endian.
struct Cm3 {
  // The methods append to this string and return the builder, so a whole file is written as one
  // chain.
  std::string bytes;
  Cm3& U16(uint16_t v) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>(v >> 8);
    return *this;
  }
  // The low word goes first, which with U16 gives four bytes in little-endian order.
  Cm3& U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }
  Cm3& Raw(const std::string& s) { bytes += s; return *this; }
  // Texts are stored as a 16-bit length and the bytes, with no terminator.
  Cm3& Text(const std::string& s) { return U16(static_cast<uint16_t>(s.size())).Raw(s); }

  // A record whose every field holds a value derived from `number`, so a field read
  // out of place shows. Steps are counted 1..stepsInFile; `stepCount` may claim more.
  Cm3& Record(uint16_t number, const std::string& name, const std::string& shortName,
              uint16_t stepCount, int stepsInFile = -1) {
    // The order is word 0, name, number, nine words, short name, extra value, step count, steps.
    // For number 31002 the nine words are 2 * 10 + w, so 21 to 29.
    U16(static_cast<uint16_t>(number + 1)).Text(name).U16(number);
    for (int w = 1; w <= 9; ++w) U16(static_cast<uint16_t>(number % 1000 * 10 + w));
    Text(shortName).U32(0xA1B2C3D4u + number).U16(stepCount);
    // Left at -1, stepsInFile writes as many steps as are claimed; a smaller number makes a file
    // that promises more than it holds.
    for (int s = 1; s <= (stepsInFile < 0 ? stepCount : stepsInFile); ++s) Step(s);
    return *this;
  }
  // One step takes 150 bytes: a code of four, two words, 128 filler bytes and seven words. Step 1
  // has the code "B", parameters 101 and 201, then 313 to 319.
  Cm3& Step(int s) {
    Raw(std::string(1, static_cast<char>('A' + s))).Raw(std::string(3, '\0'));
    U16(static_cast<uint16_t>(100 + s)).U16(static_cast<uint16_t>(200 + s));
    for (int i = 0; i < 128; ++i) bytes += static_cast<char>(s + i);
    for (int p = 3; p <= 9; ++p) U16(static_cast<uint16_t>(300 + 10 * s + p));
    return *this;
  }
};

void ExpectRecord(const CommandRecord* r, uint16_t number, const std::string& name,
                  const std::string& shortName, uint16_t stepCount) {
  // A failed ASSERT leaves only this helper, so the calling test goes on with its next check.
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->word0, number + 1);
  EXPECT_EQ(std::string(r->name), name);
  EXPECT_EQ(r->number, number);
  for (int w = 1; w <= 9; ++w) EXPECT_EQ(r->words[w - 1], number % 1000 * 10 + w) << "word " << w;
  EXPECT_EQ(std::string(r->shortName), shortName);
  EXPECT_EQ(r->extra, 0xA1B2C3D4u + number);
  ASSERT_EQ(r->stepCount, stepCount);
  // The step pointer is null exactly when there are no steps.
  ASSERT_EQ(r->steps == nullptr, stepCount == 0);
  for (int s = 1; s <= stepCount; ++s) {
    SCOPED_TRACE("step " + std::to_string(s));
    const CommandStep& st = r->steps[s - 1];
    EXPECT_EQ(std::string(st.code), std::string(1, static_cast<char>('A' + s)));
    EXPECT_EQ(st.param1, 100 + s);
    EXPECT_EQ(st.param2, 200 + s);
    // The cast on the right matters: where char is signed, a sum above 127 is stored as a negative
    // value.
    for (int i = 0; i < 128; ++i) EXPECT_EQ(st.unused[i], static_cast<char>(s + i));
    for (int p = 3; p <= 9; ++p) EXPECT_EQ(st.params[p - 3], 300 + 10 * s + p);
  }
}

// The first line is the number of bindings; each further line is group, command, title text and
// name. An empty name leaves the line ending with a comma.
const char kPartKeyFile[] = "2\n0,31001,1201,L\n1,31002,1202,\n";

// Silences the error boxes a test provokes and counts them.
struct QuietBoxes {
  // The counter starts from zero for each test, and the destructor turns the echo back on so that
  // later tests are not silenced.
  QuietBoxes() { MessageBoxHook::Reset(); MessageBoxHook::SetEcho(false); }
  ~QuietBoxes() { MessageBoxHook::SetEcho(true); }
};

}  // namespace

TEST(CommandTable, ReadsRecordsFieldByFieldAndCutsLongTexts) {
  ScopedProgramFolder folder;
  const std::string longName(200, 'n');
  Cm3 file;
  file.U16(3)
      .Record(31001, "Line", "L", 2)
      .Record(31002, longName, "TwelveChars!", 0)
      .Record(31003, "\xD6\xD0\xCE\xC4", "", 1);
  folder.Write("Acommand.cm3", file.bytes);
  folder.Write("VekCom.edt", kPartKeyFile);

  CCommandTable table;
  table.Load();
  ASSERT_EQ(table.GetRecordCount(), 3);
  ExpectRecord(table.GetRecord(0), 31001, "Line", "L", 2);
  // The 200-character name is kept to 127 and the twelve-character short name to nine. The record
  // after it still reads correctly, so the full stored length is consumed even though only a part
  // is kept.
  ExpectRecord(table.GetRecord(1), 31002, longName.substr(0, 127), "TwelveCha", 0);
  ExpectRecord(table.GetRecord(2), 31003, "\xD6\xD0\xCE\xC4", "", 1);
  // The index equal to the count is already outside and gives null.
  EXPECT_EQ(table.GetRecord(3), nullptr);
  EXPECT_EQ(table.GetKeyTable()->count, 2);

  // A second load replaces everything; the sanitizers see any block lost or kept twice.
  folder.Write("Acommand.cm3", Cm3().U16(1).Record(7, "Only", "O", 1).bytes);
  table.Load();
  ASSERT_EQ(table.GetRecordCount(), 1);
  ExpectRecord(table.GetRecord(0), 7, "Only", "O", 1);
}

TEST(CommandTable, RefusesDamagedCommandFilesCleanly) {
  const std::string goodRecord = Cm3().Record(31001, "Line", "L", 1).bytes;
  using K = ReadErrorKind;
  struct Row {
    const char* name;
    std::string bytes;
    // What is expected after the failure. Once the command count has been read, the table keeps
    // that many records, those not reached staying zeroed; a firstStepCount of -1 means there is
    // no record to look at.
    int records;
    int firstStepCount;
    K kind;
    const char* field;
  };
  // The substr sums stop inside a record: 2 + 2 + 4 + 2 + 18 covers word 0, the length and letters
  // of "Line", the number and the nine words, ending just before the short name. In "steps cut
  // short" the first step is whole and the second has 100 of its 150 bytes; the record then keeps
  // no steps at all, not one.
  const Row rows[] = {
      {"empty file", "", 0, -1, K::kTruncated, "command count"},
      {"half a count", "\x01", 0, -1, K::kTruncated, "command count"},
      {"count beyond 2048 records", Cm3().U16(2049).Raw(goodRecord).bytes, 0, -1, K::kOutOfRange, "command count"},
      {"fewer records than announced", Cm3().U16(3).Raw(goodRecord).bytes, 3, 1, K::kTruncated, "word 0"},
      {"name cut short", Cm3().U16(1).U16(0).U16(10).Raw("abc").bytes, 1, 0, K::kTruncated, "name"},
      {"name length beyond the file", Cm3().U16(1).U16(0).U16(65535).Raw(std::string(300, 'x')).bytes, 1, 0,
       K::kTruncated, "name"},
      {"short name length beyond the file",
       Cm3().U16(1).Raw(goodRecord.substr(0, 2 + 2 + 4 + 2 + 18)).U16(40000).Raw("abc").bytes, 1, 0,
       K::kTruncated, "short name"},
      {"extra value cut short", Cm3().U16(1).Raw(goodRecord.substr(0, 2 + 2 + 4 + 2 + 18 + 2 + 1 + 2)).bytes, 1, 0,
       K::kTruncated, "extra value"},
      {"step count beyond the file", Cm3().U16(1).Record(31001, "Line", "L", 65535, 2).bytes, 1, 0,
       K::kTruncated, "step count"},
      {"steps cut short", Cm3().U16(1).Record(31001, "Line", "L", 2, 2).bytes.substr(0, 2 + goodRecord.size() + 100),
       1, 0, K::kTruncated, "step count"},
  };
  ScopedProgramFolder folder;
  folder.Write("VekCom.edt", kPartKeyFile);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    folder.Write("Acommand.cm3", r.bytes);
    CCommandTable table;
    table.Load();
    EXPECT_EQ(table.GetRecordCount(), r.records);
    if (r.firstStepCount >= 0) {
      ASSERT_NE(table.GetRecord(0), nullptr);
      EXPECT_EQ(table.GetRecord(0)->stepCount, r.firstStepCount);
    }
    // With three records announced and one in the file, records 1 and 2 exist but must hold zero,
    // not leftover memory.
    for (int i = 1; i < r.records; ++i) EXPECT_EQ(table.GetRecord(i)->number, 0);
    EXPECT_EQ(table.LastReadError().kind, r.kind) << table.LastReadError().Describe();
    EXPECT_STREQ(table.LastReadError().field, r.field) << table.LastReadError().Describe();
    // The load ended before the key bindings.
    EXPECT_EQ(table.GetKeyTable()->count, 0);
    EXPECT_EQ(table.GetKeyTable()->bindings, nullptr);
  }
}

TEST(CommandTable, FailedReloadLeavesNothingDangling) {
  ScopedProgramFolder folder;
  QuietBoxes quiet;
  folder.Write("Acommand.cm3", Cm3().U16(1).Record(31001, "Line", "L", 2).bytes);
  folder.Write("VekCom.edt", kPartKeyFile);
  CCommandTable table;
  table.Load();
  ASSERT_EQ(table.GetKeyTable()->count, 2);

  // A single byte cannot hold the 16-bit count. The records and bindings of the good load must be
  // gone all the same, not left behind as if they were current.
  folder.Write("Acommand.cm3", "\x05");
  table.Load();
  EXPECT_EQ(table.GetRecordCount(), 0);
  EXPECT_EQ(table.GetKeyTable()->count, 0);
  EXPECT_EQ(table.GetKeyTable()->bindings, nullptr);
  EXPECT_EQ(table.FindKeyCommand("L"), 0);

  std::filesystem::remove(folder / "Acommand.cm3");
  table.Load();
  // One box in total over both failed reloads, the damaged file and the absent one.
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(table.GetRecordCount(), 0);
  EXPECT_EQ(table.GetKeyTable()->bindings, nullptr);
  // Freeing twice must do no harm, so Free has to leave the table in its empty state.
  table.Free();
  table.Free();
  EXPECT_EQ(table.GetRecord(0), nullptr);
}

TEST(CommandTable, KeyBindingLinesAndLookup) {
  ScopedProgramFolder folder;
  // A count of zero is a valid file, so the load goes on to the bindings.
  folder.Write("Acommand.cm3", Cm3().U16(0).bytes);
  const std::string longName(300, 'k');
  // The 99 on the first line does not decide how many are read: eleven bindings come out. Lines
  // that begin with a semicolon, are blank, start with a non-number or have only two fields are
  // passed over, while three numbers without a name are accepted. Blanks before a number and a
  // carriage return at the end do not matter. A name ends at its first blank, so "two words" gives
  // "two".
  folder.Write("VekCom.edt",
               "99\n"
               "0,31001,1201,L\n"
               "1,31002,1202,\n"
               ";0,31003,1203,C\n"
               "\n"
               "0,31004,1204,two words\n"
               "x,1,2,N\n"
               "0,1\n"
               "0,31005,1205,dup\n"
               "1,31006,1206,dup\n"
               "1, 2, 3,Spaced\r\n"
               "0,31008,1208," + longName + "\n"
               "0,31009,1209,x,\n"
               "0,31010,1210\n"
               // A name ending with a comma, before a blank or at the field's end, would
               // be saved as a line ending with a comma: it reads as the empty name.
               "0,31011,1211,abc, more\n"
               "0,31012,1212," + std::string(254, 'c') + ",tail\n");
  CCommandTable table;
  table.Load();

  struct Row { int32_t group, command, titleText; std::string name; };
  // The order is that of the file. The 300-character name is cut to 255; in the last row the cut
  // falls just after the comma that follows 254 letters, so that name reads as empty.
  const Row want[] = {
      {0, 31001, 1201, "L"},     {1, 31002, 1202, ""},
      {0, 31004, 1204, "two"},   {0, 31005, 1205, "dup"},
      {1, 31006, 1206, "dup"},   {1, 2, 3, "Spaced"},
      {0, 31008, 1208, longName.substr(0, 255)},
      {0, 31009, 1209, ""},      {0, 31010, 1210, ""},
      {0, 31011, 1211, ""},      {0, 31012, 1212, ""},
  };
  const KeyTable* keys = table.GetKeyTable();
  ASSERT_EQ(keys->count, static_cast<int32_t>(std::size(want)));
  for (int i = 0; i < keys->count; ++i) {
    SCOPED_TRACE("binding " + std::to_string(i));
    const KeyBinding& b = keys->bindings[i];
    EXPECT_EQ(b.group, want[i].group);
    EXPECT_EQ(b.command, want[i].command);
    EXPECT_EQ(b.titleText, want[i].titleText);
    // The length is bounded by the field, so a name without a terminator cannot make the
    // comparison read on.
    EXPECT_EQ(std::string(b.name, strnlen(b.name, sizeof b.name)), want[i].name);
  }

  struct Lookup { const char* text; int32_t command; };
  // Names must match whole and in case. With "dup" bound twice the first binding wins, and the
  // empty text finds nothing although several bindings have an empty name.
  const Lookup lookups[] = {
      {"L", 31001}, {"dup", 31005}, {"du", 0}, {"l", 0}, {"", 0}, {"missing", 0}, {"C", 0},
  };
  for (const Lookup& l : lookups) {
    SCOPED_TRACE(l.text);
    EXPECT_EQ(table.FindKeyCommand(l.text), l.command);
  }
  EXPECT_EQ(CCommandTable().FindKeyCommand("L"), 0);

  // Saved and loaded again, every binding reads back as itself.
  ASSERT_EQ(table.SaveKeys(), 0);
  CCommandTable again;
  again.Load();
  // The pointer from the first table is still used here, so SaveKeys must leave the bindings in
  // memory as they are.
  ASSERT_EQ(again.GetKeyTable()->count, keys->count);
  for (int i = 0; i < keys->count; ++i) {
    SCOPED_TRACE("saved binding " + std::to_string(i));
    const KeyBinding& a = keys->bindings[i];
    const KeyBinding& b = again.GetKeyTable()->bindings[i];
    EXPECT_EQ(std::tie(a.group, a.command, a.titleText), std::tie(b.group, b.command, b.titleText));
    EXPECT_STREQ(a.name, b.name);
  }
}

TEST(CommandTable, StopsAtTheBindingBlocksEnd) {
  ScopedProgramFolder folder;
  folder.Write("Acommand.cm3", Cm3().U16(0).bytes);
  std::string text = "1100\n";
  for (int i = 1; i <= 1100; ++i) text += "0," + std::to_string(i) + ",0,K" + std::to_string(i) + "\n";
  folder.Write("VekCom.edt", text);
  CCommandTable table;
  table.Load();
  // Of 1100 lines the first 1024 are kept and the rest dropped without an error. Each command
  // equals its line number, so K1024 shows that the last place is filled correctly.
  ASSERT_EQ(table.GetKeyTable()->count, 1024);
  EXPECT_EQ(table.FindKeyCommand("K1024"), 1024);
  EXPECT_EQ(table.FindKeyCommand("K1025"), 0);
}

TEST(CommandTable, SavesKeysAsRead) {
  ScopedProgramFolder folder;
  folder.Write("Acommand.cm3", Cm3().U16(0).bytes);
  folder.Write("VekCom.edt", kPartKeyFile);
  CCommandTable table;
  table.Load();
  ASSERT_EQ(table.SaveKeys(), 0);
  EXPECT_EQ(folder.Read("VekCom.edt"), kPartKeyFile);
  // Nothing is left beside it.
  int files = 0;
  // The two files are the ones written above, so a temporary file left by the save would make
  // three.
  for (const auto& e : std::filesystem::directory_iterator(folder.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 2);

  // Edited in place as the key-binding dialog does, then saved over the file the
  // load found, whatever the case of its name.
  std::filesystem::remove(folder / "VekCom.edt");
  folder.Write("vekcom.edt", kPartKeyFile);
  table.Load();
  // Fetched after the reload, which replaces the bindings. The table hands out its own storage, so
  // a change made through this pointer is what SaveKeys writes.
  KeyTable* keys = table.GetKeyTable();
  ASSERT_EQ(keys->count, 2);
  std::strcpy(keys->bindings[1].name, "PL");
  ASSERT_EQ(table.SaveKeys(), 0);
  EXPECT_EQ(folder.Read("vekcom.edt"), "2\n0,31001,1201,L\n1,31002,1202,PL\n");
  EXPECT_FALSE(folder.Has("VekCom.edt"));
  table.Load();
  // The binding had an empty name before the edit and could not be found by any text.
  EXPECT_EQ(table.FindKeyCommand("PL"), 31002);
}
