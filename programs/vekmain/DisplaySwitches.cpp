/*
 * Carries out the view, history and display commands, mostly by changing a flag or the view's
 * style and then asking for a repaint. The flags are process-wide integers, frame members or words
 * of g_sysAttr, read again by menus and drawing code. Undo takes a longer path: UndoJournalStep
 * only requests the step, and CStudioUndoDoor::AfterUndoStep later finds the view to repaint and
 * rebuilds its piece tabs if needed.
 */
#include "programs/vekmain/DisplaySwitches.h"

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/StatusText.h"
#include "base/SysAttr.h"
#include "studio/StudioController.h"
#include "control/StudioPatternModel.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Menu.h"
#include "programs/vekmain/CommandHub.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/VekApp.h"
#include "shell/ToolBarEx.h"
#include "studio/LayerStrip.h"
#include "studio/StyleFile.h"
#include "studio/VekFrame.h"
#include "studio/VekView.h"
#include "tools/curve/CurveEditTool.h"
#include "tools/dimension/DimensionTool.h"
#include "tools/piece/PieceTool.h"

int16_t g_userToolBarsShown = 0;
int16_t g_showSleeveRelation = 0;
int16_t g_showKind39Lines = 0;
int16_t g_gradePointLabels = 0;
int16_t g_gradeSpecialElements = 0;

namespace {

constexpr UINT kCommandKeyInBar = 16084;
constexpr UINT kCommandUserToolBars = 10003;

// 0 becomes 1; anything else (the options page sets 2) becomes 0.
int16_t Flipped(int16_t value) { return value == 0 ? 1 : 0; }

// Sets the mark in the menu attached to the frame at this moment; a frame without a menu is passed
// over.
void CheckItem(CMainFrame& frame, UINT id, bool checked) {
  if (HMENU menu = ::GetMenu(frame.m_hWnd)) ::CheckMenuItem(menu, id, checked ? MF_CHECKED : MF_UNCHECKED);
}

}  // namespace

