// Whole runs of the internal engine on small beds: every piece laid once without
// overlap inside the fabric, only translated, recorded as one step that undo takes
// back; the groups, the starting fabric of skewed layers, and layers left unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/StylePiece.h"
#include "marker/PlacedPiece.h"
#include "nesting/CollisionTest.h"
#include "nesting/NestRun.h"
#include "nesting/tests/NestingKit.h"
#include "testkit/MarkerSamples.h"

using namespace nesting;

namespace {

// Fabric width, measured along y: a laid point has y between 0 and 150, while x runs along the
// length of the fabric.
constexpr float kW = 150;

Outline OutlineOf(const CPlacedPiece& p) { return EngineOutline(p); }

// A waiting piece with a grain line through its box centre, so that it can be moved.
CPlacedPiece* AddWaiting(TestBed& bed, const Outline& outline) {
  // Bed 0 means waiting beside the fabric; the run changes it to 1 for a piece it lays.
  CPlacedPiece* p = bed.Add(outline, 0);
  float box[4];
  BoxOf(outline, box);
  p->BuildGrainLine((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, box);
  return p;
}

// Checks the laid pieces of a run: each on bed 1, translated only (same shape moved),
// inside the fabric, free of the others by the collision test.
void ExpectSoundLayout(TestBed& bed, const std::vector<CPlacedPiece*>& pieces, const std::vector<Outline>& before) {
  // Takes pieces and before index by index, so before[i] must be the engine's outline of pieces[i]
  // as it was ahead of the run.
  const Outline fabric = bed.Fabric();
  // Only pieces on bed 1 count as obstacles. A piece left waiting is not among them and fails the
  // bed check below instead.
  CPlacedPieceList onBed;
  for (CPlacedPiece* p : pieces)
    if (p->GetBedNumber() == 1) onBed.Append(p);
  for (size_t i = 0; i < pieces.size(); ++i) {
    CPlacedPiece* p = pieces[i];
    SCOPED_TRACE(testing::Message() << "piece " << i);
    // A failed ASSERT leaves this helper only: the remaining pieces go unchecked, but the calling
    // test carries on.
    ASSERT_EQ(1, p->GetBedNumber()) << "every piece laid";
    const Outline now = OutlineOf(*p);
    ASSERT_EQ(before[i].size(), now.size());
    // The first point gives the shift and every other point must follow it. A box waiting at
    // (2000, 200) and laid at (0, 0) gives dx = -2000 and dy = -200; a turned, mirrored or
    // renumbered outline would miss the 0.01 tolerance at some point.
    const float dx = now[0].x - before[i][0].x, dy = now[0].y - before[i][0].y;
    for (size_t k = 0; k < now.size(); ++k) {
      EXPECT_NEAR(before[i][k].x + dx, now[k].x, 0.01f);
      EXPECT_NEAR(before[i][k].y + dy, now[k].y, 0.01f);
    }
    float box[4];
    BoxOf(now, box);
    EXPECT_GE(box[0], -0.1f);
    EXPECT_GE(box[1], -0.1f);
    EXPECT_LE(box[3], kW + 0.1f);
    // The piece is itself in onBed, so it is handed over as the selection; tested against its own
    // outline it could not come out free.
    Selection self{p};
    EXPECT_EQ(kCollisionFree, TestPieceCollision(0, onBed, now.data(), static_cast<int>(now.size()), box,
                                                 fabric.data(), static_cast<int>(fabric.size()), &self, nullptr));
  }
}

TEST(NestRun, RectanglesAreLaidOnceWithoutOverlapAndUndoTakesThemBack) {
  TestBed bed(kW, 1000);
  std::vector<CPlacedPiece*> pieces;
  std::vector<Outline> before;
  const float sizes[][2] = {{60, 40}, {60, 40}, {30, 70}, {45, 45}, {80, 20}, {25, 25}, {25, 25}, {50, 35}};
  float x = 2000;
  // Pieces wait 100 apart from x = 2000, past the 1000 long fabric. The widest is 80, so no two
  // overlap before the run.
  for (const auto& s : sizes) {
    before.push_back(Box(x, 200, x + s[0], 200 + s[1]));
    pieces.push_back(AddWaiting(bed, before.back()));
    x += 100;
  }
  // Drops what building the bed left pending, so that the step committed below holds the run alone
  // and undo returns to the waiting pieces.
  bed.Layer().CancelPending();
  RunInternalNesting(nullptr, *bed.File(), 1, bed.Layer(), 1);
  ExpectSoundLayout(bed, pieces, before);
  float used = 0;
  for (CPlacedPiece* p : pieces) {
    float box[4];
    p->GetBoundingBox(box);
    // box[2] is the largest x, so the maximum over the pieces is the length used. A piece still at
    // its waiting place would push it to 2000 or more.
    used = std::max(used, box[2]);
  }
  EXPECT_LT(used, 150.0f) << "the pieces' area is about 18000 on a 150 wide fabric";

  ASSERT_EQ(0, bed.Layer().CommitStep());
  ASSERT_EQ(0, bed.Layer().Undo());
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(0, pieces[i]->GetBedNumber());
    // Compared exactly, without a tolerance: undo has to give back the very coordinates, not move
    // the piece by the opposite shift with rounding.
    EXPECT_EQ(before[i], OutlineOf(*pieces[i]));
  }
}

TEST(NestRun, SeededGarmentLikeSetsLayEveryPieceSoundly) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> side(8, 60);
    TestBed bed(kW, 3000);
    std::vector<CPlacedPiece*> pieces;
    std::vector<Outline> before;
    for (int i = 0; i < 14; ++i) {
      // A third of the shorter side keeps the cut inside both sides: w = 30 and h = 12 give cut =
      // 4. Sides stay at or below 60, so every piece fits the 150 width.
      const float w = side(rng), h = side(rng), cut = std::min(w, h) / 3;
      // A rectangle with one corner cut off: not every piece is a box.
      const float x0 = 4000 + 100.0f * i, y0 = 300;
      Outline o{{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h - cut}, {x0 + w - cut, y0 + h}, {x0, y0 + h}, {x0, y0}};
      before.push_back(o);
      pieces.push_back(AddWaiting(bed, o));
    }
    bed.Layer().CancelPending();
    RunInternalNesting(nullptr, *bed.File(), 1, bed.Layer(), 1);
    ExpectSoundLayout(bed, pieces, before);
  }
}

