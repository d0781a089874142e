// Grading print and plot (command 14819): the graded pieces of the active view's style
// printed as the grading view shows them, printed at a scale over as many pages as
// they need, or plotted at a scale on the current plotter, tiled to its tile size,
// with the current piece's rule numbers and move-amount arrows. Centimetres, y up.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/BoundBox.h"
#include "devices/HpglWriter.h"
#include "platform/core/String.h"

class CDC;
class CLayerPiece;
class CPatternData;
class CPlotter;
class CShapeGroup;
class CShapeGroupList;
class CStyleFile;
struct WorldRect;

// The output kinds of the print selection.
enum class GradingOutputKind : int16_t { kScreenPrint = 0, kTiledPrint = 1, kPlot = 2 };

// The plot options of "$$14605.par" this command reads.
struct GradingPlotOptions {
  bool spool = false;      // plot files go to the plotter's spool folder, else to its printer queue
  bool lastRow = false;    // tiles of a several-row plot's last row get their flag
  bool split = false;      // one plot job per tile
  bool edgeMarks = false;  // rows get edge-mark codes
  int16_t ask = 0;         // 1 (with spool): the plot options dialog opens first
};
// The options from the plot output settings file, each flag by its first byte; all
// clear when the file cannot be opened or is refused.
GradingPlotOptions ReadGradingPlotOptions(const char* path);

// The tiles over the plotted pieces, which were moved to (0, 0) and scaled already:
// [0, xmax] by [0, ymax] in plotted centimetres, the plotter's tile width and height
// and paper width taken as they are. The last column ends at xmax; the last row
// reaches a paper width above its own bottom (the paper width itself for one row).
// A tile's flags carry the last-row flag in the low byte and the edge-mark code
// (2 first row, 10 between, 8 last; 0 for a single row) in the high byte.
std::vector<PlotPage> GradingPlotTiles(float xmax, float ymax, float tileWidth, float tileHeight, float paperWidth,
                                       const GradingPlotOptions& options);

// The tiled print's pages across and down for the selection box at scale s on pages
// of horzMm by vertMm: the box grown by 2 on every side, width x 10 x s / horzMm
// truncated plus 1 (an exact fit adds a page), likewise down.
void TiledPrintPages(const CBoundBox& box, float scale, int horzMm, int vertMm, int* across, int* down);

// The arrows and texts of one move-amount record (174 bytes: point id, direction code,
// x, y, horizontal and vertical text) added to the group; nothing for codes outside
// 1 to 8.
void AddMoveAmountMarks(CShapeGroup& group, const uint8_t* record);

// The layer pieces the command puts out: every shown piece entry's piece on every
// layer, in entry and layer order.
struct SelectedLayerPiece {
  CLayerPiece* piece = nullptr;
  int32_t pieceId = 0;
  int32_t layer = 0;
};
std::vector<SelectedLayerPiece> SelectedLayerPieces(CPatternData& style);

// What the plot needs from the program around it.
struct GradingPlotContext {
  // The plot file's path for the name text (the main frame's; empty: none).
  std::function<CString(const char* nameText)> makePlotFileName;
  // The name text asked for before spooling when the options say so (the plot file
  // name dialog); without it the name text is empty.
  std::function<CString()> askPlotName;
  // A message box with a text number (50900, 50901).
  std::function<void(int textNumber)> message;
  // The program folder, where the plot file for the printer queue is made.
  CString programFolder;
  // The grading switches: rule numbers (g_gradePointLabels == 1) and move amounts.
  int16_t gradePointLabels = 0;
  int16_t showMoveAmounts = 0;
};
// The plot's shape groups: one per selected layer piece, the current size's with its
// rule numbers and move-amount arrows inside its box grown by 1; their union box.
CBoundBox BuildGradingPlotGroups(CPatternData& style, const GradingPlotContext& context, CShapeGroupList& groups);

// Kind 2 on the current plotter at scale s with the options read; the files written
// (spooled) or sent (printer) into *written. 0 done; 1 ended without a message (no
// selection, empty box); 2 no current plotter (text 50900); 3 a tile file not made
// (text 50901).
int PlotGrading(CStyleFile& style, const CPlotter* plotter, float scale, const GradingPlotOptions& options,
                const GradingPlotContext& context, std::vector<CString>* written);

// Kind 1 into a printer context whose document was started: one page per tile, each
// with a frame 0.01 inside its window. False when a page failed (the job is then to be
// aborted); nothing printed (true) for an empty selection.
bool PrintGradingTiles(CDC& dc, CPatternData& style, float scale, int16_t showMoveAmounts);
// Kind 0 into a printer context whose document was started: the view's world window
// on one page.
bool PrintGradingScreen(CDC& dc, CPatternData& style, const WorldRect& window, int16_t showMoveAmounts);
