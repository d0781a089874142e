// The geometry of one shaped seam corner, shared by the seam allowance preview and
// the rebuild of stored corners: from the two outline edges meeting at a vertex and
// their seam lines, the corner point K on the neighbour's seam line, the point D
// where the own seam line ends, the pieces joining them and both seam lines cut back.
// Lengths in the drawing unit, angles in degrees counter-clockwise.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

class CPatternModel;

// An outline edge as a corner at the vertex P sees it.
struct SeamCornerEdge {
  CGeoRef element;
  FPoint start, end;
  bool vertexAtEnd = false;  // P at the end when not farther from it than from the start
  FPoint into;               // unit vector from P along the edge's chord
};
SeamCornerEdge ReadCornerEdge(const CGeoRef& element, const FPoint& p);

struct SeamCornerInput {
  int16_t type = 0;
  SeamCornerEdge e1, e2;  // the own edge and its neighbour
  FPoint p;               // the vertex
  float p1 = 0, p2 = 0;   // the corner's parameters 1 and 2
  float width[2] = {};    // the own edge's widths at its start and its end
  bool forward = true;    // the own edge runs forward along the outline
  // Type 3 without V: how far beyond the vertex the cut lies (below 0: parameter 2).
  float beyond = -1;
  // Type 12: the seam line to copy, and the reference direction (from refBase along
  // refInto) that lands on the own edge's direction; refMirrored mirrors the copy.
  bool hasReference = false;
  CGeoRef refSeam;
  FPoint refBase, refInto;
  bool refMirrored = false;
};

struct SeamCornerResult {
  FPoint k, d;
  std::vector<CGeoRef> pieces;  // none for type 7, nor for type 1 where the seam lines meet on their courses
  CGeoRef s1, s2;               // the seam lines cut back (or stretched)
};

// Types 1 to 12, 14 and 15; false (the result unset) for 13, a type outside 1 to 15
// or a construction that cannot be completed. Type 1 meets the seam lines where they
// cross (a seam curve whose crossing lies beyond its end running on straight along
// its edge's direction there, the width off it, with a piece to the corner); where
// they do not, each runs to the bisector of the outline corner and a straight piece
// joins them.
bool ComputeSeamCorner(const SeamCornerInput& in, const CGeoRef& s1, const CGeoRef& s2, SeamCornerResult& out);

// Type 12's reference, looked up in the current size: the outline edge `reference`
// (its element number; negative: the copy mirrored) with its seam edge link; the
// seam line of its neighbour at end `end` (-1: the end nearer v) is the line copied.
// False when an element or a link of the chain is missing.
bool ResolveCornerReference(CPatternModel& model, int32_t reference, int end, const FPoint& v, SeamCornerInput& in);
