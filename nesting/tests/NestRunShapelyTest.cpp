// Whole runs of the internal engine judged by shapely: on seeded garment-like sets and
// on the published instances scaled to a 150 cm fabric, no two laid pieces overlap
// after shrinking each by 0.05 cm, every laid piece is inside the fabric, every piece
// was only translated and is laid once or reported as not laid.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/FileStream.h"
#include "data/samples/SampleMarker.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerStyle.h"
#include "marker/StylePiece.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "nesting/NestRun.h"
#include "nesting/tests/EsicupNesting.h"
#include "nesting/tests/ShapelyJudge.h"
#include "testkit/MarkerSamples.h"
#include "testkit/TempProgramFolder.h"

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
    EXPECT_EQ("ok", JudgeRun(kBoardHeight, pieces, before));
  }
}

TEST(NestRunShapely, PublishedInstances) {
  if (!ShapelyThere()) GTEST_SKIP() << "shapely is not installed for /usr/bin/python3";
  // Where a published instance is not beside the repository, pieces of our own; the
  // "own" names always are.
  for (const char* name : {"shirts", "trousers", "albano", "dagli", "own-1", "own-2"}) {
    SCOPED_TRACE(name);
    NestedInstance n = LoadInstance(InstanceLayout(name));
    ASSERT_TRUE(n.bed);
    NestInstance(n, nullptr);
    // Every piece is narrower than the fabric, on a fabric far longer than they need.
    EXPECT_EQ(static_cast<int>(n.pieces.size()), n.laid) << "every piece laid";
    EXPECT_EQ("ok", JudgeRun(kBoardHeight, n.pieces, n.before));
  }
}

// The placed count of every style piece over its slots, layer 1.
std::map<const CStylePiece*, int> PlacedCounts(const CMarkerFile& file) {
  std::map<const CStylePiece*, int> counts;
  for (int s = 0; s < file.GetStyleCount(); ++s) {
    const CMarkerStyle* style = file.GetStyle(s);
    for (int i = 0; i < style->GetPieceCount(); ++i) {
      int32_t slots[CStylePiece::kSlots];
      style->GetPiece(i)->GetLayerPlacedCounts(1, slots);
      counts[style->GetPiece(i)] = std::accumulate(slots, slots + CStylePiece::kSlots, 0);
    }
  }
  return counts;
}

using Bytes = std::vector<uint8_t>;

// The saved marker's bytes.
Bytes Saved(const CMarkerFile& file) {
  CFileStream out;
  out.OpenMemory();
  EXPECT_EQ(0, file.Save(out));
  const auto span = out.Writer()->Bytes();
  return Bytes(span.begin(), span.end());
}

// The sample marker drafted from the sample patterns (every piece of sizes 38 to 42
// waiting beside a 150 cm fabric) and the test kit's marker (its first bed's pieces
// and the one beside them, 120 cm): judged by shapely, every piece laid once, each
// laid piece counted once on its style piece, and the run one step whose undo puts
// every piece back.
TEST(NestRunShapely, TheSampleMarkers) {
  if (!ShapelyThere()) GTEST_SKIP() << "shapely is not installed for /usr/bin/python3";
  struct Row {
    const char* name;
    std::function<bool(CMarkerFile&)> build;
    float width;
  };
  const Row rows[] = {
      {"sample patterns", [](CMarkerFile& f) {
         std::string error;
         const bool built = BuildSampleMarkerFromPatterns(std::string(DefaultProgramFolder()) + "/Data", f, &error);
         EXPECT_TRUE(built) << error;
         return built;
       }, 150},
      {"test kit", [](CMarkerFile& f) {
         BuildSampleMarker(f);
         f.LinkPieces();
         return true;
       }, 120},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CMarkerFile file;
    ASSERT_TRUE(row.build(file));
    CMarkerLayer& layer = *file.GetLayer(0);
    float limits[3];
    layer.Beds().GetFabricLimits(1, limits);
    ASSERT_EQ(row.width, limits[0]);
    std::vector<CPlacedPiece*> pieces;
    std::vector<Outline> before;
    std::vector<bool> wasOnBed;
    for (int i = 0; i < layer.GetPieceCount(); ++i) {
      CPlacedPiece* p = layer.GetPieces().GetAt(i);
      // The engine's subjects: placed, waiting or on the run's bed, with a grain line.
      FPoint centre{};
      if (!p->IsPlaced() || p->GetBedNumber() > 1 || p->GetGrainLineCenter(&centre) != 0) continue;
      pieces.push_back(p);
      before.push_back(nesting::EngineOutline(*p));
      wasOnBed.push_back(p->GetBedNumber() == 1);
    }
    ASSERT_FALSE(pieces.empty());
    const std::map<const CStylePiece*, int> counts = PlacedCounts(file);
    const Bytes saved = Saved(file);
    layer.CancelPending();
    nesting::RunInternalNesting(nullptr, file, 1, layer, 1);
    // A piece taken off the bed counts one less, each laid piece one more.
    std::map<const CStylePiece*, int> expected = counts;
    for (size_t i = 0; i < pieces.size(); ++i) {
      CPlacedPiece* p = pieces[i];
      EXPECT_EQ(1, p->GetBedNumber()) << "every piece laid";
      ASSERT_TRUE(p->GetStylePiece());
      expected[p->GetStylePiece()] += (p->GetBedNumber() == 1 ? 1 : 0) - (wasOnBed[i] ? 1 : 0);
    }
    EXPECT_EQ(expected, PlacedCounts(file));
    EXPECT_EQ("ok", JudgeRun(row.width, pieces, before));
    ASSERT_EQ(0, layer.CommitStep());
    ASSERT_EQ(0, layer.Undo());
    EXPECT_EQ(counts, PlacedCounts(file));
    for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(wasOnBed[i] ? 1 : 0, pieces[i]->GetBedNumber());
    EXPECT_TRUE(saved == Saved(file)) << "undo gives the saved bytes back";
  }
}

