/*
 * Turns a size table data set into the bytes of its file and back. Writing goes through WriteTo,
 * which works on a compacted copy of the table, makes its checks before the first byte and
 * renumbers size ids as list positions; BuildSizeFile points it at memory and WriteSizeFile at a
 * file being saved. Reading goes through ParseInto, which branches on the version number and fills
 * a fresh data set that ParseSizeFile pads and swaps into the caller's. The label helpers at the
 * top decide which measure columns count as named, and so which are stored.
 */
#include "pattern/SizeFile.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/ParFile.h"
#include "base/StreamIO.h"

// The array length is fixed by kSizePaletteCount, so a palette with too few entries still compiles
// and ends in zeros. SizePaletteColour wraps on the same count: position 19 takes the last entry
// and position 20 the first again.
const uint32_t kSizePalette[kSizePaletteCount] = {
    0x002AA5, 0x005500, 0x00008B, 0x2068FF, 0x008B8B, 0x009300, 0x8E8E38, 0xC07B7B, 0x5BADFF, 0x32CD32,
    0x71B33C, 0xD4FF7F, 0xC09E7D, 0xCBB0EE, 0x00D7FF, 0x00FFFF, 0x00FF00, 0xD0E040, 0xFFFFC0, 0x8CB4D2,
};

void PrintTo(const CSizeRecord& r, std::ostream* os) {
  *os << "{id " << r.sizeId << ", shown " << r.shown << ", parent " << r.parentId << ", sub " << r.subSizeNumber
      << "}";
}

// Without a line feed, find returns npos and substr keeps the whole label. "Waist\nfront" gives
// "Waist", while "\nfront" gives an empty name, so such a column counts as unnamed.
std::string MeasureNamePart(const std::string& label) { return label.substr(0, label.find('\n')); }

namespace {
// Takes over the block and frees it, so the caller must not touch it afterwards. strnlen stops at
// size, which covers a label stored without a terminator.
std::string LabelText(int size, char* block) {
  std::string text;
  if (block != nullptr && size > 0) text.assign(block, strnlen(block, static_cast<size_t>(size)));
  FreeMem(block);
  return text;
}
}  // namespace

namespace {
// A label as text, through the table's getter of one field.
std::string LabelOf(const CLabeledTable& table, int index,
                    int (CLabeledTable::*get)(int, int*, char**) const) {
  int size = 0;
  char* block = nullptr;
  if ((table.*get)(index, &size, &block) != 0) {
    FreeMem(block);
    return {};
  }
  return LabelText(size, block);
}
}  // namespace

std::string ColumnLabelText(const CLabeledTable& table, int column) {
  return LabelOf(table, column, &CLabeledTable::GetColumnLabel);
}

std::string RowLabelText(const CLabeledTable& table, int row) { return LabelOf(table, row, &CLabeledTable::GetRowLabel); }

void DropUnnamedMeasures(CLabeledTable& table) {
  int rows = 0, columns = 0;
  table.GetSize(&rows, &columns);
  // Counting down keeps the columns still to be visited at their numbers. With columns 2 and 3
  // unnamed, counting up would delete 2, move 3 into its place and step past it.
  for (int c = columns; c >= 1; --c)
    if (MeasureNamePart(ColumnLabelText(table, c)).empty()) table.DeleteColumn(c);
}

namespace {

// 1-based position of the first record with the id; 0 when the id is 0 or none has it.
int32_t PositionOf(const std::vector<CSizeRecord>& records, int32_t id) {
  if (id == 0) return 0;
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].sizeId == id) return static_cast<int32_t>(i + 1);
  return 0;
}

