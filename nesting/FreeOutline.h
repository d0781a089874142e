// The free-fabric outline of the internal nesting engine and its update after a piece
// has been laid: the stretches of free area between the piece's contacts with the
// boundary it was laid against become the new free outline (the one reaching the far
// end) or holes in the pool. The free outline in normal form starts at the far-end
// corner (10000, 0), runs along the bottom edge, up the frontier of the laid material
// and back along the top edge to (10000, W) (clockwise, y up), and is closed.
// Centimetres; pieces counter-clockwise.
#pragma once
#include <vector>

#include "base/FPoint.h"

class CPlacedPieceList;

namespace nesting {

struct NestFrame;
struct NestOutlinePool;

// Cuts the container by the piece laid against it. `hole` 0: the container is the free
// outline itself; above 0: it is that pool record's outline (the record is disabled
// first); below 0: an outline with no record behind it. The stretch reaching within 0.1
// of `farEnd` replaces `free` (normalised); enclosed stretches larger than 1.1 times the
// smallest remaining piece's area go into the pool, smaller ones are dropped (all of
// them when no piece remains). A piece touching nothing is bridged into the container.
void SplitFreeOutline(float farEnd, NestOutlinePool& pool, const CPlacedPieceList& remaining,
                      const std::vector<FPoint>& container, int hole, const std::vector<FPoint>& piece,
                      std::vector<FPoint>& free, const NestFrame& frame);

// Rotates an outline that does not start at the far-end corner so that it does, and
// then snaps its second point to y 0 and its third-from-last to y W. An outline in
// normal form, or one with no vertex at the corner, is left as it is.
void NormaliseFreeOutline(std::vector<FPoint>& outline, const NestFrame& frame, float farEnd);

// Removes vertices that lie on the straight run from their predecessor to a successor
// ahead of them (off the line by less than 0.001, or 0.005 of the run to the successor),
// and repeated points, until none is left. The outline stays closed.
void RemoveStraightVertices(std::vector<FPoint>& outline);

// Joins an outline lying inside a container and touching nothing into one outline
// through a bridge from the nearest container vertex.
std::vector<FPoint> BridgeEnclosedOutline(const std::vector<FPoint>& container,
                                          const std::vector<FPoint>& enclosed);

}  // namespace nesting
