// Piece outlines from a shape group: the counter-clockwise point list of a chain of
// shapes, the chain detected among a group's shapes, and the two outlines (net line,
// id list 1; seam line, id list 2) of a piece's group.
// Centimetres, y up. An outline list is closed: its last point repeats its first.
#pragma once
#include <cstdint>

class CIntArray;
class CPointArray;
class CShape;
class CShapeGroup;
class CShapeRefList;

// Starting tolerance of the collinear merge; each rebuild for the point limit
// multiplies it by kOutlineMergeGrowth.
constexpr float kOutlineMergeTolerance = 0.03f;
constexpr float kOutlineMergeGrowth = 1.4f;

// The points a shape gives an outline (GetPrimitiveOutlinePoints: a line's ends, an
// arc sampled, a curve's level-3 course, a polyline's points); false when it has none.
bool ShapeOutlinePoints(const CShape& shape, CPointArray* out);

// The outline of `count` shapes in chain order; numbers[i] < 0 takes shapes[i] from
// its end to its start. Nearly collinear points (within the tolerance of the line
// through their neighbours) are merged away; with a limit of 1 or more the tolerance
// grows until the list holds fewer points than the limit, or no wider merge leaves a
// closed triangle. A clockwise list is reversed. Returns 0, or 1 (out empty) for a
// number 0, a missing shape or a shape without outline points.
int BuildOutlinePoints(const CShape* const* shapes, const int32_t* numbers, int count,
                       CPointArray* out, int limit);

// Chains the group's lines, arcs, curves and polylines into one closed outline and
// makes it the group's id list 2 (1-based shape positions, negative when taken in
// reverse). Returns 0 when the list holds entries; 1 when no outline was found (the
// list then stays as it was) or the chain came out empty.
int DetectPieceOutline(CShapeGroup& group);

// The outlines of the group's id lists (signed 1-based shape positions): id list 2
// into list2, id list 1 into list1. When id list 1 is empty or names a missing shape,
// the outline is first detected into id list 2 (DetectPieceOutline) and the build
// repeated once, which then leaves list1 empty. With both id lists empty and `force`
// not set nothing is built. areas, when given, receives the areas enclosed by list2
// and list1 (0 for an empty list). Returns 0, or 1 when nothing could be built or an
// outline failed.
int BuildPieceOutlines(CShapeGroup& group, CPointArray* list2, CPointArray* list1, int limit,
                       int force, float* areas);

// Chains the shapes of a plot item (its shape list) into one outline: lines give
// their two points, polylines their points, curves their level-3 course and arcs their
// start, middle (when the ends lie more than 0.05 apart) and end. `out` receives each
// chain entry's 1-based shape number with its sign. 0 found, 1 not found.
int ChainPlotShapes(const CShapeRefList& shapes, CIntArray& out);
