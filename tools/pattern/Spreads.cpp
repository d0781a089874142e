// The slash-and-spread: the strips between slash lines pushed apart by the slash
// lines' amounts and turned about the slash lines' ends until the base line's length
// (mode 1) or its far end's distance from the edge line (mode 2) is back; then each
// strip's motion applied to the piece with the cut-side transform. The spread picks
// (slash lines, each with its amount) pile up per size of the size list, batch by
// batch as the command's steps take them; the spread reads them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ElementKinds.h"
#include "pattern/Shape.h"
#include "base/GeomKernel.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "control/ToolGeometry.h"
#include "formula/PatternModel.h"
#include "pattern/JournalStep.h"
#include "pattern/PatternData.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/NotchSupport.h"
#include "tools/pattern/PatternTool.h"
#include "tools/pattern/SpreadStrips.h"

namespace {

constexpr float kDegrees = 57.295776f;
constexpr float kShort = 0.001f;         // a line or direction shorter than this does not open
constexpr float kTolerance = 0.01f;      // the measure is back; a slash line (times ten) below it does not turn
constexpr int kMostSteps = 200;
constexpr float kTurnShare = 0.33333334f;
constexpr float kSameEnd = 0.005f;       // an end of the base line this near is that end
constexpr float kOnLine = 0.01f;         // a crossing this near an element lies on it

CGeoRef PointRef(FPoint p) { return g_geometry.MakePoint(&p.x, &p.y); }
CGeoRef Part(CGeoRef r, uint16_t k) { return g_geometry.GetComponents(r, k, k); }
float Gap(FPoint a, FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
bool Same(FPoint a, FPoint b) { return PointsCoincide(a.x, a.y, b.x, b.y, kSameEnd); }

// The distance of p from the line through a and b (0 when there is no line).
float DistanceFromLine(FPoint p, FPoint a, FPoint b) {
  LineEquation eq;
  if (CalcLineEquation(a, b, &eq) != 0) return 0;
  float d = 0;
  SignedDistanceToLine(p, eq, &d);
  return std::fabs(d);
}

// The point of an element at distance 0 from its end nearer `from`.
FPoint EndNearer(CGeoRef e, FPoint from) {
  const float zero = 0;
  return g_geometry.PointOf(g_geometry.PointAtDistance(e, &zero, PointRef(from)));
}

FPoint OtherEnd(CGeoRef e, FPoint from) {
  const std::vector<FPoint> v = ComponentVertices(g_geometry, e);
  if (v.size() < 2) return from;
  return Gap(v.front(), from) <= Gap(v.back(), from) ? v.back() : v.front();
}

// Whether p lies on the element's course.
bool OnCourse(CGeoRef e, FPoint p) {
  const std::vector<FPoint> v = ComponentVertices(g_geometry, e);
  return v.size() >= 2 && FootOnPolyline(v, p).distance <= kOnLine;
}

// Where e meets the base line (nearest `ref`), on both of them; false when they do
// not meet (their lines' crossing beyond either is none).
bool Crossing(CGeoRef base, CGeoRef e, FPoint ref, FPoint* at) {
  FPoint x;
  if (!ExpandPoint(g_geometry.Intersect(e, base, PointRef(ref)), &x) || !OnCourse(e, x) || !OnCourse(base, x))
    return false;
  *at = x;
  return true;
}

// The position of the drawing state's current size in the command's size list.
int PositionInSizeList(CToolController& c, int* count) {
  CIntArray sizes;
  c.GetApplySizes(sizes);
  *count = sizes.GetSize();
  const int32_t current = g_drawState.GetCurrentSize();
  for (int i = 0; i < sizes.GetSize(); ++i)
    if (sizes.GetAt(i) == current) return i;
  return -1;
}

}  // namespace

SpreadOutcome SpreadTheStrips(const SpreadSetup& in, DartChain& strips, int* steps) {
  if (steps != nullptr) *steps = 0;
  const size_t n = in.amounts.size();
  if (n == 0 || in.baseEnds.size() != n || in.farEnds.size() != n) return SpreadOutcome::kNoStrips;
  strips.p.assign(4 * (n + 1), FPoint{});
  const auto P = [&](size_t s, int k) -> FPoint& { return StripPoint(strips, s, k); };
  float total = 0;
  for (float a : in.amounts) total += a;

  if (in.mode == 1) {
    P(0, 1) = in.nearEnd;
    P(0, 2) = in.nearEnd;
  } else {
    P(0, 1) = in.edgeEnd;
    P(0, 2) = in.edgeCrossing;
  }
  const FPoint edge1 = P(0, 1), edge2 = P(0, 2);
  const float target = in.mode == 1 ? Gap(in.nearEnd, in.farEnd) : DistanceFromLine(in.farEnd, edge1, edge2);

  // Each slash line opened in parallel: the strips on its near side pushed away by its
  // amount. The last strip never moves here.
  for (size_t s = 0; s < n; ++s) {
    if (s > 0) {
      P(s, 1) = in.farEnds[s - 1];
      P(s, 2) = in.baseEnds[s - 1];
    }
    P(s, 3) = in.farEnds[s];
    P(s, 4) = in.baseEnds[s];
    LineEquation eq;
    if (CalcLineEquation(P(s, 3), P(s, 4), &eq) != 0) continue;
    FPoint foot;
    ProjectPointOnLine(P(0, 1), eq, &foot);
    const float d = Gap(foot, P(0, 1));
    if (d < kShort) continue;
    const float by = in.amounts[s];
    strips.Move(0, 4 * (s + 1), {(P(0, 1).x - foot.x) / d * by, (P(0, 1).y - foot.y) / d * by});
  }
  P(n, 1) = in.farEnds[n - 1];
  P(n, 2) = in.baseEnds[n - 1];
  P(n, 3) = in.farEnd;
  P(n, 4) = in.farEnd;

  const size_t all = strips.p.size();
  for (int step = 1;; ++step) {
    if (steps != nullptr) *steps = step;
    const float current = in.mode == 1 ? Gap(P(0, 2), P(n, 4)) : DistanceFromLine(P(n, 4), P(0, 1), P(0, 2));
    const float e = current - target;
    if (std::fabs(e) < kTolerance) break;
    if (step == kMostSteps) return SpreadOutcome::kNotConverging;
    for (size_t s = 0; s < n; ++s) {
      const float l = 10.0f * Gap(P(s, 3), P(s, 4));
      if (l < kTolerance) continue;
      const float sine = e * in.amounts[s] / total * kTurnShare / l;
      // No angle has this sine (a large excess against a short slash line, or
      // amounts that add up to nothing): the size fails rather than turning by NaN.
      if (!(std::fabs(sine) <= 1.0f)) return SpreadOutcome::kNoAngle;
      float a = std::asin(sine) * kDegrees;
      SegmentRecord seg;
      if (MakeSegment(P(s, 3), P(s, 4), &seg) == 0 && SideOfSegment(seg, P(s + 1, 1)) == -1) a = -a;
      strips.Turn(0, 4 * (s + 1), P(s, 3), a);
      const size_t from = 4 * s + 3;
      strips.Turn(from, all - 1 - from, P(s, 4), -a);
    }
  }

  // Back in place.
  FPoint pivot, onto;
  float turn = 0;
  if (in.mode == 1) {
    pivot = P(0, 2);
    onto = in.nearEnd;
    turn = DirectionDeg(in.nearEnd, in.farEnd) - DirectionDeg(P(0, 2), P(n, 4));
  } else {
    pivot = P(n, 4);
    onto = in.farEnd;
    turn = DirectionDeg(edge1, edge2) - DirectionDeg(P(0, 1), P(0, 2));
  }
  strips.Turn(0, all, pivot, turn);
  strips.Move(0, all, {onto.x - pivot.x, onto.y - pivot.y});
  return SpreadOutcome::kConverged;
}

int16_t CPatternTool::OrderSlashLines(CGeoRef base, FPoint ref, std::vector<SlashLine>& lines, FPoint* nearEnd,
                                      FPoint* farEnd) {
  const FPoint m = PointOfRef(g_geometry.MidPoint(base));
  const FPoint r0 = EndNearer(base, ref);
  for (SlashLine& line : lines) {
    FPoint x;
    if (!Crossing(base, line.line, m, &x)) return 1;
    line.key = Gap(r0, x);
  }
  // Neighbours exchanged only when out of order, so equal keys keep their order.
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    for (size_t k = 1; k < lines.size(); ++k) {
      if (lines[k - 1].key > lines[k].key) {
        std::swap(lines[k - 1], lines[k]);
        exchanged = true;
      }
    }
  }
  const std::vector<FPoint> v = ComponentVertices(g_geometry, base);
  if (v.size() < 2) return 1;
  *nearEnd = Same(v.front(), r0) ? v.front() : v.back();
  *farEnd = Same(v.front(), r0) ? v.back() : v.front();
  return 0;
}

