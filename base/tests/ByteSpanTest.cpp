/*
 * Exercises the byte writer and the bounds-checked reader as a pair: values written one after the
 * other must read back in the same order, and a request the span cannot meet must fail with a
 * report good enough to show. The reader carries an offset and one error. A refused request
 * returns false and leaves the offset where it was, and the first error then makes later reads
 * fail too. For that reason the tests take a fresh reader for each failure they provoke.
 */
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
  // Asserted first, since begin() + 7 below would otherwise run past a short buffer. The seven
  // bytes are 1 + 2 + 4, and -2 is 0xFFFE, stored as FE FF.
  ASSERT_GE(w.Size(), expectHead.size());
  EXPECT_EQ(std::vector<uint8_t>(w.Bytes().begin(), w.Bytes().begin() + 7), expectHead);

  CByteReader r(w.Bytes());
  uint8_t u8 = 0;
  int16_t i16 = 0;
  uint32_t u32 = 0;
  float f = 0;
  double d = 0;
  char text[3] = {};
  // The bytes carry no type marks, so the reads must repeat the order and widths of the writes.
  EXPECT_TRUE(r.ReadU8(u8) && r.ReadI16(i16) && r.ReadU32(u32) && r.ReadF32(f) && r.ReadF64(d) &&
              r.ReadBytes(text, 3));
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(u32, 0x01020304u);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -0.25);
  EXPECT_EQ(std::memcmp(text, "xyz", 3), 0);
  // Nothing is padded: 1 + 2 + 4 + 4 + 8 + 3 = 22 bytes are written and all of them consumed.
  EXPECT_TRUE(r.AtEnd());
  EXPECT_TRUE(r.Ok());
}

TEST(ByteSpan, ShortReadIsTruncatedAndNamesFieldAndOffset) {
  const uint8_t bytes[] = {1, 0, 2, 0, 0};
  CByteReader r(bytes, sizeof bytes);
  // Supplies the name that turns up as the error's context and in front of its description.
  CReadContext ctx(r, "layer piece");
  int16_t a = 0;
  int32_t count = 7;
  ASSERT_TRUE(r.ReadI16(a, "marker"));
  // The marker took two of the five bytes, so three are left for a value of four.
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
  // Reporting damage returns false itself, so a caller can report and give up in one statement.
  // The 42 is the source line kept in the error.
  EXPECT_FALSE(r.Damaged("marker", 42, 9));
  // All eight bytes are still unread, so only the earlier error can make this fail.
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
  // The count is held to 0..limit first, then count * each to the bytes left: 5 * 2 = 10 does not
  // fit in 9. "above the limit" uses items of 0 bytes, so the limit alone must refuse it. In the
  // overflow row the count equals the limit, so the size check alone must refuse a product too
  // large for 64 bits.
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
    // The buffer holds 100 bytes, but the reader is told only the row's size.
    CByteReader r(buf.data(), row.size);
    const bool ok = r.CheckCount(row.count, row.limit, row.each, "count");
    EXPECT_EQ(ok, row.kind == ReadErrorKind::kNone);
    EXPECT_EQ(r.Error().kind, row.kind);
    // The check consumes nothing, whether it passes or fails.
    EXPECT_EQ(r.Offset(), 0u);
  }
}

