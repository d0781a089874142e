// What the fill and region tests build: squares of four lines and the tags that name
// a region's elements.
#pragma once
#include <cstdint>
#include <vector>

#include "base/ElementId.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternHandle.h"
#include "testkit/PatternSamples.h"

// The square of lines first..first+3 in the piece, its lower left corner at (x, y).
inline void PlaceSquare(TestPattern& data, int32_t piece, int32_t first, float x, float y, float side = 10) {
  data.Place(first, piece, 1, *LineGeom(x, y, x + side, y));
  data.Place(first + 1, piece, 1, *LineGeom(x + side, y, x + side, y + side));
  data.Place(first + 2, piece, 1, *LineGeom(x + side, y + side, x, y + side));
  data.Place(first + 3, piece, 1, *LineGeom(x, y + side, x, y));
}

// Tagged points naming the numbered elements of the piece.
inline CGeoRef TagsOf(TestPattern& data, int32_t piece, const std::vector<int32_t>& numbers) {
  std::vector<CGeoRef> tags;
  const FPoint none{};
  for (int32_t n : numbers)
    tags.push_back(g_geometry.MakeTaggedPoint(-1, &none, &none, 0, GetPatternHandle(&data), PackElementId(n, piece, 0), nullptr));
  return g_geometry.MakeCompositeFromArray(tags.data(), static_cast<int16_t>(tags.size()));
}
