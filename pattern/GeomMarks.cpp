/*
 * Moves three mark geometries to and from their records, and edits the one made of a chain with
 * cut points. Each record's layout stands once, in a Transfer template that runs with the reader
 * or the writer, so both directions keep the same field order. The chain's points lie in m_slots,
 * their number in m_state and the cut points in m_block, which holds the chain count a second
 * time. SetData, SetPoints and ReadBody accept a block only if its counts fit the slots, and leave
 * its chain count equal to m_state.
 */
#include "pattern/GeomMarks.h"

#include <cstring>

#include "base/ElementGeom.h"

// ---------------------------------------------------------------------------
// Two-arm mark.

namespace {
// The two-arm mark's record: its points, then the mark record as it is.
template <class Io, class F, size_t N, class R, size_t M>
bool TransferTwoArmMark(Io& io, F (&points)[N], R (&rec)[M]) {
  return TransferFloats(io, points) && io.Bytes(rec, M);
}

// The symbol's record: its anchor, then the symbol record (style 3 from `style3`).
template <class Io, class F, size_t N, class R>
bool TransferSymbol(Io& io, F (&anchor)[N], R* rec, bool style3) {
  return TransferFloats(io, anchor) && SymbolRecordIo(io, rec, style3);
}
}  // namespace

int16_t CGeomType37::ReadBody(CRecordReader& r, const GeomReadVersion&) {
  // The state becomes 1 only after the whole record has been read, so a short record does not make
  // the mark valid.
  if (!TransferTwoArmMark(r, m_p, m_rec)) return 1;
  m_state = 1;
  return 0;
}

bool CGeomType37::WriteBody(CRecordWriter& w) const { return TransferTwoArmMark(w, m_p, m_rec); }

// ---------------------------------------------------------------------------
// Symbol.

bool CGeomType40::IsValid() const {
  // A state of 1 is not enough: a record whose style byte is, say, 0 or 4 still counts as not
  // valid.
  const uint8_t style = m_rec[SymbolRec::kStyle];
  return m_state == 1 && style >= 1 && style <= 3;
}

int16_t CGeomType40::ReadBody(CRecordReader& r, const GeomReadVersion& ver) {
  const bool style3 = ver.v >= GeomVersion::kSymbolStyle3;
  if (!TransferSymbol(r, m_p, m_rec, style3)) return 1;
  const uint8_t style = m_rec[SymbolRec::kStyle];
  // A record from before style 3 may hold only styles 1 and 2; another style gives 2, apart from
  // the 1 of a failed transfer. Newer records are not checked here, but IsValid turns down their
  // unknown styles.
  if (!style3 && style != 1 && style != 2) return 2;
  m_state = 1;
  return 0;
}

bool CGeomType40::WriteBody(CRecordWriter& w) const { return TransferSymbol(w, m_p, m_rec, true); }

// ---------------------------------------------------------------------------
// Chain with cut points.

