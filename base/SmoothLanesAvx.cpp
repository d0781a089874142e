// The smoothing's refinement passes for four curves at once in AVX registers. This
// unit alone is compiled for AVX (the smoothing calls it only where the machine has
// it), so it includes nothing but the intrinsics and the pass itself, and all it
// defines besides RefineFourCurves stays within it.
#include "base/SmoothLanes.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace {

struct FourLanes {
  using D = __m256d;
  using F = __m128;
  static D Set(double v) { return _mm256_set1_pd(v); }
  // The x and y of point `index` of each curve.
  static void Load(float* const* curves, int index, D* x, D* y) {
    const auto pair = [&](int c) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(curves[c] + 2 * index)); };
    const __m128 low = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(0), pair(1)));   // x0 y0 x1 y1
    const __m128 high = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(2), pair(3)));  // x2 y2 x3 y3
    *x = _mm256_cvtps_pd(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    *y = _mm256_cvtps_pd(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
  }
  static void StoreFloats(float* const* curves, int index, F x, F y) {
    const __m128 low = _mm_unpacklo_ps(x, y), high = _mm_unpackhi_ps(x, y);
    _mm_storel_pi(reinterpret_cast<__m64*>(curves[0] + 2 * index), low);
    _mm_storeh_pi(reinterpret_cast<__m64*>(curves[1] + 2 * index), low);
    _mm_storel_pi(reinterpret_cast<__m64*>(curves[2] + 2 * index), high);
    _mm_storeh_pi(reinterpret_cast<__m64*>(curves[3] + 2 * index), high);
  }
  static F ToFloats(D v) { return _mm256_cvtpd_ps(v); }
  static D ToDoubles(F v) { return _mm256_cvtps_pd(v); }
  // a + b and a * b with a the first source operand, whose NaN the sum takes.
  static D Add(D a, D b) {
    D r;
    asm("vaddpd {%2, %1, %0|%0, %1, %2}" : "=x"(r) : "x"(a), "x"(b));
    return r;
  }
  static D Mul(D a, D b) {
    D r;
    asm("vmulpd {%2, %1, %0|%0, %1, %2}" : "=x"(r) : "x"(a), "x"(b));
    return r;
  }
  static D Plus(D a, D b) { return _mm256_add_pd(a, b); }
  static D Times(D a, D b) { return _mm256_mul_pd(a, b); }
  static D Sub(D a, D b) { return _mm256_sub_pd(a, b); }
  static D Div(D a, D b) { return _mm256_div_pd(a, b); }
  static D Sqrt(D a) { return _mm256_sqrt_pd(a); }
  static D Min(D a, D b) { return _mm256_min_pd(a, b); }
  static D Max(D a, D b) { return _mm256_max_pd(a, b); }
  static D LessOrEqual(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LE_OS); }
  static D Choose(D mask, D yes, D no) { return _mm256_blendv_pd(no, yes, mask); }
};

}  // namespace

namespace smoothlanes {

void RefineFourCurves(float* const curves[4], int total, int step) { RefineLanes<FourLanes>(curves, total, step); }

}  // namespace smoothlanes
#endif
