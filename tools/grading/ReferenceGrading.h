// Carrying grading from a reference pattern (or from one size layout onto another):
// per-size values laid over another size range, a point's movements copied as a move
// rule, the cut lines of a layer piece copied onto another layer piece. Positions of
// sizes count from 1; the base position is that of a pattern's current piece.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

class CPatternData;

// Fills target[0 .. targetCount) from source[0 .. sourceCount): base onto base, sizes
// beyond the source's range extended by its first step below and its last step above.
void MapSizeValues(float* target, int targetCount, int targetBase, const float* source, int sourceCount,
                   int sourceBase);

// The cut lines of the reference's current piece that reach into its layer piece on
// `referenceLayer`, clipped to that piece's widened box and stretched onto the box of
// the target's current piece on `targetLayer`, stored with their amounts.
void CopyCutLinesFromReference(CPatternData& target, int32_t targetLayer, const CPatternData& reference,
                               int32_t referenceLayer);

// The outline vertices of the layer pieces of both current pieces on their layers,
// paired by the corners of the pieces' boxes and by their places along the four sides
// between them: signed outline records (current, reference), each naming the element
// that starts at the vertex (positive: from its first linked point). Empty when either
// piece has no layer piece, outline or box there.
std::vector<std::pair<int32_t, int32_t>> PairOutlineVertices(const CPatternData& target, int32_t targetLayer,
                                                             const CPatternData& reference, int32_t referenceLayer);
