// Smooths seeded control polygons through every entry point of the curve smoothing
// (SmoothCurve at levels -1 to 5, the smoothed length, crossings with a line, a
// circle and another curve, offsets in every mode) and prints a hash of every output
// float's bits, with the counts, per kind of polygon, entry point and level, so that
// two builds can be compared line for line (diff) before and after a change to the
// smoothing. The points a call leaves beyond its count are hashed on lines of their
// own ("tail"): callers read only the count. Usage: smooth_outputs [POLYGONS [KIND [FILE]]]
// (polygons of each kind and each count 1 to 40, 2000 unless told; only the named
// kind when one is given, so that the kinds can run side by side; with a file, every
// call's words are written there too, one call a line, to find where two builds first differ).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/GeomKernel.h"
#include "base/SmoothCurve.h"

namespace {

// splitmix64: the same numbers from every compiler and library.
struct Random {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
};

FILE* g_dump = nullptr;

struct Hash {
  uint64_t h = 0xcbf29ce484222325ull;
  uint64_t calls = 0;
  void Word(uint32_t w) {
    h ^= w;
    h *= 0x100000001b3ull;
    if (g_dump != nullptr) std::fprintf(g_dump, " %08x", w);
  }
  // Ends a call's words.
  void End(const char* entry, int level) {
    ++calls;
    if (g_dump != nullptr) std::fprintf(g_dump, " : %s %d %llu\n", entry, level, static_cast<unsigned long long>(calls));
  }
  void Float(float f) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    Word(w);
  }
  void Points(const FPoint* p, int n) {
    for (int i = 0; i < n; ++i) {
      Float(p[i].x);
      Float(p[i].y);
    }
  }
};

enum Kind { kRandom, kWavy, kRepeated, kCollinear, kTiny, kHuge, kNonFinite, kTrimmed, kKinds };
const char* const kKindNames[kKinds] = {"random", "wavy",  "repeated",   "collinear",
                                        "tiny",   "huge",  "non-finite", "trimmed"};

// A point within the drop distance of p, or just at or beyond it.
FPoint Near(const FPoint& p, Random& rng) {
  static const float kSteps[] = {0, 0.001f, 0.0199f, 0.019999f, 0.02f, 0.020001f, 0.03f};
  const float d = kSteps[rng.Below(7)];
  switch (rng.Below(4)) {
    case 0: return {p.x + d, p.y};
    case 1: return {p.x, p.y - d};
    case 2: return {p.x + d * 0.6f, p.y + d * 0.8f};
    default: return {std::nextafter(p.x, 1e30f), p.y};
  }
}

// n control points of the kind followed by the trim cell.
std::vector<FPoint> MakePolygon(Kind kind, int n, Random& rng) {
  std::vector<FPoint> pts;
  const float scales[] = {1e-3f, 1e-8f, 1e-20f, 1e-37f, 1e-42f};
  const float bigs[] = {1e6f, 1e15f, 1e30f, 1e37f, 3e38f};
  const float scale = kind == kTiny ? scales[rng.Below(5)] : kind == kHuge ? bigs[rng.Below(5)] : 100;
  const float ox = static_cast<float>(rng.Range(-1, 1)) * scale, oy = static_cast<float>(rng.Range(-1, 1)) * scale;
  const float dx = static_cast<float>(rng.Range(-1, 1)), dy = static_cast<float>(rng.Range(-1, 1));
  for (int i = 0; i < n; ++i) {
    FPoint p;
    switch (kind) {
      case kWavy:
      case kTrimmed:
        p = {i * 5.0f + static_cast<float>(rng.Range(-2, 2)),
             10 * std::sin(i * 0.7f) + static_cast<float>(rng.Range(-2, 2))};
        break;
      case kCollinear: {
        // Evenly or unevenly spaced along one line, now and then turning back.
        double t = rng.Below(3) == 0 ? i : rng.Range(-n, n);
        p = {static_cast<float>(ox + t * dx), static_cast<float>(oy + t * dy)};
        break;
      }
      default:
        p = {static_cast<float>(rng.Range(-1, 1)) * scale, static_cast<float>(rng.Range(-1, 1)) * scale};
        break;
    }
    if (i > 0 && (kind == kRepeated || rng.Below(16) == 0)) {
      const int r = rng.Below(10);
      if (r < 3) p = pts.back();
      else if (r < 6) p = Near(pts.back(), rng);
    }
    if (kind == kNonFinite && rng.Below(4) == 0) {
      const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), -0.0f, std::numeric_limits<float>::max()};
      (rng.Below(2) ? p.x : p.y) = odd[rng.Below(5)];
    }
    pts.push_back(p);
  }
  FPoint cell{};
  if (kind == kTrimmed) {
    static const float kSmall[] = {0, 0.0005f, -0.0009f, 0.001f, 0.0011f, -0.002f};
    switch (rng.Below(5)) {
      case 0: cell = {kSmall[rng.Below(6)], kSmall[rng.Below(6)]}; break;
      case 1: cell = {static_cast<float>(rng.Range(-40, 10)), static_cast<float>(rng.Range(0, n * 6.0 + 40))}; break;
      case 2: cell = {static_cast<float>(rng.Range(0, n * 3.0)), static_cast<float>(rng.Range(0, n * 3.0))}; break;
      case 3: cell = {0, static_cast<float>(rng.Range(0, n * 5.0))}; break;
      default: cell = {static_cast<float>(rng.Range(-300, 0)), std::numeric_limits<float>::quiet_NaN()}; break;
    }
  } else if (rng.Below(8) == 0) {
    cell = {0.0009f, -0.0009f};  // below the trim threshold: the whole curve
  }
  pts.push_back(cell);
  return pts;
}

