// Re-evaluating a history step over the sizes of a command: the per-size joins of
// each argument, the formula context of point records, the click hand-over and the
// layer of the command's result.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/ConstructionRecord.h"
#include "formula/Formula.h"
#include "formula/HistoryStep.h"
#include "formula/ParamPatternModel.h"
#include "formula/ParametricPattern.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternHandle.h"
#include "testkit/InstanceSamples.h"

namespace {

// A record whose evaluation the test gives, as a function of the current size.
class ScriptedRecord : public CConstructionRecord {
 public:
  ScriptedRecord(int16_t type, int16_t argument, std::function<CGeoRef(int32_t size)> make) : m_make(std::move(make)) {
    m_typeCode = type;
    m_argumentIndex = argument;
  }
  CGeoRef Evaluate(CCommandContext*) override {
    ++evaluations;
    return m_make(g_drawState.GetCurrentSize());
  }
  int evaluations = 0;

 private:
  std::function<CGeoRef(int32_t)> m_make;
};

// The input controller as far as a replayed click reaches it.
class ClickController : public CCommandContext, public CClickHandler {
 public:
  int16_t HandleClick(CCommandContext* context, CGeoRef*, int16_t count) override {
    clicks.push_back({context->GetCurrentScript() != nullptr ? context->GetCurrentScript()->m_currentStep : -1, count});
    return 0;
  }
  std::vector<std::pair<int16_t, int16_t>> clicks;  // script step, argument count
};

class ReevaluateFixture : public ::testing::Test {
 protected:
  ReevaluateFixture() {
    data.GetPieceTable().SetSizeRange(3, 1);
    data.GetPieceTable().AddPiece("Front");
    for (int i = 1; i <= 3; ++i) sizes.push_back(data.GetPieceTable().GetPieceIdAt(i));
    data.GetPieceTable().SetCurrentPiece(sizes[0]);
    data.SetMasterPiece(sizes[0]);
    model.SetPatternData(&data);
    context.SetModel(&model);
    context.SetFormula(&formula);
    for (int32_t s : sizes) context.GetSizeList().Add(s);
    m_savedSize = g_drawState.GetCurrentSize();
    g_drawState.SetCurrentSize(static_cast<int16_t>(sizes[0]));
    // E5: upright, 5 long in every size; E7 on layer 4.
    for (int32_t s : sizes) Line(s, 5, 1, 0, 0, 0, 5);
    data.AddPieceToLayer(sizes[0], 4);
    Line(sizes[0], 7, 4, 0, 0, 10, 0);
  }
  ~ReevaluateFixture() override { g_drawState.SetCurrentSize(m_savedSize); }

  void Line(int32_t piece, int32_t number, int32_t layer, float x1, float y1, float x2, float y2) {
    CShape shape;
    MakeLine(shape, x1, y1, x2, y2);
    ASSERT_NE(data.AddElement(piece, layer, number, shape), 0);
  }

  // A free point carrying a tag.
  static CGeoRef Tagged(float x, float y, const char* tag) {
    const FPoint p{x, y};
    return g_geometry.MakeTaggedPoint(2, &p, &p, 0, 0, 0, tag);
  }
  static CGeoRef Pair(CGeoRef a, CGeoRef b) {
    const CGeoRef parts[2] = {a, b};
    return g_geometry.MakeCompositeFromArray(parts, 2);
  }
  ScriptedRecord* Add(CHistoryStep& step, int16_t type, int16_t argument, std::function<CGeoRef(int32_t)> make) {
    auto record = std::make_unique<ScriptedRecord>(type, argument, std::move(make));
    ScriptedRecord* raw = record.get();
    step.AddRecord(std::move(record));
    return raw;
  }
  // The point of component `index` (1-based) of a reference.
  static FPoint PointAt(CGeoRef r, int index) {
    CExpansion x;
    g_geometry.Expand(g_geometry.GetComponents(r, static_cast<uint16_t>(index), static_cast<uint16_t>(index)), x);
    return x.First();
  }

  CParametricPattern data;
  std::vector<int32_t> sizes;
  CParamPatternModel model;
  ClickController context;
  CFormula formula;

 private:
  int16_t m_savedSize = 1;
  CPoolScope m_pool{g_geometry};
};

TEST_F(ReevaluateFixture, EachArgumentJoinsOneResultPerSize) {
  CHistoryStep step;
  auto sized = [](float base) {
    return [base](int32_t size) { return Tagged(base + static_cast<float>(size), 0, "FIX(0,0)"); };
  };
  Add(step, kRecordPoint, 0, sized(100));
  Add(step, kRecordPoint, 1, sized(200));
  CGeoRef args[3] = {};
  args[2] = Tagged(1, 1, "untouched");
  const CGeoRef third = args[2];
  g_drawState.SetCurrentSize(static_cast<int16_t>(sizes[1]));
  EXPECT_EQ(step.ReevaluateOverSizes(&context, args, 3), 0);
  for (int a = 0; a < 2; ++a) {
    SCOPED_TRACE(a);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(args[a]), 3);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(PointAt(args[a], k + 1).x, 100.0f * (a + 1) + sizes[k]);
  }
  EXPECT_TRUE(args[2].IsEqual(third));
  EXPECT_EQ(g_drawState.GetCurrentSize(), sizes[1]);  // the size is put back
}

