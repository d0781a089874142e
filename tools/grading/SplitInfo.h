// Piece split information: a piece outline cut into parts by lines drawn on a layer,
// the parts measured and listed in reading order (inside or not by PointInPolygon of
// the plane tests). Centimetres, y up. A part or outline is a closed ring: its first point
// is repeated at its end.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"
#include "geometry/PlaneTests.h"

class CPatternData;
class CShapeGroup;

using PointList = std::vector<FPoint>;

// One cut of the part by the line: 0 with the new parts (those of area above 0.1) and
// the line's pieces before and after the cut; 1 when the line does not cross the part
// twice.
int16_t CutPolygonByPolyline(const PointList& part, const PointList& line, std::vector<PointList>& parts,
                             std::vector<PointList>& leftovers);
// Lines that reach into the part from its boundary, joined end to end (through lines
// wholly inside it) into one cut: 0 with the new parts (and `lines` given back what is
// left of them), 1 when no such cut can be made (`lines` unchanged).
int16_t JoinPartialCuts(const PointList& part, std::vector<PointList>& lines, std::vector<PointList>& parts);
// The outline cut by every line, in turn, until nothing cuts any more.
std::vector<PointList> SplitPolygonsByLines(const PointList& outline, std::vector<PointList> lines);
// The parts in reading order: the highest first, parts less than 1 apart in height
// left to right.
void OrderPartsForReading(std::vector<PointList>& parts);
// The area of a closed ring (positive).
float RingArea(const PointList& ring);

// The cutting lines the split elements of a layer piece make (lines, arcs, curves and
// polylines; points closer than 0.1 to the previous one left out), then the outline
// split by them into parts.
int16_t SplitPieceOutline(const CPatternData& data, int32_t layer, int32_t piece, const PointList& outline,
                          const int32_t* elements, int elementCount, std::vector<PointList>& parts);

// The split information of one piece: the sum of its part areas, a second float (0),
// the areas of its outlines 1 and 2, its name, each part's area (with a 0 beside it)
// and points in reading order, and a copy of its shapes on the split layer.
struct PieceSplitRecord {
  float partAreaSum = 0;
  float second = 0;
  float outline1Area = 0;
  float outline2Area = 0;
  std::string pieceName;
  std::vector<std::pair<float, float>> partAreas;
  std::vector<PointList> parts;
  std::shared_ptr<CShapeGroup> group;
};

// What the part-information dialog shows and keeps: the split layer piece's name, the
// most parts of any piece, six totals (1: the outline-2 areas, 2: the outline-1 areas,
// 5: the outline lengths; the others 0), a record per piece in piece-table order and
// a flag per part, all 0.
struct SplitRecord {
  std::string name;
  int32_t maxPartCount = 0;
  float totals[6] = {};
  std::vector<PieceSplitRecord> pieces;
  std::vector<int32_t> flags;
};

// Input 0: the click (its first component's first point), input 1: the split lines.
// onePiece 0: the split layer is the first shown layer from 2 up on which the current
// piece's layer piece meets the click, every piece with a layer piece there measured;
// 1: the first shown piece with such a layer, alone. The record is left as it was
// without a split layer. 0.
int16_t CollectPieceSplitInfo(const CPatternData& data, const CGeoRef* inputs, SplitRecord& record,
                              int16_t onePiece);
