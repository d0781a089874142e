// The right separation, the gaps of a piece, the free rotation and the pair merge:
// what each moves or exchanges, in one undo step that gives the marker back, and what
// each refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/RecordLayout.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markertools/CmdCutPartByLn.h"
#include "markertools/CmdMarkPart.h"
#include "markertools/CmdMoveRight.h"
#include "markertools/CmdOffset.h"
#include "markertools/CmdPartAnyRot.h"
#include "markertools/CmdPartFit.h"
#include "markertools/tests/BoxPieces.h"
#include "markertools/tests/ToolKit.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "pattern/Shape.h"

namespace {

using markertools::CCmdMoveRight;
using markertools::CCmdOffset;
using markertools::CCmdPartAnyRot;
using markertools::PieceGapAnswer;

// The marker file's bytes, with the layer's statistics (which are saved with it)
// worked out afresh, as an undo leaves them as they were after the step.
std::string Bytes(CMarkerFile& file) {
  // Taking the bytes therefore also changes the layer: its statistics are fresh after each call,
  // which the tests use when they compare the state before a step with the state after its undo.
  if (CMarkerLayer* layer = file.GetCurrentLayer()) layer->Beds().RecalcStatistics();
  CFileStream out;
  out.OpenMemory();
  if (file.Save(out) != 0) return "<failed>";
  const auto bytes = out.Writer()->Bytes();
  // Copied into a string, because the stream that holds the bytes ends with this function.
  return std::string(bytes.begin(), bytes.end());
}

// A closed outline of five points, the last equal to the first. It starts at (x0, y0) and goes
// round by (x1, y0), so index 0 is the first corner and index 2 the opposite one, which later
// checks rely on.
CPointArray Rect(float x0, float y0, float x1, float y1) {
  CPointArray a;
  for (const FPoint& p : std::vector<FPoint>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}) a.Add(p.x, p.y);
  return a;
}

// Adds to the shared tool fixture what the edit tools reach through globals: the active view and
// the maker of sub-tools. Both are borrowed pointers to fixture members, so TearDown takes them
// back before the base class cleans up.
class EditToolTest : public tooltest::ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    g_markerWorkspace.SetActiveView(&raster);
    SetMarkerToolMaker(&maker);
  }
  void TearDown() override {
    // The askers are static and hold lambdas that capture a test's locals by reference. Left in
    // place, a later test could call one whose locals are gone.
    CCmdMoveRight::SetLengthAsker(nullptr);
    CCmdOffset::SetGapAsker(nullptr);
    SetMarkerToolMaker(nullptr);
    g_markerWorkspace.SetActiveView(nullptr);
    ToolTest::TearDown();
  }
  void Click(CCmdList* tool, float x, float y) {
    Send(tool, EV_LDOWN, x, y);
    Send(tool, EV_LUP, x, y);
  }
  static float Left(const CPlacedPiece* p) { return p->GetBoundingBox().xmin; }

  markertools::CMarkToolMaker maker;
};

// ---- the right separation

