// The tools the view's stack and the tool base build through the registered maker.
#include "markertools/CmdMarkPart.h"
#include "markertools/CmdSelectPiece.h"
#include "markertools/CmdZoom.h"

namespace markertools {

std::unique_ptr<CCmdList> CMarkToolMaker::MakeZoomTool() { return std::make_unique<CCmdZoom>(); }
std::unique_ptr<CCmdAppList> CMarkToolMaker::MakeSelectTool() { return std::make_unique<CCmdPartSelect>(); }

}  // namespace markertools
