// The modify tool behind the group-2 modification port: the end move, window stretch,
// trim, trim between boundaries, split, mutual-cut, corner, length, scaling and
// size-variant operations call the tool's methods; any other operation answers
// "nothing done" with a note, so the group replies 17.
#pragma once
#include "commands/CommandTools.h"

class CModifyTool;

class CModifyToolAdapter : public CEditToolsPort {
 public:
  explicit CModifyToolAdapter(CModifyTool& tool);
  int32_t Run(EditOperation op, CDesignController& controller, const ToolCall& call) override;

 private:
  CModifyTool& m_tool;
};

// The program's modify port, over g_modifyTool.
CEditToolsPort& ModifyToolPort();
