// The text table: rows taken from the file and their fields filled, the table's box
// and row anchors in both layouts, frame and row lines, and the ".wzf" file written,
// read back byte for byte, and refused cleanly when damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/RecordLayout.h"
#include "base/UnitSetting.h"
#include "pattern/PieceTable.h"
#include "testkit/PatternSamples.h"
#include "tools/text/TextTable.h"

namespace {

using namespace TextTableFile;
// An absolute tolerance, well above float rounding at the sizes used here, which stay within about
// 40.
constexpr float kTol = 1e-4f;

// A settings record whose file part the test fills row by row.
struct Table {
  // All zeros means no row in use and all texts empty, so a test sets just what it needs.
  std::vector<uint8_t> settings = std::vector<uint8_t>(TextTableSettings::kSize, 0);
  // The offsets of TextTableFile count from here, not from the start of the settings. The pointer
  // is taken anew on each call because it would not outlive a reallocation of the vector.
  uint8_t* File() { return settings.data() + TextTableSettings::kFile; }
  // Copies at most kRowRoom bytes, so a long text cannot run into the next row's place. The ending
  // zero comes from the zero fill and is there just for a text shorter than kRowRoom.
  void Row(int j, const std::string& text, float height, const std::string& second = "") {
    File()[kInUse + j] = 1;
    std::memcpy(File() + kText + kRowRoom * j, text.data(), std::min(text.size(), kRowRoom));
    RecSetF32(File(), kHeight + 4 * j, height);
    std::memcpy(File() + kSecond + kRowRoom * j, second.data(), std::min(second.size(), kRowRoom));
  }
  // Layout 0 goes by the rows' own heights round one point, layout 1 fits the rows into the box
  // between two corners. Align 0 is left, 1 is centred.
  void Set(int32_t layout, int32_t align, float gap, bool frame = false) {
    RecSetI32(File(), kLayout, layout);
    RecSetI32(File(), kAlign, align);
    RecSetF32(File(), kGap, gap);
    File()[kFrame] = frame ? 1 : 0;
  }
  // Rows, fields (no pattern) and box at `place`.
  CTextTableLayout Laid(std::vector<FPoint> place) {
    CTextTableLayout t;
    t.BuildRows(settings.data());
    t.ExpandFields(nullptr, 0);
    // The order of the steps matters: the box is worked out from the rows as they read after their
    // fields are filled, and the rows are then placed in that box. EXPECT_TRUE is used because
    // ASSERT_TRUE cannot return from a function that has a result.
    EXPECT_TRUE(t.ComputeBox(settings.data(), place.data(), static_cast<int>(place.size())));
    t.PlaceRows(settings.data());
    return t;
  }
};

void ExpectPoint(const FPoint& got, float x, float y) {
  EXPECT_NEAR(got.x, x, kTol);
  EXPECT_NEAR(got.y, y, kTol);
}

TEST(TextTableLayout, ByHeightCentresTheTableOnThePointAndSkipsRowsThatAreNotRows) {
  for (int32_t align : {0, 1}) {
    SCOPED_TRACE(align);
    Table table;
    table.Row(0, "A", 1);
    table.Row(1, "", 3);       // in use but empty: skipped
    table.Row(2, "BCD", 2);
    table.Row(3, "EF", 0.005f);  // below 0.01: no row
    table.Set(0, align, 0.5f);
    const CTextTableLayout t = table.Laid({{0, 0}});
    // The kept rows close up: the file's row 2 becomes row 1 of the layout.
    ASSERT_EQ(t.m_rowCount, 2);
    EXPECT_STREQ(t.m_rows[1], "BCD");
    // Three half-height cells of 2 and a quarter of the spacing either side.
    EXPECT_NEAR(t.m_box[0], -1.75f, kTol);
    // Each row's band is its height plus the gap: 1 + 0.5 and 2 + 0.5 make 4, centred on y = 0.
    // The box is the same for both alignments.
    EXPECT_NEAR(t.m_box[1], -2, kTol);
    EXPECT_NEAR(t.m_box[2], 1.75f, kTol);
    EXPECT_NEAR(t.m_box[3], 2, kTol);
    // Left-aligned text starts 0.25 inside the box's left side, -1.75 + 0.25 = -1.5; centred text
    // has its anchor in the middle of the box.
    const float x = align == 0 ? -1.5f : 0;
    // An anchor stands at mid-height of its band. The first band runs from 2 down to 0.5, middle
    // 1.25; the second from 0.5 down to -2, middle -0.75.
    ExpectPoint(t.m_anchors[0], x, 1.25f);
    ExpectPoint(t.m_anchors[1], x, -0.75f);
    // Not initialised, so the fields checked below, the text's ending zero among them, have to
    // come from RowRecord.
    uint8_t rec[TextRec::kSize];
    t.RowRecord(table.settings.data(), 1, rec);
    EXPECT_EQ(RecI16(rec, TextRec::kHAlign), align + 1);
    EXPECT_EQ(RecI16(rec, TextRec::kVAlign), 2);
    EXPECT_FLOAT_EQ(RecF32(rec, TextRec::kHeight), 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(rec + TextRec::kText), "BCD");
  }
}

TEST(TextTableLayout, ByAreaFitsThePitchToTheLongerSideOfTheBox) {
  struct Row {
    const char* name;
    std::vector<std::string> rows;
    FPoint a, b;
    float height, left, top;
  };
  // The row height is the pitch less the gap. With five bytes across a width of 10 the pitch is 10
  // / 5 = 2, and 2 - 0.5 = 1.5. With four rows of at most two bytes in a height of 40 it is 40 / 4
  // = 10, and 10 - 0.5 = 9.5. Swapping the corners changes nothing.
  const Row rows[] = {
      {"wide rows", {"ABCDE", "AB"}, {0, 0}, {10, 4}, 1.5f, 0.25f, 4},
      {"corners swapped", {"ABCDE", "AB"}, {10, 4}, {0, 0}, 1.5f, 0.25f, 4},
      {"more rows than bytes", {"AB", "C", "D", "E"}, {0, 0}, {10, 40}, 9.5f, -5, 40},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Table table;
    for (size_t j = 0; j < row.rows.size(); ++j) table.Row(static_cast<int>(j), row.rows[j], 1);
    table.Set(1, 0, 0.5f);
    const CTextTableLayout t = table.Laid({row.a, row.b});
    // All rows get the fitted height; the height of 1 they were given is not kept.
    for (int j = 0; j < t.m_rowCount; ++j) EXPECT_NEAR(t.m_heights[j], row.height, kTol);
    EXPECT_NEAR(t.m_left, row.left, kTol);
    EXPECT_NEAR(t.m_top, row.top, kTol);
  }
}

TEST(TextTableLayout, NoRowsLayNothingOut) {
  // Layout 1 would divide by a longest row of 0, and a frame round no rows is no table.
  for (int32_t layout : {0, 1}) {
    SCOPED_TRACE(layout);
    Table table;
    table.Set(layout, 0, 0.5f, true);
    // The steps are written out because Laid expects ComputeBox to succeed, and here it has to
    // report false.
    CTextTableLayout t;
    t.BuildRows(table.settings.data());
    t.ExpandFields(nullptr, 0);
    const FPoint place[2] = {{0, 0}, {10, 4}};
    EXPECT_FALSE(t.ComputeBox(table.settings.data(), place, 2));
  }
}

TEST(TextTableLayout, TheFrameClosesRoundTheRowsWithALineBetweenEach) {
  Table table;
  table.Row(0, "A", 1);
  table.Row(1, "BCD", 2);
  table.Set(0, 0, 0.5f, true);
  const CTextTableLayout t = table.Laid({{0, 0}});
  // Five points for four corners: lower left, upper left, upper right, lower right, and the first
  // again to close the frame.
  FPoint c[5];
  t.FramePoints(table.settings.data(), c);
  // The frame is the rows' bands: 1.5 and 2.5 high, 3.5 wide.
  ExpectPoint(c[0], -1.75f, -2);
  ExpectPoint(c[1], -1.75f, 2);
  ExpectPoint(c[2], 1.75f, 2);
  ExpectPoint(c[3], 1.75f, -2);
  ExpectPoint(c[4], -1.75f, -2);
  const auto lines = t.RowLines(table.settings.data());
  // One line fewer than there are rows. It lies where the first band ends, at 2 - 1.5 = 0.5.
  ASSERT_EQ(lines.size(), 1u);
  ExpectPoint(lines[0].first, -1.75f, 0.5f);
  ExpectPoint(lines[0].second, 1.75f, 0.5f);
}

// Each row's text box (cells half its height wide) lies inside the frame, below the
// line above it and above the line below it: the first row stood on the line under
// it and the longest row ran to the frame's sides.
TEST(TextTableLayout, EachRowStandsInsideItsPartOfTheFrame) {
  struct Case {
    const char* name;
    int32_t layout, align;
    std::vector<std::pair<std::string, float>> rows;
    std::vector<FPoint> place;
  } cases[] = {
      {"by height, left", 0, 0, {{"Piece: FRONT", 1.2f}, {"Size 38", 0.9f}, {"Cut 2 pairs", 0.9f}}, {{9, 8}}},
      {"by height, centred", 0, 1, {{"Piece: FRONT", 1.2f}, {"Size 38", 0.9f}}, {{0, 0}}},
      {"by area, wide", 1, 0, {{"ABCDE", 1}, {"AB", 1}}, {{0, 0}, {10, 4}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Table table;
    for (size_t j = 0; j < k.rows.size(); ++j) table.Row(static_cast<int>(j), k.rows[j].first, k.rows[j].second);
    table.Set(k.layout, k.align, 0.4f, true);
    const CTextTableLayout t = table.Laid(k.place);
    FPoint c[5];
    t.FramePoints(table.settings.data(), c);
    // The edges run from top to bottom, so row j lies between edges[j] and edges[j + 1].
    std::vector<float> edges{c[1].y};  // the frame's top, the row lines, its bottom
    for (const auto& line : t.RowLines(table.settings.data())) edges.push_back(line.first.y);
    edges.push_back(c[0].y);
    // Fatal on a mismatch, since the loop below reads edges[j + 1] for the last row too.
    ASSERT_EQ(edges.size(), static_cast<size_t>(t.m_rowCount) + 1);
    for (int j = 0; j < t.m_rowCount; ++j) {
      SCOPED_TRACE(t.m_rows[j]);
      const float h = t.m_heights[j];
      // The width is counted in bytes, with half the height for each: "ABCDE" at height 1.5 is 5 *
      // 0.75 = 3.75 wide.
      const float width = static_cast<float>(std::strlen(t.m_rows[j])) * h / 2;
      // A centred row's anchor is the middle of its text, so half the width is taken off to get
      // its left side.
      const float left = k.align == 0 ? t.m_anchors[j].x : t.m_anchors[j].x - width / 2;
      // The comparisons are strict, so a text that just touches a line fails. In the first case a
      // row of 1.2 has a band of 1.2 + 0.4 = 1.6, which leaves 0.2 above and below.
      EXPECT_LT(t.m_anchors[j].y + h / 2, edges[j]) << "under the line above";
      EXPECT_GT(t.m_anchors[j].y - h / 2, edges[j + 1]) << "over the line below";
      EXPECT_GT(left, c[0].x);
      EXPECT_LT(left + width, c[2].x);
    }
  }
}

TEST(TextTableRows, SecondTextsAndFieldsAreCutToTheRowWithoutSplittingACharacter) {
  // An ampersand is replaced by the row's second text. Two of them with twenty bytes each make 40,
  // which is cut to 32.
  const std::string twenty(20, 'x');
  // 0xB0 0xA1 is one double-byte character; after "z" it would straddle byte 32.
  const std::string wide = std::string(30, 'y') + "\xB0\xA1";
  struct Row {
    const char* name;
    std::string text, second;
    std::string expected;
  };
  const Row rows[] = {
      {"one ampersand", "a&b", "XY", "aXYb"},
      {"two ampersands past the room", "&&", twenty, (twenty + twenty).substr(0, 32)},
      {"a character at the cut goes whole", "z&", wide, "z" + std::string(30, 'y')},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Table table;
    table.Row(0, row.text, 1, row.second);
    // A second row behind the first one, to show whether an over-long text was written past its
    // place.
    table.Row(1, "next", 1);
    CTextTableLayout t;
    t.BuildRows(table.settings.data());
    ASSERT_EQ(t.m_rowCount, 2);
    // The row is read up to its ending zero, so this also checks that a cut row is still ended. In
    // the last case "z" and thirty "y" make 31 bytes; the two-byte character would need bytes 32
    // and 33, so it is left out whole.
    EXPECT_EQ(std::string(t.m_rows[0]), row.expected);
    EXPECT_STREQ(t.m_rows[1], "next");  // the next row was not written over
  }
}

TEST(TextTableRows, FieldsTakeThePieceNameAndTheSizeTableValue) {
  TestPattern pattern;
  pattern.GetPieceTable().AddPiece("FRONT");
  const int32_t piece = pattern.GetPieceTable().GetPieceIdAt(1);
  CLabeledTable& sizes = pattern.SizeTable();
  ASSERT_EQ(sizes.Reset(0, 0, 8, 8), 0);
  sizes.AppendRow(1, "1");
  // "MM" stands before "M" so that a search by prefix would stop at the wrong column and show 11
  // where 40 is expected.
  sizes.AppendColumn(2, "MM");
  sizes.AppendColumn(1, "M");
  sizes.SetCell(1, 1, 11);
  sizes.SetCell(1, 2, 40);
  float forty = 40;
  char shown[kLengthTextSize] = {};
  // The expected value is made by the same formatter that the unit setting governs, so the test
  // does not depend on the unit in force.
  g_unitSetting.FormatDisplayLength(&forty, shown);
  const std::string value = shown;
  // With an empty value the rows with "@" would pass even if nothing had been filled in.
  ASSERT_FALSE(value.empty());
  struct Row {
    const char* name;
    std::string text, expected;
  };
  // "?" gives the piece's name. "[M]" leaves its key in the text and picks the column whose value
  // "@" then shows. With an unknown key the key stays and "@" gives nothing. Nine names of 5 bytes
  // make 45, cut to 32: six whole names and "FR".
  const Row rows[] = {
      {"name and value", "?-[M]@", "FRONT-M" + value},
      {"the label matches whole, not a prefix", "[M]=@", "M=" + value},
      {"no closing bracket stays", "[M@", "[M@"},
      {"an unknown key gives nothing", "[W]@!", "W!"},
      // 0x81 0x40 and 0x81 0x5B are single characters whose second byte reads as '@'
      // and '[': neither is a field.
      {"double-byte characters are no fields", "\x81\x40[M]\x81\x5B@", "\x81\x40M\x81\x5B" + value},
      {"expanded past the room is cut", "?????????", std::string("FRONTFRONTFRONTFRONTFRONTFRONTFR")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Table table;
    table.Row(0, row.text, 1);
    CTextTableLayout t;
    t.BuildRows(table.settings.data());
    t.ExpandFields(&pattern, piece);
    EXPECT_EQ(std::string(t.m_rows[0]), row.expected);
    // The longest row has to be measured again after the fields are filled: a single "?" grows
    // from one byte to the five of "FRONT", and the table's width depends on it.
    EXPECT_EQ(t.m_longest, static_cast<int16_t>(row.expected.size()));
  }
}

class TextTableFileTest : public ::testing::Test {
 protected:
  // Runs after a failed test as well, so a damaged file does not stay behind for the next one.
  // Removing a file that is not there does no harm.
  void TearDown() override { std::remove(PathOf("table").c_str()); }
  static std::string PathOf(const char* name) {
    return std::string(g_folders.Path(CDataFolders::kText)) + "/" + name + ".wzf";
  }
  // A file that cannot be opened gives an empty list, the same as an empty file.
  static std::vector<uint8_t> Bytes(const std::string& path) {
    std::vector<uint8_t> out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      // An int, not a char, so that the byte 0xFF is not taken for EOF.
      int c;
      while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
      std::fclose(f);
    }
    return out;
  }
  // "wb" empties an existing file first and writes the bytes untranslated. With no bytes it leaves
  // a file of length 0, which the "empty" case needs.
  static void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
};

TEST_F(TextTableFileTest, WrittenAndReadBackIsTheSameTable) {
  Table table;
  table.Row(0, "[M]@", 1.25f, "second");
  // Row 5 leaves a run of unused rows before it, so a file that closed the rows up would not
  // compare equal.
  table.Row(5, "&", 0.5f, "abc");
  table.Set(1, 1, 0.3f, true);
  RecSetI16(table.File(), kOutput, 1);
  CTextTableLayout io;
  // The name's extension is replaced by the table file's.
  ASSERT_EQ(io.WriteFile("table.txt", table.settings.data()), 0);
  const std::vector<uint8_t> written = Bytes(PathOf("table"));
  // The file is the file part of the settings and nothing else, kSize bytes without a header.
  ASSERT_EQ(written, std::vector<uint8_t>(table.File(), table.File() + kSize));
  Table back;
  ASSERT_EQ(io.ReadFile("table", back.settings.data()), 0);
  // The whole settings are compared, not just the file part, so reading must not put the file's
  // name or anything else outside it.
  EXPECT_EQ(back.settings, table.settings);
  ASSERT_EQ(io.WriteFile("table", back.settings.data()), 0);
  EXPECT_EQ(Bytes(PathOf("table")), written);
}

TEST_F(TextTableFileTest, AMissingFileReadsAsZeros) {
  Table table;
  table.Row(0, "A", 1);
  CTextTableLayout io;
  // The result is 1, as for a damaged file, but here the settings are cleared, the row set above
  // included, while a damaged file leaves them alone.
  EXPECT_EQ(io.ReadFile("no such table", table.settings.data()), 1);
  EXPECT_EQ(table.settings, std::vector<uint8_t>(TextTableSettings::kSize, 0));
}

TEST_F(TextTableFileTest, ADamagedFileIsRefusedAndTheSettingsStayAsTheyWere) {
  Table good;
  good.Row(0, "A", 1, "B");
  // The file each case starts from, changed in one respect at a time.
  const std::vector<uint8_t> sound(good.File(), good.File() + kSize);
  struct Row {
    const char* name;
    size_t size;           // the file's length
    size_t at;             // a byte set to `value` (kSize: none)
    std::vector<uint8_t> value;
    ReadErrorKind kind;
  };
  const float nan = std::nanf(""), huge = 1e30f;
  std::vector<uint8_t> nanBytes(4), hugeBytes(4);
  std::memcpy(nanBytes.data(), &nan, 4);
  std::memcpy(hugeBytes.data(), &huge, 4);
  // Several of the damaged places belong to rows not in use: just row 0 is filled, yet text 3,
  // second text 15 and the height of row 1 (kHeight + 4) are checked. Filling a text's whole room
  // with "x" leaves no ending zero in it.
  const Row rows[] = {
      {"cut short", kSize - 1, kSize, {}, ReadErrorKind::kTruncated},
      {"empty", 0, kSize, {}, ReadErrorKind::kTruncated},
      {"bytes after the table", kSize + 3, kSize, {}, ReadErrorKind::kDamaged},
      {"row text without its end", kSize, kText + kRowRoom * 3, std::vector<uint8_t>(kRowRoom, 'x'), ReadErrorKind::kDamaged},
      {"second text without its end", kSize, kSecond + kRowRoom * 15, std::vector<uint8_t>(kRowRoom, 'x'),
       ReadErrorKind::kDamaged},
      {"height not a number", kSize, kHeight + 4, nanBytes, ReadErrorKind::kDamaged},
      {"gap beyond any table", kSize, kGap, hugeBytes, ReadErrorKind::kDamaged},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint8_t> bytes = sound;
    // Cuts the bytes or adds zeros to reach the case's length, so the file of kSize + 3 is a good
    // table with three more bytes.
    bytes.resize(row.size, 0);
    // The cases that change the length have `at` equal to kSize and skip this, so nothing is
    // copied past the end of the shortened bytes.
    if (row.at < kSize) std::copy(row.value.begin(), row.value.end(), bytes.begin() + static_cast<long>(row.at));
    Put(PathOf("table"), bytes);
    Table table;
    // Gives the settings something to lose: a refusal that cleared them or copied part of the file
    // would show in the comparison with `before`.
    table.Row(2, "kept", 2);
    const std::vector<uint8_t> before = table.settings;
    CTextTableLayout io;
    EXPECT_EQ(io.ReadFile("table", table.settings.data()), 1);
    EXPECT_EQ(table.settings, before) << "a refused file changes nothing";
    EXPECT_EQ(io.GetReadError().kind, row.kind) << io.GetReadError().Describe();
    EXPECT_FALSE(io.GetReadError().Describe().empty());
  }
}

}  // namespace
