// The default tool's drop and push: bringing a drop back into the fabric and clear of
// its neighbours as one undo step, the push to contact, the plaid refusals (a drop
// takes the whole drag back, a push keeps it), the edge step of a single piece.
#include "marker/LayerParts.h"
#include "marker/PieceAction.h"
#include "marker/PieceValues.h"
#include "markertools/CmdSelectPiece.h"
#include "markertools/DropPush.h"
#include "markertools/tests/ToolKit.h"

using namespace markertools;

namespace {

class DropPushTest : public tooltest::ToolTest {
 protected:
  // A carried piece: moved by the drag as a pending action, as the drag leaves it.
  void Carry(CPlacedPiece* piece, float dx, float dy) {
    Layer()->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(dx, dy));
  }
  struct One : CPlacedPieceList {
    explicit One(CPlacedPiece* piece) { Add(piece); }
  };
};

TEST_F(DropPushTest, DropIsBroughtClearAndCommittedAsOneStep) {
  struct Row {
    const char* name;
    float x0, y0;   // where the 20 x 10 piece is dropped
    bool accepted;
    float ymin;     // its lower edge after the drop
  };
  const Row rows[] = {
      {"free: it stays", 150, 40, true, 40},
      {"partly below the fabric: brought inside", 150, -4, true, 0},
      {"cutting into the neighbour: pushed clear", 10, 25, true, 30},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_markerFile.CreateLayers(1, kWidth, kLength);
    AddBox(0, 0, 40, 30);  // the neighbour
    CPlacedPiece* piece = AddBox(200, 60, 220, 70);
    const int steps = Layer()->GetStepCount();
    Carry(piece, row.x0 - 200, row.y0 - 60);
    EXPECT_EQ(DropCheck(Ctx(), One(piece)), row.accepted ? 1 : 0);
    EXPECT_EQ(Layer()->GetPending().GetSize(), 0);
    EXPECT_EQ(Layer()->GetStepCount(), steps + 1);
    EXPECT_NEAR(piece->GetBoundingBox().ymin, row.ymin, 0.06);
    ASSERT_EQ(g_markerFile.Undo(), 0);
    EXPECT_NEAR(piece->GetBoundingBox().xmin, 200, 1e-4);
    EXPECT_NEAR(piece->GetBoundingBox().ymin, 60, 1e-4);
  }
}

TEST_F(DropPushTest, PushSlidesToContactTowardsTheLineEnd) {
  AddBox(0, 0, 40, 30);
  CPlacedPiece* piece = AddBox(150, 10, 170, 20);
  EXPECT_EQ(PushAlongLine(Ctx(), One(piece), FPoint{160, 15}, FPoint{100, 15}), 1);
  EXPECT_NEAR(piece->GetBoundingBox().xmin, 40, 0.06);
  EXPECT_EQ(Layer()->GetPending().GetSize(), 0);
}

TEST_F(DropPushTest, NoPlaidPositionRefusesADropWholeAndAPushKeepsIt) {
  g_markerWorkspace.SetMatchToFabric(true);
  const auto build = [&] {
    g_markerFile.CreateLayers(1, kWidth, kLength);
    CPlacedPiece* piece = AddPlaidFrame(200, 60, 1);
    Carry(piece, -100, -19);
    return piece;
  };
  {
    SCOPED_TRACE("plain drop");
    CPlacedPiece* piece = build();
    EXPECT_EQ(DropCheck(Ctx(), One(piece)), 0);
    EXPECT_EQ(Layer()->GetPending().GetSize(), 0);
    EXPECT_NEAR(piece->GetBoundingBox().xmin, 200, 1e-4);  // the drag itself is taken back
  }
  {
    SCOPED_TRACE("push");
    CPlacedPiece* piece = build();
    EXPECT_EQ(PushAlongLine(Ctx(), One(piece), FPoint{102, 43}, FPoint{102, 30}), 0);
    EXPECT_GT(Layer()->GetPending().GetSize(), 0);
    EXPECT_NEAR(piece->GetBoundingBox().ymin, 36.5f, 0.06);  // pushed down onto the frame
  }
}

TEST_F(DropPushTest, EdgeStepOfOnePieceOnly) {
  g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kGapBeyondSelvedge, 1);
  const float gaps[4] = {0, 1.5f, 0, 0};  // top, bottom, left, right
  CPlacedPiece* piece = AddBox(150, 0, 170, 10);
  piece->SetRegionBox(gaps);
  EXPECT_EQ(DropCheck(Ctx(), One(piece)), 1);
  EXPECT_NEAR(piece->GetBoundingBox().ymin, -1.5f, 1e-4);
  // A neighbour below the step's place keeps the piece where it is.
  CPlacedPiece* blocked = AddBox(200, 0, 220, 10);
  blocked->SetRegionBox(gaps);
  AddBox(200, -1, 220, 0);
  EXPECT_EQ(DropCheck(Ctx(), One(blocked)), 1);
  EXPECT_NEAR(blocked->GetBoundingBox().ymin, 0, 1e-4);
  // With a second piece in the selection it keeps its place.
  CPlacedPiece* other = AddBox(250, 0, 270, 10);
  other->SetRegionBox(gaps);
  CPlacedPieceList two;
  two.Add(other);
  two.Add(AddBox(250, 40, 260, 50));
  EXPECT_EQ(DropCheck(Ctx(), two), 1);
  EXPECT_NEAR(other->GetBoundingBox().ymin, 0, 1e-4);
}

TEST_F(DropPushTest, ADraggedPieceOfTheSelectionToolStepsOffTheEdgeOrWaitsForTheGrid) {
  {
    SCOPED_TRACE("slid onto the lower selvedge, then out by its gap");
    g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kGapBeyondSelvedge, 1);
    CPlacedPiece* piece = AddBox(150, 10, 170, 20);
    const float gaps[4] = {0, 1.5f, 0, 0};
    piece->SetRegionBox(gaps);
    markertools::CCmdPartSelect select;
    select.Selection().Add(piece);
    EXPECT_EQ(select.DropPiece(Ctx(), FPoint{160, 15}, FPoint{160, 5}), 1);
    EXPECT_NEAR(piece->GetBoundingBox().ymin, -1.5f, 0.06);
    g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kGapBeyondSelvedge, 0);
  }
  {
    SCOPED_TRACE("plaid matching to the fabric without a free crossing: nothing moves");
    g_markerFile.CreateLayers(1, kWidth, kLength);
    g_markerWorkspace.SetMatchToFabric(true);
    CPlacedPiece* piece = AddPlaidFrame(100, 41, 1);
    const std::string before = std::to_string(piece->GetBoundingBox().ymin);
    markertools::CCmdPartSelect select;
    select.Selection().Add(piece);
    EXPECT_EQ(select.DropPiece(Ctx(), FPoint{102, 43}, FPoint{102, 30}), 0);
    EXPECT_EQ(std::to_string(piece->GetBoundingBox().ymin), before);
    EXPECT_EQ(Layer()->GetPending().GetSize(), 0);
  }
}

}  // namespace
