// The placement engine per drag event on the published shirts bed: the collision test
// of a moved piece against the full bed and one slide of it to contact, beside
// Clipper's intersection of the same moved piece with the same neighbours in the same
// run; the ratio (engine time over Clipper time) and the allocations per event are
// printed at the end. The Clipper paths of the neighbours are converted once before
// timing; the moved piece's path is converted in the loop, as a drag would have to.
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "draw/ViewTransform.h"
#include "marker/PlacedPieceList.h"
#include "nesting/CollisionTest.h"
#include "nesting/SlideToContact.h"
#include "nesting/tests/EsicupLayout.h"

// Every allocation of the process counted, to tell whether a drag event allocates; not
// under the address sanitizer, which keeps operator new to itself.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VK_NO_ALLOCATION_COUNT 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VK_NO_ALLOCATION_COUNT 1
#endif
static std::atomic<long> g_allocations{0};
#ifndef VK_NO_ALLOCATION_COUNT
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

struct Scene {
  Layout layout;
  PublishedBed published;
  Outline fabric;
  CPlacedPieceList onFabric, self;
  ClipperLib::Paths neighbours;
  size_t moved = 0;
  bool ready = false;
};

Scene& TheScene() {
  static Scene s;
  if (s.ready) return s;
  s.layout = ReadLayout(std::string(VK_NESTING_DIR) + "/shirts/shirts.xml");
  if (s.layout.pieces.empty()) return s;
  s.published = LayPublishedBed(s.layout);
  s.fabric = s.published.bed->Fabric();
  nesting::GetPiecesOnFabric(s.published.bed->Layer(), 1, &s.onFabric);
  // The piece dragged: one in the middle of the bed, so that it has neighbours all round.
  s.moved = s.published.laid.size() / 2;
  s.self.Add(s.published.pieces[s.moved]);
  for (size_t i = 0; i < s.published.laid.size(); ++i)
    if (i != s.moved) s.neighbours.push_back(ToPath(s.published.laid[i]));
  s.ready = true;
  return s;
}

// The drag's offsets: small moves either way round the piece's place.
FPoint Offset(long event) {
  static const FPoint steps[8] = {{0.3f, 0}, {0, 0.3f}, {-0.3f, 0}, {0, -0.3f},
                                  {0.2f, 0.2f}, {-0.2f, 0.2f}, {-0.2f, -0.2f}, {0.2f, -0.2f}};
  return steps[event % 8];
}

// The scene, or null after marking the run skipped.
Scene* SceneOf(benchmark::State& state) {
  Scene& s = TheScene();
  if (s.ready) return &s;
  state.SkipWithError("no shirts instance");
  return nullptr;
}

// The dragged piece's outline moved by the event's offset into `out`.
FPoint MoveForEvent(const Scene& s, long event, Outline* out) {
  const Outline& home = s.published.laid[s.moved];
  const FPoint d = Offset(event);
  for (size_t i = 0; i < home.size(); ++i) (*out)[i] = FPoint{home[i].x + d.x, home[i].y + d.y};
  return d;
}

long g_engineAllocations = 0, g_engineEvents = 0;

void EngineDragEvent(benchmark::State& state) {
  Scene* scene = SceneOf(state);
  if (scene == nullptr) return;
  Scene& s = *scene;
  Outline outline = s.published.laid[s.moved];
  CViewTransform view;
  long event = 0;
  int16_t sink = 0;
  const long before = g_allocations.load();
  for (auto _ : state) {
    const FPoint d = MoveForEvent(s, event++, &outline);
    float box[4];
    PointRunBox(outline.data(), outline.size(), box);
    sink += nesting::TestPieceCollision(0, s.onFabric, outline.data(), int(outline.size()), box, s.fabric.data(),
                                        int(s.fabric.size()), &s.self, nullptr);
    const FPoint centre{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    const FPoint target{centre.x + d.x, centre.y + d.y};
    sink += nesting::SlidePieceToContact(view, s.published.bed->Layer(), 1, 1, outline.data(), int(outline.size()),
                                         box, s.fabric.data(), int(s.fabric.size()), centre, target, &s.self,
                                         nullptr, false);
    benchmark::DoNotOptimize(sink);
  }
  g_engineAllocations += g_allocations.load() - before;
  g_engineEvents += event;
}

void ClipperDragEvent(benchmark::State& state) {
  Scene* scene = SceneOf(state);
  if (scene == nullptr) return;
  const Scene& s = *scene;
  Outline outline = s.published.laid[s.moved];
  long event = 0;
  for (auto _ : state) {
    MoveForEvent(s, event++, &outline);
    ClipperLib::Clipper c;
    c.AddPath(ToPath(outline), ClipperLib::ptSubject, true);
    c.AddPaths(s.neighbours, ClipperLib::ptClip, true);
    ClipperLib::Paths common;
    c.Execute(ClipperLib::ctIntersection, common, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    benchmark::DoNotOptimize(common.data());
  }
}

BENCHMARK(EngineDragEvent);
BENCHMARK(ClipperDragEvent);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto e = reporter.times.find("EngineDragEvent"), c = reporter.times.find("ClipperDragEvent");
  if (e != reporter.times.end() && c != reporter.times.end() && c->second > 0) {
    const Scene& s = TheScene();
    std::printf("\nShirts bed, %zu pieces, piece %zu dragged: collision test and slide over Clipper's "
                "intersection: %.3f (below 1: the engine is faster)\n",
                s.published.laid.size(), s.moved, e->second / c->second);
  }
#ifdef VK_NO_ALLOCATION_COUNT
  std::printf("Allocations are not counted under the address sanitizer\n");
#else
  if (g_engineEvents > 0)
    std::printf("Engine allocations per drag event: %.3f\n", double(g_engineAllocations) / double(g_engineEvents));
#endif
  benchmark::Shutdown();
  return 0;
}
