// Marks along a chain of elements: each mark's distance from the chain's start, and
// the marks placed back at given distances, the elements run forwards or backwards
// as the chain meets them. The elements are given as their geometry in chain order
// (a missing element adds no length, carries no marks and leaves the running point).
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "formula/GradedGeometry.h"

// A mark on a host element: the end it is measured from (1 the start, 2 the end) and
// its distance from there (below -0.001: the far end).
struct ChainMark {
  int16_t end = 1;
  float distance = 0.0f;
};

struct ChainElement {
  bool present = true;
  ElementPoints geometry;
  std::vector<ChainMark> marks;  // in the pattern's storage order
};

// Writes the distance of every mark from the chain start, in chain and mark order,
// and returns how many it wrote: at most `capacity` (the rest are not measured).
int MeasureMarksAlongChain(const std::vector<ChainElement>& chain, const FPoint& start, float* distances,
                           int capacity);

// Gives the marks, in the same order, the distances: each mark's distance is the
// chain distance less the lengths before its element, measured from the end the
// chain enters the element at. Stops after `count` marks; the number placed.
int PlaceMarksAlongChain(std::vector<ChainElement>& chain, const FPoint& start, int count, const float* distances);
