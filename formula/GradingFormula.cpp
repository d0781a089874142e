// The pattern formula evaluator: binding a size, point symbols and assignments, and
// the names of sizes, named formulas and rules written into symbols.
#include "formula/GradingFormula.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/NamedFormulaList.h"
#include "formula/PatternModel.h"
#include "pattern/LabeledTable.h"
#include "pattern/PatternData.h"

// Evaluates pattern formulas against one bound piece. A binding stores the mode, the pattern data
// and the piece, then fills the S and V arrays: plain values in construction mode, differences
// from a reference row in grading mode. Grading V values come from a table that has to be built
// beforehand by evaluating the named formulas for each piece row. Point symbols resolve to a pair
// of positions, reference and bound, and an assignment turns these into a new position in the
// bound piece. Names in brackets are rewritten into numbered symbols first, so that references by
// name count when formulas are ordered.
IMPLEMENT_DYNAMIC(CPatternFormula, CFormula)

namespace {
constexpr int kGradingKindWord = 69;  // 0 or 1

// Null when the context, its model or the model's pattern data is missing, so callers need one
// check instead of three.
CPatternData* ContextData(CCommandContext* context) {
  CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
  return model != nullptr ? model->GetPatternData() : nullptr;
}

// Every occurrence of `from` in `text` replaced by `to` (case-sensitive).
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // An empty search string is found at every position, so the loop would not end. The search
  // resumes after the inserted text, so a replacement is not scanned again.
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The numbers of the V symbols a text reads, as the lexer forms symbols: a word of
// letters, digits and points whose letters before its first digit are just "V" and
// that no "(" follows.
std::vector<int> VSymbolsOf(const char* text) {
  std::vector<int> out;
  const size_t n = std::strlen(text);
  for (size_t i = 0; i < n;) {
    if (!IsLetter(text[i]) && !IsDigit(text[i]) && text[i] != '.') {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < n && (IsLetter(text[i]) || IsDigit(text[i]) || text[i] == '.')) ++i;
    // Blanks may stand between a name and its parenthesis, so "V2 (" counts as a call and is left
    // out.
    size_t j = i;
    while (j < n && (text[j] == ' ' || text[j] == '\t')) ++j;
    const bool call = j < n && text[j] == '(';
    if (call || (text[start] != 'V' && text[start] != 'v')) continue;
    // The digit has to follow the V directly: "V12" yields 12 and "V2.5" yields 2, while "VA2" and
    // a lone "V" yield nothing.
    if (start + 1 >= i || !IsDigit(text[start + 1])) continue;
    long number = 0;
    for (size_t k = start + 1; k < i && IsDigit(text[k]); ++k) {
      number = number * 10 + (text[k] - '0');
      // Stopping above 1048576 keeps a long run of digits from overflowing. Such a number exceeds
      // the INT16_MAX limit that BindSize and BuildNamedValueTable put on the formula count, so it
      // is dropped as out of range.
      if (number > 1 << 20) break;
    }
    out.push_back(static_cast<int>(number));
  }
  return out;
}

}  // namespace

// -- binding

