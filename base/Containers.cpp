#include "base/Containers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <vector>

#include "base/Memory.h"

namespace {
// Grows a block of T from `capacity` to `want` elements through GrowMem. The
// capacity changes only when the block really grew, so a failed growth never lets
// a caller write past the old block.
template <class T>
bool GrowBlock(T*& data, int32_t& capacity, int64_t want) {
  if (want <= capacity) return true;
  if (want > std::numeric_limits<int32_t>::max()) return false;
  const size_t oldBytes = static_cast<size_t>(capacity) * sizeof(T);
  const size_t newBytes = static_cast<size_t>(want) * sizeof(T);
  if (GrowMem(data, oldBytes, newBytes) != 0) return false;
  capacity = static_cast<int32_t>(want);
  return true;
}

// The capacity an append grows to: at least `step` more (the steps small arrays have
// always taken: 5 -> 15, 0 -> 10 -> 20), and at least half again as much, so that
// appending n items copies O(n) in all rather than O(n^2).
// Near the largest count the geometric part yields to what is really needed.
int64_t GrownCapacity(int32_t capacity, int64_t need, int step) {
  const int64_t grown = std::max(static_cast<int64_t>(capacity) + step, static_cast<int64_t>(capacity) + capacity / 2);
  return std::max(need, std::min<int64_t>(grown, std::numeric_limits<int32_t>::max()));
}
}  // namespace

// ---------------------------------------------------------------------------
// CIntArray

CIntArray::CIntArray() { Reserve(5); }

CIntArray::CIntArray(const CIntArray& other) : CIntArray() { Copy(other); }

CIntArray& CIntArray::operator=(const CIntArray& other) {
  Copy(other);
  return *this;
}

CIntArray::~CIntArray() { FreeMem(m_data); }

bool CIntArray::Reserve(int capacity) { return GrowBlock(m_data, m_capacity, capacity); }

int CIntArray::Add(int32_t value) {
  if (m_count == m_capacity && !GrowBlock(m_data, m_capacity, GrownCapacity(m_capacity, m_count + 1, 10))) return 0;
  m_data[m_count++] = value;
  return 1;
}

int CIntArray::AddUnique(int32_t value) {
  if (Find(value) >= 0) return 0;
  return Add(value);
}

int CIntArray::AddUniqueFrom(const CIntArray& other) {
  int added = 0;
  // Reads the other's size each time: adding an array to itself adds nothing.
  for (int i = 0; i < other.GetSize(); ++i) added += AddUnique(other.m_data[i]);
  return added;
}

int CIntArray::Find(int32_t value) const {
  for (int i = 0; i < m_count; ++i)
    if (m_data[i] == value) return i;
  return -1;
}

int CIntArray::SetData(int n, const int32_t* values) {
  m_count = 0;
  if (n < 1) return 0;
  if (m_capacity < n && !Reserve(n + 10)) return 0;
  std::memmove(m_data, values, static_cast<size_t>(n) * sizeof(int32_t));
  m_count = n;
  return n;
}

int CIntArray::AppendArray(const CIntArray& other) {
  const int n = other.m_count;
  if (n <= 0) return 0;
  // Appending a list to itself reads the values before the block moves.
  const bool own = &other == this;
  const int64_t need = static_cast<int64_t>(m_count) + n;
  if (m_capacity < need && !GrowBlock(m_data, m_capacity, GrownCapacity(m_capacity, need + 10, 0))) return 0;
  std::memmove(m_data + m_count, own ? m_data : other.m_data, static_cast<size_t>(n) * sizeof(int32_t));
  m_count += n;
  return n;
}

void CIntArray::Copy(const CIntArray& other) {
  if (this == &other) return;
  if (other.m_count < 1) {
    m_count = 0;
    return;
  }
  // When the block cannot grow the array keeps what it held.
  if (m_capacity < other.m_count && !Reserve(other.m_count + 10)) return;
  std::memcpy(m_data, other.m_data, static_cast<size_t>(other.m_count) * sizeof(int32_t));
  m_count = other.m_count;
}

int CIntArray::CopyTo(int32_t** out) const {
  FreeMem(*out);
  *out = nullptr;
  if (m_count < 1) return 0;
  auto* block = static_cast<int32_t*>(AllocMem(static_cast<size_t>(m_count) * sizeof(int32_t)));
  if (block == nullptr) return 0;
  std::memcpy(block, m_data, static_cast<size_t>(m_count) * sizeof(int32_t));
  *out = block;
  return m_count;
}

void CIntArray::RemoveAll() { m_count = 0; }

int CIntArray::RemoveValue(int32_t value) {
  int kept = 0;
  for (int i = 0; i < m_count; ++i)
    if (m_data[i] != value) m_data[kept++] = m_data[i];
  const int removed = m_count - kept;
  m_count = kept;
  return removed;
}

int CIntArray::RemoveValues(const CIntArray& other) {
  if (this == &other) {
    const int removed = m_count;
    m_count = 0;
    return removed;
  }
  int kept = 0;
  for (int i = 0; i < m_count; ++i)
    if (other.Find(m_data[i]) < 0) m_data[kept++] = m_data[i];
  const int removed = m_count - kept;
  m_count = kept;
  return removed;
}

