// The internal nesting engine and the automatic marker (its run, and the run followed
// by its compaction pass) beside libnest2d on every published strip-packing instance of
// the folder (each sub-folder <name> holding <name>.xml),
// in one table: per instance, pieces placed of demanded, used strip length,
// utilization and wall time, and the ratios ours / libnest2d's. Each instance is scaled
// uniformly to a 150 cm board height and given as the same polygons to both nesters.
// libnest2d runs its NFP placer with first-fit selection on a box whose length is
// bisected to 0.1 %, with rotations {0} and with the instance's orientations, on the
// pieces and on their convex hulls (its Clipper back end treats pieces as convex, so
// only the hull runs are sure to be valid). Every layout is written as a text file and
// checked by bench/check_nesting_layouts.py (shapely) in the same run.
//
//   nesting_bench [instance folder] [layout folder]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Nest2dPeer.h"
#include "base/GeomKernel.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "nesting/AutoMarkEngine.h"
#include "nesting/NestRun.h"
#include "nesting/tests/NestingKit.h"
#include "testkit/EsicupReader.h"

namespace {

constexpr double kBoard = 150;    // cm
constexpr double kUnit = 1000;    // libnest2d's integer units per cm

using Poly = std::vector<EsicupPoint>;  // open

struct Demand {
  Poly shape, hull;
  std::vector<double> angles;
  double area = 0;
};

double SignedArea(const Poly& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const EsicupPoint& u = p[i];
    const EsicupPoint& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

Poly CounterClockwise(Poly p) {
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  return p;
}

// Andrew's monotone chain, counter-clockwise.
Poly Hull(Poly p) {
  std::sort(p.begin(), p.end(), [](const EsicupPoint& a, const EsicupPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  const auto cross = [](const EsicupPoint& o, const EsicupPoint& a, const EsicupPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  Poly h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  h.resize(k - 1);
  return h;
}

struct Result {
  std::string nester;  // ours, nest2d, ...
  int placed = 0, demanded = 0;
  double length = 0, utilization = 0, seconds = 0;
  int errors = 0;  // runs of the bisection libnest2d gave up on (counted as not fitting)
  std::string file;
};

struct Placed {
  int index;
  double angle;
  Poly outline;
};

// The layout file the checker reads: a header, then one line a placed piece.
void WriteLayout(const std::string& path, const std::string& instance, const std::string& nester,
                 const std::vector<Demand>& demand, const std::vector<Placed>& placed, const Result& r) {
  std::ofstream out(path);
  out.precision(10);
  out << "instance " << instance << "\nnester " << nester << "\nboard " << kBoard << "\ndemanded " << demand.size()
      << "\nlength " << r.length << "\nutilization " << r.utilization << "\n";
  for (size_t i = 0; i < demand.size(); ++i) {
    out << "allowed " << i;
    for (double a : demand[i].angles) out << " " << a;
    out << "\nshape " << i;
    for (const EsicupPoint& q : demand[i].shape) out << " " << q.x << " " << q.y;
    out << "\n";
  }
  for (const Placed& p : placed) {
    out << "piece " << p.index << " " << p.angle;
    for (const EsicupPoint& q : p.outline) out << " " << q.x << " " << q.y;
    out << "\n";
  }
}

void Measure(const std::vector<Demand>& demand, const std::vector<Placed>& placed, Result& r) {
  r.demanded = static_cast<int>(demand.size());
  r.placed = static_cast<int>(placed.size());
  double area = 0, x0 = INFINITY, x1 = -INFINITY;
  for (const Placed& p : placed) {
    area += std::fabs(SignedArea(p.outline));
    for (const EsicupPoint& q : p.outline) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
  }
  // The strip starts at 0 for ours; libnest2d's layouts are measured from their box.
  r.length = placed.empty() ? 0 : x1 - std::min(0.0, x0);
  r.utilization = r.length > 0 ? area / (r.length * kBoard) : 0;
}

// The demanded pieces waiting beside a fabric of the board's height, in order; each
// piece is numbered by `number` (0: none).
std::vector<CPlacedPiece*> LayWaiting(TestBed& bed, const std::vector<Demand>& demand,
                                      const std::vector<int>& number = {}) {
  std::vector<CPlacedPiece*> pieces;
  float x = 12000;  // waiting beside the fabric
  for (size_t i = 0; i < demand.size(); ++i) {
    Outline o;
    for (const EsicupPoint& p : demand[i].shape) o.push_back(FPoint{static_cast<float>(p.x), static_cast<float>(p.y)});
    o.push_back(o.front());
    float box[4];
    BoxOf(o, box);
    for (FPoint& p : o) p.x += x - box[0], p.y -= box[1];
    BoxOf(o, box);
    x = box[2] + 10;
    CPlacedPiece* piece = bed.Add(o, 0);
    piece->BuildGrainLine((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, box);
    if (i < number.size()) piece->SetPieceNumber(number[i]);
    pieces.push_back(piece);
  }
  return pieces;
}

// The pieces the run laid on bed 1, as the layout file lists them.
void CollectLaid(const std::vector<CPlacedPiece*>& pieces, std::vector<Placed>& placed) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i]->GetBedNumber() != 1) continue;
    Placed p{static_cast<int>(i), 0, {}};
    const Outline o = nesting::EngineOutline(*pieces[i]);
    for (size_t k = 0; k + 1 < o.size(); ++k) p.outline.push_back(EsicupPoint{o[k].x, o[k].y});
    placed.push_back(std::move(p));
  }
}

Result RunOurs(const std::vector<Demand>& demand, int workers, std::vector<Placed>& placed) {
  TestBed bed(static_cast<float>(kBoard), 9000);
  const std::vector<CPlacedPiece*> pieces = LayWaiting(bed, demand);
  const auto start = std::chrono::steady_clock::now();
  nesting::RunInternalNesting(nullptr, *bed.File(), 1, bed.Layer(), 1, workers);
  Result r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  CollectLaid(pieces, placed);
  r.nester = workers == 1 ? "ours-1" : "ours-workers";
  Measure(demand, placed, r);
  return r;
}

// The automatic marker's run (and its compaction pass) on the same bed. Consecutive
// copies of one shape are one piece number, so that a batch tries a shape once.
// `lowerLine` and `apart` choose the readings of the column fill's lower line and of
// the compaction's search box (AutoMarkEngine.h).
Result RunAutoMark(const std::vector<Demand>& demand, bool compact, int lowerLine, int apart,
                   std::vector<Placed>& placed) {
  TestBed bed(static_cast<float>(kBoard), 9000);
  bed.File()->SetCurrentLayerNumber(1);
  std::vector<int> number;
  for (size_t i = 0; i < demand.size(); ++i) {
    const bool same = i > 0 && demand[i].shape.size() == demand[i - 1].shape.size() &&
                      std::equal(demand[i].shape.begin(), demand[i].shape.end(), demand[i - 1].shape.begin(),
                                 [](const EsicupPoint& a, const EsicupPoint& b) { return a.x == b.x && a.y == b.y; });
    number.push_back(same ? number.back() : (i == 0 ? 1 : number.back() + 1));
  }
  const std::vector<CPlacedPiece*> pieces = LayWaiting(bed, demand, number);
  const auto start = std::chrono::steady_clock::now();
  {
    CAutoMarkEngine job;
    nesting::PrepareAutoMarkJob(job, *bed.File(), 1, true);
    job.lowerLine = static_cast<int16_t>(lowerLine);
    job.compactApart = static_cast<int16_t>(apart);
    job.Run();
    if (compact) job.Compact();
  }
  Result r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  CollectLaid(pieces, placed);
  r.nester = std::string("automark") + (compact ? "-compact" : "") + (lowerLine ? "-lowerW" : "") +
             (apart ? "-apart" : "");
  Measure(demand, placed, r);
  return r;
}

std::vector<PeerPoint> ClockwisePath(const Poly& ccw) {
  std::vector<PeerPoint> path;
  for (auto it = ccw.rbegin(); it != ccw.rend(); ++it) path.push_back(PeerPoint{std::llround(it->x * kUnit), std::llround(it->y * kUnit)});
  path.push_back(path.front());
  return path;
}

// One libnest2d run on a strip of `length`; true when every piece went onto the one bin.
bool Nest2d(const std::vector<Demand>& demand, bool hulls, const std::vector<double>& rotations, double length,
            std::vector<PeerPlacement>& placements, int& errors) {
  std::vector<std::vector<PeerPoint>> shapes;
  for (const Demand& d : demand) shapes.push_back(ClockwisePath(hulls ? d.hull : d.shape));
  std::vector<double> radians;
  for (double a : rotations) radians.push_back(a * M_PI / 180);
  const int fits = PeerNest(shapes, radians, std::llround(length * kUnit), std::llround(kBoard * kUnit), placements);
  if (fits < 0) ++errors;
  return fits > 0;
}

// libnest2d's placement of each piece: the transform of the nested shape (hull or
// piece) applied to the piece itself.
void Nest2dLayout(const std::vector<Demand>& demand, const std::vector<PeerPlacement>& items, std::vector<Placed>& placed) {
  placed.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].placed) continue;
    const double rot = items[i].rotation;
    const double c = std::cos(rot), s = std::sin(rot);
    Placed p{static_cast<int>(i), std::fmod(std::round(rot * 180 / M_PI) + 360, 360), {}};
    for (const EsicupPoint& q : demand[i].shape) {
      const double x = std::llround(q.x * kUnit), y = std::llround(q.y * kUnit);
      p.outline.push_back(EsicupPoint{(c * x - s * y + items[i].dx) / kUnit, (s * x + c * y + items[i].dy) / kUnit});
    }
    placed.push_back(std::move(p));
  }
}

