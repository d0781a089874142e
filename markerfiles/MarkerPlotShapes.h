// The marker's plot and print drawing as shape groups in marker centimetres (x along
// the fabric from the start of the first bed, y across it from the lower selvedge):
// the placed pieces, each bed's fabric frame and length marks, beds laid end to end,
// the information table, and for prints the rulers and the placement grid lines.
// Nothing here draws on a device or writes a file; the plot and print commands lay
// the groups out on their pages.
#pragma once
#include <cstdint>

#include "platform/core/Collections.h"

class CMarkerFile;
class CMarkerLayer;
class CShapeGroupList;
struct PlotContentOptions;

namespace markerfiles {

// The plot shapes of every bed of the layer, fabric frames included. `layout` 0 draws
// no information table, 1 rows above the fabric, 2 columns after the marker's end;
// `rowLimit` caps a table row in characters and, as centimetres, the table's size.
// Groups made here have the id -1; piece groups keep their style number. The extent
// (x0, y0, x1, y1) starts at the origin. A null layer leaves `out` and `extent` as
// they were; a layer without a piece inside the fabric width gives nothing and a zero
// extent.
void BuildMarkerPlotShapes(const CMarkerFile& file, const char* path, int16_t layout,
                           const PlotContentOptions& options, CMarkerLayer* layer, int16_t rowLimit,
                           CShapeGroupList& out, float extent[4]);

// The print shapes: as the plot's, with the text height `height` in place of one
// centimetre, groups of id 0, and after the table the rulers and the grid lines.
// `bed` above 0 prints that bed of a layer of several beds alone at its own place;
// 0 prints them all. `layout` 1 draws the table above the fabric, 0 none.
void BuildMarkerPrintShapes(const CMarkerFile& file, const char* path, int16_t layout,
                            const PlotContentOptions& options, float height, int32_t bed, CMarkerLayer* layer,
                            int16_t rowLimit, CShapeGroupList& out);

// One group of line shapes per grid family that has spacings (family 1, then 2), each
// line cut to the fabric outline over the whole fabric length.
void AppendPlacementGridLines(const CMarkerLayer& layer, CShapeGroupList& out);

// How many rows the information table makes of the lines with the row limit `limit`
// (a line longer than the limit is a row of its own; rows stay under 255 bytes).
int CountInfoTableRows(const CStringArray& lines, int16_t limit);

// The box (x0, y0, x1, y1) of the pieces inside the fabric width, widened from the
// origin: those of bed 1 for a layer of one bed, of every bed for `bed` 0, else of
// that bed.
void GetPlacedPiecesExtent(int32_t bed, const CMarkerLayer* layer, float box[4]);

}  // namespace markerfiles