// A marker to run on: the published instance (pieces of our own where it is missing),
// the test kit's marker, or the sample patterns' marker with their pieces of every
// size beside a 150 cm fabric.
struct Subject {
  NestedInstance instance;
  std::unique_ptr<CMarkerFile> sample;
  CMarkerFile& File() { return sample ? *sample : *instance.bed->File(); }
  CMarkerLayer& Layer() { return sample ? *sample->GetLayer(0) : instance.bed->Layer(); }
};

Subject Load(const std::string& name) {
  Subject s;
  if (name == "sample") {
    s.sample = std::make_unique<CMarkerFile>();
    BuildSampleMarker(*s.sample);
    s.sample->LinkPieces();
  } else if (name == "patterns") {
    s.sample = std::make_unique<CMarkerFile>();
    std::string error;
    EXPECT_TRUE(BuildSampleMarkerFromPatterns(std::string(DefaultProgramFolder()) + "/Data", *s.sample, &error))
        << error;
  } else {
    s.instance = LoadInstance(InstanceLayout(name.c_str()));
  }
  return s;
}

Bytes SavedAfterRun(const std::string& name, nesting::WorkerPool& pool) {
  Subject s = Load(name);
  s.Layer().CancelPending();
  nesting::RunInternalNesting(nullptr, s.File(), 1, s.Layer(), 1, pool);
  return Saved(s.File());
}

Bytes SavedAfterRun(const std::string& name, int workers) {
  nesting::WorkerPool pool(workers);
  return SavedAfterRun(name, pool);
}

TEST(NestRunWorkers, AnyWorkerCountAndConcurrentRunsSaveTheSerialBytes) {
  for (const std::string name : {"shirts", "dagli", "sample", "patterns"}) {
    SCOPED_TRACE(name);
    Subject untouched = Load(name);
    const Bytes before = Saved(untouched.File());
    const Bytes serial = SavedAfterRun(name, 1);
    ASSERT_FALSE(serial.empty());
    ASSERT_NE(before, serial) << "the run laid nothing";
    EXPECT_EQ(serial, SavedAfterRun(name, 1)) << "the same run twice";
    EXPECT_EQ(serial, SavedAfterRun(name, 3));
    EXPECT_EQ(serial, SavedAfterRun(name, 8));
    // One pool kept across runs gives each the serial bytes.
    nesting::WorkerPool kept(4);
    EXPECT_EQ(serial, SavedAfterRun(name, kept));
    EXPECT_EQ(serial, SavedAfterRun(name, kept));
    // Four independent runs side by side: two with workers of their own, two sharing
    // the kept pool.
    std::vector<Bytes> side(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&side, &kept, t, name] {
        side[t] = t < 2 ? SavedAfterRun(name, t % 2 ? 2 : 1) : SavedAfterRun(name, kept);
      });
    for (std::thread& t : threads) t.join();
    for (const Bytes& b : side) EXPECT_EQ(serial, b);
  }
}

}  // namespace
