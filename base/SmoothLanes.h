// The refinement pass of the smoothing for several curves at once, each lane of a
// register one curve's: written once over a lane type L, which the smoothing
// (SmoothCurve.cpp, two curves in SSE2 registers) and its AVX unit (SmoothLanesAvx.cpp,
// four curves, compiled for AVX alone) fill in. Only this file and the units that
// fill it in include it, and it includes nothing: a unit compiled for AVX must not
// emit an inline function of a shared header that the rest of the program could
// then take.
//
// L gives D (a double per curve) and F (a float per curve); Load (the x and y of
// the point at an index of each curve, as doubles), StoreFloats (floats of x and y
// back to that point of each curve); ToFloats and ToDoubles; Set (a number in every
// lane); Add and Mul (a + b and a * b, a the first operand even where both are NaN:
// which NaN such a sum gives depends on it); Plus and Times (the same, where the
// operands' order cannot change a bit); Sub, Div, Sqrt, Min and Max (as minpd and
// maxpd: the second operand where either is NaN); LessOrEqual (a lane mask) and
// Choose (the lanes of the first where the mask is set, of the second elsewhere).
#pragma once

namespace smoothlanes {

// RefinePassPaired for each lane's curve of `count` points (x, y floats in turn):
// every number takes the operations the one-curve pass gives it, operands in the
// same order, so each curve comes out with the bits it gets alone.
template <class L>
[[gnu::always_inline]] inline void RefinePassLanes(float* const* curves, int count, int h) {
  using D = typename L::D;
  using F = typename L::F;
  const D half = L::Set(0.5);
  // A vector's length, its squares added y + x (x + y when `xFirst`), and the
  // half-length as the smoothing raises it.
  const auto length = [](D x, D y, bool xFirst) {
    const D xx = L::Times(x, x), yy = L::Times(y, y);
    return L::Sqrt(xFirst ? L::Add(xx, yy) : L::Add(yy, xx));
  };
  const auto halfLength = [&](D x, D y, bool xFirst) {
    return L::Max(L::Set(1e-6), L::Times(length(x, y, xFirst), half));
  };
  D ax, ay, bx, by;
  L::Load(curves, 0, &ax, &ay);
  L::Load(curves, h, &bx, &by);
  D abx = L::Sub(bx, ax), aby = L::Sub(by, ay);
  D m1x = L::Times(L::Add(ax, bx), half), m1y = L::Times(L::Add(ay, by), half);
  D d1 = halfLength(abx, aby, true);
  D twoD1 = L::Plus(d1, d1);
  D q1x, q1y, q2x, q2y;
  F q2xf, q2yf;  // q2 as floats
  const auto step = [&](int i) {
    D cx, cy;
    L::Load(curves, i + 2 * h, &cx, &cy);
    const D bcx = L::Sub(cx, bx), bcy = L::Sub(cy, by);
    const D d2 = halfLength(bcx, bcy, false);
    const D r = L::Div(L::Min(d2, d1), L::Max(d2, d1));
    const D twoD2 = L::Plus(d2, d2);
    const D t1x = L::Sub(bx, L::Div(L::Mul(bcx, d1), twoD2)), t1y = L::Sub(by, L::Div(L::Mul(bcy, d1), twoD2));
    const D t2x = L::Add(L::Div(L::Mul(abx, d2), twoD1), bx), t2y = L::Add(L::Div(L::Mul(aby, d2), twoD1), by);
    const D m2x = L::Times(L::Add(bx, cx), half), m2y = L::Times(L::Add(by, cy), half);
    const D e = L::Div(length(L::Sub(m1x, t1x), L::Sub(m1y, t1y), false), d1);
    D w = L::Plus(L::Times(L::Times(e, e), L::Set(0.055)), L::Set(0.25));
    w = L::Add(L::Mul(L::Sub(w, L::Set(0.28)), r), L::Set(0.28));
    const D s = L::Times(L::Sub(L::Set(1), r), L::Set(0.14));
    const D wMinus = L::Sub(w, s), wPlus = L::Add(w, s);
    const D shorter = L::LessOrEqual(d2, d1);
    const D w1 = L::Choose(shorter, wMinus, wPlus), w2 = L::Choose(shorter, wPlus, wMinus);
    q1x = L::Add(L::Mul(L::Sub(t1x, m1x), w1), m1x);
    q1y = L::Add(L::Mul(L::Sub(t1y, m1y), w1), m1y);
    q2xf = L::ToFloats(L::Add(L::Mul(L::Sub(t2x, m2x), w2), m2x));
    q2yf = L::ToFloats(L::Add(L::Mul(L::Sub(t2y, m2y), w2), m2y));
    q2x = L::ToDoubles(q2xf);
    q2y = L::ToDoubles(q2yf);
    bx = cx;
    by = cy;
    abx = bcx;
    aby = bcy;
    m1x = m2x;
    m1y = m2y;
    d1 = d2;
    twoD1 = twoD2;
  };
  // The first step's q1 is the first new point; each later one is the midpoint of
  // its q1 (rounded to floats) and the step before's q2.
  step(0);
  L::StoreFloats(curves, h / 2, L::ToFloats(q1x), L::ToFloats(q1y));
  L::StoreFloats(curves, 3 * h / 2, q2xf, q2yf);
  for (int i = h; i < count - 2 * h; i += h) {
    const D prevX = q2x, prevY = q2y;
    step(i);
    L::StoreFloats(curves, i + h / 2, L::ToFloats(L::Times(L::Add(prevX, L::ToDoubles(L::ToFloats(q1x))), half)),
                   L::ToFloats(L::Times(L::Add(prevY, L::ToDoubles(L::ToFloats(q1y))), half)));
    L::StoreFloats(curves, i + 3 * h / 2, q2xf, q2yf);
  }
}

// Every pass of the subdivision over each lane's curve of `total` points, whose kept
// control points stand `step` apart.
template <class L>
[[gnu::always_inline]] inline void RefineLanes(float* const* curves, int total, int step) {
  for (int h = step; h >= 2; h /= 2)
    if (total > 2 * h) RefinePassLanes<L>(curves, total, h);
}

// Four curves at once with AVX (SmoothLanesAvx.cpp; only to be called where the
// machine has it).
void RefineFourCurves(float* const curves[4], int total, int step);

}  // namespace smoothlanes
