// Smooth curves: subdivision, trimming, length, crossings and offsets.
#include "base/SmoothCurve.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/PolylineCrossings.h"
#include "base/SmoothLanes.h"

namespace {

// How far IntersectCurveWith extends a curve beyond each end.
constexpr double kCurveExtension = 300;

using geom::Dist;
using geom::Length;
using geom::MakePoint;

bool IsTrimmed(const FPoint& cell) { return std::fabs(cell.x) >= 0.001 || std::fabs(cell.y) >= 0.001; }

// Output points the subdivision needs for n control points at a clamped level.
int SmoothCapacity(int level, int n) { return n < 1 ? 0 : (n - 1) * (1 << level) + 1; }

int ClampLevel(int level, int n) {
  if (n < 3) return 0;
  return std::clamp(level, 0, 4);
}

// One refinement pass: the points h apart gain the points halfway between. A step
// reads A, B, C and the next B, C, D, so the next step's first half-length d1 (and
// twice it) is this step's d2, carried over instead of taken again. (Carrying the
// span's vector and midpoint as well saves nothing under g++ -O3 and changes which
// NaN a curve through NaN and infinite points gives.)
void RefinePassPlain(FPoint* out, int count, int h) {
  FPoint prevQ2{};
  double d1 = std::max(Length(static_cast<double>(out[h].x) - out[0].x, static_cast<double>(out[h].y) - out[0].y) / 2,
                       1e-6);
  double twoD1 = 2 * d1;
  for (int i = 0; i < count - 2 * h; i += h) {
    const FPoint A = out[i], B = out[i + h], C = out[i + 2 * h];
    double abx = static_cast<double>(B.x) - A.x, aby = static_cast<double>(B.y) - A.y;
    double bcx = static_cast<double>(C.x) - B.x, bcy = static_cast<double>(C.y) - B.y;
    double d2 = std::max(Length(bcx, bcy) / 2, 1e-6);
    double r = std::min(d1, d2) / std::max(d1, d2);
    // Unit directions as (vector) / (2 d): the raised half-lengths keep a repeated
    // point from dividing by zero.
    const double twoD2 = 2 * d2;
    double t1x = B.x - d1 * bcx / twoD2, t1y = B.y - d1 * bcy / twoD2;
    double t2x = B.x + d2 * abx / twoD1, t2y = B.y + d2 * aby / twoD1;
    double m1x = (static_cast<double>(A.x) + B.x) / 2, m1y = (static_cast<double>(A.y) + B.y) / 2;
    double m2x = (static_cast<double>(B.x) + C.x) / 2, m2y = (static_cast<double>(B.y) + C.y) / 2;
    double e = Length(m1x - t1x, m1y - t1y) / d1;
    double w = ((e * e * 0.055 + 0.25) - 0.28) * r + 0.28;
    double s = (1 - r) * 0.14;
    double w1 = d2 <= d1 ? w - s : w + s;
    double w2 = d2 <= d1 ? w + s : w - s;
    FPoint q1 = MakePoint(m1x + w1 * (t1x - m1x), m1y + w1 * (t1y - m1y));
    FPoint q2 = MakePoint(m2x + w2 * (t2x - m2x), m2y + w2 * (t2y - m2y));
    out[i + h / 2] = i == 0 ? q1
                            : MakePoint((static_cast<double>(prevQ2.x) + q1.x) / 2,
                                        (static_cast<double>(prevQ2.y) + q1.y) / 2);
    out[i + 3 * h / 2] = q2;
    prevQ2 = q2;
    d1 = d2;
    twoD1 = twoD2;
  }
}

#if defined(__x86_64__)
// RefinePassPlain for x and y at once, each lane of a register one coordinate. Every
// number takes the same operations in the same order as there; the values that are
// one number per step (the half-lengths, the ratio, the weights) are kept in both
// lanes alike. A sum or product of two numbers that can both be NaN gives the first
// one's NaN, and the compiler takes them in whichever order suits it: those are
// written in assembly (Add, Mul), their operands in the order the plain pass is
// compiled to (a length's squares y first, but x first for the first span of a
// pass; a product the vector first; a sum the point last; a midpoint the earlier
// point first), so that even the sign of a NaN comes out the same.
namespace paired {

// a + b and a * b, a the first operand.
inline __m128d Add(__m128d a, __m128d b) {
  asm("addpd {%1, %0|%0, %1}" : "+x"(a) : "x"(b));
  return a;
}
inline __m128d Mul(__m128d a, __m128d b) {
  asm("mulpd {%1, %0|%0, %1}" : "+x"(a) : "x"(b));
  return a;
}
inline __m128d Load(const FPoint& p) {
  return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&p))));
}
inline void Store(FPoint& p, __m128d v) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&p), _mm_castps_si128(_mm_cvtpd_ps(v)));
}
inline void StoreFloats(FPoint& p, __m128 v) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&p), _mm_castps_si128(v));
}
// The point rounded to floats, as doubles again.
inline __m128d Round(__m128d v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }
// The vector's length in both lanes, its squares added y + x (x + y when `xFirst`).
inline __m128d Length(__m128d v, bool xFirst) {
  const __m128d sq = _mm_mul_pd(v, v);
  const __m128d x = _mm_unpacklo_pd(sq, sq), y = _mm_unpackhi_pd(sq, sq);
  return _mm_sqrt_pd(xFirst ? Add(x, y) : Add(y, x));
}
// std::max(half the vector's length, 1e-6).
inline __m128d HalfLength(__m128d v, bool xFirst) {
  return _mm_max_pd(_mm_set1_pd(1e-6), _mm_mul_pd(Length(v, xFirst), _mm_set1_pd(0.5)));
}

}  // namespace paired

