// Two small records the pattern container keeps in its tables: a keyed data record
// (a key, a few values and a 240-byte data block) and a group record (a key and four
// integer lists), with their stream forms.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"

class CFileStream;

class CKeyedDataRecord : public CObject {
  DECLARE_DYNAMIC(CKeyedDataRecord)

 public:
  static constexpr int kDataBytes = 240;
  static constexpr int kRecordBytes = 258;     // the current stream form
  static constexpr int kOldRecordBytes = 250;  // before the two 32-bit values

  // Current form: key, value, two values, the two 32-bit values, the data block.
  int Write(CFileStream& file) const;  // 0, or 1 when a write fails
  int Read(CFileStream& file);         // 0, or 1 when the stream ends or fails
  // Older form without the two 32-bit values; they become 0 and 0.
  int ReadOld(CFileStream& file);

  int32_t m_key = 0;
  int16_t m_value = 0;
  int16_t m_values[2] = {0, 0};
  int32_t m_words[2] = {-1, -1};
  uint8_t m_data[kDataBytes] = {};

 private:
  int ReadHead(CFileStream& file);
};

class CListGroupRecord : public CObject {
  DECLARE_DYNAMIC(CListGroupRecord)

 public:
  // Entries in one stored list, checked before anything is allocated.
  static constexpr int32_t kMaxListEntries = 1 << 20;

  // Key, then each list as a 32-bit count followed by its values; the three 16-bit
  // values are not streamed.
  int Write(CFileStream& file) const;  // 0, or 1 when a write fails
  int Read(CFileStream& file);         // 0, or 1 when the stream ends, fails or a count is bad

  int32_t m_key = 0;
  std::vector<int32_t> m_lists[4];
  int16_t m_flags[3] = {-1, -1, -1};
};
