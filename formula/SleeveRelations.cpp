/*
 * Holds armhole and cap relations in memory and moves them to and from a binary stream. Append
 * fills a side slot by slot, and Add then admits the relation only if both counts fit, a bound
 * Write leans on when it loops over the counts as stored. Read takes the fields in the order Write
 * puts them, so a change to one needs the same change in the other.
 */
#include "formula/SleeveRelations.h"

#include <algorithm>

#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "formula/ParamLinkList.h"

// The clamp keeps the search inside the array whatever the public count holds: -1 searches
// nothing, 12 searches the ten slots there are.
bool CSleeveRelation::Side::Names(int32_t number) const {
  return std::find(elements, elements + std::clamp<int16_t>(count, 0, kMaxElements), number) !=
         elements + std::clamp<int16_t>(count, 0, kMaxElements);
}

bool CSleeveRelation::Append(Side& side, int32_t number, int16_t reversed) {
  // A count of 9 fills slot 9 and becomes 10; the next call stops here with the side untouched.
  if (side.count < 0 || side.count >= kMaxElements) return false;
  side.elements[side.count] = number;
  side.reversed[side.count] = reversed;
  ++side.count;
  return true;
}

namespace {

// Pick order and flags count, so the same elements picked in another order make a different side.
// Slots past the count are ignored.
bool SameSide(const CSleeveRelation::Side& a, const CSleeveRelation::Side& b) {
  return a.count == b.count && std::equal(a.elements, a.elements + a.count, b.elements) &&
         std::equal(a.reversed, a.reversed + a.count, b.reversed);
}

bool CountFits(int16_t count) { return count >= 0 && count <= CSleeveRelation::kMaxElements; }

// A side: its count, then each element's number and flag.
constexpr uint64_t kSideEntryBytes = 6;

bool WriteSide(CFileStream& stream, const CSleeveRelation::Side& side) {
  if (!WriteI16(stream, side.count)) return false;
  for (int i = 0; i < side.count; ++i)
    if (!WriteI32(stream, side.elements[i]) || !WriteI16(stream, side.reversed[i])) return false;
  return true;
}

bool ReadSide(CFileStream& stream, CSleeveRelation::Side& side, const char* field) {
  // The count comes from the stream and bounds the writes into fixed arrays, so it must pass
  // before the loop starts.
  if (!ReadI16(stream, side.count, field) ||
      !CheckCount(stream, side.count, CSleeveRelation::kMaxElements, kSideEntryBytes, field))
    return false;
  for (int i = 0; i < side.count; ++i)
    if (!ReadI32(stream, side.elements[i], field) || !ReadI16(stream, side.reversed[i], field)) return false;
  return true;
}

// The four choices and two empty sides.
constexpr uint64_t kLeastRelationBytes = 4 * 2 + 2 * 2;

}  // namespace

bool CSleeveRelation::operator==(const CSleeveRelation& o) const {
  return armholeGroup == o.armholeGroup && armholeOption == o.armholeOption && capOption == o.capOption &&
         capGroup == o.capGroup && SameSide(armhole, o.armhole) && SameSide(cap, o.cap);
}

bool CSleeveRelationList::Add(const CSleeveRelation& relation) {
  if (!CountFits(relation.armhole.count) || !CountFits(relation.cap.count) || GetCount() >= kMaxRelations)
    return false;
  m_items.push_back(relation);
  return true;
}

const CSleeveRelation* CSleeveRelationList::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &m_items[static_cast<size_t>(index)];
}

// Survivors keep their order but close the gaps: with relation 2 of 3 removed, the old 3 becomes
// 2. Numbers stored elsewhere and pointers from GetAt don't follow.
int CSleeveRelationList::RemoveNaming(int32_t number) {
  const auto gone = std::remove_if(m_items.begin(), m_items.end(), [number](const CSleeveRelation& r) {
    return r.armhole.Names(number) || r.cap.Names(number);
  });
  const int removed = static_cast<int>(m_items.end() - gone);
  m_items.erase(gone, m_items.end());
  return removed;
}

int16_t CSleeveRelationList::Read(CFileStream& stream) {
  Clear();
  int32_t version = 0;
  if (ReadWriteHistoryVersion(&version, 0, stream)) return 1;
  int16_t count = 0;
  if (!ReadI16(stream, count, "sleeve relation count") ||
      !CheckCount(stream, count, kMaxRelations, kLeastRelationBytes, "sleeve relation count"))
    return 1;
  for (int i = 0; i < count; ++i) {
    // Built afresh each turn and appended only when complete, so a relation that fails partway is
    // dropped and unused slots stay zero.
    CSleeveRelation r;
    if (!ReadI16(stream, r.armholeGroup, "sleeve relation choice") ||
        !ReadI16(stream, r.armholeOption, "sleeve relation choice") ||
        !ReadI16(stream, r.capOption, "sleeve relation choice") ||
        !ReadI16(stream, r.capGroup, "sleeve relation choice") ||
        !ReadSide(stream, r.armhole, "sleeve relation armhole count") ||
        !ReadSide(stream, r.cap, "sleeve relation cap count"))
      return 1;
    m_items.push_back(r);
  }
  return 0;
}

int16_t CSleeveRelationList::Write(CFileStream& stream) const {
  // The cast loses nothing, because the list is held to kMaxRelations, the largest int16_t.
  if (ReadWriteHistoryVersion(nullptr, 1, stream) || !WriteI16(stream, static_cast<int16_t>(GetCount()))) return 1;
  for (const CSleeveRelation& r : m_items)
    if (!WriteI16(stream, r.armholeGroup) || !WriteI16(stream, r.armholeOption) || !WriteI16(stream, r.capOption) ||
        !WriteI16(stream, r.capGroup) || !WriteSide(stream, r.armhole) || !WriteSide(stream, r.cap))
      return 1;
  return 0;
}

// Gives the same bytes as Write on an empty list, whatever this list holds.
int16_t CSleeveRelationList::WriteEmpty(CFileStream& stream) const {
  return ReadWriteHistoryVersion(nullptr, 1, stream) || !WriteI16(stream, 0) ? 1 : 0;
}
