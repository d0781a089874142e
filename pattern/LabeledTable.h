// CLabeledTable: a table of float cells with a fixed-size text label per row and
// per column, and its stream record. Rows and columns are numbered from 1.
#pragma once
#include <cstdint>

#include "platform/core/Object.h"

class CFileStream;

// Limits on a stored table, checked before anything is allocated on reading.
inline constexpr int32_t kMaxTableLines = 65536;      // rows, and columns
inline constexpr int32_t kMaxTableLabelSize = 65536;  // bytes of one label field
inline constexpr int kTableNameSlot = 64;             // slot of GetRowByLabel's names

class CLabeledTable : public CObject {
  DECLARE_DYNAMIC(CLabeledTable)

 public:
  CLabeledTable() = default;
  CLabeledTable(const CLabeledTable&) = delete;  // CopyFrom reports a failed copy
  CLabeledTable& operator=(const CLabeledTable&) = delete;
  ~CLabeledTable() override;

  // The capacity that n rows (or columns) need: the smallest square above n.
  static int64_t CapacityFor(int32_t n);

  void Clear();
  // Results 0 done, 1 refused or out of memory (the table is then unchanged).
  int Reset(int rows, int columns, int rowLabelSize, int columnLabelSize);
  int Resize(int rows, int columns, int rowLabelSize, int columnLabelSize);
  int CopyFrom(const CLabeledTable& other);  // 1 leaves the table empty
  // Exchanges the contents, so a reader can fill a table of its own and hand it
  // over only when the whole file was read.
  void Swap(CLabeledTable& other) noexcept;
  // The capacities a table built by appending its lines has (the capacity rule of
  // the counts, 0 without lines), whatever lines it had before: a file writer that
  // edits a copy first stores the same capacities for the same table. 1 when out of
  // memory (the table is then unchanged).
  int Compact();

  void GetSize(int* rows, int* columns) const;
  int GetRowCapacity() const { return m_rows.capacity; }
  int GetColumnCapacity() const { return m_columns.capacity; }
  int GetRowLabelSize() const { return m_rows.labelSize; }
  int GetColumnLabelSize() const { return m_columns.labelSize; }

  int SetCell(int row, int column, float value);
  float GetCell(int row, int column) const;  // 0 outside the table
  // Whether every counted cell holds a finite number.
  bool CellsFinite() const;

  // A label of n bytes (n <= 0: none); the label fields keep room for a terminator.
  int AppendRow(int n, const char* label);
  int AppendColumn(int n, const char* label);
  int InsertRow(int row, int n, const char* label);  // row above the count appends
  int InsertColumn(int column, int n, const char* label);
  int DeleteRow(int row);
  int DeleteColumn(int column);
  int SetRowLabel(int row, int n, const char* label);
  int SetColumnLabel(int column, int n, const char* label);

  // A copy of one label field in a new block (FreeMem; *block is freed first),
  // its field size in *size. The block holds one terminating zero beyond the size.
  int GetRowLabel(int row, int* size, char** block) const;
  int GetColumnLabel(int column, int* size, char** block) const;
  // All label fields of the counted rows (columns) in a new block (FreeMem).
  int GetRowLabels(int* count, int* size, char** block) const;
  int GetColumnLabels(int* count, int* size, char** block) const;

  // names: one 64-byte slot per column (labels cut to 63 bytes); values: one per
  // column. GetRowByLabel returns the column count, 0 when no row has the label.
  int GetRowByLabel(const char* label, char* names, float* values) const;
  int SetRowByLabel(const char* label, const char* names, const float* values);

  // The record stores the capacities a read keeps (see StoredCapacities), so that
  // a table written, read and written again gives the same bytes.
  int Write(CFileStream& file) const;  // 0, or 1 when a write fails
  // 0, or 1 when the record is damaged or cut short; a damaged header leaves the
  // table empty, a short body keeps what was read. With `finiteCellField`, a cell
  // that holds no finite number is refused as damage under that name.
  int Read(CFileStream& file, const char* finiteCellField = nullptr);

  // The capacities a read takes from a record of `rows` x `columns` that stores
  // the given capacities and label sizes: the stored ones when they could be a
  // table's (no fewer than the counts, no more than growing from a small table
  // gives) and their blocks stay small; else the counts.
  static void StoredCapacities(int32_t rows, int32_t columns, int32_t rowLabelSize, int32_t columnLabelSize,
                               int32_t* rowCapacity, int32_t* columnCapacity);

 private:
  // One direction of the table: rows or columns.
  struct Axis {
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t labelSize = 0;
    char* labels = nullptr;  // capacity x labelSize bytes, or null
  };
  static char* RebuildLabels(const Axis& axis, int32_t capacity, int32_t labelSize, bool* failed);
  static int GetLabel(const Axis& axis, int index, int* size, char** block);
  static int GetLabels(const Axis& axis, int* count, int* size, char** block);
  static int LabelEquals(const Axis& axis, int index, const char* text, int textLength);
  // Room for one more row (column) with a label of n bytes.
  int MakeRoomForLine(bool rows, int n);
  int Append(bool rows, int n, const char* label);
  int Insert(bool rows, int index, int n, const char* label);
  int Delete(bool rows, int index);
  int SetLabel(bool rows, int index, int n, const char* label);
  static void StoreLabel(Axis& axis, int index, int n, const char* label);
  float& Cell(int row, int column) { return m_cells[row + static_cast<int64_t>(column) * m_rows.capacity]; }
  // The cell of line `line` along rows (or columns) and `other` across them.
  float& Along(bool rows, int line, int other) { return rows ? Cell(line, other) : Cell(other, line); }
  float Cell(int row, int column) const {
    return m_cells[row + static_cast<int64_t>(column) * m_rows.capacity];
  }

  Axis m_rows;
  Axis m_columns;
  float* m_cells = nullptr;  // row capacity x column capacity, column by column
};
