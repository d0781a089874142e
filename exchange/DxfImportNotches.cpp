// Notches of piece files: along their own angle, or perpendicular into the piece
// from the outline they lie on.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/GeomKernel.h"
#include "base/Planar.h"
#include "base/RecordLayout.h"
#include "exchange/DxfImport.h"

namespace {

// Turns the notch records of a block into mark shapes, either straight from each notch's angle or
// by finding where it sits on a closed outline joined from the block's polylines. On an outline,
// two candidate points are tested against the polygon and the one inside gives the direction. Both
// ways end in one record builder that hands the mark to AddShape. Lengths stay in file units until
// AddShape scales them, so sizes from the settings are divided by m_unitScale first.
constexpr float kJoinTolerance = 0.05f;

bool Within(const FPoint& a, float x, float y, float tolerance) {
  return std::fabs(a.x - x) <= tolerance && std::fabs(a.y - y) <= tolerance;
}

}  // namespace

bool CDxfImporter::AddNotches(CDxfBlock& block) {
  if (m_par.m_notchPerpendicular == 0) {
    for (const DxfNotchRecord& notch : block.m_notches)
      if (!AddNotch(notch)) return false;
    return true;
  }
  // Each notch is tried against the outline of both layers; one that lies on neither gives no mark
  // and no failure.
  for (int32_t layer : {1, 14}) {
    const std::vector<FPoint> outline = JoinOutline(block, layer);
    if (outline.empty()) continue;
    for (const DxfNotchRecord& notch : block.m_notches)
      if (!AddNotchOnOutline(notch, outline)) return false;
  }
  return true;
}

// Starts from the layer's first polyline and extends only its end, with any polyline that begins
// or ends there. The last point of the result repeats the first within the tolerance; an outline
// that does not close comes back empty.
std::vector<FPoint> CDxfImporter::JoinOutline(const CDxfBlock& block, int32_t layer) {
  std::vector<const DxfPolyline*> left;
  for (const auto& line : block.m_polylines)
    if (line->layer == layer) left.push_back(line.get());
  std::vector<FPoint> out;
  if (left.empty()) return out;
  for (const DxfVertex& v : left.front()->vertices)
    if (out.empty() || !Within(out.back(), v.x, v.y, kJoinTolerance)) out.push_back({v.x, v.y});
  left.erase(left.begin());
  bool joined = true;
  while (joined && !out.empty()) {
    joined = false;
    for (size_t k = 0; k < left.size(); ++k) {
      const std::vector<DxfVertex>& v = left[k]->vertices;
      if (v.size() < 2) continue;
      if (Within(out.back(), v.front().x, v.front().y, kJoinTolerance)) {
        for (size_t i = 1; i < v.size(); ++i) out.push_back({v[i].x, v[i].y});
      } else if (Within(out.back(), v.back().x, v.back().y, kJoinTolerance)) {
        // The polyline's last vertex is the shared one, so it is walked backwards from the one
        // before: three vertices add v[1], then v[0].
        for (size_t i = v.size() - 1; i-- > 0;) out.push_back({v[i].x, v[i].y});
      } else {
        continue;
      }
      // The erase shifts the later indices, so the scan starts over from the first polyline left.
      left.erase(left.begin() + std::ptrdiff_t(k));
      joined = true;
      break;
    }
  }
  const bool closed = out.size() > 2 && Within(out.front(), out.back().x, out.back().y, kJoinTolerance);
  if (!closed) out.clear();
  return out;
}

bool CDxfImporter::AddNotchRecord(const DxfNotchRecord& notch, float dx, float dy, float depth, float width) {
  uint8_t rec[Mark37Rec::kSize] = {};
  RecSetI16(rec, 0, 1);
  RecSetI16(rec, 2, m_par.m_notchKind);
  RecSetI16(rec, 4, -1);
  RecSetI16(rec, 6, 4);
  RecSetF32(rec, 8, notch.x);
  RecSetF32(rec, 12, notch.y);
  RecSetF32(rec, 24, dx);
  RecSetF32(rec, 28, dy);
  RecSetF32(rec, 40, std::max(depth, 0.1f));
  RecSetF32(rec, 48, std::max(width, 0.1f));
  const float p[2] = {notch.x, notch.y};
  return AddShape(kGeomTwoArmMark, p, rec, 0);
}

bool CDxfImporter::AddNotch(const DxfNotchRecord& notch) {
  float length = notch.depth;
  if (m_author.Find("LECTRA") >= 0) length *= 10;
  if (m_author.Find("JOB JOINT") >= 0) length *= 10;
  const double a = double(notch.angle) * M_PI / 180.0;
  const float dx = float(std::cos(a) * length), dy = float(std::sin(a) * length);
  float depth = length, width = length / 3;
  if (m_par.m_customNotchSize != 0) {
    // AddShape multiplies by m_unitScale again: a depth of 0.5 at scale 0.1 is stored as 5 and
    // comes out as 0.5. The direction dx, dy keeps the file's length.
    depth = m_par.m_notchDepth / m_unitScale;
    width = m_par.m_notchWidth / m_unitScale;
  }
  return AddNotchRecord(notch, dx, dy, depth, width);
}

bool CDxfImporter::AddNotchOnOutline(const DxfNotchRecord& notch, const std::vector<FPoint>& p) {
  float depth = notch.depth;
  if (m_par.m_customNotchSize != 0) depth = m_par.m_notchDepth / m_unitScale;
  if (depth * m_unitScale < 0.1f) depth = 0.5f / m_unitScale;
  const FPoint at{notch.x, notch.y};
  const int n = int(p.size());
  for (int i = 0; i + 1 < n; ++i) {
    const int on = TestPointOnSegment(at, p[i], p[i + 1].x, p[i + 1].y);
    if (on == 0) continue;
    FPoint first, second;
    if (on == 1) {
      PerpendicularPointsAt(p[i], p[i + 1], at, depth, &first, &second);
    } else if (i == 0 && Within(p[0], at.x, at.y, 0.005f)) {
      // The outline's first point: a corner only when the outline closes there.
      if (!Within(p[0], p[n - 1].x, p[n - 1].y, 0.005f)) continue;
      // The last point repeats p[0], so the corner's other neighbour is p[n - 2].
      BisectorPointsAtDistance(p[1], p[n - 2], p[0], depth, &first, &second);
    } else if (i == 0) {
      continue;  // the notch is p[1], met again as the next segment's start
    } else if (i > n - 3) {
      // On the last segment p[i + 2] would lie past the end, so a notch at a corner here ends the
      // search without a mark.
      return true;
    } else if (Within(p[i], at.x, at.y, 0.005f)) {
      BisectorPointsAtDistance(p[i - 1], p[i + 1], p[i], depth, &first, &second);
    } else {
      BisectorPointsAtDistance(p[i], p[i + 2], p[i + 1], depth, &first, &second);
    }
    // Into the piece: the candidate inside the closed outline.
    FPoint into;
    if (IsPointInPolygon(p.data(), n, first.x, first.y))
      into = first;
    else if (IsPointInPolygon(p.data(), n, second.x, second.y))
      into = second;
    else
      continue;
    float recDepth = depth, recWidth = depth / 3;
    if (m_par.m_customNotchSize != 0) {
      // Here depth may have been raised to the 0.5 minimum for the direction; the record takes the
      // configured size itself.
      recDepth = m_par.m_notchDepth / m_unitScale;
      recWidth = m_par.m_notchWidth / m_unitScale;
    }
    return AddNotchRecord(notch, into.x - at.x, into.y - at.y, recDepth, recWidth);
  }
  return true;
}
