/*
 * Turns what is typed or clicked in the bar into edited text, per-size numbers and rule records on
 * disk, without touching a window. Keypad edits work in character positions and convert them to
 * byte offsets, so two-byte characters stay whole. For a rule, the grid spreads or accumulates
 * values in the caller's arrays, a text builder names the resulting columns or joins the typed
 * formulas, and a writer stores the text with the variant choices. Reset has to set the size count
 * and base position before the other grid operations mean anything. The parameter-file readers
 * replace a status of 1 with defaults.
 */
#include "studio/KeyInEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/DoubleByte.h"
#include "base/Folders.h"
#include "base/ParFile.h"

namespace {

// The length is capped at 255 bytes, so the character helpers below see no more than that of a
// longer text.
int16_t Bytes(const std::string& s) { return static_cast<int16_t>(std::min<size_t>(s.size(), 255)); }

int CharCount(const std::string& s) {
  int16_t bytes = 0, chars = 0;
  CountTextChars(s.c_str(), Bytes(s), nullptr, &bytes, &chars);
  return chars;
}

// The byte offset of character `position` (clamped to the text).
int ByteOffset(const std::string& s, int position) {
  const int chars = CharCount(s);
  position = std::clamp(position, 0, chars);
  int16_t out = 0;
  MapTextPosition(1, s.c_str(), Bytes(s), static_cast<int16_t>(position), &out);
  return out;
}

// A trail byte can fall in this range too, so the test holds only for a byte reached by stepping
// through the text from its start.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The text cut to `limit` bytes at a character boundary.
std::string CutAt(const std::string& s, size_t limit) {
  size_t i = 0;
  while (i < s.size()) {
    // A lead byte that ends the text has no partner and counts as one byte. With limit 127, a
    // two-byte character starting at offset 126 is left out whole, and the result has 126 bytes.
    const size_t step = IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return s.substr(0, i);
}

std::string ParPath(const char* name) {
  char path[kPathBufferSize] = {};
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), "", path);
  return path;
}

// The record is zero-filled first so that no old bytes follow a shorter text. A text of 80 bytes
// or more fills it with no terminating zero, so readers must go by the record size.
void PutText(char* record, const std::string& text) {
  std::memset(record, 0, kRuleTextSize);
  std::memcpy(record, text.data(), std::min<size_t>(text.size(), kRuleTextSize));
}

// Column numbers are 1-based: 3 gives "D3", while 0, meaning no column, gives the constant "0".
std::string Column(int column) { return column >= 1 ? "D" + std::to_string(column) : "0"; }

// These two commands get a fixed zero on one side: "D1" becomes "D1,0" for 14004 and "0,D1" for
// 14027.
std::string WithCommandEnds(int16_t command, std::string rule) {
  if (command == 14004) rule += ",0";
  if (command == 14027) rule = "0," + rule;
  return rule;
}

std::string Extra(const std::string& rule, float extra) {
  char text[160] = {};
  std::snprintf(text, sizeof text, "%s,%.3f", rule.c_str(), static_cast<double>(extra));
  return text;
}

}  // namespace

// Entries run across the groups of a row before going down. For type 1 with no command running,
// row 2, column 7 is group 7 / 3 = 2, so entry 2 * 4 + 2 = 10; while a command runs it is 2 * 3 +
// 2 = 8, and column 9 lies past the last group.
int KeyInListEntry(int16_t type, bool running, int row, int column) {
  if (row < 0 || column < 0) return -1;
  int perGroup = 0, groups = 0;
  if (type == 1) {
    perGroup = 3;
    groups = running ? 3 : 4;
  } else if (type == 2) {
    perGroup = 2;
    groups = running ? 4 : 5;
  } else {
    return -1;
  }
  if (column / perGroup >= groups) return -1;
  return row * groups + column / perGroup;
}

int KeyInListNameColumn(int16_t type, int column) {
  const int perGroup = type == 1 ? 3 : 2;
  return column / perGroup * perGroup;
}

int VariantButtonAt(int buttons, int x, int y) {
  if (y <= 23 || y >= 73) return -1;
  // In numbers, x 343 to 389 also gives button 0, and x 342 is the first to give -1.
  const int q = (x - 390) / 48;  // truncating toward zero: just left of 390 is still 0
  return q >= 0 && q < buttons ? q : -1;
}

