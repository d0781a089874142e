// The text tool and the mark tool behind the text group's port: each operation calls
// the tool's method for it.
#pragma once
#include "commands/CommandTools.h"

class CTextTool;
class CMarkTool;

class CTextToolAdapter : public CTextToolPort {
 public:
  CTextToolAdapter(CTextTool& text, CMarkTool& mark);
  int32_t Run(TextOperation op, CDesignController& controller, const ToolCall& call) override;

 private:
  CTextTool& m_text;
  CMarkTool& m_mark;
};

// The program's text port, over g_textTool and g_markTool.
CTextToolPort& TextToolPort();