void CPatternFormula::EvaluateNamedFormulas(CCommandContext* context, float* values, int count) {
  // m_data has to be set before this runs, and `values` must have room for `count` floats.
  CNamedFormulaList* list = GetNamedFormulas(m_data);
  m_cyclicFormulas = 0;
  if (list == nullptr || count <= 0) return;
  // Each formula after the formulas it reads (Kahn's order); one that a reference
  // cycle reaches is never ready: it reads 0 and is counted.
  std::vector<std::vector<int>> readers(static_cast<size_t>(count));
  std::vector<int> waiting(static_cast<size_t>(count), 0);
  std::vector<std::string> texts(static_cast<size_t>(count));
  for (int j = 0; j < count; ++j) {
    const char* text = "";
    list->GetAt(j, nullptr, &text);
    char prepared[kMaxTextLength + 2] = {};
    std::strncpy(prepared, text, sizeof prepared - 1);
    PrepareText(m_data, prepared, sizeof prepared);
    // The prepared copy serves the reference scan only, where a formula read by name shows up as a
    // V symbol. The text kept for evaluation is the unprepared one.
    texts[static_cast<size_t>(j)] = text;
    std::vector<int> reads = VSymbolsOf(prepared);
    for (int v : reads) {
      if (v < 1 || v > count) continue;  // reads 0 anyway
      // A repeated reference is entered twice and waited for twice: "V1+V1" raises the count by 2,
      // and finishing V1 lowers it by 2. A formula that reads itself waits on itself and never
      // becomes ready.
      readers[static_cast<size_t>(v - 1)].push_back(j);
      ++waiting[static_cast<size_t>(j)];
    }
  }
  for (int j = 0; j < count; ++j) values[j] = 0.0f;
  std::vector<int> ready;
  for (int j = 0; j < count; ++j)
    if (waiting[static_cast<size_t>(j)] == 0) ready.push_back(j);
  int done = 0;
  // With V1 = "V2+1" and V2 = "3", only V2 starts out ready. Its 3 is stored, V1's count falls to
  // 0, and V1 then gives 4. Formulas that are ready together may run in any order, because none
  // reads another.
  while (!ready.empty()) {
    const int j = ready.back();
    ready.pop_back();
    // Handed over before each evaluation, so that the formula sees the results stored so far.
    SetValueArray(2, values, static_cast<int16_t>(count));
    const std::string& text = texts[static_cast<size_t>(j)];
    values[j] = EvaluateText(context, text.c_str(), static_cast<int>(text.size()));
    ++done;
    for (int r : readers[static_cast<size_t>(j)])
      if (--waiting[static_cast<size_t>(r)] == 0) ready.push_back(r);
  }
  // Includes formulas that merely read a member of a cycle, since their waiting count does not
  // reach 0 either.
  m_cyclicFormulas = count - done;
}

// Without pattern data the previous binding stays as it was.
void CPatternFormula::BindSize(CCommandContext* context, int32_t pieceId) {
  CPatternData* data = ContextData(context);
  if (data == nullptr) return;
  m_mode = 1;
  m_data = data;
  m_boundPiece = pieceId;
  // The size values are loaded before the named formulas are evaluated, because those formulas may
  // read S symbols.
  LoadSizeValues(context->GetModel(), pieceId);
  const CNamedFormulaList* list = GetNamedFormulas(data);
  const int count = list != nullptr ? list->GetCount() : 0;
  if (count <= 0 || count > INT16_MAX) {
    SetValueArray(2, nullptr, 0);
    return;
  }
  std::vector<float> values(static_cast<size_t>(count), 0.0f);
  EvaluateNamedFormulas(context, values.data(), count);
  // The last result was stored after the last handover inside EvaluateNamedFormulas, so the
  // finished array is handed over once more.
  SetValueArray(2, values.data(), static_cast<int16_t>(count));
}

// V is right only if BuildNamedValueTable ran before for this pattern; with no table each V growth
// is 0. Without pattern data the previous binding stays.
void CPatternFormula::BindGrading(CCommandContext* context, int32_t pieceId) {
  CPatternData* data = ContextData(context);
  if (data == nullptr) return;
  m_mode = 2;
  m_data = data;
  m_boundPiece = pieceId;
  const int32_t reference = g_gradingSwitches.second != 0 ? data->GetPieceTable().GetPieceParent(pieceId) : data->GetPieceTable().GetCurrentPiece();
  const int referenceRow = data->GetPieceTable().GetPieceIndex(reference);
  const int boundRow = data->GetPieceTable().GetPieceIndex(pieceId);

  CLabeledTable sizes;
  data->GetSizeTable(sizes);
  int rows = 0, columns = 0;
  sizes.GetSize(&rows, &columns);
  const int count = columns > INT16_MAX ? INT16_MAX : columns;
  if (count > 0) {
    std::vector<float> growth(static_cast<size_t>(count), 0.0f);
    // A size of 52 in the bound row against 50 in the reference row gives a growth of 2. A bound
    // row outside the size table leaves all growths at 0. Table columns count from 1, the array
    // from 0.
    if (boundRow >= 1 && boundRow <= rows)
      for (int i = 0; i < count; ++i) growth[static_cast<size_t>(i)] = sizes.GetCell(boundRow, i + 1) - sizes.GetCell(referenceRow, i + 1);
    m_values[0].reset(static_cast<float*>(AllocMem(static_cast<size_t>(count) * sizeof(float))));
    // The count follows the allocation, so a failed one leaves S empty instead of a count without
    // storage.
    m_counts[0] = m_values[0] ? static_cast<int16_t>(count) : 0;
    if (m_values[0]) std::memcpy(m_values[0].get(), growth.data(), growth.size() * sizeof(float));
  } else {
    m_counts[0] = 0;
  }

  const CNamedFormulaList* list = GetNamedFormulas(data);
  const int named = list != nullptr && list->GetCount() <= INT16_MAX ? list->GetCount() : 0;
  std::vector<float> v(static_cast<size_t>(named), 0.0f);
  for (int j = 0; j < named; ++j) v[static_cast<size_t>(j)] = GetNamedValue(boundRow, j) - GetNamedValue(referenceRow, j);
  SetValueArray(2, v.data(), static_cast<int16_t>(named));
}

