/*
 * Narrows the base view for grading: its message map takes over the pattern zoom with one limited
 * to the working layers, the move-amount labels follow the main frame's switch, and the refresh
 * message turns the size tabs on before it updates the key-in bar.
 */
#include "studio/SamoView.h"

#include "shell/ViewTool.h"
#include "studio/ShellPorts.h"
#include "studio/StyleFile.h"
#include "studio/VekFrame.h"

IMPLEMENT_DYNCREATE(CSamoView, CRelkView)

BEGIN_MESSAGE_MAP(CSamoView, CRelkView)
  ON_COMMAND(kCommandZoomPattern, OnZoomChosen)
  ON_MESSAGE(kMessageRefresh, OnRefreshAfterGrading)
END_MESSAGE_MAP()

int16_t CSamoView::GradingLabels() const {
  // Without a main frame port the labels stay off.
  const CMainFramePort* frame = GetMainFramePort();
  return frame != nullptr && frame->ShowsMoveAmounts() == 1 ? int16_t{1} : int16_t{0};
}

void CSamoView::OnZoomChosen() {
  SetViewTool(nullptr);
  CStyleFile* style = GetStyle();
  // The tool acts as it is made; it never stays on the view.
  CZoomPatternTool tool(this, 1, style != nullptr ? &style->GetWorkingLayers() : nullptr);
}

LRESULT CSamoView::OnRefreshAfterGrading(WPARAM, LPARAM) {
  if (CVekFrame* frame = GetVekFrame()) frame->SelectAllTabs();
  if (CMainFramePort* main = GetMainFramePort()) main->RefreshKeyInBar();
  return 0;
}
