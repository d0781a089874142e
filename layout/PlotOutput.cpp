/*
 * Cuts a layout into plotter pages and builds plot file paths. TileLayout takes its column and row
 * counts from the used size, then returns either the whole grid row by row or just the listed
 * pages. The path helpers share WithoutExtension, so suffixes go before the extension.
 */
#include "layout/PlotOutput.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/Folders.h"

namespace {

// A box ending less than this beyond a border opens no further page.
constexpr float kPageSlack = 0.1f;

bool Exists(const std::string& path) {
  // With an error code the check does not throw; a path that cannot be examined counts as absent.
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::string WithoutExtension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  // A dot before the last separator belongs to a folder: "a.b/c" stays whole.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

std::string TempOf(const std::string& path) { return WithoutExtension(path) + ".tmp"; }

}  // namespace

namespace {

// The whole pages of `length` up to `used` (a box ending less than kPageSlack beyond a
// border opens no further page): 0 for a count no int holds (not finite, or more
// pages than 2^31 either way), which no plot could take.
int PageCount(float used, float length) {
  if (length <= 0) return 0;
  // With length 100, a used 250 gives 349.9 / 100, so 3 pages; 200.05 gives 2.9995, so 2; 0 gives
  // none.
  const float pages = std::trunc((length - kPageSlack + used) / length);
  // Written as a negated range so that NaN, which fails both comparisons, is caught too;
  // converting such values to int would be undefined.
  if (!(pages > -2147483648.0f && pages < 2147483648.0f)) return 0;
  return static_cast<int>(pages);
}

}  // namespace

int PageColumns(float usedX, float pageLength) { return PageCount(usedX, pageLength); }

int PageRows(float usedY, float pageWidth) { return PageCount(usedY, pageWidth); }

std::vector<PlotPage> TileLayout(float usedX, float usedY, const TileOptions& o) {
  std::vector<PlotPage> pages;
  const int nx = PageColumns(usedX, o.pageLength), ny = PageRows(usedY, o.pageWidth);
  if (nx <= 0 || ny <= 0) return pages;
  // With two rows there is a first and a last but no middle; a single row gets no flags.
  auto rowFlags = [&](int r) -> uint16_t {
    if (!o.dashLines || ny <= 1) return 0;
    return r == 0 ? kTileFirstRow : r == ny - 1 ? kTileLastRow : kTileMiddleRow;
  };
  auto turn = [&](int r) -> uint8_t { return ny > 1 && r == ny - 1 && o.paperMode ? 1 : 0; };
  auto page = [](float x0, float y0, float x1, float y1, uint16_t edges, uint8_t turned) {
    PlotPage p;
    p.xmin = x0;
    p.ymin = y0;
    p.xmax = x1;
    p.ymax = y1;
    // Edge flags go in the high byte, the turn flag in the low one.
    p.flags = static_cast<uint16_t>(edges << 8 | turned);
    return p;
  };
  if (!o.listedPages) {
    for (int r = 0; r < ny; ++r) {
      for (int c = 0; c < nx; ++c) {
        const float x0 = static_cast<float>(c) * o.pageLength;
        // The last column stops at the used length, whereas the last row runs to the full cloth
        // width.
        const float x1 = c == nx - 1 ? usedX : static_cast<float>(c + 1) * o.pageLength;
        const float y0 = static_cast<float>(r) * o.pageWidth;
        const float y1 = r == ny - 1 ? o.clothWidth : static_cast<float>(r + 1) * o.pageWidth;
        pages.push_back(page(x0, y0, x1, y1, rowFlags(r), turn(r)));
      }
    }
    return pages;
  }
  const int count = nx * ny;
  for (size_t i = 0; i < o.pages.size(); ++i) {
    const int n = o.pages[i];
    // Page numbers count from 1 along each row; numbers outside the grid are skipped.
    if (n < 1 || n > count) continue;
    const int c = (n - 1) % nx;
    // Rounds up, then steps back to a row from 0: with 3 columns, page 5 gives (5 + 2) / 3 - 1 =
    // row 1, and column 1 above.
    const int r = (n + nx - 1) / nx - 1;
    const float x0 = static_cast<float>(c) * o.pageLength;
    const float y0 = static_cast<float>(r) * o.pageWidth;
    const float y1 = r == ny - 1 ? o.clothWidth : y0 + o.pageWidth;
    uint16_t edges = 0;
    if (o.dashLines) {
      edges = rowFlags(r);
      if (nx > 1) {
        uint16_t joins = c == 0 ? kTileJoinRight : c == nx - 1 ? kTileJoinLeft : kTileJoinLeft | kTileJoinRight;
        // A neighbour plotted right before or after needs no join mark.
        if (i > 0 && o.pages[i - 1] == n - 1) joins &= static_cast<uint16_t>(~kTileJoinLeft);
        // Neighbours are judged by list order: in a 2-column grid the list 1, 2 drops both marks
        // between them, while 2, 1 keeps them.
        if (i + 1 < o.pages.size() && o.pages[i + 1] == n + 1) joins &= static_cast<uint16_t>(~kTileJoinRight);
        edges |= joins;
      }
    }
    // Listed pages keep the full page length even in the last column.
    pages.push_back(page(x0, y0, x0 + o.pageLength, y1, edges, turn(r)));
  }
  return pages;
}

bool IsPlainPlotFileName(const char* name) {
  if (name == nullptr || *name == '\0') return false;
  if (std::strstr(name, "..") != nullptr) return false;
  for (const char* p = name; *p != '\0'; ++p) {
    // Unsigned, so that bytes above 0x7F do not turn negative where char is signed and fail the
    // control character test.
    const auto c = static_cast<unsigned char>(*p);
    if (c == '/' || c == '\\' || c == ':' || c < 0x20) return false;
  }
  return true;
}

std::string UniquePlotPath(const std::string& path) {
  // A name also counts as taken while its ".tmp" sibling exists.
  if (!Exists(path) && !Exists(TempOf(path))) return path;
  const std::string stem = WithoutExtension(path);
  // Numbering starts at 2: "job.plt" is followed by "job-2.plt", then "job-3.plt".
  for (int k = 2;; ++k) {
    const std::string next = stem + "-" + std::to_string(k) + ".plt";
    if (!Exists(next) && !Exists(TempOf(next))) return next;
  }
}

std::string NumberedPlotPath(const std::string& path, int n) {
  return WithoutExtension(path) + "_" + std::to_string(n) + ".plt";
}

std::string PlotWorkFile(const char* name) {
  char folder[512] = {};  // GetProgramFolder writes up to 260 bytes
  GetProgramFolder(folder);
  // The process id keeps programs running at the same time from sharing a work file.
  return std::string(folder) + name + "-" + std::to_string(static_cast<long>(getpid())) + ".plt";
}
