// libFuzzer entry for size table files (".siz", versions 1 to 4). Any bytes read
// without a crash or an unbounded allocation; a refused file leaves the editor's data
// as it was; a file that reads holds one record and one colour per table row and at
// least twenty measure columns, every measure a finite number, and writes, reads and
// writes again to the same bytes.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/FileStream.h"
#include "pattern/SizeFile.h"

namespace {
[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "size_file_fuzz: %s\n", what);
  std::abort();
}

std::vector<uint8_t> Written(const CSizeFileData& d) {
  CByteWriter w;
  if (BuildSizeFile(d, w) != 0) return {};
  return std::vector<uint8_t>(w.Data(), w.Data() + w.Size());
}

int Parse(const uint8_t* data, size_t size, CSizeFileData& d) {
  CFileStream in;
  in.OpenBytes(data, size);
  return ParseSizeFile(in, d);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSizeFileData d;
  d.records = {{5, 1, 0, 0}};
  d.colours = {0x123456};
  d.currentSizeId = 5;
  d.lastSizeId = 5;
  d.table.AppendRow(2, "M");
  d.table.AppendColumn(6, "chest");
  d.table.SetCell(1, 1, 88);
  const std::vector<uint8_t> before = Written(d);
  if (Parse(data, size, d) != 0) {
    if (Written(d) != before || d.currentSizeId != 5 || d.lastSizeId != 5) Fault("a refused file changed the data");
    return 0;
  }
  int rows = 0, columns = 0;
  d.table.GetSize(&rows, &columns);
  if (static_cast<size_t>(rows) != d.records.size() || d.colours.size() != d.records.size())
    Fault("sizes, colours and rows disagree");
  if (columns < kShownMeasureRows) Fault("fewer measure columns than the editor shows");
  if (!d.table.CellsFinite()) Fault("a measure without a finite number was read");
  if (d.records.empty()) return 0;  // nothing to write
  const std::vector<uint8_t> first = Written(d);
  if (first.empty()) Fault("a table that was read cannot be written");
  CSizeFileData again;
  if (Parse(first.data(), first.size(), again) != 0) Fault("a written file does not read");
  if (Written(again) != first) Fault("write, read, write gives other bytes");
  return 0;
}
