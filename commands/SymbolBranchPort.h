#pragma once
#include "control/ParamBranches.h"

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
