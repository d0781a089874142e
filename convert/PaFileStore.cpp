/*
 * Reads the index and data files of a pair into memory, checks them, and keeps their head, header
 * record, size names and colours beside the block buffers. Opening takes two steps: ReadPairBytes
 * checks the bytes and parks them, then LoadPair copies them into the buffers and cannot work
 * without the first step. The record counters exist both in the head bytes and as members, and
 * SetBufferState carries them across when the first lock is taken and the last one released.
 */
#include "convert/PaFileStore.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "base/FileBytes.h"
#include "convert/PaNotchGrouper.h"

namespace {
// The number is the highest version whose stored head counters are used: in the first pair,
// version 112 keeps them and 113 has them worked out from the files.
constexpr CPaPairKind kPairs[2] = {{".pa1", ".pa2", 112}, {".mk1", ".mk2", 173}};

// Head offsets.
constexpr int kHeadVersion = 0;
constexpr int kHeadRecordCount = 18;
constexpr int kHeadDeletedCount = 20;
constexpr int kHeadLastIndexBlock = 54;
constexpr int kHeadIndexFill = 56;
constexpr int kHeadLastDataBlock = 58;
constexpr int kHeadDataFill = 60;

struct CField {
  int field, offset, length;
};
// Field number, offset and length in the header record. Bytes between fields, such as 446 to 511,
// cannot be reached through PaHeaderField.
constexpr CField kFields[] = {{1, 0, 64},   {2, 64, 2},    {3, 66, 2},    {4, 68, 2},   {5, 70, 12},
                              {6, 82, 12},  {7, 94, 2},    {8, 96, 2},    {9, 98, 20},  {10, 118, 64},
                              {11, 182, 64}, {12, 246, 200}, {13, 512, 128}, {14, 640, 48}};
constexpr int kFreeArea = 1024;

// The companion of `path` (in `folder` when the path names no folder) with its last
// extension swapped, so that "a.b.pa1" finds "a.b.pa2".
std::string CompanionPath(const char* folder, const char* path, const char* ext) {
  std::string name = path != nullptr ? path : "";
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  // A dot counts as the start of an extension when it lies behind the last slash, so "v1.2/coat"
  // becomes "v1.2/coat.pa2" and the folder name stays whole.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
  name += ext;
  if (slash == std::string::npos && folder != nullptr && folder[0] != '\0') {
    std::string joined = folder;
    if (joined.back() != '/' && joined.back() != '\\') joined += '/';
    name = joined + name;
  }
  return name;
}

// A full block and the start of the next give the same position, so limits are compared as
// positions and not as block and offset pairs. The cast comes first so that the product is formed
// in 64 bits.
int64_t Position(int block, int offset) { return static_cast<int64_t>(block) * kPaBlockSize + offset; }
}  // namespace

const CPaPairKind* PaPairKind(int pair) { return pair == 1 || pair == 2 ? &kPairs[pair - 1] : nullptr; }

// Puts the value together from bytes, low byte first, so the result does not depend on the byte
// order of the machine.
int16_t PaGetI16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
void PaPutI16(uint8_t* p, int16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}
// memcpy allows a p that is not aligned for a float.
float PaGetF32(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}
void PaPutF32(uint8_t* p, float v) { std::memcpy(p, &v, 4); }

// Mode 1 copies a field out of the header, mode 2 into it; 1 is returned for any other mode or an
// unknown field. Numbered fields ignore offset and length and move their full table length, so the
// buffer for field 12 must hold 200 bytes.
int PaHeaderField(int mode, int field, int offset, int length, uint8_t* buffer, uint8_t* header) {
  int at = -1;
  int n = 0;
  if (field == 99) {
    // Field 99 addresses the area from byte 1024 on. Subtracting the offset from the limit avoids
    // an overflowing sum, and an offset past the end makes the limit negative, which refuses any
    // length.
    if (offset < 0 || length < 0 || length > kPaHeaderRecordSize - kFreeArea - offset) return 1;
    at = kFreeArea + offset;
    n = length;
  } else {
    for (const CField& f : kFields) {
      if (f.field == field) {
        at = f.offset;
        n = f.length;
      }
    }
    if (at < 0) return 1;
  }
  if (mode == 1) {
    std::memcpy(buffer, header + at, static_cast<size_t>(n));
  } else if (mode == 2) {
    std::memcpy(header + at, buffer, static_cast<size_t>(n));
  } else {
    return 1;
  }
  return 0;
}

