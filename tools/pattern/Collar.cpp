// The tailored collar with its lapel ("$$11281"): the break point from the level
// point and the front edge, the roll line, the lapel in its worn position turned over
// the roll line into its flat position, and the collar piece drafted beside it.
// Lines refer to their points, so turning a point in place carries every line on it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/ElementKinds.h"
#include "base/UnitSetting.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/DraftBuilder.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr int32_t kCollarFile = 11281;
constexpr size_t kTextRoom = 24;
constexpr size_t kLapelKind = 0;   // 0 notched, anything else peaked
constexpr size_t kTurnFlag = 2;    // 2: the collar piece stands up from its centre back
constexpr size_t kTexts = 4;       // twenty texts of 24 bytes
constexpr int16_t kTurnCollar = 2;
constexpr int16_t kSmoothPoints = 7;
constexpr float kRadToDeg = 57.29578f;

// Measures 1 to 12, the notched lapel's three values and the peaked lapel's five, as
// text numbers in the record.
enum CollarText : int {
  kBackNeck = 0, kBackOuter, kStand, kFall, kExtension, kBreakHeight, kRollToQ, kGorgeBefore, kLapelWidth,
  kNeckOffset, kBow, kBowAt, kNotch1, kNotch2, kNotch3, kPeak1, kPeak2, kPeak3, kPeak4, kPeak5,
};

CGeoRef BuildCollar(bool preview, const CParRecord& record, const CGeoRef* inputs);

}  // namespace

float CPatternTool::DraftLength(const uint8_t* record, int index) {
  char text[kTextRoom + 1] = {};
  std::memcpy(text, record + index * kTextRoom, kTextRoom);
  return g_unitSetting.ParseLength(text);
}

CGeoRef CPatternTool::DraftInSizes(CToolController& c, int16_t mode, int32_t file, size_t size, CGeoRef* refs,
                                   SizeDraft draft) {
  CParRecord record(size);
  if (refs == nullptr || !record.Read(file)) return {};
  const bool preview = mode == 0;
  CGeoRef result;
  CDrawSizeLoop sizes(c, true);
  const int count = preview ? std::min(1, sizes.Count()) : sizes.Count();
  for (int i = 1; i <= count; ++i) {
    const int32_t piece = sizes.Enter(i);
    CGeoRef inputs[3];
    bool all = true;
    for (int k = 0; k < 3; ++k) {
      inputs[k] = PieceElement(c, refs[k], i, 1, piece);
      all = all && inputs[k].kind != kRefEmpty;
    }
    const CGeoRef made = all ? draft(preview, record, inputs) : CGeoRef{};
    // A size that cannot be drafted keeps an empty place, so that the later sizes'
    // elements still go into their own sizes.
    if (preview)
      result = made;
    else
      result = g_geometry.JoinElements(result, &made, 1);
    sizes.Leave();
  }
  return result;
}

CGeoRef CPatternTool::MakeCollar(CToolController& c, int16_t mode, CGeoRef* refs) {
  return DraftInSizes(c, mode, kCollarFile, kCollarRecordSize, refs, BuildCollar);
}

