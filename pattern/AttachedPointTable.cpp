/*
 * Owns a pattern's attached points and finds them by id with a linear search, then leaves the
 * position of a single piece to the point itself. New ids are taken one below the lowest id seen,
 * a mark that Add and Read lower and Clear resets. Remove and Insert hand whole points out and
 * back, RemovePosition and AddPosition do the same for single positions. SetSavePieces has to come
 * before Write, which stores only positions in the listed pieces and renumbers them by their place
 * in that list.
 */
#include "pattern/AttachedPointTable.h"

#include <algorithm>
#include <limits>

#include "base/FileStream.h"
#include "base/StreamIO.h"

IMPLEMENT_DYNAMIC(CAttachedPointTable, CObject)

namespace {
// Smallest stored attached point: id, element and position count.
constexpr long kPointRecordMin = 12;
}  // namespace

// The table keeps ownership. The pointer survives growth of the vector, since the points are held
// by pointer, but not the removal of its point.
CAttachedPoint* CAttachedPointTable::Find(int32_t id) const {
  for (const auto& point : m_points)
    if (point->id == id) return point.get();
  return nullptr;
}

int32_t CAttachedPointTable::Add(int32_t pieceId, int32_t element, float x, float y) {
  // A table read from a file may already hold the smallest id there is.
  if (m_lowestId == std::numeric_limits<int32_t>::min()) return 0;
  // The first id in a cleared table is 0x7FFFFFFF - 1 = 2147483646, the next 2147483645.
  const int32_t id = m_lowestId - 1;
  auto point = std::make_unique<CAttachedPoint>(id, element);
  point->AddPosition(std::make_unique<AttachedPosition>(AttachedPosition{pieceId, x, y}));
  m_points.push_back(std::move(point));
  // Remove does not raise this mark again, so the id of a removed point is not given to the next
  // new one.
  m_lowestId = id;
  return id;
}

int CAttachedPointTable::GetPosition(int32_t pieceId, int32_t id, float* x, float* y,
                                     int32_t* element) const {
  const CAttachedPoint* point = Find(id);
  if (!point) return 1;
  *element = point->element;
  const AttachedPosition* position = point->GetPositionAt(point->FindPosition(pieceId));
  if (!position) return 2;
  *x = position->x;
  *y = position->y;
  return 0;
}

int CAttachedPointTable::SetPosition(int32_t pieceId, int32_t id, float x, float y) {
  CAttachedPoint* point = Find(id);
  if (!point) return 1;
  if (AttachedPosition* position = point->GetPositionAt(point->FindPosition(pieceId))) {
    position->x = x;
    position->y = y;
    return 0;
  }
  point->AddPosition(std::make_unique<AttachedPosition>(AttachedPosition{pieceId, x, y}));
  return 2;
}

bool CAttachedPointTable::HasElement(int32_t element) const {
  return std::any_of(m_points.begin(), m_points.end(),
                     [&](const auto& point) { return point->element == element; });
}

int CAttachedPointTable::GetElementPoints(int32_t pieceId, int32_t element, CIntArray& ids,
                                          CPointArray& positions) const {
  ids.RemoveAll();
  positions.RemoveAll();
  for (const auto& point : m_points) {
    if (point->element != element) continue;
    const AttachedPosition* position = point->GetPositionAt(point->FindPosition(pieceId));
    if (!position) continue;
    ids.Add(point->id);
    positions.Add(position->x, position->y);
  }
  return ids.GetSize();
}

std::unique_ptr<CAttachedPoint> CAttachedPointTable::Remove(int32_t id, int* position) {
  for (auto it = m_points.begin(); it != m_points.end(); ++it)
    if ((*it)->id == id) {
      std::unique_ptr<CAttachedPoint> point = std::move(*it);
      // Computed before the erase, which invalidates the iterator. Passing this index to Insert
      // puts the point back in its old place if the table has not changed meanwhile.
      if (position) *position = static_cast<int>(it - m_points.begin());
      m_points.erase(it);
      return point;
    }
  return nullptr;
}

int CAttachedPointTable::Insert(std::unique_ptr<CAttachedPoint> point, int position) {
  if (!point) return 0;
  if (position < 0 || position > GetCount()) position = GetCount();
  m_points.insert(m_points.begin() + position, std::move(point));
  return 0;
}

std::unique_ptr<AttachedPosition> CAttachedPointTable::RemovePosition(int32_t pieceId, int32_t id) {
  CAttachedPoint* point = Find(id);
  return point ? point->TakePositionAt(point->FindPosition(pieceId)) : nullptr;
}

int CAttachedPointTable::AddPosition(int32_t id, std::unique_ptr<AttachedPosition> entry) {
  CAttachedPoint* point = Find(id);
  if (!point) return 1;
  point->AddPosition(std::move(entry));
  return 0;
}

void CAttachedPointTable::Clear() {
  m_points.clear();
  m_lowestId = kAttachedPointIdTop;
  m_saveIds.clear();
}

void CAttachedPointTable::SetSavePieces(int32_t count, const int32_t* ids) {
  m_saveIds.clear();
  // With a null list or a count of 0 no piece is saved, and Write then counts every position as
  // unsaved.
  if (ids && count > 0) m_saveIds.assign(ids, ids + count);
}

int CAttachedPointTable::Write(CFileStream& file, int* unsaved) const {
  int left = 0;
  if (!WriteI32(file, GetCount())) return 1;
  for (const auto& point : m_points) {
    // A temporary point collects just the positions to store, so that its own Write puts out a
    // matching count. A point left with none is still written, because the table count above
    // includes it.
    CAttachedPoint stored(point->id, point->element);
    for (int i = 0; i < point->GetPositionCount(); ++i) {
      const AttachedPosition* position = point->GetPositionAt(i);
      const auto it = std::find(m_saveIds.begin(), m_saveIds.end(), position->pieceId);
      if (it == m_saveIds.end()) {
        ++left;
        continue;
      }
      // With saved pieces 40, 7 and 12, a position in piece 7 is found at index 1 and stored under
      // 2.
      const auto saved = static_cast<int32_t>(it - m_saveIds.begin()) + 1;
      stored.AddPosition(std::make_unique<AttachedPosition>(AttachedPosition{saved, position->x, position->y}));
    }
    if (stored.Write(file)) return 1;
  }
  if (unsaved) *unsaved = left;
  return 0;
}

int CAttachedPointTable::Read(CFileStream& file) {
  Clear();
  int32_t count = 0;
  if (!ReadI32(file, count, "attached point count")) return 1;
  if (!CheckCount(file, count, kMaxAttachedPoints, kPointRecordMin, "attached point count")) return 1;
  for (int32_t i = 0; i < count; ++i) {
    auto point = std::make_unique<CAttachedPoint>();
    if (point->Read(file)) return 1;
    // Keeps later ids clear of the ones read: after 2147483646 and 2147483640, Add returns
    // 2147483639.
    m_lowestId = std::min(m_lowestId, point->id);
    m_points.push_back(std::move(point));
  }
  return 0;
}
