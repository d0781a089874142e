// Curve families as the curve tests make them: one curve through given points (a
// board curve, or a library entry of one member), and a family of arcs over one
// chord; written into the Curve folder, or as the bytes of a file, ".crv" or ".crb".
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteSpan.h"
#include "base/FPoint.h"
#include "formula/CurveSet.h"

// One curve through the points, from the first to the last, with its reference point.
inline CCurveFamily OneCurveFamily(std::vector<FPoint> points, FPoint reference) {
  CCurveFamily f;
  f.count = 1;
  f.points = static_cast<int16_t>(points.size());
  if (!points.empty()) {
    f.start = points.front();
    f.end = points.back();
  }
  f.reference = reference;
  points.push_back(FPoint{0, 0});  // the trim cell of a whole curve
  f.curves = {std::move(points)};
  return f;
}

// `count` arcs of three points from (0, 0) to (10, 0), arc k through (5, k rise)
// (k from 1); the reference point (5, 1) puts the measuring line across the chord at
// x = 5.
inline CCurveFamily ArcFamily(int count, float rise) {
  CCurveFamily f;
  f.count = static_cast<int16_t>(count);
  f.points = 3;
  f.start = {0, 0};
  f.end = {10, 0};
  f.reference = {5, 1};
  for (int k = 1; k <= count; ++k) f.curves.push_back({{0, 0}, {5, rise * static_cast<float>(k)}, {10, 0}, {0, 0}});
  return f;
}

// The family written as `name` of the type (kCurveFileCrv, kCurveFileCrb) into the
// Curve folder; 0 written.
inline int16_t WriteCurveFamily(const CCurveFamily& family, const char* name, int type) {
  CCurveSet set;
  set.SetStored(family);
  return set.WriteCurveFile(name, type);
}

// The family as the bytes of a file of the type.
inline std::string CurveFileBytes(const CCurveFamily& family, int type) {
  CCurveSet set;
  set.SetStored(family);
  CByteWriter w;
  set.SerializeCurveFile(w, type);
  return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}
