// CDesignController: the studio's input controller for
// pattern design and grading. It fills the input controller's empty operations:
// the work of execute steps, the dialogs of dialog steps and their answers, the
// ten command groups that carry a finished command out, and the arrow keys that
// shorten or lengthen the result of a few commands while they wait on a loop step.
// The tools, dialogs and command groups sit above this folder; the program hands
// them in through the ports at start-up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/Containers.h"
#include "control/CommandRows.h"
#include "control/ToolController.h"

class CPatternModel;
class CFormula;
class CRegradePort;

// The tool objects' step routines that execute steps call (the tools implement it).
class CToolStepPort {
 public:
  virtual ~CToolStepPort() = default;
  // Each sets the script's next step itself.
  virtual void ExecuteDrawStep(CDesignController& c, CGeoRef* refs) = 0;
  virtual void ExecuteTextStep(CDesignController& c, CGeoRef* refs) = 0;
  virtual void ExecutePieceStep(CDesignController& c, CGeoRef* refs) = 0;
  // These answer 0 for success.
  virtual int16_t ExecuteEditStep(int16_t mode, CDesignController& c, int16_t selector, CGeoRef* refs) = 0;
  virtual int16_t DimensionStep1(CDesignController& c, CGeoRef* refs) = 0;
  virtual int16_t DimensionStep2(CDesignController& c, CGeoRef* refs) = 0;
  virtual int16_t DimensionStep3(CDesignController& c, CGeoRef* refs) = 0;
  // The reference the third dimension step records as input 11 (one 16-byte cell).
  virtual CGeoRef MeasureBox(CDesignController& c, CGeoRef* refs) = 0;
  // The curve edit tool's steps: a curve reshaped by its row of points (which 1 or
  // 2, the sub-action the stage), curves merged (selector the merge mode) and a
  // curve squared to a line (selector 11 to 13).
  virtual int16_t ModifyCurvePoints(int16_t which, CDesignController& c, int16_t subAction, CGeoRef* refs) = 0;
  virtual int16_t MergeCurves(CDesignController& c, CGeoRef* refs, int16_t selector) = 0;
  virtual int16_t SquareCurveToLine(CDesignController& c, CGeoRef* refs, int16_t selector) = 0;
};

// What the draw and piece tools are about to place (a symbol, a picture, an
// attribute block), shown under the cursor by the commands that place them (the
// tools implement it).
class CPlacementPreviewPort {
 public:
  virtual ~CPlacementPreviewPort() = default;
  // The element the running command would place now; empty for none.
  virtual CGeoRef GetPlacementPreview(int16_t commandId) = 0;
};

struct ActionHandler {
  uint16_t code;
  ActionFamily family;
};
// Every action code an execute step may carry, by code (each once).
std::span<const ActionHandler> ActionCodeHandlers();
// The codes whose steps also run off the base size and while the history replays.
bool RunsPerSize(uint16_t code);
// The size a pass or a command works in: the drawing state, the painter and the
// evaluator follow it.
void FollowSize(CCommandContext* context, int32_t size);

// The parameter record of a dialog number that GetDialogResult reads.
struct DialogAnswer {
  int16_t number;
  int16_t fileNumber;   // "$$" and this number
  int32_t recordSize;   // bytes of the one record; 0: a fixed answer without a file
  int32_t exitOffset;   // byte position of the exit word; the fixed answer when no file
};
std::span<const DialogAnswer> DialogAnswers();
// 14820 keeps two texts and a 32-bit count: it is read by its own rule.
inline constexpr int16_t kCountAnswered = 14820;
// The dialogs CreateStepDialog makes, by number.
struct DialogMaker {
  int16_t number;
  int16_t resource;
  int32_t mode;          // 0: no mode field
  int16_t commandField;  // the curve library's command field
};
std::span<const DialogMaker> DialogMakers();

class CDesignController : public CToolController {
 public:
  static constexpr int kGroupCount = 10;

  CDesignController();
  CDesignController(CPatternModel* model, CFormula* formula);
  ~CDesignController() override;

