// What the pick step and the point step of a command script share: the point an
// element expands to first, and appending picked points to the step result.
#pragma once
#include <cstdint>

#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

class CCommandContext;
class CStepInput;

// The first point of an element as it expands (a point, a tagged point, a line's
// start); (0, 0) when it has none.
FPoint ExpandedPoint(CGeoRef r);
// The picked tagged points get their element numbers as tags and join the step
// result; the step result.
CGeoRef AppendToStep(CCommandContext* context, CStepInput& script, CGeoRef picked);
