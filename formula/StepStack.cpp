// The step stack and the record manager.
#include "formula/StepStack.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "pattern/ElementPainter.h"
#include "pattern/JournalStep.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/ConstructionRecords.h"
#include "formula/Formula.h"
#include "formula/HistoryStep.h"
#include "formula/ParamPatternModel.h"
#include "formula/ParametricPattern.h"
#include "formula/PatternModel.h"
#include "formula/PointListRecord.h"
#include "formula/ToolParamRecord.h"
#include "pattern/LabeledTable.h"

namespace {

// A null context, a context without a model and a model without a pattern give the same null, so
// callers test just the returned pointer.
CPatternData* PatternOf(const CCommandContext* context) {
  if (context == nullptr || context->GetModel() == nullptr) return nullptr;
  return context->GetModel()->GetPatternData();
}

// Null stands both for no pattern and for a pattern of another class; the step list is reached
// through this cast, so callers leave when it fails.
CParametricPattern* ParametricOf(const CCommandContext* context) {
  return dynamic_cast<CParametricPattern*>(PatternOf(context));
}

// The runner is the context object itself seen through another class, so it is not owned here. A
// null context gives null too: a non-null runner proves the context non-null.
CCommandRunner* RunnerOf(CCommandContext* context) { return dynamic_cast<CCommandRunner*>(context); }

// The drawing state, painter and evaluator follow the size.
void FollowSize(CCommandContext* context, int32_t size) {
  g_drawState.SetCurrentSize(static_cast<int16_t>(size));
  if (CElementPainter* painter = context->GetPainter()) painter->m_currentSize = static_cast<int16_t>(size);
  if (CFormula* formula = context->GetFormula()) formula->BindSize(context, size);
}

// Without a pattern the answer is 0, and callers pass that on to FollowSize as the size.
int32_t MasterPiece(const CCommandContext* context) {
  const CPatternData* data = PatternOf(context);
  return data != nullptr ? data->GetMasterPiece() : 0;
}

// Current size and layer, given back when the scope ends.
class CDrawStateScope {
 public:
  explicit CDrawStateScope(CCommandContext* context)
      : m_context(context), m_size(g_drawState.GetCurrentSize()), m_layer(g_drawState.GetCurrentLayer()) {}
  // Goes through FollowSize because the painter and the evaluator were moved along with the
  // drawing state; resetting the drawing state alone would leave them on another size. The context
  // is dereferenced there, so it must be non-null and outlive the scope.
  ~CDrawStateScope() {
    FollowSize(m_context, m_size);
    g_drawState.SetCurrentLayer(m_layer);
  }
  CDrawStateScope(const CDrawStateScope&) = delete;
  CDrawStateScope& operator=(const CDrawStateScope&) = delete;

