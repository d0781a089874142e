// Placed pieces: defaults, outline box and area, grain line, criteria and copying.
#include <gtest/gtest.h>

#include <memory>

#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "pattern/Shape.h"

namespace {

// MatchesCriterion has three answers: 1 for a match, 0 for a mismatch and 2 when the criterion
// doesn't apply. An unplaced piece gives 2 for everything tried here except kCritPlaced, so
// callers must not treat the result as a bool.
TEST(PlacedPieceTest, NewPieceDefaultsAndCriteriaBeforePlacing) {
  CPlacedPiece piece;
  EXPECT_EQ(piece.GetSide(), 1);
  EXPECT_EQ(piece.GetRegionKind(), -1);
  EXPECT_EQ(piece.GetNoTurn(), -1);
  EXPECT_EQ(piece.GetNoFlip(), -1);
  EXPECT_EQ(piece.GetTiltLimit(), -1.0f);
  EXPECT_TRUE(piece.GetTransform().IsIdentity());
  EXPECT_EQ(piece.GetStylePiece(), nullptr);
  EXPECT_EQ(piece.MatchesCriterion(CPlacedPiece::kCritPlaced, 1), 0);
  for (int criterion = 0; criterion <= 13; ++criterion) {
    if (criterion == CPlacedPiece::kCritPlaced) continue;
    SCOPED_TRACE(criterion);
    EXPECT_EQ(piece.MatchesCriterion(criterion, 0), 2);
  }
}

TEST(PlacedPieceTest, CriteriaOfAPlacedPiece) {
  CPlacedPiece piece;
  piece.SetPlaced(true);
  // Set returns a status and not the key, so the lambda fills a key and hands it over as a value.
  piece.SetKey([] {
    CPieceKey k;
    k.Set(2, 5, 3, 2);
    return k;
  }());
  piece.SetLayerNumber(4);
  piece.SetBedNumber(3);
  piece.SetPairNumber(7);
  piece.SetPairBase(11);
  piece.SetPairMode(1);
  struct Row {
    int criterion;
    int32_t value;
    int answer;
  };
  // A placed piece answers 1 to criterion 1 even with value 0, so that value is not compared with
  // the placed state. Criterion 4 with 5 finds the piece number and criterion 5 with 4 the layer.
  // Criteria 0 and 12 give 2 even for a placed piece.
  static const Row rows[] = {
      {1, 0, 1},  {2, 2, 1},  {2, 3, 0},  {3, 3, 1}, {4, 5, 1},  {5, 4, 1},  {6, 3, 1},  {6, 0, 0},
      {7, 1, 1},  {7, 0, 0},  {7, 2, 0},  {8, 2, 1}, {9, 7, 1},  {10, 11, 1}, {11, 1, 1}, {11, 0, 0},
      {0, 0, 2},  {12, 0, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "criterion " << row.criterion << " value " << row.value);
    EXPECT_EQ(piece.MatchesCriterion(row.criterion, row.value), row.answer);
  }
  // Bed number 0 counts as not being on a bed, so value 0 now matches and value 1 does not.
  piece.SetBedNumber(0);
  EXPECT_EQ(piece.MatchesCriterion(CPlacedPiece::kCritOnBed, 0), 1);
  EXPECT_EQ(piece.MatchesCriterion(CPlacedPiece::kCritOnBed, 1), 0);
}

// The outline is closed by repeating its first point, hence five points for a square. The box is
// stored as smallest x and y, then largest x and y.
TEST(PlacedPieceTest, OutlineSetsBoxAndAreaSecondOutlineDoesNot) {
  CPlacedPiece piece;
  const FPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  piece.SetOutline(5, square);
  float box[4];
  piece.GetBoundingBox(box);
  EXPECT_EQ(box[0], 0);
  EXPECT_EQ(box[1], 0);
  EXPECT_EQ(box[2], 10);
  EXPECT_EQ(box[3], 10);
  float w, h, area;
  piece.GetExtent(&w, &h, &area);
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 10);
  EXPECT_FLOAT_EQ(area, 100);

  // This triangle is 100 wide with an area of 5000, so the unchanged 10 and 100 show that the
  // second outline leaves the measurements alone.
  const FPoint big[] = {{-50, -50}, {50, -50}, {50, 50}, {-50, -50}};
  piece.SetOutline2(4, big);
  piece.GetExtent(&w, &h, &area);
  EXPECT_EQ(w, 10);
  EXPECT_FLOAT_EQ(area, 100);
  FPoint got[5];
  EXPECT_EQ(piece.GetOutline2(got), 4);
  EXPECT_EQ(got[1], (FPoint{50, -50}));

