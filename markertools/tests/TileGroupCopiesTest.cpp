// Tiling a selection with waiting pieces: the pitch of a group against itself, one copy
// at the group's width, a drag that stays on the group, the fabric's edges, and one
// undo taking every copy back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "draw/ViewTransform.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStep.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StylePiece.h"
#include "markertools/TileGroupCopies.h"
#include "nesting/tests/NestingKit.h"

using namespace markertools;

namespace {

// A document whose style has three sets of flag 0 in size 1 on layer 1, and two style
// pieces (a left and a right part of a garment set).
class TileBed {
 public:
  TileBed(float width, float length) {
    m_file.CreateLayers(1, width, length);
    auto style = std::make_unique<CMarkerStyle>();
    style->SetStyleNumber(1);
    style->SetSizeNames({CString("S")});
    const int32_t counts[1] = {3}, flags[3] = {0, 0, 0};
    style->SetLayerSets(1, counts, 3, flags);
    m_left = style->NewPiece();
    m_right = style->NewPiece();
    m_file.AddStyle(std::move(style));
  }
  // The group: a left and a right 10 x 20 part side by side from x0, set 1 on bed 1.
  Selection PlaceGroup(float x0) {
    return Selection{Add(m_left, 1, 1, Box(x0, 0, x0 + 10, 20)), Add(m_right, 1, 1, Box(x0 + 10, 0, x0 + 20, 20))};
  }
  CMarkerFile& File() { return m_file; }
  CMarkerLayer& Layer() { return *m_file.GetLayer(0); }
  CStylePiece* Left() const { return m_left; }
  CStylePiece* Right() const { return m_right; }

