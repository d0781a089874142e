// The marker's output commands to plotters and printers: the plotter settings (21048),
// the plot (21049: the plot output dialog, the marker's plot shapes cut into the
// plotter's sheets and written by the HPGL writer into the plotter's spool folder, or
// sent to its print queue as one raw job) and the print (21050: the print settings,
// the printer chooser, the marker scaled onto printer pages with its information).
// The small rules the plot follows are here beside them, for their tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PlotPage;

namespace pexa {

class CMainFrame;

void PlotterSettingsBody(CMainFrame& frame);
void PlotBody(CMainFrame& frame);
void PrintBody(CMainFrame& frame);

// Text numbers the plot shows.
inline constexpr int kTextNoPlotter = 50900;
inline constexpr int kTextPlotFailed = 50901;
inline constexpr int kTextBadPageList = 50902;

// The sheets an extent needs along one direction: trunc((sheet - 0.1 + extent) /
// sheet), so an extent 0.1 short of a sheet border or less opens no further sheet.
// 0 for a sheet size that is not above 0 or a count no int holds.
int PlotSheetCount(float extent, float sheet);

// The sheets of the plot, numbered from 1 along the marker length first: `along`
// columns of `sheetLength`, `across` rows of `sheetWidth` from the origin. `pages`
// empty: all of them; else those listed (each a number from 1). With `dashLines`
// each sheet's high byte names the edges it shares with its neighbours.
std::vector<PlotPage> PlotSheets(int along, int across, float sheetLength, float sheetWidth,
                                 const std::vector<int>& pages, bool dashLines);

// The page list typed in the plot dialog ("1,3,5-8"): items parted by commas, each a
// number or a range "a-b" with a <= b, blanks around them allowed; every number from
// 1 and within the int range. The listed sheets that exist (1 to `sheets`), each once
// and ascending, into *pages. False for a malformed list (an empty item, a reversed
// range, 0, a number too large for an int, anything else) and for one naming no
// existing sheet: nothing is then to be plotted.
bool ParsePlotPageList(const std::string& text, int sheets, std::vector<int>* pages);

// "<path without its extension>_<n>.<extension>" (a path without one gains "_<n>").
std::string NumberedPath(const std::string& path, int n, const char* extension);

// Hands finished plot jobs to the spool folder: job i (a complete file elsewhere) goes
// to targets[i] (ending ".plt") and, for copies 2 to `copies`, to "<target>_<k>.plt".
// Every file is first written whole under its ".tmp" name; only once all of them are
// there do they become ".plt", so a spooler never sees a part of a job nor fewer
// copies than asked. False, with none of them left behind, when a file cannot be
// written or renamed (a ".plt" already made stays).
bool SpoolPlotJobs(const std::vector<std::string>& jobs, const std::vector<std::string>& targets, int copies);

}  // namespace pexa
