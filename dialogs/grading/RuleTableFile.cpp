// The rule table file; see RuleTableFile.h.
#include "dialogs/grading/RuleTableFile.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <algorithm>

#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/ParFile.h"
#include "base/StreamIO.h"

namespace {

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

// The name part of a column's label (before its first line feed), empty without one.
bool HasName(const CLabeledTable& t, int column) {
  // The label block belongs to the caller once returned, so both paths free it. A failed lookup
  // counts as unnamed.
  int size = 0;
  char* block = nullptr;
  if (t.GetColumnLabel(column, &size, &block) != 0 || block == nullptr) {
    FreeMem(block);
    return false;
  }
  const bool named = block[0] != 0 && block[0] != '\n';
  FreeMem(block);
  return named;
}

}  // namespace

// Turns one column of values into differences that lead outward from the base row, which keeps its
// value. With base 2, the values 1, 3, 6, 10 become 2, 3, 3, 4.
void RuleColumnToSteps(CLabeledTable& t, int c, int base) {
  const int rows = Rows(t);
  // Differences are taken from this copy, since writing a cell would spoil the neighbour's
  // subtraction. Slot 0 is unused, as rows count from 1.
  std::vector<float> v(static_cast<size_t>(rows) + 2, 0.0f);
  for (int r = 1; r <= rows; ++r) v[static_cast<size_t>(r)] = t.GetCell(r, c);
  // The second bound keeps the row above inside the table when base lies past the last row.
  for (int i = 1; i <= base - 1 && i + 1 <= rows; ++i)
    t.SetCell(i, c, v[static_cast<size_t>(i) + 1] - v[static_cast<size_t>(i)]);
  for (int i = rows; i >= base + 1 && i >= 2; --i)
    t.SetCell(i, c, v[static_cast<size_t>(i)] - v[static_cast<size_t>(i) - 1]);
}

void RuleValuesToSteps(CLabeledTable& t, int base) {
  const int columns = Columns(t);
  for (int c = 1; c <= columns; ++c) RuleColumnToSteps(t, c, base);
}

// Undoes RuleValuesToSteps for the same base. Each row needs its neighbour nearer the base already
// restored, so both loops run outward: with base 2, 2, 3, 3, 4 gives 3-2=1, then 3+3=6 and 6+4=10.
void RuleStepsToValues(CLabeledTable& t, int base) {
  const int rows = Rows(t), columns = Columns(t);
  for (int c = 1; c <= columns; ++c) {
    for (int i = std::min(base - 1, rows - 1); i >= 1; --i) t.SetCell(i, c, t.GetCell(i + 1, c) - t.GetCell(i, c));
    for (int i = std::max(base + 1, 2); i <= rows; ++i) t.SetCell(i, c, t.GetCell(i - 1, c) + t.GetCell(i, c));
  }
}

// A rule is two adjacent columns with its name on the first. Going from last to first, and second
// column before first, keeps the numbers of columns still to be visited unchanged.
void DropUnnamedRules(CLabeledTable& t) {
  for (int rule = Columns(t) / 2; rule >= 1; --rule) {
    if (HasName(t, 2 * rule - 1)) continue;
    t.DeleteColumn(2 * rule);
    t.DeleteColumn(2 * rule - 1);
  }
}

// The base index precedes the table, the order ParseRuleTableFile reads them in.
int WriteRuleTable(CFileStream& out, const CLabeledTable& table, int32_t baseIndex) {
  // The reader refuses a cell without a finite number: do not write one.
  if (!table.CellsFinite() || !WriteI32(out, baseIndex)) return 1;
  return table.Write(out);
}

int WriteRuleTableFile(const char* path, const CLabeledTable& table, int32_t baseIndex, bool report) {
  // Built in memory and put in place whole: a failed save leaves the old file.
  CFileStream out;
  if (!out.OpenSave(path)) {
    if (report) ReportLastError();
    return 1;
  }
  if (WriteRuleTable(out, table, baseIndex) != 0) {
    out.DiscardSave();
    return 1;
  }
  if (!out.CommitSave()) {
    if (report) ReportLastError();
    return 1;
  }
  return 0;
}