CPaFileStore::CPaFileStore() {
  SetBufferState(1);
  m_notchGrouper = new CPaNotchGrouper(this);
}

CPaFileStore::~CPaFileStore() {
  // The buffers are released before the grouper, so the grouper's destructor finds no blocks.
  SetBufferState(0);
  delete m_notchGrouper;
}

// A name that fills its slot has no closing zero, so it must be used together with
// GetSizeNameLength.
const char* CPaFileStore::GetSizeName(int slot) const {
  return slot >= 0 && slot < kPaSizeSlots ? m_sizeNames[slot] : "";
}
int16_t CPaFileStore::GetSizeNameLength(int slot) const {
  return slot >= 0 && slot < kPaSizeSlots ? m_sizeNameLengths[slot] : 0;
}
uint32_t CPaFileStore::GetSizeColor(int slot) const {
  if (slot < 0 || slot >= kPaSizeSlots) return 0;
  uint32_t v;
  // The slot colours start at byte 80 of the colour area, four bytes each.
  std::memcpy(&v, m_colours + 80 + 4 * slot, 4);
  return v;
}

void CPaFileStore::WriteHeadCounters() {
  PaPutI16(m_head + kHeadVersion, m_version);
  PaPutI16(m_head + kHeadRecordCount, m_recordCount);
  PaPutI16(m_head + kHeadDeletedCount, m_deletedCount);
  PaPutI16(m_head + kHeadLastIndexBlock, m_lastIndexBlock);
  PaPutI16(m_head + kHeadIndexFill, m_indexFill);
  PaPutI16(m_head + kHeadLastDataBlock, m_lastDataBlock);
  PaPutI16(m_head + kHeadDataFill, m_dataFill);
}

// The live count is not stored but derived: 10 records with 3 deleted leave 7. The version is not
// taken here, since it comes from the data file.
void CPaFileStore::TakeHeadCounters() {
  m_recordCount = PaGetI16(m_head + kHeadRecordCount);
  m_deletedCount = PaGetI16(m_head + kHeadDeletedCount);
  m_liveCount = static_cast<int16_t>(m_recordCount - m_deletedCount);
  m_lastIndexBlock = PaGetI16(m_head + kHeadLastIndexBlock);
  m_indexFill = PaGetI16(m_head + kHeadIndexFill);
  m_lastDataBlock = PaGetI16(m_head + kHeadLastDataBlock);
  m_dataFill = PaGetI16(m_head + kHeadDataFill);
}

// Mode 0 frees the blocks, 1 starts an empty store, 2 takes a lock and -1 releases one. Locks
// nest: the counters are loaded with the first and written back with the last, so between locks
// the record counts read zero.
void CPaFileStore::SetBufferState(int mode) {
  switch (mode) {
    case 0:
      m_index = {};
      m_data = {};
      m_indexLocks = m_dataLocks = 0;
      break;
    case 1:
      m_index.assign(kPaInitialBlockBytes, 0);
      m_data.assign(kPaInitialBlockBytes, 0);
      m_indexLocks = m_dataLocks = 0;
      m_lastIndexBlock = 0;
      // The head takes the place of entry 0, so the first record's entry goes one entry size in.
      // Record data likewise starts at block 1.
      m_indexFill = kPaEntrySize;
      m_lastDataBlock = 1;
      m_dataFill = 0;
      m_recordCount = m_deletedCount = m_liveCount = 0;
      WriteHeadCounters();
      std::memcpy(m_index.data(), m_head, kPaHeadSize);
      break;
    case 2:
      // Without blocks no lock is counted.
      if (m_index.empty() || m_data.empty()) return;
      ++m_indexLocks;
      ++m_dataLocks;
      if (m_indexLocks == 1) {
        std::memcpy(m_head, m_index.data(), kPaHeadSize);
        TakeHeadCounters();
      }
      break;
    case -1:
      if (m_indexLocks == 0) return;
      --m_indexLocks;
      if (m_dataLocks > 0) --m_dataLocks;
      if (m_indexLocks == 0) {
        // The counters must reach the head before it is copied to the index block, or changes made
        // under the lock would be lost at the next one.
        WriteHeadCounters();
        std::memcpy(m_index.data(), m_head, kPaHeadSize);
        m_recordCount = m_deletedCount = m_liveCount = 0;
      }
      break;
    default:
      break;
  }
}