TEST(NestRun, AClockwisePieceIsLaidAsItIsStored) {
  TestBed bed(kW, 1000);
  Outline cw = Box(500, 500, 540, 530);
  // The corners now run (500,500), (500,530), (540,530), (540,500) and back to the first.
  std::reverse(cw.begin(), cw.end());
  CPlacedPiece* p = AddWaiting(bed, cw);
  CPlacedPiece* q = AddWaiting(bed, Box(600, 500, 650, 560));
  // Taken through EngineOutline and not from cw, because the layout check compares engine outlines
  // point by point and their order may differ from the stored one.
  const std::vector<Outline> before{EngineOutline(*p), EngineOutline(*q)};
  bed.Layer().CancelPending();
  RunInternalNesting(nullptr, *bed.File(), 1, bed.Layer(), 1);
  ExpectSoundLayout(bed, {p, q}, before);
  FPoint stored[5];
  p->GetOutline(stored);
  // Clockwise, the second stored point is straight above the first, 30 higher before the move.
  // Counter-clockwise, both would lie on the lower edge with equal y.
  EXPECT_GT(stored[1].y, stored[0].y) << "the stored outline still runs clockwise";
}

TEST(NestRun, LayersWithNothingToNestAreLeftAlone) {
  TestBed empty(kW, 1000);
  RunInternalNesting(nullptr, *empty.File(), 1, empty.Layer(), 1);
  // Passes either when there is no step to commit or when a committed one leaves nothing to undo.
  EXPECT_FALSE(empty.Layer().CommitStep() == 0 && empty.Layer().CanUndo());

  TestBed tall(kW, 1000);
  CPlacedPiece* onBed = AddWaiting(tall, Box(0, 0, 20, 20));
  onBed->SetBedNumber(1);
  // 160 high against a width of 150, so it cannot be laid and has to keep bed 0.
  CPlacedPiece* tooTall = AddWaiting(tall, Box(500, 0, 520, 160));
  tall.Layer().CancelPending();
  // Nothing lower than the fabric is waiting but the piece on the bed: it is taken off
  // and laid again at the start.
  RunInternalNesting(nullptr, *tall.File(), 1, tall.Layer(), 1);
  EXPECT_EQ(1, onBed->GetBedNumber());
  EXPECT_EQ(0, tooTall->GetBedNumber());
}

