// The parametric level of the editing model: the element numbers a picked point's
// tag names, the layer for a new element, and the named formula queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "formula/ParamPatternModel.h"
#include "formula/HistoryStep.h"
#include "formula/ParametricPattern.h"
#include "formula/StepStack.h"
#include "formula/tests/ParamModelScene.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternHandle.h"
#include "testkit/InstanceSamples.h"

namespace {

class ParamModelFixture : public ::testing::Test, public ParamModelScene {
 protected:
  ParamModelFixture() {
    Line(5, 3, 0);  // E5 and E6 on layer 3, E7 on layer 4
    Line(6, 3, 2);
    Line(7, 4, 4);
  }

  void Line(int32_t number, int32_t layer, float y) {
    data.AddPieceToLayer(a, layer);
    CShape shape;
    MakeLine(shape, 0, y, 10, y);
    ASSERT_NE(data.AddElement(a, layer, number, shape), 0);
    ASSERT_EQ(model.GetElementLayer(PackElementId(number, a, 0)), layer);
  }

  // A point carrying a tag and no element (a snapped or typed point).
  CGeoRef Tagged(const char* tag, float x = 1, float y = 1) {
    const FPoint p{x, y};
    return g_geometry.MakeTaggedPoint(2, &p, &p, 0, 0, 0, tag);
  }
  // A point picked on element `number`.
  CGeoRef On(int32_t number) {
    const FPoint p{1, 1};
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), PackElementId(number, a, 0), "");
  }
  CGeoRef Composite(std::vector<CGeoRef> parts) {
    return g_geometry.MakeCompositeFromArray(parts.data(), static_cast<int16_t>(parts.size()));
  }

 private:
  CPoolScope m_pool{g_geometry};
};

TEST_F(ParamModelFixture, ParseElementTag) {
  struct Row {
    const char* tag;
    int16_t count;
    int32_t first, second;
  };
  const Row rows[] = {
      {"ELE57", 1, 57, -1},
      {"INT(E12,E15,0.5000)", 2, 12, 15},
      {"END(E7,2,1.500)", 1, 7, -1},
      {"MID(E9,1,h)", 1, 9, -1},
      {"RAT(E3,1,0.2500)", 1, 3, -1},
      {"FIX(1.0000,2.0000)", 0, -1, -1},
      {"FRM(0.5000,0.5000)", 0, -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tag);
    int32_t n[2] = {-1, -1};
    EXPECT_EQ(model.ParseElementTag(nullptr, Tagged(row.tag), n), row.count);
    EXPECT_EQ(n[0], row.first);
    EXPECT_EQ(n[1], row.second);
  }
  int32_t n[2] = {-1, -1};
  EXPECT_EQ(model.ParseElementTag(nullptr, CGeoRef(), n), 0);
}

