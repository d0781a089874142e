// Saving and loading a generated pattern of about 10 MB: polylines, curves and
// lines in five sizes of four pieces, with points where the lines end. Beside them,
// in the same run, the machine's own limit: a plain write and fsync, and a plain
// read, of the same bytes. Then loading one long layer piece at growing sizes
// (its growth should be linear), and the peak heap a load takes per byte of file.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FileBenchKit.h"
#include "base/FileStream.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"
#include "testkit/PatternSamples.h"

namespace {

constexpr int kPieces = 4;
constexpr int kSizes = 5;
constexpr int kElementsPerPiece = 1000;
constexpr int kPolylinePoints = 150;

class GeneratedPattern : public TestPattern {
 public:
  // `pieces` pieces in `sizes` sizes with `elements` elements each; `layers` layers.
  GeneratedPattern(int pieces = kPieces, int sizes = kSizes, int elements = kElementsPerPiece, int layers = 3) {
    GetPieceTable().SetSizeRange(sizes, sizes > 1 ? 3 : 0);
    for (int p = 0; p < pieces; ++p) GetPieceTable().AddPiece(("Piece " + std::to_string(p + 1)).c_str());
    GetPieceTable().SetCurrentPiece(GetPieceTable().GetPieceIdAt(1));
    int32_t number = 0;
    for (int p = 0; p < pieces; ++p) {
      for (int e = 0; e < elements; ++e) {
        ++number;
        const int32_t layer = 1 + e % layers;
        for (int s = 0; s < sizes; ++s) {
          const int32_t piece = GetPieceTable().GetPieceIdAt(p * sizes + s + 1);
          CShape shape;
          MakeGeometry(shape, e, static_cast<float>(s));
          Place(number, piece, layer, shape);
          if (e % 3 == 1) Point(piece, e, static_cast<float>(e), static_cast<float>(s), layer, number);
        }
      }
    }
  }

 private:
  static void MakeGeometry(CShape& shape, int e, float grade) {
    std::vector<float> points;
    int16_t type = kGeomLine;
    int16_t count = 2;
    if (e % 3 == 0) {
      type = kGeomPolyline;
      count = kPolylinePoints;
    } else if (e % 3 == 2) {
      type = kGeomSmoothCurve;
      count = 8;
    }
    for (int i = 0; i < count; ++i) {
      points.push_back(static_cast<float>(i) + grade * 0.1f);
      points.push_back(static_cast<float>(e % 97) + static_cast<float>(i % 5));
    }
    if (type == kGeomSmoothCurve) points.insert(points.end(), {0.0f, 0.0f});  // the trim cell
    shape.SetGeometry(type, points.data(), &count);
  }
};

const GeneratedPattern& Pattern() {
  static const GeneratedPattern pattern;
  return pattern;
}

// The pattern's file, saved once for the benchmarks that read it or its bytes.
const std::string& SavedPattern() {
  static const std::string path = [] {
    const std::string p = TempPath("vk_bench_pattern.pac");
    if (const_cast<GeneratedPattern&>(Pattern()).SaveFile(p.c_str()) != 0) std::abort();
    return p;
  }();
  return path;
}

void BM_SavePattern(benchmark::State& state) {
  auto& pattern = const_cast<GeneratedPattern&>(Pattern());
  const std::string path = TempPath("vk_bench_save.pac");
  for (auto _ : state)
    if (pattern.SaveFile(path.c_str()) != 0) state.SkipWithError("the save failed");
  SetFileCounters(state, ReadAll(path).size());
  std::remove(path.c_str());
}
BENCHMARK(BM_SavePattern)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit a save is measured against: the same bytes written and flushed to disk.
void BM_PlainWriteFsync(benchmark::State& state) { RunPlainWriteFsync(state, SavedPattern()); }
BENCHMARK(BM_PlainWriteFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

// The heap a load holds at its peak, in bytes: the objects built from the file, and
// the file's bytes where they are read into memory rather than mapped, measured
// while the stream is still open.
long PeakLoadBytes(const std::string& path) {
  const auto inUse = [] {
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<long>(m.uordblks + m.hblkhd);
  };
  const long before = inUse();
  CPatternData loaded;
  CFileStream in;
  if (!in.Open(path.c_str(), 0, false) || loaded.Read(in) != 0) return -1;
  return inUse() - before;
}

void BM_LoadPattern(benchmark::State& state) {
  const std::string& path = SavedPattern();
  for (auto _ : state) {
    CPatternData loaded;
    CFileStream in;
    if (!in.Open(path.c_str(), 0, false) || loaded.Read(in) != 0) state.SkipWithError("the load failed");
  }
  const size_t size = ReadAll(path).size();
  SetFileCounters(state, size);
  state.counters["peak_heap_per_file_byte"] = static_cast<double>(PeakLoadBytes(path)) / static_cast<double>(size);
}
BENCHMARK(BM_LoadPattern)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit a load is measured against: the same bytes read whole from the file.
void BM_PlainRead(benchmark::State& state) { RunPlainRead(state, SavedPattern()); }
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// One piece, one size, one layer: a single layer piece of n elements.
void BM_LoadLongLayerPiece(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = TempPath("vk_bench_long.pac");
  {
    GeneratedPattern long_(1, 1, n, 1);
    if (long_.SaveFile(path.c_str()) != 0) {
      state.SkipWithError("the save failed");
      return;
    }
  }
  for (auto _ : state) {
    CPatternData loaded;
    CFileStream in;
    if (!in.Open(path.c_str(), 0, false) || loaded.Read(in) != 0) state.SkipWithError("the load failed");
  }
  state.SetComplexityN(n);
  SetFileCounters(state, ReadAll(path).size());
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadLongLayerPiece)
    ->RangeMultiplier(4)
    ->Range(1 << 9, 1 << 15)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
