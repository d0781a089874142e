// The cut-line pass of a graded layer: every cut line crossing the layer separates
// the side of the fixed point from a moving side, and what lies on the moving side
// moves away from the line by the line's amount for the target size. Curves get a
// share of the spread that changes smoothly where they cross a line, so that no kink
// appears there.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "control/ToolController.h"
#include "formula/GradedGeometry.h"
#include "formula/GradingFormula.h"
#include "formula/PatternModel.h"
#include "geometry/EngineModelPort.h"
#include "pattern/PatternData.h"
#include "pattern/PatternPoints.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "tools/grading/GradingTool.h"

namespace {

constexpr float kBracketSlack = 0.01f;   // a point this far outside a pair still takes its amount
constexpr float kShortSpan = 0.005f;     // a pair this close gives the middle amount
constexpr float kShortOblique = 0.5f;    // an oblique line's cut points closer than this move nothing
constexpr float kTrimTolerance = 0.001f; // a curve's trim cell below this is no trim

using Amounts = std::vector<float>;

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The code reads the result by its sign: 1 and negative values are the two sides, and 0 counts as
// neither. A product of two such results below zero therefore means that the points lie on
// opposite sides.
int16_t SideOf(const CutZone& zone, const FPoint& p) { return PointSideOfPolyline(zone.points, zone.pointCount, p); }

// Kinds 0 and 1: the amount interpolated between the cut points that bracket the
// coordinate along the line; false when no pair does.
bool BandAmount(const CutZone& zone, const float* amounts, float along, int axis, float* w) {
  bool found = false;
  for (int i = 0; i + 1 < zone.cutCount; ++i) {
    const float a = axis == 1 ? zone.positions[i].y : zone.positions[i].x;
    const float b = axis == 1 ? zone.positions[i + 1].y : zone.positions[i + 1].x;
    if (along < a - kBracketSlack || along > b + kBracketSlack) continue;
    const float t = b - a >= kShortSpan ? (along - a) / (b - a) : 0.5f;
    *w = amounts[i] + t * (amounts[i + 1] - amounts[i]);  // a later pair overrides
    found = true;
  }
  return found;
}

// The absolute cosine between the segment a-b and the y axis; 0.999 when it is short.
float CosToVertical(const FPoint& a, const FPoint& b) {
  const float length = Dist(a, b);
  return length < 0.001f ? 0.999f : std::fabs(b.y - a.y) / length;
}

float DistanceToChord(const SegmentRecord& chord, const FPoint& p) {
  float d = 0;
  DistanceToSegmentLine(chord, p, &d);
  return std::fabs(d);
}

// The transition between no share (x = 0, the fixed end) and the full share (x = 1).
float BlendWeight(float x, float sign, int e, float sum) {
  const double pi = std::acos(-1.0);
  const double b = (std::sin(pi * (x - 0.5)) + 1) / 2;
  double k = e == 1 && sum > 0 ? 0.0 : (1 - 2 * std::fabs(b - 0.5)) * std::fabs(b - 0.5);
  if (b > 0.5) {
    if (e == 0 && sum < 0) k /= 2;
    return static_cast<float>((b + k) * sign);
  }
  return static_cast<float>((b - k / 2) * sign);
}

// Point indices here count from 1 while the vectors count from 0, so users subtract 1. A crossing
// index names the first point on or past the line, hence it is at least 2 once set and 0 means
// none. f[0] and f[1] belong to c1, f[2] and f[3] to c2.
struct Crossing {
  int g = 0;      // crossing count
  int c1 = 0;     // first and last crossing index, 1-based (c2 0 with one)
  int c2 = 0;
  int pk = 0;     // the peak between two crossings, 1-based
  int r = 0;      // the class of the first point
  float f[4] = {};
  int e = 0;      // end flag
  float sum = 0;  // the zone's amounts added up
  int n = 0;
};

// The weight is 0 at an end on the fixed side, 1 at an end on the moving side and 0.5 where the
// curve meets the line. Points on the fixed side get a negative weight: SpreadPoint in mode 1
// turns the direction round with the side, and the minus turns it back, so both sides shift the
// same way.
float CurvePointWeight(int j, const Crossing& x) {
  const float n = static_cast<float>(x.n), c1 = static_cast<float>(x.c1), c2 = static_cast<float>(x.c2),
              pk = static_cast<float>(x.pk), jf = static_cast<float>(j);
  // All five ratios are computed before the case is chosen, so with one crossing those using c2
  // and pk are meaningless and stay unused. The guard covers denominators that come out as zero.
  auto ratio = [](float num, float den) { return std::fabs(den) < 1e-6f ? 1.0f : num / den; };
  // Each ratio measures, in steps of the point list, how far a point is from the crossing: near 0
  // beside it and 1 at the end or the peak. With n = 6, c1 = 4 and a crossing halfway between
  // points 3 and 4, L1 is 0.5 / 2.5 = 0.2 at point 3 and R1 is 0.2 at point 4. For a fixed start
  // the blend then takes 0.4 and 0.6, evenly placed around the line.
  const float L1 = ratio(c1 - jf - 1 + x.f[1], c1 - 2 + x.f[1]);
  const float R1 = ratio(jf - c1 + x.f[0], n - c1 + x.f[0]);
  const float P1 = ratio(jf - c1 + x.f[0], pk - c1 + x.f[0]);
  const float P2 = ratio(c2 - jf - 1 + x.f[3], c2 - pk - 1 + x.f[3]);
  const float R2 = ratio(jf - c2 + x.f[2], n - c2 + x.f[2]);
  auto plus = [&](float v) { return BlendWeight(v, 1, x.e, x.sum); };
  auto minus = [&](float v) { return BlendWeight(v, -1, x.e, x.sum); };
  const bool fixedStart = x.r >= 0;
  if (x.g == 1) {
    if (j == 1) return fixedStart ? 0.0f : 1.0f;
    if (j == x.n) return fixedStart ? 1.0f : 0.0f;
    if (j < x.c1) return fixedStart ? minus(0.5f - L1 / 2) : plus((L1 + 1) / 2);
    return fixedStart ? plus((R1 + 1) / 2) : minus(0.5f - R1 / 2);
  }
  // With two crossings both ends take the share of the first point's side and the peak takes the
  // opposite one; the stretches between are blended.
  if (j == 1 || j == x.n) return fixedStart ? 0.0f : 1.0f;
  if (j == x.pk) return fixedStart ? 1.0f : 0.0f;
  if (j < x.c1) return fixedStart ? minus(0.5f - L1 / 2) : plus((L1 + 1) / 2);
  if (j < x.c2) {
    const float v = j < x.pk ? P1 : P2;
    return fixedStart ? plus((v + 1) / 2) : minus(0.5f - v / 2);
  }
  return fixedStart ? minus(0.5f - R2 / 2) : plus((R2 + 1) / 2);
}

// A nonzero result from SpreadPoint leaves the point where it is.
void SpreadInPlace(FPoint& p, const CutZone& zone, const float* amounts, const FPoint& fixed, int16_t mode,
                   float factor) {
  float dx = 0, dy = 0;
  if (CGradingTool::SpreadPoint(p, zone, amounts, fixed, mode, factor, &dx, &dy) == 0) {
    p.x += dx;
    p.y += dy;
  }
}

// The end that moved farther takes its place; the inner points follow it by their
// place along the point list, the other end stays.
void FitCurveToMovedEnd(std::vector<FPoint>& p, const FPoint& newFirst, const FPoint& newLast) {
  const size_t n = p.size();
  if (n < 2) return;
  const FPoint dA{newFirst.x - p[0].x, newFirst.y - p[0].y}, dB{newLast.x - p[n - 1].x, newLast.y - p[n - 1].y};
  const bool first = std::hypot(dA.x, dA.y) > std::hypot(dB.x, dB.y);
  const FPoint d = first ? dA : dB;
  const float span = static_cast<float>(n - 1);
  for (size_t k = 1; k + 1 < n; ++k) {
    const float share = static_cast<float>(n - 1 - k) / span;
    FPoint& q = first ? p[k] : p[n - 1 - k];
    q.x += d.x * share;
    q.y += d.y * share;
  }
  (first ? p[0] : p[n - 1]) = first ? newFirst : newLast;
}

// One zone's spread of the unspread points u.
std::vector<FPoint> SpreadCurveByZone(const std::vector<FPoint>& u, const CutZone& zone, const float* amounts,
                                      const FPoint& fixed) {
  std::vector<FPoint> p = u;
  const int n = static_cast<int>(u.size());
  // Classes are relative to the fixed point: -1 lies across the line from it, 1 does not, 0 is on
  // the line.
  const int16_t sF = SideOf(zone, fixed);
  std::vector<int> c(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    const int16_t s = SideOf(zone, u[static_cast<size_t>(j)]);
    c[static_cast<size_t>(j)] = s == 0 ? 0 : s * sF < 0 ? -1 : 1;
  }
  // An inner point on the line counts as one crossing, and so does a change of sign between
  // neighbours. The products with a 0 add nothing, so passing through a point on the line is not
  // counted twice; an end that merely touches the line is not counted.
  int g = 0;
  for (int j = 1; j + 1 < n; ++j) g += c[static_cast<size_t>(j)] == 0 ? 1 : 0;
  for (int j = 0; j + 1 < n; ++j) g += c[static_cast<size_t>(j)] * c[static_cast<size_t>(j + 1)] < 0 ? 1 : 0;
  // Without a crossing the first point decides for the whole curve, which then gets the full
  // amount or stays as it is.
  if (g == 0) {
    if (c[0] == -1)
      for (FPoint& q : p) SpreadInPlace(q, zone, amounts, fixed, 0, 1);
    return p;
  }
  const FPoint chordA = zone.points[0], chordB = zone.points[zone.pointCount - 1];
  Crossing x;
  x.g = g;
  x.n = n;
  x.r = c[0];
  // The end flag looks at the segment at the moving end: the first one when the curve starts
  // there, otherwise the last. It is set when that segment is steep, or for kind 1 when it is flat
  // enough, and it switches off the extra bend in BlendWeight.
  if (g == 1) {
    const FPoint a = c[0] == -1 ? u[0] : u[static_cast<size_t>(n - 2)];
    const FPoint b = c[0] == -1 ? u[1] : u[static_cast<size_t>(n - 1)];
    const float v = CosToVertical(a, b);
    x.e = (zone.kind != 1 && v > 0.6f) || (zone.kind == 1 && v < 0.8f) ? 1 : 0;
  }
  const float h = CosToVertical(chordA, chordB);
  // The smooth weights are used only when the line's chord runs within about 45 degrees of
  // vertical for kind 0, or of horizontal for the other kinds. Otherwise just the two ends are
  // spread and the inner points follow the farther one.
  if (!((zone.kind == 0 && h >= 0.707f) || (zone.kind != 0 && h <= 0.707f))) {
    FPoint first = u.front(), last = u.back();
    SpreadInPlace(first, zone, amounts, fixed, 0, 1);
    SpreadInPlace(last, zone, amounts, fixed, 0, 1);
    FitCurveToMovedEnd(p, first, last);
    return p;
  }
  // Crossing indices, 1-based.
  int prev = c[0];
  // This must find the same crossings as the count above. Since prev becomes 0 after a point on
  // the line, the point after it does not register again; with several crossings c2 ends on the
  // last.
  for (int j = 2; j <= n; ++j) {
    const int cj = c[static_cast<size_t>(j - 1)];
    const bool crossing = (cj != 0 && prev * cj < 0) || (cj == 0 && j < n);
    if (crossing) {
      if (x.c1 == 0) x.c1 = j;
      else x.c2 = j;
    }
    prev = cj;
  }
  if (x.c1 == 0) return p;
  SegmentRecord chord;
  if (MakeSegment(chordA, chordB, &chord) != 0) return p;
  // The step across the line is split by the distances of its two points: 1 after the line and 3
  // before it give f0 = 0.25 and f1 = 0.75. When both points practically lie on the line, both
  // parts are 0.
  auto fractions = [&](int at, float* f0, float* f1) {
    const float da = DistanceToChord(chord, u[static_cast<size_t>(at - 1)]);
    const float db = DistanceToChord(chord, u[static_cast<size_t>(at - 2)]);
    *f0 = da + db >= 0.001f ? da / (da + db) : 0;
    *f1 = da + db >= 0.001f ? db / (da + db) : 0;
  };
  fractions(x.c1, &x.f[0], &x.f[1]);
  if (x.c2 != 0) fractions(x.c2, &x.f[2], &x.f[3]);
  for (int k = 0; k < zone.cutCount; ++k) x.sum += amounts[k];
  // The peak is the point between the crossings farthest from the chord, the first one on a tie.
  if (g == 2 && x.c2 > x.c1) {
    float best = -1;
    for (int j = x.c1; j <= x.c2 - 1; ++j) {
      const float d = DistanceToChord(chord, u[static_cast<size_t>(j - 1)]);
      if (d > best) best = d, x.pk = j;
    }
  }
  for (int j = 1; j <= n; ++j) SpreadInPlace(p[static_cast<size_t>(j - 1)], zone, amounts, fixed, 1, CurvePointWeight(j, x));
  return p;
}

}  // namespace

