/*
 * Keeps a grid of floats whose rows and columns carry text labels, in three heap blocks: the
 * cells, stored column by column, and a block of fixed-size label fields for each axis. Append,
 * Insert, Delete and SetLabel serve both axes through a flag, and new lines go in after Resize has
 * made room; Resize itself changes capacities and label sizes, not the counts. Space beyond the
 * counts is kept zero, which appending relies on. The public row and column numbers start at 1,
 * while Cell, StoreLabel and LabelEquals count from 0. Write and Read store just the counted lines
 * and settle the capacities through StoredCapacities.
 */
#include "pattern/LabeledTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/StreamIO.h"

IMPLEMENT_DYNAMIC(CLabeledTable, CObject)

namespace {
constexpr int32_t kRecordMark = 1;

// A zeroed block of n elements of T; null when n is 0 or the memory is missing
// (*failed tells the two apart).
template <class T>
T* NewZeroed(int64_t n, bool* failed) {
  // A size of 0 is no failure, since a table without lines or labels has null blocks. *failed is
  // then left as it was, so callers can share one flag over several calls and test it once at the
  // end.
  if (n <= 0) return nullptr;
  // Tested by division because the product could wrap: with a 64-bit size_t, 2^62 floats need 2^64
  // bytes, which would come out as 0.
  if (static_cast<uint64_t>(n) > std::numeric_limits<size_t>::max() / sizeof(T)) {
    *failed = true;
    return nullptr;
  }
  const size_t bytes = static_cast<size_t>(n) * sizeof(T);
  void* p = AllocMem(bytes);
  if (p == nullptr) {
    *failed = true;
    return nullptr;
  }
  std::memset(p, 0, bytes);
  return static_cast<T*>(p);
}

// The table's own block `member` gives way to the one `block` holds.
template <class T>
void Replace(T*& member, HeapBlock<T>& block) {
  // release() hands the new block over, so the HeapBlock does not free it when its scope ends. An
  // empty HeapBlock leaves the member null.
  FreeMem(member);
  member = block.release();
}

// Length of a label field's text: up to its first zero, never past the field.
int FieldLength(const char* field, int size) {
  // A field read from a file may be filled to its last byte and have no zero; a plain strlen would
  // then run on into the next label.
  return static_cast<int>(strnlen(field, static_cast<size_t>(size)));
}
}  // namespace

CLabeledTable::~CLabeledTable() { Clear(); }

// Gives the smallest perfect square above n: 0 gives 1, 3 gives 4, 4 gives 9 and 10 gives 16.
// There is thus at least one spare line, and the steps widen as the table grows, so lines added
// one at a time move the blocks less and less often. The result is 64-bit because the square above
// the largest int32_t does not fit that type; Resize refuses such a capacity.
int64_t CLabeledTable::CapacityFor(int32_t n) {
  if (n < 0) n = 0;
  // Integer root, so that perfect squares are not lost to rounding.
  int64_t root = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
  while (root * root > n) --root;
  while ((root + 1) * (root + 1) <= n) ++root;
  return (root + 1) * (root + 1);
}

// Capacities, counts and label sizes go back to their initial values with the blocks, so the table
// can be filled again afterwards.
void CLabeledTable::Clear() {
  FreeMem(m_rows.labels);
  FreeMem(m_columns.labels);
  FreeMem(m_cells);
  m_rows = Axis();
  m_columns = Axis();
  m_cells = nullptr;
}

// Unlike Resize, this drops the old content first, so a failure leaves the table empty. The counts
// are 0 even after success: rows and columns only reserve space for lines to be appended later.
int CLabeledTable::Reset(int rows, int columns, int rowLabelSize, int columnLabelSize) {
  Clear();
  return Resize(rows, columns, rowLabelSize, columnLabelSize);
}

