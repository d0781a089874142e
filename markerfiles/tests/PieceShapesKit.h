// What the tests and the benchmark of the piece work build their pieces from: outlines
// as point arrays, line shapes and notch shapes (type 37: the first notch at the
// shape's point, the second in the record).
#pragma once
#include <cstring>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/FPoint.h"
#include "base/RecordLayout.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

inline CPointArray PointArray(const std::vector<FPoint>& points) {
  CPointArray a;
  if (!points.empty()) a.SetData(int(points.size()), points.data());
  return a;
}

inline std::vector<FPoint> PointsOf(const CPointArray& a) { return {a.GetData(), a.GetData() + a.GetSize()}; }

inline std::unique_ptr<CShape> LineShape(FPoint a, FPoint b) {
  auto shape = std::make_unique<CShape>();
  const float p[4] = {a.x, a.y, b.x, b.y};
  const int16_t count = 2;
  shape->SetGeometry(kGeomLine, p, &count);
  return shape;
}

// The lines of a closed outline, one per edge.
inline void AddOutlineLines(CShapeGroup& group, const std::vector<FPoint>& outline) {
  for (size_t i = 0; i + 1 < outline.size(); ++i) group.AddShape(LineShape(outline[i], outline[i + 1]));
}

struct NotchGiven {
  int16_t kind = 0;
  FPoint at, direction;
  float depth = 0, width = 0;
};

inline std::unique_ptr<CShape> NotchShape(const NotchGiven& first, const NotchGiven& second = {}) {
  uint8_t rec[Mark37Rec::kSize] = {};
  const int16_t set = 1;
  auto put = [&rec](size_t at, const void* v, size_t n) { std::memcpy(rec + at, v, n); };
  put(0, &set, 2);
  put(2, &first.kind, 2);
  put(4, &second.kind, 2);
  put(16, &second.at, 8);
  put(24, &first.direction, 8);
  put(32, &second.direction, 8);
  put(40, &first.depth, 4);
  put(44, &second.depth, 4);
  put(48, &first.width, 4);
  put(52, &second.width, 4);
  auto shape = std::make_unique<CShape>();
  const float anchor[2] = {first.at.x, first.at.y};
  shape->SetGeometry(kGeomTwoArmMark, anchor, rec);
  return shape;
}
