/*
 * Checks the table of attached points in memory and as a stream record: how ids are handed out,
 * how each point holds one position per piece, and how points and positions are taken out and put
 * back. The stream tests write a table to bytes, compare them with a record built by hand, and
 * read them into another table. Return codes are checked closely, as they tell a missing point
 * from a missing position.
 */
#include <gtest/gtest.h>

#include "pattern/AttachedPointTable.h"
#include "pattern/tests/RecordStream.h"

namespace {

// Builds the expected record of one point by hand: id, element and position count, then 12 bytes
// for each position. It does not use the table's own writer, so a change of the layout shows up as
// a difference.
std::string PointBytes(int32_t id, int32_t element, std::initializer_list<AttachedPosition> positions) {
  std::string s = I32(id) + I32(element) + I32(static_cast<int32_t>(positions.size()));
  for (const AttachedPosition& p : positions) s += I32(p.pieceId) + F32(p.x) + F32(p.y);
  return s;
}

}  // namespace

// Ids start at 0x7FFFFFFE and fall by one for each point, whatever its piece or element.
TEST(AttachedPointTable, IdsCountDownAndPositionsPerPiece) {
  CAttachedPointTable table;
  const int32_t first = table.Add(1, 500, 2, 3);
  EXPECT_EQ(first, 0x7FFFFFFE);
  const int32_t second = table.Add(2, 501, 4, 5);
  EXPECT_EQ(second, 0x7FFFFFFD);
  EXPECT_EQ(table.GetLowestId(), second);

  float x = 0, y = 0;
  int32_t element = 0;
  EXPECT_EQ(table.GetPosition(1, first, &x, &y, &element), 0);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 3);
  EXPECT_EQ(element, 500);
  // Reset so that the check below proves the element is filled in even when the piece has no
  // position.
  element = 0;
  EXPECT_EQ(table.GetPosition(2, first, &x, &y, &element), 2) << "no position in piece 2";
  EXPECT_EQ(element, 500);
  EXPECT_EQ(table.GetPosition(1, 7, &x, &y, &element), 1);

  EXPECT_EQ(table.SetPosition(1, first, 6, 7), 0);
  // 2 says that the piece had no position and one was made; the next call finds it and answers 0
  // for a plain overwrite. An unknown id gives 1.
  EXPECT_EQ(table.SetPosition(2, first, 8, 9), 2);
  EXPECT_EQ(table.SetPosition(2, first, 8.5f, 9), 0);
  EXPECT_EQ(table.SetPosition(2, 7, 0, 0), 1);
  EXPECT_EQ(table.Find(first)->GetPositionCount(), 2);
  EXPECT_EQ(table.GetPosition(2, first, &x, &y, &element), 0);
  EXPECT_EQ(x, 8.5f);

  EXPECT_TRUE(table.HasElement(501));
  EXPECT_FALSE(table.HasElement(502));
  EXPECT_TRUE(table.Exists(second));
  EXPECT_FALSE(table.Exists(0x7FFFFFFC));
}

TEST(AttachedPointTable, ElementPointsOfOnePiece) {
  CAttachedPointTable table;
  const int32_t a = table.Add(1, 500, 1, 1);
  table.Add(1, 501, 2, 2);
  const int32_t c = table.Add(2, 500, 3, 3);
  const int32_t d = table.Add(1, 500, 4, 4);
  // Point c was added in piece 2, and with this position it counts for piece 1 as well. The result
  // for piece 1 and element 500 is therefore a, c, d in table order, without the point of element
  // 501.
  table.SetPosition(1, c, 5, 5);
  CIntArray ids;
  CPointArray positions;
  // Old contents that the call must replace, not append to; the size of 3 below would be 4
  // otherwise.
  ids.Add(9);
  positions.Add(9, 9);
  EXPECT_EQ(table.GetElementPoints(1, 500, ids, positions), 3);
  ASSERT_EQ(ids.GetSize(), 3);
  ASSERT_EQ(positions.GetSize(), 3);
  EXPECT_EQ(ids.GetAt(0), a);
  EXPECT_EQ(ids.GetAt(1), c);
  EXPECT_EQ(ids.GetAt(2), d);
  EXPECT_EQ(positions[1], (FPoint{5, 5}));
  EXPECT_EQ(table.GetElementPoints(3, 500, ids, positions), 0);
  EXPECT_EQ(ids.GetSize(), 0);
  EXPECT_EQ(positions.GetSize(), 0);
}

