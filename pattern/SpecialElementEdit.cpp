/*
 * Edits the pattern's special elements, chains of points that carry cut points in a fixed-layout
 * block, and journals the changes. Cut points are added, set and removed by filling a journal
 * record and applying it forwards; the record joins the journal once it has been applied. Chain
 * edits and element removal change the data directly and keep the old state in the record. The
 * cut-point methods reach the block through CutBlockOf, CutCount and ReadCut. Cut-point positions
 * count from 1 for callers and from 0 inside the block.
 */
#include "pattern/SpecialElementEdit.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/ElementId.h"
#include "base/FPoint.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "pattern/Journal.h"
#include "pattern/JournalApply.h"
#include "pattern/PatternData.h"
#include "pattern/PrimRecords.h"
#include "pattern/ShapeGeom.h"

namespace {

// One limit serves for both chain points and cut points. It also sizes the stack arrays below and
// the caller's buffer that GetSpecialElementPoints clears.
constexpr int kMaxChain = static_cast<int>(CutRec::kMaxPoints);

// Where a cut point at `at` on the old chain goes on the new one: a foot inside old
// segment i keeps its share of that segment on new segment i, a vertex becomes the
// new vertex of that index. False when the new chain has no such segment or vertex,
// or the point is not on the old chain: the cut point then stays.
bool CarryCutPoint(const FPoint& at, const FPoint* oldChain, int oldCount, const FPoint* newChain, int newCount,
                   FPoint* to) {
  FPoint foot{};
  // The result encodes the hit: a positive value is a segment number from 1, a negative one a
  // vertex number from 1 with its sign turned, and 0 is neither. So 3 means the segment from
  // oldChain[2] to oldChain[3], and -3 the vertex oldChain[2].
  const int found = FindNearestOnPolyline(at.x, at.y, oldChain, oldCount, &foot);
  if (found > 0) {
    const int s = found - 1;
    // Both ends of segment s must exist in the new chain.
    if (s + 1 >= newCount) return false;
    const float oldLength = static_cast<float>(geom::Dist(oldChain[s], oldChain[s + 1]));
    // Written as a negated comparison so that a NaN length is refused as well as zero, before it
    // becomes a divisor.
    if (!(oldLength > 0)) return false;
    // On an old segment 10 long, a foot 4 from its start gives a share of 0.4; a new segment from
    // (0, 0) to (20, 0) then puts the point at (8, 0).
    const float share = static_cast<float>(geom::Dist(oldChain[s], foot)) / oldLength;
    to->x = newChain[s].x + (newChain[s + 1].x - newChain[s].x) * share;
    to->y = newChain[s].y + (newChain[s + 1].y - newChain[s].y) * share;
    return true;
  }
  if (found < 0) {
    const int k = -found - 1;
    if (k >= newCount) return false;
    *to = newChain[k];
    return true;
  }
  return false;
}

}  // namespace

