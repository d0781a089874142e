// Out-of-limit pieces, the start cuts with the plaid moved along, and the right end of
// the pieces beyond the used rectangle, on small beds.
#include "markertools/EditChecks.h"

#include <cmath>

#include <gtest/gtest.h>

#include "marker/LayerAction.h"
#include "marker/LayerBeds.h"
#include "marker/LayerParts.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceValues.h"
#include "marker/PlacementGrid.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "nesting/tests/NestingKit.h"

TEST(EditChecks, OutOfLimitPieces) {
  struct Case {
    const char* what;
    float angle;
    float tilt;
    int16_t noTurn, noFlip;
    int32_t flip;
    bool out;
  };
  const Case cases[] = {
      {"tilt 5 at 178: near the half turn", 178, 5, -1, -1, 0, false},
      {"tilt 5 at -178: the same half turn", -178, 5, -1, -1, 0, false},
      {"tilt 5 at 7", 7, 5, -1, -1, 0, true},
      {"tilt 5 at 4", 4, 5, -1, -1, 0, false},
      {"tilt 5 at 365: five past a full turn", 365, 5, -1, -1, 0, false},
      {"no tilt limit at 90", 90, -1, -1, -1, 0, false},
      {"no turn at 161", 161, -1, 1, -1, 0, true},
      {"no turn at 159", 159, -1, 1, -1, 0, false},
      {"no turn at -170", -170, -1, 1, -1, 0, true},
      {"no flip, flipped", 0, -1, -1, 1, CPieceTransform::kFlipLeftRight, true},
      {"no flip, not flipped", 0, -1, -1, 1, 0, false},
      {"flipped, flips allowed", 0, -1, -1, 0, CPieceTransform::kFlipTopBottom, false},
  };
  for (const Case& c : cases) {
    CPlacedPiece piece;
    CPieceTransform t(c.angle);
    if (c.flip != 0) t.SetFlip(c.flip);
    piece.SetTransform(t);
    piece.SetTiltLimit(c.tilt);
    piece.SetNoTurn(c.noTurn);
    piece.SetNoFlip(c.noFlip);
    CPlacedPieceList list, out;
    CPlacedPiece other;  // within limits: keeps the order check honest
    list.Add(&other);
    list.Add(&piece);
    out.Add(&other);  // emptied first
    EXPECT_EQ(FindOutOfLimitPieces(list, out), c.out ? 1 : 0) << c.what;
    EXPECT_EQ(out.Contains(&piece), c.out) << c.what;
    EXPECT_FALSE(out.Contains(&other)) << c.what;
  }
  CPlacedPieceList none, out;
  EXPECT_EQ(FindOutOfLimitPieces(none, out), 0);
}

TEST(EditChecks, SkewedStartCut) {
  TestBed bed(100, 500);
  CMarkerLayer& layer = bed.Layer();
  FPoint cut{-7, -7};
  // A rectangular fabric: refused, the point untouched.
  layer.SetFabricShape(0);
  bed.Add(Box(10, 0, 20, 10));
  EXPECT_EQ(GetSkewedStartCut(layer, 1, &cut), 1);
  EXPECT_EQ(cut.x, -7);

  layer.SetFabricShape(1);
  layer.SetSkewAngle(45);
  // One piece: the cut at 45 degrees touches its upper left corner (10, 10).
  ASSERT_EQ(GetSkewedStartCut(layer, 1, &cut), 0);
  EXPECT_NEAR(cut.x, 0, 1e-3);
  EXPECT_EQ(cut.y, 0);
  // A piece further behind the line at the upper selvedge moves the cut back to it.
  bed.Add(Box(30, 60, 40, 80));  // corner (30, 80): x0 = -50
  ASSERT_EQ(GetSkewedStartCut(layer, 1, &cut), 0);
  EXPECT_NEAR(cut.x, -50, 1e-3);
  // No pieces on the asked bed: (0, 0).
  ASSERT_EQ(GetSkewedStartCut(layer, 2, &cut), 0);
  EXPECT_EQ(cut.x, 0);
  EXPECT_EQ(cut.y, 0);
}

