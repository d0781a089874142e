#include "tools/piece/SeamRegradePort.h"

#include "base/ElementId.h"
#include "control/ToolController.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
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

// The seam lines and corner pieces just built are the piece's cutting line: its
// second outline is chained from them again, so that it never names the corner
// pieces a rebuild has deleted.
bool CSeamRegradePort::RebuildLayerPiece(CToolController& c, int32_t pieceId, int32_t number) {
  CPatternData* data = c.GetPatternData();
  if (data == nullptr) return false;
  const int32_t layer = data->GetElementLayer(pieceId, PackElementId(number, pieceId, 0));
  CLayerPiece* piece = layer > 0 ? data->FindLayerPiece(pieceId, layer) : nullptr;
  if (piece == nullptr) return false;
  piece->RebuildSecondOutline(*data);
  return true;
}
