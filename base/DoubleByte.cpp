/*
 * Counts characters and converts between byte offsets and character indexes by walking the text
 * from its first byte, since a byte in the lead range may also be the second half of a character.
 */
#include "base/DoubleByte.h"

#include <cstring>

namespace {

bool IsLeadByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x81 && b <= 0xFE;
}

// Bytes taken by the character that starts at text[b].
int CharBytes(const char* text, int b) { return IsLeadByte(text[b]) ? 2 : 1; }

}  // namespace

void CountTextChars(const char* text, int16_t n, char* dest, int16_t* byteCount,
                    int16_t* charCount) {
  if (dest) std::strcpy(dest, text);
  int count = 0;
  for (int b = 0; b < n; b += CharBytes(text, b)) ++count;
  *byteCount = n;
  *charCount = static_cast<int16_t>(count);
}

void MapTextPosition(int mode, const char* text, int16_t n, int16_t position, int16_t* out) {
  int k = 0;
  int b = 0;
  for (; b < n; b += CharBytes(text, b), ++k) {
    if (mode == 1 ? k == position : b == position) {
      *out = static_cast<int16_t>(mode == 1 ? b : k);
      return;
    }
  }
  // b can end at n + 1 after a cut-off lead byte, so position is compared with n, not b.
  if (mode == 1)
    *out = static_cast<int16_t>(position == k ? n : 0);
  else
    *out = static_cast<int16_t>(position == n ? k : 0);
}