 private:
  CCommandContext* m_context;
  int16_t m_size;
  int32_t m_layer;
};

// The command numbers and history mode of a script: the nine words after the id.
void CommandNumbers(const CCommandScript& script, int16_t numbers[3]) {
  // Reads words 2, 3 and 4; word 5, next to them, is the history mode.
  for (int i = 0; i < 3; ++i) numbers[i] = script.GetCommand().words[2 + i];
}
// As RunCommand reads it: from 1 the inputs are re-evaluated and the step is committed, -9 runs on
// the picked inputs and then calls FinishCommand, 0 runs with no journal step, and other negative
// values run inside one.
int16_t HistoryMode(const CCommandScript& script) { return script.GetCommand().words[5]; }

// Does not test for kCommandNotRun, so callers check the `ran` flag of Execute before they ask
// this.
bool KeepsResult(int16_t result) { return result != kCommandRefused && result != kCommandCancelled; }

// After a command that changed the pattern: fresh renumbering, the master piece
// current again, the controller's size list rebuilt.
void AfterCommand(CCommandContext* context, CCommandRunner* runner) {
  if (CPatternData* data = PatternOf(context)) data->ResetRenumberMap();
  FollowSize(context, MasterPiece(context));
  runner->RebuildSizeList();
}

// Runs a step's command by its version: from 200 the current execution, from 100
// the old one, older not at all.
int16_t Execute(CCommandRunner* runner, uint16_t version, bool exact, const int16_t numbers[3], CGeoRef* inputs,
                int32_t extra, bool* ran) {
  *ran = true;
  // A live run passes exact = true, a replay false. Version 250 therefore runs the current
  // execution in a replay but not at all live, and version 150 runs the old one in a replay only.
  if (exact ? version == 200 : version >= 200) return runner->ExecuteCommand(numbers, inputs, extra);
  if (exact ? version == 100 : version >= 100) return runner->ExecuteOldCommand(numbers, inputs, extra);
  *ran = false;
  return kCommandNotRun;
}

// An index outside the room for picked inputs gives an empty reference instead of reading past the
// array.
CGeoRef ScriptInput(const CCommandScript& script, int16_t index) {
  return index >= 0 && index < CCommandScript::kPickedRoom ? script.m_pickedFirst[index] : CGeoRef();
}

// A base record (no capture data) with the input's flags.
std::unique_ptr<CConstructionRecord> BaseRecord(CCommandContext* context, int16_t type, CGeoRef input,
                                                int16_t argIndex) {
  auto record = CreateConstructionRecord(type);
  record->Capture(context, input, argIndex);
  record->SetFlags(input);
  return record;
}

// The steps whose input is picked elements; their record keeps element numbers and
// sides. A P step collects points, kept as point texts.
bool PicksElements(int16_t code) {
  // These are the codes for which CommonRecord creates a CElementPickRecord; UpdateStepRecords
  // captures into an existing pick record only when the step still has one of them.
  return code == kStepDistance || code == kStepElement || code == kStepOrdinate;
}

// A record of the step codes CreateRecordForInput and RecordInput share; null for an
// empty pick or point input. Codes outside these give the base record.
std::unique_ptr<CConstructionRecord> CommonRecord(CCommandContext* context, int16_t code, CGeoRef input,
                                                  int16_t argIndex) {
  switch (code) {
    case kStepDistance:
    case kStepElement:
    case kStepOrdinate: {
      // Null tells the caller to add nothing, so a step left without a pick leaves no record
      // behind.
      if (input.IsEmpty()) return nullptr;
      auto r = std::make_unique<CElementPickRecord>();
      r->Capture(context, input, argIndex);
      return r;
    }
    case kStepPoint: {
      if (input.IsEmpty()) return nullptr;
      auto r = std::make_unique<CPointRecord>();
      r->Capture(context, input, argIndex);
      return r;
    }
    case kStepSize:
    case kStepQuantity:
    case kStepText: {
      // Unlike the pick and point cases, text input is recorded even when the reference is empty.
      auto r = std::make_unique<CTextInputRecord>();
      r->Capture(context, input, argIndex);
      if (code == kStepSize) r->SetNumeric(1);
      return r;
    }
    case kStepToolParams: {
      auto r = std::make_unique<CToolParamRecord>();
      r->Capture(context, input, argIndex);
      return r;
    }
    default:
      return BaseRecord(context, kRecordBase, input, argIndex);
  }
}

}  // namespace

// False means that nothing was handed to the step list: either the pattern is not parametric or
// the step is incomplete.
bool CommitHistoryStep(CCommandContext* context, const CHistoryStep& step) {
  CParametricPattern* pattern = ParametricOf(context);
  if (pattern == nullptr || !step.IsComplete()) return false;
  pattern->GetStepList().AddPendingCopy(step);
  return true;
}

// ---- CStepStack

CStepStack::CStepStack() : m_defaultStep(&g_defaultStep) {}

// Pushed steps are owned and destroyed; the default step is only pointed to, so it is emptied and
// stays alive.
CStepStack::~CStepStack() { ClearAll(); }

// The innermost pushed step hides the ones below it. During a replay the default step is the step
// taken from the list, so with nothing pushed this returns the step being replayed.
CHistoryStep* CStepStack::GetCurrentStep() const { return m_pushed.empty() ? m_defaultStep : m_pushed.back().get(); }

// Clears first, then stamps the state in which the command starts. It has to run before the
// command edits the pattern, because the counters stored here are read later as the values before
// the edit.
void CStepStack::SetUpStep(CCommandContext* context, CHistoryStep* step) const {
  step->Clear();
  const CCommandScript* script = context != nullptr ? context->GetCurrentScript() : nullptr;
  const CPatternData* data = PatternOf(context);
  step->m_commandId = script != nullptr ? script->GetCommandId() : kNoCommand;
  if (data != nullptr) {
    step->m_masterPiece = static_cast<int16_t>(data->GetMasterPiece());
    // Replay branches on this: a step recorded on the master piece keeps the whole size list,
    // another one is replayed on the master piece and its own piece.
    step->m_recordedOnMaster = data->GetPieceTable().GetCurrentPiece() == data->GetMasterPiece() ? 1 : 0;
    // The highest element number before the command. With 40 here and 45 in the next step, this
    // step made elements 41 to 45; GetStepsUsing relies on that, and Replay sets the counter back
    // to it.
    step->m_elementCounter = data->GetMaxElementNumber();
    step->m_layerCounter = data->GetLayerCount();
  }
  step->m_allSizes = g_sysAttr.GetInt(kWordAllSizes) == 1 ? 1 : 0;
  step->m_version = StepVersion::kRecorded;
}

void CStepStack::BeginStep(CCommandContext* context) { SetUpStep(context, GetCurrentStep()); }

void CStepStack::PushStep(CCommandContext* context) {
  // The vector holds pointers, so a step's address stays valid when later pushes make the vector
  // grow.
  m_pushed.push_back(std::make_unique<CHistoryStep>());
  SetUpStep(context, m_pushed.back().get());
}

