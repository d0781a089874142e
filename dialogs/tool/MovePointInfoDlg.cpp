// The move-point information; see MovePointInfoDlg.h.
#include "dialogs/tool/MovePointInfoDlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "studio/StudioController.h"
#include "dialogs/tool/ToolDialog.h"
#include "formula/PatternModel.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/LabeledTable.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"
#include "pattern/PatternPoints.h"
#include "pattern/PieceTable.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr int16_t kWordStepDisplay = 8;
constexpr int16_t kWordGradingKind = 69;
// Byte offsets in the 96-byte rule record. The fields follow without padding: a 32-bit piece at 0,
// a 16-bit code at 4, 80 bytes of text from 6 to 85, then 86, 90 and 94, where the last two bytes
// end at 96. Most are therefore unaligned and go through the Rec helpers. Moving one shifts the
// records that the grading command reads.
constexpr size_t kRulePiece = 0;
constexpr size_t kRuleText = 6;
constexpr size_t kRuleTextRoom = 80;
constexpr size_t kRuleNumber = 86;
constexpr size_t kRuleAmount = 90;
constexpr size_t kRuleMode = 94;
constexpr float kChanged = 0.005f;
constexpr const char* kDelimiters = "=+-*/(),";

bool IsDelimiter(char c) { return c == 0 || std::strchr(kDelimiters, c) != nullptr; }

// The number of a "D" term ("D12" gives 12); 0 for any other token.
int TermColumn(const std::string& token) {
  // Blanks around the token are ignored, but a blank between the digits makes it no term: " D12 "
  // gives 12, "D1 2" gives 0. A lone "D" has no digits to add and gives 0 as well.
  const size_t a = token.find_first_not_of(" \t"), b = token.find_last_not_of(" \t");
  if (a == std::string::npos || token[a] != 'D') return 0;
  long n = 0;
  for (size_t i = a + 1; i <= b; ++i) {
    if (token[i] < '0' || token[i] > '9') return 0;
    n = n * 10 + (token[i] - '0');
    // The limit is tested after each digit, so the sum cannot overflow however long the token is.
    // D1000000 is still a term, D1000001 is not.
    if (n > 1000000) return 0;
  }
  return static_cast<int>(n);
}

// Calls `token(begin, end)` for every token between delimiters.
template <class F>
void ForEachToken(const std::string& text, F token) {
  size_t start = 0;
  // The loop runs one step past the last character so that the end of the text closes the last
  // token. Empty tokens are reported too: "(D2)" gives "", "D2" and "", and an empty text gives
  // one empty token. RenumberRuleColumns needs this to put back each delimiter in its place.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !IsDelimiter(text[i])) continue;
    token(start, i);
    start = i + 1;
  }
}

std::string ParPath(const char* name) { return ToolRecordPath(name); }

std::string Text(int number) { return AfxLoadText(number).GetString(); }

std::string Length(float centimetres) {
  char text[kLengthTextSize] = {};
  g_unitSetting.FormatDisplayLength(&centimetres, text);
  return text;
}

CPatternData* ControllerPattern(CDesignController& controller) {
  CPatternModel* model = controller.GetModel();
  return model != nullptr ? model->GetPatternData() : nullptr;
}

RuleValueEditor& Editor() {
  // A static inside the function is built on first use, so an editor can be installed even while
  // other static objects are still being set up.
  static RuleValueEditor editor;
  return editor;
}

}  // namespace

void SetRuleValueEditor(RuleValueEditor editor) { Editor() = std::move(editor); }

// ---- rules

std::string MovePointRule::Text() const {
  const char* p = reinterpret_cast<const char*>(record.data() + kRuleText);
  // The length is bounded by the field, because a text that fills all 80 bytes has no terminating
  // zero.
  return std::string(p, strnlen(p, kRuleTextRoom));
}

void MovePointRule::SetText(const std::string& text) {
  // The whole field is cleared first, so a shorter text leaves no remains of the longer one in the
  // record, and the last byte stays zero as terminator.
  std::memset(record.data() + kRuleText, 0, kRuleTextRoom);
  std::memcpy(record.data() + kRuleText, text.data(), std::min(text.size(), kRuleTextRoom - 1));
}