// The text is cut to the byte limit before the selection is clamped, so both positions refer to
// the text really edited. A reversed selection is put in order.
KeypadResult ApplyKeypadKey(const std::string& original, int selStart, int selEnd, const std::string& key) {
  const std::string text = CutAt(original, kKeypadMaxBytes);
  const int chars = CharCount(text);
  selStart = std::clamp(selStart, 0, chars);
  selEnd = std::clamp(selEnd, 0, chars);
  if (selEnd < selStart) std::swap(selStart, selEnd);
  KeypadResult r;
  if (key == "BS") {
    // The character before the caret goes whole; the selection's end is not used.
    if (selStart == 0) return {text, 0};
    // Both ends are found by character position, so a two-byte character loses both its bytes.
    const int from = ByteOffset(text, selStart - 1);
    const int to = ByteOffset(text, selStart);
    r.text = text.substr(0, static_cast<size_t>(from)) + text.substr(static_cast<size_t>(to));
    r.caret = selStart - 1;
    return r;
  }
  const std::string typed = CutAt(key, kKeypadMaxBytes);
  const int from = ByteOffset(text, selStart);
  const int to = selStart == selEnd ? from : ByteOffset(text, selEnd);
  // The limit applies again after the insertion, so an overflow drops characters from the end of
  // the joined text. The caret is then held within what is left.
  r.text = CutAt(text.substr(0, static_cast<size_t>(from)) + typed + text.substr(static_cast<size_t>(to)), kKeypadMaxBytes);
  r.caret = std::min(selStart + CharCount(typed), CharCount(r.text));
  return r;
}

void CKeyInValues::Clear() { std::memset(v, 0, sizeof v); }

void CRuleGrid::Reset(int32_t count, int32_t base) {
  // The count is clamped to the array size, and a base outside 1 to count becomes 0, which the
  // other operations take as no base.
  sizeCount = std::clamp(count, 0, CKeyInValues::kMaxSizes);
  basePosition = base >= 1 && base <= sizeCount ? base : 0;
  std::fill(std::begin(checks), std::end(checks), 1);
  if (basePosition >= 1) checks[basePosition - 1] = 0;
  firstColumn = 0;
  // The window moves only for a base past the tenth size. With 20 sizes and base 15 it starts at
  // 20 - 10 = 10, the last full page; with 30 sizes and base 12 it starts at index 11, the base
  // itself.
  if (basePosition > kShownColumns)
    firstColumn = sizeCount - basePosition < 9 ? sizeCount - kShownColumns : basePosition - 1;
}

bool CRuleGrid::Distribute(CKeyInValues& values, bool sameOffset) const {
  const int b = basePosition, n = sizeCount;
  if (b < 1) return false;
  float* dx = values.v[0];
  float* dy = values.v[1];
  // The typed values are copied before the loop writes to the rows. Below 0.01 in both rows counts
  // as nothing typed, and the rows are left as they were.
  const float vx = dx[b - 1], vy = dy[b - 1];
  if (std::fabs(vx) < 0.01f && std::fabs(vy) < 0.01f) return false;
  auto put = [&](int i, float factor) {
    if (UsesDx()) dx[i] = factor * vx;
    if (UsesDy()) dy[i] = factor * vy;
  };
  for (int i = 0; i < n; ++i) {
    if (checks[i] == 0) continue;
    dx[i] = dy[i] = 0;
    if (sameOffset && stepInput == 1) continue;
    // The factor is the signed distance from the base: with base 3 and 2 typed, sizes 1, 2, 4 and
    // 5 get -4, -2, 2 and 4. With step input on, each size holds its own step, so the factor stays
    // 1 and ToOffsets does the adding up.
    put(i, sameOffset || stepInput == 1 ? 1.0f : static_cast<float>(i - b + 1));
  }
  if (sameOffset && stepInput == 1) {
    // Only the two neighbours of the base take the step; a base at either end of the
    // range has one.
    for (int i : {b - 2, b})
      if (i >= 0 && i < n) put(i, 1.0f);
  }
  // The typed value is used up here. Left in place, it would make ToOffsets multiply it out over
  // every size and overwrite the spread values.
  dx[b - 1] = dy[b - 1] = 0;
  return true;
}

void CRuleGrid::ToggleBelow() {
  if (basePosition < 1) return;
  const int end = basePosition - 1;
  // One unmarked size is enough to mark the whole side; only a fully marked side is cleared. The
  // base's own flag lies outside the range.
  const bool anyOff = std::any_of(checks, checks + end, [](int32_t c) { return c == 0; });
  std::fill(checks, checks + end, anyOff ? 1 : 0);
}

