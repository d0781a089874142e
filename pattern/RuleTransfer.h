// TransferPointRule: a point's grading carried from one open style to another. The
// new point gets, for each size of its style, a rule that moves it as far from its
// style's current size as the old point lies from its own style's current size in
// the matching size; sizes are matched by their shown position counted from each
// style's current size. Lengths are centimetres.
#pragma once
#include <cstdint>

class CPatternData;

// 0 when the new key got its grade point and rules (through the destination's
// journal); 1 when nothing was written: the old key has no rules in the source, the
// new key has a grade point already, or the old point has no place in the source's
// current size.
int16_t TransferPointRule(CPatternData& destination, int32_t newKey, CPatternData& source, int32_t oldKey);
