// Plot files the studio writes into a plotter's spool folder: their names, and the
// pieces of a style written tile by tile.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/String.h"

class CHpglWriter;
class CPatternData;
class CPlotter;
class CShapeGroup;
class CStyleFile;
struct PlotPage;

// The plot file's path in `folder`: "<name>.plt" with a name text; without one
// "[<style part>][<computer>]<seconds>.plt", the style part "Vekmain-<file name
// without extension>" or "Vekmain" for a style without a file, so that jobs of several
// studios and styles never share a name.
CString ComposePlotFileName(const char* folder, const char* nameText, const char* stylePath, const char* computer,
                            int64_t seconds);

// The computer's name as plot file names carry it: at most 16 characters, "VEK" when
// it cannot be had.
CString PlotComputerName();

// Writes the style's pieces in `groups` tile by tile to `path` with the program's plot
// options (adjusted for a plotter without a knife). 1 when the writing succeeded and
// the file is there, else 0.
int PlotTiles(CStyleFile* style, const std::vector<CShapeGroup*>& groups, const std::vector<PlotPage>& tiles,
              const CPlotter& plotter, const char* path);
// The same with the caller's writer (one that knows each group's pattern).
int PlotTiles(CHpglWriter& writer, CPatternData* style, const std::vector<CShapeGroup*>& groups,
              const std::vector<PlotPage>& tiles, const CPlotter& plotter, const char* path);
