// CBoundBox: an axis-aligned box of four floats; the empty box is
// (10000, 10000, -10000, -10000) and any box with min > max counts as empty.
#pragma once
#include <ostream>

#include "base/FPoint.h"

class CBoundBox {
 public:
  CBoundBox() { SetEmpty(); }
  CBoundBox(const CBoundBox& other) = default;
  CBoundBox& operator=(const CBoundBox& other) = default;
  CBoundBox(float xmin, float ymin, float xmax, float ymax);  // normalised
  virtual ~CBoundBox() = default;

  void CopyFrom(const CBoundBox& other) { *this = other; }
  void Normalize();
  void SetEmpty();
  bool IsEmpty() const { return xmin > xmax || ymin > ymax; }
  void Union(const CBoundBox& other);
  bool ContainsPoint(const FPoint& p, float tolerance) const;
  bool Intersects(const CBoundBox& other) const;
  bool Intersects(const float rect[4]) const;
  float GetWidth() const;
  float GetHeight() const;
  int GetCenter(FPoint* out) const;  // 1 when empty, 0 otherwise

  // The archive form: xmin, ymin, xmax, ymax as four 4-byte floats, taken back as
  // they are (an empty box stays empty). Any archive with IsStoring, Read(void*, n)
  // and Write(const void*, n) serves, the platform's CArchive and the readers of
  // archived files alike; a short read leaves what the archive reads for missing
  // bytes, so the caller checks its archive's error. A load-only archive (a file
  // reader's) needs no Write.
  template <class Archive>
  void Serialize(Archive& ar) {
    float v[4] = {xmin, ymin, xmax, ymax};
    if (ar.IsStoring()) {
      if constexpr (requires { ar.Write(v, sizeof v); }) ar.Write(v, sizeof v);
      return;
    }
    ar.Read(v, sizeof v);
    xmin = v[0];
    ymin = v[1];
    xmax = v[2];
    ymax = v[3];
  }

  float xmin, ymin, xmax, ymax;

  friend std::ostream& operator<<(std::ostream& os, const CBoundBox& b) {
    return os << "[" << b.xmin << ", " << b.ymin << " .. " << b.xmax << ", " << b.ymax << "]";
  }
};