int16_t CPatternTool::AddSpreadPicks(CToolController& c, int16_t mode, CGeoRef* refs) {
  int count = 0;
  const int at = PositionInSizeList(c, &count);
  if (mode == 0) {
    if (at == 0 || m_spreadPicks.size() != static_cast<size_t>(count)) {
      m_spreadPicks.assign(static_cast<size_t>(count), CGeoRef{});
      m_spreadParams.assign(static_cast<size_t>(count), CGeoRef{});
    }
    if (at >= 0 && static_cast<size_t>(at) < m_spreadPicks.size()) {
      m_spreadPicks[static_cast<size_t>(at)] = CGeoRef{};
      m_spreadParams[static_cast<size_t>(at)] = CGeoRef{};
    }
    return 0;
  }
  if ((mode != 1 && mode != 2) || refs == nullptr || at < 0 || static_cast<size_t>(at) >= m_spreadPicks.size())
    return 0;
  const CGeoRef picked = PickedElements(refs[mode + 2]);  // the elements, not the points clicked on them
  const CGeoRef param = g_geometry.GetComponents(refs[mode + 3], 1, 1);
  const uint16_t k = CGeometryEngine::GetComponentCount(picked);
  if (k == 0) return 0;
  CGeoRef& p = m_spreadPicks[static_cast<size_t>(at)];
  CGeoRef& q = m_spreadParams[static_cast<size_t>(at)];
  std::vector<CGeoRef> params;
  for (uint16_t j = 1; j <= CGeometryEngine::GetComponentCount(q); ++j) params.push_back(Part(q, j));
  params.insert(params.end(), k, param);
  std::vector<CGeoRef> picks;
  for (uint16_t j = 1; j <= CGeometryEngine::GetComponentCount(p); ++j) picks.push_back(Part(p, j));
  for (uint16_t j = 1; j <= k; ++j) picks.push_back(Part(picked, j));
  p = g_geometry.MakeCompositeFromArray(picks.data(), static_cast<int16_t>(picks.size()));
  q = g_geometry.MakeCompositeFromArray(params.data(), static_cast<int16_t>(params.size()));
  return 0;
}

