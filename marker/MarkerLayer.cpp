#include "marker/MarkerLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/GeomKernel.h"
#include "marker/PlacedPiece.h"

namespace {

constexpr double kDegToRad = 0.017453292;
constexpr float kEdgeBand = 0.1f;      // a piece centred this near a fabric edge counts half
constexpr float kLeastArea = 0.01f;    // a used area not above it gives no utilization

bool ValidBed(int n) { return n >= 1 && n <= CMarkerLayer::kMaxBeds; }

double TanDeg(float angle) { return std::tan(angle * kDegToRad); }

}  // namespace

CMarkerLayer::CMarkerLayer() = default;
CMarkerLayer::~CMarkerLayer() { Clear(); }

int CMarkerLayer::AddPiece(std::unique_ptr<CPlacedPiece> piece) { return m_pieces.Adopt(std::move(piece)); }

void CMarkerLayer::Clear() {
  m_utilization = m_usedLength = m_usedArea = 0;
  m_pieces.DeleteAll();
  std::fill(std::begin(m_bedUtilization), std::end(m_bedUtilization), 0.0f);
  std::fill(std::begin(m_bedUsedLength), std::end(m_bedUsedLength), 0.0f);
  std::fill(std::begin(m_bedUsedArea), std::end(m_bedUsedArea), 0.0f);
  m_matchRecords.DeleteAll();
  m_polylines.DeleteAll();
  m_lengthMarks.DeleteAll();
  m_numbers.RemoveAll();
  ClearHistory();
}

int CMarkerLayer::SetBedCount(int32_t n) {
  if (!ValidBed(n)) return 1;
  m_bedCount = n;
  return 0;
}

void CMarkerLayer::SetUsedArea(float a) {
  m_usedArea = a;
  m_utilization = 0;
  if (a > kLeastArea && m_width > 0 && m_usedLength > 0) m_utilization = a / m_width / m_usedLength;
}

// ---- per bed

float CMarkerLayer::GetBedUtilization(int n) const { return ValidBed(n) ? m_bedUtilization[n - 1] : 0; }
float CMarkerLayer::GetBedArea(int n) const { return ValidBed(n) ? m_bedUsedArea[n - 1] : 0; }
float CMarkerLayer::GetBedLength(int n) const { return ValidBed(n) ? m_bedUsedLength[n - 1] : 0; }

int CMarkerLayer::SetBedArea(int n, float a) {
  if (!ValidBed(n)) return 1;
  m_bedUsedArea[n - 1] = a;
  m_bedUtilization[n - 1] = 0;
  const float length = m_bedUsedLength[n - 1];
  if (a > kLeastArea && m_width > 0 && length > 0) m_bedUtilization[n - 1] = a / m_width / length;
  return 0;
}

int CMarkerLayer::SetBedLength(int n, float v) {
  if (!ValidBed(n)) return -1;
  m_bedUsedLength[n - 1] = v;
  return n;
}

float CMarkerLayer::GetBedFabricLength(int n) const {
  if (m_bedCount == 1) return m_length;
  return ValidBed(n) ? m_bedFabricLength[n - 1] : 0;
}

int CMarkerLayer::SetBedFabricLength(int n, float v) {
  if (!ValidBed(n)) return -1;
  m_bedFabricLength[n - 1] = v;
  return n;
}

int CMarkerLayer::GetUsedBeds(CIntArray& list) const {
  list.RemoveAll();
  for (int n = 1; n <= m_bedCount; ++n) {
    if (m_bedUtilization[n - 1] > 0 || m_bedUsedLength[n - 1] > 0) list.Add(n);
  }
  return list.GetSize();
}

// ---- measurements

bool CMarkerLayer::InBand(const CPlacedPiece& piece) const {
  float box[4];
  piece.GetBoundingBox(box);
  return !(std::min(box[1], box[3]) > m_width || std::max(box[1], box[3]) < 0);
}

