/*
 * Keeps the grid rules of a marker layer and its owned lists of polylines, match records and
 * length marks. The rotation and spacing calls for the two grid families run through shared
 * helpers that take the family as an argument, so a change in a helper reaches both. Spacings
 * enter through SetSpacingsOf, which keeps count, vector and repeat in step for the getters that
 * read them. The lists own their items and lend raw pointers, which are valid only until the item
 * is removed. Polylines and match records are looked up from 0, length marks from 1.
 */
#include "marker/LayerParts.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "base/Memory.h"
#include "marker/PlotGeometry.h"

// ---- CPlacementRules

void CPlacementRules::GetRotationOf(const Family& f, int16_t* mode, float* angle) {
  if (f.direction == 1) {
    *mode = 1;
    *angle = 0.0f;
  } else if (f.direction == 2) {
    *mode = 2;
    *angle = 90.0f;
  } else {
    *mode = 0;
    *angle = f.angle;
  }
}

void CPlacementRules::GetRotation(int16_t* mode, float* angle) const { GetRotationOf(m_first, mode, angle); }
void CPlacementRules::GetRotation2(int16_t* mode, float* angle) const { GetRotationOf(m_second, mode, angle); }

void CPlacementRules::GetOption(int16_t* mode, float* origin) const {
  *mode = m_first.referenceMode;
  *origin = m_first.origin;
}

void CPlacementRules::GetOption2(int16_t* mode, float* origin) const {
  *mode = m_second.referenceMode;
  *origin = m_second.origin;
}

int32_t CPlacementRules::GetListValueOf(const Family& f, float* repeat) {
  // The count can be negative, because SetSpacingsOf stores what it is given, so the test covers
  // more than zero.
  if (f.count <= 0) {
    *repeat = 0.0f;
    return -1;
  }
  *repeat = f.repeat;
  return f.count;
}

int32_t CPlacementRules::GetListValue(float* repeat) const { return GetListValueOf(m_first, repeat); }
int32_t CPlacementRules::GetListValue2(float* repeat) const { return GetListValueOf(m_second, repeat); }

// Writes *out only on success, so the caller should start with a null pointer. A failed allocation
// also answers 0, so 0 alone does not prove that the family has no spacings.
int32_t CPlacementRules::CopyListOf(const Family& f, float** out) {
  if (f.count < 1) return 0;
  auto* copy = static_cast<float*>(AllocMem(sizeof(float) * size_t(f.count)));
  if (copy == nullptr) return 0;
  // Relies on the vector holding exactly count floats whenever count is 1 or more, which
  // SetSpacingsOf ensures.
  std::memcpy(copy, f.spacings.data(), sizeof(float) * size_t(f.count));
  *out = copy;
  return f.count;
}

int32_t CPlacementRules::CopyList(float** out) const { return CopyListOf(m_first, out); }
int32_t CPlacementRules::CopyList2(float** out) const { return CopyListOf(m_second, out); }

// Direction and angle are set together so that a fixed direction never keeps a foreign angle: mode
// 2 with 30.0 passed in stores 90.0.
void CPlacementRules::SetRotationOf(Family& f, int16_t mode, float angle) {
  if (mode == 1) {
    f.direction = 1;
    f.angle = 0.0f;
  } else if (mode == 2) {
    f.direction = 2;
    f.angle = 90.0f;
  } else {
    f.direction = 0;
    f.angle = angle;
  }
}

void CPlacementRules::SetRotations(int16_t mode1, float angle1, int16_t mode2, float angle2) {
  SetRotationOf(m_first, mode1, angle1);
  SetRotationOf(m_second, mode2, angle2);
}

void CPlacementRules::SetOrigins(int16_t mode1, float origin1, int16_t mode2, float origin2) {
  m_first.referenceMode = mode1;
  m_first.origin = origin1 > 0 ? origin1 : 0.0f;
  m_second.referenceMode = mode2;
  m_second.origin = origin2 > 0 ? origin2 : 0.0f;
}

// Replaces the spacings of f and reads the other family only to decide the defined flag. Values
// 2.0, 3.5, 2.0 give count 3 and repeat 7.5. Count 0 leaves repeat at 0, and the flag falls to 0
// only if the other family has no spacing either.
void CPlacementRules::SetSpacingsOf(Family& f, const Family& other, int32_t count, const float* values) {
  f.spacings.clear();
  if (values == nullptr && count > 0) count = 0;  // nothing to copy from
  f.count = count;
  m_defined = 1;
  f.repeat = 0.0f;
  if (count >= 1) {
    f.spacings.assign(values, values + count);
    for (float v : f.spacings) f.repeat += v;
  } else if (other.count < 1) {
    m_defined = 0;
  }
}

void CPlacementRules::SetSpacings(int32_t count, const float* values) {
  SetSpacingsOf(m_first, m_second, count, values);
}

void CPlacementRules::SetSpacings2(int32_t count, const float* values) {
  SetSpacingsOf(m_second, m_first, count, values);
}

void CPlacementRules::Reset() {
  // The same defaults as the member initialisers in the class; keep the two in step.
  m_first = Family{1, 0.0f, 1, 0.0f, 0, 0.0f, {}};
  m_second = Family{2, 90.0f, 2, 0.0f, 0, 0.0f, {}};
  m_defined = 0;
}

// ---- CPolylineList

