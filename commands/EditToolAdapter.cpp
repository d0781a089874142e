#include "commands/EditToolAdapter.h"

#include "control/DesignController.h"
#include "tools/edit/EditTool.h"

namespace {

constexpr int32_t kNothingDone = 1;

}  // namespace

CEditToolAdapter::CEditToolAdapter(CEditTool& tool) : m_tool(tool) {}

int32_t CEditToolAdapter::Run(EditOperation op, CDesignController& c, const ToolCall& call) {
  switch (op) {
    case EditOperation::kMoveElements: return m_tool.MoveElements(call.mode, c, call.refs);
    case EditOperation::kExecuteEditStep: return m_tool.RotateElements(call.mode, c, call.word, call.refs);
    case EditOperation::kFlipElements: return m_tool.FlipElements(call.mode, c, call.refs);
    case EditOperation::kCorrectElements: return m_tool.StraightenElements(call.mode, c, call.refs);
    case EditOperation::kDeleteElements: return m_tool.DeleteElements(c, call.single);
    case EditOperation::kAlignElements: return m_tool.AlignSizesAtPoint(c, call.refs);
    default: break;
  }
  c.Note("this editing operation is not the edit tool's and is not available: nothing done");
  return kNothingDone;
}

int16_t RunEditStep(int16_t mode, CDesignController& c, int16_t stage, CGeoRef* refs) {
  return g_editTool.RotateElements(mode, c, stage, refs);
}

CEditToolsPort& EditToolPort() {
  static CEditToolAdapter port(g_editTool);
  return port;
}