void CMarkerLayer::RecalcBed(int n) {
  if (!ValidBed(n)) return;
  float& length = m_bedUsedLength[n - 1];
  float& area = m_bedUsedArea[n - 1];
  float& utilization = m_bedUtilization[n - 1];
  length = area = utilization = 0;
  CPlacedPieceList bed;
  m_pieces.Select(CPlacedPiece::kCritBed, n, bed, 1);
  int counted = 0;
  for (int i = 0; i < bed.GetCount(); ++i) {
    const CPlacedPiece* piece = bed.GetAt(i);
    if (piece == nullptr || !InBand(*piece)) continue;
    ++counted;
    float w, h, pieceArea, box[4];
    piece->GetExtent(&w, &h, &pieceArea);
    piece->GetBoundingBox(box);
    if (m_fabricShape == 0) {
      const float c = (box[1] + box[3]) / 2;
      const bool onEdge = (c > -kEdgeBand && c < kEdgeBand) || (c > m_width - kEdgeBand && c < m_width + kEdgeBand);
      area += onEdge ? pieceArea / 2 : pieceArea;
      length = std::max(length, std::max(box[0], box[2]));
    } else if (m_fabricShape == 1) {
      area += pieceArea;
    }
  }
  if (m_fabricShape == 1 && counted > 0) {
    const float d = static_cast<float>(m_width / TanDeg(m_skewAngle));
    length = GetSkewedBedLength(n) + (d > 0 ? 0 : d);
  }
  if (length > 0 && m_width > 0) utilization = area / length / m_width;
}

float CMarkerLayer::GetSkewedBedLength(int n) const {
  if (m_fabricShape != 1) return 0;
  CPlacedPieceList bed;
  if (m_pieces.Select(CPlacedPiece::kCritBed, n, bed, 1) == 0) return 0;
  const float a = m_skewAngle;
  const double tanA = TanDeg(a);
  const float s = a > 90 ? -10.0f : 10.0f;
  const float rise = static_cast<float>(std::fabs(tanA * s));
  LineEquation line;
  if (CalcLineEquation(FPoint{10000, 0}, FPoint{10000 + s, rise}, &line) != 0) return 0;

  // The most advanced piece centre: the smallest signed distance (ahead is negative).
  float best = 10000;
  FPoint front{0, 0};
  bool found = false;
  for (int i = 0; i < bed.GetCount(); ++i) {
    const CPlacedPiece* piece = bed.GetAt(i);
    if (piece == nullptr || !InBand(*piece)) continue;
    FPoint c;
    piece->GetBoxCenter(&c);
    float d = 0;
    SignedDistanceToLine(c, line, &d);
    if (d < best) {
      best = d;
      front = c;
      found = true;
    }
  }
  if (found && CalcLineEquation(front, FPoint{front.x + s, front.y + rise}, &line) != 0) return 0;

  float longest = 0;
  std::vector<FPoint> outline;
  for (int i = 0; i < bed.GetCount(); ++i) {
    const CPlacedPiece* piece = bed.GetAt(i);
    if (piece == nullptr || !InBand(*piece)) continue;
    float box[4];
    piece->GetBoundingBox(box);
    const FPoint leading{box[2], a > 90 ? box[1] : box[3]};
    float d = 0;
    SignedDistanceToLine(leading, line, &d);
    if (d > 0) continue;
    outline.resize(size_t(piece->GetOutlineCount()));
    piece->GetOutline(outline.data());
    for (const FPoint& p : outline) {
      const float reach = static_cast<float>(p.x - p.y / tanA);
      longest = std::max(longest, reach);
    }
  }
  return longest;
}

float CMarkerLayer::GetUsedLength() const {
  float sum = 0;
  for (int n = 1; n <= m_bedCount; ++n) sum += m_bedUsedLength[n - 1];
  return sum;
}

float CMarkerLayer::GetUsedArea() const {
  float sum = 0;
  for (int n = 1; n <= m_bedCount; ++n) sum += m_bedUsedArea[n - 1];
  return sum;
}

