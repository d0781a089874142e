// The input controller's message protocol, the beginning, stepping and ending of a
// command script, and the size lists and size-change bracket of the history.
#include "control/InputController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/StatusText.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "control/ControllerMessages.h"
#include "draw/DevicePainter.h"
#include "formula/ElementGeometry.h"
#include "formula/Formula.h"
#include "formula/HistoryStep.h"
#include "formula/ParametricPattern.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"

namespace {

constexpr int16_t kWordOffBaseAllowed = 6;  // nonzero: base-size commands run on other sizes
constexpr int16_t kWordApplyChecked = 61;   // nonzero: commands also apply to checked sizes
constexpr int16_t kTextBaseSizeOnly = 970;
constexpr int16_t kTextLostReferences = 23256;  // "steps %s lost the element of their input"

// Used on step values, whose magnitude is the number of inputs a step waits for: 2 and -2 both
// wait for two.
int16_t Abs16(int16_t v) { return static_cast<int16_t>(v < 0 ? -v : v); }

void PlainTextDrawing(CElementPainter* painter) {
  // The cast gives null for a null painter as well as for one of another kind, so both are passed
  // over.
  if (auto* device = dynamic_cast<CDevicePainter*>(painter)) device->SetWindowsFontText(0);
}

}  // namespace

CInputController::CInputController() = default;
CInputController::~CInputController() {
  // A run still open when the controller goes leaves its pattern alone: the pattern
  // may be gone before it.
  for (auto& step : m_commandSteps) step->Keep();
}

const CCommandTable& CInputController::GetCommandTable() const {
  return m_table != nullptr ? *m_table : g_commandTable;
}

void CInputController::AttachPatternData(CPatternData* data) {
  // The model and the painter each hold the pattern, so both are set together; either may be
  // absent.
  if (GetModel() != nullptr) GetModel()->SetPatternData(data);
  if (auto* device = dynamic_cast<CDevicePainter*>(GetPainter())) device->SetPattern(data, nullptr);
}

void CInputController::Post(int32_t message, intptr_t parameter) {
  // The script's loop depends on these replies: without a reply port the kInputAdvance that should
  // follow an input goes nowhere and the script stays at its step.
  if (m_reply != nullptr) m_reply->PostReply(message, parameter);
}

void CInputController::Note(const std::string& text) {
  // Once kNoteRoom notes are held the oldest makes way, so the list stays bounded over a long
  // session.
  if (m_notes.size() >= kNoteRoom) m_notes.erase(m_notes.begin());
  m_notes.push_back(text);
}

const ScriptStep* CInputController::CurrentStep() const {
  const CCommandScript* script = GetCurrentScript();
  return script != nullptr ? script->GetCurrentStep() : nullptr;
}

// ---- the message dispatcher

int16_t CInputController::OnViewMessage(int32_t message, intptr_t wParam, intptr_t lParam) {
  // A command runs as a loop through this switch. An input case does its work and posts
  // kInputAdvance with its own message number; the kInputAdvance case lets AdvanceScript choose
  // the next step and posts the message that step needs. The script is fetched before the work is
  // done, and a case that may end the command does not touch this pointer afterwards.
  CCommandScript* script = GetCurrentScript();
  switch (message) {
    case kInputBegin: {
      const int16_t result = BeginCommand(static_cast<int32_t>(wParam), lParam);
      // BeginCommand gives 1 when it refuses a command, and then there is no new step to advance
      // to.
      if (result != 1) Post(kInputAdvance, kInputBegin);
      return result;
    }
    case kInputLButton: {
      // The index can stand past the last step while the command is completing; a click in that
      // state is ignored.
      if (script == nullptr || script->m_currentStep >= script->GetStepCount()) return 0;
      const ScriptStep* step = script->GetCurrentStep();
      if (step != nullptr && step->code == kKindZ) return ClickOnZStep(*script, static_cast<int32_t>(wParam), lParam);
      const int16_t result = OnLeftButton(static_cast<int32_t>(wParam), lParam);
      if (result == 2) Post(kInputAdvance, kInputLButton);
      return result;
    }
    case kInputRButton: {
      const int16_t result = OnRightButton(static_cast<int32_t>(wParam), lParam);
      if (result == 2) Post(kInputAdvance, kInputRButton);
      return result;
    }
    case kInputMove:
      return OnMouseMove(static_cast<int32_t>(wParam), lParam);
    case kInputAdvance: {
      int32_t next = 0;
      const int16_t code = AdvanceScript(static_cast<int32_t>(lParam), 0, &next);
      // Code 0 means that the script waits where it is; each nonzero code comes with a message in
      // next.
      if (code != 0) Post(next, 0);
      return code;
    }
    case kInputRedraw:
      if (m_reply != nullptr) m_reply->Redraw();
      return 0;
    case kInputKeyIn:
      // The parameter is the address of the typed text, so that text has to live until the message
      // has been handled.
      return OnKeyInText(static_cast<int32_t>(wParam), reinterpret_cast<const char*>(lParam));
    case kInputDialog:
      if (script != nullptr) RunDialogStep();
      Post(kInputAdvance, kInputDialog);
      return 0;
    case kInputExecute: {
      if (script == nullptr) return 0;
      // The step works on the second set of picks, which AdvanceScript copied from the first, so
      // what it clears there stays in the first unless it clears that too.
      const int16_t result = ExecuteStep(script->m_pickedSecond);
      Post(result == 6 ? kInputEnd : kInputAdvance, result == 6 ? 0 : kInputExecute);
      return result;
    }
    case kInputComplete: {
      if (script == nullptr) return 0;
      PlainTextDrawing(GetPainter());
      const int16_t result = CompleteScript(script->m_pickedSecond, script->m_resultCount);
      // The tests overlap on purpose of the sign: -2 advances and also redraws, while 6 and 17 end
      // the command and any other negative result only redraws.
      if (result == 2 || result == -2) Post(kInputAdvance, kInputComplete);
      if (result == 6 || result == 17) {
        // A reason that was set earlier is kept; EndCommand shows it when the root command ends.
        if (m_endReason == 0) m_endReason = kTextNothingMade;
        Post(kInputEnd, 0);
      }
      if (result < 0) Post(kInputRedraw, 0);
      // What the step committed is drawn with the pattern, and the bands and pick
      // marks its input left on the view go.
      if (m_reply != nullptr) m_reply->Redraw();
      return result;
    }
    case kInputEnd:
      if (script == nullptr) return 0;
      PlainTextDrawing(GetPainter());
      EndCommand();
      return 0;
    case kInputTakeElement: {
      if (script == nullptr) return 0;
      const ScriptStep* step = script->GetCurrentStep();
      if (step != nullptr) {
        // The feedback starts from what the step before picked. Step 0 has none before it, so the
        // pick in progress is used there.
        const int16_t index = script->m_currentStep;
        const CGeoRef before =
            index >= 1 && index - 1 < CCommandScript::kPickedRoom ? script->m_pickedFirst[index - 1] : script->m_picked;
        const int32_t* device = script->m_device[script->m_inputIndex == 1 ? 1 : 0];
        SetFeedbackFromElement(Abs16(step->value), device, before);
      }
      Post(kInputAdvance, kInputTakeElement);
      return 0;
    }
    case kInputFeedback:
      if (script == nullptr) return 0;
      DrawStepFeedback(0, nullptr);
      Post(kInputAdvance, kInputFeedback);
      return 0;
    case kInputWait:
      return 0;
    case kInputAuto:
      if (script != nullptr) Post(kInputAdvance, kInputAuto);
      return 0;
    case kInputKeyUp:
      if (script != nullptr) HandleKeyUp(static_cast<int32_t>(wParam));
      return 0;
    default:
      return 0;
  }
}

