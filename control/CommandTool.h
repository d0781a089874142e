// CCommandTool: the base of the tool objects that carry out pattern-design commands.
// It keeps a little scratch state the derived tools share, and the construction
// operations many tools use: which side of an element a point lies on, a parabola
// through three points, points carried between two boxes, an arc through three
// points, and a pick loop that waits for the view's messages.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

// The messages PickInPiece waits for, as the view hands them over.
struct PickMessage {
  enum Kind : int8_t { kOther, kMove, kLeftDown, kRightDown, kQuit };
  Kind kind = kOther;
  FPoint world;  // the cursor in world units (moves and clicks on the view)
};

// What PickInPiece needs from the view it picks in: the next message (blocking
// until one is there), the usual dispatch of the others, the snap search with a
// piece made master for the search only, and the hit test of a listed element.
class CPickPort {
 public:
  virtual ~CPickPort() = default;
  // Waits for the next message; false when the message loop is ending.
  virtual bool WaitMessage(PickMessage& message) = 0;
  virtual void Dispatch(const PickMessage& /*message*/) {}
  // The candidates at `at` in the piece (one reference or a composite; empty: none),
  // and their element numbers.
  virtual CGeoRef SnapCandidates(const FPoint& at, int32_t pieceId, CIntArray& numbers) = 0;
  // A tagged reference to element `number` of the piece when it is drawn within the
  // pick tolerance of `at`; empty otherwise.
  virtual CGeoRef HitElement(int32_t number, int32_t pieceId, const FPoint& at) = 0;
  // The feedback of a move: the previous candidate drawn normal, a new one marked.
  virtual void ShowCandidate(const CGeoRef& /*previous*/, const CGeoRef& /*candidate*/) {}
};

class CCommandContext;
class CShapeList;

class CCommandTool {
 public:
  CCommandTool() = default;
  virtual ~CCommandTool();
  CCommandTool(const CCommandTool&) = delete;
  CCommandTool& operator=(const CCommandTool&) = delete;

  // 1 when the point lies left of the element's direction where it is nearest, -1
  // right, 0 within 0.001 of it; 0 for an empty A, A's kind when it is no point.
  int16_t SideOfElement(CGeoRef point, CGeoRef element);
  // The curve from P0 (leaving toward P1) to P2 through n points; a line for n = 2;
  // empty unless all three are points.
  CGeoRef MakeParabolaCurve(int16_t n, CGeoRef p0, CGeoRef p1, CGeoRef p2);
  // The arc from A through B to C; three collinear points (B within 0.03 of the line
  // A-C) give the line from A to C instead.
  CGeoRef MakeThreePointArc(CGeoRef a, CGeoRef b, CGeoRef c);
  // Waits for a pick in the piece: mode 1 one snap candidate (or, with numbers in
  // `list`, the first listed element hit), mode 2 a chain of more than one
  // candidate, mode 3 any candidate. Empty after a right click. Modes 2 and 3 put
  // the picked element numbers into `list`.
  CGeoRef PickInPiece(int16_t mode, CPickPort& port, int32_t pieceId, CIntArray& list);

