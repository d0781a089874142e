// Group 1: the draw tool's operation, the insertion for the sizes and the mirrored
// copies about the symmetry reference; with a line tool that builds real lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "commands/DrawToolAdapter.h"
#include "commands/tests/GroupFixture.h"
#include "control/ParamBranches.h"

namespace {

// The line of two points per size, as the draw tool's line operation builds it; the
// other operations build nothing. It notes what it was asked.
class CLineTool : public CDrawToolPort {
 public:
  int16_t Run(DrawOperation op, CDesignController&, const ToolCall& call) override {
    ops.push_back(op);
    modes.push_back(call.mode);
    if (call.factor != nullptr) factor = *call.factor;
    if (op != DrawOperation::kMakeLineFromPoints) return 1;
    std::vector<CGeoRef> sizes;
    for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(call.refs[0]); ++k) {
      const CGeoRef a = g_geometry.GetComponents(g_geometry.GetComponents(call.refs[0], k, k), 1, 1);
      const CGeoRef b = g_geometry.GetComponents(g_geometry.GetComponents(call.refs[1], k, k), 1, 1);
      sizes.push_back(g_geometry.MakeLine(a, b));
    }
    *call.result = g_geometry.MakeCompositeFromArray(sizes.data(), static_cast<int16_t>(sizes.size()));
    return 0;
  }
  void ClearFillReference() override { ++fillsCleared; }
  std::vector<DrawOperation> ops;
  std::vector<int16_t> modes;
  float factor = -1;
  int fillsCleared = 0;
};

class DrawGroupTest : public GroupFixture {
 protected:
  void SetUp() override {
    LoadGroups({});
    groups.Tools().draw = &tool;
    groups.Tools().windows = &windows;
    refs[0] = PointsPerSize({{1, 2}, {1, 2}, {1, 2}});
    refs[1] = PointsPerSize({{4, 3}, {5, 3}, {6, 3}});
  }
  int16_t Run(int16_t first, int16_t second) { return Controller().ExecuteGroup(1, first, second, refs); }
  CLineTool tool;
  CTestWindows windows;
  CGeoRef refs[20];
};

TEST_F(DrawGroupTest, ASymmetryPointOfMarkTwentyGivesFourLinesPerSize) {
  PointElement(50, 0, 0, 20);
  Controller().m_symmetryRef = 50;
  data.GetPieceTable().SetCurrentPiece(s);
  EXPECT_EQ(Run(1, 2), 2);
  EXPECT_EQ(tool.modes, (std::vector<int16_t>{1}));
  EXPECT_EQ(g_drawState.GetCurrentSize(), s);  // the current size is as it was
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int32_t piece = Sizes()[i];
    const std::vector<int32_t> lines = NumbersOfType(piece, 2);
    ASSERT_EQ(lines.size(), 4u);
    // The drawn line and its copies about the size's own point (0.5 i, 0): the
    // second end's x and y with each sign.
    const float px = 0.5f * static_cast<float>(i);
    const float bx = 4.0f + static_cast<float>(i) - px;
    std::vector<std::pair<float, float>> ends;
    for (int32_t n : lines) {
      CShape line;
      ASSERT_TRUE(Shape(n, piece, line));
      float p[4] = {};
      line.GetPoints(p);
      ends.push_back({std::round((p[2] - px) * 100) / 100, p[3]});
    }
    std::sort(ends.begin(), ends.end());
    const std::vector<std::pair<float, float>> expected = {{-bx, -3}, {-bx, 3}, {bx, -3}, {bx, 3}};
    EXPECT_EQ(ends, expected);
  }
}

TEST_F(DrawGroupTest, AMirrorLineGivesOneCopyAndOtherPointMarksNone) {
  Line(60, -10, 0, 30, 0);  // the x axis
  PointElement(61, 0, 0, 5);
  Controller().m_symmetryRef = 60;
  EXPECT_EQ(Run(1, 3), 2);
  EXPECT_EQ(NumbersOfType(m, 2).size(), 3u);  // the axis, the line and its copy
  Controller().m_symmetryRef = 61;
  EXPECT_EQ(Run(1, 3), 2);
  EXPECT_EQ(NumbersOfType(m, 2).size(), 4u);  // one more line, no copy
}

// The symmetry reference made as a line through two points goes into every size in a
// live command too, which keeps no size list of its own.
TEST_F(DrawGroupTest, ASymmetryLineThroughTwoPointsIsMadeInEverySizeOfALiveCommand) {
  CParRecord record(8);
  record.SetWord(0, 1);  // a line through two points
  record.SetWord(6, 7);
  ASSERT_TRUE(record.Write(12806));
  CGeoRef attributeRefs[20];
  attributeRefs[3] = refs[0];
  attributeRefs[4] = refs[1];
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
      {"a circle builds nothing", 1, 6, 6}, {"a cancelled picture", 1, 20, 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Run(row.first, row.second), row.expected);
  }
  EXPECT_EQ(tool.modes, (std::vector<int16_t>{2}));  // the circle's mode second - 4
  EXPECT_EQ(windows.asked, (std::vector<std::pair<bool, bool>>{{false, false}}));
  EXPECT_TRUE(NumbersOfType(s, 2).empty());
  // Without a draw tool the command does nothing (2) and the note names the tool.
  groups.Tools().draw = nullptr;
  EXPECT_EQ(Run(1, 2), 2);
  EXPECT_NE(Controller().GetNotes().back().find("draw tool"), std::string::npos);
}

TEST_F(DrawGroupTest, TheFillReferenceIsClearedAndTheScaleIsOneUnlessAnswered) {
  EXPECT_EQ(Run(1, 18), 6);
  EXPECT_EQ(tool.fillsCleared, 1);
  struct Row {
    const char* name;
    bool answered;
    bool file;
    float stored;
    float expected;
  };
  const Row rows[] = {
      {"slot 8 empty", false, true, 2.5f, 1.0f},
      {"answered", true, true, 2.5f, 2.5f},
      // A record that cannot be read would give 0 and collapse the placement.
      {"answered, no record", true, false, 0, 1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::remove(CParRecord::PathOf(10221).c_str());
    if (row.file) {
      CParRecord record(6);
      record.SetFloat(0, row.stored);
      ASSERT_TRUE(record.Write(10221));
    }
    refs[8] = row.answered ? CGeometryEngine::MakeRef(0, 0, 0, 10221) : CGeoRef{};
    EXPECT_EQ(Run(1, 21), 6);
    EXPECT_FLOAT_EQ(tool.factor, row.expected);
  }
}

// The same group with the program's draw tool behind its port.
class DrawGroupRealToolTest : public GroupFixture {
 protected:
  void SetUp() override {
    LoadGroups({});
    groups.Tools().draw = &DrawToolPort();
  }
  int16_t Run(int16_t second) { return Controller().ExecuteGroup(1, 1, second, refs); }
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
  CGeoRef refs[20];
};

TEST_F(DrawGroupRealToolTest, ASymmetryPointOfMarkTwentyGivesFourLinesPerSize) {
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

// Entries 22 to 27 are the draw tool's: arc chain, smart line, trapezoid,
// connecting lines, wave line, triangle.
TEST_F(DrawGroupRealToolTest, TheLastEntriesDrawTheDrawToolsFigures) {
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
