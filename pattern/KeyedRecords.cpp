/*
 * Streams the two record types field by field in a fixed order, so a change to what is written
 * needs the same change where it is read. The methods stop at the first failure and return 1,
 * which leaves a record being read partly overwritten.
 */
#include "pattern/KeyedRecords.h"

#include "base/FileStream.h"
#include "base/StreamIO.h"

IMPLEMENT_DYNAMIC(CKeyedDataRecord, CObject)
IMPLEMENT_DYNAMIC(CListGroupRecord, CObject)

int CKeyedDataRecord::Write(CFileStream& file) const {
  if (!WriteI32(file, m_key) || !WriteI16(file, m_value) || !WriteI16(file, m_values[0]) ||
      !WriteI16(file, m_values[1]) || !WriteI32(file, m_words[0]) || !WriteI32(file, m_words[1]) ||
      !WriteBytes(file, m_data, sizeof m_data))
    return 1;
  return 0;
}

// The 10 bytes both stored forms begin with: 4 for the key and 2 for each of three values. Read
// goes on with 8 bytes of words and 240 of data, 258 in all; ReadOld goes straight to the data,
// 250 in all.
int CKeyedDataRecord::ReadHead(CFileStream& file) {
  if (!ReadI32(file, m_key, "keyed record key") || !ReadI16(file, m_value, "keyed record value") ||
      !ReadI16(file, m_values[0], "keyed record value") || !ReadI16(file, m_values[1], "keyed record value"))
    return 1;
  return 0;
}

int CKeyedDataRecord::Read(CFileStream& file) {
  if (ReadHead(file) != 0 || !ReadI32(file, m_words[0], "keyed record word") ||
      !ReadI32(file, m_words[1], "keyed record word") || !ReadBytes(file, m_data, sizeof m_data, "keyed record data"))
    return 1;
  return 0;
}

int CKeyedDataRecord::ReadOld(CFileStream& file) {
  if (ReadHead(file) != 0 || !ReadBytes(file, m_data, sizeof m_data, "keyed record data")) return 1;
  m_words[0] = m_words[1] = 0;
  return 0;
}

int CListGroupRecord::Write(CFileStream& file) const {
  if (!WriteI32(file, m_key)) return 1;
  for (const auto& list : m_lists) {
    if (!WriteI32(file, static_cast<int32_t>(list.size()))) return 1;
    for (int32_t v : list)
      if (!WriteI32(file, v)) return 1;
  }
  return 0;
}

int CListGroupRecord::Read(CFileStream& file) {
  if (!ReadI32(file, m_key, "group record key")) return 1;
  for (auto& list : m_lists) {
    int32_t count = 0;
    if (!ReadI32(file, count, "group list count") ||
        !CheckCount(file, count, kMaxListEntries, sizeof(int32_t), "group list count"))
      return 1;
    // Replaces what the list held before; a count of 0 leaves it empty.
    list.assign(static_cast<size_t>(count), 0);
    for (int32_t& v : list)
      if (!ReadI32(file, v, "group list entry")) return 1;
  }
  return 0;
}
