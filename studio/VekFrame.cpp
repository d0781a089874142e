/*
 * Links the child frame to the main frame's port and to the state shared by the studio's windows.
 * Each use of the port allows for there being none. When the size tabs change, the master piece's
 * number is passed on to the current step, the draw state and the formula, and the key-in bar is
 * refreshed last, once they agree.
 */
#include "studio/VekFrame.h"

#include "base/SysAttr.h"
#include "control/InputController.h"
#include "formula/Formula.h"
#include "formula/HistoryStep.h"
#include "formula/StepStack.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "studio/ShellPorts.h"
#include "studio/VekView.h"

IMPLEMENT_DYNCREATE(CVekFrame, CShellFrame)

CVekFrame::CVekFrame() = default;
CVekFrame::~CVekFrame() = default;

CVekView* CVekFrame::GetVekView() const { return dynamic_cast<CVekView*>(GetActiveView()); }

void CVekFrame::AfterResize() {
  if (CMainFramePort* frame = GetMainFramePort()) frame->LayoutKeyInBar();
}

bool CVekFrame::IsWheelZoomOff() const {
  CMainFramePort* frame = GetMainFramePort();
  return frame != nullptr && frame->IsWheelZoomOff();
}

void CVekFrame::AfterTabMarks(CPatternData& pattern) {
  // The current step, size and evaluator follow the master piece.
  const int32_t master = pattern.GetMasterPiece();
  if (CHistoryStep* step = g_stepStack.GetCurrentStep()) {
    step->m_masterPiece = static_cast<int16_t>(master);
    // 1 only when the piece table's current piece is the master itself.
    step->m_recordedOnMaster = pattern.GetPieceTable().GetCurrentPiece() == master ? 1 : 0;
  }
  g_drawState.SetCurrentSize(static_cast<int16_t>(master));
  CInputController& controller = CVekView::Controller();
  if (CFormula* formula = controller.GetFormula()) formula->BindSize(&controller, master);
  if (CMainFramePort* frame = GetMainFramePort()) frame->RefreshKeyInBar();
}
