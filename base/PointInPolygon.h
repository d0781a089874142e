// Where a point lies against a polygon: one walk over the polygon's edges, told by a
// tolerance how near the outline counts as on it and how the turns about the point
// are counted. The named tests below are the ones the engine, the tools, the
// exchange formats and the nesting code were tuned with.
// Centimetres, y up.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

// The answers of the test.
constexpr int16_t kPolygonOutside = 0;
constexpr int16_t kPolygonInside = 1;
constexpr int16_t kPolygonOnOutline = 2;

// How the turns of the outline about the point are counted.
enum class PolygonTurns : uint8_t {
  // The float direction from the point to each vertex (as CalcSegmentAngle gives it),
  // one step to the next brought into a half turn either way. The list is closed: its
  // last entry stands for the first, and three entries or fewer enclose nothing. The
  // point is inside at one turn (within 0.00005 radians), either way round.
  kDirections,
  // The angle each edge subtends at the point, in double from the law of cosines,
  // over the list in its order (nothing closes it). The point is inside at half a turn
  // or more: an unclosed list still holds what its edges nearly go round.
  kSubtended,
  // The winding number of the closed list about the point, from the edges that cross
  // the horizontal through it, in double: inside where it is not zero. The last entry
  // closes the list as with kDirections; three entries or fewer enclose nothing.
  kCrossings,
};

// How the distance to the outline is measured.
enum class PolygonDistance : uint8_t {
  // To the point of the outline that FindNearestOnPolyline finds, in float, strictly
  // below the tolerance. Where it finds none (no foot on an edge and the nearest vertex
  // the first or the last) the distance leaves the answer to the walk.
  kNearestFound,
  // To the nearest point of any edge, in double, at most the tolerance, or a few float
  // steps of the coordinates' size where that is more (a point computed to lie on an
  // edge may land that far from it).
  kToEdges,
};

// Each test of the outline is left out when its tolerance is 0. They are tried in
// this order: distance, then vertex and edge along the walk.
struct PolygonTolerance {
  double distance = 0;                               // near the outline
  PolygonDistance measure = PolygonDistance::kNearestFound;
  double vertex = 0;      // at a vertex: within this of it in x and in y
  double edgeAngle = 0;   // on an edge: its two ends seen a half turn apart within this (radians)
  PolygonTurns turns = PolygonTurns::kDirections;
};

// kPolygonOutside, kPolygonInside or kPolygonOnOutline for p against points[0..count).
// No points answer outside.
int16_t PointInPolygonWithin(const FPoint& p, const FPoint* points, int count, const PolygonTolerance& tolerance);

// The engine's angle walk: on the outline at a vertex within 0.01 in x and y or on an
// edge within 0.001 radians of a half turn.
constexpr PolygonTolerance kByAnglesTolerance{0, PolygonDistance::kNearestFound, 0.01f, 0.001,
                                              PolygonTurns::kDirections};
int16_t PointInPolygonByAngles(const FPoint& p, const FPoint* points, int count);

// The walk of the piece splitting and the nesting code: within 0.01 of the nearest
// point of the outline looked at first, and a wider on-edge angle of 0.01.
constexpr PolygonTolerance kPointInPolygonTolerance{0.01f, PolygonDistance::kNearestFound, 0.01f, 0.01,
                                                    PolygonTurns::kDirections};
int16_t PointInPolygon(const FPoint& p, const FPoint* points, int count);

// The marker's test: on the outline within `onOutline` cm of an edge, however long the
// edge; otherwise inside where the outline winds about the point. The marker and its
// nesting code pass kOutlineTolerance.
constexpr double kOutlineTolerance = 0.01;
int16_t PointInOutline(const FPoint& p, const FPoint* points, int count, double onOutline = kOutlineTolerance);

// The exchange formats' and plotting's test: inside, or within 0.005 of an edge (a
// closed polygon repeats its first point at the end). A point on the line of an edge
// but beyond that distance from its vertices is not on it.
constexpr PolygonTolerance kPlanarTolerance{0.005, PolygonDistance::kToEdges, 0, 0, PolygonTurns::kSubtended};
bool IsPointInPolygon(const FPoint* points, int count, float x, float y);