// Returns a new zeroed block with the old labels set at the new spacing; the axis itself is not
// changed. Going from 4 to 7 bytes a label, the third label moves from byte 8 to byte 14 and its
// last 3 bytes stay zero. A null result alone is no sign of failure, as a label size of 0 gives it
// too, so the caller tests *failed.
char* CLabeledTable::RebuildLabels(const Axis& axis, int32_t capacity, int32_t labelSize, bool* failed) {
  char* block = NewZeroed<char>(static_cast<int64_t>(capacity) * labelSize, failed);
  if (block == nullptr || axis.labels == nullptr) return block;
  const int32_t keep = axis.labelSize < labelSize ? axis.labelSize : labelSize;
  for (int32_t i = 0; i < axis.count && i < capacity; ++i)
    std::memcpy(block + static_cast<int64_t>(i) * labelSize,
                axis.labels + static_cast<int64_t>(i) * axis.labelSize, static_cast<size_t>(keep));
  return block;
}

int CLabeledTable::Resize(int rows, int columns, int rowLabelSize, int columnLabelSize) {
  if (rows < 0 || columns < 0 || rowLabelSize < 0 || columnLabelSize < 0) return 1;
  const int64_t needRows = CapacityFor(rows);
  const int64_t needColumns = CapacityFor(columns);
  // Capacities and label sizes can only grow here; a smaller request keeps the present ones. That
  // lets MakeRoomForLine pass 0 as the label size of the axis it does not touch.
  const int64_t rowCapacity = m_rows.capacity < needRows ? needRows : m_rows.capacity;
  const int64_t columnCapacity = m_columns.capacity < needColumns ? needColumns : m_columns.capacity;
  if (rowCapacity > std::numeric_limits<int32_t>::max() ||
      columnCapacity > std::numeric_limits<int32_t>::max())
    return 1;
  const bool rowsGrow = rowCapacity != m_rows.capacity;
  const bool columnsGrow = columnCapacity != m_columns.capacity;
  const int32_t rowLabels = m_rows.labelSize > rowLabelSize ? m_rows.labelSize : rowLabelSize;
  const int32_t columnLabels = m_columns.labelSize > columnLabelSize ? m_columns.labelSize : columnLabelSize;

  // Every new block is made before anything changes, so a failure leaves the table as it was.
  bool failed = false;
  const bool newCells = rowsGrow || columnsGrow || m_cells == nullptr;
  HeapBlock<float> cells;
  if (newCells) {
    cells.reset(NewZeroed<float>(rowCapacity * columnCapacity, &failed));
    // Copied one column at a time because the distance between columns is the row capacity, which
    // may just have changed. When it goes from 4 to 9, the second column moves from cell 4 to cell
    // 9.
    if (cells && m_cells != nullptr)
      for (int32_t c = 0; c < m_columns.count; ++c)
        std::memcpy(cells.get() + c * rowCapacity, m_cells + static_cast<int64_t>(c) * m_rows.capacity,
                    static_cast<size_t>(m_rows.count) * sizeof(float));
  }
  // The fields lie labelSize bytes apart, so a larger label size needs a new block even when the
  // capacity stays.
  const bool newRowLabels = rowsGrow || rowLabels != m_rows.labelSize;
  HeapBlock<char> rowBlock;
  if (newRowLabels) rowBlock.reset(RebuildLabels(m_rows, static_cast<int32_t>(rowCapacity), rowLabels, &failed));
  const bool newColumnLabels = columnsGrow || columnLabels != m_columns.labelSize;
  HeapBlock<char> columnBlock;
  if (newColumnLabels)
    columnBlock.reset(RebuildLabels(m_columns, static_cast<int32_t>(columnCapacity), columnLabels, &failed));
  if (failed) return 1;
  if (newCells) Replace(m_cells, cells);
  if (newRowLabels) Replace(m_rows.labels, rowBlock);
  if (newColumnLabels) Replace(m_columns.labels, columnBlock);
  m_rows.capacity = static_cast<int32_t>(rowCapacity);
  m_columns.capacity = static_cast<int32_t>(columnCapacity);
  m_rows.labelSize = rowLabels;
  m_columns.labelSize = columnLabels;
  return 0;
}