// Inlined where it is used, as RefinePass below is.
[[gnu::always_inline]] inline void RefinePassPaired(FPoint* out, int count, int h) {
  using namespace paired;
  const __m128d half = _mm_set1_pd(0.5);
  const __m128d a = Load(out[0]);
  __m128d b = Load(out[h]);
  __m128d ab = _mm_sub_pd(b, a);
  __m128d m1 = _mm_mul_pd(Add(a, b), half);
  __m128d d1 = HalfLength(ab, true);
  __m128d twoD1 = _mm_add_pd(d1, d1);
  // One step over A, B and C = out[i + 2h]: q1 (not rounded) and q2 (rounded to
  // floats, and as doubles again); then B and C become the next step's A and B.
  __m128d q1, q2;
  __m128 q2f;
  const auto step = [&](int i) {
    const __m128d c = Load(out[i + 2 * h]);
    const __m128d bc = _mm_sub_pd(c, b);
    const __m128d d2 = HalfLength(bc, false);
    const __m128d r = _mm_div_pd(_mm_min_pd(d2, d1), _mm_max_pd(d2, d1));
    const __m128d twoD2 = _mm_add_pd(d2, d2);
    const __m128d t1 = _mm_sub_pd(b, _mm_div_pd(Mul(bc, d1), twoD2));
    const __m128d t2 = Add(_mm_div_pd(Mul(ab, d2), twoD1), b);
    const __m128d m2 = _mm_mul_pd(Add(b, c), half);
    const __m128d e = _mm_div_pd(Length(_mm_sub_pd(m1, t1), false), d1);
    __m128d w = _mm_add_pd(_mm_mul_pd(_mm_mul_pd(e, e), _mm_set1_pd(0.055)), _mm_set1_pd(0.25));
    w = _mm_add_pd(Mul(_mm_sub_pd(w, _mm_set1_pd(0.28)), r), _mm_set1_pd(0.28));
    const __m128d s = _mm_mul_pd(_mm_sub_pd(_mm_set1_pd(1), r), _mm_set1_pd(0.14));
    const __m128d wMinus = _mm_sub_pd(w, s), wPlus = Add(w, s);
    const bool shorter = _mm_cvtsd_f64(d2) <= _mm_cvtsd_f64(d1);
    const __m128d w1 = shorter ? wMinus : wPlus, w2 = shorter ? wPlus : wMinus;
    q1 = Add(Mul(_mm_sub_pd(t1, m1), w1), m1);
    q2f = _mm_cvtpd_ps(Add(Mul(_mm_sub_pd(t2, m2), w2), m2));
    q2 = _mm_cvtps_pd(q2f);
    b = c;
    ab = bc;
    m1 = m2;
    d1 = d2;
    twoD1 = twoD2;
  };
  // The first step's q1 is the first new point; each later one is the midpoint of
  // its q1 and the step before's q2.
  step(0);
  Store(out[h / 2], q1);
  StoreFloats(out[3 * h / 2], q2f);
  for (int i = h; i < count - 2 * h; i += h) {
    const __m128d prevQ2 = q2;
    step(i);
    Store(out[i + h / 2], _mm_mul_pd(Add(prevQ2, Round(q1)), half));
    StoreFloats(out[i + 3 * h / 2], q2f);
  }
}

