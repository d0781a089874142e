// libFuzzer entry for rule table files (".RUL"): the base size index and the labeled
// table record. Any bytes read without a crash or an unbounded allocation; a refused
// file leaves the caller's table as it was; a file that reads writes, reads and
// writes again to the same bytes, and fits onto a pattern of 1 to 12 sizes (chosen by
// the first byte, the base by the second) with a row per size and a column per file
// column, in the value and the step display alike.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/FileStream.h"
#include "dialogs/grading/RuleTableFile.h"

namespace {
[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "rule_table_file_fuzz: %s\n", what);
  std::abort();
}

std::vector<uint8_t> Written(const CLabeledTable& t, int32_t base) {
  CFileStream out;
  out.OpenMemory();
  if (WriteRuleTable(out, t, base) != 0) return {};
  const auto bytes = out.Writer()->Bytes();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

int Parse(const uint8_t* data, size_t size, int32_t* base, CLabeledTable& t) {
  CFileStream in;
  in.OpenBytes(data, size);
  return ParseRuleTableFile(in, base, t);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CLabeledTable kept;
  kept.AppendRow(0, nullptr);
  kept.AppendColumn(4, "Kept");
  kept.SetCell(1, 1, 2.5f);
  const std::vector<uint8_t> before = Written(kept, 0);
  int32_t base = -5;
  if (Parse(data, size, &base, kept) != 0) {
    if (Written(kept, 0) != before || base != -5) Fault("a refused file changed the table");
    return 0;
  }
  if (!kept.CellsFinite()) Fault("a cell without a finite number was read");
  const std::vector<uint8_t> first = Written(kept, base);
  if (first.empty()) Fault("a table that was read cannot be written");
  CLabeledTable again;
  int32_t againBase = 0;
  if (Parse(first.data(), first.size(), &againBase, again) != 0) Fault("a written file does not read");
  if (againBase != base || Written(again, againBase) != first) Fault("write, read, write gives other bytes");
  int fileRows = 0, fileColumns = 0;
  kept.GetSize(&fileRows, &fileColumns);
  const int rows = size > 0 ? 1 + data[0] % 12 : 5;
  const int at = size > 1 ? 1 + data[1] % rows : 1;
  for (bool steps : {false, true}) {
    CLabeledTable fitted;
    if (FitRuleTable(kept, static_cast<int64_t>(base) + 1, rows, at, steps, fitted) != 0) Fault("fitting refused");
    int r = 0, c = 0;
    fitted.GetSize(&r, &c);
    if (r != rows) Fault("the fitted table has another row count");
    if (c != (fileRows >= 1 ? fileColumns : 0)) Fault("the fitted table has another column count");
  }
  return 0;
}