// With nothing pushed the default step is emptied instead of removed, so a step remains to record
// into.
void CStepStack::PopStep() {
  if (!m_pushed.empty()) {
    m_pushed.pop_back();
  } else if (m_defaultStep != nullptr) {
    m_defaultStep->Clear();
  }
}

void CStepStack::ClearAll() {
  m_pushed.clear();
  if (m_defaultStep != nullptr) m_defaultStep->Clear();
}

// Searches from the end, since one script step can leave several records and the latest is the one
// to continue. An empty step starts the loop at -1 and gives null.
CConstructionRecord* CStepStack::FindLastRecord(int16_t argIndex) const {
  const CHistoryStep* step = GetCurrentStep();
  for (int16_t i = static_cast<int16_t>(step->GetRecordCount() - 1); i >= 0; --i) {
    CConstructionRecord* r = step->GetRecord(i);
    if (r->GetArgumentIndex() == argIndex) return r;
  }
  return nullptr;
}

// Walking back, whichever comes first decides. Records "pick for 0, click for 1" give true for
// argument 0; once another pick for 0 is added the answer is false again. No record of either sort
// gives false.
bool CStepStack::TakenSinceLastRecord(int16_t argIndex) const {
  const CHistoryStep* step = GetCurrentStep();
  for (int16_t i = static_cast<int16_t>(step->GetRecordCount() - 1); i >= 0; --i) {
    const CConstructionRecord* r = step->GetRecord(i);
    if (r->GetArgumentIndex() == argIndex) return false;
    if (r->GetTypeCode() == kRecordClick) return true;
  }
  return false;
}

// Turns the input of the script's current step into a record of the current history step. Some
// step codes extend the latest record of that step instead of adding one, and an input that yields
// no record leaves the history step as it is.
void CStepStack::RecordInput(CCommandContext* context) {
  CCommandScript* script = context != nullptr ? context->GetCurrentScript() : nullptr;
  if (script == nullptr) return;
  CHistoryStep* step = GetCurrentStep();
  const int16_t index = script->m_currentStep;
  if (index < 0) return;
  // Being past the last script step is itself recorded. When the step is re-evaluated, this
  // step-end record finds the layer of an input element and stores it in the script's m_stepOne.
  if (index >= script->GetStepCount()) {
    step->AddRecord(BaseRecord(context, kRecordStepEnd, CGeoRef(), index));
    return;
  }
  const ScriptStep& scriptStep = *script->GetStep(index);
  const int16_t code = scriptStep.code;
  const CGeoRef input = ScriptInput(*script, index);
  std::unique_ptr<CConstructionRecord> record;
  switch (code) {
    case kStepDistance:
    case kStepElement:
    case kStepOrdinate:
      // A positive step value picks again into the step's existing pick record;
      // not once an execute step has taken those picks (a loop of batches, each
      // taken in turn): the batch is a record of its own, replayed in its place.
      if (scriptStep.value > 0 && !TakenSinceLastRecord(index)) {
        if (auto* pick = dynamic_cast<CElementPickRecord*>(FindLastRecord(index))) {
          // An empty input leaves the earlier picks untouched, and the return below still keeps a
          // second record from being added.
          if (!input.IsEmpty()) pick->Capture(context, input, index);
          return;
        }
      }
      record = CommonRecord(context, code, input, index);
      break;
    case kStepWindow: {
      auto r = std::make_unique<CTwoPointRecord>();
      r->Capture(context, input, index);
      record = std::move(r);
      break;
    }
    case kStepClick:
      // The index kept with the click is the script step that re-evaluation makes current before
      // it hands the click to the handler.
      record = BaseRecord(context, kRecordClick, input, index);
      break;
    case kStepPointIndex:
    case kStepAuxPoint: {
      if (script->m_inputCount == 0) return;
      if (code == kStepPointIndex) {
        auto r = std::make_unique<CPointIndexRecord>();
        r->Capture(context, input);
        // This Capture takes no argument index, so it is set separately; without it FindLastRecord
        // could not match the record to its script step.
        r->SetArgumentIndex(index);
        record = std::move(r);
      } else {
        auto r = std::make_unique<CAuxPointRecord>();
        r->Capture(context, input, index);
        record = std::move(r);
      }
      break;
    }
    case kStepRegion: {
      // The sign of the parameter is dropped: -2 and 2 give the same mode.
      const int16_t mode = static_cast<int16_t>(std::abs(scriptStep.Param(1)));
      const int16_t pointIndex = static_cast<int16_t>(step->GetPointIndexValue());
      if (scriptStep.value > 0) {
        auto* last = dynamic_cast<CPointListRecord*>(FindLastRecord(index));
        // The cast alone would also accept a class derived from CPointListRecord, so the type code
        // is compared as well before the record is captured into again.
        if (last != nullptr && last->GetTypeCode() == kRecordPointList) {
          last->Capture(context, pointIndex, mode, input);
          last->SetArgumentIndex(index);
          return;
        }
      }
      auto r = std::make_unique<CPointListRecord>();
      // A new list starts from the latest point list of the step, so Copy has to come before
      // Capture, which works on what was copied. The argument index is set last so that it is this
      // step's own.
      if (const CPointListRecord* previous = step->FindLastPointListRecord()) r->Copy(*previous);
      r->Capture(context, pointIndex, mode, input);
      r->SetArgumentIndex(index);
      record = std::move(r);
      break;
    }
    case kStepElementList: {
      auto r = std::make_unique<CElementListRecord>();
      r->Capture(context, input, index);
      record = std::move(r);
      break;
    }
    default:
      record = CommonRecord(context, code, input, index);
      break;
  }
  // Null means that the input was empty for a step that needs a pick or a point.
  if (record != nullptr) step->AddRecord(std::move(record));
}