TEST_F(EditToolTest, ASeparationMovesThePiecesPastThePressToTheUsedLength) {
  CPlacedPiece* before = AddBox(20, 10, 60, 40);      // left of every press
  // Its right edge at 110 lies past the press at 100, so it moves as a whole with the others; a
  // piece is not left behind because it starts before the press.
  CPlacedPiece* straddling = AddBox(90, 10, 110, 40);  // across the press at 100
  CPlacedPiece* middle = AddBox(150, 50, 200, 90);
  CPlacedPiece* last = AddBox(250, 10, 300, 30);  // the used length is 300
  struct Row {
    float press, click;
    float dx;  // of the pieces past the press; 0 when nothing moves
    const char* what;
  };
  // The shift is the click minus the press: 90 - 100 = -10 takes the pieces at 90, 150 and 250 to
  // 80, 140 and 240. The rows run on the same pieces, so each relies on the undo of the one
  // before.
  const Row rows[] = {
      {100, 90, -10, "a click left of the press closes the gap"},
      {100, 130, 30, "a click right of it opens one"},
      {300, 320, 0, "a press at the used length moves nothing"},
      {310, 330, 0, "nor one beyond it"},
      {100, 100, 0, "a click on the press moves by nothing and records nothing"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Layer()->Beds().RecalcStatistics();
    // The used length is the right edge of the furthest piece. The check also shows that the
    // previous row was fully taken back.
    ASSERT_FLOAT_EQ(Layer()->Beds().GetUsedLength(), 300);
    const std::string original = Bytes(g_markerFile);
    const int32_t steps = Layer()->GetCurrentStep();
    CCmdMoveRight tool;
    Send(&tool, EV_LDOWN, row.press, 50);
    Send(&tool, EV_MOVE, (row.press + row.click) / 2, 50);
    Send(&tool, EV_MOVE, row.click, 50);
    // The second press, not a release, fixes the distance and ends the tool.
    Send(&tool, EV_LDOWN, row.click, 50);
    EXPECT_TRUE(tool.IsDone());
    EXPECT_FLOAT_EQ(Left(before), 20);
    EXPECT_FLOAT_EQ(Left(straddling), row.dx != 0 ? 90 + row.dx : 90);
    EXPECT_FLOAT_EQ(Left(middle), 150 + row.dx);
    EXPECT_FLOAT_EQ(Left(last), 250 + row.dx);
    if (row.dx == 0) {
      // The tool is done in these rows too, but an empty step must not be recorded, or the user's
      // next undo would seem to do nothing.
      EXPECT_EQ(Layer()->GetCurrentStep(), steps);
      continue;
    }
    EXPECT_EQ(Layer()->GetCurrentStep(), steps + 1);
    ASSERT_EQ(Layer()->Undo(), 0);
    EXPECT_TRUE(Bytes(g_markerFile) == original);
  }
}

// A typed separation takes the pieces of every bed, a clicked one only those of the
// view's bed; with no piece of the bed inside the width the tool keeps waiting.
TEST_F(EditToolTest, ATypedSeparationMovesEveryBedAClickedOneTheViewsBed) {
  ASSERT_EQ(Layer()->SetBedCount(2), 0);
  CPlacedPiece* other = AddBox(150, 10, 170, 30, 2);
  Layer()->Beds().RecalcStatistics();
  {
    CCmdMoveRight tool;  // the view shows bed 1, which is empty
    // The piece on bed 2 lies past the press but does not count for a clicked separation, so the
    // tool finds nothing to move and stays open until the right button ends it.
    Send(&tool, EV_LDOWN, 100, 50);
    Send(&tool, EV_LDOWN, 120, 50);
    EXPECT_FALSE(tool.IsDone());
    EXPECT_FLOAT_EQ(Left(other), 150);
    Send(&tool, EV_RDOWN, 120, 50);
    EXPECT_TRUE(tool.IsDone());
  }
  CPlacedPiece* mine = AddBox(140, 60, 160, 80, 1);
  Layer()->Beds().RecalcStatistics();
  // -1 marks that the dialog has not been called. It is still expected after the clicked
  // separation below, so that check covers the click as well as the wrong key.
  float asked = -1;
  CCmdMoveRight::SetLengthAsker([&asked](float* length) {
    asked = *length = 15;
    return true;
  });
  const std::string original = Bytes(g_markerFile);
  {
    CCmdMoveRight tool;
    Send(&tool, EV_LDOWN, 100, 50);
    Send(&tool, EV_LDOWN, 110, 50);
    EXPECT_TRUE(tool.IsDone());
    // 140 plus the clicked 110 - 100 = 10. The piece of the other bed also stands at 150, but
    // because it has not moved.
    EXPECT_FLOAT_EQ(Left(mine), 150);
    EXPECT_FLOAT_EQ(Left(other), 150);  // not on the view's bed
    ASSERT_EQ(Layer()->Undo(), 0);
  }
  Layer()->Beds().RecalcStatistics();
  {
    CCmdMoveRight tool;
    Send(&tool, EV_LDOWN, 100, 50);
    Key(&tool, 'Q', 110, 50);  // not the input key
    EXPECT_EQ(asked, -1);
    Key(&tool, 16, 110, 50);  // the input key (Shift unless configured otherwise)
    EXPECT_EQ(asked, 15);
    EXPECT_TRUE(tool.IsDone());
    // The typed 15 counts and not the 10 that the pointer shows: 140 becomes 155, and on the other
    // bed 150 becomes 165.
    EXPECT_FLOAT_EQ(Left(mine), 155);
    EXPECT_FLOAT_EQ(Left(other), 165);
    ASSERT_EQ(Layer()->Undo(), 0);
    EXPECT_TRUE(Bytes(g_markerFile) == original);
  }
}

// ---- the gaps

TEST_F(EditToolTest, TheGapDialogsAnswerReplacesTheGapsAndOutlinesInOneStep) {
  CPlacedPiece* piece = AddBox(100, 30, 140, 50);
  // Gives the piece the shapes that an outline can be built from; the bare one below goes without.
  AddNetRectangle(*piece, 100, 30, 140, 50);
  const float start[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  piece->SetRegionBox(start);
  CPlacedPiece* bare = AddBox(200, 30, 220, 50);  // no shapes: no outline to build
  const std::string original = Bytes(g_markerFile);

  int asked = 0;
  float shown[4] = {};
  bool answer = true;
  CCmdOffset::SetGapAsker([&](CPlacedPiece*, PieceGapAnswer* a) {
    ++asked;
    // The gaps offered to the dialog are noted before the answer overwrites them.
    for (int i = 0; i < 4; ++i) shown[i] = a->gaps[i];
    const float gaps[4] = {1, 2, 0.5f, 0};
    for (int i = 0; i < 4; ++i) a->gaps[i] = gaps[i];
    // The outline agrees with the gaps just given for the box 100 to 140 by 30 to 50: 1 above
    // makes 51, 2 below makes 28, 0.5 on the left makes 99.5, and 0 on the right leaves 140.
    a->outline1 = Rect(99.5f, 28, 140, 51);
    a->outline2 = Rect(100, 30, 140, 50);
    // The answer is filled in even when the dialog is cancelled, so the tool has to go by the
    // returned flag and not by the contents.
    return answer;
  });
  CCmdOffset tool;
  const int32_t steps = Layer()->GetCurrentStep();
  Send(&tool, EV_LDOWN, 10, 90);  // empty fabric: no dialog
  EXPECT_EQ(asked, 0);
  answer = false;
  Send(&tool, EV_LDOWN, 120, 40);  // cancelled
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Layer()->GetCurrentStep(), steps);
  Send(&tool, EV_LDOWN, 210, 40);  // the bare piece keeps its data
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Layer()->GetCurrentStep(), steps);
  EXPECT_TRUE(Bytes(g_markerFile) == original);

  answer = true;
  Send(&tool, EV_LDOWN, 120, 40);
  EXPECT_EQ(asked, 3);
  // Still the starting gaps, so nothing of the cancelled answer was kept on the piece.
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(shown[i], 0.5f) << i;  // the piece's gaps shown
  EXPECT_EQ(Layer()->GetCurrentStep(), steps + 1);
  float gaps[4];
  piece->GetRegionBox(gaps);
  EXPECT_FLOAT_EQ(gaps[0], 1);
  EXPECT_FLOAT_EQ(gaps[1], 2);
  EXPECT_FLOAT_EQ(gaps[2], 0.5f);
  EXPECT_FLOAT_EQ(gaps[3], 0);
  // The bounding box follows the first outline, whose lower edge is now 28, while the second
  // outline keeps its far corner at 50.
  EXPECT_FLOAT_EQ(piece->GetBoundingBox().ymin, 28);
  EXPECT_FLOAT_EQ(piece->Outline2().GetData()[2].y, 50);
  EXPECT_FALSE(tool.IsDone());  // ready for the next piece
  EXPECT_EQ(tool.GetState(), 1);
  (void)bare;
  ASSERT_EQ(Layer()->Undo(), 0);
  EXPECT_TRUE(Bytes(g_markerFile) == original);
  Send(&tool, EV_RDOWN, 10, 90);
  EXPECT_TRUE(tool.IsDone());
}

