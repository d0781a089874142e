// g_seamRegradePort: the regrading passes' port over the piece tool. An element with
// a seam edge link is an attached element of the passes: refreshing it with mode 1
// rebuilds its seam line, with mode 2 its corners (CPieceTool::RegradeSeam). A notch
// is refitted to its graded element by the pattern tool (CPatternTool::RefitNotch).
// The layer piece of a refreshed edge gets its second outline (the cutting line)
// chained again from its seam lines and corner pieces. The size-dependent refresh
// belongs to a tool not built yet: here it leaves its element as it is.
#pragma once
#include "control/RegradePort.h"

class CSeamRegradePort : public CRegradePort {
 public:
  // The notch refitted by part: mode 1 its point (1: it no longer fits, nothing
  // changed), 2 its outline mark, 3 its cut-line mark.
  int16_t UpdateNotch(int16_t mode, CToolController& c, int32_t id, CShape& notch) override;
  int16_t UpdateAttached(int16_t mode, CToolController& c, int32_t id, CShape& shape) override;
  void ReevaluateSized(CToolController& c, int32_t id, CShape& shape) override;
  bool RebuildLayerPiece(CToolController& c, int32_t pieceId, int32_t number) override;
};

extern CSeamRegradePort g_seamRegradePort;
