// CRegionData: a set of device pixels kept as horizontal bands of spans, the form that
// regions, clipping and polygon fills share; polygons are scan-converted with the
// ALTERNATE or WINDING rule, pixel (x, y) inside when its centre (x + 0.5, y + 0.5) is.
#pragma once
#include <vector>

#include "platform/core/Rect.h"

struct SPointD {
  double x;
  double y;
};

class CRegionData {
 public:
  struct SBand {
    int top = 0;
    int bottom = 0;           // exclusive
    std::vector<int> spans;   // sorted pairs x0, x1 (x1 exclusive), not touching
    bool operator==(const SBand& o) const = default;
  };

  CRegionData() = default;
  static CRegionData FromRect(const RECT& r);
  // `counts[i]` points of polygon i, one after another in `points`; each is closed.
  static CRegionData FromPolygons(const SPointD* points, const int* counts, int polygons, int fillMode);
  // The ellipse inscribed in the box, right and bottom exclusive.
  static CRegionData FromEllipse(const RECT& box);

  // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF (a without b), RGN_COPY (a).
  static CRegionData Combine(const CRegionData& a, const CRegionData& b, int mode);

  bool IsEmpty() const { return m_bands.empty(); }
  // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
  int Complexity() const;
  CRect Bounds() const;
  bool Contains(int x, int y) const;
  bool IntersectsRect(const RECT& r) const;
  void Offset(int dx, int dy);
  // The rectangles of the bands, top to bottom, left to right.
  std::vector<RECT> Rects() const;
  const std::vector<SBand>& Bands() const { return m_bands; }
  bool operator==(const CRegionData& o) const { return m_bands == o.m_bands; }

  // Rows of spans (row y at index y - top) gathered into bands.
  static CRegionData FromRows(int top, const std::vector<std::vector<int>>& rows);

 private:
  std::vector<SBand> m_bands;
};

// The spans of rows top..bottom-1 of a polygon set: one sorted list of pairs per row.
std::vector<std::vector<int>> ScanPolygons(const SPointD* points, const int* counts, int polygons,
                                           int fillMode, int& top);
