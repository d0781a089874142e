// CDrawTool: the draw tool, which carries out the drafting commands of the draw
// menu. Its execute methods receive a finished command's inputs (one reference per
// step; an input collected for several sizes is a joined composite whose component
// i belongs to target piece i; a live command's plain picks serve every piece) and hand back one component per target piece in the
// result, which the draw group inserts component i into piece i. Its step handler
// runs inside the steps of the commands that branch or record while collecting.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "control/CommandTool.h"
#include "geometry/GeometryEngine.h"

class CToolController;

class CShapeGroup;

class CDrawTool : public CCommandTool {
 public:
  CDrawTool() = default;
  ~CDrawTool() override = default;

  // ---- execute methods: 0 done (some piece got a figure), 1 nothing made. The
  // result keeps one component per target piece, empty for a piece that got none,
  // so that component i always goes into piece i.

  // Entry 8: one line (two points) or smooth curve per chain of input 1: a joined
  // composite of one chain a piece, or one chain (as a live command picks it) for
  // every target piece.
  int16_t DrawCurve(CToolController& c, CGeoRef* refs, CGeoRef* result);
  // Entries 2-4: variant 1 lines through the points of inputs 1 and 3, 2 horizontal
  // and 3 vertical line from input 1 to the level of input 3, stopping on the
  // element input 3 was snapped to.
  int16_t DrawLine(CToolController& c, int16_t variant, CGeoRef* refs, CGeoRef* result);
  // Entries 5-7: variant 1 circle by centre and point, 2 on a diameter (input 1 the
  // two points), 3 by centre (input 1) and typed radius (input 2), per size.
  int16_t DrawCircle(int16_t variant, CToolController& c, CGeoRef* refs, CGeoRef* result);

  // Entry 17: the bisector of the angle between the two elements of input 1, as
  // long as input 2, its arms towards input 4's two points when given. 1 when a
  // piece lacks an element or its two do not meet.
  int16_t DrawBisector(CToolController& c, CGeoRef* refs, CGeoRef* result);
  // Entry 16: lines between matching points of elements A (input 1) and B (input 2)
  // dividing both into n parts (input 3, truncated); 1 as soon as a piece gets none.
  int16_t DrawDividingLines(CToolController& c, CGeoRef* refs, CGeoRef* result);

  // Entries 10, 11: the parallel of an element at a distance (type 1: input 1 the
  // distance, 4 the element, 6 the side point) or through a point (type 2: input 1
  // the element, 2 the point). A stored element's parallel is cut or lengthened to
  // the elements meeting its ends; where several would do, the one whose crossing is
  // nearest is taken in the first piece and kept, one component a piece, in inputs 7
  // (start) and 8 (far end) for the others and the replay. 1 when the first piece
  // lacks its inputs or no piece got a parallel.
  int16_t DrawParallel(int16_t type, CToolController& c, CGeoRef* refs, CGeoRef* result);
  // Entry 12: a line at right angles to input 1 from the point of input 3, as long
  // as input 2, towards input 5's side point (else the element's start); below the
  // shortest length, from the point to its foot on a line. 1 as soon as a piece fails.
  int16_t DrawPerpendicular(CToolController& c, CGeoRef* refs, CGeoRef* result);
  // Entry 13: the two outer tangents of circle input 1 and the circle input 3 was
  // picked on; otherwise a line along input 1 at input 3's point, as long as input
  // 2, towards input 4's side; below the shortest length, the tangent from the point.
  int16_t DrawTangent(CToolController& c, CGeoRef* refs, CGeoRef* result);
  // Entry 1: lines from each point of a chain to the next, one chain per piece (or
  // the one chain for every piece).
  int16_t DrawPolyline(CToolController& c, CGeoRef chains, CGeoRef* result);
  // Entry 9: the rectangle along the axes on the last two points of each chain.
  int16_t DrawRectangle(CToolController& c, CGeoRef* refs, CGeoRef* result);
  // Entry 24: the trapezoid of the dialog's widths and height, its near edge
  // centred on input 2's point.
  int16_t DrawTrapezoid(CToolController& c, CGeoRef* refs, CGeoRef* result);
  // Entry 27: the triangle of the dialog's base and sides, its base centred on
  // input 4's point, turned about it by the dialog's angle.
  int16_t DrawTriangle(CToolController& c, CGeoRef* refs, CGeoRef* result);
  // Entry 28: a point element at every point of each chain (each point once, where
  // it lies: a pick on an element gives the spot on it). 1 when a chain has none.
  int16_t DrawPoints(CToolController& c, CGeoRef* refs, CGeoRef* result);
  // Entry 29: the joining curve the command's steps left as the controller's result,
  // handed back for every target piece as live picks are. 1 when there is none (the
  // elements do not meet), and the user is told.
  int16_t KeepJoiningCurve(CToolController& c, CGeoRef* result);
  // Entry 30: a point element at x input 1 and y input 2, typed values or formulas of
  // the measurements, evaluated in each target piece.
  int16_t DrawPointByFormula(CToolController& c, CGeoRef* refs, CGeoRef* result);
  // Entry 31: the curve between element input 1 and element input 2 at input 3's
  // ratio (0 the first, 1 the second, 0.5 halfway), in each target piece: two curves
  // of as many control points blend point by point, any other pair by points spread
  // evenly along both; the second is taken in the first's direction. 1 when an
  // element is missing in every piece.
  int16_t DrawBlendedCurve(CToolController& c, CGeoRef* refs, CGeoRef* result);
  // Entry 14 (mode 2): the line from input 1's point to where the circle of input
  // 4's length about it meets input 2 (the crossing nearer its start). Mode 1 only
  // shows the distance from the point to input 2 in the status line. 1 when an
  // input is missing.
  int16_t DrawLengthLine(CToolController& c, int16_t mode, CGeoRef* refs, CGeoRef* result);
  // Entry 15: the line of input 2's length ending at input 3's point, at input 4's
  // angle (degrees) to the base input 1 there, or to the direction towards input
  // 6's point. 1 when a base or point is missing.
  int16_t DrawAngleLine(CToolController& c, CGeoRef* refs, CGeoRef* result);
  // Entry 25: lines from each division point of A (input 1) to the next one of B
  // (input 2), both divided into as many parts as spacing input 3 fits into their
  // mean length. A count above what the point lists hold is refused.
  int16_t DrawConnectingLines(CToolController& c, CGeoRef* refs, CGeoRef* result);
  // Entry 26: a smooth curve swinging between the offsets of the path through input
  // 1's points at half input 2's width on either side.
  int16_t DrawWaveLine(CToolController& c, CGeoRef* refs, CGeoRef* result);
  // The pattern menu's line of a typed length (the text of its dialog record) from
  // P (component 1 of input 1): mode 0 towards Q (component 2), otherwise at right
  // angles to the element P lies on, on Q's side, ending at P.
  int16_t DrawLineFromPoint(CToolController& c, int16_t mode, CGeoRef* refs, const char* lengthText,
                            CGeoRef* result);