void CIntArray::RemoveAt(int index, int n) {
  if (index < 0 || index >= m_count) return;
  // A negative count other than -1 names no range; it is refused.
  if (n < -1) return;
  if (n == -1 || static_cast<int64_t>(index) + n >= m_count) {
    m_count = index;
    return;
  }
  std::memmove(m_data + index, m_data + index + n,
               static_cast<size_t>(m_count - index - n) * sizeof(int32_t));
  m_count -= n;
}

int CIntArray::Intersect(const CIntArray& other) {
  if (this == &other) return m_count;
  int kept = 0;
  for (int i = 0; i < m_count; ++i)
    if (other.Find(m_data[i]) >= 0) m_data[kept++] = m_data[i];
  m_count = kept;
  return kept;
}

void CIntArray::Sort(int flag) {
  // Each pass carries the largest (smallest) value of the unsorted part to its end.
  for (int i = m_count - 1; i >= 1; --i) {
    int32_t carried = m_data[i];
    for (int j = 0; j < i; ++j) {
      const bool exchange = flag == 0 ? m_data[j] > carried : m_data[j] < carried;
      if (exchange) {
        const int32_t t = m_data[j];
        m_data[j] = carried;
        carried = t;
      }
    }
    m_data[i] = carried;
  }
}

// ---------------------------------------------------------------------------
// CPointArray

CPointArray::CPointArray(const CPointArray& other) : CObject() { Copy(other); }

CPointArray& CPointArray::operator=(const CPointArray& other) {
  Copy(other);
  return *this;
}

CPointArray::~CPointArray() { FreeMem(m_data); }

bool CPointArray::Reserve(int capacity) { return GrowBlock(m_data, m_capacity, capacity); }

int CPointArray::SetAt(int index, float x, float y) {
  if (index < 0 || index >= m_count) return 1;
  m_data[index] = FPoint{x, y};
  return 0;
}

int CPointArray::Add(float x, float y) {
  if (m_count >= m_capacity && !GrowBlock(m_data, m_capacity, GrownCapacity(m_capacity, m_count + 1, 10))) return 1;
  m_data[m_count++] = FPoint{x, y};
  return 0;
}

int CPointArray::InsertAt(int index, float x, float y) {
  if (index < 0 || index >= m_count) return 1;
  if (m_count >= m_capacity && !GrowBlock(m_data, m_capacity, GrownCapacity(m_capacity, m_count + 1, 10))) return 1;
  std::memmove(m_data + index + 1, m_data + index, static_cast<size_t>(m_count - index) * sizeof(FPoint));
  m_data[index] = FPoint{x, y};
  ++m_count;
  return 0;
}

int CPointArray::InsertArray(int index, const FPoint* points, int n) {
  if (index < 0 || index >= m_count || n < 0) return 1;
  if (n == 0) return 0;
  // The same care as Append for points taken from this list's own block; they are
  // copied aside, since the move below may overwrite them.
  const bool own = m_data != nullptr && points >= m_data && points < m_data + m_capacity;
  std::vector<FPoint> copy;
  if (own) {
    copy.assign(points, points + n);
    points = copy.data();
  }
  const int64_t need = static_cast<int64_t>(m_count) + n;
  if (m_capacity < need && !GrowBlock(m_data, m_capacity, GrownCapacity(m_capacity, need + 10, 0))) return 1;
  std::memmove(m_data + index + n, m_data + index, static_cast<size_t>(m_count - index) * sizeof(FPoint));
  std::memcpy(m_data + index, points, static_cast<size_t>(n) * sizeof(FPoint));
  m_count += n;
  return 0;
}

int CPointArray::Append(int n, const FPoint* points) {
  if (n < 0) return 1;
  if (n == 0) return 0;
  // Points taken from this array's own block must be found again after it moves.
  const bool own = m_data != nullptr && points >= m_data && points < m_data + m_capacity;
  const ptrdiff_t offset = own ? points - m_data : 0;
  const int64_t need = static_cast<int64_t>(m_count) + n;
  if (m_capacity < need && !GrowBlock(m_data, m_capacity, GrownCapacity(m_capacity, need + 10, 0))) return 1;
  if (own) points = m_data + offset;
  std::memmove(m_data + m_count, points, static_cast<size_t>(n) * sizeof(FPoint));
  m_count += n;
  return 0;
}

int CPointArray::AppendArray(const CPointArray& other) {
  const int n = other.m_count;
  if (n == 0) return 0;
  const int64_t need = static_cast<int64_t>(m_count) + n;
  if (m_capacity < need && !GrowBlock(m_data, m_capacity, GrownCapacity(m_capacity, need, 0))) return 1;
  // Read other's block only now: appending an array to itself moves that block.
  std::memmove(m_data + m_count, other.m_data, static_cast<size_t>(n) * sizeof(FPoint));
  m_count += n;
  return 0;
}

