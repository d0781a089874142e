// The windows the grading routines use in the studio: message boxes over the main
// window, the grading view the controller draws through (redrawn, or sent the refresh
// after grading as a posted message), and the main window's keyboard focus.
#pragma once
#include "tools/grading/GradingTool.h"

class CStudioGradingHost : public CGradingHost {
 public:
  bool AskYesNo(const char* text) override;
  void ShowMessage(const char* text) override;
  void RedrawView() override;
  void PostRefresh() override;
  void FocusMainWindow() override;
  void RedrawLayerList() override;
  void RunPointRuleTable(CPatternData& data, const float* places) override;
  const CPatternData* GetReferencePattern() override;
  void ShowReferenceWindow() override;
};
