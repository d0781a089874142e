// Group 9: bands along chains of elements, margin frames and placed copies, stored
// with the marking flags 0x808000.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "commands/tests/GroupFixture.h"
#include "control/ParamBranches.h"

namespace {

// One part of a drawing block, reduced to its type and the first five floats of its geometry. The
// tests read a line as its two end points in g[0] to g[3], and an arc as centre g[0], g[1], radius
// g[2] and two angles g[3], g[4].
struct Sub {
  int16_t type;
  float g[5];
};

class MarkingGroupTest : public GroupFixture {
 protected:
  // The command table stays empty because the tests call the group directly with references they
  // fill in themselves; loading still registers the groups and sets the size list.
  void SetUp() override { LoadGroups({}); }
  // `second` picks the routine: 1 the band, 2 the frame, 3 the placed copy. The slots in refs keep
  // their values between runs, so a test that loops fills the shared ones once.
  int16_t Run(int16_t second) { return Controller().ExecuteGroup(9, 1, second, refs); }
  // The one drawing block of the piece, its flags and its parts.
  std::vector<Sub> Block(int32_t piece, uint32_t* flags = nullptr) {
    // The search covers element numbers 1 to 200 and accepts exactly one block. A test that builds
    // several must give each its own piece or delete the block before the next.
    const std::vector<int32_t> blocks = NumbersOfType(piece, kGeomDrawBlock);
    EXPECT_EQ(blocks.size(), 1u);
    // The expectation above does not stop the function, so this return keeps blocks[0] from being
    // read on an empty list.
    if (blocks.size() != 1) return {};
    CShape block;
    Shape(blocks[0], piece, block);
    if (flags != nullptr) *flags = block.GetFlags();
    const auto* bytes = static_cast<const uint8_t*>(block.GetGeomDataPtr());
    int32_t count = 0;
    std::memcpy(&count, bytes + DrawBlock::kCount, 4);
    std::vector<Sub> out;
    for (int32_t i = 0; i < count; ++i) {
      // Parts lie one after another behind the header at a fixed stride; their fields are copied
      // out with memcpy, so no alignment of the record is assumed.
      const uint8_t* sub = bytes + DrawBlock::kHeaderSize + static_cast<size_t>(i) * DrawBlock::kSubSize;
      Sub s{};
      std::memcpy(&s.type, sub + DrawBlock::kSubType, 2);
      std::memcpy(s.g, sub + DrawBlock::kSubGeometry, sizeof s.g);
      out.push_back(s);
    }
    return out;
  }
  static int CountOf(const std::vector<Sub>& subs, int16_t type) {
    return static_cast<int>(std::count_if(subs.begin(), subs.end(), [&](const Sub& s) { return s.type == type; }));
  }
  // Picks lie in the master size only. The answer 2 is expected for a refused width too, so
  // callers tell success from refusal by the stored block and the message boxes.
  void Band(const std::vector<int32_t>& numbers, const char* width) {
    refs[0] = Picks(numbers, s);
    refs[1] = g_geometry.MakeText(width, static_cast<int16_t>(std::strlen(width)));
    EXPECT_EQ(Run(1), 2);
  }
  CGeoRef refs[20];
};

TEST_F(MarkingGroupTest, ABandOverOneLineIsTwoOffsetsAndTwoHalfCircles) {
  data.Place(1, s, 1, *LineGeom(0, 0, 10, 0));
  Band({1}, "2");
  uint32_t flags = 0;
  const std::vector<Sub> parts = Block(s, &flags);
  EXPECT_EQ(flags & 0x808000u, 0x808000u);
  ASSERT_EQ(CountOf(parts, kGeomLine), 2);
  ASSERT_EQ(CountOf(parts, kGeomArc), 2);
  std::vector<float> ys;
  for (const Sub& p : parts) {
    if (p.type == kGeomLine) {
      EXPECT_NEAR(p.g[1], p.g[3], 1e-4);  // parallel to the line
      EXPECT_NEAR(std::min(p.g[0], p.g[2]), 0, 1e-4);
      EXPECT_NEAR(std::max(p.g[0], p.g[2]), 10, 1e-4);
      ys.push_back(p.g[1]);
    } else {
      EXPECT_NEAR(p.g[2], 1, 1e-4);  // half the width
      EXPECT_TRUE(std::abs(p.g[0]) < 1e-4 || std::abs(p.g[0] - 10) < 1e-4);
      EXPECT_NEAR(p.g[1], 0, 1e-4);
      // A half circle: its two angles 180 degrees apart.
      EXPECT_NEAR(std::fmod(std::abs(p.g[4] - p.g[3]) + 360.0f, 360.0f), 180, 1e-2);
    }
  }
  // The two offsets may be stored in either order; sorted, they are compared as -1 and 1, half of
  // the width 2 on each side.
  std::sort(ys.begin(), ys.end());
  EXPECT_NEAR(ys[0], -1, 1e-4);
  EXPECT_NEAR(ys[1], 1, 1e-4);
}

TEST_F(MarkingGroupTest, AWidthThatIsNoLengthAboveZeroIsRefusedNamingTheField) {
  // "abc" and an empty text evaluated to 0 and stored a band of width 0.
  data.Place(1, s, 1, *LineGeom(0, 0, 10, 0));
  // "1e39" is a well-formed number, but it lies beyond the largest float, about 3.4e38.
  for (const char* width : {"abc", "", "0", "-2", "1e39"}) {
    SCOPED_TRACE(std::string("\"") + width + "\"");
    // Messages pile up over the loop, so each width is checked against the count just before its
    // run.
    const size_t shown = driver->MessageBoxes().size();
    Band({1}, width);
    EXPECT_TRUE(NumbersOfType(s, kGeomDrawBlock).empty());
    ASSERT_EQ(driver->MessageBoxes().size(), shown + 1);
    EXPECT_EQ(driver->MessageBoxes().back(),
              std::string("The band width must be a length above 0: \"") + width + "\" is not taken.");
  }
  // After the refusals a valid width must still store its band, and without a further message.
  const size_t shown = driver->MessageBoxes().size();
  Band({1}, "2");
  EXPECT_EQ(NumbersOfType(s, kGeomDrawBlock).size(), 1u);
  EXPECT_EQ(driver->MessageBoxes().size(), shown);
}

TEST_F(MarkingGroupTest, EndsWithinTheToleranceChainAndRoundOnlyTheFreeEnds) {
  struct Row {
    const char* name;
    float gap;
    int arcs;
  };
  const Row rows[] = {{"0.005 apart: one chain", 0.005f, 2}, {"0.02 apart: two chains", 0.02f, 4}};
  int32_t number = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row draws in a size of its own, 0.005 in M and 0.02 in L, so that Block finds a single
    // block each time.
    const int32_t piece = row.gap < 0.01f ? m : l;
    // The second line is picked first; the first line's end touches its start.
    data.Place(number, piece, 1, *LineGeom(0, 0, 5, 0));
    data.Place(number + 1, piece, 1, *LineGeom(5 + row.gap, 0, 10, 0));
    refs[0] = Picks({number + 1, number}, piece);
    refs[1] = g_geometry.MakeText("1", 1);
    EXPECT_EQ(Run(1), 2);
    const std::vector<Sub> parts = Block(piece);
    // Both rows give four lines, two offsets for each of two segments; only the arcs tell the
    // chains apart, two per chain.
    EXPECT_EQ(CountOf(parts, kGeomArc), row.arcs);
    EXPECT_EQ(CountOf(parts, kGeomLine), 4);
    number += 2;
  }
}