TEST(NestRun, GroupsByQuartersOfTheKeyRange) {
  TestBed bed(kW, 1000);
  CPlacedPieceList list;
  // The heights are all 10, so the widths alone decide: 100 goes to groups[0], 80 to groups[1], 55
  // to groups[2], 30 and 20 to groups[3].
  for (float w : {100.0f, 80.0f, 55.0f, 30.0f, 20.0f}) list.Append(bed.Add(Box(0, 0, w, 10), 0));
  CPlacedPieceList groups[4];
  ASSERT_EQ(0, SplitIntoGroups(1, list, groups));
  // Range 20..100, quarters at 40, 60, 80.
  EXPECT_EQ(1, groups[0].GetCount());
  EXPECT_EQ(1, groups[1].GetCount()) << "80 is not above 80";
  EXPECT_EQ(1, groups[2].GetCount());
  EXPECT_EQ(2, groups[3].GetCount());
  EXPECT_EQ(list.GetAt(4), groups[3].GetAt(0)) << "smallest key first";

  CPlacedPieceList equal;
  for (int i = 0; i < 3; ++i) equal.Append(bed.Add(Box(0, 0, 30, 10), 0));
  // The groups still hold the first split. Expecting 3 here, not 5, also checks that a new split
  // empties them first.
  ASSERT_EQ(0, SplitIntoGroups(1, equal, groups));
  EXPECT_EQ(3, groups[3].GetCount()) << "all keys equal: group 4";
  CPlacedPieceList none;
  // An empty list has no key range and is answered with 1.
  EXPECT_EQ(1, SplitIntoGroups(1, none, groups));
}

}  // namespace

