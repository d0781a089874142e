// CMarkerStep: an undo step of a marker layer opened, committed or taken back by a
// scope.
#include <gtest/gtest.h>

#include <memory>

#include "marker/LayerAction.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStep.h"

namespace {

void RecordSetCount(CMarkerLayer& layer, float value) {
  auto action = std::make_unique<CSetCountAction>();
  action->m_setCount = value;
  layer.RecordLayerAction(&layer, std::move(action));
}

// One command in a step: sets the count to 5, then to 6 unless it fails in between
// (an early return); 1 on failure.
int Command(CMarkerLayer& layer, bool fail) {
  CMarkerStep step(layer);
  RecordSetCount(layer, 5);
  if (fail) return 1;
  RecordSetCount(layer, 6);
  return step.Commit();
}

}  // namespace

// Catches a step left open or committed on failure: a failed command leaves the
// layer as it was, nothing to undo, and no action that the next step would take in
// and undo with its own.
TEST(MarkerStep, CommitsWhenToldAndTakesBackOtherwise) {
  struct Row {
    const char* name;
    bool fail;
    float count;  // after the command
    int32_t steps;
  };
  static const Row rows[] = {{"committed", false, 6, 1}, {"failed", true, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CMarkerLayer layer;
    EXPECT_EQ(Command(layer, row.fail), row.fail ? 1 : 0);
    EXPECT_EQ(layer.GetSetCount(), row.count);
    EXPECT_EQ(layer.GetStepCount(), row.steps);
    EXPECT_EQ(layer.CanUndo(), !row.fail);
    EXPECT_EQ(layer.GetPending().GetSize(), 0);

    {
      CMarkerStep next(layer);
      RecordSetCount(layer, 9);
      next.Commit();
    }
    EXPECT_EQ(layer.Undo(), 0);  // takes back only the 9
    EXPECT_EQ(layer.GetSetCount(), row.count);
  }
}

// An action recorded outside any step is taken back when a step opens, so it does
// not join that step's undo.
TEST(MarkerStep, OpeningTakesBackWhatIsPending) {
  CMarkerLayer layer;
  RecordSetCount(layer, 3);
  {
    CMarkerStep step(layer);
    EXPECT_EQ(layer.GetSetCount(), 0);
    RecordSetCount(layer, 4);
    step.Commit();
  }
  EXPECT_EQ(layer.GetHistory().GetSize(), 1);
  layer.Undo();
  EXPECT_EQ(layer.GetSetCount(), 0);
}
