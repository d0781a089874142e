// The work of a delete cascade and of its undo, counted rather than timed: a line
// with d marks on it is deleted the way a command does it (its step tagged, so the
// change history notes every element taken) and the step is undone. For each d it
// prints the allocations, the journal records and the best of several timings per
// mark, beside the machine's own cost of visiting as many heap blocks of the same
// working set in a random order. Every count per mark must stay flat as d grows;
// a time per mark that rises while the counts stay flat is the memory, which the
// random visit shows on its own.
//
//   cascade_work [d ...]             (default 256 to 65536, doubling)
//   cascade_work --outline [e ...]   an outline of e attached lines instead
//   cascade_work --inserts [n ...]   undo of one step inserting the last n/10 of n lines
//
// Under `valgrind --tool=callgrind --toggle-collect='CPatternModel::DeleteElementCascade*'`
// with one d, the instruction and call counts are those of the cascade alone; with
// --inserts and `--toggle-collect='CPatternData::Undo*'`, those of the undone insertions.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "pattern/Shape.h"
#include "pattern/LayerPiece.h"

#include "MarkedLine.h"

namespace {

// Allocations counted while `g_counting` is set.
bool g_counting = false;
long g_allocations = 0;
long g_allocatedBytes = 0;

void* Allocate(std::size_t size) {
  if (g_counting) {
    ++g_allocations;
    g_allocatedBytes += static_cast<long>(size);
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The nothrow forms too: the library's own nothrow allocations (and the sanitizer's
// check that every block goes back the way it came) must meet this program's pair.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

constexpr int kRuns = 7;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

struct MarkedLine {
  explicit MarkedLine(int d) : line(growth::AddMarkedLine(p, d)) {}
  growth::OnePiecePattern p;
  int32_t line;
};

struct Work {
  long allocations = 0;
  long bytes = 0;
  int records = 0;
  double seconds = 1e30;
};

// One cascade as a command runs it: tagged, then committed. False when it failed.
bool Cascade(MarkedLine& m, Work& work) {
  CJournalStep step(m.p.data, growth::kCommandTag);
  g_allocations = g_allocatedBytes = 0;
  g_counting = true;
  const Clock::time_point from = Clock::now();
  const bool done = growth::CutMarkedLine(m.p, m.line);
  work.seconds = std::min(work.seconds, Seconds(from));
  g_counting = false;
  work.allocations = g_allocations;
  work.bytes = g_allocatedBytes;
  work.records = m.p.data.GetPendingRecordCount();
  step.Commit();
  return done;
}

bool Undo(MarkedLine& m, int d, Work& work) {
  g_allocations = g_allocatedBytes = 0;
  g_counting = true;
  const Clock::time_point from = Clock::now();
  m.p.data.Undo();
  work.seconds = std::min(work.seconds, Seconds(from));
  g_counting = false;
  work.allocations = g_allocations;
  work.bytes = g_allocatedBytes;
  return growth::MarkedLineIsBack(m.p, d);
}

// The machine's limit for the same working set: one heap block of the instances'
// size for each of the pattern's allocations, each visited once in a random order
// (a read and a write), best of kRuns.
double RandomVisit(long blocks, std::size_t blockSize) {
  std::vector<std::unique_ptr<char[]>> heap;
  heap.reserve(static_cast<std::size_t>(blocks));
  for (long i = 0; i < blocks; ++i) heap.emplace_back(new char[blockSize]());
  std::vector<std::size_t> order(heap.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::shuffle(order.begin(), order.end(), std::mt19937(12345));
  double best = 1e30;
  for (int r = 0; r < kRuns; ++r) {
    const Clock::time_point from = Clock::now();
    for (std::size_t i : order) ++heap[i][i % blockSize];
    best = std::min(best, Seconds(from));
  }
  return best;
}

}  // namespace

// An outline of e lines, each linked to it so that each lists the whole outline
// among its dependents; deleting one takes them all. The best of kRuns per line.
bool Outline(int e) {
  growth::OnePiecePattern p;
  CShape shape;
  CIntArray ids;
  for (int k = 0; k < e; ++k) {
    growth::MakeLine(shape, static_cast<float>(k), 0, static_cast<float>(k + 1), 0);
    p.data.AddElement(p.piece, growth::kLayer, k + 1, shape);
    ids.Add(k + 1);
  }
  uint8_t rec[LinkRec::kSize38] = {};
  RecSetI32(rec, LinkRec::kId2, 1);
  for (int k = 0; k < e; ++k) p.data.FindPieceElement(p.piece, k + 1)->SetLink(kLinkAttach, rec);
  p.data.FindLayerPiece(p.piece, growth::kLayer)->SetIdList(2, ids);
  CJournalStep(p.data, CJournalStep::Open::kJoin).Commit();
  double best = 1e30;
  for (int r = 0; r < kRuns; ++r) {
    CJournalStep step(p.data, growth::kCommandTag);
    const Clock::time_point from = Clock::now();
    p.model.DeleteElementCascade(nullptr, PackElementId(1, p.piece, 0));
    best = std::min(best, Seconds(from));
    for (int k = 0; k < e; ++k)
      if (p.data.FindPieceElement(p.piece, k + 1) != nullptr) return false;
    step.Commit();
    p.data.Undo();
  }
  std::printf("%7d %12.1f\n", e, best * 1e9 / e);
  return true;
}

// A grid of n lines whose last n/10 were inserted through the editing model in one
// step; that step undone and redone, kRuns times. Per undone insertion: the
// allocations and the best time of the undo, beside the random visit of as many
// heap blocks as the pattern holds.
bool UndoInsertions(int n) {
  const int undone = std::max(1, n / 10);
  g_allocations = g_allocatedBytes = 0;
  g_counting = true;
  growth::OnePiecePattern p;
  p.data.EnableJournal(false);
  p.data.SetAutoAttach(0);
  CShape shape;
  for (int k = 0; k < n - undone; ++k) {
    growth::GridLine(shape, k);
    p.data.AddElement(p.piece, growth::kLayer, k + 1, shape);
  }
  p.data.SetAutoAttach(1);
  p.data.EnableJournal(true);
  for (int k = n - undone; k < n; ++k) {
    growth::GridLine(shape, k);
    if (p.model.InsertElement(0, 0, PackElementId(growth::kLayer, p.piece, 0), shape) < 1) return false;
  }
  CJournalStep(p.data, CJournalStep::Open::kJoin).Commit();
  g_counting = false;
  const long blocks = g_allocations;
  const long heapBytes = g_allocatedBytes;
  // The inserted lines took the next free numbers: n - undone + 1 to n.
  const auto present = [&](int32_t number) { return p.data.FindPieceElement(p.piece, number) != nullptr; };
  long allocations = 0;
  double best = 1e30;
  for (int r = 0; r < kRuns; ++r) {
    if (!present(n - undone + 1) || !present(n)) return false;
    g_allocations = 0;
    g_counting = true;
    const Clock::time_point from = Clock::now();
    p.data.Undo();
    best = std::min(best, Seconds(from));
    g_counting = false;
    allocations = g_allocations;
    if (present(n - undone + 1) || present(n) || !present(n - undone)) return false;
    p.data.Redo();
  }
  const double visit = RandomVisit(blocks, std::max<std::size_t>(16, static_cast<std::size_t>(heapBytes / blocks)));
  std::printf("%7d %7d %10.1f %11.2f %10.1f %10.1f %10ld\n", n, undone, heapBytes / 1048576.0,
              static_cast<double>(allocations) / undone, best * 1e9 / undone,
              visit * 1e9 / static_cast<double>(blocks), blocks);
  return true;
}

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool outline = mode == "--outline", inserts = mode == "--inserts";
  std::vector<int> sizes;
  for (int i = outline || inserts ? 2 : 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty())
    for (int d = 256; d <= 65536; d *= 2) sizes.push_back(d);
  if (inserts) {
    std::printf("%7s %7s %10s %11s %10s %10s %10s\n", "n", "undone", "heap_MB", "undo_alloc", "undo_ns", "visit_ns",
                "blocks");
    for (const int n : sizes)
      if (n > 1 && !UndoInsertions(n)) {
        std::fprintf(stderr, "an insertion or its undo failed at n=%d\n", n);
        return 1;
      }
    return 0;
  }
  if (outline) {
    std::printf("%7s %12s\n", "e", "cut_ns/line");
    for (const int e : sizes)
      if (e > 0 && !Outline(e)) {
        std::fprintf(stderr, "the outline cascade left a line at e=%d\n", e);
        return 1;
      }
    return 0;
  }
  std::printf("%7s %10s %9s %9s %10s %10s %9s %10s %10s %10s\n", "d", "heap_MB", "alloc/mk", "bytes/mk",
              "rec/mark", "cut_ns/mk", "undo_alloc", "undo_ns/mk", "visit_ns", "blocks");
  for (const int d : sizes) {
    if (d < 1) continue;
    g_allocations = g_allocatedBytes = 0;
    g_counting = true;
    auto p = std::make_unique<MarkedLine>(d);
    g_counting = false;
    const long blocks = g_allocations;
    const long heapBytes = g_allocatedBytes;
    Work cut, undo;
    for (int r = 0; r < kRuns; ++r) {
      if (!Cascade(*p, cut) || !Undo(*p, d, undo)) {
        std::fprintf(stderr, "the cascade or its undo failed at d=%d\n", d);
        return 1;
      }
    }
    const double visit = RandomVisit(blocks, std::max<std::size_t>(16, static_cast<std::size_t>(heapBytes / blocks)));
    const double per = 1e9 / d;
    std::printf("%7d %10.1f %9.2f %9.1f %10.2f %10.1f %9.2f %10.1f %10.1f %10ld\n", d, heapBytes / 1048576.0,
                static_cast<double>(cut.allocations) / d, static_cast<double>(cut.bytes) / d,
                static_cast<double>(cut.records) / d, cut.seconds * per, static_cast<double>(undo.allocations) / d,
                undo.seconds * per, visit * 1e9 / static_cast<double>(blocks), blocks);
  }
  return 0;
}
