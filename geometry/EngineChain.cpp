// Splitting elements at points and at their mutual crossings, elements lying on each
// other, and chaining a loose set of components into a closed outline by walking from
// junction to junction with a fixed turning rule.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "base/SmoothCurve.h"
#include "geometry/EngineChaining.h"
#include "geometry/EngineExpansion.h"
#include "geometry/EngineGrid.h"
#include "geometry/GeometryEngine.h"
#include "geometry/PlaneTests.h"

namespace {

using EngineChaining::CBoxGrid;
using EngineChaining::MeetBox;

constexpr double kArcEndsApart = 0.001;   // an arc is not cut this near its ends
constexpr double kFartherSlack = 0.001;   // the split order's allowance
constexpr float kOnTolerance = 0.1f;      // a part lying on another within this is dropped
constexpr double kCutClear = 0.01;        // crossings this near an end cut nothing
constexpr double kShortPart = 0.01;
constexpr double kParallel = 0.001;
constexpr double kOnSegment = 0.0001;
constexpr double kWalkSlack = 0.001;
constexpr double kClosed = 0.001;         // ends this near: a closed element
constexpr float kJunction = 0.1f;         // components meet within this
constexpr double kShortest = 0.1;         // shorter components are not chained
constexpr double kSameLength = 0.01;
constexpr double kSameEnd = 0.01;
constexpr double kNearerHit = 0.001;
// Bounds that keep a damaged or adversarial set from running without end: each cut
// leaves its crossing at a new end, so a real set needs far fewer.
constexpr int kMostCuts = 16384;
constexpr int kMostWalkSteps = 65536;

bool IsPath(int kind) { return kind == kGeomLine || kind == kGeomArc || kind == kGeomSmoothCurve; }

double Direction(const FPoint& a, const FPoint& b) {
  double angle = 0;
  CalcDirectionAngle(a, b, &angle);
  return angle;
}

// Into (-pi, pi]: differences of directions near the 0 / 2 pi wrap compare as turns.
double Turn(double angle) {
  while (angle > geom::kPi) angle -= geom::kTwoPi;
  while (angle <= -geom::kPi) angle += geom::kTwoPi;
  return angle;
}

double FullTurn(double angle) {
  while (angle < 0) angle += geom::kTwoPi;
  while (angle >= geom::kTwoPi) angle -= geom::kTwoPi;
  return angle;
}

bool SegmentsOnSegment(const SegmentRecord& a, const SegmentRecord& b) {
  const double ax = a.ux, ay = a.uy, bx = b.ux, by = b.uy;
  bool parallel;
  if (std::fabs(ay) > kParallel && std::fabs(by) > kParallel)
    parallel = std::fabs(ax / ay - bx / by) <= kParallel;
  else
    parallel = std::fabs(ax) <= kParallel || std::fabs(bx) <= kParallel || std::fabs(ay / ax - by / bx) <= kParallel;
  if (!parallel) return false;
  const FPoint bs = b.Start(), be = b.End();
  for (const FPoint& end : {a.Start(), a.End()})
    if (std::fabs(b.length - geom::Dist(end, bs) - geom::Dist(end, be)) > kOnSegment) return false;
  return true;
}

std::vector<FPoint> Smoothed(const ExpandedElement& e) {
  std::vector<FPoint> out(static_cast<size_t>(std::max<int>(e.Count(), 0)) * 8 + 1);
  int count = 0;
  if (e.Count() < 1 || SmoothCurve(3, e.Points(), e.Count(), out.data(), &count) != 0) count = 0;
  out.resize(static_cast<size_t>(count));
  return out;
}

// The components near J less those that begin at the junction the current one was
// entered from: when the current component is shorter than twice the junction
// tolerance, the components meeting at its other end are near J too. The chooser
// measures them from J, so one running back along the walked side would look like a
// turn of almost a full circle and be taken. The first component stays (the loop may
// close), and when nothing but the current one would be left the set is kept whole.
CGeoRef LeaveEntryJunction(CGeometryEngine& engine, const CGeoRef& current, const CGeoRef& first, const FPoint& j,
                           const CGeoRef& near, std::vector<int32_t>* ids) {
  CGeoRef refs[2];
  FPoint cs{}, ct{};
  engine.GetEndPoints(current, &refs[0], &refs[1], &cs, &ct);
  const FPoint entry = geom::Dist(cs, j) < geom::Dist(ct, j) ? ct : cs;
  // A component with an end within the tolerance of J lies farther from the entry.
  if (geom::Dist(entry, j) >= 2 * static_cast<double>(kJunction)) return near;
  const int n = CGeometryEngine::GetComponentCount(near);
  std::vector<CGeoRef> kept;
  std::vector<int32_t> keptIds;
  bool other = false;
  for (int k = 1; k <= n; ++k) {
    const CGeoRef c = engine.GetComponents(near, static_cast<uint16_t>(k), static_cast<uint16_t>(k));
    if (!c.IsEqual(current) && !c.IsEqual(first)) {
      FPoint s{}, t{};
      engine.GetEndPoints(c, &refs[0], &refs[1], &s, &t);
      // The end the chooser would start it from.
      const FPoint& from = geom::Dist(s, j) < geom::Dist(t, j) ? s : t;
      if (geom::Dist(from, entry) < geom::Dist(from, j)) continue;
    }
    other = other || !c.IsEqual(current);
    kept.push_back(c);
    keptIds.push_back(static_cast<size_t>(k) <= ids->size() ? (*ids)[static_cast<size_t>(k) - 1] : 0);
  }
  if (!other || static_cast<int>(kept.size()) == n) return near;
  *ids = keptIds;
  return engine.MakeComposite(CGeoRef{}, kept.data(), static_cast<int16_t>(kept.size()));
}

}  // namespace