  // Entry 23: the smart line, per piece from start point input 1: with input 3's
  // direction flags (2 horizontal, 1 vertical) a line to the level of end point
  // input 5 (stopping on the element it was snapped to), or input 4's length along
  // the axis; with neither, through the points of input 11, a smooth curve or, with
  // input 7's flag 2, one line from each point to the next. An unusable input ends
  // the loop; the pieces before keep their figures.
  int16_t DrawSmartLine(CToolController& c, CGeoRef* refs, CGeoRef* result);
  // Entry 22: the line from A to B (input 1's two points) divided into 2n equal
  // parts (n input 2, 1 to 20), an arc over each pair of parts bulging 2 cm to the
  // left of A to B. n outside 1 to 20 ends the loop.
  int16_t DrawArcChain(CToolController& c, CGeoRef* refs, CGeoRef* result);

  // ---- fills, pictures and the region transfer: these insert or change elements
  // themselves and hand nothing back (Fills.cpp, RegionTransfer.cpp).

  // Entry 18: a fill element (kind 41) in each target piece, bounded by the chain of
  // input 2's elements (started from input 10's formula point when it has one), its
  // reference point input 6's or the outline's first point, its settings those of
  // "$$10218"; one number in every piece. 1 when the record is missing, a picture
  // fill's file cannot be read, or a chain has no member; a piece whose elements do
  // not chain gets none.
  int16_t FillArea(int16_t variant, CToolController& c, CGeoRef* refs);
  // What the fill dialog's preview shows: the fill the area fill (10218) or the piece
  // fill (10220) would make with the dialog's record (792 bytes) in the current size,
  // its code the kind's plus 10, after the shapes of its boundary, into `out`. 0; 1
  // when there is no boundary, or the fill could not be made (a picture that cannot
  // be read): `out` then holds the boundary alone, or nothing.
  int16_t BuildFillPreview(int16_t command, CToolController& c, const uint8_t* record, const CGeoRef* refs,
                           CShapeGroup& out);
  // Entry 19: the fill named by input 1 takes the settings of "$$10220" (its boundary
  // list stays), its reference input 2's tag text (not for a colour). An element that
  // is no fill is left alone. 1 when the record is missing (nothing changes), else 0.
  int16_t FillPiece(CToolController& c, CGeoRef* refs);
  // Entry 20: the image file fitted, keeping its proportions, into the box of input
  // 1's last two points, in the current size. 1 when the file cannot be read or
  // decoded, else 0.
  int16_t InsertPicture(CToolController& c, const char* path, CGeoRef* refs);
  // Entry 21: the region named by input 2 (closed from input 12's inside point) and
  // the elements of input 10 that lie inside it copied, cut to the region, moved from
  // the region's box centre onto input 7's point (measured in the first piece), the
  // copies sharing numbers across sizes, scaled by *factor about the target when it
  // differs from 1 by more than 0.01 (0 or below: not scaled). 0 when some piece got
  // copies, 1 when none did.
  int16_t CopyRegion(CToolController& c, CGeoRef* refs, const float* factor);

  // ---- the step handler of the commands that act while collecting. Always 0.
  int16_t OnCommandStep(CToolController& c, CGeoRef* refs);

  // What the interactive region steps keep between clicks.
  FPoint m_lastPoint{};
  CPointArray m_points;
  CGeoRef m_remembered;
  CIntArray m_numbers;
};

// The value of a per-piece input for target piece i (1-based): component i of a
// joined composite (the history's replay gives one value a piece); any other
// reference (a live command's pick, a point chain) is the value for every piece.
CGeoRef PieceInput(const CGeoRef& input, int i);
// The number of pieces an input carries values for: a joined composite's count, the
// command's target pieces for any other nonempty reference, 0 for an empty one.
int PieceInputCount(CToolController& c, const CGeoRef& input);

extern CDrawTool g_drawTool;
