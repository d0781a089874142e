#include "pattern/GeomBasic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/GeomKernel.h"
#include "base/SmoothCurve.h"
#include "pattern/PrimRecords.h"

namespace {

// Ends closer than this in both x and y are one point.
constexpr float kSamePoint = 0.005f;
// Slack of the arc hit test's sweep, degrees.
constexpr float kArcSweepSlack = 2.0f;
// Level the curves are smoothed at, and the points it makes per control point.
constexpr int kSmoothLevel = 3;
constexpr int kSmoothPointsPerControl = 8;

float Distance(const FPoint& a, const FPoint& b) {
  float d = 0;
  CalcDistance(a, b, &d);
  return d;
}

// True when q lies on the straight piece a-b within t.
bool OnChord(const FPoint& a, const FPoint& b, const FPoint& q, float t) {
  return std::fabs(Distance(a, b) - Distance(a, q) - Distance(q, b)) < t;
}

FPoint At(const float* f, size_t i) { return FPoint{f[2 * i], f[2 * i + 1]}; }

// Hit bounds: a box that grows around the regions the hit tests accept. The tests
// round their distances to floats, so a point they accept may lie a little outside
// the exact region: each box is widened by several times that rounding.
struct HitBox {
  double lo[2] = {HUGE_VAL, HUGE_VAL};
  double hi[2] = {-HUGE_VAL, -HUGE_VAL};

  // Rounding room for values up to `size`.
  static double Slack(double size) { return 4e-6 * (1.0 + size); }
  void Add(const FPoint& p, double grow) {
    lo[0] = std::fmin(lo[0], p.x - grow);
    lo[1] = std::fmin(lo[1], p.y - grow);
    hi[0] = std::fmax(hi[0], p.x + grow);
    hi[1] = std::fmax(hi[1], p.y + grow);
  }
  // What OnChord(a, b, q, t) accepts: an ellipse with foci a and b whose axes are
  // |ab| + t and the square root of t (2|ab| + t).
  void AddChord(const FPoint& a, const FPoint& b, float t) {
    const double length = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    const double sum = length + t + Slack(length);
    const double minor = std::sqrt(sum * sum - length * length) / 2;
    const double grow = (sum - length) / 2 + minor;
    Add(a, grow);
    Add(b, grow);
  }
  // False when empty or not finite.
  bool Get(float box[4]) const {
    const double v[4] = {lo[0], lo[1], hi[0], hi[1]};
    if (!(v[0] <= v[2] && v[1] <= v[3]) || !std::isfinite(v[0] + v[1] + v[2] + v[3])) return false;
    for (int i = 0; i < 4; ++i) box[i] = float(v[i]);
    // Rounding to float must not shrink the box.
    box[0] = std::nextafter(box[0], -HUGE_VALF);
    box[1] = std::nextafter(box[1], -HUGE_VALF);
    box[2] = std::nextafter(box[2], HUGE_VALF);
    box[3] = std::nextafter(box[3], HUGE_VALF);
    return true;
  }
};

// The first and last of n points; one point when they coincide.
int16_t EndPoints(const FPoint& first, const FPoint& last, float* out) {
  out[0] = first.x;
  out[1] = first.y;
  if (PointsCoincide(first.x, first.y, last.x, last.y, kSamePoint)) return 1;
  out[2] = last.x;
  out[3] = last.y;
  return 2;
}

}  // namespace

// ---------------------------------------------------------------------------
// Point.

int16_t CGeomPoint::GetPoints(float* out) const {
  if (!IsValid()) return 0;
  out[0] = m_p[0];
  out[1] = m_p[1];
  return 1;
}

int16_t CGeomPoint::SetPoints(const float* points, const void*) {
  if (points == nullptr) return 1;
  m_p[0] = points[0];
  m_p[1] = points[1];
  m_state = 1;
  return 0;
}

int16_t CGeomPoint::CopyPoints(float** points, void** second) const {
  const int16_t count = 1;
  return IsValid() ? CopyOut(points, m_p, 2, second, &count, sizeof count) : 1;
}

int16_t CGeomPoint::ReadBody(CRecordReader& r, const GeomReadVersion&) {
  if (!TransferFloats(r, m_p)) return 1;
  m_state = 1;
  return 0;
}

