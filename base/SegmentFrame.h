// Relative coordinates in the frame of a segment or a box, the element-filter bit of
// an element kind, and the id utilities of copied elements (piece ids stripped,
// element references inside a text renumbered).
// Centimetres, y up; "across" is positive to the left of the segment's direction.
#pragma once
#include <cstdint>

#include "base/BoundBox.h"
#include "base/FPoint.h"

class CIntArray;

// The point in the frame of the segment p1 to p2, both coordinates as fractions of the
// segment's length: along its direction and across it. A point within 0.0001 of p1
// gives (0, 0); one at the segment's length from p1 (within 0.0001) gives (1, 0).
// Returns 1 and writes nothing when p1 and p2 coincide (0.005), else 0.
int ToSegmentFrame(const FPoint& point, const FPoint& p1, const FPoint& p2, float* along,
                   float* across);

// The inverse: p1 for a pair of length below 0.0001 / length, p2 for a pair of
// length 1 (within 0.0001 / length).
void FromSegmentFrame(FPoint* out, const FPoint& p1, const FPoint& p2, float along, float across);

// The point as fractions of the box's width and height from its lower-left corner
// (the box taken in order); a box without width or height gives 0 in that axis.
void ToBoxFrame(const FPoint& point, const CBoundBox& box, FPoint* out);
void FromBoxFrame(FPoint* out, const CBoundBox& box, const FPoint& relative);

// The element-filter bit of an element of the given type code whose link record is of
// the given kind (38, 39, or anything else for none).
int32_t GetElementFilterBit(int type, int linkKind);

// Each signed packed id becomes its element number with the id's sign.
void StripIdPieces(CIntArray& ids);

// Longest text that RenumberTextReferences handles (its buffer holds one byte more).
constexpr int kReferenceTextMax = 255;

// Every number written after the marker character that is the element number of an
// entry j of `oldIds` is replaced by the element number of newIds[j]; other numbers
// stay as written. Returns the number of replacements, or -1 (text unchanged) when the
// renumbered text would not fit in kReferenceTextMax characters.
int RenumberTextReferences(char* text, char marker, const CIntArray& oldIds, const CIntArray& newIds);
