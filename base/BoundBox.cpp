#include "base/BoundBox.h"

#include <utility>

CBoundBox::CBoundBox(float x0, float y0, float x1, float y1) : xmin(x0), ymin(y0), xmax(x1), ymax(y1) {
  Normalize();
}

void CBoundBox::Normalize() {
  if (xmin > xmax) std::swap(xmin, xmax);
  if (ymin > ymax) std::swap(ymin, ymax);
}

void CBoundBox::SetEmpty() {
  xmin = ymin = 10000;
  xmax = ymax = -10000;
}

void CBoundBox::Union(const CBoundBox& other) {
  if (other.IsEmpty()) return;
  if (IsEmpty()) {
    *this = other;
    return;
  }
  if (other.xmin < xmin) xmin = other.xmin;
  if (other.ymin < ymin) ymin = other.ymin;
  if (other.xmax > xmax) xmax = other.xmax;
  if (other.ymax > ymax) ymax = other.ymax;
}

bool CBoundBox::ContainsPoint(const FPoint& p, float tolerance) const {
  if (IsEmpty()) return false;
  return xmin - tolerance <= p.x && p.x <= xmax + tolerance && ymin - tolerance <= p.y &&
         p.y <= ymax + tolerance;
}

bool CBoundBox::Intersects(const float rect[4]) const {
  // Boxes that only touch count as intersecting.
  return !(xmin > rect[2] || ymin > rect[3] || xmax < rect[0] || ymax < rect[1]);
}

bool CBoundBox::Intersects(const CBoundBox& other) const {
  const float rect[4] = {other.xmin, other.ymin, other.xmax, other.ymax};
  return Intersects(rect);
}

float CBoundBox::GetWidth() const { return xmin < xmax ? xmax - xmin : 0; }

float CBoundBox::GetHeight() const { return ymin < ymax ? ymax - ymin : 0; }

int CBoundBox::GetCenter(FPoint* out) const {
  out->x = (xmin + xmax) / 2;
  out->y = (ymin + ymax) / 2;
  return IsEmpty() ? 1 : 0;
}