int CPointArray::SetData(int n, const FPoint* points) {
  m_count = 0;
  if (n < 1) return 0;
  if (m_capacity < n && !Reserve(n)) return 0;
  std::memmove(m_data, points, static_cast<size_t>(n) * sizeof(FPoint));
  m_count = n;
  return n;
}

void CPointArray::Copy(const CPointArray& other) {
  // Emptying first would lose the source when an array is copied onto itself.
  if (this == &other) return;
  m_count = 0;
  SetData(other.m_count, other.m_data);
}

int CPointArray::CopyTo(FPoint** out) const {
  if (m_count < 1) return 0;
  FreeMem(*out);
  *out = static_cast<FPoint*>(AllocMem(static_cast<size_t>(m_count) * sizeof(FPoint)));
  if (*out == nullptr) return 0;
  std::memcpy(*out, m_data, static_cast<size_t>(m_count) * sizeof(FPoint));
  return m_count;
}

void CPointArray::RemoveAll() { m_count = 0; }

int CPointArray::RemoveAt(int index, int n) {
  if (index < 0 || index >= m_count || n < 0 || static_cast<int64_t>(index) + n > m_count) return 1;
  if (n == 0) return 0;
  std::memmove(m_data + index, m_data + index + n,
               static_cast<size_t>(m_count - index - n) * sizeof(FPoint));
  m_count -= n;
  return 0;
}

void CPointArray::Reverse() {
  for (int i = 0, j = m_count - 1; i < j; ++i, --j) {
    const FPoint t = m_data[i];
    m_data[i] = m_data[j];
    m_data[j] = t;
  }
}

void CPointArray::GetBounds(float rect[4]) const {
  rect[0] = rect[1] = 99999;
  rect[2] = rect[3] = -99999;
  for (int i = 0; i < m_count; ++i) {
    const FPoint& p = m_data[i];
    if (p.x < rect[0]) rect[0] = p.x;
    if (p.y < rect[1]) rect[1] = p.y;
    if (p.x > rect[2]) rect[2] = p.x;
    if (p.y > rect[3]) rect[3] = p.y;
  }
}

void CPointArray::GetAverage(FPoint* out) const {
  // Every point but the last (a closed outline repeats its first point there).
  // With fewer than two points there is nothing to leave out: the mean of all.
  const int n = m_count >= 2 ? m_count - 1 : m_count;
  double sx = 0, sy = 0;
  for (int i = 0; i < n; ++i) {
    sx += m_data[i].x;
    sy += m_data[i].y;
  }
  out->x = n > 0 ? static_cast<float>(sx / n) : 0.0f;
  out->y = n > 0 ? static_cast<float>(sy / n) : 0.0f;
}

void CPointArray::AddDistinct(const FPoint& p) {
  for (int i = 0; i + 1 < m_count; ++i) {
    const double dx = p.x - m_data[i].x;
    const double dy = p.y - m_data[i].y;
    if (std::sqrt(dx * dx + dy * dy) < 0.001) return;
  }
  Add(p.x, p.y);
}

// ---------------------------------------------------------------------------
// CObjectSet

CObject* CObjectSet::GetAt(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return m_items.GetAt(index);
}

int CObjectSet::Find(const CObject* object) const {
  for (int i = 0; i < GetSize(); ++i)
    if (m_items.GetAt(i) == object) return i;
  return -1;
}

int CObjectSet::AddUnique(CObject* object) {
  if (object == nullptr || Find(object) >= 0) return 0;
  m_items.Add(object);
  return 1;
}

int CObjectSet::AddKnownNew(CObject* object) {
  if (object == nullptr) return 0;
  m_items.Add(object);
  return 1;
}

int CObjectSet::AddUniqueFrom(const CObjectSet& other) {
  if (&other == this) return 0;  // every object is present already
  // Short lists are searched; beyond that the present objects are looked up in a hash
  // set, so that adding m objects to n costs n + m rather than n x m.
  constexpr int kSearched = 16;
  if (static_cast<int64_t>(GetSize()) * other.GetSize() <= int64_t{kSearched} * kSearched) {
    int added = 0;
    for (int i = 0; i < other.GetSize(); ++i) added += AddUnique(other.m_items.GetAt(i));
    return added;
  }
  std::unordered_set<const CObject*> present;
  present.reserve(static_cast<size_t>(GetSize() + other.GetSize()));
  for (int i = 0; i < GetSize(); ++i) present.insert(m_items.GetAt(i));
  int added = 0;
  for (int i = 0; i < other.GetSize(); ++i) {
    CObject* object = other.m_items.GetAt(i);
    if (object == nullptr || !present.insert(object).second) continue;
    m_items.Add(object);
    ++added;
  }
  return added;
}

int CObjectSet::Remove(const CObject* object) {
  const int index = Find(object);
  if (index < 0) return 0;
  return RemoveAt(index);
}

int CObjectSet::RemoveAt(int index) {
  if (index < 0 || index >= GetSize()) return 0;
  m_items.RemoveAt(index);
  return 1;
}