// Two curves in the lanes of SSE2 registers, for RefinePassLanes.
struct TwoLanes {
  using D = __m128d;
  using F = __m128;  // the low two floats
  static D Set(double v) { return _mm_set1_pd(v); }
  static void Load(float* const* curves, int index, D* x, D* y) {
    const __m128i both = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(curves[0] + 2 * index)),
                                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(curves[1] + 2 * index)));
    const __m128 xy = _mm_shuffle_ps(_mm_castsi128_ps(both), _mm_castsi128_ps(both), _MM_SHUFFLE(3, 1, 2, 0));
    *x = _mm_cvtps_pd(xy);
    *y = _mm_cvtps_pd(_mm_movehl_ps(xy, xy));
  }
  static void StoreFloats(float* const* curves, int index, F x, F y) {
    const __m128 xy = _mm_unpacklo_ps(x, y);
    _mm_storel_pi(reinterpret_cast<__m64*>(curves[0] + 2 * index), xy);
    _mm_storeh_pi(reinterpret_cast<__m64*>(curves[1] + 2 * index), xy);
  }
  static F ToFloats(D v) { return _mm_cvtpd_ps(v); }
  static D ToDoubles(F v) { return _mm_cvtps_pd(v); }
  static D Add(D a, D b) { return paired::Add(a, b); }
  static D Mul(D a, D b) { return paired::Mul(a, b); }
  static D Plus(D a, D b) { return _mm_add_pd(a, b); }
  static D Times(D a, D b) { return _mm_mul_pd(a, b); }
  static D Sub(D a, D b) { return _mm_sub_pd(a, b); }
  static D Div(D a, D b) { return _mm_div_pd(a, b); }
  static D Sqrt(D a) { return _mm_sqrt_pd(a); }
  static D Min(D a, D b) { return _mm_min_pd(a, b); }
  static D Max(D a, D b) { return _mm_max_pd(a, b); }
  static D LessOrEqual(D a, D b) { return _mm_cmple_pd(a, b); }
  static D Choose(D mask, D yes, D no) { return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no)); }
};

// Whether this machine runs the four-curve pass (AVX, and the system keeps its
// registers).
bool HasFourLanes() {
  static const bool has = __builtin_cpu_supports("avx");
  return has;
}
#endif

// The pass the smoothing takes on this machine. Kept within the smoothing, which then
// loads the pass's constants once for all passes (about 25 fewer instructions a pass).
[[gnu::always_inline]] inline void RefinePass(FPoint* out, int count, int h) {
  if (count <= 2 * h) return;
#if defined(__x86_64__)
  RefinePassPaired(out, count, h);
#else
  RefinePassPlain(out, count, h);
#endif
}

// Whether the subdivision keeps control point i: the first, and each at least 0.02
// from its predecessor.
bool KeptPoint(const FPoint* points, int i) { return i == 0 || Dist(points[i], points[i - 1]) >= 0.02; }

