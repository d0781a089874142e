// The size table as a text file: measures down, sizes across, one field per size,
// fields parted by a tab, ';', ',' or a space, with an optional first line of size
// names and optional name and second-text fields before each measure's values. The
// exchange options ("$$SizeInOut": four words for the import, four for the export)
// choose which. Lengths are written in the display unit and kept in centimetres.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "pattern/LabeledTable.h"

class CUnitSetting;
struct CSizeFileData;

// ---- the exchange options
inline constexpr int kSizeInOutWords = 8;
// Words 0-3 serve the import, 4-7 the export: size header, name field, second field,
// separator choice (kept, not used by the exchange).
inline constexpr int16_t kSizeInOutDefaults[kSizeInOutWords] = {1, 1, 1, 0, 1, 1, 1, 0};
// Reads the eight words from the Par folder; the defaults when the file is missing.
void ReadSizeInOut(int16_t words[kSizeInOutWords]);
// 0 written, 1 not.
int WriteSizeInOut(const int16_t words[kSizeInOutWords]);
// The folder of the last exchanged file ("$$SizeInOutPath"): empty when none.
std::string ReadSizeInOutFolder();
void WriteSizeInOutFolder(const std::string& folder);

// Which fields a text file carries; a word counts only when it is exactly 1.
struct SizeTextLayout {
  bool header = true;  // the first line holds the size names
  bool name = true;    // each measure line begins with the measure's name
  bool second = true;  // and then (or first) its second text
  static SizeTextLayout FromWords(const int16_t words[kSizeInOutWords], bool exportWords);
  int LabelFields() const { return (name ? 1 : 0) + (second ? 1 : 0); }
};

// Centimetres in one display unit, as the text file's numbers count them: inches are
// written as plain decimal inches, not in the inch-fraction form of the screen.
double CentimetresPerUnit(const CUnitSetting& units);

// Limits of a text file read into a size table.
inline constexpr int kMaxTextSizes = 500;
inline constexpr int kMaxTextMeasures = 5000;
inline constexpr int kMaxTextField = 255;  // bytes of one field

// Why a text file is refused (1-based line of the file).
struct SizeTextError {
  enum Kind {
    kNone,
    kTooManySizes,     // a line of 600 values
    kTooManyMeasures,  // 6000 measure lines
    kFieldTooLong,     // a name of 300 bytes
    kNoMemory,         // the table could not grow
    kUnclosedQuote,    // a quote the file does not close (the line where it opened)
  };
  Kind kind = kNone;
  int line = 0;
};

// Reads the text into `out`: without the size header the table keeps the sizes of
// `current` (rows and names) and gets new measures; with it, the file names the
// sizes. A field that starts with '"' runs to the closing quote ("" inside is one
// quote), so names may hold separators; a quote the file never closes refuses it. A
// measure's name or second text reads a line end in quotes as a space (its label
// keeps one line feed, between the two). Values are the leading decimal number of
// their field (0 when there is none). An empty last line adds nothing. 0 done; 1
// refused with *error filled and `out` not to be used.
int ParseSizeText(const uint8_t* bytes, size_t size, const SizeTextLayout& layout, const CLabeledTable& current,
                  double cmPerUnit, CLabeledTable& out, SizeTextError* error);

// The file's text for `table`: commas only, a line feed after every line; fields
// holding a separator or a quote written in quotes; values with as few decimals as
// bring the same length back, an empty field below 0.00001.
std::string BuildSizeText(const CLabeledTable& table, const SizeTextLayout& layout, double cmPerUnit);

// The editor's data after an import: the working table becomes `imported` padded to
// twenty measure columns, one unshown main size per row (ids 1..r, the last id
// raised by r), palette colours when the sizes grew, current size 1, no sub sizes.
// 0 done, 1 when the table could not be copied (data unchanged).
int TakeImportedTable(const CLabeledTable& imported, CSizeFileData& data);
