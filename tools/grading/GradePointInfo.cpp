// Grade-point information (grading type 5, sub-operation 3): what the move-point
// information dialog left in "$$14302", "$$14302_1" and "$$14302_2" done to one grade
// point. Action 1 turns the per-size places of the point into a move rule over two new
// value columns of the current grading kind, the rule of that kind; action 2 makes the
// rule records edited there the point's rules; actions 3 and 4 show the point's places
// in the size table editor and in the grading rule table.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/LabeledTable.h"
#include "pattern/Journal.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"
#include "pattern/PieceTable.h"
#include "tools/grading/GradingInputs.h"
#include "tools/grading/GradingTool.h"

namespace {

constexpr int16_t kWordKind = 69;
constexpr int kRuleRecordSize = 96;
constexpr size_t kRulePiece = 0;
constexpr size_t kRuleType = 4;
constexpr size_t kRuleText = 6;
constexpr size_t kRuleOrder = 86;
constexpr size_t kRuleExtra = 90;
constexpr size_t kRuleExtraWord = 94;
constexpr int16_t kMoveByTwoValues = 2;

// The point's place in every piece of the table, in table order; zeros past what the
// file holds.
std::vector<FPoint> ReadPlaces(int pieces) {
  std::vector<int32_t> words(static_cast<size_t>(2 * pieces), 0);
  ReadWriteParFile(1, GradingParPath("$$14302_2").c_str(), words.data(), static_cast<int16_t>(2 * pieces), nullptr,
                   0, 0, nullptr, 0);
  std::vector<FPoint> out(static_cast<size_t>(pieces));
  for (size_t k = 0; k < out.size(); ++k) {
    std::memcpy(&out[k].x, &words[2 * k], 4);
    std::memcpy(&out[k].y, &words[2 * k + 1], 4);
  }
  return out;
}

GradeRule RuleOfRecord(const uint8_t* record) {
  GradeRule rule;
  rule.pieceId = RecI32(record, kRulePiece);
  rule.code = RecI16(record, kRuleType);
  std::memcpy(rule.text, record + kRuleText, kGradeRuleTextSize);
  rule.text[kGradeRuleTextSize - 1] = 0;
  rule.stamp = RecI32(record, kRuleOrder);
  const int32_t extra = RecI32(record, kRuleExtra);
  std::memcpy(&rule.amount, &extra, 4);
  rule.mode = static_cast<uint16_t>(RecI16(record, kRuleExtraWord));
  return rule;
}

// A column of per-size values added to the value table of `kind`, journalled as the
// table's replacement so that undo takes the column away again. The piece table
// decides the rows: one a main piece in kind 0, one a piece (by its size number) in 1.
int AddValueColumn(CPatternData& data, int16_t kind, const std::vector<float>& values) {
  if (kind != 0 && kind != 1) return 0;
  auto record = std::make_unique<CJournalRecordOp52>();
  record->m_table = kind == 0 ? kJournalGradeValues0 : kJournalGradeValues1;
  record->m_values.CopyFrom(data.GetGradeRules().GetValueTable(kind));
  int16_t& word = g_sysAttr.m_words[kWordKind];
  const int16_t current = word;
  word = kind;
  const int column = data.GetGrading().AddPieceValueColumn(static_cast<int>(values.size()), values.data());
  word = current;
  data.AddJournalRecord(std::move(record));
  return column;
}

// True when the base piece's sizes are pieces of their own under it: kind 0 has no row
// for them, so their movements could only be kept by kind 1's table.
bool HasSizePieces(const CPieceTable& table, int32_t base) {
  for (int k = 1; k <= table.GetPieceCount(); ++k) {
    const int32_t id = table.GetPieceIdAt(k);
    if (id != base && table.GetPieceParent(id) == base) return true;
  }
  return false;
}

}  // namespace

