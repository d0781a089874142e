/*
 * Measures how far and how densely the placed pieces fill each bed of a marker layer, and gives
 * the corners of its fabric. RecalcStatistics clears the results, runs RecalcBed for beds 1 to the
 * bed count and stores the sums as totals; RecalcBed leaves the length of skewed fabric to
 * GetSkewedBedLength. The setters write to the same arrays, so a getter returns whatever was
 * written last. Width, length, angle and pieces are read from the layer at each call: a new width
 * shows at once in the outline, but in the stored utilizations only after a recalculation.
 */
#include "marker/LayerBeds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/GeomKernel.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"

namespace {

constexpr double kDegToRad = 0.017453292;
constexpr float kEdgeBand = 0.1f;      // a piece centred this near a fabric edge counts half
constexpr float kLeastArea = 0.01f;    // a used area not above it gives no utilization

bool ValidBed(int n) { return n >= 1 && n <= CLayerBeds::kMaxBeds; }

// At 90 degrees the product is 1.57079628, just below half pi, so the tangent is huge and positive
// and a division by it gives nearly 0.
double TanDeg(float angle) { return std::tan(angle * kDegToRad); }

}  // namespace

void CLayerBeds::ClearResults() {
  m_utilization = m_usedLength = m_usedArea = 0;
  std::fill(std::begin(m_bedUtilization), std::end(m_bedUtilization), 0.0f);
  std::fill(std::begin(m_bedUsedLength), std::end(m_bedUsedLength), 0.0f);
  std::fill(std::begin(m_bedUsedArea), std::end(m_bedUsedArea), 0.0f);
}

// The used length must be set first, since it divides here: area 3000 on width 60 and length 100
// gives 0.5, while a length still at 0 gives 0.
void CLayerBeds::SetUsedArea(float a) {
  m_usedArea = a;
  m_utilization = 0;
  const float width = m_layer.GetWidth();
  if (a > kLeastArea && width > 0 && m_usedLength > 0) m_utilization = a / width / m_usedLength;
}

// ---- per bed

float CLayerBeds::GetBedUtilization(int n) const { return ValidBed(n) ? m_bedUtilization[n - 1] : 0; }
float CLayerBeds::GetBedArea(int n) const { return ValidBed(n) ? m_bedUsedArea[n - 1] : 0; }
float CLayerBeds::GetBedLength(int n) const { return ValidBed(n) ? m_bedUsedLength[n - 1] : 0; }

// Same order as for the totals: SetBedLength leaves the utilization alone, so the length goes in
// before the area.
int CLayerBeds::SetBedArea(int n, float a) {
  if (!ValidBed(n)) return 1;
  m_bedUsedArea[n - 1] = a;
  m_bedUtilization[n - 1] = 0;
  const float length = m_bedUsedLength[n - 1], width = m_layer.GetWidth();
  if (a > kLeastArea && width > 0 && length > 0) m_bedUtilization[n - 1] = a / width / length;
  return 0;
}

int CLayerBeds::SetBedLength(int n, float v) {
  if (!ValidBed(n)) return -1;
  m_bedUsedLength[n - 1] = v;
  return n;
}

float CLayerBeds::GetBedFabricLength(int n) const {
  // With a single bed the layer's own length counts, and a value stored by SetBedFabricLength is
  // not read.
  if (m_layer.GetBedCount() == 1) return m_layer.GetLength();
  return ValidBed(n) ? m_bedFabricLength[n - 1] : 0;
}

int CLayerBeds::SetBedFabricLength(int n, float v) {
  if (!ValidBed(n)) return -1;
  m_bedFabricLength[n - 1] = v;
  return n;
}

int CLayerBeds::GetUsedBeds(CIntArray& list) const {
  list.RemoveAll();
  // The arrays are indexed without ValidBed here and in the sums below, which relies on the bed
  // count staying within kMaxBeds.
  for (int n = 1; n <= m_layer.GetBedCount(); ++n) {
    if (m_bedUtilization[n - 1] > 0 || m_bedUsedLength[n - 1] > 0) list.Add(n);
  }
  return list.GetSize();
}

// ---- measurements