// Takes over the other table's capacities and copies its blocks whole, spare space included. The
// old content is freed before the copies are made, so a failure leaves this table empty, not as it
// was.
int CLabeledTable::CopyFrom(const CLabeledTable& other) {
  if (&other == this) return 0;
  Clear();
  bool failed = false;
  const auto copy = [&failed](const void* from, int64_t bytes) -> void* {
    char* block = from != nullptr ? NewZeroed<char>(bytes, &failed) : nullptr;
    if (block != nullptr) std::memcpy(block, from, static_cast<size_t>(bytes));
    return block;
  };
  HeapBlock<float> cells(static_cast<float*>(copy(
      other.m_cells, static_cast<int64_t>(other.m_rows.capacity) * other.m_columns.capacity * sizeof(float))));
  HeapBlock<char> rowLabels(static_cast<char*>(
      copy(other.m_rows.labels, static_cast<int64_t>(other.m_rows.capacity) * other.m_rows.labelSize)));
  HeapBlock<char> columnLabels(static_cast<char*>(copy(
      other.m_columns.labels, static_cast<int64_t>(other.m_columns.capacity) * other.m_columns.labelSize)));
  if (failed) return 1;
  // This brings in the other table's label pointers too. They are replaced just below, and nothing
  // in between can fail, so two tables do not end up owning one block.
  m_rows = other.m_rows;
  m_columns = other.m_columns;
  m_rows.labels = rowLabels.release();
  m_columns.labels = columnLabels.release();
  m_cells = cells.release();
  return 0;
}

// Fits the capacities to the counts: 10 rows in a capacity of 100 go to 16, and an axis without
// lines goes to 0 and has no block. Label sizes stay as they are. The new blocks are filled while
// the old ones are still in place, since Cell reads by the old row capacity, and a failed
// allocation changes nothing.
int CLabeledTable::Compact() {
  const auto capacity = [](int32_t count) { return count > 0 ? static_cast<int32_t>(CapacityFor(count)) : 0; };
  const int32_t rowCapacity = capacity(m_rows.count), columnCapacity = capacity(m_columns.count);
  bool failed = false;
  HeapBlock<float> cells(NewZeroed<float>(static_cast<int64_t>(rowCapacity) * columnCapacity, &failed));
  HeapBlock<char> rowLabels(NewZeroed<char>(static_cast<int64_t>(rowCapacity) * m_rows.labelSize, &failed));
  HeapBlock<char> columnLabels(NewZeroed<char>(static_cast<int64_t>(columnCapacity) * m_columns.labelSize, &failed));
  if (failed) return 1;
  for (int32_t c = 0; c < m_columns.count && cells.get() != nullptr; ++c)
    for (int32_t r = 0; r < m_rows.count; ++r) cells.get()[r + static_cast<int64_t>(c) * rowCapacity] = Cell(r, c);
  if (rowLabels.get() != nullptr && m_rows.labels != nullptr)
    std::memcpy(rowLabels.get(), m_rows.labels, static_cast<size_t>(m_rows.count) * static_cast<size_t>(m_rows.labelSize));
  if (columnLabels.get() != nullptr && m_columns.labels != nullptr)
    std::memcpy(columnLabels.get(), m_columns.labels,
                static_cast<size_t>(m_columns.count) * static_cast<size_t>(m_columns.labelSize));
  Replace(m_cells, cells);
  Replace(m_rows.labels, rowLabels);
  Replace(m_columns.labels, columnLabels);
  m_rows.capacity = rowCapacity;
  m_columns.capacity = columnCapacity;
  return 0;
}

// Exchanges pointers and sizes without allocating, so it cannot fail, and each table afterwards
// owns the other's blocks.
void CLabeledTable::Swap(CLabeledTable& other) noexcept {
  std::swap(m_rows, other.m_rows);
  std::swap(m_columns, other.m_columns);
  std::swap(m_cells, other.m_cells);
}

void CLabeledTable::GetSize(int* rows, int* columns) const {
  if (rows != nullptr) *rows = m_rows.count;
  if (columns != nullptr) *columns = m_columns.count;
}

