#include "commands/PieceSeamAdapter.h"

#include "control/DesignController.h"
#include "tools/piece/PieceTool.h"

CPieceSeamAdapter::CPieceSeamAdapter(CPieceTool& tool) : m_tool(tool) {}

int16_t CPieceSeamAdapter::Execute(CDesignController& c, int16_t operation, CGeoRef* refs) {
  if (operation < 1 || operation > 6) return 1;
  return m_tool.SeamCommand(c, operation, refs);
}

CPieceToolPort& PieceSeamPort() {
  static CPieceSeamAdapter port(g_pieceTool);
  return port;
}

int32_t ModifyPieceAttributes(CDesignController& c, const ToolCall& call) {
  if (call.refs == nullptr) return 1;
  return g_pieceTool.ModifyPieceAttributes(c, call.refs[0], call.refs[1], call.refs[2]);
}