bool CGeomPoint::WriteBody(CRecordWriter& w) const { return TransferFloats(w, m_p); }

// ---------------------------------------------------------------------------
// Links.

void CLinkedGeom::ClearLink() {
  m_link.clear();
  m_linkKind = -1;
}

int16_t CLinkedGeom::SetLink(int16_t kind, const void* record) {
  m_link.clear();
  m_linkKind = kind;
  if (record != nullptr) {
    size_t n = kind == kLinkAttach ? LinkRec::kSize38 : LinkRec::kSize39;
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    m_link.assign(bytes, bytes + n);
  }
  return 0;
}

int16_t CLinkedGeom::GetLink(void** record) const {
  if (!IsValid()) return -1;
  if (m_linkKind != kLinkAttach && m_linkKind != kLinkOutline) return -1;
  if (m_link.empty()) return 0;
  return StoreCopy(record, m_link.data(), m_link.size()) ? m_linkKind : -1;
}

int16_t CLinkedGeom::SetLinkKind(int16_t kind) {
  if (kind != kLinkAttach && kind != kLinkOutline) return 1;
  m_linkKind = kind;
  return 0;
}

namespace {
// A link: its kind, then for kinds 38 and 39 the link record. A kind-38 record of
// an old stream is read into today's form; a curve's sets its factors its own way.
template <class Io, class Kind, class Link>
bool TransferLink(Io& io, Kind& kind, Link& link, const GeomReadVersion& ver, bool curve) {
  if (!io.Value(&kind, "link kind")) return false;
  if (kind != kLinkAttach && kind != kLinkOutline) return io.Ok();
  const size_t n = kind == kLinkAttach ? LinkRec::kSize38 : LinkRec::kSize39;
  if constexpr (Io::kReading) {
    link.assign(n, 0);
    if (kind == kLinkAttach) return ReadLink38(io, link.data(), ver.OldLink38(), curve);
  } else if (link.size() < n) {
    return io.Fail();
  }
  return io.Bytes(link.data(), n, "outline link");
}

// A point list: its count, then the points and the extra floats after them.
template <class Io, class Count, class Points>
bool TransferPointList(Io& io, Count& n, Points& points, int extraFloats) {
  const auto floats = [extraFloats](int count) { return size_t(count) * 2 + size_t(extraFloats); };
  // A count the points do not fill would not read back.
  if constexpr (!Io::kReading) {
    if (points.size() < floats(n)) return io.Fail();
  }
  if (!io.Value(&n, "point count")) return false;
  if constexpr (Io::kReading) {
    if (!io.CheckCount(n, INT16_MAX, 8, "point count") || !io.Need(int64_t(floats(n)) * 4, "points")) return false;
    return io.F32s(points, floats(n), "points");
  } else {
    return io.F32s(points.data(), floats(n), "points");
  }
}
}  // namespace

bool CLinkedGeom::ReadLink(CRecordReader& r, const GeomReadVersion& ver) {
  return TransferLink(r, m_linkKind, m_link, ver, m_type == kGeomSmoothCurve);
}

bool CLinkedGeom::WriteLink(CRecordWriter& w) const {
  return TransferLink(w, m_linkKind, m_link, GeomReadVersion{}, m_type == kGeomSmoothCurve);
}

// ---------------------------------------------------------------------------
// Lines and arcs.

template <size_t Floats, int16_t Count, int16_t State>
int16_t CFixedLinkedGeom<Floats, Count, State>::ReadBody(CRecordReader& r, const GeomReadVersion& ver) {
  if (!TransferFloats(r, m_p)) return 1;
  m_state = State;
  return ReadLink(r, ver) ? 0 : 1;
}

template <size_t Floats, int16_t Count, int16_t State>
bool CFixedLinkedGeom<Floats, Count, State>::WriteBody(CRecordWriter& w) const {
  return TransferFloats(w, m_p) && WriteLink(w);
}

template class CFixedLinkedGeom<4, 2, 2>;
template class CFixedLinkedGeom<5, 1, 1>;