void CLayerBeds::RecalcBed(int n) {
  if (!ValidBed(n)) return;
  float& length = m_bedUsedLength[n - 1];
  float& area = m_bedUsedArea[n - 1];
  float& utilization = m_bedUtilization[n - 1];
  // These are references into the member arrays, so an empty bed, or a shape other than 0 and 1,
  // ends with zeros rather than old values.
  length = area = utilization = 0;
  const float width = m_layer.GetWidth();
  const int32_t shape = m_layer.GetFabricShape();
  const CLayerQueries band(m_layer);
  CPlacedPieceList bed;
  m_layer.GetPieces().Select(CPlacedPiece::kCritBed, n, bed, 1);
  int counted = 0;
  for (int i = 0; i < bed.GetCount(); ++i) {
    const CPlacedPiece* piece = bed.GetAt(i);
    if (piece == nullptr || !band.IsInBand(*piece)) continue;
    ++counted;
    float w, h, pieceArea, box[4];
    piece->GetExtent(&w, &h, &pieceArea);
    piece->GetBoundingBox(box);
    if (shape == 0) {
      const float c = (box[1] + box[3]) / 2;
      // On width 60 a box centre at y 59.95 lies between 59.9 and 60.1, so only half the piece's
      // area is added.
      const bool onEdge = (c > -kEdgeBand && c < kEdgeBand) || (c > width - kEdgeBand && c < width + kEdgeBand);
      area += onEdge ? pieceArea / 2 : pieceArea;
      length = std::max(length, std::max(box[0], box[2]));
    } else if (shape == 1) {
      area += pieceArea;
    }
  }
  if (shape == 1 && counted > 0) {
    // Past 90 degrees the lower edge starts at -d instead of 0 (see GetFabricOutline), and that
    // lead is taken off the reach. With width 60 at 135 degrees d is -60, so a reach of 160 is a
    // used length of 100.
    const float d = static_cast<float>(width / TanDeg(m_layer.GetSkewAngle()));
    length = GetSkewedBedLength(n) + (d > 0 ? 0 : d);
  }
  if (length > 0 && width > 0) utilization = area / length / width;
}

float CLayerBeds::GetSkewedBedLength(int n) const {
  if (m_layer.GetFabricShape() != 1) return 0;
  CPlacedPieceList bed;
  if (m_layer.GetPieces().Select(CPlacedPiece::kCritBed, n, bed, 1) == 0) return 0;
  const CLayerQueries band(m_layer);
  const float a = m_layer.GetSkewAngle();
  const double tanA = TanDeg(a);
  // The step (s, rise) runs up the slanted edge: (10, 10) at 45 degrees, (-10, 10) at 135. The
  // rise stays positive, so the line keeps its direction and the signed distances keep their
  // meaning.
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
    if (piece == nullptr || !band.IsInBand(*piece)) continue;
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
  // The reference line moves from x 10000 to the foremost centre with its slope unchanged, so the
  // second pass measures against the front piece.
  if (found && CalcLineEquation(front, FPoint{front.x + s, front.y + rise}, &line) != 0) return 0;

  float longest = 0;
  std::vector<FPoint> outline;
  for (int i = 0; i < bed.GetCount(); ++i) {
    const CPlacedPiece* piece = bed.GetAt(i);
    if (piece == nullptr || !band.IsInBand(*piece)) continue;
    float box[4];
    piece->GetBoundingBox(box);
    const FPoint leading{box[2], a > 90 ? box[1] : box[3]};
    float d = 0;
    SignedDistanceToLine(leading, line, &d);
    if (d > 0) continue;
    outline.resize(size_t(piece->GetOutlineCount()));
    piece->GetOutline(outline.data());
    for (const FPoint& p : outline) {
      // Slides the point along the slant down to y 0, which makes points at different heights
      // comparable: (80, 20) gives 60 at 45 degrees and 100 at 135.
      const float reach = static_cast<float>(p.x - p.y / tanA);
      longest = std::max(longest, reach);
    }
  }
  return longest;
}

float CLayerBeds::GetUsedLength() const {
  float sum = 0;
  for (int n = 1; n <= m_layer.GetBedCount(); ++n) sum += m_bedUsedLength[n - 1];
  return sum;
}

float CLayerBeds::GetUsedArea() const {
  float sum = 0;
  for (int n = 1; n <= m_layer.GetBedCount(); ++n) sum += m_bedUsedArea[n - 1];
  return sum;
}