// A click on a Z step goes to the step it names when that step takes clicks.
int16_t CInputController::ClickOnZStep(CCommandScript& script, int32_t keyFlags, intptr_t point) {
  const ScriptStep* step = script.GetCurrentStep();
  // Step fields count from 1 and script indexes from 0: a field of 4 names index 3. A field of 0
  // becomes -1, which AdvanceScript takes as the end of the command.
  const int16_t target = static_cast<int16_t>(StepNextField(*step) - 1);
  const ScriptStep* to = script.GetStep(target);
  if (to == nullptr) return 0;
  // A target of another kind, such as an execute or dialog step, leaves the script on the Z step
  // and the click has no effect.
  switch (to->code) {
    case kKindP: case kKindD: case kKindE: case kKindW: case kKindO: case kKindN: case kKindM: case kKindR:
      break;
    default:
      return 0;
  }
  // The move is made before the click is sent again, as the click would otherwise meet the same Z
  // step and come back here. The message AdvanceScript names is dropped, since the repeated click
  // carries the script on.
  script.m_nextStep = target;
  int32_t dropped = 0;
  AdvanceScript(kInputWait, 1, &dropped);
  return OnViewMessage(kInputLButton, keyFlags, point);
}

void CInputController::HandleKeyUp(int32_t key) {
  // The caller must have made sure that a script is current; only the step is checked here.
  CCommandScript* script = GetCurrentScript();
  const ScriptStep* step = script->GetCurrentStep();
  if (step == nullptr) return;
  int16_t kind = step->code;
  if (kind == kKindZ) {
    // While the script waits on a Z step, the step it names decides whether the key matters.
    const ScriptStep* target = script->GetStep(StepNextField(*step) - 1);
    kind = target != nullptr ? target->code : 0;
  }
  // Point steps are not among these kinds, so their flags stay as they are when the key goes up.
  switch (kind) {
    case kKindD: case kKindE: case kKindW: case kKindO: case kKindN: case kKindM: case kKindR:
      break;
    default:
      return;
  }
  // Takes back the bit that FirstStage set when the key went down, 2 for Shift and 1 for Control:
  // flags of 3 become 1 when Shift is released.
  if (key == kKeyShift) script->m_picked.flags &= static_cast<uint16_t>(~2u);
  if (key == kKeyControl) script->m_picked.flags &= static_cast<uint16_t>(~1u);
}

// ---- beginning a command

bool CInputController::IsCommandRunning() const { return GetRootScript()->GetCommandId() != 0; }

