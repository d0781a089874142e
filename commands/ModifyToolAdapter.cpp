/*
 * Forwards the edit operations it serves to the modify tool and hands the tool's code back
 * unchanged. Run passes each method only the parts of the call it takes, so the caller must fill
 * the call to suit the operation. An operation without a case reaches no tool method: it leaves a
 * note on the controller and returns a non-zero code.
 */
#include "commands/ModifyToolAdapter.h"

#include <string>

#include "control/DesignController.h"
#include "tools/modify/ModifyTool.h"

namespace {

constexpr int32_t kNothingDone = 1;

const char* NameOf(EditOperation op) {
  switch (op) {
    case EditOperation::kMoveElementEnd: return "element end move";
    case EditOperation::kStretchWindow: return "window stretch";
    case EditOperation::kTrimBetweenBoundaries: return "trim between boundaries";
    case EditOperation::kModifyLength: return "length change";
    case EditOperation::kTransformElements: return "scaling";
    case EditOperation::kReworkRelatedElements: return "size variant merge";
    default: return "operation";
  }
}

}  // namespace

CModifyToolAdapter::CModifyToolAdapter(CModifyTool& tool) : m_tool(tool) {}

int32_t CModifyToolAdapter::Run(EditOperation op, CDesignController& c, const ToolCall& call) {
  switch (op) {
    case EditOperation::kMoveElementEnd: return m_tool.MoveElementEnd(c, call.refs);
    case EditOperation::kStretchWindow: return m_tool.StretchWindow(c, call.refs);
    case EditOperation::kTrimElements: return m_tool.TrimElements(c, call.refs);
    case EditOperation::kTrimBetweenBoundaries: return m_tool.TrimBetweenBoundaries(c, call.refs);
    case EditOperation::kSplitElements: return m_tool.SplitElements(c, call.mode, call.refs);
    case EditOperation::kCutElementsMutually: return m_tool.CutElementsMutually(c, call.refs);
    case EditOperation::kMakeCorners: return m_tool.MakeCorners(c, call.mode, call.refs);
    // Scaling is the one case that reads the call's record, and the length change the one that
    // reads its two words.
    case EditOperation::kTransformElements: return m_tool.ScaleElements(c, call.mode, call.refs, call.record);
    case EditOperation::kReworkRelatedElements: return m_tool.MergeSizeVariants(c, call.refs);
    case EditOperation::kModifyLength: return m_tool.ChangeLength(c, call.mode, call.word, call.word2, call.refs);
    default: break;
  }
  c.Note(std::string("the modify tool's ") + NameOf(op) + " is not available: nothing done");
  return kNothingDone;
}

CEditToolsPort& ModifyToolPort() {
  // Built on the first call and shared by every later one; it holds a reference to the global
  // tool, not a copy.
  static CModifyToolAdapter port(g_modifyTool);
  return port;
}
