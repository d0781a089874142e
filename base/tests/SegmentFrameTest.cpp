/*
 * Checks conversions between plane coordinates and the relative frame of a segment or a box, and
 * the helpers that work on element types and packed element ids. The frame tests convert points
 * there and back and pin down degenerate segments and boxes. The id tests build their input with
 * PackElementId, then strip ids to plain numbers or use old and new id lists to rewrite references
 * inside a text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/Containers.h"
#include "base/ElementId.h"
#include "base/SegmentFrame.h"

namespace {

TEST(SegmentFrame, ToAndFromTheFrameOfASegment) {
  // Both results are in units of the segment's length. For (0.6, 3.2) the offset from p1 is (-0.4,
  // 2.2), which is 1 along the direction (0.8, 0.6) and 2 to its left; divided by 5 this gives 0.2
  // and 0.4.
  const FPoint p1{1, 1}, p2{5, 4};  // length 5
  struct Case { const char* name; FPoint point; float along, across; bool roundTrip; };
  static const Case cases[] = {
      {"start", {1, 1}, 0, 0, true},
      {"end", {5, 4}, 1, 0, true},
      {"any point at the length from p1", {-2, 5}, 1, 0, false},
      {"middle", {3, 2.5f}, 0.5f, 0, true},
      {"left, beside the middle", {0.6f, 3.2f}, 0.2f, 0.4f, true},
      {"right, beyond the end", {7.8f, 3.6f}, 1.4f, -0.4f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float along = -9, across = -9;
    ASSERT_EQ(ToSegmentFrame(c.point, p1, p2, &along, &across), 0);
    EXPECT_NEAR(along, c.along, 1e-6);
    EXPECT_NEAR(across, c.across, 1e-6);
    // (-2, 5) is 5 from p1 and is therefore reported as the end, (1, 0). Converting back would
    // give p2, not the point.
    if (!c.roundTrip) continue;
    FPoint back;
    FromSegmentFrame(&back, p1, p2, along, across);
    EXPECT_NEAR(back.x, c.point.x, 1e-5);
    EXPECT_NEAR(back.y, c.point.y, 1e-5);
  }
  FPoint q;
  FromSegmentFrame(&q, p1, p2, 0, 1);  // any pair of length 1 is the end
  EXPECT_EQ(q, p2);
  // A pair this close to zero snaps to the start. Without that, q would be about (1.00004,
  // 1.00003) and the exact comparison would fail.
  FromSegmentFrame(&q, p1, p2, 0.00001f, 0);
  EXPECT_EQ(q, p1);

  float along = -9, across = -9;
  // A segment of 0.004 counts as having no direction: the call returns 1 and leaves both outputs
  // alone.
  EXPECT_EQ(ToSegmentFrame({3, 3}, {0, 0}, {0.004f, 0}, &along, &across), 1);
  EXPECT_EQ(along, -9);
  EXPECT_EQ(across, -9);
  FromSegmentFrame(&q, {2, 2}, {2, 2}, 0.5f, 0.5f);  // no segment: its point
  EXPECT_EQ(q, (FPoint{2, 2}));
}

TEST(SegmentFrame, BoxFrame) {
  // The corners are put in order, giving x from 2 to 4 and y from 1 to 3. So (3, 1.5) maps to
  // (0.5, 0.25), and (1.5, -1) maps back outside the box to (5, -1).
  const CBoundBox box(4, 3, 2, 1);  // given out of order
  FPoint r, p;
  ToBoxFrame({3, 1.5f}, box, &r);
  EXPECT_EQ(r, (FPoint{0.5f, 0.25f}));
  FromBoxFrame(&p, box, {1.5f, -1});
  EXPECT_EQ(p, (FPoint{5, -1}));
  // With no height to divide by, the second coordinate becomes 0, even for a point 5 above the
  // box.
  CBoundBox flat(0, 2, 10, 2);
  ToBoxFrame({5, 7}, flat, &r);
  EXPECT_EQ(r, (FPoint{0.5f, 0}));
}

TEST(SegmentFrame, FilterBits) {
  struct Row { int type, link; int32_t bit; };
  // The link changes the result for some types only: 38 gives 0x800 with type 7 but nothing
  // special with type 8. Type 36 yields several bits at once, and an unknown type such as -99
  // falls back to 0x100000.
  static const Row rows[] = {
      {2, 0, 0x100000}, {2, 38, 0x800}, {3, 39, 0x1000}, {7, 38, 0x800}, {8, 38, 0x100000},
      {1, 39, 0x100000}, {32, 0, 0x8000}, {36, 0, 0x60007E0}, {37, 38, 0x4000}, {40, 0, 0x10000},
      {41, 0, 0x20000}, {42, 0, 0x40000}, {43, 0, 0x80000}, {44, 0, 0x100000}, {-99, 0, 0x100000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "type " << r.type << " link " << r.link);
    EXPECT_EQ(GetElementFilterBit(r.type, r.link), r.bit);
  }
}

TEST(SegmentFrame, StripIdPieces) {
  CIntArray ids;
  ids.Add(PackElementId(12, 3, 0));
  ids.Add(-PackElementId(7, 900, 1));
  ids.Add(0);
  ids.Add(PackElementId(5, 1, 2));  // tag 2 sets the sign bit
  StripIdPieces(ids);
  EXPECT_EQ(ids.GetAt(0), 12);
  EXPECT_EQ(ids.GetAt(1), -7);
  EXPECT_EQ(ids.GetAt(2), 0);
  // This packed value is negative without having been negated, so it is handled like a negated id:
  // sign off, number taken, sign put back.
  EXPECT_EQ(ids.GetAt(3), -GetElementIdNumber(-PackElementId(5, 1, 2)));
}

// The two lists are matched by position, and a text number is compared with the id's number alone,
// whatever its piece. Number 9 has no partner in the shorter new list and stays. 30 is written as
// it is, while 123456 is padded with blanks to 8 places.
TEST(SegmentFrame, RenumberTextReferences) {
  CIntArray oldIds, newIds;
  oldIds.Add(PackElementId(12, 4, 0));
  oldIds.Add(PackElementId(7, 4, 0));
  oldIds.Add(PackElementId(9, 4, 0));
  newIds.Add(PackElementId(30, 5, 0));
  newIds.Add(PackElementId(123456, 5, 0));
  struct Row { const char* name; const char* text; int count; const char* want; };
  static const Row rows[] = {
      {"one reference", "L(#12)", 1, "L(#30)"},
      {"several, and one at the end", "#12+#7*2-#12", 3, "#30+#  123456*2-#30"},
      {"a number not listed stays", "#13,#12", 1, "#13,#30"},
      {"listed, but no new entry", "#9", 0, "#9"},
      {"digits without a marker", "12+#x", 0, "12+#x"},
      {"a very long run of digits stays", "#000000000012", 0, "#000000000012"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    char text[256];
    strcpy(text, r.text);
    EXPECT_EQ(RenumberTextReferences(text, '#', oldIds, newIds), r.count);
    EXPECT_STREQ(text, r.want);
  }

  // A text that would outgrow its buffer is left as it was.
  std::string full(250, 'a');
  // The text has 254 characters, and each #7 would grow by 7, so the first replacement alone would
  // need 261.
  full += "#7#7";
  char text[256];
  strcpy(text, full.c_str());
  EXPECT_EQ(RenumberTextReferences(text, '#', oldIds, newIds), -1);
  EXPECT_EQ(std::string(text), full);
  // A buffer of 255 characters without a terminator is read no further.
  char unterminated[256];
  memset(unterminated, 'b', sizeof unterminated);
  // Number 7 is in the list, so this reference would be replaced if the text were accepted.
  unterminated[0] = '#';
  unterminated[1] = '7';
  EXPECT_EQ(RenumberTextReferences(unterminated, '#', oldIds, newIds), -1);
}

}  // namespace
