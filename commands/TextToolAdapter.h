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
// inputs the text group then hands to the mark tool. The special texts are the
// move-amount labels of the controller's pattern and the grade points its grading-rule
// table's; the dragged feedback is answered as a branch step without a port answers
// it: nothing moved.
class CSymbolBranchPort : public CRecordBranchPort {
 public:
  int SymbolFlag(const char* name, bool user) override;
  std::vector<SpecialTextEntry> SpecialTexts(CDesignController& c) override;
  int32_t FindGradePoint(CDesignController& c, int32_t point) override;
  FPoint EraseFeedback(CDesignController&) override { return {}; }
  void DrawFeedback(CDesignController&, bool, FPoint, FPoint) override {}
};

// The program's record-branch port, for its record branch steps.
CRecordBranchPort& SymbolBranchPort();
