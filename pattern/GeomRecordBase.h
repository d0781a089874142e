// Common parts of the record primitives: a record held inside, or a data block on the heap.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "pattern/PrimRecords.h"
#include "pattern/ShapeGeom.h"

// The points a record primitive shows: its anchor, or the first two of its points.
inline int16_t ShownPoints(const float* p, size_t floats, float* out) {
  const int16_t n = floats == 2 ? 1 : 2;
  std::memcpy(out, p, size_t(n) * 2 * sizeof(float));
  return n;
}

// Floats points (an anchor, or three points) and an N-byte record inside the
// primitive, whose set marker (first word) is the state it has when set.
template <size_t N, size_t Floats, int16_t State>
class CRecordGeom : public CShapeGeom {
 public:
  static constexpr size_t kRecordSize = N;

  void Clear() override {
    m_state = 0;
    std::memset(m_rec, 0, N);
  }
  bool IsValid() const override { return m_state == State; }
  int16_t GetDataCopy(void** block) const override {
    if (!IsValid()) return 1;
    return StoreCopy(block, m_rec, N) ? 0 : 1;
  }
  void* GetDataPtr() override { return IsValid() ? m_rec : nullptr; }
  // A record is kept with its set marker however it came in, here or with new
  // geometry: a record given without it would otherwise be stored as given, and
  // change to the marked one when an undone geometry change puts it back.
  int16_t SetData(const void* block) override {
    if (block == nullptr) return 1;
    std::memcpy(m_rec, block, N);
    RecSetI16(m_rec, 0, State);
    return 0;
  }
  int16_t GetPoints(float* out) const override { return IsValid() ? ShownPoints(m_p, Floats, out) : 0; }
  // The second array is the data record; its set marker becomes the state.
  int16_t SetPoints(const float* points, const void* second) override {
    if (points == nullptr || second == nullptr) return 1;
    std::memcpy(m_p, points, sizeof m_p);
    std::memcpy(m_rec, second, N);
    RecSetI16(m_rec, 0, State);
    m_state = State;
    return 0;
  }
  int16_t CopyPoints(float** points, void** second) const override {
    if (!IsValid()) return 1;
    return CopyOut(points, m_p, Floats, second, m_rec, N);
  }

 protected:
  explicit CRecordGeom(int16_t type) : CShapeGeom(type) {}
  float* KernelPoints() override { return m_p; }
  void* KernelData() override { return m_rec; }
  float m_p[Floats] = {};
  uint8_t m_rec[N] = {};
};

// Floats points and a data block on the heap whose size the block itself tells
// (BlockBytes); the primitive's state is State while it holds one.
template <size_t Floats, int16_t State>
class CBlockGeom : public CShapeGeom {
 public:
  void Clear() override {
    m_state = 0;
    std::vector<uint8_t>().swap(m_block);
  }
  bool IsValid() const override { return m_state == State && !m_block.empty(); }
  int16_t GetDataCopy(void** block) const override {
    if (!IsValid()) return 1;
    return StoreCopy(block, m_block.data(), m_block.size()) ? 0 : 1;
  }
  void* GetDataPtr() override { return IsValid() ? m_block.data() : nullptr; }
  // Refuses a null block and one whose size fields are out of range.
  int16_t SetData(const void* block) override {
    if (block == nullptr) return 1;
    const uint8_t* bytes = static_cast<const uint8_t*>(block);
    const size_t n = BlockBytes(bytes);
    if (n == 0) return 1;
    m_block.assign(bytes, bytes + n);
    return 0;
  }
  int16_t GetPoints(float* out) const override { return IsValid() ? ShownPoints(m_p, Floats, out) : 0; }
  int16_t SetPoints(const float* points, const void* second) override {
    if (points == nullptr || SetData(second) != 0) return 1;
    std::memcpy(m_p, points, sizeof m_p);
    m_state = State;
    return 0;
  }
  int16_t CopyPoints(float** points, void** second) const override {
    if (!IsValid()) return 1;
    return CopyOut(points, m_p, Floats, second, m_block.data(), m_block.size());
  }

 protected:
  explicit CBlockGeom(int16_t type) : CShapeGeom(type) {}
  // Bytes of the block that begins at `block`, 0 when it is out of range.
  virtual size_t BlockBytes(const uint8_t* block) const = 0;
  float* KernelPoints() override { return m_p; }
  void* KernelData() override { return m_block.empty() ? nullptr : m_block.data(); }
  float m_p[Floats] = {};
  std::vector<uint8_t> m_block;
};
