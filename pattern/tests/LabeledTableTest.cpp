/*
 * Exercises a table of float cells with optional row and column labels, addressed from 1, through
 * its growth, its edits and its stream record. The helpers read labels and whole columns back as
 * plain strings and vectors, and Fill gives each cell a value that tells its row and column, so a
 * misplaced cell names where it came from. The record tests rely on one rule above all: a table
 * that was read writes the same bytes again, which ties together the capacities, the label widths
 * and the column-by-column cell order. Damaged records must be refused and leave an empty table
 * that can still be used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "base/Memory.h"
#include "pattern/LabeledTable.h"
#include "pattern/tests/RecordStream.h"

namespace {
// The label of a row (or column), "<none>" when refused.
std::string Label(const CLabeledTable& t, bool row, int index) {
  // The table hands out a newly made copy that this holder takes over. The string is built up to
  // the first zero byte, so a label without its terminator would show up as extra text.
  HeapBlock<char> block;
  int size = 0;
  const int r = row ? t.GetRowLabel(index, &size, block.out()) : t.GetColumnLabel(index, &size, block.out());
  if (r != 0) return "<none>";
  return std::string(block.get());
}
std::string RowLabel(const CLabeledTable& t, int row) { return Label(t, true, row); }
std::string ColumnLabel(const CLabeledTable& t, int column) { return Label(t, false, column); }
std::vector<float> Column(const CLabeledTable& t, int column) {
  int rows = 0;
  // Either count may be left out by passing null, as here for the columns.
  t.GetSize(&rows, nullptr);
  std::vector<float> v;
  for (int r = 1; r <= rows; ++r) v.push_back(t.GetCell(r, column));
  return v;
}
// Rows labelled "r1".."rN", cell (r, c) = 10 r + c.
void Fill(CLabeledTable& t, int rows, int columns) {
  // Columns come before rows, so each SetCell below already finds its cell inside the counts. Cell
  // (3, 2) becomes 32; with zero columns the table has labelled rows and no cells.
  for (int c = 1; c <= columns; ++c) t.AppendColumn(0, nullptr);
  for (int r = 1; r <= rows; ++r) {
    const std::string label = "r" + std::to_string(r);
    t.AppendRow(static_cast<int>(label.size()), label.c_str());
    for (int c = 1; c <= columns; ++c) t.SetCell(r, c, static_cast<float>(10 * r + c));
  }
}
}  // namespace

// The capacity is (floor(sqrt(n)) + 1) squared: for n = 8 the root is 2, giving 9, and for n = 9
// it is 3, giving 16. It is always above n, so a full square moves on to the next one: 65536 = 256
// * 256 gives 257 * 257 = 66049.
TEST(LabeledTable, CapacityIsTheSmallestSquareAboveTheCount) {
  static const struct {
    int32_t n;
    int64_t capacity;
  } rows[] = {{0, 1},  {1, 4},   {3, 4},   {4, 9},         {8, 9},
              {9, 16}, {15, 16}, {16, 25}, {65535, 65536}, {65536, 66049}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.n);
    EXPECT_EQ(CLabeledTable::CapacityFor(row.n), row.capacity);
  }

  // Appending rows grows the capacity at rows 1, 4 and 9, and never loses a cell.
  CLabeledTable t;
  t.AppendColumn(0, nullptr);
  std::vector<int> capacities;
  for (int r = 1; r <= 9; ++r) {
    ASSERT_EQ(t.AppendRow(0, nullptr), 0);
    t.SetCell(r, 1, static_cast<float>(r));
    capacities.push_back(t.GetRowCapacity());
  }
  // The capacity follows the count after the append: the fourth row makes the count 4, whose
  // capacity is 9, though four rows would have fitted in the old 4.
  EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 9, 9, 9, 9, 9, 16}));
  EXPECT_EQ(Column(t, 1), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(t.GetColumnCapacity(), 4);

  t.Clear();  // the only way down
  EXPECT_EQ(t.GetRowCapacity(), 0);
  EXPECT_EQ(t.Resize(-1, 0, 0, 0), 1);
}

TEST(LabeledTable, CellsOutsideTheCountsAreRefused) {
  CLabeledTable t;
  Fill(t, 2, 2);
  // Zero, one past the count and negative numbers are tried. Row 3 lies within the row capacity of
  // 4, so the check has to go by the count and not by the room there is.
  static const struct { int row, column; } outside[] = {{0, 1}, {1, 0}, {3, 1}, {1, 3}, {-1, -1}};
  for (const auto& at : outside) {
    SCOPED_TRACE(testing::Message() << at.row << "," << at.column);
    EXPECT_EQ(t.SetCell(at.row, at.column, 99.0f), 1);
    EXPECT_EQ(t.GetCell(at.row, at.column), 0.0f);
  }
  EXPECT_EQ(Column(t, 1), (std::vector<float>{11, 21}));
  EXPECT_EQ(Column(t, 2), (std::vector<float>{12, 22}));
}

TEST(LabeledTable, InsertAndDeleteMoveCellsAndLabels) {
  CLabeledTable t;
  Fill(t, 3, 2);
  ASSERT_EQ(t.AppendColumn(2, "c3"), 0);  // a new column: old cells stay, new ones 0
  EXPECT_EQ(Column(t, 1), (std::vector<float>{11, 21, 31}));
  EXPECT_EQ(Column(t, 3), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(ColumnLabel(t, 3), "c3");
  EXPECT_EQ(ColumnLabel(t, 1), "");

  // Row 3 moves up into row 2 with its label. What it leaves behind in the old third line must be
  // cleared, or the append below would bring 32 and "r3" back.
  ASSERT_EQ(t.DeleteRow(2), 0);
  EXPECT_EQ(Column(t, 2), (std::vector<float>{12, 32}));
  EXPECT_EQ(RowLabel(t, 2), "r3");
  ASSERT_EQ(t.AppendRow(0, nullptr), 0);  // the vacated row comes back empty
  EXPECT_EQ(Column(t, 2), (std::vector<float>{12, 32, 0}));
  EXPECT_EQ(RowLabel(t, 3), "");

  CLabeledTable u;
  Fill(u, 2, 2);
  // Inserting moves the later lines down by one, labels and cells together: "r1" with 11 goes to
  // row 2 and "r2" with 21 to row 3.
  ASSERT_EQ(u.InsertRow(1, 3, "new"), 0);
  EXPECT_EQ(Column(u, 1), (std::vector<float>{0, 11, 21}));
  EXPECT_EQ(RowLabel(u, 1), "new");
  EXPECT_EQ(RowLabel(u, 2), "r1");
  EXPECT_EQ(RowLabel(u, 3), "r2");
  ASSERT_EQ(u.InsertRow(9, 0, nullptr), 0);  // above the count: appended
  EXPECT_EQ(Column(u, 2), (std::vector<float>{0, 12, 22, 0}));

  // The old column 2 becomes column 3 and the new one starts as zeros. Deleting column 1
  // afterwards moves both down again, so "x" ends up first.
  ASSERT_EQ(u.InsertColumn(2, 1, "x"), 0);
  EXPECT_EQ(Column(u, 1), (std::vector<float>{0, 11, 21, 0}));
  EXPECT_EQ(Column(u, 2), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(Column(u, 3), (std::vector<float>{0, 12, 22, 0}));
  ASSERT_EQ(u.DeleteColumn(1), 0);
  EXPECT_EQ(ColumnLabel(u, 1), "x");
  EXPECT_EQ(Column(u, 2), (std::vector<float>{0, 12, 22, 0}));

  // Refusals change nothing.
  EXPECT_EQ(u.InsertRow(0, 0, nullptr), 1);
  // A position above the count is taken by an insert but refused by a delete, and 0 is refused by
  // both. The counts must still be 4 and 2 afterwards.
  EXPECT_EQ(u.DeleteRow(5), 1);
  EXPECT_EQ(u.DeleteColumn(0), 1);
  int rows = 0, columns = 0;
  u.GetSize(&rows, &columns);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(columns, 2);
}

TEST(LabeledTable, LabelsGrowAndCopiesAreFreshBlocks) {
  CLabeledTable t;
  Fill(t, 2, 1);
  // A label field is as wide as the longest label plus its terminator: 3 for "r1", then 12 for the
  // eleven characters of "a long name". All labels of one side share that width, so widening it
  // moves the labels already stored.
  EXPECT_EQ(t.GetRowLabelSize(), 3);
  ASSERT_EQ(t.SetRowLabel(2, 11, "a long name"), 0);  // the field widens, row 1 keeps its label
  EXPECT_EQ(t.GetRowLabelSize(), 12);
  EXPECT_EQ(RowLabel(t, 1), "r1");
  EXPECT_EQ(RowLabel(t, 2), "a long name");
  ASSERT_EQ(t.SetRowLabel(2, 1, "b"), 0);  // a shorter label leaves no tail behind
  EXPECT_EQ(RowLabel(t, 2), "b");
  EXPECT_EQ(t.SetRowLabel(3, 1, "c"), 1);
  EXPECT_EQ(t.SetColumnLabel(0, 1, "c"), 1);
  EXPECT_EQ(ColumnLabel(t, 1), "<none>");  // no column labels yet
  ASSERT_EQ(t.SetColumnLabel(1, 2, "w1"), 0);
  EXPECT_EQ(ColumnLabel(t, 1), "w1");

  int count = 0, size = 0;
  HeapBlock<char> all;
  ASSERT_EQ(t.GetRowLabels(&count, &size, all.out()), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(size, 12);
  // The block holds two fields of 12 bytes, each padded with zeros. The explicit length of 24 is
  // needed because a string built from the literal alone would end at the first zero. The field
  // keeps its width of 12 although "b" has replaced the long label.
  EXPECT_EQ(std::string(all.get(), 24), std::string("r1\0\0\0\0\0\0\0\0\0\0b\0\0\0\0\0\0\0\0\0\0\0", 24));
  CLabeledTable empty;
  EXPECT_EQ(empty.GetRowLabels(&count, &size, all.out()), 1);

  CLabeledTable copy;
  ASSERT_EQ(copy.CopyFrom(t), 0);
  // The original is changed after the copy, so a copy that shared its cells or labels would show
  // -5 and "z".
  t.SetCell(1, 1, -5.0f);
  t.SetRowLabel(1, 1, "z");
  EXPECT_EQ(copy.GetCell(1, 1), 11.0f);
  EXPECT_EQ(RowLabel(copy, 1), "r1");
  EXPECT_EQ(copy.GetRowCapacity(), t.GetRowCapacity());
}

TEST(LabeledTable, RowsByLabelUseNameSlots) {
  CLabeledTable t;
  Fill(t, 2, 0);
  const std::string longLabel(70, 'L');
  t.AppendColumn(5, "waist");
  t.AppendColumn(static_cast<int>(longLabel.size()), longLabel.c_str());
  t.SetCell(2, 1, 1.5f);
  t.SetCell(2, 2, 2.5f);

  // The caller provides one name slot and one value for each column; two columns need 2 *
  // kTableNameSlot characters. The result is the number of columns, or 0 when no row has the
  // label.
  char names[2 * kTableNameSlot];
  float values[2] = {};
  EXPECT_EQ(t.GetRowByLabel("r9", names, values), 0);
  ASSERT_EQ(t.GetRowByLabel("r2", names, values), 2);
  EXPECT_STREQ(names, "waist");
  EXPECT_EQ(std::string(names + kTableNameSlot), std::string(63, 'L'));  // cut to its slot
  EXPECT_EQ(values[0], 1.5f);
  EXPECT_EQ(values[1], 2.5f);

  // Only columns whose label matches their slot take a value.
  const float update[2] = {7.0f, 8.0f};
  // The names read above are used as they are. "waist" matches and takes 7, while the second slot
  // holds 63 of the 70 characters, matches no column label and leaves 2.5 in place.
  EXPECT_EQ(t.SetRowByLabel("r2", names, update), 0);
  EXPECT_EQ(t.GetCell(2, 1), 7.0f);
  EXPECT_EQ(t.GetCell(2, 2), 2.5f);
  EXPECT_EQ(t.GetCell(1, 1), 0.0f);  // row 1 does not carry the label
}

TEST(LabeledTable, RecordOfTwoRowsAndThreeColumns) {
  CLabeledTable t;
  // Room is set aside for 2 rows and 3 columns with row labels of 8 bytes, but the counts stay 0
  // until lines are appended. Both capacities come out as 4.
  t.Reset(2, 3, 8, 0);
  t.AppendColumn(0, nullptr);
  t.AppendColumn(0, nullptr);
  t.AppendColumn(0, nullptr);
  t.AppendRow(5, "small");
  t.AppendRow(7, "largest");
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) t.SetCell(r, c, static_cast<float>(r) + 0.25f * static_cast<float>(c));

  TempFolder dir;
  const std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return t.Write(f); });
  // Seven 32-bit numbers make 28 bytes, two row labels of 8 make 16 and six cells make 24,
  // together 68. Only lines in use are stored, not the whole capacity, and the cells run down each
  // column: 1.25, 2.25, then 1.5, 2.5.
  ASSERT_EQ(bytes.size(), 68u);
  const std::string expected = I32(1) + I32(4) + I32(4) + I32(2) + I32(3) + I32(8) + I32(0) +
                               std::string("small\0\0\0largest\0", 16) + F32(1.25f) + F32(2.25f) + F32(1.5f) +
                               F32(2.5f) + F32(1.75f) + F32(2.75f);
  EXPECT_EQ(bytes, expected);

  CLabeledTable back;
  long left = -1;
  ASSERT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return back.Read(f); }, &left), 0);
  EXPECT_EQ(left, 0);
  int rows = 0, columns = 0;
  back.GetSize(&rows, &columns);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  // The capacities the table had: written again, it gives the same bytes.
  EXPECT_EQ(back.GetRowCapacity(), 4);
  EXPECT_EQ(back.GetColumnCapacity(), 4);
  EXPECT_EQ(RowLabel(back, 2), "largest");
  EXPECT_EQ(back.GetCell(2, 3), 2.75f);
  const std::string again = WriteRecord(dir, [&](CFileStream& f) { return back.Write(f); });
  EXPECT_EQ(again, bytes);
  // And the table still grows by its rule.
  ASSERT_EQ(back.AppendRow(4, "next"), 0);
  // The second append makes four rows, so the capacity goes from 4 to 9 and the cells read from
  // the record have to survive the move.
  ASSERT_EQ(back.AppendRow(0, nullptr), 0);
  EXPECT_EQ(back.GetRowCapacity(), 9);
  EXPECT_EQ(RowLabel(back, 3), "next");
  EXPECT_EQ(back.GetCell(2, 3), 2.75f);
  EXPECT_EQ(back.GetCell(3, 3), 0.0f);

  CFileStream closed;  // nothing open: every write fails
  EXPECT_EQ(t.Write(closed), 1);
}

// The first save of a table built in memory writes what a read gives back, for
// tables grown, reset larger than needed, emptied of lines and sparse; a record
// whose capacities no table could have reads with the counts as capacities.
TEST(LabeledTable, AWrittenTableReadsBackAndWritesTheSameBytes) {
  struct Row {
    const char* name;
    std::function<void(CLabeledTable&)> build;
    int rowCapacity, columnCapacity;  // after the read
  };
  // The capacities expected are those after a read. Ten rows give 16, and deleting seven does not
  // lower it; room for 20 columns gives 25. A table without lines or labels comes back with 0 and
  // 0, even after a reset for 5000 rows.
  const Row rows[] = {
      {"grown by appends", [](CLabeledTable& t) { Fill(t, 5, 3); }, 9, 4},
      {"reset for 20 columns, 3 used",
       [](CLabeledTable& t) {
         t.Reset(2, 20, 0, 16);
         for (int c = 0; c < 3; ++c) t.AppendColumn(4, "name");
         t.AppendRow(0, nullptr);
         t.AppendRow(0, nullptr);
         t.SetCell(2, 3, -1.5f);
       },
       4, 25},
      {"lines deleted",
       [](CLabeledTable& t) {
         Fill(t, 10, 2);
         for (int r = 0; r < 7; ++r) t.DeleteRow(1);
       },
       16, 4},
      {"labels but no lines", [](CLabeledTable& t) { t.Reset(0, 0, 8, 8); }, 1, 1},
      {"empty", [](CLabeledTable&) {}, 0, 0},
      {"reset far larger than it holds", [](CLabeledTable& t) { t.Reset(5000, 2, 0, 0); }, 0, 0},
  };
  TempFolder dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CLabeledTable t;
    row.build(t);
    const std::string first = WriteRecord(dir, [&](CFileStream& f) { return t.Write(f); });
    CLabeledTable back;
    ASSERT_EQ(ReadRecord(dir, first, [&](CFileStream& f) { return back.Read(f); }, nullptr), 0);
    EXPECT_EQ(back.GetRowCapacity(), row.rowCapacity);
    EXPECT_EQ(back.GetColumnCapacity(), row.columnCapacity);
    int rows1 = 0, columns1 = 0, rows2 = 0, columns2 = 0;
    t.GetSize(&rows1, &columns1);
    back.GetSize(&rows2, &columns2);
    EXPECT_EQ(rows2, rows1);
    EXPECT_EQ(columns2, columns1);
    for (int r = 1; r <= rows1; ++r)
      for (int c = 1; c <= columns1; ++c) EXPECT_EQ(back.GetCell(r, c), t.GetCell(r, c));
    // Byte equality holds only if the first write already stores the capacities a read will keep;
    // otherwise the second write would differ in its header.
    EXPECT_EQ(WriteRecord(dir, [&](CFileStream& f) { return back.Write(f); }), first);
    // Lines added after the read go into the blocks the read made.
    ASSERT_EQ(back.AppendRow(3, "row"), 0);
    ASSERT_EQ(back.AppendColumn(3, "col"), 0);
    EXPECT_EQ(RowLabel(back, rows1 + 1), "row");
    EXPECT_EQ(back.GetCell(rows1 + 1, columns1 + 1), 0.0f);
  }
  // Capacities below the counts, or so large their blocks would be made for
  // nothing the record holds, read as the counts.
  const std::string small = I32(1) + I32(1) + I32(1) + I32(2) + I32(1) + I32(0) + I32(0) + F32(1) + F32(2);
  // One cell is stored, but 60000 * 60000 would ask for 3.6 thousand million. The record is
  // accepted all the same, with capacities of 1 and 1.
  const std::string huge = I32(1) + I32(60000) + I32(60000) + I32(1) + I32(1) + I32(0) + I32(0) + F32(1);
  for (const std::string* record : {&small, &huge}) {
    CLabeledTable back;
    ASSERT_EQ(ReadRecord(dir, *record, [&](CFileStream& f) { return back.Read(f); }, nullptr), 0);
    int r = 0, c = 0;
    back.GetSize(&r, &c);
    EXPECT_EQ(back.GetRowCapacity(), r);
    EXPECT_EQ(back.GetColumnCapacity(), c);
  }
}

// With a field name for cells, a cell that holds no finite number is refused at its
// offset under that name.
TEST(LabeledTable, NonFiniteCellsAreRefusedWhenAsked) {
  TempFolder dir;
  const float values[] = {std::nanf(""), INFINITY, -INFINITY};
  for (float bad : values) {
    const std::string record = I32(1) + I32(2) + I32(1) + I32(2) + I32(1) + I32(0) + I32(0) + F32(1.5f) + F32(bad);
    CLabeledTable plain;
    EXPECT_EQ(ReadRecord(dir, record, [&](CFileStream& f) { return plain.Read(f); }, nullptr), 0);
    CLabeledTable strict;
    CReadError error;
    EXPECT_EQ(ReadRecord(dir, record,
                         [&](CFileStream& f) {
                           const int result = strict.Read(f, "size measure");
                           // The error is copied out while the stream is still at hand, since the
                           // lambda's parameter can't be reached once ReadRecord returns.
                           error = f.LastReadError();
                           return result;
                         },
                         nullptr),
              1);
    EXPECT_STREQ(error.field, "size measure");
    // The header takes 28 bytes and the good cell 1.5 the next 4, so the offset names the bad cell
    // itself and not the start of the cells.
    EXPECT_EQ(error.offset, 28u + 4u);
    EXPECT_EQ(error.kind, ReadErrorKind::kDamaged);
  }
}

TEST(LabeledTable, DamagedRecordsAreRefused) {
  CLabeledTable t;
  Fill(t, 2, 2);
  t.SetColumnLabel(2, 4, "hips");
  TempFolder dir;
  const std::string good = WriteRecord(dir, [&](CFileStream& f) { return t.Write(f); });
  // Row labels are 3 bytes wide for "r1" and column labels 5 for "hips"; the four cells take 16.
  ASSERT_EQ(good.size(), 28u + 2 * 3 + 2 * 5 + 16);

  // Every cut-short record fails, and the table stays safe to use.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE(cut);
    CLabeledTable back;
    EXPECT_EQ(ReadRecord(dir, good.substr(0, cut), [&](CFileStream& f) { return back.Read(f); }), 1);
    int rows = -1, columns = -1;
    back.GetSize(&rows, &columns);
    EXPECT_EQ(rows, 0);  // a header promising more than the file holds is not taken
    EXPECT_EQ(back.GetCell(1, 1), 0.0f);
    EXPECT_EQ(back.AppendRow(1, "x"), 0);
  }

  // 64 filler bytes follow each header below, so small tables can't fail just for want of data.
  // Rows beyond the limit with no columns or labels need no bytes at all, and only the limit can
  // refuse them. For 65536 * 65536 cells of 4 bytes the size is 2 to the power 34, which would
  // wrap to 0 in 32 bits and pass as fitting.
  const std::string head = I32(1) + I32(0) + I32(0);
  static const struct {
    const char* name;
    int32_t rows, columns, rowLabelSize, columnLabelSize;
  } damaged[] = {
      {"negative row count", -1, 0, 0, 0},
      {"negative column count", 0, -3, 0, 0},
      {"negative label size", 1, 0, -8, 0},
      {"rows beyond the limit, nothing stored", kMaxTableLines + 1, 0, 0, 0},
      {"columns beyond the limit", 0, kMaxTableLines + 1, 0, 0},
      {"label size beyond the limit", 0, 0, 0, kMaxTableLabelSize + 1},
      {"labels larger than the file", 1000, 0, 1000, 0},
      {"cells larger than the file", 65536, 65536, 0, 0},
  };
  for (const auto& row : damaged) {
    SCOPED_TRACE(row.name);
    const std::string bytes = head + I32(row.rows) + I32(row.columns) + I32(row.rowLabelSize) +
                              I32(row.columnLabelSize) + std::string(64, 'x');
    CLabeledTable back;
    EXPECT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return back.Read(f); }), 1);
    int rows = -1, columns = -1;
    back.GetSize(&rows, &columns);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(columns, 0);
  }
}
