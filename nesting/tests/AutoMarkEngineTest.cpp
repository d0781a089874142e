// The automatic marker's job: items and their lists, the size classes, a placement's
// recording, the run on small beds, the hole filling and the compaction pass.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/Containers.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "nesting/AutoMarkEngine.h"
#include "nesting/AutoMarkFill.h"
#include "nesting/AutoMarkHole.h"
#include "nesting/AutoMarkWork.h"
#include "nesting/tests/NestingKit.h"
#include "polygon/OverlapMeasures.h"
#include "testkit/MarkerSamples.h"

using namespace nesting;

namespace {

// A job over a test bed: the fabric outline copied, the pieces given numbers so that
// each is its own candidate.
struct Job {
  // Declared before the job, so it is destroyed after it: the job's items point to pieces that
  // were added through the bed.
  TestBed bed;
  CAutoMarkEngine job;
  int serial = 0;
  Job(float width, float length) : bed(width, length) {
    const Outline fabric = bed.Fabric();
    job.fabric.SetData(static_cast<int>(fabric.size()), fabric.data());
    job.file = bed.File();
  }
  CPlacedPiece* Piece(const Outline& o, int onBed) {
    CPlacedPiece* p = bed.Add(o, onBed);
    // Numbers start at 1 and never repeat within a Job. Pieces that shared a number would not be
    // offered as candidates together, and the run would try fewer of them at a time.
    p->SetPieceNumber(++serial);
    float box[4];
    p->GetBoundingBox(box);
    p->BuildGrainLine((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, box);  // moves need one
    return p;
  }
  void ToPlace(const Outline& o) { job.AddPiecesToPlace(Selection{Piece(o, 0)}); }
  CPlacedPiece* toPlaceLast() { return job.toPlace.GetAt(job.toPlace.GetCount() - 1)->piece; }
  void Fixed(const Outline& o) { job.AddFixedPieces(Selection{Piece(o, 1)}); }
};

// Records what the run reports and can stop it after a number of placements.
struct Recorder : CAutoMarkHost {
  CAutoMarkEngine* job = nullptr;
  std::vector<int> progress;
  std::vector<std::string> messages;
  int stopAfter = -1;
  void SetProgress(int percent) override { progress.push_back(percent); }
  void PumpMessages() override {
    // The stop is counted in progress reports, of which the run makes one per placement. A
    // negative stopAfter never stops, and job is dereferenced only when a stop is due, so it must
    // be set before stopAfter is used.
    if (stopAfter >= 0 && static_cast<int>(progress.size()) >= stopAfter) job->stop = 1;
  }
  void ShowMessage(const char* text) override { messages.emplace_back(text); }
};

Outline Points(const CAutoMarkItem& item) { return item.OutlinePoints(); }

// No two placed items overlap and every one lies on the fabric.
void ExpectLaidCleanly(const CAutoMarkEngine& job, float width) {
  for (int a = 0; a < job.placed.GetCount(); ++a) {
    const CAutoMarkItem& ia = *job.placed.GetAt(a);
    EXPECT_GE(ia.xmin, -0.1f);
    EXPECT_GE(ia.ymin, -0.1f);
    EXPECT_LE(ia.ymax, width + 0.1f);
    for (int b = a + 1; b < job.placed.GetCount(); ++b) {
      const Outline oa = Points(ia), ob = Points(*job.placed.GetAt(b));
      float ba[4], bb[4];
      BoxOf(oa, ba);
      BoxOf(ob, bb);
      // Pieces laid edge to edge touch, and their coordinates are floats, so only an overlap
      // beyond 0.1 counts. Starting b at a + 1 tests each pair once.
      EXPECT_EQ(0, TestOverlapBeyondTolerance(oa.data(), int(oa.size()), ba, ob.data(), int(ob.size()), bb, 0.1f))
          << "items " << a << " and " << b << ": " << ia.xmin << "," << ia.ymin << "-" << ia.xmax << "," << ia.ymax
          << " against " << job.placed.GetAt(b)->xmin << "," << job.placed.GetAt(b)->ymin << "-"
          << job.placed.GetAt(b)->xmax << "," << job.placed.GetAt(b)->ymax;
    }
  }
}

TEST(AutoMarkItemList, AddRefusesItemsWithoutPieceOrPresentAndSortKeepsEqualKeysInOrder) {
  Job j(150, 500);
  CAutoMarkItem empty, a, b, c;
  TestBed& bed = j.bed;
  a.SetPiece(bed.Add(Box(0, 0, 10, 30)));
  b.SetPiece(bed.Add(Box(0, 0, 20, 10)));
  c.SetPiece(bed.Add(Box(0, 0, 10, 20)));
  CAutoMarkItemList list;
  EXPECT_EQ(0, list.Add(nullptr));
  EXPECT_EQ(0, list.Add(&empty));
  EXPECT_EQ(1, list.Add(&a));
  EXPECT_EQ(0, list.Add(&a));
  list.Add(&b);
  list.Add(&c);
  // Three items are held, so index 3 is the first one past the end.
  EXPECT_EQ(nullptr, list.GetAt(3));
  EXPECT_EQ(-1, list.Sort(4, true));
  struct Row {
    int key;
    bool descending;
    std::vector<CAutoMarkItem*> order;
  };
  // Width, height and area are 10, 30, 300 for a; 20, 10, 200 for b; 10, 20, 200 for c. Each key
  // therefore gives another order, and the ties show whether the sort is stable.
  const Row rows[] = {
      {kSortByWidth, true, {&b, &a, &c}},   // a and c equally wide: list order
      {kSortByWidth, false, {&a, &c, &b}},
      {kSortByHeight, true, {&a, &c, &b}},
      {kSortByArea, false, {&b, &c, &a}},   // b and c of equal area: list order
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    CAutoMarkItemList sorted;
    // Every row sorts a fresh copy, since the order expected for equal keys depends on starting
    // from a, b, c.
    sorted.Copy(list);
    EXPECT_EQ(0, sorted.Sort(row.key, row.descending));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row.order[size_t(i)], sorted.GetAt(i)) << i;
  }
  CAutoMarkItemList other;
  other.Add(&b);
  EXPECT_EQ(1, list.RemoveAll(other));
  EXPECT_EQ(-1, list.IndexOf(&b));
  EXPECT_EQ(1, list.AddAll(other));
}

TEST(AutoMarkEngine, ClassifyItemsByWidthAndAreaAgainstTheLargest) {
  struct Row {
    const char* name;
    std::vector<Outline> pieces;
    std::vector<int> classOf;  // 0 large, 1 medium, 2 small; per piece
  };
  // Shares are taken of the largest item. In the second row 70 x 100 has exactly 0.7 of both width
  // and area and is medium, while 25 x 100 has 0.25 of both. In the third, 80 x 10 has 0.8 of the
  // width but only 0.08 of the area, so width alone is enough to be large.
  const Row rows[] = {
      {"one item alone is large", {Box(0, 0, 5, 5)}, {0}},
      {"exactly 0.7 of width and area is not large; a quarter of both is small",
       {Box(0, 0, 100, 100), Box(0, 0, 70, 100), Box(0, 0, 25, 100)},
       {0, 1, 2}},
      {"wide but small in area is large", {Box(0, 0, 100, 100), Box(0, 0, 80, 10)}, {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Job j(150, 1000);
    for (const Outline& o : row.pieces) j.ToPlace(o);
    j.job.ClassifyItems();
    EXPECT_EQ(3, j.job.classCount);
    for (size_t i = 0; i < row.pieces.size(); ++i)
      EXPECT_GE(j.job.classes[row.classOf[i]].IndexOf(j.job.toPlace.GetAt(int(i))), 0) << i;
  }
  // With nothing to place the count is 1, not 3, and all the classes stay empty.
  Job none(150, 1000);
  none.job.ClassifyItems();
  EXPECT_EQ(1, none.job.classCount);
  for (const CAutoMarkItemList& c : none.job.classes) EXPECT_EQ(0, c.GetCount());
}

TEST(AutoMarkEngine, PlaceItemRecordsMoveCountAndBedForAWaitingPieceAndMoveAndBedOtherwise) {
  CMarkerFile file;
  BuildSampleMarker(file);
  file.LinkPieces();
  CMarkerLayer& layer = *file.GetLayer(0);
  CPlacedPiece* waiting = nullptr;
  CPlacedPiece* onBed = nullptr;
  for (int i = 0; i < layer.GetPieceCount(); ++i) {
    CPlacedPiece* p = layer.GetPieces().GetAt(i);
    if (p->GetStylePiece() == nullptr) continue;
    if (p->GetBedNumber() == 0 && !waiting) waiting = p;
    if (p->GetBedNumber() == 2 && !onBed) onBed = p;
  }
  // Without both kinds of piece in the sample marker the rows below would dereference null.
  ASSERT_TRUE(waiting && onBed);
  struct Row {
    const char* name;
    CPlacedPiece* piece;
    int actions;
  };
  for (const Row& row : {Row{"waiting", waiting, 3}, Row{"on bed 2", onBed, 2}}) {
    SCOPED_TRACE(row.name);
    // Both rows work on the same layer, so actions left pending from before would be counted in
    // the size checked below.
    layer.CancelPending();
    CAutoMarkEngine job;
    job.file = &file;
    job.AddPiecesToPlace(Selection{row.piece});
    // Puts the item into a class first; otherwise the check that PlaceItem takes it out of the
    // classes would pass without proving anything.
    job.ClassifyItems();
    CAutoMarkItem* item = job.toPlace.GetAt(0);
    float box[4];
    row.piece->GetBoundingBox(box);
    EXPECT_EQ(0, job.PlaceItem(item, 3, -2));
    EXPECT_EQ(row.actions, layer.GetPending().GetSize());
    EXPECT_EQ(1, row.piece->GetBedNumber());
    float after[4];
    row.piece->GetBoundingBox(after);
    EXPECT_FLOAT_EQ(box[0] + 3, after[0]);
    // The item keeps its own box beside the piece's, and the two must move together: later
    // placements read the item's.
    EXPECT_FLOAT_EQ(box[0] + 3, item->xmin);
    EXPECT_EQ(0, job.toPlace.GetCount());
    EXPECT_EQ(item, job.placed.GetAt(0));
    for (const CAutoMarkItemList& c : job.classes) EXPECT_EQ(-1, c.IndexOf(item));
    layer.CommitStep();
  }
}

TEST(AutoMarkRun, OneRectangleOnAnEmptyFabricGoesToItsStart) {
  Job j(150, 1000);
  j.ToPlace(Moved(Box(0, 0, 30, 20), 500, 300));
  Recorder host;
  host.job = &j.job;
  j.job.host = &host;
  j.job.Run();
  ASSERT_EQ(1, j.job.placed.GetCount());
  const CAutoMarkItem& item = *j.job.placed.GetAt(0);
  EXPECT_NEAR(0, item.xmin, 0.02);
  EXPECT_GE(item.ymin, -0.001);
  // One piece of one is the whole job, so the single report is 100.
  EXPECT_EQ(std::vector<int>{100}, host.progress);
  EXPECT_TRUE(host.messages.empty());
}

TEST(AutoMarkRun, PiecesAreLaidWithoutOverlapBesideTheFixedOnes) {
  Job j(150, 2000);
  j.Fixed(Box(0, 0, 40, 60));
  const Outline shapes[] = {Box(0, 0, 60, 40), Box(0, 0, 30, 30), Box(0, 0, 50, 20), Box(0, 0, 20, 70),
                            Outline{{0, 0}, {40, 0}, {20, 35}, {0, 0}}, Box(0, 0, 25, 25), Box(0, 0, 45, 45)};
  float x = 300;
  // x grows before it is used, so the pieces wait at x 400, 500 and on to 1000. The check below
  // for xmax under 400 can thus hold only for a piece that was really moved.
  for (const Outline& o : shapes) j.ToPlace(Moved(o, x += 100, 200));
  j.job.Run();
  // The fixed piece is in the placed list from the start: seven laid and one fixed make 8.
  EXPECT_EQ(8, j.job.placed.GetCount());
  EXPECT_EQ(0, j.job.toPlace.GetCount());
  ExpectLaidCleanly(j.job, 150);
  for (int i = 0; i < j.job.placed.GetCount(); ++i) {
    const CAutoMarkItem& item = *j.job.placed.GetAt(i);
    EXPECT_EQ(1, item.piece->GetBedNumber());
    EXPECT_LT(item.xmax, 400) << "laid near the start, not left where it waited";
  }
}

TEST(AutoMarkRun, APieceHigherThanTheFabricEndsTheRunWithItsMessage) {
  Job j(100, 1000);
  j.ToPlace(Moved(Box(0, 0, 40, 40), 500, 200));
  // 120 high on a fabric 100 wide, so it can never be laid. The 40 x 40 piece is, which leaves one
  // item in toPlace.
  j.ToPlace(Moved(Box(0, 0, 30, 120), 600, 200));
  Recorder host;
  host.job = &j.job;
  j.job.host = &host;
  j.job.Run();
  ASSERT_EQ(1u, host.messages.size());
  EXPECT_EQ("A piece is wider than the fabric.", host.messages[0]);
  EXPECT_EQ(1, j.job.toPlace.GetCount()) << "what was placed stays";
}

TEST(AutoMarkRun, TheStopFlagEndsTheRunAfterTheCurrentPlacement) {
  Job j(150, 2000);
  for (int i = 0; i < 6; ++i) j.ToPlace(Moved(Box(0, 0, 30, 30 + 2 * i), 500 + 50 * i, 200));
  Recorder host;
  host.job = &j.job;
  // The flag is raised at the second report, and the run ends with two of the six pieces laid and
  // no third one begun.
  host.stopAfter = 2;
  j.job.host = &host;
  j.job.Run();
  EXPECT_EQ(2, j.job.placed.GetCount());
  EXPECT_EQ(4, j.job.toPlace.GetCount());
}

TEST(AutoMarkRun, AnyWorkerCountGivesTheSerialLayoutAfterRunAndCompaction) {
  const auto layout = [](int workers) {
    Job j(150, 3000);
    // The generator is seeded anew in each call, so every worker count gets the same 24 shapes.
    // Each is a rectangle with one corner cut off, waiting beyond the 3000 long fabric.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> side(8, 60);
    for (int i = 0; i < 24; ++i) {
      const float w = side(rng), h = side(rng);
      j.ToPlace(Moved(Outline{{0, 0}, {w, 0}, {w, h}, {w / 3, h}, {0, h / 2}, {0, 0}}, 4000 + 80.0f * i, 300));
    }
    j.job.workers = workers;
    j.job.Run();
    j.job.Compact();
    std::vector<Outline> out;
    for (int i = 0; i < j.job.placed.GetCount(); ++i) out.push_back(j.job.placed.GetAt(i)->OutlinePoints());
    return out;
  };
  const std::vector<Outline> serial = layout(1);
  // Guards the comparisons below, which would also hold between two empty layouts.
  EXPECT_GT(serial.size(), 10u);
  // The outlines are compared coordinate by coordinate with no tolerance, so the result may not
  // depend on which thread finishes first.
  EXPECT_EQ(serial, layout(4));
  EXPECT_EQ(serial, layout(0));
}

TEST(AutoMarkRun, LaterClassesInAColumnSkipSmallPiecesAndASmallRemainderStartsANewColumn) {
  // A (80 x 60) opens the first column; B (75 x 60), large too, fits neither above it
  // nor within the column, so the column goes on with the medium piece M: tried there
  // unless its area is below 300, and not at all when a piece below 200 remains.
  struct Row {
    const char* name;
    Outline medium;
    bool tiny;
    std::vector<char> order;  // placement order by name
  };
  // A leaves 100 - 60 = 40 of the width free above it, too little for B's 60 but enough for M's 12
  // or 9. Only the area rules decide whether M goes there: 360 is above 300, 270 is below it, and
  // the 10 x 10 piece has 100, below 200.
  const Row rows[] = {
      {"a medium piece of 360 fills the column", Box(0, 0, 30, 12), false, {'A', 'M', 'B'}},
      {"a medium piece of 270 is not tried there", Box(0, 0, 30, 9), false, {'A', 'B', 'M'}},
      {"a remaining piece of 100 starts a new column", Box(0, 0, 30, 12), true, {'A', 'B'}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Job j(100, 2000);
    j.ToPlace(Moved(Box(0, 0, 80, 60), 500, 200));
    j.ToPlace(Moved(Box(0, 0, 75, 60), 700, 200));
    j.ToPlace(Moved(row.medium, 900, 200));
    if (row.tiny) j.ToPlace(Moved(Box(0, 0, 10, 10), 1000, 200));
    // Names are taken before the run, while toPlace still holds the items in the order they were
    // added; the run moves them to the placed list.
    std::map<const CAutoMarkItem*, char> names{
        {j.job.toPlace.GetAt(0), 'A'}, {j.job.toPlace.GetAt(1), 'B'}, {j.job.toPlace.GetAt(2), 'M'}};
    j.job.Run();
    std::vector<char> order;
    // Only as many placements as the row lists are compared, so the last row checks just that B
    // follows A and leaves open where M and the tiny piece go.
    for (int i = 0; i < j.job.placed.GetCount() && order.size() < row.order.size(); ++i)
      order.push_back(names.count(j.job.placed.GetAt(i)) ? names[j.job.placed.GetAt(i)] : 'T');
    EXPECT_EQ(row.order, order);
    ExpectLaidCleanly(j.job, 100);
  }
}

TEST(AutoMarkRun, PiecesThatDifferOnlyInSizeAreNeverCandidatesTogether) {
  Job j(150, 1000);
  for (int size = 1; size <= 3; ++size) {
    j.ToPlace(Moved(Box(0, 0, 10.0f + size, 10), 500, 200));
    j.toPlaceLast()->SetSizeNumber(size);
    // Replaces the serial number that Piece gave, so that the three differ only in size and width.
    // The 5 x 5 piece below keeps its own number.
    j.toPlaceLast()->SetPieceNumber(7);
  }
  j.ToPlace(Moved(Box(0, 0, 5, 5), 600, 200));
  int k = 0;
  const std::vector<CAutoMarkItem*> batch = DistinctCandidates(j.job, j.job.toPlace, &k, 10);
  ASSERT_EQ(2u, batch.size()) << "one of the three sizes of piece 7, and the other piece";
  EXPECT_EQ(j.job.toPlace.GetAt(0), batch[0]);
  EXPECT_EQ(j.job.toPlace.GetAt(3), batch[1]);
  // k is the index where the next walk would start. It also passes the two sizes that were
  // skipped, hence 4 and not 2.
  EXPECT_EQ(4, k);
  int from = 0;
  EXPECT_EQ(1u, DistinctCandidates(j.job, j.job.toPlace, &from, 1).size());
  EXPECT_EQ(1, from) << "the walk stops at the limit";
}

TEST(AutoMarkFill, AHoleOfFortyByThirtyAndATenSquare) {
  const Outline hole = Box(0, 0, 40, 30);
  const Outline piece = Moved(Box(0, 0, 10, 10), 100, 100);
  const int16_t nh = int16_t(hole.size()), np = int16_t(piece.size());
  CObjectSet set;
  ASSERT_EQ(0, TraceInnerFit(hole.data(), &nh, piece.data(), &np, set));
  const std::vector<Outline> regions = TakeTraces(set);
  // The region holds the positions the piece can take in the hole, so each side shrinks by the
  // piece's side: 40 - 10 = 30 and 30 - 10 = 20, an area of 600.
  ASSERT_EQ(1u, regions.size());
  float box[4];
  BoxOfPoints(regions[0], box);
  EXPECT_NEAR(0, box[0], 1e-3);
  EXPECT_NEAR(0, box[1], 1e-3);
  EXPECT_NEAR(30, box[2], 1e-3);
  EXPECT_NEAR(20, box[3], 1e-3);
  EXPECT_NEAR(600, OutlineArea(regions[0]), 0.1);

  const int32_t counts[1] = {int32_t(regions[0].size())};
  const int16_t one = 1;
  Outline corners;
  int32_t count = 0;
  ASSERT_EQ(0, FilterHolePositions(regions[0].data(), counts, &one, 10000, corners, &count));
  // The closed outline repeats its first point, and that corner is counted once.
  EXPECT_EQ(4, count);
  // Corners near the usable length are left out.
  ASSERT_EQ(0, FilterHolePositions(regions[0].data(), counts, &one, 199 + 15, corners, &count));
  // The limit of 214 less 199 is 15, which lies between the corners at x 0 and those at x 30, so
  // two of the four remain.
  EXPECT_EQ(2, count);
  const int32_t tiny[1] = {3};
  // A value no count can have, to show that a refused outline of three points leaves the output
  // alone.
  int32_t untouched = -7;
  EXPECT_EQ(-2, FilterHolePositions(regions[0].data(), tiny, &one, 10000, corners, &untouched));
  EXPECT_EQ(-7, untouched);
}

TEST(AutoMarkFill, TheLargestPieceThatFitsGoesToTheLeftmostCorner) {
  struct Row {
    const char* name;
    Outline piece;
    bool placed;
  };
  // The second and third pieces match the hole in one direction exactly, and that already rules
  // them out, although they are far smaller in the other.
  const Row rows[] = {
      {"a 10 x 10 piece", Box(0, 0, 10, 10), true},
      {"a piece as wide as the hole is not tried", Box(0, 0, 40, 5), false},
      {"a piece as high as the hole is not tried", Box(0, 0, 5, 30), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Job j(150, 1000);
    j.ToPlace(Moved(row.piece, 300, 200));
    // Waits in toPlace but is not among the candidates, so FillHole must not lay it.
    j.ToPlace(Moved(Box(0, 0, 3, 3), 400, 200));
    CAutoMarkHole hole;
    const Outline h = Moved(Box(0, 0, 40, 30), 50, 20);
    hole.SetOutline(h.data(), int(h.size()));
    CAutoMarkItemList candidates;
    candidates.Add(j.job.toPlace.GetAt(0));
    const float pair[2] = {150, 10000};
    EXPECT_EQ(0, FillHole(j.job, hole, candidates, pair));
    // A laid piece is still in the candidates afterwards, while one that was not tried has been
    // removed from them.
    EXPECT_EQ(row.placed ? 1 : 0, candidates.GetCount());
    EXPECT_EQ(row.placed ? 1 : 0, j.job.placed.GetCount());
    if (!row.placed) continue;
    const CAutoMarkItem& item = *j.job.placed.GetAt(0);
    EXPECT_NEAR(50, item.xmin, 1e-3);
    // The hole spans y 20 to 50, so a piece 10 high sits at 20 or at 50 - 10 = 40. Both corners
    // are equally far left, and either is accepted.
    EXPECT_TRUE(std::fabs(item.ymin - 20) < 1e-3 || std::fabs(item.ymin - 40) < 1e-3) << item.ymin;
  }
}

TEST(AutoMarkFill, TheBoxTestLetsAPieceReachATenthBeyondTheFabric) {
  struct Row {
    const char* name;
    float below;  // how far the hole reaches below y = 0
    bool placed;
  };
  for (const Row& row : {Row{"0.1 below", 0.1f, true}, Row{"0.15 below", 0.15f, false}}) {
    SCOPED_TRACE(row.name);
    Job j(150, 1000);
    j.ToPlace(Moved(Box(0, 0, 10, 10), 300, 200));
    CAutoMarkHole hole;
    // The hole is 10.02 high, which leaves the 10 high piece just 0.02 to move in y. At 0.1 below,
    // its lower edge lies between -0.1 and -0.08, within the tenth; at 0.15 it reaches -0.13 at
    // best, and the piece is refused.
    const Outline h = Box(50, -row.below, 60.5f, 10.02f - row.below);
    hole.SetOutline(h.data(), int(h.size()));
    CAutoMarkItemList candidates;
    candidates.Copy(j.job.toPlace);
    const float pair[2] = {150, 10000};
    FillHole(j.job, hole, candidates, pair);
    EXPECT_EQ(row.placed ? 1 : 0, j.job.placed.GetCount());
  }
}

// Compact's result tells how it ended: -1 with nothing placed, 1 when the rightmost piece has
// nowhere to go, and 0 when the piece just moved is the rightmost again.
TEST(AutoMarkCompact, EmptyNowhereToGoAndAPieceStillRightmost) {
  Job empty(150, 1000);
  EXPECT_EQ(-1, empty.job.Compact());

  // Two pieces filling the fabric's width side by side leave the right one nowhere.
  Job stuck(100, 1000);
  stuck.Fixed(Box(0, 0, 40, 100));
  stuck.Fixed(Box(40, 0, 70, 100));
  EXPECT_EQ(1, stuck.job.Compact());
  EXPECT_FLOAT_EQ(40, stuck.job.placed.GetAt(1)->xmin);
  // A pass that moves nothing must record nothing.
  EXPECT_EQ(0, stuck.bed.Layer().GetPending().GetSize());

  // The rightmost piece can only go up beside a piece as high as the fabric: a move
  // with dx 0, and the next cycle finds it rightmost again.
  Job up(100, 1000);
  up.Fixed(Box(0, 0, 50, 100));
  up.Fixed(Box(50, 0, 70, 30));
  // The piece is 30 high on a fabric 100 wide, so it has room to rise but none to the left. Ending
  // here keeps the pass from moving it without gaining length.
  EXPECT_EQ(0, up.job.Compact());
  const CAutoMarkItem& lifted = *up.job.placed.GetAt(1);
  EXPECT_FLOAT_EQ(50, lifted.xmin);
  EXPECT_GT(lifted.ymin, 0.5f);
  EXPECT_EQ(1, up.bed.Layer().GetPending().GetSize()) << "one recorded move";

  // A tall piece left of a gap: the small piece on top moves left and stays rightmost
  // only if it cannot go further.
  Job moved(100, 1000);
  moved.Fixed(Box(0, 0, 40, 60));
  // 20 high, so it fits into the 40 left free above the tall piece. Once at the start it ends near
  // x 20, and the tall piece, ending at 40, becomes the rightmost.
  moved.Fixed(Box(50, 70, 70, 90));
  const int16_t result = moved.job.Compact();
  const CAutoMarkItem& small = *moved.job.placed.GetAt(1);
  EXPECT_LT(small.xmax, 70) << "moved left";
  EXPECT_NEAR(0, small.xmin, 0.1) << "to the fabric's start above the tall piece";
  EXPECT_GE(small.ymin, 60 - 0.1);
  EXPECT_EQ(1, result) << "then the tall piece is rightmost and has nowhere to go";
  ExpectLaidCleanly(moved.job, 100);
}

}  // namespace
