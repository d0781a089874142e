// Half-automatic placement on small beds: the start of an empty bed, the largest piece
// first with the others beside it, a piece that fits nowhere, the distance limit when no
// enclosed pieces are near, the same choice on worker threads, and one undo step.
#include "nesting/HalfAuto.h"

#include <gtest/gtest.h>

#include <vector>

#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "nesting/CollisionTest.h"
#include "nesting/NestRun.h"
#include "nesting/tests/NestingKit.h"

using nesting::kCollisionFree;
using nesting::PlaceHalfAutomatic;
using nesting::TestPieceCollision;

namespace {

constexpr float kW = 150;

// A piece put on bed 1 far beyond the laid ones, with its grain line through its box
// centre, as the taking routines hand it over.
CPlacedPiece* AddTaken(TestBed& bed, const Outline& outline) {
  CPlacedPiece* p = bed.Add(Moved(outline, 8000, 0), 1);
  float box[4];
  BoxOf(Moved(outline, 8000, 0), box);
  p->BuildGrainLine((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, box);
  return p;
}

struct PieceBox {
  float xmin, ymin, xmax, ymax;
};

PieceBox BoxNow(const CPlacedPiece& p) {
  float b[4];
  p.GetBoundingBox(b);
  return {b[0], b[1], b[2], b[3]};
}

// Every piece of the list translated only, inside the fabric within 0.1, and free of the
// other pieces of bed 1.
void ExpectSound(TestBed& bed, const std::vector<CPlacedPiece*>& pieces, const std::vector<Outline>& before) {
  const Outline fabric = bed.Fabric();
  CPlacedPieceList onBed;
  for (int i = 0; i < bed.Layer().GetPieceCount(); ++i) onBed.Append(bed.Layer().GetPieces().GetAt(i));
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "piece " << i);
    const Outline now = nesting::EngineOutline(*pieces[i]);
    const Outline was = Moved(before[i], 8000, 0);
    ASSERT_EQ(was.size(), now.size());
    const float dx = now[0].x - was[0].x, dy = now[0].y - was[0].y;
    for (size_t k = 0; k < now.size(); ++k) {
      EXPECT_NEAR(was[k].x + dx, now[k].x, 0.01f);
      EXPECT_NEAR(was[k].y + dy, now[k].y, 0.01f);
    }
    float box[4];
    BoxOf(now, box);
    EXPECT_GE(box[0], -0.1f);
    EXPECT_GE(box[1], -0.1f);
    EXPECT_LE(box[3], kW + 0.1f);
    Selection self{pieces[i]};
    EXPECT_EQ(kCollisionFree, TestPieceCollision(0, onBed, now.data(), static_cast<int>(now.size()), box,
                                                 fabric.data(), static_cast<int>(fabric.size()), &self, nullptr));
  }
}

TEST(HalfAuto, AnEmptyBedTakesThePieceAtTheFabricStart) {
  TestBed bed(kW, 1000);
  CPlacedPiece* p = AddTaken(bed, Box(0, 0, 20, 10));
  Selection pieces{p};
  ASSERT_EQ(0, PlaceHalfAutomatic(*bed.File(), 1, pieces));
  // The corner of the empty fabric lies on the free region's boundary: it counts.
  const PieceBox b = BoxNow(*p);
  EXPECT_NEAR(0, b.xmin, 0.35f);
  EXPECT_NEAR(0, b.ymin, 0.35f);
  ASSERT_EQ(1, pieces.GetCount()) << "the bed's inside pieces come back";
  EXPECT_EQ(p, pieces.GetAt(0));
}

TEST(HalfAuto, SeveralPiecesGoLargestFirstEachBesideThePrevious) {
  TestBed bed(kW, 1000);
  const std::vector<Outline> shapes{Box(0, 0, 20, 20), Box(0, 0, 60, 50), Box(0, 0, 30, 40), Box(0, 0, 25, 70)};
  std::vector<CPlacedPiece*> taken;
  Selection pieces{};
  for (const Outline& o : shapes) {
    taken.push_back(AddTaken(bed, o));
    pieces.Append(taken.back());
  }
  ASSERT_EQ(0, PlaceHalfAutomatic(*bed.File(), 1, pieces));
  ExpectSound(bed, taken, shapes);
  // The largest (60 x 50) went first, to the seat of the empty bed.
  const PieceBox largest = BoxNow(*taken[1]);
  EXPECT_NEAR(0, largest.xmin, 0.35f);
  EXPECT_NEAR(0, largest.ymin, 0.35f);
  // Nothing wandered off: every piece stays near the fabric's start.
  for (CPlacedPiece* p : taken) EXPECT_LT(BoxNow(*p).xmax, 150.0f);
  EXPECT_EQ(4, pieces.GetCount());
}