// Moves the working size to the master piece, looks the command up and starts it as the root
// script, or nested when another is running. It gives 1, with no script started or ended, when the
// id is unknown or the command is barred off the base size; otherwise the result of
// TranslateCommandTexts.
int16_t CInputController::BeginCommand(int32_t commandId, intptr_t parameter) {
  m_resultRef = CGeoRef{};
  CPatternModel* model = GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (model != nullptr) model->SelectMasterPiece();
  if (data != nullptr) {
    const int32_t master = data->GetMasterPiece();
    // The draw state, the painter and the formula each have their own current size. All are set to
    // the master here, so that measuring and drawing agree from the first step.
    g_drawState.SetCurrentSize(static_cast<int16_t>(master));
    if (GetPainter() != nullptr) GetPainter()->m_currentSize = static_cast<int16_t>(master);
    if (GetFormula() != nullptr) GetFormula()->BindSize(this, master);
  }
  ScriptCommand record;
  if (CCommandScript::FindCommandRecord(GetCommandTable(), static_cast<int16_t>(commandId), &record) != 0) return 1;
  // Only a command with a positive history mode is held to the base size; one with mode 0 or below
  // starts on any piece.
  const int16_t historyMode = record.words[kWordHistoryMode];
  if (historyMode > 0 && g_sysAttr.m_words[kWordOffBaseAllowed] == 0 && data != nullptr &&
      data->GetPieceTable().GetCurrentPiece() != data->GetMasterPiece()) {
    char text[256] = {};
    g_textTable.Query(1, kTextBaseSizeOnly, text);
    if (m_frame != nullptr) m_frame->ShowMessage(text);
    return 1;
  }
  if (IsCommandRunning()) {
    if (EndsRunningCommand(historyMode)) {
      // Each pass ends the innermost script and begins again, so several nested levels are unwound
      // one by one until nothing runs or the new command may nest.
      EndCommand();
      return BeginCommand(commandId, parameter);
    }
    StartNestedScript(commandId);
  } else {
    StartRootScript(commandId);
    // Comparing the depth before and after tells whether the mark was really pushed. EndCommand
    // pops on that flag alone, so it cannot take off a mark that this command did not set.
    const int16_t depth = g_geometry.GetMarkDepth();
    g_geometry.PoolMark(kMarkPush);
    m_rootMarkPushed = g_geometry.GetMarkDepth() > depth;
  }
  return TranslateCommandTexts(GetCurrentScript());
}

void CInputController::StartRootScript(int32_t commandId) {
  CCommandScript* root = GetRootScript();
  root->Reset();
  root->LoadCommand(static_cast<int16_t>(commandId), GetCommandTable());
}

void CInputController::StartNestedScript(int32_t commandId) {
  // EndCommand brings these points back with RecallFeedbackPoints when the nested command is over.
  if (GetCurrentScript() != nullptr) SaveFeedbackPoints();
  auto script = std::make_unique<CCommandScript>();
  script->Reset();
  // Loaded before it is pushed, because its own history mode decides whether the nested script now
  // on top has to go first.
  script->LoadCommand(static_cast<int16_t>(commandId), GetCommandTable());
  // History mode 1 or -1 takes the place of a nested command; 0 nests deeper.
  if (GetNestedCount() > 0 && script->GetCommand().words[kWordHistoryMode] != 0) PopScript();
  PushScript(std::move(script));
  g_stepStack.PushStep(this);
}

// ---- stepping

