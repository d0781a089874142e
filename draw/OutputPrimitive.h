// COutputPrimitive and CPrimitiveArray: the 560-byte flat geometry records that the
// shape flattener, the plot renderers of line styles and the export writers exchange,
// and the list they are appended to.
// Centimetres, y up; angles in degrees counter-clockwise.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>

#include "base/FPoint.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"

// One output primitive. Kinds: 1 point (x, y), 2 line (x1, y1, x2, y2), 3 arc (centre,
// radius, start and end angle; equal angles a full circle), 7 curve (count control
// points and the trim cell), 8 polyline (count points), 32 text (anchor; the text
// record fills `block`). A kind of 100 and above or below 0 carries the geometry of
// |kind| mod 100. Stored inside symbol records byte for byte (ToBytes, FromBytes).
struct COutputPrimitive {
  static constexpr size_t kSize = 560;
  static constexpr size_t kBlockOffset = 16;
  static constexpr size_t kValuesOffset = kBlockOffset + TextRec::kSize;
  static constexpr int kValueCount = 64;
  // A curve stores its count points and the trim cell, a polyline its points.
  static constexpr int kMaxCurvePoints = kValueCount / 2 - 1;
  static constexpr int kMaxPolylinePoints = kValueCount / 2;

  int16_t kind = 0;
  uint8_t block[TextRec::kSize] = {};  // the point count word first, or a text record
  float values[kValueCount] = {};

  int16_t Count() const { return RecI16(block, 0); }
  FPoint Point(int i) const { return {values[2 * i], values[2 * i + 1]}; }
  // The little-endian stored form; the 14 bytes after the kind are zero.
  void ToBytes(uint8_t out[kSize]) const;
  // From a stored record; a count beyond what the values hold is cut to that room.
  static COutputPrimitive FromBytes(const uint8_t in[kSize]);
};
std::ostream& operator<<(std::ostream& os, const COutputPrimitive& p);

// The geometry kind a primitive kind stands for (|kind| mod 100 beyond 99 or below 0).
int16_t PrimitiveGeometryKind(int16_t kind);
// The floats a primitive of the kind holds for `count` (its first count word).
int PrimitiveValueCount(int16_t kind, int count);

// The growable list of output primitives: it grows by kGrowStep records (by half its
// size, in whole steps, once that is more), keeping the records it holds. Read from 0 to GetCount() - 1 until the next RemoveAll.
class CPrimitiveArray {
 public:
  static constexpr int32_t kGrowStep = 1024;

  CPrimitiveArray() = default;
  CPrimitiveArray(const CPrimitiveArray&) = delete;
  CPrimitiveArray& operator=(const CPrimitiveArray&) = delete;

  int32_t GetCount() const { return m_count; }
  int32_t GetCapacity() const { return m_capacity; }
  const COutputPrimitive& operator[](int32_t i) const { return m_items.get()[i]; }
  const COutputPrimitive* begin() const { return m_items.get(); }
  const COutputPrimitive* end() const { return m_items.get() + m_count; }
  // Frees the block; the capacity is set again by the next append.
  void RemoveAll();
  // A new record at the end (zeroed) or null when the block cannot grow; the list is
  // then unchanged and Failed() reports it until RemoveAll.
  COutputPrimitive* AppendNew();
  bool Failed() const { return m_failed; }

 private:
  int32_t m_count = 0;
  int32_t m_capacity = 0;
  // Grown in place; only the records handed out are written, so a shape of a few
  // records does not pay for clearing the whole block.
  HeapBlock<COutputPrimitive> m_items;
  bool m_failed = false;
};

// Appends one primitive of `kind` with its values and the source's count array (its
// first 16-bit word; for a text the 288-byte text record). A polyline longer than a
// record holds is split into records sharing their joints, a curve longer than that
// into polyline records along its smoothed course. Returns the list's count.
int32_t AppendOutputPrimitive(CPrimitiveArray& list, int16_t kind, const float* values, const void* counts);
