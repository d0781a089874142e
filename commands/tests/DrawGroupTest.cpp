// Group 1: the draw tool's operation of the row, the insertion for the sizes and the
// mirrored copies about the symmetry reference, with the program's draw tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "commands/tests/GroupFixture.h"
#include "control/ParamBranches.h"
#include "tools/draw/DrawTool.h"

namespace {

class DrawGroupTest : public GroupFixture {
 protected:
  void SetUp() override {
    LoadGroups({});
    groups.Tools().draw = &g_drawTool;
    groups.Tools().windows = &windows;
  }
  int16_t Run(int16_t second) { return Controller().ExecuteGroup(1, 1, second, refs); }
  int16_t Run(int16_t first, int16_t second) { return Controller().ExecuteGroup(1, first, second, refs); }
  // A point per size as the draw tool reads a per-size input: a joined composite.
  CGeoRef JoinedPoints(const std::vector<FPoint>& points) {
    CGeoRef joined;
    for (const FPoint& p : points) {
      const CGeoRef one = g_geometry.MakePoint(&p.x, &p.y);
      const CGeoRef chain = g_geometry.MakeCompositeFromArray(&one, 1);
      joined = g_geometry.JoinElements(joined, &chain, 1);
    }
    return joined;
  }
  // The end points of every line of a size, rounded to 1/1000, sorted.
  std::vector<std::vector<float>> LineEnds(int32_t piece) {
    std::vector<std::vector<float>> out;
    for (int32_t n : NumbersOfType(piece, 2)) {
      CShape line;
      if (!Shape(n, piece, line)) continue;
      float p[4] = {};
      line.GetPoints(p);
      std::vector<float> row;
      for (float v : p) row.push_back(std::round(v * 1000) / 1000);
      out.push_back(row);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // The line from (1, 2) to (4 + i, 3) in size i, as picked for the line rows.
  void LinePicks() {
    refs[0] = JoinedPoints({{1, 2}, {1, 2}, {1, 2}});
    refs[2] = JoinedPoints({{4, 3}, {5, 3}, {6, 3}});
  }
  CTestWindows windows;
  CGeoRef refs[20];
};

TEST_F(DrawGroupTest, ASymmetryPointOfMarkTwentyGivesFourLinesPerSize) {
  refs[0] = JoinedPoints({{1, 2}, {1, 2}, {1, 2}});
  refs[2] = JoinedPoints({{4, 3}, {5, 3}, {6, 3}});
  PointElement(50, 0, 0, 20);
  Controller().m_symmetryRef = 50;
  data.GetPieceTable().SetCurrentPiece(s);
  EXPECT_EQ(Run(2), 2);
  EXPECT_EQ(g_drawState.GetCurrentSize(), s);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int32_t piece = Sizes()[i];
    // The drawn line from (1, 2) and its copies about the size's own point (0.5 i, 0).
    const float px = 0.5f * static_cast<float>(i);
    const float ax = 1.0f - px, bx = 4.0f + static_cast<float>(i) - px;
    std::vector<std::vector<float>> expected;
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        std::vector<float> row = {px + sx * ax, sy * 2, px + sx * bx, sy * 3};
        for (float& v : row) v = std::round(v * 1000) / 1000;
        expected.push_back(row);
      }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(LineEnds(piece), expected);
  }
}

TEST_F(DrawGroupTest, AMirrorLineGivesOneCopyAndOtherPointMarksNone) {
  LinePicks();
  Line(60, -10, 0, 30, 0);  // the x axis
  PointElement(61, 0, 0, 5);
  Controller().m_symmetryRef = 60;
  EXPECT_EQ(Run(2), 2);
  EXPECT_EQ(NumbersOfType(m, 2).size(), 3u);  // the axis, the line and its copy
  Controller().m_symmetryRef = 61;
  EXPECT_EQ(Run(2), 2);
  EXPECT_EQ(NumbersOfType(m, 2).size(), 4u);  // one more line, no copy
}

// The seconds of a row count on from its lowest: 3 the horizontal line, 4 the vertical.
TEST_F(DrawGroupTest, ARowsFurtherSecondsAreItsFurtherModes) {
  LinePicks();
  data.GetPieceTable().SetCurrentPiece(s);
  EXPECT_EQ(Run(3), 2);
  const std::vector<std::vector<float>> horizontal = LineEnds(s);
  ASSERT_EQ(horizontal.size(), 1u);
  EXPECT_FLOAT_EQ(horizontal[0][1], horizontal[0][3]);
  EXPECT_EQ(Run(4), 2);
  std::vector<std::vector<float>> both = LineEnds(s);
  ASSERT_EQ(both.size(), 2u);
  both.erase(std::find(both.begin(), both.end(), horizontal[0]));
  EXPECT_FLOAT_EQ(both[0][0], both[0][2]);
  EXPECT_NE(both[0][1], both[0][3]);
}

// The symmetry reference made as a line through two points goes into every size in a
// live command too, which keeps no size list of its own.
TEST_F(DrawGroupTest, ASymmetryLineThroughTwoPointsIsMadeInEverySizeOfALiveCommand) {
  CParRecord record(8);
  record.SetWord(0, 1);  // a line through two points
  record.SetWord(6, 7);
  ASSERT_TRUE(record.Write(12806));
  CGeoRef attributeRefs[20];
  attributeRefs[3] = JoinedPoints({{1, 2}, {1, 2}, {1, 2}});
  attributeRefs[5] = JoinedPoints({{4, 3}, {5, 3}, {6, 3}});
  Controller().SetSizeList(CIntArray{});
  EXPECT_EQ(Controller().ExecuteGroup(6, 5, 13, attributeRefs), 2);
  const int32_t made = Controller().m_symmetryRef;
  ASSERT_GT(made, 0);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CShape line;
    ASSERT_TRUE(Shape(made, Sizes()[i], line));
    ASSERT_EQ(line.GetType(), 2);
    float p[4] = {};
    line.GetPoints(p);
    EXPECT_FLOAT_EQ(p[2], 4.0f + static_cast<float>(i));  // the size's own second point
  }
  std::remove(CParRecord::PathOf(12806).c_str());
}