int16_t CSpecialElementEdit::SetSpecialElementGeometry(int32_t number, int16_t count, const float* points) {
  CPieceElement* element = m_data.GetSpecialElements().Find(number);
  // A chain of fewer than two points could not be read back: refused.
  if (element == nullptr || count < 2 || count > kMaxChain || points == nullptr) return 1;
  int16_t type = 0;
  HeapBlock<float> oldPoints;
  HeapBlock<void> oldBlock;
  // CopyPoints fills blocks that this method owns, while live points into the element itself. The
  // copies keep the old chain available for carrying cut points and for the journal record after
  // the element has changed.
  const int16_t read = element->CopyPoints(&type, oldPoints.out(), oldBlock.out());
  uint8_t* live = static_cast<uint8_t*>(element->GetGeomDataPtr());
  if (read != 0 || type != kGeomMarkChain || !oldPoints || !oldBlock || live == nullptr) return 1;

  FPoint oldChain[kMaxChain] = {};
  FPoint newChain[kMaxChain] = {};
  int oldCount = RecI16(static_cast<const uint8_t*>(oldBlock.get()), CutRec::kChainCount);
  // A stored count outside the limit is treated as an empty chain, so the copy loop stays within
  // oldChain.
  if (oldCount < 0 || oldCount > kMaxChain) oldCount = 0;
  for (int k = 0; k < oldCount; ++k) oldChain[k] = FPoint{oldPoints.get()[2 * k], oldPoints.get()[2 * k + 1]};
  float newPoints[2 * kMaxChain] = {};
  for (int k = 0; k < count; ++k) {
    newChain[k] = FPoint{points[2 * k], points[2 * k + 1]};
    newPoints[2 * k] = points[2 * k];
    newPoints[2 * k + 1] = points[2 * k + 1];
  }

  // The new block is the old one with the new chain count; checked before any cut
  // point moves, so a refusal changes nothing.
  uint8_t block[CutRec::kSize];
  std::memcpy(block, live, sizeof block);
  RecSetI16(block, CutRec::kChainCount, count);
  {
    CShape trial;
    if (trial.SetGeometry(kGeomMarkChain, newPoints, block) != 0) return 1;
  }

  int cuts = RecI16(live, CutRec::kCutCount);
  if (cuts < 0 || cuts > kMaxChain) cuts = 0;
  for (int k = 0; k < cuts; ++k) {
    const size_t at = CutRec::kPositions + 8 * static_cast<size_t>(k);
    const FPoint old{RecF32(live, at), RecF32(live, at + 4)};
    FPoint moved{};
    if (!CarryCutPoint(old, oldChain, oldCount, newChain, count, &moved)) continue;
    // The record keeps the position from before the move. With 3 cut points of which 2 can be
    // carried, the call adds two of these records and then one for the chain.
    auto record = std::make_unique<CJournalRecordOp117>();
    record->m_number = number;
    record->m_position = static_cast<int16_t>(k + 1);
    record->m_x = old.x;
    record->m_y = old.y;
    RecSetF32(live, at, moved.x);
    RecSetF32(live, at + 4, moved.y);
    // The pending block was copied before this loop and is what SetGeometry receives at the end,
    // so the move has to go into it as well as into the live block.
    RecSetF32(block, at, moved.x);
    RecSetF32(block, at + 4, moved.y);
    m_data.AddJournalRecord(std::move(record));
  }

  auto record = std::make_unique<CJournalRecordOp112>();
  record->m_number = number;
  record->m_count = static_cast<int16_t>(oldCount);
  // Copies the record's full point room, not just oldCount points, so the block from CopyPoints
  // must be at least that long.
  std::memcpy(record->m_points, oldPoints.get(), sizeof record->m_points);
  element->SetGeometry(kGeomMarkChain, newPoints, block);
  // The bounds depend on the points, so they are updated after SetGeometry, and the cache flag is
  // reset for the same reason.
  element->UpdateBounds();
  element->m_cacheCurrent = 0;
  m_data.AddJournalRecord(std::move(record));
  return 0;
}

// ---- special elements and their cut points

namespace {

// The cut-point block of a special element, null when missing or of another type.
uint8_t* CutBlockOf(const CSpecialElementTable& table, int32_t number) {
  CPieceElement* element = table.Find(number);
  if (element == nullptr || element->GetType() != kGeomMarkChain) return nullptr;
  return static_cast<uint8_t*>(element->GetGeomDataPtr());
}

// The clamp to 0..kMaxChain keeps loops and position checks within the block's arrays, whatever
// count it stores.
int CutCount(const uint8_t* block) {
  const int count = RecI16(block, CutRec::kCutCount);
  return count < 0 ? 0 : (count > kMaxChain ? kMaxChain : count);
}

// k counts from 0 and is not checked here; callers keep it below CutCount. For k = 2, x is read at
// kPositions + 16, y at kPositions + 20 and the value at kValues + 8.
SpecialCutPoint ReadCut(const uint8_t* block, int k) {
  SpecialCutPoint cut;
  const size_t at = static_cast<size_t>(k);
  cut.x = RecF32(block, CutRec::kPositions + 8 * at);
  cut.y = RecF32(block, CutRec::kPositions + 8 * at + 4);
  cut.value = RecI32(block, CutRec::kValues + 4 * at);
  std::memcpy(cut.name, block + CutRec::kNames + CutRec::kNameRoom * at, CutRec::kNameRoom);
  cut.name[CutRec::kNameRoom - 1] = '\0';
  return cut;
}

}  // namespace

