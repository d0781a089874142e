/*
 * Translates the edit port's general call into the curve tool's own methods, picking from the
 * ToolCall just the fields each operation needs. The tool's result goes back to the caller as it
 * is. The three step functions at the end skip the port and call the same global tool directly.
 */
#include "commands/CurveToolAdapter.h"

#include <string>

#include "control/DesignController.h"
#include "tools/curve/CurveEditTool.h"

namespace {

// Nonzero, so ToolOutcome turns it into kFailed: 1 becomes 17 and the command ends, whereas 0
// would become 2 and let the script go on.
constexpr int32_t kNothingDone = 1;

}  // namespace

CCurveToolAdapter::CCurveToolAdapter(CCurveEditTool& tool) : m_tool(tool) {}

int32_t CCurveToolAdapter::Run(EditOperation op, CDesignController& c, const ToolCall& call) {
  switch (op) {
    // The tool's methods differ in parameter order: here the mode comes first and call.word is the
    // step, while the merge and the squaring take the mode last.
    case EditOperation::kModifyCurvePoints: return m_tool.ModifyCurvePoints(call.mode, c, call.word, call.refs);
    case EditOperation::kFitTemplate: return m_tool.MakeSimilar(call.mode, c, call.refs);
    case EditOperation::kMergeCurves: return m_tool.MergeCurves(c, call.refs, call.mode);
    case EditOperation::kSquareCurveToLine: return m_tool.SquareCurveToLine(c, call.refs, call.mode);
    case EditOperation::kCurveLibraryOperation: return m_tool.CurveLibrary(c, call.mode, call.refs);
    case EditOperation::kCurveOperation: return m_tool.CurveBoard(c, call.mode, call.refs);
    case EditOperation::kInsertCurvePoints: return m_tool.ReshapeCurveStart(c, call.refs);
    case EditOperation::kMakeSleeveRelation: return call.refs != nullptr ? m_tool.AddSleeveRelation(c, call.refs) : 1;
    case EditOperation::kDrawSleeveRelation: return m_tool.DrawSleeveRelations(c);
    case EditOperation::kClearSleeveRelation: return m_tool.RemoveSleeveRelations(c, call.single);
    case EditOperation::kFitCurveToShape: {
      // The points are dereferenced below and ends is read as eight floats, so both must be
      // present.
      if (call.ends == nullptr || call.points == nullptr) return kNothingDone;
      const float* e = call.ends;
      // The eight floats are four x, y pairs in order: e[0], e[1] make the first point and e[6],
      // e[7] the last.
      return CCurveEditTool::TransferCurveShape({e[0], e[1]}, {e[2], e[3]}, {e[4], e[5]}, {e[6], e[7]}, *call.points);
    }
    default: break;
  }
  c.Note("the curve-edit tool's operation is not available: nothing done");
  return kNothingDone;
}

CEditToolsPort& CurveToolPort() {
  // Built on the first call and then shared; it holds a reference to the global tool, not a tool
  // of its own.
  static CCurveToolAdapter port(g_curveEditTool);
  return port;
}

int16_t RunCurvePointStep(int16_t which, CDesignController& c, int16_t step, CGeoRef* refs) {
  return g_curveEditTool.ModifyCurvePoints(which, c, step, refs);
}
int16_t RunCurveMergeStep(CDesignController& c, CGeoRef* refs, int16_t selector) {
  return g_curveEditTool.MergeCurves(c, refs, selector);
}
int16_t RunCurveSquareStep(CDesignController& c, CGeoRef* refs, int16_t selector) {
  return g_curveEditTool.SquareCurveToLine(c, refs, selector);
}
