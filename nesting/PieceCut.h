// Cutting one style piece of a marker in two along a line drawn across it: the net
// outline (link kind 38) and the cutting outline (link kind 39) are split where the
// line meets them, each element goes to the side of the line it lies on, the cut edge
// joins both net outlines, and an allowance along the cut gives each half a cutting
// outline standing off its cut edge. The caller supplies the two empty pieces and does
// the marker's bookkeeping.
#pragma once
#include <cstdint>

class CShapeGroup;
class CStylePiece;

// Most points an outline of a cut part keeps.
constexpr int kCutOutlinePointLimit = 830;

// `group` holds the piece's shapes with the cutting line (a line, arc, curve or
// polyline) at the 1-based `cutIndex`; shapes after it are ignored. The part left of
// the line (walking from its first end to its second) goes into `left`, the other into
// `right`. An allowance above 0 gives a piece without a cutting outline one along the
// cut; a piece with a cutting outline always has its cut edge offset by the allowance.
// 0, or 1 when the line misses the piece, crosses one element twice, leaves an end
// without an outline crossing, or an outline does not close; the pieces may then hold
// partial content, which the caller drops.
int16_t CutPieceByLine(CShapeGroup& group, int cutIndex, float allowance, CStylePiece* left,
                       CStylePiece* right);