int16_t CInputController::FirstStage(CCommandScript& script, int32_t event, int16_t keepInput, int32_t* nextMessage,
                                     bool* done) {
  *done = false;
  const int16_t index = script.m_currentStep;
  const ScriptStep* step = script.GetCurrentStep();
  // FirstStage turns the event into m_nextStep. Leaving through finish sets *done, and
  // AdvanceScript then returns that code with no move made; a plain return of 0 lets the second
  // stage carry out the move.
  auto finish = [&](int16_t code) {
    *done = true;
    return code;
  };
  switch (event) {
    case kKeyShift:
    case kKeyControl: {
      const uint16_t bit = event == kKeyShift ? 2 : 1;
      // The step's flags say which of the two keys it accepts, with the same bits that are set in
      // the pick.
      if (step == nullptr || (StepFlags(*step) & bit) == 0) return finish(0);
      script.m_picked.flags |= bit;
      if (index < CCommandScript::kPickedRoom) script.m_pickedFirst[index] = script.m_picked;
      // One number packs the jumps: the last two digits are the step for Shift, the two before
      // them the step for Control, and anything from 10000 up makes Shift end the command. So 305
      // sends Shift to step 5 and Control to step 3, while 10305 ends the command on Shift.
      const int16_t code = StepKeyJumps(*step);
      if (event == kKeyShift && code / 10000 != 0) {
        // Read before EndCommand, which clears the command or destroys the nested script that
        // holds it; the script must not be used after that call.
        const int16_t followUp = script.GetCommand().words[kWordFollowUp];
        EndCommand();
        if (followUp != 0) Post(kInputBegin, followUp);
        return finish(0);
      }
      const int16_t v = event == kKeyShift ? static_cast<int16_t>(code % 100) : static_cast<int16_t>((code % 10000) / 100);
      // Without a jump the key has only marked the pick, and the script stays at its step.
      if (v <= 0) return finish(0);
      // The target's earlier pick is dropped so that it is taken afresh. A jump can name a step as
      // high as 99, hence the check against the room.
      if (v - 1 < CCommandScript::kPickedRoom) script.m_pickedFirst[v - 1] = CGeoRef{};
      script.m_nextStep = static_cast<int16_t>(v - 1);
      return 0;
    }
    case kInputBegin:
      g_stepStack.BeginStep(this);
      return 0;
    case kInputLButton:
      // A step that wants two inputs stays put at the first click, as 1 is less than 2, and moves
      // on at the second.
      if (step == nullptr || script.m_stepInputs < Abs16(step->value)) return finish(0);
      script.m_nextStep = static_cast<int16_t>(StepNextField(*step) - 1);
      return 0;
    case kInputRButton: {
      if (step == nullptr) return finish(0);
      // A right click closes a step that has some input and goes to its next step; with no input
      // it takes the alternative. If the field used is 0 the result is -1, and the command ends.
      script.m_nextStep = static_cast<int16_t>((script.m_stepInputs > 0 ? StepNextField(*step) : StepAltField(*step)) - 1);
      if (script.m_nextStep == -1) {
        *nextMessage = kInputEnd;
        return finish(6);
      }
      return 0;
    }
    case kInputMove:
      return finish(0);
    case kInputKeyIn:
      if (step == nullptr) return finish(0);
      // A typed offset beyond 0.001 on either axis moves the step on even when its count of inputs
      // has not been reached.
      if (script.m_stepInputs >= Abs16(step->value) || std::abs(script.m_typedOffset[0]) > 0.001f ||
          std::abs(script.m_typedOffset[1]) > 0.001f) {
        script.m_nextStep = static_cast<int16_t>(StepNextField(*step) - 1);
        return 0;
      }
      return finish(0);
    case kInputDialog: {
      if (step == nullptr) return finish(0);
      // Answer 8 ends the command and 7 goes to the next step; any other leaves m_nextStep as it
      // was.
      const int16_t answer = GetDialogResult(step->value, keepInput);
      if (answer == 8) {
        *nextMessage = kInputEnd;
        return finish(6);
      }
      if (answer == 7) script.m_nextStep = static_cast<int16_t>(StepNextField(*step) - 1);
      return 0;
    }
    case kInputExecute:
      // Nothing is chosen here for a valid step, because ExecuteStep has already written its
      // answer to m_nextStep.
      if (index < 0) {
        *nextMessage = kInputEnd;
        return finish(6);
      }
      return 0;
    case kInputComplete: {
      g_statusText.Compose(2, 5, 0, nullptr, nullptr, "");
      const int16_t restart = script.GetCommand().words[kWordRestart];
      const int16_t historyMode = script.GetCommand().words[kWordHistoryMode];
      if (restart > 0) {
        // A restarting command loops instead of ending: with a restart of 3 it returns to index 2,
        // and the loop below clears the picks from index 2 on.
        script.m_currentStep = script.m_nextStep = static_cast<int16_t>(restart - 1);
        if (script.GetCommand().words[kWordLayerReset] >= restart) script.m_stepOne = 1;
        for (int i = restart - 1; i < CCommandScript::kPickedRoom; ++i) script.m_pickedFirst[i] = CGeoRef{};
        script.m_typedOffset[0] = script.m_typedOffset[1] = 0;
        script.FreeShapes();
        script.Reset();
        // The records belonging to the steps about to be repeated go as well. The step number
        // counted from 1 is passed, not the index used above.
        if (historyMode != 0) g_stepStack.RemoveRecordsFrom(this, restart);
        return 0;
      }
      // Reached only without a restart, since that branch returns first; a command that loops is
      // not committed at this point.
      if (historyMode > 0) g_recordManager.CommitStep(this);
      *nextMessage = kInputEnd;
      return finish(6);
    }
    case kInputTakeElement:
    case kInputFeedback:
    case kInputAuto:
      if (step != nullptr) script.m_nextStep = static_cast<int16_t>(StepNextField(*step) - 1);
      return 0;
    default:
      return 0;
  }
}

