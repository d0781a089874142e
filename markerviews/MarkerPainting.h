// The painting of the marker views that the tools share: the fabric outline with its
// selvedge marking, the used-length line, the plaid grid over the fabric or inside
// pieces, and the marker as the default tool paints it. Everything draws through the
// painter of the view asked (its device context and view transform).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "devices/PieceLabels.h"

class CDevicePainter;
class CMarkerFile;
class CMarkerLayer;
class CPlacedPieceList;

// The grid colour file (Par folder, 16 colours) and its count.
inline constexpr const char* kGridColourFile = "$$Pexagridcolor";
inline constexpr int kGridColours = 16;

// How the marker views draw pieces on the context: the workspace's solid marking, colour
// basis and fill, in the main view's scheme.
PieceDrawParams MarkerPieceDrawParams(CDevicePainter* ctx);
// The colour everything but the pieces is drawn in: the main view's background
// inverted.
uint32_t MarkerForeground();
// The shift of a parallelogram fabric's upper edge against its lower edge, W / tan(skew)
// (0 on a rectangle): lines across the fabric lean by it.
float FabricSkewShift(const CMarkerLayer& layer);
// A straight line between two marker points, solid 1-pixel pen in the colour.
void DrawMarkerLine(CDevicePainter* ctx, float x1, float y1, float x2, float y2, uint32_t colour);
// The 16 grid colours; all the foreground colour when the file cannot be read.
void ReadGridColours(uint32_t colours[kGridColours]);

// The fabric outline; in the main view also the green selvedge lines its marking mode
// asks for (1 both, 2 lower, 3 upper). A view showing the other view's bed gets the
// outline drawn there too.
void DrawFabric(CDevicePainter* ctx, const CMarkerLayer& layer);
// The used-length line of the context's bed.
void DrawUsedLengthLine(CDevicePainter* ctx);
// After an edit: the used-length line repainted in the main view and a shown
// auxiliary view on the recalculated statistics.
void RefreshUsedLength();
void DrawFabricGrid(CDevicePainter* ctx, const CMarkerLayer& layer);
// The grid inside each piece's bounding box; the number of pieces.
int DrawPieceGrids(CDevicePainter* ctx, const CMarkerLayer& layer, const CPlacedPieceList& pieces);
// Both line families clipped to a closed five-point outline, in the main view only,
// while plaid matching is on, the grid is shown and the layer has placement rules.
void DrawPlaidGrid(CDevicePainter* ctx, const CMarkerLayer& layer, const FPoint* outline, int count);
void DrawGridFamily1(CDevicePainter* ctx, const CMarkerLayer& layer, const FPoint* outline, int count);
void DrawGridFamily2(CDevicePainter* ctx, const CMarkerLayer& layer, const FPoint* outline, int count);


// The length marks of the bed in blue: each mark's two texts reading across the fabric
// at half its width, the first 1 unit before the mark and the second 1 unit after it
// (on a parallelogram around the middle of the leaning mark), then the mark's line.
void DrawLengthMarks(CDevicePainter* ctx, const CMarkerLayer& layer, int bed);

// The marker of the bed as the plotter will draw it, with the workspace's output
// settings and information table; `covered` (xmin, ymin, xmax, ymax) gets the world
// box drawn and stays as it was when nothing was.
void DrawMarkerPreview(CDevicePainter* ctx, CMarkerFile& file, int bed, float covered[4]);

// Where the plotter's sheets end over a preview covering `covered` on a fabric of
// width `width`: sheets `sheetWidth` along x and `sheetHeight` across, shown at
// `factor` (the output scale). Lines run up to the larger of the box's top and the
// width. None unless both sheet sizes are above 1 and the factor above 0.
using SheetLine = std::array<FPoint, 2>;
std::vector<SheetLine> SheetLines(const float covered[4], float width, float sheetWidth, float sheetHeight,
                                  float factor);
// The current plotter's sheet lines over the preview, in the main view only.
void DrawSheetLines(CDevicePainter* ctx, const CMarkerLayer& layer, const float covered[4]);