TEST_F(ReevaluateFixture, ToolParameterRecordIsNotJoined) {
  CHistoryStep step;
  ScriptedRecord* r = Add(step, kRecordToolParam, 0, [](int32_t) { return Tagged(4, 4, "FIX(4,4)"); });
  CGeoRef args[1] = {};
  step.ReevaluateOverSizes(&context, args, 1);
  EXPECT_EQ(r->evaluations, 3);
  EXPECT_EQ(args[0].GetKind(), kRefTaggedNoElement);  // the last evaluation, as it is
}

TEST_F(ReevaluateFixture, FormulaContextFromEarlierGeometry) {
  struct Row {
    const char* name;
    std::function<CGeoRef(int32_t)> earlier;
    int16_t earlierType;
    int16_t count;
    float frame[4];  // x0, y0, x1, y1 when count > 0
  };
  const Row rows[] = {
      // Two snaps on the upright E5 (width 0, height 5): widened by 0.5 each side.
      {"nearly upright", [](int32_t) { return Pair(Tagged(0, 0, "END(E5,1,0.000)"), Tagged(0, 5, "END(E5,2,0.000)")); },
       kRecordElementPick, 2, {-0.5f, 0, 0.5f, 5}},
      {"two points at one place", [](int32_t) { return Pair(Tagged(1, 1, "FIX(1,1)"), Tagged(1, 1, "FIX(1,1)")); },
       kRecordElementPick, 0, {}},
      {"a point record of one point", [](int32_t) { return Tagged(1, 1, "FIX(1,1)"); }, kRecordPoint, 0, {}},
      {"two free points", [](int32_t) { return Pair(Tagged(1, 1, "FIX(1,1)"), Tagged(4, 3, "FIX(4,3)")); },
       kRecordPoint, 2, {1, 1, 4, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CHistoryStep step;
    Add(step, row.earlierType, 0, row.earlier);
    ScriptedRecord* point = Add(step, kRecordPoint, 1, [](int32_t) { return Tagged(0, 0, "FIX(0,0)"); });
    const float unset[6] = {-9, -9, -9, -9, -9, -9};
    point->SetFormulaContext(unset);
    CGeoRef args[2] = {};
    step.ReevaluateOverSizes(&context, args, 2);
    // Asked again in the first size, with the arguments as the re-evaluation left them.
    g_drawState.SetCurrentSize(static_cast<int16_t>(sizes[0]));
    float c[6] = {-9, -9, -9, -9, -9, -9};
    EXPECT_EQ(step.ComputeRecordContext(&context, 1, args, 2, c), row.count);
    if (row.count > 0) {
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[2 + i], row.frame[i], 1e-5f) << i;
      for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(point->GetFormulaContext()[i], c[i]) << i;
    } else {
      EXPECT_FLOAT_EQ(c[2], -9);  // no frame set
    }
  }
  // The first record has no earlier record to take a context from.
  CHistoryStep first;
  Add(first, kRecordPoint, 0, [](int32_t) { return Tagged(0, 0, "FIX(0,0)"); });
  CGeoRef args[1] = {};
  float c[6] = {};
  EXPECT_EQ(first.ComputeRecordContext(&context, 0, args, 1, c), 0);
}

TEST_F(ReevaluateFixture, ClickAndStepEnd) {
  auto script = std::make_unique<CCommandScript>();
  script->GetCommand().words[6] = 2;  // the result's layer comes from argument 1
  context.PushScript(std::move(script));
  CHistoryStep step;
  Add(step, kRecordPoint, 0, [](int32_t) { return Tagged(0, 0, "FIX(0,0)"); });
  Add(step, kRecordElementPick, 1, [](int32_t) { return Tagged(5, 0, "END(E7,2,0.000)"); });
  Add(step, kRecordClick, 2, [](int32_t) { return CGeoRef(); });
  Add(step, kRecordStepEnd, 3, [](int32_t) { return CGeoRef(); });
  CGeoRef args[4] = {};
  step.ReevaluateOverSizes(&context, args, 4);
  // One hand-over per size, each with the click's argument as the script's step.
  const std::vector<std::pair<int16_t, int16_t>> expected(3, {2, 4});
  EXPECT_EQ(context.clicks, expected);
  EXPECT_EQ(context.GetCurrentScript()->m_stepOne, 4);  // E7's layer
  context.PopScript();
}

TEST_F(ReevaluateFixture, ArgumentIndexesOutsideTheArrayAreIgnored) {
  CHistoryStep step;
  ScriptedRecord* far = Add(step, kRecordPoint, 40, [](int32_t) { return Tagged(0, 0, "FIX(0,0)"); });
  ScriptedRecord* below = Add(step, kRecordElementPick, -3, [](int32_t) { return Tagged(0, 0, "FIX(0,0)"); });
  Add(step, kRecordStepEnd, 0, [](int32_t) { return CGeoRef(); });
  CGeoRef args[2] = {};
  auto script = std::make_unique<CCommandScript>();
  script->GetCommand().words[6] = 300;
  context.PushScript(std::move(script));
  step.ReevaluateOverSizes(&context, args, 2);
  context.PopScript();
  EXPECT_EQ(far->evaluations, 3);
  EXPECT_EQ(below->evaluations, 3);
  EXPECT_TRUE(args[1].IsEmpty());
}

}  // namespace
