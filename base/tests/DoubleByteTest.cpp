/*
 * Checks the two text helpers for strings that mix single-byte and GBK double-byte characters. One
 * counts characters within the first n bytes while copying the text, and the other converts
 * between character indices and byte offsets. Both tests run tables whose output variables start
 * at -1, so a call that writes nothing cannot pass as a real 0.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/DoubleByte.h"

TEST(DoubleByte, CountsCharactersByGbkLeadBytes) {
  struct Row { const char* name; const char* text; int16_t n; int16_t chars; };
  static const Row rows[] = {
      {"two single, one double", "ab\xD6\xD0", 4, 3},
      {"a tilde is a character of its own", "a~b", 3, 3},
      {"tilde before a double-byte character", "~\xD6\xD0", 3, 2},
      {"0x7F, 0x80 and 0xFF are single", "\x7F\x80\xFF", 3, 3},
      {"lowest and highest lead bytes", "\x81\x40\xFE\xFE", 4, 2},
      {"lead byte as the last of n bytes counts once", "a\xD6\xD0", 2, 2},
      {"only the first n bytes count", "abcdef", 3, 3},
      {"empty", "", 0, 0},
  };
  // A lead byte in the last counted position has no partner within n, so "a\xD6\xD0" with n = 2
  // gives two characters.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    char copy[16] = {};
    int16_t bytes = -1, chars = -1;
    CountTextChars(r.text, r.n, copy, &bytes, &chars);
    EXPECT_EQ(bytes, r.n);
    EXPECT_EQ(chars, r.chars);
    // The copy holds the whole string even where n is shorter: "abcdef" with n = 3 still copies
    // six characters.
    EXPECT_STREQ(copy, r.text);
  }
}

TEST(DoubleByte, MapsCharacterIndicesAndByteOffsets) {
  // "A", a double-byte character, "~", "B", a double-byte character: 7 bytes, 5 characters.
  const char text[] = "A\xB0\xA1~B\xC4\xE3";
  // Mode 1 turns a character index into a byte offset, mode 0 does the reverse. Rejected positions
  // also give 0, so 0 alone does not tell a failure from the start of the text.
  struct Row { int mode; int16_t position; int16_t want; };
  static const Row rows[] = {
      {1, 0, 0}, {1, 1, 1}, {1, 2, 3}, {1, 3, 4}, {1, 4, 5},
      {1, 5, 7},   // just past the last character
      {1, 6, 0},   // beyond
      {1, -1, 0},
      {0, 0, 0}, {0, 1, 1}, {0, 3, 2}, {0, 4, 3}, {0, 5, 4},
      {0, 7, 5},   // the end of the text
      {0, 2, 0},   // inside a double-byte character
      {0, 6, 0},
      {0, 8, 0},   // beyond
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " position " << r.position);
    int16_t out = -1;
    MapTextPosition(r.mode, text, 7, r.position, &out);
    EXPECT_EQ(out, r.want);
  }
  // Four bytes: two single and one double-byte character.
  const char small[] = "ab\xD6\xD0";
  int16_t out = -1;
  MapTextPosition(1, small, 4, 2, &out);
  EXPECT_EQ(out, 2);
  MapTextPosition(1, small, 4, 3, &out);
  EXPECT_EQ(out, 4);
  MapTextPosition(1, small, 4, 5, &out);
  EXPECT_EQ(out, 0);
  MapTextPosition(0, small, 4, 4, &out);
  EXPECT_EQ(out, 3);
  MapTextPosition(0, small, 4, 3, &out);
  EXPECT_EQ(out, 0);
}
