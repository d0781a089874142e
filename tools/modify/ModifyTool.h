// CModifyTool: the modify tool, which changes elements that already exist: it splits
// them, trims them at a cutting element, cuts them at their mutual crossings and
// joins pairs of them at corners. Every method works in place, once per target piece
// (the draw tool's size loop), replaces each changed element by its new geometry
// (CCommandTool::ReplaceElement) and repeats the change on the element's symmetry
// partners about the controller's symmetry axis. Lengths in centimetres, y up.
#pragma once
#include <cstdint>
#include <vector>

#include "base/BoundBox.h"
#include "base/FPoint.h"
#include "control/CommandTool.h"
#include "geometry/GeometryEngine.h"

class CToolController;

// The operations the command groups call are virtual, so that a test can stand in
// for the tool and see what a group hands it.
class CModifyTool : public CCommandTool {
 public:
  CModifyTool() = default;
  ~CModifyTool() override = default;

  // Entry 1: the picked end of each pick of input 1 moved onto input 3's point (empty:
  // the last pick's nearer end moved by input 4's typed "dx,dy"), the element turned
  // and scaled about its other end; with the copy flag on input 1 moved copies are
  // added (and their mirror images). 1 when a piece has no pick, else 0.
  int16_t MoveElementEnd(CToolController& c, CGeoRef* refs);
  // Entry 2: input 1's components 1..n-2 are picks, n-1 and n the window's corners;
  // their defining points inside the window move by input 2's second point minus its
  // first (chosen in the master size, reused in the others). 1 when n < 3, else 0.
  int16_t StretchWindow(CToolController& c, CGeoRef* refs);
  // The window stretch's step, while its inputs are collected: input 3's two window
  // corners are put after input 1's picks and input 4's two points become input 2,
  // both recorded for the replay. The script's next step is left as it is.
  void StretchWindowStep(CToolController& c, CGeoRef* refs);
  // Entry 4: input 1 an even set of boundary lines, arcs or curves, input 2 the picks;
  // each pick keeps its parts between boundaries 1 and 2, 3 and 4, ...; any flag on
  // input 1 keeps the complement. 1 (stopped) for an odd or foreign boundary set or
  // no pick, else 0; an element with no part kept goes.
  int16_t TrimBetweenBoundaries(CToolController& c, CGeoRef* refs);
  // Entries 9 and 15: input 3 the picks, inputs 1 and 2 per-piece value texts. Count 0:
  // the picked end moves out by A (input 1), the other end by B (input 2), negative
  // inwards. Count 1, measure 0 or 1: the horizontal or vertical extent from the far
  // end made u (input 1), the element scaled and turned about its far end; measure 2:
  // the length along made u, the far end kept (variant 2), the new end swung onto
  // the old end's level (0) or plumb line (1), or a curve refitted (3). 1 when a
  // piece has no pick in count 0, else 0.
  virtual int16_t ChangeLength(CToolController& c, int32_t count, int32_t measure, int32_t variant, CGeoRef* refs);
  // Entries 12 and 13: the picks of input 1 scaled about the centre of their common
  // box. Mode 1 factors, 3 added lengths, 4 percentages added, 5 shrinkages
  // compensated (100 / (100 - p)), each horizontal in input 2 and vertical in input
  // 3 (per-piece value cells); mode 2 the factors that take input 2's two points'
  // span onto input 3's; mode 9 the similarity taking input 2's two points onto
  // input 3's. Marks standing on a scaled line, arc or curve keep their relative
  // place. 1 when a piece has no pick, a point input is not two points, or a value
  // gives a factor of 0 or below (refused with a message); else 0.
  // Modes 14 and 15 (piece shrinkage) and 18 (taken off again), and the private mode
  // 8, are those of ShrinkElements; `groups` is the groups record of modes 14, 15.
  virtual int16_t ScaleElements(CToolController& c, int16_t mode, CGeoRef* refs, const uint8_t* groups = nullptr);
  // Modes 14 and 15: input 1's picks, with the piece's attribute element, scaled as
  // modes 4 and 5 by inputs 2 and 3; the factors and the shrink groups (`groups`: the
  // 108-byte groups record, members input 4 in group order, anchors input 5) are
  // recorded in the attribute block, and each group's members are scaled about its
  // anchor by its own factors instead, their outside neighbours kept attached. Mode
  // 18: what the block records taken off (groups first, then the piece) and cleared.
  // Mode 8: input 1's elements mapped, in the current size, by the similarity taking
  // input 2's two points onto input 3's. 1 when a piece of modes 14, 15 has no
  // attribute element among the picks, the groups record is out of bounds, or a
  // factor comes to 0 or below; else 0.
  int16_t ShrinkElements(CToolController& c, int16_t mode, CGeoRef* refs, const uint8_t* groups);
  // Entry 14: the first pick (of the first target piece) is the keeper; in each size
  // that lacks the keeper's number, every other picked number present there is added
  // under the keeper's number on its layer, its marks re-pointed to the keeper, and
  // deleted under its own. 1 when a piece has no pick, else 0.
  int16_t MergeSizeVariants(CToolController& c, CGeoRef* refs);
  // Entry 3: input 1 the cutting element (one line, arc or curve), input 2 the picks
  // of the elements to trim, input 4 optional reference points, one per pick. Each
  // picked element is cut where it crosses the cutter; the part holding its end
  // nearer the pick goes. 1 (the pieces done so far stay) when a piece's cutter is
  // of another kind or several, or it has no pick; else 0.
  int16_t TrimElements(CToolController& c, CGeoRef* refs);
  // Entries 5 (mode 1) and 6 (mode 2). Mode 1: the picks of input 1 split where the
  // cutting element of input 2 crosses them (input 4: optional reference points, one
  // per pick); 1 when no piece had both a cutter and a pick. Mode 2: the picked
  // element of input 1 split at the point of input 2; 0. Other modes: 1.
  int16_t SplitElements(CToolController& c, int16_t mode, CGeoRef* refs);
  // Entry 7: the picks of input 1 cut at their crossings with each other, each
  // element replaced by its pieces in order from its start; pieces that run along
  // another picked element are dropped. Always 0.
  int16_t CutElementsMutually(CToolController& c, CGeoRef* refs);
  // Entries 8, 10, 11: mode 1 the two picks of input 1 joined at a sharp corner
  // (input 3: two points that stand in for the pick points); mode 2 the sharp corner
  // and then a fillet touching the first element at the typed distance of input 5
  // from the corner (below 0.001: at input 2's point); mode 3 the pick of input 1 and
  // that of input 3 cut where the line through input 2's and input 4's points crosses
  // them, a smooth curve tangent to both joining them. 0 when every piece was done;
  // 1 when the command stopped (what was done before stays).
  int16_t MakeCorners(CToolController& c, int16_t mode, CGeoRef* refs);

