// The cutting files of a marker of 200 notched pieces (a 40-point outline, a slit, a V
// and a box notch each): the TXT, GGT and ISO writers, each beside a plain save of the
// same bytes in the same run; the ratios are printed at the end (target: at most 3).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "marker/PlacedPiece.h"
#include "markerfiles/CutJob.h"
#include "markerfiles/IsoCutFile.h"
#include "markerfiles/tests/PieceShapesKit.h"
#include "platform/sys/Files.h"

namespace {

constexpr int kPieces = 200;

// Piece i: a rounded panel of 40 points at its place in a lay of 150 cm width.
std::vector<FPoint> Outline(int i) {
  const float x0 = 25.0f * float(i / 6), y0 = 25.0f * float(i % 6);
  std::vector<FPoint> o;
  for (int k = 0; k < 39; ++k) {
    const double a = 2 * M_PI * k / 39;
    o.push_back({float(x0 + 11 + 10 * std::cos(a)), float(y0 + 11 + 10 * std::sin(a))});
  }
  o.push_back(o[0]);
  return o;
}

FPoint Along(const FPoint& p, const FPoint& centre, float d) {
  const float l = std::hypot(centre.x - p.x, centre.y - p.y);
  return {p.x + (centre.x - p.x) * d / l, p.y + (centre.y - p.y) * d / l};
}

std::unique_ptr<markerfiles::CCutJob> MakeJob() {
  auto job = std::make_unique<markerfiles::CCutJob>();
  for (int i = 0; i < kPieces; ++i) {
    std::vector<FPoint> o = Outline(i);
    const FPoint c{o[0].x - 10, o[0].y};
    auto piece = std::make_unique<markerfiles::CCutPiece>();
    piece->SetOutline(o.data(), int(o.size()));
    const FPoint slit[2] = {o[5], Along(o[5], c, 0.6f)};
    const FPoint v[3] = {o[14], Along({(o[14].x + o[15].x) / 2, (o[14].y + o[15].y) / 2}, c, 0.6f), o[15]};
    const FPoint b1 = Along(o[25], c, 0.6f), b2 = Along(o[26], c, 0.6f);
    const FPoint box[4] = {o[25], b1, b2, o[26]};
    piece->AddNotch(slit, 1), piece->AddNotch(v, 3), piece->AddNotch(box, 4);
    job->AddPiece(std::move(piece));
  }
  return job;
}

std::vector<std::unique_ptr<CPlacedPiece>> MakePlaced() {
  std::vector<std::unique_ptr<CPlacedPiece>> pieces;
  for (int i = 0; i < kPieces; ++i) {
    auto p = std::make_unique<CPlacedPiece>();
    const std::vector<FPoint> o = Outline(i);
    AddOutlineLines(*p, o);
    CIntArray ids;
    for (int k = 1; k < int(o.size()); ++k) ids.Add(k);
    p->SetIdList(1, ids);
    p->SetOutline(int(o.size()), o.data());
    p->SetSerialNumber(i + 1);
    for (int k : {5, 14, 25}) {
      const FPoint dir{o[0].x - 10 - o[k].x, o[0].y - o[k].y};
      p->AddShape(NotchShape({3, o[k], dir, 0.6f, 0.4f}));
    }
    pieces.push_back(std::move(p));
  }
  return pieces;
}

const std::string& Target() {
  static const std::string path = (std::filesystem::temp_directory_path() / "vk_cut_bench.out").string();
  return path;
}

void PlainSave(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) benchmark::DoNotOptimize(WriteFileAtomic(Target().c_str(), bytes.data(), bytes.size()));
}

void BM_TxtWriter(benchmark::State& state) {
  auto job = MakeJob();
  job->m_codes.SetTxtCodes();
  for (auto _ : state) benchmark::DoNotOptimize(job->WriteTxt(Target().c_str()));
}
void BM_TxtPlain(benchmark::State& state) {
  auto job = MakeJob();
  job->m_codes.SetTxtCodes();
  PlainSave(state, job->BuildTxt());
}
void BM_GgtWriter(benchmark::State& state) {
  auto job = MakeJob();
  job->m_codes.SetGgtCodes();
  for (auto _ : state) benchmark::DoNotOptimize(job->WriteGgt(Target().c_str(), 850, 150, true));
}
void BM_GgtPlain(benchmark::State& state) {
  auto job = MakeJob();
  job->m_codes.SetGgtCodes();
  PlainSave(state, job->BuildGgt(850, 150, true));
}
void BM_IsoWriter(benchmark::State& state) {
  const auto owned = MakePlaced();
  std::vector<const CPlacedPiece*> pieces;
  for (const auto& p : owned) pieces.push_back(p.get());
  for (auto _ : state)
    benchmark::DoNotOptimize(markerfiles::WriteIsoCutFile(pieces, 850, 150, {}, nullptr, Target().c_str()));
}
void BM_IsoPlain(benchmark::State& state) {
  const auto owned = MakePlaced();
  std::vector<const CPlacedPiece*> pieces;
  for (const auto& p : owned) pieces.push_back(p.get());
  markerfiles::WriteIsoCutFile(pieces, 850, 150, {}, nullptr, Target().c_str());
  std::string bytes;
  if (FILE* f = std::fopen(Target().c_str(), "rb")) {
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
  }
  PlainSave(state, bytes);
}

}  // namespace

BENCHMARK(BM_TxtWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TxtPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GgtWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GgtPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsoWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsoPlain)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nWriter time over a plain save of the same bytes (target: at most 3)\n");
  for (const char* kind : {"Txt", "Ggt", "Iso"})
    std::printf("  %s %.2f\n", kind,
                reporter.Ratio(std::string("BM_") + kind + "Writer", std::string("BM_") + kind + "Plain"));
  std::filesystem::remove(Target());
  benchmark::Shutdown();
  return 0;
}
