// shapely's verdict on pairs of outlines, run with Debian's own python3.
#pragma once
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
};

// Whether /usr/bin/python3 can import shapely.
bool ShapelyAvailable();

// One verdict per pair; an empty list (and *error) when the run failed.
std::vector<ShapelyVerdict> JudgeWithShapely(const std::vector<OutlinePair>& pairs,
                                             std::string* error);
