/*
 * Starts the interactive tools of the main marker view: a command creates a tool object and pushes
 * it on that view's command stack, handing over ownership. The tool commands go through
 * StartMainViewTool, except piece measuring, which needs the result of the push to decide whether
 * to show its info bar. No tool starts when the view, a fitting stack or the workspace is absent.
 * The two commands that clear all marks of a kind use no tool: they change the current layer
 * directly and report the result to AfterCutPathChange.
 */
#include "programs/pexa/ToolCommands.h"

#include <memory>

#include "markertools/CmdPartsCopy.h"
#include "marker/MarkerLayer.h"
#include "markertools/CmdCamPath.h"
#include "markertools/CmdCutPartByLn.h"
#include "markertools/CmdDistance.h"
#include "markertools/CmdDrawLine.h"
#include "markertools/CmdHVMove.h"
#include "markertools/CmdLayCopy.h"
#include "markertools/CmdLengthMark.h"
#include "markertools/CmdMacroMove.h"
#include "markertools/CmdMoveRight.h"
#include "markertools/CmdOffset.h"
#include "markertools/CmdPartAnyRot.h"
#include "markertools/CmdPartCut.h"
#include "markertools/CmdPartDel.h"
#include "markertools/CmdPartFit.h"
#include "markerviews/MarkerPorts.h"
#include "markertools/CmdSelectPiece.h"
#include "markerviews/MarkCmdStack.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "programs/pexa/MainFrame.h"

namespace pexa {

// Repeats the steps of StartMainViewTool because that helper does not tell its caller whether the
// tool was accepted.
void MeasurePieceBody(CMainFrame& frame) {
  CPexaView* view = frame.GetMainView();
  // A missing view and a stack of another type both end up as null here, so one test below covers
  // the two cases.
  auto* stack = view ? dynamic_cast<CMarkCmdStack*>(view->GetToolStack()) : nullptr;
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (stack == nullptr || ws == nullptr) return;
  CDevicePainter* ctx = ws->GetMainPainter();
  const bool pushed = stack->Push(ctx, std::make_unique<markertools::CCmdPartInfo>());
  // The painter is borrowed for the push only and goes back whether or not the tool was accepted.
  if (ctx) ws->ReleasePainter(ctx);
  // A refused tool leaves the info bar as it was, shown or hidden.
  if (!pushed) return;
  // Shown afresh, so that it comes up over the frame: the dialog is already marked
  // shown from its creation, under the frame.
  frame.m_pieceInfoBar.ShowWindow(SW_HIDE);
  // The zero position and size are ignored because of the NOMOVE and NOSIZE flags. SWP_NOZORDER is
  // left out on purpose: the null first argument then means HWND_TOP and raises the bar, while
  // SWP_NOACTIVATE keeps it from taking the activation.
  frame.m_pieceInfoBar.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // No piece has been picked at this point, so the bar starts without one.
  frame.m_pieceInfoBar.ShowPiece(nullptr);
}

namespace {

// Pushes the tool on the main view's stack, which refuses it while another tool holds
// what it needs.
void StartMainViewTool(CMainFrame& frame, std::unique_ptr<CCmdList> tool) {
  CPexaView* view = frame.GetMainView();
  auto* stack = view ? dynamic_cast<CMarkCmdStack*>(view->GetToolStack()) : nullptr;
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  // Returning here destroys the tool with its unique_ptr, so nothing leaks.
  if (stack == nullptr || ws == nullptr) return;
  CDevicePainter* ctx = ws->GetMainPainter();
  // The result is dropped, so a refusal ends the command without a message. The pointer has been
  // moved from and must not be used afterwards.
  stack->Push(ctx, std::move(tool));
  if (ctx) ws->ReleasePainter(ctx);
}

}  // namespace

void CutPieceByLineBody(CMainFrame& frame) {
  StartMainViewTool(frame, std::make_unique<markertools::CCmdCutPartByLn>());
}

void DistanceGridBody(CMainFrame& frame) { StartMainViewTool(frame, std::make_unique<markertools::CCmdCheckDis>()); }

void DistanceLineBody(CMainFrame& frame) { StartMainViewTool(frame, std::make_unique<markertools::CCmdDispDis>()); }

void NudgeBody(CMainFrame& frame) {
  // Focus goes to the active view, whereas the tool goes on the main view's stack; the two need
  // not be the same view. The handle is tested because SetFocus needs an existing window.
  if (CMarkerWorkspace* ws = GetMarkerWorkspace(); ws && ws->GetActiveView())
    if (CWnd* view = ws->GetActiveView()->GetPortWindow(); view && view->m_hWnd) view->SetFocus();
  StartMainViewTool(frame, std::make_unique<markertools::CCmdMacroMove>());
}

void SlideByKeysBody(CMainFrame& frame) { StartMainViewTool(frame, std::make_unique<markertools::CCmdHVMove>()); }

void DeletePiecesBody(CMainFrame& frame) { StartMainViewTool(frame, std::make_unique<markertools::CCmdPartDel>()); }

void CutPieceBody(CMainFrame& frame) { StartMainViewTool(frame, std::make_unique<markertools::CCmdPartCut>()); }

void GroupCopyBody(CMainFrame& frame) { StartMainViewTool(frame, std::make_unique<markertools::CCmdPartsCopy>()); }
void SeparateRightBody(CMainFrame& frame) {
  // The prompt is set before the push and does not depend on whether the stack accepts the tool.
  if (CMarkerWorkspace* ws = GetMarkerWorkspace())
    ws->SetStatusText(MarkerText(markertools::CCmdMoveRight::kStatusText).GetString(), 0, 0);
  StartMainViewTool(frame, std::make_unique<markertools::CCmdMoveRight>());
}

void PieceGapBody(CMainFrame& frame) { StartMainViewTool(frame, std::make_unique<markertools::CCmdOffset>()); }

void FreeRotationBody(CMainFrame& frame) {
  StartMainViewTool(frame, std::make_unique<markertools::CCmdPartAnyRot>());
}

void PairMergeBody(CMainFrame& frame) { StartMainViewTool(frame, std::make_unique<markertools::CCmdPartFit>()); }

void DrawLineBody(CMainFrame& frame) { StartMainViewTool(frame, std::make_unique<markertools::CCmdDrawLine>()); }

void DeleteDrawnLinesBody(CMainFrame& frame) {
  StartMainViewTool(frame, std::make_unique<markertools::CCmdDrawLineDel>());
}

void DeleteLengthMarkBody(CMainFrame& frame) {
  StartMainViewTool(frame, std::make_unique<markertools::CCmdLabelLineDel>());
}

void EditLengthMarkBody(CMainFrame& frame) {
  StartMainViewTool(frame, std::make_unique<markertools::CCmdLabelLineMod>());
}

void CopyWithinLayerBody(CMainFrame& frame) {
  StartMainViewTool(frame, std::make_unique<markertools::CCmdSelfCopy>());
}

void CopyToLayersBody(CMainFrame& frame) { StartMainViewTool(frame, std::make_unique<markertools::CCmdLayCopy>()); }

namespace {

// The active view takes the keyboard first.
void FocusActiveView() {
  if (CMarkerWorkspace* ws = GetMarkerWorkspace(); ws && ws->GetActiveView())
    if (CWnd* view = ws->GetActiveView()->GetPortWindow(); view && view->m_hWnd) view->SetFocus();
}

// After a layer-wide change of the cutting-path marks, which has no undo: the views
// show it and the marker counts as changed.
void AfterCutPathChange(int changed) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  // A count of 0 returns early, so clearing a layer that had no marks does not make the marker
  // count as changed. With 3 marks cleared, the change is noted once and the views are redrawn
  // once.
  if (ws == nullptr || changed == 0) return;
  ws->NoteChange();
  ws->RedrawAllViews();
}

}  // namespace

