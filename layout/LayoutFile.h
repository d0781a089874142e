// The layout file (".out"): the style's whole pattern file, then the layout sections:
// the added patterns (count, container streams), the placed-piece records (count, 46
// bytes each), the layer choices (count, then name length, name with its zero byte,
// present and chosen piece numbers) and, only when the layout holds plot strokes, the
// strokes of the added plot files (count, then per plot its added pattern's number
// from 1, a group count, the group version and the groups). Little-endian, packed.
//
// The reader checks every count against the bytes left and its owner before it takes
// anything. A damaged file is refused whole: a layout opened without the pieces or
// patterns it lost would be saved over the file without them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout/PlacedPieceRecord.h"

class CFileStream;
struct CReadError;
class CPatternData;
class CShapeGroupList;

struct LayoutChoiceEntry {
  std::string name;
  std::vector<int32_t> present;
  std::vector<int32_t> chosen;
};

struct LayoutImportEntry {
  int32_t pattern = 0;  // the added pattern's number, from 1
  std::unique_ptr<CShapeGroupList> groups;
};

// What a layout file holds behind its pattern section.
struct LayoutFileSections {
  static constexpr int32_t kMaxPatterns = 4096;
  static constexpr int32_t kMaxPieces = 1 << 20;
  static constexpr int32_t kMaxNameLength = 1 << 16;
  static constexpr int32_t kMaxNumbers = 1 << 20;

  LayoutFileSections();
  ~LayoutFileSections();
  LayoutFileSections(LayoutFileSections&&) noexcept;
  LayoutFileSections& operator=(LayoutFileSections&&) noexcept;

  std::vector<std::unique_ptr<CPatternData>> patterns;
  std::vector<PlacedPieceRecord> pieces;
  std::vector<LayoutChoiceEntry> choices;
  std::vector<LayoutImportEntry> imports;
};

// Where reading stopped; the stream's read error says at which offset and field.
enum class LayoutFileDamage {
  kNone = 0,
  kPatternSection,  // the style's pattern file could not be passed over
  kAddedPatterns,
  kPieces,
  kChoices,
  kImports,
  kTrailingBytes,  // bytes after the last section, or the file cut short while it was read
};

// Reads a whole layout file from `stream`; the pattern section is read and thrown
// away (the style shown comes from the style registry). On any damage `out` is
// left empty.
LayoutFileDamage ReadLayoutFile(CFileStream& stream, LayoutFileSections& out);
// The layout sections alone, from the stream's position to the end of the stream.
LayoutFileDamage ReadLayoutSections(CFileStream& stream, LayoutFileSections& out);
// The file at `path`; a file that cannot be opened is kPatternSection. `error` gets
// where a damaged file stopped.
LayoutFileDamage ReadLayoutFilePath(const char* path, LayoutFileSections& out, CReadError* error);

// What the writer stores behind the pattern section; nothing owned.
struct LayoutFileContents {
  std::vector<CPatternData*> patterns;
  std::vector<PlacedPieceRecord> pieces;
  std::vector<LayoutChoiceEntry> choices;
  std::vector<std::pair<int32_t, const CShapeGroupList*>> imports;
};
// The layout sections onto `stream`; false when a write failed.
bool WriteLayoutSections(CFileStream& stream, const LayoutFileContents& contents);
