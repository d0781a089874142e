/*
 * Loads the values of style-piece and style actions, and finds the point of an element nearest a
 * query point. The SetFields methods of the style-piece actions write into the shared value array,
 * which CStylePiece::ApplyAction later reads by position, so a setter and its case there must
 * agree. Fill an action before it is applied: applying the exchanging types overwrites these
 * values with the piece's old ones, and undo needs those. NearestElementPoint stands apart and
 * keeps no state.
 */
#include "marker/StyleActions.h"

#include <cmath>

#include "base/GeomKernel.h"

CMarkerAction81::~CMarkerAction81() = default;
CMarkerAction82::~CMarkerAction82() = default;
CMarkerAction83::~CMarkerAction83() = default;
CMarkerAction84::~CMarkerAction84() = default;
CMarkerAction85::~CMarkerAction85() = default;
CMarkerAction86::~CMarkerAction86() = default;
CMarkerAction87::~CMarkerAction87() = default;
CMarkerAction88::~CMarkerAction88() = default;
CMarkerAction89::~CMarkerAction89() = default;
CMarkerAction90::~CMarkerAction90() = default;
CMarkerAction61::~CMarkerAction61() = default;
CMarkerAction62::~CMarkerAction62() = default;
CMarkerAction63::~CMarkerAction63() = default;
CMarkerAction64::~CMarkerAction64() = default;

// The values sit where CStylePiece::DoAction reads them for each type.
void CMarkerAction83::SetFields(int32_t layer, int32_t setFlag, int32_t side, int32_t change) {
  m_values[0] = layer;
  m_values[1] = setFlag;
  m_values[2] = side;
  m_values[3] = change;
}

// The layer and the four quotas fill all five values, so this type has no room for another field.
void CMarkerAction84::SetFields(int32_t layer, const int32_t quotas[CStylePiece::kSlots]) {
  m_values[0] = layer;
  for (int i = 0; i < CStylePiece::kSlots; ++i) m_values[1 + i] = quotas[i];
}

// Here the layer goes into the third value, not the first as in the other per-layer types; the
// first keeps the constructor's 0 and is not read for this type.
void CMarkerAction85::SetFields(int32_t value, int32_t layer) {
  m_values[1] = value;
  m_values[2] = layer;
}

void CMarkerAction86::SetFields(int32_t value) { m_values[1] = value; }

void CMarkerAction87::SetFields(int32_t id) { m_values[1] = id; }

void CMarkerAction88::SetFields(int32_t value) { m_values[1] = value; }

void CMarkerAction89::SetFields(int32_t layer, int32_t first, int32_t second) {
  m_values[0] = layer;
  m_values[1] = first;
  m_values[2] = second;
}

void CMarkerAction90::SetFields(int32_t layer, int32_t setFlag, int32_t side, int32_t change) {
  m_values[0] = layer;
  m_values[1] = setFlag;
  m_values[2] = side;
  m_values[3] = change;
}

void CMarkerAction61::SetPiece(std::unique_ptr<CStylePiece> piece) {
  m_piece = std::move(piece);
  // The key is read through m_piece because the move has already emptied the parameter. A null
  // piece leaves the earlier key in place.
  if (m_piece) m_key.CopyFrom(m_piece->GetKey());
}

void CMarkerAction64::SetFields(int32_t layer, int32_t size, int32_t count, const int32_t* flags) {
  m_layer = layer;
  m_size = size;
  m_flags.SetFlags(count, flags);
}

int16_t NearestElementPoint(int16_t kind, const FPoint& query, const float* data, int16_t count, FPoint* out) {
  switch (kind) {
    case 2:
    case 7:
    case 8: {
      if (count < 1 || !data) {
        // No point to choose from: the query point itself.
        *out = query;
        return 0;
      }
      float best = 9999.0f;
      int16_t at = 0;
      for (int16_t i = 0; i < count; ++i) {
        float d = 0;
        // Points lie as x, y pairs, so point i starts at 2 * i and a count of 3 needs six floats.
        CalcDistance(FPoint{data[2 * i], data[2 * i + 1]}, query, &d);
        if (d < best) {
          best = d;
          at = i;
        }
      }
      *out = FPoint{data[2 * at], data[2 * at + 1]};
      return at;
    }
    case 3: {
      constexpr double kRadiansPerDegree = 0.017453292519943295;
      // An arc needs five floats in data whatever the count says. With centre (0, 0), radius 10
      // and angles 0 and 90, the ends are about (10, 0) and (0, 10); a query at (1, 8) takes the
      // second, about 2.2 away against 12.
      const double a0 = data[3] * kRadiansPerDegree, a1 = data[4] * kRadiansPerDegree;
      const FPoint start{static_cast<float>(data[0] + data[2] * std::cos(a0)),
                         static_cast<float>(data[1] + data[2] * std::sin(a0))};
      const FPoint end{static_cast<float>(data[0] + data[2] * std::cos(a1)),
                       static_cast<float>(data[1] + data[2] * std::sin(a1))};
      float dStart = 0, dEnd = 0;
      CalcDistance(start, query, &dStart);
      CalcDistance(end, query, &dEnd);
      *out = dEnd < dStart ? end : start;
      return 0;
    }
    default:
      *out = query;
      return 0;
  }
}
