#include "tools/piece/SeamRegradePort.h"

#include "control/ToolController.h"
#include "tools/pattern/PatternTool.h"
#include "tools/piece/PieceTool.h"

CSeamRegradePort g_seamRegradePort;

// The regrading passes' modes are the refit's part selectors: 1 the point (1 back
// when the notch no longer fits on its element), 2 the outline mark, 3 the cut-line mark.
int16_t CSeamRegradePort::UpdateNotch(int16_t mode, CToolController& c, int32_t, CShape& notch) {
  return g_patternTool.RefitNotch(c, mode, notch);
}

int16_t CSeamRegradePort::UpdateAttached(int16_t mode, CToolController& c, int32_t, CShape& shape) {
  g_pieceTool.RegradeSeam(mode, c, shape);
  return 0;
}

void CSeamRegradePort::ReevaluateSized(CToolController&, int32_t, CShape&) {}

bool CSeamRegradePort::RebuildLayerPiece(CToolController&, int32_t, int32_t) { return false; }