  // ---- ports (set by the program at start-up; a test sets its own)
  void SetToolSteps(CToolStepPort* port) { m_tools = port; }
  void SetDialogFactory(CStepDialogFactory* factory) { m_dialogs = factory; }
  // Group routine `group` (1 to 10).
  void SetCommandGroup(int group, CCommandGroup* routine);
  CCommandGroup* GetCommandGroup(int group) const;
  // The routine of an action family told in a later part of the tool framework.
  void SetStepFamily(ActionFamily family, CStepFamily* routine);

  // ---- the input controller's operations
  int16_t ExecuteStep(CGeoRef* references) override;
  int16_t GetDialogResult(int16_t number, int16_t keepInput) override;
  std::unique_ptr<CStepDialog> CreateStepDialog(int16_t number) override;
  int16_t ExecuteGroup(int16_t group, int16_t first, int16_t second, CGeoRef* refs) override;
  int16_t ExecuteStepGroup(int16_t group, int16_t first, int16_t second, CGeoRef* refs) override;
  int16_t OnKeyInText(int32_t key, const char* text) override;

  // ---- regrading of changed elements and of graded layers (Regrade.cpp)
  void SetRegradePort(CRegradePort* port) { m_regrade = port; }
  int16_t RegradeChangedElements(CIntArray& sizes, int16_t fromLayers) override;
  virtual int16_t UpdateDependents();
  virtual int16_t UpdateAttachedNotches();
  int16_t RegradeGradedLayers() override;
  virtual int16_t UpdateGradedLayerDependents();
  // The dependents of the changed elements, read in the first applied size.
  void ClassifyDependents(const CIntArray& changed, CIntArray& notches, CIntArray& sized, CIntArray& attached,
                          CIntArray& attachedNumbers);

  // ---- pointer feedback (PointerFeedback.cpp): the cursor for the step, the snap
  // candidate, the point marked along the element under the cursor, the rubber band
  int16_t OnMouseMove(int32_t keyFlags, intptr_t point) override;
  void TrackModeThree(intptr_t point) override;
  void TrackPlain(intptr_t point) override;
  void TrackSnap(intptr_t point) override;
  void TrackOther(intptr_t point) override;
  void SetPlacementPreview(CPlacementPreviewPort* port) { m_preview = port; }
  // The resource number of the cursor the hooks last chose (0 before any).
  int16_t GetCursorId() const { return m_cursorId; }

  CIntArray m_rulePoints;

 private:
  StepAnswer RunToolStep(ActionFamily family, uint16_t action, int16_t subAction, CGeoRef* refs);
  // The command's picks (20 references) taken again in every applied size into
  // `perSize`: component k of a slot is what its picks give in the k-th size. False
  // when they come in that form already (a history step's command, a replay).
  bool PicksInEverySize(const CGeoRef* refs, CGeoRef* perSize);
  // A live command's picked and typed points evaluated again in every size it
  // applies to, as the history evaluates them (component k: the k-th size); false when
  // it applies to one size or has no points.
  bool PointsInEverySize(const CGeoRef* refs, CGeoRef* perSize);
  bool ArrowsOnResult(int32_t key);
  bool ArrowsOnRotation(int32_t key);
  bool ArrowsOnPointChain(int32_t key);
  void ShowCursor(int16_t onWhite, int16_t onOther);
  void MarkPointCandidate(CCommandScript& script, const ScriptStep& step, const int32_t* device);
  void MarkDerivedPoint(CCommandScript& script, const ScriptStep& step, const int32_t* device);
  void ShowRotationAngle(CCommandScript& script);

  CToolStepPort* m_tools = nullptr;
  CRegradePort* m_regrade = nullptr;
  CStepDialogFactory* m_dialogs = nullptr;
  CCommandGroup* m_groups[kGroupCount + 1] = {};
  CStepFamily* m_families[static_cast<size_t>(ActionFamily::kCount)] = {};
  int16_t m_cursorId = 0;
  CPlacementPreviewPort* m_preview = nullptr;
};

