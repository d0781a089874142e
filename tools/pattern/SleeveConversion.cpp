// The two-piece sleeve from a one-piece sleeve's cap ("$$11282"): the halves copied
// to the new cap top, cut beside their fold lines (halfway between the cap top and
// each half's outer end), the middle parts kept for the top sleeve and the outer parts
// turned over the fold lines for the under sleeve, then the seams down to the elbow
// and the slanted hem, the vent on the second seam and the reference lines.
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "base/ElementKinds.h"
#include "control/ParamBranches.h"
#include "tools/pattern/DraftBuilder.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr int32_t kSleeveFile = 11282;
constexpr int16_t kSmoothPoints = 8;
constexpr float kFlipTolerance = 0.001f;

// Measures 1 to 10 as text numbers in the record.
enum SleeveText : int {
  kLength = 0, kElbowHeight, kCuff, kFirstSeams, kSecondSeams, kHemPointOut, kElbowPointIn, kSecondElbowIn,
  kSecondSeamsApart, kVent,
};

CGeoRef Chain(std::initializer_list<CGeoRef> parts) {
  return g_geometry.MakeCompositeFromArray(parts.begin(), static_cast<int16_t>(parts.size()));
}

// The same in the preview and in the command.
CGeoRef BuildSleeve(bool, const CParRecord& record, const CGeoRef* inputs) {
  const CGeoRef first = inputs[0], second = inputs[1], top = inputs[2];
  const auto m = [&](int k) { return CPatternTool::DraftLength(record.Bytes().data(), k); };
  DraftBuilder b;
  CExpansion tx;
  g_geometry.Expand(top, tx);
  if (!tx.HasArrays()) return {};
  const FPoint t = tx.First();
  const CGeoRef tRef = b.Point(t.x, t.y);

  // The halves moved so that their common end lies on T; built to the right of the
  // centre line when the picks run the other way, and mirrored back at the end.
  const CGeoRef firstStart = b.Need(g_geometry.GetStartPoint(first));
  const CGeoRef secondStart = b.Need(g_geometry.GetStartPoint(second));
  const CGeoRef j = b.At(first, 0, secondStart);
  if (b.failed) return {};
  const bool flip = g_geometry.PointOf(secondStart).x - kFlipTolerance > g_geometry.PointOf(firstStart).x;
  const float still = 0;
  CGeoRef h0 = b.Clone(first), h1 = b.Clone(second);
  if (b.failed) return {};
  g_geometry.RotateMoveElement(h0, j, &still, tRef);
  g_geometry.RotateMoveElement(h1, j, &still, tRef);
  const float yh = t.y - m(kLength);
  const CGeoRef hemOnCentre = b.Point(t.x, yh);
  const CGeoRef centre = b.Line(tRef, hemOnCentre);
  if (flip) {
    h0 = b.Clone(h0);
    h1 = b.Clone(h1);
    if (b.failed) return {};
    g_geometry.MirrorInPlace(h0, centre);
    g_geometry.MirrorInPlace(h1, centre);
  }

  // Levels and fold lines.
  const CGeoRef e0 = b.At(h0, b.failed ? 0 : g_geometry.GetLength(h0), tRef);
  const CGeoRef e1 = b.At(h1, b.failed ? 0 : g_geometry.GetLength(h1), tRef);
  if (b.failed) return {};
  const FPoint p0 = g_geometry.PointOf(e0), p1 = g_geometry.PointOf(e1);
  const float f0 = (t.x + p0.x) / 2, f1 = (t.x + p1.x) / 2;
  const float ye = yh + m(kElbowHeight);
  const float s4 = m(kFirstSeams), s5 = m(kSecondSeams);

  // First half at the cap: the top sleeve keeps Q0..T, the under sleeve takes Q0..E0
  // turned over the fold line.
  const CGeoRef q0 = b.Crossing(h0, b.Line(b.Point(f0 + s4, p0.y), b.Point(f0 + s4, p0.y + 1)), tRef);
  const CGeoRef u0 = b.Part(h0, q0, tRef);
  const CGeoRef w0 = b.Part(b.Clone(h0), q0, e0);
  const CGeoRef fold0 = b.Line(b.Point(f0, p0.y), b.Point(f0, yh));
  if (b.failed) return {};
  g_geometry.MirrorInPlace(w0, fold0);
  const CGeoRef topCap0 = b.Point(f0 + s4, p0.y);
  const CGeoRef underCap0 = b.Point(f0 - s4, p0.y);
  const CGeoRef q0Turned = b.At(w0, 0, e0);

  // Second half at the cap, the mirror image with measure 5.
  const CGeoRef q1 = b.Crossing(h1, b.Line(b.Point(f1 - s5, p1.y), b.Point(f1 - s5, p1.y + 1)), tRef);
  const CGeoRef u1 = b.Part(h1, q1, tRef);
  const CGeoRef w1 = b.Part(b.Clone(h1), q1, e1);
  const CGeoRef fold1 = b.Line(b.Point(f1, p1.y), b.Point(f1, yh));
  if (b.failed) return {};
  g_geometry.MirrorInPlace(w1, fold1);
  const CGeoRef topCap1 = b.Point(f1 - s5, p1.y);
  const CGeoRef underCap1 = b.Point(f1 + s5, p1.y);
  const CGeoRef q1Turned = b.At(w1, 0, e1);

  // The cuff: P2 where the hem line of measure 3 from P1 meets the line from the
  // second fold line's cap point at a right angle. A cuff wider than that distance
  // has no such point.
  const CGeoRef hemPoint = b.Point(f0 + m(kHemPointOut), yh);
  const CGeoRef secondFoldTop = b.Point(f1, p1.y);
  if (b.failed) return {};
  const float d = g_geometry.PointDistance(secondFoldTop, hemPoint);
  const float cuff = m(kCuff);
  if (!(d > cuff)) return {};
  const CGeoRef cuffEnd = b.Circles(secondFoldTop, std::sqrt(d * d - cuff * cuff), hemPoint, cuff, b.Point(0, -9999));
  const CGeoRef hem = b.Line(hemPoint, cuffEnd);

  // First seams below the bicep.
  const float elbowX = f0 - m(kElbowPointIn);
  const CGeoRef elbowFold = b.Point(elbowX, ye);
  const CGeoRef et = b.Point(elbowX + s4, ye), eu = b.Point(elbowX - s4, ye);
  const CGeoRef topMid = b.Line(topCap0, et), underMid = b.Line(underCap0, eu);
  const CGeoRef pu = b.At(hem, s4, hemPoint);
  const CGeoRef pt = b.Clone(pu);
  const CGeoRef turnAxis = b.Line(hemPoint, elbowFold);
  if (b.failed) return {};
  g_geometry.MirrorInPlace(pt, turnAxis);
  const CGeoRef underLow = b.Line(pu, eu), topLow = b.Line(pt, et), topHemStart = b.Line(pt, hemPoint);
  const CGeoRef underHem = b.Part(b.Clone(hem), pu, cuffEnd);

  // Second seams below the bicep, measure 9 either side of the fold line's elbow point,
  // sharing the vent from the hem.
  const CGeoRef x = b.Crossing(b.Line(et, eu), b.Line(cuffEnd, secondFoldTop), tRef);
  if (b.failed) return {};
  const float ex = g_geometry.PointOf(x).x - m(kSecondElbowIn), apart = m(kSecondSeamsApart);
  const CGeoRef e1Fold = b.Point(ex, ye), e1t = b.Point(ex - apart, ye), e1u = b.Point(ex + apart, ye);
  const CGeoRef back = b.Line(cuffEnd, e1Fold);
  const CGeoRef v = b.At(back, m(kVent), cuffEnd);
  const CGeoRef topVent = b.Part(b.Clone(back), cuffEnd, v);
  const CGeoRef underVent = b.Part(b.Clone(back), cuffEnd, v);
  const CGeoRef topUpper2 = b.Line(e1t, topCap1), topMid2 = b.Line(b.Clone(v), e1t);
  const CGeoRef underUpper2 = b.Line(e1u, underCap1), underMid2 = b.Line(b.Clone(v), e1u);

  const CGeoRef topSeam1 = b.Smooth(Chain({b.Line(q0, topCap0), topMid, topLow}), kSmoothPoints);
  const CGeoRef underSeam1 = b.Smooth(Chain({b.Line(q0Turned, underCap0), underMid, underLow}), kSmoothPoints);
  const CGeoRef topHem = b.Smooth(Chain({topHemStart, hem}), kSmoothPoints);
  const CGeoRef topSeam2 = b.Smooth(Chain({b.Line(q1, topCap1), topUpper2, topMid2, topVent}), kSmoothPoints);
  const CGeoRef underSeam2 =
      b.Smooth(Chain({b.Line(q1Turned, underCap1), underUpper2, underMid2, underVent}), kSmoothPoints);

  const CGeoRef bicep = b.Line(e0, e1);
  const CGeoRef elbow = b.Line(b.Point(p0.x, ye), b.Point(p1.x, ye));
  const CGeoRef hemLevel = b.Line(b.Point(p0.x, yh), b.Point(p1.x, yh));
  if (b.failed) return {};
  const CGeoRef all[] = {u0, topSeam1, topHem, topSeam2, u1, centre, bicep, elbow, hemLevel,
                         w0, underSeam1, underHem, underSeam2, w1, centre, bicep, elbow, hemLevel};
  CGeoRef sleeve = g_geometry.MakeComposite(CGeoRef{}, all, static_cast<int16_t>(std::size(all)));
  if (flip) {
    sleeve = g_geometry.CloneComposite(sleeve);
    g_geometry.MirrorInPlace(sleeve, centre);
  }
  return sleeve;
}

}  // namespace

CGeoRef CPatternTool::ConvertSleeve(CToolController& c, int16_t mode, CGeoRef* refs) {
  return DraftInSizes(c, mode, kSleeveFile, kSleeveRecordSize, refs, BuildSleeve);
}
