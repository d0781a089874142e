// CTextTable (g_textTable): the numbered interface texts of "vekstr.edt".
#pragma once
#include <cstdint>

// One entry: the number and a text of at most 127 bytes and its terminator.
struct TextEntry {
  int32_t number;
  char text[128];
};
static_assert(sizeof(TextEntry) == 132);

class CTextTable {
 public:
  CTextTable();  // loads the file of the program folder
  CTextTable(const CTextTable&) = delete;
  CTextTable& operator=(const CTextTable&) = delete;
  virtual ~CTextTable();

  // mode 0 loads the file; mode 1 copies the text of `number` into out[128] and
  // answers 0, or the empty text and 1 when no entry has the number.
  int16_t Query(int mode, int32_t number, char* out);
  void Reload();

  int GetCount() const { return m_count; }
  int GetCapacity() const { return m_capacity; }

 private:
  int32_t m_capacity = 0;
  int32_t m_count = 0;
  TextEntry* m_entries = nullptr;
};

extern CTextTable g_textTable;
