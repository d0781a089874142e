// shapely's verdict on pairs of outlines, run with Debian's own python3.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/FPoint.h"

struct OutlinePair {
  std::vector<FPoint> a, b;
  float tolerance = 0;
};

struct ShapelyVerdict {
  double sharedArea = 0;  // of both outlines shrunk by the tolerance
  bool separate = false;  // apart or only touching
  bool valid = false;     // both are simple polygons
  double distance = 0;    // between the outlines' areas (0 when they meet)
};

// Whether /usr/bin/python3 can import shapely.
bool ShapelyAvailable();

// One verdict per pair; an empty list (and *error) when the run failed.
std::vector<ShapelyVerdict> JudgeWithShapely(const std::vector<OutlinePair>& pairs,
                                             std::string* error);

// Checks `overlaps` against shapely both ways round: pairs sharing more than 0.01 cm²
// after both are shrunk by the tolerance must overlap, pairs apart or only touching must
// not; both kinds must occur.
template <typename Overlaps>
void AgreeWithShapely(const std::vector<OutlinePair>& pairs, Overlaps overlaps) {
  std::string error;
  const std::vector<ShapelyVerdict> verdicts = JudgeWithShapely(pairs, &error);
  ASSERT_EQ(verdicts.size(), pairs.size()) << error;
  int clear = 0, separate = 0;
  for (size_t k = 0; k < pairs.size(); ++k) {
    const ShapelyVerdict& v = verdicts[k];
    if (!v.valid) continue;
    const bool mustOverlap = v.sharedArea > 0.01;
    if (!mustOverlap && !v.separate) continue;  // too close to call
    (mustOverlap ? clear : separate) += 1;
    const int16_t want = mustOverlap ? 1 : 0;
    EXPECT_EQ(overlaps(pairs[k].a, pairs[k].b, pairs[k].tolerance), want)
        << "pair " << k << " shared " << v.sharedArea;
    EXPECT_EQ(overlaps(pairs[k].b, pairs[k].a, pairs[k].tolerance), want)
        << "pair " << k << " the other way round";
  }
  EXPECT_GT(clear, 0);
  EXPECT_GT(separate, 0);
}

