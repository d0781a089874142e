/*
 * Keeps the positions of one point, one entry per piece, and moves them to and from a stream.
 * FindPosition turns a piece id into an index; GetPositionAt and TakePositionAt answer its -1 with
 * null, so the two calls can be chained without a test in between. Write and Read must keep the
 * same field order: id, element, count, then piece, x and y of each position.
 */
#include "pattern/AttachedPoint.h"

#include "base/FileStream.h"
#include "base/StreamIO.h"

IMPLEMENT_DYNAMIC(CAttachedPoint, CObject)

namespace {
// Piece id, x and y at 4 bytes each. Read passes it to CheckCount, so it has to follow any change
// to the stored fields.
constexpr int kPositionBytes = 12;
}

AttachedPosition* CAttachedPoint::GetPositionAt(int index) {
  if (index < 0 || index >= GetPositionCount()) return nullptr;
  return m_positions[static_cast<size_t>(index)].get();
}

const AttachedPosition* CAttachedPoint::GetPositionAt(int index) const {
  if (index < 0 || index >= GetPositionCount()) return nullptr;
  return m_positions[static_cast<size_t>(index)].get();
}

int CAttachedPoint::FindPosition(int32_t pieceId) const {
  // The first match wins, as AddPosition accepts a second entry for the same piece.
  for (size_t i = 0; i < m_positions.size(); ++i)
    if (m_positions[i]->pieceId == pieceId) return static_cast<int>(i);
  return -1;
}

void CAttachedPoint::AddPosition(std::unique_ptr<AttachedPosition> position) {
  if (position != nullptr) m_positions.push_back(std::move(position));
}

std::unique_ptr<AttachedPosition> CAttachedPoint::TakePositionAt(int index) {
  if (index < 0 || index >= GetPositionCount()) return nullptr;
  auto taken = std::move(m_positions[static_cast<size_t>(index)]);
  // The move left a null in this slot. Erasing it shifts the later positions down by one and keeps
  // FindPosition from dereferencing the null.
  m_positions.erase(m_positions.begin() + index);
  return taken;
}

int CAttachedPoint::Write(CFileStream& file) const {
  if (!WriteI32(file, id) || !WriteI32(file, element) || !WriteI32(file, GetPositionCount())) return 1;
  for (const auto& p : m_positions)
    if (!WriteI32(file, p->pieceId) || !WriteF32(file, p->x) || !WriteF32(file, p->y)) return 1;
  return 0;
}

int CAttachedPoint::Read(CFileStream& file) {
  int32_t count;
  if (!ReadI32(file, id, "attached point id") || !ReadI32(file, element, "attached point element") ||
      !ReadI32(file, count, "attached position count"))
    return 1;
  if (!CheckCount(file, count, kMaxAttachedPositions, kPositionBytes, "attached position count")) return 1;
  for (int32_t i = 0; i < count; ++i) {
    auto p = std::make_unique<AttachedPosition>();
    if (!ReadI32(file, p->pieceId, "attached position piece") || !ReadF32(file, p->x, "attached position") ||
        !ReadF32(file, p->y, "attached position"))
      return 1;
    m_positions.push_back(std::move(p));
  }
  return 0;
}