int CLabeledTable::SetCell(int row, int column, float value) {
  // The limits are the counts, not the capacities. A write into spare space would break the rule
  // that it is zero, and the value would show up in a line appended later.
  if (row < 1 || row > m_rows.count || column < 1 || column > m_columns.count || m_cells == nullptr) return 1;
  Cell(row - 1, column - 1) = value;
  return 0;
}

// A position outside the table gives 0.0f, which the caller cannot tell from a stored 0.
float CLabeledTable::GetCell(int row, int column) const {
  if (row < 1 || row > m_rows.count || column < 1 || column > m_columns.count || m_cells == nullptr)
    return 0.0f;
  return Cell(row - 1, column - 1);
}

// Clears the whole field first, so no tail of a longer old text stays behind. At most labelSize -
// 1 bytes are copied, which keeps a zero at the end: 5 characters put in a field of 4 bytes store
// 3. With n at 0 or a null label the field is left empty.
void CLabeledTable::StoreLabel(Axis& axis, int index, int n, const char* label) {
  if (axis.labels == nullptr) return;
  char* field = axis.labels + static_cast<int64_t>(index) * axis.labelSize;
  std::memset(field, 0, static_cast<size_t>(axis.labelSize));
  if (n > 0 && label != nullptr)
    std::memcpy(field, label, static_cast<size_t>(n < axis.labelSize ? n : axis.labelSize - 1));
}

// Asks for n + 1 bytes a label, one for the closing zero; without a text it asks for 0, and the
// present label size stays. The count is left to the caller, so a failure leaves the table
// unchanged. A third row fits a capacity of 4, while asking for a fourth raises it to 9.
int CLabeledTable::MakeRoomForLine(bool rows, int n) {
  const int labelSize = n > 0 && n < std::numeric_limits<int32_t>::max() ? n + 1 : 0;
  return rows ? Resize(m_rows.count + 1, m_columns.count, labelSize, 0)
              : Resize(m_rows.count, m_columns.count + 1, 0, labelSize);
}

int CLabeledTable::Append(bool rows, int n, const char* label) {
  Axis& axis = rows ? m_rows : m_columns;
  if (axis.count >= std::numeric_limits<int32_t>::max() - 1) return 1;
  if (MakeRoomForLine(rows, n) != 0) return 1;
  // Cells and labels beyond the count are kept zero, so the new line starts empty.
  StoreLabel(axis, axis.count++, n, label);
  return 0;
}

int CLabeledTable::AppendRow(int n, const char* label) { return Append(true, n, label); }
int CLabeledTable::AppendColumn(int n, const char* label) { return Append(false, n, label); }

int CLabeledTable::Insert(bool rows, int index, int n, const char* label) {
  Axis& axis = rows ? m_rows : m_columns;
  if (index < 1) return 1;
  // An index past the end appends without filling the gap: with 3 rows, inserting at 7 makes row
  // 4.
  if (index > axis.count) return Append(rows, n, label);
  if (MakeRoomForLine(rows, n) != 0) return 1;
  const int at = index - 1;
  const int last = axis.count++;  // the new, empty line
  const int others = rows ? m_columns.count : m_rows.count;
  for (int o = 0; o < others; ++o) {
    // Runs from the end down, so a value is copied on before its place is overwritten. With 4 rows
    // and an insert at 2, at is 1 and last is 4: rows 2 to 4 become 3 to 5, and row 2 is then
    // cleared. k runs along the axis that grows, o across the other one.
    for (int k = last; k > at; --k) Along(rows, k, o) = Along(rows, k - 1, o);
    Along(rows, at, o) = 0.0f;
  }
  // The labels shift in the same way. Source and target overlap, which memmove allows and memcpy
  // does not.
  if (axis.labels != nullptr)
    std::memmove(axis.labels + static_cast<int64_t>(at + 1) * axis.labelSize,
                 axis.labels + static_cast<int64_t>(at) * axis.labelSize,
                 static_cast<size_t>(last - at) * static_cast<size_t>(axis.labelSize));
  StoreLabel(axis, at, n, label);
  return 0;
}

