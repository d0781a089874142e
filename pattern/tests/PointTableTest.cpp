/*
 * Checks point lookup by place, number, layer and element in CPointTable, the cell index below it,
 * and the stored form of the table. A point is reachable in several ways at once, so the tests
 * change it through one call and then ask through the others. RemovePoint and RemovePiece hand the
 * object over to the caller, who may put it back, as undo does. The tests add a point and then
 * raise the piece's highest number in a separate step, since new numbers are taken from that
 * value. The stream tests build the expected bytes by hand and compare them with what is written
 * or feed them to Read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "pattern/PointTable.h"
#include "pattern/tests/RecordStream.h"

namespace {

std::vector<int32_t> Values(const CIntArray& list) {
  return std::vector<int32_t>(list.GetData(), list.GetData() + list.GetSize());
}

}  // namespace

TEST(PointCellIndex, FindsPointsAcrossCellBorders) {
  struct Row {
    const char* name;
    float ax, ay;  // entered
    float qx, qy;  // asked
    bool found;
  };
  static const Row rows[] = {
      {"same cell", 5, 5, 5, 5, true},
      {"next cell", 5, 5, 15, 5, false},
      {"on the border, asked from below", 10, 5, 9.997f, 5, true},
      {"on the border, asked from above", 10, 5, 10.003f, 5, true},
      {"below the border, asked from above", 9.996f, 5, 10.003f, 5, true},
      {"above the border, asked from below", 10.005f, 5, 9.995f, 5, true},
      {"beyond the border bands", 9.985f, 5, 10.02f, 5, false},
      {"y border", 5, 19.997f, 5, 20.002f, true},
      {"corner, asked diagonally", 9.997f, 9.997f, 10.002f, 10.002f, true},
      {"corner, asked from the other diagonal", 10.002f, 9.997f, 9.998f, 10.003f, true},
      {"negative border", -10.003f, 5, -9.998f, 5, true},
      {"origin", 0, 0, -0.004f, 0.004f, true},
      {"far away", 1e30f, -1e30f, 1e30f, -1e30f, true},
  };
  // Rows with a diagonal cross a border in x and in y at once, so a neighbour in a single
  // direction would not be enough. In the last row the cell number is far beyond 32 bits, yet
  // adding, asking and removing must still agree on the cell.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CPointCellIndex index;
    index.Add(3, 1, 1);  // another point, elsewhere
    index.Add(7, r.ax, r.ay);
    CIntArray out;
    index.Query(r.qx, r.qy, out);
    EXPECT_EQ(out.Find(7) >= 0, r.found);
    // Removing needs the coordinates used for adding, because they decide which cells are
    // searched. One cell left over would keep the count above 0.
    index.Remove(7, r.ax, r.ay);
    index.Remove(3, 1, 1);
    EXPECT_EQ(index.GetCellCount(), 0) << "every cell the number went into is emptied";
  }
}

TEST(PointCellIndex, QueryListsEachNumberOnceOwnCellFirst) {
  CPointCellIndex index;
  index.Add(1, 10.004f, 5);  // cells 1 and 0 in x
  index.Add(1, 10.004f, 5);
  index.Add(2, 9.998f, 5);   // cells 0 and 1
  index.Add(4, 5, 5);        // cell 0
  CIntArray out;
  // 10.002 lies in cell 1 but close to cell 0, so both are read. Cell 1 gives 1 and 2; cell 0
  // repeats them and adds 4, which therefore comes last. At 10.5 no border is near and cell 1
  // alone answers. The double entry of 1 is listed once.
  EXPECT_EQ(index.Query(10.002f, 5, out), 3);
  EXPECT_EQ(Values(out), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(index.Query(10.5f, 5, out), 2);
  EXPECT_EQ(Values(out), (std::vector<int32_t>{1, 2}));
  // NaN compares false with everything and belongs to no real cell, so the entry must neither
  // disturb the index nor turn up in an ordinary query.
  index.Add(9, std::numeric_limits<float>::quiet_NaN(), 5);  // kept somewhere, harmlessly
  EXPECT_EQ(index.Query(10.5f, 5, out), 2);
}

TEST(PointTable, FindPointSharesWithinTolerance) {
  CPointTable table;
  table.AddPoint(1, 1, 1, 10, 10);
  table.RaiseHighestNumber(1, 1);
  struct Row {
    const char* name;
    float dx, dy;
    int32_t expected;
  };
  static const Row rows[] = {
      {"exact", 0, 0, 1},       {"0.004 both ways", 0.004f, 0.004f, 1},
      {"-0.0049", -0.0049f, 0.0049f, 1}, {"0.006 in x", 0.006f, 0, -1},
      {"0.006 in y", 0, -0.006f, -1},
  };
  // The tolerance applies to x and y separately: 0.0049 off in both is about 0.0069 along the
  // diagonal and still a match, while 0.006 along one axis is not.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(table.FindPoint(1, 10 + r.dx, 10 + r.dy, 0), r.expected);
  }
  EXPECT_EQ(table.FindPoint(2, 10, 10, 0), -1) << "another piece";
}

TEST(PointTable, FindPointFiltersByLayerAndTakesTheFirstListed) {
  CPointTable table;
  table.AddPoint(1, 1, 1, 5, 5);
  table.AddPoint(1, 2, 2, 5, 5);
  table.AddPoint(1, 1, 3, 5.003f, 5);
  table.RaiseHighestNumber(1, 3);
  // Layer 0 accepts any layer. Points 1 and 2 share the spot, and the one earlier in the list
  // wins.
  EXPECT_EQ(table.FindPoint(1, 5, 5, 0), 1);
  EXPECT_EQ(table.FindPoint(1, 5, 5, 2), 2);
  EXPECT_EQ(table.FindPoint(1, 5, 5, 3), -1);
  EXPECT_EQ(table.FindPoint(1, 5.006f, 5, 1), 3) << "point 1 is 0.006 off";
  // Both layer 1 points are within tolerance here, point 1 by 0.002 and point 3 by 0.001. The
  // first listed is taken, not the nearest.
  EXPECT_EQ(table.FindPoint(1, 5.002f, 5, 1), 1);
}

TEST(PointTable, NumbersAreHighestPlusOne) {
  CPointTable table;
  for (int32_t n : {1, 2, 3, 4, 5}) {
    table.AddPoint(1, 0, n, static_cast<float>(n), 0);
    table.RaiseHighestNumber(1, n);
  }
  EXPECT_NE(table.RemovePoint(1, 3), nullptr);
  EXPECT_NE(table.RemovePoint(1, 4), nullptr);
  // GetPointCount gives the highest number used, not how many points exist: three are left here,
  // yet the answer stays 5. The next point becomes 6, so the numbers 3 and 4, which an undo may
  // bring back, are not reused.
  EXPECT_EQ(table.GetPointCount(1), 5);
  table.AddPoint(1, 0, table.GetPointCount(1) + 1, 9, 9);
  table.RaiseHighestNumber(1, 6);
  EXPECT_EQ(table.FindPoint(1, 9, 9, 0), 6);

  table.AddPoint(2, 0, 1, 0, 0);
  table.RaiseHighestNumber(2, 8);
  EXPECT_EQ(table.GetPointCount(0), 8) << "piece 0: over all pieces";
  EXPECT_EQ(table.GetPointCount(3), 0);
  EXPECT_EQ(table.RaiseHighestNumber(3, 4), 1);
  // Piece 0 raises every piece at once: piece 1 goes from 6 to 7, while piece 2 already stands at
  // 8 and keeps it.
  EXPECT_EQ(table.RaiseHighestNumber(0, 7), 0);
  EXPECT_EQ(table.GetPointCount(1), 7);
  EXPECT_EQ(table.GetPointCount(2), 8) << "raising never lowers";
  EXPECT_EQ(table.RaiseHighestNumber(1, 2), 0);
  EXPECT_EQ(table.GetPointCount(1), 7);
}

TEST(PointTable, SetPointCoordsMovesThePointOrFails) {
  CPointTable table;
  table.AddPoint(1, 0, 1, 5, 5);
  table.RaiseHighestNumber(1, 1);
  EXPECT_EQ(table.SetPointCoords(1, 2, 0, 0), 1) << "missing point";
  EXPECT_EQ(table.SetPointCoords(9, 1, 0, 0), 1) << "missing piece";
  // The move from x 5 to x 25 leaves the old cell altogether, so a cell entry that stayed behind
  // or was not made anew shows in the two lookups below.
  EXPECT_EQ(table.SetPointCoords(1, 1, 25, 5), 0);
  float x = 0, y = 0;
  EXPECT_EQ(table.GetPointCoords(1, 1, &x, &y), 0);
  EXPECT_EQ(x, 25);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(table.FindPoint(1, 25, 5, 0), 1);
  EXPECT_EQ(table.FindPoint(1, 5, 5, 0), -1) << "the cell index moved with the point";
  EXPECT_EQ(table.GetPointCoords(1, 2, &x, &y), 1);
}

TEST(PointTable, RemovedPointsGoBackAndCanBeRemovedAgain) {
  CPointTable table;
  for (int32_t n : {1, 2, 3}) {
    table.AddPoint(1, 0, n, static_cast<float>(10 * n), 0);
    table.RaiseHighestNumber(1, n);
  }
  std::unique_ptr<CNumberedPoint> point = table.RemovePoint(1, 1);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(table.RemovePoint(1, 1), nullptr);
  EXPECT_EQ(table.FindPoint(1, 10, 0, 0), -1);
  EXPECT_EQ(table.InsertPoint(2, nullptr), 1) << "no record for the piece";
  // Without an index the point is appended, so the order becomes 2, 3, 1.
  EXPECT_EQ(table.InsertPoint(1, std::move(point)), 0);
  EXPECT_EQ(table.FindPoint(1, 10, 0, 0), 1);
  // Point 1 now stands last, above its number's position.
  point = table.RemovePoint(1, 1);
  // Point 1 is now third, so a search that trusts the number as a position, or looks just at and
  // below it, would miss it.
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->m_number, 1);
  EXPECT_EQ(table.FindPoint(1, 10, 0, 0), -1);
  EXPECT_NE(table.RemovePoint(1, 3), nullptr);
  EXPECT_EQ(table.FindPiece(1)->GetCount(), 1);
}

TEST(PointTable, AttachedElementsAndLayers) {
  CPointTable table;
  table.AddPoint(1, 2, 1, 0, 0);
  table.AddPoint(1, 3, 2, 10, 0);
  table.AddPoint(1, 2, 3, 20, 0);
  table.RaiseHighestNumber(1, 3);
  // The result tells three cases apart: 1 for newly attached, 0 for already attached, -1 for a
  // missing point or piece.
  EXPECT_EQ(table.AttachObject(1, 1, 40), 1);
  EXPECT_EQ(table.AttachObject(1, 1, 40), 0);
  EXPECT_EQ(table.AttachObject(1, 1, 41), 1);
  EXPECT_EQ(table.AttachObject(1, 3, 40), 1);
  EXPECT_EQ(table.AttachObject(1, 4, 40), -1);
  EXPECT_EQ(table.AttachObject(2, 1, 40), -1);

  CIntArray list;
  // The leftover 99 shows that the calls below replace the contents of the list and do not append
  // to it.
  list.Add(99);
  EXPECT_EQ(table.GetObjectPoints(1, 40, list), 0);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(table.GetLayerPoints(1, 2, list), 0);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{1, 3}));
  // A missing piece is no error for GetLayerPoints: it returns 0 with an empty list, whereas
  // GetPointObjects answers -1 for a missing point.
  EXPECT_EQ(table.GetLayerPoints(2, 2, list), 0);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(table.GetPointObjects(1, 1, list), 2);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{40, 41}));
  EXPECT_EQ(table.GetPointObjects(1, 5, list), -1);

  // An element listed twice (as a stored file may hold it) goes at once.
  std::unique_ptr<CNumberedPoint> point = table.RemovePoint(1, 1);
  // AttachObject refuses a second 40, so it is written straight into the point while the caller
  // owns it. The point then holds 40, 41, 40, and detaching 40 leaves one element, which is the
  // value returned.
  point->m_elements.Add(40);
  table.InsertPoint(1, std::move(point));
  EXPECT_EQ(table.DetachObject(1, 1, 40), 1);
  EXPECT_EQ(table.GetPointObjects(1, 1, list), 1);
  EXPECT_EQ(table.DetachObject(1, 9, 40), -1);

  EXPECT_EQ(table.GetPointLayer(1, 2), 3);
  EXPECT_EQ(table.SetPointLayer(1, 2, 5), 0);
  EXPECT_EQ(table.GetPointLayer(1, 2), 5);
  // A lookup by layer has to see the new layer straight away, without the point being added again.
  EXPECT_EQ(table.FindPoint(1, 10, 0, 5), 2);
  EXPECT_EQ(table.SetPointLayer(2, 2, 5), 1);
  EXPECT_EQ(table.GetPointLayer(1, 7), -1);
}

// An element's points are held as the first one and a set of the others: taking
// out the first must hand its place to another and keep every lookup whole.
TEST(PointTable, AnElementKeepsItsPointsWhicheverIsDetachedFirst) {
  CPointTable table;
  for (int n = 1; n <= 4; ++n) table.AddPoint(1, 2, n, 10.0f * static_cast<float>(n), 0);
  table.RaiseHighestNumber(1, 4);
  for (int n : {1, 2, 3, 4}) ASSERT_EQ(table.AttachObject(1, n, 50), 1);
  CIntArray list;
  const auto points = [&] {
    table.GetObjectPoints(1, 50, list);
    return Values(list);
  };
  EXPECT_EQ(points(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(table.DetachObject(1, 1, 50), 0);  // the first one held; none left on the point
  EXPECT_EQ(points(), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(table.DetachObject(1, 3, 50), 0);
  EXPECT_EQ(points(), (std::vector<int32_t>{2, 4}));
  // Attached last but listed first again: the list follows the points' order in the piece, not the
  // order of attaching.
  EXPECT_EQ(table.AttachObject(1, 1, 50), 1);
  EXPECT_EQ(table.AttachObject(1, 1, 50), 0);  // once only
  EXPECT_EQ(points(), (std::vector<int32_t>{1, 2, 4}));
  // This order takes out one of the others first, then the rest, until the element has no points
  // and its list must come back empty.
  for (int n : {2, 4, 1}) EXPECT_EQ(table.DetachObject(1, n, 50), 0);
  EXPECT_EQ(points(), (std::vector<int32_t>{}));
  // A removed point leaves the element's points too, and comes back with it.
  EXPECT_EQ(table.AttachObject(1, 3, 50), 1);
  EXPECT_EQ(table.AttachObject(1, 4, 50), 1);
  std::unique_ptr<CNumberedPoint> point = table.RemovePoint(1, 3);
  EXPECT_EQ(points(), (std::vector<int32_t>{4}));
  table.InsertPoint(1, std::move(point));  // put back at the end
  // Point 3 was appended behind point 4, so the element lists them as 4, 3.
  EXPECT_EQ(points(), (std::vector<int32_t>{4, 3}));
}

TEST(PointTable, PieceRecordsAreTakenOutAndSwapped) {
  CPointTable table;
  table.AddPoint(1, 0, 1, 0, 0);
  table.AddPoint(2, 0, 1, 5, 5);
  table.RaiseHighestNumber(0, 1);

  std::unique_ptr<CPiecePoints> record = table.RemovePiece(2);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(table.RemovePiece(2), nullptr);
  EXPECT_EQ(table.FindPoint(2, 5, 5, 0), -1);

  // Swapping works with an empty slot too: the record goes in and the caller's pointer comes back
  // null. With an existing record, as for piece 1 below, the two change places and the caller owns
  // the old one.
  EXPECT_EQ(table.SwapPiece(2, record), 0);
  EXPECT_EQ(record, nullptr) << "there was no record to hand back";
  EXPECT_EQ(table.FindPoint(2, 5, 5, 0), 1);

  auto fresh = std::make_unique<CPiecePoints>();
  // The record carries its own piece id, so it is set to the piece it will stand for before it
  // goes in.
  fresh->m_pieceId = 1;
  CPiecePoints* freshPtr = fresh.get();
  EXPECT_EQ(table.SwapPiece(1, fresh), 0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(table.FindPoint(1, 0, 0, 0), -1);
  // The table takes over this very object and makes no copy, so pointers to it stay good after the
  // swap.
  EXPECT_EQ(table.FindPiece(1), freshPtr);
  EXPECT_EQ(fresh->GetCount(), 1);
  table.Clear();
  EXPECT_EQ(table.GetPieceCount(), 0);
}

TEST(PointTable, PutBackPointsKeepTheirPlaceInEveryLookup) {
  // Points taken out and put back where they were, over and over at one spot, as
  // undo and redo do: lookups by number, by element and the positions handed out
  // answer as a scan of the points in their order does.
  CPointTable table;
  for (int32_t n = 1; n <= 8; ++n) {
    table.AddPoint(1, 1, n, static_cast<float>(n), 0);
    table.RaiseHighestNumber(1, n);
    // Odd points get element 51 and even ones 50, which gives two interleaved lists whose order
    // can be checked separately.
    table.AttachObject(1, n, 50 + n % 2);
  }
  CPiecePoints& piece = *table.FindPiece(1);
  for (int round = 0; round < 80; ++round) {
    SCOPED_TRACE(round);
    const int32_t number = round % 3 == 0 ? 4 : 5;  // neighbours, so the gap between keys runs out
    int index = -1;
    // RemovePoint reports the 0-based index the point had. Passing the same index to InsertPoint
    // restores the order, and the point counts as missing in between.
    std::unique_ptr<CNumberedPoint> point = table.RemovePoint(1, number, &index);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(table.GetPointLayer(1, number), -1);
    ASSERT_EQ(table.InsertPoint(1, std::move(point), index), 0);
    ASSERT_EQ(piece.GetAt(index)->m_number, number);
  }
  // Moved to the front, then to the end: the order is the array's.
  std::unique_ptr<CNumberedPoint> first = table.RemovePoint(1, 7);
  // Index 0 gives 7, 1, 2, 3, 4, 5, 6, 8; appending point 2 afterwards gives 7, 1, 3, 4, 5, 6, 8,
  // 2. Numbers and positions no longer match, so the loop below tests both lookups for each point.
  table.InsertPoint(1, std::move(first), 0);
  std::unique_ptr<CNumberedPoint> last = table.RemovePoint(1, 2);
  table.InsertPoint(1, std::move(last));
  std::vector<int32_t> order, odd, even;
  for (int i = 0; i < piece.GetCount(); ++i) {
    const CNumberedPoint* point = piece.GetAt(i);
    order.push_back(point->m_number);
    (point->m_number % 2 ? odd : even).push_back(point->m_number);
    // The raw pointer stays good through the round trip, since just the ownership moves out of the
    // table and back.
    EXPECT_EQ(piece.Find(point->m_number), point);
    int index = -1;
    std::unique_ptr<CNumberedPoint> back = table.RemovePoint(1, point->m_number, &index);
    EXPECT_EQ(index, i);
    table.InsertPoint(1, std::move(back), index);
  }
  EXPECT_EQ(order, (std::vector<int32_t>{7, 1, 3, 4, 5, 6, 8, 2}));
  CIntArray list;
  table.GetObjectPoints(1, 51, list);
  EXPECT_EQ(Values(list), odd);
  table.GetObjectPoints(1, 50, list);
  EXPECT_EQ(Values(list), even);
  // Detached and attached again: listed by the point's place, not by when.
  EXPECT_EQ(table.DetachObject(1, 7, 51), 0);
  table.GetObjectPoints(1, 51, list);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{1, 3, 5}));
  EXPECT_EQ(table.AttachObject(1, 7, 51), 1);
  table.GetObjectPoints(1, 51, list);
  EXPECT_EQ(Values(list), odd);
  // A point taken out takes its elements along; put back, it brings them.
  std::unique_ptr<CNumberedPoint> taken = table.RemovePoint(1, 3);
  table.GetObjectPoints(1, 51, list);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{7, 1, 5}));
  taken->m_elements.Add(52);  // changed while out of the table
  // Index 2 puts point 3 behind 7 and 1, its former place. Inserting enters the elements the point
  // holds now, so 52 is found although AttachObject was not called for it.
  table.InsertPoint(1, std::move(taken), 2);
  table.GetObjectPoints(1, 52, list);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{3}));
  table.GetObjectPoints(1, 51, list);
  EXPECT_EQ(Values(list), odd);
}

TEST(PointTable, RepeatedNumbersOfAStoredTableAnswerAsTheirOrderSays) {
  // Two points numbered 2, as a damaged file may hold them: the later one is found,
  // removing takes the one at or below position 2 first.
  CPointTable table;
  table.AddPoint(1, 1, 1, 0, 0);
  table.AddPoint(1, 1, 2, 10, 0);
  table.AddPoint(1, 1, 2, 20, 0);
  table.RaiseHighestNumber(1, 2);
  const CPiecePoints& piece = *table.FindPiece(1);
  // The piece keeps track of repeated numbers, and the flag must clear once one of the pair is
  // gone.
  EXPECT_TRUE(piece.HasRepeatedNumbers());
  EXPECT_EQ(piece.Find(2), piece.GetAt(2));
  int index = -1;
  std::unique_ptr<CNumberedPoint> removed = table.RemovePoint(1, 2, &index);
  ASSERT_NE(removed, nullptr);
  // Number 2 belongs at index 1, and the search starts there, so it takes the point at x 10 before
  // the later one at x 20. Find prefers the later one.
  EXPECT_EQ(index, 1);
  EXPECT_EQ(removed->m_x, 10);
  EXPECT_FALSE(piece.HasRepeatedNumbers());
  EXPECT_EQ(piece.Find(2), piece.GetAt(1));
  EXPECT_EQ(piece.Find(2)->m_x, 20);
  EXPECT_EQ(table.FindPoint(1, 20, 0, 0), 2);
  ASSERT_NE(table.RemovePoint(1, 2), nullptr);
  // With both gone, Find must give null and not a pointer to a point the caller has already
  // destroyed.
  EXPECT_EQ(piece.Find(2), nullptr);
  EXPECT_EQ(table.RemovePoint(1, 2), nullptr);
}

TEST(PointTable, PointsNearABoxComeInTheirOrderEachOnce) {
  CPointTable table;
  // Point 1 near a cell border sits in two cells; point 4 is far away.
  const float at[][2] = {{9.999f, 5}, {3, 3}, {25, 5}, {500, -300}, {15, 15}};
  for (int32_t n = 1; n <= 5; ++n) {
    table.AddPoint(1, 1, n, at[n - 1][0], at[n - 1][1]);
    table.RaiseHighestNumber(1, n);
  }
  std::unique_ptr<CNumberedPoint> moved = table.RemovePoint(1, 2);
  table.InsertPoint(1, std::move(moved), 0);  // order now 2, 1, 3, 4, 5
  const CPiecePoints& piece = *table.FindPiece(1);
  struct Row {
    const char* name;
    float box[4];
    std::vector<int32_t> near;  // at least these, in this order
    std::vector<int32_t> far;   // none of these
  };
  // The answer may hold extra points from the cells touched, so a row names just those that must
  // appear and those that must not. In the second row, points 2 and 5 are in neither list. The
  // fourth box spans about 200,000 by 10,000 cells but holds no point, and the fifth has its
  // minimum above its maximum.
  const Row rows[] = {
      {"one cell", {0, 0, 9, 9}, {2, 1}, {3, 4, 5}},
      {"across the border", {9, 4, 11, 6}, {1}, {3, 4}},
      {"the plane", {-1e30f, -1e30f, 1e30f, 1e30f}, {2, 1, 3, 4, 5}, {}},
      {"wider than the filled cells, far from all", {-1e6f, 1e5f, 1e6f, 2e5f}, {}, {1, 2, 3, 4, 5}},
      {"an empty box", {5, 5, 4, 4}, {}, {1, 2, 3, 4, 5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<CNumberedPoint*> near;
    piece.GetPointsNear(row.box[0], row.box[1], row.box[2], row.box[3], near);
    std::vector<int32_t> numbers;
    for (const CNumberedPoint* point : near) numbers.push_back(point->m_number);
    std::vector<int32_t> wanted;
    // Leaving out the permitted extras while keeping the returned order lets the comparison check
    // presence and order together.
    for (int32_t n : numbers)
      if (std::find(row.near.begin(), row.near.end(), n) != row.near.end()) wanted.push_back(n);
    EXPECT_EQ(wanted, row.near);
    for (int32_t n : row.far) EXPECT_EQ(std::count(numbers.begin(), numbers.end(), n), 0) << n;
    // The points come in piece order, so a point reported from two cells, as point 1 could be,
    // would stand next to itself.
    for (size_t i = 1; i < near.size(); ++i) EXPECT_NE(near[i - 1], near[i]) << "listed twice";
  }
}

class PointTableStream : public ::testing::Test {
 protected:
  // Piece 4: point 1 on layer 2 at (1.5, -2) holding elements 7 and 9.
  static std::string PieceRecord(int32_t storedId) {
    // A record is the piece id and the point count, then per point its number, layer, x, y,
    // element count and elements. The highest number is not stored.
    return I32(storedId) + I32(1) + I32(1) + I32(2) + F32(1.5f) + F32(-2) + I32(2) + I32(7) + I32(9);
  }
  void SetUp() override {
    m_table.AddPoint(4, 2, 1, 1.5f, -2);
    m_table.RaiseHighestNumber(4, 1);
    m_table.AttachObject(4, 1, 7);
    m_table.AttachObject(4, 1, 9);
  }
  int Read(CPointTable& table, const std::string& bytes) {
    return ReadRecord(m_dir, bytes, [&](CFileStream& f) { return table.Read(f); });
  }
  template <class Fn>
  std::string Write(Fn write) {
    return WriteRecord(m_dir, write);
  }
  TempFolder m_dir;
  CPointTable m_table;
};

TEST_F(PointTableStream, WritesTheSavedPiecesAndReadsThemByPosition) {
  const int32_t saved[] = {4, 8};
  m_table.SetSavePieces(2, saved);
  const std::string bytes = Write([&](CFileStream& f) { return m_table.Write(f); });
  // The table starts with the number of pieces to save, and each has a flag ahead of it: 1 with a
  // record, 0 without. Piece 8 does not exist, so its flag stands alone and still keeps its
  // position.
  EXPECT_EQ(bytes, I32(2) + I16(1) + PieceRecord(4) + I16(0));

  CPointTable read;
  ASSERT_EQ(Read(read, bytes), 0);
  EXPECT_EQ(read.FindPiece(4), nullptr);
  ASSERT_NE(read.FindPiece(1), nullptr) << "the first stored piece becomes piece 1";
  EXPECT_EQ(read.GetPieceCount(), 1);
  EXPECT_EQ(read.GetPointCount(1), 1);
  EXPECT_EQ(read.FindPoint(1, 1.5f, -2, 2), 1) << "the cell index is rebuilt";
  CIntArray elements;
  EXPECT_EQ(read.GetPointObjects(1, 1, elements), 2);

  // After reading, the ids are positions, so the save list has to name 1 and 2. The same points
  // are then written under id 1 instead of 4.
  const int32_t renumbered[] = {1, 2};
  read.SetSavePieces(2, renumbered);
  EXPECT_EQ(Write([&](CFileStream& f) { return read.Write(f); }),
            I32(2) + I16(1) + PieceRecord(1) + I16(0));

  // WritePiece writes a table of one piece in the same format, whatever the save list says; a
  // missing piece becomes a single 0 flag.
  EXPECT_EQ(Write([&](CFileStream& f) { return m_table.WritePiece(f, 4); }),
            I32(1) + I16(1) + PieceRecord(4));
  EXPECT_EQ(Write([&](CFileStream& f) { return m_table.WritePiece(f, 5); }),
            I32(1) + I16(0));
  m_table.SetSavePieces(0, nullptr);
  EXPECT_EQ(Write([&](CFileStream& f) { return m_table.Write(f); }), I32(0));
  m_table.SetSavePieces(2, saved);
  CFileStream closed;  // nothing open: every write fails
  EXPECT_EQ(m_table.Write(closed), 1);
}

TEST_F(PointTableStream, HighestNumberComesFromThePointsRead) {
  const std::string bytes = I32(1) + I16(1) + I32(3) + I32(2) +                 //
                            I32(5) + I32(0) + F32(0) + F32(0) + I32(0) +          //
                            I32(2) + I32(0) + F32(10) + F32(0) + I32(0);
  CPointTable read;
  ASSERT_EQ(Read(read, bytes), 0);
  // Number 5 comes first and two points are stored, so neither the count nor the last number read
  // would give the right answer.
  EXPECT_EQ(read.GetPointCount(1), 5);
  EXPECT_EQ(read.FindPoint(1, 10, 0, 0), 2);
  for (int32_t none : {0, -3}) {
    SCOPED_TRACE(none);
    CPointTable empty;
    // A piece count of zero or less is a valid empty table, and the bytes behind it are left
    // alone.
    EXPECT_EQ(Read(empty, I32(none) + "rest"), 0);
    EXPECT_EQ(empty.GetPieceCount(), 0);
  }
}

TEST_F(PointTableStream, RefusesTruncatedAndCorruptRecords) {
  const int32_t saved[] = {4, 8};
  m_table.SetSavePieces(2, saved);
  const std::string good = Write([&](CFileStream& f) { return m_table.Write(f); });
  // Every shorter prefix must fail, from no bytes at all to one that lacks just the end of the
  // last flag.
  for (size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    CPointTable read;
    EXPECT_EQ(Read(read, good.substr(0, n)), 1);
  }
  // Number, layer and coordinates without the element count, so a row can append the count it
  // wants to test.
  const std::string point = I32(1) + I32(0) + F32(0) + F32(0);
  struct Row {
    const char* name;
    std::string bytes;
  };
  // Counts must be checked against the bytes that remain before room is made for them. 0x40000000
  // elements of 4 bytes come to 2 to the power of 32, which is 0 in 32-bit arithmetic, so a check
  // on the product alone could pass.
  const Row rows[] = {
      {"negative point count", I32(1) + I16(1) + I32(1) + I32(-1)},
      {"point count beyond the bytes", I32(1) + I16(1) + I32(1) + I32(2) + point + I32(0)},
      {"huge point count", I32(1) + I16(1) + I32(1) + I32(0x7FFFFFFF) + std::string(64, '\0')},
      {"negative element count", I32(1) + I16(1) + I32(1) + I32(1) + point + I32(-1)},
      {"element count beyond the bytes", I32(1) + I16(1) + I32(1) + I32(1) + point + I32(3) + I32(7)},
      {"huge element count", I32(1) + I16(1) + I32(1) + I32(1) + point + I32(0x40000000) +
                                 std::string(64, '\0')},
      {"piece count beyond the bytes", I32(40) + I16(0) + I16(0)},
      {"piece count over the limit", I32(kMaxStoredPieces + 1) + std::string(2 * 1100, '\0')},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CPointTable read;
    EXPECT_EQ(Read(read, r.bytes), 1);
  }
}