std::vector<int> RuleColumns(const std::string& text) {
  std::vector<int> out;
  ForEachToken(text, [&](size_t a, size_t b) {
    const int column = TermColumn(text.substr(a, b - a));
    // A column named twice is listed twice: "D12*2+D7-D7" gives 12, 7, 7. Entries match terms by
    // order, which RenumberRuleColumns relies on. Terms after the fifth are left out and so have
    // no values to edit.
    if (column > 0 && out.size() < MovePointRule::kMaxColumns) out.push_back(column);
  });
  return out;
}

std::string RenumberRuleColumns(const std::string& text, const std::vector<int>& columns) {
  std::string out;
  size_t term = 0;
  ForEachToken(text, [&](size_t a, size_t b) {
    std::string token = text.substr(a, b - a);
    if (TermColumn(token) > 0) {
      // The counter advances for the same tokens that RuleColumns lists, so columns[term] belongs
      // to this term. With columns 31 and 7, "D12 + D7" becomes "D31 + D7": the tokens are "D12 "
      // and " D7", and the blanks before the D and after the digits are carried over.
      if (term < columns.size()) {
        const size_t d = token.find('D');
        const size_t end = token.find_last_not_of(" \t") + 1;
        token = token.substr(0, d + 1) + std::to_string(columns[term]) + token.substr(end);
      }
      ++term;
    }
    out += token;
    if (b < text.size()) out += text[b];
  });
  return out;
}

// ---- the information

void CMovePointInfo::Load(CPatternData& pattern, bool stepDisplay) {
  data = &pattern;
  step = stepDisplay;
  int32_t leading = 0;
  uint8_t pick[20] = {};
  // The buffer starts as zeros, so if nothing is read into it the rule index is 0 and no rules are
  // loaded. The point's id is taken from byte 8 and its rule index from byte 12.
  ReadWriteParFile(-1, ParPath("14302").c_str(), &leading, 1, pick, sizeof pick, 1, nullptr, 0);
  pointId = RecI32(pick, 8);
  ruleIndex = RecI32(pick, 12);
  rules[0].clear();
  rules[1].clear();
  if (ruleIndex >= 1) {
    ReadRules(0);
    ReadRules(1);
  }

  const CPieceTable& table = pattern.GetPieceTable();
  const CPatternPoints& points = pattern.GetPoints();
  const int n = table.GetPieceCount();
  const int32_t current = table.GetCurrentPiece();
  // From here on sizes are addressed by position, 1 to n, with vector index p - 1. The table's
  // piece ids are a separate numbering: calls on the points take ids, while base, coords, flags,
  // checked and names go by position.
  base = table.GetPieceIndex(current);
  coords.assign(static_cast<size_t>(n), FPoint{});
  flags.assign(static_cast<size_t>(n), 1);
  checked.assign(static_cast<size_t>(n), false);
  names.assign(static_cast<size_t>(n), std::string());
  const bool attached = points.IsAttachedPoint(pointId);
  for (int p = 1; p <= n; ++p) {
    const size_t i = static_cast<size_t>(p - 1);
    const int32_t id = table.GetPieceIdAt(p);
    CString name;
    table.GetPieceNameAt(p, name);
    names[i] = name.GetString();
    checked[i] = table.IsPieceChecked(id);
    FPoint& at = coords[i];
    int32_t element = 0, mapped = 0;
    // The base's place is read directly from the current piece. The other checked sizes have to
    // find the same point in their own piece: an attached point under the same id, any other by
    // mapping it from the current piece.
    if (p == base) {
      if (attached) {
        points.GetAttachedPoint(current, pointId, &at.x, &at.y, &element);
      } else {
        points.GetPointCoords(current, pointId, &at.x, &at.y);
      }
    } else if (checked[i]) {
      // A size where the point cannot be found shows no row, and what is written
      // for it is the base's place: no movement, rather than one to (0, 0).
      const bool found = attached ? points.GetAttachedPoint(id, pointId, &at.x, &at.y, &element) == 0
                                  : points.MapPointToPiece(current, pointId, id, &mapped, &at.x, &at.y) == 0;
      if (!found) {
        at = FPoint{};
        flags[i] = 0;
      }
    }
  }
}

