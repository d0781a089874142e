// The geometry engine's services for interactive steps: picking pattern elements
// under the cursor (nearest, by box, a whole piece, the union box), the elements that
// continue at a point, redrawing picked elements, and the pick, point and text input
// of a command step. Device points are pixels of the painter's view (y down), world
// points centimetres (y up); results are engine references that live in the pool
// under the caller's mark. They sit with the editing model as they read the view's
// clip box, the formula's point tags and the command script, all above the engine.
#pragma once
#include <cstdint>

#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

class CCommandContext;
class CElementPainter;
class CStepInput;

// The handle a numbered point's tag carries in place of a pattern's: a click on an
// element brings the point along in the pick, named by the point's number, which is
// no element number.
inline constexpr int32_t kPointTagHandle = -1;
inline bool IsPointTag(const CGeoRef& r) { return r.kind == kRefTagged && r.aux == kPointTagHandle; }

// Mode 0 nearest (one device point), 1 elements inside the box of two device points,
// 2 inside or crossing it, 3 not wholly inside, 4 every shown element, 5 every
// element of piece `pieceId`, 6 the union box of mode 2's elements (two points in
// *result, count 2), 7 every element the pick aperture catches. Special elements and
// numbered points in the box join as the script's current entry allows. `script` may
// be null (no entry: every category; not master-only). *result is all zero and
// *count 0 when nothing is picked. 0.
// The flags of an instance that ask for marks beside its line, arc or curve, which a
// pick by the instance's bounds alone would miss: the pattern's pick index hands such
// instances to every pick.
uint32_t GetMarkFlags();
// How far `at` lies from a polyline of n points (n at least 1): the least distance to
// the nearest point of a chord, an end included, as the nearest pick measures it.
float PolylineDistance(const FPoint* p, int n, const FPoint& at);

int16_t PickElements(CCommandContext* context, const CStepInput* script, int16_t mode, int16_t pieceId,
                     const int32_t* device, CGeoRef* result, int16_t* count);
// PickElements at world points: p alone for mode 0, p and q as the box corners else;
// all zero when they are no points.
CGeoRef PickAtWorldPoints(CCommandContext* context, const CStepInput* script, int16_t mode, CGeoRef p, CGeoRef q);
// The elements of the current size, other than the tagged point's, that start or end
// at the point (within |tolerance|, or 0.01 when it is below 0.001), as tagged points
// in a composite; all zero when none does.
CGeoRef CollectElementsAtPoint(CCommandContext* context, CGeoRef tagged, CGeoRef point, float tolerance);
// Draws the elements the tagged points of the reference name with the colour code;
// a numbered point draws its label.
void DrawTaggedElements(CElementPainter* painter, CGeoRef reference, int16_t colourCode);

// The pick step (entry type 1) for a click at *device, by the script's pick mode:
// nearest, box (two clicks), the layer piece under the cursor, a chain from the
// picked element, the outline round the click. The step result, each element once.
CGeoRef PickForStep(CCommandContext* context, CStepInput& script, int32_t* device);
// How many picks a step of elements (an entry marked elementsOnly) holds: the elements
// its result names. A click on an element also brings the numbered points and special
// elements in the aperture; those count only where the result names no element at all.
int CountStepPicks(CGeoRef result);
// The point step (entry types 2 to 5, 14 and 16) for a click at *device, or for the
// typed x and y texts when *device is (-999, -999): a tagged point snapped as the
// script's snap mode says, added to the step result; *device receives where the next
// rubber band starts. The step result.
CGeoRef PointForStep(CCommandContext* context, CStepInput& script, int32_t* device);
// The text steps: the key-in text as a text element (count: its bytes); the length
// text first rewritten in the display unit when it is a plain decimal number typed
// outside centimetres.
CGeoRef TextForStep(CCommandContext* context, CStepInput& script);
CGeoRef LengthTextForStep(CCommandContext* context, CStepInput& script);
