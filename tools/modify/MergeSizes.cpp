// Entry 14: an element that carries different numbers in different sizes merged
// under the first pick's number, in every size that lacks that number.
#include <algorithm>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "control/ToolController.h"
#include "formula/ParamPatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/modify/ModifyTool.h"

namespace {

constexpr int16_t kUpdateRedirected = 68;

bool Real(const CShape& shape) { return shape.GetType() != -1 && shape.GetType() != kGeomEmpty; }

}  // namespace

int16_t CModifyTool::MergeSizeVariants(CToolController& c, CGeoRef* refs) {
  int32_t keeper = 0, keeperLayer = 0;
  std::vector<int32_t> merged;
  {
    CDrawSizeLoop sizes(c, true);
    for (int k = 1; k <= sizes.Count(); ++k) {
      const int32_t piece = sizes.Enter(k);
      const CGeoRef picks = PieceSlot(refs[0], k, piece);
      const int n = CGeometryEngine::GetComponentCount(picks);
      if (n == 0) return 1;
      for (int i = 1; i <= n; ++i) {
        const int32_t id = PickedId(g_geometry.GetComponents(picks, static_cast<uint16_t>(i), static_cast<uint16_t>(i)));
        const int32_t number = GetElementIdNumber(id);
        if (keeper == 0 && k == 1 && i == 1) {
          keeper = number;
          keeperLayer = c.GetModel() != nullptr ? c.GetModel()->GetElementLayer(id) : 1;
          continue;
        }
        if (number > 0 && number != keeper && std::find(merged.begin(), merged.end(), number) == merged.end())
          merged.push_back(number);
      }
    }
  }
  if (CPatternData* data = c.GetPatternData()) data->ResetRenumberMarks();
  if (c.GetModel() == nullptr) return 1;
  auto* model = dynamic_cast<CParamPatternModel*>(c.GetModel());
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    if (CGeometryEngine::GetComponentCount(PieceSlot(refs[0], k, piece)) == 0) return 1;
    CShape kept;
    if (c.GetElement(PackElementId(keeper, piece, 0), kept) != 0 && Real(kept)) {
      sizes.Leave();
      continue;
    }
    for (int32_t m : merged) {
      const int32_t id = PackElementId(m, piece, 0);
      CShape shape;
      if (c.GetElement(id, shape) == 0 || !Real(shape)) continue;
      c.GetModel()->InsertElementNumbered(PackElementId(keeperLayer, piece, 0), shape, keeper);
      // The marks standing on M stand on the keeper from now on.
      CIntArray related;
      if (model != nullptr) model->CollectRelatedElements(kRelatedAll, id, related);
      for (int i = 0; i < related.GetSize(); ++i) {
        const int32_t relatedId = PackElementId(related.GetAt(i), piece, 0);
        CShape r;
        int16_t type = 0;
        HeapBlock<void> block;
        if (c.GetElement(relatedId, r) == 0 || r.GetGeomData(&type, block.out()) != 0 || !block) continue;
        auto* rec = static_cast<uint8_t*>(block.get());
        bool changed = false;
        if (type == kGeomTwoArmMark && RecI32(rec, Mark37Rec::kId1) == id) {
          RecSetI32(rec, Mark37Rec::kId1, PackElementId(keeper, piece, 0));
          changed = true;
        }
        if (changed && r.SetGeomData(type, rec) == 0) c.UpdateElement(kUpdateRedirected, relatedId, r);
      }
      c.DeleteElementCascade(nullptr, id);
    }
    sizes.Leave();
  }
  return 0;
}
