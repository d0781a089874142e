// CPieceTable: the pattern's pieces, one per size (a main piece and its size
// variants), with names, colours, checked flags, the shown list and its filter;
// CPieceNameRecord: the name, colour and size number of one piece.
// Positions in the table and in the shown list are 1-based.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CPieceNameRecord : public CObject {
  DECLARE_DYNAMIC(CPieceNameRecord)

 public:
  // The colour of a piece before the piece commands give it one: black.
  static constexpr int32_t kDefaultColor = 0;

  void CopyFrom(const CPieceNameRecord& other) { *this = other; }

  int32_t pieceId = -1;
  int32_t parentId = -1;
  int32_t sizeNumber = -1;  // -1 when not set
  CString name;
  int32_t color = kDefaultColor;
};

class CPieceTable : public CObject {
  DECLARE_DYNAMIC(CPieceTable)

 public:
  struct Entry {
    int32_t pieceId;
    int32_t checked;    // 1 checked, 0 not
    int32_t nameIndex;  // position of the name record: always the entry's own position
    int32_t parentId;   // 0 for a main piece, else the main piece's id
  };
  struct ShownEntry {
    int32_t pieceId;
    int32_t shown;     // 1 when made; changed by SetPieceShown
    int32_t position;  // of the piece's entry
  };
  // One record of GetPieceTree's block.
  struct TreeRecord {
    int32_t pieceId;
    int32_t parentPosition;  // 0 for a main piece, else the parent's 1-based record
    int32_t sizeNumber;
  };

  CPieceTable() = default;
  CPieceTable(const CPieceTable&) = delete;  // CopyTo copies the contents
  CPieceTable& operator=(const CPieceTable&) = delete;

  void Clear();
  void Reserve(int n);
  int GetEntryCapacity() const { return static_cast<int>(m_entries.capacity()); }
  int GetPieceCount() const { return static_cast<int>(m_entries.size()); }
  int GetLastPieceId() const { return m_lastId; }

  void GetSizeRange(int* sizeCount, int* baseSize) const;
  int SetSizeRange(int sizeCount, int baseSize);

  int AddPiece(const char* name);  // the main piece's id
  int AddPieceEntry();
  int AddNameRecord(int pieceId, int parentId, int sizeNumber);
  int RemovePiece(int pieceId);
  int RemoveEntries(int position, int count);

  int GetCurrentPiece() const { return m_currentPiece; }
  int SetCurrentPiece(int pieceId);
  int GetCurrentShownIndex() const;

  int GetPieceIndex(int pieceId) const;  // 0 when absent
  int GetPieceIdAt(int position) const;  // 0 out of range
  int GetShownPieceCount() const { return static_cast<int>(m_shown.size()); }
  int GetShownPieceId(int shownPosition) const;
  int GetPieceParent(int pieceId) const;      // -1 when absent
  int GetPieceSizeNumber(int pieceId) const;  // -1 when absent

  // 0 done, 1 when the piece (or position) is missing.
  int GetPieceName(int pieceId, CString& name) const;
  int SetPieceName(int pieceId, const char* name);
  int GetPieceNameAt(int position, CString& name) const;
  int GetShownPieceName(int shownPosition, CString& name) const;
  int SetShownPieceName(int shownPosition, const char* name);
  int GetPieceColor(int pieceId, int32_t* color) const;
  int SetPieceColor(int pieceId, int32_t color);
  int GetPieceColorAt(int position, int32_t* color) const;
  int GetShownPieceColor(int shownPosition, int32_t* color) const;
  int SetShownPieceColor(int shownPosition, int32_t color);
  bool IsPieceChecked(int pieceId) const;
  int SetPieceChecked(int pieceId, int flag);
  bool IsPieceShown(int pieceId) const;
  int SetPieceShown(int pieceId, int flag);
  void ShowOnlyPiece(int pieceId);  // every other listed piece hidden

  int GetPieceFilter() const { return m_filter; }
  void SetPieceFilter(int filter);
  void RebuildShownList();

  int GetMainPieceCount() const;
  int GetMainPieceIndex(int pieceId) const;
  int GetMainPieceId(int n) const;
  int GetMainPieceIds(int32_t** ids) const;  // a new block (FreeMem); *ids is freed first
  int GetPieceFamilyCount(int pieceId) const;
  int GetPieceFamilyMember(int pieceId, int k) const;

  // The hierarchy the pattern file stores: one record per entry, in entry order,
  // in a new block (FreeMem); *longestName is the longest name in bytes. A size
  // variant whose parent is not in the table is kept as a main piece, so that a
  // save never drops a piece. False (and no block) when the table is empty.
  bool GetPieceTree(int* count, int* longestName, TreeRecord** block) const;

  void CopyTo(CPieceTable& other) const;
  void SwapContents(CPieceTable& other);

  const Entry* GetEntryAt(int position) const;  // null out of range

 private:
  void MakeRoom(int more);
  int Append(int32_t pieceId, int32_t parentId, int32_t sizeNumber, const char* name);
  CPieceNameRecord* FindRecord(int pieceId);
  const CPieceNameRecord* FindRecord(int pieceId) const;
  int ShownPieceId(int shownPosition) const;

  int32_t m_sizeCount = 0;
  int32_t m_baseSize = 0;
  int32_t m_filter = 0;
  std::vector<Entry> m_entries;
  std::vector<ShownEntry> m_shown;
  int32_t m_currentPiece = -1;
  int32_t m_lastId = 0;
  std::vector<CPieceNameRecord> m_records;  // one per entry, in entry order
};