namespace {

// The placed counts of every style piece of every style, layer 1.
std::vector<int32_t> PlacedCounts(const CMarkerFile& file) {
  // The slots are laid end to end by style, piece and slot, so two results for the same file can
  // be compared position by position.
  std::vector<int32_t> counts;
  for (int s = 0; s < file.GetStyleCount(); ++s) {
    const CMarkerStyle* style = file.GetStyle(s);
    for (int i = 0; i < style->GetPieceCount(); ++i) {
      int32_t slots[CStylePiece::kSlots];
      style->GetPiece(i)->GetLayerPlacedCounts(1, slots);
      counts.insert(counts.end(), slots, slots + CStylePiece::kSlots);
    }
  }
  return counts;
}

TEST(NestRun, TheSampleMarkersRunIsOneStepThatUndoRestoresCountsBedsAndPlaces) {
  CMarkerFile file;
  BuildSampleMarker(file);
  file.LinkPieces();  // placed pieces to their style pieces, as reading a marker does
  CMarkerLayer& layer = *file.GetLayer(0);
  std::vector<FPoint> places;
  std::vector<int32_t> beds;
  for (int i = 0; i < layer.GetPieceCount(); ++i) {
    FPoint c{};
    layer.GetPieces().GetAt(i)->GetBoxCenter(&c);
    places.push_back(c);
    beds.push_back(layer.GetPieces().GetAt(i)->GetBedNumber());
  }
  const std::vector<int32_t> counts = PlacedCounts(file);
  layer.CancelPending();
  RunInternalNesting(nullptr, file, 1, layer, 1);
  // Without this check the comparison after the undo would also hold for a run that did nothing.
  EXPECT_NE(counts, PlacedCounts(file)) << "laying and taking off changed placed counts";
  ASSERT_EQ(0, layer.CommitStep());
  ASSERT_EQ(0, layer.Undo());
  EXPECT_EQ(counts, PlacedCounts(file));
  for (int i = 0; i < layer.GetPieceCount(); ++i) {
    SCOPED_TRACE(testing::Message() << "piece " << i);
    FPoint c{};
    layer.GetPieces().GetAt(i)->GetBoxCenter(&c);
    EXPECT_NEAR(places[static_cast<size_t>(i)].x, c.x, 0.01f);
    EXPECT_NEAR(places[static_cast<size_t>(i)].y, c.y, 0.01f);
    EXPECT_EQ(beds[static_cast<size_t>(i)], layer.GetPieces().GetAt(i)->GetBedNumber());
  }
}

TEST(NestRun, SkewedFabricsStartTheirOutlineAndProfileAtTheSlantedCorner) {
  struct Row {
    float angle;
    FPoint second, third;
    float x0;
  };
  // How far the slanted edge moves in x over the full width: 150 / tan 60°.
  const float slant = kW / std::tan(60.0f * 0.017453292f);  // 86.6025
  // Each row holds the two ends of the starting edge and the x where the profile begins. At 60
  // degrees the edge goes from (0, 0) to (86.6, 150), at 120 from (86.6, 0) to (0, 150). Both
  // profiles begin at 86.6, the larger x, from where the fabric has its full width.
  const Row rows[] = {
      {90, {0, 0}, {0, kW}, 0},
      {60, {0, 0}, {slant, kW}, slant},
      {120, {slant, 0}, {0, kW}, slant},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.angle);
    TestBed bed(kW, 1000);
    bed.Layer().SetSkewAngle(row.angle);
    CPlacedPiece* p = AddWaiting(bed, Box(500, 0, 520, 20));
    (void)p;
    // Only the preparation is called, so the starting outline and profile can be read before a
    // piece is laid. File, layer and frame have to be set first.
    NestRun run;
    run.file = bed.File();
    run.layer = &bed.Layer();
    run.frame = NestFrame{kW, kNestFarEnd, 1000};
    ASSERT_TRUE(PrepareNestingRun(run, 1));
    ASSERT_EQ(5u, run.free.size());
    EXPECT_NEAR(row.second.x, run.free[1].x, 1e-3);
    EXPECT_NEAR(row.third.x, run.free[2].x, 1e-3);
    ASSERT_EQ(1u, run.profile.size());
    EXPECT_NEAR(row.x0, run.profile[0].x, 1e-3);
  }
}

TEST(NestRun, TheSameRunTwiceGivesTheSameLayout) {
  std::vector<std::vector<FPoint>> layouts;
  for (int pass = 0; pass < 2; ++pass) {
    TestBed bed(kW, 2000);
    std::vector<CPlacedPiece*> pieces;
    // Seeded anew in each pass, on a new bed, so both runs get identical pieces and share no
    // state.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> side(10, 50);
    for (int i = 0; i < 12; ++i) {
      const float w = side(rng), h = side(rng);
      pieces.push_back(AddWaiting(bed, Box(3000 + 80.0f * i, 300, 3000 + 80.0f * i + w, 300 + h)));
    }
    RunInternalNesting(nullptr, *bed.File(), 1, bed.Layer(), 1);
    std::vector<FPoint> centres;
    for (CPlacedPiece* p : pieces) {
      FPoint c{};
      p->GetBoxCenter(&c);
      centres.push_back(c);
    }
    layouts.push_back(centres);
  }
  // Exact equality of floats: a layout that differs by rounding alone already fails.
  EXPECT_EQ(layouts[0], layouts[1]);
}

}  // namespace
