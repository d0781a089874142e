/*
 * Answers the notch steps' requests by summing lengths through the geometry engine and filling the
 * notch record through the pattern tool.
 */
#include "commands/NotchStepsPort.h"

#include "tools/pattern/PatternTool.h"

CNotchStepsPort::CNotchStepsPort(CPatternTool& tool) : m_tool(tool) {}

float CNotchStepsPort::Length(const CGeoRef& r) {
  float total = 0;
  for (uint16_t i = 1; i <= CGeometryEngine::GetComponentCount(r); ++i)
    total += g_geometry.GetLength(g_geometry.GetComponents(r, i, i));
  return total;
}

void CNotchStepsPort::ApplyNotchRecord(CToolController& c, const CGeoRef& first, CParRecord& record) {
  // The tool gets a bare pointer without a size, so a record that is too short is left as it was.
  if (record.Bytes().size() >= CPatternTool::kNotchRecordSize)
    m_tool.LoadNotchModifyRecord(c, first, record.Bytes().data());
}

// The output arguments stay unwritten, so a caller may read them only after true.
bool CNotchStepsPort::LocateCorner(const CGeoRef&, int32_t*, int*) { return false; }
int32_t CNotchStepsPort::FurtherElement(CToolController&, const CGeoRef&) { return 0; }
void CNotchStepsPort::FinishSeamAllowance(CToolController&, const CornerTables&) {}

CConstructionPort& NotchStepsPort() {
  static CNotchStepsPort port(g_patternTool);
  return port;
}
