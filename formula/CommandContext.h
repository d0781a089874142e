// CCommandContext: the state an interactive pattern command runs in: the pattern
// editing model it works through, the element painter of the active view, the formula
// evaluator, the root command script and the nested scripts of commands called from
// it, and the size lists the input controller (which derives from it) fills. It is
// the engine's model port: the engine's pattern operations ask it for the model, the
// painter and the evaluator.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "geometry/EngineModelPort.h"
#include "geometry/GeometryEngine.h"

class CCommandScript;
class CElementPainter;
class CFormula;
class CPatternModel;

class CCommandContext : public CEngineModelPort {
 public:
  // Component references one drag feedback (mode 8) makes at most.
  static constexpr int kDragRoom = 6400;

  CCommandContext();
  CCommandContext(const CCommandContext&) = delete;
  CCommandContext& operator=(const CCommandContext&) = delete;
  ~CCommandContext() override;

  // ---- hooks the input controller gives a meaning; nothing here
  virtual int16_t OnControllerEvent(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) { return 0; }
  virtual void OnCommandBegin() {}
  virtual void OnCommandEnd() {}
  virtual void OnStepBegin() {}
  virtual void OnStepEnd() {}
  virtual void OnInput(int32_t /*value*/) {}

  // None is owned; the controller binds them before a command runs.
  void SetModel(CPatternModel* model) { m_model = model; }
  CPatternModel* GetModel() const { return m_model; }
  void SetPainter(CElementPainter* painter) { m_painter = painter; }
  CElementPainter* GetPainter() const override { return m_painter; }
  void SetFormula(CFormula* formula) { m_formula = formula; }
  CFormula* GetFormula() const { return m_formula; }

  // The first list is the derived controller's; the second holds the size indices
  // over which it applies commands.
  CIntArray& GetControllerList() { return m_controllerList; }
  CIntArray& GetSizeList() override { return m_sizeList; }

  // ---- scripts
  CCommandScript* GetRootScript() const { return m_root.get(); }
  // The innermost nested script; else the root script when it has a command; else null.
  CCommandScript* GetCurrentScript() const;
  // The script below the innermost nested one (the root below the first); null
  // without nested scripts.
  CCommandScript* GetParentScript() const;
  // A command called from the running one; the context owns it until PopScript.
  void PushScript(std::unique_ptr<CCommandScript> script);
  // The innermost nested script drops its shapes and command and goes.
  void PopScript();
  int GetNestedCount() const { return static_cast<int>(m_nested.size()); }
  // Loads the command into the root script; the root script.
  CCommandScript* LoadRootCommand(int16_t id);

  // ---- feedback of the current script (nothing without one)
  // Redraws its shapes and picked chain unless its feedback is suppressed.
  void RedrawFeedback(int16_t arg);
  // Around a change of the view transform: the anchor and last device points are
  // kept as world points and put back with the new transform, then redrawn.
  void SaveFeedbackPoints();
  void RestoreFeedbackPoints();
  // The kept points put back with the present transform, nothing drawn: for a
  // feedback that stayed on the screen, which drawing again would take off.
  void RecallFeedbackPoints();
  // After a paint that wiped the view: the shapes of every running command without
  // a rubber band, the commands below a nested one included (they keep theirs on the
  // screen while it runs), drawn inverting as they were drawn, so that drawing them
  // again takes them off. A band is the view's to draw again.
  void RedrawShapesAfterPaint();
  // Starts the feedback of the mode; mode 8 drags a copy of the element (its
  // components, at most kDragRoom) from the centre of its box, where the cursor goes.
  void SetFeedbackFromElement(int16_t mode, const int32_t* points, CGeoRef element);
  // Draws the pattern elements the tagged points of the reference name.
  void DrawTaggedElements(CGeoRef reference);

  // ---- shown pieces
  bool IsCurrentPieceShown() const override;
  // The piece id of each position of the shown-piece list, negated when the piece is
  // not checked or not shown (each id once); the number of positions.
  int SaveShownPieces(CIntArray& list) const;
  // Positive ids are shown, negative ones hidden; the list's size.
  int RestoreShownPieces(const CIntArray& list);
  void HideAllPieces();

