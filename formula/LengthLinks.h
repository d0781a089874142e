// The arithmetic and geometry of a parametric length link in one size: the stored
// value (difference or ratio of two chains' lengths) and the reshaping of the driven
// chain so that the value holds again. The elements are given as their geometry in
// group order; the pattern's storage of the result is the caller's. Centimetres.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "formula/GradedGeometry.h"

// One element of a link group in one size.
struct LinkElement {
  ElementPoints geometry;
  int16_t reversed = 0;  // 1: the chain enters it at its end
};

// Total length of a group's lines, arcs and curves.
float LinkGroupLength(const std::vector<LinkElement>& group);

// The value a link stores for one size: first - second, or first / second for a
// ratio link. false (value untouched) for a ratio whose second length is 0: that
// size keeps its previous value and the link is not applied in it.
bool ComputeLinkValue(bool ratio, float first, float second, float* value);

struct LinkApplication {
  bool fromFirst = true;   // the first group drives and the second is reshaped
  bool ratio = false;
  bool oneWay = false;     // only the first group drives; the driven takes its shape
  int16_t direction = 0;   // two-way: 0 the moving end slides along x, 1 along y, else nothing changes
  float value = 0.0f;      // the stored value of the size
};

// The driven group reshaped: out[i] the new geometry of driven[i], lines staying
// lines and curves curves; an arc stays an arc when it is scaled alone, and becomes
// a curve when it is cut from a reshaped chain. A two-way link scales the driven chain about its fixed
// end so that its length becomes the driver's length minus (plus) the difference or
// divided (times) the ratio; a one-way link gives the driven chain the driver's
// shape laid onto the driven chain's own ends, so its elements stay in place. 0; 1
// when the moving end cannot reach the target (nothing is changed then), when a
// chain has no length, or when an element is not a line, arc or curve.
int16_t ApplyLengthLink(const std::vector<LinkElement>& driver, const std::vector<LinkElement>& driven,
                        const LinkApplication& link, std::vector<ElementPoints>* out);