void CGradingTool::GradePointInformation(CToolController& c, CPatternData& data) {
  int32_t leading = 0;
  uint8_t point[20] = {};
  int16_t words[5] = {};
  ReadWriteParFile(1, GradingParPath("$$14302").c_str(), &leading, 1, point, sizeof point, 1, nullptr, 0);
  ReadWriteParFile(1, GradingParPath("$$14302_1").c_str(), nullptr, 0, nullptr, 0, 0, words, 5);
  const int32_t key = RecI32(point, 8);
  int32_t t = RecI32(point, 12);
  uint8_t packed[10] = {};
  std::memcpy(packed, words, sizeof packed);
  const int16_t action = RecI16(packed, 0);
  CPatternGrading& grading = data.GetGrading();
  const CPieceTable& table = data.GetPieceTable();
  const int32_t base = table.GetCurrentPiece();

  if (action == 1) {
    if (t <= 0) {
      t = grading.AddGradePoint(key);
      if (t <= 0) return;
      data.DrawPointLabel(c.GetPainter(), t, 0);
    }
    const int n = table.GetPieceCount();
    const std::vector<FPoint> places = ReadPlaces(n);
    const int at = table.GetPieceIndex(base);
    const FPoint from = at >= 1 ? places[static_cast<size_t>(at - 1)] : FPoint{};
    // The movement of a piece from the base, 0 for the base and for a piece not checked.
    auto movement = [&](int k, bool x) {
      const int32_t id = table.GetPieceIdAt(k);
      if (id == base || !table.IsPieceChecked(id)) return 0.0f;
      const FPoint& p = places[static_cast<size_t>(k - 1)];
      return x ? p.x - from.x : p.y - from.y;
    };
    // The rule goes to the kind that grades the sizes: the current one, or kind 1 when
    // the sizes are pieces under the base.
    const int16_t kind = g_sysAttr.m_words[kWordKind] == 1 || HasSizePieces(table, base) ? int16_t{1} : int16_t{0};
    int cx = 0, cy = 0;
    if (kind == 0) {
      std::vector<float> xs, ys;
      for (int k = 1; k <= n; ++k) {
        if (table.GetPieceParent(table.GetPieceIdAt(k)) > 0) continue;
        xs.push_back(movement(k, true));
        ys.push_back(movement(k, false));
      }
      cx = AddValueColumn(data, kind, xs);
      cy = AddValueColumn(data, kind, ys);
    } else {
      // Kind 1 has a row for every piece; each takes its own movement, as the size
      // numbers of the pieces may be unset.
      cx = AddValueColumn(data, kind, {});
      cy = AddValueColumn(data, kind, {});
      CLabeledTable& values = data.GetGradeRules().GetValueTable(1);
      for (int k = 1; k <= n; ++k) {
        if (cx > 0) values.SetCell(k, cx, movement(k, true));
        if (cy > 0) values.SetCell(k, cy, movement(k, false));
      }
    }
    const int32_t order = grading.GetGradeChangeCounter() + 1;
    grading.SetGradeChangeCounter(order);
    GradeRule rule;
    rule.pieceId = base;
    rule.code = kMoveByTwoValues;
    std::snprintf(rule.text, sizeof rule.text, "P%d=mov(P%d,D%d,D%d)", t, t, cx, cy);
    rule.stamp = order;
    grading.ReplaceGradeRules(t, kind, &rule, 1);
    return;
  }
  if (action == 2) {
    const int32_t a = RecI32(packed, 2), b = RecI32(packed, 6);
    if (a + b <= 0 || a < 0 || b < 0) {
      grading.ReplaceGradeRules(t, 0, nullptr, 0);
      grading.ReplaceGradeRules(t, 1, nullptr, 0);
      return;
    }
    // A count that the record block cannot hold is refused whole.
    constexpr int32_t kMostRecords = INT16_MAX / 2;
    if (a + b > kMostRecords) return;
    std::vector<uint8_t> bytes(static_cast<size_t>(a + b) * kRuleRecordSize, 0);
    ReadWriteParFile(1, GradingParPath("$$14302_2").c_str(), nullptr, 0, bytes.data(), kRuleRecordSize,
                     static_cast<int16_t>(a + b), nullptr, 0);
    std::vector<GradeRule> rules;
    for (int32_t k = 0; k < a + b; ++k) rules.push_back(RuleOfRecord(&bytes[static_cast<size_t>(k) * kRuleRecordSize]));
    grading.ReplaceGradeRules(t, 0, a > 0 ? rules.data() : nullptr, a);
    grading.ReplaceGradeRules(t, 1, b > 0 ? rules.data() + a : nullptr, b);
  }
  // Action 3 shows the point's movements from the base in the size table editor, as
  // a column of x and one of y after the measures (each only when some checked size
  // moves by more than 0.001 that way; 0 for a size not checked), where the size table
  // can be edited. Action 4 shows its places in the grading rule table dialog, which
  // makes a rule of them there. Both dialogs are the studio's (the host's).
  if (action == 3) {
    const int n = table.GetPieceCount();
    if (n <= 0 || m_host == nullptr) return;
    const std::vector<FPoint> places = ReadPlaces(n);
    const int at = table.GetPieceIndex(base);
    const FPoint from = at >= 1 ? places[static_cast<size_t>(at - 1)] : FPoint{};
    std::vector<std::vector<float>> columns;
    for (const bool x : {true, false}) {
      std::vector<float> column(static_cast<size_t>(n), 0.0f);
      bool moves = false;
      for (int k = 1; k <= n; ++k) {
        if (!table.IsPieceChecked(table.GetPieceIdAt(k))) continue;
        const FPoint& p = places[static_cast<size_t>(k - 1)];
        const float d = x ? p.x - from.x : p.y - from.y;
        column[static_cast<size_t>(k - 1)] = d;
        if (std::fabs(d) > 0.001f) moves = true;
      }
      if (moves) columns.push_back(std::move(column));
    }
    m_host->RunSizeTableWithColumns(data, columns);
    return;
  }
  if (action == 4) {
    const int n = table.GetPieceCount();
    if (n <= 0 || m_host == nullptr) return;
    std::vector<float> pairs;
    for (const FPoint& p : ReadPlaces(n)) pairs.insert(pairs.end(), {p.x, p.y});
    m_host->RunPointRuleTable(data, pairs.data());
  }
}