// Handles fewer codes than RecordInput: a click or window step, for instance, gets a plain base
// record here. Without a script or a matching script step the code is 0.
void CStepStack::CreateRecordForInput(CCommandContext* context, CGeoRef input, int16_t argIndex) {
  const CCommandScript* script = context != nullptr ? context->GetCurrentScript() : nullptr;
  const ScriptStep* scriptStep = script != nullptr ? const_cast<CCommandScript*>(script)->GetStep(argIndex) : nullptr;
  const int16_t code = scriptStep != nullptr ? scriptStep->code : 0;
  if (auto record = CommonRecord(context, code, input, argIndex)) GetCurrentStep()->AddRecord(std::move(record));
}

// Replaces what the latest record of an argument holds, or creates the record when there is none.
// The result is 1 only for an index past the script's last step; 0 does not mean that something
// was changed.
int16_t CStepStack::UpdateStepRecords(CCommandContext* context, CGeoRef input, int16_t argIndex) {
  CCommandScript* script = context != nullptr ? context->GetCurrentScript() : nullptr;
  if (argIndex < 0 || script == nullptr || script->GetStepCount() == 0) return 0;
  if (argIndex >= script->GetStepCount()) return 1;
  CConstructionRecord* record = FindLastRecord(argIndex);
  if (record == nullptr) {
    CreateRecordForInput(context, input, argIndex);
    return 0;
  }
  const int16_t code = script->GetStep(argIndex)->code;
  // The record's type code picks the cast and the script step's code must agree with it. When they
  // disagree the record keeps its old content and the function still returns 0.
  switch (record->GetTypeCode()) {
    case kRecordPoint:
      if (code == kStepPoint || code == kStepPointIndex || code == kStepAuxPoint)
        static_cast<CPointRecord*>(record)->Capture(context, input, argIndex);
      break;
    case kRecordElementPick:
      if (PicksElements(code)) static_cast<CElementPickRecord*>(record)->Capture(context, input, argIndex);
      break;
    case kRecordTextInput:
      if (code == kStepSize || code == kStepQuantity || code == kStepText) {
        auto* text = static_cast<CTextInputRecord*>(record);
        text->Capture(context, input, argIndex);
        // Set again after Capture, as when the record was created, so a size input stays numeric
        // after an update.
        if (code == kStepSize) text->SetNumeric(1);
      }
      break;
    case kRecordToolParam:
      if (code == kStepToolParams) static_cast<CToolParamRecord*>(record)->Capture(context, input, argIndex);
      break;
    case kRecordClick:
      if (code == kStepClick) {
        record->Capture(context, input, argIndex);
        record->SetFlags(input);
      }
      break;
    case kRecordElementList:
      if (code == kStepElementList) static_cast<CElementListRecord*>(record)->Capture(context, input, argIndex);
      break;
    case kRecordTwoPoint:
      if (code == kStepWindow) static_cast<CTwoPointRecord*>(record)->Capture(context, input, argIndex);
      break;
    default:  // base, step end, point index, point list, auxiliary point
      // For these types the captured content stays; only the flags and the argument index follow
      // the new input.
      record->SetFlags(input);
      record->SetArgumentIndex(argIndex);
      break;
  }
  return 0;
}

// The number n counts script steps from 1, so n = 3 looks for argument index 2. The latest record
// with that index goes, together with the records after it; earlier records with the same index
// stay.
void CStepStack::RemoveRecordsFrom(CCommandContext* context, int16_t n) {
  CHistoryStep* step = GetCurrentStep();
  if (const CPatternData* data = PatternOf(context)) {
    // The counters are taken anew before the search, so they change even when no record is found
    // and nothing is removed.
    step->m_elementCounter = data->GetMaxElementNumber();
    step->m_layerCounter = data->GetLayerCount();
  }
  int16_t last = -1;
  for (int16_t i = static_cast<int16_t>(step->GetRecordCount() - 1); i >= 0; --i) {
    if (step->GetRecord(i)->GetArgumentIndex() == n - 1) {
      last = i;
      break;
    }
  }
  // Without a record of that script step nothing is removed: deleting back to the
  // first record would drop the inputs of the steps before it.
  if (last < 0) return;
  // Runs from the end down so that a removal does not shift the indexes still to be visited. The
  // record at `last` is removed too.
  for (int16_t i = static_cast<int16_t>(step->GetRecordCount() - 1); i >= last; --i) step->RemoveRecord(i);
}

