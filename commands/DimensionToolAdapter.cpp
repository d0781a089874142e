/*
 * Forwards each dimension operation to the matching method of the dimension tool and returns that
 * method's result unchanged. The port function hands out one shared adapter over the global tool.
 */
#include "commands/DimensionToolAdapter.h"

#include "control/DesignController.h"
#include "tools/dimension/DimensionTool.h"

CDimensionToolAdapter::CDimensionToolAdapter(CDimensionTool& tool) : m_tool(tool) {}

int16_t CDimensionToolAdapter::Run(DimensionOperation op, CDesignController& c, const ToolCall& call) {
  switch (op) {
    case DimensionOperation::kMarkDimensions: return m_tool.MarkDimensions(c, call.refs);
    case DimensionOperation::kToggleMarks: return m_tool.ClearDimensionMarks(c, call.mode, call.refs);
    case DimensionOperation::kShowMeasure: return m_tool.ShowRuler(c, call.single);
    case DimensionOperation::kMarkDimensionsText: return m_tool.MarkPointDistance(c, call.refs);
    case DimensionOperation::kApplyMatchMove: return m_tool.ApplyMatchMove(c, call.refs);
  }
  // Reached just for a value outside the cases above; a new operation needs its own case, or it
  // ends here with 1.
  return 1;
}

CDimensionToolPort& DimensionToolPort() {
  static CDimensionToolAdapter port(g_dimensionTool);
  return port;
}