int CPaFileStore::OpenPair(int pair, const char* folder, const char* path) {
  uint8_t header[kPaHeaderRecordSize];
  const int result = ReadPairHeaders(pair, folder, path, header);
  if (result != kOk) return result;
  return LoadPair(pair, folder, path);
}

int CPaFileStore::ReadPairHeaders(int pair, const char* folder, const char* path, uint8_t* header) {
  m_error = CReadError{};
  // Drops the claim to bytes of an earlier pair, so that a failure here cannot lead LoadPair to
  // load them.
  m_pending = false;
  const CPaPairKind* kind = PaPairKind(pair);
  if (kind == nullptr || path == nullptr) return kCannotOpen;
  std::vector<uint8_t> index, data;
  // Both files are read whole and only read: a read-only pair reads as well.
  if (!ReadWholeFile(CompanionPath(folder, path, kind->indexExt).c_str(), index, false)) return kCannotOpen;
  if (!ReadWholeFile(CompanionPath(folder, path, kind->dataExt).c_str(), data, false)) return kCannotOpen;
  return ReadPairBytes(pair, std::move(index), std::move(data), header);
}

// Checks both files before it changes the head, header, names or colours, so a refused pair leaves
// those as they were. The vectors are taken by value and moved into the pending buffers on
// success.
int CPaFileStore::ReadPairBytes(int pair, std::vector<uint8_t> index, std::vector<uint8_t> data,
                                uint8_t* header) {
  m_error = CReadError{};
  m_pending = false;
  const CPaPairKind* kind = PaPairKind(pair);
  if (kind == nullptr) return kCannotOpen;

  CByteReader in(index);
  in.SetContext("index file");
  uint8_t head[kPaHeadSize];
  if (!in.ReadBytes(head, kPaHeadSize, "store head")) {
    m_error = in.Error();
    return kDamaged;
  }
  CByteReader din(data);
  din.SetContext("data file");
  int16_t version = 0;
  if (!din.ReadI16(version, "version word")) {
    m_error = din.Error();
    return kDamaged;
  }
  if (version < 0) return kNegativeVersion;
  uint8_t record[kPaHeaderRecordSize];
  if (!din.Seek(kPaDataHeaderSize) || !din.ReadBytes(record, kPaHeaderRecordSize, "header record")) {
    // A failed seek may leave the reader without an error, so one is recorded here.
    if (din.Ok()) din.Truncated("header record", kPaDataHeaderSize);
    m_error = din.Error();
    return kDamaged;
  }

  const int16_t count = PaGetI16(head + kHeadRecordCount);
  const int16_t deleted = PaGetI16(head + kHeadDeletedCount);
  int16_t lastIndex = PaGetI16(head + kHeadLastIndexBlock);
  int16_t indexFill = PaGetI16(head + kHeadIndexFill);
  int16_t lastData = PaGetI16(head + kHeadLastDataBlock);
  int16_t dataFill = PaGetI16(head + kHeadDataFill);
  // A head counter is refused at its offset in the index file.
  auto refuse = [&](const char* field, int at, int64_t value, int64_t limit) {
    in.Seek(static_cast<size_t>(at));
    int16_t ignored;
    in.ReadI16(ignored, field);
    in.OutOfRange(field, value, limit, __LINE__);
    m_error = in.Error();
    return kDamaged;
  };
  // One more than the count, because the head fills the place of entry 0: an index ten entries
  // long holds at most nine records.
  if (count < 0 || Position(0, (count + 1) * kPaEntrySize) > static_cast<int64_t>(index.size()))
    return refuse("record count", kHeadRecordCount, count,
                  static_cast<int64_t>(index.size()) / kPaEntrySize - 1);
  if (deleted < 0 || deleted > count) return refuse("deleted count", kHeadDeletedCount, deleted, count);

  const int64_t entriesEnd = static_cast<int64_t>(count + 1) * kPaEntrySize;
  const bool recomputed = version > kind->newerHeadAbove;
  if (recomputed) {
    // A later program stores these four counters in a form of its own. They are
    // worked out from the files instead: the index fill from the record count, the
    // data fill from the furthest record data. A stored position beyond the one
    // found cannot be that form (it only lowers them): the head is damaged.
    int64_t dataEnd = kPaBlockSize;
    // The count check above keeps these entries inside the index bytes. Entries of type 0 or with
    // impossible positions do not move the data end.
    for (int n = 1; n <= count; ++n) {
      const uint8_t* e = index.data() + static_cast<size_t>(n) * kPaEntrySize;
      const int16_t length = PaGetI16(e + kPaEntryLength), block = PaGetI16(e + kPaEntryBlock),
                    offset = PaGetI16(e + kPaEntryOffset);
      if (PaGetI16(e + kPaEntryType) == 0 || length < 0 || block < 0 || offset < 0 || offset > kPaBlockSize)
        continue;
      dataEnd = std::max(dataEnd, Position(block, offset) + length);
    }
    if (Position(lastIndex, indexFill) > entriesEnd)
      return refuse("last index block", kHeadLastIndexBlock, Position(lastIndex, indexFill), entriesEnd);
    if (Position(lastData, dataFill) > dataEnd)
      return refuse("last data block", kHeadLastDataBlock, Position(lastData, dataFill), dataEnd);
    lastIndex = static_cast<int16_t>(entriesEnd / kPaBlockSize);
    indexFill = static_cast<int16_t>(entriesEnd % kPaBlockSize);
    // Tested before the block number is narrowed to 16 bits.
    if (dataEnd >= static_cast<int64_t>(kPaMaxBlocks) * kPaBlockSize)
      return refuse("last data block", kHeadLastDataBlock, dataEnd / kPaBlockSize, kPaMaxBlocks - 1);
    lastData = static_cast<int16_t>(dataEnd / kPaBlockSize);
    dataFill = static_cast<int16_t>(dataEnd % kPaBlockSize);
  }
  // Every counter within the files: the bytes in use must be there.
  if (lastIndex < 0) return refuse("last index block", kHeadLastIndexBlock, lastIndex, 0);
  // A fill equal to the block size is accepted: it means a full block.
  if (indexFill < 0 || indexFill > kPaBlockSize)
    return refuse("index fill position", kHeadIndexFill, indexFill, kPaBlockSize);
  if (Position(lastIndex, indexFill) > static_cast<int64_t>(index.size()))
    return refuse("last index block", kHeadLastIndexBlock, lastIndex,
                  static_cast<int64_t>(index.size()) / kPaBlockSize);
  // The next entry goes right behind the last record: an append numbers it from here.
  if (Position(lastIndex, indexFill) != entriesEnd)
    return refuse("index fill position", kHeadIndexFill, Position(lastIndex, indexFill), entriesEnd);
  // Block 0 is not for record data, as in the empty store of SetBufferState.
  if (lastData < 1) return refuse("last data block", kHeadLastDataBlock, lastData, 1);
  if (dataFill < 0 || dataFill > kPaBlockSize)
    return refuse("data fill position", kHeadDataFill, dataFill, kPaBlockSize);
  if (Position(lastData, dataFill) > static_cast<int64_t>(data.size()))
    return refuse("last data block", kHeadLastDataBlock, lastData,
                  static_cast<int64_t>(data.size()) / kPaBlockSize);

  // Accepted: the store takes the head and the header record.
  std::memcpy(m_head, head, kPaHeadSize);
  // Recomputed counters replace the stored ones in the head, where LoadPair reads them.
  PaPutI16(m_head + kHeadLastIndexBlock, lastIndex);
  PaPutI16(m_head + kHeadIndexFill, indexFill);
  PaPutI16(m_head + kHeadLastDataBlock, lastData);
  PaPutI16(m_head + kHeadDataFill, dataFill);
  m_version = version;
  m_headRecomputed = recomputed;
  std::memcpy(m_header, record, kPaHeaderRecordSize);

  uint8_t word[2];
  PaHeaderField(1, 8, 0, 0, word, m_header);
  int16_t base = PaGetI16(word);
  // A base size outside 1 to 200 becomes 43, and is written back so that the header and m_baseSize
  // agree.
  if (base < 1 || base > 200) {
    base = 43;
    PaPutI16(word, base);
    PaHeaderField(2, 8, 0, 0, word, m_header);
  }
  m_baseSize = base;

  uint8_t names[kPaSizeSlots * kPaSizeNameBytes];
  PaHeaderField(1, 12, 0, 0, names, m_header);
  // The file's names are taken when its base size has one. Otherwise the store keeps its own names
  // and writes them to the header, so both hold the same set.
  if (names[((base - 1) % kPaSizeSlots) * kPaSizeNameBytes] != 0) {
    for (int k = 0; k < kPaSizeSlots; ++k) {
      std::memcpy(m_sizeNames[k], names + k * kPaSizeNameBytes, kPaSizeNameBytes);
      // "38" has length 2; a name without a zero gets the full kPaSizeNameBytes.
      const void* end = std::memchr(m_sizeNames[k], 0, kPaSizeNameBytes);
      m_sizeNameLengths[k] = static_cast<int16_t>(
          end != nullptr ? static_cast<const char*>(end) - m_sizeNames[k] : kPaSizeNameBytes);
    }
  } else {
    PaHeaderField(2, 12, 0, 0, reinterpret_cast<uint8_t*>(m_sizeNames), m_header);
  }

  uint8_t colours[kPaColourAreaBytes];
  PaHeaderField(1, 99, 0, kPaColourAreaBytes, colours, m_header);
  uint32_t first;
  std::memcpy(&first, colours + 80, 4);
  // The colour of slot 0 decides for the whole area: zero means that the store's colours stay and
  // go into the header.
  if (first != 0) {
    std::memcpy(m_colours, colours, kPaColourAreaBytes);
  } else {
    PaHeaderField(2, 99, 0, kPaColourAreaBytes, m_colours, m_header);
  }
  // Copied last, so the caller sees the base size, names and colours as settled above.
  if (header != nullptr) std::memcpy(header, m_header, kPaHeaderRecordSize);

  m_pendingIndex = std::move(index);
  m_pendingData = std::move(data);
  m_pending = true;
  return kOk;
}

