// Test helper: a parametric pattern holding the piece "Front" in two sizes, the first
// current and master, bound to a parametric model. While the scene lives the drawing
// state's current size is the first size (the model's operations work in it).
#pragma once
#include <cstdint>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "formula/ParamPatternModel.h"
#include "formula/ParametricPattern.h"

struct ParamModelScene {
  ParamModelScene() {
    data.GetPieceTable().SetSizeRange(2, 1);
    data.GetPieceTable().AddPiece("Front");
    a = data.GetPieceTable().GetPieceIdAt(1);
    b = data.GetPieceTable().GetPieceIdAt(2);
    data.GetPieceTable().SetCurrentPiece(a);
    data.SetMasterPiece(a);
    model.SetPatternData(&data);
    m_savedSize = g_drawState.GetCurrentSize();
    g_drawState.SetCurrentSize(static_cast<int16_t>(a));
  }
  ~ParamModelScene() { g_drawState.SetCurrentSize(m_savedSize); }
  ParamModelScene(const ParamModelScene&) = delete;
  ParamModelScene& operator=(const ParamModelScene&) = delete;

  int32_t Id(int32_t number) const { return PackElementId(number, a, 0); }

  CParametricPattern data;
  CParamPatternModel model;
  int32_t a = 0;
  int32_t b = 0;

 private:
  int16_t m_savedSize = 1;
};
