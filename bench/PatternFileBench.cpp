// Saving and loading a generated pattern of about 10 MB: polylines, curves and
// lines in five sizes of four pieces, with points where the lines end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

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
  GeneratedPattern() {
    SetSizeRange(kSizes, 3);
    for (int p = 0; p < kPieces; ++p) GetPieceTable().AddPiece(("Piece " + std::to_string(p + 1)).c_str());
    SetCurrentPiece(GetPieceIdAt(1));
    int32_t number = 0;
    for (int p = 0; p < kPieces; ++p) {
      for (int e = 0; e < kElementsPerPiece; ++e) {
        ++number;
        const int32_t layer = 1 + e % 3;
        for (int s = 0; s < kSizes; ++s) {
          const int32_t piece = GetPieceIdAt(p * kSizes + s + 1);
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

std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

long FileSize(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  return size;
}

void BM_SavePattern(benchmark::State& state) {
  auto& pattern = const_cast<GeneratedPattern&>(Pattern());
  const std::string path = TempPath("vk_bench_save.pac");
  for (auto _ : state)
    if (pattern.SaveFile(path.c_str()) != 0) state.SkipWithError("the save failed");
  const long size = FileSize(path);
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["MB"] = static_cast<double>(size) / 1e6;
  std::remove(path.c_str());
}
BENCHMARK(BM_SavePattern)->Unit(benchmark::kMillisecond);

void BM_LoadPattern(benchmark::State& state) {
  auto& pattern = const_cast<GeneratedPattern&>(Pattern());
  const std::string path = TempPath("vk_bench_load.pac");
  if (pattern.SaveFile(path.c_str()) != 0) {
    state.SkipWithError("the save failed");
    return;
  }
  for (auto _ : state) {
    CPatternData loaded;
    CFileStream in;
    if (!in.Open(path.c_str(), 0, false) || loaded.Read(in) != 0) state.SkipWithError("the load failed");
  }
  const long size = FileSize(path);
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["MB"] = static_cast<double>(size) / 1e6;
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadPattern)->Unit(benchmark::kMillisecond);

}  // namespace