int WriteTo(CFileStream& out, const CSizeFileData& data) {
  const auto n = static_cast<int32_t>(data.records.size());
  if (n < 1 || n > kMaxSizeRecords) return 1;
  // The work is done on a copy because dropping columns and compacting would otherwise alter the
  // table being edited.
  CLabeledTable copy;
  if (copy.CopyFrom(data.table) != 0) return 1;
  DropUnnamedMeasures(copy);
  // The editor pads its table to the measures it shows; stored compact, the table
  // reads back, is padded again and writes the same bytes.
  if (copy.Compact() != 0) return 1;
  int rows = 0;
  copy.GetSize(&rows, nullptr);
  // The reader refuses a file whose sizes and rows disagree, or a measure without
  // a finite number: do not write one.
  if (rows != n || !copy.CellsFinite()) return 1;
  // Ids become positions: with ids 7, 9 and 12 and a current id of 9 the file gets 2, and a parent
  // id of 7 is written as 1. An id that is not in the list is written as 0. The && chain stops at
  // the first write that fails.
  bool ok = WriteI32(out, kSizeFileVersion) && WriteI32(out, n) &&
            WriteI32(out, PositionOf(data.records, data.currentSizeId)) && WriteI32(out, data.subSizeCount) &&
            WriteI32(out, data.masterSubSize);
  for (int32_t i = 0; ok && i < n; ++i) {
    const CSizeRecord& r = data.records[static_cast<size_t>(i)];
    ok = WriteI32(out, i + 1) && WriteI32(out, r.shown) && WriteI32(out, PositionOf(data.records, r.parentId)) &&
         WriteI32(out, r.subSizeNumber);
  }
  for (int32_t i = 0; ok && i < n; ++i) {
    const auto at = static_cast<size_t>(i);
    // A colour list shorter than the records is filled up from the palette by position, so the
    // file has the n colours the reader expects.
    ok = WriteU32(out, at < data.colours.size() ? data.colours[at] : SizePaletteColour(i));
  }
  return ok && copy.Write(out) == 0 ? 0 : 1;
}

}  // namespace

int BuildSizeFile(const CSizeFileData& data, CByteWriter& out) {
  CFileStream stream;
  stream.OpenMemory();
  if (WriteTo(stream, data) != 0) return 1;
  out.WriteBytes(stream.Writer()->Data(), stream.Writer()->Size());
  return 0;
}

int WriteSizeFile(const char* path, const CSizeFileData& data, bool report) {
  if (data.records.empty()) return 1;
  CFileStream stream;
  if (!stream.OpenSave(path)) {
    if (report) ReportLastError();
    return 1;
  }
  if (WriteTo(stream, data) != 0) {
    stream.DiscardSave();
    return 1;
  }
  if (!stream.CommitSave()) {
    if (report) ReportLastError();
    return 1;
  }
  return 0;
}

