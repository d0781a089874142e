// The cutting files of a marker of 200 notched pieces (a 40-point outline, a slit, a V
// and a box notch each): the TXT, GGT and ISO writers, each beside a plain save of the
// same bytes (a temporary file flushed to the disk and renamed over the old one, as
// the writers save) in the same run.
// The machine is shared and a save waits on the disk, so one timed run says more about
// the neighbours than about the writer: each writer runs rounds in which the writer
// and the plain save alternate, and reports the minimum and the median of each side,
// wall clock and CPU time, and their ratios. At the end the ratios of the minima are
// printed (target: the writer at most 3 times the plain save); the CPU ratio is the
// figure of the writer's own work, the wall ratio what the user waits.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CutLayouts.h"
#include "FileBenchKit.h"
#include "markerfiles/CutJob.h"
#include "markerfiles/IsoCutFile.h"
#include "platform/sys/Files.h"

namespace {

constexpr int kPieces = 200;
// Rounds of writer and plain save per writer; odd, so the median is one round's.
constexpr int kRounds = 31;

FPoint Along(const FPoint& p, const FPoint& centre, float d) {
  const float l = std::hypot(centre.x - p.x, centre.y - p.y);
  return {p.x + (centre.x - p.x) * d / l, p.y + (centre.y - p.y) * d / l};
}

// The TXT and GGT writers' job of the same lay: each panel's outline with a slit, a V
// and a box notch.
std::unique_ptr<markerfiles::CCutJob> MakeJob() {
  auto job = std::make_unique<markerfiles::CCutJob>();
  for (int i = 0; i < kPieces; ++i) {
    std::vector<FPoint> o = cutlayouts::BenchOutline(i);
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

const std::string& Target() {
  static const std::string path = TempPath("vk_cut_bench.out");
  return path;
}

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Timed {
  double wall = 0, cpu = 0;
};
Timed Time(const std::function<bool()>& work, bool* ok) {
  const double wall = Seconds(CLOCK_MONOTONIC), cpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
  *ok = work() && *ok;
  return {Seconds(CLOCK_MONOTONIC) - wall, Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu};
}

double Minimum(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// The ratios of the minima by writer, for the summary.
std::map<std::string, std::pair<double, double>> g_ratios;

// Rounds of `write` (which saves to Target()) and of a plain save of the bytes it saved.
void RunBesidePlainSave(benchmark::State& state, const char* kind, const std::function<bool()>& write) {
  std::filesystem::remove(Target());
  if (!write()) {
    state.SkipWithError("the writer failed");
    return;
  }
  const std::vector<char> bytes = ReadAll(Target());
  const std::string plainPath = TempPath("vk_cut_bench.plain");
  auto plain = [&] { return WriteFileAtomic(plainPath.c_str(), bytes.data(), bytes.size()); };
  std::vector<double> writerWall, writerCpu, plainWall, plainCpu;
  bool ok = true;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const Timed w = Time(write, &ok), p = Time(plain, &ok);
      writerWall.push_back(w.wall), writerCpu.push_back(w.cpu);
      plainWall.push_back(p.wall), plainCpu.push_back(p.cpu);
    }
    state.SetIterationTime(Minimum(writerWall));
  }
  std::filesystem::remove(plainPath);
  if (!ok) {
    state.SkipWithError("a save failed");
    return;
  }
  auto ms = [](double s) { return s * 1e3; };
  state.counters["writer_min_ms"] = ms(Minimum(writerWall));
  state.counters["writer_med_ms"] = ms(Median(writerWall));
  state.counters["writer_cpu_ms"] = ms(Minimum(writerCpu));
  state.counters["plain_min_ms"] = ms(Minimum(plainWall));
  state.counters["plain_med_ms"] = ms(Median(plainWall));
  state.counters["plain_cpu_ms"] = ms(Minimum(plainCpu));
  state.counters["ratio_min"] = Minimum(writerWall) / Minimum(plainWall);
  state.counters["ratio_med"] = Median(writerWall) / Median(plainWall);
  state.counters["ratio_cpu"] = Minimum(writerCpu) / Minimum(plainCpu);
  state.counters["KB"] = double(bytes.size()) / 1e3;
  g_ratios[kind] = {Minimum(writerWall) / Minimum(plainWall), Minimum(writerCpu) / Minimum(plainCpu)};
}

void BM_TxtWriter(benchmark::State& state) {
  auto job = MakeJob();
  job->m_codes.SetTxtCodes();
  RunBesidePlainSave(state, "Txt", [&] { return job->WriteTxt(Target().c_str()) == 0; });
}
void BM_GgtWriter(benchmark::State& state) {
  auto job = MakeJob();
  job->m_codes.SetGgtCodes();
  RunBesidePlainSave(state, "Ggt", [&] { return job->WriteGgt(Target().c_str(), 850, 150, true) == 0; });
}
void BM_IsoWriter(benchmark::State& state) {
  cutlayouts::CutMarker m;
  cutlayouts::MakeBenchMarker(kPieces, &m);
  RunBesidePlainSave(state, "Iso", [&] {
    return markerfiles::WriteIsoCutFile(m.pieces, m.usedLength, m.width, m.cutOrder, nullptr, Target().c_str()) == 0;
  });
}

}  // namespace

BENCHMARK(BM_TxtWriter)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_GgtWriter)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_IsoWriter)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nWriter over a plain save of the same bytes, minima of %d rounds (target: at most 3)\n", kRounds);
  std::printf("  %-4s %6s %6s\n", "", "wall", "CPU");
  for (const auto& [kind, r] : g_ratios) std::printf("  %-4s %6.2f %6.2f\n", kind.c_str(), r.first, r.second);
  std::filesystem::remove(Target());
  benchmark::Shutdown();
  return 0;
}