// ---- splitting

CGeoRef CGeometryEngine::SplitAtPoint(CGeoRef e, CGeoRef p, CGeoRef r, int16_t flag) {
  const CGeoRef copy = CloneElement(e);
  const CGeoRef at = CloneElement(p);
  const CGeoRef ref = CloneElement(r);
  CGeoRef sRef, tRef;
  FPoint s{}, t{};
  GetEndPoints(copy, &sRef, &tRef, &s, &t);
  if (copy.kind == kGeomArc &&
      (PointDistance(at, sRef) < kArcEndsApart || PointDistance(at, tRef) < kArcEndsApart))
    return e;
  CGeoRef first = GetSubElement(copy, sRef, sRef, at, at);
  CGeoRef second = GetSubElement(copy, at, at, tRef, tRef);
  if (flag != 0 && !ref.IsEmpty()) {
    ExpandedElement rx(*this, ref);
    if (rx.Has() && geom::Dist(t, rx.First()) <= geom::Dist(s, rx.First()) + kFartherSlack) std::swap(first, second);
  }
  return MakeComposite(first, &second, 1);
}

namespace EngineChaining {

void CutAtCrossings(CGeometryEngine& engine, std::vector<CGeoRef>& work, std::vector<int32_t>& ids) {
  // The cuts come out as a scan that starts over after every cut would make them: in
  // each scan the first part (in list order) that lies on, or is cut by, another
  // (tried in list order) is emptied or cut. A pair whose parts are unchanged answers
  // as before, so a part is tried again only against parts changed since its last
  // try, and only against those whose meeting boxes overlap its own. Each part is
  // expanded once, and again only when it is cut.
  const float onTolerance = kOnTolerance;
  struct Held {
    std::unique_ptr<ExpandedElement> x;
    FPoint ends[2] = {};
    MeetReach reach;
  };
  std::vector<Held> held(work.size());
  const auto expand = [&](size_t c) {
    Held& h = held[c];
    h = Held{};
    if (work[c].kind == kRefEmpty) return;
    h.x = std::make_unique<ExpandedElement>(engine, work[c]);
    CGeoRef refs[2];
    engine.GetEndPoints(work[c], &refs[0], &refs[1], &h.ends[0], &h.ends[1]);
    h.reach = ReachOf(*h.x);
  };
  std::vector<MeetBox> boxes;
  for (size_t i = 0; i < work.size(); ++i) {
    expand(i);
    boxes.push_back(held[i].reach.box);
  }
  CBoxGrid grid(CBoxGrid::CellFor(boxes));
  std::vector<int32_t> anywhere;  // parts that may lie on any other
  for (size_t i = 0; i < work.size(); ++i) {
    grid.Insert(static_cast<int32_t>(i), held[i].reach.box);
    if (held[i].reach.anywhere) anywhere.push_back(static_cast<int32_t>(i));
  }
  // Parts still to try, each against every near part (`whole`) or against `since`.
  std::set<size_t> due;
  std::vector<char> whole(work.size(), 1);
  std::vector<std::vector<int32_t>> since(work.size());
  for (size_t i = 0; i < work.size(); ++i)
    if (IsPath(work[i].kind)) due.insert(i);

  const auto changed = [&](size_t c) {
    expand(c);
    if (work[c].kind == kRefEmpty) {
      grid.Remove(static_cast<int32_t>(c));
      return;
    }
    grid.Insert(static_cast<int32_t>(c), held[c].reach.box);
    if (held[c].reach.anywhere) anywhere.push_back(static_cast<int32_t>(c));
    whole[c] = 1;
    if (IsPath(work[c].kind)) due.insert(c);
  };
  const auto tell = [&](size_t c, const std::vector<int32_t>& near) {
    for (int32_t k : near) {
      const auto at = static_cast<size_t>(k);
      if (at == c || work[at].kind == kRefEmpty || !IsPath(work[at].kind)) continue;
      since[at].push_back(static_cast<int32_t>(c));
      due.insert(at);
    }
  };

  int cuts = 0;
  std::vector<int32_t> partners, near;
  while (!due.empty() && cuts < kMostCuts) {
    const size_t l = *due.begin();
    due.erase(due.begin());
    if (!IsPath(work[l].kind)) continue;
    if (whole[l] != 0) {
      grid.Query(held[l].reach.box, &partners);
      if (held[l].reach.anywhere) {
        partners.clear();
        for (size_t f = 0; f < work.size(); ++f) partners.push_back(static_cast<int32_t>(f));
      }
    } else {
      partners = since[l];
      std::sort(partners.begin(), partners.end());
      partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
    }
    whole[l] = 0;
    since[l].clear();
    if (partners.empty()) continue;
    const FPoint s = held[l].ends[0], t = held[l].ends[1];
    const CGeoRef middle = MiddleOf(engine, work[l]);
    const ExpandedElement m(engine, middle);
    const FPoint ref = m.kind == kGeomPoint && m.Has() ? m.First() : FPoint{};
    for (int32_t partner : partners) {
      const auto f = static_cast<size_t>(partner);
      if (f == l || work[f].kind == kRefEmpty) continue;
      if (OnElement(engine, *held[l].x, *held[f].x, &onTolerance)) {
        work[l] = CGeoRef{};
        changed(l);
        break;
      }
      const CGeoRef x = IntersectExpanded(engine, 1, *held[l].x, held[l].ends, 1, *held[f].x, held[f].ends, ref);
      if (x.kind != kGeomPoint) continue;
      const FPoint xp = engine.PointOf(x);
      if (geom::Dist(xp, s) < kCutClear || geom::Dist(xp, t) < kCutClear) continue;
      const CGeoRef parts = engine.SplitAtPoint(work[l], x, x, 0);
      if (CGeometryEngine::GetComponentCount(parts) != 2) continue;
      work[l] = engine.GetComponents(parts, 1, 1);
      work.push_back(engine.GetComponents(parts, 2, 2));
      ids.push_back(ids[l]);
      held.emplace_back();
      whole.push_back(1);
      since.emplace_back();
      const size_t last = work.size() - 1;
      for (size_t part : {l, last}) {
        const ExpandedElement piece(engine, work[part]);
        if (OnElement(engine, piece, *held[f].x, &onTolerance) || engine.GetLength(work[part]) < kShortPart)
          work[part] = CGeoRef{};
      }
      ++cuts;
      // Both pieces are tried anew; every part near either tries them.
      for (size_t part : {l, last}) {
        changed(part);
        if (work[part].kind == kRefEmpty) continue;
        grid.Query(held[part].reach.box, &near);
        tell(part, near);
        tell(part, anywhere);
      }
      break;
    }
  }
}

CGeoRef MiddleOf(CGeometryEngine& engine, const CGeoRef& element) {
  if (element.kind != kGeomArc) return engine.MidPoint(element);
  ExpandedElement x(engine, element);
  if (!x.Has()) return {};
  const ArcRecord arc = x.Arc();
  double start = arc.startAngle, end = arc.endAngle;
  if (std::fabs(end) < 0.001) end = 360;
  // An arc running through angle 0 ends below its start: its middle lies half a turn
  // from the plain average.
  const bool whole = std::fabs(start - end) < 0.001;
  if (!whole && end < start) end += 360;
  const double angle = whole ? 180 : (start + end) / 2;
  FPoint m;
  OffsetPointPolar({arc.cx, arc.cy}, arc.radius, static_cast<float>(angle), &m);
  return engine.MakePoint(&m.x, &m.y);
}

}  // namespace EngineChaining

