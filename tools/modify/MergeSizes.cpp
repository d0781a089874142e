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
#include "geometry/EngineModelPort.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/modify/ModifyTool.h"

namespace {

constexpr int16_t kUpdateRedirected = 68;

bool Real(const CShape& shape) { return shape.GetType() != -1 && shape.GetType() != kGeomEmpty; }

// A packed id naming element `from` made to name `to`, the rest of its bits kept.
int32_t Renamed(int32_t packed, int32_t to) {
  return PackElementId(to, GetElementIdPiece(packed), GetElementIdTag(packed));
}

// A mark or fill of the piece that stands on `from` made to stand on `to`; false when
// it names no such element.
bool RedirectRecord(int16_t type, uint8_t* rec, int32_t from, int32_t to) {
  bool changed = false;
  if (type == kGeomTwoArmMark && GetElementIdNumber(RecI32(rec, Mark37Rec::kId1)) == from) {
    RecSetI32(rec, Mark37Rec::kId1, Renamed(RecI32(rec, Mark37Rec::kId1), to));
    changed = true;
  }
  if (type == kGeomFill) {
    const int count = FillIdCount(rec);
    for (int k = 0; k < count; ++k) {
      const size_t at = FillRec::kIds + static_cast<size_t>(k) * 4;
      if (GetElementIdNumber(RecI32(rec, at)) != from) continue;
      RecSetI32(rec, at, Renamed(RecI32(rec, at), to));
      changed = true;
    }
  }
  return changed;
}

// A link record of `kind` on the element, its bytes in `bytes`; false without one.
bool ReadLink(CToolController& c, int32_t id, int16_t kind, CShape& shape, HeapBlock<void>& bytes) {
  return c.GetElement(id, shape) != 0 && shape.GetLink(bytes.out()) == kind && bytes;
}

void WriteLink(CToolController& c, int32_t id, int16_t kind, CShape& shape, const HeapBlock<void>& bytes) {
  // The link alone: an edge or seam line has no record of its own to write.
  if (shape.SetLink(kind, bytes.get()) == 0) c.UpdateElement(kUpdateLink, id, shape);
}

// The seam links that name `from`: the edge's own number on the copy under `to`, the
// first neighbour field naming it in each neighbour edge's link, and the owner of the
// edge's seam line.
void RedirectSeamLinks(CToolController& c, int32_t piece, int32_t from, int32_t to) {
  const int32_t copyId = PackElementId(to, piece, 0);
  CShape copy;
  HeapBlock<void> block;
  if (!ReadLink(c, copyId, kLinkAttach, copy, block)) return;
  auto* edge = static_cast<uint8_t*>(block.get());
  if (RecI32(edge, LinkRec::kId2) == from) {
    RecSetI32(edge, LinkRec::kId2, to);
    WriteLink(c, copyId, kLinkAttach, copy, block);
  }
  for (const size_t field : {LinkRec::kStartId, LinkRec::kEndId}) {
    const int32_t neighbour = RecI32(edge, field);
    const int32_t id = PackElementId(neighbour, piece, 0);
    CShape shape;
    HeapBlock<void> other;
    if (neighbour == 0 || neighbour == to || !ReadLink(c, id, kLinkAttach, shape, other)) continue;
    auto* rec = static_cast<uint8_t*>(other.get());
    for (const size_t named : {LinkRec::kStartId, LinkRec::kEndId})
      if (RecI32(rec, named) == from) {
        RecSetI32(rec, named, to);
        WriteLink(c, id, kLinkAttach, shape, other);
        break;
      }
  }
  const int32_t seamLine = RecI32(edge, LinkRec::kId1);
  const int32_t lineId = PackElementId(seamLine, piece, 0);
  CShape line;
  HeapBlock<void> owner;
  // The seam line's link keeps its owner edge's number first.
  if (seamLine != 0 && ReadLink(c, lineId, kLinkOutline, line, owner) &&
      RecI32(static_cast<uint8_t*>(owner.get()), 0) == from) {
    RecSetI32(static_cast<uint8_t*>(owner.get()), 0, to);
    WriteLink(c, lineId, kLinkOutline, line, owner);
  }
}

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
      // What stands on M (its marks, the fills it bounds, its seam) stands on the
      // keeper from now on, so the cascade below takes none of it along.
      CIntArray related;
      if (model != nullptr) model->CollectRelatedElements(kRelatedAll, id, related);
      for (int i = 0; i < related.GetSize(); ++i) {
        const int32_t relatedId = PackElementId(related.GetAt(i), piece, 0);
        CShape r;
        int16_t type = 0;
        HeapBlock<void> block;
        if (c.GetElement(relatedId, r) == 0 || r.GetGeomData(&type, block.out()) != 0 || !block) continue;
        auto* rec = static_cast<uint8_t*>(block.get());
        if (RedirectRecord(type, rec, m, keeper) && r.SetGeomData(type, rec) == 0)
          c.UpdateElement(kUpdateRedirected, relatedId, r);
      }
      RedirectSeamLinks(c, piece, m, keeper);
      c.DeleteElementCascade(nullptr, id);
    }
    sizes.Leave();
  }
  return 0;
}