// In mode 0 a point moves by the full amount, and only if it lies strictly across the line from
// the fixed point; otherwise the result is 1. Mode 1 skips that test and scales by factor, leaving
// the choice of side to the caller's weight. A result of 0 can still come with a zero offset, for
// instance when no pair of cut points brackets the point.
int16_t CGradingTool::SpreadPoint(const FPoint& p, const CutZone& zone, const float* amounts, const FPoint& fixed,
                                  int16_t mode, float factor, float* dx, float* dy) {
  *dx = *dy = 0;
  if (zone.pointCount < 1) return mode == 0 ? 1 : 0;
  const int16_t s = SideOf(zone, p), sF = SideOf(zone, fixed);
  if (mode == 0 && s * sF >= 0) return 1;
  const float f = mode == 1 ? factor : 1.0f;
  float w = 0;
  if (zone.kind == 0) {
    if (BandAmount(zone, amounts, p.y, 1, &w)) *dx = (s < 0 ? w : -w) * f;
  } else if (zone.kind == 1) {
    if (BandAmount(zone, amounts, p.x, 0, &w)) *dy = (s == 1 ? w : -w) * f;
  } else {
    if (zone.cutCount < 2) return 0;
    const FPoint q1 = zone.positions[0], q2 = zone.positions[1];
    const float a1 = amounts[0], a2 = amounts[1];
    const float length = Dist(q1, q2);
    if (length < kShortOblique) return 0;
    const float d1 = Dist(q1, p), d2 = Dist(q2, p);
    // Beyond either cut point the nearer one's amount holds; between them it is interpolated by
    // the distance from Q1. With length 10 and amounts 2 and 4, d1 = 5 gives 3, while d1 = 12 and
    // d2 = 2 give 4.
    const float b = d1 > d2 && d1 > length ? a2 : d2 > d1 && d2 > length ? a1 : a1 + (a2 - a1) * d1 / length;
    // Along the line from Q1 to Q2, turned to its left.
    const FPoint u{(q2.x - q1.x) / length, (q2.y - q1.y) / length};
    const FPoint d{-u.y * b, u.x * b};
    *dx = (s == 1 ? d.x : -d.x) * f;
    *dy = (s == 1 ? d.y : -d.y) * f;
  }
  return 0;
}

