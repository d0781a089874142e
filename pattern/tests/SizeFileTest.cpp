/*
 * Checks that size tables and measure-name lists keep their content when stored and read back, and
 * that damaged input is refused with the caller's data unchanged. Build turns data into bytes
 * through the code under test, while Bytes lays out older versions by hand, so reading is also
 * tested against input the writer did not make. Parse reads either kind from memory; one test goes
 * through a real file. Equal bytes after a second Build stand in for a comparison field by field.
 * The damage tests start from the ThreeSizes data and cut its bytes or overwrite one integer at a
 * computed offset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "pattern/SizeFile.h"
#include "pattern/SizeNameFile.h"
#include "testkit/TempProgramFolder.h"

namespace {

// An independent writer of the stored layouts: plain little-endian bytes, built
// field by field without the classes under test.
struct Bytes {
  std::vector<uint8_t> b;
  // Appends the low byte first; the shift works on the unsigned value, so -1 gives four bytes of
  // 0xFF. The methods return the object itself, and the order of the chained calls is the layout
  // of the file.
  Bytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& F32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return I32(static_cast<int32_t>(u));
  }
  // Pads with zeros to the slot width or cuts what is longer: chest, the newline and CH make 8
  // bytes, so a slot of 12 gets 4 zeros.
  Bytes& Text(const std::string& s, size_t width) {
    std::string slot = s;
    slot.resize(width, '\0');
    b.insert(b.end(), slot.begin(), slot.end());
    return *this;
  }
  // A labeled-table record: rows named, columns labelled, cell (r, c) = value(r, c).
  Bytes& Table(const std::vector<std::string>& rows, const std::vector<std::string>& columns, size_t wr,
               size_t wc, float (*value)(int, int)) {
    // Seven integers lead the table: row and column counts lie at offsets 12 and 16, the label
    // widths at 20 and 24. The second and third integers are 3 larger than the counts, so a reader
    // using the wrong pair would be noticed. A label width of 0 leaves those labels out.
    I32(1).I32(static_cast<int32_t>(rows.size()) + 3).I32(static_cast<int32_t>(columns.size()) + 3);
    I32(static_cast<int32_t>(rows.size())).I32(static_cast<int32_t>(columns.size()));
    I32(static_cast<int32_t>(wr)).I32(static_cast<int32_t>(wc));
    if (wr > 0)
      for (const auto& r : rows) Text(r, wr);
    if (wc > 0)
      for (const auto& c : columns) Text(c, wc);
    // Cells go column by column, so the last four bytes are the last row of the last column. Value
    // counts rows and columns from 1.
    for (size_t c = 0; c < columns.size(); ++c)
      for (size_t r = 0; r < rows.size(); ++r) F32(value(static_cast<int>(r) + 1, static_cast<int>(c) + 1));
    return *this;
  }
};

// Row and column weigh differently, so a swapped index shows: (2, 5) gives 588 and (5, 2) gives
// 300.
float Value(int r, int c) { return 80.0f + 4.0f * static_cast<float>(r) + 100.0f * static_cast<float>(c); }

int Parse(const std::vector<uint8_t>& bytes, CSizeFileData& data, CReadError* error = nullptr) {
  CFileStream in;
  in.OpenBytes(bytes.data(), bytes.size());
  return ParseSizeFile(in, data, error);
}

// EXPECT is needed here because ASSERT cannot be used in a function that returns a value. After a
// failure the bytes written so far are still returned and compared.
std::vector<uint8_t> Build(const CSizeFileData& data) {
  CByteWriter w;
  EXPECT_EQ(BuildSizeFile(data, w), 0);
  return std::vector<uint8_t>(w.Data(), w.Data() + w.Size());
}

int32_t IntAt(const std::vector<uint8_t>& b, size_t offset) {
  int32_t v = 0;
  std::memcpy(&v, b.data() + offset, 4);
  return v;
}

void AddRow(CLabeledTable& t, const std::string& name) { t.AppendRow(static_cast<int>(name.size()), name.c_str()); }
void AddColumn(CLabeledTable& t, const std::string& label) {
  t.AppendColumn(static_cast<int>(label.size()), label.empty() ? nullptr : label.c_str());
}

// Sizes S, M, M_2 (ids 7, 12, 30; 30 a sub size of 12), current size 12, five named
// measures, one with only a second text and 14 empty columns.
void ThreeSizes(CSizeFileData& d) {
  // A record starts with id, shown flag and parent id, where parent 0 marks a main size. The ids
  // have gaps so that id and position differ: 12 stands at position 2 and 30 at position 3.
  d.records = {{7, 1, 0, 0}, {12, 0, 0, 1}, {30, 1, 12, 2}};
  d.colours = {0x111111, 0x222222, 0x333333};
  d.currentSizeId = 12;
  d.subSizeCount = 2;
  d.masterSubSize = 1;
  d.lastSizeId = 30;
  for (const char* s : {"S", "M", "M_2"}) AddRow(d.table, s);
  for (const char* m : {"chest\nCH", "waist\nWA", "hip\n", "back", "neck\nNK", "\nXX"}) AddColumn(d.table, m);
  for (int c = 0; c < 14; ++c) AddColumn(d.table, "");
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 6; ++c) d.table.SetCell(r, c, Value(r, c));
}

std::vector<std::string> ColumnNames(const CLabeledTable& t) {
  int columns = 0;
  t.GetSize(nullptr, &columns);
  std::vector<std::string> out;
  for (int c = 1; c <= columns; ++c) out.push_back(ColumnLabelText(t, c));
  return out;
}

}  // namespace

TEST(SizeFile, WritesPositionsAndOnlyNamedMeasuresAndReadsBackToTheSameBytes) {
  CSizeFileData d;
  ThreeSizes(d);
  const std::vector<uint8_t> first = Build(d);
  // Header: version 4, 3 sizes, current size 12 written as its position 2.
  EXPECT_EQ(IntAt(first, 0), 4);
  EXPECT_EQ(IntAt(first, 4), 3);
  EXPECT_EQ(IntAt(first, 8), 2);
  EXPECT_EQ(IntAt(first, 12), 2);
  EXPECT_EQ(IntAt(first, 16), 1);
  // Records: ids 1, 2, 3; the sub size's parent 12 becomes 2.
  const int32_t records[3][4] = {{1, 1, 0, 0}, {2, 0, 0, 1}, {3, 1, 2, 2}};
  // The header is five integers, 20 bytes. A record takes 16 bytes and a colour 4, so with three
  // sizes the colours start at 68, the third colour lies at 76 and the table begins at 80.
  for (int i = 0; i < 3; ++i)
    for (int f = 0; f < 4; ++f) EXPECT_EQ(IntAt(first, 20 + 16 * i + 4 * f), records[i][f]) << i << "," << f;
  EXPECT_EQ(IntAt(first, 20 + 48 + 8), 0x333333);
  // The table: 3 rows and the five named columns (the one with only a second text
  // and the empty ones are dropped); the editor's table is not changed.
  const size_t table = 20 + 20 * 3;
  EXPECT_EQ(IntAt(first, table + 12), 3);
  EXPECT_EQ(IntAt(first, table + 16), 5);
  int columns = 0;
  d.table.GetSize(nullptr, &columns);
  EXPECT_EQ(columns, 20);

  CSizeFileData back;
  ASSERT_EQ(Parse(first, back), 0);
  // The original ids do not come back: positions 1 to 3 are the ids now, and lastSizeId is 3 and
  // not 30. Writing again gives the same bytes because id and position already agree.
  EXPECT_EQ(back.records, (std::vector<CSizeRecord>{{1, 1, 0, 0}, {2, 0, 0, 1}, {3, 1, 2, 2}}));
  EXPECT_EQ(back.colours, d.colours);
  EXPECT_EQ(back.currentSizeId, 2);
  EXPECT_EQ(back.lastSizeId, 3);
  EXPECT_EQ(back.subSizeCount, 2);
  EXPECT_EQ(back.masterSubSize, 1);
  const std::vector<std::string> names = ColumnNames(back.table);
  ASSERT_EQ(names.size(), 20u);  // padded back to the twenty rows the editor shows
  EXPECT_EQ(names[0], "chest\nCH");
  EXPECT_EQ(names[3], "back");
  EXPECT_EQ(names[4], "neck\nNK");
  EXPECT_EQ(names[5], "");
  EXPECT_EQ(RowLabelText(back.table, 3), "M_2");
  EXPECT_FLOAT_EQ(back.table.GetCell(2, 5), Value(2, 5));
  EXPECT_EQ(Build(back), first);
}

// The first save of a table built in memory, the way the editor builds one (made
// with room for the sizes and measures it shows, measures dropped and sizes deleted),
// writes what a read gives back, though the read pads the table to the measures the
// editor shows.
TEST(SizeFile, AFirstSaveOfATableBuiltInMemoryReadsBackToTheSameBytes) {
  struct Row {
    const char* name;
    void (*build)(CSizeFileData&);
  };
  const Row rows[] = {
      {"appended", [](CSizeFileData& d) { ThreeSizes(d); }},
      {"made with room for 40 sizes",
       [](CSizeFileData& d) {
         // The reserved room must not count as sizes: two rows are added, and two are written. The
         // unnamed column between chest and waist is dropped on writing, so the cell set in column
         // 3 is stored in column 2.
         d.table.Reset(40, 20, 8, 32);
         d.records = {{3, 1, 0, 0}, {5, 1, 0, 0}};
         for (const char* s : {"36", "38"}) AddRow(d.table, s);
         for (const char* m : {"chest\n", "", "waist\n"}) AddColumn(d.table, m);
         d.table.SetCell(2, 3, 71.25f);
       }},
      {"no named measure: the read pads the table past what it held",
       [](CSizeFileData& d) {
         d.records = {{1, 1, 0, 0}};
         AddRow(d.table, "M");
         for (int c = 0; c < 23; ++c) AddColumn(d.table, "");
       }},
      {"sizes deleted",
       [](CSizeFileData& d) {
         ThreeSizes(d);
         for (int i = 0; i < 6; ++i) AddRow(d.table, "X");
         // Rows behind a deleted one move up, so deleting row 4 six times removes the six added
         // rows and leaves the first three.
         for (int i = 0; i < 6; ++i) d.table.DeleteRow(4);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CSizeFileData d;
    row.build(d);
    const std::vector<uint8_t> first = Build(d);
    CSizeFileData back;
    ASSERT_EQ(Parse(first, back), 0);
    EXPECT_EQ(Build(back), first);
  }
}

// A measure without a finite number is refused where it lies, naming it; one in the
// editor's table is not written.
TEST(SizeFile, AMeasureWithoutAFiniteNumberIsRefused) {
  CSizeFileData good;
  ThreeSizes(good);
  const std::vector<uint8_t> bytes = Build(good);
  for (float bad : {std::nanf(""), INFINITY}) {
    SCOPED_TRACE(bad);
    // Cells lie column by column, so the last four bytes are row 3 of the fifth written column.
    // The reported offset has to be the start of this cell, not the place where reading stopped.
    std::vector<uint8_t> b = bytes;
    // The last cell: measure 5 of size 3.
    std::memcpy(b.data() + b.size() - 4, &bad, 4);
    CSizeFileData d;
    CReadError error;
    EXPECT_EQ(Parse(b, d, &error), 1);
    EXPECT_STREQ(error.field, "size measure");
    EXPECT_EQ(error.offset, b.size() - 4);
    EXPECT_EQ(error.kind, ReadErrorKind::kDamaged);
    CSizeFileData edited;
    ThreeSizes(edited);
    edited.table.SetCell(2, 2, bad);
    CByteWriter w;
    EXPECT_EQ(BuildSizeFile(edited, w), 1);
  }
}

TEST(SizeFile, ReadsOlderVersionsAsPlainMainSizes) {
  // Versions 1 to 3 written by the independent writer; the table has `rows` rows.
  static const struct Row {
    const char* name;
    int32_t version;
    int rows;
    int32_t k;  // colours (and shown flags in version 3)
    int32_t expectCurrent;
    std::vector<int32_t> expectShown;
  } rows[] = {
      {"v3 two flags, four rows", 3, 4, 2, 5, {1, 1, 0, 0}},
      {"v3 more flags than rows", 3, 2, 3, 5, {1, 1}},
      {"v2 keeps no flags", 2, 3, 3, 5, {0, 0, 0}},
      {"v1 keeps the editor's current size", 1, 2, 2, 9, {0, 0}},
      {"v0 reads as v1", 0, 2, 0, 9, {0, 0}},
      {"v1 without colours", 1, 3, 0, 9, {0, 0, 0}},
      {"v2 without rows", 2, 0, 0, 5, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bytes b;
    b.I32(row.version);
    // The current size is stored from version 2 and the shown flags from version 3; the colour
    // count and colours are there in all of these rows. Records with ids and parents do not exist
    // yet, so the sizes are numbered by their table rows.
    if (row.version >= 2) b.I32(5);
    b.I32(row.k);
    if (row.version >= 3)
      for (int i = 0; i < row.k; ++i) b.I32(1);
    for (int i = 0; i < row.k; ++i) b.I32(0x101010 * (i + 1));
    std::vector<std::string> sizes;
    for (int r = 0; r < row.rows; ++r) sizes.push_back(std::string(1, static_cast<char>('A' + r)));
    b.Table(sizes, {"chest\nCH", "waist\n"}, 4, 12, Value);

    CSizeFileData d;
    // These values must be seen to change or stay: versions 0 and 1 store no current size and
    // leave the 9, while the sub size fields are reset to 0 in all rows.
    d.currentSizeId = 9;
    d.subSizeCount = 3;
    d.masterSubSize = 2;
    ASSERT_EQ(Parse(b.b, d), 0);
    EXPECT_EQ(d.currentSizeId, row.expectCurrent);
    ASSERT_EQ(d.records.size(), row.expectShown.size());
    ASSERT_EQ(d.colours.size(), d.records.size());
    for (size_t i = 0; i < d.records.size(); ++i) {
      const auto id = static_cast<int32_t>(i + 1);
      EXPECT_EQ(d.records[i], (CSizeRecord{id, row.expectShown[i], 0, 0})) << i;
      // Stored colours go to the first k sizes and the palette fills the rest by index. With four
      // rows and k = 2, sizes 3 and 4 get kSizePalette[2] and [3]. Colours beyond the rows are
      // ignored.
      const uint32_t colour = static_cast<int32_t>(i) < row.k ? 0x101010u * (id) : kSizePalette[i];
      EXPECT_EQ(d.colours[i], colour) << i;
    }
    EXPECT_EQ(d.lastSizeId, row.rows);
    EXPECT_EQ(d.subSizeCount, 0);
    EXPECT_EQ(d.masterSubSize, 0);
    int r = 0, c = 0;
    d.table.GetSize(&r, &c);
    EXPECT_EQ(r, row.rows);
    EXPECT_EQ(c, 20);
    if (row.rows > 1) {
      EXPECT_FLOAT_EQ(d.table.GetCell(2, 2), Value(2, 2));
    }
  }
}

TEST(SizeFile, AVersionAboveFourReadsAsFour) {
  CSizeFileData d;
  ThreeSizes(d);
  std::vector<uint8_t> bytes = Build(d);
  // The version is stored low byte first, so changing this one byte turns 4 into 9.
  bytes[0] = 9;
  CSizeFileData back;
  ASSERT_EQ(Parse(bytes, back), 0);
  EXPECT_EQ(back.records.size(), 3u);
}

TEST(SizeFile, RefusesDamagedFilesAndKeepsTheEditorsData) {
  CSizeFileData good;
  ThreeSizes(good);
  const std::vector<uint8_t> bytes = Build(good);
  const size_t table = 20 + 20 * 3;
  auto with = [&](size_t offset, int32_t v) {
    std::vector<uint8_t> b = bytes;
    std::memcpy(b.data() + offset, &v, 4);
    return b;
  };
  auto cut = [&](size_t n) { return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)); };
  // Here `which` picks the damage: 0 cuts the file, 1 overwrites an integer, 2 uses a version 2
  // file with 1000 colours announced and none stored. A size count above kMaxSizeRecords is out of
  // range, while 1000 is a permitted count that runs out of bytes and is reported as truncated.
  static const struct Row {
    const char* name;
    int which;
    size_t at;
    int32_t value;
    ReadErrorKind kind;
  } rows[] = {
      {"empty file", 0, 0, 0, ReadErrorKind::kTruncated},
      {"cut in the header", 0, 10, 0, ReadErrorKind::kTruncated},
      {"cut in the records", 0, 40, 0, ReadErrorKind::kTruncated},
      {"cut in the colours", 0, 20 + 48 + 6, 0, ReadErrorKind::kTruncated},
      {"cut in the table's cells", 0, 0, 0, ReadErrorKind::kTruncated},  // at the end, below
      {"negative size count", 1, 4, -1, ReadErrorKind::kOutOfRange},
      {"size count past the bytes", 1, 4, 1000, ReadErrorKind::kTruncated},
      {"size count past the limit", 1, 4, kMaxSizeRecords + 1, ReadErrorKind::kOutOfRange},
      {"size id outside the list", 1, 20 + 16, 4, ReadErrorKind::kDamaged},
      {"parent outside the list", 1, 20 + 16 * 2 + 8, -2, ReadErrorKind::kDamaged},
      {"fewer table rows than sizes", 1, table + 12, 2, ReadErrorKind::kDamaged},
      {"row label width past the bytes", 1, table + 20, 1 << 20, ReadErrorKind::kOutOfRange},
      {"column count past the bytes", 1, table + 16, 60000, ReadErrorKind::kTruncated},
      {"version 2 colour count past the bytes", 2, 0, 0, ReadErrorKind::kTruncated},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint8_t> b;
    if (row.which == 0) b = std::string(row.name) == "cut in the table's cells" ? cut(bytes.size() - 2) : cut(row.at);
    if (row.which == 1) b = with(row.at, row.value);
    if (row.which == 2) b = Bytes().I32(2).I32(1).I32(1000).b;
    CSizeFileData d;
    ThreeSizes(d);
    CReadError error;
    EXPECT_EQ(Parse(b, d, &error), 1);
    EXPECT_EQ(error.kind, row.kind) << error.Describe();
    // The editor's data is untouched: it still writes the same bytes.
    EXPECT_EQ(d.currentSizeId, 12);
    EXPECT_EQ(d.lastSizeId, 30);
    EXPECT_EQ(Build(d), bytes);
  }
}

TEST(SizeFile, AMissingFileChangesNothingAndAnEmptyListWritesNoFile) {
  TempProgramFolder folder(TempProgramFolder::kEmpty);
  const std::string path = folder.Path() + "/none.siz";
  CSizeFileData d;
  ThreeSizes(d);
  CReadError error;
  EXPECT_EQ(ReadSizeFile(path.c_str(), d, &error, false), 1);
  EXPECT_EQ(d.records.size(), 3u);
  int rows = 0;
  d.table.GetSize(&rows, nullptr);
  EXPECT_EQ(rows, 3);  // the old reader emptied the table before it opened the file

  CSizeFileData empty;
  // Refused before a file is made, as the check below shows. The order matters: the path must
  // still be unused here, because the next write creates the file there.
  EXPECT_EQ(WriteSizeFile(path.c_str(), empty, false), 1);
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_EQ(WriteSizeFile(path.c_str(), d, false), 0);
  CSizeFileData back;
  ASSERT_EQ(ReadSizeFile(path.c_str(), back, nullptr, false), 0);
  EXPECT_EQ(Build(back), Build(d));
}

// ---- the measure-name library file

namespace {
CSizeNameEntry Entry(const std::string& name, const std::string& second) {
  CSizeNameEntry e;
  e.Set(name, second, false);
  return e;
}
}  // namespace

TEST(SizeNameFile, WritesEveryNamedEntryAndReadsBackToTheSameBytes) {
  const std::string forty(40, 'n');
  const std::vector<CSizeNameEntry> list = {Entry("A", "CH"), Entry("", ""), Entry("B", "WAIS"), Entry(forty, "X")};
  CByteWriter w;
  // A 4-byte count is followed by 44 bytes per entry, 40 for the name and 4 for the second text.
  // The cleared entry is skipped, so three entries give 4 + 3 * 44 = 136 bytes.
  BuildSizeNameFile(list, w);
  // Entries after a cleared one are kept (the old writer stopped at it: count 1).
  ASSERT_EQ(w.Size(), 4u + 3 * 44);
  int32_t n = 0;
  std::memcpy(&n, w.Data(), 4);
  EXPECT_EQ(n, 3);

  CByteReader r(w.Data(), w.Size());
  std::vector<CSizeNameEntry> back;
  ASSERT_EQ(ParseSizeNameFile(r, back), 0);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].Name(), "A");
  EXPECT_EQ(back[1].Name(), "B");
  EXPECT_EQ(back[1].Second(), "WAIS");
  EXPECT_EQ(back[2].Name(), forty);  // a full field has no terminator and reads whole
  CByteWriter again;
  BuildSizeNameFile(back, again);
  EXPECT_EQ(std::vector<uint8_t>(again.Data(), again.Data() + again.Size()),
            std::vector<uint8_t>(w.Data(), w.Data() + w.Size()));
}

TEST(SizeNameFile, RefusesDamagedFilesAndKeepsTheList) {
  // The bytes 1, 0, 1, 0 read as 65537. That row has no entries behind the count either, yet it is
  // reported as out of range, so the limit is tested before the bytes left. A count of 2 is within
  // the limit but needs 88 bytes.
  static const struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    ReadErrorKind kind;
  } rows[] = {
      {"no count", {1, 0}, ReadErrorKind::kTruncated},
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}, ReadErrorKind::kOutOfRange},
      {"count past the bytes", {2, 0, 0, 0, 'A', 0}, ReadErrorKind::kTruncated},
      {"count past the limit", {1, 0, 1, 0}, ReadErrorKind::kOutOfRange},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<CSizeNameEntry> list = {Entry("keep", "K")};
    CByteReader r(row.bytes);
    EXPECT_EQ(ParseSizeNameFile(r, list), 1);
    EXPECT_EQ(r.Error().kind, row.kind);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name(), "keep");
  }
}

TEST(SizeNameFile, CutsTextsAtCharacterBoundaries) {
  const std::string han = "\xD0\xD8";  // one double-byte character
  static const struct Row {
    const char* name;
    std::string text;
    size_t width;
    std::string expect;
  } rows[] = {
      {"short text stays", "ab", 4, "ab"},
      {"plain cut", "abcdef", 4, "abcd"},
      {"a character across the end is left out", "abc" + han, 4, "abc"},
      {"a character that ends at the width stays", "ab" + han, 4, "ab" + han},
      {"a lone lead byte at the end is a character", "abc\xD0", 4, "abc\xD0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CutGbk(row.text, row.width), row.expect);
  }
  // Names of 39 bytes and a double-byte character: the entry keeps 39 bytes.
  CSizeNameEntry e;
  // The name would take 41 bytes of 40, and cutting at 40 would split the last character, so it is
  // left out whole. The second text keeps 4 of its 5 bytes; true makes its plain letters capitals
  // and leaves the double-byte character as it is.
  e.Set(std::string(39, 'x') + han, "ab" + han + "c", true);
  EXPECT_EQ(e.Name(), std::string(39, 'x'));
  EXPECT_EQ(e.Second(), "AB" + han);
}