// The result is evaluated afresh from the record at each call; an argument without a record gives
// an empty reference.
CGeoRef CStepStack::GetRecordResult(CCommandContext* context, int16_t argIndex) {
  CConstructionRecord* record = FindLastRecord(argIndex);
  return record != nullptr ? record->Evaluate(context) : CGeoRef();
}

// A positive count is read as a pick that is on, a negative one as switched off. With counts 2, 3,
// -1 the record holding 3 is toggled. Records with a count of 0 are passed over.
void CStepStack::SwitchOffLastPick() {
  const CHistoryStep* step = GetCurrentStep();
  for (int16_t i = static_cast<int16_t>(step->GetRecordCount() - 1); i >= 0; --i) {
    auto* pick = dynamic_cast<CElementPickRecord*>(step->GetRecord(i));
    if (pick != nullptr && pick->GetCount() > 0) {
      pick->Toggle();
      return;
    }
  }
}

// The counterpart of SwitchOffLastPick: it starts after the last pick that is on, so picks come
// back in the order they were recorded. With counts 2, -3, -1 the record holding -3 is toggled;
// with none on, the search starts at the first record.
void CStepStack::SwitchOnNextPick() {
  const CHistoryStep* step = GetCurrentStep();
  const int16_t count = step->GetRecordCount();
  int16_t from = 0;
  for (int16_t i = static_cast<int16_t>(count - 1); i >= 0; --i) {
    auto* pick = dynamic_cast<CElementPickRecord*>(step->GetRecord(i));
    if (pick != nullptr && pick->GetCount() > 0) {
      from = static_cast<int16_t>(i + 1);
      break;
    }
  }
  for (int16_t i = from; i < count; ++i) {
    auto* pick = dynamic_cast<CElementPickRecord*>(step->GetRecord(i));
    if (pick != nullptr && pick->GetCount() < 0) {
      pick->Toggle();
      return;
    }
  }
}

// Runs the command of the current script live. With a history mode from 1 the inputs are
// recomputed from the records into `inputs`; in the other modes `inputs` is not read and the
// script's own picked inputs are used.
int16_t CStepStack::RunCommand(CCommandContext* context, CGeoRef* inputs, int32_t extra) {
  CCommandScript* script = context != nullptr ? context->GetCurrentScript() : nullptr;
  CCommandRunner* runner = RunnerOf(context);
  if (script == nullptr || runner == nullptr) return kCommandNotRun;
  CHistoryStep* step = GetCurrentStep();
  CPatternData* data = PatternOf(context);
  int16_t numbers[3];
  CommandNumbers(*script, numbers);
  const int16_t mode = HistoryMode(*script);
  // Declared before the size or layer is touched, so each return below gives both back.
  CDrawStateScope state(context);
  int16_t result = 0;
  if (mode >= 1) {
    runner->BeginCommandRun(step, 0);
    const bool onMaster = data != nullptr && data->GetPieceTable().GetCurrentPiece() == data->GetMasterPiece();
    // Off the master piece the command is refused while this word is 0, before an input is
    // evaluated. A context without a pattern counts as off the master piece.
    if (g_sysAttr.GetInt(kWordOffBase) == 0 && !onMaster) {
      result = kCommandRefused;
    } else {
      FollowSize(context, MasterPiece(context));
      // Writes into the caller's array at the records' argument indexes, checked against
      // kPickedRoom alone, so `inputs` must have room for that many references.
      step->ReevaluateOverSizes(context, inputs, CCommandScript::kPickedRoom);
      // Must follow the re-evaluation: a step-end record may give m_stepOne a new value there, and
      // the re-evaluation puts back the layer it found on entry.
      g_drawState.SetCurrentLayer(script->m_stepOne);
      // The links store the pattern as it is before this command's edit.
      if (auto* param = dynamic_cast<CParamPatternModel*>(context->GetModel())) param->RecomputeLinkValues(context);
      bool ran = false;
      result = Execute(runner, step->m_version, true, numbers, inputs, extra, &ran);
      // A refused, cancelled or unexecuted command leaves no step in the history, and the size
      // list is not rebuilt for it.
      if (ran && KeepsResult(result)) {
        AfterCommand(context, runner);
        CommitHistoryStep(context, *step);
      }
    }
    // Reached by the refused path too, so the BeginCommandRun above is matched in both cases.
    runner->EndCommandRun();
    return result;
  }
  bool ran = false;
  if (mode == -9) {
    runner->BeginCommandRun(step, 0);
    // Takes the picked inputs as they stand: no re-evaluation over the sizes, and no step is
    // committed here.
    result = Execute(runner, step->m_version, true, numbers, script->m_pickedFirst, extra, &ran);
    runner->FinishCommand();
    runner->EndCommandRun();
  } else if (mode != 0 && data != nullptr) {
    // One undo level for the whole command; none for a command that changed nothing
    // (deferring renumbers as a commit does and keeps no step).
    CJournalStep journal(*data, step->GetRecordCount());
    result = Execute(runner, step->m_version, true, numbers, script->m_pickedFirst, extra, &ran);
    // Asked after the command has run, and of the pattern data, not of the result code: what
    // decides is whether something is waiting to be committed.
    if (HasNothingToCommit(*data)) journal.Defer();
    else journal.Commit();
  } else {
    // Reached with mode 0, or with another mode below 1 except -9 when there is no pattern to keep
    // a journal for.
    result = Execute(runner, step->m_version, true, numbers, script->m_pickedFirst, extra, &ran);
  }
  return result;
}

