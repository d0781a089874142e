// The automatic marker's free-outline update: a piece moved against the free fabric is
// walked round, the free region is cut into loops between its contacts, the loop that
// still reaches the far end becomes the new free outline and enclosed pockets become
// holes. Centimetres, y up; outlines closed (last point repeats the first), the free
// outline clockwise from the far-end corner (farEnd, 0), pieces counter-clockwise.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

class CAutoMarkHoleList;

namespace nesting {

// Most points an outline handed to or made by the merge may have.
constexpr int kMergeCapacity = 830;

// Merge results.
enum MergeResult : int16_t {
  kMergeDone = 0,
  // The piece touched the outline at fewer than two places and was bridged into it,
  // or an outline went beyond kMergeCapacity: the position is to be rejected.
  kMergeBridged = 2,
};

// Cuts the free region by `piece` (pieceCount points). With `useCut` non-zero the
// region is `cut` (cutCount points, e.g. a hole being filled); with `useCut` 0 it is the
// free outline in `freePoints` (`*freeCount` points). The loop whose largest x lies
// within 0.1 of `farEnd` is written to `freePoints` (room for kMergeCapacity points),
// turned to start at the far-end corner, and only the low 16 bits of `*freeCount`
// take its count. Other loops enclosing more than `smallestArea` are added to `holes`
// as new counter-clockwise holes owned by the caller; smaller ones are dropped.
// `frame` holds the fabric width and the usable length.
int16_t MergePieceIntoFreeOutline(float farEnd, const FPoint* cut, int16_t cutCount, int16_t useCut,
                                  const FPoint* piece, int16_t pieceCount, CAutoMarkHoleList& holes,
                                  int32_t* freeCount, FPoint* freePoints, const float frame[2],
                                  float smallestArea);

}  // namespace nesting