TEST(AttachedPointTable, PointsAndPositionsAreTakenOutAndPutBack) {
  CAttachedPointTable table;
  const int32_t a = table.Add(1, 500, 1, 1);
  const int32_t b = table.Add(1, 501, 2, 2);
  // Remove hands over the point itself, so its id and positions survive outside the table and come
  // back with Insert.
  std::unique_ptr<CAttachedPoint> point = table.Remove(a);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(table.Remove(a), nullptr);
  EXPECT_FALSE(table.Exists(a));
  EXPECT_EQ(table.Insert(std::move(point)), 0);
  EXPECT_TRUE(table.Exists(a));
  EXPECT_EQ(table.GetLowestId(), b) << "taking out and putting back leaves the ids alone";

  std::unique_ptr<AttachedPosition> position = table.RemovePosition(1, b);
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(position->x, 2);
  EXPECT_EQ(table.RemovePosition(1, b), nullptr);
  EXPECT_EQ(table.RemovePosition(1, 3), nullptr);
  float x = 0, y = 0;
  int32_t element = 0;
  EXPECT_EQ(table.GetPosition(1, b, &x, &y, &element), 2);
  // Id 3 does not exist, so the position is refused with 1. The next call returns the position
  // taken from b, and its old coordinates are read again.
  EXPECT_EQ(table.AddPosition(3, std::make_unique<AttachedPosition>()), 1);
  EXPECT_EQ(table.AddPosition(b, std::move(position)), 0);
  EXPECT_EQ(table.GetPosition(1, b, &x, &y, &element), 0);
  EXPECT_EQ(y, 2);

  table.Clear();
  EXPECT_EQ(table.GetCount(), 0);
  // An emptied table starts its ids again from the top.
  EXPECT_EQ(table.Add(1, 1, 0, 0), 0x7FFFFFFE);
}

class AttachedPointStream : public ::testing::Test {
 protected:
  int Read(CAttachedPointTable& table, const std::string& bytes) {
    return ReadRecord(m_dir, bytes, [&](CFileStream& f) { return table.Read(f); });
  }
  TempFolder m_dir;
};

TEST_F(AttachedPointStream, RecordAndTheLowestIdRead) {
  CAttachedPointTable table;
  const int32_t a = table.Add(1, 500, 1.5f, 2);
  table.SetPosition(3, a, -1, 0.25f);
  table.Add(2, 501, 4, 5);
  const int32_t pieces[3] = {1, 2, 3};
  // Each piece is listed at its own number (1, 2, 3), so the piece ids in the record equal those
  // in memory.
  table.SetSavePieces(3, pieces);
  const std::string bytes = WriteRecord(m_dir, [&](CFileStream& f) { return table.Write(f); });
  EXPECT_EQ(bytes, I32(2) + PointBytes(0x7FFFFFFE, 500, {{1, 1.5f, 2}, {3, -1, 0.25f}}) +
                       PointBytes(0x7FFFFFFD, 501, {{2, 4, 5}}));

  CAttachedPointTable read;
  read.Add(9, 9, 9, 9);  // replaced by what is read
  ASSERT_EQ(Read(read, bytes), 0);
  EXPECT_EQ(read.GetCount(), 2);
  EXPECT_FALSE(read.HasElement(9));
  // The list of saved pieces is set again on the table that was read, before it is written for the
  // comparison.
  read.SetSavePieces(3, pieces);
  EXPECT_EQ(WriteRecord(m_dir, [&](CFileStream& f) { return read.Write(f); }), bytes);

  // The next id follows the lowest one read, not the count: after 0x7FFFFFF5 and 0x7FFFFFF0 it is
  // 0x7FFFFFEF.
  ASSERT_EQ(Read(read, I32(2) + PointBytes(0x7FFFFFF5, 1, {}) + PointBytes(0x7FFFFFF0, 2, {})), 0);
  EXPECT_EQ(read.Add(1, 3, 0, 0), 0x7FFFFFEF);
  ASSERT_EQ(Read(read, I32(0)), 0);
  EXPECT_EQ(read.Add(1, 3, 0, 0), 0x7FFFFFFE) << "nothing read: the ids start again";

  // A stored smallest id leaves no id below it: nothing is made.
  ASSERT_EQ(Read(read, I32(1) + PointBytes(INT32_MIN, 1, {})), 0);
  EXPECT_EQ(read.Add(1, 3, 0, 0), 0);
  EXPECT_EQ(read.GetCount(), 1);

  CFileStream closed;  // nothing open: every write fails
  EXPECT_EQ(table.Write(closed), 1);
}

