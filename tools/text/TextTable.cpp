// The text table file read and written, and its layout into rows, box and anchors.
#include "tools/text/TextTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "base/UnitSetting.h"
#include "pattern/LabeledTable.h"
#include "pattern/PieceTable.h"
#include "pattern/PatternData.h"
#include "base/Memory.h"

namespace {

using namespace TextTableFile;

constexpr float kLeastHeight = 0.01f;
constexpr int16_t kMiddle = 2;

// Takes an unsigned char because a plain char of 0x81 or above may be negative and would then fail
// the range test.
bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// The characters of a GBK text: each a one- or two-byte run (a lead byte at the end
// stands alone).
template <class F>
void EachCharacter(const std::string& text, F visit) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = IsLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    visit(text.substr(i, n));
    i += n;
  }
}

// Reads at most kMaxRowText bytes, so a row without a terminating zero is not read past that
// limit.
std::string RowOf(const uint8_t* at) {
  const char* text = reinterpret_cast<const char*>(at);
  return std::string(text, strnlen(text, kMaxRowText));
}

const uint8_t* FilePart(const uint8_t* settings) { return settings + TextTableSettings::kFile; }

// Both callers pass a zeroed buffer and treat a path that is still empty as a failure.
void FileOf(const char* name, char* path) { BuildFilePath(name, g_folders.Path(CDataFolders::kText), ".wzf", path); }

}  // namespace

// The row is wiped before the copy, so a shorter text leaves no old bytes behind; for the same
// reason text must not point into row itself.
void PutRowText(const char* text, size_t n, char* row) {
  std::memset(row, 0, kRowRoom);
  size_t cut = 0;
  // Whole characters only: a double-byte character that would straddle byte 32 goes.
  while (cut < n && cut < kMaxRowText) {
    const size_t width = IsLead(static_cast<unsigned char>(text[cut])) && cut + 1 < n ? 2 : 1;
    if (cut + width > kMaxRowText) break;
    cut += width;
  }
  std::memcpy(row, text, cut);
}

// Accepts exactly kSize bytes. Heights and gap may be negative within kMaxHeight; BuildRows later
// drops rows that are too low.
bool CheckTextTableBytes(std::span<const uint8_t> bytes, CReadError* error) {
  CByteReader r(bytes);
  CReadContext context(r, "text table file");
  // A lambda, so that a failed test can return at once and the error is still copied out below.
  const auto check = [&]() -> bool {
    if (!r.Need(kSize, "table")) return false;
    if (bytes.size() > kSize) {
      r.Seek(kSize);
      return r.Damaged("bytes after the table", __LINE__, bytes.size());
    }
    const auto texts = [&](size_t at, const char* field) {
      for (int j = 0; j < kRows; ++j) {
        r.Seek(at + kRowRoom * static_cast<size_t>(j));
        const uint8_t* row = r.Take(kRowRoom, field);
        if (row == nullptr) return false;
        if (std::memchr(row, 0, kRowRoom) == nullptr) return r.Damaged(field, __LINE__, kRowRoom);
      }
      return true;
    };
    if (!texts(kText, "row text without its end") || !texts(kSecond, "second text without its end")) return false;
    r.Seek(kHeight);
    for (int j = 0; j < kRows; ++j) {
      float h = 0;
      if (!r.ReadF32(h, "row height")) return false;
      if (!std::isfinite(h) || std::fabs(h) > kMaxHeight) return r.Damaged("row height", __LINE__);
    }
    r.Seek(kGap);
    float gap = 0;
    if (!r.ReadF32(gap, "row gap")) return false;
    if (!std::isfinite(gap) || std::fabs(gap) > kMaxHeight) return r.Damaged("row gap", __LINE__);
    return true;
  };
  const bool ok = check();
  if (error != nullptr) *error = r.Error();
  return ok;
}

// Returns 1 for two failures with different effects: a file that cannot be read clears the stored
// table, a damaged one keeps it and leaves its error in m_error. The reset comes first so that
// m_error belongs to this call.
int16_t CTextTableLayout::ReadFile(const char* name, uint8_t* settings) {
  m_error = CReadError{};
  char path[kPathBufferSize] = {};
  FileOf(name, path);
  std::vector<uint8_t> bytes;
  if (path[0] == '\0' || !ReadWholeFile(path, bytes, false)) {
    std::memset(settings + TextTableSettings::kFile, 0, kSize);
    return 1;
  }
  // A damaged file leaves the settings as they were: nothing is taken from it.
  if (!CheckTextTableBytes(bytes, &m_error)) return 1;
  std::memcpy(settings + TextTableSettings::kFile, bytes.data(), kSize);
  return 0;
}

int16_t CTextTableLayout::WriteFile(const char* name, const uint8_t* settings) {
  char path[kPathBufferSize] = {};
  FileOf(name, path);
  if (path[0] == '\0') return 1;
  CByteWriter out(kSize);
  out.WriteBytes(FilePart(settings), kSize);
  return SaveBytes(path, out) ? 0 : 1;
}