// Runs a recorded step again from its records, without the user's input. It commits nothing
// itself, since the step is already recorded; kCommandNotRun covers a missing step, a step without
// a command and a context that is no runner.
int16_t CStepStack::ReplayStep(CCommandContext* context, CHistoryStep* step) {
  CCommandRunner* runner = RunnerOf(context);
  if (step == nullptr || !step->HasCommand() || runner == nullptr) return kCommandNotRun;
  CCommandScript* script = context->LoadRootCommand(step->m_commandId);
  // A command the command table no longer holds leaves a cleared script, whose
  // command numbers would run some other command.
  if (script->GetCommandId() != step->m_commandId) return kCommandNotRun;
  // The step codes come from the letters as when the command begins: the replayed
  // clicks hand over to the script's execute steps by their code.
  TranslateCommandTexts(script);
  int16_t result = kCommandNotRun;
  {
    // The inner block ends before EndCommandRun, so size and layer are back in place before the
    // run is closed and the script cleared.
    CDrawStateScope state(context);
    runner->BeginCommandRun(step, 1);
    FollowSize(context, MasterPiece(context));
    g_drawState.SetCurrentLayer(script->m_stepOne);
    // The script's own picked inputs are the target here, and Execute below reads the same array,
    // so the recomputed values are what the command gets.
    step->ReevaluateOverSizes(context, script->m_pickedFirst, CCommandScript::kPickedRoom);
    int16_t numbers[3];
    CommandNumbers(*script, numbers);
    bool ran = false;
    result = Execute(runner, step->m_version, false, numbers, script->m_pickedFirst, 0, &ran);
    if (ran && KeepsResult(result)) AfterCommand(context, runner);
  }
  runner->EndCommandRun();
  // Comes last because the command numbers and the inputs are read from this script until the
  // command has run.
  script->ClearCommand();
  return result;
}

// ---- CRecordManager

CRecordManager::CRecordManager(CStepStack* stack) : m_stack(stack) {}

void CRecordManager::CommitStep(CCommandContext* context) { CommitHistoryStep(context, *m_stack->GetCurrentStep()); }

// Saves what the replayed steps will overwrite; EndReplay puts it back. There is one set of saved
// values, so the two calls must be paired and not nested: a second BeginReplay would overwrite the
// first one's values.
void CRecordManager::BeginReplay(CCommandContext* context) {
  if (const CPatternData* data = PatternOf(context)) {
    m_savedElementNumber = data->GetMaxElementNumber();
    m_savedLayerNumber = data->GetLayerCount();
  }
  m_replaying = 1;
  if (CCommandRunner* runner = RunnerOf(context)) {
    m_savedReplayField = runner->GetReplayField();
    runner->SetReplayField(0);
  }
}

void CRecordManager::EndReplay(CCommandContext* context) {
  if (CPatternData* data = PatternOf(context)) {
    data->SetMaxElementNumber(m_savedElementNumber, 0);
    data->SetLayerCount(m_savedLayerNumber, 0);
  }
  m_replaying = 0;
  if (CCommandRunner* runner = RunnerOf(context)) runner->SetReplayField(m_savedReplayField);
}

// Step numbers count from 1 and the last one is included, so this covers the list from its first
// step to its step count.
void CRecordManager::ReplayAll(CCommandContext* context) {
  CParametricPattern* pattern = ParametricOf(context);
  if (pattern == nullptr) return;
  Replay(context, 1, pattern->GetStepList().GetStepCount(), false);
}

// Differs from ReplayAll in the last argument too: the edits of the steps join the change pending
// on the pattern.
void CRecordManager::ReplayRange(CCommandContext* context, int first, int last) { Replay(context, first, last, true); }

