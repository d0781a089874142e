// The tool routines the regrading passes call: the notch update of the pattern tool,
// the attached-element refresh of the piece tool, the re-evaluation of size-dependent
// elements, the layer piece's link refresh and rebuild, and the history's link
// propagation. The program hands them to the design controller at start-up; without
// them the passes still walk the sizes but refresh nothing.
#pragma once
#include <cstdint>

#include "base/Containers.h"

class CToolController;
class CShape;

class CRegradePort {
 public:
  virtual ~CRegradePort() = default;
  // Mode 1 tests whether the notch can stay (nonzero: it must go); modes 2 and 3
  // recompute it into `notch`.
  virtual int16_t UpdateNotch(int16_t mode, CToolController& c, int32_t id, CShape& notch) = 0;
  // Mode 1 or 2; the shape holds the refreshed element.
  virtual int16_t UpdateAttached(int16_t mode, CToolController& c, int32_t id, CShape& shape) = 0;
  // A size-dependent element recomputed for the current size into `shape`.
  virtual void ReevaluateSized(CToolController& c, int32_t id, CShape& shape) = 0;
  // The layer piece that holds element `number` in the piece: its links refreshed and
  // the piece rebuilt. false when there is no such layer piece.
  virtual bool RebuildLayerPiece(CToolController& c, int32_t pieceId, int32_t number) = 0;
  // The construction history's link propagation over the changed numbers.
  virtual void PropagateHistoryLinks(CToolController& /*c*/, const CIntArray& /*changed*/) {}
};