CPolylineItem* CPolylineList::GetItem(int i) const {
  if (i < 0 || i >= GetCount()) return nullptr;
  return m_items[size_t(i)].get();
}

int CPolylineList::Add(int32_t id, const FPoint* points, int count) {
  if (count < 1 || points == nullptr) return 0;
  auto item = std::make_unique<CPolylineItem>();
  item->m_id = id;
  item->m_points.SetData(count, points);
  m_items.push_back(std::move(item));
  return GetCount();
}

int16_t CPolylineList::GetAt(int i, int32_t* id, FPoint** points, int* count) const {
  const CPolylineItem* item = GetItem(i);
  if (item == nullptr) return 1;
  // The old buffer is freed only once the item is known to exist, so a result of 1 leaves the
  // outputs untouched. *points must be null or an AllocMem block on entry, never uninitialised.
  FreeMem(*points);
  *points = nullptr;
  *id = item->m_id;
  *count = item->m_points.CopyTo(points);
  return 0;
}

int16_t CPolylineList::RemoveAt(int i) {
  if (GetItem(i) == nullptr) return 1;
  m_items.erase(m_items.begin() + i);
  return 0;
}

int CPolylineList::FindInBox(const FPoint area[4], int** indices) const {
  *indices = nullptr;
  if (GetCount() == 0) return 0;
  // Sized for the case that every polyline is taken, so the writes through n cannot run past the
  // end.
  HeapBlock<int> found(static_cast<int*>(AllocMem(sizeof(int) * size_t(GetCount()))));
  if (!found) return 0;
  // The point test needs area[0] to be the corner with the smaller x and y, and area[1] the
  // larger; otherwise no point can pass it.
  const float x0 = area[0].x, y0 = area[0].y, x1 = area[1].x, y1 = area[1].y;
  const FPoint sides[5] = {area[0], area[1], area[2], area[3], area[0]};
  std::vector<FPoint> crossings;
  int n = 0;
  for (int j = 0; j < GetCount(); ++j) {
    const CPolylineItem* item = GetItem(j);
    if (item == nullptr) continue;
    const CPointArray& p = item->m_points;
    bool take = false;
    for (int k = 0; k < p.GetSize() && !take; ++k)
      take = p[k].x > x0 && p[k].x < x1 && p[k].y > y0 && p[k].y < y1;
    if (!take && p.GetSize() > 1) {
      // Room for one crossing per pair of polyline segment and box side: 3 points make 2 segments,
      // and with 4 sides that is 8 slots.
      crossings.resize(size_t(p.GetSize() - 1) * 4);
      int32_t count = 0;
      CountPolylineCrossings(p.GetData(), p.GetSize(), sides, 5, crossings.data(), &count);
      take = count > 0;
    }
    if (take) found.get()[n++] = j;
  }
  // Ownership passes to the caller only when something was found; otherwise the block is left to
  // its holder and *indices stays null.
  if (n > 0) *indices = found.release();
  return n;
}

// ---- CMatchRecordList

CMatchRecord* CMatchRecordList::GetAt(int i) const {
  if (i < 0 || i >= GetCount()) return nullptr;
  return m_records[size_t(i)].get();
}

// ---- CLengthMarkList

CLengthMark* CLengthMarkList::GetAt(int k) const {
  if (k < 1 || k > GetCount()) return nullptr;
  return m_marks[size_t(k - 1)].get();
}

void CLengthMarkList::Insert(int i, std::unique_ptr<CLengthMark> mark) {
  if (mark == nullptr) return;
  // Takes a 0-based position, unlike the other calls of this list: to insert before mark k, pass k
  // - 1.
  if (i < 0 || i >= GetCount()) {
    m_marks.push_back(std::move(mark));
  } else {
    m_marks.insert(m_marks.begin() + i, std::move(mark));
  }
}

int CLengthMarkList::GetMark(int k, int32_t* kind, float* position, CString* first, CString* second) const {
  const CLengthMark* mark = GetAt(k);
  if (mark == nullptr) return 1;
  *kind = mark->m_kind;
  *position = mark->m_position;
  *first = mark->m_firstText;
  *second = mark->m_secondText;
  return 0;
}

void CLengthMarkList::SetTexts(int k, const CString& first, const CString& second) {
  CLengthMark* mark = GetAt(k);
  if (mark == nullptr) return;
  mark->m_firstText = first;
  mark->m_secondText = second;
}

std::unique_ptr<CLengthMark> CLengthMarkList::RemoveAt(int k) {
  if (GetAt(k) == nullptr) return nullptr;
  // The mark is moved out first, so that erase destroys an empty pointer and not the mark being
  // handed over.
  std::unique_ptr<CLengthMark> mark = std::move(m_marks[size_t(k - 1)]);
  m_marks.erase(m_marks.begin() + (k - 1));
  return mark;
}

int CLengthMarkList::FindNearest(int32_t kind, float position) const {
  // Starting at the limit makes the strict comparison do two jobs: a mark exactly 5.0 away is
  // refused, and on a tie the earlier one stays. With marks at 10 and 14, position 12 gives the
  // mark at 10.
  float best = 5.0f;
  int found = 0;
  for (int k = 1; k <= GetCount(); ++k) {
    const CLengthMark* mark = GetAt(k);
    if (mark == nullptr || mark->m_kind != kind) continue;
    const float d = std::fabs(mark->m_position - position);
    if (d < best) {
      best = d;
      found = k;
    }
  }
  return found;
}