void AppendViewMenu(HMENU menuBar) {
  HMENU view = ::CreatePopupMenu();
  ::AppendMenu(view, MF_STRING, 12111, "&Redraw");
  ::AppendMenu(view, MF_STRING, 12113, "&Previous View");
  ::AppendMenu(view, MF_SEPARATOR, 0, nullptr);
  // The mark is set from the current word as the menu is made, so a new menu agrees with a bar
  // that is already up.
  const bool shown = g_sysAttr.m_words[kWordKeyInBarShown] == 1;
  ::AppendMenu(view, MF_STRING | (shown ? MF_CHECKED : MF_UNCHECKED), kCommandKeyInBar, "&Key-in Bar");
  ::AppendMenu(menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
}

void ToggleKeyInBar(CMainFrame& frame, CVekView& view) {
  int16_t& shown = g_sysAttr.m_words[kWordKeyInBarShown];
  // Subtracting from 1 swaps 0 and 1, so this relies on the word holding one of those two values.
  shown = static_cast<int16_t>(1 - shown);
  frame.ShowKeyInBarAs(shown == 1);
  CheckItem(frame, kCommandKeyInBar, shown == 1);
  frame.RecalcLayout();
  // The fit comes after RecalcLayout because showing or hiding the bar changes the room left for
  // the view.
  view.ZoomToPattern();
}

void ToggleUserToolBars(CMainFrame& frame) {
  g_userToolBarsShown = static_cast<int16_t>(1 - g_userToolBarsShown);
  for (CFrameToolBar* bar : frame.GetToolBarList()) {
    const int16_t mode = bar->GetMode();
    // Bars without a window and bars of other modes are left alone. The TRUE delays the layout, so
    // the single RecalcLayout after the loop settles all of them at once.
    if (bar->m_hWnd != nullptr && (mode == kToolBarPattern || mode == kToolBarGrading))
      frame.ShowControlBar(bar, g_userToolBarsShown == 1, TRUE);
  }
  frame.RecalcLayout();
  CheckItem(frame, kCommandUserToolBars, g_userToolBarsShown == 1);
}

void FlipSleeveRelation() { g_showSleeveRelation = Flipped(g_showSleeveRelation); }

bool CMainFrame::ShowsSleeveRelations() const { return g_showSleeveRelation == 1; }

void CMainFrame::DrawSleeveRelations(CInputController& controller) {
  // A controller that is not a CDesignController draws nothing here.
  if (auto* design = dynamic_cast<CDesignController*>(&controller)) g_curveEditTool.DrawSleeveRelations(*design);
}

void CMainFrame::DrawCommandPreview(CInputController& controller, int32_t command, int16_t step) {
  // Past the outline's step the seam outline (mode 1) or the net outline (mode 2)
  // is shown; the match move shows its part while it waits for the sliding click.
  constexpr int32_t kSeamAllowance = 11801, kNetPattern = 11817, kMatchMove = 10417;
  constexpr int16_t kMatchMoveSlideStep = 6;
  // Examples: 11801 at step 2 draws with mode 1 and 11817 at step 3 with mode 2, while both draw
  // nothing at step 1. 10417 draws at step 6 and at no other.
  if ((command == kSeamAllowance || command == kNetPattern) && step > 1) {
    g_pieceTool.ApplySeamAllowance(command == kSeamAllowance ? 1 : 2, controller);
  } else if (command == kMatchMove && step == kMatchMoveSlideStep) {
    if (auto* tools = dynamic_cast<CToolController*>(&controller)) g_dimensionTool.DrawMatchMoveFeedback(*tools);
  }
}

void FlipMoveAmounts(CMainFrame& frame, CVekView& view) {
  frame.m_showMoveAmounts = static_cast<int16_t>(1 - frame.m_showMoveAmounts);
  RedrawView(view);
}

void FlipKind39Lines(CVekView& view) {
  // The flag and the filter bit must change together, since the filter holds its own copy. Unlike
  // Flipped, this turns any value other than 1 into 1.
  g_showKind39Lines = g_showKind39Lines == 1 ? 0 : 1;
  g_elementFilter.SetBits(kFilterKind39Lines, g_showKind39Lines);
  RedrawView(view);
}

void FlipGradePointLabels(CVekView& view) {
  g_gradePointLabels = Flipped(g_gradePointLabels);
  RedrawView(view);
}

void FlipGradeSpecialElements(CVekView& view) {
  g_gradeSpecialElements = Flipped(g_gradeSpecialElements);
  RedrawView(view);
}

void ShowEveryGradingLayer(CMainFrame& frame, CVekView& view) {
  CStyleFile* style = view.GetStyle();
  if (style == nullptr) return;
  CIntArray offered;
  // The offered layers are collected first and then replace the working list, so layers chosen
  // earlier do not survive unless they are offered.
  LayerStripLayers(*style, offered);
  style->GetWorkingLayers().Copy(offered);
  frame.m_keyInBar.InvalidateLayerStrip();
  RedrawView(view);
}

void RetractEveryGradingLayer(CMainFrame& frame, CVekView& view) {
  CStyleFile* style = view.GetStyle();
  if (style == nullptr) return;
  style->GetWorkingLayers().RemoveAll();
  frame.m_keyInBar.InvalidateLayerStrip();
  RedrawView(view);
}

void DeleteMoveAmounts(CVekView& view) {
  CStyleFile* style = view.GetStyle();
  if (style == nullptr) return;
  style->GetGradingLabels().RemoveAll();
  RedrawView(view);
}

void RedrawView(CVekView& view) {
  // Invalidate only marks the window for painting, so several calls in a row can end in one
  // repaint; a view without a window is skipped.
  if (view.m_hWnd != nullptr) view.Invalidate(TRUE);
}

void SwapPreviousView(CVekView& view) {
  // Whether or not a previous view was recorded: a second swap brings the first back.
  view.m_previousSaved = 1;
  view.SwapPreviousView();
}

void UndoJournalStep(CVekView& view, bool redo) {
  // No redraw is asked for here, because AfterUndoStep does it for steps from any source.
  if (CStyleFile* style = view.GetStyle()) TakeUndoStep(*style, redo);
}

void CStudioUndoDoor::AfterUndoStep(CPatternData& data, bool, int16_t result) {
  auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  CVekView* view = main != nullptr ? ActiveHubView(*main) : nullptr;
  // The active view may show another style than the one undone, so the controller's reply target
  // is tried next. If that does not show the style either, nothing is refreshed.
  if (view == nullptr || view->GetStyle() != &data) view = CVekView::ReplyTarget().GetView();
  if (view == nullptr || view->GetStyle() != &data) return;
  // 2: a record changed the piece entries.
  if (result == 2) {
    if (CVekFrame* frame = view->GetVekFrame()) RebuildPieceTabs(*frame, *view->GetStyle());
  }
  RedrawView(*view);
}

void RebuildPieceTabs(CVekFrame& frame, CStyleFile& style) {
  CSizeTabStrip& strip = frame.GetTabStrip();
  strip.RemoveAllTabs();
  CPieceTable& pieces = style.GetPieceTable();
  // Read before the loop, which calls SetPieceShown for each piece as it goes.
  const int current = pieces.GetCurrentShownIndex();
  // Positions in the shown list count from 1, while SetPieceShown takes the piece's id, so the two
  // must not be mixed.
  for (int i = 1; i <= pieces.GetShownPieceCount(); ++i) {
    CSizeTab item;
    const int id = pieces.GetShownPieceId(i);
    pieces.GetShownPieceName(i, item.text);
    int32_t colour = 0;
    pieces.GetShownPieceColor(i, &colour);
    item.colour = static_cast<COLORREF>(colour);
    // Each tab is made selected and its piece set as shown, so strip and table agree after the
    // rebuild. Only the current piece's tab is marked.
    pieces.SetPieceShown(id, 1);
    item.selected = 1;
    item.marked = i == current ? 1 : 0;
    strip.AddTab(item);
  }
  if (strip.GetSafeHwnd() != nullptr) strip.Invalidate();
}

void ClearPatternAfterQuestion(CVekView& view) {
  if (AfxMessageBox(ShellText(kTextClearPattern), MB_YESNO) != IDYES) return;
  // The controller's style: views attach theirs whenever they draw or pass input on.
  auto* style = dynamic_cast<CStyleFile*>(g_patternModel.GetPatternData());
  // The view's own style is the fallback when the controller has no pattern data or data of
  // another class.
  if (style == nullptr) style = view.GetStyle();
  if (style == nullptr) return;
  style->ClearAll();
  g_designController.m_symmetryRef = 0;
  RedrawView(view);
}

void FlipStepGrading(CMainFrame& frame) {
  // The new value is in the frame before the write starts, so the switch does not depend on the
  // file.
  frame.m_stepGrading = Flipped(frame.m_stepGrading);
  char path[kPathBufferSize];
  BuildFilePath("$$StepGrd", g_folders.Path(CDataFolders::kPar), ".par", path);
  // A failed write is not reported: the switch holds for this run all the same.
  ReadWriteParFile(2, path, nullptr, 0, nullptr, 0, 0, &frame.m_stepGrading, 1);
}
