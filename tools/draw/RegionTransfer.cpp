// The region transfer: a closed region of the pattern, its boundary as the region
// cuts it and the parts of the elements inside it, copied to another place and
// scaled there when asked.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "formula/PatternModel.h"
#include "geometry/PlaneTests.h"
#include "pattern/ElementPainter.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/draw/Regions.h"

namespace {

// A factor this close to 1 leaves the copies unscaled.
constexpr float kScaleTolerance = 0.01f;

// One copy to insert: the element it comes from and its geometry.
struct Copy {
  int32_t source = 0;  // packed id
  CGeoRef geometry;
  bool whole = false;  // a text or mark copied as it is
};

bool CopiedWhole(int16_t type) { return type == kGeomText || type == kGeomTwoArmMark || type == kGeomSymbol; }

}  // namespace

int16_t CDrawTool::CopyRegion(CToolController& c, CGeoRef* refs, const float* factor) {
  // The wheel's factor starts at 0 when it was never turned: no scaling then.
  const float f = factor != nullptr && *factor > 0 ? *factor : 1.0f;
  CDrawSizeLoop sizes(c, true);
  FPoint from{}, to{};
  bool moved = false;
  std::vector<int32_t> referenceSources;  // the first piece's sources, in copy order
  std::vector<int32_t> referenceNumbers;  // the numbers their copies got there
  bool any = false;
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    const CGeoRef region = RegionTags(c, PieceInput(refs[1], i), piece);
    const CGeoRef inside = PieceInput(refs[9], i);
    const CGeoRef frame = PieceInput(refs[11], i);
    CGeoRef outline;
    HeapBlock<int32_t> ids;
    int n = 0;
    if (CGeometryEngine::GetComponentCount(frame) == 1) {
      FPoint p{};
      if (ExpandPoint(g_geometry.GetComponents(frame, 1, 1), &p)) n = g_geometry.ChainComponents(2, &p, region, &outline, ids.out());
    }
    if (n == 0) n = g_geometry.ChainComponents(1, nullptr, region, &outline, ids.out());
    if (n == 0) {
      sizes.Leave();
      continue;
    }
    if (!moved) {
      // One displacement for every size: the one measured in the first piece.
      const CBoundBox box = g_geometry.GetBounds(outline);
      from = {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
      if (!ExpandPoint(g_geometry.GetComponents(PieceInput(refs[6], i), 1, 1), &to)) return 1;
      moved = true;
    }
    std::vector<Copy> copies;
    // The boundary as the region cuts it.
    const uint16_t r = CGeometryEngine::GetComponentCount(region);
    for (uint16_t k = 1; k <= r; ++k) {
      CPatternData* data = nullptr;
      int32_t id = 0;
      g_geometry.GetTagPoint(g_geometry.GetComponents(region, k, k), &data, &id);
      for (int m = 0; m < n; ++m) {
        if (GetElementIdNumber(std::abs(ids.get()[m])) != GetElementIdNumber(id)) continue;
        copies.push_back({id, g_geometry.GetComponents(outline, static_cast<uint16_t>(m + 1), static_cast<uint16_t>(m + 1))});
        break;
      }
    }
    CPointArray polygon;
    g_geometry.GetOutlinePoints(outline, ids.get(), &polygon);
    // What lies inside: texts and marks whole, the rest cut to the region.
    const uint16_t a = CGeometryEngine::GetComponentCount(inside);
    for (uint16_t k = 1; k <= a; ++k) {
      int32_t id = 0;
      const CGeoRef element = PieceElement(c, inside, 1, k, piece, &id);
      CShape shape;
      if (id == 0 || c.GetElement(id, shape) == 0 || shape.GetType() <= 0) continue;
      if (CopiedWhole(shape.GetType())) {
        // The step lists what lies inside in any size: a text or mark whose point lies
        // outside the region in this one stays behind (a shape of three points shows two).
        float xy[4] = {};
        if (shape.GetPoints(xy) >= 1 && PointInPolygonByAngles({xy[0], xy[1]}, polygon.GetData(), polygon.GetSize()) == 0)
          continue;
        copies.push_back({id, element, true});
        continue;
      }
      const CGeoRef parts = g_geometry.ClipToOutline(polygon, outline, element);
      const uint16_t m = CGeometryEngine::GetComponentCount(parts);
      for (uint16_t j = 1; j <= m; ++j) copies.push_back({id, g_geometry.GetComponents(parts, j, j)});
    }
    // Numbers: the first piece's copies get new ones; a later piece's copy of the
    // same source takes the number the first piece's copy got.
    std::vector<bool> taken(referenceSources.size(), false);
    const bool first = !any;
    std::vector<int32_t> oldIds, newIds;
    for (const Copy& copy : copies) {
      CShape shape;
      if (c.GetElement(copy.source, shape) == 0) continue;
      if (!copy.whole && g_geometry.StoreIntoShape(copy.geometry, shape) != 0) continue;
      shape.Move(from, to);
      if (std::fabs(f - 1.0f) > kScaleTolerance) shape.Scale(f, to);
      int32_t number = 0;
      const int32_t sourceNumber = GetElementIdNumber(copy.source);
      if (!first) {
        for (size_t j = 0; j < referenceSources.size(); ++j) {
          if (taken[j] || referenceSources[j] != sourceNumber) continue;
          taken[j] = true;
          number = referenceNumbers[j];
          break;
        }
      }
      const int32_t layer = c.GetModel() != nullptr ? c.GetModel()->GetElementLayer(copy.source) : 0;
      const int32_t made = c.InsertElement(0, number, PackElementId(layer > 0 ? layer : g_drawState.GetCurrentLayer(), piece, 0), shape);
      if (made < 1) continue;
      if (first) {
        referenceSources.push_back(sourceNumber);
        referenceNumbers.push_back(GetElementIdNumber(made));
      }
      oldIds.push_back(copy.source);
      newIds.push_back(made);
      if (c.GetPainter() != nullptr && c.IsCurrentPieceShown()) c.GetPainter()->DrawShape(&shape, 0, c.GetPatternData());
    }
    if (!newIds.empty()) {
      any = true;
      // Copied marks stand on the copies of their hosts.
      const CGeoRef olds = IdTags(c, oldIds), news = IdTags(c, newIds);
      RetargetCopiedMarks(c, olds, news);
    }
    sizes.Leave();
  }
  return any ? 0 : 1;
}
