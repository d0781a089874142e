#include "pattern/GeomBasic.h"

#include <cmath>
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
  if (!r.F32(&m_p[0]) || !r.F32(&m_p[1])) return 1;
  m_state = 1;
  return 0;
}

bool CGeomPoint::WriteBody(CRecordWriter& w) const { return w.F32(m_p[0]) && w.F32(m_p[1]); }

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

bool CLinkedGeom::ReadLink(CRecordReader& r, const GeomReadVersion& ver) {
  if (!r.I16(&m_linkKind)) return false;
  if (m_linkKind == kLinkAttach) {
    m_link.assign(LinkRec::kSize38, 0);
    if (!ReadLink38(r, m_link.data(), ver.OldLink38(), m_type == kGeomSmoothCurve)) return false;
  } else if (m_linkKind == kLinkOutline) {
    m_link.assign(LinkRec::kSize39, 0);
    if (!r.Bytes(m_link.data(), m_link.size())) return false;
  }
  return true;
}

bool CLinkedGeom::WriteLink(CRecordWriter& w) const {
  w.I16(m_linkKind);
  if (m_linkKind == kLinkAttach || m_linkKind == kLinkOutline) {
    size_t n = m_linkKind == kLinkAttach ? LinkRec::kSize38 : LinkRec::kSize39;
    if (m_link.size() < n) return w.Fail();
    return w.Bytes(m_link.data(), n);
  }
  return w.Ok();
}

// ---------------------------------------------------------------------------
// Lines and arcs.

template <size_t Floats, int16_t Count, int16_t State>
int16_t CFixedLinkedGeom<Floats, Count, State>::ReadBody(CRecordReader& r, const GeomReadVersion& ver) {
  for (float& f : m_p) r.F32(&f);
  if (!r.Ok()) return 1;
  m_state = State;
  return ReadLink(r, ver) ? 0 : 1;
}

template <size_t Floats, int16_t Count, int16_t State>
bool CFixedLinkedGeom<Floats, Count, State>::WriteBody(CRecordWriter& w) const {
  for (float f : m_p) w.F32(f);
  return WriteLink(w);
}

template class CFixedLinkedGeom<4, 2, 2>;
template class CFixedLinkedGeom<5, 1, 1>;

bool CGeomLine::HitTest(const FPoint& point, float tolerance) const {
  if (!IsValid()) return false;
  return OnChord(At(m_p, 0), At(m_p, 1), point, HitTolerance(tolerance));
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
  if (!r.I16(&n)) return 1;
  if (n < 0 || !r.Need(int64_t(FloatCount(n)) * 4)) return 1;
  m_points.resize(FloatCount(n));
  for (float& f : m_points) r.F32(&f);
  if (!r.Ok()) return 1;
  m_state = n;
  return ReadLink(r, ver) ? 0 : 1;
}

bool CGeomPointList::WriteBody(CRecordWriter& w) const {
  w.I16(m_state);
  for (size_t i = 0; i < FloatCount(m_state); ++i) w.F32(m_points[i]);
  return WriteLink(w);
}

bool CGeomCurve::Smooth(std::vector<FPoint>* out) const {
  out->assign(size_t(m_state) * kSmoothPointsPerControl, FPoint{});
  int count = 0;
  const FPoint* control = reinterpret_cast<const FPoint*>(m_points.data());
  if (SmoothCurve(kSmoothLevel, control, m_state, out->data(), &count) != 0) return false;
  out->resize(size_t(count));
  return count > 0;
}

bool CGeomCurve::HitTest(const FPoint& point, float tolerance) const {
  std::vector<FPoint> smooth;
  if (!IsValid() || !Smooth(&smooth)) return false;
  const float t = HitTolerance(tolerance);
  for (size_t i = 0; i + 1 < smooth.size(); ++i)
    if (OnChord(smooth[i], smooth[i + 1], point, t)) return true;
  return false;
}

int16_t CGeomCurve::GetPoints(float* out) const {
  std::vector<FPoint> smooth;
  if (!IsValid() || !Smooth(&smooth)) return 0;
  out[0] = smooth.front().x;
  out[1] = smooth.front().y;
  out[2] = smooth.back().x;
  out[3] = smooth.back().y;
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

int16_t CGeomPolyline::GetPoints(float* out) const {
  if (!IsValid()) return 0;
  return EndPoints(At(m_points.data(), 0), At(m_points.data(), size_t(m_state) - 1), out);
}
