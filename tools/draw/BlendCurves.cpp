// Entry 31: a curve blended between two picked elements at a typed ratio.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "control/ToolController.h"
#include "formula/CurveSet.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int16_t kNumberClass = 7;
// Points spread along an element that is no curve of the other's control count.
constexpr int kLeastSpread = 8;

// A curve's control points; empty for any other element.
std::vector<FPoint> Controls(const CGeoRef& e) {
  CExpansion x;
  g_geometry.Expand(e, x);
  if (x.kind != kGeomSmoothCurve || !x.HasArrays() || x.CountWord() < 2) return {};
  const auto* p = reinterpret_cast<const FPoint*>(x.points);
  return {p, p + x.CountWord()};
}

// `n` points spread evenly along an element, its ends among them.
std::vector<FPoint> Spread(const CGeoRef& e, int n) {
  CGeoRef through;
  g_geometry.DivideIntoPoints(e, static_cast<int16_t>(n - 1), &through);
  CExpansion x;
  g_geometry.Expand(through, x);
  if (!x.HasArrays()) return {};
  if (x.kind == kGeomLine) {
    const SegmentRecord s{x.points[0], x.points[1], x.points[2], x.points[3], x.points[4]};
    const FPoint a = s.Start(), b = s.End();
    std::vector<FPoint> out;
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n - 1);
      out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    return out;
  }
  if (x.kind != kGeomSmoothCurve) return {};
  const auto* p = reinterpret_cast<const FPoint*>(x.points);
  return {p, p + x.CountWord()};
}

float Gap(FPoint a, FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

int16_t CDrawTool::DrawBlendedCurve(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  bool made = false;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    const CGeoRef first = PieceElement(c, refs[0], i, 1, piece, nullptr);
    const CGeoRef second = PieceElement(c, refs[1], i, 1, piece, nullptr);
    const float t = g_geometry.EvalTextValue(&c, kNumberClass, PieceInput(refs[2], i));
    std::vector<FPoint> a = Controls(first), b = Controls(second);
    if (a.empty() || a.size() != b.size()) {
      const int n = std::max({kLeastSpread, static_cast<int>(a.size()), static_cast<int>(b.size())});
      a = Spread(first, n);
      b = Spread(second, n);
    }
    CGeoRef curve;
    if (a.size() >= 2 && a.size() == b.size()) {
      // The second runs the first's way: its start is the end nearer the first's start.
      if (Gap(a.front(), b.back()) + Gap(a.back(), b.front()) < Gap(a.front(), b.front()) + Gap(a.back(), b.back()))
        std::reverse(b.begin(), b.end());
      std::vector<FPoint> blended(a.size());
      BlendCurves(a.data(), b.data(), blended.data(), static_cast<int>(a.size()) - 1, t);
      curve = g_geometry.MakeCurve(reinterpret_cast<const float*>(blended.data()), static_cast<int16_t>(blended.size()));
    }
    made = made || curve.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &curve, 1);
    sizes.Leave();
  }
  return made ? 0 : 1;
}
