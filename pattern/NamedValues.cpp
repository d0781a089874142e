/*
 * Keeps a list of named 32-bit values and a table of named rules, and moves both to and from a
 * stream. The list owns its items and checks each stored count and length against fixed limits and
 * the bytes left before it allocates. The rule table leaves storage to its CLabeledTable and only
 * interprets the columns in pairs. GetRule and GetRuleColumn both go through GetRuleTexts, which
 * splits the labels and decides for each column whether it gives a text or numbers. The int
 * methods that report success answer 0 for it and 1 for failure.
 */
#include "pattern/NamedValues.h"

#include <cstring>

#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/StreamIO.h"

IMPLEMENT_DYNAMIC(CNamedRuleTable, CObject)

// ---------------------------------------------------------------------------
// CNamedValueList

int CNamedValueList::Add(const CNamedValue& item) {
  m_items.push_back(std::make_unique<CNamedValue>(item));
  return GetCount() - 1;
}

// The record is the count, then for each item the name's length, its bytes without a terminator,
// and the value. One item named "Red" takes 4 + 4 + 3 + 4 = 15 bytes. A failure part way leaves
// what was already written in the stream.
int CNamedValueList::Write(CFileStream& file) const {
  // What the reader would refuse is not written: a save must read back.
  if (GetCount() > kMaxNamedValues) return 1;
  if (!WriteI32(file, GetCount())) return 1;
  for (const auto& item : m_items) {
    const int32_t length = item->name.GetLength();
    if (length > kMaxNamedValueNameLength) return 1;
    if (!WriteI32(file, length) || !WriteBytes(file, item->name.GetString(), static_cast<size_t>(length)) ||
        !WriteI32(file, item->value))
      return 1;
  }
  return 0;
}

int CNamedValueList::Read(CFileStream& file) {
  Clear();
  int32_t count;
  if (!ReadI32(file, count)) return 1;
  if (count < 0 || count > kMaxNamedValues) return 1;
  // Each item takes at least its length and its value.
  const long remaining = BytesRemaining(file);
  // A count of 3 needs at least 24 bytes. Names come on top of that, so each length is checked
  // again in the loop.
  if (remaining < 0 || static_cast<int64_t>(count) * 8 > remaining) return 1;
  for (int32_t i = 0; i < count; ++i) {
    int32_t length;
    if (!ReadI32(file, length)) return 1;
    CNamedValue item;
    if (length > 0) {
      const long left = BytesRemaining(file);
      // Checked before the string is made, so a damaged length cannot cause a large allocation.
      if (length > kMaxNamedValueNameLength || left < 0 || length > left) return 1;
      std::string name(static_cast<size_t>(length), '\0');
      if (!ReadBytes(file, name.data(), name.size())) return 1;
      item.name = CString(name);
    }
    if (!ReadI32(file, item.value)) return 1;
    Add(item);
  }
  return 0;
}

int CNamedValueList::SetName(int index, const char* name) {
  if (index < 0 || index >= GetCount()) return 1;
  m_items[static_cast<size_t>(index)]->name = name;
  return 0;
}

int CNamedValueList::GetName(int index, char* out) const {
  // Zeroed before the index is checked, so a failing call gives an empty string. At most 20 of the
  // 21 bytes are filled below, which leaves the last zero as the terminator.
  std::memset(out, 0, kNameChars + 1);
  if (index < 0 || index >= GetCount()) return 1;
  const CString& name = m_items[static_cast<size_t>(index)]->name;
  const int n = name.GetLength() < kNameChars ? name.GetLength() : kNameChars;
  std::memcpy(out, name.GetString(), static_cast<size_t>(n));
  return 0;
}

int CNamedValueList::SetValue(int index, int32_t value) {
  if (index < 0 || index >= GetCount()) return 1;
  m_items[static_cast<size_t>(index)]->value = value;
  return 0;
}

int32_t CNamedValueList::GetValue(int index) const {
  if (index < 0 || index >= GetCount()) return kNoValue;
  return m_items[static_cast<size_t>(index)]->value;
}

// ---------------------------------------------------------------------------
// CNamedRuleTable

int CNamedRuleTable::Write(CFileStream& file) const { return m_table.Write(file) != 0 ? 1 : 0; }

// Needs no rule table: it writes the record of a table with nothing in it, in the form that Read
// takes.
int CNamedRuleTable::WriteEmpty(CFileStream& file) {
  const CLabeledTable empty;
  return empty.Write(file) != 0 ? 1 : 0;
}

int CNamedRuleTable::Read(CFileStream& file) { return m_table.Read(file) != 0 ? 1 : 0; }

