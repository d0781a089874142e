// Small outline utilities shared by the automatic marker's run, hole filling and
// compaction pass. Outlines are closed point vectors; boxes xmin, ymin, xmax, ymax.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"

class CAutoMarkEngine;
class CAutoMarkItem;
class CAutoMarkItemList;
class CObjectSet;
class CPlacedPieceList;

namespace nesting {

// The far end the automatic marker treats the fabric as reaching to.
constexpr float kAutoMarkFarEnd = 10000.0f;
// Most positions collected at a time; beyond it the rest are not taken.
constexpr size_t kMaxAutoMarkPositions = 999999;

float OutlineArea(const std::vector<FPoint>& o);
std::vector<FPoint> Reversed(std::vector<FPoint> o);
std::vector<FPoint> Shifted(const std::vector<FPoint>& o, float dx, float dy);
void BoxOfPoints(const std::vector<FPoint>& o, float box[4]);

// The fabric outline with its far-end corners at kAutoMarkFarEnd (clockwise from
// (10000, 0)), the width W and the usable length; false for a fabric of fewer than
// five points.
bool FarFabric(const CAutoMarkEngine& job, std::vector<FPoint>* fabric, float pair[2]);

// The outline frontier of the job's bed, the pieces of `exclude` (may be null) left
// out: true when it is a closed clockwise outline from the far-end corner that reaches
// the far end at the top edge too (the tracer can stop short where pieces overlap).
bool BedFrontier(const CAutoMarkEngine& job, float width, std::vector<FPoint>* out,
                 const CPlacedPieceList* exclude = nullptr);
// The free fabric right of the box staircase of the job's bed, counter-clockwise from
// the far-end corner: the fallback where the outline frontier fails.
std::vector<FPoint> BoxFrontierOutline(const CAutoMarkEngine& job, float width,
                                       const CPlacedPieceList* exclude = nullptr);

// Whether the outline (with its box) overlaps a placed item beyond the tolerance.
bool OverlapsPlaced(const CAutoMarkEngine& job, const std::vector<FPoint>& o, const float box[4], float tolerance);

// Appends the crossings of two polylines to `out`, up to kMaxAutoMarkPositions.
void AppendCrossings(const std::vector<FPoint>& a, const std::vector<FPoint>& b, std::vector<FPoint>& out);

// Takes the point of smallest x (the first of equal ones) out of a non-empty list.
FPoint TakeLeftmost(std::vector<FPoint>& points);

// The traces in the set as point vectors; the set's arrays are deleted and it is emptied.
std::vector<std::vector<FPoint>> TakeTraces(CObjectSet& traces);

// Identity of a piece for the distinct candidates: style, piece number, side and set
// flag (sizes are not compared).
struct CandidateKey {
  int32_t style = 0, piece = 0, side = 0, setFlag = 0;
  bool operator==(const CandidateKey& o) const {
    return style == o.style && piece == o.piece && side == o.side && setFlag == o.setFlag;
  }
};
CandidateKey KeyOfItem(const CAutoMarkEngine& job, const CAutoMarkItem& item);

// Up to `limit` items of `list` from position *k on whose keys differ from each other;
// *k moves past every item looked at.
std::vector<CAutoMarkItem*> DistinctCandidates(const CAutoMarkEngine& job, const CAutoMarkItemList& list, int* k,
                                               int limit);

}  // namespace nesting
