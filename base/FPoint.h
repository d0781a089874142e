// FPoint: a point of two floats (x then y, centimetres, y up), as points are stored.
#pragma once
#include <ostream>

struct FPoint {
  float x = 0;
  float y = 0;
  friend bool operator==(const FPoint& a, const FPoint& b) { return a.x == b.x && a.y == b.y; }
  friend std::ostream& operator<<(std::ostream& os, const FPoint& p) {
    return os << "(" << p.x << ", " << p.y << ")";
  }
};
static_assert(sizeof(FPoint) == 8, "a stored point is two 32-bit floats");
