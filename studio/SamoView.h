// CSamoView: the view of the grading module. It draws the style with its sizes, the
// grade points and, in this module, the move-amount labels when the main frame shows
// them; its context menu is the user's "$$14507"; the zoom to the pattern takes only
// the elements of the shown layers; and after a grading command changed the sizes
// (kRefreshAfterGrading posted by the grading tool) every size tab is turned on. The
// rest (panning, zooming, the running command's feedback, mouse input to the
// controller) it shares with the pattern design view.
#pragma once
#include "studio/RelkView.h"

class CSamoView : public CRelkView {
  DECLARE_DYNCREATE(CSamoView)

 public:
  // WM_USER + 399, as the grading tool posts it.
  static constexpr UINT kMessageRefresh = 1423;

  CSamoView() = default;
  ~CSamoView() override = default;

  // 12112: the elements of the shown layers fitted into the view.
  void OnZoomChosen();
  // The frame's size tabs all on, the checked pieces shown, the view redrawn.
  LRESULT OnRefreshAfterGrading(WPARAM wp, LPARAM lp);

 protected:
  CString ContextMenuPath() const override { return ContextMenuFilePath("$$14507"); }
  int16_t GradingLabels() const override;

  DECLARE_MESSAGE_MAP()
};
