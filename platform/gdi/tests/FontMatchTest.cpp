/*
 * Checks which font file a LOGFONT is matched to and how GBK bytes are decoded to UTF-8. Tables of
 * requests run through one function each, and a separate pair compares two weights. The font tests
 * build their requests with a shared helper and need suitable fonts on the machine.
 */
#include "platform/gdi/FontMatch.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

LOGFONT Face(const char* name, BYTE charset = ANSI_CHARSET, int weight = FW_NORMAL) {
  LOGFONT lf;
  std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
  lf.lfCharSet = charset;
  lf.lfWeight = weight;
  return lf;
}

TEST(FontMatch, ChineseNamesAndCharsetsMapToTheCjkFace) {
  struct Row { const char* name; LOGFONT lf; bool cjk; };
  const Row rows[] = {
      {"GBK Song face name", Face("\xCB\xCE\xCC\xE5"), true},  // "宋体"
      {"Latin Chinese name", Face("SimHei"), true},
      {"Chinese charset", Face("Arial", GB2312_CHARSET), true},
      {"empty name is the default face", Face(""), true},
      {"Latin face", Face("Arial"), false},
      {"unknown face falls back", Face("No Such Face 123"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SFontFile file;
    // Even a face nobody has must succeed with a fallback file, so this holds for all the rows.
    ASSERT_TRUE(FindFontFile(row.lf, file));
    EXPECT_FALSE(file.path.empty());
    EXPECT_EQ(row.cjk, file.cjk) << file.path;
  }
}

TEST(FontMatch, WeightPicksTheBoldStyle) {
  SFontFile normal, bold;
  ASSERT_TRUE(FindFontFile(Face("DejaVu Sans"), normal));
  // The requests differ in weight alone, so two different paths show that weight takes part in the
  // match.
  ASSERT_TRUE(FindFontFile(Face("DejaVu Sans", ANSI_CHARSET, FW_BOLD), bold));
  EXPECT_NE(normal.path, bold.path);
}

TEST(GbkToUtf8, DecodesAndReplacesWhatIsNotGbk) {
  struct Row { const char* name; std::string in; std::string out; };
  // The bad lead byte is written as two literals because \xFFb would be read as one hex escape.
  const Row rows[] = {
      {"ascii", "Front 12", "Front 12"},
      {"Chinese", "\xC7\xB0\xC6\xAC", "\xE5\x89\x8D\xE7\x89\x87"},  // 前片
      {"mixed", "A\xC7\xB0z", "A\xE5\x89\x8Dz"},
      {"cut short lead byte", "ab\xC7", "ab\xEF\xBF\xBD"},
      {"bad lead byte", "\xFF" "b", "\xEF\xBF\xBD" "b"},
      {"empty", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.out, GbkToUtf8(row.in));
  }
}

}  // namespace
