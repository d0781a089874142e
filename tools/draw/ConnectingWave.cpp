// Lines joining two elements' division points one division apart, and a wave line
// swinging between the two offsets of a path.
#include <vector>

#include "base/ElementKinds.h"
#include "control/ToolController.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

// Each method works through the target pieces, reads its inputs for piece i and joins one figure,
// or an empty reference, to the result. Both turn a typed length into a whole number of steps and
// place points by distance along an element through PointAt. The status is 0 once at least one
// piece has a figure, otherwise 1.
constexpr int16_t kLengthClass = 6;
// The division points of each element: a count above this is refused.
constexpr int kMostDivisions = 1023;
constexpr int kFewestWaves = 3;
constexpr int kMostWaves = 30;
constexpr int16_t kOffsetLeft = 1;

CGeoRef PointAt(const CGeoRef& e, float distance, const CGeoRef& from) {
  return g_geometry.PointAtDistance(e, &distance, from);
}

}  // namespace

int16_t CDrawTool::DrawConnectingLines(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  bool made = false;
  CIntArray pieces;
  c.GetApplySizes(pieces);
  for (int i = 1; i <= PieceInputCount(c, refs[0]); ++i) {
    // PieceInputCount gives at least 1 for a non-empty input even when the size list is empty, so
    // the index is checked and piece 0 stands in.
    const int32_t pieceId = i <= pieces.GetSize() ? pieces.GetAt(i - 1) : 0;
    const CGeoRef a = PieceElement(c, refs[0], i, 1, pieceId);
    const CGeoRef b = PieceElement(c, refs[1], i, 1, pieceId);
    const float s = g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[2], i));
    CGeoRef lines;
    if (a.kind != kRefEmpty && b.kind != kRefEmpty && s > 0) {
      const CGeoRef pa0 = PointAt(a, 0, g_geometry.GetStartPoint(a));
      const CGeoRef pb0 = PointAt(b, 0, g_geometry.GetStartPoint(b));
      const float la = g_geometry.GetLength(a), lb = g_geometry.GetLength(b);
      // The mean length over the spacing, rounded to nearest: lengths 10 and 14 with spacing 5
      // give 2.4 + 0.5 = 2.9, so two divisions. The limit is tested while the value is still a
      // double, so a tiny spacing cannot overflow the cast.
      const double count = (la + lb) / 2.0 / s + 0.5;
      const int n = count < 1 ? 1 : count > kMostDivisions ? 0 : static_cast<int>(count);
      if (n > 0) {
        const float da = la / static_cast<float>(n), db = lb / static_cast<float>(n);
        // Slot 0 stays empty so that index k is the point k divisions from the start.
        std::vector<CGeoRef> onA(static_cast<size_t>(n) + 2), onB(static_cast<size_t>(n) + 2);
        for (int k = 1; k <= n + 1; ++k) {
          onA[static_cast<size_t>(k)] = PointAt(a, static_cast<float>(k) * da, pa0);
          onB[static_cast<size_t>(k)] = PointAt(b, static_cast<float>(k) * db, pb0);
        }
        // This line and the loop make n lines in all: start of A to B1, A1 to B2, up to A(n-1) to
        // Bn.
        lines = g_geometry.MakeLine(pa0, onB[1]);
        for (int k = 1; k <= n - 1; ++k) {
          const CGeoRef line = g_geometry.MakeLine(onA[static_cast<size_t>(k)], onB[static_cast<size_t>(k) + 1]);
          lines = g_geometry.MakeComposite(lines, &line, 1);
        }
        // With one division the loop adds nothing, so the lone line goes through MakeComposite
        // here.
        if (n == 1) lines = g_geometry.MakeComposite(lines, nullptr, 0);
      }
    }
    made = made || lines.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &lines, 1);
  }
  return made ? 0 : 1;
}

int16_t CDrawTool::DrawWaveLine(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  bool made = false;
  for (int i = 1; i <= PieceInputCount(c, refs[0]); ++i) {
    const CGeoRef points = PieceInput(refs[0], i);
    const int n = CGeometryEngine::GetComponentCount(points);
    CGeoRef path;
    if (n == 2) {
      path = g_geometry.MakeLine(g_geometry.GetComponents(points, 1, 1), g_geometry.GetComponents(points, 2, 2));
    } else if (n > 2) {
      path = g_geometry.MakeCurveFromPoints(points);
    }
    const float width = g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[1], i));
    CGeoRef wave;
    if (path.kind != kRefEmpty && width > 0) {
      const float up[2] = {width / 2, width / 2}, down[2] = {-width / 2, -width / 2};
      const CGeoRef d = g_geometry.OffsetElement(kOffsetLeft, path, up, {});
      const CGeoRef e = g_geometry.OffsetElement(kOffsetLeft, path, down, {});
      // Length 40 and width 5 give 6 steps, hence seven points; the result is held between 3 and
      // 30.
      const double waves = g_geometry.GetLength(path) / width * 0.75;
      const int m = waves <= kFewestWaves ? kFewestWaves : waves >= kMostWaves ? kMostWaves : static_cast<int>(waves);
      const float dd = g_geometry.GetLength(d) / static_cast<float>(m);
      const float de = g_geometry.GetLength(e) / static_cast<float>(m);
      const CGeoRef first = g_geometry.GetStartPoint(path);
      std::vector<CGeoRef> swing;
      for (int k = 1; k <= m + 1; ++k) {
        const bool odd = k % 2 == 1;
        // Odd points lie on one offset and even points on the other. Each offset has its own step
        // because its length can differ from the path's.
        swing.push_back(PointAt(odd ? d : e, static_cast<float>(k - 1) * (odd ? dd : de), first));
      }
      if (d.kind != kRefEmpty && e.kind != kRefEmpty)
        wave = g_geometry.MakeCurveFromPoints(
            g_geometry.MakeCompositeFromArray(swing.data(), static_cast<int16_t>(swing.size())));
    }
    made = made || wave.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &wave, 1);
  }
  return made ? 0 : 1;
}
