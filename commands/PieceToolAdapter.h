// The piece tool behind the group-2 piece port: piece making from picked outlines,
// extraction of copies, the base-layer merge and the piece positions call the
// tool's methods; an operation it does not carry out answers "nothing done" with a
// note, so the group replies 17.
#pragma once
#include "commands/CommandTools.h"

class CPieceTool;

class CPieceToolAdapter : public CPieceOpsPort {
 public:
  explicit CPieceToolAdapter(CPieceTool& tool);
  int32_t Run(PieceOperation op, CDesignController& controller, const ToolCall& call) override;

 private:
  CPieceTool& m_tool;
};

// The program's piece port, over g_pieceTool.
CPieceOpsPort& PieceToolPort();