// ---- the free rotation

TEST_F(EditToolTest, AFreeRotationTurnsAboutThePickedCentre) {
  struct Row {
    FPoint pivot, to;
    FPoint centre;   // the grain-line centre afterwards
    float width;     // of the box afterwards
    FPoint first;    // where the outline's first corner, (100, 30), goes: the turn's sense
    const char* what;
  };
  // The piece is 40 x 20 with its grain-line centre at (120, 40).
  const Row rows[] = {
      {{120, 40}, {120, 60}, {120, 40}, 40, {100, 30}, "about its own centre straight up: no turn"},
      {{120, 40}, {140, 40}, {120, 40}, 20, {110, 60}, "about its own centre: only a (clockwise) turn"},
      {{100, 40}, {100, 60}, {100, 60}, 20, {110, 40}, "about a point left of it: a quarter turn on the circle"},
      {{100, 40}, {80, 40}, {80, 40}, 40, {100, 50}, "a half turn"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new marker for each row, so that the step counts below can be plain 0 and 1.
    g_markerFile.Reset();
    g_markerFile.CreateLayers(1, kWidth, kLength);
    g_markerFile.SetCurrentLayerNumber(1);
    CPlacedPiece* piece = AddBox(100, 30, 140, 50);
    const std::string original = Bytes(g_markerFile);
    CCmdPartAnyRot tool;
    Click(&tool, 125, 45);
    ASSERT_EQ(tool.GetState(), 2);
    Send(&tool, EV_LDOWN, row.pivot.x, row.pivot.y);
    // Taken after the pivot press and before the first move, so it holds the view without the
    // moving outline.
    const std::vector<COLORREF> clean = Pixels();
    // The outline follows the pointer through a few positions before the click.
    Send(&tool, EV_MOVE, row.pivot.x + 10, row.pivot.y - 30);
    Send(&tool, EV_MOVE, row.pivot.x - 25, row.pivot.y + 5);
    Send(&tool, EV_MOVE, row.to.x, row.to.y);
    ASSERT_EQ(tool.GetState(), 4);
    // During the moves the turn is applied to the working copy, and the real piece is changed by
    // the click, so an abandoned rotation has nothing to take back.
    EXPECT_NEAR(Centre(&tool.GetWorkingCopy()).x, row.centre.x, 1e-3);
    EXPECT_NEAR(Centre(&tool.GetWorkingCopy()).y, row.centre.y, 1e-3);
    EXPECT_NEAR(Centre(piece).x, 120, 1e-4);  // the piece waits for the click
    Send(&tool, EV_LDOWN, row.to.x, row.to.y);
    EXPECT_TRUE(Pixels() == clean);  // the feedback is gone
    EXPECT_EQ(tool.GetState(), 0);
    EXPECT_NEAR(Centre(piece).x, row.centre.x, 1e-3);
    EXPECT_NEAR(Centre(piece).y, row.centre.y, 1e-3);
    const CBoundBox box = piece->GetBoundingBox();
    EXPECT_NEAR(box.xmax - box.xmin, row.width, 1e-3);
    // Width and height add up to 60 for the 40 x 20 piece in any quarter position. A turn by
    // another angle gives more: at 45 degrees both sides are about 42.4, together about 84.9.
    EXPECT_NEAR(box.xmax - box.xmin + box.ymax - box.ymin, 60, 1e-3);
    // Box and centre are the same for a clockwise and an anticlockwise quarter turn about the
    // centre; the first corner tells them apart, at (110, 60) against (130, 20).
    EXPECT_NEAR(piece->Outline().GetData()[0].x, row.first.x, 1e-3);
    EXPECT_NEAR(piece->Outline().GetData()[0].y, row.first.y, 1e-3);
    // Holds for the first row alone: the second has width 20, and the half turn has its centre at
    // 80.
    if (row.width == 40 && row.centre.x == 120) {
      EXPECT_TRUE(Bytes(g_markerFile) == original);  // nothing recorded for no turn
      EXPECT_EQ(Layer()->GetCurrentStep(), 0);
      continue;
    }
    EXPECT_EQ(Layer()->GetCurrentStep(), 1);
    ASSERT_EQ(Layer()->Undo(), 0);
    EXPECT_TRUE(Bytes(g_markerFile) == original);
  }
}

TEST(FreeRotation, TheTurnAndTheNewCentreComeFromPivotCentreAndPointer) {
  float angle = 0;
  // The arguments are pivot, centre and pointer. The pointer gives the direction alone: it is 5
  // away, yet the centre stays 10 from the pivot.
  FPoint c = markertools::TurnAbout({0, 0}, {10, 0}, {0, 5}, &angle);
  EXPECT_NEAR(angle, 90, 1e-3);
  EXPECT_NEAR(c.x, 0, 1e-4);
  EXPECT_NEAR(c.y, 10, 1e-4);  // at its own distance, not the pointer's
  c = markertools::TurnAbout({0, 0}, {10, 0}, {3, -3}, &angle);
  // The pointer lies 45 degrees below the axis. Adding 360 before the remainder accepts the angle
  // as -45 or as 315.
  EXPECT_NEAR(std::fmod(angle + 360.0f, 360.0f), 315, 1e-3);
  EXPECT_NEAR(c.x, 10 / std::sqrt(2.0f), 1e-4);
  EXPECT_NEAR(c.y, -10 / std::sqrt(2.0f), 1e-4);
}

// ---- the pair merge

class PairMergeTest : public ::testing::Test {
 protected:
  // Builds a marker of its own, apart from the global file, and cuts one piece in two. The bytes
  // are kept before and after the cut, as the states that the undo steps have to reach.
  void SetUp() override {
    file.CreateLayers(1, 100, 300);
    file.SetCurrentLayerNumber(1);
    layer = file.GetCurrentLayer();
    ASSERT_NE(layer, nullptr);
    auto owned = std::make_unique<CMarkerStyle>();
    CMarkerStyle* style = owned.get();
    style->SetStyleNumber(1);
    file.AddStyle(std::move(owned));
    auto sp = std::make_unique<CStylePiece>();
    stylePiece = sp.get();
    CPieceKey key;
    key.Set(1, 1, 1, 1);
    stylePiece->SetKey(key);
    stylePiece->SetUsed(true);
    stylePiece->SetLayerUsed(1, 1);
    style->AddPiece(std::move(sp));
    Place(1, 0, 10, 100, 30);  // the bed's used end is 100
    // Runs from 90 to 110 and so reaches over the used end on both sides.
    whole = Place(2, 90, 40, 110, 60);
    // The serials 1 and 2 were given by hand, so the file is told the last one in use before the
    // cut makes further pieces.
    file.SetLastSerialNumber(2);
    original = Bytes(file);
    ASSERT_EQ(markertools::CutPieceAcrossBed(file, *layer, whole, 0, 1), 0);
    // The parts are recognised by a pair mode above 0. There must be exactly two, as the tests
    // index both.
    for (int i = 0; i < layer->GetPieceCount(); ++i)
      if (CPlacedPiece* p = layer->GetPieces().GetAt(i); p->GetPairMode() > 0) parts.push_back(p);
    ASSERT_EQ(parts.size(), 2u);
    cut = Bytes(file);
  }
  // The layer takes ownership; the returned pointer is good as long as the file holds the piece.
  // The shapes, both outlines and the grain line are all set from the same rectangle, so the piece
  // is complete enough to be cut.
  CPlacedPiece* Place(int32_t serial, float x0, float y0, float x1, float y1) {
    auto owned = std::make_unique<CPlacedPiece>();
    CPlacedPiece* p = owned.get();
    p->SetKey(stylePiece->GetKey());
    p->SetSerialNumber(serial);
    p->SetBedNumber(1);
    p->SetLayerNumber(1);
    p->SetPlaced(true);
    p->SetStylePiece(stylePiece);
    AddNetRectangle(*p, x0, y0, x1, y1);
    const CPointArray o = Rect(x0, y0, x1, y1);
    p->SetOutline(o.GetSize(), o.GetData());
    p->SetOutline2(o.GetSize(), o.GetData());
    const float box[4] = {x0, y0, x1, y1};
    p->BuildGrainLine((x0 + x1) / 2, (y0 + y1) / 2, box);
    layer->AddPiece(std::move(owned));
    return p;
  }

 public:  // the refusal rows change the cut through these
  CMarkerFile file;
  CMarkerLayer* layer = nullptr;
  CStylePiece* stylePiece = nullptr;
  CPlacedPiece* whole = nullptr;
  std::vector<CPlacedPiece*> parts;
  std::string original, cut;
};

TEST_F(PairMergeTest, EitherPartBringsTheWholePieceBackOffTheFabric) {
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const int32_t steps = layer->GetCurrentStep();
    // The original piece comes back, the same object that was cut and not a new one.
    ASSERT_EQ(markertools::MergePair(file, *layer, parts[k]), whole);
    EXPECT_EQ(layer->GetCurrentStep(), steps + 1);
    // Placed and lying on a bed are two things: the whole piece is placed again but has bed 0,
    // while the parts lose both. The parts can still be read here, and the undo brings them back.
    EXPECT_TRUE(whole->IsPlaced());
    EXPECT_EQ(whole->GetBedNumber(), 0);  // back beside the fabric
    EXPECT_EQ(whole->GetPairBase(), 0);   // no longer cut
    EXPECT_FALSE(parts[0]->IsPlaced());
    EXPECT_FALSE(parts[1]->IsPlaced());
    EXPECT_EQ(parts[0]->GetBedNumber(), 0);
    EXPECT_EQ(parts[1]->GetBedNumber(), 0);
    // Back to the cut, so the second pass merges from the other part under the same conditions.
    ASSERT_EQ(layer->Undo(), 0);
    EXPECT_TRUE(Bytes(file) == cut);
  }
  // The cut was one step of its own and is still on the undo list beneath the merge.
  ASSERT_EQ(layer->Undo(), 0);
  EXPECT_TRUE(Bytes(file) == original);
}