float CPatternFormula::GetNamedValue(int row, int column) const {
  // Rows and columns are checked: the table may be older than the pattern's pieces.
  if (!m_namedValues || row < 1 || row > m_namedRows || column < 0 || column >= m_namedColumns) return 0.0f;
  return m_namedValues.get()[static_cast<size_t>(row - 1) * static_cast<size_t>(m_namedColumns) + static_cast<size_t>(column)];
}

int16_t CPatternFormula::LoadValueTable(CCommandContext* context, int32_t pieceId, int16_t kind) {
  CPatternData* data = ContextData(context);
  if (data == nullptr || kind < 1 || kind > 3) return 1;
  // Indexed by kind: kind 2 reads table 3 and kind 3 reads table 2. Entry 0 is a filler, as kind 0
  // was refused above.
  static constexpr int16_t kTable[4] = {0, 1, 3, 2};
  const int16_t table = kTable[kind];
  // Kind 1's grading values have a row for every piece, size pieces included.
  const bool everyPiece = kind == 3 && (g_gradingSwitches.second != 0 || g_sysAttr.m_words[kGradingKindWord] == 1);
  // Either the piece's own row or the row of its main piece, depending on the kind and the
  // switches.
  const int row = everyPiece ? data->GetPieceTable().GetPieceIndex(pieceId) : data->GetPieceTable().GetMainPieceIndex(pieceId);
  // Cleared first, so that a table without columns leaves no D values from an earlier load.
  m_counts[1] = 0;
  const int entries = data->GetTableColumnCount(table);
  if (entries > 0) {
    const int count = entries > INT16_MAX ? INT16_MAX : entries;
    std::vector<float> d(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) d[static_cast<size_t>(i)] = data->GetTableValue(table, i + 1, row);
    SetValueArray(1, d.data(), static_cast<int16_t>(count));
  }
  if (kind != 3) return 0;
  const int rules = data->GetNamedRules().GetRuleCount();
  // Rules use the piece's own row, even where the D values above came from the main piece's row.
  const int ruleRow = data->GetPieceTable().GetPieceIndex(pieceId);
  const int n = rules > INT16_MAX ? INT16_MAX : rules;
  // Two floats per rule, so rule 3 sits at indexes 4 and 5. A rule that cannot be read keeps the
  // pair 0, 0, and the rules after it keep their places.
  std::vector<float> pairs(2 * static_cast<size_t>(n > 0 ? n : 0), 0.0f);
  for (int r = 1; r <= n; ++r) {
    char texts[2][CNamedRuleTable::kTextSize] = {};
    float values[2] = {0.0f, 0.0f};
    int16_t kinds[2] = {0, 0};
    if (data->GetNamedRule(r, texts[0], texts[1], ruleRow, &values[0], &values[1], kinds) != 0) continue;
    for (int k = 0; k < 2; ++k) {
      texts[k][CNamedRuleTable::kTextSize - 1] = '\0';
      // Kind 1 means the value is already a number; otherwise the text is evaluated. D is loaded
      // by this point, so a rule text may read it.
      pairs[2 * static_cast<size_t>(r - 1) + k] =
          kinds[k] == 1 ? values[k] : EvaluateText(context, texts[k], static_cast<int>(std::strlen(texts[k])));
    }
  }
  // The count passed is that of the rules, not of the floats: 3 rules hand over 6 floats with a
  // count of 3.
  SetValueArray(3, pairs.data(), static_cast<int16_t>(n));
  return 0;
}

