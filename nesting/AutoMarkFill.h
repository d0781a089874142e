// The automatic marker's hole filling: the region where a piece fits inside a hole, its
// convex corners as positions, and the hole filled with the largest piece that fits,
// then the pockets that piece leaves. Centimetres, y up; outlines closed, holes and fit
// regions counter-clockwise.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"

class CAutoMarkEngine;
class CAutoMarkHole;
class CAutoMarkItemList;
class CObjectSet;

namespace nesting {

// Most regions, points and positions the fill keeps; a candidate needing more is
// rejected.
constexpr int kFitRegionLimit = 100;
constexpr int kFitRegionPoints = 1000;
constexpr int kFitBandPoints = 800;
constexpr int kFitSubtractOutlines = 10;
constexpr int kFitAllRegionPoints = 2000;
constexpr int kHolePositionLimit = 800;

// The positions of the piece's first point at which the whole piece lies inside the
// hole, as counter-clockwise outlines (new CPointArrays added to the empty `regions`,
// owned by the caller). 0, or -1 with the set empty when no position is left or a
// working limit was passed.
int16_t TraceInnerFit(const FPoint* hole, const int16_t* holeCount, const FPoint* piece, const int16_t* pieceCount,
                      CObjectSet& regions);

// The convex corners of the regions (all points one region after another, one count
// per region) lying left of usableLength - 199: 0 with them in `out`, -2 without
// writing when a region has fewer than 4 points.
int16_t FilterHolePositions(const FPoint* points, const int32_t* counts, const int16_t* regionCount,
                            float usableLength, std::vector<FPoint>& out, int32_t* outCount);

// Lays the largest candidate that fits into the hole at its leftmost corner, then fills
// the sub-holes it leaves. On return `candidates` holds exactly the items placed. 0.
int16_t FillHole(CAutoMarkEngine& job, const CAutoMarkHole& hole, CAutoMarkItemList& candidates,
                 const float pair[2]);

}  // namespace nesting
