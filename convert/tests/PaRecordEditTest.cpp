/*
 * Checks deleting and adding records on a CPaFileStore opened over a small PA pair. A test builds
 * its pair in memory, and Open saves it to a temporary folder and opens it from there. The edits
 * and the checks after them then go through the store, which holds the counters, the entries and
 * the data. Record numbers start at 1; a refused record shows as number 0, while AddRecord itself
 * still returns 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "convert/PaFileStore.h"
#include "convert/tests/PaTestWriter.h"
#include "testkit/TempProgramFolder.h"

namespace {
class PaEdit : public ::testing::Test {
 protected:
  void Open(const CPaTestPair& pair) {
    ASSERT_TRUE(SavePaPair(pair, m_dir / "e"));
    ASSERT_EQ(m_store->OpenPair(1, "", (m_dir / "e.pa1").c_str()), 0) << m_store->Error().Describe();
    m_store->SetBufferState(2);
  }
  // Copies the values to the front of a full-size zeroed buffer, so a short list reads as followed
  // by zeros. n starts at -1, so a returned 0 was written by AddRecord and is not left over.
  int Add(int type, std::vector<float> values) {
    std::vector<uint8_t> data(kPaDataBufferBytes), companion(64);
    std::memcpy(data.data(), values.data(), values.size() * 4);
    uint8_t entry[64] = {};
    PaPutI16(entry + kPaEntryColour, 5);
    int n = -1;
    EXPECT_EQ(m_store->AddRecord(type, entry, data, companion, &n), 0);
    return n;
  }
  int16_t Type(int n) {
    uint8_t entry[64];
    int16_t b, o, l;
    m_store->AccessIndexEntry(1, entry, &n, &b, &o, &l);
    return PaGetI16(entry);
  }
  TempProgramFolder m_dir{TempProgramFolder::kEmpty};
  std::unique_ptr<CPaFileStore> m_store = std::make_unique<CPaFileStore>();
};

CPaTestPair Lines(int count) {
  CPaTestPair pair;
  for (int i = 0; i < count; ++i) pair.records.push_back(PaLine(0, static_cast<float>(i), 5, 5));
  return pair;
}
}  // namespace

TEST_F(PaEdit, DeleteMarksTheRecordAndKeepsTheCount) {
  Open(Lines(10));
  EXPECT_EQ(m_store->DeleteRecord(3), 0);
  EXPECT_EQ(m_store->GetRecordCount(), 10);
  EXPECT_EQ(Type(3), -2);
  EXPECT_EQ(m_store->GetLiveCount(), 9);
  EXPECT_EQ(m_store->GetDeletedCount(), 1);
  EXPECT_EQ(m_store->DeleteRecord(3), 0);  // already deleted: nothing changes
  EXPECT_EQ(m_store->GetDeletedCount(), 1);
  // The numbers just outside 1 to 10, and a negative one, are refused with 1 and leave the
  // counters alone.
  for (int bad : {0, -1, 11}) EXPECT_EQ(m_store->DeleteRecord(bad), 1) << bad;
  EXPECT_EQ(m_store->GetLiveCount(), 9);
}

TEST_F(PaEdit, AddAppendsOrRefusesDegenerateRecords) {
  Open(Lines(10));
  EXPECT_EQ(Add(37, {1, 1, 1, 2, 0}), 11);
  EXPECT_EQ(m_store->GetRecordCount(), 11);
  EXPECT_EQ(m_store->GetLiveCount(), 11);
  EXPECT_EQ(Type(11), 37);
  // The ends lie about 0.00007 apart. The refusal uses up no number, so the point after it gets
  // 12.
  EXPECT_EQ(Add(2, {3, 3, 3.00005f, 3.00005f}), 0);  // a line too short to keep
  EXPECT_EQ(Add(1, {3, 3}), 12);                     // a point there is kept
  EXPECT_EQ(Add(9, {0, 0, 5, 5}), 0);                // no data length for it
  EXPECT_EQ(m_store->GetRecordCount(), 12);

  // The new records read back with their boxes.
  uint8_t entry[64];
  std::vector<uint8_t> data(kPaDataBufferBytes), companion(kPaCompanionBufferBytes);
  ASSERT_EQ(m_store->ReadRecord(11, entry, data, companion), 0);
  EXPECT_EQ(PaGetF32(entry + kPaEntryBox + 12), 2);
  EXPECT_EQ(PaGetI16(entry + kPaEntryColour), 5);
  EXPECT_EQ(PaGetF32(data.data() + 12), 2);

  // A write that fails (data short of the attributes) stores nothing and moves nothing.
  const int16_t fill = m_store->DataFill();
  std::vector<uint8_t> shortData(8), comp(8);
  int n = -1;
  EXPECT_EQ(m_store->AddRecord(36, entry, shortData, comp, &n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(m_store->DataFill(), fill);
  EXPECT_EQ(m_store->GetRecordCount(), 12);
}

// Record 2 is an entry of type 0 with a data run of its own. With one record deleted and 40 bytes
// there, the new record takes number 2 and the deleted count drops to 0. With no record deleted,
// or only 24 bytes, it is appended as 4.
TEST_F(PaEdit, EmptyEntryIsReusedOnlyWhileRecordsAreDeleted) {
  struct Case {
    int16_t deleted;
    int16_t emptyLength;
    int expect;
  };
  for (Case c : {Case{1, 40, 2}, Case{0, 40, 4}, Case{1, 24, 4}}) {
    CPaTestPair pair = Lines(3);
    CPaTestRecord empty;
    empty.bytes.assign(static_cast<size_t>(c.emptyLength), 0);
    pair.records[1] = empty;
    pair.deleted = c.deleted;
    // Marks record 3 as deleted, so that the head's count of 1 agrees with the entries.
    if (c.deleted > 0) PaSetEntry(pair.records[2], kPaEntryType, -2);
    // The previous case's store is destroyed here, before Open writes over the same two files.
    m_store = std::make_unique<CPaFileStore>();
    Open(pair);
    EXPECT_EQ(Add(37, {1, 1, 1, 2, 0}), c.expect) << c.deleted << " " << c.emptyLength;
    EXPECT_EQ(m_store->GetDeletedCount(), c.expect == 2 ? 0 : c.deleted);
    EXPECT_EQ(m_store->GetRecordCount(), c.expect == 2 ? 3 : 4);
    EXPECT_EQ(Type(c.expect), 37);
  }
}