void CMovePointInfo::ReadRules(int kind) {
  const CPatternGrading& grading = data->GetGrading();
  const int count = grading.GetGradeRuleCount(ruleIndex, static_cast<int16_t>(kind));
  for (int number = 1; number <= count; ++number) {
    MovePointRule rule;
    int32_t piece = 0, stamp = 0;
    int16_t code = 0;
    char text[kGradeRuleTextSize] = {};
    grading.GetGradeRule(ruleIndex, static_cast<int16_t>(kind), number, &piece, &code, text, &stamp);
    float amount = 0;
    uint16_t mode = 0;
    grading.GetGradeRuleAmount(ruleIndex, static_cast<int16_t>(kind), number, &amount, &mode);
    uint8_t* r = rule.record.data();
    RecSetI32(r, kRulePiece, piece);
    RecSetI16(r, 4, code);
    // SetText takes a std::string, which is built by reading up to a zero. Closing the buffer here
    // keeps that read inside it even when the rule's text fills it.
    text[kGradeRuleTextSize - 1] = 0;
    rule.SetText(text);
    RecSetI32(r, kRuleNumber, stamp);
    // The amount and its mode go back with the record, so that changing the rules
    // does not lose them.
    RecSetF32(r, kRuleAmount, amount);
    RecSetI16(r, kRuleMode, static_cast<int16_t>(mode));
    // The columns are taken from the text as stored in the record, after any cut, so the list and
    // the text that goes back agree. They must be set before ReadColumnValues, which sizes the
    // values by them.
    rule.columns = RuleColumns(rule.Text());
    ReadColumnValues(kind, rule);
    rules[static_cast<size_t>(kind)].push_back(std::move(rule));
  }
}

int CMovePointInfo::ValueRows(int kind) const {
  // The kind decides what a value row stands for: one row per main piece for kind 0, one row per
  // size for kind 1. OnModify builds its row names by the same split, and the two must stay in
  // step.
  const CPieceTable& table = data->GetPieceTable();
  if (kind == 0) return table.GetMainPieceCount();
  int sizes = 0, baseSize = 0;
  table.GetSizeRange(&sizes, &baseSize);
  return sizes;
}

void CMovePointInfo::ReadColumnValues(int kind, MovePointRule& rule) const {
  const CLabeledTable& values = data->GetGradeRules().GetValueTable(kind);
  int rows = 0, columns = 0;
  values.GetSize(&rows, &columns);
  const int m = ValueRows(kind);
  // Every column gets m values, even when it has none in the table: a column number beyond the
  // table's last column reads as zeros. This keeps rule.values parallel to rule.columns.
  rule.values.assign(rule.columns.size(), std::vector<float>(static_cast<size_t>(std::max(m, 0)), 0.0f));
  for (size_t c = 0; c < rule.columns.size(); ++c)
    for (int r = 1; r <= m; ++r)
      rule.values[c][static_cast<size_t>(r - 1)] = rule.columns[c] > columns ? 0.0f : values.GetCell(r, rule.columns[c]);
}

bool CMovePointInfo::ShowsRow(int p) const {
  // The range test has to come first, since FillGrid also asks for positions past the last size
  // when there are fewer sizes than rows.
  if (p < 1 || p > SizeCount() || flags[static_cast<size_t>(p - 1)] != 1) return false;
  return p == base || checked[static_cast<size_t>(p - 1)];
}

bool CMovePointInfo::HasOffsets(int p) const { return p != base && ShowsRow(p); }

int CMovePointInfo::Neighbour(int p) const {
  // Walks from p toward the base and stops at the first size that has offsets, passing over those
  // without a row. With base 3 and size 4 unchecked, the neighbour of 5 is 3. p must not be the
  // base itself, which Offset makes sure of.
  const int towards = p < base ? 1 : -1;
  for (int q = p + towards; q != base && q >= 1 && q <= SizeCount(); q += towards)
    if (HasOffsets(q)) return q;
  return base;
}

