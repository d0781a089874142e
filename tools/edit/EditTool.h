// CEditTool: the edit tool, which carries out the transform commands of the edit
// menu (delete, move, rotate, flip, straighten, align sizes at a point). Every
// method works once per target piece (size) and hands each piece to one of the
// transform cores, which complete the selection (marks follow their host, whole
// pattern pieces go with everything on their layer), then change the elements in
// place or write transformed copies, and keep the grading rules of the moved points
// turning with them. Angles are degrees counter-clockwise, lengths centimetres, y up.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "control/CommandTool.h"
#include "geometry/GeometryEngine.h"
#include "tools/edit/EditSteps.h"

class CToolController;
class CElementPainter;
class CPatternData;
class CShapeList;

// One size of elements copied from another open style: the source piece, the
// packed ids picked there (after completion) and the moved copies of their shapes,
// parallel to the ids.
struct StyleSnapshot {
  int32_t piece = 0;
  CIntArray ids;
  std::unique_ptr<CShapeList> shapes;
};
using StyleSnapshots = std::vector<StyleSnapshot>;

// One transform applied to a snapshot of shapes and told to the grading rules.
struct EditTransform {
  enum Kind : int8_t { kMove, kMoveRotate, kRotate, kMirror };
  Kind kind = kMove;
  FPoint from, to;       // move: from onto to; rotate: `to` is the centre
  float angle = 0;       // degrees, counter-clockwise
  int16_t mirrorKind = 0;  // 1 horizontal axis through `from`, 2 vertical, 3 the line from-to
  int16_t ruleMirror = 0;  // the grading rules' mirror code (0, 1 or 2)
  float ruleAngle = 0;     // the grading rules' turn
};

class CEditTool : public CCommandTool {
 public:
  CEditTool() = default;
  ~CEditTool() override = default;

  // ---- command methods (the edit group's entries). Each answers 0 when the
  // pattern changed and 1 when nothing changed or a piece lacked an input (the
  // pieces done before stay done), so the dispatcher records no empty step.

  // Entries 3, 4, 5 (modes 1 centre to point, 2 by two points, 3 along two lines)
  // and 18 (mode 4 by a vector or typed offsets "x<dx>y<dy>"). Elements picked in
  // another open style are copied into this one (command 10421 only; elsewhere they
  // are refused with a note), their box centre onto input 4's point.
  int16_t MoveElements(int16_t mode, CToolController& c, CGeoRef* refs);
  // Entries 6 and 7 (stage 3): turn by three points (input 6 given), by a typed angle
  // (mode 1) or by a typed chord (mode 2). A chord longer than the diameter is refused
  // in that piece. Stages 1, 2, 4 and 5 run from the controller's command handler.
  int16_t RotateElements(int16_t mode, CToolController& c, int16_t stage, CGeoRef* refs);
  // Entries 8-11: mirror about the horizontal (1) or vertical (2) line through a
  // point, the line through two points (3) or a picked line (4).
  int16_t FlipElements(int16_t mode, CToolController& c, CGeoRef* refs);
  // Entries 12, 13, 17: the reference line made upright (1) or level (2), or a whole
  // piece turned so that its grain line takes its piece information's direction (3).
  int16_t StraightenElements(int16_t mode, CToolController& c, CGeoRef* refs);
  // Entry 14: each target piece's component of the input deleted with what depends on it.
  int16_t DeleteElements(CToolController& c, CGeoRef input);
  // Entry 19: the other sizes shifted so that a snapped point lies where it lies in
  // the shown size.
  int16_t AlignSizesAtPoint(CToolController& c, CGeoRef* refs);

  // ---- transform cores, with the current size set to the target piece. Answer 0.
  // Kind 1 moves D1 onto G1; kind 2 then turns about G1 by angle(G) - angle(D).
  int16_t MoveRotateSelection(CToolController& c, CGeoRef selection, int16_t kind, CGeoRef d, CGeoRef g,
                              bool copy);
  // Mode 1 and 2 the horizontal and vertical axis through the axis point, 3 the line
  // through its two points, 4 the line element's ends.
  int16_t MirrorSelection(CToolController& c, CGeoRef selection, int16_t mode, CGeoRef axis, bool copy);
  int16_t RotateSelection(CToolController& c, CGeoRef selection, CGeoRef centre, float angle, bool copy);
  // Code 1 makes the line level, 2 upright, 3 and 4 diagonal; always in place.
  int16_t StraightenSelection(CToolController& c, int16_t code, CGeoRef elements, CGeoRef line, CGeoRef pivot);

