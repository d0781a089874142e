// Cutting the plot layout into plotter pages, and the names of the plot files they go
// to. Centimetres, y up; pages are numbered row by row from the sheet's origin.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "devices/HpglWriter.h"
#include "platform/core/String.h"

// What a plot asks of the tiling.
struct TileOptions {
  float pageLength = 75;   // along x
  float pageWidth = 120;   // along y
  float clothWidth = 160;  // the last row reaches to it
  bool listedPages = false;
  std::vector<int> pages;  // the listed page numbers, in the order given
  bool dashLines = true;
  bool paperMode = false;
};

// Edge-mark flags of a tile (the writer draws join marks on them).
enum : uint16_t {
  kTileJoinLeft = 1,
  kTileFirstRow = 2,
  kTileJoinRight = 4,
  kTileLastRow = 8,
  kTileMiddleRow = 10,
};

// The page columns and rows for pieces reaching to x and y: a box ending less than
// 0.1 beyond a page border opens no further page. 0 where no int holds the count.
int PageColumns(float usedX, float pageLength);
int PageRows(float usedY, float pageWidth);

// The pages to plot for pieces reaching to (usedX, usedY): every page row by row, or
// the listed ones (numbers outside 1..columns x rows skipped). A page's flag word
// carries the edge marks in its high byte and the turn flag in its low one.
std::vector<PlotPage> TileLayout(float usedX, float usedY, const TileOptions& options);

// A typed plot file name that names a file in the spool folder and nothing else: not
// empty, no separator, no "..", no control character.
bool IsPlainPlotFileName(const char* name);

// `path` when neither it nor its ".tmp" work file exists, else the first free
// "<path without .plt>-<k>.plt" from k = 2: a plot never overwrites an older one and
// two plots in the same second never share a name.
std::string UniquePlotPath(const std::string& path);

// "<path without its extension>_<n>.plt".
std::string NumberedPlotPath(const std::string& path, int n);

// A plot work file in the program folder ("VekPlotter", "VekPreview"): the name, the
// process id and ".plt" (the writer builds each file under its ".tmp" name first).
// Two running studios, or two previews at once, never read or delete each other's.
std::string PlotWorkFile(const char* name);