FPoint CMovePointInfo::Offset(int p) const {
  if (!HasOffsets(p) || base < 1) return {};
  const FPoint at = coords[static_cast<size_t>(p - 1)];
  if (!step) {
    const FPoint b = coords[static_cast<size_t>(base - 1)];
    return {at.x - b.x, at.y - b.y};
  }
  const FPoint nb = coords[static_cast<size_t>(Neighbour(p) - 1)];
  // Steps are taken from the lower position to the higher on both sides of the base, so a pattern
  // that grows steadily shows positive steps throughout. With x at 10, 11, 13, 14 and base 3,
  // position 2 shows 13 - 11 = 2 and position 4 shows 1. Measured from the base, position 2 would
  // show -2.
  return p < base ? FPoint{nb.x - at.x, nb.y - at.y} : FPoint{at.x - nb.x, at.y - nb.y};
}

void CMovePointInfo::Apply(const std::vector<Typed>& typed) {
  if (base < 1 || base > SizeCount()) return;
  auto find = [&](int p) -> const Typed* {
    for (const Typed& t : typed)
      if (t.position == p) return &t;
    return nullptr;
  };
  if (!step) {
    // Without steps each offset is independent: the new place is the base plus what was typed. The
    // base has no offsets, so it does not move and the order of the entries does not matter.
    const FPoint b = coords[static_cast<size_t>(base - 1)];
    for (const Typed& t : typed) {
      if (!HasOffsets(t.position)) continue;
      FPoint& at = coords[static_cast<size_t>(t.position - 1)];
      if (t.dx) at.x = b.x + *t.dx;
      if (t.dy) at.y = b.y + *t.dy;
    }
    return;
  }
  // Steps: carried outwards from the base. A step that was not typed keeps its exact
  // value, and a size whose step and neighbour are unchanged keeps its place exactly.
  const std::vector<FPoint> before = coords;
  // Each side of the base is walked on its own, and `carried` is the last size passed that has
  // offsets, the same one Neighbour would find. Example: x at 10, 11, 13, base 3, step 3 typed for
  // position 2. Position 2 goes to 13 - 3 = 10, and position 1, whose old step was 1, follows to
  // 9.
  for (int direction : {-1, 1}) {
    int carried = base;
    bool movedX = false, movedY = false;
    for (int q = base + direction; q >= 1 && q <= SizeCount(); q += direction) {
      if (!HasOffsets(q)) continue;
      const size_t i = static_cast<size_t>(q - 1), c = static_cast<size_t>(carried - 1);
      if (const Typed* t = find(q)) {
        const float sx = direction < 0 ? before[c].x - before[i].x : before[i].x - before[c].x;
        const float sy = direction < 0 ? before[c].y - before[i].y : before[i].y - before[c].y;
        if (t->dx || movedX) coords[i].x = coords[c].x + direction * (t->dx ? *t->dx : sx);
        if (t->dy || movedY) coords[i].y = coords[c].y + direction * (t->dy ? *t->dy : sy);
      }
      // An exact comparison works here because a coordinate that nothing moved was not
      // recalculated. Adding the step again could change its last bits and pass that on to the
      // sizes further out.
      movedX = coords[i].x != before[i].x;
      movedY = coords[i].y != before[i].y;
      carried = q;
    }
  }
}

bool CMovePointInfo::DeleteRule(int kind, int index) {
  auto& list = rules[static_cast<size_t>(kind)];
  if (index < 0 || index >= static_cast<int>(list.size())) return false;
  list.erase(list.begin() + index);
  return true;
}

std::vector<float> CMovePointInfo::ToSteps(const std::vector<float>& values, int baseRow) {
  // The base row keeps its value, and the other rows become differences, lower row subtracted from
  // higher. Values 10, 11, 13, 14 with base row 3 give 1, 2, 13, 1. If the base row is out of
  // range, the end row nearest to it keeps its value instead, so FromSteps still has a start.
  std::vector<float> out = values;
  const int m = static_cast<int>(values.size());
  for (int r = 1; r <= m; ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    if (r < baseRow && r < m) out[i] = values[i + 1] - values[i];
    if (r > baseRow && r > 1) out[i] = values[i] - values[i - 1];
  }
  return out;
}

