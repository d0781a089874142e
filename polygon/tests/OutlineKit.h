// Outlines for the kernel's tests: boxes, bounds, negated pieces, traces taken out
// of their set.
#pragma once
#include <vector>

#include "base/FPoint.h"

using Outline = std::vector<FPoint>;

// A counter-clockwise axis-parallel rectangle, closed.
Outline Box(float x0, float y0, float x1, float y1);
// xmin, ymin, xmax, ymax.
std::vector<float> BoundsOf(const Outline& o);
// Moved by (dx, dy).
Outline Moved(Outline o, float dx, float dy);
// The signed area of n points of a closed list (positive counter-clockwise).
double SignedArea(const FPoint* p, int n);
// Every point times -1, as the no-fit traces take a piece.
Outline Negated(Outline o);
// The traces of the piece (not yet negated) around the outline, freed from their set.
std::vector<Outline> NoFitTraces(const Outline& outline, const Outline& piece, int reference);