int CNamedRuleTable::GetRuleCount() const {
  int columns = 0;
  m_table.GetSize(nullptr, &columns);
  // A last column without a partner is not counted: 5 columns give 2 rules.
  return columns / 2;
}

namespace {
// A column label split at its first line feed.
struct LabelParts {
  // Both pointers lead into the label itself, so the parts may be used only while its block lives.
  // The name is not terminated at nameLength; copy it by length.
  const char* name;
  int nameLength;
  const char* text;  // after the line feed; empty when there is none
  int textLength;
};
// Only the first line feed splits: "A\nB\nC" gives the name "A" and the text "B\nC".
LabelParts SplitLabel(const char* label) {
  const char* feed = std::strchr(label, '\n');
  if (feed == nullptr) return {label, static_cast<int>(std::strlen(label)), "", 0};
  return {label, static_cast<int>(feed - label), feed + 1, static_cast<int>(std::strlen(feed + 1))};
}
// Copies at most room - 1 bytes and writes no terminator, so the caller must have zeroed the
// output.
void CopyCut(char* out, int room, const char* from, int n) {
  std::memcpy(out, from, static_cast<size_t>(n < room - 1 ? n : room - 1));
}
}  // namespace

int CNamedRuleTable::GetRuleName(int rule, char* out) const {
  std::memset(out, 0, kNameChars + 1);
  // The upper limit keeps 2 * rule within an int: 0x3FFFFFFF doubled is 2147483646.
  if (rule < 1 || rule > 0x3FFFFFFF) return 1;
  HeapBlock<char> label;
  int size = 0;
  if (m_table.GetColumnLabel(2 * rule - 1, &size, label.out()) != 0) return 1;
  const LabelParts parts = SplitLabel(label.get());
  CopyCut(out, kNameChars + 1, parts.name, parts.nameLength);
  return 0;
}

bool CNamedRuleTable::GetColumnText(int column, char* text, bool* hasText) const {
  HeapBlock<char> label;
  int size = 0;
  if (m_table.GetColumnLabel(column, &size, label.out()) != 0) return false;
  const LabelParts parts = SplitLabel(label.get());
  *hasText = parts.textLength > 0;
  if (text != nullptr) CopyCut(text, kTextSize, parts.text, parts.textLength);
  return true;
}

bool CNamedRuleTable::GetRuleTexts(int rule, char* text1, char* text2, int* first, int16_t* kinds) const {
  std::memset(text1, 0, kTextSize);
  std::memset(text2, 0, kTextSize);
  if (rule < 1 || rule > 0x3FFFFFFF) return false;
  *first = 2 * rule - 1;
  bool hasText[2] = {};
  // Both labels are checked before any output is filled in.
  if (!GetColumnText(*first, nullptr, &hasText[0]) || !GetColumnText(*first + 1, nullptr, &hasText[1]))
    return false;
  char* texts[2] = {text1, text2};
  for (int k = 0; k < 2; ++k) {
    // Reads the label a second time, now to copy its text. A column without text keeps the empty
    // string set above.
    if (hasText[k]) GetColumnText(*first + k, texts[k], &hasText[k]);
    kinds[k] = hasText[k] ? 0 : 1;
  }
  return true;
}

int CNamedRuleTable::GetRule(int rule, char* text1, char* text2, int row, float* value1, float* value2,
                             int16_t* kinds) const {
  int first = 0;
  if (!GetRuleTexts(rule, text1, text2, &first, kinds)) return 1;
  // A value is written only for a number column; for a text column the caller's variable stays as
  // it was.
  if (kinds[0] == 1) *value1 = m_table.GetCell(row, first);
  if (kinds[1] == 1) *value2 = m_table.GetCell(row, first + 1);
  return 0;
}

int CNamedRuleTable::GetRuleColumn(int rule, char* text1, char* text2, int* count, float* values1,
                                   float* values2, int16_t* kinds) const {
  int first = 0;
  if (!GetRuleTexts(rule, text1, text2, &first, kinds)) return 1;
  float* values[2] = {values1, values2};
  for (int k = 0; k < 2; ++k) {
    if (kinds[k] != 1) continue;
    int rows = 0;
    m_table.GetSize(&rows, nullptr);
    // Room for 10 values and a table of 6 rows gives 6. When both columns give text, *count and
    // the arrays stay as passed in.
    if (*count > rows) *count = rows;
    // Table rows count from 1, the arrays from 0.
    for (int r = 0; r < *count; ++r) values[k][r] = m_table.GetCell(r + 1, first + k);
  }
  return 0;
}
