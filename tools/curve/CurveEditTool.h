// CCurveEditTool: the curve edit tool, which merges curves into one editable row of
// points and writes the edited row back, lets a line or curve be reshaped by moving
// the points of its row, squares a curve's end to a line, copies a curve's shape onto
// other elements or sizes, and registers and places curves of the curve library.
// Every method works once per target piece (the draw tool's size loop). Lengths in
// centimetres, y up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/FPoint.h"
#include "control/CommandTool.h"
#include "geometry/GeometryEngine.h"

class CToolController;

// Where the commands keep their row of editable points: the script's input slot (1-
// based) that the final step reads, and the two point inputs before it that move a
// row point (the point nearest the first goes to the second).
struct RowSlots {
  int row = 0;
  int pick = 0;
  int target = 0;
};
// Merge modes 1-3 (slot 6), 11-13 (6), 21-23 (10), 31-34 (11); the point commands
// (slot 5); the squaring (slot 7).
RowSlots MergeRowSlots(int16_t mode);

class CCurveEditTool : public CCommandTool {
 public:
  CCurveEditTool() = default;
  ~CCurveEditTool() override = default;

  // Merging: mode tens 0 (the picks already run end to end) or 1 (each pick moved so
  // that its start meets the previous one's end); units 1 offers the row of input 2's
  // count of points evenly along the chain, 2 moves the row point nearest the pick
  // onto the target, 3 writes the row back: one pick takes the row's geometry, several
  // are replaced by one element (mode 3) or each takes its share of the row, cut in
  // proportion to the picks' lengths (mode 13). Later sizes fit the row to their own
  // chain's ends and to the points its tags place (FitRowToAnchors). Units 1 of tens
  // 1 to 3 also leave the join table (m_joinTable). Tens 2 and 3 are the joins at a
  // corner (JoinAtCorner). Always 0.
  int16_t MergeCurves(CToolController& c, CGeoRef* refs, int16_t mode);
  // Modes 21-23 and 31-34: input 1 the moving piece's curve, 2 its seam at the corner,
  // 3 and 4 the fixed piece's; input 5 the distance along the seams that aligns them
  // (below 0.01: 2). The moving corner is moved onto the fixed one and turned so that
  // the seams lie on each other; units 1 offers the row along input 3 and the placed
  // input 1 (34 only draws the join), 2 moves a row point, 3 writes the row back: up
  // to the fixed seam into input 3, beyond the placed seam, turned and moved back,
  // into input 1. A size whose corners do not meet is passed over. Always 0.
  int16_t JoinAtCorner(CToolController& c, CGeoRef* refs, int16_t mode);
  // Commands 10813/10814 (type 1/2): step 1 offers the picked element's row (a
  // curve's level-3 course, else one point about every 8 length units, at least
  // two); 1 when nothing can be picked. Step 2 moves a row point; step 5 replaces the
  // element in every size by the line or curve through the row, its symmetry
  // partners following. 0.
  int16_t ModifyCurvePoints(int16_t type, CToolController& c, int16_t step, CGeoRef* refs);
  // Command 10834: input 1 the curve, 2 the line it meets, 3 the point that ends the
  // squared run. Mode 11 (or 1) offers the squared row (0 built, 1 nothing), 12
  // moves a row point, 13 writes it back in every size; a size whose curve is missing
  // or empty is left alone. 0.
  int16_t SquareCurveToLine(CToolController& c, CGeoRef* refs, int16_t mode);
  // Entries 3 (type 1) and 4 (type 2): input 1's smooth curve, turned and scaled so
  // that its ends land on each target element's ends (type 2: on a new line between
  // input 2's two points). A size whose reference is no smooth curve ends the loop. 0.
  int16_t MakeSimilar(int16_t type, CToolController& c, CGeoRef* refs);
  // The points (old ends a1, a2) re-drawn between b1 and b2, each end keeping the
  // tangent direction it had; 0, or 1 (points unchanged) when two defining points
  // lie within 0.001.
  static int16_t TransferCurveShape(const FPoint& a1, const FPoint& a2, const FPoint& b1, const FPoint& b2,
                                    std::vector<FPoint>& points);
  // Entries 10 (register the picked curves as library entry ".crv"), 11 (a board
  // curve ".crb"), 12 (nothing), 13 (place the entry "$$10604" names between two
  // points, blended by input 3's value) and 14 (the entry "$$10605" names placed
  // between input 2's points with input 3's length, input 4's value, sliding along
  // the guide through input 7's element or input 6's point). Refused without change:
  // a missing input, a name that is not a plain file name, a pick that is no smooth
  // curve, a dialog not closed with OK. 0.
  int16_t CurveLibrary(CToolController& c, int16_t type, CGeoRef* refs);
  // Sub-group 4, entries 1-9: the board curve (the parent script's stored curve 0)
  // turned about its box's centre by +-0.5, +-5, +-8 or 180 degrees, or mirrored across
  // the horizontal (7) or vertical (8) through it; entry 10: the part of input 2's
  // curve between input 1's two points placed between input 3's two points, in every
  // size. Without a parent script holding a curve nothing happens. 0.
  int16_t CurveBoard(CToolController& c, int16_t entry, CGeoRef* refs);
  // Entry 5: input 1's line, arc or curve, input 2 the guide point, input 3 a point.
  // In every size the stretch from the start to the foot of the guide's perpendicular
  // is bent round to leave the foot in the element's own direction (PullCurveStart).
  // 1 (the sizes before keep their change) when a size's inputs are not of those
  // kinds; else 0.
  int16_t ReshapeCurveStart(CToolController& c, CGeoRef* refs);
  // Element `id` (geometry e, start s) rebuilt as the 8-point curve along its part
  // beyond the guide's foot and the bend from the foot back to s; it keeps its number,
  // look and direction. False, nothing changed, when the guide's perpendicular does
  // not meet it.
  bool PullCurveStart(CToolController& c, int32_t id, const CGeoRef& e, const FPoint& s, const CGeoRef& guide);
  // Entry 15: input 1's armhole curves and input 2's sleeve cap curves (as the first
  // target piece has them, each with its direction flag) kept as a new relation of the
  // parametric pattern with the choices of "$$10823". 1, nothing kept, when the record
  // cannot be read, the pattern keeps no relations or a side has more than 10 curves;
  // else 0.
  int16_t AddSleeveRelation(CToolController& c, CGeoRef* refs);
  // Entry 16 and the view's drawing: each relation's curves of the current size
  // highlighted with the relation's number "(k)" at their middles; nothing is stored.
  // 0.
  int16_t DrawSleeveRelations(CToolController& c);
  // Entry 17: every relation naming one of the picked curves removed, the rest
  // closing up. 0.
  int16_t RemoveSleeveRelations(CToolController& c, CGeoRef picked);

