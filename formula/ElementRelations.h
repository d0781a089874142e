// Marks along a chain of elements: each mark's distance from the chain's start, and
// the marks placed back at given distances, the elements run forwards or backwards
// as the chain meets them. The elements are given by their ends and length in chain
// order (a missing element adds no length, carries no marks and leaves the running
// point); the pattern model and graded geometry fill them in alike.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "formula/GradedGeometry.h"

// A mark's distance below this stands for the far end of its host.
constexpr float kMarkAtFarEnd = -0.001f;

// A mark on a host element: the end it is measured from (1 the start, 2 the end) and
// its distance from there (below kMarkAtFarEnd: the far end).
struct ChainMark {
  int16_t end = 1;
  float distance = 0.0f;
};

struct ChainElement {
  bool present = true;
  FPoint start, end;  // its ends as stored
  float length = 0.0f;
  std::vector<ChainMark> marks;  // in the pattern's storage order
};

// The chain element of a graded geometry: the ends of its course and its length;
// not present when it has no course.
ChainElement MakeChainElement(const ElementPoints& geometry, std::vector<ChainMark> marks);

// Writes the distance of every mark from the chain start, in chain and mark order,
// and returns how many it wrote: at most `capacity` (the rest are not measured).
int MeasureMarksAlongChain(const std::vector<ChainElement>& chain, const FPoint& start, float* distances,
                           int capacity);

// Gives the marks, in the same order, the distances: each mark's distance is the
// chain distance less the lengths before its element, measured from the end the
// chain enters the element at. Stops after `count` marks; the number placed.
int PlaceMarksAlongChain(std::vector<ChainElement>& chain, const FPoint& start, int count, const float* distances);
