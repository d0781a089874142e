// What the size table editor's tests share: a table's stored bytes and a one-column
// value table.
#pragma once
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "pattern/LabeledTable.h"

namespace sizetest {

// The table as its stream record stores it; "<failed>" when it does not write.
inline std::string TableBytes(const CLabeledTable& t) {
  CFileStream out;
  out.OpenMemory();
  if (t.Write(out) != 0) return "<failed>";
  const auto bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

// A per-size value table of one column holding `values`, one row each.
inline void Companion(CLabeledTable& t, const std::vector<float>& values) {
  t.AppendColumn(0, nullptr);
  for (size_t i = 0; i < values.size(); ++i) {
    t.AppendRow(0, nullptr);
    t.SetCell(static_cast<int>(i) + 1, 1, values[i]);
  }
}

}  // namespace sizetest