int16_t CPatternTool::Spread(CToolController& c, int16_t mode, CGeoRef* refs) {
  CPatternModel* model = c.GetModel();
  if (refs == nullptr || model == nullptr || (mode != 1 && mode != 2)) return 1;
  // A size that cannot be spread takes back the sizes before it.
  CJournalStep command(c.GetPatternData(), CJournalStep::Open::kJoin);
  bool failed = false;
  {
    CDrawSizeLoop sizes(c, true);
    for (int i = 1; i <= sizes.Count() && !failed; ++i) {
      const int32_t piece = sizes.Enter(i);
      failed = SpreadSize(c, mode, refs, i, piece) != 0;
      sizes.Leave();
    }
  }
  if (!failed) {
    command.Keep();
    return 0;
  }
  return 1;
}

int16_t CPatternTool::SpreadSize(CToolController& c, int16_t mode, CGeoRef* refs, int i, int32_t piece) {
  int count = 0;
  const int at = PositionInSizeList(c, &count);
  if (at < 0 || static_cast<size_t>(at) >= m_spreadPicks.size()) return 1;
  const CGeoRef base = Part(PieceTags(c, refs[1], i, piece), 1);
  const CGeoRef edge = mode == 2 ? Part(PieceTags(c, refs[2], i, piece), 1) : CGeoRef{};
  if (base.IsEmpty() || (mode == 2 && edge.IsEmpty())) return 1;
  // The elements to spread: the picked set without the base and edge lines.
  const CGeoRef picked = PieceTags(c, refs[0], i, piece);
  std::vector<CGeoRef> kept;
  for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(picked); ++k) {
    const CGeoRef e = Part(picked, k);
    if (TaggedId(e) != TaggedId(base) && (mode != 2 || TaggedId(e) != TaggedId(edge))) kept.push_back(e);
  }
  if (kept.empty()) return 1;
  const CGeoRef set = g_geometry.MakeCompositeFromArray(kept.data(), static_cast<int16_t>(kept.size()));

  // The slash lines with their amounts.
  const CGeoRef slashes = m_spreadPicks[static_cast<size_t>(at)];
  const CGeoRef amounts = m_spreadParams[static_cast<size_t>(at)];
  const uint16_t n = CGeometryEngine::GetComponentCount(slashes);
  if (n == 0 || CGeometryEngine::GetComponentCount(amounts) != n) return 1;
  std::vector<SlashLine> lines;
  for (uint16_t k = 1; k <= n; ++k)
    lines.push_back({Part(slashes, k), g_geometry.EvalTextValue(&c, 6, Part(amounts, k)), 0});

  // Everything that can refuse is checked before the pattern changes.
  FPoint reference;
  if (mode == 1) {
    StartPointOf(base, &reference);
  } else {
    FPoint edgeStart{};
    StartPointOf(edge, &edgeStart);
    if (!Crossing(base, edge, edgeStart, &reference)) return 1;
  }
  SpreadSetup setup;
  setup.mode = mode;
  if (OrderSlashLines(base, reference, lines, &setup.nearEnd, &setup.farEnd) != 0) return 1;
  const FPoint middle = PointOfRef(g_geometry.MidPoint(base));
  FPoint x0;
  if (!Crossing(base, lines.front().line, middle, &x0)) return 1;
  const std::vector<FPoint> first = ComponentVertices(g_geometry, lines.front().line);
  if (first.size() < 2) return 1;
  const FPoint e0 = Same(first.front(), x0) ? first.back() : first.front();
  for (const SlashLine& line : lines) {
    FPoint x;
    if (!Crossing(base, line.line, middle, &x)) return 1;
    const FPoint baseEnd = EndNearer(line.line, x);
    setup.baseEnds.push_back(baseEnd);
    setup.farEnds.push_back(OtherEnd(line.line, baseEnd));
    setup.amounts.push_back(line.amount);
  }
  if (mode == 2) {
    setup.edgeEnd = EndNearer(edge, setup.farEnds.front());
    setup.edgeCrossing = reference;
  }
  DartChain strips;
  if (SpreadTheStrips(setup, strips, nullptr) != SpreadOutcome::kConverged) return 1;
  const size_t last = lines.size();

  DeletePieceInfo(c, set);
  if (c.IsCurrentPieceShown()) {
    std::vector<float> quads;
    for (const FPoint& p : strips.p) quads.insert(quads.end(), {p.x, p.y});
    DrawQuadOutlines(c.GetPainter(), quads.data(), static_cast<int16_t>(last + 1), 5);
    DrawQuadOutlines(c.GetPainter(), quads.data(), static_cast<int16_t>(last + 1), 0);
  }

  // The piece cut along the base line; the slash lines' side is worked on.
  const float none = 0;
  TransformCutSide(c, {0, 0}, {0, 0}, &none, set, g_geometry.MakeCompositeFromArray(&base, 1), e0, reference, 2);
  CGeoRef work = m_movedRefs;
  const auto slash = [&](size_t s) { return g_geometry.MakeCompositeFromArray(&lines[s].line, 1); };
  for (size_t s = 0; s < last; ++s) {
    const float turn = DirectionDeg(StripPoint(strips, s, 3), StripPoint(strips, s, 4)) -
                       DirectionDeg(setup.farEnds[s], setup.baseEnds[s]);
    TransformCutSide(c, setup.farEnds[s], StripPoint(strips, s, 3), &turn, work, slash(s), setup.nearEnd, reference,
                     1);
    work = m_keptRefs;
  }
  const float turn = DirectionDeg(StripPoint(strips, last, 1), StripPoint(strips, last, 2)) -
                     DirectionDeg(setup.farEnds[last - 1], setup.baseEnds[last - 1]);
  TransformCutSide(c, setup.farEnds[last - 1], StripPoint(strips, last, 1), &turn, work, slash(last - 1),
                   setup.farEnd, reference, 1);
  const int32_t lastId = TaggedId(lines[last - 1].line);
  if (lastId != 0) c.GetModel()->DeleteElementCascade(c.GetPainter(), lastId);
  return 0;
}
