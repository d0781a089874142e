// The size loop the draw tool's methods share: the target pieces of the command,
// each made the current size of the drawing state, the painter and the evaluator in
// turn, the remembered size restored at the end.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

class CToolController;

// Component `component` of an element input for target piece i, as piece `pieceId`
// has it: a picked element (a tag naming it) is that piece's element of the same
// number, so a live pick made in the shown size serves each size with its own
// geometry; empty when the piece lacks it. A reference that names no element is
// returned as it is. The packed id through *id (0 for none), when id is given.
CGeoRef PieceElement(CToolController& c, const CGeoRef& input, int i, int component, int32_t pieceId,
                     int32_t* id = nullptr);
// The elements among a pick's components, in order: a click on an element gives the
// element and the point clicked on it, and only the element is kept.
CGeoRef PickedElements(const CGeoRef& input);
// The point a reference expands to; false (p untouched) when it is no point.
bool ExpandPoint(const CGeoRef& r, FPoint* p);
// The same, (0, 0) for a reference that is no point.
FPoint PointOfRef(const CGeoRef& r);

// A length typed in a dialog, for the current size, in centimetres: numbers count in
// the display unit and bracketed names keep their value (EvaluateTypedLength). At
// most `room` bytes of the text are read.
float EvalDialogLength(CToolController& c, const char* text, int room);

// The element number the point's tag names (the element it was snapped onto), 0
// when it is free.
int32_t SnappedElement(CToolController& c, const CGeoRef& point);
// A horizontal (variant 2) or vertical (3) line from P to the level of Q, ending on
// element `number` of the piece when the line meets it.
CGeoRef AxisLine(CToolController& c, int16_t variant, const CGeoRef& p, const CGeoRef& q, int32_t number,
                 int32_t pieceId);

// The components of `e` inserted into the pattern, component i into size sizes[i];
// the controller's size list is as it was afterwards.
CGeoRef AddComponentsForSizeList(CToolController& c, const CIntArray& sizes, const CGeoRef& e);
// The same into the command's target sizes: the list the history gives when
// replaying, else the sizes the command applies to now (a live command keeps no size
// list of its own, and would insert nothing).
CGeoRef AddComponentsForApplySizes(CToolController& c, const CGeoRef& e);

class CDrawSizeLoop {
 public:
  // With `renumber` the pattern's renumbering map is reset first, so that what is
  // made in the first piece gets fresh numbers and the others share them.
  CDrawSizeLoop(CToolController& c, bool renumber);
  ~CDrawSizeLoop();
  CDrawSizeLoop(const CDrawSizeLoop&) = delete;
  CDrawSizeLoop& operator=(const CDrawSizeLoop&) = delete;

  int Count() const { return m_pieces.GetSize(); }
  // Target piece i (1-based) made the current size; its piece id.
  int32_t Enter(int i);
  // The renumbering marks cleared before the next piece.
  void Leave();

 private:
  void Follow(int32_t pieceId);

  CToolController& m_controller;
  CIntArray m_pieces;
  int16_t m_remembered = 0;
};