namespace {
// A block whose counts fit its slots.
bool CutBlockFits(const uint8_t* block) {
  int16_t n = RecI16(block, CutRec::kChainCount);
  int16_t cuts = RecI16(block, CutRec::kCutCount);
  // The sign is tested before the cast, since -1 as size_t would be a huge number. Zero passes for
  // both counts.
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
  // The block's chain count must be the chain's: a block that says otherwise would
  // give the next copy of the geometry a chain of another length.
  if (block == nullptr || !CutBlockFits(static_cast<const uint8_t*>(block)) ||
      RecI16(static_cast<const uint8_t*>(block), CutRec::kChainCount) != m_state)
    return 1;
  std::memcpy(m_block, block, sizeof m_block);
  return 0;
}

// For a scale or rotation b points to a single number, for a mirror or move to a second point. The
// cut positions get the same operation as the chain, or they would stay behind when it moves.
void CGeomMarkChain::TransformChain(int op, int subMode, const float* a, const float* b) {
  if (!IsValid()) return;
  TransformElementGeometry(op, subMode, a, b, nullptr, nullptr, kGeomPolyline, m_slots, &m_state);
  int16_t cuts = RecI16(m_block, CutRec::kCutCount);
  if (cuts < 1) return;
  // Room for the largest cut count CutBlockFits lets in. The positions go through this array
  // because the block is plain bytes; 3 cuts take 6 floats, at byte offsets 0 to 20 from
  // kPositions.
  float positions[2 * CutRec::kMaxPoints];
  for (size_t k = 0; k < size_t(2 * cuts); ++k) positions[k] = RecF32(m_block, CutRec::kPositions + 4 * k);
  TransformElementGeometry(op, subMode, a, b, nullptr, nullptr, kGeomPolyline, positions, &cuts);
  for (size_t k = 0; k < size_t(2 * cuts); ++k) RecSetF32(m_block, CutRec::kPositions + 4 * k, positions[k]);
}

// The operation codes and argument forms of the shape operations (CShapeGeom).
void CGeomMarkChain::Scale(float factor, const FPoint& centre) {
  const float a[2] = {centre.x, centre.y};
  TransformChain(5, 1, a, &factor);
}
void CGeomMarkChain::Rotate(float angle, const FPoint& centre) {
  const float a[2] = {centre.x, centre.y};
  TransformChain(2, 1, a, &angle);
}
void CGeomMarkChain::Mirror(int16_t subMode, const FPoint& first, const FPoint& second) {
  const float a[2] = {first.x, first.y}, b[2] = {second.x, second.y};
  TransformChain(4, subMode, a, b);
}
void CGeomMarkChain::Move(const FPoint& from, const FPoint& to) {
  const float a[2] = {from.x, from.y}, b[2] = {to.x, to.y};
  TransformChain(1, 1, a, b);
}

int16_t CGeomMarkChain::GetPoints(float* out) const {
  if (!IsValid()) return 0;
  out[0] = m_slots[0];
  out[1] = m_slots[1];
  // The last point's x: with 3 points its pair is at slots 4 and 5.
  out[2] = m_slots[2 * m_state - 2];
  out[3] = m_slots[2 * m_state - 1];
  return 2;
}

// The number of points comes from the block's chain count, so the block is required. The checks
// come before the first write, and a refused call leaves the old chain whole.
int16_t CGeomMarkChain::SetPoints(const float* points, const void* second) {
  if (points == nullptr || second == nullptr) return 1;
  const uint8_t* block = static_cast<const uint8_t*>(second);
  if (!CutBlockFits(block)) return 1;
  const int16_t n = RecI16(block, CutRec::kChainCount);
  // Slots past the chain are zeroed because WriteBody stores every slot, used or not.
  std::memset(m_slots, 0, sizeof m_slots);
  std::memcpy(m_slots, points, size_t(n) * 2 * sizeof(float));
  std::memcpy(m_block, block, sizeof m_block);
  m_state = n;
  return 0;
}

int16_t CGeomMarkChain::CopyPoints(float** points, void** second) const {
  if (!IsValid()) return 1;
  // Hands out all the slots, not just the used ones; the block's chain count tells how many
  // matter.
  return CopyOut(points, m_slots, 2 * CutRec::kMaxPoints, second, m_block, sizeof m_block);
}

namespace {
// The chain's record: its point count, every point slot, then the cut-point block.
template <class Io, class Count, class F, size_t N, class B, size_t M>
bool TransferMarkChain(Io& io, Count& n, F (&slots)[N], B (&block)[M]) {
  if (!io.Value(&n)) return false;
  if constexpr (Io::kReading) {
    if (n < 0 || size_t(n) > CutRec::kMaxPoints) return false;
  }
  return TransferFloats(io, slots) && io.Bytes(block, M);
}
}  // namespace

int16_t CGeomMarkChain::ReadBody(CRecordReader& r, const GeomReadVersion&) {
  // Read into a local, so that m_state keeps its value until the count and block have passed the
  // checks.
  int16_t n = 0;
  // A block whose chain count is not the chain's is damaged.
  if (!TransferMarkChain(r, n, m_slots, m_block) || !CutBlockFits(m_block) ||
      RecI16(m_block, CutRec::kChainCount) != n)
    return 1;
  m_state = n;
  return 0;
}

bool CGeomMarkChain::WriteBody(CRecordWriter& w) const { return TransferMarkChain(w, m_state, m_slots, m_block); }