namespace {

CGeoRef BuildCollar(bool preview, const CParRecord& record, const CGeoRef* inputs) {
  const CGeoRef shoulder = inputs[0], centreFront = inputs[1], level = inputs[2];
  const uint8_t* texts = record.Bytes().data() + kTexts;
  const auto m = [&](int k) { return CPatternTool::DraftLength(texts, k); };
  const int16_t kind = record.Word(kLapelKind);
  const int16_t turn = record.Word(kTurnFlag);
  DraftBuilder b;
  const CGeoRef p0 = b.Need(g_geometry.GetStartPoint(shoulder));
  const CGeoRef n = b.At(shoulder, -m(kNeckOffset), p0);
  CExpansion lx;
  g_geometry.Expand(level, lx);
  if (!lx.HasArrays()) b.failed = true;
  const FPoint at = lx.First();
  const CGeoRef a = b.At(shoulder, -m(kStand) - m(kNeckOffset), p0);
  const CGeoRef outerOnShoulder = b.At(shoulder, m(kFall) - m(kStand) - m(kNeckOffset), p0);

  // The front edge, and the break point where the level raised by measure 6 meets it.
  const float extension = -m(kExtension);
  const CGeoRef front = b.failed ? CGeoRef{} : b.Need(g_geometry.OffsetElement(0, centreFront, &extension, p0));
  const CGeoRef up = b.Point(0, 9999);
  const float beside = at.x + 10;
  const CGeoRef levelLine = b.Line(b.Point(at.x, at.y), b.Point(beside, at.y));
  const float height = m(kBreakHeight);
  const CGeoRef raised = b.failed ? CGeoRef{} : b.Need(g_geometry.OffsetElement(0, levelLine, &height, up));
  const CGeoRef bp = b.Crossing(raised, front, up);
  const CGeoRef roll = b.Line(a, bp);

  const CGeoRef q = b.At(roll, m(kRollToQ), a);
  const CGeoRef g = b.At(roll, m(kRollToQ) - m(kGorgeBefore), a);
  CGeoRef l = b.Across(roll, q, m(kLapelWidth), outerOnShoulder);
  const CGeoRef gorge = b.Line(l, g);

  // The notch: K on the gorge line, C where the two distances meet; a peaked lapel
  // also replaces L by its peak.
  const bool peaked = kind != 0;
  const CGeoRef k = b.At(gorge, m(peaked ? kPeak1 : kNotch1), l);
  const CGeoRef cpt = b.Circles(l, m(peaked ? kPeak3 : kNotch3), k, m(peaked ? kPeak2 : kNotch2), outerOnShoulder);
  if (peaked) l = b.Circles(l, m(kPeak5), k, m(kPeak4), outerOnShoulder);

  const CGeoRef gk = b.Line(k, g);
  const CGeoRef kCopy = b.failed ? CGeoRef{} : b.Need(g_geometry.CloneElement(k));
  const CGeoRef notchEdge = b.Line(kCopy, cpt);
  const CGeoRef kl = b.Line(k, l);
  const CGeoRef cb1 = b.Line(cpt, outerOnShoulder);
  const CGeoRef lapelLine = b.Line(l, bp);

  // The lapel edge bows outwards by measure 11 at measure 12 from L.
  CGeoRef lapelEdge;
  if (!b.failed) {
    const float len = g_geometry.GetLength(lapelLine);
    const float bow = m(kBow), bowAt = m(kBowAt);
    const float along[5] = {0, bowAt * 0.5f, bowAt, bowAt + (len - bowAt) * 0.5f, len};
    const float bows[5] = {0, 0.7f * bow, bow, 0.7f * bow, 0};
    CGeoRef points[5];
    for (int j = 0; j < 5; ++j) points[j] = b.Across(lapelLine, b.At(lapelLine, along[j], l), -bows[j], q);
    if (!b.failed) lapelEdge = b.Need(g_geometry.MakeCurveFromPoints(g_geometry.MakeCompositeFromArray(points, 5)));
  }
  if (b.failed) return {};

  // The lapel turned over the roll line into its flat position.
  {
    const CGeoRef worn[3] = {gk, lapelEdge, kl};
    g_geometry.MirrorInPlace(g_geometry.MakeCompositeFromArray(worn, 3), roll);
  }
  const CGeoRef e = b.At(gk, -m(kStand), g);
  const CGeoRef ke = b.Line(k, e);
  const CGeoRef en = b.Line(e, n);
  const CGeoRef gb = b.Line(g, bp);
  {
    const CGeoRef collarFront[2] = {cb1, notchEdge};
    g_geometry.MirrorInPlace(g_geometry.MakeCompositeFromArray(collarFront, 2), roll);
  }
  const CGeoRef outer = b.failed ? CGeoRef{} : b.Need(g_geometry.CloneElement(outerOnShoulder));

  // The back of the collar: X1 and X2 at measures 1 and 2 from N and B', turned so
  // that the centre back meets both at right angles.
  const float d = b.failed ? 0 : g_geometry.PointDistance(n, outer);
  const float lengthening = m(kBackOuter) - m(kBackNeck);
  if (b.failed || std::fabs(lengthening) >= std::fabs(d)) return {};
  float angle = std::asin(lengthening / d) * kRadToDeg + 90;
  if (g_geometry.PointOf(n).x > g_geometry.PointOf(outer).x) angle = -angle;
  const CGeoRef nb = b.Line(n, outer);
  const CGeoRef beyond = b.At(nb, -1, outer);
  const float backOuter = m(kBackOuter), backNeck = m(kBackNeck);
  const CGeoRef x2 = b.failed ? CGeoRef{} : b.Need(g_geometry.PointAtAngleFrom(3, &angle, nb, outer, &backOuter, beyond));
  const CGeoRef x1 = b.failed ? CGeoRef{} : b.Need(g_geometry.PointAtAngleFrom(3, &angle, nb, n, &backNeck, beyond));

  const CGeoRef centreBack = b.Line(x2, x1);
  const CGeoRef foot = b.failed ? CGeoRef{} : b.Need(g_geometry.ProjectPoint(centreBack, a, a));
  const CGeoRef outerBack = b.Line(outer, x2);
  const CGeoRef rollBack = b.Line(a, foot);
  const CGeoRef neckBack = b.Line(n, x1);
  const CGeoRef collarGorge = b.Line(k, e);
  const CGeoRef rollFront = b.Line(a, g);
  if (b.failed) return {};
  CGeoRef neckEdge = g_geometry.AppendElement(neckBack, en);
  CGeoRef rollLine = g_geometry.AppendElement(rollBack, rollFront);
  CGeoRef outerEdge = g_geometry.AppendElement(cb1, outerBack);
  if (!preview) {
    for (CGeoRef* chain : {&neckEdge, &rollLine, &outerEdge}) {
      CGeoRef smooth;
      g_geometry.DivideIntoPoints(*chain, kSmoothPoints, &smooth);
      *chain = b.Need(smooth);
    }
    if (b.failed) return {};
  }
  std::vector<CGeoRef> piece = {neckEdge, rollLine, outerEdge, centreBack, collarGorge, notchEdge};
  if (!preview) {
    // The shoulder mark: 1 long from the neck edge towards the roll line where the
    // shoulder line crosses them.
    const CGeoRef s1 = g_geometry.Intersect(shoulder, neckEdge, p0);
    const CGeoRef s2 = s1.kind != kRefEmpty ? g_geometry.Intersect(shoulder, rollLine, p0) : CGeoRef{};
    if (s2.kind != kRefEmpty) {
      const float one = 1;
      const CGeoRef toward = g_geometry.MakeLine(s1, s2);
      const CGeoRef tip = g_geometry.PointAtDistance(toward, &one, s1);
      if (tip.kind != kRefEmpty) piece.push_back(g_geometry.MakeLine(s1, tip));
    }
  }
  CGeoRef collar = g_geometry.MakeComposite(CGeoRef{}, piece.data(), static_cast<int16_t>(piece.size()));
  if (!preview && turn == kTurnCollar) {
    collar = g_geometry.CloneComposite(collar);
    const float upright = 90 - g_geometry.MeasureAngle(3, x1, x2, CGeoRef{}, nullptr);
    g_geometry.RotateMoveElement(collar, x1, &upright, x1);
  }

  std::vector<CGeoRef> all;
  if (preview) all = {l, cb1, notchEdge, kl, gk, lapelEdge};
  for (const CGeoRef& r : {lapelEdge, ke, en, kl, gb}) all.push_back(r);
  all.push_back(collar);
  return g_geometry.MakeComposite(CGeoRef{}, all.data(), static_cast<int16_t>(all.size()));
}

}  // namespace
