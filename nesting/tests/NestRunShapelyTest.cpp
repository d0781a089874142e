// Whole runs of the internal engine judged by shapely: on seeded garment-like sets and
// on the published instances scaled to a 150 cm fabric, no two laid pieces overlap
// after shrinking each by 0.05 cm, every laid piece is inside the fabric, every piece
// was only translated and is laid once or reported as not laid.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "nesting/NestRun.h"
#include "nesting/tests/EsicupNesting.h"
#include "nesting/tests/ShapelyJudge.h"

namespace {

TEST(NestRunShapely, SeededGarmentLikeSets) {
  if (!ShapelyThere()) GTEST_SKIP() << "shapely is not installed for /usr/bin/python3";
  for (unsigned seed : {11u, 12u, 13u, 14u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> side(6, 70), frac(0.1f, 0.4f);
    TestBed bed(kBoardHeight, 4000);
    std::vector<CPlacedPiece*> pieces;
    std::vector<Outline> before;
    for (int i = 0; i < 24; ++i) {
      const float w = side(rng), h = side(rng), x0 = 6000 + 100.0f * i, y0 = 300;
      const float cut = std::min(w, h) * frac(rng), notch = w * frac(rng);
      // A panel with a slanted shoulder and a dart-like notch in its lower edge.
      Outline o{{x0, y0},
                {x0 + notch, y0},
                {x0 + notch + cut / 2, y0 + cut},
                {x0 + notch + cut, y0},
                {x0 + w, y0},
                {x0 + w, y0 + h - cut},
                {x0 + w - cut, y0 + h},
                {x0, y0 + h},
                {x0, y0}};
      before.push_back(o);
      CPlacedPiece* p = bed.Add(o, 0);
      float box[4];
      BoxOf(o, box);
      p->BuildGrainLine((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, box);
      pieces.push_back(p);
    }
    bed.Layer().CancelPending();
    nesting::RunInternalNesting(nullptr, *bed.File(), 1, bed.Layer(), 1);
    int laid = 0;
    for (CPlacedPiece* p : pieces) laid += p->GetBedNumber() == 1;
    EXPECT_GT(laid, 0);
    EXPECT_EQ("ok", JudgeWithShapely(kBoardHeight, pieces, before));
  }
}

TEST(NestRunShapely, PublishedInstances) {
  if (!ShapelyThere()) GTEST_SKIP() << "shapely is not installed for /usr/bin/python3";
  for (const char* name : {"shirts", "trousers", "albano", "dagli"}) {
    SCOPED_TRACE(name);
    // Where the published instance is not beside the repository, pieces of our own.
    NestedInstance n = LoadInstance(InstanceLayout(name));
    ASSERT_TRUE(n.bed);
    NestInstance(n, nullptr);
    EXPECT_GT(n.laid, 0);
    EXPECT_EQ("ok", JudgeWithShapely(kBoardHeight, n.pieces, n.before));
  }
}

// Every piece's bed and outline after a run of the instance with `workers`.
std::vector<std::pair<int, Outline>> Layout(const char* name, int workers) {
  NestedInstance n = LoadInstance(InstanceLayout(name));
  std::vector<std::pair<int, Outline>> out;
  if (!n.bed) return out;
  NestInstance(n, nullptr, workers);
  for (CPlacedPiece* p : n.pieces) out.emplace_back(p->GetBedNumber(), nesting::EngineOutline(*p));
  return out;
}

TEST(NestRunWorkers, AnyWorkerCountAndConcurrentRunsGiveTheSerialLayout) {
  for (const char* name : {"shirts", "dagli"}) {
    SCOPED_TRACE(name);
    const auto serial = Layout(name, 1);
    ASSERT_FALSE(serial.empty());
    EXPECT_EQ(serial, Layout(name, 1)) << "the same run twice";
    EXPECT_EQ(serial, Layout(name, 3));
    EXPECT_EQ(serial, Layout(name, 8));
    // Four independent runs side by side, each with workers of its own.
    std::vector<std::vector<std::pair<int, Outline>>> side(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back([&side, t, name] { side[t] = Layout(name, t % 2 ? 2 : 1); });
    for (std::thread& t : threads) t.join();
    for (const auto& s : side) EXPECT_EQ(serial, s);
  }
}

}  // namespace
