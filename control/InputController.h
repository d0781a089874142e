// CInputController: turns the input of a pattern view into the steps of an
// interactive command. A command is a script of steps from the command table; the
// controller copies it into a script of its context, takes the view's mouse, key and
// typed-text messages, collects each step's points, elements and values, and moves
// from step to step. It never waits: every message is answered by posting one reply
// to the view, which hands the message named in the reply back. Commands nest: a
// command whose history mode allows it runs inside the running one and hands its
// result to the waiting step below.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/ControllerPorts.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/HistoryStep.h"
#include "formula/StepInput.h"
#include "formula/StepStack.h"
#include "pattern/JournalStep.h"

class CCommandTable;
class CPatternData;

class CInputController : public CCommandContext, public CCommandRunner, public CClickHandler {
 public:
  // What the prompt says when a step or a command cannot take what it was given.
  enum : int32_t {
    kTextNoSuchCommand = 20669,  // a typed name that names no command, none running
    kTextNotTaken = 20670,       // a typed text the current step has no use for
    kTextNotAPoint = 20671,      // a typed text where a point is asked for
    kTextNotAValue = 20672,      // a typed value that does not evaluate
    kTextNothingMade = 20673,    // a command whose picks and values made nothing
  };
  // Notes kept of what the controller passed over (the newest last).
  static constexpr size_t kNoteRoom = 64;

  CInputController();
  ~CInputController() override;

  // ---- binding (before every message): the view's reply port, the frame, the table
  void SetReplyPort(CViewReplyPort* port) { m_reply = port; }
  void SetFramePort(CFramePort* port) { m_frame = port; }
  CFramePort* GetFramePort() const { return m_frame; }
  // The command table the commands come from (g_commandTable unless set).
  void SetCommandTable(const CCommandTable* table) { m_table = table; }
  const CCommandTable& GetCommandTable() const;
  // The model takes the pattern data; so does the painter, when there is one.
  void AttachPatternData(CPatternData* data);

  // ---- the entry point: the result of the operation called, else 0
  virtual int16_t OnViewMessage(int32_t message, intptr_t wParam, intptr_t lParam);

  // ---- the stepping and its operations
  virtual int16_t BeginCommand(int32_t commandId, intptr_t parameter);
  virtual void EndCommand();
  // Steps the current script after `event`; the code, and in *nextMessage what to
  // post (posted when the code is not 0).
  virtual int16_t AdvanceScript(int32_t event, int16_t keepInput, int32_t* nextMessage);
  virtual int16_t CompleteScript(CGeoRef* references, int16_t count);
  virtual void RunDialogStep();
  virtual void DrawStepFeedback(int16_t kind, const int32_t* device);
  // The handler of an X step; the base does nothing.
  virtual int16_t ExecuteStep(CGeoRef* /*references*/) { return 0; }
  // The answer of an L step's dialog; the base has none (0).
  virtual int16_t GetDialogResult(int16_t /*number*/, int16_t /*keepInput*/) { return 0; }
  virtual std::unique_ptr<CStepDialog> CreateStepDialog(int16_t /*number*/) { return nullptr; }
  virtual int16_t ExecuteGroup(int16_t, int16_t, int16_t, CGeoRef*) { return 0; }
  virtual int16_t ExecuteStepGroup(int16_t, int16_t, int16_t, CGeoRef*) { return 0; }
  virtual int16_t RegradeGradedLayers() { return 0; }
  virtual int16_t RegradeChangedElements(CIntArray& /*pieces*/, int16_t /*flag*/) { return 0; }

