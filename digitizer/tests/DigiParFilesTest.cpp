/*
 * Checks the byte layouts of the element settings, the symbol settings and the size table, then
 * their files in a temporary folder. For each layout one test writes a value, looks at single
 * offsets and reads it back, and another feeds cut or altered bytes to the reader. A failed read
 * must return 1, put the defaults into the value and name the offset and field at fault. The last
 * test runs the load and save functions on real files.
 */
#include "digitizer/DigiParFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testkit/TempProgramFolder.h"

namespace {

// Only a view: the string has to outlive the span and must not be resized meanwhile.
std::span<const uint8_t> Span(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
std::string Str(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

// Overwrites bytes in place and never grows the string, so offset + sizeof value must lie inside
// it.
template <class T>
void Put(std::string& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

TEST(ElementSettingsFile, LaysOutTwentyEightBytesAndReadsThemBack) {
  SElementSettings s;
  s.grainKind = 1;
  s.adjustDirection = 1;
  s.notch1Kind = 3;
  s.notch2Kind = 1;
  s.arrowLength = 2.5f;
  s.notch1Length = 0.8f;
  s.notch1Width = 0.2f;
  s.notch2Length = 1.2f;
  s.notch2Width = 0.4f;
  // Five floats fill bytes 0 to 19 and four 16-bit values bytes 20 to 27. The five floats all
  // differ, so two swapped ones would show in the comparison after reading back.
  const std::vector<uint8_t> bytes = WriteElementSettingsBytes(s);
  ASSERT_EQ(bytes.size(), kElementSettingsSize);
  float f;
  std::memcpy(&f, &bytes[0], 4);
  EXPECT_EQ(f, 2.5f);
  std::memcpy(&f, &bytes[16], 4);
  EXPECT_EQ(f, 0.4f);
  int16_t k;
  std::memcpy(&k, &bytes[20], 2);
  EXPECT_EQ(k, 1);  // grain kind
  std::memcpy(&k, &bytes[24], 2);
  EXPECT_EQ(k, 3);  // notch 1 kind
  SElementSettings back;
  ASSERT_EQ(ReadElementSettingsBytes(bytes, back), 0);
  EXPECT_EQ(back, s);
  EXPECT_EQ(WriteElementSettingsBytes(back), bytes);
}

TEST(ElementSettingsFile, ShortOrDamagedBytesGiveTheDefaultsAndSayWhere) {
  const std::string good = Str(WriteElementSettingsBytes(SElementSettings{.grainKind = 0, .arrowLength = 3.f}));
  std::string badNotch = good;
  Put<int16_t>(badNotch, 26, 5);
  std::string nanSize = good;
  Put<uint32_t>(nanSize, 8, 0x7FC00000u);
  // Each row gives the offset where the faulty field begins, not where the bytes end. Cut to 23
  // bytes, the direction at 22 has one of its two bytes, so 22 is reported.
  struct Case {
    const char* what;
    std::string bytes;
    size_t offset;
    const char* field;
  } cases[] = {
      {"empty", "", 0, "arrow length"},
      {"cut in the shorts", good.substr(0, 23), 22, "adjust direction"},
      {"notch 2 kind 5", badNotch, 26, "notch 2 kind"},
      {"notch 1 width not a number", nanSize, 8, "notch 1 width"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SElementSettings s;
    s.grainKind = 0;
    CReadError error;
    EXPECT_EQ(ReadElementSettingsBytes(Span(c.bytes), s, &error), 1);
    EXPECT_EQ(s, SElementSettings{});
    EXPECT_EQ(error.offset, c.offset);
    EXPECT_STREQ(error.field, c.field);
    EXPECT_NE(error.Describe().find(c.field), std::string::npos);
  }
}

TEST(SymbolSettingsFile, NamesAreZeroFilledAndReadWithATerminator) {
  SSymbolSettings s;
  s.listInUse = 1;
  s.size = 1.5f;
  s.firstSystem = 6;
  s.firstUser = 12;
  s.systemName = "Button.sdf";
  s.userName = std::string(300, 'u');  // longer than the field
  s.attrTextFlag = 1;
  const std::vector<uint8_t> bytes = WriteSymbolSettingsBytes(s);
  ASSERT_EQ(bytes.size(), kSymbolSettingsSize);
  // The name field starts at 16 and "Button.sdf" takes 10 bytes, so everything from 26 up to the
  // next field at 276 must be zero. The 300 letters of the user name are cut to 259, the last at
  // 276 + 258.
  for (size_t i = 16 + 10; i < 276; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes[276 + 258], 'u');
  EXPECT_EQ(bytes[276 + 259], 0);
  int16_t flag;
  std::memcpy(&flag, &bytes[536], 2);
  EXPECT_EQ(flag, 1);

  SSymbolSettings back;
  ASSERT_EQ(ReadSymbolSettingsBytes(bytes, back), 0);
  EXPECT_EQ(back.systemName, "Button.sdf");
  EXPECT_EQ(back.userName, std::string(259, 'u'));
  EXPECT_EQ(WriteSymbolSettingsBytes(back), bytes);

  // A field filled to its end by another writer still gives a terminated name.
  std::string full = Str(bytes);
  // Fills all 260 bytes, so no terminator is left. Unlike a short file this is no failure: the
  // read gives 0 and the name ends after 259 bytes.
  std::memset(full.data() + 16, 'x', 260);
  ASSERT_EQ(ReadSymbolSettingsBytes(Span(full), back), 0);
  EXPECT_EQ(back.systemName, std::string(259, 'x'));
}

TEST(SymbolSettingsFile, ShortOrDamagedBytesGiveTheDefaults) {
  SSymbolSettings named;
  named.systemName = "A.sdf";
  named.attrTextFlag = 1;
  const std::string good = Str(WriteSymbolSettingsBytes(named));
  std::string list2 = good;
  Put<int32_t>(list2, 0, 2);
  std::string negative = good;
  Put<int32_t>(negative, 12, -6);
  // Cut to 300 bytes, the user name has 24 of its 260 bytes, and the error still points to its
  // start at 276.
  struct Case {
    const char* what;
    std::string bytes;
    size_t offset;
    const char* field;
  } cases[] = {
      {"no flag", good.substr(0, 536), 536, "attribute text switch"},
      {"cut in a name", good.substr(0, 300), 276, "user symbol name"},
      {"list 2", list2, 0, "symbol list in use"},
      {"negative first user symbol", negative, 12, "first shown user symbol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SSymbolSettings s = named;
    CReadError error;
    EXPECT_EQ(ReadSymbolSettingsBytes(Span(c.bytes), s, &error), 1);
    EXPECT_EQ(s, SSymbolSettings{});
    EXPECT_EQ(error.offset, c.offset);
    EXPECT_STREQ(error.field, c.field);
  }
}

// Row r starts at 4 + 264 * r with its colour, and its name follows 4 bytes later; a hundred rows
// end at 26404. Row 3 is empty, so the count stops at 3 although row 4 has a name.
TEST(SizeTableFile, HoldsAHundredRowsAndTheNamedOnesEndAtTheFirstEmptyName) {
  SSizeTable t;
  t.baseRow = 1;
  t.rows[0] = {"S", 0x0000FF};
  t.rows[1] = {"M", 0x00FF00};
  t.rows[2] = {"L", 0xFF0000};
  t.rows[4] = {"XL", 0x123456};  // after an empty row: stored, not a size
  const std::vector<uint8_t> bytes = WriteSizeTableBytes(t);
  ASSERT_EQ(bytes.size(), 26404u);
  EXPECT_EQ(bytes[8 + 264 * 2], 'L');
  uint32_t colour;
  std::memcpy(&colour, &bytes[4 + 264 * 4], 4);
  EXPECT_EQ(colour, 0x123456u);
  std::memcpy(&colour, &bytes[4 + 264 * 99], 4);
  EXPECT_EQ(colour, kDefaultSizeColor);

  SSizeTable back;
  ASSERT_EQ(ReadSizeTableBytes(bytes, back), 0);
  EXPECT_EQ(back, t);
  EXPECT_EQ(back.NamedCount(), 3);
  EXPECT_EQ(back.BaseInNamed(), 1);
  EXPECT_EQ(WriteSizeTableBytes(back), bytes);

  // A base past the named rows is not one of the sizes.
  back.baseRow = 4;
  EXPECT_EQ(back.BaseInNamed(), 0);
  // A hundred names are a hundred sizes, and unterminated fields end after 259 bytes.
  std::string all = Str(bytes);
  // The letter changes from row to row, so a name read from the wrong row shows: row 99 holds 99 %
  // 26 = 21, the letter 'v'.
  for (int r = 0; r < kSizeRows; ++r) std::memset(all.data() + 8 + 264 * r, 'a' + r % 26, 260);
  ASSERT_EQ(ReadSizeTableBytes(Span(all), back), 0);
  EXPECT_EQ(back.NamedCount(), 100);
  EXPECT_EQ(back.rows[99].name, std::string(259, 'a' + 99 % 26));
}

TEST(SizeTableFile, ShortOrDamagedBytesGiveOneSizeM) {
  SSizeTable t;
  t.rows[0].name = "S";
  const std::string good = Str(WriteSizeTableBytes(t));
  std::string base100 = good;
  Put<int32_t>(base100, 0, 100);
  std::string baseNegative = good;
  Put<int32_t>(baseNegative, 0, -1);
  // Base rows run from 0 to 99, so 100 and -1 fall just outside. One byte short, the last name at
  // 26144 has 259 of its 260 bytes.
  struct Case {
    const char* what;
    std::string bytes;
    size_t offset;
    const char* field;
  } cases[] = {
      {"empty", "", 0, "base row"},
      {"last row cut", good.substr(0, 26403), 4 + 264 * 99 + 4, "size name"},
      {"base 100", base100, 0, "base row"},
      {"base -1", baseNegative, 0, "base row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts with a size named "S", so finding "M" afterwards shows that the failed read replaced
    // the table.
    SSizeTable s = t;
    CReadError error;
    EXPECT_EQ(ReadSizeTableBytes(Span(c.bytes), s, &error), 1);
    EXPECT_EQ(s, DefaultSizeTable());
    EXPECT_EQ(s.NamedCount(), 1);
    EXPECT_EQ(s.rows[0].name, "M");
    EXPECT_EQ(s.rows[0].color, 0x00FF00u);
    EXPECT_EQ(error.offset, c.offset);
    EXPECT_STREQ(error.field, c.field);
  }
}

TEST(DigitizerParFiles, SaveReplacesTheFileAndLoadTakesTheDefaultsWithoutOne) {
  TempProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  const std::string par = folder.Path();
  SElementSettings e;
  SSymbolSettings s;
  SSizeTable t;
  EXPECT_EQ(LoadElementSettings(par.c_str(), e), 1);
  EXPECT_EQ(LoadSymbolSettings(par.c_str(), s), 1);
  EXPECT_EQ(LoadSizeTable(par.c_str(), t), 1);
  EXPECT_EQ(e, SElementSettings{});
  EXPECT_EQ(s, SSymbolSettings{});
  EXPECT_EQ(t, DefaultSizeTable());

  e.notch1Kind = 4;
  s.userName = "Mine.sym";
  t.rows[0] = {"36", 0xFF};
  t.rows[1] = {"38", 0xFF00};
  // The old content is shorter than the table and must be gone completely after the save.
  ASSERT_TRUE(folder.Write("$$14603.par", "old"));
  ASSERT_EQ(SaveElementSettings(par.c_str(), e), 0);
  ASSERT_EQ(SaveSymbolSettings(par.c_str(), s), 0);
  ASSERT_EQ(SaveSizeTable(par.c_str(), t), 0);
  EXPECT_EQ(folder.Read("$$14143.par").size(), 28u);
  EXPECT_EQ(folder.Read("$$14601.par").size(), 538u);
  EXPECT_EQ(folder.Read("$$14603.par"), Str(WriteSizeTableBytes(t)));

  // Fresh values, so the equalities below can only come from what the files hold.
  SElementSettings e2;
  SSymbolSettings s2;
  SSizeTable t2;
  EXPECT_EQ(LoadElementSettings(par.c_str(), e2), 0);
  EXPECT_EQ(LoadSymbolSettings(par.c_str(), s2), 0);
  EXPECT_EQ(LoadSizeTable(par.c_str(), t2), 0);
  EXPECT_EQ(e2, e);
  EXPECT_EQ(s2, s);
  EXPECT_EQ(t2, t);

  // Into a folder that is not there nothing is written.
  EXPECT_EQ(SaveSizeTable((par + "/missing/deeper").c_str(), t), 1);
}

}  // namespace
