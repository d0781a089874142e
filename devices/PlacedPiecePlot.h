// Plot output of placed pieces: the placed pieces of a marker layer (all beds or one)
// turned into one shape group each, holding copies of the parts of the piece that
// the plot content options ask for, cut to the piece's fabric region, with id list 2
// naming its seam-line shapes and id list 1 its net-line shapes in chain order. The
// caller draws the groups through an element painter (for plot files the HPGL
// writer). Marker coordinates in centimetres.
#pragma once
#include <cstdint>

class CMarkerFile;
class CMarkerLayer;
class CPlacedPiece;
class CShapeGroupList;

// Which parts of placed pieces go into plot and print output: 31 switches, 1 = on.
struct PlotContentOptions {
  int16_t seamLine = 0;        // 0: seam line (shapes of link kind 39)
  int16_t seamNotches = 0;     // 1
  int16_t netLine = 0;         // 2: net line (link kind 38)
  int16_t netNotches = 0;      // 3
  int16_t texts = 0;           // 4: text shapes
  int16_t internalLines = 0;   // 5: internal lines, point marks and other marks
  int16_t attributeText = 0;   // 6: piece information; switch of 7 to 12
  int16_t attrGrain = 0;       // 7
  int16_t attrStyle = 0;       // 8
  int16_t attrSize = 0;        // 9
  int16_t attrPieceName = 0;   // 10
  int16_t attrSide = 0;        // 11
  int16_t attrNote = 0;        // 12
  int16_t simpleOutline = 0;   // 13: the placed piece's outline as one polyline
  int16_t simpleGrainLine = 0; // 14
  int16_t simpleLabel = 0;     // 15: the piece label
  int16_t lengthMarks = 0;     // 16: the layer's length marks (whole-marker drawing)
  int16_t cutOutput = 0;       // 17: switch of 18 to 22
  int16_t cutSeamLine = 0;     // 18
  int16_t cutSeamNotches = 0;  // 19
  int16_t cutNetLine = 0;      // 20
  int16_t cutNetNotches = 0;   // 21
  int16_t cutSelected = 0;     // 22
  int16_t dimensions = 0;      // 23: switch of 24 to 30
  int16_t dimLength = 0;       // 24
  int16_t dimOffsetX = 0;      // 25
  int16_t dimOffsetY = 0;      // 26
  int16_t dimInterval = 0;     // 27
  int16_t dimSeamWidth = 0;    // 28
  int16_t dimDivisions = 0;    // 29
  int16_t stitchLines = 0;     // 30: decoration marks of net lines with stitch-mark flags
};
static_assert(sizeof(PlotContentOptions) == 62);

// Copies the options with the words of a group whose switch is off cleared: 7 to 12
// only when word 6 is 1, 18 to 22 only when word 17 is 1, word 30 only when word 23
// is 1; words 24 to 29 are always cleared.
void CopyPlotContentOptions(const PlotContentOptions& source, PlotContentOptions& target);

// The box a piece of region kind 2 or 3 (against one fabric edge) is cut to, from its
// bounding box and the fabric width; false for any other region kind (not cut).
bool GetPlotRegionBox(const CPlacedPiece& piece, float fabricWidth, float box[4]);

// Appends one group per piece inside the width band (of `bed`, or of every bed when
// below 1) that yields a shape; the extent (xmin, ymin, xmax, ymax) starts at 0, 0,
// 0, 0 and grows by every group's box. Labels are built from the marker file at
// `labelHeight`. While mark elements are flattened, word 622 of the system attribute
// block and the element filter's type-41 bit are on; both are put back afterwards.
void BuildPlacedPieceGroups(const CMarkerFile& file, const PlotContentOptions& options, const CMarkerLayer* layer,
                            int32_t bed, float labelHeight, float extent[4], CShapeGroupList& out);
