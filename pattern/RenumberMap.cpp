/*
 * Hands out new numbers by linear search over pairs kept in the order added, so several entries
 * for one old number are used up one after another until the marks are cleared.
 */
#include "pattern/RenumberMap.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRenumberMap, CObject)

void CRenumberMap::Append(const RenumberEntry& entry) {
  const int count = GetCount();
  // Room grows one entry early: with capacity 5, the fifth append finds 4 + 1 >= 5 and reserves
  // 10.
  if (count + 1 >= m_capacity) {
    m_capacity = m_capacity == 0 ? 5 : 2 * m_capacity;
    m_entries.reserve(static_cast<size_t>(m_capacity));
  }
  m_entries.push_back(entry);
}

int32_t CRenumberMap::Map(int32_t oldNumber) {
  for (RenumberEntry& entry : m_entries)
    if (entry.oldNumber == oldNumber && entry.used == 0) {
      entry.used = 1;
      return entry.newNumber;
    }
  // With 7 as the highest, an unmatched old number gets 8.
  ++m_highest;
  Append({oldNumber, m_highest, 1});
  return m_highest;
}

void CRenumberMap::AddPair(int32_t oldNumber, int32_t newNumber) {
  Append({oldNumber, newNumber, 0});
  m_highest = std::max(m_highest, newNumber);
}

void CRenumberMap::MarkUsed(int32_t newNumber) {
  for (RenumberEntry& entry : m_entries)
    if (entry.newNumber == newNumber) entry.used = 1;
}

int CRenumberMap::ClearUsedMarks() {
  for (RenumberEntry& entry : m_entries) entry.used = 0;
  return GetCount();
}

void CRenumberMap::Reset(int32_t highest) {
  m_entries.clear();
  m_highest = highest;
}

void CRenumberMap::Clear() {
  m_entries.clear();
  m_entries.shrink_to_fit();
  m_capacity = 0;
  m_highest = 0;
}