  // ---- key-in texts (CommandStep.cpp)
  // Splits a typed text into the current script's x and y expressions for its
  // current step. 0 nothing usable; 1 a text ("T"); 2 a quantity ("Q"); 3 a size
  // ("S"); 4 a point or offset; 5 a plain value; 6 a text without a step.
  int16_t ProcessKeyInText(const char* text, int length);
  // Applies the evaluated expressions to the step's input point.
  void ApplyKeyInValues();
  // The value of a text through the context's evaluator; 0 without one.
  void EvaluateKeyInText(const char* text, float* result);

  // ---- the engine's model port (ContextModelPort.cpp): the bound model's element
  // access and updates, the painter's drawing and the evaluator, as the free
  // functions below answer them
  bool HasModel() const override { return m_model != nullptr; }
  CPatternData* GetPatternData() const override;
  void SetPatternData(CPatternData* data) override;
  int32_t GetElement(int32_t id, CShape& shape) const override;
  int32_t InsertElement(int32_t oldNumber, int32_t number, int32_t layerPieceId, const CShape& shape) override;
  int32_t UpdateElement(int16_t flags, int32_t id, CShape& shape) override;
  int32_t DeleteElementCascade(CElementPainter* painter, int32_t id) override;
  void ApplyCurrentLineStyle(CShape& shape) const override;
  int CollectElementsAtPoint(int32_t pieceId, int32_t excludedId, const FPoint& point, CIntArray& out,
                             float tolerance) const override;
  CLayerPiece* FindLayerPiece(int32_t pieceId, int32_t layer) const override;
  int GetShownPieceCount() const override;
  int32_t GetShownPieceId(int position) const override;
  int GetPieceElements(int32_t pieceId, CShapeRefList& list) const override;
  int32_t FindMirroredElement(int16_t type, int32_t axis, int32_t id) override;
  int32_t UpdateMirroredElement(int16_t type, int32_t axis, int32_t target, int32_t source) override;
  int16_t DrawShapeInView(CShape& shape, int16_t colourCode) override;
  int16_t GetPainterViewFlag() const override;
  int32_t GetReferenceElement() const override { return m_referenceElement; }
  bool HasEvaluator() const override { return m_formula != nullptr; }
  float EvaluateText(const char* text, int length, int mode) override;
  FPoint EvaluatorPoint() const override;
  void SetEvaluatorFrame(const float frame[6]) override;
  void BindEvaluatorSize(int32_t pieceId) override;

  int32_t m_referenceElement = 0;  // set and read by the tool framework only
  int32_t m_targetPiece = 0;       // the size a replay works in; 0 for none

 private:
  CGeoRef MakeDragElement(CGeoRef element, float box[4]);

  CPatternModel* m_model = nullptr;
  CElementPainter* m_painter = nullptr;
  CFormula* m_formula = nullptr;
  std::unique_ptr<CCommandScript> m_root;
  CIntArray m_controllerList;
  CIntArray m_sizeList;
  std::vector<std::unique_ptr<CCommandScript>> m_nested;
};

// Whether the drawing state's current size is among the shown pieces of the pattern
// behind the context; the engine draws and erases only then.
bool IsCurrentPieceShown(const CCommandContext* context);

// The context's painter as the engine's port and the model reach it: the painter's
// current size becomes the drawing state's and, when the current piece is shown, the
// shape is drawn with the colour code (-4 erases). The painter's answer, -1 when
// nothing was drawn.
class CShape;
int16_t DrawShapeInView(CCommandContext* context, CShape& shape, int16_t colourCode);
// The editing model's drawing: the shape handed to the painter's DrawShape in the
// mode (kDrawNormal, kDrawErase) while the current piece is shown; -1 when not drawn.
class CPatternData;
int16_t DrawShapeModeInView(CCommandContext* context, CShape& shape, int16_t mode, CPatternData* pattern);
// The painter's view flag (0 without a painter).
int16_t GetPainterViewFlag(const CCommandContext* context);

// The context's evaluator as the engine's port reaches it; without an evaluator they
// answer 0 and do nothing.
// The value of the text (its point, if it makes one, kept for EvaluatorPoint).
float EvaluateContextText(CCommandContext* context, const char* text, int length, int mode);
// The point the last evaluation left; (0, 0) without an evaluator.
FPoint EvaluatorPoint(const CCommandContext* context);
// The six values (base x, y; frame x0, y0, x1, y1) the next texts are evaluated with.
void SetEvaluatorFrame(CCommandContext* context, const float frame[6]);
// The evaluator follows the size.
void BindEvaluatorSize(CCommandContext* context, int32_t pieceId);
