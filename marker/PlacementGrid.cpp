#include "marker/PlacementGrid.h"

#include <cmath>

#include "base/GeomKernel.h"
#include "marker/LayerParts.h"
#include "marker/MarkerLayer.h"

namespace {

constexpr double kDegToRad = 0.017453292;

// One family of grid lines as the rules give it.
struct Family {
  bool present = false;
  int16_t mode = 0;  // 1 horizontal, 2 vertical, else at `angle`
  float angle = 0;
  float origin = 0;
  float spacing = 0;
};

Family ReadFamily(const CPlacementRules& rules, bool second) {
  Family f;
  float repeat;
  const int32_t count = second ? rules.GetListValue2(&repeat) : rules.GetListValue(&repeat);
  int16_t referenceMode;
  if (second) {
    rules.GetRotation2(&f.mode, &f.angle);
    rules.GetOption2(&referenceMode, &f.origin);
  } else {
    rules.GetRotation(&f.mode, &f.angle);
    rules.GetOption(&referenceMode, &f.origin);
  }
  f.spacing = repeat;
  // A spacing of 0 has no lines to snap to.
  f.present = count > 0 && repeat != 0.0f;
  return f;
}

// The family's line at or below v; the offset of v from it. The same rule on both
// sides of the origin: a point on a line below it stays on that line (counting one
// more line below for every negative difference sent y = -4 on lines 2 apart to -6).
float Snap(const Family& f, float v, float* offset) {
  const float d = v - f.origin;
  const float k = std::floor(d / f.spacing);
  const float snapped = f.origin + k * f.spacing;
  *offset = v - snapped;
  return snapped;
}

// Where the family's line through (x, y) meets the x axis; false for a line whose
// tangent is 0 (parallel to the axis).
bool Intercept(const Family& f, float x, float y, float* c) {
  const double t = std::tan(f.angle * kDegToRad);
  if (t == 0.0) return false;
  *c = static_cast<float>(x - y / t);
  return true;
}

}  // namespace

int16_t IntersectGridLines(float value1, float angle1, float value2, float angle2, FPoint* out) {
  LineEquation lines[2];
  const float values[2] = {value1, value2}, angles[2] = {angle1, angle2};
  for (int i = 0; i < 2; ++i) {
    const float v = values[i], a = angles[i];
    FPoint p1, p2;
    if (a == 0.0f) {
      p1 = {0, v};
      p2 = {10, v};
    } else if (a == 90.0f) {
      p1 = {v, 0};
      p2 = {v, 10};
    } else {
      const float t = static_cast<float>(std::tan(a * kDegToRad));
      p1 = {v, 0};
      p2 = v != 0.0f ? FPoint{0, -v * t} : FPoint{1, t};
    }
    if (CalcLineEquation(p1, p2, &lines[i]) != 0) return 1;
  }
  return IntersectLineEquations(lines[0], lines[1], out) == 1 ? 0 : 1;
}

int16_t SnapToPlacementGrid(const CMarkerLayer* layer, float x, float y, float* offset1, float* offset2,
                            FPoint* point) {
  *point = {x, y};
  *offset1 = *offset2 = 0;
  if (layer == nullptr || layer->GetRules().GetFlag() == 0) return 0;
  const Family f1 = ReadFamily(layer->GetRules(), false), f2 = ReadFamily(layer->GetRules(), true);
  FPoint node;
  if (f1.present && f2.present) {
    float c1, c2;
    if (f1.mode == 1 && f2.mode == 2) {
      const float sy = Snap(f1, y, offset1), sx = Snap(f2, x, offset2);
      *point = {sx, sy};
    } else if (f1.mode == 2 && f2.mode == 1) {
      const float sx = Snap(f1, x, offset1), sy = Snap(f2, y, offset2);
      *point = {sx, sy};
    } else if (f1.mode == 1 && f2.mode != 1) {
      const float sy = Snap(f1, y, offset1);
      if (!Intercept(f2, x, y, &c2)) return 0;
      const float s2 = Snap(f2, c2, offset2);
      if (IntersectGridLines(sy, 0.0f, s2, f2.angle, &node) == 0) *point = node;
    } else if (f2.mode == 1 && f1.mode != 1) {
      if (!Intercept(f1, x, y, &c1)) return 0;
      const float s1 = Snap(f1, c1, offset1);
      const float sy = Snap(f2, y, offset2);
      if (IntersectGridLines(s1, f1.angle, sy, 0.0f, &node) == 0) *point = node;
    } else {
      // Both horizontal, or lines parallel to the x axis, have no intercept: no node.
      if (!Intercept(f1, x, y, &c1) || !Intercept(f2, x, y, &c2)) return 0;
      const float s1 = Snap(f1, c1, offset1), s2 = Snap(f2, c2, offset2);
      if (IntersectGridLines(s1, f1.angle, s2, f2.angle, &node) == 0) *point = node;
    }
    return 0;
  }
  const bool first = f1.present;
  if (!first && !f2.present) return 0;
  const Family& f = first ? f1 : f2;
  float* offset = first ? offset1 : offset2;
  if (f.mode == 1) {
    point->y = Snap(f, y, offset);
  } else if (f.mode == 2) {
    point->x = Snap(f, x, offset);
  } else {
    float c;
    if (!Intercept(f, x, y, &c)) return 0;
    const float s = Snap(f, c, offset);
    if (IntersectGridLines(s, f.angle, y, 0.0f, &node) == 0) *point = node;
  }
  return 0;
}