int CLabeledTable::InsertRow(int row, int n, const char* label) { return Insert(true, row, n, label); }
int CLabeledTable::InsertColumn(int column, int n, const char* label) {
  return Insert(false, column, n, label);
}

int CLabeledTable::Delete(bool rows, int index) {
  Axis& axis = rows ? m_rows : m_columns;
  if (index < 1 || index > axis.count) return 1;
  const int at = index - 1;
  const int last = axis.count - 1;
  const int others = rows ? m_columns.count : m_rows.count;
  for (int o = 0; o < others; ++o) {
    for (int k = at; k < last; ++k) Along(rows, k, o) = Along(rows, k + 1, o);
    // The last line drops out of the count and is cleared, so that a line appended there later
    // starts empty. With 4 rows and row 2 deleted, rows 3 and 4 move up and the old row 4 becomes
    // zero. The capacity is kept.
    Along(rows, last, o) = 0.0f;
  }
  if (axis.labels != nullptr) {
    std::memmove(axis.labels + static_cast<int64_t>(at) * axis.labelSize,
                 axis.labels + static_cast<int64_t>(at + 1) * axis.labelSize,
                 static_cast<size_t>(last - at) * static_cast<size_t>(axis.labelSize));
    // The freed line's label is cleared for the same reason; index last is still inside the block.
    StoreLabel(axis, last, 0, nullptr);
  }
  axis.count = last;
  return 0;
}

int CLabeledTable::DeleteRow(int row) { return Delete(true, row); }
int CLabeledTable::DeleteColumn(int column) { return Delete(false, column); }

int CLabeledTable::SetLabel(bool rows, int index, int n, const char* label) {
  Axis& axis = rows ? m_rows : m_columns;
  if (index < 1 || index > axis.count) return 1;
  if (n < 0) n = 0;
  if (n >= std::numeric_limits<int32_t>::max()) return 1;
  // One size serves the whole axis, so a text too long for it widens all the fields: with 4 bytes
  // a label, a text of 6 characters rebuilds the block with 7. The axis changes only once the new
  // block exists, and a shorter text later does not narrow it again.
  if (axis.labelSize < n + 1 || axis.labels == nullptr) {
    const int32_t size = axis.labelSize < n + 1 ? n + 1 : axis.labelSize;
    bool failed = false;
    HeapBlock<char> block(RebuildLabels(axis, axis.capacity, size, &failed));
    if (failed) return 1;
    Replace(axis.labels, block);
    axis.labelSize = size;
  }
  StoreLabel(axis, index - 1, n, label);
  return 0;
}

int CLabeledTable::SetRowLabel(int row, int n, const char* label) { return SetLabel(true, row, n, label); }
int CLabeledTable::SetColumnLabel(int column, int n, const char* label) {
  return SetLabel(false, column, n, label);
}

// Hands out a copy the caller owns, with size set to the field size and not to the text's length.
// What *block held is freed, so it must not come in uninitialised. On failure neither output is
// touched.
int CLabeledTable::GetLabel(const Axis& axis, int index, int* size, char** block) {
  if (index < 1 || index > axis.count || axis.labels == nullptr || axis.labelSize < 1) return 1;
  char* copy = static_cast<char*>(AllocMem(static_cast<size_t>(axis.labelSize) + 1));
  if (copy == nullptr) return 1;
  std::memcpy(copy, axis.labels + static_cast<int64_t>(index - 1) * axis.labelSize,
              static_cast<size_t>(axis.labelSize));
  copy[axis.labelSize] = '\0';  // a field read from a file may fill its whole size
  FreeMem(*block);
  *block = copy;
  *size = axis.labelSize;
  return 0;
}

int CLabeledTable::GetRowLabel(int row, int* size, char** block) const {
  return GetLabel(m_rows, row, size, block);
}
int CLabeledTable::GetColumnLabel(int column, int* size, char** block) const {
  return GetLabel(m_columns, column, size, block);
}

