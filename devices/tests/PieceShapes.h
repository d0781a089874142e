// Shapes of pieces made in code for the marker drawing tests: lines that belong to a
// seam line (link kind 39) or a net line (38), and a seam line round a polygon.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/FPoint.h"
#include "base/RecordLayout.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

// A line, carrying the link record of `link` when it is kLinkOutline or kLinkAttach.
inline std::unique_ptr<CShape> LinkedLine(float x0, float y0, float x1, float y1, int16_t link = 0) {
  auto s = std::make_unique<CShape>();
  const float p[4] = {x0, y0, x1, y1};
  const int16_t two = 2;
  s->SetGeometry(kGeomLine, p, &two);
  if (link == kLinkOutline) {
    uint8_t rec[LinkRec::kSize39] = {};
    s->SetLink(kLinkOutline, rec);
  } else if (link == kLinkAttach) {
    uint8_t rec[LinkRec::kSize38] = {};
    s->SetLink(kLinkAttach, rec);
  }
  return s;
}

// The closed polygon as seam-line shapes appended to the group, named in id list 2.
inline void AddSeamShapes(CShapeGroup& group, const std::vector<FPoint>& polygon) {
  CIntArray seam;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const FPoint& a = polygon[i];
    const FPoint& b = polygon[(i + 1) % polygon.size()];
    group.AddShape(LinkedLine(a.x, a.y, b.x, b.y, kLinkOutline));
    seam.Add(group.GetShapeCount());
  }
  group.SetIdList(2, seam);
}