namespace {

// The body of the reader, into `out` (a fresh data set); false with the stream's
// read error set.
bool ParseInto(CFileStream& in, CSizeFileData& out) {
  int32_t version = 0;
  if (!ReadI32(in, version, "size file version")) return false;
  if (version > kSizeFileV3ShownFlags) {
    int32_t n = 0, current = 0;
    if (!ReadI32(in, n, "size count") || !ReadI32(in, current, "current size") ||
        !ReadI32(in, out.subSizeCount, "sub-size count") || !ReadI32(in, out.masterSubSize, "master sub size"))
      return false;
    // Each size takes a record and a colour: 20 bytes.
    if (!CheckCount(in, n, kMaxSizeRecords, 20, "size count")) return false;
    out.currentSizeId = current;
    out.records.resize(static_cast<size_t>(n));
    for (CSizeRecord& r : out.records) {
      if (!ReadI32(in, r.sizeId, "size id") || !ReadI32(in, r.shown, "shown flag") ||
          !ReadI32(in, r.parentId, "parent size") || !ReadI32(in, r.subSizeNumber, "sub-size number"))
        return false;
      // Ids and parents are positions in the list.
      if (r.sizeId < 1 || r.sizeId > n) return ReadDamaged(in, "size id", __LINE__, r.sizeId);
      if (r.parentId < 0 || r.parentId > n) return ReadDamaged(in, "parent size", __LINE__, r.parentId);
    }
    out.colours.resize(static_cast<size_t>(n));
    for (uint32_t& c : out.colours)
      if (!ReadU32(in, c, "size colour")) return false;
    if (out.table.Read(in, "size measure") != 0) return false;
    int rows = 0;
    out.table.GetSize(&rows, nullptr);
    // The table follows the records and colours, so this is the first point where its rows can be
    // compared with n.
    if (rows != n) return ReadDamaged(in, "table rows against sizes", __LINE__, rows);
    out.lastSizeId = n;
    return true;
  }
  if (version >= kSizeFileV2CurrentSize && !ReadI32(in, out.currentSizeId, "current size")) return false;
  int32_t k = 0;
  if (!ReadI32(in, k, "colour count")) return false;
  std::vector<int32_t> shown;
  std::vector<uint32_t> colours;
  // A count of zero or less leaves both lists empty; the row loop below then uses flag 0 and
  // palette colours.
  if (k > 0) {
    const uint64_t each = version >= kSizeFileV3ShownFlags ? 8 : 4;
    if (!CheckCount(in, k, kMaxSizeRecords, each, "colour count")) return false;
    if (version >= kSizeFileV3ShownFlags) {
      shown.resize(static_cast<size_t>(k));
      for (int32_t& s : shown)
        if (!ReadI32(in, s, "shown flag")) return false;
    }
    colours.resize(static_cast<size_t>(k));
    for (uint32_t& c : colours)
      if (!ReadU32(in, c, "size colour")) return false;
  }
  if (out.table.Read(in, "size measure") != 0) return false;
  int rows = 0;
  out.table.GetSize(&rows, nullptr);
  // One plain main size per row; sizes past the file's colours take the palette's.
  out.records.resize(static_cast<size_t>(rows));
  out.colours.resize(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    const auto at = static_cast<size_t>(i);
    // The rows, not k, decide how many sizes there are. With 5 rows and 3 colours, sizes 4 and 5
    // take palette entries 3 and 4; with 3 rows and 5 colours, the last two colours are ignored.
    out.records[at] = CSizeRecord{i + 1, at < shown.size() ? shown[at] : 0, 0, 0};
    out.colours[at] = at < colours.size() ? colours[at] : SizePaletteColour(i);
  }
  out.lastSizeId = rows;
  out.subSizeCount = 0;
  out.masterSubSize = 0;
  return true;
}

}  // namespace

int ParseSizeFile(CFileStream& in, CSizeFileData& data, CReadError* error) {
  CSizeFileData read;
  read.currentSizeId = data.currentSizeId;  // what a version 1 file keeps
  const bool ok = ParseInto(in, read);
  if (error != nullptr) *error = in.LastReadError();
  if (!ok) {
    // A stream without a byte reader keeps no error: say at least that it stopped.
    if (error != nullptr && error->Ok()) error->kind = ReadErrorKind::kTruncated;
    return 1;
  }
  int columns = 0;
  read.table.GetSize(nullptr, &columns);
  // Padding happens on the fresh set before the swaps, so a failed append leaves data as it was. A
  // table of 12 measures gets 8 more columns; one of 25 stays at 25.
  for (; columns < kShownMeasureRows; ++columns)
    if (read.table.AppendColumn(0, nullptr) != 0) return 1;
  data.records.swap(read.records);
  data.colours.swap(read.colours);
  data.currentSizeId = read.currentSizeId;
  data.subSizeCount = read.subSizeCount;
  data.masterSubSize = read.masterSubSize;
  data.lastSizeId = read.lastSizeId;
  data.table.Swap(read.table);
  return 0;
}

int ReadSizeFile(const char* path, CSizeFileData& data, CReadError* error, bool report) {
  CFileStream in;
  if (!in.Open(path, 0, report)) {
    if (error != nullptr) *error = CReadError{ReadErrorKind::kTruncated, 0, "size file", "", 4, 0, __LINE__};
    return 1;
  }
  return ParseSizeFile(in, data, error);
}
