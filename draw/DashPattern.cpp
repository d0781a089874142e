// The custom dash pattern: each component's line is the path offset beside the centre
// line in the geometry engine, then drawn or plotted by the component's kind.
#include "draw/DashPattern.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/GeomKernel.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "draw/DevicePainter.h"
#include "draw/FlattenShape.h"
#include "draw/PainterScopes.h"
#include "geometry/GeometryEngine.h"

namespace {

constexpr float kNoOffset = 0.001f;      // offsets within this draw on the centre line
constexpr float kLastUnitRest = 0.05f;   // a shorter rest after the last unit gets none
constexpr float kCutTolerance = 0.05f;   // a partial unit ends at a corner this near
constexpr double kArrowTurn = 30.0;      // degrees between an arrowhead's barb and its line
// Units one component lays at most along one path: a finer wave could not be seen
// and would take without bound; such a component draws its line plain.
constexpr double kMostUnits = 10000;
constexpr double kDegree = 3.14159265358979 / 180.0;

// One primitive of a component: its type, values and point count.
struct Prim {
  int16_t type = 0;
  std::vector<float> values;
  int16_t count = 0;
};

// A component's line: the element in the engine (alive while the caller's pool scope
// is), its end points and its expansion.
struct Part {
  CGeoRef element;
  CGeoRef startRef, endRef;
  FPoint start, end;
  Prim prim;
};

CGeoRef MakePathElement(int16_t type, const float* v, const void* counts) {
  switch (type) {
    case kGeomLine: return g_geometry.MakeLineXY(&v[0], &v[1], &v[2], &v[3]);
    case kGeomArc: return g_geometry.MakeSimpleElement(kGeomArc, v);
    case kGeomSmoothCurve:
    case kGeomPolyline: return counts != nullptr ? g_geometry.MakeElement(type, counts, v) : CGeoRef{};
    default: return {};
  }
}

bool ExpandPart(CGeoRef e, Prim& out) {
  CExpansion x;
  g_geometry.Expand(e, x);
  if (!x.HasArrays()) return false;
  out.type = x.kind;
  switch (x.kind) {
    case kGeomLine: {
      // A stored line expands to its start, unit direction and length.
      const float* s = x.points;
      out.values = {s[0], s[1], s[0] + s[2] * s[4], s[1] + s[3] * s[4]};
      out.count = 2;
      return true;
    }
    case kGeomArc:
      out.values.assign(x.points, x.points + 5);
      out.count = 1;
      return true;
    case kGeomSmoothCurve:
    case kGeomPolyline: {
      const int16_t n = x.CountWord();
      if (n < 2) return false;
      out.values.assign(x.points, x.points + 2 * n + (x.kind == kGeomSmoothCurve ? 2 : 0));
      out.count = n;
      return true;
    }
    default: return false;
  }
}

// The component's line: the path itself, or its copy at the offset on the left of the
// drawn direction (the right of the stored one when the path is drawn reversed).
bool MakePart(const DashComponent& c, int16_t type, const float* values, const void* counts, bool reversed,
              Part& part) {
  CGeoRef e = MakePathElement(type, values, counts);
  if (e.IsEmpty()) return false;
  if (c.offset > kNoOffset || c.offset < -kNoOffset) {
    e = g_geometry.OffsetElement(reversed ? 2 : 1, e, &c.offset, CGeoRef{});
    if (e.IsEmpty()) return false;
  }
  part.element = e;
  g_geometry.GetEndPoints(e, &part.startRef, &part.endRef, &part.start, &part.end);
  return ExpandPart(e, part.prim);
}

FPoint Along(const CGeoRef& e, float t, const CGeoRef& from) {
  return g_geometry.PointOf(g_geometry.PointAtDistance(e, &t, from));
}

// The wave units of kinds 4 to 8 laid from the drawn start; the line plain when no
// unit count can be formed.
void WaveUnits(const DashComponent& c, const Part& part, bool reversed, std::vector<Prim>& out) {
  const float length = g_geometry.GetLength(part.element);
  const float w = c.length;
  if (!(w > 0) || !std::isfinite(length) || !(length >= 0) || double(length) / w > kMostUnits) {
    out.push_back(part.prim);
    return;
  }
  const CGeoRef& from = reversed ? part.endRef : part.startRef;
  const FPoint farEnd = reversed ? part.start : part.end;
  const int n = int(length / w);
  FPoint prev = reversed ? part.end : part.start;
  Prim unit;
  unit.values.resize(CDashPattern::kMaxUnitValues);
  for (int j = 1; j <= n; ++j) {
    const FPoint q = Along(part.element, float(j) * w, from);
    if (CDashPattern::MakeWaveUnit(0, c.kind, w, c.height, prev, q, &unit.type, unit.values.data(), &unit.count) == 0)
      out.push_back(unit);
    prev = q;
  }
  if (length - float(n) * w > kLastUnitRest &&
      CDashPattern::MakeWaveUnit(1, c.kind, w, c.height, prev, farEnd, &unit.type, unit.values.data(), &unit.count) == 0)
    out.push_back(unit);
}

// Kinds 9 and 10: the line, then a three-point arrowhead at each end pointing along
// the line (out of it for kind 10).
void Arrowheads(const DashComponent& c, const Part& part, std::vector<Prim>& out) {
  out.push_back(part.prim);
  const float barb = c.kind == kDashReversedArrows ? -c.length : c.length;
  const FPoint ends[2] = {part.start, part.end};
  const CGeoRef refs[2] = {part.startRef, part.endRef};
  for (int i = 0; i < 2; ++i) {
    const FPoint at = ends[i];
    const FPoint toward = part.prim.type == kGeomLine ? ends[1 - i] : Along(part.element, 1.0f, refs[i]);
    const double dx = double(toward.x) - at.x, dy = double(toward.y) - at.y;
    const double d = std::hypot(dx, dy);
    if (!(d > 0)) continue;
    Prim head;
    head.type = kGeomPolyline;
    head.count = 3;
    for (double turn : {kArrowTurn, -kArrowTurn}) {
      const double cs = std::cos(turn * kDegree), sn = std::sin(turn * kDegree);
      const double rx = (dx * cs - dy * sn) / d, ry = (dx * sn + dy * cs) / d;
      head.values.push_back(float(at.x + barb * rx));
      head.values.push_back(float(at.y + barb * ry));
      if (head.values.size() == 2) head.values.insert(head.values.end(), {at.x, at.y});
    }
    out.push_back(std::move(head));
  }
}

// What kinds 4 to 10 emit; false for the kinds drawn through the dash styles.
bool ComponentPrims(const DashComponent& c, const Part& part, bool reversed, std::vector<Prim>& out) {
  if (c.kind >= kDashSine && c.kind <= kDashTicks) {
    WaveUnits(c, part, reversed, out);
    return true;
  }
  if (c.kind == kDashArrows || c.kind == kDashReversedArrows) {
    Arrowheads(c, part, out);
    return true;
  }
  return false;
}

// The system dash (kind 2) or dash-dot (kind 3) lengths replaced by a component's
// for as long as it lives: the painter and the flattener read them through the
// installed line styles, and the styles themselves are never touched.
class CBorrowedDashLengths : public CFlattenLineStyles {
 public:
  CBorrowedDashLengths(int16_t kind, float first, float second)
      : m_outer(GetFlattenLineStyles()), m_dash(kind == kDashDashed), m_lengths{first, second} {
    SetFlattenLineStyles(this);
  }
  ~CBorrowedDashLengths() override { SetFlattenLineStyles(m_outer); }
  CBorrowedDashLengths(const CBorrowedDashLengths&) = delete;
  CBorrowedDashLengths& operator=(const CBorrowedDashLengths&) = delete;

