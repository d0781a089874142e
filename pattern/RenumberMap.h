// CRenumberMap: old to new element numbers while elements are copied, so that the
// copies of one element in every piece (size) get the same new number.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"

struct RenumberEntry {
  int32_t oldNumber = 0;
  int32_t newNumber = 0;
  int32_t used = 0;  // 1 once a copy took the number
};

class CRenumberMap : public CObject {
  DECLARE_DYNAMIC(CRenumberMap)

 public:
  // The new number of the first unused entry for `oldNumber`, which becomes used;
  // without one, the next number above the highest, recorded as a used entry.
  int32_t Map(int32_t oldNumber);
  // Records a pair (unused); the highest number rises to `newNumber`.
  void AddPair(int32_t oldNumber, int32_t newNumber);
  void MarkUsed(int32_t newNumber);  // every entry with that new number
  int ClearUsedMarks();              // every entry; returns the entry count
  void Reset(int32_t highest);       // no entries, numbering goes on above `highest`
  void ResetAll() { Reset(0); }
  void Clear();                      // frees the entries

  int32_t GetHighest() const { return m_highest; }
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  int GetCapacity() const { return m_capacity; }
  const RenumberEntry& GetAt(int index) const { return m_entries[static_cast<size_t>(index)]; }

 private:
  void Append(const RenumberEntry& entry);
  int32_t m_highest = 0;
  std::vector<RenumberEntry> m_entries;
  int m_capacity = 0;  // room for entries: 5 at first, then doubled
};
