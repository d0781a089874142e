// The laid-out program folder's shared text table, for the fabric dialogs' tests: they
// check the texts a user is shown, not only their numbers.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "base/TextTable.h"

inline void UseProgramTexts() {
  std::ifstream in(std::string(VK_PEXA_RESOURCES) + "/../vekstr.edt", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  g_textTable.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

inline void DropProgramTexts() { g_textTable.Parse(nullptr, 0); }
