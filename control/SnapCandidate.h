// The snap candidate of a point step: what a click at the cursor would snap to,
// looked for on every mouse move so that the view can mark it before the click.
// Only the pointer feedback asks for it, so it sits with the controller.
#pragma once
#include <cstdint>

#include "geometry/GeometryEngine.h"

class CCommandContext;
class CStepInput;

// The shown pattern element nearest the device point within the pick aperture that
// the step's current entry admits, as a tagged point; *count its components (0 and
// an empty reference when there is none). 0.
int16_t FindSnapCandidate(CCommandContext* context, const CStepInput& step, const int32_t* device, CGeoRef* candidate,
                          int16_t* count);
// The pattern element a candidate names (its first component's tag); 0 for none.
int32_t CandidateElement(CGeoRef candidate);
