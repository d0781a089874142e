#include "pattern/GeomFill.h"

#include "pattern/PrimRecords.h"

size_t CGeomType41::RecordBytes(const uint8_t* rec) {
  if (RecI16(rec, FillRec::kStyle) % 10 != 4) return FillRec::kSize;
  int32_t tail = RecI32(rec, FillRec::kTailSize);
  if (tail > kMaxEmbeddedFileBytes) return 0;
  return FillRec::kSize + (tail > 0 ? size_t(tail) : 0);
}

int16_t CGeomType41::SetData(const void* block) {
  if (CBlockGeom::SetData(block) != 0) return 1;
  RecSetI16(m_block.data(), FillRec::kSetMarker, 1);
  return 0;
}

namespace {
// The fill's record: its anchor, then the fill record with its picture tail.
template <class Io, class F, size_t N, class Block>
bool TransferFill(Io& io, F (&anchor)[N], Block& block, const GeomReadVersion& ver) {
  if (!TransferFloats(io, anchor)) return false;
  if constexpr (Io::kReading) block.assign(FillRec::kSize, 0);
  return FillRecordIo(io, &block, ver);
}
}  // namespace

int16_t CGeomType41::ReadBody(CRecordReader& r, const GeomReadVersion& ver) {
  if (!TransferFill(r, m_p, m_block, ver)) return 1;
  m_state = 1;
  return 0;
}

bool CGeomType41::WriteBody(CRecordWriter& w) const {
  // A block whose size fields disagree with it would not read back.
  if (RecordBytes(m_block.data()) != m_block.size()) return w.Fail();
  return TransferFill(w, m_p, m_block, GeomReadVersion{});
}