// Reads into locals and hands over only on success, so a failed read leaves the caller's base
// index and table as they were.
int ParseRuleTableFile(CFileStream& in, int32_t* baseIndex, CLabeledTable& table, CReadError* error) {
  CLabeledTable read;
  int32_t base = 0;
  const bool ok = ReadI32(in, base, "rule file base size") && read.Read(in, "rule cell") == 0;
  if (error != nullptr) {
    *error = in.LastReadError();
    // A failure for which the stream recorded no error still gets a kind, so the error never looks
    // clean when 1 is returned.
    if (!ok && error->Ok()) error->kind = ReadErrorKind::kTruncated;
  }
  if (!ok) return 1;
  *baseIndex = base;
  table.Swap(read);
  return 0;
}

int ReadRuleTableFile(const char* path, int32_t* baseIndex, CLabeledTable& table, CReadError* error, bool report) {
  CFileStream in;
  if (!in.Open(path, 0, report)) {
    if (error != nullptr) *error = CReadError{ReadErrorKind::kTruncated, 0, "rule file", "", 4, 0, __LINE__};
    return 1;
  }
  return ParseRuleTableFile(in, baseIndex, table, error);
}

// Lays the file's rows over `rows` rows so that the two base rows coincide, and continues past the
// file's ends by the last difference. File values 10, 12, 15 with base 2, fitted to 5 rows with
// base 3, give 8, 10, 12, 15, 18. On a return of 1, `out` may be partly filled.
int FitRuleTable(const CLabeledTable& file, int64_t fileBase, int rows, int base, bool steps, CLabeledTable& out) {
  out.Clear();
  for (int r = 0; r < rows; ++r)
    if (out.AppendRow(0, nullptr) != 0) return 1;
  const int64_t fileRows = Rows(file);
  const int fileColumns = Columns(file);
  // An empty file table is no failure: the result has its rows but no columns.
  if (fileRows < 1 || rows < 1) return 0;
  base = std::clamp(base, 1, rows);
  // Rows outside the file read as 0; the base index comes from the file, so every
  // row number is worked out in 64 bits.
  const auto F = [&](int c, int64_t r) { return r >= 1 && r <= fileRows ? file.GetCell(static_cast<int>(r), c) : 0.0f; };
  std::vector<float> d(static_cast<size_t>(rows) + 1, 0.0f);
  for (int c = 1; c <= fileColumns; ++c) {
    // The base and its two neighbours are settled first. Where the file has no neighbour on one
    // side, the difference on the other side is mirrored; a single row repeats its value
    // everywhere.
    const float a = F(c, fileBase);
    float below = a, above = a;
    if (fileRows == 1) {
      below = above = a;
    } else if (fileBase == 1) {
      above = F(c, 2);
      below = a - (above - a);
    } else if (fileBase == fileRows) {
      below = F(c, fileBase - 1);
      above = a + (a - below);
    } else {
      below = F(c, fileBase - 1);
      above = F(c, fileBase + 1);
    }
    int size = 0;
    char* label = nullptr;
    file.GetColumnLabel(c, &size, &label);
    // The length is bounded by the block's size, so a label without a terminator is not read past
    // its end.
    const int n = label != nullptr ? static_cast<int>(strnlen(label, static_cast<size_t>(size))) : 0;
    const int added = out.AppendColumn(n, label);
    FreeMem(label);
    if (added != 0) return 1;
    const auto D = [&](int64_t i) -> float& { return d[static_cast<size_t>(i)]; };
    D(base) = a;
    if (base > 1) D(base - 1) = below;
    if (base < rows) D(base + 1) = above;
    // Runs away from the base because a row outside the file is built from the two rows before it.
    for (int64_t i = static_cast<int64_t>(base) - 2; i >= 1; --i) {
      const int64_t f = i - base + fileBase;
      D(i) = f >= 1 ? F(c, f) : D(i + 1) - (D(i + 2) - D(i + 1));
    }
    for (int64_t i = static_cast<int64_t>(base) + 2; i <= rows; ++i) {
      const int64_t f = i - base + fileBase;
      D(i) = f <= fileRows ? F(c, f) : D(i - 1) + (D(i - 1) - D(i - 2));
    }
    for (int r = 1; r <= rows; ++r) out.SetCell(r, c, d[static_cast<size_t>(r)]);
    // Steps come last, since the continuation above works on values.
    if (steps) RuleColumnToSteps(out, c, base);
  }
  return 0;
}

// The ending is compared without regard to case, and a path that has it keeps its spelling.
// Another ending is kept and the extension added after it.
std::string RuleFileName(const std::string& path) {
  const size_t n = path.size();
  if (n >= 4) {
    std::string tail = path.substr(n - 4);
    for (char& ch : tail) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (tail == kRuleFileExtension) return path;
  }
  return path + kRuleFileExtension;
}
