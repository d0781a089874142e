/*
 * Tests a table of special elements: how it hands out numbers, what an added element holds, and
 * how a table survives being written and read. Numbers descend from 0xFFFFE to 0xF0000, and Add
 * returns 0 when it adds nothing. The stream tests write a table, compare or damage its bytes and
 * read them into another table, where 0 means success and 1 failure.
 */
#include <gtest/gtest.h>

#include "pattern/PrimRecords.h"
#include "pattern/ShapeGeom.h"
#include "pattern/SpecialElements.h"
#include "testkit/InstanceSamples.h"
#include "pattern/tests/RecordStream.h"

namespace {

const float kLine[] = {0, 0, 10, 0, 10, 5};

// A special element numbered `number`, appended as the journal would put it back.
std::unique_ptr<CPieceElement> Numbered(int32_t number) {
  CSpecialElementTable scratch;
  scratch.Add(0, kLine, 2);
  std::unique_ptr<CPieceElement> element = scratch.RemoveAt(0);
  element->m_elementNumber = number;
  return element;
}

}  // namespace

TEST(SpecialElementTable, NumbersCountDownAndStayAboveTheElements) {
  CSpecialElementTable table;
  EXPECT_EQ(table.Add(1, kLine, 3), 0xFFFFE);
  EXPECT_EQ(table.Add(1, kLine, 2), 0xFFFFD);
  ASSERT_NE(table.Remove(0xFFFFE), nullptr);
  // With 0xFFFFE removed, the lowest number in use is 0xFFFFD, so the next is 0xFFFFC; the freed
  // number is not handed out again.
  EXPECT_EQ(table.Add(1, kLine, 2), 0xFFFFC) << "below the lowest in use";
  EXPECT_EQ(table.Remove(0xFFFFE), nullptr);

  // Appending 0xF0001 moves the lowest number there at once, leaving a single step down. After
  // that Add fails although 0xFFFFE is free.
  table.Append(Numbered(0xF0001));
  EXPECT_EQ(table.Add(1, kLine, 2), 0xF0000) << "the last number there is";
  const int count = table.GetCount();
  EXPECT_EQ(table.Add(1, kLine, 2), 0) << "numbers used up";
  EXPECT_EQ(table.GetCount(), count);
  EXPECT_EQ(table.Add(1, kLine, 21), 0) << "more points than the chain has slots";
  EXPECT_EQ(table.GetCount(), count);

  CSpecialElementTable fresh;
  EXPECT_EQ(fresh.Add(1, nullptr, 2), 0);
  EXPECT_EQ(fresh.GetCount(), 0);
}

TEST(SpecialElementTable, ChainOverThePointsWithItsTwoWords) {
  CSpecialElementTable table;
  const int32_t number = table.Add(7, kLine, 3);
  const CPieceElement* element = table.Find(number);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GetType(), kGeomMarkChain);
  EXPECT_EQ(element->m_layerNumber, 0);
  float points[2 * CutRec::kMaxPoints] = {};
  // Three points went in, yet GetPoints gives two, so points[2] and points[3] are the last chain
  // point (10,5), not the middle one.
  ASSERT_EQ(element->GetPoints(points), 2) << "the chain's ends";
  EXPECT_EQ(points[2], 10);
  EXPECT_EQ(points[3], 5);
  const auto* block = static_cast<const uint8_t*>(element->GetGeomDataPtr());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(RecI16(block, CutRec::kChainCount), 3);
  EXPECT_EQ(RecI16(block, CutRec::kMarkStyle), 7);
  size_t nonzero = 0;
  // The two 16-bit words lie in the first four bytes; everything after them must start as zero.
  for (size_t i = 4; i < CutRec::kSize; ++i) nonzero += block[i] != 0;
  EXPECT_EQ(nonzero, 0u);
  EXPECT_FALSE(element->GetBox().IsEmpty());

  EXPECT_EQ(table.GetAt(0), element);
  EXPECT_EQ(table.GetAt(1), nullptr);
  EXPECT_EQ(table.RemoveAt(1), nullptr);
  EXPECT_EQ(table.RemoveAt(0).get(), element);
  // The extra column shows that Clear empties the value table too; columns starts at -1, so the 0
  // must come from GetSize.
  table.GetValueTable().AppendColumn(0, nullptr);
  table.Add(7, kLine, 3);
  table.Clear();
  EXPECT_EQ(table.GetCount(), 0);
  int rows = 0, columns = -1;
  table.GetValueTable().GetSize(&rows, &columns);
  EXPECT_EQ(columns, 0);
}

