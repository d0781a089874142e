// The size loop the draw tool's methods share: the target pieces of the command,
// each made the current size of the drawing state, the painter and the evaluator in
// turn, the remembered size restored at the end.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

class CDesignController;

// The point a reference expands to; false (p untouched) when it is no point.
bool ExpandPoint(const CGeoRef& r, FPoint* p);
// The same, (0, 0) for a reference that is no point.
FPoint PointOfRef(const CGeoRef& r);

// A length typed in a dialog, for the current size: a plain number is in the display
// unit, a text with "[", "*" or "/" (a size reference or an expression) a formula
// in centimetres. At most `room` bytes of the text are read.
float EvalDialogLength(CDesignController& c, const char* text, int room);

class CDrawSizeLoop {
 public:
  // With `renumber` the pattern's renumbering map is reset first, so that what is
  // made in the first piece gets fresh numbers and the others share them.
  CDrawSizeLoop(CDesignController& c, bool renumber);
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

  CDesignController& m_controller;
  CIntArray m_pieces;
  int16_t m_remembered = 0;
};
