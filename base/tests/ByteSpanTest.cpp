#include "base/ByteSpan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

TEST(ByteSpan, WriterAndReaderAgreeLittleEndian) {
  CByteWriter w;
  w.WriteU8(0xAB);
  w.WriteI16(-2);
  w.WriteU32(0x01020304);
  w.WriteF32(1.5f);
  w.WriteF64(-0.25);
  w.WriteBytes("xyz", 3);
  // Little-endian on disk whatever the host: the 32-bit value's low byte first.
  const std::vector<uint8_t> expectHead = {0xAB, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01};
  ASSERT_GE(w.Size(), expectHead.size());
  EXPECT_EQ(std::vector<uint8_t>(w.Bytes().begin(), w.Bytes().begin() + 7), expectHead);

  CByteReader r(w.Bytes());
  uint8_t u8 = 0;
  int16_t i16 = 0;
  uint32_t u32 = 0;
  float f = 0;
  double d = 0;
  char text[3] = {};
  EXPECT_TRUE(r.ReadU8(u8) && r.ReadI16(i16) && r.ReadU32(u32) && r.ReadF32(f) && r.ReadF64(d) &&
              r.ReadBytes(text, 3));
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(u32, 0x01020304u);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -0.25);
  EXPECT_EQ(std::memcmp(text, "xyz", 3), 0);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_TRUE(r.Ok());
}

TEST(ByteSpan, ShortReadIsTruncatedAndNamesFieldAndOffset) {
  const uint8_t bytes[] = {1, 0, 2, 0, 0};
  CByteReader r(bytes, sizeof bytes);
  CReadContext ctx(r, "layer piece");
  int16_t a = 0;
  int32_t count = 7;
  ASSERT_TRUE(r.ReadI16(a, "marker"));
  EXPECT_FALSE(r.ReadI32(count, "element count"));
  EXPECT_EQ(count, 0) << "a failed read leaves the value zeroed";
  EXPECT_EQ(r.Offset(), 2u) << "a failed read does not move";
  const CReadError& e = r.Error();
  EXPECT_EQ(e.kind, ReadErrorKind::kTruncated);
  EXPECT_STREQ(e.field, "element count");
  EXPECT_STREQ(e.context, "layer piece");
  EXPECT_EQ(e.offset, 2u);
  EXPECT_EQ(e.needed, 4u);
  EXPECT_EQ(e.available, 3u);
  EXPECT_EQ(e.Describe(), "layer piece: element count at offset 0x2: need 4 bytes, 3 left (truncated)");
}

// The first failure is the one reported: a later read that would fit, or a later
// failure of another kind, must not overwrite it.
TEST(ByteSpan, FirstErrorSticks) {
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
  CByteReader r(bytes, sizeof bytes);
  uint8_t b = 0;
  EXPECT_FALSE(r.Damaged("marker", 42, 9));
  EXPECT_FALSE(r.ReadU8(b, "flag"));
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(r.NewerVersion("version", 300, 280));
  EXPECT_FALSE(r.Seek(4));
  EXPECT_EQ(r.Error().kind, ReadErrorKind::kDamaged);
  EXPECT_STREQ(r.Error().field, "marker");
  EXPECT_EQ(r.Error().line, 42);
  EXPECT_EQ(r.Offset(), 0u);
}

TEST(ByteSpan, CountsAreCheckedBeforeUse) {
  struct Row {
    const char* name;
    int64_t count, limit;
    uint64_t each;
    size_t size;
    ReadErrorKind kind;
  };
  const Row rows[] = {
      {"fits exactly", 4, 10, 2, 8, ReadErrorKind::kNone},
      {"zero of anything", 0, 10, 1000, 0, ReadErrorKind::kNone},
      {"negative", -1, 10, 2, 8, ReadErrorKind::kOutOfRange},
      {"above the limit", 11, 10, 0, 100, ReadErrorKind::kOutOfRange},
      {"one item short", 5, 10, 2, 9, ReadErrorKind::kTruncated},
      {"product overflows", std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max(),
       1u << 20, 16, ReadErrorKind::kTruncated},
  };
  std::vector<uint8_t> buf(100);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CByteReader r(buf.data(), row.size);
    const bool ok = r.CheckCount(row.count, row.limit, row.each, "count");
    EXPECT_EQ(ok, row.kind == ReadErrorKind::kNone);
    EXPECT_EQ(r.Error().kind, row.kind);
    EXPECT_EQ(r.Offset(), 0u);
  }
}

TEST(ByteSpan, KindsDescribeThemselvesApart) {
  const uint8_t bytes[4] = {};
  CByteReader newer(bytes, 4), damaged(bytes, 4), range(bytes, 4);
  newer.NewerVersion("shape version", 300, 280);
  damaged.Damaged("presence word", 0, 5);
  range.OutOfRange("point count", 70000, 4096);
  EXPECT_NE(newer.Error().Describe().find("made by a newer version"), std::string::npos);
  EXPECT_NE(newer.Error().Describe().find("300"), std::string::npos);
  EXPECT_NE(damaged.Error().Describe().find("(damaged)"), std::string::npos);
  EXPECT_NE(range.Error().Describe().find("70000"), std::string::npos);
  EXPECT_EQ(CReadError{}.Describe(), "no error");
}

TEST(ByteSpan, TakeAndSkipStayInsideTheSpan) {
  const uint8_t bytes[] = {9, 8, 7};
  CByteReader r(bytes, 3);
  EXPECT_EQ(r.Take(2, "head"), bytes);
  EXPECT_EQ(r.Take(2, "tail"), nullptr);
  EXPECT_EQ(r.Error().kind, ReadErrorKind::kTruncated);
  CByteReader s(bytes, 3);
  EXPECT_TRUE(s.Skip(3));
  EXPECT_FALSE(s.Skip(1));
  CByteReader empty;
  uint8_t v = 1;
  EXPECT_TRUE(empty.ReadBytes(nullptr, 0));
  EXPECT_FALSE(empty.ReadU8(v));
}

TEST(ByteSpan, PatchOverwritesOnlyInside) {
  CByteWriter w;
  w.WriteU32(0);
  w.WriteU8(1);
  w.PatchU32(0, 0xA1B2C3D4);
  w.PatchU32(2, 0xFFFFFFFF);  // would run past the end: ignored
  EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{0xD4, 0xC3, 0xB2, 0xA1, 1}));
}

}  // namespace