TEST_F(DrawGroupTest, FailuresEndTheCommandWithSixAndInsertNothing) {
  struct Row {
    const char* name;
    int16_t first, second;
    int16_t expected;
  };
  const Row rows[] = {
      {"first parameter 2", 2, 2, 6},     {"second 0", 1, 0, 6},          {"second 28", 1, 28, 6},
      {"a circle without its points", 1, 6, 6}, {"a cancelled picture", 1, 20, 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Run(row.first, row.second), row.expected);
  }
  EXPECT_EQ(windows.asked, (std::vector<std::pair<bool, bool>>{{false, false}}));
  for (int32_t piece : Sizes()) EXPECT_TRUE(NumbersOfType(piece, 2).empty());
  // Without a draw tool the command does nothing (2) and the note names the tool.
  LinePicks();
  groups.Tools().draw = nullptr;
  EXPECT_EQ(Run(1, 2), 2);
  EXPECT_NE(Controller().GetNotes().back().find("draw tool"), std::string::npos);
  EXPECT_TRUE(NumbersOfType(s, 2).empty());
}

TEST_F(DrawGroupTest, TheFillReferenceIsClearedAfterEveryFill) {
  g_drawTool.m_remembered = JoinedPoints({{1, 2}});
  EXPECT_EQ(Run(18), 6);
  EXPECT_EQ(g_drawTool.m_remembered.kind, kRefEmpty);
}

