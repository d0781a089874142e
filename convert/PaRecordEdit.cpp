// Editing the loaded store: deleting records and adding one where there is room.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "convert/PaFileStore.h"

namespace {
// The data length a record of `type` takes, -1 for a type without one. Only types
// whose data the record access moves are here: one whose length were known but whose
// bytes were never written would claim data it has not got.
int DataLength(int type, int w0) {
  switch (type) {
    case 1: return 8;
    case 2: return 16;
    case 3: return 20;
    case 7: return w0 >= 1 && w0 <= kPaMaxPoints ? (w0 + 1) * 8 : -1;
    case 8: return w0 >= 1 && w0 <= kPaMaxPoints ? w0 * 8 : -1;
    case 36: return 148;
    case 37: return 32;
    default: return -1;
  }
}
}  // namespace

// Negates the type of record n when it is live (deleting) or deleted (restoring), and
// moves the counts with it. 0 done or nothing to do, 1 for a number outside the records.
int CPaFileStore::FlipRecordType(int n, bool deleting) {
  if (n < 1 || n > m_recordCount) return 1;
  uint8_t entry[kPaEntrySize];
  int16_t block, offset, length;
  if (AccessIndexEntry(1, entry, &n, &block, &offset, &length) != 0) return 1;
  const int16_t type = PaGetI16(entry + kPaEntryType);
  if (deleting ? type <= 0 : type >= 0 || type == INT16_MIN) return 0;
  PaPutI16(entry + kPaEntryType, static_cast<int16_t>(-type));
  if (AccessIndexEntry(2, entry, &n, &block, &offset, &length) != 0) return 1;
  const int16_t step = deleting ? 1 : -1;
  m_deletedCount = static_cast<int16_t>(m_deletedCount + step);
  m_liveCount = static_cast<int16_t>(m_liveCount - step);
  return 0;
}

int CPaFileStore::DeleteRecord(int n) { return FlipRecordType(n, true); }

int CPaFileStore::RestoreRecord(int n) { return FlipRecordType(n, false); }

int CPaFileStore::FindRecordRoom(int type, std::span<const uint8_t> companion, int16_t* length, int* mode,
                                 int* n) {
  const int w0 = companion.size() >= 2 ? PaGetI16(companion.data()) : 0;
  const int need = DataLength(type, w0);
  if (need < 0) return 1;
  *length = static_cast<int16_t>(need);
  *mode = 3;
  if (m_recordCount > 0 && m_deletedCount > 0) {
    int empty = 0;
    for (int k = 1; k <= m_recordCount; ++k) {
      uint8_t entry[kPaEntrySize];
      int16_t block, offset, have;
      int number = k;
      if (AccessIndexEntry(1, entry, &number, &block, &offset, &have) != 0) break;
      if (PaGetI16(entry + kPaEntryType) != 0) continue;
      if (++empty > m_deletedCount) break;
      if (have >= need) {
        *mode = 2;
        *n = k;
        break;
      }
    }
  }
  return 0;
}

int CPaFileStore::AddRecord(int type, uint8_t* entry, std::span<uint8_t> data, std::span<uint8_t> companion,
                            int* n) {
  *n = 0;
  if (companion.size() < 2) return 0;
  if (type == 1 || type == 3) PaPutI16(companion.data(), 1);
  if (type == 2) PaPutI16(companion.data(), 2);
  CBoundBox box;
  GetRecordBounds(type, data, companion, &box);
  if (type != 1 && type != 32 && type != 36 && !(box.xmax - box.xmin >= 0.0001f || box.ymax - box.ymin >= 0.0001f))
    return 0;
  int16_t length = 0;
  int mode = 3, number = 0;
  if (FindRecordRoom(type, companion, &length, &mode, &number) != 0) return 0;
  int16_t block = 0, offset = 0;
  if (mode == 2) {
    uint8_t old[kPaEntrySize];
    int16_t have;
    if (AccessIndexEntry(1, old, &number, &block, &offset, &have) != 0) return 0;
  }
  // A failing write leaves the store as it was: the append position is put back.
  const int16_t lastData = m_lastDataBlock, dataFill = m_dataFill;
  const int16_t lastIndex = m_lastIndexBlock, indexFill = m_indexFill;
  int16_t written = length;
  if (AccessRecordData(mode, &block, &offset, &written, type, data, companion) != 0) {
    m_lastDataBlock = lastData;
    m_dataFill = dataFill;
    return 0;
  }
  PaPutF32(entry + kPaEntryBox, box.xmin);
  PaPutF32(entry + kPaEntryBox + 4, box.ymin);
  PaPutF32(entry + kPaEntryBox + 8, box.xmax);
  PaPutF32(entry + kPaEntryBox + 12, box.ymax);
  PaPutI16(entry + kPaEntryType, static_cast<int16_t>(type));
  PaPutI16(entry + kPaEntryCount, type == 36 || type == 37 ? int16_t{1} : PaGetI16(companion.data()));
  if (AccessIndexEntry(mode, entry, &number, &block, &offset, &length) != 0) {
    m_lastDataBlock = lastData;
    m_dataFill = dataFill;
    m_lastIndexBlock = lastIndex;
    m_indexFill = indexFill;
    return 0;
  }
  ++m_liveCount;
  if (mode == 3) {
    ++m_recordCount;
  } else {
    --m_deletedCount;
  }
  *n = number;
  return 0;
}
