// The piece tool behind the seam group port (group 6, first 2): the seam
// sub-commands of the piece tool, the entry being the command's second parameter.
#pragma once
#include "commands/CommandTools.h"

class CPieceTool;

class CPieceSeamAdapter : public CPieceToolPort {
 public:
  explicit CPieceSeamAdapter(CPieceTool& tool);
  int16_t Execute(CDesignController& controller, int16_t operation, CGeoRef* refs) override;

 private:
  CPieceTool& m_tool;
};

// The program's seam port, over g_pieceTool.
CPieceToolPort& PieceSeamPort();
// The piece attribute change (group 2, first 5, second 8) for the current size:
// the group's block of references (0 the pieces, 1 the grain line's picks).
int32_t ModifyPieceAttributes(CDesignController& controller, const ToolCall& call);
