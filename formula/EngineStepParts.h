// What the pick step and the point step of a command script share: the handle their
// tagged points name the pattern by, and appending picked points to the step result.
#pragma once
#include <cstdint>

#include "geometry/GeometryEngine.h"

class CCommandContext;
class CStepInput;

// The handle of the context's pattern data, 0 without one.
int32_t StepHandle(const CCommandContext* context);
// The picked tagged points get their element numbers as tags and join the step
// result; the step result.
CGeoRef AppendToStep(CCommandContext* context, CStepInput& script, CGeoRef picked);
