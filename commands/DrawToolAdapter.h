// The draw tool behind the draw group's port: each operation of the group's table
// calls the tool's method for it. Operations the tool does not have yet answer
// "nothing done" with a note, as a tool that is not there does.
#pragma once
#include "commands/CommandTools.h"

class CDrawTool;

class CDrawToolAdapter : public CDrawToolPort {
 public:
  explicit CDrawToolAdapter(CDrawTool& tool);
  int16_t Run(DrawOperation op, CDesignController& controller, const ToolCall& call) override;
  void ClearFillReference() override;
  const char* Missing(DrawOperation op) const override;

 private:
  CDrawTool& m_tool;
};

// The program's draw port, over g_drawTool.
CDrawToolPort& DrawToolPort();