  // ---- the pipeline's steps
  // Marks whose host is selected join the selection; the layers all of whose
  // counting shapes (the element filter's visible ones) are selected go whole, with
  // their hidden shapes. The whole-layer list is built in the master piece, and in
  // any piece when it was not built yet in this command (`*built` false).
  static void CompleteSelection(CPatternData& data, CIntArray& selection, CIntArray& wholeLayers, bool* built);
  // Copies of the selected shapes in selection order; a mark whose host and a fill
  // whose members are not all selected go to `dropped` instead.
  static void SnapshotShapes(CPatternData& source, CShapeList& snapshot, const CIntArray& selection,
                             CIntArray& dropped);
  // The snapshot written as new elements (orientation 1 same style, -1 mirrored);
  // oldIds becomes the ids written, newIds their copies.
  static int16_t WriteTransformedCopies(CToolController& c, CElementPainter* painter, int16_t orientation,
                                        CShapeList& snapshot, CPatternData& data, const CIntArray& wholeLayers,
                                        CIntArray& oldIds, CIntArray& newIds);

  // Copies of another style's elements, size by size (the source's master piece
  // first; each size into the destination size at the same distance from its master
  // piece, none where the destination has no size there), one element number a copy
  // in every size. oldIds and newIds receive the master pass's pairs.
  static int16_t WriteCopiesFromStyle(CToolController& c, int16_t orientation, const StyleSnapshots& sizes,
                                      CPatternData& source, const CIntArray& wholeLayers, CIntArray& oldIds,
                                      CIntArray& newIds);

  // ---- grading rules of transformed points
  // Each new point gets a copy of its old point's rules, renamed for its own grade
  // point; the new grade points' numbers go to `entries`.
  static int16_t TransferGradeRules(CPatternData& data, const CIntArray& oldIds, const CIntArray& newIds,
                                    CIntArray& entries);
  // Between two styles: each new point that has no grade point gets rules from the
  // old point's place in each size of the source (TransferPointRule); no entries are
  // reported, the rules are not turned afterwards.
  static int16_t TransferGradeRules(CPatternData& source, CPatternData& destination, const CIntArray& oldIds,
                                    const CIntArray& newIds);
  static int16_t CollectGradePoints(CPatternData& data, const CIntArray& ids, CIntArray& entries);
  // Rule angles turned (subtracted for mirror bits 1 and 2), mirror bits xor-ed.
  static int16_t TransformGradeRules(CPatternData& data, const CIntArray& entries, float angle, int16_t mirror);
  // A rule text rewritten for grade point h by its kind (1 zero, 2 mov, 3 nwr, 24
  // ref); false when it does not parse, is of another kind or would not fit the
  // rule's 80-byte field.
  static bool RewriteRuleText(int16_t kind, const char* text, int32_t h, std::string& out);

 private:
  // The shared core: completion, snapshot, then copies or the in-place change.
  int16_t RunCore(CToolController& c, CGeoRef selection, const EditTransform& t, bool copy);
  // The core for elements picked in another open style: every size of the source
  // that holds them is moved by `to - from` and copied.
  int16_t CopyFromStyle(CToolController& c, CPatternData& source, CGeoRef selection, const FPoint& from,
                        const FPoint& to);
  void BeginCommand(CToolController& c);
  // The rotate commands' stages run while their steps are collected: 1 the picked
  // elements laid from line A (input 2) onto line B (input 3) as the step's feedback
  // shape, 2 the lines' alignment measured into the alignment options' file, 4 and 5
  // copies of the picked elements as the shape the controller turns. 1 when a line
  // lacks its two points.
  int16_t PreviewAlignment(CToolController& c, CGeoRef* refs);
  int16_t MeasureAlignment(CToolController& c, CGeoRef* refs);
  int16_t PreviewTurn(CToolController& c, CGeoRef* refs);

  bool m_wholeLayersBuilt = false;  // in the running command
  CEditStepValues m_step;           // what the first size fixed for the others
};

extern CEditTool g_editTool;