TEST(PlacementScaleTest, TheScaleIsOneUnlessAnswered) {
  struct Row {
    const char* name;
    bool answered;
    bool file;
    float stored;
    float expected;
    // The value a recorded run keeps, as its record gives it back in each of three
    // sizes (the second and third sizes' values 3 and 4); it wins over the file.
    const char* recorded = nullptr;
  };
  const Row rows[] = {
      {"slot 8 empty", false, true, 2.5f, 1.0f},
      {"answered", true, true, 2.5f, 2.5f},
      {"answered, a factor of 0", true, true, 0, 1.0f},
      // A record that cannot be read would give 0 and collapse the placement.
      {"answered, no record", true, false, 0, 1.0f},
      {"recorded", false, true, 2.5f, 0.5f, "0.5"},
      {"recorded as 0", false, true, 2.5f, 1.0f, "0"},
      {"recorded as no number", false, true, 2.5f, 1.0f, "wheel"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::remove(CParRecord::PathOf(10221).c_str());
    if (row.file) {
      CParRecord record(6);
      record.SetFloat(0, row.stored);
      ASSERT_TRUE(record.Write(10221));
    }
    CGeoRef answered = row.answered ? CGeometryEngine::MakeRef(0, 0, 0, 10221) : CGeoRef{};
    if (row.recorded != nullptr)
      for (const char* text : {row.recorded, "3", "4"}) {
        const CGeoRef value = g_geometry.MakeText(text, static_cast<int16_t>(std::strlen(text)));
        const CGeoRef size = g_geometry.MakeComposite(CGeoRef{}, &value, 1);
        answered = g_geometry.JoinElements(answered, &size, 1);
      }
    EXPECT_FLOAT_EQ(PlacementScale(answered), row.expected);
  }
  std::remove(CParRecord::PathOf(10221).c_str());
}

// Entries 22 to 27 are the draw tool's: arc chain, smart line, trapezoid,
// connecting lines, wave line, triangle.
TEST_F(DrawGroupTest, TheLastEntriesDrawTheDrawToolsFigures) {
  CParRecord trapezoid(386);
  std::memcpy(trapezoid.Bytes().data(), "10", 2);
  std::memcpy(trapezoid.Bytes().data() + 128, "20", 2);
  std::memcpy(trapezoid.Bytes().data() + 256, "10", 2);
  ASSERT_TRUE(trapezoid.Write(10226));
  refs[1] = JoinedPoints({{0, 0}, {0, 0}, {0, 0}});
  data.GetPieceTable().SetCurrentPiece(s);
  EXPECT_EQ(Run(24), 2);
  // Widths 10 and 20, height 10, the near edge centred on (0, 0).
  const std::vector<std::vector<float>> four = {
      {-10, 0, -5, 10}, {-5, 10, 5, 10}, {5, 10, 10, 0}, {10, 0, -10, 0}};
  std::vector<std::vector<float>> expected = four;
  std::sort(expected.begin(), expected.end());
  for (int32_t piece : Sizes()) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(LineEnds(piece), expected);
  }
  // Without their records the trapezoid and the triangle draw nothing and end the
  // command (6), rather than insert a figure of zero sizes and count as done.
  std::remove(CParRecord::PathOf(10226).c_str());
  std::remove(CParRecord::PathOf(10229).c_str());
  refs[1] = refs[3] = JoinedPoints({{0, 0}, {0, 0}, {0, 0}});
  for (int16_t second : {24, 27}) {
    SCOPED_TRACE(second);
    EXPECT_EQ(Run(second), 6);
    for (int32_t piece : Sizes()) EXPECT_EQ(LineEnds(piece), expected) << "nothing added in " << piece;
  }
  // The piece fill without its dialog's record changes nothing and says so (6); the
  // picture without a file dialog to choose its file is "nothing done" (2), noted.
  std::remove(CParRecord::PathOf(10220).c_str());
  for (CGeoRef& r : refs) r = CGeoRef{};
  EXPECT_EQ(Run(19), 6);
  groups.Tools().windows = nullptr;
  EXPECT_EQ(Run(20), 2);
  ASSERT_FALSE(Controller().GetNotes().empty());
  EXPECT_NE(Controller().GetNotes().back().find("file dialog"), std::string::npos);
  // The arc chain, smart line and parallels are the tool's now: without their
  // inputs they draw nothing, and say so (6).
  for (int16_t second : {22, 23, 10, 11}) {
    SCOPED_TRACE(second);
    for (CGeoRef& r : refs) r = CGeoRef{};
    EXPECT_EQ(Run(second), 6);
  }
}

}  // namespace
