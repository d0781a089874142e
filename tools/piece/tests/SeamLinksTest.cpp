/*
 * Checks the stored form of two seam records in memory, then the links that InitSeamEdgeLinks
 * attaches to the edges of a square. The record tests write a link to raw bytes and read it back,
 * or compare the bytes at fixed offsets, so a changed layout shows up as a failure. The fixture
 * tests need InitSeamEdgeLinks to run before EdgeLink is read or SetEdgeLink changes a field, and
 * FindSeamRunEnd then walks the neighbours and corner types stored in those links.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/RecordLayout.h"
#include "tools/piece/tests/PieceFixture.h"

namespace {

// Each end keeps its own second value: a cut angle, a length or a reference set
// at one end never changes the other's.
TEST(SeamEdgeLink, EachEndKeepsItsSecondValue) {
  // The pairs mix types at the two ends, including 12 at both, where -17 and 23 must come back
  // separately.
  struct Row {
    int16_t start, end;
  } rows[] = {{8, 9}, {14, 8}, {12, 14}, {9, 12}, {12, 12}, {4, 14}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "types " << row.start << " / " << row.end);
    CSeamEdgeLink link;
    link.cornerType[0] = row.start;
    link.cornerType[1] = row.end;
    // Type 12 holds a signed element number and the other types here a float, so the argument's
    // type must match the corner type; the same choice is made again when reading back.
    if (row.start == 12) link.SetSecond(0, int32_t{-17}); else link.SetSecond(0, 30.0f);
    if (row.end == 12) link.SetSecond(1, int32_t{23}); else link.SetSecond(1, 2.5f);
    uint8_t bytes[CSeamEdgeLink::kSize];
    link.Write(bytes);
    CSeamEdgeLink back;
    ASSERT_TRUE(back.Read(bytes, sizeof bytes));
    if (row.start == 12) EXPECT_EQ(back.SecondInt(0), -17); else EXPECT_FLOAT_EQ(back.SecondFloat(0), 30.0f);
    if (row.end == 12) EXPECT_EQ(back.SecondInt(1), 23); else EXPECT_FLOAT_EQ(back.SecondFloat(1), 2.5f);
    EXPECT_EQ(back.cornerType[0], row.start);
    EXPECT_EQ(back.cornerType[1], row.end);
  }
}

TEST(SeamEdgeLink, FieldsSitAtTheirStoredOffsets) {
  CSeamEdgeLink link;
  link.offsetSide = -1;
  link.buildState[0] = 3;
  link.buildState[1] = 2;
  link.seamLine = 77;
  link.ownNumber = 5;
  link.neighbour[0] = 4;
  link.neighbour[1] = 6;
  link.width[0] = 1.25f;
  link.width[1] = 2.5f;
  link.cornerType[0] = -1;
  link.cornerType[1] = 9;
  link.referenceEnd = 1;
  link.param1[0] = 0.5f;
  link.param1[1] = 0.75f;
  link.SetSecond(1, 40.0f);
  uint8_t b[CSeamEdgeLink::kSize];
  link.Write(b);
  EXPECT_EQ(RecI16(b, 0), -1);
  EXPECT_EQ(RecI16(b, 2), 3);
  EXPECT_EQ(RecI16(b, 4), 2);
  EXPECT_EQ(RecI32(b, 6), 77);
  EXPECT_EQ(RecI32(b, 10), 5);
  EXPECT_EQ(RecI32(b, 14), 4);
  EXPECT_EQ(RecI32(b, 18), 6);
  EXPECT_FLOAT_EQ(RecF32(b, 22), 1.25f);
  EXPECT_FLOAT_EQ(RecF32(b, 26), 2.5f);
  EXPECT_EQ(RecI16(b, 30), -1);
  EXPECT_EQ(RecI16(b, 32), 9);
  // Just the low byte of this word is compared with referenceEnd, so the test does not depend on
  // the high byte.
  EXPECT_EQ(RecI16(b, 34) & 0xff, 1);
  // The values of the two ends are 8 bytes apart: param1 at 36 and 44, with the end corner's
  // second value right behind its param1, at 48.
  EXPECT_FLOAT_EQ(RecF32(b, 36), 0.5f);
  EXPECT_FLOAT_EQ(RecF32(b, 44), 0.75f);
  EXPECT_FLOAT_EQ(RecF32(b, 48), 40.0f);
  // The older layout's shared slot still holds the end corner's value.
  EXPECT_FLOAT_EQ(RecF32(b, 52), 40.0f);
}

// A record of the older layout (no per-end mark) kept one value at byte 52 for
// every end whose type needs one; type 4 kept its own slots even then.
TEST(SeamEdgeLink, OlderRecordReadsTheSharedValue) {
  uint8_t b[CSeamEdgeLink::kSize] = {};
  RecSetI16(b, 30, 8);
  RecSetI16(b, 32, 4);
  // Bytes 48 and 52 get different values so that the source of each result is visible: the type 8
  // start must take 45 from the shared slot, the type 4 end 0.3 from its own.
  RecSetF32(b, 48, 0.3f);
  RecSetF32(b, 52, 45.0f);
  RecSetI16(b, 34, 1);
  CSeamEdgeLink link;
  ASSERT_TRUE(link.Read(b, sizeof b));
  EXPECT_FLOAT_EQ(link.SecondFloat(0), 45.0f);
  EXPECT_FLOAT_EQ(link.SecondFloat(1), 0.3f);
  EXPECT_EQ(link.referenceEnd, 1);
  // One byte less than a full record is refused.
  EXPECT_FALSE(link.Read(b, CSeamEdgeLink::kSize - 1));
}

TEST(SeamLineLink, ThirtyTwoBytesWithAZeroTail) {
  CSeamLineLink link;
  link.owner = 9;
  link.startCorner[0] = 11;
  link.startCorner[1] = 12;
  link.endCorner[0] = 13;
  link.endCorner[1] = 14;
  uint8_t b[CSeamLineLink::kSize];
  // The buffer starts as non-zero filler, so the zero tail has to come from Write. Five 4-byte
  // numbers fill bytes 0 to 19, which leaves 12 bytes to clear.
  std::memset(b, 0xee, sizeof b);
  link.Write(b);
  for (size_t i = 20; i < sizeof b; ++i) EXPECT_EQ(b[i], 0) << "byte " << i;
  CSeamLineLink back;
  ASSERT_TRUE(back.Read(b, sizeof b));
  EXPECT_EQ(back.owner, 9);
  EXPECT_EQ(back.endCorner[1], 14);
}

using SeamEdgeLinks = PieceFixture;

TEST_F(SeamEdgeLinks, SquareEdgesGetOneLinkEach) {
  Square();
  ASSERT_EQ(g_pieceTool.InitSeamEdgeLinks(C(), {1, 2, 3, 4}), 0);
  for (int32_t n = 1; n <= 4; ++n) {
    SCOPED_TRACE(testing::Message() << "edge " << n);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(Link(n, &bytes), kLinkAttach);
    ASSERT_EQ(bytes.size(), 56u);
    const CSeamEdgeLink l = EdgeLink(n);
    EXPECT_EQ(l.ownNumber, n);
    EXPECT_EQ(l.offsetSide, -1);
    EXPECT_EQ(l.buildState[0], 3);
    EXPECT_EQ(l.buildState[1], 3);
    // At each vertex the edge that ends there holds 1 and the edge that starts there -1, so one
    // corner is described from both sides with opposite signs.
    EXPECT_EQ(l.cornerType[0], -1);
    EXPECT_EQ(l.cornerType[1], 1);
    // The run is treated as a ring: edge 1 has 4 before it and edge 4 has 1 after it.
    EXPECT_EQ(l.neighbour[0], n == 1 ? 4 : n - 1);
    EXPECT_EQ(l.neighbour[1], n == 4 ? 1 : n + 1);
    EXPECT_FLOAT_EQ(l.width[0], kWidth);
    EXPECT_FLOAT_EQ(l.width[1], kWidth);
    EXPECT_EQ(l.seamLine, 0);
  }
}

TEST_F(SeamEdgeLinks, BackwardEdgeAndSingleEdge) {
  Square();
  Line(9, 20, 0, 30, 0);
  // A negative number puts the edge in the run backward. Offset side and corner signs swap
  // compared with a forward edge, since the run now enters edge 3 at its end and leaves it at its
  // start.
  ASSERT_EQ(g_pieceTool.InitSeamEdgeLinks(C(), {1, 2, -3, 4}), 0);
  const CSeamEdgeLink back = EdgeLink(3);
  EXPECT_EQ(back.offsetSide, 1);
  EXPECT_EQ(back.cornerType[0], 1);
  EXPECT_EQ(back.cornerType[1], -1);
  EXPECT_EQ(back.neighbour[0], 4) << "the start of a backward edge meets the next edge";
  EXPECT_EQ(back.neighbour[1], 2);

  // A run of one edge closes on itself, so both neighbours are the edge's own number.
  ASSERT_EQ(g_pieceTool.InitSeamEdgeLinks(C(), {9}), 0);
  const CSeamEdgeLink one = EdgeLink(9);
  EXPECT_EQ(one.neighbour[0], 9);
  EXPECT_EQ(one.neighbour[1], 9);
}

// A second initialisation keeps a seam line that still exists and the corner
// values, forgets one that is gone, and passes over edges missing in the size.
TEST_F(SeamEdgeLinks, ReinitialisingKeepsLiveSeamLines) {
  Square();
  Line(50, 0, -1.5f, 10, -1.5f);
  // Number 99 has no element; the call still returns 0 and the other edges get their links.
  ASSERT_EQ(g_pieceTool.InitSeamEdgeLinks(C(), {1, 2, 3, 4, 99}), 0);
  EXPECT_EQ(Link(99), 0);
  CSeamEdgeLink l = EdgeLink(1);
  l.seamLine = 50;
  l.param1[1] = 0.4f;
  l.width[0] = 3;
  l.buildState[0] = 0;
  SetEdgeLink(1, l);
  l = EdgeLink(2);
  l.seamLine = 51;  // no such element
  SetEdgeLink(2, l);
  // The second call sees one seam line number that exists (50) and one that does not (51). Width
  // and build state are set afresh, so the 3 and the 0 stored above must not survive.
  ASSERT_EQ(g_pieceTool.InitSeamEdgeLinks(C(), {1, 2, 3, 4}), 0);
  EXPECT_EQ(EdgeLink(1).seamLine, 50);
  EXPECT_FLOAT_EQ(EdgeLink(1).param1[1], 0.4f);
  EXPECT_FLOAT_EQ(EdgeLink(1).width[0], kWidth);
  EXPECT_EQ(EdgeLink(1).buildState[0], 3);
  EXPECT_EQ(EdgeLink(2).seamLine, 0);
}

// The end of a run of edges joined by type-13 corners; a run closed on itself has
// none and the walk stops.
TEST_F(SeamEdgeLinks, RunEndAcrossType13Corners) {
  Square();
  ASSERT_EQ(g_pieceTool.InitSeamEdgeLinks(C(), {1, 2, 3, 4}), 0);
  EXPECT_EQ(g_pieceTool.FindSeamRunEnd(C(), 1, 2), 2) << "no type 13: the edge itself";
  // Changes just the corner types of the stored link; the neighbour numbers from the
  // initialisation stay, and the walk needs them.
  auto setTypes = [&](int32_t n, int16_t start, int16_t end) {
    CSeamEdgeLink l = EdgeLink(n);
    l.cornerType[0] = start;
    l.cornerType[1] = end;
    SetEdgeLink(n, l);
  };
  setTypes(2, -1, 13);
  // Edge 3 has a plain 1 at its end, yet the expected answer is 4: the 13 at its start is enough
  // for the walk to pass it.
  setTypes(3, 13, 1);
  EXPECT_EQ(g_pieceTool.FindSeamRunEnd(C(), 1, 2), 4) << "2 and 3 carry type 13: the run ends at 4";
  EXPECT_EQ(g_pieceTool.FindSeamRunEnd(C(), 1, 77), 0) << "a missing edge";
  for (int32_t n = 1; n <= 4; ++n) setTypes(n, 13, 13);
  EXPECT_EQ(g_pieceTool.FindSeamRunEnd(C(), 1, 2), 0) << "a closed run has no end";
}

}  // namespace
