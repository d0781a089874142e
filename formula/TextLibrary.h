// CTextLibrary: a named list of short texts the user keeps for reuse (labels, notes),
// offered for picking by the text dialogs and kept as ".czl" files in the Text folder.
//
// File (little-endian): a 16-bit count, then count blocks of 64 bytes, each holding
// one NUL-terminated text padded as it is held in memory.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "base/ByteSpan.h"
#include "draw/LibraryFolders.h"
#include "draw/LibraryItem.h"

class CTextLibrary : public CLibraryArray {
 public:
  static constexpr int kBlockSize = 64;
  static constexpr int kMaxTextLength = kBlockSize - 1;
  static constexpr int16_t kBlockStep = 24;
  // The most texts a library holds: its block count, rounded up, stays 16-bit.
  static constexpr int16_t kMaxCount = INT16_MAX - kBlockStep;

  CTextLibrary();
  ~CTextLibrary() override;

  // An empty library: count 0, 24 zero-filled blocks.
  void Init();
  // Frees every block and the block array (count and capacity 0).
  void FreeAll();

  // Reads the library `name` from the Text folder (".czl"), read-only. 0 read; -1
  // the file cannot be opened (nothing changes); 1 damaged (nothing changes,
  // LastError says where, and this library does not save over that file until it
  // loads from it).
  int16_t Load(const char* name);
  // The same from a file's bytes.
  int16_t Parse(CByteReader& reader);
  // Writes the count and the first count blocks as `name` in the Text folder,
  // through a temporary file. 0 written; 1 not written (the path cannot be made, the
  // file could not be written, or it is the file whose last load here failed).
  int16_t Save(const char* name) const;
  void Serialize(CByteWriter& writer) const;
  const CReadError& LastError() const { return m_error; }
  LibraryLoadState GetLoadState() const { return m_loadState; }

  // Appends a text, growing the library first when it is full. 0 added; 1 refused
  // (null, longer than 63 bytes, or the library at its limit), the library unchanged.
  int AddText(const char* text);
  // Makes room for newCount texts: ((newCount - 1) / 24 + 1) x 24 zero-filled blocks,
  // the texts held copied into the first; the count becomes newCount. 0, or 1 when
  // newCount is below 1 or above the limit (nothing changes).
  int Grow(int newCount);
  // Copies text `index` (0-based) into out[64]: its length, or 0 (nothing copied)
  // when the index is negative or not below the count.
  int GetText(int index, char* out) const;

  int16_t GetTextCount() const { return m_textCount; }
  int16_t GetBlockCount() const { return m_blockCount; }

 private:
  using Block = std::array<char, kBlockSize>;

  int16_t m_textCount = 0;
  int16_t m_blockCount = 0;
  std::vector<Block> m_blocks;  // m_blockCount blocks
  CReadError m_error;
  LibraryLoadState m_loadState = LibraryLoadState::kNotLoaded;
  std::vector<CString> m_failedPaths;  // files whose load here failed: never saved over
};
