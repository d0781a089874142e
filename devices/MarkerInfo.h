// The information block of a plotted or printed marker: its text lines (file, date,
// fabric, unit, width, used length, utilization, piece and set counts, length per set,
// shrinkage, note) and the ruled table of text rows they are laid out in, across the
// marker or turned by -90 degrees. Centimetres; lengths shown in the display unit.
#pragma once
#include <cstdint>

#include "platform/core/Collections.h"

class CMarkerFile;
class CMarkerLayer;
class CShapeGroup;

// Empties `lines`, then fills them for the whole layer (bed below 1) or for one bed;
// nothing without a layer or without a piece inside the width band. `fileText` is
// the first information text (the marker file's path; empty for a new marker). The
// marker file is not read. The layer is written: it stores the description it builds.
void BuildMarkerInfoLines(const CMarkerFile* file, const char* fileText, CMarkerLayer* layer, int32_t bed,
                          CStringArray& lines);
// The same with the date given (year, month, day) instead of today's.
void BuildMarkerInfoLines(const CMarkerFile* file, const char* fileText, CMarkerLayer* layer, int32_t bed,
                          CStringArray& lines, int year, int month, int day);

// Joins the lines into rows of at most `rowWidthLimit` bytes (and below 255) and adds
// the table's rules and row texts to the group: layout 1 rows across, stacked upward
// from (x0, y0) between x0 and x1; any other layout rows turned by -90 degrees,
// stacked rightward from x0 between y0 and y1. The box is x0, y0, x1, y1 as given.
// The number of rows; 0 (nothing added) without lines.
int32_t BuildInfoTable(const CStringArray& lines, int16_t layout, float rowHeight, int16_t rowWidthLimit,
                       const float box[4], CShapeGroup& group);