class SpecialElementStream : public ::testing::Test {
 protected:
  int Read(CSpecialElementTable& table, const std::string& bytes) {
    return ReadRecord(m_dir, bytes, [&](CFileStream& f) { return table.Read(f); });
  }
  template <class T>
  std::string Bytes(const T& record) {
    return WriteRecord(m_dir, [&](CFileStream& f) { return record.Write(f); });
  }
  TempFolder m_dir;
};

TEST_F(SpecialElementStream, NumbersThenInstanceRecordsThenValues) {
  CSpecialElementTable table;
  table.Add(1, kLine, 3);
  table.Add(2, kLine, 2);
  table.GetValueTable().AppendColumn(0, nullptr);
  table.GetValueTable().AppendRow(0, nullptr);
  table.GetValueTable().SetCell(1, 1, 4.5f);
  const std::string bytes = Bytes(table);
  EXPECT_EQ(bytes, I32(2) + I32(0xFFFFE) + Bytes(*table.GetAt(0)) + I32(0xFFFFD) +
                       Bytes(*table.GetAt(1)) + Bytes(table.GetValueTable()));

  CSpecialElementTable read;
  ASSERT_EQ(Read(read, bytes), 0);
  ASSERT_EQ(read.GetCount(), 2);
  const CPieceElement* second = read.Find(0xFFFFD);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(RecI16(static_cast<const uint8_t*>(second->GetGeomDataPtr()), CutRec::kMarkStyle), 2);
  EXPECT_EQ(read.GetValueTable().GetCell(1, 1), 4.5f);
  // Numbering goes on below the lowest number read, 0xFFFFD. The added element is removed again,
  // so the table is back to two elements before it is rewritten.
  EXPECT_EQ(read.Add(0, kLine, 2), 0xFFFFC);
  read.Remove(0xFFFFC);
  const std::string again = Bytes(read);
  CSpecialElementTable third;
  ASSERT_EQ(Read(third, again), 0);
  EXPECT_EQ(Bytes(third), again);

  const CLabeledTable empty;
  EXPECT_EQ(WriteRecord(m_dir, [&](CFileStream& f) { return table.WriteEmpty(f); }),
            I32(0) + Bytes(empty));
  // A shape record of a kind this reader cannot use leaves its element out.
  CSpecialElementTable unusable;
  // The read succeeds with no element kept, so the count in a stream can exceed the count in the
  // table.
  ASSERT_EQ(Read(unusable, I32(1) + I32(0xFFFFE) + I32(0) + I32(0) + I32(0) + I16(5) + Bytes(empty)), 0);
  EXPECT_EQ(unusable.GetCount(), 0);
  CFileStream closed;  // nothing open: every write fails
  EXPECT_EQ(table.Write(closed), 1);
}

TEST_F(SpecialElementStream, RefusesTruncatedAndCorruptRecords) {
  CSpecialElementTable table;
  table.Add(1, kLine, 3);
  const std::string good = Bytes(table);
  // Cuts the stream at every length from zero to one byte short; even a missing tail of the value
  // table must fail the read.
  for (size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    CSpecialElementTable read;
    EXPECT_EQ(Read(read, good.substr(0, n)), 1);
  }
  const CLabeledTable empty;
  struct Row {
    const char* name;
    std::string bytes;
  };
  // In the second row substr(4) drops the real count, 1, so the stream claims three elements with
  // the bytes of one.
  const Row rows[] = {
      {"negative count", I32(-1) + Bytes(empty)},
      {"count beyond the bytes", I32(3) + good.substr(4)},
      {"huge count", I32(0x7FFFFFFF) + std::string(256, '\0')},
      {"count over the limit", I32(kMaxSpecialElements + 1) +
                                   std::string(static_cast<size_t>(kMaxSpecialElements + 1) * 16, '\0')},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CSpecialElementTable read;
    EXPECT_EQ(Read(read, r.bytes), 1);
  }
}
