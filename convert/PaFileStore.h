// CPaFileStore: a PA file pair (index file and data file, 4096-byte blocks) read whole
// into memory, with its head, header record, size names and colours, and the record
// access over both blocks. Coordinates are centimetres, angles degrees.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/BoundBox.h"
#include "base/ByteSpan.h"

// The pair's layout.
constexpr int kPaBlockSize = 4096;
constexpr int kPaEntrySize = 64;
constexpr int kPaEntriesPerBlock = 64;
constexpr int kPaHeadSize = 64;
constexpr int kPaDataHeaderSize = 20;
constexpr int kPaHeaderRecordSize = 4076;
constexpr int kPaSizeSlots = 20;
constexpr int kPaSizeNameBytes = 10;
constexpr int kPaColourAreaBytes = 160;
// The memory blocks start at this size and grow only when a file needs more.
constexpr size_t kPaInitialBlockBytes = 0x80000;
// Block numbers are 16-bit: neither file can have more blocks than this.
constexpr int kPaMaxBlocks = 32768;
constexpr size_t kPaMaxStoreBytes = static_cast<size_t>(kPaMaxBlocks) * kPaBlockSize;
// Points in one record (a 16-bit count) and the buffers that hold any record: the
// data buffer n + 12 points (a text polyline's placement after its points), the
// companion buffer a text head and the longest text.
constexpr int kPaMaxPoints = 32767;
constexpr size_t kPaDataBufferBytes = (static_cast<size_t>(kPaMaxPoints) + 12) * 8;
constexpr size_t kPaCompanionBufferBytes = 24 + 32767;
// Record numbers are 16-bit.
constexpr int kPaMaxRecords = 32767;

// Companion pairs: the extensions and the data file version above which the head's
// four fill counters are stored in a form of a later program.
struct CPaPairKind {
  const char* indexExt;
  const char* dataExt;
  int16_t newerHeadAbove;
};
const CPaPairKind* PaPairKind(int pair);  // 1 ".pa1"/".pa2", 2 ".mk1"/".mk2"; null otherwise

// Header record fields (mode 1 reads the field into the buffer, 2 writes it); field
// 99 is the free area from byte 1024 at `offset` for `length` bytes. 0 done, 1 for an
// unknown field or a free-area range outside the record.
int PaHeaderField(int mode, int field, int offset, int length, uint8_t* buffer, uint8_t* header);

// Index entry offsets.
enum PaEntryField : int {
  kPaEntryType = 0,
  kPaEntryColour = 2,
  kPaEntryStyle1 = 4,
  kPaEntryBox = 10,
  kPaEntryCount = 26,
  kPaEntryLength = 28,
  kPaEntryBlock = 30,
  kPaEntryOffset = 32,
  kPaEntrySizeNumber = 34,
  kPaEntryPiece = 36,
  kPaEntryLineKind = 46,
  kPaEntryNotch = 48,
};

int16_t PaGetI16(const uint8_t* p);
void PaPutI16(uint8_t* p, int16_t v);
float PaGetF32(const uint8_t* p);
void PaPutF32(uint8_t* p, float v);

class CPaNotchGrouper;

class CPaFileStore {
 public:
  CPaFileStore();
  virtual ~CPaFileStore();
  CPaFileStore(const CPaFileStore&) = delete;
  CPaFileStore& operator=(const CPaFileStore&) = delete;

  // Results of ReadPairHeaders, OpenPair and LoadPair.
  enum : int {
    kOk = 0,
    kCannotOpen = 1,   // a file of the pair is missing or cannot be read
    kNegativeVersion = -1,
    kDamaged = 2,      // a counter beyond the files or a file shorter than its head: Error()
  };

  // 0 free, 1 allocate and reset, 2 lock (the first lock takes the working state from
  // the head), -1 unlock (the last unlock writes it back).
  void SetBufferState(int mode);

  // Reads the pair's headers and loads both files. Nothing of a refused pair is
  // kept: the store stays as it was.
  int OpenPair(int pair, const char* folder, const char* path);
  // The head, data file header and header record into the store (header record copy
  // into `header`, kPaHeaderRecordSize bytes). Both files are read whole, read-only.
  int ReadPairHeaders(int pair, const char* folder, const char* path, uint8_t* header);
  // ReadPairHeaders over the bytes of the two files (taken over by the store).
  int ReadPairBytes(int pair, std::vector<uint8_t> index, std::vector<uint8_t> data, uint8_t* header);
  // The blocks of the pair whose headers were accepted last.
  int LoadPair(int pair, const char* folder, const char* path);
  // Why the last pair was refused: the file (in the context), the field and offset.
  const CReadError& Error() const { return m_error; }
  // True when the data file was made by a later program and the four fill counters
  // were worked out from the files rather than taken from the head.
  bool HeadRecomputed() const { return m_headRecomputed; }

  int16_t GetRecordCount() const { return m_recordCount; }
  int16_t GetDeletedCount() const { return m_deletedCount; }
  int16_t GetLiveCount() const { return m_liveCount; }
  int16_t GetBaseSizeNumber() const { return m_baseSize; }
  int16_t GetVersion() const { return m_version; }
  // Slot 0 to 19: the name (not terminated when it fills its 10 bytes) and its length.
  const char* GetSizeName(int slot) const;
  int16_t GetSizeNameLength(int slot) const;
  uint32_t GetSizeColor(int slot) const;
  int GetPieceCount() const { return m_pieceCount; }
  // Clusters the live records of sizes below 200 whose boxes, grown by 0.5, overlap
  // into garment pieces 1, 2, ... in the order they were opened, writing -n - 1 into
  // each record's garment piece field; the piece count follows.
  void GroupPieces();
  void SetPieceCount(int count) { m_pieceCount = count; }
  const uint8_t* GetHeaderRecord() const { return m_header; }
  const uint8_t* GetHead() const { return m_head; }
  CPaNotchGrouper* GetNotchGrouper() { return m_notchGrouper; }