TEST(HalfAuto, WorkerThreadsChooseTheSerialPositions) {
  std::vector<std::vector<PieceBox>> results;
  for (int workers : {1, 4}) {
    TestBed bed(kW, 1000);
    bed.Add(Box(0, 0, 40, 90), 1);
    Selection pieces{};
    std::vector<CPlacedPiece*> taken;
    for (const Outline& o : {Box(0, 0, 35, 30), Box(0, 0, 50, 45), Box(0, 0, 15, 60)}) {
      taken.push_back(AddTaken(bed, o));
      pieces.Append(taken.back());
    }
    nesting::HalfAutoOptions options;
    options.workers = workers;
    ASSERT_EQ(0, PlaceHalfAutomatic(*bed.File(), 1, pieces, options));
    std::vector<PieceBox> boxes;
    for (CPlacedPiece* p : taken) boxes.push_back(BoxNow(*p));
    results.push_back(boxes);
  }
  for (size_t i = 0; i < results[0].size(); ++i) {
    EXPECT_EQ(results[0][i].xmin, results[1][i].xmin) << i;
    EXPECT_EQ(results[0][i].ymin, results[1][i].ymin) << i;
  }
}

TEST(HalfAuto, APieceThatFitsNowhereFailsAndTheOnesBeforeItStay) {
  TestBed bed(kW, 1000);
  CPlacedPiece* first = AddTaken(bed, Box(0, 0, 40, 30));
  CPlacedPiece* tooTall = AddTaken(bed, Box(0, 0, 5, 160));  // area 800, after the 1200 one
  Selection pieces{tooTall, first};
  EXPECT_EQ(-1, PlaceHalfAutomatic(*bed.File(), 1, pieces));
  ASSERT_EQ(1, pieces.GetCount());
  EXPECT_EQ(tooTall, pieces.GetAt(0));
  EXPECT_NEAR(0, BoxNow(*first).xmin, 0.35f);
  EXPECT_GE(BoxNow(*tooTall).xmin, 8000.0f) << "the failed piece is not moved";
  // The placed one is pending in the layer's step: one undo takes it back.
  ASSERT_EQ(0, bed.Layer().CommitStep());
  ASSERT_EQ(0, bed.Layer().Undo());
  EXPECT_GE(BoxNow(*first).xmin, 8000.0f);
}

TEST(HalfAuto, WithoutEnclosedPiecesAPositionFarBeyondTheSeatIsRefused) {
  // Two strips along the edges leave a channel 80 high from the fabric's start: the
  // 100 x 100 piece only fits beyond their ends, 500 from the seat at (0, 35) or not.
  struct Row {
    float stripLength;
    int16_t result;
  };
  for (const Row& row : {Row{400, 0}, Row{700, -1}}) {
    SCOPED_TRACE(row.stripLength);
    TestBed bed(kW, 2000);
    bed.Add(Box(0, 0, row.stripLength, 35), 1);
    bed.Add(Box(0, 115, row.stripLength, kW), 1);
    CPlacedPiece* big = AddTaken(bed, Box(0, 0, 100, 100));
    CPlacedPiece* small = AddTaken(bed, Box(0, 0, 10, 10));
    Selection pieces{big, small};
    EXPECT_EQ(row.result, PlaceHalfAutomatic(*bed.File(), 1, pieces));
    if (row.result == 0) {
      EXPECT_GE(BoxNow(*big).xmin, row.stripLength - 0.1f);
      EXPECT_LT(BoxNow(*big).xmin, row.stripLength + 5);
    } else {
      EXPECT_GE(BoxNow(*big).xmin, 8000.0f);
    }
  }
}

TEST(HalfAuto, APieceEnclosedByTheFreeRegionIsWorkedAroundAndNotOverlapped) {
  // The start is full up to x = 290; a lone piece at x = 300 stands in the free fabric.
  TestBed bed(kW, 1000);
  bed.Add(Box(0, 0, 290, kW), 1);
  CPlacedPiece* island = bed.Add(Box(300, 50, 340, 90), 1);
  const Outline islandBefore = nesting::EngineOutline(*island);
  std::vector<CPlacedPiece*> taken{AddTaken(bed, Box(0, 0, 30, 30)), AddTaken(bed, Box(0, 0, 20, 20))};
  Selection pieces{taken[0], taken[1]};
  ASSERT_EQ(0, PlaceHalfAutomatic(*bed.File(), 1, pieces));
  ExpectSound(bed, taken, {Box(0, 0, 30, 30), Box(0, 0, 20, 20)});
  EXPECT_EQ(islandBefore, nesting::EngineOutline(*island)) << "the enclosed piece stays";
  // The skyline's seat is the lone piece's top against the full start: the larger piece
  // rests on it there.
  EXPECT_NEAR(290, BoxNow(*taken[0]).xmin, 0.35f);
  EXPECT_NEAR(90, BoxNow(*taken[0]).ymin, 0.35f);
  for (CPlacedPiece* p : taken) {
    const PieceBox b = BoxNow(*p);
    EXPECT_GE(b.xmin, 290 - 0.1f) << "right of the full start";
    EXPECT_LT(b.xmin, 400.0f) << "near the seat, not beyond the island's neighbourhood";
  }
}

TEST(HalfAuto, AMarkerWithoutACurrentLayerPlacesNothing) {
  CMarkerFile empty;
  CPlacedPiece piece;
  Selection pieces{&piece};
  EXPECT_EQ(-1, PlaceHalfAutomatic(empty, 1, pieces));
  EXPECT_EQ(1, pieces.GetCount());
}

}  // namespace
