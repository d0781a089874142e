// CShapeGeom, the geometry primitive of a shape: its interface, factory and stream version.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/ElementKinds.h"
#include "base/FPoint.h"
#include "base/GeomKernel.h"
#include "platform/core/Object.h"

class CFileStream;
class CRecordReader;
class CRecordWriter;
struct GeomReadVersion;

// Points are pairs of floats (x, y) in centimetres, y up; angles in degrees,
// counter-clockwise. Blocks handed out (GetDataCopy, CopyPoints, GetLink) come from
// AllocMem and are freed by the caller with FreeMem.
class CShapeGeom : public CObject {
 public:
  ~CShapeGeom() override = default;
  CShapeGeom(const CShapeGeom&) = delete;
  CShapeGeom& operator=(const CShapeGeom&) = delete;

  // Empties the geometry: state 0, owned blocks freed, record zeroed, link removed.
  virtual void Clear() {}
  // Frees *block and stores a new copy of the data record there; 0, or 1 when not
  // valid or without a record.
  virtual int16_t GetDataCopy(void** block) const;
  // The data record inside the primitive (null when not valid or without one).
  virtual void* GetDataPtr() { return nullptr; }
  // Copies a data record in; 0, or 1 when the block is null or there is no record.
  virtual int16_t SetData(const void* block);
  virtual void ClearLink() {}
  // Kind stored as given; a given record is copied (56 bytes for kind 38, else 32).
  virtual int16_t SetLink(int16_t kind, const void* record);
  // Frees *record and stores a copy of the link record; returns the kind, 0 for
  // kind 38 or 39 without a record, -1 when not valid or without such a link.
  virtual int16_t GetLink(void** record) const;
  // Accepts only the kinds 38 and 39; 0, or 1 when refused.
  virtual int16_t SetLinkKind(int16_t kind);
  virtual int16_t GetLinkKind() const { return -1; }
  virtual bool IsValid() const { return false; }
  virtual void Scale(float factor, const FPoint& centre);
  virtual void Rotate(float angle, const FPoint& centre);
  virtual void Mirror(int16_t subMode, const FPoint& first, const FPoint& second);
  virtual void Move(const FPoint& from, const FPoint& to);
  // A tolerance below 0.001 in size counts as 0.01.
  virtual bool HitTest(const FPoint& point, float tolerance) const;
  // A box (xmin, ymin, xmax, ymax) holding every point HitTest accepts with that
  // tolerance, empty (xmin > xmax) when it accepts none; false when the primitive
  // cannot bound them (any point may hit). A class overriding HitTest overrides this.
  virtual bool GetHitBounds(float tolerance, float box[4]) const;
  // Extends box (xmin, ymin, xmax, ymax; initialised by the caller); true when filled.
  virtual bool GetBoundingBox(float box[4]) const;
  // Writes the characteristic points as floats and returns their number.
  virtual int16_t GetPoints(float* out) const;
  // The type it was made as: no primitive answers otherwise, so that the call costs
  // a read.
  virtual int16_t GetType() const final { return m_type; }
  // The points as CopyPoints would copy them, read in place, and their count; null
  // for a primitive that keeps no point list or is not valid.
  virtual const float* GetPointList(int16_t* count) const {
    *count = 0;
    return nullptr;
  }
  // The floats CopyPoints would copy, read in place, of a primitive whose second
  // array is its 16-bit count (point, line, arc, curve, polyline), with that count
  // in *count; null and 0 for the other primitives and for one not valid.
  virtual const float* GetCountedPoints(int16_t* count) const { return GetPointList(count); }
  // Reads the stream record with version (0: the stream's geometry version);
  // 0 done (also for an empty record), 1 failure, 2 record not usable.
  virtual int16_t Read(CFileStream& stream, int version);
  // Writes the stream record; 0 done, 1 failure.
  virtual int16_t Write(CFileStream& stream) const;
  // Takes new geometry: points, and a second array holding the 16-bit count (points,
  // lines, arcs, curves, polylines) or the data record (record types); 0, or 1 when
  // refused.
  virtual int16_t SetPoints(const float* points, const void* second);
  // Frees *points and *second and stores copies of the geometry in the form that
  // SetPoints takes; 0, or 1 when not valid.
  virtual int16_t CopyPoints(float** points, void** second) const;

  int16_t GetState() const { return m_state; }

 protected:
  explicit CShapeGeom(int16_t type) : m_type(type) {}

  // The points and data argument the element transforms and bounds work on; null
  // points for a primitive without geometry.
  virtual float* KernelPoints() { return nullptr; }
  virtual void* KernelData() { return nullptr; }
  const float* KernelPoints() const { return const_cast<CShapeGeom*>(this)->KernelPoints(); }
  const void* KernelData() const { return const_cast<CShapeGeom*>(this)->KernelData(); }
  // The type code the bounds are computed for (a chain is bounded as a polyline).
  virtual int16_t BoundsType() const { return m_type; }
  void Transform(int op, int subMode, const float* a, const float* b);
  // Frees *dst and stores an AllocMem copy of n bytes; false when none can be had.
  static bool StoreCopy(void** dst, const void* src, size_t n);
  // CopyPoints' two copies: `floats` point floats and `bytes` of the second array.
  static int16_t CopyOut(float** points, const float* p, size_t floats, void** second, const void* s,
                         size_t bytes);
  // The tolerance a hit test goes by.
  static float HitTolerance(float tolerance);

  // The record body after the presence word.
  // 0 done, 1 failure, 2 not usable, as Read.
  virtual int16_t ReadBody(CRecordReader& r, const GeomReadVersion& ver) = 0;
  virtual bool WriteBody(CRecordWriter& w) const = 0;

  int16_t m_type = -1;
  int16_t m_state = 0;
};

// A new, empty primitive of the type code; null for a code that has none.
std::unique_ptr<CShapeGeom> CreateShapeGeom(int16_t type);

// Mode 1 writes the current geometry version (280); any other mode reads an int
// into the stream's geometry version, which its record readers without a version
// argument use.
// 0, or 1 when the stream fails.
int16_t WriteGeometryVersion(int mode, CFileStream& stream);
// The geometry version in effect for readers of `stream` (the pattern reader sets
// 100 for streams that carry none; 280 until a header says otherwise).
int GetGeometryVersion(const CFileStream& stream);
