// A pattern for the pattern formula: the piece "Front" in two sizes (a the base and
// current size, b graded), each a square of four lines E1 to E4 through the points
// 1 to 4, a size table with the columns "M" / "Medium" and "L", grading points whose
// entries 3 and 4 hold the keys 4 and 3, and an evaluator bound to b for grading.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/GradingFormula.h"
#include "formula/ParametricPattern.h"
#include "formula/PatternModel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/LabeledTable.h"
#include "pattern/Shape.h"
#include "testkit/InstanceSamples.h"

inline void PrintTo(const FPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

class GradingFixture : public ::testing::Test {
 public:
  // Base square and its graded size: point 2 moves by (2, 0), point 3 by (2, 3),
  // point 4 by (0, 3), point 1 stays.
  static constexpr FPoint kBase[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  static constexpr FPoint kGraded[4] = {{0, 0}, {12, 0}, {12, 13}, {0, 13}};

  GradingFixture() {
    data.GetPieceTable().SetSizeRange(2, 1);
    data.GetPieceTable().AddPiece("Front");
    a = data.GetPieceTable().GetPieceIdAt(1);
    b = data.GetPieceTable().GetPieceIdAt(2);
    data.GetPieceTable().SetCurrentPiece(a);
    data.SetMasterPiece(a);
    model.SetPatternData(&data);
    context.SetModel(&model);
    m_savedSize = g_drawState.GetCurrentSize();
    g_drawState.SetCurrentSize(static_cast<int16_t>(a));
    Square(a, kBase);
    Square(b, kGraded);
    for (int32_t key : {1, 2, 4, 3}) data.GetGrading().AddGradePoint(key);

    CLabeledTable sizes;
    sizes.Reset(0, 0, 16, 16);
    sizes.AppendColumn(9, "M\nMedium");
    sizes.AppendColumn(1, "L");
    sizes.AppendRow(5, "Front");
    sizes.AppendRow(5, "Front");
    sizes.SetCell(1, 1, 10), sizes.SetCell(1, 2, 20);
    sizes.SetCell(2, 1, 12), sizes.SetCell(2, 2, 25);
    data.SetSizeTable(sizes);
    formula.BindGrading(&context, b);
  }
  ~GradingFixture() override { g_drawState.SetCurrentSize(m_savedSize); }

  void Square(int32_t piece, const FPoint* p) {
    for (int k = 0; k < 4; ++k) {
      CShape shape;
      MakeLine(shape, p[k].x, p[k].y, p[(k + 1) % 4].x, p[(k + 1) % 4].y);
      ASSERT_NE(data.AddElement(piece, 1, k + 1, shape), 0);
    }
  }

  FPoint PointIn(int32_t piece, int32_t number) {
    FPoint p{-999, -999};
    data.GetPoints().GetPointCoords(piece, number, &p.x, &p.y);
    return p;
  }

  float Eval(const std::string& text) {
    return formula.EvaluateText(&context, text.c_str(), static_cast<int>(text.size()));
  }

  CParametricPattern data;
  int32_t a = 0;
  int32_t b = 0;
  CPatternModel model;
  CCommandContext context;
  CPatternFormula formula;

 private:
  int16_t m_savedSize = 1;
  CPoolScope m_pool{g_geometry};
};