// Moves the script on after an event: FirstStage picks the next step, the second stage records the
// input and makes the move, the third names the message the new step's kind needs, and the fourth
// hands over the picks. Returns 0 when nothing is to be posted, otherwise a code with the message
// in *nextMessage. The caller must set *nextMessage beforehand, because stage four reads it even
// when no stage has written it.
int16_t CInputController::AdvanceScript(int32_t event, int16_t keepInput, int32_t* nextMessage) {
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr) return 0;
  bool done = false;
  int16_t code = FirstStage(*script, event, keepInput, nextMessage, &done);
  if (done) return code;
  script = GetCurrentScript();  // a Shift jump to a follow-up may have ended it
  if (script == nullptr) return 0;

  // Second stage.
  const int16_t stepCount = script->GetStepCount();
  // A command without steps completes at once, and returns before stage four, so no picks are
  // copied for it.
  if (stepCount == 0) {
    *nextMessage = kInputComplete;
    g_stepStack.RecordInput(this);
    return 3;
  }
  // -1 ends the command; a step before the first (a damaged jump) ends it too.
  if (script->m_nextStep < 0) {
    *nextMessage = kInputEnd;
    return 6;
  }
  bool stageThree = true;
  if (event == kInputBegin) {
    // At the start no step is being left, so nothing is recorded. The code and message stand only
    // if the first step's kind does not replace them below.
    code = 16;
    *nextMessage = kInputWait;
  } else if (event == kInputComplete) {
    // FirstStage has already set both indexes for the restart, so only the step's message and
    // prompt remain to be done.
    code = 0;
  } else if (script->m_nextStep >= stepCount) {
    *nextMessage = kInputComplete;
    code = 3;
    // Input is recorded twice on the way out: here while the script is still on the step being
    // left, and again once its index is past the last step.
    g_stepStack.RecordInput(this);
    LeavePointStep(*script, false);
    script->m_currentStep = script->m_nextStep;
    g_stepStack.RecordInput(this);
    stageThree = false;
  } else {
    const ScriptStep* current = script->GetCurrentStep();
    const ScriptStep* next = script->GetStep(script->m_nextStep);
    // A move asked for with kInputWait between steps of the same kind is not made: the current
    // step stays and the target is left in m_nextStep.
    if (event == kInputWait && current != nullptr && next != nullptr && current->code == next->code) {
      *nextMessage = kInputWait;
      return 16;
    }
    // Recording and tidying both work on the step being left, so they have to come before the
    // index changes.
    g_stepStack.RecordInput(this);
    LeavePointStep(*script, event == kInputWait);
    script->m_currentStep = script->m_nextStep;
  }

  if (stageThree) {
    const ScriptStep* step = script->GetCurrentStep();
    // An R step with value 0 takes no input: it is recorded and passed through to its next step.
    // One such step is passed in each advance.
    if (step != nullptr && step->code == kKindR && step->value == 0) {
      g_stepStack.RecordInput(this);
      script->m_currentStep = script->m_nextStep = static_cast<int16_t>(StepNextField(*step) - 1);
      step = script->GetCurrentStep();
    }
    if (step != nullptr) {
      // The kinds with a message go on without the user: an X step gives code 10 and
      // kInputExecute, which runs ExecuteStep and then advances again. The kinds left to the
      // default keep code 0 and wait for input.
      switch (step->code) {
        case kKindX: *nextMessage = kInputExecute; code = 10; break;
        case kKindL: *nextMessage = kInputDialog; code = 9; break;
        case kKindU: *nextMessage = kInputTakeElement; code = 11; break;
        case kKindV: *nextMessage = kInputFeedback; code = 12; break;
        case kKindA: *nextMessage = kInputAuto; code = 18; break;
        case kKindZ: *nextMessage = kInputWait; code = 16; break;
        case kKindP: m_candidateRef = CGeoRef{}; break;
        default: break;
      }
    }
    ShowStepPrompt(script, script->m_currentStep, static_cast<int16_t>(keepInput == 0));
  }

  // Stage four: what the execute step or the completion receives.
  if (*nextMessage == kInputComplete || *nextMessage == kInputExecute) {
    const int16_t count = script->m_currentStep < 0 ? 0
                          : script->m_currentStep > CCommandScript::kPickedRoom
                              ? static_cast<int16_t>(CCommandScript::kPickedRoom)
                              : script->m_currentStep;
    script->m_resultCount = count;
    // Only picks of steps before the current one are handed over: at index 4 these are entries 0
    // to 3. Later entries are not touched here, so m_resultCount tells how far the copy is valid.
    for (int i = 0; i < count; ++i) script->m_pickedSecond[i] = script->m_pickedFirst[i];
  }
  return code;
}

// A point step being left: the elements its points name go back to their own look
// (the moves marked them), and the curves a vertex or stretch band edited are drawn
// highlighted where the band leaves them. Only point modes that mark candidates
// need it, unless the step is left for a loop step.
void CInputController::LeavePointStep(CCommandScript& script, bool anyPointMode) {
  const ScriptStep* step = script.GetCurrentStep();
  if (step == nullptr || step->code != kKindP) return;
  // In modes 0 and 4 the tidying is done on every exit; in other modes only when the caller says
  // that the step is left for a loop.
  if (!anyPointMode && script.m_pointMode != 0 && script.m_pointMode != 4) return;
  const int16_t current = script.m_currentStep;
  if (current >= 0 && current < CCommandScript::kPickedRoom) DrawTaggedElements(script.m_pickedFirst[current]);
  if (script.m_feedbackMode == kFeedbackVertexMove || script.m_feedbackMode == kFeedbackCurveStretch)
    script.DrawStoredCurves(GetPainter(), 1);
}

int16_t CInputController::CompleteScript(CGeoRef* references, int16_t count) {
  return g_stepStack.RunCommand(this, references, count);
}

void CInputController::RunDialogStep() {
  const ScriptStep* step = CurrentStep();
  if (step == nullptr) return;
  std::unique_ptr<CStepDialog> dialog = CreateStepDialog(step->value);
  if (dialog == nullptr) return;
  // The sign chooses the form: a value of 5 opens a dialog that holds the script until it closes,
  // -5 a panel that lets it go on.
  if (step->value > 0) {
    dialog->DoModal();
  } else {
    // A modeless panel stays open after the step; the controller keeps the last one.
    dialog->ShowModeless();
    // The controller owns the panel; this assignment destroys the one it held before.
    m_modeless = std::move(dialog);
  }
}

void CInputController::DrawStepFeedback(int16_t kind, const int32_t* device) {
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr || script->m_suppressed != 0 || kind == 0) return;
  // A missing device position counts as 0, 0.
  const int32_t x = device != nullptr ? device[0] : 0;
  const int32_t y = device != nullptr ? device[1] : 0;
  script->DrawFeedback(this, kind, x, y);
}

