/*
 * Edits the rows and columns of a size table and keeps what hangs on them in step. Record i in
 * data.records describes row i + 1 of data.table and colour i of data.colours, so a change to the
 * sizes has to reach the three together. The companion table at kPerRecordCompanion follows the
 * records row for row, while those before it have one row per main size. Selection holds record
 * indices and extras holds measure indices, both from 0, so inserts and deletes renumber them. A
 * pattern's tables come in through LoadFromPattern, are padded with blank measures for editing,
 * and leave through GetSizeTable.
 */
#include "dialogs/size/SizeTableModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/Memory.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"

namespace {

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// Byte range taken as the first half of a two-byte character.
bool IsLead(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x81 && u <= 0xFE;
}

// The cells of row `to` become the weighted sum of rows `terms` (1-based; a row that
// is not there counts as 0), in double precision.
void Combine(CLabeledTable& t, int to, const std::vector<std::pair<int, double>>& terms) {
  // The sum for a column is complete before its cell is written, so `to` may itself be among the
  // terms.
  int columns = 0;
  t.GetSize(nullptr, &columns);
  for (int c = 1; c <= columns; ++c) {
    double v = 0;
    for (const auto& [row, weight] : terms) v += weight * static_cast<double>(t.GetCell(row, c));
    t.SetCell(to, c, static_cast<float>(v));
  }
}

int Rows(const CLabeledTable& t) {
  int rows = 0;
  t.GetSize(&rows, nullptr);
  return rows;
}
int Columns(const CLabeledTable& t) {
  int columns = 0;
  t.GetSize(nullptr, &columns);
  return columns;
}

void SetColumnText(CLabeledTable& t, int column, const std::string& label) {
  t.SetColumnLabel(column, static_cast<int>(label.size()), label.c_str());
}

// Name and second text of a measure label.
std::pair<std::string, std::string> SplitLabel(const std::string& label) {
  // The first line feed divides the label: "Chest\nBust" gives {"Chest", "Bust"}, and a label
  // without one is all name with an empty second text.
  const size_t lf = label.find('\n');
  if (lf == std::string::npos) return {label, {}};
  return {label.substr(0, lf), label.substr(lf + 1)};
}

// Label capacities count as content here, and cells are compared exactly, with no tolerance. The
// dimensions are checked first, which keeps the loops below inside both tables.
bool SameContents(const CLabeledTable& a, const CLabeledTable& b) {
  int ar = 0, ac = 0, br = 0, bc = 0;
  a.GetSize(&ar, &ac);
  b.GetSize(&br, &bc);
  if (ar != br || ac != bc || a.GetRowLabelSize() != b.GetRowLabelSize() ||
      a.GetColumnLabelSize() != b.GetColumnLabelSize())
    return false;
  for (int r = 1; r <= ar; ++r)
    if (RowLabelText(a, r) != RowLabelText(b, r)) return false;
  for (int c = 1; c <= ac; ++c) {
    if (ColumnLabelText(a, c) != ColumnLabelText(b, c)) return false;
    for (int r = 1; r <= ar; ++r)
      if (a.GetCell(r, c) != b.GetCell(r, c)) return false;
  }
  return true;
}

}  // namespace

