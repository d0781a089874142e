// Operations on single outline elements (line, arc, curve and polyline shapes) that
// cutting a piece by a line is built from, and an element's middle point, which the
// plaid matching set-up also asks. Centimetres, floats; headless.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"

class CShape;
class CShapeList;

namespace elementops {

// An element's point form: a line's two ends; an arc's trunc(sweep x radius) points
// (3 to 45; a sweep not above 0.001 radians is a full turn), none when its chord is not
// above 0.05; a curve's level-3 smoothed course; a polyline's own points. False when
// the element has none.
bool PointForm(const CShape& element, std::vector<FPoint>* out);
// The element's two end points (a point gives itself twice); false when it has none.
bool EndPoints(const CShape& element, FPoint* first, FPoint* second);

}  // namespace elementops

// 0 no intersection, 1 one point (in points[0]), 2 two points more than 0.1 apart.
int IntersectElements(const CShape& first, const CShape& second, FPoint points[2]);
// Whether (x, y) lies on the element: within 0.05 of a line, polyline or curve's point
// form in x and y, on an arc's circle within 0.05 and inside its sweep by 0.1 degree.
bool IsPointOnElement(const CShape& element, float x, float y);
// Appends the element's two parts at the point to the list and sets count 2; a point
// at an end (0.005) appends the element whole with count 0. 0, or 1 for a type it
// cannot split or a point off a polyline.
int SplitElementAtPoint(const CShape& element, const FPoint& point, CShapeList* list, int* count);
// The point `distance` along the element from its end at `end` (the second end when
// the first is not there); a distance within 0.01 of the length gives the other end.
// 0, or 1 for a type it does not walk.
int PointAlongElement(const CShape& element, float distance, const FPoint& end, FPoint* out);
// Half way along a line, curve or polyline; a point itself; an arc's centre, the first
// point of its record, which is what the plaid matching set-up expects. 0, or
// 1 when the shape has no usable geometry.
int GetShapeMidPoint(const CShape& shape, FPoint* out);