// The layout runs in order: BuildRows, ExpandFields, ComputeBox, PlaceRows; RowRecord, FramePoints
// and RowLines then read the results. Kept rows close up, so index j in m_rows is not the row
// number in the file.
void CTextTableLayout::BuildRows(const uint8_t* settings) {
  const uint8_t* file = FilePart(settings);
  m_rowCount = 0;
  m_longest = 0;
  std::memset(m_rows, 0, sizeof m_rows);
  for (int j = 0; j < kRows; ++j) {
    const float height = RecF32(file, kHeight + 4 * static_cast<size_t>(j));
    std::string text = RowOf(file + kText + kRowRoom * static_cast<size_t>(j));
    // The negated >= also drops a row whose height is NaN.
    if (file[kInUse + static_cast<size_t>(j)] == 0 || !(height >= kLeastHeight) || text.empty()) continue;
    if (text.find('&') != std::string::npos) {
      const std::string second = RowOf(file + kSecond + kRowRoom * static_cast<size_t>(j));
      std::string expanded;
      // A single pass, so an '&' inside the second text is not expanded again: "A&B" with second
      // text "12" becomes "A12B".
      EachCharacter(text, [&](const std::string& c) { expanded += c == "&" ? second : c; });
      text = expanded;
    }
    PutRowText(text.data(), text.size(), m_rows[m_rowCount]);
    m_heights[m_rowCount] = height;
    ++m_rowCount;
  }
}

// Rewrites m_rows in place, so the marks are used up; another piece needs BuildRows again first.
// It also sets m_longest, which ComputeBox needs in layout 1.
void CTextTableLayout::ExpandFields(CPatternData* pattern, int32_t pieceId) {
  std::string name;
  int pieceRow = 0;
  if (pattern != nullptr) {
    CString piece;
    pattern->GetPieceTable().GetPieceName(pieceId, piece);
    name.assign(piece.GetString(), static_cast<size_t>(piece.GetLength()));
    pieceRow = pattern->GetPieceTable().GetPieceIndex(pieceId);
  }
  // The value of the column labelled `key` for the piece, as the display shows it;
  // empty when no column has that label.
  const auto valueOf = [&](const std::string& key) -> std::string {
    if (pattern == nullptr) return {};
    CLabeledTable& table = pattern->GetSizeTable();
    int rows = 0, columns = 0;
    table.GetSize(&rows, &columns);
    for (int k = 1; k <= columns; ++k) {
      int size = 0;
      char* block = nullptr;
      if (table.GetColumnLabel(k, &size, &block) != 0 || block == nullptr) continue;
      const bool same = std::string(block, strnlen(block, static_cast<size_t>(size))) == key;
      // The label block belongs to this loop once fetched and is freed before either way on, match
      // or not.
      FreeMem(block);
      if (!same) continue;
      float value = table.GetCell(pieceRow, k);
      char out[kLengthTextSize] = {};
      g_unitSetting.FormatDisplayLength(&value, out);
      return out;
    }
    return {};
  };
  m_longest = 0;
  for (int j = 0; j < m_rowCount; ++j) {
    std::string row;
    // The piece name goes in before the key is read, so "[?]" looks up the column labelled with
    // the piece's name.
    EachCharacter(RowOf(reinterpret_cast<const uint8_t*>(m_rows[j])),
                  [&](const std::string& c) { row += c == "?" ? name : c; });
    // The key: the characters between the first '[' and the next ']'.
    std::string key;
    bool opened = false, closed = false;
    // Goes by character, not byte: the second byte of a GBK character can equal '[', ']' or '@'
    // and must not count as a mark.
    EachCharacter(row, [&](const std::string& c) {
      if (closed) return;
      if (!opened) {
        opened = c == "[";
      } else if (c == "]") {
        closed = true;
      } else {
        key += c;
      }
    });
    // Without a closed pair the row stays as it is, '@' included. Otherwise the brackets go, the
    // key's text stays and '@' takes the value: "[Chest]: @" becomes "Chest: 92" when the column
    // shows 92. An unknown key gives an empty value.
    if (closed) {
      const std::string value = valueOf(key);
      std::string rebuilt;
      EachCharacter(row, [&](const std::string& c) {
        if (c == "[" || c == "]") return;
        rebuilt += c == "@" ? value : c;
      });
      row = rebuilt;
    }
    // Expanded past the row's room: cut, never written beyond it.
    PutRowText(row.data(), row.size(), m_rows[j]);
    // Counted in bytes after the cut, so a double-byte character weighs two.
    m_longest = std::max<int16_t>(m_longest, static_cast<int16_t>(strnlen(m_rows[j], kMaxRowText)));
  }
}