TEST_F(ParamModelFixture, LayerForNewElement) {
  struct Row {
    const char* name;
    std::vector<CGeoRef> parts;
    int32_t layer;
  };
  const Row rows[] = {
      {"both on layer 3", {On(5), On(6)}, 3},
      {"layers 3 and 4", {On(5), On(7)}, 1},
      {"snapped ends on layer 3", {Tagged("END(E5,1,0.000)"), Tagged("MID(E6,1,0.500)")}, 3},
      {"picked and snapped mixed", {On(6), Tagged("END(E7,2,0.000)")}, 1},
      {"names nothing", {Tagged("FRM(0.5000,0.5000)", 50, 50), On(99)}, 1},
      // A free point takes the layer whose piece box holds it: layer 3 spans y 0 to 2.
      {"free point in layer 3's box", {Tagged("FIX(1.0000,1.0000)"), On(6)}, 3},
      // A component that names nothing does not carry the layer before it (4) into
      // the comparison after the result fell back to 1.
      {"layers 3 and 4, then nothing", {On(5), On(7), On(99)}, 1},
      {"nothing between two on layer 4", {On(7), On(99), On(7)}, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<CGeoRef> parts = row.parts;
    EXPECT_EQ(model.FindLayerForElement(nullptr, Composite(parts)), row.layer);
  }
}

TEST_F(ParamModelFixture, NamedFormulaQueries) {
  data.GetNamedFormulaList().Add("waist", "S1+2");
  EXPECT_EQ(model.GetNamedFormulaCount(), 1);
  const char* name = "untouched";
  const char* text = "untouched";
  EXPECT_EQ(model.GetNamedFormula(1, &name, &text), 1);
  EXPECT_STREQ(name, "untouched");
  EXPECT_EQ(model.GetNamedFormula(0, &name, &text), 0);
  EXPECT_STREQ(text, "S1+2");
  EXPECT_TRUE(model.RemoveNamedFormula("waist"));
  EXPECT_EQ(model.GetNamedFormulaCount(), 0);
  EXPECT_EQ(model.GetCurrentPiece(), a);

  CPatternData plain;
  CParamPatternModel unbound;
  unbound.SetPatternData(&plain);
  EXPECT_EQ(unbound.GetNamedFormulaCount(), 0);
  EXPECT_EQ(unbound.GetNamedFormula(0, &name, &text), 1);
}

// A named formula added or removed is one journalled step of the pattern: undo and
// redo move the list with it; what the list refuses, or a name that is not there,
// journals nothing, and nothing is journalled while the journal is off.
TEST_F(ParamModelFixture, NamedFormulasMoveWithUndoAndRedo) {
  const auto names = [&] {
    std::string all;
    const char* name = nullptr;
    for (int k = 0; model.GetNamedFormula(k, &name, nullptr) == 0; ++k) all += std::string(all.empty() ? "" : ",") + name;
    return all;
  };
  const auto step = [&](auto change) {
    data.RollbackPending(0, 0);
    change();
    data.CommitJournalStep(0);
  };
  step([&] { EXPECT_EQ(data.AddNamedFormula("waist", "S1+2"), 0); });
  step([&] { EXPECT_EQ(data.AddNamedFormula("hip", "DIS(P1, P2)"), 1); });
  step([&] { EXPECT_TRUE(model.RemoveNamedFormula("waist")); });
  ASSERT_EQ(names(), "hip");

  // Refused: nothing changes and no record waits to be committed.
  data.RollbackPending(0, 0);
  EXPECT_EQ(data.AddNamedFormula("", "1"), -1);
  EXPECT_EQ(data.AddNamedFormula("neck", std::string(CNamedFormulaList::kTextSize, '1').c_str()), -1);
  EXPECT_FALSE(model.RemoveNamedFormula("waist"));
  EXPECT_EQ(data.GetPendingRecordCount(), 0);
  EXPECT_TRUE(HasNothingToCommit(data));

  const char* expected[] = {"waist,hip", "waist", ""};
  for (const char* list : expected) {
    data.Undo();
    EXPECT_EQ(names(), list) << "undone";
  }
  const char* text = nullptr;
  data.Redo();
  ASSERT_EQ(model.GetNamedFormula(0, nullptr, &text), 0);
  EXPECT_STREQ(text, "S1+2");
  data.Redo();
  data.Redo();
  EXPECT_EQ(names(), "hip") << "redone";

  data.EnableJournal(false);
  data.RollbackPending(0, 0);
  EXPECT_EQ(data.AddNamedFormula("neck", "3"), 1);
  EXPECT_EQ(data.GetPendingRecordCount(), 0);
  data.EnableJournal(true);
}

}  // namespace

// The edit tools keep their geometry in the step being built, reached through the
// record manager each time: a replay swaps that step.
TEST(ParamPatternModelEdit, ForwardsTheEditGeometryToTheRunningStep) {
  CParamPatternModel model;
  ASSERT_EQ(model.GetRecordManager(), &g_recordManager);
  CStepStack* stack = g_recordManager.GetStepStack();
  ASSERT_NE(stack, nullptr);
  CHistoryStep* saved = stack->GetDefaultStep();
  CHistoryStep first, second;
  stack->SetDefaultStep(&first);
  const float q1[4] = {1, 2, 3, 4}, q2[4] = {5, 6, 7, 8}, q3[4] = {9, 10, 11, 12};
  model.SetEditBasePoint(1.5f, -2.5f);
  model.SetEditOffset(3, 4);
  float x = 0, y = 0, v[4] = {};
  first.GetEditBasePoint(&x, &y);
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(y, -2.5f);
  model.GetEditOffset(&x, &y);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(y, 4.0f);
  // The quadruples share the step's edit block with the base point and offset.
  model.SetEditQuad1(q1);
  model.SetEditQuad2(q2);
  model.SetEditQuad3(q3);
  model.GetEditQuad1(v);
  EXPECT_EQ(std::vector<float>(v, v + 4), std::vector<float>(q1, q1 + 4));
  model.GetEditQuad2(v);
  EXPECT_EQ(std::vector<float>(v, v + 4), std::vector<float>(q2, q2 + 4));
  model.GetEditQuad3(v);
  EXPECT_EQ(std::vector<float>(v, v + 4), std::vector<float>(q3, q3 + 4));

  stack->SetDefaultStep(&second);  // another step runs: its own (empty) geometry
  model.GetEditBasePoint(&x, &y);
  EXPECT_EQ(x, 0.0f);
  model.GetEditQuad1(v);
  EXPECT_EQ(v[3], 0.0f);
  stack->SetDefaultStep(saved);
}
