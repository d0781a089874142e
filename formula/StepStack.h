// CStepStack and CRecordManager: the history step of the running command, built up
// record by record as the command script takes its inputs, and the manager that
// copies complete steps into the pattern's step list and replays that list with the
// element and layer numbers each step first ran with.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/GeometryEngine.h"

class CCommandContext;
class CConstructionRecord;
class CHistoryStep;

// The input controller's command operations, which belong to the tool frame. The
// step stack reaches them through the command context it is given (the controller
// is the context); without them a command runs nothing.
class CCommandRunner {
 public:
  virtual ~CCommandRunner() = default;
  // Marks the controller busy; flag 0 also rolls the pattern's pending journal back.
  virtual void BeginCommandRun(CHistoryStep* step, int16_t flag) = 0;
  // Commits the pattern's journal step and frees the controller.
  virtual void EndCommandRun() = 0;
  // The execution of a step of version 200 (current) or 100 (old): the three command
  // numbers and the inputs; the command's result code.
  virtual int16_t ExecuteCommand(const int16_t numbers[3], CGeoRef* inputs, int32_t extra) = 0;
  virtual int16_t ExecuteOldCommand(const int16_t numbers[3], CGeoRef* inputs, int32_t extra) = 0;
  virtual void FinishCommand() = 0;
  // Rebuilds the size list the controller hands to commands.
  virtual void RebuildSizeList() = 0;
  // The controller's second field, held at 0 while a replay runs.
  virtual int32_t GetReplayField() const = 0;
  virtual void SetReplayField(int32_t value) = 0;
};

// Result codes of a command with a meaning for the history.
constexpr int16_t kCommandNotRun = 2;      // a step without command or of a version too old
constexpr int16_t kCommandRefused = 6;     // not run: the current piece is not the master piece
constexpr int16_t kCommandCancelled = 17;  // ran without result

// System attribute words the history reads.
constexpr int16_t kWordOffBase = 6;     // not 0: recorded commands also run off the master piece
constexpr int16_t kWordAllSizes = 61;   // 1: a command on the master piece applies to every checked piece

// Appends a copy of a complete step to the step list of the context's parametric
// pattern as a pending step; an incomplete step (or no such pattern) is left out.
// Whether a copy was made.
bool CommitHistoryStep(CCommandContext* context, const CHistoryStep& step);

class CStepStack {
 public:
  CStepStack();
  CStepStack(const CStepStack&) = delete;
  CStepStack& operator=(const CStepStack&) = delete;
  virtual ~CStepStack();

  // The last pushed step, or the default step when none is pushed.
  CHistoryStep* GetCurrentStep() const;
  CHistoryStep* GetDefaultStep() const { return m_defaultStep; }
  // A replay makes the step it runs the default step (not owned).
  void SetDefaultStep(CHistoryStep* step) { m_defaultStep = step; }
  int GetPushedCount() const { return static_cast<int>(m_pushed.size()); }

  // The current step cleared and set up for the context's current command.
  void BeginStep(CCommandContext* context);
  // A new step for a nested command script, set up as in BeginStep.
  void PushStep(CCommandContext* context);
  // Deletes the last pushed step, or clears the default step when none is pushed.
  void PopStep();
  // Deletes every pushed step and clears the default step.
  void ClearAll();

  // The record of the current script step from its input, appended to the current
  // step; past the last script step a step-end record.
  void RecordInput(CCommandContext* context);
  // The input of script step argIndex given or changed outside the normal advance:
  // its last record captured again, or a record made. 0, or 1 for an index past the
  // steps (nothing done).
  int16_t UpdateStepRecords(CCommandContext* context, CGeoRef input, int16_t argIndex);
  void CreateRecordForInput(CCommandContext* context, CGeoRef input, int16_t argIndex);
  // Stepping back to script step n-1: the element and layer counters are taken from
  // the pattern again and the records from the last back to the last one of argument
  // n-1 are deleted (none when no record has that argument).
  void RemoveRecordsFrom(CCommandContext* context, int16_t n);
  // The evaluation of the last record of that argument; empty when there is none.
  CGeoRef GetRecordResult(CCommandContext* context, int16_t argIndex);
  void SwitchOffLastPick();
  void SwitchOnNextPick();

  // Runs the context's current command with the inputs (CCommandScript::kPickedRoom
  // of them); the command's result code.
  int16_t RunCommand(CCommandContext* context, CGeoRef* inputs, int32_t extra);
  // Runs one recorded step; the command's result code, kCommandNotRun for a step
  // without command.
  int16_t ReplayStep(CCommandContext* context, CHistoryStep* step);

 private:
  void SetUpStep(CCommandContext* context, CHistoryStep* step) const;
  CConstructionRecord* FindLastRecord(int16_t argIndex) const;
  // Whether an execute step ran after the last record of that argument.
  bool TakenSinceLastRecord(int16_t argIndex) const;

  CHistoryStep* m_defaultStep;
  std::vector<std::unique_ptr<CHistoryStep>> m_pushed;
};

class CRecordManager {
 public:
  explicit CRecordManager(CStepStack* stack);
  CRecordManager(const CRecordManager&) = delete;
  CRecordManager& operator=(const CRecordManager&) = delete;
  virtual ~CRecordManager() = default;

  CStepStack* GetStepStack() const { return m_stack; }
  bool IsReplaying() const { return m_replaying != 0; }

  // The current step into the step list as a pending step, when complete.
  void CommitStep(CCommandContext* context);
  void BeginReplay(CCommandContext* context);
  void EndReplay(CCommandContext* context);
  // Replays every step of the current undo level, or steps first to last (1-based).
  void ReplayAll(CCommandContext* context);
  void ReplayRange(CCommandContext* context, int first, int last);
  // The steps (1-based) of the last replay whose input named an element that no
  // longer exists: their points stand where the recorded point function last left
  // them, the same in every size, and the user should be told.
  const std::vector<int>& GetStepsWithLostReferences() const { return m_lostSteps; }
  // Deletes steps first to last (1-based); the number of committed steps left.
  int DeleteSteps(CCommandContext* context, int first, int last);
  // The later steps (1-based, in order) whose inputs name an element step n made:
  // they would lose it if step n went.
  std::vector<int> GetStepsUsing(CCommandContext* context, int n) const;
  void AddPbuName(CCommandContext* context, const char* name);

 private:
  void Replay(CCommandContext* context, int first, int last, bool range);

  CStepStack* m_stack;
  int32_t m_savedElementNumber = 0;
  int32_t m_savedLayerNumber = 0;
  uint8_t m_replaying = 0;
  int32_t m_savedReplayField = 0;
  std::vector<int> m_lostSteps;
};

extern CStepStack g_stepStack;
extern CRecordManager g_recordManager;
