// The size table's text exchange; see SizeText.h.
#include "dialogs/size/SizeText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "pattern/SizeFile.h"

namespace {

constexpr float kSmallestLength = 0.00001f;
constexpr int kFolderBytes = 256;

std::string ParPath(const char* name) {
  char path[kPathBufferSize] = {};
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

bool IsSeparator(uint8_t c) { return c == '\t' || c == ';' || c == ',' || c == ' '; }
bool IsLineEnd(uint8_t c) { return c == '\n' || c == '\r'; }

// The leading decimal number of a field: sign, digits, point, exponent; 0 without one.
double LeadingNumber(const std::string& field) {
  size_t i = 0;
  const size_t n = field.size();
  if (i < n && (field[i] == '+' || field[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && field[i] >= '0' && field[i] <= '9') ++i, ++digits;
  if (i < n && field[i] == '.') {
    ++i;
    while (i < n && field[i] >= '0' && field[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < n && (field[i] == 'e' || field[i] == 'E')) {
    size_t k = i + 1;
    if (k < n && (field[k] == '+' || field[k] == '-')) ++k;
    if (k < n && field[k] >= '0' && field[k] <= '9') {
      while (k < n && field[k] >= '0' && field[k] <= '9') ++k;
      i = k;
    }
  }
  const std::string number = field.substr(0, i);
  const double v = std::strtod(number.c_str(), nullptr);
  return std::isfinite(v) ? v : 0;
}

// A measure's name or second text as its label keeps it: the label's line feed parts
// the two, so a line end a quoted field held becomes a space.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (IsLineEnd(static_cast<uint8_t>(c))) c = ' ';
  return text;
}

// A field as the file writes it: quoted when it holds a separator, a line end or a
// quote, or when it starts with a quote.
std::string Field(const std::string& text) {
  bool quote = false;
  for (char c : text) {
    const auto b = static_cast<uint8_t>(c);
    if (IsSeparator(b) || IsLineEnd(b) || c == '"') quote = true;
  }
  if (!quote) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// A length in the display unit with the fewest decimals that read back to the same
// float in centimetres; empty below 0.00001.
std::string LengthField(float cm, double cmPerUnit) {
  if (!(std::fabs(cm) >= kSmallestLength) || !std::isfinite(cm)) return "";
  const double d = static_cast<double>(cm) / cmPerUnit;
  char text[400];
  for (int decimals = 0; decimals <= 17; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, d);
    if (static_cast<float>(std::strtod(text, nullptr) * cmPerUnit) == cm) return text;
  }
  std::snprintf(text, sizeof text, "%.17g", d);
  return text;
}

// The scratch table's reader: one field at a time, placed by its position.
class CSizeTextReader {
 public:
  CSizeTextReader(const SizeTextLayout& layout, double cmPerUnit, CLabeledTable& out, SizeTextError* error)
      : m_layout(layout), m_cmPerUnit(cmPerUnit), m_out(out), m_error(error) {}

  // False when the field is refused (the error is filled).
  bool Take(const std::string& text) {
    const int labels = m_layout.LabelFields();
    const bool header = m_layout.header && m_y == 0;
    if (header) {
      if (m_x < labels) return true;
      const int s = m_x - labels + 1;
      if (Rows() >= s) return m_out.SetRowLabel(s, Len(text), text.c_str()) == 0 || NoMemory();
      return EnsureRows(s, &text);
    }
    const int m = m_y - (m_layout.header ? 1 : 0) + 1;
    if (m > kMaxTextMeasures) return Fail(SizeTextError::kTooManyMeasures);
    // Each line's labels go to its own column, even after a line that had none.
    if (m_x == 0 && m_layout.name) {
      m_pending = OneLine(text);
      return LabelColumn(m, m_pending);
    }
    // A measure without a second text has its name alone as label, as the editor keeps it.
    if (m_x == 0 && m_layout.second) return LabelColumn(m, text.empty() ? text : "\n" + OneLine(text));
    if (m_x == 1 && m_layout.name && m_layout.second)
      return LabelColumn(m, text.empty() ? m_pending : m_pending + "\n" + OneLine(text));
    const int s = m_x - labels + 1;
    while (Columns() < m)
      if (m_out.AppendColumn(0, nullptr) != 0) return NoMemory();
    if (!EnsureRows(s, nullptr)) return false;
    const double cm = LeadingNumber(text) * m_cmPerUnit;
    const float value = std::isfinite(static_cast<float>(cm)) ? static_cast<float>(cm) : 0.0f;
    return m_out.SetCell(s, m, value) == 0 || NoMemory();
  }
  void NextField() { ++m_x; }
  void NextLine() {
    m_x = 0;
    ++m_y;
  }
  int Line() const { return m_y + 1; }
  bool AtLineStart() const { return m_x == 0; }
  bool Fail(SizeTextError::Kind kind) {
    if (m_error != nullptr) *m_error = {kind, Line()};
    return false;
  }

 private:
  static int Len(const std::string& s) { return static_cast<int>(s.size()); }
  int Rows() const {
    int r = 0, c = 0;
    m_out.GetSize(&r, &c);
    return r;
  }
  int Columns() const {
    int r = 0, c = 0;
    m_out.GetSize(&r, &c);
    return c;
  }
  bool NoMemory() { return Fail(SizeTextError::kNoMemory); }
  // Rows up to s; a header field names the row it appends (or the one there).
  bool EnsureRows(int s, const std::string* label) {
    if (s > kMaxTextSizes) return Fail(SizeTextError::kTooManySizes);
    while (Rows() < s) {
      const bool last = Rows() == s - 1;
      const int n = label != nullptr && last ? Len(*label) : 0;
      if (m_out.AppendRow(n, n > 0 ? label->c_str() : nullptr) != 0) return NoMemory();
    }
    return true;
  }
  bool LabelColumn(int m, const std::string& label) {
    while (Columns() < m)
      if (m_out.AppendColumn(0, nullptr) != 0) return NoMemory();
    return m_out.SetColumnLabel(m, Len(label), label.c_str()) == 0 || NoMemory();
  }

  const SizeTextLayout& m_layout;
  double m_cmPerUnit;
  CLabeledTable& m_out;
  SizeTextError* m_error;
  int m_x = 0, m_y = 0;
  std::string m_pending;
};

}  // namespace

void ReadSizeInOut(int16_t words[kSizeInOutWords]) {
  if ((ReadWriteParFile(1, ParPath("$$SizeInOut").c_str(), nullptr, 0, nullptr, 0, 0, words, kSizeInOutWords) &
       0xFFFF) != 0) {
    std::memcpy(words, kSizeInOutDefaults, sizeof kSizeInOutDefaults);
  }
}

int WriteSizeInOut(const int16_t words[kSizeInOutWords]) {
  int16_t copy[kSizeInOutWords];
  std::memcpy(copy, words, sizeof copy);
  return ReadWriteParFile(2, ParPath("$$SizeInOut").c_str(), nullptr, 0, nullptr, 0, 0, copy, kSizeInOutWords) == 0
             ? 0
             : 1;
}

std::string ReadSizeInOutFolder() {
  char folder[kFolderBytes + 1] = {};
  if (ReadWriteParFile(1, ParPath("$$SizeInOutPath").c_str(), nullptr, 0, folder, kFolderBytes, 1, nullptr, 0) != 0)
    return "";
  folder[kFolderBytes - 1] = '\0';
  return folder;
}

void WriteSizeInOutFolder(const std::string& folder) {
  char record[kFolderBytes] = {};
  std::memcpy(record, folder.data(), std::min<size_t>(folder.size(), kFolderBytes - 1));
  ReadWriteParFile(2, ParPath("$$SizeInOutPath").c_str(), nullptr, 0, record, kFolderBytes, 1, nullptr, 0);
}

SizeTextLayout SizeTextLayout::FromWords(const int16_t words[kSizeInOutWords], bool exportWords) {
  const int base = exportWords ? 4 : 0;
  SizeTextLayout l;
  l.header = words[base] == 1;
  l.name = words[base + 1] == 1;
  l.second = words[base + 2] == 1;
  return l;
}

double CentimetresPerUnit(const CUnitSetting& units) {
  switch (units.GetUnit()) {
    case kUnitMM: return 0.1;
    case kUnitJog: return 3.3333;
    case kUnitInch: return 2.54;
    default: return 1.0;
  }
}

int ParseSizeText(const uint8_t* bytes, size_t size, const SizeTextLayout& layout, const CLabeledTable& current,
                  double cmPerUnit, CLabeledTable& out, SizeTextError* error) {
  if (error != nullptr) *error = {};
  out.Clear();
  if (!layout.header) {
    // The sizes stay: the existing rows and their names, without measures.
    if (out.CopyFrom(current) != 0) {
      if (error != nullptr) *error = {SizeTextError::kNoMemory, 0};
      return 1;
    }
    int rows = 0, columns = 0;
    out.GetSize(&rows, &columns);
    for (int c = columns; c >= 1; --c) out.DeleteColumn(c);
  }
  CSizeTextReader reader(layout, cmPerUnit, out, error);
  std::string field;
  bool quoted = false, inQuotes = false;
  int quoteLine = 0;  // where the open quote began
  size_t i = 0;
  for (;;) {
    if (i >= size) {
      // The rest of the file in one field is no field the file meant.
      if (inQuotes) {
        if (error != nullptr) *error = {SizeTextError::kUnclosedQuote, quoteLine};
        return 1;
      }
      // A file that ends with its line end has nothing more to give.
      if ((!field.empty() || quoted || !reader.AtLineStart()) && !reader.Take(field)) return 1;
      break;
    }
    const uint8_t c = bytes[i++];
    if (c == 0) continue;  // a text file holds no NUL: a stray one is passed over
    if (inQuotes) {
      if (c == '"') {
        if (i < size && bytes[i] == '"') {
          field += '"';
          ++i;
        } else {
          inQuotes = false;
        }
      } else {
        field += static_cast<char>(c);
      }
      if (field.size() > static_cast<size_t>(kMaxTextField)) return reader.Fail(SizeTextError::kFieldTooLong), 1;
      continue;
    }
    if (c == '"' && field.empty() && !quoted) {
      quoted = inQuotes = true;
      quoteLine = reader.Line();
      continue;
    }
    if (!IsSeparator(c) && !IsLineEnd(c)) {
      field += static_cast<char>(c);
      if (field.size() > static_cast<size_t>(kMaxTextField)) return reader.Fail(SizeTextError::kFieldTooLong), 1;
      continue;
    }
    if (!reader.Take(field)) return 1;
    field.clear();
    quoted = false;
    if (IsLineEnd(c)) {
      // CR LF and LF CR are one line end.
      if (i < size && IsLineEnd(bytes[i]) && bytes[i] != c) ++i;
      reader.NextLine();
    } else {
      reader.NextField();
    }
  }
  return 0;
}

std::string BuildSizeText(const CLabeledTable& table, const SizeTextLayout& layout, double cmPerUnit) {
  int rows = 0, columns = 0;
  table.GetSize(&rows, &columns);
  std::string text;
  if (layout.header) {
    std::string line;
    if (layout.name) line += ",";
    if (layout.second) line += ",";
    for (int r = 1; r <= rows; ++r) line += Field(RowLabelText(table, r)) + ",";
    if (!line.empty()) line.pop_back();
    text += line + "\n";
  }
  for (int c = 1; c <= columns; ++c) {
    const std::string label = ColumnLabelText(table, c);
    if (label.empty()) continue;
    const size_t feed = label.find('\n');
    const std::string name = label.substr(0, feed);
    const std::string second = feed == std::string::npos ? "" : label.substr(feed + 1);
    if (name.empty() && second.empty()) continue;
    std::string line;
    if (layout.name) line += Field(name) + ",";
    if (layout.second) line += Field(second) + ",";
    for (int r = 1; r <= rows; ++r) line += LengthField(table.GetCell(r, c), cmPerUnit) + ",";
    if (!line.empty()) line.pop_back();
    text += line + "\n";
  }
  return text;
}

int TakeImportedTable(const CLabeledTable& imported, CSizeFileData& data) {
  CLabeledTable table;
  if (table.CopyFrom(imported) != 0) return 1;
  int rows = 0, columns = 0;
  table.GetSize(&rows, &columns);
  for (; columns < kShownMeasureRows; ++columns)
    if (table.AppendColumn(0, nullptr) != 0) return 1;
  data.table.Swap(table);
  const size_t before = data.records.size();
  data.records.clear();
  for (int i = 0; i < rows; ++i) {
    data.records.push_back({i + 1, 0, 0, 0});
    ++data.lastSizeId;
  }
  if (static_cast<size_t>(rows) > before) {
    data.colours.clear();
    for (int i = 0; i < rows; ++i) data.colours.push_back(SizePaletteColour(i));
  } else {
    data.colours.resize(static_cast<size_t>(rows));
  }
  data.currentSizeId = 1;
  data.subSizeCount = 0;
  data.masterSubSize = 0;
  return 0;
}