std::vector<float> CMovePointInfo::FromSteps(const std::vector<float>& steps, int baseRow) {
  std::vector<float> out = steps;
  const int m = static_cast<int>(steps.size());
  // Works outwards from the base row, since each value is built on the one just restored beside
  // it. Steps 1, 2, 13, 1 with base row 3 give 13 - 2 = 11, then 11 - 1 = 10, and upwards 13 + 1 =
  // 14.
  for (int r = std::min(baseRow - 1, m - 1); r >= 1; --r)
    out[static_cast<size_t>(r - 1)] = out[static_cast<size_t>(r)] - steps[static_cast<size_t>(r - 1)];
  for (int r = std::max(baseRow + 1, 2); r <= m; ++r)
    out[static_cast<size_t>(r - 1)] = out[static_cast<size_t>(r - 2)] + steps[static_cast<size_t>(r - 1)];
  return out;
}

bool CMovePointInfo::TakeEditedValues(int kind, int index, const std::vector<std::vector<float>>& edited) {
  auto& list = rules[static_cast<size_t>(kind)];
  if (index < 0 || index >= static_cast<int>(list.size())) return false;
  MovePointRule& rule = list[static_cast<size_t>(index)];
  bool replaced = false;
  for (size_t c = 0; c < rule.columns.size() && c < edited.size(); ++c) {
    const std::vector<float>& now = edited[c];
    const std::vector<float>& was = rule.values[c];
    // A different number of rows counts as a change by itself, which also keeps the comparison
    // below within both vectors.
    bool changed = now.size() != was.size();
    for (size_t r = 0; !changed && r < now.size(); ++r) changed = std::fabs(now[r] - was[r]) > kChanged;
    if (!changed || now.empty()) continue;
    // The call that adds the column has no argument for the kind. The kind is put into the shared
    // settings word for the length of the call, and the earlier value is restored straight after,
    // before the result is tested.
    const int16_t keep = g_sysAttr.m_words[kWordGradingKind];
    g_sysAttr.m_words[kWordGradingKind] = static_cast<int16_t>(kind);
    const int column = data->GetGrading().AddPieceValueColumn(static_cast<int>(now.size()), now.data());
    g_sysAttr.m_words[kWordGradingKind] = keep;
    if (column <= 0) continue;
    // The rule is pointed at the new column; nothing is written into the old one here, as other
    // rules may name it too.
    rule.columns[c] = column;
    replaced = true;
  }
  for (size_t c = 0; c < rule.values.size() && c < edited.size(); ++c) rule.values[c] = edited[c];
  // The text is renumbered once, after the loop, from the full column list. Unchanged columns are
  // still in that list with their old numbers, so their terms come out as they were.
  if (replaced) rule.SetText(RenumberRuleColumns(rule.Text(), rule.columns));
  return replaced;
}

bool CMovePointInfo::WriteAction(int16_t code) const {
  const int32_t kind0 = code == kMovePointChangeRules ? static_cast<int32_t>(rules[0].size()) : 0;
  const int32_t kind1 = code == kMovePointChangeRules ? static_cast<int32_t>(rules[1].size()) : 0;
  // The code and the two counts are packed without padding into 2 + 4 + 4 = 10 bytes, then copied
  // into the five 16-bit words that the file call takes. For codes other than 2 both counts are 0.
  uint8_t packed[10] = {};
  RecSetI16(packed, 0, code);
  RecSetI32(packed, 2, kind0);
  RecSetI32(packed, 6, kind1);
  int16_t words[5] = {};
  std::memcpy(words, packed, sizeof packed);
  if (ReadWriteParFile(0, ParPath("14302_1").c_str(), nullptr, 0, nullptr, 0, 0, words, 5) != 0) return false;
  if (code == kMovePointClosed) return true;
  if (code == kMovePointChangeRules) {
    // With no rules left there is no second file to write: the two zero counts already say so.
    if (kind0 + kind1 == 0) return true;
    if (kind0 + kind1 > INT16_MAX) return false;
    std::vector<uint8_t> bytes;
    // Records of kind 0 come first, then those of kind 1, and the counts in the first file tell
    // where to split. Two and three rules give five records, 480 bytes.
    for (const auto& list : rules)
      for (const MovePointRule& r : list) bytes.insert(bytes.end(), r.record.begin(), r.record.end());
    return ReadWriteParFile(0, ParPath("14302_2").c_str(), nullptr, 0, bytes.data(),
                            static_cast<int16_t>(MovePointRule::kRecordSize), static_cast<int16_t>(kind0 + kind1),
                            nullptr, 0) == 0;
  }
  // The number of values is passed as a 16-bit integer, two values a size.
  if (2 * SizeCount() > INT16_MAX) return false;
  const FPoint b = base >= 1 && base <= SizeCount() ? coords[static_cast<size_t>(base - 1)] : FPoint{};
  std::vector<int32_t> ints;
  for (int p = 1; p <= SizeCount(); ++p) {
    const FPoint at = flags[static_cast<size_t>(p - 1)] == 1 ? coords[static_cast<size_t>(p - 1)] : b;
    int32_t x = 0, y = 0;
    // The list holds integers, so the bits of each float are copied, not its value converted: 1.0
    // is stored as 1065353216. A cast would lose the fraction and change what a reader of the bits
    // gets.
    std::memcpy(&x, &at.x, 4);
    std::memcpy(&y, &at.y, 4);
    ints.push_back(x);
    ints.push_back(y);
  }
  return ReadWriteParFile(0, ParPath("14302_2").c_str(), ints.data(), static_cast<int16_t>(ints.size()), nullptr, 0, 0,
                          nullptr, 0) == 0;
}

