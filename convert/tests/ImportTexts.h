// The import program's texts as its dialogs look them up: its own table
// (Vekconv/vekconvstr.edt of the built program folder) before the shared one.
#pragma once
#include <fstream>
#include <iterator>
#include <string>

#include "base/TextTable.h"
#include "platform/core/String.h"

inline bool ImportText(int number, CString* out) {
  static CTextTable* own = [] {
    auto* t = new CTextTable;
    std::ifstream in(std::string(VK_TEST_PROGRAM_DIR) + "/Vekconv/vekconvstr.edt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    t->Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return t;
  }();
  char text[128];
  if (own->Query(1, number, text) != 0 && g_textTable.Query(1, number, text) != 0) return false;
  *out = text;
  return true;
}