TEST_F(AttachedPointStream, PositionsAreStoredUnderTheSavedPiecesPositions) {
  CAttachedPointTable table;
  const int32_t a = table.Add(4, 500, 1, 2);
  table.SetPosition(9, a, 3, 4);  // a piece that is not saved
  table.SetPosition(7, a, 5, 6);
  table.Add(9, 501, 7, 8);
  // A piece is stored as its 1-based place in this list, so 7 becomes 1 and 4 becomes 2. Positions
  // keep their order in memory: piece 4 is written first, as 2.
  const int32_t pieces[2] = {7, 4};
  table.SetSavePieces(2, pieces);
  int unsaved = -1;
  const std::string bytes = WriteRecord(m_dir, [&](CFileStream& f) { return table.Write(f, &unsaved); });
  EXPECT_EQ(bytes, I32(2) + PointBytes(a, 500, {{2, 1, 2}, {1, 5, 6}}) + PointBytes(a - 1, 501, {}));
  // Piece 9 is not in the list, and its position is left out once for each of the two points. The
  // second point is still stored, with no positions.
  EXPECT_EQ(unsaved, 2);
  EXPECT_EQ(table.Find(a)->GetPositionCount(), 3) << "what is not saved stays in memory";
  EXPECT_EQ(table.Find(a - 1)->GetPositionCount(), 1);

  table.Clear();
  table.Add(1, 500, 1, 2);
  EXPECT_EQ(WriteRecord(m_dir, [&](CFileStream& f) { return table.Write(f, &unsaved); }),
            I32(1) + PointBytes(a, 500, {}))
      << "clearing forgets the saved pieces";
  // With no list set, the one position of piece 1 has no place to be stored under and is counted.
  EXPECT_EQ(unsaved, 1);
}

TEST_F(AttachedPointStream, RefusesTruncatedAndCorruptRecords) {
  const std::string good = I32(2) + PointBytes(5, 500, {{1, 1, 2}}) + PointBytes(4, 501, {});
  // A cut between the two points must fail as well, since the count at the front promises two.
  for (size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    CAttachedPointTable read;
    EXPECT_EQ(Read(read, good.substr(0, n)), 1);
  }
  struct Row {
    const char* name;
    std::string bytes;
  };
  // The huge position count needs about 3 GB at 12 bytes each, while 64 bytes follow it.
  const Row rows[] = {
      {"negative count", I32(-1)},
      {"count beyond the bytes", I32(2) + PointBytes(5, 500, {})},
      {"huge count", I32(0x7FFFFFFF) + std::string(64, '\0')},
      {"huge position count", I32(1) + I32(5) + I32(500) + I32(0x10000000) + std::string(64, '\0')},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CAttachedPointTable read;
    EXPECT_EQ(Read(read, r.bytes), 1);
  }
}