Result RunNest2d(const std::vector<Demand>& demand, bool hulls, const std::vector<double>& rotations,
                 std::vector<Placed>& placed) {
  double area = 0, widest = 0, total = 0;
  for (const Demand& d : demand) {
    area += d.area;
    double x0 = INFINITY, x1 = -INFINITY;
    for (const EsicupPoint& q : (hulls ? d.hull : d.shape)) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
    widest = std::max(widest, x1 - x0);
    total += x1 - x0;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<PeerPlacement> items, best;
  double low = std::max(area / kBoard, widest), high = total + 1;
  // The first feasible strip: a long one, then its used length.
  int errors = 0;
  bool fits = Nest2d(demand, hulls, rotations, high, items, errors);
  if (fits) {
    best = items;
    std::vector<Placed> probe;
    Nest2dLayout(demand, items, probe);
    Result r;
    Measure(demand, probe, r);
    high = std::min(high, r.length * 1.0005);
  }
  while (fits && (high - low) > 0.001 * high) {
    const double mid = (low + high) / 2;
    if (Nest2d(demand, hulls, rotations, mid, items, errors)) high = mid, best = items;
    else low = mid;
  }
  Result r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (fits) Nest2dLayout(demand, best, placed);
  r.errors = errors;
  r.nester = std::string("nest2d") + (hulls ? "-hull" : "") + (rotations.size() > 1 ? "-rot" : "-0");
  Measure(demand, placed, r);
  return r;
}

// Our engine timed alone, before the jobs that share the machine: serially and with the
// hardware threads as workers, the best of five runs each, so that what the workers
// gain or cost is not blurred by the other nesters running beside them.
void TimeOursAlone(const std::vector<std::string>& names, const std::vector<std::vector<Demand>>& demands) {
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::printf("%-9s %12s %12s %9s   (ours alone, best of 5; %u hardware threads)\n", "instance", "serial ms",
              "workers ms", "ratio", threads);
  for (size_t i = 0; i < names.size(); ++i) {
    double best[2] = {INFINITY, INFINITY};
    for (int rep = 0; rep < 5; ++rep)
      for (int k = 0; k < 2; ++k) {
        std::vector<Placed> placed;
        best[k] = std::min(best[k], RunOurs(demands[i], k == 0 ? 1 : 0, placed).seconds);
      }
    std::printf("%-9s %12.2f %12.2f %9.3f\n", names[i].c_str(), 1000 * best[0], 1000 * best[1], best[1] / best[0]);
  }
  std::printf("\n");
  std::fflush(stdout);
}

// The instances of the folder: each sub-folder holding an instance file of its own
// name (<name>/<name>.xml), in name order.
std::vector<std::string> InstanceNames(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && std::filesystem::is_regular_file(entry.path() / (name + ".xml"))) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct Job {
  std::string instance;
  int kind;  // 0 ours serial, 1..4 libnest2d: pieces {0}, pieces orientations, hulls {0}, hulls orientations,
             // 5 ours with the hardware threads as workers, 6..9 the automatic marker: run, run and
             // compaction, run with the lower line W - y0 - ymin, run and compaction tracing the
             // pieces apart from the search box, 10 run with that lower line and compaction
  Result result;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : VK_NESTING_DIR;
  const std::string layouts = argc > 2 ? argv[2] : "nesting_layouts";
  std::filesystem::create_directories(layouts);
  std::vector<std::vector<Demand>> demands;
  std::vector<std::string> names;
  for (const std::string& name : InstanceNames(dir)) {
    EsicupInstance inst;
    std::string error;
    if (!ReadEsicupFile(dir + "/" + name + "/" + name + ".xml", inst, error)) {
      std::fprintf(stderr, "nesting_bench: %s\n", error.c_str());
      continue;
    }
    const double scale = kBoard / inst.boardHeight;
    std::vector<Demand> demand;
    for (const EsicupPiece& p : inst.pieces) {
      Demand d;
      for (const EsicupPoint& q : p.outline) d.shape.push_back(EsicupPoint{q.x * scale, q.y * scale});
      d.shape = CounterClockwise(d.shape);
      d.hull = Hull(d.shape);
      d.angles = p.angles;
      d.area = std::fabs(SignedArea(d.shape));
      for (int k = 0; k < p.quantity; ++k) demand.push_back(d);
    }
    if (demand.empty()) continue;
    names.push_back(name);
    demands.push_back(std::move(demand));
  }
  if (names.empty()) {
    std::fprintf(stderr, "nesting_bench: no instance in %s\n", dir.c_str());
    return 1;
  }
  TimeOursAlone(names, demands);
  std::vector<Job> jobs;
  for (const std::string& n : names)
    for (int k = 0; k < 11; ++k) jobs.push_back(Job{n, k, {}});
  // Independent runs side by side, three at a time (the machine is shared).
  std::mutex lock;
  size_t next = 0;
  const auto worker = [&] {
    for (;;) {
      size_t j;
      {
        std::lock_guard<std::mutex> g(lock);
        if (next >= jobs.size()) return;
        j = next++;
      }
      Job& job = jobs[j];
      const size_t i = std::find(names.begin(), names.end(), job.instance) - names.begin();
      const std::vector<Demand>& demand = demands[i];
      std::vector<double> orientations = demand.front().angles;
      std::vector<Placed> placed;
      if (job.kind == 0 || job.kind == 5) job.result = RunOurs(demand, job.kind == 0 ? 1 : 0, placed);
      else if (job.kind >= 6)
        job.result = RunAutoMark(demand, job.kind == 7 || job.kind >= 9, job.kind == 8 || job.kind == 10, job.kind == 9,
                                 placed);
      else job.result = RunNest2d(demand, job.kind >= 3, (job.kind % 2) ? std::vector<double>{0} : orientations, placed);
      job.result.file = layouts + "/" + job.instance + "-" + job.result.nester + ".txt";
      WriteLayout(job.result.file, job.instance, job.result.nester, demand, placed, job.result);
      std::lock_guard<std::mutex> g(lock);
      std::fprintf(stderr, "  %s %s done in %.1f s\n", job.instance.c_str(), job.result.nester.c_str(), job.result.seconds);
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();

  std::printf("%-9s %-24s %9s %11s %8s %9s %10s %10s %9s %8s\n", "instance", "nester", "placed", "length cm", "util %",
              "time s", "ours/len", "ours/util", "ours/time", "gave up");
  for (const std::string& n : names) {
    const Result* ours = nullptr;
    for (const Job& j : jobs)
      if (j.instance == n && j.kind == 0) ours = &j.result;
    for (const Job& j : jobs) {
      if (j.instance != n) continue;
      const Result& r = j.result;
      char placed[32];
      std::snprintf(placed, sizeof placed, "%d/%d", r.placed, r.demanded);
      std::printf("%-9s %-24s %9s %11.2f %8.2f %9.2f", n.c_str(), r.nester.c_str(), placed, r.length, 100 * r.utilization,
                  r.seconds);
      const bool peer = j.kind >= 1 && j.kind <= 4;
      if (peer && r.length > 0 && r.utilization > 0)
        std::printf(" %10.3f %10.3f %9.3f", ours->length / r.length, ours->utilization / r.utilization,
                    ours->seconds / r.seconds);
      else if (peer)
        std::printf(" %10s %10s %9s", "-", "-", "-");
      if (peer) std::printf(" %8d", r.errors);
      std::printf("\n");
    }
  }
  std::fflush(stdout);
  // The layouts checked in the same run by an independent polygon library.
  const std::string check = std::string("/usr/bin/python3 ") + VK_BENCH_SOURCE_DIR + "/check_nesting_layouts.py " + layouts;
  return std::system(check.c_str()) == 0 ? 0 : 2;
}
