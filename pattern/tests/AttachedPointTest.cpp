/*
 * Checks one attached point by itself: adding, finding and handing over its per-piece positions,
 * then its stream record, both whole and damaged. The point owns its positions, so taking one out
 * moves it to the caller until it is added again.
 */
#include <gtest/gtest.h>

#include <string>

#include "pattern/AttachedPoint.h"
#include "pattern/tests/RecordStream.h"

namespace {
std::unique_ptr<AttachedPosition> At(int32_t piece, float x, float y) {
  auto p = std::make_unique<AttachedPosition>();
  *p = {piece, x, y};
  return p;
}
}  // namespace

TEST(AttachedPoint, PositionsArePerPieceAndHandedOver) {
  CAttachedPoint point(0x7FFFFFFE, 0x00300005);
  point.AddPosition(At(1, 1.5f, 2.0f));
  point.AddPosition(At(4, -3.0f, 0.25f));
  // A null position is ignored, so the count stays at 2.
  point.AddPosition(nullptr);
  EXPECT_EQ(point.GetPositionCount(), 2);
  EXPECT_EQ(point.FindPosition(4), 1);
  EXPECT_EQ(point.FindPosition(2), -1);
  EXPECT_EQ(point.GetPositionAt(2), nullptr);

  std::unique_ptr<AttachedPosition> taken = point.TakePositionAt(0);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->pieceId, 1);
  EXPECT_EQ(point.GetPositionCount(), 1);
  // The later positions move down after a removal: piece 4 is now at index 0, and index 1 is
  // outside.
  EXPECT_EQ(point.GetPositionAt(0)->pieceId, 4);
  EXPECT_EQ(point.TakePositionAt(1), nullptr);
  point.AddPosition(std::move(taken));  // put back, as an undo does
  // A position put back goes to the end, not to its former index 0.
  EXPECT_EQ(point.FindPosition(1), 1);
}

TEST(AttachedPoint, RecordRoundTripsAndRefusesDamage) {
  CAttachedPoint point(-2, 77);
  point.AddPosition(At(3, 1.5f, -2.0f));
  point.AddPosition(At(9, 0.0f, 4.25f));
  TempFolder dir;
  const std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return point.Write(f); });
  EXPECT_EQ(bytes,
            I32(-2) + I32(77) + I32(2) + I32(3) + F32(1.5f) + F32(-2.0f) + I32(9) + F32(0.0f) + F32(4.25f));

  CAttachedPoint back;
  long left = -1;
  ASSERT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return back.Read(f); }, &left), 0);
  // No bytes may be left, as other records follow directly in a larger stream.
  EXPECT_EQ(left, 0);
  EXPECT_EQ(back.id, -2);
  EXPECT_EQ(back.element, 77);
  EXPECT_EQ(back.GetPositionAt(1)->y, 4.25f);
  EXPECT_EQ(WriteRecord(dir, [&](CFileStream& f) { return back.Write(f); }), bytes);
  CFileStream closed;  // nothing open: every write fails
  EXPECT_EQ(point.Write(closed), 1);

  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    CAttachedPoint partial;
    EXPECT_EQ(ReadRecord(dir, bytes.substr(0, cut), [&](CFileStream& f) { return partial.Read(f); }), 1);
    EXPECT_EQ(partial.GetPositionCount(), 0);  // the count promises more than the file holds
  }

  static const struct {
    const char* name;
    int32_t count;
    size_t body;
  } damaged[] = {
      {"negative count", -1, 12},
      {"count larger than the file", 3, 24},
      {"count beyond the limit", kMaxAttachedPositions + 1, 12 * (kMaxAttachedPositions + 1)},
  };
  // The second row promises 3 positions, 36 bytes, but holds 24. The third row has all the bytes
  // its count asks for, so the limit alone can refuse it.
  for (const auto& row : damaged) {
    SCOPED_TRACE(row.name);
    CAttachedPoint partial;
    EXPECT_EQ(ReadRecord(dir, I32(1) + I32(2) + I32(row.count) + std::string(row.body, '\0'),
                         [&](CFileStream& f) { return partial.Read(f); }),
              1);
    EXPECT_EQ(partial.GetPositionCount(), 0);
  }
}
