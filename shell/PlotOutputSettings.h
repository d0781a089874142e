// The plot output settings, "$$14605.par" in the Par folder: the plotter, the pages,
// copies, output to a file, paper mode, a file per page, dash lines between pages,
// the scale and whether a file name is asked for. The plot output dialog keeps them
// between runs; the grading plot reads them too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteSpan.h"

struct PlotOutputSettings {
  static constexpr size_t kPlotterNameBytes = 260;
  // The dialog writes at most this many characters of page list; a longer one is a
  // damaged file.
  static constexpr uint32_t kPageListLimit = 999;
  // The record without its page list.
  static constexpr size_t kFixedBytes = 292;

  char plotterName[kPlotterNameBytes] = {};  // zero-padded, not always terminated
  int16_t pageScope = 0;                     // 0 all pages, 1 the listed pages
  std::string pageList;                      // "1,3,5-8"; no terminator in the file
  int32_t copies = 1;
  int32_t toFile = 0;       // output to a file (the plotter's spool folder)
  int32_t paperMode = 0;
  int32_t filePerPage = 0;  // one file (or job) per page
  int32_t dashLines = 1;    // dash lines between pages
  float scale = 1.0f;
  int16_t askName = 0;      // 1: the file name is asked for before plotting
};

// The file's path in the Par folder.
std::string PlotOutputSettingsPath();

// The record from the file at `path` into *out. False, with *out as constructed,
// when the file cannot be opened, ends inside the record or holds a page list longer
// than kPageListLimit.
bool ReadPlotOutputSettings(const char* path, PlotOutputSettings* out);
// The same from the file's bytes.
bool ParsePlotOutputSettings(const uint8_t* data, size_t size, PlotOutputSettings* out);

// The record in file order, kFixedBytes plus the page list's length; false when the
// file could not be written (the old one then stays).
bool WritePlotOutputSettings(const char* path, const PlotOutputSettings& settings);
// The record's bytes as the file holds them.
CByteWriter StorePlotOutputSettings(const PlotOutputSettings& settings);

// The page numbers of a page list such as "1,3,5-8", split at spaces and commas, in
// the order written with duplicates kept: a piece with "-" is a range (none when it
// runs downward), any other piece one number (0 when it is not a number). Numbers and
// range runs from at least 0 to at most `maxPage`, so a typed "1-2000000000" lists
// no more pages than there are (single numbers stay as written; the plot skips those
// out of range); a text longer than kPageListLimit is read to that length.
void ParsePageList(const std::string& text, int maxPage, std::vector<int>* pages);