// ---- the dialog

IMPLEMENT_DYNAMIC(CMovePointInfoDlg, CDialog)

BEGIN_MESSAGE_MAP(CMovePointInfoDlg, CDialog)
  ON_WM_VSCROLL()
  ON_BN_CLICKED(kCalculate, OnCalculate)
  ON_BN_CLICKED(kRuleKind, OnSwitchKind)
  ON_BN_CLICKED(kDelete, OnDelete)
  ON_BN_CLICKED(kModify, OnModify)
  ON_BN_CLICKED(kChangeRules, OnChangeRules)
  ON_BN_CLICKED(kToSizeTable, OnToSizeTable)
  ON_BN_CLICKED(kToRuleTable, OnToRuleTable)
END_MESSAGE_MAP()

CMovePointInfoDlg::CMovePointInfoDlg() : CDialog(IDD) {}

BOOL CMovePointInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, 13);
  SetWindowText(Text(38001).c_str());
  static constexpr int kHeads[] = {908, 38002, 38003, 38004, 38005, 38006};
  for (int k = 0; k < 6; ++k) SetDlgItemText(kFirstHead + static_cast<UINT>(k), Text(kHeads[k]).c_str());
  static constexpr std::pair<UINT, int> kButtons[] = {{kCalculate, 916}, {kModify, 38007},     {kDelete, 815},
                                                      {kChangeRules, 38008}, {kToSizeTable, 504}, {kToRuleTable, 38010},
                                                      {IDOK, 38009},      {IDCANCEL, 905}};
  for (const auto& [id, text] : kButtons) SetDlgItemText(id, Text(text).c_str());
  // Information that has been loaded before the dialog opens is kept; loading again would replace
  // it.
  if (CPatternData* pattern = ControllerPattern(ControllerOr(m_controller)); pattern != nullptr && m_info.data == nullptr)
    m_info.Load(*pattern, g_sysAttr.m_words[kWordStepDisplay] == 1);
  m_shownKind = 0;
  const bool rules = m_info.ruleIndex >= 1;
  for (UINT id : {static_cast<UINT>(kDelete), static_cast<UINT>(kChangeRules), static_cast<UINT>(kModify),
                  static_cast<UINT>(kRuleKind)})
    GetDlgItem(id)->EnableWindow(rules);
  if (rules) {
    FillRuleList();
    if (m_info.rules[1].empty()) GetDlgItem(kRuleKind)->EnableWindow(FALSE);
    SendDlgItemMessage(kRuleList, CB_SETCURSEL, 0, 0);
  }
  if (!Editor()) GetDlgItem(kModify)->EnableWindow(FALSE);
  if (CWnd* bar = GetDlgItem(kScroll)) {
    ::SendMessage(bar->m_hWnd, SBM_SETRANGE, 0, MaxFirst());
    ::SendMessage(bar->m_hWnd, SBM_SETPOS, 0, TRUE);
  }
  FillGrid();
  CenterWindow();
  return TRUE;
}

// The highest first row that still fills the grid: 14 sizes with 10 rows give 4. With 10 sizes or
// fewer it is 0 and the grid does not scroll.
int CMovePointInfoDlg::MaxFirst() const { return std::max(m_info.SizeCount() - kRows, 0); }

