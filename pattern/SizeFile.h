// The size table file (".siz", and the size table editor's last table): the size
// records of a table, one colour per size, the current size, the sub-size settings
// and the table of lengths (rows = sizes, columns = measures, centimetres).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteSpan.h"
#include "pattern/LabeledTable.h"

class CFileStream;

// One size of a size table: four 32-bit integers, stored in this order.
struct CSizeRecord {
  int32_t sizeId = 0;         // the pattern's piece id of this size variant
  int32_t shown = 0;          // 1 when the size is among the pattern's shown sizes
  int32_t parentId = 0;       // 0 for a main size, else the main size's id
  int32_t subSizeNumber = 0;  // 1-based slot in the main size's group; 0 without sub sizes

  bool operator==(const CSizeRecord&) const = default;
};
void PrintTo(const CSizeRecord& r, std::ostream* os);

// Versions of the size file, each with what it added. Versions above the newest
// read as the newest; below 2 as the first.
inline constexpr int32_t kSizeFileV1Colours = 1;       // colours, then the table
inline constexpr int32_t kSizeFileV2CurrentSize = 2;   // the current size id first
inline constexpr int32_t kSizeFileV3ShownFlags = 3;    // shown flags before the colours
inline constexpr int32_t kSizeFileV4SizeRecords = 4;   // size records, sub-size count and master
inline constexpr int32_t kSizeFileVersion = kSizeFileV4SizeRecords;

// Limits checked before anything is allocated: sizes as many as a table has rows.
inline constexpr int32_t kMaxSizeRecords = kMaxTableLines;

// The colours new sizes get: the n-th size of a table (0-based) takes entry n mod 20.
inline constexpr int kSizePaletteCount = 20;
extern const uint32_t kSizePalette[kSizePaletteCount];
inline uint32_t SizePaletteColour(int64_t position) {
  return kSizePalette[static_cast<size_t>(position < 0 ? 0 : position % kSizePaletteCount)];
}

// The measure columns a size table shows while it is edited.
inline constexpr int kShownMeasureRows = 20;

// The name part of a measure label: the text before its first line feed.
std::string MeasureNamePart(const std::string& label);
// The label of a column (row) as text, up to its terminator; empty when missing.
std::string ColumnLabelText(const CLabeledTable& table, int column);
std::string RowLabelText(const CLabeledTable& table, int row);
// Deletes, from the last to the first, every column whose name part is empty.
void DropUnnamedMeasures(CLabeledTable& table);

// What a size file holds: the editor's size data.
struct CSizeFileData {
  std::vector<CSizeRecord> records;  // one per table row, in row order
  std::vector<uint32_t> colours;     // COLORREF 0x00BBGGRR, one per record
  int32_t currentSizeId = 1;
  int32_t subSizeCount = 0;
  int32_t masterSubSize = 0;
  int32_t lastSizeId = 0;
  CLabeledTable table;
};

// The file's bytes: version 4, ids written as 1-based positions, unnamed measure
// columns left out. 1 (nothing built) when there is no size record or the table
// cannot be written.
int BuildSizeFile(const CSizeFileData& data, CByteWriter& out);
// Writes the file through a temporary that replaces `path` only when complete, so a
// failed save keeps the previous file. 0 written, 1 not (an empty size list writes
// nothing).
int WriteSizeFile(const char* path, const CSizeFileData& data, bool report = true);

// Reads versions 1 to 4 into a data set of its own, checks every count and width
// against the bytes and the limits and that sizes, colours and table rows agree, and
// only then replaces `data` (the table padded to 20 measure columns). Version 1 keeps
// data's current size id. 0 done; 1 with `data` untouched and the reason in *error.
int ParseSizeFile(CFileStream& in, CSizeFileData& data, CReadError* error = nullptr);
int ReadSizeFile(const char* path, CSizeFileData& data, CReadError* error = nullptr, bool report = true);