TEST_F(PairMergeTest, WhatIsNotAPairOfPartsStaysAsItIs) {
  struct Row {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture and get the fixture as an argument.
    CPlacedPiece* (*pick)(PairMergeTest&);  // the piece to merge, after any change
  };
  const Row rows[] = {
      {"a piece never cut", [](PairMergeTest& t) { return t.layer->GetPieces().GetAt(0); }},
      {"a partner cut further",
       [](PairMergeTest& t) {
         // One above the highest pair number is used by no existing pair, so the partner looks cut
         // again without being tied to other pieces.
         t.parts[1]->SetPairBase(t.file.GetHighestPairNumber() + 1);
         return t.parts[0];
       }},
      {"no partner",
       [](PairMergeTest& t) {
         t.parts[1]->SetPairNumber(0);
         return t.parts[0];
       }},
      {"no parent",
       [](PairMergeTest& t) {
         // Without its pair base the whole piece can no longer be found as the one the parts came
         // from.
         t.whole->SetPairBase(0);
         return t.parts[0];
       }},
  };
  // The rows change these three values directly, without an undo step, so they are kept here and
  // written back by hand.
  const int32_t partnerBase = parts[1]->GetPairBase(), partnerNumber = parts[1]->GetPairNumber();
  const int32_t wholeBase = whole->GetPairBase();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CPlacedPiece* piece = row.pick(*this);
    // Taken after the row's change, so the comparison shows what the merge did and not what the
    // row did.
    const std::string before = Bytes(file);
    const int32_t steps = layer->GetCurrentStep();
    EXPECT_EQ(markertools::MergePair(file, *layer, piece), nullptr);
    EXPECT_EQ(layer->GetCurrentStep(), steps);
    EXPECT_TRUE(Bytes(file) == before);
    parts[1]->SetPairBase(partnerBase);
    parts[1]->SetPairNumber(partnerNumber);
    whole->SetPairBase(wholeBase);
    ASSERT_TRUE(Bytes(file) == cut);  // each row starts from the cut
  }
}

}  // namespace
