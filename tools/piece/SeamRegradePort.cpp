#include "tools/piece/SeamRegradePort.h"

#include "control/DesignController.h"
#include "tools/piece/PieceTool.h"

CSeamRegradePort g_seamRegradePort;

int16_t CSeamRegradePort::UpdateNotch(int16_t, CDesignController&, int32_t, CShape&) { return 0; }

int16_t CSeamRegradePort::UpdateAttached(int16_t mode, CDesignController& c, int32_t, CShape& shape) {
  g_pieceTool.RegradeSeam(mode, c, shape);
  return 0;
}

void CSeamRegradePort::ReevaluateSized(CDesignController&, int32_t, CShape&) {}

bool CSeamRegradePort::RebuildLayerPiece(CDesignController&, int32_t, int32_t) { return false; }
