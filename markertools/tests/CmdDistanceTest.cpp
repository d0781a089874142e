// The distance grid's lines and settings, its XOR drawing that a second drawing
// removes, and the distance line's length in the display unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "markertools/CmdDistance.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/MainViewRaster.h"
#include "platform/ui/Display.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using markertools::CCmdCheckDis;
using markertools::CCmdDispDis;
using markertools::DistanceGridLines;

// The x of the grid's vertical lines and the y of its horizontal ones, sorted.
void Positions(const FPoint& c, float s, int n, std::vector<float>* xs, std::vector<float>* ys) {
  for (const auto& line : DistanceGridLines(c, s, n))
    (line.first.x == line.second.x ? xs : ys)->push_back(line.first.x == line.second.x ? line.first.x : line.first.y);
  std::sort(xs->begin(), xs->end());
  std::sort(ys->begin(), ys->end());
}

TEST(DistanceGrid, LinesByCellCount) {
  struct Row {
    int count;
    float cell;
    std::vector<float> xs;  // about cx = 10; the same offsets about cy = 20
  };
  const Row rows[] = {
      {1, 2, {9, 11}},                 // only the square
      {2, 2, {8, 10, 12}},             // the square and the centre lines
      {3, 1, {8.5f, 9.5f, 10.5f, 11.5f}},
      {4, 1, {8, 9, 10, 11, 12}},      // cx - 1, cx, cx + 1 and the sides at cx +- 2
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    std::vector<float> xs, ys;
    Positions({10, 20}, row.cell, row.count, &xs, &ys);
    ASSERT_EQ(xs.size(), row.xs.size());
    ASSERT_EQ(ys.size(), row.xs.size());
    for (size_t i = 0; i < xs.size(); ++i) {
      EXPECT_FLOAT_EQ(xs[i], row.xs[i]);
      EXPECT_FLOAT_EQ(ys[i], row.xs[i] + 10);
    }
    // Every line spans the whole square.
    const float half = float(row.count) * row.cell / 2;
    for (const auto& line : DistanceGridLines({10, 20}, row.cell, row.count)) {
      const float span = std::max(std::fabs(line.second.x - line.first.x), std::fabs(line.second.y - line.first.y));
      EXPECT_FLOAT_EQ(span, 2 * half);
    }
  }
}

TEST(DistanceText, ShowsTheAbsoluteLengthInTheDisplayUnit) {
  const int16_t kept = g_unitSetting.GetUnit();
  g_unitSetting.SetUnit(kUnitInch);
  EXPECT_EQ(markertools::DistanceText(2.54f), "  1.000 ");
  EXPECT_EQ(markertools::DistanceText(-5.08f), "  2.000 ");
  g_unitSetting.SetUnit(kUnitMM);
  EXPECT_EQ(markertools::DistanceText(1.25f), " 12.500 ");
  g_unitSetting.SetUnit(kept);
}

class DistanceToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    ASSERT_TRUE(raster.Open(400, 300, WorldRect{0, 0, 40, 30}));
  }
  void WriteSettings(float cell, int16_t count) {
    char path[kPathBufferSize];
    BuildFilePath(markertools::kDistanceToolFile, g_folders.Path(CDataFolders::kPar), "", path);
    int32_t bits = 0;
    std::memcpy(&bits, &cell, sizeof bits);
    ASSERT_EQ(ReadWriteParFile(2, path, &bits, 1, nullptr, 0, 0, &count, 1), 0);
  }
  CPoint Device(float x, float y) { return WorldToDevice(&raster.painter, FPoint{x, y}); }

  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  wstest::MainViewRaster raster;
};

TEST_F(DistanceToolTest, SettingsFromTheFileOrTheDefaults) {
  struct Row {
    bool written;
    float cell;
    int16_t count;
    float wantCell;
    int wantCount;
  };
  const Row rows[] = {
      {false, 0, 0, 1.0f, 3},
      {true, 2.5f, 4, 2.5f, 4},
      {true, -1.0f, 12, 1.0f, 3},  // values the dialog never stores
  };
  for (const Row& row : rows) {
    if (row.written) WriteSettings(row.cell, row.count);
    CCmdCheckDis tool;
    EXPECT_FLOAT_EQ(tool.GetCellSize(), row.wantCell);
    EXPECT_EQ(tool.GetCellCount(), row.wantCount);
  }
}

TEST_F(DistanceToolTest, TheGridFollowsThePointerAndLeavesNothingBehind) {
  WriteSettings(2, 2);
  CCmdCheckDis tool;
  CDevicePainter* ctx = &raster.painter;
  const CPoint at = Device(20, 15);
  tool.HandleEvent(ctx, EV_ENTER, 0, at.x, at.y);
  EXPECT_TRUE(tool.IsShown());
  EXPECT_NE(raster.At(20, 16.5f), RGB(0, 0, 0));  // the vertical centre line
  EXPECT_NE(raster.At(22, 14), RGB(0, 0, 0));     // the right side
  EXPECT_EQ(raster.At(21, 14), RGB(0, 0, 0));     // inside a cell
  const CPoint next = Device(30, 15);
  tool.HandleEvent(ctx, EV_MOVE, 0, next.x, next.y);
  EXPECT_EQ(raster.At(20, 16.5f), RGB(0, 0, 0));  // gone from the old place
  EXPECT_NE(raster.At(30, 16.5f), RGB(0, 0, 0));
  tool.HandleEvent(ctx, EV_LEAVE, 0, next.x, next.y);
  EXPECT_FALSE(tool.IsShown());
  EXPECT_EQ(raster.At(30, 16.5f), RGB(0, 0, 0));
  tool.HandleEvent(ctx, EV_LEAVE, 0, next.x, next.y);  // not erased twice: nothing reappears
  EXPECT_EQ(raster.At(30, 16.5f), RGB(0, 0, 0));
  tool.HandleEvent(ctx, EV_ENTER, 0, next.x, next.y);
  tool.Suspend(ctx);  // another tool on top takes it away
  EXPECT_EQ(raster.At(30, 16.5f), RGB(0, 0, 0));
  tool.HandleEvent(ctx, EV_RDOWN, 0, next.x, next.y);
  EXPECT_TRUE(tool.IsDone());
}

TEST_F(DistanceToolTest, TheLineMeasuresFromTheClickedPoint) {
  CCmdDispDis tool;
  CDevicePainter* ctx = &raster.painter;
  const CPoint a = Device(5, 5), b = Device(35, 25);
  tool.HandleEvent(ctx, EV_LDOWN, 0, a.x, a.y);
  EXPECT_EQ(tool.GetState(), 1);
  tool.HandleEvent(ctx, EV_MOVE, 0, b.x, b.y);
  const FPoint wa = DeviceToWorld(ctx, a), wb = DeviceToWorld(ctx, b);
  EXPECT_NEAR(tool.GetLastLength(), std::hypot(wb.x - wa.x, wb.y - wa.y), 1e-4);
  EXPECT_NEAR(tool.GetLastLength(), std::hypot(30.0, 20.0), 0.2);
  EXPECT_NE(raster.At(20, 15), RGB(0, 0, 0));  // the rubber line
  tool.HandleEvent(ctx, EV_LDOWN, 0, b.x, b.y);  // the line goes, the tool stays
  EXPECT_EQ(tool.GetState(), 0);
  EXPECT_EQ(raster.At(20, 15), RGB(0, 0, 0));
  EXPECT_FALSE(tool.IsDone());
  tool.HandleEvent(ctx, EV_RDOWN, 0, b.x, b.y);
  EXPECT_TRUE(tool.IsDone());
}

}  // namespace
