// The dimension tool behind the group-6 dimension port and the edit group's match
// move entry: each operation calls the tool's method.
#pragma once
#include "commands/CommandTools.h"

class CDimensionTool;

class CDimensionToolAdapter : public CDimensionToolPort {
 public:
  explicit CDimensionToolAdapter(CDimensionTool& tool);
  int16_t Run(DimensionOperation op, CDesignController& controller, const ToolCall& call) override;

 private:
  CDimensionTool& m_tool;
};

// The program's dimension port, over g_dimensionTool.
CDimensionToolPort& DimensionToolPort();