// The subdivision without trimming. When `index` is given it receives, for every
// control point, the output index of the point it was kept as or merged into.
void SmoothUntrimmed(int level, const FPoint* points, int n, FPoint* out, int* count,
                     std::vector<int>* index) {
  *count = 0;
  if (n < 1) return;
  level = ClampLevel(level, n);
  const int step = 1 << level;
  if (index) index->assign(n, 0);

  // merged[a] is set when a dropped point followed kept point a - 1; allocated
  // only when something is dropped.
  std::vector<char> merged;
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (KeptPoint(points, i)) {
      out[k * step] = points[i];
      if (index) (*index)[i] = k;
      ++k;
    } else {
      if (merged.empty()) merged.assign(n + 1, 0);
      merged[k] = 1;
      if (index) (*index)[i] = k - 1;
    }
  }
  // The kept points and the refinement write every slot before `total`, except the
  // inside of the one span when only two points are kept (it stays straight and is
  // not refined). Those slots, and the ones past `total` that dropped points leave
  // unused, are set to zero so that every slot of `out` is defined.
  int total = (k - 1) * step + 1;
  if (k == 2) std::fill(out + 1, out + step, FPoint{});
  std::fill(out + total, out + SmoothCapacity(level, n), FPoint{});
  if (level != 0 && k != 2)
    for (int h = step; h >= 2; h /= 2) RefinePass(out, total, h);

  if (merged.empty()) {
    *count = total;
    if (index)
      for (int& j : *index) j *= step;
    return;
  }
  // With two kept points the span between them is straight whichever of them the
  // dropped points followed.
  if (k == 2) merged[1] = 1;
  std::vector<int> position(k);
  int w = 0;
  for (int a = 0; a < k; ++a) {
    position[a] = w;
    int span = (a == k - 1 || merged[a + 1]) ? 1 : step;
    for (int j = 0; j < span; ++j) out[w++] = out[a * step + j];
  }
  *count = w;
  if (index)
    for (int& j : *index) j = position[j];
}

// Moves p by `distance` along the segment p -> q (the point itself when the segment
// is too short to give a direction).
FPoint MoveAlongSegment(const FPoint& p, const FPoint& q, double distance) {
  LineEquation eq;
  if (CalcLineEquation(p, q, &eq) != 0) return p;
  FPoint r;
  MovePointAlongLine(p, eq, static_cast<float>(distance), &r);
  return r;
}

// Cuts the polyline to the part between arc lengths s and e; lengths outside the
// polyline extend its end segments.
void TrimPolyline(FPoint* pts, int* count, double s, double e, std::vector<FPoint>& scratch) {
  const int n = *count;
  if (n < 2) return;  // a single point has no direction to extend along
  scratch.assign(pts, pts + n);
  int w = 0;
  double acc = 0;
  bool started = false;
  for (int i = 0; i + 1 < n; ++i) {
    const FPoint& a = scratch[i];
    const FPoint& b = scratch[i + 1];
    double len = Dist(a, b);
    bool last = i == n - 2;
    if (started) {
      pts[w++] = a;
    } else if (s - acc < len - 0.001 || last) {
      pts[w++] = MoveAlongSegment(a, b, s - acc);
      started = true;
    }
    if (e - acc <= len + 0.001 || last) {
      pts[w++] = MoveAlongSegment(a, b, e - acc);
      break;
    }
    acc += len;
  }
  *count = w;
}

double PolylineLength(const FPoint* pts, int count) {
  double len = 0;
  for (int i = 0; i + 1 < count; ++i) len += Dist(pts[i], pts[i + 1]);
  return len;
}

// The level-3 polyline of a curve with its own trim cell.
std::vector<FPoint> SmoothedCurve(const FPoint* points, int n) {
  std::vector<FPoint> out(std::max(SmoothCapacity(3, n), 1));
  int count = 0;
  SmoothUntrimmed(3, points, n, out.data(), &count, nullptr);
  if (IsTrimmed(points[n])) {
    std::vector<FPoint> scratch;
    TrimPolyline(out.data(), &count, points[n].x, points[n].y, scratch);
  }
  out.resize(count);
  return out;
}

// The level-3 polyline of the whole curve (its own trim ignored), extended by
// kCurveExtension beyond both ends, with its untrimmed length.
std::vector<FPoint> ExtendedCurve(const FPoint* points, int n, double* length) {
  std::vector<FPoint> out(std::max(SmoothCapacity(3, n), 1));
  int count = 0;
  SmoothUntrimmed(3, points, n, out.data(), &count, nullptr);
  *length = PolylineLength(out.data(), count);
  std::vector<FPoint> scratch;
  TrimPolyline(out.data(), &count, -kCurveExtension, *length + kCurveExtension, scratch);
  out.resize(count);
  return out;
}

void CrossWithLine(const std::vector<FPoint>& c, const SegmentRecord& seg, CrossingSink& found) {
  FPoint end;
  PointAtDistanceFromNearerEnd(seg, seg.Start(), seg.length, &end);
  LineEquation line;
  if (c.empty() || CalcLineEquation(seg.Start(), end, &line) != 0) return;
  float prev;
  SignedDistanceToLine(c[0], line, &prev);
  for (size_t j = 1; j < c.size() && !found.Full(); ++j) {
    float d;
    SignedDistanceToLine(c[j], line, &d);
    if (static_cast<double>(prev) * d <= 0.0001) {
      LineEquation piece;
      FPoint x;
      if (CalcLineEquation(c[j - 1], c[j], &piece) == 0 && IntersectLineEquations(piece, line, &x) == 1)
        found.Add(x);
    }
    prev = d;
  }
}