  // ---- element replacement and attached marks (ElementReplace.cpp)
  // The element `id` replaced by the components of `replacement`, each inserted in
  // the old element's look; every mark standing on it moves to the first new piece
  // its anchor lies on (within 0.01), its position re-measured from the same end (a
  // far-end position is kept). A mark no piece reaches is deleted in mode 2 and left
  // in mode 1. The old element goes with what depends on it. The composite of the
  // new elements' tagged points; empty when the element is missing.
  CGeoRef ReplaceElement(CCommandContext& context, int16_t mode, int32_t id, CGeoRef replacement);
  // A mark's record recomputed from its host (the record names it; nothing changes
  // when it is missing): form 1 the tip, form 2 the stroke, 0 both. With side 0 the
  // tip is the anchor's foot on the host, for lines as for curves. 0.
  int16_t RecomputeMark(CCommandContext& context, int16_t form, const FPoint& anchor, uint8_t* block);
  // The marks among the copies (`newElements`, in the order of `oldElements`) move
  // to the copies of their hosts, re-measured along them; a copied mark whose host
  // was not copied is deleted.
  void RetargetCopiedMarks(CCommandContext& context, CGeoRef oldElements, CGeoRef newElements);
  // Two elements (tagged lines, arcs or curves) cut or extended to where they meet,
  // each keeping its part toward its start, replaced in the pattern; the references
  // then name the new elements. Nothing changes when they do not meet. An arc keeps
  // its centre, radius and start angle; a curve is cut on its course, or reaches a
  // corner beyond its end through one more control point there.
  void MakeCorner(CCommandContext& context, CGeoRef* a, CGeoRef* b);
  // The element's length link (kind 38) takes both end modes 3 and the text's
  // lengths: "a/b" gives a to the end nearer the point and b to the other (display
  // units), any other text its value for both. An element without a link record
  // gets its first one. 0; 1 (nothing changed) for an empty text, a missing element
  // or one whose geometry carries no link, or whose link is an outline link.
  int16_t SetLengthLink(CCommandContext& context, int32_t id, CGeoRef text, CGeoRef point);
  // Tagged points, at one end of the tagged element, of the other elements of its
  // piece that pass through that end: mode 1 the end nearer the tag's point, any
  // other mode the farther one. Empty when the element is on no layer or none pass.
  CGeoRef TagElementsAtEnd(CCommandContext& context, int16_t mode, CGeoRef element);
  // Mode 3: the mark oldIds[0] goes onto the first of newIds whose geometry reaches
  // its anchor (within 0.01), re-measured from its end; while changes are recorded
  // the host joins the changed elements. 0 when it moved; 1 otherwise (also for the
  // chain modes 1 and 2, which take the marks' copies: see below).
  int16_t RelinkAttachedShapes(int16_t mode, CCommandContext& context, const CIntArray& oldIds,
                               const CIntArray& newIds);
  // Modes 1 and 2: the chain of old elements `oldIds` (in chain order, still in the
  // pattern) is replaced by the components of `newRef` (tagged, their ids among
  // `newIds`). Each mark of `marks` (copies taken before, hosted on an old element)
  // whose perpendicular foot falls on a new element is inserted again on the first
  // such one: measured from the new start when it stood on the first old element,
  // from the new end when on the last, otherwise from its own end plus the old
  // lengths before (or after) its host. Mode 2 stores that distance; mode 1
  // re-measures it from the anchor along the new element. While changes are
  // recorded each new element joins the changed elements. Mode 3 as above with the
  // first mark's id. The number of marks placed.
  int16_t RelinkAttachedShapes(int16_t mode, CCommandContext& context, const CShapeList& marks,
                               const CIntArray& oldIds, const CIntArray& newIds, CGeoRef newRef);

  // ---- marks along chains, templates fitted, curves re-smoothed (ElementFitting.cpp)
  // Marks from the template block (a type-37 record) on the chain's components.
  // With `alongChain` set, one mark at each of `count` distances from the chain's
  // start (a negative distance: the chain's end); its end indicator 1 when the
  // component runs from its stored start (its start point strictly nearer its first
  // end), else 2; its side from the side reference's matching component (a line
  // left 1 / right -1, an arc inside 1 / outside -1, a curve by its course).
  // Without it, one mark per component at the template's position, capped to the
  // component's length (a negative one: its length) unless the template's mode is 4
  // or 5. Each in the current line style, its tip and stroke recomputed. The number
  // placed.
  int16_t InsertMarks(CCommandContext& context, int16_t alongChain, CGeoRef chain, CGeoRef side,
                      const uint8_t* markTemplate, int16_t count, const float* positions);
  // Each element of the set (mode 2: the line inserted between the set's first two
  // points) takes the template's geometry, scaled from the template's ends onto its
  // own, its end nearer a point 100 before the template's start taking the template's
  // start. The composite of their tagged points.
  CGeoRef FitTemplateToElements(CCommandContext& context, int16_t mode, CGeoRef templateElement, CGeoRef set);
  // A curve (tagged) untrimmed and fitted to the length, then its mirrored partners
  // about the context's reference element rebuilt. Other kinds are left alone.
  void ResmoothCurve(CCommandContext& context, CGeoRef curve, float length);

 protected:
  int32_t m_value = 0;
  void* m_buffer = nullptr;  // freed with the tool
  CGeoRef m_refs[3];
};

// Each point mapped from the box A1-A2 onto the box B1-B2; an axis whose source or
// target extent is below 0.01 is moved without scaling.
void MapPointsBetweenBoxes(const FPoint& a1, const FPoint& a2, const FPoint& b1, const FPoint& b2,
                           const FPoint* in, FPoint* out, int count);
