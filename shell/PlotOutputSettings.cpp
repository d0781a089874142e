// The plot output settings file; see PlotOutputSettings.h.
#include "shell/PlotOutputSettings.h"

#include <algorithm>
#include <vector>

#include "base/ByteSpan.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"

std::string PlotOutputSettingsPath() {
  char path[kPathBufferSize] = {};
  BuildFilePath("$$14605", g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

bool ReadPlotOutputSettings(const char* path, PlotOutputSettings* out) {
  *out = PlotOutputSettings{};
  std::vector<uint8_t> bytes;
  if (path == nullptr || !ReadWholeFile(path, bytes, false)) return false;
  return ParsePlotOutputSettings(bytes.data(), bytes.size(), out);
}

bool ParsePlotOutputSettings(const uint8_t* data, size_t size, PlotOutputSettings* out) {
  *out = PlotOutputSettings{};
  CByteReader r(data, size);
  // The fields go into a local record first, so data that ends halfway leaves *out at the defaults
  // set above.
  PlotOutputSettings s;
  int32_t pages = 0;
  if (!r.ReadBytes(s.plotterName, sizeof s.plotterName, "plotter name") || !r.ReadI16(s.pageScope, "page scope") ||
      !r.ReadI32(pages, "page list length") || !r.CheckCount(pages, PlotOutputSettings::kPageListLimit, 1, "page list"))
    return false;
  // The length has passed CheckCount by now, so a damaged count never sizes the string.
  s.pageList.resize(static_cast<size_t>(pages));
  if (!r.ReadBytes(s.pageList.data(), s.pageList.size(), "page list") || !r.ReadI32(s.copies, "copies") ||
      !r.ReadI32(s.toFile, "output to a file") || !r.ReadI32(s.paperMode, "paper mode") ||
      !r.ReadI32(s.filePerPage, "one file per page") || !r.ReadI32(s.dashLines, "dash lines") ||
      !r.ReadF32(s.scale, "scale") || !r.ReadI16(s.askName, "ask for a file name"))
    return false;
  *out = std::move(s);
  return true;
}

CByteWriter StorePlotOutputSettings(const PlotOutputSettings& s) {
  // The fixed part is 260 bytes of name, 2 + 2 for the two 16-bit fields and 7 x 4 for the others,
  // the list length included: 292 in all. The list "1,3,5-8" brings the record to 299. The order
  // of the writes must match the reads in ParsePlotOutputSettings.
  CByteWriter w(PlotOutputSettings::kFixedBytes + s.pageList.size());
  w.WriteBytes(s.plotterName, sizeof s.plotterName);
  w.WriteI16(s.pageScope);
  w.WriteI32(static_cast<int32_t>(s.pageList.size()));
  w.WriteBytes(s.pageList.data(), s.pageList.size());
  w.WriteI32(s.copies);
  w.WriteI32(s.toFile);
  w.WriteI32(s.paperMode);
  w.WriteI32(s.filePerPage);
  w.WriteI32(s.dashLines);
  w.WriteF32(s.scale);
  w.WriteI16(s.askName);
  return w;
}

bool WritePlotOutputSettings(const char* path, const PlotOutputSettings& s) {
  return path != nullptr && SaveBytes(path, StorePlotOutputSettings(s));
}

void ParsePageList(const std::string& text, int maxPage, std::vector<int>* pages) {
  pages->clear();
  const std::string list = text.substr(0, std::min<size_t>(text.size(), PlotOutputSettings::kPageListLimit));
  auto number = [](const std::string& piece) {
    // The leading number, 0 without one; kept within int.
    long long v = 0;
    size_t i = 0;
    while (i < piece.size() && piece[i] == ' ') ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) negative = piece[i++] == '-';
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9' && v < 1000000000LL; ++i) v = v * 10 + (piece[i] - '0');
    return static_cast<int>(negative ? -v : v);
  };
  size_t start = 0;
  // The <= covers a list that ends in a separator: start then equals the size, substr gives an
  // empty piece and the loop ends. Empty pieces, as between the comma and the space of "1, 3", add
  // nothing.
  while (start <= list.size()) {
    const size_t end = list.find_first_of(" ,", start);
    const std::string piece = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!piece.empty()) {
      // The search begins at the second character, so a leading minus counts as a sign: "-5" is
      // one number, while the dash at index 1 of "5-8" makes a range.
      const size_t dash = piece.find('-', 1);
      if (dash != std::string::npos) {
        // With maxPage 6, "5-8" gives 5 and 6. An open "5-" gives nothing, since its empty end
        // reads as 0 and the loop does not run.
        const int first = std::max(number(piece.substr(0, dash)), 0);
        const int last = std::min(number(piece.substr(dash + 1)), maxPage);
        for (int n = first; n <= last; ++n) pages->push_back(n);
      } else {
        pages->push_back(number(piece));
      }
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
}
