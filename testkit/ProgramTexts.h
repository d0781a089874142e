// The program's text table as the window layer's text source, as the studio sets it
// up: tests hand it to AfxSetTextSource so that dialogs show their own texts.
#pragma once
#include "base/TextTable.h"
#include "platform/core/String.h"

inline bool ProgramText(int number, CString* out) {
  char text[256] = {};
  if (g_textTable.Query(1, number, text) != 0) return false;
  *out = text;
  return true;
}

#ifdef VK_TEST_PROGRAM_DIR
#include <fstream>
#include <iterator>
#include <string>

// The import program's texts as it looks them up: its own table in its resource
// folder first, then the shared one.
inline bool ImportProgramText(int number, CString* out) {
  static CTextTable* own = [] {
    auto* table = new CTextTable;
    std::ifstream in(std::string(VK_TEST_PROGRAM_DIR) + "/Vekconv/vekconvstr.edt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    table->Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return table;
  }();
  char text[256] = {};
  if (own->Query(1, number, text) != 0 && g_textTable.Query(1, number, text) != 0) return false;
  *out = text;
  return true;
}
#endif