int32_t CGeometryEngine::SplitAtCrossings(CGeoRef e, CGeoRef* out, int32_t** ids) {
  *ids = static_cast<int32_t*>(FreeMem(*ids));
  *ids = nullptr;
  *out = CGeoRef{};
  const int n = GetComponentCount(e);
  std::vector<CGeoRef> work;
  std::vector<int32_t> workIds;
  work.reserve(static_cast<size_t>(4 * n));
  workIds.reserve(static_cast<size_t>(4 * n));
  for (int i = 1; i <= n; ++i) {
    const CGeoRef c = GetComponents(e, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    GetTagPoint(c, &pattern, &id);
    workIds.push_back(id);
    work.push_back(CloneElement(c));
  }
  EngineChaining::CutAtCrossings(*this, work, workIds);
  const CGeoRef placeholder = MakeRef(kGeomPoint, 0, 1, 0);
  for (CGeoRef& w : work) w = w.kind == kRefEmpty ? placeholder : CloneElement(w);
  const int32_t count = static_cast<int32_t>(work.size());
  if (count == 0 || count > INT16_MAX) return 0;
  *out = MakeComposite(CGeoRef{}, work.data(), static_cast<int16_t>(count));
  *ids = static_cast<int32_t*>(AllocMem(sizeof(int32_t) * static_cast<size_t>(count)));
  if (*ids != nullptr) std::copy(workIds.begin(), workIds.end(), *ids);
  return out->count;
}

// ---- on each other

namespace {

// Points of the segment at step intervals (the end itself not tested) on B.
bool SegmentOnElement(CGeometryEngine& engine, const SegmentRecord& seg, const ExpandedElement& b, float step) {
  const double length = seg.length;
  if (length <= kWalkSlack) return true;
  // A step too small to walk the segment in reasonable time is taken as the length:
  // only the start is tested.
  const double by = step > 0 && length / step < 1e6 ? step : length;
  double t = 0;
  for (;;) {
    FPoint q;
    PointAtDistanceFromNearerEnd(seg, seg.Start(), static_cast<float>(t), &q);
    if (engine.TestPointOnElement(q, b.kind, b.Count(), b.points) != 0) return false;
    double next = t + by;
    if (next > length + kWalkSlack) next = length;
    if (next >= length - kWalkSlack) return true;
    t = next;
  }
}

bool CurveOnLine(const ExpandedElement& ea, const ExpandedElement& eb) {
  const std::vector<FPoint> course = Smoothed(ea);
  for (size_t i = 1; i < course.size(); ++i) {
    SegmentRecord seg;
    MakeSegment(course[i - 1], course[i], &seg);
    if (!SegmentsOnSegment(seg, eb.Segment())) return false;
  }
  return true;
}

bool CurveOnCurve(CGeometryEngine& engine, const ExpandedElement& ea, const ExpandedElement& eb, float step) {
  const std::vector<FPoint> course = Smoothed(ea);
  if (course.size() < 2) return false;
  for (size_t i = 1; i < course.size(); ++i) {
    SegmentRecord seg;
    MakeSegment(course[i - 1], course[i], &seg);
    if (!SegmentOnElement(engine, seg, eb, step)) return false;
  }
  return true;
}

float StepOf(const float* step) { return step != nullptr ? *step : 0; }

}  // namespace

uint8_t EngineChaining::OnElement(CGeometryEngine& engine, const ExpandedElement& ea, const ExpandedElement& eb,
                                  const float* tolerance) {
  if (!ea.Has() || !eb.Has()) return 0;
  if (ea.kind == kGeomLine && eb.kind == kGeomLine) return SegmentsOnSegment(ea.Segment(), eb.Segment());
  if (ea.kind == kGeomLine && (eb.kind == kGeomArc || eb.kind == kGeomSmoothCurve))
    return SegmentOnElement(engine, ea.Segment(), eb, StepOf(tolerance));
  if (ea.kind == kGeomSmoothCurve && eb.kind == kGeomLine) return CurveOnLine(ea, eb);
  if (ea.kind == kGeomSmoothCurve && eb.kind == kGeomSmoothCurve) return CurveOnCurve(engine, ea, eb, StepOf(tolerance));
  return 0;
}

uint8_t CGeometryEngine::IsElementOnElement(CGeoRef a, CGeoRef b, const float* tolerance) {
  ExpandedElement ea(*this, a);
  ExpandedElement eb(*this, b);
  return EngineChaining::OnElement(*this, ea, eb, tolerance);
}

uint8_t CGeometryEngine::IsLineOnLine(CGeoRef a, CGeoRef b, const float*) {
  ExpandedElement ea(*this, a);
  ExpandedElement eb(*this, b);
  if (ea.kind != kGeomLine || eb.kind != kGeomLine || !ea.Has() || !eb.Has()) return 0;
  return SegmentsOnSegment(ea.Segment(), eb.Segment());
}

uint8_t CGeometryEngine::IsLineOnCurve(CGeoRef a, CGeoRef b, const float* step) {
  ExpandedElement ea(*this, a);
  ExpandedElement eb(*this, b);
  if (ea.kind != kGeomLine || !ea.Has() || !eb.Has()) return 0;
  return SegmentOnElement(*this, ea.Segment(), eb, StepOf(step));
}

uint8_t CGeometryEngine::IsCurveOnLine(CGeoRef a, CGeoRef b, const float*) {
  ExpandedElement ea(*this, a);
  ExpandedElement eb(*this, b);
  if (ea.kind != kGeomSmoothCurve || eb.kind != kGeomLine || !ea.Has() || !eb.Has()) return 0;
  return CurveOnLine(ea, eb);
}

uint8_t CGeometryEngine::IsCurveOnCurve(CGeoRef a, CGeoRef b, const float* step) {
  ExpandedElement ea(*this, a);
  ExpandedElement eb(*this, b);
  if (ea.kind != kGeomSmoothCurve || eb.kind != kGeomSmoothCurve || !ea.Has() || !eb.Has()) return 0;
  return CurveOnCurve(*this, ea, eb, StepOf(step));
}

// ---- components at points

CGeoRef CGeometryEngine::CollectComponentsNearPoint(float x, float y, CGeoRef c, const FPoint* table, float tolerance) {
  const FPoint q{x, y};
  const int n = GetComponentCount(c);
  std::vector<CGeoRef> found;
  for (int i = 1; i <= n; ++i) {
    const CGeoRef comp = GetComponents(c, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    if (comp.kind <= kGeomPoint) continue;
    const FPoint& s = table[2 * (i - 1)];
    const FPoint& t = table[2 * (i - 1) + 1];
    if (geom::Dist(q, s) < tolerance || geom::Dist(q, t) < tolerance) found.push_back(comp);
  }
  if (found.empty()) return {};
  return MakeComposite(CGeoRef{}, found.data(), static_cast<int16_t>(found.size()));
}

int16_t CGeometryEngine::MapComponentIds(CGeoRef a, const int32_t* idsA, CGeoRef b, int32_t** out) {
  *out = static_cast<int32_t*>(FreeMem(*out));
  *out = nullptr;
  const int nb = GetComponentCount(b);
  if (nb == 0) return 0;
  *out = static_cast<int32_t*>(AllocMem(sizeof(int32_t) * static_cast<size_t>(nb)));
  if (*out == nullptr) return 0;
  const int na = GetComponentCount(a);
  for (int j = 1; j <= nb; ++j) {
    const CGeoRef cb = GetComponents(b, static_cast<uint16_t>(j), static_cast<uint16_t>(j));
    int32_t id = 0;
    for (int i = 1; i <= na; ++i)
      if (GetComponents(a, static_cast<uint16_t>(i), static_cast<uint16_t>(i)).IsEqual(cb) && idsA != nullptr)
        id = idsA[i - 1];
    (*out)[j - 1] = id;
  }
  return static_cast<int16_t>(nb);
}

int16_t CGeometryEngine::IntersectWithComponents(CGeoRef c, CGeoRef l, CGeoRef* points, CGeoRef* components) {
  *points = CGeoRef{};
  *components = CGeoRef{};
  const CGeoRef start = GetStartPoint(l);
  const FPoint s = PointOf(start);
  struct Hit {
    CGeoRef point, component;
    double distance;
  };
  std::vector<Hit> hits;
  const int n = GetComponentCount(c);
  for (int i = 1; i <= n; ++i) {
    const CGeoRef comp = GetComponents(c, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    if (comp.kind <= kGeomPoint) continue;  // empty places and placeholders
    const CGeoRef x = IntersectExtended(1, comp, 1, l, start);
    if (x.kind != kGeomPoint) continue;
    const double d = geom::Dist(PointOf(x), s);
    // A later hit moves ahead only when nearer by more than the slack.
    size_t at = hits.size();
    while (at > 0 && d < hits[at - 1].distance - kNearerHit) --at;
    hits.insert(hits.begin() + static_cast<std::ptrdiff_t>(at), {x, comp, d});
  }
  if (hits.empty()) return 0;
  std::vector<CGeoRef> pts, comps;
  for (const Hit& h : hits) {
    pts.push_back(h.point);
    comps.push_back(h.component);
  }
  *points = MakeComposite(CGeoRef{}, pts.data(), static_cast<int16_t>(pts.size()));
  *components = MakeComposite(CGeoRef{}, comps.data(), static_cast<int16_t>(comps.size()));
  return static_cast<int16_t>(hits.size());
}

// ---- junctions

namespace {

// A candidate's points, starting at the junction.
bool PointList(CGeometryEngine& engine, const ExpandedElement& x, std::vector<FPoint>* out) {
  out->clear();
  if (!x.Has()) return false;
  if (x.kind == kGeomLine) {
    const SegmentRecord seg = x.Segment();
    *out = {seg.Start(), seg.End()};
    return true;
  }
  if (x.kind != kGeomArc && x.kind != kGeomSmoothCurve && x.kind != kGeomPolyline) return false;
  FPoint* list = nullptr;
  int16_t count = 0;
  engine.GetPrimitivePoints(x.kind, x.points, x.Count(), &list, &count);
  if (list != nullptr) out->assign(list, list + count);
  FreeMem(list);
  return !out->empty();
}

}  // namespace

int32_t CGeometryEngine::ChooseNextAtJunction(int16_t mode, float* jx, float* jy, CGeoRef current, int32_t currentId,
                                              CGeoRef candidates, const int32_t* /*candidateIds*/) {
  const FPoint j{*jx, *jy};
  const int n = GetComponentCount(candidates);
  double theta = 0;
  ExpandedElement cx(*this, current);
  if (currentId == 0) {
    // The first step: the current element is the probe line of the chaining.
    if (cx.kind != kGeomLine || !cx.Has()) return 0;
    const SegmentRecord probe = cx.Segment();
    theta = Direction(probe.Start(), probe.End());
    if (n == 1) {
      const CGeoRef z = GetComponents(candidates, 1, 1);
      CGeoRef refs[2];
      FPoint zs{}, ze{};
      GetEndPoints(z, &refs[0], &refs[1], &zs, &ze);
      const double ds = Turn(Direction(probe.Start(), zs) - theta);
      const double de = Turn(Direction(probe.Start(), ze) - theta);
      const bool forward = mode == 2 ? de < ds : de > ds;
      const FPoint& to = forward ? ze : zs;
      *jx = to.x;
      *jy = to.y;
      return forward ? 1 : -1;
    }
  } else {
    std::vector<FPoint> list;
    if (!PointList(*this, cx, &list) || list.size() < 2) return 0;
    const size_t last = list.size() - 1;
    if (geom::Dist(list[0], j) < geom::Dist(list[last], j))
      theta = Direction(list[1], list[0]);
    else
      theta = Direction(list[last - 1], list[last]);
  }
  const double back = FullTurn(theta - geom::kPi);

  int best = 0;
  bool bestForward = true;
  std::vector<FPoint> bestList, list;
  for (int k = 1; k <= n; ++k) {
    const CGeoRef cand = GetComponents(candidates, static_cast<uint16_t>(k), static_cast<uint16_t>(k));
    if (cand.IsEqual(current)) continue;
    ExpandedElement x(*this, cand);
    if (!PointList(*this, x, &list)) continue;
    bool forward = true;
    if (!(geom::Dist(list.front(), j) < geom::Dist(list.back(), j))) {
      std::reverse(list.begin(), list.end());
      forward = false;
    }
    if (best == 0) {
      best = k;
      bestForward = forward;
      bestList = list;
      continue;
    }
    // Both compared at the same distance from the junction along them.
    const float lb = CalcPolylineLength(bestList.data(), static_cast<int32_t>(bestList.size()));
    const float lk = CalcPolylineLength(list.data(), static_cast<int32_t>(list.size()));
    const float m = std::min(lb, lk);
    FPoint pb = bestList.back(), pk = list.back();
    if (lb > lk) PointAtPolylineLength(bestList.data(), static_cast<int>(bestList.size()), m, &pb);
    if (lk > lb) PointAtPolylineLength(list.data(), static_cast<int>(list.size()), m, &pk);
    const double rb = FullTurn(Direction(j, pb) - back);
    const double rk = FullTurn(Direction(j, pk) - back);
    if (mode == 1 ? rk > rb : rk < rb) {
      best = k;
      bestForward = forward;
      bestList = list;
    }
  }
  if (best == 0) return 0;
  *jx = bestList.back().x;
  *jy = bestList.back().y;
  return bestForward ? best : -best;
}

// ---- chaining

namespace {

struct Working {
  std::vector<CGeoRef> parts;
  std::vector<int32_t> ids;
  std::vector<FPoint> ends;  // start, end per part
};

// The parts of an outline found by their ends: what CollectComponentsNearPoint and
// MapComponentIds answer, from a grid of the ends instead of a pass over every part.
class CEndIndex {
 public:
  CEndIndex(CGeometryEngine& engine, const CGeoRef& all, const std::vector<FPoint>& ends,
            const std::vector<int32_t>& ids, float tolerance)
      : m_engine(engine), m_ends(ends), m_tolerance(tolerance), m_grid(tolerance) {
    const int n = std::min<int>(CGeometryEngine::GetComponentCount(all), static_cast<int>(ends.size() / 2));
    for (int i = 0; i < n; ++i) {
      m_comps.push_back(engine.GetComponents(all, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 1)));
      m_grid.Insert(2 * i, MeetBox::Around(ends[2 * static_cast<size_t>(i)], 0));
      m_grid.Insert(2 * i + 1, MeetBox::Around(ends[2 * static_cast<size_t>(i) + 1], 0));
      // An element listed twice answers with the id of its last place.
      if (static_cast<size_t>(i) < ids.size()) m_ids[Key(m_comps.back())] = ids[static_cast<size_t>(i)];
    }
  }
  // The components with an end strictly within the tolerance of q, in order, and
  // their ids; an empty reference when none is near.
  CGeoRef Near(const FPoint& q, std::vector<int32_t>* ids) {
    m_grid.Query(MeetBox::Around(q, m_tolerance), &m_found);
    m_parts.clear();
    ids->clear();
    int32_t last = -1;
    for (int32_t end : m_found) {
      const int32_t i = end / 2;
      if (i == last) continue;
      const auto at = static_cast<size_t>(i);
      if (m_comps[at].kind <= kGeomPoint) continue;
      if (!(geom::Dist(q, m_ends[2 * at]) < m_tolerance || geom::Dist(q, m_ends[2 * at + 1]) < m_tolerance)) continue;
      last = i;
      m_parts.push_back(m_comps[at]);
      ids->push_back(IdOf(m_comps[at]));
    }
    if (m_parts.empty()) return {};
    return m_engine.MakeComposite(CGeoRef{}, m_parts.data(), static_cast<int16_t>(m_parts.size()));
  }
  int32_t IdOf(const CGeoRef& c) const {
    const auto found = m_ids.find(Key(c));
    return found != m_ids.end() ? found->second : 0;
  }

 private:
  using RefKey = std::tuple<int16_t, uint16_t, int32_t, int32_t, uint16_t>;
  static RefKey Key(const CGeoRef& r) { return {r.kind, r.flags, r.aux, r.poolIndex, r.count}; }

  CGeometryEngine& m_engine;
  const std::vector<FPoint>& m_ends;
  float m_tolerance;
  CBoxGrid m_grid;
  std::vector<CGeoRef> m_comps;
  std::map<RefKey, int32_t> m_ids;
  std::vector<int32_t> m_found;
  std::vector<CGeoRef> m_parts;
};

}  // namespace

namespace EngineChaining {

void DropDeadEnds(std::vector<CGeoRef>& parts, const std::vector<FPoint>& ends, double tolerance, bool countPoints) {
  // A part once short of partners stays so as others go, so the parts left are the
  // same in whatever order they are dropped: each part dropped only wakes its
  // neighbours.
  const auto counted = [&](size_t i) { return countPoints ? parts[i].kind != kRefEmpty : parts[i].kind > kGeomPoint; };
  CBoxGrid grid(tolerance);
  for (size_t i = 0; i < parts.size(); ++i) {
    grid.Insert(static_cast<int32_t>(2 * i), MeetBox::Around(ends[2 * i], 0));
    grid.Insert(static_cast<int32_t>(2 * i + 1), MeetBox::Around(ends[2 * i + 1], 0));
  }
  std::vector<int32_t> found;
  const auto neighbours = [&](const FPoint& q, std::vector<size_t>* out) {
    grid.Query(MeetBox::Around(q, tolerance), &found);
    out->clear();
    for (int32_t end : found) {
      const auto j = static_cast<size_t>(end / 2);
      if (!out->empty() && out->back() == j) continue;
      if (geom::Dist(q, ends[2 * j]) < tolerance || geom::Dist(q, ends[2 * j + 1]) < tolerance) out->push_back(j);
    }
  };
  std::vector<size_t> near;
  const auto countNear = [&](const FPoint& q) {
    neighbours(q, &near);
    int count = 0;
    for (size_t j : near) count += counted(j) ? 1 : 0;
    return count;
  };
  std::set<size_t> due;
  for (size_t i = 0; i < parts.size(); ++i) due.insert(i);
  while (!due.empty()) {
    const size_t i = *due.begin();
    due.erase(due.begin());
    if (parts[i].kind == kRefEmpty) continue;
    if (countNear(ends[2 * i]) >= 2 && countNear(ends[2 * i + 1]) >= 2) continue;
    parts[i] = CGeoRef{};
    for (size_t side : {2 * i, 2 * i + 1}) {
      neighbours(ends[side], &near);
      for (size_t j : near)
        if (parts[j].kind != kRefEmpty) due.insert(j);
    }
  }
}

}  // namespace EngineChaining

int16_t CGeometryEngine::ChainComponents(int16_t mode, const FPoint* r, CGeoRef e, CGeoRef* out, int32_t** ids) {
  *out = CGeoRef{};
  *ids = static_cast<int32_t*>(FreeMem(*ids));
  *ids = nullptr;
  if (GetComponentCount(e) == 0 || (mode != 1 && mode != 3 && r == nullptr)) return 0;

  Working w;
  const auto addPart = [&](const CGeoRef& part, int32_t id) {
    CGeoRef refs[2];
    FPoint s{}, t{};
    GetEndPoints(part, &refs[0], &refs[1], &s, &t);
    // Closed elements (and points) are no part of a walk between junctions.
    const double apart = geom::Dist(s, t);
    if (mode == 3 ? apart <= kClosed : apart < kClosed) return;
    w.parts.push_back(part);
    w.ids.push_back(id);
    w.ends.push_back(s);
    w.ends.push_back(t);
  };
  if (mode == 3) {
    const int n = GetComponentCount(e);
    for (int i = 1; i <= n; ++i) {
      const CGeoRef c = GetComponents(e, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
      if (c.kind == kRefEmpty) continue;
      CPatternData* pattern = nullptr;
      int32_t id = 0;
      GetTagPoint(c, &pattern, &id);
      addPart(CloneElement(c), id);
    }
  } else {
    CGeoRef split;
    int32_t* splitIds = nullptr;
    const int32_t n = SplitAtCrossings(e, &split, &splitIds);
    for (int32_t i = 1; i <= n; ++i) {
      const CGeoRef c = GetComponents(split, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
      if (c.kind <= kGeomPoint) continue;
      addPart(c, splitIds != nullptr ? splitIds[i - 1] : 0);
    }
    FreeMem(splitIds);
    // Short parts and duplicates (the same element drawn twice) go.
    if (w.parts.size() > 1) {
      std::vector<double> lengths;
      for (const CGeoRef& p : w.parts) lengths.push_back(GetLength(p));
      // A duplicate has an end near this part's start: only parts filed there are looked at.
      EngineChaining::CBoxGrid starts(kSameEnd);
      for (size_t i = 0; i < w.ends.size(); ++i) starts.Insert(static_cast<int32_t>(i), EngineChaining::MeetBox::Around(w.ends[i], 0));
      std::vector<int32_t> found;
      for (size_t a = 0; a < w.parts.size(); ++a) {
        if (w.parts[a].kind == kRefEmpty) continue;
        if (lengths[a] < kShortest) {
          w.parts[a] = CGeoRef{};
          continue;
        }
        starts.Query(EngineChaining::MeetBox::Around(w.ends[2 * a], kSameEnd), &found);
        for (size_t k = 0; k < found.size() && w.parts[a].kind != kRefEmpty; ++k) {
          const auto b = static_cast<size_t>(found[k] / 2);
          if (b <= a || (k > 0 && found[k - 1] / 2 == found[k] / 2)) continue;
          if (w.parts[b].kind == kRefEmpty || std::fabs(lengths[a] - lengths[b]) >= kSameLength) continue;
          const FPoint &as = w.ends[2 * a], &at = w.ends[2 * a + 1], &bs = w.ends[2 * b], &bt = w.ends[2 * b + 1];
          const bool same = (geom::Dist(as, bs) < kSameEnd && geom::Dist(at, bt) < kSameEnd) ||
                            (geom::Dist(as, bt) < kSameEnd && geom::Dist(at, bs) < kSameEnd);
          if (!same) continue;
          if (w.parts[a].kind == w.parts[b].kind || w.parts[a].kind == kGeomLine)
            w.parts[a] = CGeoRef{};
          else if (w.parts[b].kind == kGeomLine)
            w.parts[b] = CGeoRef{};
        }
      }
    }
    // Dead ends go until every part is joined at both ends.
    EngineChaining::DropDeadEnds(w.parts, w.ends, kJunction, false);
  }
  std::vector<CGeoRef> parts;
  std::vector<int32_t> partIds;
  for (size_t i = 0; i < w.parts.size(); ++i) {
    if (w.parts[i].kind == kRefEmpty) continue;
    parts.push_back(w.parts[i]);
    partIds.push_back(w.ids[i]);
  }
  return EngineChaining::WalkOutline(*this, mode, r, parts, partIds, out, ids);
}

namespace EngineChaining {

int16_t WalkOutline(CGeometryEngine& engine, int16_t mode, const FPoint* r, const std::vector<CGeoRef>& parts,
                    const std::vector<int32_t>& partIds, CGeoRef* out, int32_t** ids) {
  *out = CGeoRef{};
  *ids = static_cast<int32_t*>(FreeMem(*ids));
  *ids = nullptr;
  if (parts.empty() || parts.size() > INT16_MAX || (mode != 1 && mode != 3 && r == nullptr)) return 0;
  Working set;
  for (size_t i = 0; i < parts.size(); ++i) {
    CGeoRef refs[2];
    FPoint s{}, t{};
    engine.GetEndPoints(parts[i], &refs[0], &refs[1], &s, &t);
    set.parts.push_back(parts[i]);
    set.ids.push_back(partIds[i]);
    set.ends.push_back(s);
    set.ends.push_back(t);
  }
  const CGeoRef all = engine.MakeComposite(CGeoRef{}, set.parts.data(), static_cast<int16_t>(set.parts.size()));
  CEndIndex index(engine, all, set.ends, set.ids, kJunction);
  std::vector<int32_t> nearIds;
  const size_t room = 2 * set.parts.size();
  const int16_t turning = mode == 3 ? 1 : mode;  // mode 3 turns as mode 1 does

  const CBoundBox box = engine.GetBounds(all);
  std::vector<std::pair<FPoint, FPoint>> probes;
  if (mode == 1 || mode == 3) {
    probes.push_back({{box.xmin, box.ymin}, {box.xmax, box.ymax}});
  } else {
    probes.push_back({*r, {r->x, box.ymin}});
    if (mode == 2) probes.push_back({*r, {r->x, box.ymax}});
  }

  std::vector<CGeoRef> walk;
  std::vector<int32_t> walkIds, senses;
  for (const auto& [from, to] : probes) {
    const CGeoRef probe = engine.MakeLineXY(&from.x, &from.y, &to.x, &to.y);
    CGeoRef hitPoints, hitParts;
    const int hits = engine.IntersectWithComponents(all, probe, &hitPoints, &hitParts);
    const int tries = mode == 2 ? hits : std::min(hits, 1);
    for (int h = 1; h <= tries; ++h) {
      // Each attempt starts from nothing: a rejected walk leaves nothing behind.
      walk.clear();
      walkIds.clear();
      senses.clear();
      const FPoint x = engine.PointOf(engine.GetComponents(hitPoints, static_cast<uint16_t>(h), static_cast<uint16_t>(h)));
      const CGeoRef z = engine.GetComponents(hitParts, static_cast<uint16_t>(h), static_cast<uint16_t>(h));
      CGeoRef zRefs[2];
      FPoint zs{}, zt{};
      engine.GetEndPoints(z, &zRefs[0], &zRefs[1], &zs, &zt);
      CGeoRef candidates;
      FPoint j;
      std::vector<int32_t> candIds;
      if (geom::Dist(x, zs) >= kJunction && geom::Dist(x, zt) >= kJunction) {
        candidates = engine.MakeComposite(CGeoRef{}, &z, 1);
        candIds = {index.IdOf(z)};
        j = zs;
      } else {
        j = geom::Dist(x, zs) < kJunction ? zs : zt;
        candidates = index.Near(j, &candIds);
      }
      const int32_t k = engine.ChooseNextAtJunction(turning, &j.x, &j.y, probe, 0, candidates, candIds.data());
      if (k == 0) continue;
      const int32_t pick = std::abs(k);
      const CGeoRef first = engine.GetComponents(candidates, static_cast<uint16_t>(pick), static_cast<uint16_t>(pick));
      const int32_t firstId = static_cast<size_t>(pick) <= candIds.size() ? candIds[static_cast<size_t>(pick) - 1] : 0;
      walk.push_back(first);
      walkIds.push_back(k > 0 ? firstId : -firstId);
      senses.push_back(k > 0 ? 1 : -1);
      CGeoRef current = first;
      bool failed = false;
      for (int step = 0; step < kMostWalkSteps && walk.size() < room; ++step) {
        CGeoRef near = index.Near(j, &nearIds);
        if (CGeometryEngine::GetComponentCount(near) == 1 && engine.GetComponents(near, 1, 1).IsEqual(current)) break;
        near = LeaveEntryJunction(engine, current, first, j, near, &nearIds);
        // Id 0 tells the chooser that the current element is the probe: a walked
        // component without a tag passes 1 instead.
        const int32_t next = engine.ChooseNextAtJunction(turning, &j.x, &j.y, current, walkIds.back() != 0 ? walkIds.back() : 1,
                                                  near, nearIds.data());
        if (next == 0) {
          failed = true;
          break;
        }
        const int32_t at = std::abs(next);
        const CGeoRef chosen = engine.GetComponents(near, static_cast<uint16_t>(at), static_cast<uint16_t>(at));
        const int32_t id = static_cast<size_t>(at) <= nearIds.size() ? nearIds[static_cast<size_t>(at) - 1] : 0;
        if (chosen.IsEqual(first)) break;  // the loop is closed
        walk.push_back(chosen);
        walkIds.push_back(next > 0 ? id : -id);
        senses.push_back(next > 0 ? 1 : -1);
        current = chosen;
      }
      if (failed) walk.clear();
      if (walk.size() == 1) {
        CGeoRef refs[2];
        FPoint s{}, t{};
        engine.GetEndPoints(walk[0], &refs[0], &refs[1], &s, &t);
        if (geom::Dist(s, t) > kClosed) walk.clear();
      }
      if (walk.empty()) continue;
      if (mode != 2) break;
      const CGeoRef outline = engine.MakeComposite(CGeoRef{}, walk.data(), static_cast<int16_t>(walk.size()));
      if (engine.IsPointInOutline(engine.MakePoint(&r->x, &r->y), outline, senses.data())) break;
      walk.clear();
    }
    if (!walk.empty()) break;
  }
  if (walk.empty()) return 0;
  *out = engine.MakeComposite(CGeoRef{}, walk.data(), static_cast<int16_t>(walk.size()));
  *ids = static_cast<int32_t*>(AllocMem(sizeof(int32_t) * room));
  if (*ids != nullptr) std::copy(walkIds.begin(), walkIds.end(), *ids);
  return static_cast<int16_t>(walk.size());
}

}  // namespace EngineChaining
