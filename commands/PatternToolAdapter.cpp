/*
 * Connects the command side to the pattern tool through two ports that share the one global tool.
 * The first turns an operation into a call of the matching tool method and returns its code, or 0
 * for the two constructions that yield a reference instead. The second measures references and
 * presets the notch record for the notch steps.
 */
#include "commands/PatternToolAdapter.h"

#include <string>

#include "control/DesignController.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr int32_t kNothingDone = 1;

}  // namespace

CPatternToolAdapter::CPatternToolAdapter(CPatternTool& tool) : m_tool(tool) {}

int32_t CPatternToolAdapter::Run(PatternOperation op, CDesignController& c, const ToolCall& call) {
  switch (op) {
    case PatternOperation::kPlaceNotches: return m_tool.MatchNotches(c, call.mode, call.refs);
    case PatternOperation::kNotchOperation: return m_tool.MakeNotchByKind(c, call.mode, call.refs);
    case PatternOperation::kEditNotches: return m_tool.ModifyNotches(c, call.mode, call.refs);
    case PatternOperation::kDeleteNotches: return m_tool.DeleteNotches(c, call.refs);
    case PatternOperation::kMakePleat: return m_tool.MakePleat(c, call.mode, call.refs);
    case PatternOperation::kMoveDart: return m_tool.MoveDart(c, call.mode, call.refs);
    case PatternOperation::kSmoothDart: return m_tool.SmoothDarts(c, call.refs);
    case PatternOperation::kMakeDart: return m_tool.MakeDart(c, call.record, call.refs);
    // Same method and record as the plain dart; only the last argument sets the variant apart.
    case PatternOperation::kMakeDartVariant: return m_tool.MakeDart(c, call.record, call.refs, true);
    case PatternOperation::kDartEachSize: return m_tool.AddDartFoldLine(c, call.refs);
    case PatternOperation::kReshapeDart: return m_tool.MakePivotDart(c, call.refs);
    case PatternOperation::kSplitPiece: return m_tool.SplitGroup(c, call.refs);
    case PatternOperation::kSplitByValues: return m_tool.SplitOpen(c, call.refs);
    case PatternOperation::kSpreadPiece: return m_tool.Spread(c, call.mode, call.refs);
    case PatternOperation::kMakeCollar:
    case PatternOperation::kConvertSleeve: {
      // These two return the made reference rather than a code, so the answer is 0 whatever was
      // made; a caller that needs the pieces must set call.result.
      const CGeoRef made = op == PatternOperation::kMakeCollar ? m_tool.MakeCollar(c, call.mode, call.refs)
                                                               : m_tool.ConvertSleeve(c, call.mode, call.refs);
      if (call.result != nullptr) *call.result = made;
      return 0;
    }
    default: break;
  }
  // The note gives the operation by its enumerator's value, so value 40 would read "construction
  // 40".
  c.Note("the pattern tool's construction " + std::to_string(static_cast<int>(op)) +
         " is not available: nothing done");
  return kNothingDone;
}

CNotchStepsPort::CNotchStepsPort(CPatternTool& tool) : m_tool(tool) {}

float CNotchStepsPort::Length(const CGeoRef& r) {
  float total = 0;
  // Components are numbered from 1 and the range i to i picks a single one: lengths 10, 20 and 5
  // give 35, and no components give 0.
  for (uint16_t i = 1; i <= CGeometryEngine::GetComponentCount(r); ++i)
    total += g_geometry.GetLength(g_geometry.GetComponents(r, i, i));
  return total;
}

void CNotchStepsPort::ApplyNotchRecord(CToolController& c, const CGeoRef& first, CParRecord& record) {
  // Checked first because the tool receives only the raw bytes, not their count.
  if (record.Bytes().size() >= CPatternTool::kNotchRecordSize)
    m_tool.LoadNotchModifyRecord(c, first, record.Bytes().data());
}

bool CNotchStepsPort::LocateCorner(const CGeoRef&, int32_t*, int*) { return false; }
int32_t CNotchStepsPort::FurtherElement(CToolController&, const CGeoRef&) { return 0; }
void CNotchStepsPort::FinishSeamAllowance(CToolController&, const CornerTables&) {}

CPatternToolOps& PatternToolPort() {
  static CPatternToolAdapter port(g_patternTool);
  return port;
}

CConstructionPort& NotchStepsPort() {
  static CNotchStepsPort port(g_patternTool);
  return port;
}