// Copies the counted fields as one run, so the label of line i, from 0, starts at i times size. A
// field filled to its end runs into the next, so read each by its size. Unlike GetLabel, this
// overwrites *block without freeing what it held.
int CLabeledTable::GetLabels(const Axis& axis, int* count, int* size, char** block) {
  if (axis.count < 1 || axis.labels == nullptr || axis.labelSize < 1) return 1;
  const size_t bytes = static_cast<size_t>(axis.count) * static_cast<size_t>(axis.labelSize);
  char* copy = static_cast<char*>(AllocMem(bytes + 1));
  if (copy == nullptr) return 1;
  std::memcpy(copy, axis.labels, bytes);
  copy[bytes] = '\0';
  *block = copy;
  *count = axis.count;
  *size = axis.labelSize;
  return 0;
}

int CLabeledTable::GetRowLabels(int* count, int* size, char** block) const {
  return GetLabels(m_rows, count, size, block);
}
int CLabeledTable::GetColumnLabels(int* count, int* size, char** block) const {
  return GetLabels(m_columns, count, size, block);
}

// Compares lengths before bytes, so a label that merely begins with the text does not match. Upper
// and lower case count as different.
int CLabeledTable::LabelEquals(const Axis& axis, int index, const char* text, int textLength) {
  if (axis.labels == nullptr) return 0;
  const char* field = axis.labels + static_cast<int64_t>(index) * axis.labelSize;
  return FieldLength(field, axis.labelSize) == textLength &&
         std::memcmp(field, text, static_cast<size_t>(textLength)) == 0;
}

// Answers with the first row that has the label. The caller provides room for all columns:
// kTableNameSlot bytes a column in names, one float a column in values; either may be null if not
// wanted. Returns the number of columns, and 0 when no row matches, so a match in a table without
// columns looks the same.
int CLabeledTable::GetRowByLabel(const char* label, char* names, float* values) const {
  if (label == nullptr) return 0;
  const int length = static_cast<int>(std::strlen(label));
  for (int r = 0; r < m_rows.count; ++r) {
    if (!LabelEquals(m_rows, r, label, length)) continue;
    for (int c = 0; c < m_columns.count; ++c) {
      if (names != nullptr) {
        char* slot = names + static_cast<int64_t>(c) * kTableNameSlot;
        std::memset(slot, 0, kTableNameSlot);
        if (m_columns.labels != nullptr) {
          const char* field = m_columns.labels + static_cast<int64_t>(c) * m_columns.labelSize;
          const int n = FieldLength(field, m_columns.labelSize);
          // Longer column labels are cut to the slot less one byte, which keeps the zero the
          // memset put there.
          std::memcpy(slot, field, static_cast<size_t>(n < kTableNameSlot ? n : kTableNameSlot - 1));
        }
      }
      if (values != nullptr) values[c] = Cell(r, c);
    }
    return m_columns.count;
  }
  return 0;
}

// Takes arrays laid out as GetRowByLabel fills them. Slot c is compared with column c only, so a
// value is stored where the name still agrees and names in another order are not searched for. The
// loop goes on after a match, so further rows with the same label are set too. Returns 0 whether
// or not something was stored.
int CLabeledTable::SetRowByLabel(const char* label, const char* names, const float* values) {
  if (label == nullptr || names == nullptr || values == nullptr) return 0;
  const int length = static_cast<int>(std::strlen(label));
  for (int r = 0; r < m_rows.count; ++r) {
    if (!LabelEquals(m_rows, r, label, length)) continue;
    for (int c = 0; c < m_columns.count; ++c) {
      const char* slot = names + static_cast<int64_t>(c) * kTableNameSlot;
      if (LabelEquals(m_columns, c, slot, FieldLength(slot, kTableNameSlot))) Cell(r, c) = values[c];
    }
  }
  return 0;
}

// A table without cells counts as finite.
bool CLabeledTable::CellsFinite() const {
  for (int c = 0; c < m_columns.count; ++c)
    for (int r = 0; r < m_rows.count; ++r)
      if (!std::isfinite(Cell(r, c))) return false;
  return true;
}

