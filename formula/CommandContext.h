// CCommandContext: the state an interactive pattern command runs in: the pattern
// editing model it works through, the element painter of the active view and the
// size lists the input controller (which derives from it) fills.
#pragma once
#include <cstdint>

#include "base/Containers.h"

class CElementPainter;
class CPatternModel;

class CCommandContext {
 public:
  CCommandContext();
  CCommandContext(const CCommandContext&) = delete;
  CCommandContext& operator=(const CCommandContext&) = delete;
  virtual ~CCommandContext();

  // Neither is owned; the controller binds both before a command runs.
  void SetModel(CPatternModel* model) { m_model = model; }
  CPatternModel* GetModel() const { return m_model; }
  void SetPainter(CElementPainter* painter) { m_painter = painter; }
  CElementPainter* GetPainter() const { return m_painter; }

  // The first list is the derived controller's; the second holds the size indices
  // over which it applies commands.
  CIntArray& GetControllerList() { return m_controllerList; }
  CIntArray& GetSizeList() { return m_sizeList; }

  int32_t m_referenceElement = 0;  // set and read by the tool framework only
  int32_t m_targetPiece = 0;       // the size a replay works in; 0 for none

 private:
  CPatternModel* m_model = nullptr;
  CElementPainter* m_painter = nullptr;
  CIntArray m_controllerList;
  CIntArray m_sizeList;
};

// Whether the drawing state's current size is among the shown pieces of the pattern
// behind the context; the engine draws and erases only then.
bool IsCurrentPieceShown(const CCommandContext* context);

// The engine reaches the painter through these (the painter's interface lies above
// it): the painter's current size becomes the drawing state's and, when the current
// piece is shown, the shape is drawn with the colour code (-4 erases). The painter's
// answer, -1 when nothing was drawn.
class CShape;
int16_t DrawShapeInView(CCommandContext* context, CShape& shape, int16_t colourCode);
// The painter's view flag (0 without a painter).
int16_t GetPainterViewFlag(const CCommandContext* context);
