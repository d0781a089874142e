// Elements of a pattern as they lie in the size being graded: finding the element
// through given points, its direction at a point, a line or curve carried into the
// bound piece (a curve morphed between its moved anchors and reduced back to control
// points), and the length-keeping solvers of the ELE, DLH, DLV, ELH and ELV codes.
// Centimetres, y up. Every search here is bounded by a trial count.
#pragma once
#include <cstdint>
#include <vector>

#include "base/Containers.h"
#include "base/FPoint.h"

class CPatternData;
class CShape;

// The raw geometry of one element: a line's two points, an arc's record (five
// floats), a curve's control points and its trim cell, a polyline's points.
struct ElementPoints {
  int16_t type = 0;
  int16_t count = 0;  // points of a curve or polyline; 2 for a line
  std::vector<float> floats;

  FPoint Point(int i) const { return FPoint{floats[2 * static_cast<size_t>(i)], floats[2 * static_cast<size_t>(i) + 1]}; }
  FPoint First() const { return Point(0); }
  FPoint Last() const { return Point(count - 1); }
  const FPoint* Points() const { return reinterpret_cast<const FPoint*>(floats.data()); }
  bool IsLineOrCurve() const;
};

// The shape's geometry; false for a shape without points or of another type than
// line, arc, curve or polyline.
bool ReadElementPoints(const CShape& shape, ElementPoints* out);
ElementPoints MakeLinePoints(const FPoint& a, const FPoint& b);
ElementPoints MakeCurvePoints(const std::vector<FPoint>& control);  // trim cell (0, 0)
// The length of a line, arc or curve (a curve over its smoothed course); 0 else.
float ElementLength(const ElementPoints& e);
// The element mapped by the similarity that takes a to c and b to d.
bool MapElement(const ElementPoints& e, const FPoint& a, const FPoint& b, const FPoint& c, const FPoint& d,
                ElementPoints* out);
// The crossing of two lines, arcs or curves nearest ref (lines as infinite lines,
// arcs as whole circles, curves run on); false when there is none.
bool CrossElements(const ElementPoints& a, const ElementPoints& b, const FPoint& ref, FPoint* out);

// The element as a polyline: a line's ends, a curve's smoothed course, an arc in 64
// steps, a polyline's points; empty for other types.
std::vector<FPoint> ElementCourse(const ElementPoints& e);
std::vector<FPoint> SmoothedCourse(const ElementPoints& curve);
// How far along the course the foot of p lies, from its first point.
float DistanceAlongCourse(const std::vector<FPoint>& course, const FPoint& p);
// The point at distance t along the course; before its start and beyond its end on
// the end segments run on.
FPoint PointAlongCourse(const std::vector<FPoint>& course, float t);

// The elements whose instance in the piece passes through every point of the keys,
// less those derived from another element (link kind 39): their numbers, the count.
int FindElementsThroughPoints(CPatternData* data, int32_t pieceId, const int32_t* keys, int n, CIntArray& out);

// The unit direction of the element at A, taken from B: a line from B to A, an arc
// from its centre to A, a curve from its second (or second-to-last) smoothed point
// to A. 0, or 1 for points, polylines, texts and every other type.
int16_t GetElementDirection(const ElementPoints& e, const FPoint& a, const FPoint& b, FPoint* unit);

// What a graded element is built from: the pattern, the pieces and the grading
// rules in force.
struct GradingFrame {
  CPatternData* data = nullptr;
  const CIntArray* changedElements = nullptr;  // packed ids already rebuilt in the bound piece
  int32_t referencePiece = 0;
  int32_t boundPiece = 0;
  int32_t gradingBasePiece = 0;
  int16_t ruleKind = 0;
  int32_t ruleOrder = 0;
  int16_t orderedAnchors = 0;  // the first grading switch
};

// Element `number` as it lies in the bound piece: a line from its carried end points,
// a curve already rebuilt as stored there, any other curve by BuildGradedCurve. 0, or 1.
int16_t GetGradedElementGeometry(const GradingFrame& frame, int32_t number, ElementPoints* out);
int16_t BuildGradedCurve(const GradingFrame& frame, int32_t number, ElementPoints* out);

// The curve's control points (with trim cell) moved with the anchor pairs from -> to
// (pairs 1 and 2 are its end points). 0, or 1 when the curve cannot be smoothed.
int16_t MorphCurve(const ElementPoints& curve, int pairs, const FPoint* from, const FPoint* to, ElementPoints* out);

// Key points of a dense polyline: the fixed points kept, at most `capacity` points
// (the first, the last, spans no longer than a limit, chords within a tolerance),
// followed by the (0, 0) trim cell. Restarts with looser limits are bounded.
std::vector<FPoint> ReduceCurvePoints(const std::vector<FPoint>& input, const std::vector<FPoint>& fixed,
                                      int capacity);

// DLH (mode 1: new y = B1y + N1) and DLV (mode 2: new x = B1x + N1): the point on the
// fixed coordinate at which the shape from it to C2 has the shape's length + N2.
int16_t SolveLengthKeepingPoint(int mode, const FPoint& b1, const FPoint& b2, const FPoint& c2,
                                const ElementPoints& shape, float n1, float n2, FPoint* out);
// ELE: the crossing of the circles about the two anchors whose radii reach the free
// ends of the two shapes lengthened by their amounts. 0, or 1.
int16_t IntersectLengthAdjustedElements(const ElementPoints& a, float amountA, const FPoint& anchorA,
                                        const ElementPoints& b, float amountB, const FPoint& anchorB,
                                        const FPoint& basePoint, FPoint* out);
// The free end of the shape (anchored at `anchor`) moved along the chord so that the
// shape's length changes by `amount`.
FPoint AdjustElementLength(const ElementPoints& shape, float amount, const FPoint& anchor, const FPoint& freeEnd);

// Trials a length search makes at most before it takes its last trial point.
constexpr int kMaxLengthTrials = 200;
