#include "commands/DrawToolAdapter.h"

#include <string>

#include "control/DesignController.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int16_t kNothingMade = 1;

}  // namespace

const char* CDrawToolAdapter::Missing(DrawOperation op) const {
  switch (op) {
    case DrawOperation::kDrawParallel: return "parallel";
    case DrawOperation::kFillArea: return "area fill";
    case DrawOperation::kFillPiece: return "piece fill";
    case DrawOperation::kInsertPicture: return "picture";
    case DrawOperation::kPlaceScaled: return "region transfer";
    case DrawOperation::kDrawArcChain: return "arc chain";
    case DrawOperation::kDrawSmartLine: return "smart line";
    case DrawOperation::kBuildDartLines: return "dart lines";
    default: return nullptr;
  }
}

CDrawToolAdapter::CDrawToolAdapter(CDrawTool& tool) : m_tool(tool) {}

int16_t CDrawToolAdapter::Run(DrawOperation op, CDesignController& c, const ToolCall& call) {
  CGeoRef* refs = call.refs;
  CGeoRef* result = call.result;
  switch (op) {
    case DrawOperation::kMakePolyline: return m_tool.DrawPolyline(call.single, result);
    case DrawOperation::kMakeLineFromPoints: return m_tool.DrawLine(c, call.mode, refs, result);
    case DrawOperation::kDrawCircle: return m_tool.DrawCircle(call.mode, c, refs, result);
    case DrawOperation::kDrawCurve: return m_tool.DrawCurve(refs, result);
    case DrawOperation::kDrawRectangle: return m_tool.DrawRectangle(refs, result);
    case DrawOperation::kDrawPerpendicular: return m_tool.DrawPerpendicular(c, refs, result);
    case DrawOperation::kDrawTangent: return m_tool.DrawTangent(c, refs, result);
    case DrawOperation::kDrawLengthLine: return m_tool.DrawLengthLine(c, call.mode, refs, result);
    case DrawOperation::kDrawAngleLine: return m_tool.DrawAngleLine(c, refs, result);
    case DrawOperation::kDrawDividingLine: return m_tool.DrawDividingLines(c, refs, result);
    case DrawOperation::kDrawAngleBisector: return m_tool.DrawBisector(c, refs, result);
    case DrawOperation::kDrawTrapezoid: return m_tool.DrawTrapezoid(c, refs, result);
    case DrawOperation::kDrawConnectingLines: return m_tool.DrawConnectingLines(c, refs, result);
    case DrawOperation::kDrawWaveLine: return m_tool.DrawWaveLine(c, refs, result);
    case DrawOperation::kDrawTriangle: return m_tool.DrawTriangle(c, refs, result);
    default: break;
  }
  // Not built yet: nothing drawn, and the note says why.
  const char* missing = Missing(op);
  c.Note(std::string("the draw tool's ") + (missing != nullptr ? missing : "operation") +
         " is not available: nothing done");
  return kNothingMade;
}

void CDrawToolAdapter::ClearFillReference() { m_tool.m_remembered = CGeoRef{}; }

CDrawToolPort& DrawToolPort() {
  static CDrawToolAdapter port(g_drawTool);
  return port;
}
