#include "pattern/GeomMarks.h"

#include <cstring>

// ---------------------------------------------------------------------------
// Two-arm mark.

int16_t CGeomType37::ReadBody(CRecordReader& r, const GeomReadVersion&) {
  if (!ReadPoints(r) || !r.Bytes(m_rec, sizeof m_rec)) return 1;
  m_state = 1;
  return 0;
}

bool CGeomType37::WriteBody(CRecordWriter& w) const { return WritePoints(w) && w.Bytes(m_rec, sizeof m_rec); }

// ---------------------------------------------------------------------------
// Symbol.

bool CGeomType40::IsValid() const {
  const uint8_t style = m_rec[SymbolRec::kStyle];
  return m_state == 1 && style >= 1 && style <= 3;
}

int16_t CGeomType40::ReadBody(CRecordReader& r, const GeomReadVersion& ver) {
  const bool style3 = ver.v >= GeomVersion::kSymbolStyle3;
  if (!ReadPoints(r) || !ReadSymbolRecord(r, m_rec, style3)) return 1;
  const uint8_t style = m_rec[SymbolRec::kStyle];
  if (!style3 && style != 1 && style != 2) return 2;
  m_state = 1;
  return 0;
}

bool CGeomType40::WriteBody(CRecordWriter& w) const {
  return WritePoints(w) && WriteSymbolRecord(w, m_rec, true);
}

// ---------------------------------------------------------------------------
// Chain with cut points.

namespace {
// A block whose counts fit its slots.
bool CutBlockFits(const uint8_t* block) {
  int16_t n = RecI16(block, CutRec::kChainCount);
  int16_t cuts = RecI16(block, CutRec::kCutCount);
  return n >= 0 && size_t(n) <= CutRec::kMaxPoints && cuts >= 0 && size_t(cuts) <= CutRec::kMaxPoints;
}
}  // namespace

void CGeomMarkChain::Clear() {
  m_state = 0;
  std::memset(m_slots, 0, sizeof m_slots);
}

int16_t CGeomMarkChain::GetDataCopy(void** block) const {
  if (!IsValid()) return 1;
  return StoreCopy(block, m_block, sizeof m_block) ? 0 : 1;
}

int16_t CGeomMarkChain::SetData(const void* block) {
  if (block == nullptr) return 1;
  std::memcpy(m_block, block, sizeof m_block);
  return 0;
}

int16_t CGeomMarkChain::GetPoints(float* out) const {
  if (!IsValid()) return 0;
  out[0] = m_slots[0];
  out[1] = m_slots[1];
  out[2] = m_slots[2 * m_state - 2];
  out[3] = m_slots[2 * m_state - 1];
  return 2;
}

int16_t CGeomMarkChain::SetPoints(const float* points, const void* second) {
  if (points == nullptr || second == nullptr) return 1;
  const uint8_t* block = static_cast<const uint8_t*>(second);
  if (!CutBlockFits(block)) return 1;
  const int16_t n = RecI16(block, CutRec::kChainCount);
  std::memset(m_slots, 0, sizeof m_slots);
  std::memcpy(m_slots, points, size_t(n) * 2 * sizeof(float));
  std::memcpy(m_block, block, sizeof m_block);
  m_state = n;
  return 0;
}

int16_t CGeomMarkChain::CopyPoints(float** points, void** second) const {
  if (!IsValid()) return 1;
  return CopyOut(points, m_slots, 2 * CutRec::kMaxPoints, second, m_block, sizeof m_block);
}

int16_t CGeomMarkChain::ReadBody(CRecordReader& r, const GeomReadVersion&) {
  int16_t n = 0;
  if (!r.I16(&n) || n < 0 || size_t(n) > CutRec::kMaxPoints) return 1;
  for (float& f : m_slots) r.F32(&f);
  if (!r.Bytes(m_block, sizeof m_block) || !CutBlockFits(m_block)) return 1;
  m_state = n;
  return 0;
}

bool CGeomMarkChain::WriteBody(CRecordWriter& w) const {
  w.I16(m_state);
  for (float f : m_slots) w.F32(f);
  return w.Bytes(m_block, sizeof m_block);
}
