// One plot job through the serial port writer (one byte per write, as the print
// manager sends) to a pseudo-terminal, beside a plain write of the same bytes to the
// same terminal in the same run: the cost of one byte per write. Each run reports the
// heap it held at its peak per byte of the job.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <thread>

#include "AllocationCount.h"
#include "RatioReporter.h"
#include "programs/lorn/PortWriter.h"
#include "programs/lorn/tests/FarEnds.h"
#include "testkit/TempProgramFolder.h"

namespace {

// The heap in use and its peak since the last reset, over every operator new of the
// program (the send thread's too).
std::atomic<long> g_inUse{0};
std::atomic<long> g_peak{0};

#ifndef VK_NO_ALLOCATION_COUNT
void* Allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  const long now = g_inUse += static_cast<long>(::malloc_usable_size(p));
  long peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void Release(void* p) {
  if (p == nullptr) return;
  g_inUse -= static_cast<long>(::malloc_usable_size(p));
  std::free(p);
}
#endif

}  // namespace

#ifndef VK_NO_ALLOCATION_COUNT
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
#endif

namespace {

std::string JobBytes(size_t n) {
  std::mt19937 rng(1);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

struct Bench {
  TempProgramFolder folder{TempProgramFolder::kEmpty};
  lorntest::PtyFarEnd far;
  std::string ports = folder / "Ports.ini";
  Bench() { folder.Write("Ports.ini", "[Ports]\nCOM1=" + far.Path() + "\n"); }
};

void WaitReceived(lorntest::PtyFarEnd& far, size_t size) { far.WaitFor(size, 600000); }

void SerialWriterJob(benchmark::State& state) {
  Bench b;
  const size_t size = static_cast<size_t>(state.range(0));
  const std::string bytes = JobBytes(size);
  CSerialPortWriter writer;
  writer.m_timing.afterJobMs = 0;
  b.far.Reserve(size * 64);
  size_t expected = 0;
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = b.folder / "[bench][h]1700000000.plt";
    b.folder.Write("[bench][h]1700000000.plt", bytes);
    expected += size;
    const long before = g_inUse;
    g_peak = before;
    state.ResumeTiming();
    writer.Open("COM1", b.ports.c_str(), 9600, 8, 0, 0, 0);
    writer.StartJob(path.c_str());
    writer.WaitForEnd(INFINITE);
    WaitReceived(b.far, expected);
    peak = static_cast<double>(g_peak - before) / static_cast<double>(size);
  }
  (void)peak;  // not counted under the address sanitizer
#ifndef VK_NO_ALLOCATION_COUNT
  state.counters["peak_heap_per_job_byte"] = peak;
#endif
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void PlainWrite(benchmark::State& state) {
  Bench b;
  const size_t size = static_cast<size_t>(state.range(0));
  const std::string bytes = JobBytes(size);
  size_t expected = 0;
  for (auto _ : state) {
    expected += size;
    CSerialPort port;
    port.Open(b.far.Path().c_str(), true);
    SerialSettings s;
    port.Configure(s);
    COMMTIMEOUTS t;
    t.WriteTotalTimeoutConstant = 600000;
    port.SetTimeouts(t);
    DWORD written = 0;
    port.Write(bytes.data(), bytes.size(), &written);
    WaitReceived(b.far, expected);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

}  // namespace

BENCHMARK(SerialWriterJob)->Arg(64 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainWrite)->Arg(64 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nOne byte per write over one write of the whole job, same terminal:\n");
  for (const char* size : {"65536", "1048576"}) {
    const auto w = reporter.times.find(std::string("SerialWriterJob/") + size + "/real_time");
    const auto p = reporter.times.find(std::string("PlainWrite/") + size + "/real_time");
    if (w != reporter.times.end() && p != reporter.times.end() && p->second > 0)
      std::printf("  %s bytes: %.1f\n", size, w->second / p->second);
  }
  benchmark::Shutdown();
  return 0;
}