  // ---- step input (StepCollect.cpp)
  virtual int16_t OnLeftButton(int32_t keyFlags, intptr_t point);
  virtual int16_t OnRightButton(int32_t keyFlags, intptr_t point);
  virtual int16_t OnMouseMove(int32_t keyFlags, intptr_t point);
  virtual int16_t OnKeyInText(int32_t key, const char* text);
  virtual int16_t TakeTypedInput(int32_t key, const char* text);
  // Whether the running command's step waits for a typed text (a name, a rule): what
  // is typed then is the step's, even when it is also a command's typed name.
  bool WaitsForTypedText() const;
  int16_t TakePick(int32_t x, int32_t y);
  void TakeTypedValue();
  // A point typed at a P step: "ax..ay.." where it lies, "x..y..", "dx..dy.." or two
  // values with a comma from the last point the command placed; 2 when the step has
  // its points, 0 when it waits for more or refused the text (and said why).
  int16_t TakeTypedPoint(CCommandScript& script, const ScriptStep& step, const char* text);
  // The status line's prompt becomes the reason (text `number`), the typed text and
  // the current step's prompt: what a step that cannot take an input shows.
  void SayNotTaken(int32_t number, const char* typed);
  void ShowStepPrompt(CCommandScript* script, int16_t step, int16_t reset);
  // Pointer-tracking hooks for the design controller's feedback; nothing here.
  virtual void TrackModeThree(intptr_t) {}
  virtual void TrackPlain(intptr_t) {}
  virtual void TrackSnap(intptr_t) {}
  virtual void TrackOther(intptr_t) {}

  // The text the prompt shows when the running command ends having made nothing:
  // what a tool found missing, instead of the plain "nothing was made".
  void SetEndReason(int32_t text) { m_endReason = text; }

  // ---- sizes
  virtual void GetApplySizes(CIntArray& list);
  void SetSizeList(const CIntArray& list);
  void BeginSizeChange(CHistoryStep* step, int16_t noRollback);
  void EndSizeChange();
  bool IsWorkingOffBase() const;
  bool IsOtherCheckedSize(int32_t pieceId) const;
  bool IsCommandRunning() const;
  // The running command's record marks it as one the history does not keep (its
  // history kind is 1). The pattern carries no flag that records such commands
  // after all, so the record alone decides.
  bool IsUnrecordedCommand() const;

  // ---- the pattern's history, for the construction-step replay dialog (1-based)
  // Replays `count` steps from `first`; steps that lost the element their input
  // named are told (TellLostReferences).
  void ReplaySteps(int first, int count);
  // The steps of the manager's last replay whose input named an element that is
  // gone, told in one message with their numbers (their points keep their last place).
  void TellLostReferences(const CRecordManager& manager);
  // Keeps the first n steps; n < 1 empties the history and the elements (the
  // pieces and the size table stay).
  void TruncateHistory(int n);
  // Step n, or null outside the committed steps.
  CHistoryStep* GetHistoryStep(int n) const;
  // Deletes `count` steps from `from`; the steps left.
  int DeleteHistorySteps(int from, int count);
  // The later steps that use what step n made (1-based, in order).
  std::vector<int> StepsUsingHistoryStep(int n) const;
  // Whether the record's history mode ends a running command (other than 0, 1, -1).
  static bool EndsRunningCommand(int16_t historyMode) {
    return historyMode != 0 && historyMode != 1 && historyMode != -1;
  }

  // ---- the history's calls (CCommandRunner)
  void BeginCommandRun(CHistoryStep* step, int16_t flag) override { BeginSizeChange(step, flag); }
  void EndCommandRun() override { EndSizeChange(); }
  int16_t ExecuteCommand(const int16_t numbers[3], CGeoRef* inputs, int32_t extra) override;
  int16_t ExecuteOldCommand(const int16_t numbers[3], CGeoRef* inputs, int32_t extra) override;
  void FinishCommand() override { RegradeGradedLayers(); }
  void RebuildSizeList() override;
  int32_t GetReplayField() const override { return m_sizeChange; }
  void SetReplayField(int32_t value) override { m_sizeChange = static_cast<uint8_t>(value != 0); }
  // A replayed click: the execute step the history made current runs again on the
  // step's inputs, as it ran when the command was given; 0 when the current step is
  // no execute step or the context is not this controller.
  int16_t HandleClick(CCommandContext* context, CGeoRef* args, int16_t argCount) override;
  // Whether the running execute step is a replayed click (its inputs come from the
  // history, one component a size, and the size it runs for is current).
  bool IsReplayingClick() const { return m_replayingClick; }

  CGeoRef m_resultRef;      // cleared at every BeginCommand; the view draws it
  CGeoRef m_candidateRef;   // the snap candidate under the cursor during a point step
  // The point marked along the element under the cursor, drawn over at the next move.
  bool m_derivedMarked = false;
  FPoint m_derivedPoint;

