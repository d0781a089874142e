// The marker's edit checks and fabric ends, behind the marker program's commands: which
// pieces break their orientation limits, where the start of a parallelogram fabric is
// cut, and the right end of the pieces lying beyond the used rectangle. None of them
// changes the layer.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

class CMarkerLayer;
class CPlacedPieceList;

// The pieces of `pieces` that break their limits, in list order, into `out` (emptied
// first): turned more than their tilt limit away from both 0 and 180 degrees, a
// no-turn piece within 20 degrees of 180, a no-flip piece carrying a flip. Angles are
// taken as turns, so -178 lies as near 180 as 178 does. Their count.
int FindOutOfLimitPieces(const CPlacedPieceList& pieces, CPlacedPieceList& out);

// Where the start of a parallelogram fabric is cut on `bed` so that every piece lies
// after it: the x at the lower selvedge of the cut, the cut running at the skew angle.
// 1 for any other fabric shape (the point untouched); 0 with (x, 0), or (0, 0) when
// no piece lies on that bed's fabric.
int16_t GetSkewedStartCut(const CMarkerLayer& layer, int32_t bed, FPoint* cut);

// The largest box xmax of the pieces on a bed that lie wholly beyond the used
// rectangle (0, 0)-(used length, width); 0 when there are none.
float GetOutsideRightEnd(const CMarkerLayer& layer);

class CPlacementRules;
class CRulesOriginAction;

// The origins of the placement rules once the pieces have moved by -shift along x:
// a family of lines that cross the x axis moves its origin back with them (kept in
// 0..repeat, where the same lines lie), a family of horizontal lines keeps its own.
// Fills the action's modes and origins.
void ShiftRuleOrigins(const CPlacementRules& rules, float shift, CRulesOriginAction& action);

// The shift that cutting the start of the fabric on `bed` takes off: on a rectangular
// fabric (skew angle 90) the smallest box xmin of the pieces on that bed's fabric,
// else the skewed start cut's x. False when the cut cannot be made: a piece lying
// before the start of a rectangular fabric, or a skewed fabric that is not a
// parallelogram. 0 without pieces.
bool GetStartCutShift(const CMarkerLayer& layer, int32_t bed, float* shift);
