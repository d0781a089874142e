// A pattern for the keyword functions and point tags: the piece "Front" in two sizes
// (a the master and current size, b larger; TwoSizePattern), a command context over it, and the
// elements below in both sizes where the size matters.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternHandle.h"
#include "testkit/InstanceSamples.h"
#include "testkit/PatternSamples.h"
#include "testkit/TwoSizePattern.h"

class KeywordFixture : public ::testing::Test {
 protected:
  KeywordFixture() {
    data.SetMasterPiece(a);
    model.SetPatternData(&data);
    context.SetModel(&model);
    m_savedSize = g_drawState.GetCurrentSize();
    g_drawState.SetCurrentSize(static_cast<int16_t>(a));

    Line(a, 5, 0, 0, 10, 0);    // E5: along x, 10 long (12 in size b)
    Line(b, 5, 0, 0, 12, 0);
    Line(a, 8, 5, -5, 5, 5);    // E8: crosses E5 at (5, 0) ((6, 0) in b)
    Line(b, 8, 6, -5, 6, 5);
    Line(a, 10, 0, 3, 10, 3);   // E10: parallel to E5
    Line(a, 11, -10, 0, 10, 0); // E11: across the arc's two ends
    const float arc[5] = {0, 0, 5, 0, 180};  // E6: upper half circle of radius 5
    Put(a, 6, kGeomArc, arc, 1);
    const float poly[6] = {0, 10, 4, 10, 4, 14};  // E7: a polyline of three points
    Put(a, 7, kGeomPolyline, poly, 3);
  }
  ~KeywordFixture() override { g_drawState.SetCurrentSize(m_savedSize); }

  void Line(int32_t piece, int32_t number, float x1, float y1, float x2, float y2) {
    CShape shape;
    MakeLine(shape, x1, y1, x2, y2);
    ASSERT_NE(data.AddElement(piece, 1, number, shape), 0);
  }
  void Put(int32_t piece, int32_t number, int16_t type, const float* points, int16_t count) {
    CShape shape;
    ASSERT_EQ(shape.SetGeometry(type, points, &count), 0);
    ASSERT_NE(data.AddElement(piece, 1, number, shape), 0);
  }
  void UseSize(int32_t piece) { g_drawState.SetCurrentSize(static_cast<int16_t>(piece)); }

  float Eval(const std::string& text) {
    return formula.Evaluate(&context, text.c_str(), static_cast<int>(text.size()));
  }

  // A picked element: a tagged point on element `number` of the size at (x, y).
  CGeoRef Picked(int32_t number, float x, float y, int32_t piece = 0) {
    const FPoint p{x, y};
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data),
                                      PackElementId(number, piece != 0 ? piece : a, 0), "");
  }
  CGeoRef At(float x, float y) { return g_geometry.MakePoint(&x, &y); }

  TwoSizePattern sizes;
  TestPattern& data = sizes.data;
  const int32_t a = sizes.a;
  const int32_t b = sizes.b;
  CPatternModel model;
  CCommandContext context;
  CFormula formula;

 private:
  int16_t m_savedSize = 1;
  CPoolScope m_pool{g_geometry};  // the cells a test makes go with it
};