// ---- ending

void CInputController::EndCommand() {
  // Ends the innermost command only. A nested script is removed and the one below goes on with its
  // result; the root script object stays and just has its command cleared.
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr) return;
  script->FreeShapes();
  script->Reset();
  if (GetNestedCount() > 0) {
    PopScript();
  } else {
    script->ClearCommand();
  }
  g_stepStack.PopStep();
  CCommandScript* below = GetCurrentScript();
  // No current script means that the root command itself has ended, so the view, the status line
  // and the pool are tidied.
  if (below == nullptr) {
    g_statusText.Compose(0, 0, 0, nullptr, nullptr, nullptr);
    if (m_endReason != 0) {
      char text[256] = {};
      g_textTable.Query(1, m_endReason, text);
      g_statusText.Compose(1, 1, 0, nullptr, nullptr, text);
      // Reset so that the next command does not end with the same text. A reason set during a
      // nested command waits until the root ends.
      m_endReason = 0;
    }
    // The view is drawn again from the pattern: what the command made shows, and its
    // bands, pick marks and shown-only figures go.
    if (m_reply != nullptr) m_reply->Redraw();
    // The candidate's cells go with the pool mark; the view is drawn again anyway.
    m_candidateRef = CGeoRef{};
    m_derivedMarked = false;
    // Popped only if BeginCommand noted a push, which keeps pushes and pops in pairs.
    if (m_rootMarkPushed) g_geometry.PoolMark(kMarkPop);
    m_rootMarkPushed = false;
    return;
  }
  // The command below kept its feedback on the screen, drawn inverting, while the
  // nested one drew and erased its own (a nested command that changes that feedback,
  // as the board's turns do, erases and draws it itself): only its points come back,
  // since drawing it again would take it off.
  RecallFeedbackPoints();
  // Taken before the prompt is shown, since the result can move the index from a Z step to the
  // step it names.
  TakeNestedResult(*below);
  ShowStepPrompt(below, below->m_currentStep, 0);
}

// The command below takes a nested command's result as an input of its step.
void CInputController::TakeNestedResult(CCommandScript& script) {
  if (script.m_nestedResult.IsEmpty()) return;
  const ScriptStep* step = script.GetCurrentStep();
  if (step == nullptr) {
    script.m_nestedResult = CGeoRef{};
    return;
  }
  const bool onZ = step->code == kKindZ;
  // A result that arrives on a Z step belongs to the step it names, so it goes to that step's
  // slot: a next field of 4 gives slot 3.
  const int16_t slot = onZ ? static_cast<int16_t>(StepNextField(*step) - 1) : script.m_currentStep;
  // The result is added to what the step has already picked, so its last component is the newest
  // point.
  script.m_picked = g_geometry.MakeComposite(script.m_picked, &script.m_nestedResult, 1);
  ++script.m_stepInputs;
  if (slot >= 0 && slot < CCommandScript::kPickedRoom) script.m_pickedFirst[slot] = script.m_picked;
  const uint16_t n = CGeometryEngine::GetComponentCount(script.m_picked);
  const CGeoRef last = g_geometry.GetComponents(script.m_picked, n, n);
  // A freely picked point is a tag without a point cell: placed through its expansion.
  FPoint world;
  PointOfRef(last, &world);
  const int index = script.m_inputIndex == 1 ? 1 : 0;
  script.m_inputs[index] = world;
  if (GetPainter() != nullptr) {
    int x = 0, y = 0;
    GetPainter()->WorldToView(world.x, world.y, &x, &y);
    script.m_device[0][0] = x;
    script.m_device[0][1] = y;
  }
  // The rubber band starts again from the point the nested command gave.
  if (StepMode(*step) <= 0) {
    // Feedback of modes 4 and 6 goes on from the new point; in any other mode it is set up anew
    // from the picks with kind 3.
    if (script.m_feedbackMode == 4 || script.m_feedbackMode == 6)
      DrawStepFeedback(script.m_feedbackMode, script.m_device[0]);
    else
      SetFeedbackFromElement(3, script.m_device[0], script.m_picked);
  } else {
    // Kind 11 is set up once, at the first pick, but every point is added, the first included.
    if (n == 1) SetFeedbackFromElement(11, script.m_device[0], script.m_picked);
    script.AddInputPoint(world);
  }
  g_statusText.Compose(2, 2, script.m_pickMode, nullptr, nullptr, nullptr);
  g_statusText.Compose(2, 3, script.m_stepInputs, nullptr, nullptr, nullptr);
  g_statusText.Compose(2, 4, 0, &script.m_value, nullptr, nullptr);
  // Emptied once used, or the next nested command to end without a result would deliver this one
  // again.
  script.m_nestedResult = CGeoRef{};
  if (!onZ) {
    // Enough picks count as a finished click: FirstStage then compares m_stepInputs, raised above,
    // with the step's value.
    if (n >= Abs16(step->value)) Post(kInputAdvance, kInputLButton);
    return;
  }
  const ScriptStep* target = script.GetStep(slot);
  if (target != nullptr && n >= Abs16(target->value)) {
    // The script is put on the target itself, so the posted click is judged there and not on the Z
    // step. While the target still lacks inputs the script stays on the Z step.
    script.m_currentStep = slot;
    script.m_nextStep = static_cast<int16_t>(StepNextField(*target) - 1);
    Post(kInputAdvance, kInputLButton);
  }
}