TEST(EditChecks, OutsideRightEnd) {
  TestBed bed(100, 500);
  CMarkerLayer& layer = bed.Layer();
  bed.Add(Box(0, 0, 50, 40));
  bed.Add(Box(50, 40, 80, 100));
  layer.Beds().RecalcStatistics();
  ASSERT_NEAR(layer.Beds().GetUsedLength(), 80, 1e-3);
  EXPECT_EQ(GetOutsideRightEnd(layer), 0);  // every piece on the fabric
  bed.Add(Box(10, 120, 60, 150));           // above the width
  bed.Add(Box(200, 0, 230, 20));            // beyond the used length
  bed.Add(Box(70, 90, 300, 130));           // across the selvedge: meets the rectangle
  bed.Add(Box(400, 200, 450, 250), 0);      // waiting beside the beds
  EXPECT_EQ(GetOutsideRightEnd(layer), 230);
}

TEST(EditChecks, StartCutShift) {
  TestBed bed(100, 500);
  CMarkerLayer& layer = bed.Layer();
  layer.SetSkewAngle(90);
  float shift = -1;
  EXPECT_TRUE(GetStartCutShift(layer, 1, &shift));  // no pieces: nothing to take off
  EXPECT_EQ(shift, 0);
  bed.Add(Box(30, 0, 40, 10));
  bed.Add(Box(12, 50, 20, 60));
  bed.Add(Box(5, 200, 8, 210));  // beside the fabric: not counted
  bed.Add(Box(2, 0, 4, 4), 2);   // on another bed
  ASSERT_TRUE(GetStartCutShift(layer, 1, &shift));
  EXPECT_EQ(shift, 12);
  bed.Add(Box(-0.5f, 20, 10, 30));  // before the start: the cut is refused
  EXPECT_FALSE(GetStartCutShift(layer, 1, &shift));
  // A skewed fabric that is not a parallelogram.
  layer.SetSkewAngle(60);
  layer.SetFabricShape(0);
  EXPECT_FALSE(GetStartCutShift(layer, 1, &shift));
}

TEST(EditChecks, ShiftedRuleOriginsKeepThePlaidOnThePieces) {
  TestBed bed(100, 500);
  CMarkerLayer& layer = bed.Layer();
  CPlacementRules& rules = layer.GetRules();
  const float across[2] = {4, 6};  // horizontal lines, repeat 10
  const float along[1] = {7};      // vertical lines, repeat 7
  struct Case {
    const char* what;
    int16_t mode2;
    float angle2;
    float shift;
  };
  const Case cases[] = {
      {"vertical lines, a shift of several repeats", 2, 90, 25.5f},
      {"vertical lines, a shift below the origin", 2, 90, 1.0f},
      {"lines at 60 degrees", 0, 60, 13.25f},
  };
  for (const Case& c : cases) {
    rules.SetRotations(1, 0, c.mode2, c.angle2);
    rules.SetSpacings(2, across);
    rules.SetSpacings2(1, along);
    rules.SetOrigins(1, 3.0f, 2, 2.0f);
    const FPoint p{41.3f, 17.9f};
    float before1, before2, after1, after2;
    FPoint node;
    SnapToPlacementGrid(&layer, p.x, p.y, &before1, &before2, &node);
    CRulesOriginAction action;
    ShiftRuleOrigins(rules, c.shift, action);
    EXPECT_EQ(action.m_mode1, 1) << c.what;
    EXPECT_EQ(action.m_mode2, 2) << c.what;
    EXPECT_EQ(action.m_origin1, 3.0f) << c.what << ": horizontal lines stay";
    EXPECT_GE(action.m_origin2, 0) << c.what;
    EXPECT_LT(action.m_origin2, 7) << c.what;
    rules.SetOrigins(action.m_mode1, action.m_origin1, action.m_mode2, action.m_origin2);
    SnapToPlacementGrid(&layer, p.x - c.shift, p.y, &after1, &after2, &node);
    EXPECT_NEAR(after1, before1, 1e-3) << c.what;
    EXPECT_NEAR(after2, before2, 1e-3) << c.what;
  }
}
