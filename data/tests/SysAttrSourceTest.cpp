/*
 * Checks the text form of the parameter files, in which each line names a word, a kind and a
 * value, and the parser fills a block of 16-bit words from them. One parser works on the full
 * block and the other on a block whose size the caller gives. Refused texts must leave an error
 * that names the line.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data/tools/SysAttrSource.h"

TEST(SysAttrSource, SetsWordsLowWordFirstAndLeavesTheRestZero) {
  static const char kText[] =
      "; comment line\n"
      "\n"
      "24 short 3        ; a short\n"
      "50 int 0xFFFFFFFF ; all bits\n"
      "13 float 1.5\r\n"
      "4094 int -2\n"
      "7 short 65535\n";
  // Left unset on purpose of the check: the count of nonzero words below holds only if the parser
  // itself clears the block.
  int16_t words[kSourceBlockWords];
  std::string error;
  ASSERT_TRUE(ParseSysAttrSource(kText, words, &error)) << error;
  EXPECT_EQ(words[24], 3);
  EXPECT_EQ(words[50], -1);
  EXPECT_EQ(words[51], -1);
  float f = 1.5f;
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  EXPECT_EQ(static_cast<uint16_t>(words[13]), bits & 0xFFFF);
  EXPECT_EQ(static_cast<uint16_t>(words[14]), bits >> 16);
  EXPECT_EQ(words[4094], -2);
  // -2 is 0xFFFFFFFE, so the low word reads -2 and the high word -1.
  EXPECT_EQ(words[4095], -1);
  // A short may be written unsigned up to 65535, which reads back as -1.
  EXPECT_EQ(words[7], -1);
  int nonzero = 0;
  for (int16_t w : words) nonzero += w != 0;
  EXPECT_EQ(nonzero, 7);  // the low word of 1.5f is 0
}

TEST(SysAttrSource, RefusesMalformedLinesNamingTheLine) {
  struct Row { const char* name; const char* text; };
  // An int takes two words: at 4095 its second would be 4096, past the end, and at 50 it also
  // claims 51.
  static const Row rows[] = {
      {"missing value", "24 short\n"},
      {"unknown kind", "24 long 1\n"},
      {"word past the block", "4096 short 1\n"},
      {"negative word", "-1 short 1\n"},
      {"int over the last word", "4095 int 1\n"},
      {"short out of range", "24 short 70000\n"},
      {"int out of range", "50 int 0x1FFFFFFFF\n"},
      {"not a number", "24 short one\n"},
      {"trailing junk in the value", "24 short 1x\n"},
      {"text after the value", "24 short 1 2\n"},
      {"float not finite", "13 float inf\n"},
      {"word set twice", "24 short 1\n24 short 2\n"},
      {"int overlapping a short", "51 short 1\n50 int 1\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    int16_t words[kSourceBlockWords];
    std::string error;
    EXPECT_FALSE(ParseSysAttrSource(r.text, words, &error));
    EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
  }
}

// The other default parameter files use the same form over a smaller block.
TEST(SysAttrSource, SmallerBlocksRefuseWordsPastTheirEnd) {
  int16_t words[40];
  std::string error;
  ASSERT_TRUE(ParseParSource("0 int 0x00FF0001\n39 short -1\n", words, 40, &error)) << error;
  EXPECT_EQ(words[0], 1);
  EXPECT_EQ(words[1], 0xFF);
  EXPECT_EQ(words[39], -1);
  EXPECT_FALSE(ParseParSource("40 short 1\n", words, 40, &error));
  EXPECT_NE(error.find("0 to 39"), std::string::npos) << error;
  // Word 39 exists, but the int's high word would be word 40.
  EXPECT_FALSE(ParseParSource("39 int 1\n", words, 40, &error));
}