void CPatternFormula::BuildNamedValueTable(CCommandContext* context) {
  // The old table goes first, so that every early return below leaves an empty one, which
  // GetNamedValue reads as 0.
  m_namedValues.reset();
  m_namedRows = m_namedColumns = 0;
  CPatternData* data = ContextData(context);
  if (data == nullptr) return;
  const CNamedFormulaList* list = GetNamedFormulas(data);
  const int columns = list != nullptr ? list->GetCount() : 0;
  const int rows = data->GetPieceTable().GetPieceCount();
  if (columns <= 0 || rows <= 0 || columns > INT16_MAX) return;
  // Multiplied in 64 bits, because the product of two ints could overflow before the limit is
  // tested.
  if (static_cast<int64_t>(rows) * columns > kMaxNamedValueCells) return;
  m_mode = 2;
  m_data = data;
  const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
  m_namedValues.reset(static_cast<float*>(AllocMem(cells * sizeof(float))));
  if (!m_namedValues) return;
  // Rows skipped in the loop below keep these zeros.
  std::memset(m_namedValues.get(), 0, cells * sizeof(float));
  m_namedRows = rows;
  m_namedColumns = columns;
  // The evaluation takes its piece from the drawing state's current size, so the loop changes that
  // global and has to put it back. No return may be added between here and the restoring call.
  const int16_t savedSize = g_drawState.GetCurrentSize();
  std::vector<float> row(static_cast<size_t>(columns));
  for (int position = 1; position <= rows; ++position) {
    const int32_t piece = data->GetPieceTable().GetPieceIdAt(position);
    // The current size is an int16_t; an id that does not fit would select another piece after the
    // cast.
    if (piece <= 0 || piece > INT16_MAX) continue;
    g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
    EvaluateNamedFormulas(context, row.data(), columns);
    // Row by row, positions counted from 1: with 4 formulas, position 3 starts at cell 8.
    // GetNamedValue uses the same layout.
    std::memcpy(m_namedValues.get() + static_cast<size_t>(position - 1) * static_cast<size_t>(columns), row.data(),
                static_cast<size_t>(columns) * sizeof(float));
  }
  g_drawState.SetCurrentSize(savedSize);
}

// -- points

int32_t CPatternFormula::PointKey(int32_t n) const {
  // Without pattern data the number passes through unchanged in either mode.
  if (m_mode == 2 && m_data != nullptr) return m_data->GetGrading().GetGradePointKey(n);
  return n;
}

// Success does not mean the point exists: a missing one gives (0, 0) and an entry in
// m_missingPoints.
FormulaError CPatternFormula::ResolvePoint(const FormulaToken& token, int32_t* number, FPoint* reference,
                                           FPoint* bound) {
  if (token.kind != FormulaTokenKind::kSymbol || token.name[0] != 'P' || token.name[1] != '\0')
    return FormulaError::kUnknownSymbol;
  const int32_t n = token.symbolNumber;
  *number = n;
  *reference = *bound = FPoint{};
  if (n <= 0) {
    // An operation's result: register -n, one of those this evaluation filled.
    const int r = -n;
    // Symbol -2 reads m_registers[1]. Number 0 is refused here too, as registers count from 1.
    // Both positions are set alike, so a result shows no movement between reference and bound
    // piece.
    if (r < 1 || r > kPointRegisters || r > m_registerCount) return FormulaError::kSymbolNumber;
    *reference = *bound = FPoint{m_registers[r - 1][0], m_registers[r - 1][1]};
    return FormulaError::kNone;
  }
  if (m_data == nullptr) return FormulaError::kNone;
  const int32_t key = PointKey(n);
  const int32_t referencePiece = m_data->GetPieceTable().GetCurrentPiece();
  float x = 0, y = 0;
  int32_t element = 0;
  bool found = false;
  if (m_data->GetPoints().IsAttachedPoint(key)) {
    found = m_data->GetPoints().GetAttachedPoint(referencePiece, key, &x, &y, &element) == 0;
    if (found) *reference = FPoint{x, y};
    const bool foundBound = m_data->GetPoints().GetAttachedPoint(m_boundPiece, key, &x, &y, &element) == 0;
    if (foundBound) *bound = FPoint{x, y};
    found = found && foundBound;
  } else {
    found = m_data->GetPoints().GetPointCoords(referencePiece, key, &x, &y) == 0;
    if (found) *reference = FPoint{x, y};
    int32_t mapped = 0;
    x = y = 0;
    // The key belongs to the reference piece, so the bound position is found through the mapping
    // rather than by the key itself.
    const bool foundBound = m_data->GetPoints().MapPointToPiece(referencePiece, key, m_boundPiece, &mapped, &x, &y) == 0;
    if (foundBound) *bound = FPoint{x, y};
    found = found && foundBound;
  }
  // The rule still evaluates with (0, 0), as rules always have; the caller learns of it.
  const MissingPoint missing{m_ruleNumber, n};
  // The symbol's number n is recorded, not its key, since n is what the rule's text shows.
  if (!found && std::find(m_missingPoints.begin(), m_missingPoints.end(), missing) == m_missingPoints.end())
    m_missingPoints.push_back(missing);
  return FormulaError::kNone;
}

