// The attached points of the smooth curves of one piece's layer piece, as the graded
// layer and the point-on-curve commands walk them (within the grading tool).
#pragma once
#include <cstdint>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/FPoint.h"
#include "base/Memory.h"
#include "pattern/PatternData.h"
#include "pattern/PatternPoints.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

struct CurvePoint {
  int32_t id = 0;
  FPoint position;
};

// In layer-piece order of the curves, each curve's points in the table's order.
inline std::vector<CurvePoint> LayerCurvePoints(const CPatternData& data, int32_t piece, int32_t layer) {
  std::vector<CurvePoint> out;
  CShapeRefList shapes;
  data.GetLayerPieceElements(piece, layer, shapes);
  for (int i = 0; i < shapes.GetSize(); ++i) {
    const CShape* shape = shapes.GetAt(i);
    if (shape == nullptr || shape->GetType() != kGeomSmoothCurve) continue;
    int32_t* ids = nullptr;
    float* coords = nullptr;
    const int n = data.GetPoints().GetElementAttachedPoints(piece, GetElementIdNumber(shape->m_id), &ids, &coords);
    for (int k = 0; k < n; ++k) out.push_back({ids[k], FPoint{coords[2 * k], coords[2 * k + 1]}});
    FreeMem(ids);
    FreeMem(coords);
  }
  return out;
}