void CRuleGrid::ToggleAbove() {
  if (basePosition < 1) return;
  const bool anyOff = std::any_of(checks + basePosition, checks + sizeCount, [](int32_t c) { return c == 0; });
  std::fill(checks + basePosition, checks + sizeCount, anyOff ? 1 : 0);
}

bool CRuleGrid::PageLeft() {
  const int32_t old = firstColumn;
  // Paging moves 9 of the 10 shown columns, so one column stays in view as a link between pages.
  firstColumn = std::max(firstColumn - 9, 0);
  return firstColumn != old;
}

bool CRuleGrid::PageRight() {
  const int32_t old = firstColumn;
  // The last page is kept full: with 25 sizes the first column goes 0, 9, 15, and a further call
  // returns false.
  firstColumn = sizeCount <= kShownColumns ? 0 : std::min(firstColumn + 9, sizeCount - kShownColumns);
  return firstColumn != old;
}

void CRuleGrid::ToOffsets(CKeyInValues& values) const {
  const int b = basePosition, n = sizeCount;
  if (b < 1) return;
  float* rows[2] = {values.v[0], values.v[1]};
  const bool used[2] = {UsesDx(), UsesDy()};
  const bool typedAtBase = (used[0] && std::fabs(rows[0][b - 1]) > 0.001f) || (used[1] && std::fabs(rows[1][b - 1]) > 0.001f);
  if (typedAtBase) {
    // The base values need a copy because the loop sets the base's own column to 0 on its way, and
    // later sizes would then be multiplied by 0.
    const float base[2] = {rows[0][b - 1], rows[1][b - 1]};
    for (int i = 0; i < n; ++i)
      for (int r = 0; r < 2; ++r) rows[r][i] = static_cast<float>(i - b + 1) * base[r];
    return;
  }
  rows[0][b - 1] = rows[1][b - 1] = 0;
  if (stepInput != 1) return;
  for (int r = 0; r < 2; ++r) {
    if (!used[r]) continue;
    float* v = rows[r];
    // Each side is worked outward from the base, since each offset builds on its neighbour's
    // finished one. Steps 1, 2, 0, 3, 4 with base 3 become -3, -2, 0, 3, 7.
    for (int i = b - 2; i >= 0; --i) v[i] = v[i + 1] - v[i];
    for (int i = b; i < n; ++i) v[i] = v[i - 1] + v[i];
  }
}

std::string PointRuleText(int16_t command, int16_t rowsKind, int first, int second, float extra) {
  std::string rule;
  switch (rowsKind) {
    case kRowsDx:
    case kRowsDxDyOff:
    case kRowsDyDxOff: rule = Column(first); break;
    case kRowsBoth:
      rule = Column(first) + "," + Column(second);
      // The extra value becomes a third term with three decimals: columns 1 and 2 with 0.5 give
      // "D1,D2,0.500".
      if (command == 14003) rule = Extra(rule, extra);
      break;
    default: return "";
  }
  return WithCommandEnds(command, rule);
}

std::string PointRuleFormula(int16_t command, int16_t rowsKind, std::string dx, std::string dy, float extra) {
  std::string rule;
  switch (rowsKind) {
    case kRowsBoth:
      // An empty text becomes "0" so that both sides of the comma hold a term.
      if (dx.empty()) dx = "0";
      if (dy.empty()) dy = "0";
      rule = dx + "," + dy;
      if (command == 14003) rule = Extra(rule, extra);
      break;
    case kRowsDyDxOff: rule = dy; break;
    case kRowsDx:
    case kRowsDxDyOff: rule = dx; break;
    default: return "";
  }
  return WithCommandEnds(command, rule);
}

// A lone dy column needs a leading zero to stay in second place: (0, 3) gives "0,D3", while (1, 0)
// gives just "D1" and (0, 0) gives "0".
std::string ElementRuleText(int dxColumn, int dyColumn) {
  if (dxColumn >= 1 && dyColumn >= 1) return Column(dxColumn) + "," + Column(dyColumn);
  if (dyColumn >= 1) return "0," + Column(dyColumn);
  return Column(dxColumn);
}

int16_t WritePointRule(const std::string& rule, const int16_t choices[kVariantSlots]) {
  char record[kRuleTextSize];
  PutText(record, rule);
  int16_t shorts[kVariantSlots];
  // The choices are copied because the file call takes a writable array, the same argument it
  // fills when reading.
  std::memcpy(shorts, choices, sizeof shorts);
  return ReadWriteParFile(2, ParPath("$$PointRule").c_str(), nullptr, 0, record, kRuleTextSize, 1, shorts, kVariantSlots);
}

