// The passes that follow a PA import: the outline pass (each layer piece's cut line
// and net line as its outline lists, with link records, then the marks attached to
// them) and the plain mark attachment.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

class CPatternData;
class CPointArray;
class CShape;

// 0 outside, 1 inside, 2 on the outline (or undecidable) against the closed outline
// q of n points (its last point equal to its first); n of 3 or less: 0.
int16_t ClassifyClosedOutline(const FPoint& p, const FPoint* q, int n);

// The points a line, arc, curve or polyline gives an outline: an arc only when its
// chord is above 0.05, in 3 to 45 points by its sweep times its radius. False for
// none.
bool PaOutlinePoints(const CShape& shape, CPointArray* out);

// The length along the line, arc or curve from its start to p; false when the element
// or that part is empty. Within endTolerance of an end (0: no such test) the answer
// is 0 or the whole length.
bool PositionAlongElement(const CShape& e, const FPoint& p, float endTolerance, float* position);

// pa3: the PA3 variant (all-zero net links, marks attached to the net line first).
void RunPaOutlinePass(CPatternData& data, bool pa3);
// The pass that ends an import: the mark attachment alone, or the outline pass.
void RunPaFinishingPass(CPatternData& data, bool marksOnly, bool pa3);
// Every mark of every layer piece attached to its nearest line element within 0.05,
// its point left where it is.
void RunPaMarkAttachment(CPatternData& data);
