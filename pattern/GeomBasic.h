// The plain primitives: point, linked line, arc, smooth curve, polyline; the empty placeholder.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "pattern/ShapeGeom.h"

class CGeomPoint : public CShapeGeom {
 public:
  CGeomPoint() : CShapeGeom(kGeomPoint) {}
  void Clear() override { m_state = 0; }
  bool IsValid() const override { return m_state == 1; }
  int16_t GetPoints(float* out) const override;
  int16_t SetPoints(const float* points, const void* second) override;
  int16_t CopyPoints(float** points, void** second) const override;
  const float* GetCountedPoints(int16_t* count) const override {
    *count = IsValid() ? 1 : 0;
    return IsValid() ? m_p : nullptr;
  }

 protected:
  float* KernelPoints() override { return m_p; }
  int16_t ReadBody(CRecordReader& r, const GeomReadVersion& ver) override;
  bool WriteBody(CRecordWriter& w) const override;

 private:
  float m_p[2] = {0, 0};
};

// Lines, arcs, curves and polylines tie an outline element to its neighbours with
// a link: kind 38 carries a 56-byte record, kind 39 a 32-byte one.
class CLinkedGeom : public CShapeGeom {
 public:
  void ClearLink() override;
  int16_t SetLink(int16_t kind, const void* record) override;
  int16_t GetLink(void** record) const override;
  int16_t SetLinkKind(int16_t kind) override;
  int16_t GetLinkKind() const override { return m_linkKind; }

 protected:
  explicit CLinkedGeom(int16_t type) : CShapeGeom(type) {}
  bool ReadLink(CRecordReader& r, const GeomReadVersion& ver);
  bool WriteLink(CRecordWriter& w) const;

 private:
  // The kind first: it fills the tail of the base, so that every linked geometry
  // (one for most shapes of a file) is eight bytes smaller.
  int16_t m_linkKind = -1;
  std::vector<uint8_t> m_link;  // empty when no record is held
};

// A link primitive of a fixed number of floats, given and copied with a fixed
// count in the second array; State while it holds geometry.
template <size_t Floats, int16_t Count, int16_t State>
class CFixedLinkedGeom : public CLinkedGeom {
 public:
  void Clear() override {
    m_state = 0;
    ClearLink();
  }
  int16_t CopyPoints(float** points, void** second) const override {
    const int16_t count = Count;
    return IsValid() ? CopyOut(points, m_p, Floats, second, &count, sizeof count) : 1;
  }
  const float* GetCountedPoints(int16_t* count) const override {
    *count = IsValid() ? Count : 0;
    return IsValid() ? m_p : nullptr;
  }

 protected:
  explicit CFixedLinkedGeom(int16_t type) : CLinkedGeom(type) {}
  float* KernelPoints() override { return m_p; }
  int16_t ReadBody(CRecordReader& r, const GeomReadVersion& ver) override;
  bool WriteBody(CRecordWriter& w) const override;

  float m_p[Floats] = {};
};

extern template class CFixedLinkedGeom<4, 2, 2>;
extern template class CFixedLinkedGeom<5, 1, 1>;

// A straight line: x1, y1, x2, y2.
class CGeomLine : public CFixedLinkedGeom<4, 2, 2> {
 public:
  CGeomLine() : CFixedLinkedGeom(kGeomLine) {}
  bool IsValid() const override { return m_state == 2; }
  // Its ends (x1, y1, x2, y2) read in place, null when it is not valid: what
  // GetCountedPoints gives a line, without the calls through the class table.
  const float* ValidEnds() const { return m_state == 2 ? m_p : nullptr; }
  bool HitTest(const FPoint& point, float tolerance) const override;
  bool GetHitBounds(float tolerance, float box[4]) const override;
  int16_t GetPoints(float* out) const override;
  // Ends closer than 0.005 in both x and y are refused and leave the line empty.
  int16_t SetPoints(const float* points, const void* second) override;
};

// An arc of a circle, its ArcRecord: centre x, y, radius, start and end angle
// (degrees, counter-clockwise from start to end; equal angles make the full circle).
class CGeomArc : public CFixedLinkedGeom<5, 1, 1> {
 public:
  CGeomArc() : CFixedLinkedGeom(kGeomArc) {}
  bool IsValid() const override;
  bool HitTest(const FPoint& point, float tolerance) const override;
  bool GetHitBounds(float tolerance, float box[4]) const override;
  int16_t GetPoints(float* out) const override;
  int16_t SetPoints(const float* points, const void* second) override;
};

// Curves and polylines: n points (the state) on the heap; a curve's points are
// followed by the cell of its start and end trim distances.
class CGeomPointList : public CLinkedGeom {
 public:
  void Clear() override;
  int16_t SetPoints(const float* points, const void* second) override;
  int16_t CopyPoints(float** points, void** second) const override;
  const float* GetPointList(int16_t* count) const override {
    *count = IsValid() ? m_state : 0;
    return IsValid() ? m_points.data() : nullptr;
  }

 protected:
  CGeomPointList(int16_t type, int16_t minPoints, int extraFloats)
      : CLinkedGeom(type), m_minPoints(minPoints), m_extraFloats(extraFloats) {}
  float* KernelPoints() override { return m_points.empty() ? nullptr : m_points.data(); }
  void* KernelData() override { return &m_state; }
  int16_t ReadBody(CRecordReader& r, const GeomReadVersion& ver) override;
  bool WriteBody(CRecordWriter& w) const override;
  size_t FloatCount(int n) const { return size_t(n) * 2 + size_t(m_extraFloats); }

  std::vector<float> m_points;

 private:
  int16_t m_minPoints;
  int m_extraFloats;
};