  // A piece of the style piece in set `set` on `bed` (0: waiting beside the beds).
  CPlacedPiece* Add(CStylePiece* stylePiece, int32_t set, int32_t bed, const Outline& outline,
                    const CPieceTransform& transform = CPieceTransform()) {
    auto p = std::make_unique<CPlacedPiece>();
    CPieceKey key;
    key.Set(1, stylePiece == m_left ? 1 : 2, 1, 1);
    p->SetKey(key);
    p->SetSerialNumber(++m_serial);
    p->SetBedNumber(bed);
    p->SetSetNumber(set);
    p->SetLayerNumber(1);
    p->SetPlaced(true);
    p->SetStylePiece(stylePiece);
    p->SetOutline(int(outline.size()), outline.data());
    float box[4];
    p->GetBoundingBox(box);
    p->BuildGrainLine((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, box);
    p->SetTransform(transform);
    CPlacedPiece* raw = p.get();
    Layer().AddPiece(std::move(p));
    return raw;
  }

 private:
  CMarkerFile m_file;
  CStylePiece* m_left = nullptr;
  CStylePiece* m_right = nullptr;
  int m_serial = 0;
};

void ExpectBox(const CPlacedPiece* piece, float x0, float y0, float x1, float y1) {
  float box[4];
  piece->GetBoundingBox(box);
  EXPECT_NEAR(box[0], x0, 1e-3);
  EXPECT_NEAR(box[1], y0, 1e-3);
  EXPECT_NEAR(box[2], x1, 1e-3);
  EXPECT_NEAR(box[3], y1, 1e-3);
}

int32_t PlacedCount(const CStylePiece* stylePiece) {
  int32_t counts[CStylePiece::kSlots];
  stylePiece->GetLayerPlacedCounts(1, counts);
  return counts[0];
}

TEST(NonOverlapStep, PitchOfAGroupAgainstItself) {
  TestBed bed(150, 500);
  CViewTransform view;
  // Leaning sides nest: a copy to the right comes within 10 of a 15 wide piece.
  CPlacedPiece* leaning = bed.Add({{0, 0}, {10, 0}, {15, 10}, {5, 10}, {0, 0}});
  Selection group{leaning};
  FPoint b{7.5f, 5};
  ASSERT_EQ(FindNonOverlapStep(view, bed.Layer(), 1, group, {507.5f, 5}, &b), 0);
  EXPECT_NEAR(b.x, 17.5f, 1e-3);
  EXPECT_NEAR(b.y, 5, 1e-3);
  // Box-shaped: a copy above comes down by its height.
  CPlacedPiece* box = bed.Add(Box(100, 0, 110, 20));
  Selection boxGroup{box};
  b = {105, 10};
  ASSERT_EQ(FindNonOverlapStep(view, bed.Layer(), 1, boxGroup, {105, 40}, &b), 0);
  EXPECT_NEAR(b.y, 30, 1e-3);
  FPoint same{105, 40.0005f};
  EXPECT_EQ(FindNonOverlapStep(view, bed.Layer(), 1, boxGroup, {105, 40}, &same), 1);
}

TEST(TileGroup, OneCopyAtTheGroupWidthThenNoMoreWaiting) {
  TileBed bed(150, 500);
  CViewTransform view;
  const Selection selection = bed.PlaceGroup(20);
  // The further set waits beside the fabric, the left part flipped, the right turned.
  CPlacedPiece* waitingLeft = bed.Add(bed.Left(), 2, 0, Box(100, 200, 110, 220), CPieceTransform(int32_t{1}));
  CPlacedPiece* waitingRight = bed.Add(bed.Right(), 2, 0, Box(130, 200, 150, 210), CPieceTransform(90.0f));
  const CPieceTransform leftBefore = waitingLeft->GetTransform(), rightBefore = waitingRight->GetTransform();
  const int32_t leftCount = PlacedCount(bed.Left()), rightCount = PlacedCount(bed.Right());
  {
    CMarkerStep step(bed.Layer());
    // Dragged two columns to the right: the first takes the waiting set, the second
    // finds none and ends the operation.
    ASSERT_EQ(TileGroupCopies(view, bed.File(), 1, selection, {35, 10}, {75, 10}), 0);
    step.Commit();
  }
  EXPECT_EQ(waitingLeft->GetBedNumber(), 1);
  EXPECT_EQ(waitingRight->GetBedNumber(), 1);
  ExpectBox(waitingLeft, 40, 0, 50, 20);
  ExpectBox(waitingRight, 50, 0, 60, 20);
  EXPECT_EQ(waitingLeft->GetTransform().GetFlip(), 0);
  EXPECT_NEAR(waitingRight->GetTransform().GetAngle(), 0, 1e-3);
  EXPECT_EQ(PlacedCount(bed.Left()), leftCount + 1);
  EXPECT_EQ(PlacedCount(bed.Right()), rightCount + 1);

  // One undo: both back in the waiting area as they were.
  ASSERT_EQ(bed.Layer().Undo(), 0);
  EXPECT_EQ(waitingLeft->GetBedNumber(), 0);
  EXPECT_EQ(waitingRight->GetBedNumber(), 0);
  ExpectBox(waitingLeft, 100, 200, 110, 220);
  ExpectBox(waitingRight, 130, 200, 150, 210);
  EXPECT_EQ(waitingLeft->GetTransform().GetFlip(), leftBefore.GetFlip());
  EXPECT_NEAR(waitingRight->GetTransform().GetAngle(), rightBefore.GetAngle(), 1e-3);
  EXPECT_EQ(PlacedCount(bed.Left()), leftCount);
  EXPECT_EQ(PlacedCount(bed.Right()), rightCount);
}

TEST(TileGroup, DragOnTheGroupAndEmptySelections) {
  TileBed bed(150, 500);
  CViewTransform view;
  const Selection selection = bed.PlaceGroup(20);
  CPlacedPiece* waiting = bed.Add(bed.Left(), 2, 0, Box(100, 200, 110, 220));
  EXPECT_EQ(TileGroupCopies(view, bed.File(), 1, selection, {32, 10}, {38, 14}), 0);
  EXPECT_EQ(waiting->GetBedNumber(), 0);
  EXPECT_EQ(bed.Layer().GetPending().GetSize(), 0);
  // Short of the next column's centre, or down within the group's own row: nothing.
  EXPECT_EQ(TileGroupCopies(view, bed.File(), 1, selection, {35, 10}, {49, 10}), 0);
  EXPECT_EQ(TileGroupCopies(view, bed.File(), 1, selection, {35, 15}, {35, 2}), 0);
  EXPECT_EQ(waiting->GetBedNumber(), 0);

  const Selection empty{};
  EXPECT_EQ(TileGroupCopies(view, bed.File(), 1, empty, {35, 10}, {75, 10}), 1);
  const Selection withNull{selection.GetAt(0), nullptr};
  EXPECT_EQ(TileGroupCopies(view, bed.File(), 1, withNull, {35, 10}, {75, 10}), 1);
  // Beyond 100 columns.
  EXPECT_EQ(TileGroupCopies(view, bed.File(), 1, selection, {35, 10}, {3000, 10}), 1);
}

TEST(TileGroup, UpperSelvedgeAndFabricStart) {
  // The fabric is 0.002 too narrow for a second row.
  TileBed bed(39.998f, 500);
  CViewTransform view;
  const Selection selection = bed.PlaceGroup(19.95f);
  CPlacedPiece* waitingLeft = bed.Add(bed.Left(), 2, 0, Box(100, 200, 110, 220));
  CPlacedPiece* waitingRight = bed.Add(bed.Right(), 2, 0, Box(120, 200, 130, 220));
  ASSERT_EQ(TileGroupCopies(view, bed.File(), 1, selection, {35, 15}, {35, 35}), 0);
  EXPECT_EQ(waitingLeft->GetBedNumber(), 0);
  EXPECT_EQ(waitingRight->GetBedNumber(), 0);
  // The column before the group starts 0.05 before the fabric: still used.
  ASSERT_EQ(TileGroupCopies(view, bed.File(), 1, selection, {25, 10}, {5, 10}), 0);
  EXPECT_EQ(waitingLeft->GetBedNumber(), 1);
  ExpectBox(waitingLeft, -0.05f, 0, 9.95f, 20);
  ExpectBox(waitingRight, 9.95f, 0, 19.95f, 20);
}

}  // namespace
