// What the dart constructions share: points and lines on the engine by plain
// coordinates, the elements they insert and delete, the mark point and the notches at
// the leg feet, and the scopes that put the current layer and the engine's commit
// mode back on every path. Centimetres, y up.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

class CCommandTool;
class CToolController;

namespace dart {

// Component k (1-based) of a reference.
CGeoRef Part(const CGeoRef& r, uint16_t k);
CGeoRef Point(FPoint p);
CGeoRef Line(FPoint a, FPoint b);
CGeoRef Pair(const CGeoRef& a, const CGeoRef& b);
// The point a reference expands to; false when it is none.
bool PointOf(const CGeoRef& r, FPoint* p);
// The point a pick stands for: a plain point, or the point a tag carries.
bool PickedPoint(const CGeoRef& r, FPoint* p);
float Dist(FPoint a, FPoint b);
// The point of e at distance t from its end nearer `from`; false when there is none.
bool PointAlong(const CGeoRef& e, float t, FPoint from, FPoint* out);
// e's other end: the point at its full length from its end nearer `from`.
bool OtherEnd(const CGeoRef& e, FPoint from, FPoint* out);
// The crossing of a and b nearest `near`; false when they do not meet.
bool Crossing(const CGeoRef& a, const CGeoRef& b, FPoint near, FPoint* out);
// The part of e between two points on it.
CGeoRef SubElement(const CGeoRef& e, FPoint a, FPoint b);
// A tag naming element `id` of the pattern and carrying p.
CGeoRef Tag(CToolController& c, int32_t id, FPoint p);
// The path elements (lines to polylines) of the current size through p, other than
// `excluded`, as packed ids in the pattern's order.
std::vector<int32_t> PathsThrough(CToolController& c, int32_t excluded, FPoint p);
// The packed id a tagged reference names (its first component); 0 for none.
int32_t IdOf(const CGeoRef& r);

// The components of `made` inserted in the current size and layer, component i
// standing for element number masters[i] (its look, and the same new number in every
// size through the renumbering map). The composite of the new elements' tags.
CGeoRef Insert(CToolController& c, const CGeoRef& made, const std::vector<int32_t>& masters);
// The element and what depends on it deleted (erased when its size is shown).
void Delete(CToolController& c, int32_t id);
// A geometry whose end at `end` moves to `moved`: its stretch from the foot of the
// perpendicular from `blend` onward becomes a curve of seven points leaving its
// direction there. Lines and curves; the part before the foot is kept as it was.
// `asOne` gives one curve for the whole (the start kept as a control point); else a
// composite of the kept part (when longer than 0.001) and the curve.
CGeoRef ReshapeEnd(const CGeoRef& e, FPoint end, FPoint blend, FPoint moved, bool asOne);
// The stored points of a line, curve or polyline element carried through f and
// written back through the model (erased and drawn when shown); false for other
// kinds or a missing element.
bool MapElement(CToolController& c, int32_t id, const std::function<FPoint(FPoint)>& f);
// The element carried so that `fixed` stays and `from` goes to `to`: each axis by the
// linear map of the two ends' values, or, where they nearly agree on that axis, by
// the ratio of the new to the old distance between the ends; an element that is
// level or upright and must move across itself is turned and scaled about `fixed`.
bool StretchElement(CToolController& c, int32_t id, FPoint fixed, FPoint from, FPoint to);
// A point element (style 99, a circle of `size`) inserted at p in the current size
// and layer, drawn when shown. Its plain point reference.
CGeoRef InsertMarkPoint(CToolController& c, FPoint p, float size);
// One notch at the foot of a leg on the outline part that ends there, its mark
// pointing from the foot to the apex.
void NotchAtFoot(CCommandTool& tool, CToolController& c, const CGeoRef& part, FPoint foot, FPoint apex);

// The current layer of the drawing state, put back when the scope ends.
class LayerScope {
 public:
  LayerScope();
  ~LayerScope();
  LayerScope(const LayerScope&) = delete;
  LayerScope& operator=(const LayerScope&) = delete;

 private:
  int32_t m_layer;
};

// The engine's commit mode set for the scope and put back when it ends.
class CommitModeScope {
 public:
  explicit CommitModeScope(int16_t mode) : m_saved(g_geometry.GetCommitMode()) { g_geometry.SetCommitMode(mode); }
  ~CommitModeScope() { g_geometry.SetCommitMode(m_saved); }
  CommitModeScope(const CommitModeScope&) = delete;
  CommitModeScope& operator=(const CommitModeScope&) = delete;

 private:
  int16_t m_saved;
};

}  // namespace dart
