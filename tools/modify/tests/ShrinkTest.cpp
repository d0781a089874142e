// Piece shrinkage: the factors and shrink groups recorded in the piece's attribute
// block stay inside it, a groups record that counts beyond its room is refused, and
// shrinkage without groups is taken off again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "formula/Formula.h"
#include "tools/modify/tests/ModifyFixture.h"

namespace {

constexpr int32_t kInfo = 9;

class ShrinkTest : public ModifyFixture {
 protected:
  // Five lines 1-5 side by side and the piece's attributes, whose block carries the
  // word after its 1192 bytes.
  void Piece() {
    for (int32_t n = 1; n <= 5; ++n) Line(n, 0, 2.0f * n, 10, 2.0f * n);
    std::vector<uint8_t> block(PieceRec::kSize, 0);
    RecSetI16(block.data(), 1192, 0x1234);
    const float p[6] = {1, 1, 1, 9, 2, 5};
    data.Place(kInfo, piece, 1, kGeomPieceInfo, p, block.data());
  }
  std::vector<uint8_t> Block() {
    CShape shape;
    int16_t type = 0;
    HeapBlock<void> b;
    if (C().GetElement(Id(kInfo), shape) == 0 || shape.GetGeomData(&type, b.out()) != 0 || !b) return {};
    const auto* r = static_cast<const uint8_t*>(b.get());
    return std::vector<uint8_t>(r, r + PieceRec::kSize);
  }
  void ExpectUnchanged() {
    for (int32_t n = 1; n <= 5; ++n) {
      SCOPED_TRACE(n);
      const Seg s = Ends(n);
      EXPECT_NEAR(s.x1, 0, kTol);
      EXPECT_NEAR(s.y1, 2.0f * n, kTol);
      EXPECT_NEAR(s.x2, 10, kTol);
      EXPECT_NEAR(s.y2, 2.0f * n, kTol);
    }
  }
  CGeoRef All() {
    std::vector<CGeoRef> picks;
    for (int32_t n = 1; n <= 5; ++n) picks.push_back(Pick(n, 5, 2.0f * n));
    picks.push_back(Pick(kInfo, 1, 5));
    return Many(picks);
  }
  // A groups record of `count` groups of one member each at 10 %.
  static std::vector<uint8_t> Groups(int16_t count, int16_t members = 1) {
    std::vector<uint8_t> r(108, 0);
    RecSetI16(r.data(), 44, count);
    for (size_t g = 0; g < 5; ++g) {
      RecSetI16(r.data(), 46 + 2 * g, members);
      RecSetF32(r.data(), 66 + 4 * g, 10);
      RecSetF32(r.data(), 86 + 4 * g, 10);
    }
    return r;
  }
};

// Five groups, each anchored at a point whose tag text fills a group's 80 bytes: the
// fifth anchor text is cut to end before the word the block keeps after its 1192
// bytes.
TEST_F(ShrinkTest, TheFifthGroupsAnchorTextStaysInsideTheBlock) {
  Piece();
  CGeoRef refs[20];
  refs[0] = All();
  refs[1] = ValueCell(5);
  refs[2] = ValueCell(5);
  std::vector<CGeoRef> members, anchors;
  // The longest text a tag holds.
  const std::string longText(79, '7');
  for (int32_t n = 1; n <= 5; ++n) {
    members.push_back(Pick(n, 5, 2.0f * n));
    CGeoRef a = C().GetFormula()->BuildFixTag(&C(), {0, 2.0f * n});
    C().GetFormula()->SetTagText(a, longText.c_str());
    anchors.push_back(a);
  }
  refs[3] = Many(members);
  refs[4] = Many(anchors);
  const std::vector<uint8_t> groups = Groups(5);
  ASSERT_EQ(g_modifyTool.ScaleElements(C(), 14, refs, groups.data()), 0);
  const std::vector<uint8_t> block = Block();
  ASSERT_EQ(block.size(), PieceRec::kSize);
  EXPECT_EQ(RecI16(block.data(), 542), 5);
  EXPECT_EQ(RecI16(block.data(), 1192), 0x1234) << "the fifth anchor text ran past the block";
  EXPECT_EQ(block[1191], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()) + 1114), longText.substr(0, 77));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()) + 794, 79), longText.substr(0, 79));
}

// Counts beyond the record's room, or more members than were picked, are refused and
// change nothing.
TEST_F(ShrinkTest, GroupCountsBeyondTheirRoomAreRefused) {
  struct Row {
    const char* name;
    int16_t count;
    int16_t members;
  };
  const Row rows[] = {{"six groups", 6, 1}, {"a negative count", -1, 1}, {"eleven members", 1, 11},
                      {"more members than picked", 1, 2}};
  Piece();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGeoRef refs[20];
    refs[0] = All();
    refs[1] = ValueCell(5);
    refs[2] = ValueCell(5);
    refs[3] = Many({Pick(1, 5, 2)});
    refs[4] = Many({C().GetFormula()->BuildFixTag(&C(), {0, 2})});
    const std::vector<uint8_t> groups = Groups(row.count, row.members);
    EXPECT_EQ(g_modifyTool.ScaleElements(C(), 14, refs, groups.data()), 1);
    ExpectUnchanged();
  }
}

// Without groups: way 1 at 20 % gives 1.25 (100 / 80) in both factors about the
// picks' box, and mode 18 takes it off again, clearing the fields.
TEST_F(ShrinkTest, CompensatedShrinkageWithoutGroupsIsTakenOffAgain) {
  Piece();
  CGeoRef refs[20];
  refs[0] = All();
  refs[1] = ValueCell(20);
  refs[2] = ValueCell(20);
  ASSERT_EQ(g_modifyTool.ScaleElements(C(), 15, refs, nullptr), 0);
  std::vector<uint8_t> block = Block();
  EXPECT_NEAR(RecF32(block.data(), 534), 1.25f, 1e-5f);
  EXPECT_NEAR(RecF32(block.data(), 538), 1.25f, 1e-5f);
  EXPECT_EQ(RecI16(block.data(), 542), 0);
  // The box (0, 1)-(10, 10) about (5, 5.5): line 1 at y 2 goes to y 0.625.
  const Seg one = Ends(1);
  EXPECT_NEAR(one.y1, 5.5f + (2 - 5.5f) * 1.25f, 1e-3f);
  EXPECT_NEAR(one.x2, 5 + 5 * 1.25f, 1e-3f);
  CGeoRef off[20];
  off[0] = All();
  ASSERT_EQ(g_modifyTool.ScaleElements(C(), 18, off, nullptr), 0);
  ExpectUnchanged();
  block = Block();
  EXPECT_EQ(RecF32(block.data(), 534), 0.0f);
  EXPECT_EQ(RecF32(block.data(), 538), 0.0f);
  // A second removal finds nothing recorded and changes nothing.
  ASSERT_EQ(g_modifyTool.ScaleElements(C(), 18, off, nullptr), 0);
  ExpectUnchanged();
}

// Without the piece's attributes among the picks there is nothing to record in.
TEST_F(ShrinkTest, WithoutTheAttributesNothingIsScaled) {
  Piece();
  CGeoRef refs[20];
  refs[0] = Many({Pick(1, 5, 2), Pick(2, 5, 4)});
  refs[1] = ValueCell(5);
  refs[2] = ValueCell(5);
  EXPECT_EQ(g_modifyTool.ScaleElements(C(), 14, refs, nullptr), 1);
  ExpectUnchanged();
}

}  // namespace
