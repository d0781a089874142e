// CModifyTool: the modify tool, which changes elements that already exist: it splits
// them, trims them at a cutting element, cuts them at their mutual crossings and
// joins pairs of them at corners. Every method works in place, once per target piece
// (the draw tool's size loop), replaces each changed element by its new geometry
// (CCommandTool::ReplaceElement) and repeats the change on the element's symmetry
// partners about the controller's symmetry axis. Lengths in centimetres, y up.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "control/CommandTool.h"
#include "geometry/GeometryEngine.h"

class CDesignController;

class CModifyTool : public CCommandTool {
 public:
  CModifyTool() = default;
  ~CModifyTool() override = default;

  // Entry 3: input 1 the cutting element (one line, arc or curve), input 2 the picks
  // of the elements to trim, input 4 optional reference points, one per pick. Each
  // picked element is cut where it crosses the cutter; the part holding its end
  // nearer the pick goes. 1 (the pieces done so far stay) when a piece's cutter is
  // of another kind or several, or it has no pick; else 0.
  int16_t TrimElements(CDesignController& c, CGeoRef* refs);
  // Entries 5 (mode 1) and 6 (mode 2). Mode 1: the picks of input 1 split where the
  // cutting element of input 2 crosses them (input 4: optional reference points, one
  // per pick); 1 when no piece had both a cutter and a pick. Mode 2: the picked
  // element of input 1 split at the point of input 2; 0. Other modes: 1.
  int16_t SplitElements(CDesignController& c, int16_t mode, CGeoRef* refs);
  // Entry 7: the picks of input 1 cut at their crossings with each other, each
  // element replaced by its pieces in order from its start; pieces that run along
  // another picked element are dropped. Always 0.
  int16_t CutElementsMutually(CDesignController& c, CGeoRef* refs);
  // Entries 8, 10, 11: mode 1 the two picks of input 1 joined at a sharp corner
  // (input 3: two points that stand in for the pick points); mode 2 the sharp corner
  // and then a fillet touching the first element at the typed distance of input 5
  // from the corner (below 0.001: at input 2's point); mode 3 the pick of input 1 and
  // that of input 3 cut where the line through input 2's and input 4's points crosses
  // them, a smooth curve tangent to both joining them. 0 when every piece was done;
  // 1 when the command stopped (what was done before stays).
  int16_t MakeCorners(CDesignController& c, int16_t mode, CGeoRef* refs);

  // Elements A and B (packed ids), picked at PA and PB, cut or extended to their
  // corner (the crossing found with PA: on both, else A extended, else B extended,
  // else the plain crossing), each dropping the part that holds its end nearer its
  // pick point; replaced in the pattern, and the ids then name the new elements.
  // False (nothing changed) when they do not meet; the corner into *corner.
  bool JoinAtCorner(CDesignController& c, int32_t* a, const FPoint& pa, int32_t* b, const FPoint& pb,
                    FPoint* corner);
};

extern CModifyTool g_modifyTool;

// ---- helpers the modify commands share (ModifyTool.cpp)

// What an input holds for target piece k (1-based) of the given id: a joined input's
// component k; otherwise the input as picked in the current piece, each pick made
// to name the element of the same number in that piece, at the same point.
CGeoRef PieceSlot(const CGeoRef& input, int k, int32_t pieceId);
// The packed element id a pick names; 0 for none.
int32_t PickedId(const CGeoRef& pick);
// The point a pick was made at (its tag's point); (0, 0) for none.
FPoint PickPoint(const CGeoRef& pick);
// The element a packed id names in the pattern, as engine geometry; empty when missing.
CGeoRef StoredElement(CDesignController& c, int32_t id);

// The mirrors the controller's symmetry axis asks for in the current piece: for each,
// the partner code the model's partner search takes and the lines mirrored about in
// turn. Empty when there is no axis, it is missing here, or it is no line or point.
struct MirrorCode {
  int16_t code = 0;
  std::vector<std::pair<FPoint, FPoint>> lines;
};
std::vector<MirrorCode> SymmetryMirrors(CDesignController& c, int32_t pieceId);
// A point mirrored about each line of the code in turn.
FPoint MirrorPoint(const MirrorCode& m, const FPoint& p);
// A deep copy of the geometry mirrored about each line of the code in turn.
CGeoRef MirroredCopy(const MirrorCode& m, const CGeoRef& geometry);

// The element `id` replaced by G, and every symmetry partner of it (found before
// anything changes) by G mirrored; ReplaceElement's mode. The new element tags.
CGeoRef ReplaceWithPartners(CDesignController& c, int16_t mode, int32_t id, const CGeoRef& g);