bool CSpecialElementEdit::IsSpecialElementNumber(int32_t id) { return GetElementIdNumber(id) > kSpecialElementBase; }

int32_t CSpecialElementEdit::AddSpecialElement(int16_t tag, const float* points, int16_t count) {
  if (points == nullptr || count < 2 || count > kMaxChain) return 0;
  const int32_t number = m_data.GetSpecialElements().Add(tag, points, count);
  if (number == 0) return 0;
  auto record = std::make_unique<CJournalRecordOp111>();
  record->m_number = number;
  m_data.AddJournalRecord(std::move(record));
  return number;
}

int16_t CSpecialElementEdit::RemoveSpecialElement(int32_t number) {
  int position = -1;
  std::unique_ptr<CPieceElement> element = m_data.GetSpecialElements().Remove(number, &position);
  if (!element) return 1;
  auto record = std::make_unique<CJournalRecordOp113>();
  record->m_number = number;
  record->m_position = position;
  // Ownership passes from the table to the record, so the removed element lives on in the journal,
  // and m_position remembers its place in the table.
  record->m_element = std::move(element);
  m_data.AddJournalRecord(std::move(record));
  return 0;
}

void CSpecialElementEdit::RemoveAllSpecialElements() {
  // Going backwards keeps the lower indexes valid while elements leave the table. The removals are
  // journalled one by one, ahead of the value table's record.
  for (int i = m_data.GetSpecialElements().GetCount() - 1; i >= 0; --i)
    RemoveSpecialElement(m_data.GetSpecialElements().GetAt(i)->m_elementNumber);
  auto record = std::make_unique<CJournalRecordOp52>();
  record->m_table = kJournalSpecialValues;
  // The copy must be taken before Clear, or the record would hold an empty table.
  record->m_values.CopyFrom(m_data.GetSpecialElements().GetValueTable());
  m_data.GetSpecialElements().GetValueTable().Clear();
  m_data.AddJournalRecord(std::move(record));
}

// The outputs are written on success alone. x, y and value must not be null; name may be, and
// otherwise needs room for kNameRoom bytes.
int16_t CSpecialElementEdit::GetCutPoint(int32_t number, int position, float* x, float* y, int32_t* value,
                                  char* name) const {
  const uint8_t* block = CutBlockOf(m_data.GetSpecialElements(), number);
  if (block == nullptr || position < 1 || position > CutCount(block)) return 1;
  const SpecialCutPoint cut = ReadCut(block, position - 1);
  *x = cut.x;
  *y = cut.y;
  *value = cut.value;
  if (name != nullptr) std::memcpy(name, cut.name, CutRec::kNameRoom);
  return 0;
}

// The value and name of a cut point: n >= 1 values make a new column of the
// special-element value table (journalled as the whole table, so that undo takes the
// column back with the cut point), named "D<column>"; otherwise n itself and the
// caller's name. False when the column cannot be made.
bool CSpecialElementEdit::MakeCutValue(int n, const float* values, char* name, SpecialCutPoint& cut) {
  if (n < 1) {
    cut.value = n;
    // Here name is an input. With n >= 1 it is an output instead and receives the generated name,
    // so the caller's buffer must then have kNameRoom bytes.
    if (name != nullptr) std::strncpy(cut.name, name, CutRec::kNameRoom - 1);
    return true;
  }
  auto record = std::make_unique<CJournalRecordOp52>();
  record->m_table = kJournalSpecialValues;
  // The snapshot is taken before the column is appended and journalled after it, so a failed
  // append adds no record. If the new column is number 3, the cut point gets value 3 and the name
  // "D3".
  if (record->m_values.CopyFrom(m_data.GetSpecialElements().GetValueTable()) != 0) return false;
  const int column = AppendValueColumn(m_data.GetSpecialElements().GetValueTable(), m_data.GetPieceTable().GetMainPieceCount(), n, values);
  if (column < 1) return false;
  m_data.AddJournalRecord(std::move(record));
  cut.value = column;
  std::snprintf(cut.name, sizeof cut.name, "D%d", column);
  if (name != nullptr) std::memcpy(name, cut.name, CutRec::kNameRoom);
  return true;
}

