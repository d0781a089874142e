// Whole runs of the automatic marker judged by shapely (the checker of the internal
// engine's runs): its run and its run followed by the compaction pass, on the
// published instances (or sets of our own where they are missing) on bed 1, and on
// bed 2 of a layer whose bed 1 already holds pieces. No two pieces of the nested bed
// overlap, they lie inside the fabric, every piece was only translated, the pieces of
// other beds stayed where they were, and the compaction never lengthens the marker.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "nesting/AutoMarkEngine.h"
#include "nesting/NestRun.h"
#include "nesting/tests/EsicupLayout.h"
#include "nesting/tests/EsicupNesting.h"
#include "nesting/tests/ShapelyJudge.h"

namespace {

float UsedLength(const std::vector<CPlacedPiece*>& pieces, int bed) {
  float x = 0;
  for (const CPlacedPiece* p : pieces) {
    if (p->GetBedNumber() != bed) continue;
    float box[4];
    p->GetBoundingBox(box);
    x = std::max(x, box[2]);
  }
  return x;
}

struct Outcome {
  int laid = 0;
  float afterRun = 0, afterCompact = 0;
};

// Nests the waiting pieces of the instance onto `bed`; with `compact` the pass follows.
Outcome Nest(NestedInstance& n, int bed, bool compact, int workers = 1) {
  CMarkerFile& file = *n.bed->File();
  file.SetCurrentLayerNumber(1);
  n.bed->Layer().CancelPending();
  CAutoMarkEngine job;
  EXPECT_TRUE(nesting::PrepareAutoMarkJob(job, file, bed, true));
  job.workers = workers;
  const int fixed = job.placed.GetCount();
  job.Run();
  Outcome o;
  o.afterRun = UsedLength(n.pieces, bed);
  if (compact) job.Compact();
  o.afterCompact = UsedLength(n.pieces, bed);
  o.laid = job.placed.GetCount() - fixed;
  n.bed->Layer().CommitStep();
  return o;
}

NestedInstance Load(const char* name) {
  NestedInstance n = LoadInstance(InstanceLayout(name));
  // Each piece its own candidate: the test kit's pieces carry no numbers.
  for (size_t i = 0; i < n.pieces.size(); ++i) n.pieces[i]->SetPieceNumber(static_cast<int32_t>(i + 1));
  return n;
}

TEST(AutoMarkShapely, RunAndCompactionOnBedOne) {
  if (!ShapelyThere()) GTEST_SKIP() << "shapely is not installed for /usr/bin/python3";
  for (const char* name : {"shirts", "trousers", "albano", "dagli"}) {
    for (const bool compact : {false, true}) {
      SCOPED_TRACE(testing::Message() << name << (compact ? " run and compaction" : " run"));
      NestedInstance n = Load(name);
      ASSERT_TRUE(n.bed);
      const Outcome o = Nest(n, 1, compact);
      EXPECT_GT(o.laid, 0);
      int onBed = 0;
      for (const CPlacedPiece* p : n.pieces) onBed += p->GetBedNumber() == 1;
      EXPECT_EQ(o.laid, onBed) << "the laid count is the pieces on the bed";
      EXPECT_LE(o.afterCompact, o.afterRun + 1e-3f);
      EXPECT_EQ("ok", JudgeRun(kBoardHeight, n.pieces, n.before));
    }
  }
}

TEST(AutoMarkShapely, BedTwoBesideALaidBedOne) {
  if (!ShapelyThere()) GTEST_SKIP() << "shapely is not installed for /usr/bin/python3";
  for (const char* name : {"shirts", "dagli"}) {
    SCOPED_TRACE(name);
    NestedInstance n = Load(name);
    ASSERT_TRUE(n.bed);
    // Half the pieces laid on bed 1 first; the rest wait for bed 2.
    const size_t half = n.pieces.size() / 2;
    for (size_t i = half; i < n.pieces.size(); ++i) n.pieces[i]->SetPlaced(false);
    Nest(n, 1, true);
    for (size_t i = half; i < n.pieces.size(); ++i) n.pieces[i]->SetPlaced(true);
    std::vector<Outline> before;
    for (const CPlacedPiece* p : n.pieces) before.push_back(nesting::EngineOutline(*p));
    const Outcome o = Nest(n, 2, true);
    EXPECT_GT(o.laid, 0);
    EXPECT_EQ("ok", JudgeRun(kBoardHeight, n.pieces, before, 2)) << "bed 2 laid, bed 1 untouched";
  }
}

// A concave star of 5 to 9 corners, each in its own sector, radii 4 to 24 cm.
Outline ConcaveStar(std::mt19937& random) {
  std::uniform_real_distribution<float> jitter(0, 0.7f), radius(4, 24);
  const int n = std::uniform_int_distribution<int>(5, 9)(random);
  Outline o;
  for (int i = 0; i < n; ++i) {
    const float a = (static_cast<float>(i) + jitter(random)) * 6.2831853f / static_cast<float>(n);
    const float r = i % 2 ? radius(random) * 0.4f : radius(random);
    o.push_back({r * std::cos(a), r * std::sin(a)});
  }
  o.push_back(o.front());
  return o;
}

// Sets of identical concave copies under one piece number (so that the marker tries the
// shape once a batch), beside a few other pieces: both engines lay no copy on another,
// however the copies' pockets and holes fall.
TEST(AutoMarkShapely, IdenticalConcaveCopies) {
  if (!ShapelyThere()) GTEST_SKIP() << "shapely is not installed for /usr/bin/python3";
  std::mt19937 random(1303);
  for (int set = 0; set < 5; ++set) {
    Layout layout;
    layout.width = kBoardHeight;
    std::vector<int32_t> numbers;
    const Outline copy = ConcaveStar(random);
    for (int k = 0; k < 6; ++k) layout.pieces.push_back(copy), numbers.push_back(1);
    for (int k = 0; k < 4; ++k) layout.pieces.push_back(ConcaveStar(random)), numbers.push_back(k + 2);
    for (const bool automark : {true, false}) {
      SCOPED_TRACE(testing::Message() << "set " << set << (automark ? ", automatic marker" : ", internal engine"));
      NestedInstance n = LoadInstance(layout);
      ASSERT_TRUE(n.bed);
      for (size_t i = 0; i < n.pieces.size(); ++i) n.pieces[i]->SetPieceNumber(numbers[i]);
      if (automark)
        Nest(n, 1, true);
      else
        NestInstance(n, nullptr, 1);
      EXPECT_EQ("ok", JudgeRun(kBoardHeight, n.pieces, n.before));
    }
  }
}

TEST(AutoMarkWorkers, AnyWorkerCountGivesTheSerialMarker) {
  for (const char* name : {"shirts", "dagli"}) {
    SCOPED_TRACE(name);
    const auto layout = [name](int workers) {
      NestedInstance n = Load(name);
      std::vector<Outline> out;
      if (!n.bed) return out;
      Nest(n, 1, true, workers);
      for (const CPlacedPiece* p : n.pieces) out.push_back(nesting::EngineOutline(*p));
      return out;
    };
    const std::vector<Outline> serial = layout(1);
    ASSERT_FALSE(serial.empty());
    EXPECT_EQ(serial, layout(3));
    EXPECT_EQ(serial, layout(8));
  }
}

}  // namespace
