#include "pattern/GeomText.h"

#include <cmath>

#include "base/GeomKernel.h"

namespace {
// Grain line ends closer than this in both x and y make no grain line.
constexpr float kSamePoint = 0.005f;

// The text's record: its anchor, then the text record's fields.
template <class Io, class F, size_t N, class R>
bool TransferText(Io& io, F (&anchor)[N], R* rec) {
  return TransferFloats(io, anchor) && TextFieldsIo(io, rec);
}

// The piece information's record: its three points, then the piece record.
template <class Io, class F, size_t N, class R>
bool TransferPieceInfo(Io& io, F (&points)[N], R* rec, const GeomReadVersion& ver) {
  return TransferFloats(io, points) && PieceRecordIo(io, rec, ver);
}
}  // namespace

int16_t CGeomText::ReadBody(CRecordReader& r, const GeomReadVersion&) {
  if (!TransferText(r, m_p, m_rec)) return 1;
  m_state = 1;
  return 0;
}

bool CGeomText::WriteBody(CRecordWriter& w) const { return TransferText(w, m_p, m_rec); }

// ---------------------------------------------------------------------------

bool CGeomPieceInfo::HitTest(const FPoint& point, float tolerance) const {
  if (!IsValid()) return false;
  const float t = HitTolerance(tolerance);
  return PointsCoincide(point.x, point.y, m_p[0], m_p[1], t) ||
         PointsCoincide(point.x, point.y, m_p[2], m_p[3], t);
}

bool CGeomPieceInfo::GetHitBounds(float tolerance, float box[4]) const {
  if (!IsValid()) return false;
  // PointsCoincide accepts less than t off in x and in y; the box errs outward.
  const double t = HitTolerance(tolerance);
  const double lo[2] = {std::fmin(m_p[0], m_p[2]) - t, std::fmin(m_p[1], m_p[3]) - t};
  const double hi[2] = {std::fmax(m_p[0], m_p[2]) + t, std::fmax(m_p[1], m_p[3]) + t};
  for (int i = 0; i < 2; ++i) {
    box[i] = std::nextafter(static_cast<float>(lo[i]), -HUGE_VALF);
    box[i + 2] = std::nextafter(static_cast<float>(hi[i]), HUGE_VALF);
  }
  return std::isfinite(box[0] + box[1] + box[2] + box[3]);
}

int16_t CGeomPieceInfo::SetPoints(const float* points, const void* second) {
  if (points != nullptr && second != nullptr &&
      PointsCoincide(points[0], points[1], points[2], points[3], kSamePoint)) {
    m_state = 0;
    return 1;
  }
  return CRecordGeom::SetPoints(points, second);
}

int16_t CGeomPieceInfo::ReadBody(CRecordReader& r, const GeomReadVersion& ver) {
  if (!TransferPieceInfo(r, m_p, m_rec, ver)) return 1;
  m_state = 3;
  return 0;
}

bool CGeomPieceInfo::WriteBody(CRecordWriter& w) const { return TransferPieceInfo(w, m_p, m_rec, GeomReadVersion{}); }
