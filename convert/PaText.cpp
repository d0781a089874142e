/*
 * Walks the GBK text character by character and stops before the one that would pass the byte
 * limit.
 */
#include "convert/PaText.h"

std::string PaCutText(const char* text, size_t n, size_t most) {
  size_t end = 0;
  while (end < n && text[end] != 0) {
    const auto lead = static_cast<unsigned char>(text[end]);
    const size_t width = lead >= 0x81 && lead <= 0xFE && end + 1 < n && text[end + 1] != 0 ? 2 : 1;
    if (end + width > most) break;
    end += width;
  }
  return std::string(text, end);
}