bool CGeomLine::HitTest(const FPoint& point, float tolerance) const {
  if (!IsValid()) return false;
  return OnChord(At(m_p, 0), At(m_p, 1), point, HitTolerance(tolerance));
}

bool CGeomLine::GetHitBounds(float tolerance, float box[4]) const {
  if (!IsValid()) return false;
  HitBox hit;
  hit.AddChord(At(m_p, 0), At(m_p, 1), HitTolerance(tolerance));
  return hit.Get(box);
}

int16_t CGeomLine::GetPoints(float* out) const {
  if (!IsValid()) return 0;
  std::memcpy(out, m_p, sizeof m_p);
  return 2;
}

int16_t CGeomLine::SetPoints(const float* points, const void*) {
  if (points == nullptr || PointsCoincide(points[0], points[1], points[2], points[3], kSamePoint)) {
    m_state = 0;
    return 1;
  }
  std::memcpy(m_p, points, sizeof m_p);
  m_state = 2;
  return 0;
}

// ---------------------------------------------------------------------------
// Arc.

namespace {

// Arc centres beyond this are not usable; radii below kMinRadius neither.
constexpr float kMaxCoordinate = 1e8f;
constexpr float kMinRadius = 0.001f;

FPoint ArcPoint(const float* arc, float angleDeg) {
  double a = double(angleDeg) * M_PI / 180.0;
  return FPoint{float(arc[0] + arc[2] * std::cos(a)), float(arc[1] + arc[2] * std::sin(a))};
}

}  // namespace

bool CGeomArc::IsValid() const {
  return m_state == 1 && std::fabs(m_p[0]) <= kMaxCoordinate && std::fabs(m_p[1]) <= kMaxCoordinate &&
         m_p[2] >= kMinRadius;
}

bool CGeomArc::HitTest(const FPoint& point, float tolerance) const {
  if (!IsValid()) return false;
  const FPoint centre{m_p[0], m_p[1]};
  if (!(std::fabs(Distance(point, centre) - m_p[2]) < HitTolerance(tolerance))) return false;
  float radians = 0;
  CalcSegmentAngle(centre, point, &radians);
  const float a = float(double(radians) * 180.0 / M_PI);
  const float start = m_p[3], end = m_p[4];
  if (end > start) return start - kArcSweepSlack <= a && a <= end + kArcSweepSlack;
  return a >= start - kArcSweepSlack || a <= end + kArcSweepSlack;
}

bool CGeomArc::GetHitBounds(float tolerance, float box[4]) const {
  if (!IsValid()) return false;
  // The whole circle's ring: the sweep test only narrows it.
  const FPoint centre{m_p[0], m_p[1]};
  HitBox hit;
  hit.Add(centre, double(m_p[2]) + HitTolerance(tolerance) + HitBox::Slack(m_p[2]));
  return hit.Get(box);
}

int16_t CGeomArc::GetPoints(float* out) const {
  if (!IsValid()) return 0;
  return EndPoints(ArcPoint(m_p, m_p[3]), ArcPoint(m_p, m_p[4]), out);
}

int16_t CGeomArc::SetPoints(const float* points, const void*) {
  if (points == nullptr) return 1;
  std::memcpy(m_p, points, sizeof m_p);
  m_state = 1;
  return 0;
}

// ---------------------------------------------------------------------------
// Curves and polylines.

void CGeomPointList::Clear() {
  m_points.clear();
  m_state = 0;
  ClearLink();
}

int16_t CGeomPointList::SetPoints(const float* points, const void* second) {
  if (points == nullptr || second == nullptr) return 1;
  int16_t n = 0;
  std::memcpy(&n, second, sizeof n);
  if (n < m_minPoints) return 1;
  m_points.assign(points, points + FloatCount(n));
  m_state = n;
  return 0;
}

int16_t CGeomPointList::CopyPoints(float** points, void** second) const {
  const int16_t count = m_state;
  return IsValid() ? CopyOut(points, m_points.data(), FloatCount(count), second, &count, sizeof count) : 1;
}

int16_t CGeomPointList::ReadBody(CRecordReader& r, const GeomReadVersion& ver) {
  int16_t n = 0;
  if (!TransferPointList(r, n, m_points, m_extraFloats)) return 1;
  m_state = n;
  return ReadLink(r, ver) ? 0 : 1;
}

