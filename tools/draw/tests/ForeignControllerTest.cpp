// The draw tool under a controller that is not the studio's: a small controller of
// its own, derived from the tools' controller base, over a plain parametric model,
// that says itself which sizes a command drafts in. The tool drafts in those sizes,
// in each with that size's own input, and leaves the current size as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "control/ToolController.h"
#include "base/SysAttr.h"
#include "formula/GradingFormula.h"
#include "formula/ParamPatternModel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/Shape.h"
#include "testkit/PatternSamples.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

// A bench program's controller: no views, no dialogs, no command groups; the sizes
// a command works in are the ones it was handed.
class CBenchController : public CToolController {
 public:
  CBenchController(CPatternModel* model, CFormula* formula) {
    SetModel(model);
    SetFormula(formula);
  }
  void GetApplySizes(CIntArray& list) override {
    list.Copy(m_sizes);
    ++m_sizeQueries;
  }
  CIntArray m_sizes;
  int m_sizeQueries = 0;
};

class ForeignControllerTest : public ::testing::Test {
 protected:
  ForeignControllerTest() : controller(&model, &formula) {
    for (const char* name : {"S", "M", "L"}) data.GetPieceTable().AddPiece(name);
    for (int i = 1; i <= 3; ++i) pieces.push_back(data.GetPieceTable().GetPieceIdAt(i));
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(pieces[0]);
    data.SetMasterPiece(pieces[0]);
    controller.AttachPatternData(&data);
  }

  static CGeoRef Pt(float x, float y) { return g_geometry.MakePoint(&x, &y); }
  static CGeoRef Text(const char* t) { return g_geometry.MakeText(t, static_cast<int16_t>(std::strlen(t))); }
  static CGeoRef PerSize(const std::vector<CGeoRef>& values) {
    CGeoRef joined;
    for (const CGeoRef& v : values) joined = g_geometry.JoinElements(joined, &v, 1);
    return joined;
  }
  // The circles of a piece (centre x, y and radius), by element number.
  std::vector<ArcRecord> CirclesOf(int32_t piece) {
    std::vector<ArcRecord> out;
    for (int32_t number = 1; number <= 20; ++number) {
      CShape shape;
      if (controller.GetElement(PackElementId(number, piece, 0), shape) == 0 || shape.GetType() != kGeomArc) continue;
      CExpansion x;
      g_geometry.Expand(g_geometry.MakeElementFromShape(shape), x);
      if (x.points != nullptr) out.push_back({x.points[0], x.points[1], x.points[2], x.points[3], x.points[4]});
    }
    return out;
  }

  TestPattern data;
  CParamPatternModel model;
  CPatternFormula formula;
  CBenchController controller;
  std::vector<int32_t> pieces;
  CPoolScope scope{g_geometry};
};

TEST_F(ForeignControllerTest, DraftsInTheSizesItsControllerNames) {
  // L and M, in that order, and not the master size S.
  controller.m_sizes.Add(pieces[2]);
  controller.m_sizes.Add(pieces[1]);
  const int16_t before = g_drawState.GetCurrentSize();
  CGeoRef in[3] = {PerSize({Pt(1, 1), Pt(2, 2)}), PerSize({Text("3"), Text("2")}), {}};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawCircle(3, controller, in, &result), 0);
  EXPECT_GT(controller.m_sizeQueries, 0) << "the tool asked its controller for the sizes";
  EXPECT_EQ(g_drawState.GetCurrentSize(), before);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 2);

  AddComponentsForApplySizes(controller, result);
  EXPECT_TRUE(CirclesOf(pieces[0]).empty()) << "nothing in the size the controller left out";
  struct Want {
    int32_t piece;
    float cx, cy, radius;
  };
  for (const Want& w : {Want{pieces[2], 1, 1, 3}, Want{pieces[1], 2, 2, 2}}) {
    SCOPED_TRACE(w.piece);
    const std::vector<ArcRecord> circles = CirclesOf(w.piece);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0].cx, w.cx, 1e-4f);
    EXPECT_NEAR(circles[0].cy, w.cy, 1e-4f);
    EXPECT_NEAR(circles[0].radius, w.radius, 1e-4f);
  }
}

// A controller that names no size gets nothing drawn, and no element in the pattern.
TEST_F(ForeignControllerTest, NoSizeNamedDraftsNothing) {
  CGeoRef in[3] = {Pt(1, 1), Text("3"), {}};
  CGeoRef result;
  g_drawTool.DrawCircle(3, controller, in, &result);
  AddComponentsForApplySizes(controller, result);
  for (int32_t piece : pieces) EXPECT_TRUE(CirclesOf(piece).empty());
}

}  // namespace