  // One record of the join table: two pool cells.
  struct JoinRecord {
    FPoint start;      // the part's start point (a corner join: the moving corner)
    FPoint offset;     // what the part was moved by
    float angle = 0;   // a corner join's turn after the move, degrees
    float unused[3] = {};
  };
  static_assert(sizeof(JoinRecord) == 32, "a join record is two pool cells");
  // The pool index of the join table the last offer made: one record per part of
  // the joined chain, as the current piece had it; 0 before any.
  int32_t m_joinTable = 0;
  // The table's records appended to the pool, m_joinTable their first cell.
  void StoreJoinTable(const std::vector<JoinRecord>& records);
  // Record `index` (0-based) of the table; false when there is no table.
  bool ReadJoinRecord(int index, JoinRecord* out) const;

  // A replayed row step: the row its history record gives, evaluated in the first
  // size of the size list and joined into the row slot once for every size.
  void TakeRecordedRow(CToolController& c, int slot, CGeoRef* refs);
  CGeoRef m_recordedRow;  // what the first size's evaluation gave
};

extern CCurveEditTool g_curveEditTool;

// ---- helpers the curve commands share (CurveEditTool.cpp)

// The points of a chain of point references, in order; references that are no
// points are passed over.
std::vector<FPoint> RowPoints(const CGeoRef& row);
// The n points spaced evenly along an element or chain, its free start first.
std::vector<FPoint> DivisionPoints(const CGeoRef& e, int n);
// A composite of point references.
CGeoRef RowRef(const std::vector<FPoint>& points);
// The row offered to the user: the script's feedback record 0 and the row input
// slot, drawn inverting when the current piece is shown (the previous offer erased).
void OfferRow(CToolController& c, int slot, const std::vector<FPoint>& points);
// The same with the row's own point references (their tags kept).
void OfferRowOf(CToolController& c, int slot, const CGeoRef& row);
// The row point nearest the pick input's point replaced by the target input's point
// (with its tag); the row slot and the feedback record follow. False when either point is missing.
bool MoveRowPoint(CToolController& c, const RowSlots& slots);
// The row of `count` input's number of points (three or more) along the chain
// offered in the slot; nothing for fewer.
void OfferRowAlong(CToolController& c, int slot, const CGeoRef& chain, const CGeoRef& count);
// The edited row fitted to the current size: its first point onto the chain's start,
// its last onto its end, and every point between whose tag places it on other
// elements (END, MID, INT, PRJ, RAT) onto where its tag puts it in this size; the
// points between two such anchors are turned and scaled with them. A tag naming an
// element the size lacks anchors nothing.
std::vector<FPoint> FitRowToAnchors(CToolController& c, const CGeoRef& row, const CGeoRef& chain);
// The part of the curve through the row from distance d0 to d1 along it: the line or
// curve through the two cut points and the row points between them, so that parts
// cut from one curve share their cut points exactly.
CGeoRef RowCurvePart(const CGeoRef& curve, const std::vector<FPoint>& row, float d0, float d1);
// The row offered in the slot kept in the command's history: a point record under
// the slot's step, one text a point. A point between the ends that a snap put on
// other elements keeps its placing tag; a point within 0.001 of one the record
// held takes that point's text again; every other point is fixed where it is
// ("FIX(x,y)"). The record is made at the first offer and set again after every
// move; a slot holding fewer than two points records nothing.
void RecordRow(CToolController& c, int slot);
// Whether the current size is the first of the command's size list (or in none):
// where a replayed offer keeps its join and a replayed move evaluates the row.
bool InFirstSize(CToolController& c);
// The offered row taken off the view (before the final step writes the elements).
void EraseRow(CToolController& c);
// The element `id` of the current piece takes geometry G in place (erased, set,
// drawn, handed to the model as a geometry change). False, nothing changed, when it
// is missing or empty or G has no geometry the shape takes.
bool WriteGeometry(CToolController& c, int32_t id, const CGeoRef& g);
// A merge's share written into element `id` as WriteGeometry does; when the share
// runs from the element's old end to its old start, the element's seam-edge link is
// mirrored to match (ends exchanged, side turned, both ends built again) and the
// elements related to it are handed to the model again. False as WriteGeometry.
bool WriteShare(CToolController& c, int32_t id, const CGeoRef& g);
// Points fitted from the segment a-b onto c-d (turned, scaled about a, moved to c).
void FitPoints(const FPoint& a, const FPoint& b, const FPoint& c, const FPoint& d, std::vector<FPoint>& points);
// Whether a typed entry name is a plain file name for the Curve folder: not empty,
// no folder separator or drive colon, not "." or "..", at most 240 bytes.
bool IsPlainEntryName(const std::string& name);
