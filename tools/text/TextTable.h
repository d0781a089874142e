// The text table: its file (".wzf", 1151 bytes in the Text folder), the settings
// record of the table command ("$$11010"), and CTextTableLayout, which turns the file
// into placed rows: rows taken, fields filled from the piece, the table's box and each
// row's anchor. Centimetres, y up; a row's anchor is its vertical middle.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/ByteSpan.h"
#include "base/FPoint.h"

class CPatternData;

// The file's fields, byte offsets of its 1151 bytes (no header, little-endian).
namespace TextTableFile {
constexpr int kRows = 16;
constexpr size_t kRowRoom = 33;  // 32 bytes of text and the terminator
constexpr size_t kMaxRowText = kRowRoom - 1;
constexpr size_t kInUse = 0;                           // 16 bytes: 1 when the row has a height
constexpr size_t kText = kInUse + kRows;               // 16 x 33: row texts
constexpr size_t kHeight = kText + kRows * kRowRoom;   // 16 floats: row heights
constexpr size_t kSecond = kHeight + kRows * 4;        // 16 x 33: each row's text for '&'
constexpr size_t kFrame = kSecond + kRows * kRowRoom;  // 1: frame and row lines
constexpr size_t kAlign = kFrame + 1;                  // int: 0 left, 1 centred
constexpr size_t kLayout = kAlign + 4;                 // int: 0 by height, 1 by area
constexpr size_t kGap = kLayout + 4;                   // float: row gap
constexpr size_t kOutput = kGap + 4;                   // 16-bit: 0 elements, 1 one shape
constexpr size_t kSize = kOutput + 2;
static_assert(kSize == 1151);
// Row heights beyond this many centimetres are no table anyone draws: a file that
// holds one is refused as damaged.
constexpr float kMaxHeight = 10000.0f;
}  // namespace TextTableFile

// The settings record of the table command, after its one-int block.
namespace TextTableSettings {
constexpr size_t kName = 0;  // 256 bytes: the table file's name or path
constexpr size_t kNameRoom = 256;
constexpr size_t kState = kName + kNameRoom;  // 16-bit: 7 confirmed, 8 cancelled
constexpr size_t kFile = kState + 2;          // the file's 1151 bytes
constexpr size_t kSize = kFile + TextTableFile::kSize;
static_assert(kSize == 1409);
}  // namespace TextTableSettings

// Checks a text table file's bytes: exactly kSize bytes, every text ended inside its
// 33 bytes, heights and the gap finite numbers within kMaxHeight. false with the
// error filled (offset and field) when the bytes are refused.
bool CheckTextTableBytes(std::span<const uint8_t> bytes, CReadError* error);

class CTextTableLayout {
 public:
  static constexpr int kMaxRows = TextTableFile::kRows;

  CTextTableLayout() = default;
  virtual ~CTextTableLayout() = default;

  // The file named `name` (the extension replaced by ".wzf"; a bare name in the Text
  // folder) read into the settings record's file part. 0 read; 1 when the file cannot
  // be opened (the file part is zeroed) or is refused as damaged (the settings stay as
  // they were, GetReadError says where).
  int16_t ReadFile(const char* name, uint8_t* settings);
  // The settings' file part written to the same path, through a temporary file
  // renamed over the old one. 0, or 1 when it cannot be written.
  int16_t WriteFile(const char* name, const uint8_t* settings);
  const CReadError& GetReadError() const { return m_error; }

  // The rows from the settings' file part: in use, at least 0.01 high and not empty,
  // every '&' replaced by the row's second text (cut to 32 bytes).
  void BuildRows(const uint8_t* settings);
  // Fields filled for the current size: '?' the piece's name, the at sign the value of
  // the size table's column named by the bracketed key, in the display unit (cut to
  // 32 bytes); then the longest row's length.
  void ExpandFields(CPatternData* pattern, int32_t pieceId);
  // Row heights and the table's box from a place: layout 0 a point (the table's
  // centre), layout 1 two corners. false when layout 1 has nothing to fit (no row,
  // or no text in any row).
  bool ComputeBox(const uint8_t* settings, const FPoint* place, int placeCount);
  // Each row's anchor.
  void PlaceRows(const uint8_t* settings);

  // The text record of row j (288 bytes), as the command places it.
  void RowRecord(const uint8_t* settings, int j, uint8_t* record) const;
  // The frame's five corner points (closed) and the n - 1 row lines (start, end).
  void FramePoints(const uint8_t* settings, FPoint corners[5]) const;
  std::vector<std::pair<FPoint, FPoint>> RowLines(const uint8_t* settings) const;

  int16_t m_rowCount = 0;
  int16_t m_longest = 0;
  char m_rows[kMaxRows][TextTableFile::kRowRoom] = {};
  float m_heights[kMaxRows] = {};
  FPoint m_anchors[kMaxRows] = {};
  float m_box[4] = {};  // minimum x, minimum y, maximum x, maximum y
  float m_left = 0;
  float m_top = 0;

 private:
  CReadError m_error;
};

// Writes `text` into a row of 33 bytes, cut at 32 bytes without splitting a
// double-byte character; the rest of the row zeroed.
void PutRowText(const char* text, size_t n, char* row);