int16_t CSpecialElementEdit::AddCutPoint(int32_t number, float x, float y, int n, const float* values, char* name) {
  const uint8_t* block = CutBlockOf(m_data.GetSpecialElements(), number);
  if (block == nullptr || CutCount(block) >= kMaxChain) return 1;
  auto record = std::make_unique<CJournalRecordOp114>();
  record->m_number = number;
  record->m_position = static_cast<int16_t>(CutCount(block) + 1);
  record->m_cut.x = x;
  record->m_cut.y = y;
  // A new value column is journalled inside MakeCutValue, so its record comes before the cut
  // point's own.
  if (!MakeCutValue(n, values, name, record->m_cut)) return 1;
  // The record puts the cut point in as redo would.
  if (ApplyJournalRecord(m_data, *record, true) != kJournalApplied) return 1;
  m_data.AddJournalRecord(std::move(record));
  return 0;
}

int16_t CSpecialElementEdit::SetCutPointValues(int32_t number, int position, int n, const float* values, char* name) {
  uint8_t* block = CutBlockOf(m_data.GetSpecialElements(), number);
  if (block == nullptr || position < 1 || position > CutCount(block)) return 1;
  SpecialCutPoint made;
  if (!MakeCutValue(n, values, name, made)) return 1;
  auto record = std::make_unique<CJournalRecordOp115>();
  record->m_number = number;
  record->m_position = static_cast<int16_t>(position);
  record->m_value = made.value;
  std::memcpy(record->m_name, made.name, sizeof record->m_name);
  // Exchanging puts the new pair in and keeps the old one in the record.
  if (ApplyJournalRecord(m_data, *record, true) != kJournalApplied) return 1;
  m_data.AddJournalRecord(std::move(record));
  return 0;
}

int16_t CSpecialElementEdit::RemoveCutPoint(int32_t number, int position) {
  const uint8_t* block = CutBlockOf(m_data.GetSpecialElements(), number);
  if (block == nullptr || position < 1 || position > CutCount(block)) return 1;
  auto record = std::make_unique<CJournalRecordOp116>();
  record->m_number = number;
  record->m_position = static_cast<int16_t>(position);
  // The record carries just the element number and position; applying it forwards is what takes
  // the cut point out.
  if (ApplyJournalRecord(m_data, *record, true) != kJournalApplied) return 1;
  m_data.AddJournalRecord(std::move(record));
  return 0;
}

int CSpecialElementEdit::GetCutPointCount(int32_t number) const {
  const uint8_t* block = CutBlockOf(m_data.GetSpecialElements(), number);
  return block != nullptr ? CutCount(block) : 0;
}

int16_t CSpecialElementEdit::GetSpecialElementTag(int32_t number) const {
  const uint8_t* block = CutBlockOf(m_data.GetSpecialElements(), number);
  return block != nullptr ? RecI16(block, CutRec::kMarkStyle) : 0;
}

int CSpecialElementEdit::FindNearestCutPoint(int32_t number, float x, float y) const {
  const uint8_t* block = CutBlockOf(m_data.GetSpecialElements(), number);
  if (block == nullptr) return 0;
  int best = 0;
  double bestDistance = 0;
  for (int k = 0; k < CutCount(block); ++k) {
    const SpecialCutPoint cut = ReadCut(block, k);
    const double d = geom::Dist(FPoint{x, y}, FPoint{cut.x, cut.y});
    // The first cut point is taken whatever its distance, and later ones must be strictly nearer,
    // so a tie keeps the lower position. The limit of 2.0 is applied at the end: distances 3.1,
    // 1.4 and 1.4 give position 2, and a lone 2.5 gives 0.
    if (best == 0 || d < bestDistance) {
      best = k + 1;
      bestDistance = d;
    }
  }
  return best != 0 && bestDistance <= 2.0 ? best : 0;
}

