/*
 * Builds one fixture pattern on the first call and hands every caller the same context and size
 * ids. Whatever an evaluation changes in the pattern, model or context therefore carries over to
 * the next one.
 */
#include "fuzz/FormulaFuzzPattern.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "testkit/PatternSamples.h"

namespace {

// A refused shape or element aborts at once, so no target evaluates over a half-built pattern.
void Add(TestPattern& data, int32_t piece, int32_t number, int16_t type, const float* points, int16_t count) {
  CShape shape;
  if (shape.SetGeometry(type, points, &count) != 0 || data.AddElement(piece, 1, number, shape) == 0)
    FormulaFuzzFault("formula fuzz pattern", "the fixture pattern cannot be built");
}

}  // namespace

const FormulaFuzzPattern& GetFormulaFuzzPattern() {
  // Kept for the process and never destroyed: the pattern handle registry that
  // tagged points reach it through may be gone before static destructors run.
  static TestPattern& data = *new TestPattern;
  static CPatternModel& model = *new CPatternModel;
  static CCommandContext& context = *new CCommandContext;
  // The lambda runs once, after the three objects above exist, and needs no captures because they
  // have static storage.
  static FormulaFuzzPattern made = [] {
    data.GetPieceTable().SetSizeRange(2, 1);
    data.GetPieceTable().AddPiece("Front");
    const int32_t a = data.GetPieceTable().GetPieceIdAt(1), b = data.GetPieceTable().GetPieceIdAt(2);
    data.GetPieceTable().SetCurrentPiece(a);
    data.SetMasterPiece(a);
    // Element 5 is 10 long in the first size and 12 in the second, and element 8 crosses it at x =
    // 5 or x = 6, so an answer shows which size it was taken from.
    const float line5a[4] = {0, 0, 10, 0}, line5b[4] = {0, 0, 12, 0};
    const float line8a[4] = {5, -5, 5, 5}, line8b[4] = {6, -5, 6, 5};
    const float arc6[5] = {0, 0, 5, 0, 180};
    const float poly7[6] = {0, 10, 4, 10, 4, 14};
    const float curve9[8] = {0, 20, 5, 25, 10, 20, 0, 0};  // three control points and the trim cell
    Add(data, a, 5, 2, line5a, 2);
    Add(data, b, 5, 2, line5b, 2);
    Add(data, a, 8, 2, line8a, 2);
    Add(data, b, 8, 2, line8b, 2);
    // Elements 6, 7 and 9 are added to the first size alone; only 5 and 8 exist in both.
    Add(data, a, 6, 3, arc6, 1);
    Add(data, a, 7, 8, poly7, 3);
    Add(data, a, 9, 7, curve9, 3);
    model.SetPatternData(&data);
    context.SetModel(&model);
    g_drawState.SetCurrentSize(static_cast<int16_t>(a));
    return FormulaFuzzPattern{&context, {a, b}};
  }();
  return made;
}
