// How two segments meet, as one relation code and a contact point; the outline
// subtraction decides its crossings from it.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

// How segment P (p0 to p1) meets segment Q (q0 to q1): -3 undecided, -2 no contact
// (not parallel), -1 parallel and apart (or collinear without a matching case), 0 a
// proper crossing, 1 to 8 an end touching the other segment (1, 3, 4, 6 end on end;
// 2, 5 an end of P on Q; 7, 8 an end of Q on P), 9 to 19 collinear in the same
// direction, 20 to 30 collinear in opposite directions. *contact is written for
// codes 0 to 30 only.
int16_t ClassifySegmentPair(FPoint p0, FPoint p1, FPoint q0, FPoint q1, FPoint* contact);
