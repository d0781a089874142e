#include "commands/PatternStepsPort.h"

#include <algorithm>
#include <string>

#include "base/SysAttr.h"
#include "control/DesignController.h"
#include "formula/CommandScript.h"
#include "formula/StepStack.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/NotchSupport.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr int kSlots = 20;

// A live step on the base size works for every size; off it (a size change, a
// replay) the controller has narrowed the references to the current size already.
bool ForEverySize(CDesignController& c) { return SizePosition(c) == 0 && !g_recordManager.IsReplaying(); }

}  // namespace

CPatternStepsPort::CPatternStepsPort(CPatternTool& tool) : m_tool(tool) {}

int16_t CPatternStepsPort::Step11204(CDesignController& c, int16_t which, CGeoRef* refs) {
  if (which < 0 || which > 2 || (which != 0 && refs == nullptr)) return 1;
  // The batch's slash lines (slot which + 2) with their amount (slot which + 3).
  const size_t picks = static_cast<size_t>(which) + 2, amount = picks + 1;
  if (!ForEverySize(c)) return m_tool.AddSpreadPicks(c, which, which != 0 ? refs : nullptr);
  CDrawSizeLoop sizes(c, false);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    if (which == 0) {
      m_tool.AddSpreadPicks(c, 0, nullptr);
    } else {
      // Each size's own elements of the numbers picked; the amount text is evaluated
      // when the spread runs, for the size that is current then.
      CGeoRef own[kSlots];
      std::copy(refs, refs + kSlots, own);
      own[picks] = PieceTags(c, refs[picks], i, piece);
      own[amount] = PieceInput(refs[amount], i);
      m_tool.AddSpreadPicks(c, which, own);
    }
    sizes.Leave();
  }
  return 0;
}

int16_t CPatternStepsPort::Step11211(CDesignController& c, int16_t, int16_t sub, CGeoRef* refs) {
  if (sub < 1 || sub > 3 || (sub != 1 && refs == nullptr)) return 1;
  if (!ForEverySize(c)) return m_tool.AddDartMovePick(c, sub, refs);
  int16_t answer = 1;
  CDrawSizeLoop sizes(c, false);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    CGeoRef own[kSlots];
    if (refs != nullptr) {
      std::copy(refs, refs + kSlots, own);
      // Each size's own elements of the numbers picked; the ratio texts are
      // evaluated for the size that is current.
      own[1] = PieceTags(c, refs[1], i, piece);
      own[4] = PieceTags(c, refs[4], i, piece);
    }
    const int16_t got = m_tool.AddDartMovePick(c, sub, refs != nullptr ? own : nullptr);
    if (i == 1) answer = got;
    sizes.Leave();
  }
  return answer;
}

int16_t CPatternStepsPort::Step11214(CDesignController& c, int16_t sub, CGeoRef* refs) {
  if ((sub != 1 && sub != 2) || refs == nullptr) return 1;
  // The steps show what the command will build: the size in view alone.
  CGeoRef own[kSlots];
  std::copy(refs, refs + kSlots, own);
  if (ForEverySize(c)) own[0] = PieceTags(c, refs[0], 1, g_drawState.GetCurrentSize());
  CGeoRef curve;
  const int16_t answer = m_tool.SmoothDartSeam(c, sub, own, &curve);
  // The smooth seam becomes the step's own reference, which the history keeps.
  CCommandScript* script = c.GetCurrentScript();
  if (sub == 2 && answer == 0 && script != nullptr && script->m_currentStep >= 0 && script->m_currentStep < kSlots)
    refs[script->m_currentStep] = curve;
  return answer;
}

void CPatternStepsPort::RecordConstruction(CDesignController& c) {
  CCommandScript* script = c.GetCurrentScript();
  if (script == nullptr || script->m_currentStep < 0 || script->m_currentStep >= CCommandScript::kPickedRoom) return;
  g_stepStack.UpdateStepRecords(&c, script->m_pickedSecond[script->m_currentStep], script->m_currentStep);
}

CPatternToolPort& PatternStepsPort() {
  static CPatternStepsPort port(g_patternTool);
  return port;
}
