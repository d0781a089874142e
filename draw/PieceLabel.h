// The annotation texts of a piece composed from its piece attribute block (the
// 1194-byte block of a piece-information shape): the size and quantity list, the
// material with its shrinkages, and the area and perimeter lines. Texts are GBK bytes;
// every text read from the block ends at its field's room.
#pragma once
#include <cstdint>
#include <string>

#include "base/FPoint.h"

class CPatternData;
class CShape;

// Fields of the block the annotations read.
struct PieceLabelFields {
  int16_t arrowStyle = 0;    // grain-line arrows
  int16_t textDirection = 0;  // 0 texts stacked across the grain line; also quarter turns of the texts
  float textHeight = 0;
  std::string code;          // the piece's name text
  std::string fallbackName;  // the size name kept in the block, shown when no pattern is bound
  std::string material;
  float shrink1 = 0, shrink2 = 0;
  int16_t sizeCount = 0;
  std::string sizeNames[10];
  int16_t quantities[10] = {};
};

// Reads the fields from a block of `size` bytes (zeros beyond it).
PieceLabelFields ReadPieceLabelFields(const uint8_t* block, size_t size);

// "S*2 (M:a2,b1)": each size with a quantity q above 0 as name*q, each with -q as
// (name:<543>first,<544>second) with first = q/2 rounded up; no trailing blank.
std::string ComposeSizeList(const PieceLabelFields& f);
// The material, then each shrinkage above 0.01 in magnitude as <807 or 808>:%5.2f of
// (factor - 1) x 100, joined by ":"; empty when there is nothing to show.
std::string ComposeMaterialLine(const PieceLabelFields& f);
// "<caption>(a,b)" with both values in the display unit; areas (square centimetres)
// are rounded to the display precision by formatting, reading back and formatting.
// A value that formats as no text (0): the second is left out with its comma, the
// first shows as "0".
std::string ComposeMeasureLine(int32_t caption, float a, float b, bool areas);

// Where the annotation lines of a grain line from s to e go: in a column beside the
// line, never across it, clear of whatever else lies within `reach` of the line on the
// column's side (the other sizes' grain lines of a nest). Line i's anchor is
// first + i * step; texts are aligned by hAlign (1 from the anchor, 2 centred on it)
// and centred across their line.
struct LabelColumn {
  FPoint side;   // unit vector from the grain line towards the column
  FPoint first;  // the first line's anchor
  FPoint step;   // from one line's anchor to the next
  int16_t hAlign = 2;
};
// The column's side for a text direction (quarter turns of the texts from the grain).
FPoint LabelColumnSide(const FPoint& s, const FPoint& e, int16_t direction);
LabelColumn PlaceLabelColumn(const FPoint& s, const FPoint& e, int16_t direction, float height, int lines,
                             float reach);
// How far the grain line from s to e lies towards `side` from the middle of the line
// from s0 to e0 (0 when it lies on the other side).
float GrainReach(const FPoint& s0, const FPoint& e0, const FPoint& side, const FPoint& s, const FPoint& e);

// Whether a size other than `size` writes this piece information's texts: in a nest
// of sizes each size's column would lie over the others', a little shifted, and none
// could be read, so one size of the drawn family writes it: the one in the master
// size's place when it is drawn (shown and checked), else the first drawn.
bool AnotherSizeWritesTheLabel(const CShape& shape, const CPatternData* pattern, int32_t size);
// How far the drawn sizes' grain lines of this piece information (of the family of
// `size`) reach from the middle of the grain line s to e towards `side`.
float NestGrainReach(const CShape& shape, const CPatternData* pattern, int32_t size, const FPoint& s, const FPoint& e,
                     const FPoint& side);