TEST(ByteSpan, KindsDescribeThemselvesApart) {
  const uint8_t bytes[4] = {};
  // One reader for each kind, since a reader reports only its first error.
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

// A value found bad after it was read is reported where that field starts, so
// the offset names the bytes of the bad value, not those after it.
TEST(ByteSpan, ValuesFoundBadAreReportedAtTheirField) {
  // Bytes 4 to 7 are 0x2C, 1, 0, 0, which is 44 + 256 = 300 with the low byte first. Two more
  // bytes follow it, fewer than the 300 that the last row asks for.
  const uint8_t bytes[10] = {1, 0, 0, 0, 0x2C, 1, 0, 0, 7, 0};
  struct Row {
    const char* name;
    // A lambda without captures converts to a plain function pointer, so the actions can sit in a
    // static table.
    bool (*fail)(CByteReader&);
    ReadErrorKind kind;
  };
  static const Row rows[] = {
      {"newer version", [](CByteReader& r) { return r.NewerVersion("version", 300, 280); }, ReadErrorKind::kNewerVersion},
      {"damaged", [](CByteReader& r) { return r.Damaged("version", __LINE__, 300); }, ReadErrorKind::kDamaged},
      {"out of range", [](CByteReader& r) { return r.OutOfRange("version", 300, 280); }, ReadErrorKind::kOutOfRange},
      {"count over the limit", [](CByteReader& r) { return r.CheckCount(300, 280, 1, "version"); },
       ReadErrorKind::kOutOfRange},
      {"count over what remains", [](CByteReader& r) { return r.CheckCount(300, 1000, 1, "version"); },
       ReadErrorKind::kTruncated},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CByteReader r(bytes, sizeof bytes);
    int32_t first = 0, version = 0;
    ASSERT_TRUE(r.ReadI32(first, "first"));
    ASSERT_TRUE(r.ReadI32(version, "version"));
    ASSERT_EQ(version, 300);
    EXPECT_FALSE(row.fail(r));
    EXPECT_EQ(r.Error().kind, row.kind);
    // The reader already stands at 8 here, so it has to remember where the last field began.
    EXPECT_EQ(r.Error().offset, 4u);
    EXPECT_STREQ(r.Error().field, "version");
  }
  // A short read is reported where the missing field would start.
  CByteReader r(bytes, sizeof bytes);
  int32_t v = 0;
  ASSERT_TRUE(r.ReadI32(v) && r.ReadI32(v));
  EXPECT_FALSE(r.ReadI32(v, "third"));
  EXPECT_EQ(r.Error().offset, 8u);
}

TEST(ByteSpan, TakeAndSkipStayInsideTheSpan) {
  const uint8_t bytes[] = {9, 8, 7};
  CByteReader r(bytes, 3);
  // Take gives a pointer into the caller's bytes, not a copy, so it is usable only while they
  // live. One byte is left after it, too few for the next Take.
  EXPECT_EQ(r.Take(2, "head"), bytes);
  EXPECT_EQ(r.Take(2, "tail"), nullptr);
  EXPECT_EQ(r.Error().kind, ReadErrorKind::kTruncated);
  CByteReader s(bytes, 3);
  // Moving exactly to the end is allowed; one byte further is not.
  EXPECT_TRUE(s.Skip(3));
  EXPECT_FALSE(s.Skip(1));
  CByteReader empty;
  uint8_t v = 1;
  // Asking for zero bytes succeeds even with no span and no destination, as nothing is copied.
  EXPECT_TRUE(empty.ReadBytes(nullptr, 0));
  EXPECT_FALSE(empty.ReadU8(v));
}

TEST(ByteSpan, PatchOverwritesOnlyInside) {
  CByteWriter w;
  w.WriteU32(0);
  w.WriteU8(1);
  w.PatchU32(0, 0xA1B2C3D4);
  // Offset 2 plus 4 bytes ends at 6, and only 5 are held; the patch is dropped whole rather than
  // written in part.
  w.PatchU32(2, 0xFFFFFFFF);  // would run past the end: ignored
  EXPECT_EQ(std::vector<uint8_t>(w.Bytes().begin(), w.Bytes().end()), (std::vector<uint8_t>{0xD4, 0xC3, 0xB2, 0xA1, 1}));
}

// Bytes written across many growths, reserved room and a moved writer keep every
// byte in place; runs of floats read back as written, and a run cut short is
// refused as truncated without touching the output.
TEST(ByteSpan, WriterGrowsAndFloatRunsRoundTrip) {
  CByteWriter w;
  // The multiplier is odd, so the products, taken modulo 2^32, are all different and a misplaced
  // value shows.
  for (uint32_t i = 0; i < 5000; ++i) w.WriteU32(i * 2654435761u);
  w.Reserve(100);  // smaller than held: nothing changes
  std::vector<float> run(1000);
  // Element 0 is exactly 0.1f, which the byte check further down relies on.
  for (size_t i = 0; i < run.size(); ++i) run[i] = static_cast<float>(i) * -0.75f + 0.1f;
  w.WriteF32s(run.data(), run.size());
  w.WriteF32s(nullptr, 0);
  w.Reserve(w.Size() + 1000000);
  w.WriteU16(0xBEEF);
  CByteWriter moved(std::move(w));
  // The move must leave the source empty; a reader of w would otherwise see a size without the
  // bytes.
  EXPECT_EQ(w.Size(), 0u);
  ASSERT_EQ(moved.Size(), 5000u * 4 + run.size() * 4 + 2);

  CByteReader r(moved.Bytes());
  for (uint32_t i = 0; i < 5000; ++i) {
    uint32_t v = 0;
    ASSERT_TRUE(r.ReadU32(v));
    ASSERT_EQ(v, i * 2654435761u);
  }
  // The floats' bytes are little-endian whatever the host.
  // 0.1f is 0x3DCCCCCD.
  EXPECT_EQ(moved.Data()[r.Offset()], 0xCD);
  EXPECT_EQ(moved.Data()[r.Offset() + 3], 0x3D);
  std::vector<float> back(run.size(), 7);
  ASSERT_TRUE(r.ReadF32s(back.data(), back.size(), "run"));
  EXPECT_EQ(back, run);
  std::vector<float> cut(2, 7);
  // Only the two bytes of 0xBEEF remain, and two floats need eight. The sevens survive, whereas a
  // failed read of a single value zeroes it.
  EXPECT_FALSE(r.ReadF32s(cut.data(), cut.size(), "cut run"));
  EXPECT_EQ(cut, (std::vector<float>{7, 7}));
  EXPECT_EQ(r.Error().kind, ReadErrorKind::kTruncated);
  EXPECT_STREQ(r.Error().field, "cut run");
  EXPECT_EQ(r.Error().needed, 8u);
  EXPECT_EQ(r.Error().available, 2u);
}

}  // namespace
