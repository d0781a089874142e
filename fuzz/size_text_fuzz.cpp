// libFuzzer entry for size table text files (the size table editor's text import).
// The first byte picks the fields the file has and the display unit; the rest is the
// file. Any bytes are read without a crash or an unbounded table; a file that reads
// gives at most the sizes and measures the limits allow, and what it gave is written
// and read again to the same table.
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <string>

#include "dialogs/size/SizeText.h"
#include "pattern/SizeFile.h"

namespace {
[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "size_text_fuzz: %s\n", what);
  std::abort();
}

// Rows and columns, the labels and the cells' bits.
std::string Describe(const CLabeledTable& t) {
  int rows = 0, columns = 0;
  t.GetSize(&rows, &columns);
  std::string s = std::to_string(rows) + "x" + std::to_string(columns);
  for (int r = 1; r <= rows; ++r) s += "|" + RowLabelText(t, r);
  for (int c = 1; c <= columns; ++c) {
    s += "|" + ColumnLabelText(t, c);
    for (int r = 1; r <= rows; ++r) s += ":" + std::to_string(t.GetCell(r, c));
  }
  return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t pick = data[0];
  const SizeTextLayout layout{(pick & 1) != 0, (pick & 2) != 0, (pick & 4) != 0};
  static const double kUnits[4] = {0.1, 1.0, 3.3333, 2.54};
  const double unit = kUnits[(pick >> 3) & 3];
  CLabeledTable current, out;
  current.AppendRow(1, "S");
  current.AppendRow(1, "M");
  current.AppendColumn(5, "chest");
  SizeTextError error;
  if (ParseSizeText(data + 1, size - 1, layout, current, unit, out, &error) != 0) {
    if (error.kind == SizeTextError::kNone) Fault("a refused file without a reason");
    return 0;
  }
  int rows = 0, columns = 0;
  out.GetSize(&rows, &columns);
  if (rows > kMaxTextSizes + 2 || columns > kMaxTextMeasures) Fault("more than the limits");
  // Every named measure goes out and comes back with its values, when the file says
  // what it is called and the sizes are named in it.
  if (!layout.header || !layout.name || !layout.second) return 0;
  CLabeledTable named;
  named.CopyFrom(out);
  DropUnnamedMeasures(named);
  // Lengths below what the file writes come back as 0.
  int namedColumns = 0;
  named.GetSize(&rows, &namedColumns);
  for (int c = 1; c <= namedColumns; ++c)
    for (int r = 1; r <= rows; ++r)
      if (std::abs(named.GetCell(r, c)) < 0.00001f) named.SetCell(r, c, 0.0f);
  for (int r = 1; r <= rows; ++r)
    if (RowLabelText(named, r).empty()) return 0;  // an unnamed size is not written apart
  const std::string text = BuildSizeText(named, layout, unit);
  CLabeledTable back;
  if (ParseSizeText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), layout, current, unit, back, &error) != 0)
    Fault("a written file does not read");
  DropUnnamedMeasures(back);
  if (Describe(back) != Describe(named)) Fault("write and read give another table");
  return 0;
}
