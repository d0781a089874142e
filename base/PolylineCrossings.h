// Crossings of two polylines segment by segment, as curve-with-curve crossings take
// them: every segment of the first against every segment of the second, in that
// order, and the same rule with the pairs that cannot cross left out.
#pragma once
#include <vector>

#include "base/FPoint.h"

// Receives the crossings in the order they are found and says when it takes no more.
struct CrossingSink {
  std::vector<FPoint>* out;
  size_t most;  // out holds at most this many points
  bool Full() const { return out->size() >= most; }
  void Add(const FPoint& p) {
    if (!Full()) out->push_back(p);
  }
};

// The rule, pair by pair: for segment i of `first` (in order) and segment j of
// `second` (in order), a crossing is taken when second's points j - 1 and j lie on
// opposite sides of i's line (product of signed distances at most 0.001; a segment of
// second shorter than 0.001 is skipped and keeps the previous distance), first's
// points i - 1 and i lie likewise about j's line, the lines are not parallel and their
// crossing lies on segment j (0.01).
void CrossPolylinesAllPairs(const std::vector<FPoint>& first, const std::vector<FPoint>& second,
                            CrossingSink& found);

// The same crossings in the same order, trying only the pairs whose boxes lie close
// enough for the rule to accept them (near-parallel segments reach farther).
void CrossPolylines(const std::vector<FPoint>& first, const std::vector<FPoint>& second,
                    CrossingSink& found);
