// The windows the grading routines use in the studio: message boxes over the main
// window, the grading view the controller draws through (redrawn, or sent the refresh
// after grading as a posted message), the main window's keyboard focus, and the part
// information sheet the part information commands fill (kept while the program runs).
#pragma once
#include "dialogs/partinfo/PartInfo.h"
#include "tools/grading/GradingTool.h"

class CStudioGradingHost : public CGradingHost {
 public:
  bool AskYesNo(const char* text) override;
  void ShowMessage(const char* text) override;
  void RedrawView() override;
  void PostRefresh() override;
  void FocusMainWindow() override;
  void RedrawLayerList() override;
  int KeepPartInformation(const SplitRecord& record, bool askMerge) override;
  CPartInfoSheet& PartInfoSheet() { return m_partInfoSheet; }
  void RunPointRuleTable(CPatternData& data, const float* places) override;
  void RunSizeTableWithColumns(CPatternData& data, const std::vector<std::vector<float>>& columns) override;
  const CPatternData* GetReferencePattern() override;
  void ShowReferenceWindow() override;

 private:
  CPartInfoSheet m_partInfoSheet;
};
