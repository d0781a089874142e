// Text elements: typed values, texts at and between points, star patterns and the
// text command on the pattern's texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "geometry/StarPattern.h"
#include "formula/tests/PatternEditFixture.h"

namespace {

// Checks text handling at three levels: building text references, matching strings against star
// patterns, and editing the texts stored in a pattern. Built texts are examined through their raw
// record, stored ones through the fixture's readers. The edit command picks its action by a mode
// number, and the arguments it reads change with that mode. Its undo checks need the set-up
// committed before the pattern's bytes are taken.
class TextTest : public PatternEditTest {
 protected:
  // The length is counted in bytes up to the first zero, so a double-byte character adds two. An
  // empty string gives a text of length zero, which is not the same as an empty reference.
  CGeoRef Plain(const char* text) { return e.MakeText(text, static_cast<int16_t>(std::strlen(text))); }
  // The record of a shape text reference.
  std::vector<uint8_t> RecordOf(const CGeoRef& text) {
    // For a text, the expansion's `counts` points at the record itself. The bytes are copied out,
    // so the result does not depend on the expansion, and anything other than a text gives an
    // empty vector.
    CExpansion x;
    e.Expand(text, x);
    if (x.kind != kGeomText || x.counts == nullptr) return {};
    const auto* rec = static_cast<const uint8_t*>(x.counts);
    return std::vector<uint8_t>(rec, rec + TextRec::kSize);
  }
};

TEST_F(TextTest, TextsAtPointsPassOverOtherComponents) {
  uint8_t rec[TextRec::kSize] = {};
  // Copies five letters without an end mark. The zeroed array supplies it.
  std::memcpy(rec + TextRec::kText, "Front", 5);
  RecSetF32(rec, TextRec::kHeight, 2);
  // The line in the middle yields no text and leaves no gap, so the second text belongs to the
  // third component, at (3, 4).
  const CGeoRef got = e.MakeTextsAtPoints(Composite({Pt(1, 2), Line(0, 0, 1, 1), Pt(3, 4)}), rec);
  ASSERT_EQ(got.GetCount(), 2);
  EXPECT_EQ(At(got, 1).GetKind(), kGeomText);
  EXPECT_EQ(At(got, 1).GetCount(), 5) << "the count word is the text's length";
  ExpectNear(Points(At(got, 2), 1)[0], 3, 4);
  EXPECT_NEAR(RecF32(RecordOf(At(got, 2)).data(), TextRec::kHeight), 2, 1e-6);
  EXPECT_TRUE(e.MakeTextsAtPoints(CGeoRef{}, rec).IsEmpty());
}

TEST_F(TextTest, FittedTextsTakeTheShortSideOrTheirShareOfTheLongOne) {
  struct Row {
    const char* what;
    FPoint a, b;
    const char* text;
    bool made;
    int16_t orientation;
    float height;
  };
  // The height is the smaller of the short side and the long side divided by the number of
  // characters. In 10 by 1, 5 characters would allow 2 and are held to 1, while 20 characters get
  // 10 / 20 = 0.5. Two double-byte characters in 3 by 2 get 3 / 2 = 1.5, where counting bytes
  // would give 0.75.
  const Row rows[] = {
      {"5 characters in 10 by 1", {0, 0}, {10, 1}, "abcde", true, 0, 1},
      {"20 characters in 10 by 1", {0, 0}, {10, 1}, "abcdefghijklmnopqrst", true, 0, 0.5f},
      {"upright: 10 high, 1 wide", {5, 10}, {4, 0}, "abcde", true, 1, 1},
      {"two double-byte characters count twice, not four times", {0, 0}, {3, 2}, "\xb0\xa1\xb0\xa1", true, 0, 1.5f},
      {"a square takes the upright reading", {0, 0}, {2, 2}, "ab", true, 1, 1},
      {"equal x gives no text", {1, 0}, {1, 10}, "abc", false, 0, 0},
      {"a side below 0.1 gives no text", {0, 0}, {10, 0.05f}, "abc", false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The corners may come in any order: the upright row runs from (5, 10) down to (4, 0), and its
    // sides still count as 1 and 10.
    const CGeoRef got = e.FitTextBetweenPoints(Pt(row.a.x, row.a.y), Pt(row.b.x, row.b.y), Plain(row.text));
    if (!row.made) {
      EXPECT_TRUE(got.IsEmpty());
      continue;
    }
    ASSERT_EQ(got.GetCount(), 1);
    const std::vector<uint8_t> rec = RecordOf(At(got, 1));
    // Has to stop the test here, because the field reads below would run on an empty vector if the
    // component were no text.
    ASSERT_FALSE(rec.empty());
    EXPECT_EQ(RecI16(rec.data(), TextRec::kQuarterTurn), row.orientation);
    EXPECT_EQ(RecI16(rec.data(), TextRec::kHAlign), 2);
    EXPECT_EQ(RecI16(rec.data(), TextRec::kVAlign), 2);
    EXPECT_NEAR(RecF32(rec.data(), TextRec::kHeight), row.height, 1e-5);
    EXPECT_STREQ(reinterpret_cast<const char*>(rec.data() + TextRec::kText), row.text);
    // The text is anchored halfway between the corners, so (0, 0) and (10, 1) give (5, 0.5).
    ExpectNear(Points(At(got, 1), 1)[0], (row.a.x + row.b.x) / 2, (row.a.y + row.b.y) / 2);
  }
  EXPECT_TRUE(e.FitTextBetweenPoints(Pt(0, 0), Pt(10, 1), CGeoRef{}).IsEmpty()) << "no text";
}

TEST(StarPatternTest, BeginningsAndEndings) {
  struct Row {
    const char* text;
    const char* pattern;
    bool matches;
  };
  // The part before the first star must begin the text and the part after it must end it. In
  // "abcd*dxyz" these need 4 + 4 = 8 characters and the text has 7, so the shared "d" cannot serve
  // both. Without a star only the beginning is compared, which is why an empty pattern fits
  // everything except a null text.
  const Row rows[] = {
      {"abcdxyz", "abcd*", true},
      {"abcdxyz", "*yz", true},
      {"abcdxyz", "*xy", false},
      {"abcdxyz", "abcd*yz", true},
      {"abcdxyz", "ab*d*yz", false},  // further stars are left out: the ending is "dyz"
      {"abcdxyz", "ab*x*yz", true},   // ending "xyz"
      {"abcdxyz", "abcdxyz", true},   // no star: the beginning
      {"abcdxyz", "abcdxyzz", false},
      {"abcdxyz", "abcd*dxyz", false},  // beginning and ending may not overlap
      {"abcdxyz", "*", true},
      {"abcdxyz", "", true},
      {"", "*a", false},
      // "\xb0\x61" is one double-byte character whose second byte is "a": the
      // ending "a" would start inside it.
      {"\xb0\x61", "*a", false},
      {"x\xb0\xa1", "*\xb0\xa1", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " / " + row.pattern);
    EXPECT_EQ(MatchesStarPattern(row.text, row.pattern), row.matches);
  }
  EXPECT_FALSE(MatchesStarPattern(nullptr, "*"));
}

TEST_F(TextTest, ReplacingAndDeletingTextsByEqualityOrPattern) {
  struct Row {
    const char* what;
    int16_t mode;
    const char* search;
    const char* replacement;
    std::vector<std::string> after;  // elements 1, 2, 3
  };
  const std::vector<Row> rows = {
      {"replace equal texts", 2, "abc", "xyz", {"xyz", "xyz", "abcd"}},
      {"delete equal texts", 3, "abc", nullptr, {"<none>", "<none>", "abcd"}},
      {"replace matching texts", 5, "ab*d", "q", {"abc", "abc", "q"}},
      {"delete matching texts", 7, "*c", nullptr, {"<none>", "<none>", "abcd"}},
      {"delete all texts", 6, nullptr, nullptr, {"<none>", "<none>", "<none>"}},
      {"an empty search changes nothing", 2, "", "xyz", {"abc", "abc", "abcd"}},
      {"an empty replacement changes nothing", 5, "*", "", {"abc", "abc", "abcd"}},
  };
  int32_t base = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row places its own elements; the rows before it left theirs changed.
    base += 10;
    PlaceText(base + 1, 0, 0, "abc");
    PlaceText(base + 2, 1, 0, "abc");
    PlaceText(base + 3, 2, 0, "abcd");
    PlaceLine(base + 4, 0, 0, 1, 0);
    // Removes the texts of earlier rows, which the search would otherwise find too. Only numbers
    // below `base` are visited, so the elements just placed are kept.
    for (int32_t n = 1; n < base; ++n)
      if (TypeOf(n) == kGeomText) model.DeleteElementCascade(nullptr, t.Id(n));
    // Placing and clearing are closed off as their own step, so the undo below covers the edit
    // alone.
    t.data.CommitJournalStep(0);
    const std::string before = t.Bytes();
    // A null entry becomes an empty reference, meaning the argument is not given. An empty string
    // becomes a text of no length, which the command refuses.
    const CGeoRef search = row.search != nullptr ? Plain(row.search) : CGeoRef{};
    const CGeoRef replacement = row.replacement != nullptr ? Plain(row.replacement) : CGeoRef{};
    const bool refused = (row.search != nullptr && row.search[0] == 0) ||
                         (row.replacement != nullptr && row.replacement[0] == 0);
    // The command returns 1 when it refuses and 0 when it has run. After a refusal the pattern's
    // bytes must be unchanged.
    EXPECT_EQ(e.EditPatternTexts(&context, row.mode, search, replacement), refused ? 1 : 0);
    EXPECT_EQ(TextOf(base + 1), row.after[0]);
    EXPECT_EQ(TextOf(base + 2), row.after[1]);
    EXPECT_EQ(TextOf(base + 3), row.after[2]);
    EXPECT_EQ(TypeOf(base + 4), kGeomLine) << "other elements are never touched";
    if (refused)
      EXPECT_TRUE(t.Bytes() == before);
    else
      t.ExpectUndoAndRedo(before);
  }
}

TEST_F(TextTest, SettingRecordsAndRefittingNamedTexts) {
  PlaceText(1, 0, 0, "abc");
  PlaceText(2, 1, 0, "def");
  PlaceLine(3, 20, 20, 21, 20);
  t.data.CommitJournalStep(0);
  const std::string before = t.Bytes();
  // One record per tag, in the order of the tags. The second stays zeroed because its tag names
  // the line, so the text for element 2 starts two record sizes in.
  uint8_t records[3 * TextRec::kSize] = {};
  std::memcpy(records + TextRec::kText, "one", 3);
  std::memcpy(records + 2 * TextRec::kSize + TextRec::kText, "three", 5);
  RecSetF32(records + 2 * TextRec::kSize, TextRec::kHeight, 4);
  // The line in the middle takes no record; the third record goes to the third tag.
  EXPECT_EQ(e.EditPatternTexts(&context, 1, Composite({Tag(1), Tag(3), Tag(2)}), CGeoRef{}, records), 0);
  EXPECT_EQ(TextOf(1), "one");
  EXPECT_EQ(TextOf(2), "three");
  EXPECT_NEAR(RecF32(TextRecordOf(2).data(), TextRec::kHeight), 4, 1e-6);
  t.ExpectUndoAndRedo(before);

  // Starts a fresh step, so the edits that follow do not join the one just undone and redone.
  t.data.CommitJournalStep(0);

  // A record whose text fills its whole field keeps 255 characters and its end.
  uint8_t full[TextRec::kSize] = {};
  // Fills the field to its last byte and leaves no end mark, so the command has to cut the text
  // itself.
  std::memset(full + TextRec::kText, 'x', TextRec::kTextRoom);
  EXPECT_EQ(e.EditPatternTexts(&context, 1, Tag(2), CGeoRef{}, full), 0);
  EXPECT_EQ(TextOf(2), std::string(255, 'x'));
  // A replacement of the longest text a plain text holds goes in whole.
  const std::string longest(255, 'y');
  // The search works only because the call before left exactly 255 times "x" in element 2. It also
  // shows that texts of full length are compared as a whole.
  EXPECT_EQ(e.EditPatternTexts(&context, 2, Plain(std::string(255, 'x').c_str()), Plain(longest.c_str())), 0);
  EXPECT_EQ(TextOf(2), longest);
  t.data.CommitJournalStep(0);
  const std::string placed = t.Bytes();
  // Mode 4 takes the tag in place of a search text and two corners in place of a replacement.
  // "one" in 10 by 1 would allow 10 / 3, about 3.3, so the short side limits the height to 1 and
  // the anchor moves to (5, 0.5). The wording is kept.
  EXPECT_EQ(e.EditPatternTexts(&context, 4, Tag(1), Composite({Pt(0, 0), Pt(10, 1)})), 0);
  ExpectPoints(PointsOf(1), {5, 0.5f});
  EXPECT_NEAR(RecF32(TextRecordOf(1).data(), TextRec::kHeight), 1, 1e-6);
  EXPECT_EQ(TextOf(1), "one");
  t.ExpectUndoAndRedo(placed);
}

}  // namespace