TEST_F(MarkingGroupTest, AChainOfMoreElementsThanTheOldTablesHeldIsOneBand) {
  // Fifteen segments end to end: one chain, rounded at its two ends only.
  std::vector<int32_t> numbers;
  for (int i = 0; i < 15; ++i) {
    data.Place(i + 1, s, 1, *LineGeom(static_cast<float>(i), 0, static_cast<float>(i + 1), 0));
    numbers.push_back(i + 1);
  }
  Band(numbers, "1");
  const std::vector<Sub> parts = Block(s);
  EXPECT_EQ(CountOf(parts, kGeomArc), 2);
  // Two offsets for each of the 15 segments make 30 lines; the 14 inner joints add no arc.
  EXPECT_EQ(CountOf(parts, kGeomLine), 30);
}

TEST_F(MarkingGroupTest, AFrameWidensTheBoundsByItsMargins) {
  data.Place(1, s, 1, *LineGeom(2, 3, 8, 6));
  refs[1] = Picks({1}, s);
  struct Row {
    const char* name;
    float top, bottom, left, right;
  };
  const Row rows[] = {{"no margins: the bounds exactly", 0, 0, 0, 0}, {"four margins", 1, 2, 3, 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The margins reach the group through this record, in the order top, bottom, left, right, so
    // it has to be written before the run.
    CParRecord record(42);
    record.SetFloat(0, row.top);
    record.SetFloat(4, row.bottom);
    record.SetFloat(8, row.left);
    record.SetFloat(12, row.right);
    ASSERT_TRUE(record.Write(13002));
    // The second row still finds the first frame in the piece, so the lines present before the run
    // are noted and skipped when the new frame is measured: 1 line becomes 5, then 5 become 9.
    const std::vector<int32_t> before = NumbersOfType(s, kGeomLine);
    EXPECT_EQ(Run(2), 2);
    std::vector<int32_t> sides = NumbersOfType(s, kGeomLine);
    ASSERT_EQ(sides.size(), before.size() + 4);
    float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
    for (int32_t n : sides) {
      if (std::find(before.begin(), before.end(), n) != before.end()) continue;
      CShape side;
      ASSERT_TRUE(Shape(n, s, side));
      EXPECT_EQ(side.GetFlags() & 0x808000u, 0x808000u);
      float p[4] = {};
      side.GetPoints(p);
      xmin = std::min({xmin, p[0], p[2]}), xmax = std::max({xmax, p[0], p[2]});
      ymin = std::min({ymin, p[1], p[3]}), ymax = std::max({ymax, p[1], p[3]});
    }
    // With margins 1, 2, 3, 4 the bounds (2, 3)-(8, 6) widen to (-1, 1)-(12, 7).
    EXPECT_FLOAT_EQ(xmin, 2 - row.left);
    EXPECT_FLOAT_EQ(xmax, 8 + row.right);
    EXPECT_FLOAT_EQ(ymin, 3 - row.bottom);
    EXPECT_FLOAT_EQ(ymax, 6 + row.top);
  }
}

TEST_F(MarkingGroupTest, APlacedCopyGoesToPiece999MirroredAndTurnedAboveATurnOfAHundredth) {
  data.Place(1, s, 1, *LineGeom(0, 0, 4, 2));
  refs[0] = Picks({1}, s);
  const float tx = 20, ty = 10;
  refs[5] = g_geometry.MakePoint(&tx, &ty);
  struct Row {
    const char* name;
    int16_t leftRight, upDown;
    float angle;
    float expected[4];
  };
  // The centre of the picks' box, (2, 1), lands on (20, 10). The quarter turn is counterclockwise
  // about it: the start, offset (-2, -1), turns to (1, -2) and so to (21, 8).
  const Row rows[] = {
      {"a turn of 0.005 degrees is none", 0, 0, 0.005f, {18, 9, 22, 11}},
      {"mirrored up and down", 0, 1, 0, {18, 11, 22, 9}},
      {"turned a quarter", 0, 0, 90, {21, 8, 19, 12}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CParRecord record(10);
    record.SetWord(0, row.leftRight);
    record.SetWord(2, row.upDown);
    record.SetFloat(4, row.angle);
    ASSERT_TRUE(record.Write(13003));
    EXPECT_EQ(Run(3), 2);
    // Storing into piece 999 must leave the master as the current size.
    EXPECT_EQ(g_drawState.GetCurrentSize(), s);
    const std::vector<Sub> parts = Block(999);
    ASSERT_EQ(parts.size(), 1u);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(parts[0].g[k], row.expected[k], 1e-3) << k;
    // The copy is removed so that the next row again finds one block in piece 999.
    for (int32_t n : NumbersOfType(999, kGeomDrawBlock)) data.DeleteElement(999, n);
  }
}

}  // namespace
