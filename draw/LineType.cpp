// User line types: their ".lin" files, the motif's box and scaling, the walk of cells
// along a path with their corner cuts, and each cell's parts on screen and for plots.
#include "draw/LineType.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "draw/DashStyles.h"
#include "draw/DevicePainter.h"
#include "draw/PainterScopes.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternData.h"

namespace {

constexpr double kNothingLeft = 0.001;    // a rest this short is done
constexpr float kShortestChord = 0.5f;    // a chord shorter than this takes its direction further on
constexpr double kInsideTolerance = 0.001;  // a point this near a cut lies inside the cell
constexpr float kArcSizePerCmOnPlot = 30;
constexpr float kArcSizeOnScreen = 3;
constexpr float kLargestCoordinate = 1e6f;  // beyond any pattern: a damaged file
constexpr double kPi = 3.14159265358979323846;
// A plain path drawn because the line type is too fine goes out in pieces of this many points.
constexpr int kPlainPiecePoints = 4096;

struct Vec {
  double x = 0, y = 0;
};
Vec Sub(const FPoint& a, const FPoint& b) { return {double(a.x) - b.x, double(a.y) - b.y}; }
double Cross(const Vec& a, const Vec& b) { return a.x * b.y - a.y * b.x; }
double Length(const Vec& v) { return std::hypot(v.x, v.y); }
Vec Turn(const Vec& v, double degrees) {
  const double r = degrees * kPi / 180, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool IsPointType(int16_t type) { return type == kGeomLine || type == kGeomSmoothCurve || type == kGeomPolyline; }

bool Usable(float v) { return std::isfinite(v) && std::fabs(v) <= kLargestCoordinate; }

// Whether a corner cut along its bisector at `half` degrees to the path would reach
// further along the path than kMitreLimit band heights: a turn straight back, or
// nearly, whose bisector runs along the path itself. Such a corner is cut square, so
// that the motif stays beside its own segment.
bool BeyondMitreLimit(double half) {
  return !(std::fabs(std::tan(half * kPi / 180)) * CLineTypeItem::kMitreLimit >= 1);
}

// Whether a cut at this angle to the chord is square (90 or -90).
bool Square(float angle) {
  const double m = std::fmod(std::fabs(double(angle)), 180.0);
  return std::fabs(m - 90) <= 0.001;
}

// The point at distance d along the points, the last segment extended beyond the end
// (and the first before the start).
FPoint PointAlong(const std::vector<FPoint>& pts, double d) {
  if (pts.size() < 2) return pts.empty() ? FPoint{} : pts[0];
  for (size_t i = 1; i < pts.size(); ++i) {
    const Vec v = Sub(pts[i], pts[i - 1]);
    const double len = Length(v);
    if ((d <= len || i + 1 == pts.size() || d < 0) && len > 0) {
      const double t = d / len;
      return {float(pts[i - 1].x + v.x * t), float(pts[i - 1].y + v.y * t)};
    }
    d -= len;
  }
  return pts.back();
}

// The points of a path of kind 0 or 2 (a line), 3, 7 or 8.
std::vector<FPoint> PathPoints(int16_t kind, const float* values, const void* counts, float arcSizePerRadius) {
  if (kind == 0) kind = kGeomLine;
  const float radius = kind == kGeomArc && values != nullptr ? values[2] : 0;
  return DashPathPoints(kind, values, counts, std::fabs(radius) * arcSizePerRadius);
}

// The course of a curve of n control points; empty when it has none.
std::vector<FPoint> Smoothed(const FPoint* control, int n) {
  std::vector<FPoint> pts;
  if (n < 2) return pts;
  pts.resize(size_t(n - 1) * 8 + 1);
  int m = 0;
  if (SmoothCurve(3, control, n, pts.data(), &m) != 0) m = 0;
  pts.resize(size_t(std::clamp<int>(m, 0, int(pts.size()))));
  return pts;
}

// The points a motif primitive is drawn through: a curve smoothed.
std::vector<FPoint> PrimitivePoints(const LineTypePrimitive& p) {
  std::vector<FPoint> pts;
  if (p.type == kGeomSmoothCurve) return Smoothed(p.points.data(), std::min<int>(p.count, int(p.points.size())));
  if (p.count >= 2) pts.assign(p.points.begin(), p.points.begin() + p.count);
  return pts;
}

int16_t CountWord(const void* counts) {
  int16_t n = 0;
  if (counts != nullptr) std::memcpy(&n, counts, sizeof n);
  return n;
}

}  // namespace

// ---- the file

void CLineTypeItem::Clear() {
  m_bendTables.clear();
  m_bendBase.clear();
  m_bendBaseType = 0;
  m_primitives.clear();
  m_baseline = COutputPrimitive{};
  std::memset(m_baselineBytes, 0, sizeof m_baselineBytes);
}

void CLineTypeItem::BuildPath(char* out) const {
  char folder[kPathBufferSize];
  BuildFilePath("UserDef", g_folders.Path(CDataFolders::kLine), "", folder);
  BuildFilePath(m_name, folder, ".lin", out);
}

int16_t CLineTypeItem::ReadBytes(std::span<const uint8_t> bytes, CReadError* error) {
  CByteReader r(bytes);
  CReadContext context(r, "line type");
  uint16_t version = 0;
  int16_t count = 0;
  uint8_t headerA[kHeaderASize];
  int16_t headerC = 0;
  int32_t headerB = 0;
  r.ReadU16(version, "version");
  r.ReadBytes(headerA, sizeof headerA, "header");
  r.ReadI16(count, "primitive count");
  r.ReadI16(headerC, "header word");
  r.ReadI32(headerB, "header value");
  // Each primitive takes its type word at least.
  r.CheckCount(count, kMaxPrimitives, 2, "primitive count");
  std::vector<LineTypePrimitive> primitives;
  for (int i = 0; r.Ok() && i < count; ++i) {
    LineTypePrimitive p;
    r.ReadI16(p.type, "primitive type");
    if (r.Ok() && IsPointType(p.type)) {
      r.ReadF32(p.period, "period");
      r.ReadF32(p.top, "top");
      r.ReadF32(p.bottom, "bottom");
      r.ReadI16(p.count, "point count");
      const int pairs = p.count + (p.type == kGeomSmoothCurve ? 1 : 0);
      if (r.Ok() && r.CheckCount(p.count, kMaxPoints, 8, "point count")) {
        p.points.resize(size_t(pairs));
        r.ReadF32s(reinterpret_cast<float*>(p.points.data()), size_t(pairs) * 2, "points");
      }
      for (const FPoint& q : p.points)
        if (r.Ok() && (!Usable(q.x) || !Usable(q.y))) r.Damaged("points", __LINE__);
    }
    primitives.push_back(std::move(p));
  }
  uint8_t baselineBytes[kBaselineSize];
  r.ReadBytes(baselineBytes, sizeof baselineBytes, "baseline");
  COutputPrimitive baseline;
  if (r.Ok()) {
    baseline = COutputPrimitive::FromBytes(baselineBytes);
    if (baseline.kind != kGeomLine && baseline.kind != 0 && baseline.kind != kGeomSmoothCurve)
      r.Damaged("baseline type", __LINE__, uint64_t(uint16_t(baseline.kind)));
    else if (baseline.kind == kGeomSmoothCurve && baseline.Count() < 2)
      r.OutOfRange("baseline point count", baseline.Count(), COutputPrimitive::kMaxCurvePoints, __LINE__);
    for (int i = 0; r.Ok() && i < 4; ++i)
      if (!Usable(baseline.values[i])) r.Damaged("baseline", __LINE__);
  }
  if (r.Ok()) {
    Clear();
    m_fileVersion = version;
    std::memcpy(m_headerA, headerA, sizeof m_headerA);
    m_headerC = headerC;
    m_headerB = headerB;
    m_primitives = std::move(primitives);
    m_baseline = baseline;
    std::memcpy(m_baselineBytes, baselineBytes, sizeof m_baselineBytes);
    FitBaselineToMotif();
    // A steep baseline fitted to a wide motif may reach beyond any pattern.
    for (int i = 0; r.Ok() && i < 4; ++i)
      if (!Usable(m_baseline.values[i])) r.Damaged("fitted baseline", __LINE__);
    // A baseline whose first two points coincide gives no period: the walk along a
    // path could never advance.
    if (r.Ok() && !Steppable()) r.OutOfRange("period", int64_t(GetPeriod() * 1000), int64_t(kShortestPeriod * 1000), __LINE__);
  }
  if (error != nullptr) *error = r.Error();
  if (!r.Ok()) {
    Clear();
    return 1;
  }
  return 0;
}

std::vector<uint8_t> CLineTypeItem::ToBytes() const {
  CByteWriter w;
  w.WriteU16(LineTypeFileVersion::kCurrent);
  w.WriteBytes(m_headerA, sizeof m_headerA);
  w.WriteI16(GetPrimitiveCount());
  w.WriteI16(m_headerC);
  w.WriteI32(m_headerB);
  for (const LineTypePrimitive& p : m_primitives) {
    w.WriteI16(p.type);
    if (!IsPointType(p.type)) continue;
    w.WriteF32(p.period);
    w.WriteF32(p.top);
    w.WriteF32(p.bottom);
    w.WriteI16(p.count);
    w.WriteF32s(reinterpret_cast<const float*>(p.points.data()), p.points.size() * 2);
  }
  uint8_t baseline[kBaselineSize];
  std::memcpy(baseline, m_baselineBytes, sizeof baseline);
  RecSetI16(baseline, 0, m_baseline.kind);
  RecSetI16(baseline, COutputPrimitive::kBlockOffset, m_baseline.Count());
  for (int i = 0; i < COutputPrimitive::kValueCount; ++i)
    RecSetF32(baseline, COutputPrimitive::kValuesOffset + size_t(i) * 4, m_baseline.values[i]);
  w.WriteBytes(baseline, sizeof baseline);
  return w.TakeBytes();
}

int16_t CLineTypeItem::Load() {
  char path[kPathBufferSize];
  BuildPath(path);
  std::vector<uint8_t> bytes;
  m_readError = CReadError{};
  if (!LoadFile(path, bytes, [this](const std::vector<uint8_t>& b) { return ReadBytes(b, &m_readError); }))
    return 1;
  SetChanged(false);
  return 0;
}

int16_t CLineTypeItem::Save() {
  // A file of a newer version holds what this program cannot write back.
  if (m_fileVersion > LineTypeFileVersion::kCurrent) return 1;
  char path[kPathBufferSize];
  BuildPath(path);
  if (path[0] == 0) return 1;
  CByteWriter w;
  const std::vector<uint8_t> bytes = ToBytes();
  w.WriteBytes(bytes.data(), bytes.size());
  if (!SaveBytes(path, w)) return 1;
  SetChanged(false);
  return 0;
}

// ---- the motif

void CLineTypeItem::SetMotif(std::vector<LineTypePrimitive> primitives, FPoint from, FPoint to) {
  Clear();
  m_fileVersion = 0;
  for (LineTypePrimitive& p : primitives) {
    if (!IsPointType(p.type)) {
      p.count = 0;
      p.points.clear();
      continue;
    }
    p.count = int16_t(std::clamp<size_t>(p.points.size(), 0, kMaxPoints));
    if (p.type == kGeomSmoothCurve && p.count > 0) --p.count;  // the trim cell follows
    p.points.resize(size_t(p.count) + (p.type == kGeomSmoothCurve && p.count > 0 ? 1 : 0));
  }
  if (primitives.size() > size_t(kMaxPrimitives)) primitives.resize(kMaxPrimitives);
  m_primitives = std::move(primitives);
  m_baseline.kind = kGeomLine;
  RecSetI16(m_baseline.block, 0, 2);
  m_baseline.values[0] = from.x;
  m_baseline.values[1] = from.y;
  m_baseline.values[2] = to.x;
  m_baseline.values[3] = to.y;
  SetChanged(true);
}

float CLineTypeItem::GetPeriod() const {
  const float dx = m_baseline.values[2] - m_baseline.values[0];
  const float dy = m_baseline.values[3] - m_baseline.values[1];
  const float p = std::hypot(dx, dy);
  return std::isfinite(p) ? p : 0;
}

bool CLineTypeItem::Steppable() const { return GetPeriod() >= kShortestPeriod; }

void CLineTypeItem::GetMotifBounds(float box[4]) const {
  bool first = true;
  box[0] = box[1] = box[2] = box[3] = 0;
  for (const LineTypePrimitive& p : m_primitives) {
    for (int i = 0; i < p.count && size_t(i) < p.points.size(); ++i) {
      const FPoint& q = p.points[size_t(i)];
      if (first) {
        box[0] = box[2] = q.x;
        box[1] = box[3] = q.y;
        first = false;
      }
      box[0] = std::min(box[0], q.x);
      box[1] = std::min(box[1], q.y);
      box[2] = std::max(box[2], q.x);
      box[3] = std::max(box[3], q.y);
    }
  }
}

void CLineTypeItem::FitBaselineToMotif() {
  // A curve baseline is kept as it is: the period is measured between its first two
  // points either way.
  if (m_baseline.kind == kGeomSmoothCurve) return;
  float box[4];
  GetMotifBounds(box);
  if (box[2] - box[0] <= kShortestPeriod) return;
  const float x1 = m_baseline.values[0], y1 = m_baseline.values[1];
  const float x2 = m_baseline.values[2], y2 = m_baseline.values[3];
  if (std::fabs(x2 - x1) < 1e-6f) return;  // upright: no vertical line cuts it
  // An end already on its line keeps its y exactly, so that a fitted baseline fits
  // again unchanged and the file re-saves byte for byte.
  auto yAt = [&](float x) {
    if (x == x1) return y1;
    if (x == x2) return y2;
    return float(double(y1) + (double(x) - x1) / (double(x2) - x1) * (double(y2) - y1));
  };
  const float from = x1 <= x2 ? box[0] : box[2], to = x1 <= x2 ? box[2] : box[0];
  m_baseline.values[0] = from;
  m_baseline.values[1] = yAt(from);
  m_baseline.values[2] = to;
  m_baseline.values[3] = yAt(to);
}

void CLineTypeItem::FitToBox(float width, float height) {
  float box[4];
  GetMotifBounds(box);
  const float w = box[2] - box[0], h = box[3] - box[1];
  const float sx = w > 0.01f ? width / w : 1;
  const float sy = h > 0.01f ? height / h : 1;
  const float s = std::min(sx, sy);
  if (!std::isfinite(s) || s <= 0) return;
  for (LineTypePrimitive& p : m_primitives) {
    for (int i = 0; i < p.count && size_t(i) < p.points.size(); ++i) {
      p.points[size_t(i)].x *= s;
      p.points[size_t(i)].y *= s;
    }
    p.period *= s;
    p.top *= s;
    p.bottom *= s;
  }
  // The period is the baseline's length: it scales with the motif.
  for (int i = 0; i < 4; ++i) m_baseline.values[i] *= s;
  SetChanged(true);
}

std::vector<FPoint> CLineTypeItem::BaselinePoints() const {
  if (m_baseline.kind == kGeomSmoothCurve) {
    std::vector<FPoint> pts = Smoothed(reinterpret_cast<const FPoint*>(m_baseline.values), m_baseline.Count());
    if (pts.size() >= 2) return pts;
  }
  return {m_baseline.Point(0), m_baseline.Point(1)};
}

// ---- the dialog: a line type made from drawn geometry, and its preview

int16_t CLineTypeItem::BuildFromGeometry(const CGeoRef& baseline, const CGeoRef& motif) {
  Clear();
  m_fileVersion = 0;
  std::memset(m_headerA, 0, sizeof m_headerA);
  m_headerC = 0;
  m_headerB = 0;
  if (CGeometryEngine::GetComponentCount(baseline) != 1) return 1;
  CExpansion line;
  g_geometry.Expand(g_geometry.GetComponents(baseline, 1, 1), line);
  if (line.kind != kGeomLine || line.points == nullptr) return 1;
  // Start, unit direction and length: the end is worked out.
  const float* v = line.points;
  const FPoint first{v[0], v[1]}, second{v[0] + v[2] * v[4], v[1] + v[3] * v[4]};
  const float length = std::fabs(second.x - first.x), rise = second.y - first.y;
  // An upright baseline gives no period: nothing could be laid along a path.
  if (!Usable(first.x) || !Usable(first.y) || !Usable(second.x) || !Usable(second.y) || length < kShortestPeriod)
    return 1;
  const FPoint origin{std::min(first.x, second.x), first.y};

  int16_t result = 0;
  std::vector<LineTypePrimitive> primitives;
  // Every component is walked, so that one beyond the limit is noticed.
  const int components = CGeometryEngine::GetComponentCount(motif);
  for (int i = 1; i <= components; ++i) {
    const CGeoRef component = g_geometry.GetComponents(motif, uint16_t(i), uint16_t(i));
    CPatternData* pattern = nullptr;
    int32_t elementId = 0;
    g_geometry.GetTagPoint(component, &pattern, &elementId);
    if (pattern == nullptr || pattern->GetMasterPiece() != GetElementIdPiece(elementId)) continue;
    CExpansion x;
    g_geometry.Expand(component, x);
    if (x.kind == kGeomArc) continue;
    if (primitives.size() >= size_t(kMaxPrimitives)) {
      result = 1;
      continue;
    }
    LineTypePrimitive p;
    p.type = x.kind;
    p.period = length;
    if (IsPointType(x.kind) && x.points != nullptr) {
      const float* q = x.points;
      if (x.kind == kGeomLine) {
        p.points = {{q[0], q[1]}, {q[0] + q[2] * q[4], q[1] + q[3] * q[4]}};
      } else {
        const int n = x.CountWord();
        if (n < 2 || n > kMaxPoints) {
          result = 1;
          continue;
        }
        p.points.assign(reinterpret_cast<const FPoint*>(q), reinterpret_cast<const FPoint*>(q) + n);
        // A curve's trim cell follows its control points; it is no point to move.
        if (x.kind == kGeomSmoothCurve) p.points.push_back({q[2 * n], q[2 * n + 1]});
      }
      p.count = int16_t(x.kind == kGeomSmoothCurve ? p.points.size() - 1 : p.points.size());
      for (int k = 0; k < p.count; ++k) {
        p.points[size_t(k)].x -= origin.x;
        p.points[size_t(k)].y -= origin.y;
      }
      for (const FPoint& q : PrimitivePoints(p)) {
        p.top = std::max(p.top, q.y);
        p.bottom = std::min(p.bottom, q.y);
      }
    }
    primitives.push_back(std::move(p));
  }
  m_primitives = std::move(primitives);
  m_baseline.kind = kGeomLine;
  RecSetI16(m_baseline.block, 0, 2);
  m_baseline.values[0] = 0;
  m_baseline.values[1] = 0;
  m_baseline.values[2] = length;
  m_baseline.values[3] = rise;
  SetBendBaseline(kGeomLine, {m_baseline.Point(0), m_baseline.Point(1)});
  if (BuildBendTables() != 0) result = 1;
  SetChanged(true);
  return result;
}

void CLineTypeItem::SetBendBaseline(int16_t type, std::vector<FPoint> points) {
  const size_t most = size_t(kMaxPoints) + (type == kGeomSmoothCurve ? 1 : 0);
  if (points.size() > most) points.resize(most);
  if (type == kGeomSmoothCurve && points.size() >= 2) points.push_back({});  // the trim cell
  m_bendBaseType = type;
  m_bendBase = std::move(points);
}

namespace {


// The part of a motif primitive (its drawn points, x from xmin to xmax) between the
// fractions t0 and t1 of the period: each run of it between the two cuts.
std::vector<std::vector<FPoint>> ClipMotifSpan(double period, const std::vector<FPoint>& pts, float xmin, float xmax,
                                               double t0, double t1) {
  std::vector<std::vector<FPoint>> runs;
  if (t1 - t0 < 0.02 || pts.size() < 2) return runs;
  if ((t0 <= 0.02 && t1 >= 0.98) || (xmin >= t0 * period - 0.01 && xmax <= t1 * period + 0.01)) {
    runs.push_back(pts);
    return runs;
  }
  if (xmax < t0 * period || xmin > t1 * period) return runs;
  const double lo = t0 > 0.02 ? t0 * period : -HUGE_VAL, hi = t1 < 0.98 ? t1 * period : HUGE_VAL;
  std::vector<FPoint> run;
  auto flush = [&] {
    if (run.size() >= 2) runs.push_back(std::move(run));
    run.clear();
  };
  for (size_t i = 1; i < pts.size(); ++i) {
    const FPoint p0 = pts[i - 1], p1 = pts[i];
    const double dx = double(p1.x) - p0.x;
    double tmin = 0, tmax = 1;
    if (std::fabs(dx) < 1e-12) {
      if (p0.x < lo || p0.x > hi) tmax = -1;
    } else {
      const double a = (lo - p0.x) / dx, b = (hi - p0.x) / dx;
      tmin = std::max(tmin, std::min(a, b));
      tmax = std::min(tmax, std::max(a, b));
    }
    if (tmax - tmin <= 1e-9) {
      flush();
      continue;
    }
    auto at = [&](double t) { return FPoint{float(p0.x + dx * t), float(p0.y + (double(p1.y) - p0.y) * t)}; };
    if (!run.empty() && tmin > 1e-9) flush();
    if (run.empty()) run.push_back(at(tmin));
    run.push_back(at(tmax));
    if (tmax < 1 - 1e-9) flush();
  }
  flush();
  return runs;
}

// How far a mitre moves an edge at a corner whose half angle on that side is
// `half` degrees, for an edge `height` off the baseline; nothing at a corner cut square.
double MitreShift(double half, double height) {
  if (height <= 0 || std::fabs(half - 90) <= 1 || BeyondMitreLimit(half)) return 0;
  return half <= 90 ? -height / std::tan(half * kPi / 180) : height * std::tan((half - 90) * kPi / 180);
}

}  // namespace

int16_t CLineTypeItem::BuildBendTables() {
  m_bendTables.clear();
  std::vector<FPoint> base;
  if (m_bendBaseType == kGeomSmoothCurve)
    base = Smoothed(m_bendBase.data(), int(m_bendBase.size()) - 1);
  else
    base = m_bendBase;
  // Points on top of each other make no segment and no corner.
  std::vector<FPoint> pts;
  for (const FPoint& q : base) {
    if (!Usable(q.x) || !Usable(q.y)) return 1;
    if (pts.empty() || Length(Sub(q, pts.back())) > 1e-6) pts.push_back(q);
  }
  const size_t segments = pts.size() < 2 ? 0 : pts.size() - 1;
  std::vector<double> lengths(segments), directions(segments);
  for (size_t k = 0; k < segments; ++k) {
    const Vec v = Sub(pts[k + 1], pts[k]);
    lengths[k] = Length(v);
    directions[k] = std::atan2(v.y, v.x) * 180 / kPi;
  }
  // The half angles at each vertex: g on the bottom side, h on the top; none at the ends.
  std::vector<double> g(segments + 1, 90), h(segments + 1, 90);
  for (size_t k = 1; k < segments; ++k) {
    const double turn = directions[k] - directions[k - 1];
    g[k] = std::fmod(std::fmod(turn + 180, 360) + 360, 360) / 2;
    h[k] = 180 - g[k];
  }

  int16_t result = 0;
  m_bendTables.resize(m_primitives.size());
  for (size_t i = 0; i < m_primitives.size(); ++i) {
    const LineTypePrimitive& prim = m_primitives[i];
    LineTypeBendTable& table = m_bendTables[i];
    table.types.reserve(100);
    table.counts.reserve(100);
    table.points.reserve(100);
    const double period = prim.period;
    const std::vector<FPoint> own = IsPointType(prim.type) ? PrimitivePoints(prim) : std::vector<FPoint>{};
    if (own.size() < 2 || !(period >= kShortestPeriod) || !std::isfinite(period)) continue;
    float xmin = own[0].x, xmax = own[0].x;
    for (const FPoint& q : own) {
      xmin = std::min(xmin, q.x);
      xmax = std::max(xmax, q.x);
    }
    const double top = std::max(prim.top, 0.f), bottom = std::fabs(std::min(prim.bottom, 0.f));
    auto topShift = [&](size_t v) { return MitreShift(h[v], top); };
    auto bottomShift = [&](size_t v) { return MitreShift(g[v], bottom); };

    double c = 0;
    bool full = false;
    for (size_t k = 0; k < segments && !full; ++k) {
      const double s = lengths[k];
      // An edge's stretch along the segment: -a / s at its start, b / s at its end.
      const double top0 = -topShift(k) / s, top1 = topShift(k + 1) / s;
      const double bottom0 = -bottomShift(k) / s, bottom1 = bottomShift(k + 1) / s;
      c -= std::floor(c + 0.001);
      const double c0 = c, t = s / period + c;
      const double cosD = std::cos(directions[k] * kPi / 180), sinD = std::sin(directions[k] * kPi / 180);
      // Appends the runs shifted by `laid` periods; false when the table is full.
      auto add = [&](const std::vector<std::vector<FPoint>>& runs, double laid) {
        for (const std::vector<FPoint>& run : runs) {
          if (table.types.size() >= size_t(kMaxBendPieces) || table.points.size() + run.size() > size_t(kMaxBendPoints))
            return false;
          table.types.push_back(run.size() == 2 ? kGeomLine : kGeomPolyline);
          table.counts.push_back(int16_t(run.size()));
          for (const FPoint& q : run) {
            double x = q.x + laid * period;
            const double y = q.y;
            const double u = (x - c0 * period) / s;
            if (y > 0 && top > 0) x += s * (y / top) * (top0 + (top1 - top0) * u);
            else if (y <= 0 && bottom > 0) x += s * std::fabs(y / bottom) * (bottom0 + (bottom1 - bottom0) * u);
            x -= c0 * period;
            table.points.push_back({float(pts[k].x + x * cosD - y * sinD), float(pts[k].y + x * sinD + y * cosD)});
          }
        }
        return true;
      };
      if (t <= 1) {
        full = !add(ClipMotifSpan(period, own, xmin, xmax, c, t), 0);
        c = t;
        continue;
      }
      // The rest of the current period, the whole periods, then the start of the next;
      // the first part counts as one period laid even when the motif has nothing there.
      full = !add(ClipMotifSpan(period, own, xmin, xmax, c, 1), 0);
      const double whole = std::trunc(t - 1 + 0.001);
      const std::vector<std::vector<FPoint>> all{own};
      for (double laid = 1; !full && laid <= whole; ++laid) full = !add(all, laid);
      const double r = t - std::floor(t + 0.001);
      if (!full) full = !add(ClipMotifSpan(period, own, xmin, xmax, 0, r), whole + 1);
      c = r;
    }
    if (full) result = 1;
  }
  return result;
}

void CLineTypeItem::GetBendBounds(float box[4]) const {
  bool any = false;
  for (int i = 0; i < 4; ++i) box[i] = 0;
  for (const LineTypeBendTable& table : m_bendTables)
    for (const FPoint& q : table.points) {
      if (!any) {
        box[0] = box[2] = q.x;
        box[1] = box[3] = q.y;
        any = true;
      }
      box[0] = std::min(box[0], q.x);
      box[1] = std::min(box[1], q.y);
      box[2] = std::max(box[2], q.x);
      box[3] = std::max(box[3], q.y);
    }
}

// ---- the path record

int16_t CLineTypeItem::SetPath(int16_t kind, const float* values, const void* counts) {
  m_path = COutputPrimitive{};
  if (values == nullptr) return 1;
  const int16_t count = CountWord(counts);
  int floats = 0;
  switch (kind) {
    case 0:
    case kGeomLine: floats = 4; break;
    case kGeomArc: floats = 5; break;
    case kGeomSmoothCurve: floats = count >= 2 && count <= COutputPrimitive::kMaxCurvePoints ? 2 * count + 2 : -1; break;
    case kGeomPolyline: floats = count >= 2 && count <= COutputPrimitive::kMaxPolylinePoints ? 2 * count : -1; break;
    default: floats = -1;
  }
  if (floats < 0) return 1;
  m_path.kind = kind;
  if (kind == kGeomSmoothCurve || kind == kGeomPolyline) RecSetI16(m_path.block, 0, count);
  std::copy(values, values + floats, m_path.values);
  return 0;
}

// ---- walking a path

void CLineTypeItem::WalkCellsImpl(const std::vector<FPoint>& points, void* context,
                                  bool (*visit)(void*, const LineTypeCell&)) const {
  if (points.size() < 2 || !Steppable()) return;
  const double period = GetPeriod();
  const size_t segments = points.size() - 1;
  std::vector<double> lengths(segments), directions(segments);
  double total = 0;
  for (size_t k = 0; k < segments; ++k) {
    const Vec v = Sub(points[k + 1], points[k]);
    lengths[k] = Length(v);
    total += lengths[k];
    // A segment without length takes the direction before it.
    directions[k] = lengths[k] > 0 ? std::atan2(v.y, v.x) * 180 / kPi : (k > 0 ? directions[k - 1] : 0);
  }
  if (!std::isfinite(total) || total / period > kMostCells) return;

  auto turn = [&](size_t k) {  // the direction change from segment k to k + 1, in (-180, 180]
    double t = std::fmod(directions[k + 1] - directions[k], 360.0);
    if (t > 180) t -= 360;
    if (t <= -180) t += 360;
    return t;
  };
  double left = period;  // of the current period
  double phase = 0;
  for (size_t k = 0; k < segments; ++k) {
    // The bisector of each inner corner, square where it would run along the path.
    auto cornerCut = [](double half) { return BeyondMitreLimit(half) ? 90.f : float(half); };
    const float startCut = segments == 1 || k == 0 ? 90.f : cornerCut((180 - turn(k - 1)) / 2);
    const float endCut = segments == 1 || k + 1 == segments ? 90.f : cornerCut(-(180 - turn(k)) / 2);
    const double s = lengths[k];
    double walked = 0;
    while (s - walked > kNothingLeft) {
      const double rest = s - walked;
      double step = 0;
      if (rest < left - kNothingLeft || total < period - kNothingLeft) {
        step = rest;
        left -= step;
      } else {
        step = std::fabs(left - period) < kNothingLeft ? period : left;
        left = 0;
      }
      step = std::min(step, rest);
      const double t0 = walked / s, t1 = (walked + step) / s;
      const Vec v = Sub(points[k + 1], points[k]);
      LineTypeCell cell;
      cell.s = {float(points[k].x + v.x * t0), float(points[k].y + v.y * t0)};
      cell.e = {float(points[k].x + v.x * t1), float(points[k].y + v.y * t1)};
      cell.phase = float(phase);
      cell.startCut = walked < kNothingLeft ? startCut : 90.f;
      cell.endCut = s - (walked + step) < kNothingLeft ? endCut : 90.f;
      if (visit(context, cell)) return;
      if (left < kNothingLeft) left += period;
      if (std::fabs(left - period) < kNothingLeft) phase = 0;
      walked += step;
    }
    phase = period - left;
  }
}

// ---- one cell

void CLineTypeItem::EmitCellParts(const LineTypeCell& cell, void* context, PartFn fn) const {
  const std::vector<FPoint> base = BaselinePoints();
  const double c = Length(Sub(cell.e, cell.s));
  if (c <= 0) return;
  const FPoint a = PointAlong(base, cell.phase);
  const FPoint b = PointAlong(base, cell.phase + c);
  const FPoint towards = c < kShortestChord ? PointAlong(base, cell.phase + kShortestChord) : b;
  const Vec chord = Sub(towards, a);
  const double chordLength = Length(chord);
  const double abLength = Length(Sub(b, a));
  if (chordLength <= 0 || abLength <= 0) return;
  const Vec u{chord.x / chordLength, chord.y / chordLength};
  const Vec cellDir{(cell.e.x - cell.s.x) / c, (cell.e.y - cell.s.y) / c};
  const double scale = c / abLength;
  const double cosT = u.x * cellDir.x + u.y * cellDir.y, sinT = Cross(u, cellDir);
  auto carry = [&](const FPoint& p) {
    const double dx = (double(p.x) - a.x) * scale, dy = (double(p.y) - a.y) * scale;
    return FPoint{float(cell.s.x + dx * cosT - dy * sinT), float(cell.s.y + dx * sinT + dy * cosT)};
  };

  // The two cuts: a cut nearly along the chord is taken square.
  auto cutDirection = [&](float angle) {
    Vec d = Turn(u, angle);
    if (std::fabs(Cross(d, u)) < 1e-3) d = Turn(u, 90);
    return d;
  };
  const Vec ca = cutDirection(cell.startCut), cb = cutDirection(cell.endCut);
  const double signA = Cross(ca, u) > 0 ? 1 : -1;
  const double signB = Cross(cb, Vec{-u.x, -u.y}) > 0 ? 1 : -1;
  auto sideA = [&](const FPoint& p) { return Cross(ca, Sub(p, a)) * signA; };
  auto sideB = [&](const FPoint& p) { return Cross(cb, Sub(p, b)) * signB; };

  float box[4];
  GetMotifBounds(box);
  auto cutEdge = [&](const FPoint& through, const Vec& d) {
    if (std::fabs(d.y) < 1e-9 || box[3] - box[1] <= 0) return false;
    const double t0 = (box[1] - through.y) / d.y, t1 = (box[3] - through.y) / d.y;
    const FPoint p0 = carry({float(through.x + d.x * t0), box[1]});
    const FPoint p1 = carry({float(through.x + d.x * t1), box[3]});
    const float line[4] = {p0.x, p0.y, p1.x, p1.y};
    return fn(context, kGeomLine, line, 0, true);
  };
  if (!Square(cell.startCut) && cutEdge(a, ca)) return;
  if (!Square(cell.endCut) && cutEdge(b, cb)) return;

  std::vector<float> values;
  for (const LineTypePrimitive& p : m_primitives) {
    if (!IsPointType(p.type)) continue;
    const std::vector<FPoint> pts = PrimitivePoints(p);
    if (pts.size() < 2) continue;
    const bool whole = std::all_of(pts.begin(), pts.end(), [&](const FPoint& q) {
      return sideA(q) >= -kInsideTolerance && sideB(q) >= -kInsideTolerance;
    });
    values.clear();
    if (whole) {
      // Inside the cell: the primitive goes out as it is, a curve as a curve.
      const bool curve = p.type == kGeomSmoothCurve;
      const std::vector<FPoint>& own = curve ? p.points : pts;
      const int n = curve ? p.count : int(pts.size());
      for (int i = 0; i < n; ++i) {
        const FPoint q = carry(own[size_t(i)]);
        values.push_back(q.x);
        values.push_back(q.y);
      }
      if (curve) {  // the trim cell is no point
        values.push_back(p.points[size_t(n)].x);
        values.push_back(p.points[size_t(n)].y);
      }
      const int16_t type = curve ? kGeomSmoothCurve : (n == 2 ? kGeomLine : kGeomPolyline);
      if (fn(context, type, values.data(), int16_t(type == kGeomLine ? 0 : n), false)) return;
      continue;
    }
    // Cut to the cell: runs of the parts of its chords between the two cuts.
    bool open = false;
    auto flush = [&]() {
      open = false;
      const int n = int(values.size() / 2);
      if (n < 2) {
        values.clear();
        return false;
      }
      const bool stop = fn(context, n == 2 ? kGeomLine : kGeomPolyline, values.data(), int16_t(n == 2 ? 0 : n), false);
      values.clear();
      return stop;
    };
    for (size_t i = 1; i < pts.size(); ++i) {
      double tmin = 0, tmax = 1;
      for (int plane = 0; plane < 2; ++plane) {
        const double f0 = plane == 0 ? sideA(pts[i - 1]) : sideB(pts[i - 1]);
        const double f1 = plane == 0 ? sideA(pts[i]) : sideB(pts[i]);
        if (f0 >= -kInsideTolerance && f1 >= -kInsideTolerance) continue;
        if (f0 < -kInsideTolerance && f1 < -kInsideTolerance) {
          tmax = -1;
          break;
        }
        const double t = f0 / (f0 - f1);
        if (f0 < 0) tmin = std::max(tmin, t);
        else tmax = std::min(tmax, t);
      }
      if (tmax - tmin <= 1e-9) {
        if (open && flush()) return;
        continue;
      }
      const Vec v = Sub(pts[i], pts[i - 1]);
      const FPoint q0{float(pts[i - 1].x + v.x * tmin), float(pts[i - 1].y + v.y * tmin)};
      const FPoint q1{float(pts[i - 1].x + v.x * tmax), float(pts[i - 1].y + v.y * tmax)};
      if (open && tmin > 1e-9 && flush()) return;
      if (!open) {
        const FPoint s = carry(q0);
        values.push_back(s.x);
        values.push_back(s.y);
        open = true;
      }
      const FPoint e = carry(q1);
      values.push_back(e.x);
      values.push_back(e.y);
      if (tmax < 1 - 1e-9 && flush()) return;
    }
    if (open && flush()) return;
  }
}

int16_t CLineTypeItem::DrawMotifCell(CDevicePainter& painter, const LineTypeCell& cell) const {
  struct Context {
    CDevicePainter& painter;
    CPartTally tally;
  } ctx{painter, CPartTally(painter.GetHitTestMode())};
  EmitCellParts(cell, &ctx, [](void* c, int16_t type, const float* values, int16_t count, bool cutEdge) {
    auto& x = *static_cast<Context*>(c);
    const int16_t result = x.painter.DrawPrimitiveByType(type, values, &count);
    x.painter.RecordPrimitive(type, values, &count);
    // A cut edge is drawn for the eye only: it does not settle a hit test.
    return !cutEdge && x.tally.Add(result);
  });
  return ctx.tally.Any() ? ctx.tally.Result() : kClassOutside;
}

int32_t CLineTypeItem::PlotMotifCell(CPrimitiveArray& out, const LineTypeCell& cell) const {
  EmitCellParts(cell, &out, [](void* c, int16_t type, const float* values, int16_t count, bool) {
    auto& list = *static_cast<CPrimitiveArray*>(c);
    AppendOutputPrimitive(list, type, values, &count);
    return list.Failed();
  });
  return out.GetCount();
}

// ---- along a path

int16_t CLineTypeItem::DrawAlongPath(CDevicePainter& painter, int16_t kind, const float* values, const void* counts) {
  CPrimitiveScope scope(painter);  // the parts record themselves here
  std::vector<FPoint> points = PathPoints(kind, values, counts, kArcSizeOnScreen / painter.GetViewScale());
  if (painter.m_reverse != 0) {
    std::reverse(points.begin(), points.end());
    painter.m_reverse = 0;
  }
  if (points.size() < 2) return kClassOutside;
  const int16_t savedStyle = painter.m_lineStyle, savedMark = painter.m_markKindValue;
  painter.m_lineStyle = 0;
  painter.m_markKindValue = 1;
  CPartTally tally(painter.GetHitTestMode());
  bool walked = false;
  WalkCells(points, [&](const LineTypeCell& cell) {
    walked = true;
    return tally.Add(DrawMotifCell(painter, cell));
  });
  if (!walked && Steppable() && !m_primitives.empty()) {
    // Too fine to be seen along this path: the path is drawn plain.
    for (size_t from = 0; from + 1 < points.size(); from += kPlainPiecePoints - 1) {
      const int16_t n = int16_t(std::min<size_t>(kPlainPiecePoints, points.size() - from));
      const int16_t r = painter.DrawPrimitiveByType(kGeomPolyline, &points[from].x, &n);
      painter.RecordPrimitive(kGeomPolyline, &points[from].x, &n);
      if (tally.Add(r)) break;
    }
  }
  painter.m_lineStyle = savedStyle;
  painter.m_markKindValue = savedMark;
  return tally.Any() ? tally.Result() : kClassOutside;
}

int16_t CLineTypeItem::Draw(CDevicePainter& painter) {
  return DrawAlongPath(painter, m_path.kind, m_path.values, m_path.block);
}

int32_t CLineTypeItem::PlotAlongPath(bool reversed, int16_t kind, const float* values, const void* counts,
                                     CPrimitiveArray& out) const {
  std::vector<FPoint> points = PathPoints(kind, values, counts, kArcSizePerCmOnPlot);
  if (reversed) std::reverse(points.begin(), points.end());
  bool walked = false;
  WalkCells(points, [&](const LineTypeCell& cell) {
    walked = true;
    PlotMotifCell(out, cell);
    return out.Failed();
  });
  if (!walked && points.size() >= 2 && Steppable() && !m_primitives.empty()) {
    for (size_t from = 0; from + 1 < points.size() && !out.Failed(); from += kPlainPiecePoints - 1) {
      const int16_t n = int16_t(std::min<size_t>(kPlainPiecePoints, points.size() - from));
      AppendOutputPrimitive(out, kGeomPolyline, &points[from].x, &n);
    }
  }
  return out.GetCount();
}

int32_t CLineTypeItem::PlotAlongPath(bool reversed, CPrimitiveArray& out) const {
  return PlotAlongPath(reversed, m_path.kind, m_path.values, m_path.block, out);
}

void CLineTypeItem::Flatten(bool reversed, int16_t kind, const float* values, const void* counts,
                            const CPatternData* /*pattern*/, CPrimitiveArray& out) {
  PlotAlongPath(reversed, kind, values, counts, out);
}

// ---- the library

void CLineTypeLibrary::Load() {
  DeleteAll();
  RemoveAllPaths();
  ScanFolder(kScanUserLine);
  for (int i = 0; i < GetSize(); ++i) {
    auto item = std::make_unique<CLineTypeItem>();
    item->SetName(GetPathAt(i));
    item->Load();
    AddItem(std::move(item));
  }
}

CLineTypeItem* CLineTypeLibrary::GetItem(int i) const {
  return static_cast<CLineTypeItem*>(CLibraryList::GetItem(i));
}

int CLineTypeLibrary::Find(const char* path) const {
  if (path == nullptr || path[0] == 0) return -1;
  char folder[kPathBufferSize], full[kPathBufferSize];
  BuildFilePath("UserDef", g_folders.Path(CDataFolders::kLine), "", folder);
  BuildFilePath(path, folder, ".lin", full);
  return FindLibraryItemByName(*this, full);
}
