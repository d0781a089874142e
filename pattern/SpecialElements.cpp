/*
 * Keeps the cut lines in one owning vector, whose order is also the order of their stream records.
 * Add makes an element and numbers it downwards; Remove gives up both the element and its index,
 * so that Insert can later put it back in the same place. The value table is written after the
 * elements and read back after them, and Clear empties both together.
 */
#include "pattern/SpecialElements.h"

#include <algorithm>

#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "pattern/PrimRecords.h"
#include "pattern/ShapeGeom.h"

IMPLEMENT_DYNAMIC(CSpecialElementTable, CObject)

namespace {
// Smallest stored special element: its number and the instance record's three
// fields before the shape record.
constexpr long kElementRecordMin = 16;
}  // namespace

// The first element of an empty table gets 0xFFFFF - 1 = 0xFFFFE, the next 0xFFFFD. A number freed
// above the lowest one in use is not handed out again while that lowest element stays.
int32_t CSpecialElementTable::Add(int16_t markStyle, const float* points, int16_t pointCount) {
  int32_t lowest = kSpecialNumberTop;
  for (const auto& element : m_elements) lowest = std::min(lowest, element->m_elementNumber);
  if (!m_elements.empty() && lowest <= kSpecialNumberLowest) return 0;
  uint8_t block[CutRec::kSize] = {};
  RecSetI16(block, CutRec::kChainCount, pointCount);
  RecSetI16(block, CutRec::kMarkStyle, markStyle);
  auto element = std::make_unique<CPieceElement>();
  element->m_elementNumber = lowest - 1;
  // The element joins the table just when its chain is accepted; on refusal it is freed here and
  // its number stays available.
  if (element->SetGeometry(kGeomMarkChain, points, block)) return 0;
  element->UpdateBounds();
  m_elements.push_back(std::move(element));
  return lowest - 1;
}

CPieceElement* CSpecialElementTable::Find(int32_t number) const {
  for (const auto& element : m_elements)
    if (element->m_elementNumber == number) return element.get();
  return nullptr;
}

std::unique_ptr<CPieceElement> CSpecialElementTable::Remove(int32_t number, int* index) {
  for (int i = 0; i < GetCount(); ++i)
    if (m_elements[static_cast<size_t>(i)]->m_elementNumber == number) {
      if (index) *index = i;
      return RemoveAt(i);
    }
  return nullptr;
}

std::unique_ptr<CPieceElement> CSpecialElementTable::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  std::unique_ptr<CPieceElement> element = std::move(m_elements[static_cast<size_t>(index)]);
  m_elements.erase(m_elements.begin() + index);
  return element;
}

void CSpecialElementTable::Append(std::unique_ptr<CPieceElement> element) {
  if (element) m_elements.push_back(std::move(element));
}

void CSpecialElementTable::Insert(int index, std::unique_ptr<CPieceElement> element) {
  if (!element) return;
  // An index equal to the count is valid and means the end.
  if (index < 0 || index > GetCount()) index = GetCount();
  m_elements.insert(m_elements.begin() + index, std::move(element));
}

CPieceElement* CSpecialElementTable::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_elements[static_cast<size_t>(index)].get();
}

void CSpecialElementTable::Clear() {
  m_elements.clear();
  m_values.Clear();
}

int CSpecialElementTable::Write(CFileStream& file) const {
  if (!WriteI32(file, GetCount())) return 1;
  for (const auto& element : m_elements)
    if (!WriteI32(file, element->m_elementNumber) || element->Write(file)) return 1;
  return m_values.Write(file);
}

int CSpecialElementTable::WriteEmpty(CFileStream& file) const {
  const CLabeledTable empty;
  return WriteI32(file, 0) && !empty.Write(file) ? 0 : 1;
}

int CSpecialElementTable::Read(CFileStream& file) {
  int32_t count = 0;
  if (!ReadI32(file, count, "special element count")) return 1;
  // Checked before the loop, so a damaged count cannot start a long run of allocations.
  if (!CheckCount(file, count, kMaxSpecialElements, kElementRecordMin, "special element count")) return 1;
  for (int32_t i = 0; i < count; ++i) {
    auto element = std::make_unique<CPieceElement>();
    if (!ReadI32(file, element->m_elementNumber)) return 1;
    // 0 keeps the element, 1 ends the read, and another result drops this element but goes on with
    // the next record. Elements appended before a failure stay in the table.
    const int16_t result = element->Read(file);
    if (result == 1) return 1;
    // As with the instances of the pattern's elements, an unusable shape is dropped.
    if (result == 0) m_elements.push_back(std::move(element));
  }
  return m_values.Read(file);
}
