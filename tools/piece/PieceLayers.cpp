// CPieceTool's commands on whole piece layers: pieces put back into the base drawing
// (layer 1), and every piece's position recorded and restored in every size.
#include <algorithm>
#include <utility>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "control/ToolController.h"
#include "formula/PatternModel.h"
#include "pattern/ElementPainter.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternGrading.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "base/SysAttr.h"
#include "tools/piece/PieceTool.h"

namespace {

constexpr int32_t kBaseLayer = 1;

// The size the drawing state, the painter and the evaluator work in.
void MakeCurrent(CToolController& c, int32_t size) {
  g_drawState.SetCurrentSize(static_cast<int16_t>(size));
  if (CElementPainter* painter = c.GetPainter()) painter->m_currentSize = size;
  c.BindEvaluatorSize(size);
}

// The work on every layer piece above the base layer, in every size of the command
// (the sizes' renumbering kept apart); the size of before is current again after.
template <typename Work>
int16_t EveryPieceLayer(CToolController& c, Work work) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = c.GetPatternData();
  if (model == nullptr || data == nullptr) return 0;
  const int32_t before = g_drawState.GetCurrentSize();
  CIntArray sizes;
  c.GetApplySizes(sizes);
  data->ResetRenumberMap();
  for (int i = 0; i < sizes.GetSize(); ++i) {
    const int32_t size = sizes.GetAt(i);
    MakeCurrent(c, size);
    const int layers = model->GetPieceLayerCount(size);
    for (int k = 0; k < layers; ++k) {
      CLayerPiece* piece = model->GetLayerPieceAt(size, k);
      if (piece != nullptr && piece->m_layerNumber != kBaseLayer) work(*model, size, *piece);
    }
    data->ResetRenumberMarks();
  }
  MakeCurrent(c, before);
  return 0;
}

}  // namespace

int16_t CPieceTool::MergeIntoBaseLayer(CToolController& c, CGeoRef picked) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = c.GetPatternData();
  if (model == nullptr || data == nullptr) return 0;
  // Each layer is merged in the size it was found in.
  std::vector<std::pair<int32_t, int32_t>> layers;  // (size, layer)
  for (int i = 1; i <= CGeometryEngine::GetComponentCount(picked); ++i) {
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(picked, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), &pattern, &id);
    if (id <= 0) continue;
    // The element as the size the command works in has it (the pick's own size
    // when the picks were rebuilt for every size).
    const int32_t size = CurrentSizeId();
    if (data->FindLayerPiece(size, kBaseLayer) == nullptr) data->AddPieceToLayer(size, kBaseLayer);
    const int32_t layer = data->GetElementLayer(size, GetElementIdNumber(id));
    if (layer <= kBaseLayer) continue;
    const std::pair<int32_t, int32_t> key{size, layer};
    bool listed = false;
    for (const auto& l : layers) listed = listed || l == key;
    if (!listed) layers.push_back(key);
  }
  for (const auto& [size, layer] : layers) {
    CLayerPiece* piece = data->FindLayerPiece(size, layer);
    if (piece == nullptr) continue;
    CElementPainter* painter = size == CurrentSizeId() && c.IsCurrentPieceShown() ? c.GetPainter() : nullptr;
    std::vector<int32_t> moving;
    for (int k = piece->GetShapeCount() - 1; k >= 0; --k) {
      const CPieceElement* e = piece->GetShapeAt(k);
      if (e == nullptr) continue;
      const int32_t number = e->m_elementNumber;
      const int32_t id = PackElementId(number, size, 0);
      if (e->GetType() == kGeomPieceInfo || e->GetLinkKind() == kLinkOutline) {
        model->DeleteElementCascade(painter, id);
        continue;
      }
      if (e->GetLinkKind() == kLinkAttach) {
        data->SetElementLink(size, id, 0, nullptr);
        if (data->HasChanges()) data->GetChangedElements().AddUnique(number);
      }
      moving.push_back(number);
    }
    // In the current piece a grading rule goes along to the base point an end joins,
    // unless that point has one of its own.
    if (size == data->GetPieceTable().GetCurrentPiece()) {
      for (int32_t number : moving) {
        const CPieceElement* e = data->FindPieceElement(size, number);
        int32_t ends[2] = {0, 0};
        const int count = e != nullptr ? e->GetLinks(&ends[0], &ends[1]) : 0;
        for (int k = 0; k < count; ++k) {
          float x = 0, y = 0;
          if (ends[k] <= 0 || data->GetPointTable().GetPointCoords(size, ends[k], &x, &y) != 0) continue;
          const int32_t base = data->GetPointTable().FindPoint(size, x, y, kBaseLayer);
          const int32_t rule = data->GetGrading().FindGradePoint(ends[k]);
          if (base > 0 && base != ends[k] && rule >= 0 && data->GetGrading().FindGradePoint(base) < 0)
            data->GetGrading().SetGradePointKey(rule, base);
        }
      }
    }
    // Onto the base layer: the element's ends join the base drawing's points at
    // the same place, or become base points of their own.
    for (int32_t number : moving) data->MoveElementToLayer(size, number, kBaseLayer);
  }
  return 0;
}

int16_t CPieceTool::MarkPiecePositions(CToolController& c) {
  return EveryPieceLayer(c, [](CPatternModel& model, int32_t size, CLayerPiece& piece) {
    model.RecordPieceReference(size, piece.m_layerNumber);
  });
}

int16_t CPieceTool::RestorePiecePositions(CToolController& c) {
  return EveryPieceLayer(c, [&c](CPatternModel& model, int32_t size, CLayerPiece& piece) {
    CElementPainter* painter = c.IsCurrentPieceShown() ? c.GetPainter() : nullptr;
    if (painter != nullptr) piece.Draw(*painter, -4);
    model.ApplyPieceReference(size, piece.m_layerNumber);
    if (painter != nullptr) piece.Draw(*painter, 0);
  });
}

namespace {

// The numbers of the picked elements, each once, in pick order.
std::vector<int32_t> PickedNumbers(const CGeoRef& picks) {
  std::vector<int32_t> numbers;
  for (const int32_t id : PickedIds(picks)) {
    const int32_t number = GetElementIdNumber(id);
    if (GetElementIdPiece(id) != 0 && std::find(numbers.begin(), numbers.end(), number) == numbers.end())
      numbers.push_back(number);
  }
  return numbers;
}

}  // namespace

int16_t CPieceTool::AddToPiece(CToolController& c, const CGeoRef& piece, const CGeoRef& added) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = c.GetPatternData();
  if (model == nullptr || data == nullptr) return 1;
  const int32_t size = CurrentSizeId();
  const std::vector<int32_t> target = PickedNumbers(piece);
  if (target.empty()) return 1;
  const int32_t layer = model->GetElementLayer(PackElementId(target.front(), size, 0));
  if (layer <= kBaseLayer || model->FindLayerPiece(size, layer) == nullptr) return 1;
  bool moved = false;
  for (const int32_t number : PickedNumbers(added)) {
    const int32_t id = PackElementId(number, size, 0);
    CShape shape;
    // Attribute elements and seam lines belong to the piece they were made for.
    if (model->GetElement(id, shape) == 0 || shape.GetType() <= 0 || shape.GetType() == kGeomPieceInfo ||
        shape.GetLinkKind() == kLinkOutline || model->GetElementLayer(id) == layer)
      continue;
    moved = data->MoveElementToLayer(size, number, layer) == 0 || moved;
  }
  return moved ? 0 : 1;
}
