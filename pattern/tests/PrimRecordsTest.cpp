// The primitive data records: field access, the old link record, picture headers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pattern/ImageHeader.h"
#include "pattern/PrimRecords.h"

namespace {

// The setters take named offsets while the checks use literal byte positions, so a constant that
// moves away from the record layout fails here even if getter and setter still agree with each
// other.
TEST(PrimRecords, FieldsAreLittleEndianAtAnyOffset) {
  uint8_t rec[PieceRec::kSize] = {};
  // Byte 479 is an odd offset: the piece block is byte-packed.
  RecSetF32(rec, PieceRec::kGrainOffset, -1.5f);
  RecSetI16(rec, PieceRec::kOption, -2);
  RecSetI32(rec, PieceRec::kValue534, 0x01020304);
  const uint8_t floatBytes[4] = {0x00, 0x00, 0xC0, 0xBF};  // -1.5f
  // As a 32-bit word -1.5f is 0xBFC00000, so the low byte 0x00 comes first and 0xBF lands at 482;
  // byte 483 stays free before the option at 484.
  EXPECT_EQ(0, std::memcmp(rec + 479, floatBytes, 4));
  EXPECT_EQ(rec[484], 0xFE);
  EXPECT_EQ(rec[485], 0xFF);
  EXPECT_EQ(rec[534], 0x04);
  EXPECT_EQ(rec[537], 0x01);
  EXPECT_EQ(RecF32(rec, 479), -1.5f);
  EXPECT_EQ(RecI16(rec, 484), -2);
  EXPECT_EQ(RecI32(rec, 534), 0x01020304);
  EXPECT_EQ(rec[483], 0);  // neighbours untouched
  EXPECT_EQ(rec[486], 0);
}

// The third argument is the field's size, which bounds the scan. From offset 3 there is no zero
// byte, so a size of 5 gives 5 and a size of 3 gives 3, although more characters follow in the
// record.
TEST(PrimRecords, TextLengthStopsAtTheTerminatorOrTheField) {
  uint8_t rec[8] = {'a', 'b', 0, 'c', 'd', 'e', 'f', 'g'};
  EXPECT_EQ(RecTextLen(rec, 0, 8), 2u);
  EXPECT_EQ(RecTextLen(rec, 3, 5), 5u);
  EXPECT_EQ(RecTextLen(rec, 3, 3), 3u);
}

TEST(PrimRecords, OldAttachLinkKeepsItsFieldsAndGetsTheNewOnes) {
  uint8_t old[LinkRec::kOldSize38];
  // The filler differs at each position, so a byte copied from the wrong offset cannot pass the
  // comparison.
  for (size_t i = 0; i < sizeof old; ++i) old[i] = uint8_t(0x80 + i);
  RecSetI16(old, LinkRec::kStartKind, 4);
  RecSetI16(old, LinkRec::kEndKind, 13);
  RecSetF32(old, 36, 3.25f);
  RecSetI32(old, 44, 0x00ABCDEF);
  struct Row {
    const char* name;
    bool curve;
    float startFactor, endFactor;
  };
  static const Row rows[] = {{"line, arc or polyline", false, 1.0f, 1.0f}, {"curve", true, 1.0f, 0.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    uint8_t rec[LinkRec::kSize38];
    // The target starts as 0x55 so that a byte the conversion leaves unwritten shows, above all 34
    // and 35, which must become zero rather than keep the old 0xA2 and 0xA3.
    std::memset(rec, 0x55, sizeof rec);
    // The single old amount at 36 is doubled into 36 and 44, and the id moves from 44 to 52. With
    // end kinds 4 and 13 a curve gets the factors 1 and 0, because only kind 4 earns it a 1; other
    // shapes get 1 at both ends.
    ConvertOldLink38(old, rec, row.curve);
    EXPECT_EQ(0, std::memcmp(rec, old, 34));
    EXPECT_EQ(rec[34], 0);
    EXPECT_EQ(rec[35], 0);
    EXPECT_EQ(RecF32(rec, 36), 3.25f);
    EXPECT_EQ(RecF32(rec, 40), row.startFactor);
    EXPECT_EQ(RecF32(rec, 44), 3.25f);
    EXPECT_EQ(RecF32(rec, 48), row.endFactor);
    EXPECT_EQ(RecI32(rec, 52), 0x00ABCDEF);
  }
}

// Values are passed as ints so that zeros and bytes above 127 can stand in the middle; the
// string's own size, not a terminator, marks the end.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += char(v);
  return s;
}

TEST(PrimRecords, PictureSizeComesFromTheFileHeader) {
  struct Row {
    const char* name;
    std::string bytes;
    bool known;
    int32_t width, height;
  };
  const std::string bmpHead = Bytes({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0});
  // A frame stores height before width, both high byte first: 0x012C is 300 high and 0x0258 is 600
  // wide.
  const std::string jpegFrame = Bytes({0xFF, 0xC0, 0, 11, 8, 0x01, 0x2C, 0x02, 0x58, 3, 0, 0, 0, 0, 0});
  // The BMP and GIF numbers are low byte first, so 0x40, 1 is 320 and 0x10, 0x01 is 272. The
  // top-down bitmap stores its height as -16 and must report 16.
  const Row rows[] = {
      {"bmp info header", bmpHead + Bytes({40, 0, 0, 0, 0x40, 1, 0, 0, 200, 0, 0, 0}), true, 320, 200},
      {"bmp top-down rows", bmpHead + Bytes({40, 0, 0, 0, 16, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF}), true, 16,
       16},
      {"bmp core header", bmpHead + Bytes({12, 0, 0, 0, 33, 0, 44, 0, 1, 0, 24, 0}), true, 33, 44},
      {"bmp cut short", bmpHead + Bytes({40, 0, 0, 0, 16, 0}), false, 0, 0},
      {"bmp unknown header size", bmpHead + Bytes({20, 0, 0, 0, 16, 0, 0, 0, 16, 0, 0, 0}), false, 0, 0},
      {"gif 87a", Bytes({'G', 'I', 'F', '8', '7', 'a', 0x10, 0x01, 0x20, 0x00}), true, 272, 32},
      {"gif 89a", Bytes({'G', 'I', 'F', '8', '9', 'a', 5, 0, 7, 0, 0xF7}), true, 5, 7},
      {"gif zero height", Bytes({'G', 'I', 'F', '8', '9', 'a', 5, 0, 0, 0}), false, 0, 0},
      {"gif cut short", Bytes({'G', 'I', 'F', '8', '9', 'a', 5, 0}), false, 0, 0},
      {"jpeg frame after app segment", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F'}) + jpegFrame, true, 600,
       300},
      {"jpeg with fill bytes", Bytes({0xFF, 0xD8, 0xFF, 0xFF}) + jpegFrame, true, 600, 300},
      {"jpeg progressive frame", Bytes({0xFF, 0xD8, 0xFF, 0xC2, 0, 11, 8, 0, 10, 0, 20, 3, 0, 0, 0, 0, 0}),
       true, 20, 10},
      {"jpeg huffman table is no frame", Bytes({0xFF, 0xD8, 0xFF, 0xC4, 0, 4, 1, 2, 0xFF, 0xD9}), false, 0,
       0},
      {"jpeg segment length beyond the data", Bytes({0xFF, 0xD8, 0xFF, 0xE1, 0x7F, 0xFF, 1, 2, 3}), false, 0,
       0},
      {"jpeg segment length below 2", Bytes({0xFF, 0xD8, 0xFF, 0xE1, 0, 1, 0xFF, 0xC0, 0, 11}), false, 0, 0},
      {"jpeg frame cut short", Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0}), false, 0, 0},
      {"png is not read", Bytes({0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}), false, 0, 0},
      {"empty", "", false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both start at -1, a size no row expects, to prove that a refused header leaves the caller's
    // variables alone.
    int32_t w = -1, h = -1;
    const auto* data = reinterpret_cast<const uint8_t*>(row.bytes.data());
    EXPECT_EQ(GetImagePixelSize(data, row.bytes.size(), &w, &h), row.known);
    if (row.known) {
      EXPECT_EQ(w, row.width);
      EXPECT_EQ(h, row.height);
    } else {
      EXPECT_EQ(w, -1);  // untouched
    }
  }
}

}  // namespace
