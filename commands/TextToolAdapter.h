// The text tool and the mark tool behind the text group's port: each operation calls
// the tool's method for it.
#pragma once
#include "commands/CommandTools.h"
#include "control/ParamBranches.h"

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

// What the input symbol command's branch step asks of the symbol library: the flag
// byte that says whether the named symbol turns, so that the script collects the
// inputs the text group then hands to the mark tool. The record branches' other
// questions (special texts, grade points, the dragged feedback) are answered as a
// branch step without a port answers them: none, none, nothing moved.
class CSymbolBranchPort : public CRecordBranchPort {
 public:
  int SymbolFlag(const char* name, bool user) override;
  std::vector<SpecialTextEntry> SpecialTexts() override { return {}; }
  int32_t FindGradePoint(int32_t) override { return -1; }
  FPoint EraseFeedback(CDesignController&) override { return {}; }
  void DrawFeedback(CDesignController&, bool, FPoint, FPoint) override {}
};

// The program's record-branch port, for its record branch steps.
CRecordBranchPort& SymbolBranchPort();