void CLabeledTable::StoredCapacities(int32_t rows, int32_t columns, int32_t rowLabelSize, int32_t columnLabelSize,
                                     int32_t* rowCapacity, int32_t* columnCapacity) {
  // A table that grew from a small one and lost lines keeps a capacity of up to
  // that of 256 lines.
  constexpr int32_t kSmallLines = 256;
  // Blocks of a stored capacity beyond the counts are made for nothing the file
  // holds: a record may ask for this much of them and no more.
  constexpr int64_t kMaxKeptBytes = int64_t{16} << 20;
  // Up to 256 lines the limit is CapacityFor(256), which is 289: 10 rows may keep a capacity of
  // 289, but 290 is not kept. Above 256 the limit follows the count, so 1000 rows may keep 1024.
  const auto fits = [kSmallLines](int32_t count, int32_t capacity) {
    return count >= 0 && capacity >= count && capacity <= CapacityFor(std::max(count, kSmallLines));
  };
  bool keep = fits(rows, *rowCapacity) && fits(columns, *columnCapacity) && rowLabelSize >= 0 && columnLabelSize >= 0;
  if (keep) {
    const int64_t bytes = int64_t{*rowCapacity} * *columnCapacity * 4 + int64_t{*rowCapacity} * rowLabelSize +
                          int64_t{*columnCapacity} * columnLabelSize;
    keep = bytes <= kMaxKeptBytes;
  }
  // The decision covers both axes at once: if one capacity does not fit, both fall back to their
  // counts.
  if (!keep) {
    *rowCapacity = std::max(rows, 0);
    *columnCapacity = std::max(columns, 0);
  }
}

// The record is seven 32-bit values, the row labels, the column labels and then the cells column
// by column, counted lines only. With 2 rows, 3 columns and label sizes 4 and 5 that is 28 + 8 +
// 15 + 24 = 75 bytes. A failure part way leaves the bytes already written in the file.
int CLabeledTable::Write(CFileStream& file) const {
  const int32_t rows = m_rows.count, columns = m_columns.count;
  // What the reader would refuse is not written: a save must read back.
  if (rows > kMaxTableLines || columns > kMaxTableLines || m_rows.labelSize > kMaxTableLabelSize ||
      m_columns.labelSize > kMaxTableLabelSize)
    return 1;
  // Local copies, so settling the stored capacities does not change those of the table in memory.
  int32_t rowCapacity = m_rows.capacity, columnCapacity = m_columns.capacity;
  StoredCapacities(rows, columns, m_rows.labelSize, m_columns.labelSize, &rowCapacity, &columnCapacity);
  if (!WriteI32(file, kRecordMark) || !WriteI32(file, rowCapacity) ||
      !WriteI32(file, columnCapacity) || !WriteI32(file, rows) || !WriteI32(file, columns) ||
      !WriteI32(file, m_rows.labelSize) || !WriteI32(file, m_columns.labelSize))
    return 1;
  if (rows > 0 && m_rows.labelSize > 0 &&
      (m_rows.labels == nullptr ||
       !WriteBytes(file, m_rows.labels, static_cast<size_t>(rows) * static_cast<size_t>(m_rows.labelSize))))
    return 1;
  if (columns > 0 && m_columns.labelSize > 0 &&
      (m_columns.labels == nullptr ||
       !WriteBytes(file, m_columns.labels,
                   static_cast<size_t>(columns) * static_cast<size_t>(m_columns.labelSize))))
    return 1;
  if (rows > 0 && columns > 0) {
    if (m_cells == nullptr) return 1;
    for (int c = 0; c < columns; ++c)
      for (int r = 0; r < rows; ++r)
        if (!WriteF32(file, Cell(r, c))) return 1;
  }
  return 0;
}