// Works once for each successful ReadPairBytes: the pending mark is cleared, and a second call
// returns kCannotOpen.
int CPaFileStore::LoadPair(int pair, const char* folder, const char* path) {
  (void)folder;
  (void)path;
  // The files were read whole with their headers; what they hold is loaded here.
  if (!m_pending || PaPairKind(pair) == nullptr) return kCannotOpen;
  m_pending = false;
  const int16_t lastIndex = PaGetI16(m_head + kHeadLastIndexBlock);
  const int16_t lastData = PaGetI16(m_head + kHeadLastDataBlock);
  // The blocks the head names, no more; the part of the last block past the file's
  // end reads as zero.
  const size_t indexBytes = static_cast<size_t>(lastIndex + 1) * kPaBlockSize;
  const size_t dataBytes = static_cast<size_t>(lastData + 1) * kPaBlockSize;
  m_index.assign(indexBytes, 0);
  m_data.assign(dataBytes, 0);
  std::memcpy(m_index.data(), m_pendingIndex.data(), std::min(indexBytes, m_pendingIndex.size()));
  std::memcpy(m_data.data(), m_pendingData.data(), std::min(dataBytes, m_pendingData.size()));
  // Puts the accepted head over the one from the file. Otherwise the first lock would copy the
  // file's own counters back and lose the recomputed ones.
  std::memcpy(m_index.data(), m_head, kPaHeadSize);
  m_pendingIndex = {};
  m_pendingData = {};
  m_indexLocks = m_dataLocks = 0;
  // The counts stay zero until the first lock takes them from the head.
  m_recordCount = m_deletedCount = m_liveCount = 0;
  return kOk;
}