  // Elements A and B (packed ids), picked at PA and PB, cut or extended to their
  // corner (the crossing found with PA: on both, else A extended, else B extended,
  // else the plain crossing), each dropping the part that holds its end nearer its
  // pick point; replaced in the pattern, and the ids then name the new elements.
  // False (nothing changed) when they do not meet; the corner into *corner.
  bool JoinAtCorner(CToolController& c, int32_t* a, const FPoint& pa, int32_t* b, const FPoint& pb,
                    FPoint* corner);
};

extern CModifyTool g_modifyTool;

// ---- helpers the modify commands share (ModifyTool.cpp)

// What an input holds for target piece k (1-based) of the given id: a joined input's
// component k; otherwise the input as picked in the current piece, each pick made
// to name the element of the same number in that piece, at the same point (a
// numbered point belongs to no piece and keeps its id).
CGeoRef PieceSlot(const CGeoRef& input, int k, int32_t pieceId);
// The element picks of an element step's input for target piece k, as PieceSlot
// gives them, without the numbered points a pick brings along: a line whose ends are
// numbered points is picked together with the point of its nearer end. Empty when no
// element is picked.
CGeoRef ElementSlot(const CGeoRef& input, int k, int32_t pieceId);
// The packed element id a pick names; 0 for none.
int32_t PickedId(const CGeoRef& pick);
// The point a pick was made at (its tag's point); (0, 0) for none.
FPoint PickPoint(const CGeoRef& pick);
// The element a packed id names in the pattern, as engine geometry; empty when missing.
CGeoRef StoredElement(CToolController& c, int32_t id);

// ---- the scaling the shrinkage shares (Scale.cpp)

// The float of target piece k's value cell (a run of cells, one a piece); 0 without one.
float PieceValue(const CGeoRef& values, int k);
// The common box of the elements' drawn extents (the elements scaling moves).
CBoundBox PickedBox(CToolController& c, const std::vector<int32_t>& ids);
// The box a-b and the box t1-t2 it is scaled onto by sx, sy about its centre, grown
// by dx, dy; a flat side keeps its extent.
void BoxTargets(const CBoundBox& box, float sx, float sy, float dx, float dy, float a[2], float b[2], float t1[2],
                float t2[2]);
// The elements mapped (sub 3: box a-b onto t1-t2; sub 2: the similarity taking a, b
// onto t1, t2), marks standing on them keeping their relative place.
void TransformPicked(CToolController& c, const std::vector<int32_t>& ids, int16_t sub, const float a[2],
                     const float b[2], const float t1[2], const float t2[2], int32_t piece);
// The refusal of a value without a size: the message, and a note of why.
void RefuseScaling(CToolController& c, const char* why);

// The mirrors the controller's symmetry axis asks for in the current piece: for each,
// the partner code the model's partner search takes and the lines mirrored about in
// turn. Empty when there is no axis, it is missing here, or it is no line or point.
struct MirrorCode {
  int16_t code = 0;
  std::vector<std::pair<FPoint, FPoint>> lines;
};
std::vector<MirrorCode> SymmetryMirrors(CToolController& c, int32_t pieceId);
// A point mirrored about each line of the code in turn.
FPoint MirrorPoint(const MirrorCode& m, const FPoint& p);
// A deep copy of the geometry mirrored about each line of the code in turn.
CGeoRef MirroredCopy(const MirrorCode& m, const CGeoRef& geometry);

// The element `id` replaced by G, and every symmetry partner of it (found before
// anything changes) by G mirrored; ReplaceElement's mode. The new element tags.
CGeoRef ReplaceWithPartners(CToolController& c, int16_t mode, int32_t id, const CGeoRef& g);
