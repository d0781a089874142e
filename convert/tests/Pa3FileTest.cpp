/*
 * These tests build a small sample, write it with the test writer and check what CPa3File reads
 * back, field by field and then byte for byte. Damage is made by patching or cutting the written
 * bytes, so nearly all cases start from FillPa3Sample and WritePa3File. ReadBytes feeds bytes to
 * ReadBody in memory, while Load is tried with files in a temporary folder. On a refusal, the
 * tests look at Error() for the offset and field, and at the lists, which must be empty. The last
 * two tests need no file: they cover point flags, distance and the bounding box.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "convert/Pa3File.h"
#include "platform/ui/Doc.h"
#include "convert/tests/Pa3TestWriter.h"
#include "testkit/TempProgramFolder.h"

namespace {
// Reads bytes into `file`: true when read whole.
bool ReadBytes(CPa3File& file, const std::vector<uint8_t>& bytes) {
  // This goes straight to ReadBody and so skips what Load does with an empty file: zero bytes fail
  // here, while Load returns 0 for them.
  CByteReader in(bytes);
  CPa3Archive ar(in);
  return file.ReadBody(ar);
}
// Neither helper checks its range: at plus the field width must stay within b. memcpy lets a field
// stand at an odd offset such as 41.
void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }
void PutI16(std::vector<uint8_t>& b, size_t at, int16_t v) { std::memcpy(b.data() + at, &v, 2); }
}  // namespace

TEST(Pa3File, ReadsTheSampleAndWritesTheSameBytes) {
  CPa3File sample;
  FillPa3Sample(sample);
  const std::vector<uint8_t> bytes = WritePa3File(sample);
  TempProgramFolder dir(TempProgramFolder::kEmpty);
  ASSERT_TRUE(SavePa3File(sample, dir / "s.pa3"));
  CPa3File file;
  ASSERT_EQ(file.Load((dir / "s.pa3").c_str()), 0) << file.Error().Describe();
  ASSERT_EQ(file.pieces.size(), 2u);
  const CPa3Piece& piece = *file.pieces[0];
  // The sign plays no part in the split: 3012 / 1000 gives size 3, and the remainder is piece 12.
  EXPECT_EQ(piece.key, -3012);
  EXPECT_EQ(piece.KeySize(), 3);
  EXPECT_EQ(piece.KeyPiece(), 12);
  EXPECT_EQ(piece.flag, 1);
  EXPECT_EQ(piece.box.ymax, 20);
  ASSERT_EQ(piece.elements.size(), 5u);
  EXPECT_EQ(piece.elements[1]->Float(2), 2);  // the arc's radius
  EXPECT_EQ(piece.elements[4]->count, 1);
  EXPECT_EQ(piece.elements[4]->words.size(), 15u);
  ASSERT_EQ(piece.points.size(), 3u);
  // The flags and rule numbers are the file's, not those the creation step set.
  EXPECT_EQ(piece.points[2]->flags, 0x12);
  EXPECT_EQ(piece.points[2]->number, 3);
  // Three points for each of the two pieces.
  EXPECT_EQ(file.pointRecords.size(), 6u);
  EXPECT_EQ(file.basePiece.elements.size(), 1u);
  EXPECT_EQ(file.ruleTexts[1], "A+1");
  // One rule word packs two signed halves, here 2 and -2. The low half needs the cast, since the
  // mask alone would give 65534.
  EXPECT_EQ(file.ruleWords[1] >> 16, 2);
  EXPECT_EQ(static_cast<int16_t>(file.ruleWords[1] & 0xFFFF), -2);
  EXPECT_EQ(WritePa3File(file), bytes);

  // Load returns 1 when the file is missing. The same object held two pieces before, so the empty
  // file also shows that old content does not survive a new load.
  EXPECT_EQ(file.Load((dir / "missing.pa3").c_str()), 1);
  ASSERT_TRUE(dir.Write("empty.pa3", ""));
  EXPECT_EQ(file.Load((dir / "empty.pa3").c_str()), 0);
  EXPECT_TRUE(file.pieces.empty());
}

TEST(Pa3File, FormatWordsAndCounts) {
  struct Case {
    int32_t a, b;
    size_t more;
  };
  CPa3File plain;
  FillPa3Sample(plain);
  const size_t size = WritePa3File(plain).size();
  // The extra field and the format words are set in each pass, yet formats 3 and 5 add no bytes:
  // the two format numbers alone decide whether 0, 4 or 8 more bytes are written. The reader must
  // follow the same choice, or all later fields would shift.
  for (Case c : {Case{2, 1, 4}, Case{1, 0, 4}, Case{2, 0, 8}, Case{3, 5, 0}}) {
    CPa3File f;
    FillPa3Sample(f);
    f.formatA = c.a;
    f.formatB = c.b;
    f.extra = 77;
    f.formatWords[0] = 0x1234;
    const std::vector<uint8_t> bytes = WritePa3File(f);
    EXPECT_EQ(bytes.size(), size + c.more) << c.a << " " << c.b;
    CPa3File back;
    ASSERT_TRUE(ReadBytes(back, bytes)) << back.Error().Describe();
    EXPECT_EQ(back.pieces.size(), 2u);
    EXPECT_EQ(back.baseSize, 3);
  }
  // No pieces: the base piece, no point lists, the rules.
  CPa3File none;
  FillPa3Sample(none);
  none.pieces.clear();
  none.pointRecords.clear();
  CPa3File back;
  ASSERT_TRUE(ReadBytes(back, WritePa3File(none)));
  EXPECT_TRUE(back.pieces.empty());
  EXPECT_EQ(back.basePiece.elements.size(), 1u);
  EXPECT_EQ(back.ruleTexts.size(), 2u);
}

TEST(Pa3File, DataWordsByType) {
  struct Case {
    int16_t type, stored;
    size_t words;
    int16_t count;
  };
  // Type 7 takes 2 * n + 2 words, so 3 gives 8 and 40 gives 82, but 2 and 41 give none. Type 8
  // takes 2 * n, and none for zero or a negative count. In both, the stored count is handed back
  // unchanged. The other types return a count of their own: type 1 stored with 9 still has 2 words
  // and count 1.
  for (Case c : {Case{7, 41, 0, 41}, Case{7, 2, 0, 2}, Case{7, 3, 8, 3}, Case{7, 40, 82, 40}, Case{32, 15, 15, 1},
                 Case{8, 5, 10, 5}, Case{8, 0, 0, 0}, Case{8, -4, 0, -4}, Case{1, 9, 2, 1}, Case{2, 0, 4, 2},
                 Case{3, 0, 5, 1}, Case{36, 0, 37, 1}, Case{37, 3, 8, 1}}) {
    // No case expects 99, so a call that leaves the count unset shows up.
    int16_t count = 99;
    EXPECT_EQ(CPa3Element::GetDataWordCount(c.type, c.stored, &count), static_cast<int>(c.words)) << c.type;
    EXPECT_EQ(count, c.count) << c.type << " " << c.stored;
    // And so the file reads: the stored count, then those words.
    CPa3File f;
    FillPa3Sample(f);
    CPa3Element* e = AddPa3Element(*f.pieces[1], c.type, c.stored, std::vector<float>(c.words, 0.25f));
    // For type 32 the stored count is itself the number of words, so the two must agree.
    if (c.type == 32) e->words.resize(static_cast<size_t>(c.stored));
    CPa3File back;
    ASSERT_TRUE(ReadBytes(back, WritePa3File(f))) << back.Error().Describe();
    const CPa3Element& read = *back.pieces[1]->elements.back();
    EXPECT_EQ(read.words.size(), c.words) << c.type;
    EXPECT_EQ(read.count, c.count) << c.type;
    // The points still come back, so the reader stayed in step after the added element.
    EXPECT_EQ(back.pieces[1]->points.size(), 3u);
  }
}

// Counts and lengths beyond the bytes left are refused where they stand, before room
// is made; a negative block length too. Nothing read is kept.
TEST(Pa3File, DamagedFieldsAreRefused) {
  CPa3File sample;
  FillPa3Sample(sample);
  const std::vector<uint8_t> bytes = WritePa3File(sample);
  const size_t end = bytes.size();
  struct Case {
    size_t at;
    int width;
    int32_t value;
    const char* field;
  };
  // The offsets depend on what FillPa3Sample writes. The last two are counted from the end: a
  // 2-byte count and two 4-byte rule words lie between end - 20 and end - 10, where the text count
  // stands.
  for (Case c : {Case{26, 4, 9999999, "piece count"}, Case{41, 4, 5000000, "element count"},
                 Case{49, 2, -1, "element attribute bytes"}, Case{16, 2, 30000, "file attribute bytes"},
                 Case{16, 2, -7, "file attribute bytes"}, Case{end - 20, 2, 0x7FFF, "rule word count"},
                 Case{end - 10, 2, 0x7FFF, "rule text count"}}) {
    std::vector<uint8_t> bad = bytes;
    if (c.width == 4) {
      PutI32(bad, c.at, c.value);
    } else {
      PutI16(bad, c.at, static_cast<int16_t>(c.value));
    }
    CPa3File f;
    EXPECT_FALSE(ReadBytes(f, bad)) << c.field;
    // The error names the start of the bad count, not the place where the data ran out.
    EXPECT_EQ(f.Error().offset, c.at) << f.Error().Describe();
    EXPECT_STREQ(f.Error().field, c.field);
    EXPECT_TRUE(f.pieces.empty());
    EXPECT_TRUE(f.pointRecords.empty());
    EXPECT_TRUE(f.ruleWords.empty());
  }
  // Every cut: refused at or before the cut, with a field, nothing kept.
  for (size_t cut = 0; cut < end; ++cut) {
    // A cut at 0 is included: ReadBody calls even no bytes at all truncated.
    CPa3File f;
    ASSERT_FALSE(ReadBytes(f, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(cut))));
    EXPECT_LE(f.Error().offset, cut);
    EXPECT_EQ(f.Error().kind, ReadErrorKind::kTruncated) << cut;
    EXPECT_STRNE(f.Error().field, "");
    EXPECT_TRUE(f.pieces.empty() && f.pointRecords.empty() && f.ruleTexts.empty());
  }
}

TEST(Pa3File, LongTextsAndCountsTakeTheirEscapes) {
  CPa3File f;
  FillPa3Sample(f);
  // 300 is too long for a one-byte length and 70000 for a 16-bit one, so each text needs a wider
  // length field. The empty text checks that reading goes on correctly after them.
  f.ruleTexts = {std::string(300, 'x'), std::string(70000, 'y'), ""};
  f.ruleWords.assign(70000, 3);
  CPa3File back;
  ASSERT_TRUE(ReadBytes(back, WritePa3File(f))) << back.Error().Describe();
  ASSERT_EQ(back.ruleTexts.size(), 3u);
  EXPECT_EQ(back.ruleTexts[0].size(), 300u);
  EXPECT_EQ(back.ruleTexts[1].size(), 70000u);
  EXPECT_EQ(back.ruleWords.size(), 70000u);
}

TEST(Pa3File, PointsAndCoords) {
  CPa3Point p;
  p.SetFlags(4);
  // Flags add up, 4 | 1 = 5, but setting 0 clears them all.
  p.SetFlags(1);
  EXPECT_EQ(p.flags, 5);
  p.SetFlags(0);
  EXPECT_EQ(p.flags, 0);
  CPa3Coord a, b;
  b.x = 3;
  b.y = 4;
  EXPECT_FLOAT_EQ(a.Distance(b), 5);
}

TEST(Pa3File, BoxesStoreAndLoadThroughThePlatformArchive) {
  std::vector<BYTE> bytes;
  CBoundBox empty;  // (10000, 10000, -10000, -10000)
  CArchive out(CArchive::store, &bytes);
  empty.Serialize(out);
  ASSERT_EQ(bytes.size(), 16u);
  CArchive in(CArchive::load, &bytes);
  // Starting from other values shows that the load really fills the box.
  CBoundBox back(1, 2, 3, 4);
  back.Serialize(in);
  EXPECT_FALSE(in.HasError());
  // The comparison takes 16 bytes from xmin on, so the four fields must stay next to each other,
  // with xmin first.
  EXPECT_EQ(std::memcmp(&back.xmin, &empty.xmin, 16), 0);
  EXPECT_TRUE(back.IsEmpty());
  // The same 16 bytes read as a PA3 file's box.
  std::vector<uint8_t> raw(bytes.begin(), bytes.end());
  CByteReader reader(raw);
  CPa3Archive ar(reader);
  CBoundBox viaReader(1, 2, 3, 4);
  viaReader.Serialize(ar);
  EXPECT_TRUE(reader.Ok());
  EXPECT_EQ(std::memcmp(&viaReader.xmin, &empty.xmin, 16), 0);
}