  // Clearing the outline resets the box to an inverted one, with its minimum above its maximum.
  // Code that reads the box of a piece without an outline must expect this and not zeros.
  piece.SetOutline(0, nullptr);
  piece.GetBoundingBox(box);
  EXPECT_EQ(box[0], 99999);
  EXPECT_EQ(box[2], -99999);
  EXPECT_EQ(piece.GetArea(), 0);
}

TEST(PlacedPieceTest, GrainLineIsAQuarterOfTheBoxWide) {
  CPlacedPiece piece;
  FPoint c;
  EXPECT_EQ(piece.GetGrainLineCenter(&c), 1);
  const float box[4] = {0, 0, 80, 40};
  // The box is 80 wide, so the line is 80 / 4 = 20 long and runs from 60 to 40 around x = 50. The
  // third point lies off the line, and the center is the middle of the first two points, not the
  // average of the three.
  piece.BuildGrainLine(50, 20, box);
  FPoint points[3];
  ASSERT_EQ(piece.GetGrainLine(points), 3);
  EXPECT_EQ(points[0], (FPoint{60, 20}));
  EXPECT_EQ(points[1], (FPoint{40, 20}));
  EXPECT_EQ(points[2], (FPoint{47.5f, 21.25f}));
  ASSERT_EQ(piece.GetGrainLineCenter(&c), 0);
  EXPECT_EQ(c, (FPoint{50, 20}));
}

// Setting 2 first makes a clamp visible: -1 turned into 0 would replace the 2.
TEST(PlacedPieceTest, TriStateIgnoresValuesOutsideTheRange) {
  CPlacedPiece piece;
  piece.SetTriState(2);
  piece.SetTriState(3);
  piece.SetTriState(-1);
  EXPECT_EQ(piece.GetTriState(), 2);
}

TEST(PlacedPieceTest, CopyFromIsEqualAndIndependent) {
  CPlacedPiece source;
  auto shape = std::make_unique<CShape>();
  const float line[4] = {0, 0, 5, 5};
  ASSERT_EQ(shape->SetGeometry(2, line, nullptr), 0);
  source.AddShape(std::move(shape));
  const FPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  source.SetOutline(5, square);
  const float box[4] = {0, 0, 10, 10};
  source.BuildGrainLine(5, 5, box);
  source.SetSerialNumber(12);
  source.SetPairBase(5);
  source.SetShrinkage(1, 3, 4);
  const int32_t cut[4] = {1, 2, 3, 4};
  source.SetCutRecord(cut);
  source.NumberList().Add(77);
  auto* grid = new CGridPoint;
  grid->SetPoint(3, 3);
  CGridPointList grids;
  grids.Add(std::unique_ptr<CGridPoint>(grid));
  source.SetGridPoints(grids);
  CPieceTransform t(1.0f, 2.0f);
  source.SetTransform(t);
  CStylePiece stylePiece;
  // The style piece is a local object that the placed pieces refer to without owning, so the copy
  // must hold the same pointer, unlike the shapes and grid points, which are duplicated.
  CStylePiece* template_ = &stylePiece;
  source.SetStylePiece(template_);

  CPlacedPiece copy;
  copy.CopyFrom(source);
  EXPECT_EQ(copy.GetShapeCount(), 1);
  EXPECT_NE(copy.GetShape(0), source.GetShape(0));
  EXPECT_EQ(copy.GetSerialNumber(), 12);
  EXPECT_EQ(copy.GetPairBase(), 5);
  EXPECT_FLOAT_EQ(copy.GetArea(), 100);
  EXPECT_EQ(copy.GetGrainLineCount(), 3);
  EXPECT_EQ(copy.GridPoints().GetSize(), 1);
  // The local list grids owns this point, so a copy holding the same address would share it with
  // that list.
  EXPECT_NE(copy.GridPoints().GetAt(0), grid);
  EXPECT_EQ(copy.GetTransform(), t);
  EXPECT_EQ(copy.GetStylePiece(), template_);
  EXPECT_EQ(copy.NumberList().GetAt(0), 77);
  int32_t gotCut[4];
  copy.GetCutRecord(gotCut);
  EXPECT_EQ(gotCut[3], 4);
  float f1, f2;
  EXPECT_EQ(copy.GetShrinkFactors(&f1, &f2), 0);

  // Emptying the source afterwards shows that the copy keeps its own outline points.
  source.SetOutline(0, nullptr);
  EXPECT_EQ(copy.GetOutlineCount(), 5);
}

}  // namespace