void CrossWithCircle(const std::vector<FPoint>& c, const ArcRecord& circle, CrossingSink& found) {
  for (size_t j = 1; j < c.size() && !found.Full(); ++j) {
    SegmentRecord seg;
    if (MakeSegment(c[j - 1], c[j], &seg) != 0) continue;
    FPoint x[2];
    int r = IntersectSegmentCircle(seg, circle, &x[0], &x[1]);
    if (r == -1) continue;
    for (int i = 0; i < (r == 0 ? 2 : 1); ++i)
      if (TestPointOnSegmentRecord(seg, x[i], 0) != -1) found.Add(x[i]);
  }
}

bool SameControlPoints(const FPoint* a, int n, const FPoint* b, int m) {
  if (n != m) return false;
  for (int i = 0; i < n; ++i)
    if (Dist(a[i], b[i]) > 0.01) return false;
  return true;
}

// The arc length along `pts` at which x lies, or -1 when it lies on no segment.
double ArcLengthAt(const std::vector<FPoint>& pts, const FPoint& x) {
  double acc = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    double len = Dist(pts[i - 1], pts[i]);
    double d = Dist(x, pts[i - 1]);
    if (std::fabs(len - d - Dist(x, pts[i])) < 0.001) return acc + d;
    acc += len;
  }
  return -1;
}

// A line through `from` at right angles to the direction from -> to, turned by
// +90 (left) or -90 degrees; given as two points for IntersectCurves.
void NormalLine(const FPoint& from, const FPoint& to, bool left, FPoint line[2]) {
  double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
  line[0] = from;
  line[1] = left ? MakePoint(from.x - dy, from.y + dx) : MakePoint(from.x + dy, from.y - dx);
}

}  // namespace

void RefineSmoothPass(FPoint* out, int count, int h, bool plain) {
  if (plain) {
    if (count > 2 * h) RefinePassPlain(out, count, h);
  } else {
    RefinePass(out, count, h);
  }
}

namespace {

// The curve's trim cell applied to its `count` smoothed points in `out`: 0, or 1 with
// count 0 when scratch memory cannot be had.
int16_t ApplyTrim(const FPoint* points, int n, FPoint* out, int* count) {
  if (!IsTrimmed(points[n])) return 0;
  try {
    std::vector<FPoint> scratch;
    TrimPolyline(out, count, points[n].x, points[n].y, scratch);
  } catch (const std::bad_alloc&) {
    *count = 0;
    return 1;
  }
  return 0;
}

}  // namespace

int16_t SmoothCurve(int level, const FPoint* points, int n, FPoint* out, int* count) {
  *count = 0;
  if (n < 1) return 0;
  if (n > INT_MAX / 16) return 1;
  try {
    SmoothUntrimmed(level, points, n, out, count, nullptr);
  } catch (const std::bad_alloc&) {
    *count = 0;
    return 1;
  }
  return ApplyTrim(points, n, out, count);
}

