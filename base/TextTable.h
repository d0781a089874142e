// CTextTable (g_textTable): the numbered interface texts of "vekstr.edt".
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ByteSpan.h"

// One entry: the number and a text of at most 127 bytes and its terminator.
struct TextEntry {
  int32_t number;
  char text[128];
};
static_assert(sizeof(TextEntry) == 132);

class CTextTable {
 public:
  // The most entries a table takes; the lines after them are not read.
  static constexpr int32_t kMaxEntries = 65536;

  CTextTable();  // empty: the file is loaded by Query(0, ...) or Reload (start-up)
  CTextTable(const CTextTable&) = delete;
  CTextTable& operator=(const CTextTable&) = delete;
  virtual ~CTextTable();

  // mode 0 loads the file; mode 1 copies the text of `number` into out[128] and
  // answers 0, or the empty text and 1 when no entry has the number.
  int16_t Query(int mode, int32_t number, char* out);
  void Reload();
  // Replaces the entries by those of a file's bytes: each line "number,text"; lines
  // that are empty, begin with ';', hold no comma or a number part longer than 19
  // characters are skipped. Past kMaxEntries the rest is dropped (out of range).
  void Parse(const uint8_t* data, size_t size);

  int GetCount() const { return m_count; }
  int GetCapacity() const { return m_capacity; }
  // Why the last load stopped early (kNone when it read every line).
  const CReadError& LastReadError() const { return m_error; }

 private:
  int32_t m_capacity = 0;
  int32_t m_count = 0;
  TextEntry* m_entries = nullptr;
  CReadError m_error;
};

extern CTextTable g_textTable;