int16_t WriteElementRule(const std::string& rule, const int16_t choices[kVariantSlots]) {
  // Two records are written, the second all zeros, matching the two that ReadVariantChoices asks
  // for.
  char records[2 * kRuleTextSize] = {};
  PutText(records, rule);
  int16_t shorts[kVariantSlots];
  std::memcpy(shorts, choices, sizeof shorts);
  return ReadWriteParFile(2, ParPath("$$ElementRule").c_str(), nullptr, 0, records, kRuleTextSize, 2, shorts, kVariantSlots);
}

namespace {
int16_t WriteCutLineHead(int16_t rows, int16_t form, int32_t sizeCount) {
  // The second number tells the forms apart: 0 for texts, 1 for values.
  int16_t head[3] = {rows, form, static_cast<int16_t>(sizeCount)};
  return ReadWriteParFile(2, ParPath("$$CutLine1").c_str(), nullptr, 0, nullptr, 0, 0, head, 3);
}
}  // namespace

int16_t WriteCutLineTexts(int16_t rows, int32_t sizeCount, const std::string& dx, const std::string& dy) {
  rows = rows == 2 ? 2 : 1;
  char records[2 * kRuleTextSize] = {};
  PutText(records, dx);
  if (rows == 2) PutText(records + kRuleTextSize, dy.empty() ? dx : dy);
  const int16_t head = WriteCutLineHead(rows, 0, sizeCount);
  const int16_t body = ReadWriteParFile(2, ParPath("$$CutLine2").c_str(), nullptr, 0, records, kRuleTextSize, rows, nullptr, 0);
  // Both files are written even if the first fails; the head's nonzero code takes precedence over
  // the body's.
  return head != 0 ? head : body;
}

int16_t WriteCutLineValues(int16_t rows, int32_t sizeCount, const float* dx, const float* dy) {
  rows = rows == 2 ? 2 : 1;
  const size_t n = static_cast<size_t>(std::clamp(sizeCount, 0, 1024));
  std::vector<float> values(dx, dx + n);
  if (rows == 2) {
    const bool dyEmpty = std::all_of(dy, dy + n, [](float v) { return v == 0.0f; });
    values.insert(values.end(), dyEmpty ? dx : dy, (dyEmpty ? dx : dy) + n);
  }
  std::vector<int32_t> ints(values.size());
  // The floats go into the integer array bit for bit, not converted, so a reader must copy the
  // bits back to get fractions.
  if (!values.empty()) std::memcpy(ints.data(), values.data(), values.size() * sizeof(float));
  std::vector<char> records(static_cast<size_t>(rows) * kRuleTextSize, 0);
  const int16_t head = WriteCutLineHead(rows, 1, sizeCount);
  const int16_t body = ReadWriteParFile(2, ParPath("$$CutLine2").c_str(), ints.data(), static_cast<int16_t>(ints.size()),
                                        records.data(), kRuleTextSize, rows, nullptr, 0);
  return head != 0 ? head : body;
}

void ReadVariantChoices(int16_t choices[kVariantSlots]) {
  char record[kRuleTextSize];
  if (ReadWriteParFile(1, ParPath("$$PointRule").c_str(), nullptr, 0, record, kRuleTextSize, 1, choices, kVariantSlots) == 1) {
    // Slots 10 and 11 start at 0 here; slot 10 is then set from the element rule below.
    for (int i = 0; i < kVariantSlots; ++i) choices[i] = i < 10 ? 1 : 0;
  }
  char records[2 * kRuleTextSize];
  // The element rule's choices go to a separate array so that they do not overwrite the point
  // rule's; only slot 10 is taken over.
  int16_t scratch[kVariantSlots] = {};
  const bool found =
      ReadWriteParFile(1, ParPath("$$ElementRule").c_str(), nullptr, 0, records, kRuleTextSize, 2, scratch, kVariantSlots) != 1;
  choices[10] = found ? scratch[10] : 1;
}

int16_t ReadKeyBarType() {
  int16_t type = 0;
  if (ReadWriteParFile(1, ParPath("$$KeyBarType").c_str(), nullptr, 0, nullptr, 0, 0, &type, 1) == 1) return 0;
  // A stored number outside 0 to 2 falls back to type 0.
  return type >= 0 && type <= 2 ? type : 0;
}

void WriteKeyBarType(int16_t type) {
  ReadWriteParFile(2, ParPath("$$KeyBarType").c_str(), nullptr, 0, nullptr, 0, 0, &type, 1);
}
