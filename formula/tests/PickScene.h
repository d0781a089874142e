// A small scene for the pickers: the pieces "S" (master and current) and "M", both
// checked and shown, a device painter over a 400 x 300 raster showing (-5, -5) to
// (35, 25) at 0.1 cm a pixel (so the pick aperture of 5 pixels reaches 0.5 cm), and a
// command context binding the model, the painter and a formula evaluator.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "formula/CommandContext.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternHandle.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "testkit/InstanceSamples.h"
#include "testkit/PatternSamples.h"

class PickScene : public ::testing::Test {
 protected:
  PickScene() {
    data.GetPieceTable().AddPiece("S");
    data.GetPieceTable().AddPiece("M");
    s = data.GetPieceTable().GetPieceIdAt(1);
    m = data.GetPieceTable().GetPieceIdAt(2);
    data.GetPieceTable().SetPieceChecked(s, 1);
    data.GetPieceTable().SetPieceChecked(m, 1);
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(s);
    data.SetMasterPiece(s);
    model.SetPatternData(&data);
    m_savedSize = g_drawState.GetCurrentSize();
    m_savedModule = g_sysAttr.m_words[kWordModule];
    g_drawState.SetCurrentSize(static_cast<int16_t>(s));
    painter.AttachDC(&dc);
    const DeviceRect d{0, 0, 400, 300};
    const WorldRect w{-5, -5, 35, 25};
    painter.SetMapping(0, &d, &w);
    context.SetModel(&model);
    context.SetPainter(&painter);
    context.SetFormula(&formula);
  }
  ~PickScene() override {
    g_drawState.SetCurrentSize(m_savedSize);
    g_sysAttr.m_words[kWordModule] = m_savedModule;
  }

  void Line(int32_t piece, int32_t number, float x1, float y1, float x2, float y2, int32_t layer = 1) {
    CShape shape;
    MakeLine(shape, x1, y1, x2, y2);
    ASSERT_NE(data.AddElement(piece, layer, number, shape), 0);
  }
  void Put(int32_t piece, int32_t number, int16_t type, const float* points, int16_t count, int32_t layer = 1) {
    CShape shape;
    ASSERT_EQ(shape.SetGeometry(type, points, &count), 0);
    ASSERT_NE(data.AddElement(piece, layer, number, shape), 0);
  }
  // The device pixel of a world point, as a click there gives it.
  std::vector<int32_t> Device(float x, float y) const {
    int dx = 0, dy = 0;
    painter.WorldToView(x, y, &dx, &dy);
    return {dx, dy};
  }
  // The packed element ids the tagged points of a reference name, in order.
  static std::vector<int32_t> Ids(CGeoRef r) {
    std::vector<int32_t> out;
    const uint16_t n = CGeometryEngine::GetComponentCount(r);
    for (uint16_t i = 1; i <= n; ++i) {
      CPatternData* pattern = nullptr;
      int32_t id = 0;
      g_geometry.GetTagPoint(g_geometry.GetComponents(r, i, i), &pattern, &id);
      out.push_back(id);
    }
    return out;
  }
  int32_t Id(int32_t number, int32_t piece = 0) const { return PackElementId(number, piece != 0 ? piece : s, 0); }

  TestPattern data;
  int32_t s = 0, m = 0;
  CPatternModel model;
  std::shared_ptr<CRasterDevice> device = std::make_shared<CRasterDevice>(400, 300, RGB(255, 255, 255));
  CDC dc{device};
  CDevicePainter painter;
  CFormula formula;
  CCommandContext context;

 private:
  int16_t m_savedSize = 1;
  int16_t m_savedModule = 0;
  CPoolScope m_pool{g_geometry};
};
