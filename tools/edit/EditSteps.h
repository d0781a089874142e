// What the edit tool's cores and command methods share: the first point of a
// reference, a line's direction, the per-command setup, and a transform applied to
// a shape snapshot or, through the editing model, to the stored elements.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

class CToolController;
class CElementPainter;
class CParamPatternModel;
class CPatternModel;
class CShapeList;
struct EditTransform;

// The first point of component 1 of a reference (a point, a line's start, the
// first of a pair of points).
CGeoRef FirstPoint(CGeoRef r);
// The direction in degrees, 0 to below 360, from component 1 to component 2.
float Direction(CGeoRef r);
// The model as its parametric level, or null.
CParamPatternModel* ParamModel(CToolController& c);
// Whether the history replays a step (its values come from the step, not the picks).
bool IsReplaying(CToolController& c);
// Whether a picked point is tied to a pattern element in the current size.
bool IsTied(CToolController& c, CGeoRef point);
// The journal's pending record count: whether a command changed anything.
int PendingChanges(CToolController& c);
// Among the current piece's elements that start or end at s, the one running from s
// towards e: its direction from far end to near end differs least from e's to s's
// (the first of equals wins); the line s-e when none does.
CGeoRef RunningElement(CToolController& c, const FPoint& s, const FPoint& e);

void ApplyToSnapshot(CShapeList& snapshot, const EditTransform& t);
// The selection's signed element numbers changed by the model: whole layers as
// layers, the rest element by element.
void ApplyInPlace(CPatternModel& model, CElementPainter* painter, int32_t pieceId, const CIntArray& ids,
                  const EditTransform& t);

// The values the first size fixes for the others (a point, an offset, two lines and
// an axis): written into the history step being built, so a replay reads them, and
// kept here for the other sizes of the running command, which reads them even when
// no history step is being built.
class CEditStepValues {
 public:
  enum Slot : int8_t { kPoint, kOffset, kLine1, kLine2, kAxis, kSlots };
  // A new command: nothing kept yet.
  void Begin(CToolController& c);
  // A core called on its own: what another controller's command kept is not its.
  // Whether it began afresh.
  bool Follow(CToolController& c) {
    if (m_controller == &c) return false;
    Begin(c);
    return true;
  }
  void Set(Slot slot, const float* v);
  // Four floats (two for the point and the offset).
  void Get(Slot slot, float* v) const;

 private:
  CToolController* m_controller = nullptr;
  float m_values[kSlots][4] = {};
  bool m_set[kSlots] = {};
};
