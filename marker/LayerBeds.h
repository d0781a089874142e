// CLayerBeds: a marker layer's fabric as beds 1 to 10 and its statistics: per bed the
// fabric length, used length, used area and utilization; the totals stored with the
// layer and the live sums over beds; and the fabric's outline. The used values are
// worked out from the pieces on each bed (RecalcBed, RecalcStatistics) and are only as
// current as the last recalculation or the setters that write them.
// Marker coordinates: x along the fabric from 0, y across it from 0 to the width.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/FPoint.h"

class CMarkerLayer;

class CLayerBeds {
 public:
  static constexpr int kMaxBeds = 10;
  static constexpr float kMaxLength = 10000.0f;  // the longest marker the tools work in

  explicit CLayerBeds(const CMarkerLayer& layer) : m_layer(layer) {}
  CLayerBeds(const CLayerBeds&) = delete;
  CLayerBeds& operator=(const CLayerBeds&) = delete;

  // ---- per bed (beds 1..10)
  float GetBedUtilization(int n) const;  // 0 outside 1..10
  float GetBedArea(int n) const;
  float GetBedLength(int n) const;
  int SetBedArea(int n, float a);        // 1 outside 1..10; else 0, utilization recomputed
  int SetBedLength(int n, float v);      // n, or -1 outside 1..10
  float GetBedFabricLength(int n) const; // one bed: the fabric length whatever n
  int SetBedFabricLength(int n, float v);  // n, or -1 outside 1..10
  // The beds 1..bed count whose utilization or used length is above 0, ascending.
  int GetUsedBeds(CIntArray& list) const;

  // ---- stored totals
  void SetUsedLength(float v) { m_usedLength = v; }
  void SetUtilization(float v) { m_utilization = v; }
  void SetUsedArea(float a);  // also recomputes the stored utilization
  float GetStoredUsedLength() const { return m_usedLength; }
  float GetStoredUsedArea() const { return m_usedArea; }
  float GetStoredUtilization() const { return m_utilization; }

  // ---- measurements
  void RecalcBed(int n);
  void RecalcStatistics();
  float GetSkewedBedLength(int n) const;
  float GetUsedLength() const;  // live sums over beds 1..bed count
  float GetUsedArea() const;
  float GetUtilization() const;
  // Totals over the listed beds (each bed number 1..10, a bed listed twice counts
  // twice), or over beds 1..bed count without a list.
  float GetBedsLength(int count, const int32_t* beds) const;
  float GetBedsArea(int count, const int32_t* beds) const;
  float GetBedsUtilization(int count, const int32_t* beds) const;
  float RecalcTotalsForBeds(int count, const int32_t* beds);  // stores them; the utilization

  // ---- fabric geometry
  float GetSkewOffset() const;  // the upper edge's shift against the lower edge
  bool IsRectangular() const;
  void GetFabricOutline(FPoint points[5], int16_t* count) const;
  void GetFabricExtent(float box[4]) const;
  // width, the longest marker (10000) and the used length of bed n (of all beds when
  // n is below 0 or above 10).
  void GetFabricLimits(int n, float record[3]) const;

 private:
  // The layer clears the results and reads and writes them with its record.
  friend class CMarkerLayer;

  // The used values of every bed and the stored totals to 0; the bed fabric lengths,
  // settings rather than results, stay.
  void ClearResults();
  float SumOverBeds(int count, const int32_t* beds, const float* values) const;

  const CMarkerLayer& m_layer;
  float m_bedFabricLength[kMaxBeds] = {};
  float m_bedUtilization[kMaxBeds] = {};
  float m_bedUsedLength[kMaxBeds] = {};
  float m_bedUsedArea[kMaxBeds] = {};
  float m_utilization = 0;
  float m_usedLength = 0;
  float m_usedArea = 0;
};