void SmoothCurves(int level, int n, const FPoint* const* points, FPoint* const* out, int* counts,
                  int16_t* results, int m, int most) {
  int c = 0;
#if defined(__x86_64__)
  // Curves whose control points are all kept are refined side by side, four or two
  // at a time (the steps of one curve wait on each other, those of others do not);
  // the others, and those left over, are smoothed alone.
  const int used = ClampLevel(level, n);  // 0 below three points
  const int lanes = most >= 4 && HasFourLanes() ? 4 : std::min(most, 2);
  if (used != 0 && n <= INT_MAX / 16 && lanes >= 2) {
    const int step = 1 << used, total = (n - 1) * step + 1;
    const auto keepsAll = [n](const FPoint* p) {
      for (int i = 1; i < n; ++i)
        if (!KeptPoint(p, i)) return false;
      return true;
    };
    // The curves to work out together; one whose points are not all kept is
    // smoothed alone at once.
    float* batch[4];
    int members[4];
    int size = 0;
    const auto refine = [&] {
      if (size == 4) {
        smoothlanes::RefineFourCurves(batch, total, step);
      } else if (size >= 2) {
        smoothlanes::RefineLanes<TwoLanes>(batch, total, step);
      }
      if (size % 2 == 1) {  // the last one alone
        FPoint* const alone = out[members[size - 1]];
        for (int h = step; h >= 2; h /= 2) RefinePass(alone, total, h);
      }
      for (int k = 0; k < size; ++k) {
        const int j = members[k];
        counts[j] = total;
        results[j] = ApplyTrim(points[j], n, out[j], &counts[j]);
      }
      size = 0;
    };
    for (; c < m; ++c) {
      if (!keepsAll(points[c])) {
        results[c] = SmoothCurve(level, points[c], n, out[c], &counts[c]);
        continue;
      }
      for (int i = 0; i < n; ++i) out[c][i * step] = points[c][i];
      batch[size] = reinterpret_cast<float*>(out[c]);
      members[size++] = c;
      if (size == lanes) refine();
    }
    refine();
    return;
  }
#endif
  for (; c < m; ++c) results[c] = SmoothCurve(level, points[c], n, out[c], &counts[c]);
}

int16_t CalcSmoothCurveLength(const FPoint* points, int* n, float* length) {
  *length = 0;
  if (*n < 1) {
    *n = 0;
    return 0;
  }
  try {
    std::vector<FPoint> pts = SmoothedCurve(points, *n);
    *n = static_cast<int>(pts.size());
    *length = static_cast<float>(PolylineLength(pts.data(), *n));
  } catch (const std::bad_alloc&) {
    *n = 0;
    return 1;
  }
  return 0;
}

int16_t IntersectCurveWith(const FPoint* points, int n, int partnerType, const void* partner,
                           int partnerCount, std::vector<FPoint>* out) {
  const size_t had = out->size();
  if (n < 1) return 0;
  const auto* other = static_cast<const FPoint*>(partner);
  if (partnerType == kGeomSmoothCurve && SameControlPoints(points, n, other, partnerCount)) return 0;
  CrossingSink found{out, had + kMaxCurveCrossings};
  try {
    double length;
    std::vector<FPoint> curve = ExtendedCurve(points, n, &length);
    if (partnerType == kGeomLine) {
      CrossWithLine(curve, *static_cast<const SegmentRecord*>(partner), found);
    } else if (partnerType == kGeomArc) {
      CrossWithCircle(curve, *static_cast<const ArcRecord*>(partner), found);
    } else if (partnerType == kGeomSmoothCurve && partnerCount >= 1) {
      double otherLength;
      CrossPolylines(curve, ExtendedCurve(other, partnerCount, &otherLength), found);
      // Curves that meet end to end share that point, whether or not the search
      // above found it.
      std::vector<FPoint> a = SmoothedCurve(points, n);
      std::vector<FPoint> b = SmoothedCurve(other, partnerCount);
      if (!a.empty() && !b.empty()) {
        for (const FPoint* mine : {&a.front(), &a.back()})
          for (const FPoint* theirs : {&b.front(), &b.back()})
            if (Dist(*mine, *theirs) <= 0.001) found.Add(*mine);
      }
    }
  } catch (const std::bad_alloc&) {
    out->resize(had);
    return 1;
  }
  return 0;
}

int16_t IntersectCurveWith(const FPoint* points, int n, int partnerType, const void* partner,
                           int partnerCount, FPoint* out, int* count) {
  *count = 0;
  std::vector<FPoint> found;
  try {
    if (IntersectCurveWith(points, n, partnerType, partner, partnerCount, &found) != 0) return 1;
  } catch (const std::bad_alloc&) {
    return 1;
  }
  std::copy(found.begin(), found.end(), out);
  *count = static_cast<int>(found.size());
  return 0;
}