bool CGeomPointList::WriteBody(CRecordWriter& w) const {
  return TransferPointList(w, m_state, m_points, m_extraFloats) && WriteLink(w);
}

bool CGeomCurve::Smooth(std::vector<FPoint>* out) const {
  out->assign(size_t(m_state) * kSmoothPointsPerControl, FPoint{});
  int count = 0;
  const FPoint* control = reinterpret_cast<const FPoint*>(m_points.data());
  if (SmoothCurve(kSmoothLevel, control, m_state, out->data(), &count) != 0) return false;
  out->resize(size_t(count));
  return count > 0;
}

void CGeomCurve::Clear() {
  CGeomPointList::Clear();
  m_smoothed.reset();
  m_smoothedCapacity = 0;
  m_smoothedCount = 0;
  m_smoothedControls = 0;
}

FPoint* CGeomCurve::StartSmoothing(int16_t n) const {
  m_smoothedControls = 0;
  m_smoothedCount = 0;
  const size_t cells = size_t(n) + 1;  // the control points and the trim cell
  // The cells are not set when they are had: each is written before it is read
  // (the copy below, and the smoothing writes every point it counts).
  const size_t need = cells + size_t(n) * kSmoothPointsPerControl;
  if (m_smoothedCapacity < need) {
    m_smoothed.reset(static_cast<FPoint*>(::operator new(need * sizeof(FPoint))));
    m_smoothedCapacity = static_cast<uint32_t>(need);
  }
  FPoint* const store = m_smoothed.get();
  std::memcpy(static_cast<void*>(store), m_points.data(), cells * sizeof(FPoint));
  return store;
}

void CGeomCurve::EndSmoothing(int16_t n, int16_t result, int smoothed) const {
  // When scratch memory cannot be had nothing is kept: the next ask tries again.
  if (result != 0) return;
  m_smoothedControls = n;
  m_smoothedCount = std::max(smoothed, 0);
  if (smoothed > 0) m_smoothedFinite = PointRunBox(m_smoothed.get() + n + 1, size_t(smoothed), m_smoothedBox);
}

const FPoint* CGeomCurve::SmoothedPoints(int* count) const {
  *count = 0;
  const int16_t n = ControlsToSmooth();
  if (n == 0) {
    m_smoothedControls = 0;
    m_smoothedCount = 0;
    return nullptr;
  }
  if (!KeptFrom(n)) {
    FPoint* const store = StartSmoothing(n);
    int smoothed = 0;
    const int16_t result = SmoothCurve(kSmoothLevel, store, n, store + n + 1, &smoothed);
    EndSmoothing(n, result, smoothed);
  }
  *count = m_smoothedCount;
  return *count > 0 ? m_smoothed.get() + n + 1 : nullptr;
}

bool CGeomCurve::SmoothingKept() const {
  const int16_t n = ControlsToSmooth();
  return n == 0 ? m_smoothedControls == 0 : KeptFrom(n);
}

void CGeomCurve::KeepSmoothed(const CGeomCurve* const* curves, int count) {
  // Those to smooth, by their number of control points; each run of one number is
  // smoothed in one call, a few at a time.
  constexpr int kAtOnce = 8;
  for (int from = 0; from < count;) {
    const CGeomCurve* batch[kAtOnce];
    const FPoint* in[kAtOnce];
    FPoint* out[kAtOnce];
    int16_t n = 0;
    int m = 0;
    for (; from < count && m < kAtOnce; ++from) {
      const CGeomCurve* c = curves[from];
      const int16_t controls = c->ControlsToSmooth();
      if (controls == 0) {
        int none;
        c->SmoothedPoints(&none);  // forgets what it kept
        continue;
      }
      if (c->KeptFrom(controls)) continue;
      if (m > 0 && controls != n) break;
      n = controls;
      FPoint* const store = c->StartSmoothing(n);
      batch[m] = c;
      in[m] = store;
      out[m] = store + n + 1;
      ++m;
    }
    int counts[kAtOnce];
    int16_t results[kAtOnce];
    SmoothCurves(kSmoothLevel, n, in, out, counts, results, m);
    for (int k = 0; k < m; ++k) batch[k]->EndSmoothing(n, results[k], counts[k]);
  }
}

