#include "draw/OutputPrimitive.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "base/SmoothCurve.h"

namespace {

constexpr int kSmoothLevel = 3;

void StoreRecord(COutputPrimitive& rec, int16_t kind, const float* values, int floats, int16_t count) {
  rec.kind = kind;
  RecSetI16(rec.block, 0, count);
  if (values != nullptr && floats > 0) std::memcpy(rec.values, values, size_t(floats) * sizeof(float));
}

// Polyline records of at most kMaxPolylinePoints points; each starts where the last
// ended, so the chunks draw as the one polyline.
int32_t AppendPolylineChunks(CPrimitiveArray& list, int16_t kind, const FPoint* points, int n) {
  constexpr int kRoom = COutputPrimitive::kMaxPolylinePoints;
  int first = 0;
  do {
    const int take = std::min(kRoom, n - first);
    COutputPrimitive* rec = list.AppendNew();
    if (rec == nullptr) break;
    StoreRecord(*rec, kind, &points[first].x, 2 * take, int16_t(take));
    first += take - 1;
  } while (first < n - 1);
  return list.GetCount();
}

}  // namespace

void COutputPrimitive::ToBytes(uint8_t out[kSize]) const {
  std::memset(out, 0, kSize);
  RecSetI16(out, 0, kind);
  std::memcpy(out + kBlockOffset, block, sizeof block);
  for (int i = 0; i < kValueCount; ++i) RecSetF32(out, kValuesOffset + 4 * size_t(i), values[i]);
}

COutputPrimitive COutputPrimitive::FromBytes(const uint8_t in[kSize]) {
  COutputPrimitive p;
  p.kind = RecI16(in, 0);
  std::memcpy(p.block, in + kBlockOffset, sizeof p.block);
  for (int i = 0; i < kValueCount; ++i) p.values[i] = RecF32(in, kValuesOffset + 4 * size_t(i));
  // Stored counts are not trusted: what the values cannot hold is cut.
  const int16_t geom = PrimitiveGeometryKind(p.kind);
  const int16_t n = p.Count();
  if (geom == 7) RecSetI16(p.block, 0, std::clamp<int16_t>(n, 0, kMaxCurvePoints - 1));
  if (geom == 8) RecSetI16(p.block, 0, std::clamp<int16_t>(n, 0, kMaxPolylinePoints));
  return p;
}

std::ostream& operator<<(std::ostream& os, const COutputPrimitive& p) {
  os << "{kind " << p.kind;
  const int16_t geom = PrimitiveGeometryKind(p.kind);
  if (geom == 7 || geom == 8) os << " count " << p.Count();
  const int floats = PrimitiveValueCount(p.kind, p.Count());
  for (int i = 0; i < floats && i < COutputPrimitive::kValueCount; ++i) os << (i == 0 ? ": " : ", ") << p.values[i];
  return os << "}";
}

int16_t PrimitiveGeometryKind(int16_t kind) {
  if (kind >= 0 && kind < 100) return kind;
  return int16_t(std::abs(int(kind)) % 100);
}

int PrimitiveValueCount(int16_t kind, int count) {
  if (count < 0) count = 0;
  switch (PrimitiveGeometryKind(kind)) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 5;
    case 7: return 2 * (count + 1);
    case 8: return 2 * count;
    case 32: return 2;
    default: return 0;
  }
}

void CPrimitiveArray::RemoveAll() {
  m_items.reset();
  m_count = 0;
  m_failed = false;
}

COutputPrimitive* CPrimitiveArray::AppendNew() {
  if (!m_items || m_count >= m_capacity) {
    // Steps of 1024 records, and of half the list once it is long, so that a list of a
    // long dashed line is not copied once per step.
    const int64_t step = std::max<int64_t>(kGrowStep, (int64_t(m_capacity) / 2 + kGrowStep - 1) / kGrowStep * kGrowStep);
    const int64_t wanted = !m_items ? kGrowStep : int64_t(m_capacity) + step;
    const int32_t grown = int32_t(std::min<int64_t>(wanted, INT32_MAX));
    if (grown <= m_count) {  // the 32-bit count is at its end
      m_failed = true;
      return nullptr;
    }
    constexpr size_t kRecord = sizeof(COutputPrimitive);
    if (!m_items) {
      m_items.reset(static_cast<COutputPrimitive*>(AllocMem(size_t(grown) * kRecord)));
      if (!m_items) {
        m_failed = true;
        return nullptr;
      }
    } else if (GrowMem(m_items, size_t(m_capacity) * kRecord, size_t(grown) * kRecord) != 0) {
      m_failed = true;
      return nullptr;
    }
    m_capacity = grown;
  }
  COutputPrimitive* rec = m_items.get() + m_count++;
  *rec = COutputPrimitive{};
  return rec;
}

int32_t AppendOutputPrimitive(CPrimitiveArray& list, int16_t kind, const float* values, const void* counts) {
  const int16_t geom = PrimitiveGeometryKind(kind);
  int16_t count = 0;
  if (counts != nullptr) std::memcpy(&count, counts, sizeof count);
  if ((geom == 7 || geom == 8) && count < 0) count = 0;
  if (values != nullptr && geom == 8 && count > COutputPrimitive::kMaxPolylinePoints)
    return AppendPolylineChunks(list, kind, reinterpret_cast<const FPoint*>(values), count);
  if (values != nullptr && geom == 7 && count > COutputPrimitive::kMaxCurvePoints - 1) {
    // Cutting the control points would bend the curve at the cuts: its course goes
    // out instead, which is what every consumer draws of it.
    std::vector<FPoint> course(size_t(count - 1) * 8 + 1);
    int n = 0;
    if (SmoothCurve(kSmoothLevel, reinterpret_cast<const FPoint*>(values), count, course.data(), &n) != 0 || n < 2)
      return list.GetCount();
    // The kind's geometry 7 becomes 8, whatever the kind carries besides.
    const int16_t polyline = int16_t(kind >= 0 ? kind + 1 : kind - 1);
    return AppendPolylineChunks(list, polyline, course.data(), n);
  }
  COutputPrimitive* rec = list.AppendNew();
  if (rec == nullptr) return list.GetCount();
  StoreRecord(*rec, kind, values, values != nullptr ? PrimitiveValueCount(kind, count) : 0, count);
  if (geom == 32 && counts != nullptr) std::memcpy(rec->block, counts, TextRec::kSize);
  return list.GetCount();
}
