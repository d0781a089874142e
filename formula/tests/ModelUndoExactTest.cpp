// The editing model's insertions undo to the very stream the pattern had before:
// the element an insertion made, entered in every checked piece from the master,
// leaves with the instances.
#include <gtest/gtest.h>

#include <string>

#include "base/ElementId.h"
#include "formula/PatternModel.h"
#include "testkit/PatternSamples.h"

namespace {

constexpr int32_t kMaster = 1;
constexpr int32_t kLayer = 2;

TEST(ModelUndoExactTest, InsertionsUndoToTheStreamBeforeThem) {
  struct Row {
    const char* name;
    int32_t piece;
    int32_t layer;
    int32_t number;  // 0: the model numbers it
  };
  // Layer 2 already holds the first line when the second goes in, while layer 5 is new to the
  // pattern, so undoing that row must leave no trace of the layer either.
  const Row rows[] = {
      {"master piece: entered in every checked piece", kMaster, kLayer, 0},
      {"another checked piece", 2, kLayer, 6},
      {"the unchecked piece", 3, kLayer, 6},
      {"master piece on a new layer", kMaster, 5, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestPattern data;
    for (const char* name : {"S", "M", "L"}) data.GetPieceTable().AddPiece(name);
    // Checks pieces 1 and 2 and leaves 3 unchecked, the one the third row inserts into.
    for (int32_t piece : {1, 2, 3}) data.GetPieceTable().SetPieceChecked(piece, piece != 3);
    data.SetMasterPiece(kMaster);
    data.GetPieceTable().SetCurrentPiece(kMaster);
    CPatternModel model;
    model.SetPatternData(&data);
    CShape line;
    const float points[4] = {0, 0, 10, 0};
    const int16_t two = 2;
    ASSERT_EQ(line.SetGeometry(kGeomLine, points, &two), 0);
    ASSERT_NE(model.InsertElement(0, 0, PackElementId(kLayer, kMaster, 0), line), 0);
    // Closes the first insertion as its own step; without this, one Undo could take back both
    // lines and miss the state saved next.
    data.CommitJournalStep(0);
    const std::string before = PatternStreamBytes(data);

    const float other[4] = {1, 2, 3, 8};
    ASSERT_EQ(line.SetGeometry(kGeomLine, other, &two), 0);
    ASSERT_NE(model.InsertElement(0, row.number, PackElementId(row.layer, row.piece, 0), line), 0);
    data.CommitJournalStep(0);
    const std::string after = PatternStreamBytes(data);
    // Guards the loop below: if the insertion changed nothing, an Undo that does nothing would
    // pass too.
    ASSERT_NE(before, after);
    // The second round undoes a redone step instead of a fresh insertion, so Redo must also leave
    // the journal fit for another Undo.
    for (int round = 0; round < 2; ++round) {
      data.Undo();
      // Compared inside EXPECT_TRUE so that a failure prints the two sizes, not the whole streams.
      EXPECT_TRUE(PatternStreamBytes(data) == before)
          << PatternStreamBytes(data).size() << " bytes after undo, " << before.size() << " before";
      data.Redo();
      EXPECT_TRUE(PatternStreamBytes(data) == after);
    }
    model.SetPatternData(nullptr);
  }
}

}  // namespace
