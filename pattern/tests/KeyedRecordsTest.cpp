/*
 * Checks the exact byte layout of two keyed record types and how they treat damaged input.
 * WriteRecord returns the bytes a Write lambda put out; ReadRecord feeds bytes to a Read lambda
 * and passes on its result, 0 when accepted and 1 when refused. The expected bytes are spelled out
 * field by field, so a layout change made to reader and writer alike still fails here.
 */
#include <gtest/gtest.h>

#include <string>

#include "pattern/KeyedRecords.h"
#include "pattern/tests/RecordStream.h"

namespace {

// The four key bytes all differ and some values are negative, so a swapped byte order, a swapped
// field or a lost sign shows in the bytes.
CKeyedDataRecord Sample() {
  CKeyedDataRecord r;
  r.m_key = 0x01020304;
  r.m_value = -7;
  r.m_values[0] = 300;
  r.m_values[1] = -1;
  r.m_words[0] = 11;
  r.m_words[1] = -12;
  for (int i = 0; i < CKeyedDataRecord::kDataBytes; ++i) r.m_data[i] = static_cast<uint8_t>(i * 7);
  return r;
}

}  // namespace

TEST(KeyedDataRecord, BothFormsHoldTheirFieldsInOrder) {
  TempFolder dir;
  const CKeyedDataRecord r = Sample();
  const std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return r.Write(f); });
  ASSERT_EQ(bytes.size(), size_t(CKeyedDataRecord::kRecordBytes));
  const std::string data(reinterpret_cast<const char*>(r.m_data), CKeyedDataRecord::kDataBytes);
  // Ahead of the data stand 4 + 2 + 2 + 2 + 4 + 4 = 18 bytes; the older form, without the two
  // 32-bit values, has 10.
  EXPECT_EQ(bytes, I32(r.m_key) + I16(-7) + I16(300) + I16(-1) + I32(11) + I32(-12) + data);

  CKeyedDataRecord back;
  long left = -1;
  ASSERT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return back.Read(f); }, &left), 0);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(WriteRecord(dir, [&](CFileStream& f) { return back.Write(f); }), bytes);

  // The older form has no 32-bit values: they read as 0 and 0, the rest is the same.
  const std::string old = I32(r.m_key) + I16(-7) + I16(300) + I16(-1) + data;
  ASSERT_EQ(old.size(), size_t(CKeyedDataRecord::kOldRecordBytes));
  CKeyedDataRecord older;
  ASSERT_EQ(ReadRecord(dir, old, [&](CFileStream& f) { return older.ReadOld(f); }, &left), 0);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(older.m_words[0], 0);
  EXPECT_EQ(older.m_words[1], 0);
  EXPECT_EQ(older.m_values[0], 300);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(older.m_data), CKeyedDataRecord::kDataBytes), data);

  EXPECT_EQ(CKeyedDataRecord().m_words[0], -1);  // new records carry -1 and -1
  EXPECT_EQ(CKeyedDataRecord().m_words[1], -1);
}

TEST(KeyedDataRecord, EveryCutShortStreamIsRefused) {
  TempFolder dir;
  const CKeyedDataRecord r = Sample();
  const std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return r.Write(f); });
  // Cuts at 3, 9 and 17 split the key, the second 16-bit entry of m_values and the last 32-bit
  // value; the final cut lacks one data byte.
  for (size_t cut : {size_t(0), size_t(3), size_t(9), size_t(17), bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    CKeyedDataRecord partial;
    EXPECT_EQ(ReadRecord(dir, bytes.substr(0, cut), [&](CFileStream& f) { return partial.Read(f); }), 1);
    // The longest cut is still 7 bytes longer than an old record, so ReadOld would find all it
    // needs there.
    if (cut < size_t(CKeyedDataRecord::kOldRecordBytes)) {
      EXPECT_EQ(ReadRecord(dir, bytes.substr(0, cut), [&](CFileStream& f) { return partial.ReadOld(f); }), 1);
    }
  }
  CFileStream closed;  // nothing open: the write fails
  EXPECT_EQ(r.Write(closed), 1);
}

TEST(ListGroupRecord, ListsRoundTripAndBadCountsAreRefused) {
  TempFolder dir;
  CListGroupRecord g;
  g.m_key = 42;
  g.m_lists[0] = {1, 2, 3};
  g.m_lists[2] = {-5};
  g.m_flags[0] = 9;  // not streamed
  const std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return g.Write(f); });
  EXPECT_EQ(bytes, I32(42) + I32(3) + I32(1) + I32(2) + I32(3) + I32(0) + I32(1) + I32(-5) + I32(0));

  CListGroupRecord back;
  ASSERT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return back.Read(f); }), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(back.m_lists[i], g.m_lists[i]) << i;
  EXPECT_EQ(back.m_flags[0], -1);

  const struct {
    const char* what;
    std::string bytes;
  } bad[] = {
      {"negative count", I32(1) + I32(-1)},
      {"count beyond the stream", I32(1) + I32(1000) + I32(5)},
      {"cut inside a list", bytes.substr(0, 10)},
      {"huge count", I32(1) + I32(0x7FFFFFFF)},
  };
  // A count has to be held against the bytes left before room is made for it: 0x7FFFFFFF entries
  // of 4 bytes would also overflow a 32-bit size.
  for (const auto& row : bad) {
    SCOPED_TRACE(row.what);
    CListGroupRecord r;
    EXPECT_EQ(ReadRecord(dir, row.bytes, [&](CFileStream& f) { return r.Read(f); }), 1);
  }
}
