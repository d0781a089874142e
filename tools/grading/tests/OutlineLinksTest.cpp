// Outline links over a window of the three-size scene: a closed outline linked to a
// copy of itself, two outlines linked to each other with a mark carried across, the
// links and lists taken away again, all undone with the journal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "tools/grading/GradingTool.h"
#include "tools/grading/tests/GradingScene.h"

namespace {

class OutlineLinksTest : public GradingScene {
 protected:
  static constexpr int32_t kLayer = 3;

  // A closed chain of lines on the layer of the base piece, numbered from `first`.
  void Loop(int32_t first, std::vector<FPoint> corners) {
    for (size_t k = 0; k < corners.size(); ++k) {
      CShape line;
      const FPoint a = corners[k], b = corners[(k + 1) % corners.size()];
      MakeLine(line, a.x, a.y, b.x, b.y);
      ASSERT_NE(data.AddElement(s, kLayer, first + static_cast<int32_t>(k), line), 0);
    }
  }
  int16_t Run(int16_t sub, FPoint a, FPoint b) {
    std::vector<CGeoRef> list = {g_geometry.MakePoint(&a.x, &a.y), g_geometry.MakePoint(&b.x, &b.y)};
    CGeoRef refs[20];
    refs[0] = g_geometry.MakeCompositeFromArray(list.data(), 2);
    CGradingTool tool(&host);
    return tool.RunGradingType(Controller(), 5, sub, refs);
  }
  std::vector<int32_t> List(int which) {
    CIntArray ids;
    data.GetLayerPieceIdList(s, kLayer, which, ids);
    return std::vector<int32_t>(ids.GetData(), ids.GetData() + ids.GetSize());
  }
  // The element's link kind and record (empty without one).
  std::pair<int16_t, std::vector<uint8_t>> Link(int32_t number, size_t size) {
    const CPieceElement* e = data.FindPieceElement(s, number);
    if (e == nullptr) return {-1, {}};
    HeapBlock<void> link;
    const int16_t kind = e->GetLink(link.out());
    if (!link || (kind != kLinkAttach && kind != kLinkOutline)) return {e->GetLinkKind(), {}};
    const auto* bytes = static_cast<const uint8_t*>(link.get());
    return {kind, std::vector<uint8_t>(bytes, bytes + size)};
  }
};

TEST_F(OutlineLinksTest, AnOutlineIsLinkedToACopyOfItselfOnceAndUnlinkedAgain) {
  // A triangle: 31 (0, 20) to (10, 20), 32 to (5, 28), 33 back.
  Loop(31, {{0, 20}, {10, 20}, {5, 28}});
  const int32_t highest = data.GetMaxElementNumber();
  data.CommitJournalStep(0);
  const std::string before = PatternStreamBytes(data);
  Run(12, {-1, 19}, {11, 29});
  const std::vector<int32_t> copies = List(2);
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_TRUE(List(1).empty());
  for (int32_t copy : copies) {
    SCOPED_TRACE(copy);
    EXPECT_GT(std::abs(copy), highest) << "a new element";
    const auto [kind, record] = Link(std::abs(copy), 32);
    ASSERT_EQ(kind, kLinkOutline);
    const int32_t original = RecI32(record.data(), 0);
    EXPECT_GE(original, 31);
    EXPECT_LE(original, 33);
    // The original's record names the copy, itself and its neighbours.
    const auto [okind, orecord] = Link(original, 56);
    ASSERT_EQ(okind, kLinkAttach);
    EXPECT_EQ(std::abs(RecI32(orecord.data(), 6)), std::abs(copy));
    EXPECT_EQ(RecI32(orecord.data(), 10), original);
    const int32_t previous = RecI32(orecord.data(), 14), next = RecI32(orecord.data(), 18);
    EXPECT_NE(previous, next);
    for (int32_t n : {previous, next}) {
      EXPECT_GE(n, 31);
      EXPECT_LE(n, 33);
      EXPECT_NE(n, original);
    }
    EXPECT_EQ(RecI16(orecord.data(), 30), 1);
    EXPECT_EQ(RecI16(orecord.data(), 32), 1);
    EXPECT_EQ(std::abs(RecI16(orecord.data(), 0)), 1);
  }
  // Linked already: a second run changes nothing.
  const std::string linked = PatternStreamBytes(data);
  Run(12, {-1, 19}, {11, 29});
  EXPECT_TRUE(PatternStreamBytes(data) == linked);

  Run(11, {-1, 19}, {11, 29});
  EXPECT_TRUE(List(1).empty());
  EXPECT_TRUE(List(2).empty());
  for (int32_t n : {31, 32, 33}) EXPECT_NE(Link(n, 56).first, kLinkAttach) << n;
  data.CommitJournalStep(0);
  data.Undo();
  EXPECT_TRUE(PatternStreamBytes(data) == before);
}

TEST_F(OutlineLinksTest, AnOpenChainAndAWindowBesideItLinkNothing) {
  // Two sides of a square only.
  CShape a, b;
  MakeLine(a, 0, 20, 10, 20);
  MakeLine(b, 10, 20, 10, 30);
  data.AddElement(s, kLayer, 31, a);
  data.AddElement(s, kLayer, 32, b);
  const std::string before = PatternStreamBytes(data);
  Run(12, {-1, 19}, {11, 31});
  Run(13, {-1, 19}, {11, 31});
  EXPECT_TRUE(PatternStreamBytes(data) == before);
  Loop(41, {{0, 40}, {10, 40}, {5, 48}});
  const std::string closed = PatternStreamBytes(data);
  Run(12, {60, 60}, {70, 70});
  EXPECT_TRUE(PatternStreamBytes(data) == closed);
}

TEST_F(OutlineLinksTest, TwoOutlinesAreLinkedAndAMarkMovesAlongItsDirectionOntoTheSecond) {
  // The outer square 31 to 34 from (40, 0) to (50, 10), the inner one 41 to 44 from
  // (42, 2) to (48, 8); a mark on the outer bottom at (45, 0) pointing up.
  Loop(31, {{40, 0}, {50, 0}, {50, 10}, {40, 10}});
  Loop(41, {{42, 2}, {48, 2}, {48, 8}, {42, 8}});
  uint8_t record[Mark37Rec::kSize] = {};
  RecSetF32(record, Mark37Rec::kAnchor, 45);
  RecSetF32(record, Mark37Rec::kV1 + 4, 1);
  RecSetI32(record, Mark37Rec::kId1, PackElementId(31, s, 0));
  const float at[2] = {45, 0};
  CShape mark;
  ASSERT_EQ(mark.SetGeometry(kGeomTwoArmMark, at, record), 0);
  ASSERT_NE(data.AddElement(s, kLayer, 50, mark), 0);
  Run(13, {39, -1}, {51, 11});

  const std::vector<int32_t> one = List(1), two = List(2);
  ASSERT_EQ(one.size(), 4u);
  ASSERT_EQ(two.size(), 4u);
  for (int32_t n : two) EXPECT_LE(std::abs(n), 34) << "list 2 the outline found first (the outer)";
  for (int32_t n : one) {
    EXPECT_GE(std::abs(n), 41);
    EXPECT_EQ(Link(std::abs(n), 56).first, kLinkAttach);
  }
  CShape moved;
  ASSERT_NE(data.GetElementShape(PackElementId(50, s, 0), moved), 0);
  const auto* r = static_cast<const uint8_t*>(moved.GetGeomDataPtr());
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(RecF32(r, Mark37Rec::kAnchor), 45, 1e-4);
  EXPECT_NEAR(RecF32(r, Mark37Rec::kAnchor + 4), 2, 1e-4) << "on the inner bottom";
  EXPECT_EQ(RecI32(r, Mark37Rec::kId1), PackElementId(41, s, 0));
  EXPECT_NEAR(RecF32(r, Mark37Rec::kDistance), 3, 1e-4);
  EXPECT_EQ(RecI16(r, Mark37Rec::kEnd), 1);
  EXPECT_EQ(RecI16(r, 4), 3);
  EXPECT_NEAR(RecF32(r, Mark37Rec::kP2), 45, 1e-4) << "where it stood on the first outline";
  EXPECT_NEAR(RecF32(r, Mark37Rec::kP2 + 4), 0, 1e-4);
  // The two hosts name each other.
  EXPECT_EQ(RecI32(Link(31, 32).second.data(), 0), PackElementId(41, s, 0));
  EXPECT_EQ(RecI32(Link(41, 56).second.data(), 6), PackElementId(31, s, 0));

  // Removing the links resets every mark's state word.
  Run(11, {39, -1}, {51, 11});
  ASSERT_NE(data.GetElementShape(PackElementId(50, s, 0), moved), 0);
  EXPECT_EQ(RecI16(static_cast<const uint8_t*>(moved.GetGeomDataPtr()), 4), 0);
  EXPECT_TRUE(List(1).empty());
}

}  // namespace