float CMarkerLayer::GetUtilization() const {
  const float area = GetUsedArea(), length = GetUsedLength();
  if (area <= kLeastArea || length <= 0 || m_width <= 0) return 0;
  return area / (length * m_width);
}

void CMarkerLayer::RecalcStatistics() {
  // The computed arrays only: the bed fabric lengths are settings, not results.
  std::fill(std::begin(m_bedUtilization), std::end(m_bedUtilization), 0.0f);
  std::fill(std::begin(m_bedUsedLength), std::end(m_bedUsedLength), 0.0f);
  std::fill(std::begin(m_bedUsedArea), std::end(m_bedUsedArea), 0.0f);
  for (int n = 1; n <= m_bedCount; ++n) RecalcBed(n);
  m_usedArea = GetUsedArea();
  m_usedLength = GetUsedLength();
  m_utilization = 0;
  if (m_usedArea > kLeastArea && m_width > 0 && m_usedLength > 0)
    m_utilization = m_usedArea / (m_width * m_usedLength);
}

float CMarkerLayer::SumOverBeds(int count, const int32_t* beds, const float* values) const {
  float sum = 0;
  if (beds != nullptr && count > 0) {
    for (int i = 0; i < count; ++i)
      if (ValidBed(beds[i])) sum += values[beds[i] - 1];
    return sum;
  }
  for (int n = 1; n <= m_bedCount; ++n) sum += values[n - 1];
  return sum;
}

float CMarkerLayer::GetBedsLength(int count, const int32_t* beds) const {
  return SumOverBeds(count, beds, m_bedUsedLength);
}

float CMarkerLayer::GetBedsArea(int count, const int32_t* beds) const {
  return SumOverBeds(count, beds, m_bedUsedArea);
}

float CMarkerLayer::GetBedsUtilization(int count, const int32_t* beds) const {
  const float length = GetBedsLength(count, beds);
  if (length <= 0 || m_width <= 0) return 0;
  return GetBedsArea(count, beds) / length / m_width;
}

float CMarkerLayer::RecalcTotalsForBeds(int count, const int32_t* beds) {
  m_usedLength = GetBedsLength(count, beds);
  m_usedArea = GetBedsArea(count, beds);
  m_utilization = 0;
  if (m_usedLength > 0 && m_width > 0) m_utilization = m_usedArea / (m_usedLength * m_width);
  return m_utilization;
}

// ---- fabric geometry

float CMarkerLayer::GetSkewOffset() const { return static_cast<float>(m_width / TanDeg(m_skewAngle)); }

void CMarkerLayer::GetFabricOutline(FPoint points[5], int16_t* count) const {
  const float l = m_length, w = m_width;
  *count = 5;
  if (m_skewAngle == 90.0f) {
    points[0] = {l, 0};
    points[1] = {0, 0};
    points[2] = {0, w};
    points[3] = {l, w};
  } else {
    const float d = GetSkewOffset();
    if (d > 0) {
      points[0] = {l, 0};
      points[1] = {0, 0};
      points[2] = {d, w};
      points[3] = {d + l, w};
    } else {
      const float e = std::fabs(d);
      points[0] = {e + l, 0};
      points[1] = {e, 0};
      points[2] = {0, w};
      points[3] = {l, w};
    }
  }
  points[4] = points[0];
}

void CMarkerLayer::GetFabricExtent(float box[4]) const {
  box[0] = 0;
  box[1] = 0;
  box[2] = m_length + (m_skewAngle != 90.0f ? std::fabs(GetSkewOffset()) : 0.0f);
  box[3] = m_width;
}

void CMarkerLayer::GetFabricLimits(int n, float record[3]) const {
  record[0] = m_width;
  record[1] = kMaxLength;
  record[2] = (n < 0 || n > kMaxBeds) ? GetUsedLength() : GetBedLength(n);
}

// ---- undo history

void CMarkerLayer::ClearHistory() { m_steps.Clear(); }
