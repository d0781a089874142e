#include "formula/LengthLinks.h"

#include <algorithm>
#include <cmath>

#include "base/ElementGeom.h"
#include "base/ElementKinds.h"
#include "base/GeomMath.h"

namespace {

float Distance(const FPoint& a, const FPoint& b) { return static_cast<float>(geom::Dist(a, b)); }

float CourseLength(const std::vector<FPoint>& c) {
  float length = 0.0f;
  for (size_t i = 1; i < c.size(); ++i) length += Distance(c[i - 1], c[i]);
  return length;
}

// The part of the course between distances from and to along it.
std::vector<FPoint> SubCourse(const std::vector<FPoint>& c, float from, float to) {
  std::vector<FPoint> out{PointAlongCourse(c, from)};
  float along = 0.0f;
  for (size_t i = 1; i < c.size(); ++i) {
    along += Distance(c[i - 1], c[i]);
    if (along > from && along < to) out.push_back(c[i]);
  }
  out.push_back(PointAlongCourse(c, to));
  return out;
}

// A chain: the elements' courses in chain order, joined end to end; the lengths of
// the elements and the shift each one was given to close the gaps before it.
struct Chain {
  std::vector<FPoint> course;
  std::vector<float> lengths;
  std::vector<FPoint> shifts;
  float length = 0.0f;
};

bool BuildChain(const std::vector<LinkElement>& group, Chain* chain) {
  FPoint shift{0, 0};
  FPoint exit{};
  for (size_t i = 0; i < group.size(); ++i) {
    if (!group[i].geometry.IsLineOrCurve() && group[i].geometry.type != kGeomArc) return false;
    std::vector<FPoint> c = ElementCourse(group[i].geometry);
    if (c.size() < 2) return false;
    if (group[i].reversed == 1) std::reverse(c.begin(), c.end());
    if (i > 0) {
      // The gap from this element's entry to the earlier one's exit, summed.
      shift.x += exit.x - c.front().x;
      shift.y += exit.y - c.front().y;
    }
    for (FPoint& p : c) p = FPoint{p.x + shift.x, p.y + shift.y};
    exit = c.back();
    chain->lengths.push_back(ElementLength(group[i].geometry));
    chain->shifts.push_back(shift);
    chain->course.insert(chain->course.end(), c.begin() + (i > 0 ? 1 : 0), c.end());
  }
  chain->length = 0.0f;
  for (float l : chain->lengths) chain->length += l;
  return !chain->course.empty() && chain->length > 0.0f;
}

// Control points a piece of an arc gets as a curve (with the trim cell).
constexpr int kArcPieceRoom = 15;

// The geometry of a driven element from its piece of the reshaped chain; a piece of
// an arc, no longer part of a circle, becomes a curve.
ElementPoints FromPiece(const ElementPoints& old, std::vector<FPoint> piece, int16_t reversed) {
  if (reversed == 1) std::reverse(piece.begin(), piece.end());
  if (old.type == kGeomLine) return MakeLinePoints(piece.front(), piece.back());
  std::vector<FPoint> control = ReduceCurvePoints(piece, {}, old.type == kGeomArc ? kArcPieceRoom : old.count + 2);
  control.pop_back();  // the trim cell, added again below
  return MakeCurvePoints(control);
}

}  // namespace

float LinkGroupLength(const std::vector<LinkElement>& group) {
  float length = 0.0f;
  for (const LinkElement& e : group) length += ElementLength(e.geometry);
  return length;
}

bool ComputeLinkValue(bool ratio, float first, float second, float* value) {
  if (!ratio) {
    *value = first - second;
    return true;
  }
  if (second == 0.0f) return false;
  *value = first / second;
  return std::isfinite(*value);
}

int16_t ApplyLengthLink(const std::vector<LinkElement>& driver, const std::vector<LinkElement>& driven,
                        const LinkApplication& link, std::vector<ElementPoints>* out) {
  Chain working;
  if (driven.empty() || !BuildChain(driven, &working)) return 1;
  const float driverLength = LinkGroupLength(driver);
  const float drivenLength = working.length;
  const FPoint sw = working.course.front(), ew = working.course.back();
  const float chord = Distance(sw, ew);
  std::vector<FPoint> shaped;

  if (link.oneWay) {
    // The driver's shape laid onto the driven chain's own ends: a length tie keeps
    // the driven elements where they are.
    Chain source;
    if (!BuildChain(driver, &source) || chord < 0.001f) return 1;
    const FPoint s = source.course.front(), e = source.course.back();
    if (Distance(s, e) < 0.001f) return 1;
    shaped = source.course;
    for (FPoint& p : shaped) {
      float q[2] = {p.x, p.y};
      TransformElementGeometry(5, 2, &s.x, &e.x, &sw.x, &ew.x, kGeomPoint, q, nullptr);
      p = FPoint{q[0], q[1]};
    }
  } else {
    if (link.direction != 0 && link.direction != 1) {
      *out = {};
      for (const LinkElement& e : driven) out->push_back(e.geometry);
      return 0;
    }
    const float v = link.value;
    float target = 0.0f;
    if (link.fromFirst)
      target = link.ratio ? (v != 0.0f ? chord * driverLength / (drivenLength * v) : -1.0f)
                          : chord * (driverLength - v) / drivenLength;
    else
      target = link.ratio ? chord * driverLength * v / drivenLength : chord * (driverLength + v) / drivenLength;
    if (!(target > 0.0f) || chord < 0.001f) return 1;
    // The moving end slides along the option's axis onto the circle of the target
    // chord about the fixed end; the chain is scaled by the chord that gives.
    const FPoint axis = link.direction == 0 ? FPoint{1, 0} : FPoint{0, 1};
    const double mx = double(ew.x) - sw.x, my = double(ew.y) - sw.y;
    const double b = axis.x * mx + axis.y * my, c = mx * mx + my * my - double(target) * target;
    const double disc = b * b - c;
    if (disc < 0) return 1;
    const double root = std::sqrt(disc);
    const double t = std::fabs(-b + root) < std::fabs(-b - root) ? -b + root : -b - root;
    const FPoint reached = geom::MakePoint(ew.x + t * axis.x, ew.y + t * axis.y);
    const float factor = Distance(sw, reached) / chord;
    if (driven.size() == 1) {
      // One element keeps its own control points, scaled.
      ElementPoints scaled = driven[0].geometry;
      int16_t count = scaled.count;
      TransformElementGeometry(5, 1, &sw.x, &factor, nullptr, nullptr, scaled.type, scaled.floats.data(), &count);
      *out = {scaled};
      return 0;
    }
    shaped = working.course;
    for (FPoint& p : shaped) p = FPoint{sw.x + (p.x - sw.x) * factor, sw.y + (p.y - sw.y) * factor};
  }

  // Cut the reshaped chain into the elements in their old proportions, each piece
  // moved back by the gaps that joining closed.
  const float total = CourseLength(shaped);
  std::vector<ElementPoints> result;
  float from = 0.0f, sum = 0.0f;
  for (size_t i = 0; i < driven.size(); ++i) {
    sum += working.lengths[i];
    const float to = i + 1 == driven.size() ? total : sum * total / drivenLength;
    std::vector<FPoint> piece = SubCourse(shaped, from, to);
    for (FPoint& p : piece) p = FPoint{p.x - working.shifts[i].x, p.y - working.shifts[i].y};
    result.push_back(FromPiece(driven[i].geometry, piece, driven[i].reversed));
    from = to;
  }
  *out = std::move(result);
  return 0;
}