int16_t CSpecialElementEdit::GetSpecialElementPoints(int32_t number, int16_t* count, float* points) const {
  const CPieceElement* element = m_data.GetSpecialElements().Find(number);
  if (element == nullptr) return 1;
  int16_t type = 0;
  HeapBlock<float> copy;
  HeapBlock<void> block;
  if (element->CopyPoints(&type, copy.out(), block.out()) != 0 || type != kGeomMarkChain || !copy || !block) return 1;
  const int16_t n = RecI16(static_cast<const uint8_t*>(block.get()), CutRec::kChainCount);
  if (n < 0 || n > kMaxChain) return 1;
  *count = n;
  // The caller's buffer needs room for 2 * kMaxChain floats whatever the count is: the whole of it
  // is cleared, then the first 2 * n values are filled.
  std::memset(points, 0, sizeof(float) * 2 * kMaxChain);
  std::memcpy(points, copy.get(), sizeof(float) * 2 * static_cast<size_t>(n));
  return 0;
}

int32_t CSpecialElementEdit::GetSpecialElementNumber(int index) const {
  const CPieceElement* element = m_data.GetSpecialElements().GetAt(index);
  return element != nullptr ? element->m_elementNumber : 0;
}

// No count comes with points, so it must hold as many points as the old element's chain. The old
// element is read through copies, which stay valid while the new one is added to the table.
int32_t CSpecialElementEdit::CopySpecialElementOnto(int32_t number, const float* points) {
  const CPieceElement* old = m_data.GetSpecialElements().Find(number);
  if (old == nullptr || points == nullptr) return 0;
  int16_t type = 0;
  HeapBlock<float> oldPoints;
  HeapBlock<void> oldBlock;
  if (old->CopyPoints(&type, oldPoints.out(), oldBlock.out()) != 0 || type != kGeomMarkChain || !oldPoints ||
      !oldBlock)
    return 0;
  const uint8_t* block = static_cast<const uint8_t*>(oldBlock.get());
  const int16_t count = RecI16(block, CutRec::kChainCount);
  if (count < 2 || count > kMaxChain) return 0;
  const int32_t made = AddSpecialElement(RecI16(block, CutRec::kMarkStyle), points, count);
  if (made == 0) return 0;

  FPoint oldChain[kMaxChain] = {};
  FPoint newChain[kMaxChain] = {};
  for (int k = 0; k < count; ++k) {
    oldChain[k] = FPoint{oldPoints.get()[2 * k], oldPoints.get()[2 * k + 1]};
    newChain[k] = FPoint{points[2 * k], points[2 * k + 1]};
  }
  for (int k = 0; k < CutCount(block); ++k) {
    auto record = std::make_unique<CJournalRecordOp114>();
    record->m_number = made;
    record->m_position = static_cast<int16_t>(k + 1);
    // Value and name are taken over unchanged, so a cut point that refers to a value column shares
    // that column with the original. One that CarryCutPoint cannot place keeps its old
    // coordinates.
    record->m_cut = ReadCut(block, k);
    FPoint moved{};
    if (CarryCutPoint(FPoint{record->m_cut.x, record->m_cut.y}, oldChain, count, newChain, count, &moved)) {
      record->m_cut.x = moved.x;
      record->m_cut.y = moved.y;
    }
    if (ApplyJournalRecord(m_data, *record, true) == kJournalApplied) m_data.AddJournalRecord(std::move(record));
  }
  return made;
}

int CSpecialElementEdit::GetSpecialElementCount() const { return m_data.GetSpecialElements().GetCount(); }

// Hands out the live element, which the table still owns. Changes made through the pointer are not
// journalled here, and RemoveSpecialElement later moves the element into a journal record.
CPieceElement* CSpecialElementEdit::FindSpecialElement(int32_t number) const {
  return m_data.GetSpecialElements().Find(number);
}