  // What the controller passed over or could not reach, for the log.
  void Note(const std::string& text);
  const std::vector<std::string>& GetNotes() const { return m_notes; }

 protected:
  void Post(int32_t message, intptr_t parameter);
  const ScriptStep* CurrentStep() const;
  // The engine's view of the current step (pick and snap modes, the entry).
  CStepInput& StepInputFor(CCommandScript& script, const ScriptStep& step);
  // The lines from point to point through the first `count` components of `chain`
  // (each one's first point), drawn in the engine's draw mode (0 plain, -1 in the
  // background colour, -2 in the contrast colour) and not stored.
  void DrawConnectingLines(const CGeoRef& chain, int count, int16_t drawMode);
  // Whether a device point lies in the painter's view box (its edges included).
  bool InViewBox(int x, int y) const;

 private:
  void StartRootScript(int32_t commandId);
  void StartNestedScript(int32_t commandId);
  int16_t FirstStage(CCommandScript& script, int32_t event, int16_t keepInput, int32_t* nextMessage, bool* done);
  void RestartOrFinish(CCommandScript& script, int32_t* nextMessage);
  void LeavePointStep(CCommandScript& script, bool anyPointMode);
  void ChainAfterArrow(CCommandScript& script, const ScriptStep& step, const CGeoRef& kept, int16_t before, int16_t n);
  void TakeNestedResult(CCommandScript& script);
  void HandleKeyUp(int32_t key);
  int16_t ClickOnZStep(CCommandScript& script, int32_t keyFlags, intptr_t point);

  CViewReplyPort* m_reply = nullptr;
  CFramePort* m_frame = nullptr;
  const CCommandTable* m_table = nullptr;
  uint8_t m_sizeChange = 0;
  // The journal steps of the command runs under way, the innermost last.
  std::vector<std::unique_ptr<CJournalStep>> m_commandSteps;
  bool m_replayingClick = false;
  bool m_rootMarkPushed = false;  // the pool mark of the running root command
  CStepInput m_stepInput;
  std::unique_ptr<CStepDialog> m_modeless;  // the last modeless panel a step showed
  CGeoRef m_arrowPicked;  // the step's picks at the first arrow key after a click
  std::vector<std::string> m_notes;
  int32_t m_endReason = 0;  // the text the prompt shows once the running command ended
};

// The step kind of a script step (set from its letter when the command begins).
enum : int16_t {
  kKindP = 1, kKindD = 2, kKindE = 3, kKindW = 4, kKindO = 5, kKindS = 6, kKindQ = 7, kKindT = 8,
  kKindX = 9, kKindL = 10, kKindU = 11, kKindV = 12, kKindN = 13, kKindM = 14, kKindZ = 15,
  kKindR = 16, kKindA = 17,
};
// The steps that pick elements.
inline bool IsElementKind(int16_t kind) {
  switch (kind) {
    case kKindD: case kKindE: case kKindW: case kKindO: case kKindN: case kKindM: case kKindR:
      return true;
    default:
      return false;
  }
}
// Fields of a step beyond its count and prompt: flags (1 Ctrl, 2 Shift allowed),
// mode, next and alternative step (1-based), key jumps.
inline int16_t StepFlags(const ScriptStep& s) { return s.Param(1); }
inline int16_t StepMode(const ScriptStep& s) { return s.Param(2); }
inline int16_t StepNextField(const ScriptStep& s) { return s.Param(3); }
inline int16_t StepAltField(const ScriptStep& s) { return s.Param(4); }
inline int16_t StepKeyJumps(const ScriptStep& s) { return s.Param(5); }
// The selection categories an element step's clicks take (0: every element), as the
// engine's pick reads its entry's category mask.
inline int16_t StepPickCategories(const ScriptStep& s) { return s.Param(7); }
// The command record's words as a script keeps them.
enum : int {
  kWordId = 0, kWordFollowUp = 1, kWordGroup = 2, kWordFirst = 3, kWordSecond = 4, kWordHistoryMode = 5,
  kWordLayerReset = 6, kWordRestart = 7, kWordHistoryKind = 9,
};
