// libFuzzer entry for the text table ("vekstr.edt"): any bytes give a table within
// its limit, no more entries than lines, and the entry of the first line found by
// its number with a terminated text.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/TextTable.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "text_table_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One table for the process, as the program keeps one: loads replace its entries.
  static CTextTable table;
  table.Parse(data, size);
  const CReadError& error = table.LastReadError();
  if (!error.Ok() && error.kind != ReadErrorKind::kOutOfRange) Fault("a text file read as damaged");
  const size_t lines = static_cast<size_t>(std::count(data, data + size, '\n')) + 1;
  if (table.GetCount() < 0 || table.GetCount() > CTextTable::kMaxEntries ||
      static_cast<size_t>(table.GetCount()) > lines)
    Fault("entry count out of range");

  // The first line as the table reads it: its number part before the comma.
  const auto* comma = static_cast<const uint8_t*>(std::memchr(data, ',', size));
  const auto* newline = static_cast<const uint8_t*>(std::memchr(data, '\n', size));
  if (comma == nullptr || (newline != nullptr && newline < comma) || comma - data > 19 || data[0] == ';')
    return 0;
  char numberPart[20] = {};
  std::memcpy(numberPart, data, static_cast<size_t>(comma - data));
  char text[128];
  std::memset(text, 'x', sizeof text);
  if (table.Query(1, static_cast<int32_t>(std::strtol(numberPart, nullptr, 10)), text) != 0)
    Fault("the first line's entry is missing");
  if (strnlen(text, sizeof text) == sizeof text) Fault("a text without its terminator");
  return 0;
}
