// What the grading dialogs' tests share: a pattern of five sizes whose base is the
// third, a rule table made from columns of values, and a table's stored bytes.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "pattern/LabeledTable.h"
#include "pattern/PieceTable.h"
#include "testkit/PatternSamples.h"

namespace ruletest {

inline void FiveSizes(TestPattern& p, int base = 3) {
  CPieceTable& pieces = p.GetPieceTable();
  int ids[5] = {};
  const char* names[5] = {"XS", "S", "M", "L", "XL"};
  for (int k = 0; k < 5; ++k) {
    ids[k] = pieces.AddPiece(names[k]);
    pieces.SetPieceChecked(ids[k], 1);
  }
  pieces.SetCurrentPiece(ids[base - 1]);
}

// A table of `rows` rows; each named rule takes its x values and y values.
struct Rule {
  std::string name;
  std::vector<float> x, y;
};
inline void MakeRules(CLabeledTable& t, int rows, const std::vector<Rule>& rules) {
  t.Clear();
  for (int r = 0; r < rows; ++r) t.AppendRow(0, nullptr);
  for (const Rule& rule : rules) {
    t.AppendColumn(static_cast<int>(rule.name.size()), rule.name.empty() ? nullptr : rule.name.c_str());
    int columns = 0;
    t.GetSize(nullptr, &columns);
    t.AppendColumn(0, nullptr);
    for (size_t r = 0; r < rule.x.size(); ++r) t.SetCell(static_cast<int>(r) + 1, columns, rule.x[r]);
    for (size_t r = 0; r < rule.y.size(); ++r) t.SetCell(static_cast<int>(r) + 1, columns + 1, rule.y[r]);
  }
}

inline std::vector<float> Column(const CLabeledTable& t, int column) {
  int rows = 0;
  t.GetSize(&rows, nullptr);
  std::vector<float> out;
  for (int r = 1; r <= rows; ++r) out.push_back(t.GetCell(r, column));
  return out;
}

// The table's stream record without its two capacities (a writer's allocation, not
// part of what the table holds).
inline std::string TableBytes(const CLabeledTable& t) {
  CFileStream out;
  out.OpenMemory();
  if (t.Write(out) != 0) return "<failed>";
  const auto bytes = out.Writer()->Bytes();
  std::string s(bytes.begin(), bytes.end());
  return s.size() >= 12 ? s.erase(4, 8) : s;
}

}  // namespace ruletest