void ReverseCutBody(CMainFrame& frame) {
  // Focus is moved before the push, and stays moved even if the tool is refused.
  FocusActiveView();
  StartMainViewTool(frame, std::make_unique<markertools::CCmdCamRevElm>());
}

void DeleteReverseCutBody(CMainFrame& frame) {
  StartMainViewTool(frame, std::make_unique<markertools::CCmdCamDelRevElm>());
}

void DeleteAllReverseCutsBody(CMainFrame&) {
  // The marks are cleared while the argument is evaluated, so the layer has already changed when
  // AfterCutPathChange looks for a workspace. Without a current layer nothing happens.
  if (CMarkerLayer* layer = GetCurrentMarkerLayer()) AfterCutPathChange(markertools::ClearReverseCuts(*layer));
}

void CutStartBody(CMainFrame& frame) {
  FocusActiveView();
  StartMainViewTool(frame, std::make_unique<markertools::CCmdCamStartPoint>());
}

void DeleteCutStartBody(CMainFrame& frame) {
  StartMainViewTool(frame, std::make_unique<markertools::CCmdCamDelStartPoint>());
}

void DeleteAllCutStartsBody(CMainFrame&) {
  // Follows the same path as the reverse cuts: no tool, no undo step, and a redraw only if
  // something was cleared.
  if (CMarkerLayer* layer = GetCurrentMarkerLayer()) AfterCutPathChange(markertools::ClearCutStarts(*layer));
}

}  // namespace pexa
