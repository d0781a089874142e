// CEngineModelPort: what the engine asks of the command it runs for: the editing
// model's element access and updates, the painter of the active view, the size list
// and reference element of the command, and the formula evaluator. The command
// context implements it (its folder lies above the engine) and hands itself to each
// engine operation that reads or changes the pattern.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/FPoint.h"

class CElementPainter;
class CLayerPiece;
class CPatternData;
class CShape;
class CShapeRefList;

// Update parts, in the order the model's UpdateElement applies them.
enum : int16_t {
  kUpdateGeometry = 2,
  kUpdateGeomData = 4,
  kUpdateLineStyle = 8,
  kUpdateFlags = 16,
  kUpdateLink = 64,
};

class CEngineModelPort {
 public:
  virtual ~CEngineModelPort() = default;

  // ---- the editing model. Without one HasModel is false and the calls below answer
  // 0, null or an empty list.
  virtual bool HasModel() const = 0;
  virtual CPatternData* GetPatternData() const = 0;
  // The pattern the model works on (a tagged point may name another one).
  virtual void SetPatternData(CPatternData* data) = 0;
  // Ids are packed element ids (number, piece); insertion's carries the layer.
  // Copies the instance into shape; the id, or 0 (shape untouched).
  virtual int32_t GetElement(int32_t id, CShape& shape) const = 0;
  // The packed id of the new element, below 1 on failure; in the master piece the
  // number is entered in every other checked piece.
  virtual int32_t InsertElement(int32_t oldNumber, int32_t number, int32_t layerPieceId, const CShape& shape) = 0;
  // The update parts of the model's list; the id, or 0 when a part failed.
  virtual int32_t UpdateElement(int16_t flags, int32_t id, CShape& shape) = 0;
  // The element and what depends on it, erased with the painter (null: not drawn).
  virtual int32_t DeleteElementCascade(CElementPainter* painter, int32_t id) = 0;
  // The drawing state's current line style given to the shape.
  virtual void ApplyCurrentLineStyle(CShape& shape) const = 0;
  // Numbers of the elements other than excludedId whose instance hits the point.
  virtual int CollectElementsAtPoint(int32_t pieceId, int32_t excludedId, const FPoint& point, CIntArray& out,
                                     float tolerance) const = 0;
  virtual CLayerPiece* FindLayerPiece(int32_t pieceId, int32_t layer) const = 0;
  virtual int GetShownPieceCount() const = 0;
  virtual int32_t GetShownPieceId(int position) const = 0;  // 1-based; 0 outside
  virtual int GetPieceElements(int32_t pieceId, CShapeRefList& list) const = 0;
  // The mirror partner of element `id` about the axis element for the mark code, and
  // its update from `source`; 0 when there is none.
  virtual int32_t FindMirroredElement(int16_t type, int32_t axis, int32_t id) = 0;
  virtual int32_t UpdateMirroredElement(int16_t type, int32_t axis, int32_t target, int32_t source) = 0;

  // ---- the active view
  virtual CElementPainter* GetPainter() const = 0;
  // Whether the drawing state's current size is among the shown pieces; the engine
  // draws and erases only then.
  virtual bool IsCurrentPieceShown() const = 0;
  // The shape drawn with the colour code (-4 erases) when the current piece is shown;
  // the painter's answer, -1 when nothing was drawn.
  virtual int16_t DrawShapeInView(CShape& shape, int16_t colourCode) = 0;
  // The painter's view flag (0 without a painter).
  virtual int16_t GetPainterViewFlag() const = 0;

  // ---- the running command
  // The size indices over which the command applies.
  virtual CIntArray& GetSizeList() = 0;
  // The element a tool named as its reference (a mirror axis); 0 for none.
  virtual int32_t GetReferenceElement() const = 0;

  // ---- the formula evaluator. Without one HasEvaluator is false, values are 0 and
  // nothing is bound.
  virtual bool HasEvaluator() const = 0;
  // The value of the text; a point it makes is kept for EvaluatorPoint.
  virtual float EvaluateText(const char* text, int length, int mode) = 0;
  virtual FPoint EvaluatorPoint() const = 0;
  // The six values (base x, y; frame x0, y0, x1, y1) the next texts are evaluated with.
  virtual void SetEvaluatorFrame(const float frame[6]) = 0;
  // The evaluator follows the size.
  virtual void BindEvaluatorSize(int32_t pieceId) = 0;
};