namespace {

// The size-table values of a step go into the size table's row of the master piece,
// each into the column at its own position when that column's label is its label.
void WriteSizeTableValues(CPatternData* data, const CHistoryStep& step) {
  CLabeledTable table;
  data->GetSizeTable(table);
  int rows = 0;
  int columns = 0;
  table.GetSize(&rows, &columns);
  // A table without columns has no row to fill, and the name buffer would be empty.
  if (columns <= 0) return;
  // The row as it is, so that the columns no entry matches keep their values.
  std::vector<char> names(static_cast<size_t>(columns) * kTableNameSlot, '\0');
  std::vector<float> values(static_cast<size_t>(columns), 0.0f);
  const int32_t master = data->GetMasterPiece();
  // The row must be read before it is written, because SetPieceSizeRow below gets the whole row
  // back. When it cannot be read nothing is written.
  if (data->GetPieceSizeRow(master, names.data(), values.data()) == 0) return;
  // Entries beyond the table's columns are ignored. With entries S, M, L and columns S, M, XL the
  // first two values are written and XL keeps its own; a label that now stands in another column
  // is not looked for.
  const int n = std::min(step.GetSizeEntryCount(), columns);
  for (int e = 0; e < n; ++e)
    if (std::strcmp(&names[static_cast<size_t>(e) * kTableNameSlot], step.GetSizeLabel(e)) == 0)
      values[static_cast<size_t>(e)] = step.GetSizeValue(e);
  data->SetPieceSizeRow(master, names.data(), values.data());
}

}  // namespace

// Replays the steps from `first` to `last`, both counted from 1. What is shared by the steps is
// saved before the loop and given back in reverse order after it; the size list and the all-sizes
// word are saved and given back around each step that runs.
void CRecordManager::Replay(CCommandContext* context, int first, int last, bool range) {
  CParametricPattern* pattern = ParametricOf(context);
  CCommandRunner* runner = RunnerOf(context);
  if (pattern == nullptr || runner == nullptr) return;
  CStepList& list = pattern->GetStepList();
  // Filled again below with step numbers counted from 1, for the steps that lost a reference. An
  // early return above leaves the previous list in place.
  m_lostSteps.clear();
  BeginReplay(context);
  DrawingSnapshot saved;
  list.SaveAndApplyDrawingState(pattern, &saved);
  CHistoryStep* defaultStep = m_stack->GetDefaultStep();
  // For first = 2 and last = 4 the indexes 1, 2 and 3 are visited.
  for (int i = first - 1; i < last; ++i) {
    CHistoryStep* step = list.GetStep(i);
    if (step == nullptr || !step->IsComplete()) continue;
    // Makes the listed step the current one, so code that asks the stack during the replay works
    // on this step while nothing is pushed.
    m_stack->SetDefaultStep(step);
    // A copy, not a reference: the context's list may be overwritten below and is put back from
    // here.
    const CIntArray sizes = context->GetSizeList();
    const int32_t allSizes = g_sysAttr.GetInt(kWordAllSizes);
    // The size-table step is not run as a command; its stored values are written directly. Nothing
    // has been changed for the step yet, so leaving here needs no restoring.
    if (step->m_commandId == kSizeTableCommand) {
      WriteSizeTableValues(pattern, *step);
      continue;
    }
    if (step->m_recordedOnMaster != 0) {
      const int32_t mode = step->m_allSizes;
      g_sysAttr.SetValue(&mode, kWordAllSizes);
    } else {
      bool listed = false;
      for (int k = 0; k < sizes.GetSize() && !listed; ++k) listed = sizes.GetAt(k) == step->m_masterPiece;
      // A step recorded on a piece that is no longer in the size list is skipped, again before
      // something has to be restored.
      if (!listed) continue;
      CIntArray one;
      // For master piece 3 and a step recorded on piece 5 the list becomes 3, 5, so inputs are
      // evaluated for these two alone.
      one.Add(pattern->GetMasterPiece());
      one.Add(step->m_masterPiece);
      context->GetSizeList() = one;
    }
    // Sets the numbering back to where the step began when recorded. Later steps name elements by
    // number, so elements made under other numbers would leave those names pointing elsewhere.
    pattern->SetMaxElementNumber(step->m_elementCounter, 1);
    pattern->SetLayerCount(step->m_layerCounter, 1);
    // A replayed range is one change: each step joins what is pending and closes no
    // step of its own, so the step list stays as it is while its own steps run.
    CJournalStep journal(range ? pattern : nullptr, CJournalStep::Open::kJoin);
    m_stack->ReplayStep(context, step);
    // Read after the replay, because the re-evaluation inside it clears the mark and sets it again
    // from the records.
    if (step->LostReference()) m_lostSteps.push_back(i + 1);
    journal.Defer();
    context->GetSizeList() = sizes;
    g_sysAttr.SetValue(&allSizes, kWordAllSizes);
  }
  m_stack->SetDefaultStep(defaultStep);
  list.RestoreDrawingState(pattern, saved);
  EndReplay(context);
}