// ---- sizes

void CInputController::GetApplySizes(CIntArray& list) {
  list.RemoveAll();
  if (g_recordManager.IsReplaying()) {
    // A replay works through the stored size list, whatever pieces are checked now.
    list.Copy(GetSizeList());
    return;
  }
  const CPatternData* data = GetModel() != nullptr ? GetModel()->GetPatternData() : nullptr;
  if (data == nullptr) return;
  const int32_t master = data->GetMasterPiece();
  // The master comes first, so outside a replay the list has at least one entry whenever there is
  // a pattern.
  list.Add(master);
  // Other sizes join only when the setting is on and the master is the current piece.
  if (g_sysAttr.m_words[kWordApplyChecked] == 0 || data->GetPieceTable().GetCurrentPiece() != master) return;
  const CPieceTable& table = data->GetPieceTable();
  for (int position = 1; position <= table.GetShownPieceCount(); ++position) {
    const int32_t piece = table.GetShownPieceId(position);
    // A piece must be both shown and checked, and the master is not added twice. With master 2 and
    // pieces 1, 2 and 3 shown and checked, the list is 2, 1, 3.
    if (piece != master && table.IsPieceChecked(piece)) list.Add(piece);
  }
}

void CInputController::SetSizeList(const CIntArray& list) { GetSizeList().Copy(list); }

void CInputController::RebuildSizeList() {
  // A local list: the sizes go straight to RegradeChangedElements, and the stored size list is not
  // written here.
  CIntArray sizes;
  GetApplySizes(sizes);
  RegradeChangedElements(sizes, 0);
}

// In a replay this follows the size being worked on; otherwise it tells whether the size-change
// bracket is open. ExecuteStep relies on it to skip actions that do not run per size.
bool CInputController::IsWorkingOffBase() const {
  const CPatternData* data = GetModel() != nullptr ? GetModel()->GetPatternData() : nullptr;
  if (g_recordManager.IsReplaying())
    return data != nullptr && g_drawState.GetCurrentSize() != data->GetMasterPiece();
  return m_sizeChange != 0;
}

bool CInputController::IsUnrecordedCommand() const {
  const CCommandScript* script = GetCurrentScript();
  return script != nullptr && script->GetCommandId() != 0 && script->GetCommand().words[kWordHistoryKind] == 1;
}

namespace {

CParametricPattern* ParametricData(const CInputController& c) {
  // Null without a model or for a pattern that is not parametric; the history functions below
  // check for it.
  return c.GetModel() != nullptr ? dynamic_cast<CParametricPattern*>(c.GetModel()->GetPatternData()) : nullptr;
}

}  // namespace

void CInputController::ReplaySteps(int first, int count) {
  if (count <= 0) return;
  // ReplayRange takes the last step, not a count: first 4 with count 3 replays steps 4 to 6.
  g_recordManager.ReplayRange(this, first, first + count - 1);
  TellLostReferences(g_recordManager);
}

void CInputController::TellLostReferences(const CRecordManager& manager) {
  const std::vector<int>& lost = manager.GetStepsWithLostReferences();
  if (lost.empty()) return;
  std::string steps;
  for (int step : lost) steps += (steps.empty() ? "" : ", ") + std::to_string(step);
  char format[256] = {}, text[512] = {};
  g_textTable.Query(1, kTextLostReferences, format);
  // The text must hold one %s for the list. The message is cut at 511 characters, whereas the note
  // below keeps the whole list.
  std::snprintf(text, sizeof text, format, steps.c_str());
  if (m_frame != nullptr) m_frame->ShowMessage(text);
  Note(std::string("replayed steps that lost their element: ") + steps);
}

void CInputController::TruncateHistory(int n) {
  CParametricPattern* pattern = ParametricData(*this);
  if (pattern == nullptr) return;
  // Keeping no step at all also clears the elements, not just the step list.
  if (n < 1) {
    pattern->ClearHistoryAndElements();
    return;
  }
  const int total = pattern->GetStepList().GetTotalCount();
  // With 10 steps and n of 7, steps 8 to 10 are deleted; n at or above the total changes nothing.
  if (n < total) g_recordManager.DeleteSteps(this, n + 1, total);
}

CHistoryStep* CInputController::GetHistoryStep(int n) const {
  CParametricPattern* pattern = ParametricData(*this);
  // Steps are numbered from 1 for callers and from 0 in the list.
  return pattern != nullptr ? pattern->GetStepList().GetStep(n - 1) : nullptr;
}

int CInputController::DeleteHistorySteps(int from, int count) {
  CParametricPattern* pattern = ParametricData(*this);
  if (pattern == nullptr) return 0;
  // A count below 1 deletes nothing and gives the number of steps present; otherwise the range
  // passed on includes both ends.
  if (count < 1) return pattern->GetStepList().GetTotalCount();
  return g_recordManager.DeleteSteps(this, from, from + count - 1);
}

std::vector<int> CInputController::StepsUsingHistoryStep(int n) const {
  return g_recordManager.GetStepsUsing(const_cast<CInputController*>(this), n);
}

