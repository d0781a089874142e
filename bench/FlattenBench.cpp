// Flattening a generated pattern of 10,000 shapes (lines, dashed lines, arcs, curves,
// polylines, point marks, texts and dimensioned lines) into output primitives, in
// primitives per second; beside it the machine's own limit for those records: copying
// the same number of 560-byte records.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "base/RecordLayout.h"
#include "draw/FlattenShape.h"
#include "pattern/Shape.h"
#include "testkit/FixedLineStyles.h"

namespace {

constexpr int kShapes = 10000;

std::vector<std::unique_ptr<CShape>> MakeShapes() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(0, 200), len(2, 40), radius(0.5f, 300);
  std::vector<std::unique_ptr<CShape>> shapes;
  uint8_t text[TextRec::kSize] = {};
  RecSetI16(text, TextRec::kSetMarker, 1);
  RecSetF32(text, TextRec::kHeight, 1);
  std::memcpy(text + TextRec::kText, "Front 12", 8);
  for (int i = 0; i < kShapes; ++i) {
    auto s = std::make_unique<CShape>();
    const float x = at(rng), y = at(rng), l = len(rng);
    switch (i % 8) {
      case 0:
      case 1: {  // plain and dashed lines
        const float p[4] = {x, y, x + l, y + l / 3};
        const int16_t n = 2;
        s->SetGeometry(kGeomLine, p, &n);
        s->m_lineStyle = i % 8 == 1 ? int16_t(1 + i % 3) : 0;
        break;
      }
      case 2: {
        const float p[5] = {x, y, radius(rng), float(i % 360), float((i * 7) % 360)};
        const int16_t n = 1;
        s->SetGeometry(kGeomArc, p, &n);
        break;
      }
      case 3: {
        std::vector<float> p;
        for (int k = 0; k < 6; ++k) p.insert(p.end(), {x + k * l / 5, y + 3 * std::sin(float(k))});
        p.insert(p.end(), {0, 0});
        const int16_t n = 6;
        s->SetGeometry(kGeomSmoothCurve, p.data(), &n);
        break;
      }
      case 4: {
        std::vector<float> p;
        for (int k = 0; k < 12; ++k) p.insert(p.end(), {x + k, y + float(k % 2)});
        const int16_t n = 12;
        s->SetGeometry(kGeomPolyline, p.data(), &n);
        break;
      }
      case 5: {
        const float p[2] = {x, y};
        const int16_t n = 1;
        s->SetGeometry(kGeomPoint, p, &n);
        s->m_markKind = 14;
        s->m_markSize = 1;
        break;
      }
      case 6: {
        const float p[2] = {x, y};
        s->SetGeometry(kGeomText, p, text);
        break;
      }
      default: {  // a line with its horizontal and chord dimensions
        const float p[4] = {x, y, x + l, y + l / 2};
        const int16_t n = 2;
        s->SetGeometry(kGeomLine, p, &n);
        s->SetFlags(0x4 | 0x10 | 0x40000);
        break;
      }
    }
    shapes.push_back(std::move(s));
  }
  return shapes;
}

// The dash styles the dashed shapes take, installed while it lives.
struct BenchStyles {
  CFixedLineStyles styles;  // dash 1 and 0.5, dash-dot 2 and 1
  BenchStyles() { SetFlattenLineStyles(&styles); }
  ~BenchStyles() { SetFlattenLineStyles(nullptr); }
};

void BM_FlattenPattern(benchmark::State& state) {
  BenchStyles installed;
  const auto shapes = MakeShapes();
  CShapeFlattener f;
  int64_t primitives = 0;
  for (auto _ : state) {
    for (const auto& s : shapes) {
      primitives += f.AddShape(s.get(), nullptr);
      benchmark::DoNotOptimize(f.GetPrimitives().begin());
    }
  }
  state.counters["primitives/s"] = benchmark::Counter(double(primitives), benchmark::Counter::kIsRate);
  state.counters["primitives/pattern"] = double(primitives) / double(state.iterations());
}
BENCHMARK(BM_FlattenPattern)->Unit(benchmark::kMillisecond);

// The limit: writing the same number of records, each 560 bytes copied from a template.
void BM_CopyRecordsOfAPattern(benchmark::State& state) {
  const auto shapes = MakeShapes();
  CShapeFlattener f;
  int64_t perPattern = 0;
  {
    BenchStyles installed;
    for (const auto& s : shapes) perPattern += f.AddShape(s.get(), nullptr);
  }
  const COutputPrimitive model = f.GetPrimitives()[0];
  std::vector<COutputPrimitive> out(CPrimitiveArray::kGrowStep);
  int64_t copied = 0;
  for (auto _ : state) {
    for (int64_t i = 0; i < perPattern; ++i) {
      std::memcpy(&out[size_t(i % CPrimitiveArray::kGrowStep)], &model, sizeof model);
      benchmark::ClobberMemory();
    }
    copied += perPattern;
  }
  state.counters["primitives/s"] = benchmark::Counter(double(copied), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CopyRecordsOfAPattern)->Unit(benchmark::kMillisecond);

}  // namespace
