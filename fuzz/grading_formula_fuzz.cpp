// libFuzzer entry for grading rule texts (P7=MOV(P7,0.5,-0.3) and the like), as the
// grading engine evaluates them and as pattern files store them, against a small
// pattern in two sizes. The first byte sets the evaluation up (bit 0 the base flag,
// bits 1-2 the mirror mode, bit 3 construction instead of grading, bits 4 and 5 the
// grading switches, bit 6 the named-value table), the second turns offsets (3
// degrees a step); the rest is one text per line. Every text ends without a crash or
// a hang, with a finite value (0 with an error, but for the malformed texts that keep
// their value); the engine's pool marks are balanced and every point of the pattern
// stays finite.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/GradingFormula.h"
#include "formula/ParametricPattern.h"
#include "formula/PatternModel.h"
#include "fuzz/FormulaFuzzPattern.h"
#include "geometry/GeometryEngine.h"
#include "pattern/LabeledTable.h"
#include "pattern/Shape.h"

namespace {

constexpr const char* kTarget = "grading_formula_fuzz";
constexpr FPoint kBase[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
constexpr FPoint kGraded[4] = {{0, 0}, {12, 0}, {12, 13}, {0, 13}};

void Add(CPatternData& data, int32_t piece, int32_t number, int16_t type, const float* points, int16_t count) {
  CShape shape;
  if (shape.SetGeometry(type, points, &count) != 0 || data.AddElement(piece, 1, number, shape) == 0)
    FormulaFuzzFault(kTarget, "the fixture pattern cannot be built");
}

// The square E1 to E4 through the points 1 to 4 in both sizes, a curve E5 beside
// E2 with a line E6 from its middle, a size table, two named formulas and grading
// entries whose third and fourth hold the points 4 and 3.
void Build(CParametricPattern& data) {
  data.GetPieceTable().SetSizeRange(2, 1);
  data.GetPieceTable().AddPiece("Front");
  const int32_t sizes[2] = {data.GetPieceTable().GetPieceIdAt(1), data.GetPieceTable().GetPieceIdAt(2)};
  data.GetPieceTable().SetCurrentPiece(sizes[0]);
  data.SetMasterPiece(sizes[0]);
  for (int s = 0; s < 2; ++s) {
    const FPoint* p = s == 0 ? kBase : kGraded;
    for (int k = 0; k < 4; ++k) {
      const float line[4] = {p[k].x, p[k].y, p[(k + 1) % 4].x, p[(k + 1) % 4].y};
      Add(data, sizes[s], k + 1, 2, line, 2);
    }
    const float bulge = s == 0 ? 11.0f : 13.0f, middle = s == 0 ? 5.0f : 6.5f;
    const float stub[4] = {bulge, middle, bulge + 2, middle};
    Add(data, sizes[s], 6, 2, stub, 2);
    const float curve[8] = {p[1].x, p[1].y, bulge, middle, p[2].x, p[2].y, 0, 0};
    Add(data, sizes[s], 5, 7, curve, 3);
  }
  for (int32_t key : {1, 2, 4, 3}) data.GetGrading().AddGradePoint(key);
  CIntArray pieces;
  pieces.Add(sizes[0]);
  data.GetGrading().SetGradeRules(data.GetGrading().AddGradePoint(data.GetPoints().FindPointAt(sizes[0], 11, 5)), 0, pieces, 2, "", 1);
  CLabeledTable table;
  table.Reset(0, 0, 16, 16);
  table.AppendColumn(9, "M\nMedium");
  table.AppendColumn(1, "L");
  table.AppendRow(5, "Front");
  table.AppendRow(5, "Front");
  table.SetCell(1, 1, 10), table.SetCell(2, 1, 12);
  data.SetSizeTable(table);
  data.GetNamedFormulaList().Add("h", "[w]+1");
  data.GetNamedFormulaList().Add("w", "LEN(E1)");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 2) return 0;
  const uint8_t flags = bytes[0];
  const float rotation = static_cast<int8_t>(bytes[1]) * 3.0f;
  // A fresh pattern for every input: assignments write into it.
  auto data = std::make_unique<CParametricPattern>();
  Build(*data);
  CPatternModel model;
  model.SetPatternData(data.get());
  CCommandContext context;
  context.SetModel(&model);
  const int32_t a = data->GetPieceTable().GetPieceIdAt(1), b = data->GetPieceTable().GetPieceIdAt(2);
  const int16_t savedSize = g_drawState.GetCurrentSize();
  const CGradingSwitches savedSwitches = g_gradingSwitches;
  g_drawState.SetCurrentSize(static_cast<int16_t>(a));
  g_gradingSwitches.first = (flags >> 4) & 1;
  g_gradingSwitches.second = (flags >> 5) & 1;

  CPatternFormula formula;
  if (flags & 0x40) formula.BuildNamedValueTable(&context);
  if (flags & 0x08)
    formula.BindSize(&context, a);
  else
    formula.BindGrading(&context, b);
  formula.SetGradingBasePiece(a);
  formula.SetGradingOrientation(flags & 1, 1, rotation, (flags >> 1) & 3);
  formula.LoadValueTable(&context, b, 3);

  const int16_t depth = g_geometry.GetMarkDepth();
  const std::string texts(reinterpret_cast<const char*>(bytes + 2), size - 2 > 4096 ? 4096 : size - 2);
  size_t start = 0;
  while (start <= texts.size()) {
    size_t end = texts.find('\n', start);
    if (end == std::string::npos) end = texts.size();
    const std::string text = texts.substr(start, end - start);
    CheckFormulaResult(kTarget, formula, formula.EvaluateText(&context, text.c_str(), static_cast<int>(text.size())));
    if (g_geometry.GetMarkDepth() != depth) FormulaFuzzFault(kTarget, "the engine's pool marks are unbalanced");
    start = end + 1;
  }
  for (int32_t piece : {a, b})
    for (int32_t point = 1; point <= 5; ++point) {
      float x = 0, y = 0;
      if (data->GetPoints().GetPointCoords(piece, point, &x, &y) == 0 && !(std::isfinite(x) && std::isfinite(y)))
        FormulaFuzzFault(kTarget, "a point left the floats");
    }
  g_drawState.SetCurrentSize(savedSize);
  g_gradingSwitches = savedSwitches;
  return 0;
}
