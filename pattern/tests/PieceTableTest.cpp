/*
 * Checks that CPieceTable keeps its entries, name records, size families and shown list consistent
 * while pieces are added, filtered, removed, copied and swapped. Small helpers turn a table into
 * plain vectors of ids, parents or shown ids, so a test can state the expected order in one line.
 * Positions count from 1, and 0 stands for no parent or no such piece. The shown list is a
 * snapshot taken when the filter is set or the list is rebuilt, so several tests change the
 * entries afterwards and look at what the older list answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Memory.h"
#include "pattern/PieceTable.h"

namespace {
std::vector<int> Ids(const CPieceTable& t) {
  std::vector<int> v;
  for (int p = 1; p <= t.GetPieceCount(); ++p) v.push_back(t.GetPieceIdAt(p));
  return v;
}
std::vector<int> Parents(const CPieceTable& t) {
  std::vector<int> v;
  for (int p = 1; p <= t.GetPieceCount(); ++p) v.push_back(t.GetPieceParent(t.GetPieceIdAt(p)));
  return v;
}
std::vector<int> Shown(const CPieceTable& t) {
  std::vector<int> v;
  for (int p = 1; p <= t.GetShownPieceCount(); ++p) v.push_back(t.GetShownPieceId(p));
  return v;
}
// A failed lookup gives a marker text, so a missing piece can't be mistaken for one with an empty
// name, such as the entry AddPieceEntry makes.
std::string Name(const CPieceTable& t, int id) {
  CString name;
  return t.GetPieceName(id, name) == 0 ? std::string(name.GetString()) : "<absent>";
}
// Every entry's name record is the one at its own position.
void ExpectOwnRecords(const CPieceTable& t) {
  // nameIndex is a 1-based position, so taking out an entry in the middle must also renumber the
  // entries behind it.
  for (int p = 1; p <= t.GetPieceCount(); ++p) EXPECT_EQ(t.GetEntryAt(p)->nameIndex, p);
}
}  // namespace

TEST(PieceTable, AddPieceMakesOneEntryPerSize) {
  CPieceTable t;
  ASSERT_EQ(t.SetSizeRange(5, 3), 0);
  t.AddNameRecord(10, 0, 1);  // last id 10
  EXPECT_EQ(t.GetLastPieceId(), 10);
  // The main piece takes the highest id plus one, 11, but stands third in its block because the
  // base size is 3. The variants take 12 to 15 in order, two before it and two after it.
  ASSERT_EQ(t.AddPiece("Front"), 11);
  EXPECT_EQ(Ids(t), (std::vector<int>{10, 12, 13, 11, 14, 15}));
  EXPECT_EQ(Parents(t), (std::vector<int>{0, 11, 11, 0, 11, 11}));
  EXPECT_EQ(t.GetLastPieceId(), 15);
  for (int id : {11, 12, 15}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Name(t, id), "Front");
    EXPECT_TRUE(t.IsPieceChecked(id));
    EXPECT_EQ(t.GetPieceSizeNumber(id), -1);
  }
  EXPECT_EQ(t.GetPieceSizeNumber(10), 1);
  EXPECT_GE(t.GetEntryCapacity(), 6);
  ExpectOwnRecords(t);

  // A size range that does not hold its base size adds a single piece.
  static const struct { int sizeCount, baseSize; } single[] = {{0, 0}, {3, 4}, {1, 1}, {4, 0}};
  // With 1/1 the main piece is the one size there is. AddPieceEntry then adds a bare entry: next
  // id, empty name, no parent.
  for (const auto& row : single) {
    SCOPED_TRACE(testing::Message() << row.sizeCount << "/" << row.baseSize);
    CPieceTable u;
    u.SetSizeRange(row.sizeCount, row.baseSize);
    EXPECT_EQ(u.AddPiece("Back"), 1);
    EXPECT_EQ(Ids(u), (std::vector<int>{1}));
    EXPECT_EQ(u.AddPieceEntry(), 2);
    EXPECT_EQ(Name(u, 2), "");
    EXPECT_EQ(u.GetPieceParent(2), 0);
  }
}

TEST(PieceTable, SizeRangeIsRefusedOnlyWhenBothAreOut) {
  static const struct {
    int sizeCount, baseSize, result, storedCount, storedBase;
  } rows[] = {{-1, 0, 1, 7, 2}, {-1, 2, 0, -1, 2}, {0, 0, 0, 0, 0}, {5, -3, 0, 5, -3}};
  // -1/0 is refused and the earlier 7/2 stays. -1/2 and 5/-3 are stored unchanged, because one
  // number of the pair is still acceptable.
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.sizeCount << "/" << row.baseSize);
    CPieceTable t;
    t.SetSizeRange(7, 2);
    EXPECT_EQ(t.SetSizeRange(row.sizeCount, row.baseSize), row.result);
    int count = 0, base = 0;
    t.GetSizeRange(&count, &base);
    EXPECT_EQ(count, row.storedCount);
    EXPECT_EQ(base, row.storedBase);
  }
}

TEST(PieceTable, ShownListFollowsTheFilter) {
  CPieceTable t;
  t.SetSizeRange(5, 3);
  const int main = t.AddPiece("Front");  // ids 2, 3, 1, 4, 5
  ASSERT_EQ(main, 1);
  // Filter -1 lists main pieces, 0 the whole table, and an id that piece with its variants: 1
  // gives the family of five, variant 4 just itself, unknown 99 nothing.
  static const struct {
    int filter;
    std::vector<int> shown;
  } rows[] = {{-1, {1}}, {0, {2, 3, 1, 4, 5}}, {1, {2, 3, 1, 4, 5}}, {4, {4}}, {99, {}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.filter);
    t.SetPieceFilter(row.filter);
    EXPECT_EQ(t.GetPieceFilter(), row.filter);
    EXPECT_EQ(Shown(t), row.shown);
  }

  t.SetPieceFilter(0);
  ASSERT_EQ(t.SetPieceChecked(3, 7), 0);  // any nonzero flag stores 1
  EXPECT_TRUE(t.IsPieceChecked(3));
  ASSERT_EQ(t.SetPieceChecked(3, 0), 0);
  EXPECT_EQ(t.SetPieceChecked(42, 1), 1);
  EXPECT_FALSE(t.IsPieceChecked(42));
  // Changing the checked flag leaves the list as it was until this rebuild; piece 3 then drops out
  // although filter 0 would let it pass.
  t.RebuildShownList();
  EXPECT_EQ(Shown(t), (std::vector<int>{2, 1, 4, 5}));

  // The index is a 1-based place in the list 2, 1, 4, 5: piece 4 is third. Piece 3 can be current
  // while unlisted, and then gives -1, not 0.
  t.SetCurrentPiece(4);
  EXPECT_EQ(t.GetCurrentShownIndex(), 3);
  t.SetCurrentPiece(3);
  EXPECT_EQ(t.GetCurrentShownIndex(), -1);

  EXPECT_TRUE(t.IsPieceShown(1));
  ASSERT_EQ(t.SetPieceShown(1, 0), 0);
  EXPECT_FALSE(t.IsPieceShown(1));
  EXPECT_EQ(t.SetPieceShown(3, 1), 1);  // not in the shown list

  // These calls take a place in the shown list, not an id: place 1 is piece 2 and place 2 is piece
  // 1. Places 0 and 5 lie outside the four listed.
  ASSERT_EQ(t.SetShownPieceName(1, "Front 1"), 0);
  ASSERT_EQ(t.SetShownPieceColor(2, 0x00FF00), 0);
  EXPECT_EQ(Name(t, 2), "Front 1");
  int32_t color = -1;
  ASSERT_EQ(t.GetShownPieceColor(2, &color), 0);
  EXPECT_EQ(color, 0x00FF00);
  ASSERT_EQ(t.GetPieceColor(5, &color), 0);
  EXPECT_EQ(color, CPieceNameRecord::kDefaultColor);
  EXPECT_EQ(t.SetShownPieceName(5, "x"), 1);
  EXPECT_EQ(t.GetShownPieceColor(0, &color), 1);
  EXPECT_EQ(t.GetShownPieceId(5), 0);
}

TEST(PieceTable, RemovingKeepsEachPieceWithItsOwnRecord) {
  CPieceTable t;
  for (const char* name : {"A", "B", "C"}) t.AddPiece(name);
  // Distinct colours tell whether a record moved with its entry: once piece 2 is gone, piece 3
  // stands at position 2 and must still answer 300.
  for (int id = 1; id <= 3; ++id) t.SetPieceColor(id, 100 * id);
  t.SetCurrentPiece(1);
  t.RebuildShownList();

  EXPECT_EQ(t.RemovePiece(1), 1);  // the current piece stays
  EXPECT_EQ(t.RemovePiece(9), 1);
  EXPECT_EQ(Ids(t), (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(t.RemovePiece(2), 0);
  EXPECT_EQ(Ids(t), (std::vector<int>{1, 3}));
  EXPECT_EQ(Name(t, 1), "A");
  EXPECT_EQ(Name(t, 3), "C");
  int32_t color = 0;
  t.GetPieceColor(3, &color);
  EXPECT_EQ(color, 300);
  ExpectOwnRecords(t);

  // The shown list built before the removal answers for the removed piece as missing.
  CString name;
  EXPECT_EQ(t.GetShownPieceId(2), 2);
  EXPECT_EQ(t.GetShownPieceName(2, name), 1);

  // With two entries left, a run of two from position 2 would reach position 3. The call then
  // removes nothing, not even the part that exists.
  EXPECT_EQ(t.RemoveEntries(2, 2), 1);  // past the end
  EXPECT_EQ(t.RemoveEntries(0, 1), 1);
  EXPECT_EQ(t.RemoveEntries(1, -1), 1);
  EXPECT_EQ(t.GetPieceCount(), 2);
  // RemoveEntries works by position and, unlike RemovePiece, also takes out the current piece,
  // which is still 1 here.
  ASSERT_EQ(t.RemoveEntries(1, 2), 0);
  EXPECT_EQ(t.GetPieceCount(), 0);
  EXPECT_EQ(t.GetLastPieceId(), 3);  // ids are not handed out twice
}

TEST(PieceTable, MainPiecesAndFamilies) {
  CPieceTable t;
  t.SetSizeRange(3, 1);
  t.AddPiece("Front");  // ids 1, 2, 3
  t.AddPiece("Back");   // ids 4, 5, 6
  EXPECT_EQ(t.GetMainPieceCount(), 2);
  EXPECT_EQ(t.GetMainPieceIndex(4), 2);
  EXPECT_EQ(t.GetMainPieceIndex(5), 0);  // a size variant
  EXPECT_EQ(t.GetMainPieceIndex(9), 0);
  EXPECT_EQ(t.GetMainPieceId(2), 4);
  EXPECT_EQ(t.GetMainPieceId(3), 0);
  // The block starts with 4 bytes, room for one id, yet two are read below: GetMainPieceIds puts
  // another block in the slot.
  HeapBlock<int32_t> ids(static_cast<int32_t*>(AllocMem(4)));  // what the pointer held is freed
  ASSERT_EQ(t.GetMainPieceIds(ids.slot()), 2);
  EXPECT_EQ(ids.get()[0], 1);
  EXPECT_EQ(ids.get()[1], 4);

  EXPECT_EQ(t.GetPieceFamilyCount(4), 3);
  std::vector<int> family;
  // Member 1 is the main piece itself and its variants follow; a fourth member of three gives 0.
  for (int k = 1; k <= 4; ++k) family.push_back(t.GetPieceFamilyMember(4, k));
  EXPECT_EQ(family, (std::vector<int>{4, 5, 6, 0}));
  EXPECT_EQ(t.GetPieceFamilyMember(5, 1), 0);  // a size variant
  EXPECT_EQ(t.GetPieceFamilyMember(4, 0), 0);
}

TEST(PieceTable, TreeGivesParentPositionsAndKeepsOrphans) {
  CPieceTable empty;
  int count = -1, longest = -1;
  HeapBlock<CPieceTable::TreeRecord> held;
  EXPECT_FALSE(empty.GetPieceTree(&count, &longest, held.out()));
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_EQ(count, 0);

  CPieceTable t;
  t.SetSizeRange(3, 2);
  t.AddPiece("Sleeve");       // ids 2, 1, 3: parent 1 at position 2
  t.AddPiece("Collar band");  // ids 5, 4, 6
  ASSERT_TRUE(t.GetPieceTree(&count, &longest, held.out()));
  const CPieceTable::TreeRecord* tree = held.get();
  ASSERT_EQ(count, 6);
  EXPECT_EQ(longest, 11);
  const std::vector<int> parents = {tree[0].parentPosition, tree[1].parentPosition, tree[2].parentPosition,
                                    tree[3].parentPosition, tree[4].parentPosition, tree[5].parentPosition};
  // Parents are 1-based positions, not ids: pieces 5 and 6 belong to piece 4, which stands at
  // position 5.
  EXPECT_EQ(parents, (std::vector<int>{2, 0, 2, 5, 0, 5}));
  EXPECT_EQ(tree[3].pieceId, 5);
  EXPECT_EQ(tree[3].sizeNumber, -1);

  // The sleeve's main piece goes: its size variants are saved as main pieces
  // rather than dropped, and the parents after them keep pointing right.
  t.SetCurrentPiece(4);
  ASSERT_EQ(t.RemovePiece(1), 0);
  ASSERT_TRUE(t.GetPieceTree(&count, &longest, held.out()));
  tree = held.get();
  ASSERT_EQ(count, 5);
  std::vector<int> ids, positions;
  for (int i = 0; i < count; ++i) {
    ids.push_back(tree[i].pieceId);
    positions.push_back(tree[i].parentPosition);
  }
  EXPECT_EQ(ids, (std::vector<int>{2, 3, 5, 4, 6}));
  // Piece 4 has moved from position 5 to 4 and its variants must follow.
  EXPECT_EQ(positions, (std::vector<int>{0, 0, 4, 0, 4}));
}

TEST(PieceTable, CopyAndSwapLeaveFilterAndShownList) {
  CPieceTable a;
  a.SetSizeRange(2, 1);
  a.AddPiece("A");
  a.SetCurrentPiece(2);
  CPieceTable b;
  b.AddPiece("B1");
  b.AddPiece("B2");
  b.SetPieceFilter(-1);

  a.CopyTo(b);
  EXPECT_EQ(Ids(b), (std::vector<int>{1, 2}));
  EXPECT_EQ(Name(b, 2), "A");
  EXPECT_EQ(b.GetCurrentPiece(), 2);
  EXPECT_EQ(b.GetLastPieceId(), 2);
  EXPECT_EQ(b.GetPieceFilter(), -1);
  // Piece 2 is a variant after the copy, so a rebuild under filter -1 would leave it out.
  EXPECT_EQ(Shown(b), (std::vector<int>{1, 2}));  // built before the copy
  b.SetPieceName(1, "changed");
  EXPECT_EQ(Name(a, 1), "A");

  CPieceTable c;
  c.AddPiece("C");
  c.SetPieceFilter(0);
  a.SwapContents(c);
  EXPECT_EQ(Ids(a), (std::vector<int>{1}));
  EXPECT_EQ(Name(a, 1), "C");
  EXPECT_EQ(a.GetCurrentPiece(), -1);
  EXPECT_EQ(Ids(c), (std::vector<int>{1, 2}));
  EXPECT_EQ(c.GetCurrentPiece(), 2);
  EXPECT_EQ(Shown(c), (std::vector<int>{1}));

  c.Clear();
  EXPECT_EQ(c.GetPieceCount(), 0);
  // Clear starts the ids over, whereas removing entries keeps the highest id.
  EXPECT_EQ(c.GetLastPieceId(), 0);
  EXPECT_EQ(c.GetCurrentPiece(), -1);
  EXPECT_EQ(c.GetShownPieceCount(), 0);
}