// Layout 1 fits the row heights to the box between two points; any other value sizes a box around
// the first point from the heights. On false the box is unchanged.
bool CTextTableLayout::ComputeBox(const uint8_t* settings, const FPoint* place, int placeCount) {
  const uint8_t* file = FilePart(settings);
  const float gap = RecF32(file, kGap);
  if (m_rowCount == 0 || place == nullptr) return false;
  if (RecI32(file, kLayout) != 1) {
    float w = 0, h = 0;
    for (int j = 0; j < m_rowCount; ++j) {
      // A byte is taken as half the row height wide: 10 bytes at height 2 make 10.
      w = std::max(w, static_cast<float>(strnlen(m_rows[j], kMaxRowText)) * m_heights[j] * 0.5f);
      h += m_heights[j] + gap;
    }
    // Half the spacing either side too, so that the longest row stays off the frame.
    w += std::max(gap, 0.0f);
    m_box[0] = place[0].x - w / 2;
    m_box[1] = place[0].y - h / 2;
    m_box[2] = place[0].x + w / 2;
    m_box[3] = place[0].y + h / 2;
    m_left = m_box[0] + std::max(gap, 0.0f) / 2;
    m_top = m_box[3];
    return true;
  }
  if (placeCount < 2) return false;
  // The two points may be any opposite corners, in either order.
  m_box[0] = std::min(place[0].x, place[1].x);
  m_box[1] = std::min(place[0].y, place[1].y);
  m_box[2] = std::max(place[0].x, place[1].x);
  m_box[3] = std::max(place[0].y, place[1].y);
  const float n = m_rowCount, longest = m_longest;
  float pitch = 0;
  // The larger count sets the pitch. In a box from 0 to 10 both ways, 3 rows with a longest of 5
  // give pitch 10 / 5 = 2 and m_top = (10 + 0 + 6) / 2 = 8. There is at least one row here, so the
  // else branch never divides by zero.
  if (longest < n) {
    pitch = (m_box[3] - m_box[1]) / n;
    m_top = m_box[3];
    m_left = (m_box[0] + m_box[2]) / 2 - longest * pitch / 2;
  } else {
    pitch = (m_box[2] - m_box[0]) / longest;
    m_left = m_box[0] + std::max(gap, 0.0f) / 2;  // off the frame's side
    m_top = (m_box[3] + m_box[1] + n * pitch) / 2;
  }
  // Replaces the heights from the file; the pitch includes the gap, so pitch 2 with gap 0.5 leaves
  // 1.5.
  for (int j = 0; j < m_rowCount; ++j) m_heights[j] = pitch - gap;
  return true;
}

void CTextTableLayout::PlaceRows(const uint8_t* settings) {
  const uint8_t* file = FilePart(settings);
  const float gap = RecF32(file, kGap);
  const float x = RecI32(file, kAlign) == 0 ? m_left : (m_box[0] + m_box[2]) / 2;
  float y = 0;
  for (int j = 0; j < m_rowCount; ++j) {
    // Anchors are row centres, half a gap below the top for the first. With top 8, heights 1.5 and
    // gap 0.5 they fall at 7, 5 and 3.
    y = j == 0 ? m_top - (gap + m_heights[0]) / 2 : y - ((m_heights[j] + m_heights[j - 1]) / 2 + gap);
    m_anchors[j] = {x, y};
  }
}

// An index outside the rows leaves an all-zero record.
void CTextTableLayout::RowRecord(const uint8_t* settings, int j, uint8_t* record) const {
  std::memset(record, 0, TextRec::kSize);
  if (j < 0 || j >= m_rowCount) return;
  RecSetI16(record, TextRec::kQuarterTurn, 0);
  RecSetI16(record, TextRec::kHAlign, static_cast<int16_t>(RecI32(FilePart(settings), kAlign) + 1));
  // Middle, because PlaceRows puts the anchor at the row's centre height.
  RecSetI16(record, TextRec::kVAlign, kMiddle);
  RecSetF32(record, TextRec::kHeight, m_heights[j]);
  std::memcpy(record + TextRec::kText, m_rows[j], strnlen(m_rows[j], kMaxRowText));
}

void CTextTableLayout::FramePoints(const uint8_t* /*settings*/, FPoint corners[5]) const {
  // The frame spans the rows' bands exactly: each row then stands half the spacing
  // clear of the frame and of the lines on either side of it.
  const float d = m_box[3] - m_top;
  const float x1 = m_box[0], x2 = m_box[2], y1 = m_box[1] + d, y2 = m_box[3] - d;
  corners[0] = {x1, y1};
  corners[1] = {x1, y2};
  corners[2] = {x2, y2};
  corners[3] = {x2, y1};
  // Repeats the first corner to close the outline.
  corners[4] = {x1, y1};
}

std::vector<std::pair<FPoint, FPoint>> CTextTableLayout::RowLines(const uint8_t* settings) const {
  const float gap = RecF32(FilePart(settings), kGap);
  FPoint corners[5];
  FramePoints(settings, corners);
  std::vector<std::pair<FPoint, FPoint>> lines;
  float y = corners[1].y;
  for (int j = 1; j < m_rowCount; ++j) {
    // One band down per row, giving one line fewer than rows: from 8 with bands of 2, three rows
    // get lines at 6 and 4, between the anchors.
    y -= gap + m_heights[j - 1];
    lines.push_back({{corners[0].x, y}, {corners[2].x, y}});
  }
  return lines;
}