void CMovePointInfoDlg::FillRuleList() {
  // Emptying the list also drops its selection, so callers that need one set it after this
  // returns.
  SendDlgItemMessage(kRuleList, CB_RESETCONTENT, 0, 0);
  SetDlgItemText(kRuleKind, Text(m_shownKind == 0 ? 867 : 868).c_str());
  if (m_info.data == nullptr) return;
  for (const MovePointRule& rule : m_info.rules[static_cast<size_t>(m_shownKind)]) {
    CString piece;
    m_info.data->GetPieceTable().GetPieceName(RecI32(rule.record.data(), kRulePiece), piece);
    const std::string item =
        rule.Text() + ":" + std::to_string(RecI32(rule.record.data(), kRuleNumber)) + ":" + piece.GetString();
    // OnDelete and OnModify use the list position directly as the index of the rule, so the
    // entries must stay in the order they are added here.
    SendDlgItemMessage(kRuleList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
}

void CMovePointInfoDlg::FillGrid() {
  for (int k = 0; k < kRows; ++k) {
    const int p = m_first + k + 1;
    const UINT cell = kFirstCell + 5 * static_cast<UINT>(k);
    std::string texts[5], name;
    const bool shows = m_info.ShowsRow(p);
    const bool offsets = m_info.HasOffsets(p);
    if (shows) {
      name = m_info.names[static_cast<size_t>(p - 1)];
      const FPoint at = m_info.coords[static_cast<size_t>(p - 1)];
      texts[0] = Length(at.x);
      texts[1] = Length(at.y);
      if (offsets) {
        const FPoint d = m_info.Offset(p);
        texts[2] = Length(d.x);
        texts[3] = Length(d.y);
        texts[4] = Length(std::sqrt(d.x * d.x + d.y * d.y));
      }
    }
    SetDlgItemText(kFirstName + static_cast<UINT>(k), name.c_str());
    for (UINT j = 0; j < 5; ++j) SetDlgItemText(cell + j, texts[j].c_str());
    for (UINT j = 2; j < 5; ++j) GetDlgItem(cell + j)->EnableWindow(offsets);
    // Kept as the formatted texts, which Calculate compares with the cells. It has to be refreshed
    // whenever the cells are written, or untouched cells would be taken for typed ones and their
    // offsets replaced by rounded values.
    m_shown[static_cast<size_t>(k)] = {texts[2], texts[3]};
  }
}

void CMovePointInfoDlg::Calculate() {
  std::vector<CMovePointInfo::Typed> typed;
  for (int k = 0; k < kRows; ++k) {
    const int p = m_first + k + 1;
    if (!m_info.HasOffsets(p)) continue;
    CMovePointInfo::Typed t{p, std::nullopt, std::nullopt};
    for (size_t j = 0; j < 2; ++j) {
      CString text;
      GetDlgItemText(kFirstCell + 5 * static_cast<UINT>(k) + 2 + static_cast<UINT>(j), text);
      // A cell that still holds what it showed was not typed in: its exact offset
      // stands, not the rounded one.
      if (text.GetString() == m_shown[static_cast<size_t>(k)][j]) continue;
      (j == 0 ? t.dx : t.dy) = g_unitSetting.ParseLength(text.GetString());
    }
    // The entry is added even when neither offset was typed. In the step display, Apply carries a
    // move on to a size only if that size has an entry.
    typed.push_back(t);
  }
  m_info.Apply(typed);
  FillGrid();
}

void CMovePointInfoDlg::OnCalculate() { Calculate(); }

void CMovePointInfoDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  // Typed offsets are taken over while m_first still matches the rows on screen. After the scroll
  // the same cells belong to other sizes.
  Calculate();
  int first = m_first;
  switch (code) {
    case SB_LINEUP: --first; break;
    case SB_LINEDOWN: ++first; break;
    case SB_PAGEUP:
    case SB_TOP: first = 0; break;
    case SB_PAGEDOWN:
    case SB_BOTTOM: first = MaxFirst(); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: first = static_cast<int>(pos); break;
    default: break;
  }
  // Stepping past either end or an odd thumb position is brought back into range here, so the
  // cases above need no checks.
  first = std::clamp(first, 0, MaxFirst());
  if (first == m_first) return;
  m_first = first;
  if (CWnd* scroll = GetDlgItem(kScroll)) ::SendMessage(scroll->m_hWnd, SBM_SETPOS, static_cast<WPARAM>(m_first), TRUE);
  FillGrid();
}

void CMovePointInfoDlg::OnSwitchKind() {
  m_shownKind = 1 - m_shownKind;
  FillRuleList();
  // The button is disabled only once kind 0 is shown again. If the last rule of kind 1 was deleted
  // while that kind was shown, the button is still needed to get back.
  if (m_shownKind == 0 && m_info.rules[1].empty()) GetDlgItem(kRuleKind)->EnableWindow(FALSE);
}

void CMovePointInfoDlg::OnDelete() {
  const int at = static_cast<int>(SendDlgItemMessage(kRuleList, CB_GETCURSEL, 0, 0));
  // With nothing selected the list reports -1, which DeleteRule refuses.
  if (!m_info.DeleteRule(m_shownKind, at)) return;
  FillRuleList();
  const int left = static_cast<int>(m_info.rules[static_cast<size_t>(m_shownKind)].size());
  // The rule that moved up into the gap is selected. If the last one was deleted, the selection
  // goes to the first: from three rules, deleting position 1 selects 1, deleting position 2
  // selects 0.
  if (left > 0) SendDlgItemMessage(kRuleList, CB_SETCURSEL, at < left ? at : 0, 0);
}

void CMovePointInfoDlg::OnModify() {
  const int at = static_cast<int>(SendDlgItemMessage(kRuleList, CB_GETCURSEL, 0, 0));
  auto& list = m_info.rules[static_cast<size_t>(m_shownKind)];
  if (at < 0 || at >= static_cast<int>(list.size()) || !Editor() || m_info.data == nullptr) return;
  const MovePointRule& rule = list[static_cast<size_t>(at)];
  const CPieceTable& table = m_info.data->GetPieceTable();
  std::vector<std::string> rows;
  int baseRow = 0;
  if (m_shownKind == 0) {
    baseRow = table.GetMainPieceIndex(table.GetCurrentPiece());
    for (int k = 1; k <= table.GetMainPieceCount(); ++k) {
      CString name;
      table.GetPieceName(table.GetMainPieceId(k), name);
      rows.emplace_back(name.GetString());
    }
  } else {
    int m = 0;
    table.GetSizeRange(&m, &baseRow);
    for (int id = 1; id <= m; ++id) {
      CString name;
      table.GetPieceName(id, name);
      rows.emplace_back(name.GetString());
    }
  }
  // The editor works on a copy, so cancelling leaves the rule as it was. In the step display the
  // copy is turned into steps before the editor and back into values after it, as TakeEditedValues
  // compares and stores plain values.
  std::vector<std::vector<float>> values = rule.values;
  if (m_info.step)
    for (auto& column : values) column = CMovePointInfo::ToSteps(column, baseRow);
  if (!Editor()(rule.Text(), rows, baseRow, values)) return;
  if (m_info.step)
    for (auto& column : values) column = CMovePointInfo::FromSteps(column, baseRow);
  if (m_info.TakeEditedValues(m_shownKind, at, values)) {
    FillGrid();
    FillRuleList();
    SendDlgItemMessage(kRuleList, CB_SETCURSEL, at, 0);
  }
}

void CMovePointInfoDlg::End(int16_t code, bool ok) {
  m_info.WriteAction(code);
  if (ok) {
    CDialog::OnOK();
  } else {
    CDialog::OnCancel();
  }
}

void CMovePointInfoDlg::OnOK() {
  // Offsets typed since the last calculation are taken in before the coordinates are written.
  Calculate();
  End(kMovePointMove, true);
}
// Cancelling also writes its code. Without it an action left in the file by an earlier run would
// still stand there.
void CMovePointInfoDlg::OnCancel() { End(kMovePointClosed, false); }
void CMovePointInfoDlg::OnChangeRules() { End(kMovePointChangeRules, true); }
void CMovePointInfoDlg::OnToSizeTable() { End(kMovePointToSizeTable, true); }
void CMovePointInfoDlg::OnToRuleTable() { End(kMovePointToRuleTable, true); }