  bool GetSystemDashLengths(float out[2]) const override {
    if (m_dash) return Lend(out);
    return m_outer != nullptr && m_outer->GetSystemDashLengths(out);
  }
  bool GetSystemDashDotLengths(float out[2]) const override {
    if (!m_dash) return Lend(out);
    return m_outer != nullptr && m_outer->GetSystemDashDotLengths(out);
  }
  CLineStyleRenderer* GetSystemDash() override { return m_outer ? m_outer->GetSystemDash() : nullptr; }
  CLineStyleRenderer* GetSystemDashDot() override { return m_outer ? m_outer->GetSystemDashDot() : nullptr; }
  CLineStyleRenderer* GetSystemCut() override { return m_outer ? m_outer->GetSystemCut() : nullptr; }
  CLineStyleRenderer* FindLibraryStyle(LineStyleFamily family, const char* path) override {
    return m_outer ? m_outer->FindLibraryStyle(family, path) : nullptr;
  }
  CLineStyleRenderer* GetDashPattern(const uint8_t* data) override {
    return m_outer ? m_outer->GetDashPattern(data) : nullptr;
  }

 private:
  bool Lend(float out[2]) const {
    out[0] = m_lengths[0];
    out[1] = m_lengths[1];
    return true;
  }
  CFlattenLineStyles* m_outer;
  bool m_dash;
  float m_lengths[2];
};

// Saves the painter words a component changes and puts them back.
class CComponentWords {
 public:
  explicit CComponentWords(CDevicePainter& p) : m_p(p), m_style(p.m_lineStyle), m_reverse(p.m_reverse) {}
  ~CComponentWords() {
    m_p.m_lineStyle = m_style;
    m_p.m_reverse = m_reverse;
  }
  CComponentWords(const CComponentWords&) = delete;
  CComponentWords& operator=(const CComponentWords&) = delete;

