// The rectangle packer's order, fits and stepped boundary, and the packing of waiting
// pieces beside a selection dropped above the fabric.
#include "marker/MarkerStep.h"
#include "markertools/PackBeside.h"
#include "markertools/tests/ToolKit.h"

using namespace markertools;

namespace {

// Device rectangles of a width and height, top 0.
CRect Item(int w, int h) { return CRect(0, 0, w, h); }

TEST(RectPacker, WidestWaitFirstInTheOrderAdded) {
  CRectPacker packer;
  packer.Init(4, CRect(0, 0, 100, 50));
  const int widths[] = {30, 50, 50, 20};
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(packer.AddItem(Item(widths[i], 10 + i), i + 1));
  EXPECT_FALSE(packer.AddItem(Item(5, 5), 9));  // no room left
  const int expected[][2] = {{50, 2}, {50, 3}, {30, 1}, {20, 4}};
  ASSERT_EQ(packer.GetWaitingCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(packer.GetWaiting(i).width, expected[i][0]);
    EXPECT_EQ(packer.GetWaiting(i).value, expected[i][1]);
  }
  // Heights 10 to 13: nothing fits below the smallest; else the widest that fits.
  EXPECT_EQ(packer.FindFit(9, 100), -1);
  EXPECT_EQ(packer.FindFit(100, 9), -1);
  EXPECT_EQ(packer.FindFit(100, 19), -1);  // narrower than the narrowest
  EXPECT_EQ(packer.FindFit(100, 40), 2);
  EXPECT_EQ(packer.FindFit(11, 60), 0);  // the first 50 is 11 high
  EXPECT_EQ(packer.FindFit(10, 60), 2);  // both 50s are too high: the 30, 10 high
  EXPECT_EQ(packer.FindFit(100, 60), 0);
}

TEST(RectPacker, StacksAlongTheSteppedBoundary) {
  CRectPacker packer;
  packer.Init(3, CRect(0, 0, 100, 50));
  packer.AddItem(Item(30, 20), 1);
  packer.AddItem(Item(30, 20), 2);
  packer.AddItem(Item(30, 20), 3);
  EXPECT_EQ(packer.Pack(), 1);
  ASSERT_EQ(packer.GetPlacedCount(), 3);
  // The first at the lower-left corner, the second on top of it, the third beside.
  const int corners[][2] = {{0, 50}, {0, 30}, {30, 50}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(packer.GetPlaced(i).x, corners[i][0]);
    EXPECT_EQ(packer.GetPlaced(i).y, corners[i][1]);
  }
  const std::vector<CPoint> outline = packer.GetOutline();
  const std::vector<CPoint> expected = {CPoint(60, 50), CPoint(60, 30), CPoint(30, 30), CPoint(30, 10),
                                        CPoint(0, 10), CPoint(0, 0)};
  EXPECT_EQ(outline, expected);
}

TEST(RectPacker, WhatDoesNotFitStaysWaiting) {
  CRectPacker packer;
  packer.Init(3, CRect(0, 0, 50, 30));
  packer.AddItem(Item(40, 20), 1);
  packer.AddItem(Item(40, 20), 2);
  packer.AddItem(Item(5, 5), 3);
  EXPECT_EQ(packer.Pack(), 0);
  EXPECT_EQ(packer.GetPlacedCount(), 2);  // the small one beside the first
  EXPECT_EQ(packer.GetWaitingCount(), 1);
  EXPECT_EQ(packer.GetWaiting(0).value, 2);
}

class PackPickedTest : public tooltest::ToolTest {};

TEST_F(PackPickedTest, TheBlockLiesAgainstTheDropSpot) {
  // The dropped piece lies above the width; the listed one still waits (bed 0).
  CPlacedPiece* dropped = AddBox(60, 110, 80, 120);
  CPlacedPiece* listed = AddBox(200, -20, 230, -10, 0);
  CPlacedPieceList list;
  list.Add(listed);
  const float x0 = 60, level = 110;
  PackPicked(Ctx(), dropped, list, kPackAbove, x0, level);
  const CBoundBox a = dropped->GetBoundingBox(), b = listed->GetBoundingBox();
  // Side by side on a pixel grid of half a unit: the pair's left and bottom edges
  // are the drop spot's, and they do not overlap.
  EXPECT_NEAR(std::min(a.xmin, b.xmin), x0, 1e-3);
  EXPECT_NEAR(std::min(a.ymin, b.ymin), level, 1e-3);
  EXPECT_TRUE(a.xmax <= b.xmin + 0.5f || b.xmax <= a.xmin + 0.5f || a.ymax <= b.ymin + 0.5f ||
              b.ymax <= a.ymin + 0.5f);
  EXPECT_EQ(listed->GetBedNumber(), g_markerWorkspace.GetMainBed());
  EXPECT_EQ(dropped->GetBedNumber(), 1);
}

}  // namespace
