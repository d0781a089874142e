// The edit tool behind the edit group's port: the group's edit operations call the
// tool's methods. Operations of the other editing tools the port carries (modify,
// curve edit) are not the edit tool's: they answer "nothing done" with a note.
#pragma once
#include "commands/CommandTools.h"

class CEditTool;

class CEditToolAdapter : public CEditToolsPort {
 public:
  explicit CEditToolAdapter(CEditTool& tool);
  int32_t Run(EditOperation op, CDesignController& controller, const ToolCall& call) override;

 private:
  CEditTool& m_tool;
};

// The program's edit port, over g_editTool.
CEditToolsPort& EditToolPort();