// Replaces the content, which is dropped before the first value is read. A failure in the header
// leaves the table empty, while one in the labels or cells leaves it with its counts set and
// partly filled, so the content is usable only after a 0. With finiteCellField null, infinities
// and NaN are accepted.
int CLabeledTable::Read(CFileStream& file, const char* finiteCellField) {
  Clear();
  int32_t mark, rowCapacity, columnCapacity, rows, columns, rowLabelSize, columnLabelSize;
  if (!ReadI32(file, mark, "table mark") || !ReadI32(file, rowCapacity, "table row capacity") ||
      !ReadI32(file, columnCapacity, "table column capacity") || !ReadI32(file, rows, "table row count") ||
      !ReadI32(file, columns, "table column count") || !ReadI32(file, rowLabelSize, "table row label size") ||
      !ReadI32(file, columnLabelSize, "table column label size"))
    return 1;
  if (!CheckCount(file, rows, kMaxTableLines, 0, "table row count") ||
      !CheckCount(file, columns, kMaxTableLines, 0, "table column count") ||
      !CheckCount(file, rowLabelSize, kMaxTableLabelSize, 0, "table row label size") ||
      !CheckCount(file, columnLabelSize, kMaxTableLabelSize, 0, "table column label size"))
    return 1;
  const int64_t rowLabelBytes = rows > 0 && rowLabelSize > 0 ? static_cast<int64_t>(rows) * rowLabelSize : 0;
  const int64_t columnLabelBytes =
      columns > 0 && columnLabelSize > 0 ? static_cast<int64_t>(columns) * columnLabelSize : 0;
  const int64_t cellCount = static_cast<int64_t>(rows) * columns;
  // Checks the total before any block is made. For 2 rows, 3 columns and label sizes 4 and 5 it is
  // 8 + 15 + 24 = 47 bytes. The sum is formed in 64 bits, as the products could pass the range of
  // int32_t.
  if (!CheckCount(file, rowLabelBytes + columnLabelBytes + cellCount * 4, INT64_MAX, 1, "table cells")) return 1;

  // The stored capacities where a table could have them, so that writing the table
  // again gives the bytes read; the blocks are made for them.
  StoredCapacities(rows, columns, rowLabelSize, columnLabelSize, &rowCapacity, &columnCapacity);
  // As in a table built in memory, a block is there whenever its capacity and size
  // are above 0, so that lines added later go into it.
  const int64_t rowBlockBytes = static_cast<int64_t>(rowCapacity) * rowLabelSize;
  const int64_t columnBlockBytes = static_cast<int64_t>(columnCapacity) * columnLabelSize;
  const int64_t cellBlockCount = static_cast<int64_t>(rowCapacity) * columnCapacity;
  bool failed = false;
  HeapBlock<char> rowBlock(NewZeroed<char>(rowBlockBytes, &failed));
  HeapBlock<char> columnBlock(NewZeroed<char>(columnBlockBytes, &failed));
  HeapBlock<float> cellBlock(NewZeroed<float>(cellBlockCount, &failed));
  if (failed) return 1;
  // The blocks pass to the table before they are filled, so from here on Clear frees them, also
  // after a failed read. The capacities have to be set by then as well, because Cell finds its
  // place through them.
  char* rowLabels = rowBlock.release();
  char* columnLabels = columnBlock.release();
  float* cells = cellBlock.release();
  m_rows = Axis{rowCapacity, rows, rowLabelSize, rowLabels};
  m_columns = Axis{columnCapacity, columns, columnLabelSize, columnLabels};
  m_cells = cells;
  if (rowLabelBytes > 0 && !ReadBytes(file, rowLabels, static_cast<size_t>(rowLabelBytes), "table row labels"))
    return 1;
  if (columnLabelBytes > 0 &&
      !ReadBytes(file, columnLabels, static_cast<size_t>(columnLabelBytes), "table column labels"))
    return 1;
  // Columns on the outside, as in Write; swapping the loops would exchange cells between rows and
  // columns.
  for (int c = 0; c < columns && cellCount > 0; ++c)
    for (int r = 0; r < rows; ++r) {
      float& cell = Cell(r, c);
      if (!ReadF32(file, cell, finiteCellField != nullptr ? finiteCellField : "table cell")) return 1;
      if (finiteCellField != nullptr && !std::isfinite(cell)) {
        // The cell is reset before the failure is reported, so the non-finite value does not stay
        // in the table.
        cell = 0;
        ReadDamaged(file, finiteCellField, __LINE__);
        return 1;
      }
    }
  return 0;
}
