// The edit tool behind the edit group's port: the group's edit operations call the
// tool's methods. Operations of the other editing tools the port carries (modify,
// curve edit) are not the edit tool's: they answer "nothing done" with a note.
#pragma once
#include <cstdint>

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

// The edit tool's stage of a rotate command's execute step (the previews and the
// alignment measured while the steps are collected); the answer picks the next step.
int16_t RunEditStep(int16_t mode, CDesignController& c, int16_t stage, CGeoRef* refs);
