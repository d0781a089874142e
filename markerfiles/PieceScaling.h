// Stretching pieces for fabric shrinkage: point arrays, the shapes of a piece's drawing
// and a placed piece's details, each about a centre by a factor along x (the fabric's
// length) and another along y (its width); and the factors a percentage gives.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/FPoint.h"

class CShapeGroup;
class CPlacedPiece;

namespace markerfiles {

// Every point (x, y) becomes (cx + (x - cx) fx, cy + (y - cy) fy).
void ScalePoints(float cx, float cy, FPoint* points, int count, float fx, float fy);
void ScalePoints(float cx, float cy, CPointArray& points, float fx, float fy);

// Scales the points of every point, line, curve and polyline shape about the centre;
// a curve's trim cell (when not within 0.001 of zero) follows the curve's new length.
// Other shapes are left alone.
void ScaleShapes(CShapeGroup& shapes, float cx, float cy, float fx, float fy);

// A placed piece's drawing, grain line and matched grid points scaled about the centre;
// its outlines are the caller's.
void ScalePieceDetailsAboutPoint(CPlacedPiece& piece, float cx, float cy, float fx, float fy);

// The shrinkage command's factor of a percentage: with the divide rule 1 / (1 - p/100)
// for p >= 0 and 1 + p/100 below, with the multiply rule 1 + p/100 and 1 / (1 - p/100).
double CommandShrinkFactor(bool divide, double percent);
// Whether that factor is positive and finite (|p| below 100 where it divides).
bool IsUsableShrinkFactor(bool divide, double percent);

}  // namespace markerfiles