// Weighted by length, not a mean of the beds: on width 60, areas 3000 and 2400 over lengths 100
// and 50 give 5400 / 9000 = 0.6, though the beds alone have 0.5 and 0.8.
float CLayerBeds::GetUtilization() const {
  const float area = GetUsedArea(), length = GetUsedLength(), width = m_layer.GetWidth();
  if (area <= kLeastArea || length <= 0 || width <= 0) return 0;
  return area / (length * width);
}

void CLayerBeds::RecalcStatistics() {
  // Clears all ten beds, so beds above the current bed count don't keep values from when there
  // were more.
  ClearResults();
  for (int n = 1; n <= m_layer.GetBedCount(); ++n) RecalcBed(n);
  m_usedArea = GetUsedArea();
  m_usedLength = GetUsedLength();
  m_utilization = 0;
  const float width = m_layer.GetWidth();
  if (m_usedArea > kLeastArea && width > 0 && m_usedLength > 0) m_utilization = m_usedArea / (width * m_usedLength);
}

float CLayerBeds::SumOverBeds(int count, const int32_t* beds, const float* values) const {
  float sum = 0;
  // Only a null list or a count of 0 means all beds. A list holding nothing but invalid numbers
  // sums to 0.
  if (beds != nullptr && count > 0) {
    for (int i = 0; i < count; ++i)
      if (ValidBed(beds[i])) sum += values[beds[i] - 1];
    return sum;
  }
  for (int n = 1; n <= m_layer.GetBedCount(); ++n) sum += values[n - 1];
  return sum;
}

float CLayerBeds::GetBedsLength(int count, const int32_t* beds) const {
  return SumOverBeds(count, beds, m_bedUsedLength);
}

float CLayerBeds::GetBedsArea(int count, const int32_t* beds) const {
  return SumOverBeds(count, beds, m_bedUsedArea);
}

float CLayerBeds::GetBedsUtilization(int count, const int32_t* beds) const {
  const float length = GetBedsLength(count, beds), width = m_layer.GetWidth();
  if (length <= 0 || width <= 0) return 0;
  return GetBedsArea(count, beds) / length / width;
}

// Replaces the stored totals with those of the chosen beds. The per-bed values are used as they
// stand, so RecalcBed must have run before.
float CLayerBeds::RecalcTotalsForBeds(int count, const int32_t* beds) {
  m_usedLength = GetBedsLength(count, beds);
  m_usedArea = GetBedsArea(count, beds);
  m_utilization = 0;
  const float width = m_layer.GetWidth();
  if (m_usedLength > 0 && width > 0) m_utilization = m_usedArea / (m_usedLength * width);
  return m_utilization;
}

// ---- fabric geometry

float CLayerBeds::GetSkewOffset() const {
  return static_cast<float>(m_layer.GetWidth() / TanDeg(m_layer.GetSkewAngle()));
}

// An exact comparison: 89.99 already takes the skewed branches. It goes by the angle, while the
// measurements go by the fabric shape.
bool CLayerBeds::IsRectangular() const { return m_layer.GetSkewAngle() == 90.0f; }

void CLayerBeds::GetFabricOutline(FPoint points[5], int16_t* count) const {
  const float l = m_layer.GetLength(), w = m_layer.GetWidth();
  *count = 5;
  if (IsRectangular()) {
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
      // A negative offset moves the lower edge right so that no x falls below 0: length 100, width
      // 60 at 135 degrees gives (160, 0), (60, 0), (0, 60), (100, 60).
      const float e = std::fabs(d);
      points[0] = {e + l, 0};
      points[1] = {e, 0};
      points[2] = {0, w};
      points[3] = {l, w};
    }
  }
  points[4] = points[0];
}

void CLayerBeds::GetFabricExtent(float box[4]) const {
  box[0] = 0;
  box[1] = 0;
  box[2] = m_layer.GetLength() + (!IsRectangular() ? std::fabs(GetSkewOffset()) : 0.0f);
  box[3] = m_layer.GetWidth();
}

void CLayerBeds::GetFabricLimits(int n, float record[3]) const {
  record[0] = m_layer.GetWidth();
  record[1] = kMaxLength;
  // Bed 0 is not "all beds": it goes to GetBedLength, which returns 0 for it.
  record[2] = (n < 0 || n > kMaxBeds) ? GetUsedLength() : GetBedLength(n);
}
