/*
 * Checks slicing, searching, case folding, formatting and buffer access of CString against small
 * literal texts.
 */
#include <gtest/gtest.h>

#include "platform/core/String.h"

TEST(CString, SlicesClampToTheText) {
  CString s("abc,def");
  EXPECT_EQ(s.Left(3), "abc");
  EXPECT_EQ(s.Left(99), "abc,def");
  EXPECT_EQ(s.Mid(4), "def");
  EXPECT_EQ(s.Mid(4, 99), "def");
  EXPECT_EQ(s.Mid(99), "");
  EXPECT_EQ(s.Right(3), "def");
  EXPECT_EQ(s.Find(','), 3);
  EXPECT_EQ(s.Find("def"), 4);
  EXPECT_EQ(s.Find('x'), -1);
  EXPECT_EQ(s.ReverseFind('c'), 2);
}

TEST(CString, CaseFoldingLeavesDoubleByteTextAlone) {
  // "\xD6\xD0" is a GBK character; its bytes must not be folded.
  CString a("Ab\xD6\xD0");
  CString b("aB\xD6\xD0");
  EXPECT_EQ(a.CompareNoCase(b), 0);
  EXPECT_NE(a.Compare(b), 0);
  a.MakeUpper();
  EXPECT_EQ(a, "AB\xD6\xD0");
  // Only folding makes this negative: as bytes, 'a' (0x61) comes after 'B' (0x42).
  EXPECT_LT(CString("a").CompareNoCase("B"), 0);
}

TEST(CString, FormatAndBuffers) {
  CString s;
  s.Format("%d,%s", 42, "x");
  EXPECT_EQ(s, "42,x");
  char* p = s.GetBuffer(16);
  p[0] = 'z';
  p[1] = 0;
  // The length is taken anew from the terminator written above, so it drops from 4 to 1.
  s.ReleaseBuffer();
  EXPECT_EQ(s, "z");
  CString t("  pad \t");
  EXPECT_EQ(t.Trim(), "pad");
  CString r("a-b-c");
  // Inserted text is not searched again, so the count stays 2 although the replacement contains
  // the pattern.
  EXPECT_EQ(r.Replace("-", "--"), 2);
  EXPECT_EQ(r, "a--b--c");
}