class CGeomCurve final : public CGeomPointList {
 public:
  CGeomCurve() : CGeomPointList(kGeomSmoothCurve, 3, 2) {}
  bool IsValid() const override { return m_state > 2; }
  void Clear() override;
  bool HitTest(const FPoint& point, float tolerance) const override;
  bool GetHitBounds(float tolerance, float box[4]) const override;
  // The bounds of the smoothed curve, from the smoothed points the curve keeps: a pick
  // or a drawing asks for them again and again, and smoothing anew each time was most
  // of a pointer motion over a big pattern.
  bool GetBoundingBox(float box[4]) const override;
  int16_t GetPoints(float* out) const override;
  // The curve smoothed at level 3 (trimmed), as SmoothCurve gives it from the
  // control points and trim cell, and their number: none when the curve is not valid
  // or smoothing fails. Kept with the curve and worked out again only when those
  // floats have changed, whatever changed them; the points stay valid until the
  // curve is next changed or asked.
  const FPoint* SmoothedPoints(int* count) const;
  // The same, with the box of the smoothed points (from the first, each then taken
  // by std::min and std::max in order) and whether every one is finite, kept with
  // them; the box is left as it is when there are none.
  const FPoint* SmoothedPoints(int* count, float box[4], bool* finite) const;
  // Whether SmoothedPoints would answer from what the curve keeps, without smoothing.
  bool SmoothingKept() const;
  // The answer of SmoothedPoints with the box, when the curve is valid and keeps it:
  // false (nothing set) otherwise.
  bool SmoothedPointsKept(const FPoint** points, int* count, float box[4], bool* finite) const {
    const int16_t n = ControlsToSmooth();
    if (n == 0 || !KeptFrom(n)) return false;
    *count = m_smoothedCount;
    *points = m_smoothedCount > 0 ? m_smoothed.get() + n + 1 : nullptr;
    *finite = false;
    if (*points != nullptr) {
      std::memcpy(box, m_smoothedBox, sizeof m_smoothedBox);
      *finite = m_smoothedFinite;
    }
    return true;
  }
  // What SmoothedPoints keeps, brought up to date for each of `count` curves at once
  // (those of the same number of control points smoothed side by side), as asking
  // each for its points would.
  static void KeepSmoothed(const CGeomCurve* const* curves, int count);

 private:
  // The curve smoothed at level 3, not kept; false when that fails.
  bool Smooth(std::vector<FPoint>* out) const;
  // The control points SmoothedPoints smooths: none when the curve is not valid.
  int16_t ControlsToSmooth() const { return IsValid() && m_points.size() >= FloatCount(m_state) ? m_state : 0; }
  // Whether what is kept was smoothed from the curve's n control points (n > 0) and
  // trim cell as they are now. The floats are compared bit for bit (a changed sign of
  // zero or a NaN smooths again), in place, two points at a time: a call to memcmp
  // takes longer than the few points of a usual curve.
  bool KeptFrom(int16_t n) const {
    if (m_smoothedControls != n) return false;
    const auto* kept = reinterpret_cast<const unsigned char*>(m_smoothed.get());
    const auto* now = reinterpret_cast<const unsigned char*>(m_points.data());
    const size_t bytes = (size_t(n) + 1) * sizeof(FPoint);
    size_t k = 0;
    for (; k + 16 <= bytes; k += 16) {
      uint64_t a[2], b[2];
      std::memcpy(a, kept + k, 16);
      std::memcpy(b, now + k, 16);
      if (((a[0] ^ b[0]) | (a[1] ^ b[1])) != 0) return false;
    }
    if (k == bytes) return true;
    uint64_t a, b;  // the last point
    std::memcpy(&a, kept + k, 8);
    std::memcpy(&b, now + k, 8);
    return a == b;
  }
  // Forgets what is kept and copies the n control points and trim cell to be
  // smoothed into the cells, which then have room for the smoothed points after
  // them; returns the cells.
  FPoint* StartSmoothing(int16_t n) const;
  // Keeps the `smoothed` points written after the cells, when `result` (what
  // SmoothCurve returned) is 0.
  void EndSmoothing(int16_t n, int16_t result, int smoothed) const;
  // Frees what SmoothedPoints keeps.
  struct FreeCells {
    void operator()(FPoint* p) const { ::operator delete(p); }
  };
  // What SmoothedPoints keeps: the control floats and trim cell it smoothed (as
  // m_smoothedControls + 1 cells), then m_smoothedCount smoothed points, in
  // m_smoothedCapacity cells that are not set before they are written. Nothing is
  // kept while m_smoothedControls is 0.
  mutable std::unique_ptr<FPoint, FreeCells> m_smoothed;
  mutable uint32_t m_smoothedCapacity = 0;
  mutable int32_t m_smoothedCount = 0;
  mutable int16_t m_smoothedControls = 0;
  mutable bool m_smoothedFinite = false;
  mutable float m_smoothedBox[4] = {};
};

class CGeomPolyline : public CGeomPointList {
 public:
  CGeomPolyline() : CGeomPointList(kGeomPolyline, 2, 0) {}
  bool IsValid() const override { return m_state > 1; }
  bool HitTest(const FPoint& point, float tolerance) const override;
  bool GetHitBounds(float tolerance, float box[4]) const override;
  int16_t GetPoints(float* out) const override;
};

// The empty placeholder: always valid, holds and stores nothing.
class CGeomEmpty : public CShapeGeom {
 public:
  CGeomEmpty() : CShapeGeom(kGeomEmpty) {}
  bool IsValid() const override { return true; }
  int16_t Read(CFileStream&, int) override { return 0; }
  int16_t Write(CFileStream&) const override { return 0; }

 protected:
  int16_t ReadBody(CRecordReader&, const GeomReadVersion&) override { return 0; }
  bool WriteBody(CRecordWriter&) const override { return true; }
};