// Attached points are addressed by the same key in each piece; other points are first mapped from
// the current piece to their counterpart in the bound one.
bool CPatternFormula::WritePoint(int32_t key, const FPoint& p) {
  if (m_data->GetPoints().IsAttachedPoint(key)) return m_data->GetPoints().SetAttachedPointPosition(m_boundPiece, key, p.x, p.y) == 0;
  int32_t mapped = 0;
  if (m_data->GetPoints().MapPointToPiece(m_data->GetPieceTable().GetCurrentPiece(), key, m_boundPiece, &mapped, nullptr, nullptr) != 0)
    return false;
  return m_data->GetPoints().MovePoint(m_boundPiece, mapped, p.x, p.y) == 0;
}

// Expects the target just below the top marker and one to three arguments above it. Operands are
// removed only once the checks have passed; an error leaves them on the stack.
FormulaError CPatternFormula::Assign(CCommandContext* /*context*/) {
  const int marker = m_operands.TopMarker();
  if (marker < 1) return FormulaError::kMisplacedAssignment;
  const int argc = m_operands.Size() - marker - 1;
  // Copied rather than referenced, because popAll removes the target from the stack while its
  // number is still needed.
  const FormulaToken target = m_operands.At(marker - 1);
  if (target.kind != FormulaTokenKind::kSymbol || target.name[1] != '\0') return FormulaError::kMisplacedAssignment;
  const auto popAll = [&]() {
    while (m_operands.Size() > marker - 1) m_operands.Pop(nullptr);
  };

  if (target.name[0] == 'S' || target.name[0] == 'V') {
    // Sizes and named formulas are not set from a formula: the form is checked only.
    float v = 0.0f;
    if (argc != 1) return FormulaError::kMisplacedAssignment;
    const FormulaError e = GetNumber(m_operands.At(marker + 1), &v);
    if (e != FormulaError::kNone) return e;
    popAll();
    return target.symbolNumber >= 1 ? FormulaError::kNone : FormulaError::kSymbolNumber;
  }
  if (target.name[0] != 'P' || argc < 1 || argc > 3) return FormulaError::kMisplacedAssignment;
  if (m_data == nullptr || m_boundPiece < 1) return FormulaError::kNoPatternBound;

  int32_t targetNumber = 0;
  FPoint targetReference{}, targetBound{};
  FormulaError e = ResolvePoint(target, &targetNumber, &targetReference, &targetBound);
  if (e != FormulaError::kNone) return e;
  // An operation's result has a number below 1 and cannot be assigned to.
  if (targetNumber < 1) return FormulaError::kSymbolNumber;

  const bool grading = m_mode == 2;
  float offset[2] = {0.0f, 0.0f};
  for (int k = 0; k < 2 && argc >= 2; ++k) {
    // The offset is the last two arguments: with 2 arguments they sit at marker + 1 and + 2, with
    // 3 at marker + 2 and + 3. A single argument is a point and leaves the offset at 0.
    e = GetNumber(m_operands.At(marker + argc - 1 + k), &offset[k]);
    if (e != FormulaError::kNone) return e;
  }
  FPoint placed{};
  if (argc == 2) {
    placed = grading ? FPoint{targetReference.x + offset[0], targetReference.y + offset[1]} : FPoint{offset[0], offset[1]};
  } else {
    int32_t sourceNumber = 0;
    FPoint sourceReference{}, sourceBound{};
    e = ResolvePoint(m_operands.At(marker + 1), &sourceNumber, &sourceReference, &sourceBound);
    if (e != FormulaError::kNone) return e;
    placed = sourceBound;
    // In grading the target moves as the source did: a source going from (2, 2) to (3, 2.5) takes
    // a target at (10, 5) to (11, 5.5). A register has equal positions and would give no movement,
    // so its position is taken as it stands.
    if (grading && sourceNumber >= 1)
      placed = FPoint{targetReference.x + sourceBound.x - sourceReference.x,
                      targetReference.y + sourceBound.y - sourceReference.y};
    placed.x += offset[0];
    placed.y += offset[1];
  }
  // Sums of large offsets may leave the floats: such a point is not written.
  if (!std::isfinite(placed.x) || !std::isfinite(placed.y)) return FormulaError::kNotFinite;
  popAll();
  const int32_t key = PointKey(targetNumber);
  // A point the bound piece does not have is left alone; the assignment still holds.
  if (WritePoint(key, placed) && grading) m_assignedPoints.Add(key);
  return FormulaError::kNone;
}