// Compares byte strings with a to z folded. A two-byte character must match exactly and is stepped
// over as a pair, because its second byte can have the value of an ASCII letter and would
// otherwise be folded, making two different characters equal. A lead byte at the very end has no
// partner and is compared as a single byte.
bool SameTextNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (IsLead(a[i]) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

std::string WithExtension(const std::string& path, const std::string& ext) {
  // The length test comes first, since the unsigned subtraction would wrap for a path shorter than
  // the extension.
  if (path.size() >= ext.size() && SameTextNoCase(path.substr(path.size() - ext.size()), ext)) return path;
  return path + ext;
}

// ---- pattern mode

void CSizeTableModel::LoadFromPattern(const CPatternData& pattern) {
  const CPieceTable& pieces = pattern.GetPieceTable();
  data.currentSizeId = pieces.GetCurrentPiece();
  pattern.GetTables(data.table, companions[0], companions[1], companions[2], companions[3], companions[4]);
  // The copy is taken before PadSizeRows adds blank columns, so that GetSizeTable can compare
  // against the table as the pattern gave it. If the copy fails, m_hasOriginal is false and
  // GetSizeTable returns the working table.
  m_hasOriginal = m_original.CopyFrom(data.table) == 0;
  PadSizeRows();
  const int rows = Rows(data.table);
  data.records.clear();
  data.colours.clear();
  data.records.reserve(static_cast<size_t>(2 * rows + 2));
  for (int i = 1; i <= rows; ++i) {
    const int id = pieces.GetPieceIdAt(i);
    // Negative parents and size numbers become 0. Parent 0 is what marks a main size in the rest
    // of the model, so a -1 left here would take the record out of MainSizes.
    data.records.push_back(CSizeRecord{id, pieces.IsPieceChecked(id) ? 1 : 0,
                                       std::max(pieces.GetPieceParent(id), 0),
                                       std::max(pieces.GetPieceSizeNumber(id), 0)});
    int32_t colour = 0;
    pieces.GetPieceColorAt(i, &colour);
    data.colours.push_back(static_cast<uint32_t>(colour));
  }
  pieces.GetSizeRange(&data.subSizeCount, &data.masterSubSize);
  data.lastSizeId = pieces.GetLastPieceId();
}

void CSizeTableModel::PadSizeRows() {
  // The count is noted before padding. A table that already has enough measures gives a zero or
  // negative number to append, and the loop in AppendMeasures then does nothing.
  initialMeasureCount = Columns(data.table);
  AppendMeasures(kShownMeasureRows - initialMeasureCount);
}

void CSizeTableModel::GetSizeTable(CLabeledTable& out) {
  // This works on data.table itself, not on a copy, and must precede the comparison: the blank
  // columns added for editing would make an untouched table look changed.
  DropUnnamedMeasures(data.table);
  // Unchanged, the pattern's table goes back with its own capacities, so an OK
  // without a change changes no byte of the pattern.
  if (m_hasOriginal && SameContents(data.table, m_original)) {
    out.CopyFrom(m_original);
    return;
  }
  out.CopyFrom(data.table);
}

// ---- views

std::vector<int> CSizeTableModel::MainSizes() const {
  // Record indices from 0, in table order. Their positions in this list serve as the numbering for
  // view modes 2 and up and for the rows of the per-main companions.
  std::vector<int> out;
  for (int i = 0; i < SizeCount(); ++i)
    if (data.records[static_cast<size_t>(i)].parentId == 0) out.push_back(i);
  return out;
}

// Record indices shown by the current view: mode 0 gives the whole table, mode 1 the main sizes,
// mode 2 + j the group of the j-th main size. With main sizes at records {1, 4}, mode 3 picks
// position 1, so record 4 and the records naming it as parent. A mode past the last main size, or
// a group mode without sub sizes, gives an empty list.
std::vector<int> CSizeTableModel::ViewList() const {
  std::vector<int> out;
  if (viewMode == 0) {
    for (int i = 0; i < SizeCount(); ++i) out.push_back(i);
  } else if (viewMode == 1) {
    out = MainSizes();
  } else if (data.subSizeCount > 0) {
    const std::vector<int> mains = MainSizes();
    if (viewMode - 2 < static_cast<int>(mains.size())) {
      const int32_t id = data.records[static_cast<size_t>(mains[static_cast<size_t>(viewMode - 2)])].sizeId;
      for (int i = 0; i < SizeCount(); ++i) {
        const CSizeRecord& r = data.records[static_cast<size_t>(i)];
        if (r.sizeId == id || r.parentId == id) out.push_back(i);
      }
    }
  }
  return out;
}

int CSizeTableModel::RecordOfId(int32_t id) const {
  for (int i = 0; i < SizeCount(); ++i)
    if (data.records[static_cast<size_t>(i)].sizeId == id) return i;
  return -1;
}

// Records count from 0 and table rows from 1, hence the + 1 here and wherever a record index meets
// a table.
std::string CSizeTableModel::SizeName(int record) const { return RowLabelText(data.table, record + 1); }

// Call after `count` records went in at `at`. With 2 inserted at 3, the selection {1, 3, 5}
// becomes {1, 5, 7}.
void CSizeTableModel::ShiftSelection(int at, int count) {
  std::set<int> moved;
  for (int i : selection) moved.insert(i >= at ? i + count : i);
  selection.swap(moved);
}

// Counterpart for removal: selected records inside the removed span are forgotten and later ones
// move down. With 2 removed at 3, {1, 4, 6} becomes {1, 4}, the 4 being the former 6.
void CSizeTableModel::DropSelection(int at, int count) {
  std::set<int> moved;
  for (int i : selection) {
    if (i < at) moved.insert(i);
    else if (i >= at + count) moved.insert(i - count);
  }
  selection.swap(moved);
}

// ---- sizes

int CSizeTableModel::SubSizeReference(int k, int before, const std::vector<int>& oldRow) const {
  // Finds an old sub size numbered k whose offset from its main size a new one can copy. One
  // belonging to the current size wins at once; failing that, the earliest in the table is taken.
  // The result is an old record index, to be mapped through oldRow, or -1 when no old sub size has
  // that number.
  int first = -1;
  for (int i = before - 1; i >= 0; --i) {
    const CSizeRecord& r = data.records[static_cast<size_t>(oldRow[static_cast<size_t>(i)] - 1)];
    if (r.subSizeNumber != k || r.parentId == 0) continue;
    if (r.parentId == data.currentSizeId) return i;
    first = i;  // the scan runs backwards: the last one met is nearest the start
  }
  return first;
}

// The pointers refer to the model's own tables. A per-record companion without rows is not in use
// and is left out, so it stays empty instead of gaining rows for the new sizes alone.
std::vector<CLabeledTable*> CSizeTableModel::PerRecordTables() {
  std::vector<CLabeledTable*> out = {&data.table};
  if (Rows(companions[kPerRecordCompanion]) > 0) out.push_back(&companions[kPerRecordCompanion]);
  return out;
}

// Which sub size number the main size itself occupies, forced into 1 to subSizeCount; 0 means
// there are no sub sizes.
int CSizeTableModel::MasterSlot() const {
  return data.subSizeCount > 0 ? std::clamp(data.masterSubSize, 1, data.subSizeCount) : 0;
}

// A group of new records (one main size and its sub sizes, or one plain size) at
// record index `at`; their rows are inserted in every per-record table. The main
// size's rows take `mainTerms` (rows of the tables as they are after the insertion),
// each sub size the main size's value plus its reference's offset from its own main
// size. Records older than `before` may be references; `oldRow` maps an old record
// index to its row now.
void CSizeTableModel::InsertGroup(int at, bool labelMain, const std::vector<std::string>& names,
                                  const std::vector<std::pair<int, double>>& mainTerms, int before,
                                  const std::vector<int>& oldRow) {
  const int n = data.subSizeCount;
  const int master = MasterSlot();
  const int groupSize = n > 0 ? n : 1;
  const std::vector<CLabeledTable*> tables = PerRecordTables();
  // The main size's id is drawn ahead of the loop because sub sizes placed before the master slot
  // already need it as their parent.
  const int32_t mainId = NewId();
  std::vector<CSizeRecord> group;
  for (int k = 1; k <= groupSize; ++k) {
    const bool isMain = n <= 0 || k == master;
    const std::string label =
        isMain && !labelMain ? std::string() : (k - 1 < static_cast<int>(names.size()) ? names[k - 1] : "");
    for (CLabeledTable* t : tables) {
      // Names go into the size table; the companion's rows are inserted without a label.
      const std::string& text = t == &data.table ? label : std::string();
      t->InsertRow(at + k, static_cast<int>(text.size()), text.empty() ? nullptr : text.c_str());
    }
    // The records are collected aside and inserted after the loop, in the same order as the rows.
    // They start with shown 0.
    group.push_back(isMain ? CSizeRecord{mainId, 0, 0, n > 0 ? master : 0} : CSizeRecord{NewId(), 0, mainId, k});
  }
  data.records.insert(data.records.begin() + at, group.begin(), group.end());
  // The colour follows from the position in the table. data.colours must already hold at least
  // `at` entries, or the insert position would lie past its end.
  for (int j = 0; j < groupSize; ++j)
    data.colours.insert(data.colours.begin() + at + j, SizePaletteColour(at + j));
  // Values: the main size's row first, then its sub sizes from it.
  const int mainRow = at + (n > 0 ? master : 1);
  for (CLabeledTable* t : tables)
    if (!mainTerms.empty()) Combine(*t, mainRow, mainTerms);
  for (int k = 1; k <= groupSize && n > 0; ++k) {
    if (k == master) continue;
    // Both ref and refMain are old record indices, so they go through oldRow before touching a
    // table. When either is missing, the new row keeps the values it was inserted with.
    const int ref = SubSizeReference(k, before, oldRow);
    if (ref < 0) continue;
    const int refMain = [&] {
      for (int i = 0; i < before; ++i)
        if (data.records[static_cast<size_t>(oldRow[static_cast<size_t>(i)] - 1)].sizeId ==
            data.records[static_cast<size_t>(oldRow[static_cast<size_t>(ref)] - 1)].parentId)
          return i;
      return -1;
    }();
    if (refMain < 0) continue;
    // With a new main size of 100 and a reference sub size of 92 whose main size is 90, the new
    // sub size becomes 100 + 92 - 90 = 102.
    for (CLabeledTable* t : tables)
      Combine(*t, at + k,
              {{mainRow, 1.0}, {oldRow[static_cast<size_t>(ref)], 1.0}, {oldRow[static_cast<size_t>(refMain)], -1.0}});
  }
}

void CSizeTableModel::AppendGroups(int count, bool labelMains) {
  // Fixed before the loop so that references come from the sizes that were there at the start, not
  // from groups just appended. Appending moves no old row, which is why oldRow is a plain i + 1.
  const int before = SizeCount();
  const std::vector<int> mains = MainSizes();
  const std::vector<std::string> names = data.subSizeCount > 0 ? GetSubSizeNames() : std::vector<std::string>{};
  std::vector<int> oldRow(static_cast<size_t>(before));
  for (int i = 0; i < before; ++i) oldRow[static_cast<size_t>(i)] = i + 1;
  const bool extrapolate = mains.size() >= 2;
  const int last = extrapolate ? mains.back() + 1 : 0;
  const int prev = extrapolate ? mains[mains.size() - 2] + 1 : 0;
  for (int g = 1; g <= count; ++g) {
    std::vector<std::pair<int, double>> terms;
    // Continues the line through the last two main sizes: last + g * (last - prev). With 84 and
    // 88, the second new size gets 3 * 88 - 2 * 84 = 96. With fewer than two main sizes there is
    // no line, and the terms stay empty.
    if (extrapolate) terms = {{last, 1.0 + g}, {prev, -static_cast<double>(g)}};
    InsertGroup(SizeCount(), labelMains, names, terms, before, oldRow);
  }
  // The per-main tables: `count` rows from their own last two.
  for (int c = 0; c < kPerRecordCompanion; ++c) {
    CLabeledTable& t = companions[c];
    // Counted before the appends, so `rows` and `rows - 1` keep pointing at the last two original
    // rows in each round.
    const int rows = Rows(t);
    if (rows == 0) continue;
    for (int g = 1; g <= count; ++g) {
      t.AppendRow(0, nullptr);
      if (rows >= 2) Combine(t, rows + g, {{rows, 1.0 + g}, {rows - 1, -static_cast<double>(g)}});
    }
  }
}

void CSizeTableModel::AppendSize() { AppendGroups(1, false); }

// Five groups: with sub sizes every row of a group, the main size's too, is named.
void CSizeTableModel::AppendFiveSizes() { AppendGroups(5, data.subSizeCount > 0); }

// p is a position in the current view: a record index in mode 0, a place among the main sizes in
// mode 1. Group views insert nothing and return false. A click on a sub size stands for its main
// size, so a group is not split.
bool CSizeTableModel::InsertSize(int p) {
  const int n = data.subSizeCount;
  const std::vector<int> mains = MainSizes();
  int target = -1;  // the main size the new group goes before
  if (viewMode == 0 && p >= 0 && p < SizeCount()) {
    const CSizeRecord& r = data.records[static_cast<size_t>(p)];
    target = n > 0 && r.parentId != 0 ? RecordOfId(r.parentId) : p;
  } else if (viewMode == 1 && p >= 0 && p < static_cast<int>(mains.size())) {
    target = mains[static_cast<size_t>(p)];
  }
  if (target < 0) return false;
  const int32_t targetId = data.records[static_cast<size_t>(target)].sizeId;
  // The main size need not lead its group: with master slot 2 a sub size stands before it. The new
  // group has to go in front of the first member found.
  int first = target;
  for (int i = 0; i < SizeCount(); ++i) {
    const CSizeRecord& r = data.records[static_cast<size_t>(i)];
    if (r.sizeId == targetId || (n > 0 && r.parentId == targetId)) {
      first = i;
      break;
    }
  }
  const int before = SizeCount();
  const int groupSize = n > 0 ? n : 1;
  std::vector<int> oldRow(static_cast<size_t>(before));
  // Where the old records will be after the insertion. With first 2 and a group of 3, old record 1
  // stays at row 2 and old record 2 moves to row 6.
  for (int i = 0; i < before; ++i) oldRow[static_cast<size_t>(i)] = (i < first ? i : i + groupSize) + 1;
  // The main size before the group and the one after the target.
  int previous = -1, next = -1;
  for (int m : mains) {
    if (m < first) previous = m;
    if (m > target && next < 0) next = m;
  }
  std::vector<std::pair<int, double>> terms;
  const int targetRow = oldRow[static_cast<size_t>(target)];
  // Between two main sizes the new one takes the midpoint, 84 and 88 giving 86. In front of the
  // first it extends the line backwards, 2 * 84 - 88 = 80. With no neighbour to work from, the
  // terms stay empty and no main values are computed.
  if (first > 0 && previous >= 0)
    terms = {{oldRow[static_cast<size_t>(previous)], 0.5}, {targetRow, 0.5}};
  else if (first == 0 && next >= 0)
    terms = {{targetRow, 2.0}, {oldRow[static_cast<size_t>(next)], -1.0}};
  const std::vector<std::string> names = n > 0 ? GetSubSizeNames() : std::vector<std::string>{};
  InsertGroup(first, false, names, terms, before, oldRow);
  ShiftSelection(first, groupSize);
  // The per-main tables: the new main size's place among the main sizes.
  int t = 1;
  // t ends as the row, from 1, that the new main size takes among the main sizes.
  for (int m : mains) t += m < first ? 1 : 0;
  for (int c = 0; c < kPerRecordCompanion; ++c) {
    CLabeledTable& table = companions[c];
    const int rows = Rows(table);
    if (rows == 0) continue;
    table.InsertRow(t, 0, nullptr);
    // `rows` is the count before the insertion, and the old rows from t on have moved down by one.
    // At the top, rows 2 and 3 are therefore the former first two; further down, the midpoint
    // needs a row on both sides.
    if (t == 1 && rows >= 2) Combine(table, 1, {{2, 2.0}, {3, -1.0}});
    else if (t > 1 && t + 1 <= rows + 1) Combine(table, t, {{t - 1, 0.5}, {t + 1, 0.5}});
  }
  return true;
}

void CSizeTableModel::DeleteSize(int record) {
  if (record < 0 || record >= SizeCount()) return;
  const CSizeRecord r = data.records[static_cast<size_t>(record)];
  int first = record, count = 1, mainRow = 0;
  // Deleting a main size takes its sub sizes along, since they would name a parent that is gone. A
  // sub size goes alone, and mainRow stays 0 so that the per-main companions are not touched.
  if (r.parentId == 0) {
    const std::vector<int> mains = MainSizes();
    mainRow = static_cast<int>(std::find(mains.begin(), mains.end(), record) - mains.begin()) + 1;
    if (data.subSizeCount > 0) {
      count = 0;
      // Finds the first member and the number of members. The deletion below removes that many
      // consecutive rows from there, so it relies on a group's records lying side by side.
      for (int i = 0; i < SizeCount(); ++i) {
        const CSizeRecord& x = data.records[static_cast<size_t>(i)];
        if (x.sizeId == r.sizeId || x.parentId == r.sizeId) {
          first = count == 0 ? i : first;
          ++count;
        }
      }
    }
  }
  count = std::min(count, SizeCount() - first);
  // The same row number is deleted `count` times, because the following rows move up after each
  // deletion.
  for (CLabeledTable* t : PerRecordTables())
    for (int k = 0; k < count; ++k) t->DeleteRow(first + 1);
  data.records.erase(data.records.begin() + first, data.records.begin() + first + count);
  // Both ends are capped at the list's size, as there may be fewer colours than records.
  data.colours.erase(data.colours.begin() + std::min<size_t>(first, data.colours.size()),
                     data.colours.begin() + std::min<size_t>(first + count, data.colours.size()));
  if (mainRow > 0)
    for (int c = 0; c < kPerRecordCompanion; ++c)
      if (Rows(companions[c]) > 0) companions[c].DeleteRow(mainRow);
  DropSelection(first, count);
}

// ---- grading by steps

bool CSizeTableModel::GradeBySteps(bool byStep, bool optionChecked) {
  // Fills measures from a reference size and the steps typed in extras (measure index to step). A
  // false return leaves extras and selection in place; a true one has used them up.
  if (SizeCount() == 0) return false;
  const int n = data.subSizeCount;
  const std::vector<int> mains = MainSizes();
  // Record and reference are record indices from 0; distance is signed, negative for sizes before
  // the reference.
  struct Target {
    int record, reference, distance;
  };
  std::vector<Target> targets;
  // Main sizes are graded from the current size. The option matters just in mode 0 with sub sizes,
  // where ticking it grades the sub sizes of every group instead.
  if (viewMode == 1 || (viewMode == 0 && (n <= 0 || !optionChecked))) {
    int refPos = -1;
    for (size_t i = 0; i < mains.size(); ++i)
      if (data.records[static_cast<size_t>(mains[i])].sizeId == data.currentSizeId) refPos = static_cast<int>(i);
    // The current id must belong to a main size; a sub size's id is not among `mains` and ends the
    // call. The reference is left out of the targets, so its values stay fixed while the others
    // are computed from it.
    if (refPos < 0) return false;
    for (size_t i = 0; i < mains.size(); ++i)
      if (static_cast<int>(i) != refPos)
        targets.push_back({mains[i], mains[static_cast<size_t>(refPos)], static_cast<int>(i) - refPos});
  } else if (viewMode >= 2) {
    // In a group view the sub sizes are graded from their own main size, with the difference of
    // slot numbers as distance: slot 1 against a main size in slot 3 is -2.
    if (viewMode - 2 >= static_cast<int>(mains.size())) return false;
    const int m = mains[static_cast<size_t>(viewMode - 2)];
    const CSizeRecord& main = data.records[static_cast<size_t>(m)];
    for (int i = 0; i < SizeCount(); ++i) {
      const CSizeRecord& r = data.records[static_cast<size_t>(i)];
      if (r.parentId == main.sizeId) targets.push_back({i, m, r.subSizeNumber - main.subSizeNumber});
    }
  } else {
    // As in a group view, but across the table. Sub sizes whose parent id is not found are passed
    // over.
    for (int i = 0; i < SizeCount(); ++i) {
      const CSizeRecord& r = data.records[static_cast<size_t>(i)];
      if (r.parentId == 0) continue;
      const int m = RecordOfId(r.parentId);
      if (m < 0) continue;
      targets.push_back({i, m, r.subSizeNumber - data.records[static_cast<size_t>(m)].subSizeNumber});
    }
  }
  const int columns = Columns(data.table);
  for (const Target& t : targets) {
    // An empty selection means no restriction; otherwise targets outside it keep their values.
    if (!selection.empty() && selection.count(t.record) == 0) continue;
    for (const auto& [m, step] : extras) {
      if (m < 0 || m >= columns) continue;
      const double v = data.table.GetCell(t.reference + 1, m + 1);
      const double s = step;
      // With a reference of 90 and a step of 2, the size two places before it gets 86 by step. By
      // offset the distance is ignored and it gets 92.
      data.table.SetCell(t.record + 1, m + 1, static_cast<float>(byStep ? v + s * t.distance : v + s));
    }
  }
  extras.clear();
  selection.clear();
  return true;
}

// ---- sub sizes

std::vector<std::string> CSizeTableModel::GetSubSizeNames() const {
  // Slot k - 1 of the result holds the name for sub size number k, and stays empty when that
  // number has no record or its row has no name.
  std::vector<std::string> out;
  const int n = data.subSizeCount;
  if (n <= 0) return out;
  out.resize(static_cast<size_t>(n));
  for (int k = 1; k <= n; ++k) {
    int chosen = -1, firstMet = -1;
    for (int i = 0; i < SizeCount(); ++i) {
      const CSizeRecord& r = data.records[static_cast<size_t>(i)];
      if (r.subSizeNumber != k) continue;
      if (firstMet < 0) firstMet = i;
      // A member of the current size's group is preferred; the first record met with this number
      // is the fallback.
      if (r.sizeId == data.currentSizeId || r.parentId == data.currentSizeId) chosen = i;
    }
    if (chosen < 0) chosen = firstMet;
    if (chosen < 0) continue;
    const std::string text = SizeName(chosen);
    if (text.empty()) continue;
    const CSizeRecord& r = data.records[static_cast<size_t>(chosen)];
    const int mainRecord = RecordOfId(r.parentId < 1 ? r.sizeId : r.parentId);
    const std::string mainName = mainRecord >= 0 ? SizeName(mainRecord) : std::string();
    // The main size's name is taken off either side of the first underscore: with main size "M",
    // both "M_Long" and "Long_M" give "Long". A name that matches on neither side is kept whole.
    const size_t bar = text.find('_');
    std::string entry = text;
    if (!mainName.empty() && bar != std::string::npos) {
      const std::string left = text.substr(0, bar), right = text.substr(bar + 1);
      if (SameTextNoCase(left, mainName)) entry = right;
      else if (SameTextNoCase(right, mainName)) entry = left;
    }
    out[static_cast<size_t>(k - 1)] = entry;
  }
  return out;
}

void CSizeTableModel::ApplySubSizes(int count, int master, const std::vector<std::string>& names,
                                    const std::vector<int>& flags) {
  // Rebuilds the rows from the main sizes alone; earlier sub sizes and their values are dropped.
  // The new tables and records grow beside the old ones, which are still being read, and are
  // swapped in at the end. The per-main companions need no change, as the main sizes keep their
  // number and order.
  const std::vector<int> mains = MainSizes();
  CLabeledTable table, perRecord;
  const bool keepPerRecord = Rows(companions[kPerRecordCompanion]) > 0;
  // The measure columns stay; the rows are made anew.
  table.CopyFrom(data.table);
  while (Rows(table) > 0) table.DeleteRow(Rows(table));
  if (keepPerRecord) {
    perRecord.CopyFrom(companions[kPerRecordCompanion]);
    while (Rows(perRecord) > 0) perRecord.DeleteRow(Rows(perRecord));
  }
  std::vector<CSizeRecord> records;
  std::vector<uint32_t> colours;
  const int n = count > 0 ? count : 0;
  if (n > 0) master = master >= 1 && master <= n ? master : 1;
  // Appends a row with the values of old record `from`. New sub sizes thus start out equal to
  // their main size, and the companion, if used, gains its row in the same step.
  const auto copyRow = [&](int from, const std::string& label) {
    table.AppendRow(static_cast<int>(label.size()), label.empty() ? nullptr : label.c_str());
    for (int c = 1; c <= Columns(table); ++c) table.SetCell(Rows(table), c, data.table.GetCell(from + 1, c));
    if (keepPerRecord) {
      perRecord.AppendRow(0, nullptr);
      for (int c = 1; c <= Columns(perRecord); ++c)
        perRecord.SetCell(Rows(perRecord), c, companions[kPerRecordCompanion].GetCell(from + 1, c));
    }
  };
  for (size_t mi = 0; mi < mains.size(); ++mi) {
    const int m = mains[mi];
    const CSizeRecord& main = data.records[static_cast<size_t>(m)];
    const uint32_t mainColour = static_cast<size_t>(m) < data.colours.size() ? data.colours[static_cast<size_t>(m)] : 0;
    if (n == 0) {
      copyRow(m, SizeName(m));
      records.push_back({main.sizeId, main.shown, 0, 0});
      colours.push_back(mainColour);
      continue;
    }
    for (int k = 1; k <= n; ++k) {
      // Index into names and flags, laid out as n entries per main size. With n = 3, the second
      // main size (mi 1) and k = 2 give 4.
      const size_t at = mi * static_cast<size_t>(n) + static_cast<size_t>(k - 1);
      // The master stands for the main size itself: it is always made, or the sub
      // sizes would name a parent that is gone.
      if (k != master && (at >= flags.size() || flags[at] != 1)) continue;
      copyRow(m, at < names.size() ? names[at] : SizeName(m));
      if (k == master) {
        records.push_back({main.sizeId, main.shown, 0, k});
        colours.push_back(mainColour);
      } else {
        // Sub sizes get fresh ids and start shown, while the master keeps the main size's id,
        // shown flag and colour.
        records.push_back({NewId(), 1, main.sizeId, k});
        colours.push_back(SizePaletteColour(static_cast<int64_t>(at)));
      }
    }
  }
  data.table.Swap(table);
  if (keepPerRecord) companions[kPerRecordCompanion].Swap(perRecord);
  data.records.swap(records);
  data.colours.swap(colours);
  data.subSizeCount = n;
  data.masterSubSize = n > 0 ? master : 0;
  // The record indices have changed meaning, so a group view or an old selection would point at
  // other sizes. The extras stay valid because the measure columns are the same.
  viewMode = 0;
  selection.clear();
}

// ---- measures

int CSizeTableModel::MeasureCount() const { return Columns(data.table); }

// Returns 0 when neither text is in use, 1 when a name matches, 2 when a second text does. The
// first matching column decides, and within a column the name is tested first.
int CSizeTableModel::FindMeasureName(const std::string& name, const std::string& second) const {
  if (name.empty() && second.empty()) return 0;
  for (int c = 1; c <= MeasureCount(); ++c) {
    const std::string label = ColumnLabelText(data.table, c);
    if (label.empty()) continue;
    const auto [n, s] = SplitLabel(label);
    if (SameTextNoCase(n, name)) return 1;
    if (!s.empty() && SameTextNoCase(s, second)) return 2;
  }
  return 0;
}

// column counts from 1 and is skipped, so a measure does not clash with its own text. Kind 0
// compares names, kind 1 second texts.
bool CSizeTableModel::IsMeasureNameUsed(int column, int kind, const std::string& text) const {
  if (text.empty()) return false;
  for (int c = 1; c <= MeasureCount(); ++c) {
    if (c == column) continue;
    const std::string label = ColumnLabelText(data.table, c);
    if (label.empty()) continue;
    const auto [n, s] = SplitLabel(label);
    if (kind == 0 && SameTextNoCase(n, text)) return true;
    if (kind == 1 && !s.empty() && label.find('\n') != std::string::npos && SameTextNoCase(s, text)) return true;
  }
  return false;
}

void CSizeTableModel::AppendMeasures(int count) {
  for (int i = 0; i < count; ++i) data.table.AppendColumn(0, nullptr);
}

// m counts from 0, table columns from 1. Typed steps move with their measures: after an insert at
// 2, a step at 2 is found at 3 and one at 1 stays.
void CSizeTableModel::InsertMeasure(int m) {
  data.table.InsertColumn(m + 1, 0, nullptr);
  std::map<int, float> moved;
  for (const auto& [index, value] : extras) moved[index >= m ? index + 1 : index] = value;
  extras.swap(moved);
}

void CSizeTableModel::DeleteMeasure(int m) {
  // When the table refuses the deletion, the extras must not be renumbered either. Otherwise the
  // deleted measure's step is dropped and later ones move down by one.
  if (data.table.DeleteColumn(m + 1) != 0) return;
  std::map<int, float> moved;
  for (const auto& [index, value] : extras)
    if (index != m) moved[index > m ? index - 1 : index] = value;
  extras.swap(moved);
  // Blank columns are added at the end again so that the editor's rows stay backed by real
  // columns.
  if (MeasureCount() < kShownMeasureRows) AppendMeasures(kShownMeasureRows - MeasureCount());
}

int CSizeTableModel::FirstUnnamedMeasure() const {
  for (int c = 1; c <= MeasureCount(); ++c) {
    const std::string label = ColumnLabelText(data.table, c);
    // A label starting with a line feed has a second text but no name and counts as unnamed. The
    // result counts from 1; one past the last column means that none is free, a target
    // PlaceLibraryNames accepts.
    if (label.empty() || label[0] == '\n') return c;
  }
  return MeasureCount() + 1;
}

void CSizeTableModel::PlaceLibraryNames(int target, const std::vector<std::pair<std::string, std::string>>& entries,
                                        std::vector<int>* refused) {
  int accepted = 0;
  for (const auto& [name, second] : entries) {
    if (name.empty()) continue;
    // Names placed earlier in this same call are found too, so a name listed twice in `entries` is
    // refused the second time.
    const int found = FindMeasureName(name, second);
    if (found != 0) {
      if (refused != nullptr) refused->push_back(found == 1 ? 20086 : 20087);
      continue;
    }
    // The first accepted name takes over the target column, and later ones get a new column behind
    // it. With target 5, the second name calls InsertMeasure(5), which counts from 0 and so
    // creates column 6. Refused names do not advance the position.
    if (accepted > 0) InsertMeasure(target + accepted - 1);
    // A target one past the last measure gets a column of its own first.
    if (target + accepted > MeasureCount()) AppendMeasures(target + accepted - MeasureCount());
    SetColumnText(data.table, target + accepted, name + "\n" + second);
    ++accepted;
  }
}

// ---- shown flags

void CSizeTableModel::SetViewShown(int flag) {
  for (int i : ViewList()) data.records[static_cast<size_t>(i)].shown = flag;
  // In a full view without sub sizes, hiding everything still leaves the current size shown.
  if (viewMode == 0 && data.subSizeCount <= 0) {
    const int current = RecordOfId(data.currentSizeId);
    if (current >= 0) data.records[static_cast<size_t>(current)].shown = 1;
  }
}

void CSizeTableModel::EnsureOneShown() {
  const int rows = std::min(Rows(data.table), SizeCount());
  int current = -1;
  for (int i = 0; i < rows; ++i) {
    const CSizeRecord& r = data.records[static_cast<size_t>(i)];
    if (r.sizeId == data.currentSizeId) current = i;
    // One shown size settles it, so the line after the loop is reached when none is. It then shows
    // the current size, or changes nothing if that id is not in the table.
    if (r.shown == 1) return;
  }
  if (current >= 0) data.records[static_cast<size_t>(current)].shown = 1;
}

void CSizeTableModel::NewTable() {
  data.table.Clear();
  data.records.clear();
  data.colours.clear();
  data.currentSizeId = 1;
  data.lastSizeId = 0;
  data.subSizeCount = 0;
  data.masterSubSize = 0;
  initialMeasureCount = 0;
  // Group views and both index lists refer to the sizes and measures just cleared, so they are
  // reset along with them.
  viewMode = 0;
  selection.clear();
  extras.clear();
}

namespace {
// Measures that moved by more than this count as changed. The cells are floats: a
// typed change of exactly a hundredth reads as up to a few millionths more, which
// the slack keeps from counting.
constexpr float kMeasureTolerance = 0.01f;
constexpr float kFloatSlack = 5e-5f;

}  // namespace

void BuildPieceTableFromSizes(const CSizeTableModel& model, const CLabeledTable& sizes,
                              const std::vector<uint32_t>& colours, CPieceTable& pieces,
                              std::vector<int32_t>& checkedIds) {
  // Row k + 1 of `sizes` must name record k, so the table has to be in the records' order.
  const auto& records = model.data.records;
  pieces.Clear();
  pieces.Reserve(static_cast<int>(records.size()));
  checkedIds.clear();
  for (size_t k = 0; k < records.size(); ++k) {
    const CSizeRecord& r = records[k];
    // The record is added first because the calls below address the piece by its id. The checked
    // ids are collected in record order.
    pieces.AddNameRecord(r.sizeId, r.parentId, r.subSizeNumber);
    pieces.SetPieceName(r.sizeId, RowLabelText(sizes, static_cast<int>(k) + 1).c_str());
    pieces.SetPieceChecked(r.sizeId, r.shown == 1 ? 1 : 0);
    if (r.shown == 1) checkedIds.push_back(r.sizeId);
    pieces.SetPieceShown(r.sizeId, 0);
    // Rows added in the editor have no colour passed in: they take black.
    pieces.SetPieceColor(r.sizeId, k < colours.size() ? static_cast<int32_t>(colours[k]) : 0);
  }
  pieces.SetSizeRange(model.data.subSizeCount, model.data.masterSubSize);
}

bool SizeMeasuresChanged(const CLabeledTable& before, int oldRow, const CLabeledTable& after, int newRow) {
  // Columns are counted in the old table, so measures added since are not compared. A move from 90
  // to 90.01 is within the tolerance; 90.02 counts as changed.
  const int columns = Columns(before);
  for (int c = 1; c <= columns; ++c)
    if (std::fabs(before.GetCell(oldRow, c) - after.GetCell(newRow, c)) > kMeasureTolerance + kFloatSlack) return true;
  return false;
}