void CGradingTool::SpreadCurve(std::vector<FPoint>& points, const std::vector<const CutZone*>& zones,
                               const std::vector<std::vector<float>>& amounts, const FPoint& fixed) {
  // Every zone works from the unspread points and only its offsets are added, so the order of the
  // zones does not matter and one spread cannot carry a point across another line.
  const std::vector<FPoint> u = points;
  for (size_t z = 0; z < zones.size() && z < amounts.size(); ++z) {
    if (zones[z] == nullptr || zones[z]->kind == -1 || amounts[z].size() < CutZone::kMaxPoints) continue;
    const std::vector<FPoint> spread = SpreadCurveByZone(u, *zones[z], amounts[z].data(), fixed);
    for (size_t j = 0; j < points.size(); ++j) {
      points[j].x += spread[j].x - u[j].x;
      points[j].y += spread[j].y - u[j].y;
    }
  }
}

// Places are read from the base piece and written to the target. The base numbers noted in
// cutPoints and spreadCurves are what RebuildLayerElements consults, so this pass has to come
// before it.
int16_t CGradingTool::SpreadLayerByCutLines(CToolController& c, const CIntArray& layers, int32_t target) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr || m_zoneIndex.empty()) return 0;
  CPatternFormula& f = Evaluator();
  const int32_t base = data->GetPieceTable().GetCurrentPiece();
  for (int l = 0; l < layers.GetSize(); ++l) {
    // Zones are looked up by the position in the layer list, not by the layer number, so the list
    // must match the one the zones were built for.
    const CutZoneSpan* span = GetLayerZones(l);
    if (span == nullptr || span->count < 1) continue;
    const int32_t layer = layers.GetAt(l);
    std::vector<const CutZone*> zones;
    std::vector<Amounts> amounts;
    for (int z = span->first; z < span->first + span->count; ++z) {
      const CutZone* zone = GetCutZone(z);
      if (zone == nullptr) continue;
      Amounts a(CutZone::kMaxPoints, 0.0f);
      for (int k = 0; k < zone->cutCount && k < CutZone::kMaxPoints; ++k) {
        char text[CutZone::kTextRoom + 1] = {};
        // A column number becomes a short formula, so column 3 is evaluated as D3; otherwise the
        // cut point's own text is used. The extra zeroed byte in the buffer keeps a copied text
        // terminated even when it fills its room.
        if (zone->columns[k] >= 1) std::snprintf(text, sizeof text, "D%d", zone->columns[k]);
        else std::memcpy(text, zone->texts[k], CutZone::kTextRoom);
        a[static_cast<size_t>(k)] = f.EvaluateText(&c, text, static_cast<int>(std::strlen(text)), 6);
      }
      zones.push_back(zone);
      amounts.push_back(std::move(a));
    }

    CIntArray points;
    data->GetPoints().GetPointEntries(base, layer, points);
    for (int i = 0; i < points.GetSize(); ++i) {
      const int32_t number = points.GetAt(i);
      FPoint p;
      if (data->GetPoints().GetPointCoords(base, number, &p.x, &p.y) != 0) continue;
      bool moved = false;
      FPoint sum{0, 0};
      for (size_t z = 0; z < zones.size(); ++z) {
        if (zones[z]->kind == -1) continue;
        float dx = 0, dy = 0;
        if (SpreadPoint(p, *zones[z], amounts[z].data(), m_fixedPoint, 0, 1, &dx, &dy) != 0) continue;
        moved = true;
        sum.x += dx;
        sum.y += dy;
      }
      if (!moved) continue;
      int32_t mapped = 0;
      if (data->GetPoints().MapPointToPiece(base, number, target, &mapped, nullptr, nullptr) != 0) continue;
      // The new place is the base place plus the summed offsets: x = 10 with shifts of 1 and 2
      // from two lines goes to 13, whatever the target held before.
      data->GetPoints().MovePoint(target, mapped, p.x + sum.x, p.y + sum.y);
      if (m_moves.cutPoints.Find(number) < 0) m_moves.cutPoints.Add(number);
    }

    CShapeRefList shapes;
    data->GetLayerPieceElements(base, layer, shapes);
    for (int i = 0; i < shapes.GetSize(); ++i) {
      const CShape* shape = shapes.GetAt(i);
      ElementPoints curve;
      if (shape == nullptr || shape->GetType() != kGeomSmoothCurve || !ReadElementPoints(*shape, &curve)) continue;
      std::vector<FPoint> u(curve.Points(), curve.Points() + curve.count);
      // A curve trimmed at its ends is spread over its smoothed course.
      const FPoint trim{curve.floats[2 * static_cast<size_t>(curve.count)], curve.floats[2 * static_cast<size_t>(curve.count) + 1]};
      if (std::fabs(trim.x) >= kTrimTolerance || std::fabs(trim.y) >= kTrimTolerance) {
        u = ReduceCurvePoints(SmoothedCourse(curve), {}, curve.count);
        if (u.size() < 2) continue;
        if (u.back().x == 0 && u.back().y == 0) u.pop_back();
      }
      std::vector<FPoint> result = u;
      SpreadCurve(result, zones, amounts, m_fixedPoint);
      const ElementPoints moved = MakeCurvePoints(result);
      CShape out;
      int16_t count = moved.count;
      if (out.SetGeometry(kGeomSmoothCurve, moved.floats.data(), &count) != 0) continue;
      const int32_t number = GetElementIdNumber(shape->m_id);
      model->UpdateElement(kUpdateGeometry, PackElementId(number, target, 0), out);
      // Curves that no line shifted are noted too, since they were also written to the target.
      // RebuildLayerElements then does not bend a noted curve for cut points alone, but still does
      // so for points moved by rules.
      if (m_moves.spreadCurves.Find(number) < 0) m_moves.spreadCurves.Add(number);
    }
  }
  return 0;
}