bool CInputController::IsOtherCheckedSize(int32_t pieceId) const {
  const CPatternData* data = GetModel() != nullptr ? GetModel()->GetPatternData() : nullptr;
  if (data == nullptr) return false;
  const CPieceTable& table = data->GetPieceTable();
  // The current piece is never an "other" size. From the master any other checked piece qualifies,
  // shown or not; from another piece it must also be shown and must not be the master.
  if (pieceId == table.GetCurrentPiece() || !table.IsPieceChecked(pieceId)) return false;
  if (table.GetCurrentPiece() == data->GetMasterPiece()) return true;
  return table.IsPieceShown(pieceId) && pieceId != data->GetMasterPiece();
}

void CInputController::BeginSizeChange(CHistoryStep* step, int16_t noRollback) {
  // Set even when there is no pattern; EndSizeChange clears it in that case too.
  m_sizeChange = 1;
  CPatternData* data = GetModel() != nullptr ? GetModel()->GetPatternData() : nullptr;
  if (data == nullptr) return;
  SaveShownPieces(GetControllerList());
  // Comes after the shown pieces are saved, so the restore in EndSizeChange undoes it.
  data->GetPieceTable().SetPieceShown(data->GetMasterPiece(), 1);
  data->ClearChangeLists();
  // A replayed step joins what the replay has pending.
  const bool fresh = noRollback == 0 && step != nullptr && !g_recordManager.IsReplaying();
  // Each bracket with a pattern adds one run at the back, and EndSizeChange takes it from there.
  // Without a step, or with noRollback set, the run joins what is open instead of starting afresh.
  m_commandSteps.push_back(fresh ? std::make_unique<CJournalStep>(*data, step->GetRecordCount())
                                 : std::make_unique<CJournalStep>(*data, CJournalStep::Open::kJoin));
  data->SetChangeFlag(1);
}

void CInputController::EndSizeChange() {
  CPatternData* data = GetModel() != nullptr ? GetModel()->GetPatternData() : nullptr;
  std::unique_ptr<CJournalStep> run;
  if (!m_commandSteps.empty()) {
    run = std::move(m_commandSteps.back());
    m_commandSteps.pop_back();
    // A run begun on another pattern (or on one no longer there) leaves it as it is.
    if (run->GetData() != data) {
      // Keep has to come before the run is destroyed, as in the controller's destructor, so that
      // closing it does not touch the other pattern.
      run->Keep();
      run.reset();
    }
  }
  if (data != nullptr) {
    data->SetChangeFlag(0);
    // Deferring keeps the step open (nothing committed) and renumbers as a commit
    // does. A command that ran without an edit commits nothing: the stored change
    // history would still advance by a step no undo takes back.
    const bool commit = !g_recordManager.IsReplaying() && !HasNothingToCommit(*data);
    // With no run of its own left, the bracket joins the open change so that there is something to
    // commit or defer.
    if (run == nullptr) run = std::make_unique<CJournalStep>(*data, CJournalStep::Open::kJoin);
    if (commit) run->Commit();
    else run->Defer();
    RestoreShownPieces(GetControllerList());
  }
  m_sizeChange = 0;
}

int16_t CInputController::HandleClick(CCommandContext* context, CGeoRef* args, int16_t argCount) {
  CCommandScript* script = GetCurrentScript();
  const ScriptStep* step = script != nullptr ? script->GetCurrentStep() : nullptr;
  // Only an execute step of this controller's own script is run; anything else gives 0 and leaves
  // the arguments as they were.
  if (context != this || args == nullptr || argCount <= 0 || step == nullptr || step->code != kKindX) return 0;
  // The execute steps read up to a script's whole picked list: a shorter array is
  // handed over through one of that size.
  CGeoRef room[CCommandScript::kPickedRoom];
  const int16_t n = argCount < CCommandScript::kPickedRoom ? argCount : int16_t{CCommandScript::kPickedRoom};
  CGeoRef* refs = argCount >= CCommandScript::kPickedRoom ? args : room;
  // With three arguments, three are copied in and the rest of the room stays empty. The same three
  // are copied back afterwards, so the caller sees what the step changed in them.
  if (refs == room) std::copy(args, args + n, room);
  // Where the step would go next is the live run's business: the replay goes on
  // record by record.
  const int16_t next = script->m_nextStep;
  // The earlier value is put back rather than false, so a call made inside another does not end
  // the outer one's state.
  const bool outer = m_replayingClick;
  m_replayingClick = true;
  const int16_t result = ExecuteStep(refs);
  m_replayingClick = outer;
  if (refs == room) std::copy(room, room + n, args);
  // Fetched again, because the step may have ended the script that was current before.
  if (CCommandScript* after = GetCurrentScript()) after->m_nextStep = next;
  return result;
}

int16_t CInputController::ExecuteCommand(const int16_t numbers[3], CGeoRef* inputs, int32_t /*extra*/) {
  // Goes through ExecuteStepGroup, which takes 999 in all three numbers as nothing to do and gives
  // 2.
  return ExecuteStepGroup(numbers[0], numbers[1], numbers[2], inputs);
}

int16_t CInputController::ExecuteOldCommand(const int16_t numbers[3], CGeoRef* inputs, int32_t /*extra*/) {
  // Goes straight to ExecuteGroup, so the three numbers are not compared with 999 first; a group
  // out of range gives 2 there.
  return ExecuteGroup(numbers[0], numbers[1], numbers[2], inputs);
}