  // Working fill state.
  int16_t LastIndexBlock() const { return m_lastIndexBlock; }
  int16_t IndexFill() const { return m_indexFill; }
  int16_t LastDataBlock() const { return m_lastDataBlock; }
  int16_t DataFill() const { return m_dataFill; }
  size_t IndexBytes() const { return m_index.size(); }
  size_t DataBytes() const { return m_data.size(); }
  const uint8_t* IndexBlock() const { return m_index.data(); }
  const uint8_t* DataBlock() const { return m_data.data(); }

  // -- record access
  // Record n into entry[64], data and companion. Nothing happens outside 1 to the
  // record count (returns 1). An unreadable record (negative length, offset beyond
  // the block, a block outside the data, counts or texts that do not fit the
  // buffers) comes back with kind -1 and RecordError() says why (returns 2).
  int ReadRecord(int n, uint8_t* entry, std::span<uint8_t> data, std::span<uint8_t> companion);
  // Mode 1 reads entry n and gives its data block, offset and length; 2 puts them
  // into the entry and writes it as entry n; 3 puts them into the entry and appends
  // it, giving its new number through n. 0 done, 1 refused (n outside the index, or
  // no room left).
  int AccessIndexEntry(int mode, uint8_t* entry, int* n, int16_t* block, int16_t* offset, int16_t* length);
  // Moves a record's data by kind between the data block and the buffers: 1 reads
  // from (block, offset) and gives the position after it, 2 writes there, 3 appends
  // and gives where it went and its length, 4 only gives the append position. 0
  // done, 1 refused (a piece beyond the data or the buffers): RecordError().
  int AccessRecordData(int mode, int16_t* block, int16_t* offset, int16_t* length, int kind,
                       std::span<uint8_t> data, std::span<uint8_t> companion);
  // Direction 1 store to buffer, 2 buffer to store at (block, offset), 3 at the
  // append position (block, offset) of that store; store 1 index, 2 data. Runs over
  // block ends. Reading stops at the loaded bytes; writing grows the store up to
  // kPaMaxStoreBytes. 0 done, 1 refused with nothing moved.
  int TransferBytes(int direction, int store, uint8_t* buffer, int length, int16_t* block, int16_t* offset);
  // The box of a record's geometry by kind; other kinds leave the box. The buffers
  // are those a read filled.
  static int GetRecordBounds(int kind, std::span<const uint8_t> data, std::span<const uint8_t> companion,
                             CBoundBox* box);
  const CReadError& RecordError() const { return m_recordError; }

  // -- editing (in memory only; nothing is written back to the files)
  // Marks record n deleted (its type negated). 0 done or already deleted or empty,
  // 1 for a number outside 1 to the record count.
  int DeleteRecord(int n);
  // Takes back a deletion made by DeleteRecord (the type made positive again).
  int RestoreRecord(int n);
  // Stores a record of `type` from the caller's entry (attribute fields filled),
  // data and companion, in an empty entry with room or behind the last one; its
  // number through *n, or 0 when nothing was stored: a degenerate box (below 0.0001
  // both ways; points, texts and piece attributes excepted), a type without a data
  // length, or a failing write (the store then as it was).
  int AddRecord(int type, uint8_t* entry, std::span<uint8_t> data, std::span<uint8_t> companion, int* n);
  // The data length of `type` and where it goes: mode 2 into empty entry *n, mode 3
  // appended. 0, or 1 for a type without a data length (outputs not set).
  int FindRecordRoom(int type, std::span<const uint8_t> companion, int16_t* length, int* mode, int* n);
  int WriteCount(int store) const { return store == 1 ? m_indexWrites : m_dataWrites; }

 protected:
  bool RecordFailed(const char* field, size_t offset, int64_t value, int64_t limit);

  uint8_t m_header[kPaHeaderRecordSize] = {};
  int16_t m_recordCount = 0;
  int16_t m_deletedCount = 0;
  int16_t m_liveCount = 0;
  int16_t m_baseSize = 0;
  char m_sizeNames[kPaSizeSlots][kPaSizeNameBytes] = {};
  int16_t m_sizeNameLengths[kPaSizeSlots] = {};
  uint8_t m_head[kPaHeadSize] = {};
  int16_t m_version = 0;
  int16_t m_lastIndexBlock = 0;
  int16_t m_indexFill = 0;
  int16_t m_lastDataBlock = 0;
  int16_t m_dataFill = 0;
  std::vector<uint8_t> m_index;
  std::vector<uint8_t> m_data;
  int m_indexLocks = 0;
  int m_dataLocks = 0;
  int m_indexWrites = 0;
  int m_dataWrites = 0;
  uint8_t m_colours[kPaColourAreaBytes] = {};
  int m_pieceCount = 0;
  CPaNotchGrouper* m_notchGrouper = nullptr;  // owned

 private:
  int FlipRecordType(int n, bool deleting);
  void WriteHeadCounters();
  void TakeHeadCounters();

  CReadError m_error;
  CReadError m_recordError;
  bool m_headRecomputed = false;
  // What ReadPairHeaders accepted, for LoadPair.
  std::vector<uint8_t> m_pendingIndex;
  std::vector<uint8_t> m_pendingData;
  bool m_pending = false;
};