int16_t OffsetCurveControlPoints(int mode, const FPoint& ref, const float distances[2],
                                 FPoint* points, int n) {
  const int size = std::abs(mode);
  if (size > 2) return 1;
  if (n < 2) return 0;
  try {
    const FPoint savedCell = points[n];
    std::vector<FPoint> shown = SmoothedCurve(points, n);

    points[n] = FPoint{};
    std::vector<FPoint> q(SmoothCapacity(3, n));
    std::vector<int> index;
    int m = 0;
    SmoothUntrimmed(3, points, n, q.data(), &m, &index);
    if (m < 2) {
      points[n] = savedCell;
      return 0;
    }

    int side = size == 1 ? 1 : size == 2 ? -1 : PointSideOfPolyline(q.data(), m, ref);
    double d0 = side * static_cast<double>(distances[0]);
    double d1 = mode < 0 ? side * static_cast<double>(distances[1]) : d0;

    auto shiftedLine = [&](int a, double offset, LineEquation* eq) {
      LineEquation base;
      if (CalcLineEquation(q[a], q[a + 1], &base) != 0) return false;
      OffsetLineEquation(base, static_cast<float>(offset), eq);
      return true;
    };
    double offset = d0;
    for (int k = 0; k < n; ++k) {
      // A point merged into its predecessor keeps the predecessor's offset.
      if (k == 0 || index[k] != index[k - 1]) offset = d0 + k * (d1 - d0) / (n - 1);
      const int j = index[k];
      LineEquation before, after;
      FPoint moved = points[k];
      bool hasBefore = j > 0 && shiftedLine(j - 1, offset, &before);
      bool hasAfter = j < m - 1 && shiftedLine(j, offset, &after);
      if (j == 0) {
        if (hasAfter) ProjectPointOnLine(points[k], after, &moved);
      } else if (j == m - 1) {
        if (hasBefore) ProjectPointOnLine(points[k], before, &moved);
      } else if (hasBefore && hasAfter) {
        if (IntersectLineEquations(before, after, &moved) != 1)
          ProjectPointOnLine(points[k], before, &moved);
      } else if (hasBefore || hasAfter) {
        ProjectPointOnLine(points[k], hasBefore ? before : after, &moved);
      }
      points[k] = moved;
    }

    if (!IsTrimmed(savedCell) || shown.size() < 2) {
      points[n] = savedCell;
      return 0;
    }
    // Keep the trimmed ends on the normals of the old ends.
    const FPoint oldStart = shown.front(), oldEnd = shown.back();
    const int last = static_cast<int>(shown.size()) - 1;
    int a = 1;
    while (a < last && Dist(oldStart, shown[a]) < 1.0) ++a;
    int b = std::max(last - 1, 0);
    while (b > 2 && Dist(oldEnd, shown[b]) < 1.0) --b;
    FPoint startNormal[2], endNormal[2];
    NormalLine(oldStart, shown[std::min(a + 1, last)], true, startNormal);
    NormalLine(oldEnd, shown[std::max(b - 1, 0)], false, endNormal);

    int count = n;
    float length;
    CalcSmoothCurveLength(points, &count, &length);
    points[n] = {static_cast<float>(-kCurveExtension), static_cast<float>(length + kCurveExtension)};
    FPoint x0, x1;
    bool hit0 = IntersectCurves(kGeomLine, startNormal, 2, kGeomSmoothCurve, points, n, oldStart, &x0) == 1;
    bool hit1 = IntersectCurves(kGeomLine, endNormal, 2, kGeomSmoothCurve, points, n, oldEnd, &x1) == 1;
    std::vector<FPoint> extended = SmoothedCurve(points, n);
    double a0 = hit0 ? ArcLengthAt(extended, x0) : -1;
    double a1 = hit1 ? ArcLengthAt(extended, x1) : -1;
    if (a0 < 0 || a1 < 0) {
      points[n] = savedCell;  // a normal misses the new curve: keep the old trim
      return 0;
    }
    if (std::fabs(a0) > 0.001) a0 -= kCurveExtension;
    if (std::fabs(a1) > 0.001) a1 -= kCurveExtension;
    bool swapped = a1 <= a0;
    double lo = swapped ? a1 : a0, hi = swapped ? a0 : a1;
    const FPoint& hiPoint = swapped ? x0 : x1;
    if (hi - lo > 0.01 && Dist(hiPoint, points[n - 1]) <= 0.01 && std::fabs(lo) <= 0.001)
      points[n] = FPoint{};
    else
      points[n] = {static_cast<float>(lo), static_cast<float>(hi)};
  } catch (const std::bad_alloc&) {
    return 1;
  }
  return 0;
}