int CRecordManager::DeleteSteps(CCommandContext* context, int first, int last) {
  CParametricPattern* pattern = ParametricOf(context);
  if (pattern == nullptr) return 0;
  CStepList& list = pattern->GetStepList();
  // The same index is used each time because the following steps move up after a deletion: for
  // first = 3 and last = 5, index 2 is deleted three times.
  for (int k = first; k <= last; ++k) list.DeleteStep(first - 1);
  return list.GetTotalCount();
}

namespace {

// The element numbers "E<n>" in a point tag ("PRJ(E5,0.25)", "INT(E3,E4,0.5)").
void TagElements(const std::string& tag, std::vector<int32_t>& out) {
  // Stops one short of the end because the next character is examined. An E counts only at the
  // start or after a bracket or comma, so the E inside a longer name is passed over;
  // "INT(E3,E4,0.5)" gives 3 and 4, atoi stopping at the first non-digit.
  for (size_t i = 0; i + 1 < tag.size(); ++i)
    if (tag[i] == 'E' && (i == 0 || tag[i - 1] == '(' || tag[i - 1] == ',') && std::isdigit(static_cast<unsigned char>(tag[i + 1])))
      out.push_back(std::atoi(tag.c_str() + i + 1));
}

// The element numbers the inputs of a step name: its picks, its points on elements
// and its element lists.
std::vector<int32_t> NamedElements(const CHistoryStep& step) {
  // Duplicates are kept, since the caller only asks whether some number lies in a range.
  std::vector<int32_t> out;
  for (int16_t k = 0; k < step.GetRecordCount(); ++k) {
    const CConstructionRecord* r = step.GetRecord(k);
    if (const auto* pick = dynamic_cast<const CElementPickRecord*>(r)) {
      for (int i = 0; i < pick->GetTextCount(); ++i) {
        // "7,1" gives element 7 and "7,0" is passed over; a text without a comma is read as a
        // number from its start.
        const std::string text = pick->GetText(i).value_or("");
        const size_t comma = text.find(',');
        // "n,0" is a numbered point, no element.
        if (comma != std::string::npos && text.compare(comma + 1, std::string::npos, "0") == 0) continue;
        out.push_back(std::atoi(text.c_str()));
      }
    } else if (const auto* points = dynamic_cast<const CPointRecord*>(r)) {
      for (int i = 0; i < points->GetCount(); ++i) TagElements(points->GetText(i).value_or(""), out);
    } else if (const auto* two = dynamic_cast<const CTwoPointRecord*>(r)) {
      // The record's own element list and the elements named in its two point texts are both
      // collected.
      out.insert(out.end(), two->GetElements().begin(), two->GetElements().end());
      for (int i = 0; i < 2; ++i) TagElements(two->GetText(i).value_or(""), out);
    } else if (const auto* list = dynamic_cast<const CElementListRecord*>(r)) {
      for (int i = 0; i < list->GetElements().GetSize(); ++i) out.push_back(list->GetElements().GetAt(i));
    }
  }
  return out;
}

}  // namespace

// Lists the later steps whose inputs directly name an element that step n made, so that a caller
// can tell what depends on it. Steps that depend on it only through another step are not followed.
std::vector<int> CRecordManager::GetStepsUsing(CCommandContext* context, int n) const {
  std::vector<int> users;
  CParametricPattern* pattern = ParametricOf(context);
  if (pattern == nullptr) return users;
  const CStepList& list = pattern->GetStepList();
  const int total = list.GetTotalCount();
  const CHistoryStep* step = list.GetStep(n - 1);
  // The last step gives an empty list: no step follows to use its elements, and there is no next
  // counter to bound them.
  if (step == nullptr || n >= total) return users;
  // Step n made the numbers past the counter it began with, up to the one the next
  // step began with.
  const int32_t from = step->m_elementCounter, to = list.GetStep(n)->m_elementCounter;
  // A step that made no elements can have no users.
  if (to <= from) return users;
  // Index n is the step after step n, since n counts from 1. With counters 40 and 45, a later step
  // naming element 43 is listed, once however many of the numbers 41 to 45 it names.
  for (int k = n; k < total; ++k) {
    const std::vector<int32_t> named = NamedElements(*list.GetStep(k));
    if (std::any_of(named.begin(), named.end(), [&](int32_t e) { return e > from && e <= to; })) users.push_back(k + 1);
  }
  return users;
}

// Does nothing when the pattern is not parametric.
void CRecordManager::AddPbuName(CCommandContext* context, const char* name) {
  if (CParametricPattern* pattern = ParametricOf(context)) pattern->GetStepList().AddPbuName(name);
}