constexpr int kMaxCount = 40;
constexpr int kLevels = 7;  // -1 to 5: both clamps

struct Hashes {
  Hash smooth[kLevels], tail[kLevels], length, line, circle, curve, offset;
};

void Run(Kind kind, int polygons, Hashes& out) {
  Random rng{0x5eed0000ull + static_cast<uint64_t>(kind)};
  std::vector<FPoint> buffer;
  std::vector<FPoint> crossings;
  const uint32_t kUnwritten = 0x7fc0dead;  // a NaN no computation gives
  for (int n = 1; n <= kMaxCount; ++n) {
    for (int p = 0; p < polygons; ++p) {
      const std::vector<FPoint> poly = MakePolygon(kind, n, rng);
      if (g_dump != nullptr) {
        Hash input;
        input.Points(poly.data(), n + 1);
        input.End("polygon", n);
      }
      for (int l = 0; l < kLevels; ++l) {
        const int level = l - 1;
        const int capacity = (n - 1) * 16 + 1;
        buffer.resize(capacity);
        for (FPoint& q : buffer) {
          std::memcpy(&q.x, &kUnwritten, 4);
          std::memcpy(&q.y, &kUnwritten, 4);
        }
        int count = -7;
        const int16_t r = SmoothCurve(level, poly.data(), n, buffer.data(), &count);
        Hash& h = out.smooth[l];
        h.Word(static_cast<uint32_t>(r));
        h.Word(static_cast<uint32_t>(count));
        h.Points(buffer.data(), count);
        h.End("level", level);
        const int clamped = n < 3 ? 0 : std::min(std::max(level, 0), 4);
        const int written = (n - 1) * (1 << clamped) + 1;
        if (count >= 0 && count < written) out.tail[l].Points(buffer.data() + count, written - count);
        out.tail[l].End("tail", level);
      }
      {
        int m = n;
        float length = -1;
        const int16_t r = CalcSmoothCurveLength(poly.data(), &m, &length);
        out.length.Word(static_cast<uint32_t>(r));
        out.length.Word(static_cast<uint32_t>(m));
        out.length.Float(length);
        out.length.End("length", 3);
      }
      // The crossings and offsets are slower: every eighth polygon.
      if (p % 8 != 0) continue;
      auto cross = [&](Hash& h, int type, const void* partner, int partnerCount) {
        crossings.clear();
        const int16_t r = IntersectCurveWith(poly.data(), n, type, partner, partnerCount, &crossings);
        h.Word(static_cast<uint32_t>(r));
        h.Word(static_cast<uint32_t>(crossings.size()));
        h.Points(crossings.data(), static_cast<int>(crossings.size()));
        h.End("cross", type);
      };
      const FPoint a = poly[rng.Below(n)], b = poly[rng.Below(n)];
      SegmentRecord seg;
      MakeSegment(a, {b.x + 1, b.y - 1}, &seg);
      cross(out.line, kGeomLine, &seg, 0);
      ArcRecord circle;
      MakeCircleRecord(a, static_cast<float>(rng.Range(0.5, 30)), &circle);
      cross(out.circle, kGeomArc, &circle, 0);
      const int m = 1 + rng.Below(kMaxCount);
      const std::vector<FPoint> other = MakePolygon(rng.Below(2) ? kWavy : kind, m, rng);
      cross(out.curve, kGeomSmoothCurve, other.data(), m);

      for (int mode = -2; mode <= 2; ++mode) {
        std::vector<FPoint> moved = poly;
        const float distances[2] = {static_cast<float>(rng.Range(-3, 3)), static_cast<float>(rng.Range(-3, 3))};
        const FPoint ref = poly[rng.Below(n)];
        const int16_t r = OffsetCurveControlPoints(mode, {ref.x + 0.5f, ref.y + 0.5f}, distances, moved.data(), n);
        out.offset.Word(static_cast<uint32_t>(r));
        out.offset.Points(moved.data(), n + 1);
        out.offset.End("offset", mode);
      }
    }
  }
}

void Print(const char* kind, const std::string& entry, const Hash& h) {
  std::printf("%-10s %-16s %016llx %llu\n", kind, entry.c_str(), static_cast<unsigned long long>(h.h),
              static_cast<unsigned long long>(h.calls));
}

}  // namespace

int main(int argc, char** argv) {
  const int polygons = argc > 1 ? std::atoi(argv[1]) : 2000;
  if (polygons < 1) {
    std::fprintf(stderr, "usage: smooth_outputs [POLYGONS [KIND]]\n");
    return 2;
  }
  const std::string only = argc > 2 ? argv[2] : "";
  if (argc > 3 && (g_dump = std::fopen(argv[3], "w")) == nullptr) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[3]);
    return 1;
  }
  for (int k = 0; k < kKinds; ++k) {
    if (!only.empty() && only != kKindNames[k]) continue;
    Hashes h;
    Run(static_cast<Kind>(k), polygons, h);
    for (int l = 0; l < kLevels; ++l) Print(kKindNames[k], "level " + std::to_string(l - 1), h.smooth[l]);
    for (int l = 0; l < kLevels; ++l) Print(kKindNames[k], "tail level " + std::to_string(l - 1), h.tail[l]);
    Print(kKindNames[k], "length", h.length);
    Print(kKindNames[k], "cross line", h.line);
    Print(kKindNames[k], "cross circle", h.circle);
    Print(kKindNames[k], "cross curve", h.curve);
    Print(kKindNames[k], "offset", h.offset);
    std::fflush(stdout);
  }
  return g_dump != nullptr && std::fclose(g_dump) != 0 ? 1 : 0;
}