const FPoint* CGeomCurve::SmoothedPoints(int* count, float box[4], bool* finite) const {
  const FPoint* points = nullptr;
  if (SmoothedPointsKept(&points, count, box, finite)) return points;
  points = SmoothedPoints(count);
  *finite = false;
  if (points == nullptr) return nullptr;
  std::copy(m_smoothedBox, m_smoothedBox + 4, box);
  *finite = m_smoothedFinite;
  return points;
}

bool CGeomCurve::HitTest(const FPoint& point, float tolerance) const {
  std::vector<FPoint> smooth;
  if (!IsValid() || !Smooth(&smooth)) return false;
  const float t = HitTolerance(tolerance);
  for (size_t i = 0; i + 1 < smooth.size(); ++i)
    if (OnChord(smooth[i], smooth[i + 1], point, t)) return true;
  return false;
}

bool CGeomCurve::GetHitBounds(float tolerance, float box[4]) const {
  std::vector<FPoint> smooth;
  if (!IsValid() || !Smooth(&smooth)) return false;
  const float t = HitTolerance(tolerance);
  HitBox hit;
  for (size_t i = 0; i + 1 < smooth.size(); ++i) hit.AddChord(smooth[i], smooth[i + 1], t);
  return hit.Get(box);
}

bool CGeomCurve::GetBoundingBox(float box[4]) const {
  // The bounds smooth the same control points and trim cell at the same level into a
  // buffer of the same size, and start from 99999 and -99999: the kept box is theirs
  // when every point is finite and the box lies inside those starting values. Any
  // other curve takes the general way.
  int count = 0;
  float kept[4] = {};
  bool finite = false;
  if (BoundsType() == kGeomSmoothCurve && SmoothedPoints(&count, kept, &finite) != nullptr && count > 0 && finite &&
      kept[0] < 99999.0f && kept[1] < 99999.0f && kept[2] > -99999.0f && kept[3] > -99999.0f) {
    std::copy(kept, kept + 4, box);
    return true;
  }
  return CShapeGeom::GetBoundingBox(box);
}

int16_t CGeomCurve::GetPoints(float* out) const {
  int n = 0;
  const FPoint* smooth = SmoothedPoints(&n);
  if (smooth == nullptr) return 0;
  out[0] = smooth[0].x;
  out[1] = smooth[0].y;
  out[2] = smooth[n - 1].x;
  out[3] = smooth[n - 1].y;
  return 2;
}

bool CGeomPolyline::HitTest(const FPoint& point, float tolerance) const {
  if (!IsValid()) return false;
  const float t = HitTolerance(tolerance);
  for (int i = 0; i + 1 < m_state; ++i) {
    SegmentRecord segment;
    MakeSegment(At(m_points.data(), size_t(i)), At(m_points.data(), size_t(i) + 1), &segment);
    if (TestPointOnSegmentRecord(segment, point, t) == 0) return true;
  }
  return false;
}

bool CGeomPolyline::GetHitBounds(float tolerance, float box[4]) const {
  if (!IsValid()) return false;
  // A segment's test takes a point whose offsets from both ends multiply to at
  // most the tolerance, in x and in y: at most its square root outside the ends.
  // The ends it works out are rounded at the size of the coordinates.
  const float t = HitTolerance(tolerance);
  const double grow = std::sqrt(std::fabs(double(t)) < 0.001 ? 0.01 : double(t));
  double size = 0;
  for (int i = 0; i < m_state; ++i) {
    const FPoint p = At(m_points.data(), size_t(i));
    size = std::fmax(size, std::fmax(std::fabs(p.x), std::fabs(p.y)));
  }
  HitBox hit;
  for (int i = 0; i < m_state; ++i) hit.Add(At(m_points.data(), size_t(i)), grow + HitBox::Slack(2 * size));
  return hit.Get(box);
}

int16_t CGeomPolyline::GetPoints(float* out) const {
  if (!IsValid()) return 0;
  return EndPoints(At(m_points.data(), 0), At(m_points.data(), size_t(m_state) - 1), out);
}
