#include "commands/GroupSizes.h"

#include <cstring>
#include <vector>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "control/DesignController.h"
#include "draw/DevicePainter.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"

namespace {

CPatternData* DataOf(CDesignController& c) { return c.GetModel() != nullptr ? c.GetModel()->GetPatternData() : nullptr; }

}  // namespace

CSizeLoop::CSizeLoop(CDesignController& controller) : m_controller(controller) {
  m_saved = g_drawState.GetCurrentSize();
  m_controller.GetApplySizes(m_sizes);
  if (CPatternData* data = DataOf(m_controller)) data->ResetRenumberMap();
}

CSizeLoop::~CSizeLoop() { MakeCurrent(m_saved); }

void CSizeLoop::MakeCurrent(int32_t piece) {
  g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
  if (auto* painter = dynamic_cast<CDevicePainter*>(m_controller.GetPainter()))
    painter->SetCurrentSize(static_cast<int16_t>(piece));
  if (m_controller.GetFormula() != nullptr) m_controller.GetFormula()->BindSize(&m_controller, piece);
}

int32_t CSizeLoop::Enter(int k) {
  const int32_t piece = m_sizes.GetAt(k);
  MakeCurrent(piece);
  return piece;
}

void CSizeLoop::Leave() {
  if (CPatternData* data = DataOf(m_controller)) data->ResetRenumberMarks();
}

bool ReadLiveShape(CDesignController& controller, int32_t id, CShape& shape) {
  if (controller.GetElement(id, shape) == 0) return false;
  const int16_t type = shape.GetType();
  return type != -1 && type != -99;
}

void DrawWhenShown(CDesignController& controller, CShape& shape, int16_t mode) {
  if (controller.GetPainter() != nullptr && controller.IsCurrentPieceShown())
    controller.GetPainter()->DrawShape(&shape, mode, DataOf(controller));
}

void ElementsOfPicks(CGeoRef slot, CIntArray& ids) {
  const uint16_t n = CGeometryEngine::GetComponentCount(slot);
  for (uint16_t j = 1; j <= n; ++j) {
    CPatternData* data = nullptr;
    int32_t id = 0;
    if (g_geometry.GetTagPoint(g_geometry.GetComponents(slot, j, j), &data, &id) != 0 && id != 0) ids.Add(id);
  }
}

CGeoRef SizeComponent(CGeoRef slot, int k, int sizeCount) {
  const int n = CGeometryEngine::GetComponentCount(slot);
  if (sizeCount <= 0 || k < 0 || k >= sizeCount || n == 0) return {};
  if (n == sizeCount) {
    const auto c = static_cast<uint16_t>(k + 1);
    return g_geometry.GetComponents(slot, c, c);
  }
  if (n % sizeCount != 0) return {};
  const int run = n / sizeCount;
  return g_geometry.GetComponents(slot, static_cast<uint16_t>(k * run + 1), static_cast<uint16_t>((k + 1) * run));
}

int32_t InsertInCurrentLayer(CDesignController& controller, const CShape& shape) {
  return controller.InsertElement(0, 0, PackElementId(g_drawState.GetCurrentLayer(), g_drawState.GetCurrentSize(), 0),
                                  shape);
}

CGeoRef ValueCells(float value, int sizes) {
  constexpr int16_t kValueCellKind = 159;
  std::vector<GeoCell> cells(static_cast<size_t>(sizes > 0 ? sizes : 0));
  for (GeoCell& cell : cells) std::memcpy(cell.bytes, &value, 4);
  const int32_t at = sizes > 0 ? g_geometry.AppendCells(cells.data(), sizes) : 0;
  return at != 0 ? CGeometryEngine::MakeRef(kValueCellKind, 0, static_cast<uint16_t>(sizes), at) : CGeoRef{};
}