 private:
  CDevicePainter& m_p;
  int16_t m_style;
  uint8_t m_reverse;
};

// The point on the polyline leg a-b whose distance along u from s is d.
FPoint CutLeg(FPoint a, double aAlong, FPoint b, double bAlong, double d) {
  const double t = bAlong != aAlong ? (d - aAlong) / (bAlong - aAlong) : 0;
  return {float(a.x + t * (double(b.x) - a.x)), float(a.y + t * (double(b.y) - a.y))};
}

// The length along a curve's smoothed course up to where it first reaches `d` along
// the unit direction (ux, uy) from s; -1 when it never does.
float CurveLengthTo(const FPoint* control, int n, FPoint s, double ux, double uy, double d) {
  std::vector<FPoint> course(size_t(n - 1) * 8 + 1);
  int m = 0;
  if (SmoothCurve(3, control, n, course.data(), &m) != 0 || m < 2) return -1;
  double walked = 0;
  auto along = [&](FPoint p) { return (double(p.x) - s.x) * ux + (double(p.y) - s.y) * uy; };
  for (int i = 1; i < m; ++i) {
    const double a0 = along(course[size_t(i - 1)]), a1 = along(course[size_t(i)]);
    const double seg = std::hypot(double(course[size_t(i)].x) - course[size_t(i - 1)].x,
                                  double(course[size_t(i)].y) - course[size_t(i - 1)].y);
    if (a1 >= d && a0 < d) return float(walked + seg * (d - a0) / (a1 - a0));
    walked += seg;
  }
  return -1;
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const DashComponent& c) {
  return os << "{kind " << c.kind << ", offset " << c.offset << ", length " << c.length << ", height " << c.height
            << "}";
}

void CDashPattern::SetData(const uint8_t data[kDataSize]) { std::memcpy(m_data, data, kDataSize); }

int CDashPattern::GetComponentCount() const {
  const int16_t n = RecI16(m_data, 4);
  return n < 0 ? 0 : n > kMaxComponents ? kMaxComponents : n;
}

DashComponent CDashPattern::GetComponent(int i) const {
  DashComponent c;
  if (i < 0 || i >= kMaxComponents) return c;
  const size_t at = kComponentsOffset + size_t(i) * kComponentSize;
  c.kind = RecI16(m_data, at);
  c.offset = RecF32(m_data, at + 4);
  c.length = RecF32(m_data, at + 8);
  c.height = RecF32(m_data, at + 12);
  return c;
}

void CDashPattern::StoreComponent(uint8_t data[kDataSize], int i, const DashComponent& c) {
  if (i < 0 || i >= kMaxComponents) return;
  const size_t at = kComponentsOffset + size_t(i) * kComponentSize;
  RecSetI16(data, at, c.kind);
  RecSetI16(data, at + 2, 0);
  RecSetF32(data, at + 4, c.offset);
  RecSetF32(data, at + 8, c.length);
  RecSetF32(data, at + 12, c.height);
}

int16_t CDashPattern::MakeWaveUnit(int mode, int16_t kind, float length, float height, FPoint from, FPoint to,
                                   int16_t* outType, float outValues[kMaxUnitValues], int16_t* outCount) {
  const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
  const double dist = std::hypot(dx, dy);
  if (!(dist > 0) || kind < kDashSine || kind > kDashTicks) return 1;
  const double ux = dx / dist, uy = dy / dist, vx = -uy, vy = ux;
  // A whole unit spans the chord to its end, so that units laid along a bend join; a
  // partial one is built at full length and cut at the distance left.
  const double w = mode == 0 ? dist : double(length);
  if (!(w > 0)) return 1;
  const double d = dist, h = height;
  auto P = [&](double a, double b) -> FPoint {
    return {float(from.x + a * ux + b * vx), float(from.y + a * uy + b * vy)};
  };
  std::vector<FPoint> pts;
  auto emit = [&](int16_t type, const std::vector<FPoint>& points, bool trimCell, float trimEnd) {
    int k = 0;
    for (const FPoint& p : points) {
      outValues[k++] = p.x;
      outValues[k++] = p.y;
    }
    if (trimCell) {
      outValues[k++] = 0;
      outValues[k++] = trimEnd;
    }
    *outType = type;
    *outCount = int16_t(points.size());
    return int16_t(0);
  };
  const bool cut = mode == 1;
  switch (kind) {
    case kDashSine:
    case kDashHalfCircles: {
      if (kind == kDashSine) {
        for (int k = 0; k <= 12; ++k) pts.push_back(P(k * w / 12, h / 2 * std::sin(30.0 * k * kDegree)));
      } else {
        pts = {P(0, 0), P(0.1465 * w, 0.3535 * w), P(0.5 * w, 0.5 * w), P(0.8535 * w, 0.3535 * w), P(w, 0)};
      }
      float trimEnd = 0;
      if (cut && d < w) {
        std::vector<FPoint> control = pts;
        control.push_back({0, 0});
        trimEnd = CurveLengthTo(control.data(), int(pts.size()), from, ux, uy, d);
        if (!(trimEnd > 0)) return 1;
      }
      return emit(kGeomSmoothCurve, pts, true, trimEnd);
    }
    case kDashZigzag: {
      const FPoint S = P(0, 0), A = P(w / 4, h / 2), B = P(3 * w / 4, -h / 2), E = P(w, 0);
      if (!cut || d >= w - kCutTolerance) return emit(kGeomPolyline, {S, A, B, E}, false, 0);
      if (d < w / 4 - kCutTolerance) return emit(kGeomLine, {S, CutLeg(S, 0, A, w / 4, d)}, false, 0);
      if (d <= w / 4 + kCutTolerance) return emit(kGeomLine, {S, A}, false, 0);
      if (d < 3 * w / 4 - kCutTolerance) return emit(kGeomPolyline, {S, A, CutLeg(A, w / 4, B, 3 * w / 4, d)}, false, 0);
      if (d <= 3 * w / 4 + kCutTolerance) return emit(kGeomPolyline, {S, A, B}, false, 0);
      return emit(kGeomPolyline, {S, A, B, CutLeg(B, 3 * w / 4, E, w, d)}, false, 0);
    }
    case kDashSquare: {
      const FPoint S = P(0, 0), up = P(0, h / 2), upMid = P(w / 2, h / 2), downMid = P(w / 2, -h / 2),
                   down = P(w, -h / 2), E = P(w, 0);
      if (!cut || d >= w - kCutTolerance) return emit(kGeomPolyline, {S, up, upMid, downMid, down, E}, false, 0);
      if (d < w / 2 - kCutTolerance) return emit(kGeomPolyline, {S, up, P(d, h / 2)}, false, 0);
      if (d <= w / 2 + kCutTolerance) return emit(kGeomPolyline, {S, up, upMid, downMid}, false, 0);
      return emit(kGeomPolyline, {S, up, upMid, downMid, P(d, -h / 2)}, false, 0);
    }
    default: {  // ticks
      if (cut && d < w / 2) return 1;
      return emit(kGeomLine, {P(w / 2, h / 2), P(w / 2, -h / 2)}, false, 0);
    }
  }
}

int16_t CDashPattern::Draw(CDevicePainter& painter, int16_t type, const float* values, const void* counts) {
  CPartTally tally(painter.GetHitTestMode());
  const int n = GetComponentCount();
  for (int i = 0; i < n; ++i)
    if (tally.Add(DrawComponent(painter, GetComponent(i), type, values, counts))) break;
  return tally.Any() ? tally.Result() : kClassOutside;
}

int16_t CDashPattern::DrawComponent(CDevicePainter& painter, const DashComponent& c, int16_t type,
                                    const float* values, const void* counts) {
  if (values == nullptr || c.kind < kDashSolid || c.kind > kDashReversedArrows) return kClassOutside;
  CPoolScope scope(g_geometry);
  CPrimitiveScope primitive(painter);  // the parts are recorded here, not by themselves
  CComponentWords words(painter);
  Part part;
  if (!MakePart(c, type, values, counts, painter.m_reverse != 0, part)) return kClassOutside;
  const Prim& p = part.prim;
  if (c.kind <= kDashDashDot) {
    if (c.kind == kDashSolid) {
      painter.m_lineStyle = 0;
      const int16_t result = painter.DrawPrimitiveByType(p.type, p.values.data(), &p.count);
      painter.RecordPrimitive(p.type, p.values.data(), &p.count);
      return result;
    }
    // The dash pieces record themselves.
    CBorrowedDashLengths borrowed(c.kind, c.length, c.height);
    painter.m_lineStyle = c.kind == kDashDashed ? 1 : 3;
    painter.m_dashPhase = 1;
    painter.m_dashCarry = 0;
    painter.m_phaseRemainder = c.length;
    return painter.DrawPrimitiveByType(p.type, p.values.data(), &p.count);
  }
  std::vector<Prim> prims;
  ComponentPrims(c, part, painter.m_reverse != 0, prims);
  // The units run in the drawn direction already.
  painter.m_lineStyle = 0;
  painter.m_reverse = 0;
  CPartTally tally(painter.GetHitTestMode());
  for (const Prim& q : prims) {
    const bool stop = tally.Add(painter.DrawPrimitiveByType(q.type, q.values.data(), &q.count));
    painter.RecordPrimitive(q.type, q.values.data(), &q.count);
    if (stop) break;
  }
  return tally.Any() ? tally.Result() : kClassOutside;
}

int32_t CDashPattern::Plot(bool reversed, int16_t type, const float* values, const void* counts,
                           CPrimitiveArray& out) {
  const int n = GetComponentCount();
  for (int i = 0; i < n; ++i) PlotComponent(reversed, GetComponent(i), type, values, counts, out);
  return out.GetCount();
}

void CDashPattern::PlotComponent(bool reversed, const DashComponent& c, int16_t type, const float* values,
                                 const void* counts, CPrimitiveArray& out) {
  if (values == nullptr || c.kind < kDashSolid || c.kind > kDashReversedArrows) return;
  CPoolScope scope(g_geometry);
  Part part;
  if (!MakePart(c, type, values, counts, reversed, part)) return;
  const Prim& p = part.prim;
  if (c.kind == kDashSolid) {
    AppendOutputPrimitive(out, p.type, p.values.data(), &p.count);
    return;
  }
  if (c.kind <= kDashDashDot) {
    CBorrowedDashLengths borrowed(c.kind, c.length, c.height);
    CShapeFlattener flattener;
    FlattenStyle style;
    style.lineStyle = c.kind == kDashDashed ? 1 : 3;
    style.flags = reversed ? CShapeFlattener::kFlagReversed : 0;
    flattener.PrepareStyle(p.type, 0, style);
    switch (p.type) {
      case kGeomLine: flattener.FlattenLine(p.values.data(), nullptr); break;
      case kGeomArc: flattener.FlattenArc(p.values.data(), nullptr); break;
      case kGeomSmoothCurve: flattener.FlattenCurve(p.values.data(), p.count, nullptr); break;
      default: flattener.FlattenPolyline(p.values.data(), p.count, nullptr); break;
    }
    for (const COutputPrimitive& rec : flattener.GetPrimitives()) {
      COutputPrimitive* copy = out.AppendNew();
      if (copy == nullptr) return;
      *copy = rec;
    }
    return;
  }
  std::vector<Prim> prims;
  ComponentPrims(c, part, reversed, prims);
  for (const Prim& q : prims) AppendOutputPrimitive(out, q.type, q.values.data(), &q.count);
}

void CDashPattern::Flatten(bool reversed, int16_t kind, const float* values, const void* counts,
                           const CPatternData* /*pattern*/, CPrimitiveArray& out) {
  Plot(reversed, kind, values, counts, out);
}

int16_t CDashPattern::DrawAlongPath(CDevicePainter& painter, int16_t kind, const float* values, const void* counts) {
  return Draw(painter, kind, values, counts);
}