// -- names

void CPatternFormula::PrepareText(CPatternData* data, char* text, size_t capacity) {
  if (data == nullptr || text == nullptr || capacity == 0) return;
  // The length is bounded by the capacity, so a buffer without a terminator is not read past its
  // end.
  std::string s(text, strnlen(text, capacity));
  char symbol[24];

  CLabeledTable sizes;
  data->GetSizeTable(sizes);
  int rows = 0, columns = 0;
  sizes.GetSize(&rows, &columns);
  // Sizes are replaced before named formulas, so a bracketed name that both carry becomes the S
  // symbol. Among equal labels the lowest column wins.
  for (int i = 1; i <= columns; ++i) {
    HeapBlock<char> label;
    int size = 0;
    if (sizes.GetColumnLabel(i, &size, label.out()) != 0 || !label) continue;
    const std::string whole(label.get(), strnlen(label.get(), static_cast<size_t>(size > 0 ? size : 0)));
    const size_t feed = whole.find('\n');
    std::snprintf(symbol, sizeof symbol, "S%d", i);
    const std::string first = whole.substr(0, feed);
    if (!first.empty()) ReplaceAll(s, "[" + first + "]", symbol);
    // A label may have two lines, and either one names the size: for column 2, "M\n38" turns both
    // [M] and [38] into S2.
    if (feed != std::string::npos && feed + 1 < whole.size()) ReplaceAll(s, "[" + whole.substr(feed + 1) + "]", symbol);
  }

  if (const CNamedFormulaList* list = GetNamedFormulas(data)) {
    for (int j = 0; j < list->GetCount(); ++j) {
      const char* name = nullptr;
      if (!list->GetAt(j, &name, nullptr) || name[0] == '\0') continue;
      std::snprintf(symbol, sizeof symbol, "V%d", j + 1);
      ReplaceAll(s, std::string("[") + name + "]", symbol);
    }
  }

  const CNamedRuleTable& rules = data->GetNamedRules();
  const int ruleCount = rules.GetRuleCount();
  for (int i = 1; i <= ruleCount; ++i) {
    char name[CNamedRuleTable::kNameChars + 1];
    if (rules.GetRuleName(i, name) != 0 || name[0] == '\0') continue;
    std::snprintf(symbol, sizeof symbol, "R%d", i);
    ReplaceAll(s, std::string("<") + name + ">", symbol);
  }

  // A text that grew beyond the buffer is cut there: the evaluator then refuses it
  // as too long rather than reading half of it.
  const size_t n = s.size() < capacity - 1 ? s.size() : capacity - 1;
  std::memcpy(text, s.data(), n);
  text[n] = '\0';
}
