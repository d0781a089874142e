// The fabric outline and the box relation.
#include "polygon/FrontierFabric.h"

#include <cmath>

void BuildFabricOutline(float width, float length, float angleDeg, FPoint out[5], int16_t* count) {
  if (angleDeg == 90.0f) {  // exact: 89.999 is a parallelogram, however thin
    out[0] = {length, 0};
    out[1] = {0, 0};
    out[2] = {0, width};
    out[3] = {length, width};
  } else {
    const float d = width / std::tan(angleDeg * 0.017453292f);
    if (d > 0) {
      out[0] = {length, 0};
      out[1] = {0, 0};
      out[2] = {d, width};
      out[3] = {length + d, width};
    } else {
      // A negative shift goes onto the lower corners instead, so the outline still starts at x =
      // 0: width 150 at 135 degrees gives d = -150, the lower edge starting at x = 150 and the
      // upper one at 0.
      out[0] = {std::fabs(d) + length, 0};
      out[1] = {std::fabs(d), 0};
      out[2] = {0, width};
      out[3] = {length, width};
    }
  }
  out[4] = out[0];
  *count = 5;
}

int16_t ClassifyBoxRelation(const float a[4], const float b[4]) {
  const float t = 0.01f;
  // Boxes up to 0.01 apart still count as meeting, so rounding does not separate touching pieces.
  if (b[2] + t < a[0] || b[0] - t > a[2] || b[3] + t < a[1] || b[1] - t > a[3]) return 2;
  if (b[0] - t > a[0] || b[2] + t < a[2] || b[1] - t > a[1] || b[3] + t < a[3]) return 1;
  return 0;
}
