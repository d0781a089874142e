#include "geometry/GeometryEngine.h"

#include <cstring>
#include <vector>

#include "base/Memory.h"

std::ostream& operator<<(std::ostream& os, const CGeoRef& r) {
  return os << "{kind " << r.kind << ", flags " << r.flags << ", aux " << r.aux << ", cell "
            << r.poolIndex << ", count " << r.count << "}";
}

// ---- object

CGeometryEngine::CGeometryEngine() {
  m_donePoints = static_cast<int32_t*>(AllocMem(sizeof(int32_t) * kDonePointRoom));
  if (m_donePoints == nullptr) m_donePointCapacity = 0;
}

// The cell storage is freed here too: an engine that is destroyed without the
// program's closing free would otherwise leave its block behind.
CGeometryEngine::~CGeometryEngine() {
  FreeMem(m_donePoints);
  FreeMem(m_cells);
}

CGeoRef CGeometryEngine::MakeRef(int16_t kind, int32_t aux, uint16_t count, int32_t poolIndex) {
  CGeoRef r;
  r.kind = kind;
  r.aux = aux;
  r.count = count;
  r.poolIndex = poolIndex;
  return r;
}

uint16_t CGeometryEngine::GetComponentCount(const CGeoRef& r) {
  if (r.kind == kRefComposite || r.kind == kRefJoined) return r.count;
  return r.kind != kRefEmpty ? 1 : 0;
}

// ---- pool

bool CGeometryEngine::Reserve(int64_t needBytes) {
  if (needBytes <= m_capacity) return true;
  // Whole 64 KB steps past the need, and at least double the old size, so that
  // appending n cells copies O(n) bytes in all; near the 32-bit limit only the need.
  const int64_t stepped = (needBytes / kPoolStep + 1) * kPoolStep;
  if (stepped > INT32_MAX) return false;  // capacity is a 32-bit byte count
  const int64_t doubled = 2 * static_cast<int64_t>(m_capacity);
  const int64_t newBytes = doubled > stepped && doubled <= INT32_MAX ? doubled : stepped;
  void* block = m_cells;
  if (GrowMem(block, static_cast<size_t>(m_capacity), static_cast<size_t>(newBytes)) != 0)
    return false;  // the old block and capacity stay
  m_cells = static_cast<unsigned char*>(block);
  // New cells read as zeros until written, so a stale reference never sees garbage.
  std::memset(m_cells + m_capacity, 0, static_cast<size_t>(newBytes - m_capacity));
  m_capacity = static_cast<int32_t>(newBytes);
  return true;
}

void CGeometryEngine::ReadCells(int32_t first, void* out, int32_t n) {
  if (n <= 0) return;
  const size_t bytes = static_cast<size_t>(n) * sizeof(GeoCell);
  // Cells beyond the storage were never written: they read as zeros without growing
  // it, so a stale reference cannot make the pool allocate gigabytes.
  if (first < 0 || (static_cast<int64_t>(first) + n) * 16 > m_capacity) {
    std::memset(out, 0, bytes);
    return;
  }
  std::memcpy(out, m_cells + static_cast<size_t>(first) * 16, bytes);
}

void CGeometryEngine::WriteCells(int32_t first, const void* cells, int32_t n) {
  if (n <= 0 || first < 0 || !Reserve((static_cast<int64_t>(first) + n) * 16)) return;
  std::memcpy(m_cells + static_cast<size_t>(first) * 16, cells, static_cast<size_t>(n) * 16);
}

int32_t CGeometryEngine::AppendCells(const void* cells, int32_t n) {
  if (n <= 0) return 0;
  const int64_t first = static_cast<int64_t>(m_cellCount) + 1;
  if (first + n - 1 > INT32_MAX || !Reserve((first + n) * 16)) return 0;
  std::memcpy(m_cells + static_cast<size_t>(first) * 16, cells, static_cast<size_t>(n) * 16);
  m_cellCount += n;
  return static_cast<int32_t>(first);
}

namespace {
// index + offset - 1, or -1 (an address no access touches) when out of range.
int32_t FirstCell(int32_t index, int16_t offset) {
  const int64_t first = static_cast<int64_t>(index) + offset - 1;
  return first < 0 || first > INT32_MAX ? -1 : static_cast<int32_t>(first);
}
}  // namespace

int32_t CGeometryEngine::PoolAccess(int16_t mode, int32_t* index, int16_t offset, void* buffer,
                                    uint16_t n) {
  switch (mode) {
    case kPoolRead:
      ReadCells(FirstCell(*index, offset), buffer, n);
      return static_cast<int32_t>(n) * 16;
    case kPoolWrite:
      WriteCells(FirstCell(*index, offset), buffer, n);
      return 0;
    case kPoolAppend: {
      // Every caller passes offset 1: the cells go right after the last one in use.
      const int32_t first = n > 0 ? AppendCells(buffer, n) : m_cellCount + 1;
      *index = first;
      return first != 0 ? m_cellCount : 0;
    }
    case kPoolClear:
      m_cellCount = 0;
      return 0;
    case kPoolCount:
      *index = m_cellCount;
      return 0;
    default:
      return 0;
  }
}

void CGeometryEngine::PoolMark(int16_t mode) {
  switch (mode) {
    case kMarkCreate: {
      void* block = AllocMem(kPoolStep);
      if (block == nullptr) return;  // the old storage stays
      std::memset(block, 0, kPoolStep);
      FreeMem(m_cells);
      m_cells = static_cast<unsigned char*>(block);
      m_capacity = kPoolStep;
      m_cellCount = 0;
      return;
    }
    case kMarkPush:
      if (m_markDepth < kMarkSlots - 1) m_marks[++m_markDepth] = m_cellCount;
      return;
    case kMarkPop:
      if (m_markDepth > 0)
        m_cellCount = m_marks[m_markDepth--];
      else
        m_cellCount = 0;
      return;
    case kMarkFree:
      FreeMem(m_cells);
      m_cells = nullptr;
      m_cellCount = 0;
      m_capacity = 0;
      return;
    default:
      return;
  }
}

// ---- typed cells

FPoint CGeometryEngine::ReadPointCell(int32_t index) {
  float xy[4];
  ReadCells(index, xy, 1);
  return {xy[0], xy[1]};
}

void CGeometryEngine::WritePointCell(int32_t index, const FPoint& p) {
  float xy[4];
  ReadCells(index, xy, 1);
  xy[0] = p.x;
  xy[1] = p.y;
  WriteCells(index, xy, 1);
}

CGeoRef CGeometryEngine::ReadRefCell(int32_t index) {
  CGeoRef r;
  ReadCells(index, &r, 1);
  return r;
}

FPoint CGeometryEngine::PointOf(const CGeoRef& pointRef) {
  if (pointRef.kind != kGeomPoint || pointRef.poolIndex <= 0) return {};
  return ReadPointCell(pointRef.poolIndex);
}

int32_t CGeometryEngine::AppendPoint(const FPoint& p) {
  float cell[4] = {p.x, p.y, 0, 0};
  return AppendCells(cell, 1);
}

CGeoRef CGeometryEngine::NewPoint(const FPoint& p) {
  const int32_t at = AppendPoint(p);
  return at != 0 ? MakeRef(kGeomPoint, 0, 1, at) : CGeoRef{};
}
