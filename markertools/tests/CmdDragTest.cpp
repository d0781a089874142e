// The rubber tools: the click, move, click machine of the rectangle, and the
// alignment lines carried to a new place on the main view's raster.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markertools/CmdDrag.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/MainViewRaster.h"
#include "platform/ui/Display.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using markertools::CCmdDrag;
using markertools::CCmdDragLineH;
using markertools::CCmdDragLineV;

// Feeds the rubber tools device-pixel events through HandleEvent and checks their state, their
// result and the picture they leave. CountingDrag records how often a finished rectangle is
// applied, which the state machine test needs because it runs without a painter. AlignmentLineTest
// drives the two line tools over a raster and reads the new positions back from the global
// workspace. These positions outlive a tool, so a test that moves a line more than once sets them
// again where the old value matters.
class CountingDrag : public CCmdDrag {
 public:
  // Counts the call and still runs the base version, so the machine behaves as it does without the
  // counter.
  void ApplyRect(CDevicePainter* ctx) override {
    ++applied;
    CCmdDrag::ApplyRect(ctx);
  }
  int applied = 0;
};

struct Step {
  int kind, x, y;
};

TEST(CmdDragTest, TheRubberMachine) {
  InitDisplay(DisplayKind::kHeadless);
  struct Row {
    const char* what;
    std::vector<Step> steps;
    int applied;
    bool done;
    int state;
  };
  // State 0 is idle and 2 is stretching. A second click on the start leaves a rectangle without
  // extent, so the tool ends but applies nothing. The right button works in two stages: while
  // stretching it only returns the tool to idle, and when idle it ends the tool.
  const Row rows[] = {
      {"click, move, click", {{EV_LDOWN, 10, 10}, {EV_MOVE, 30, 40}, {EV_MOVE, 50, 60}, {EV_LDOWN, 50, 60}}, 1, true, 0},
      {"second click back on the start", {{EV_LDOWN, 10, 10}, {EV_MOVE, 30, 40}, {EV_MOVE, 10, 10}, {EV_LDOWN, 10, 10}},
       0, true, 0},
      {"the release plays no part", {{EV_LDOWN, 10, 10}, {EV_LUP, 10, 10}, {EV_MOVE, 30, 40}, {EV_LUP, 30, 40}}, 0,
       false, 2},
      {"leaving while stretching", {{EV_LDOWN, 10, 10}, {EV_MOVE, 30, 40}, {EV_LEAVE, 500, 40}}, 0, true, 0},
      {"right button while stretching drops it", {{EV_LDOWN, 10, 10}, {EV_MOVE, 30, 40}, {EV_RDOWN, 30, 40}}, 0,
       false, 0},
      {"right button idle ends it", {{EV_RDOWN, 5, 5}}, 0, true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CountingDrag drag;
    for (const Step& s : row.steps) drag.HandleEvent(nullptr, s.kind, 0, s.x, s.y);
    EXPECT_EQ(drag.applied, row.applied);
    EXPECT_EQ(drag.IsDone(), row.done);
    EXPECT_EQ(drag.GetState(), row.state);
  }
  // The rectangle is ordered whatever the direction of the drag: from (40, 10) to (10, 30) gives
  // left 10, top 10, right 40, bottom 30. The stop at (0, 0) on the way leaves no mark on it.
  CountingDrag drag;
  drag.HandleEvent(nullptr, EV_LDOWN, 0, 40, 10);
  drag.HandleEvent(nullptr, EV_MOVE, 0, 0, 0);
  drag.HandleEvent(nullptr, EV_MOVE, 0, 10, 30);
  EXPECT_EQ(drag.GetRect(), CRect(10, 10, 40, 30));
}

class AlignmentLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    // One pixel a centimetre, y up: device y 300 is marker y 0.
    ASSERT_TRUE(raster.Open(400, 300, WorldRect{0, 0, 400, 300}));
    g_markerFile.CreateLayers(1, 100, 300);
    g_markerFile.SetCurrentLayerNumber(1);
    layer = GetCurrentMarkerLayer();
    ASSERT_NE(layer, nullptr);
    g_markerWorkspace.SetHorizontalLinePositions(10, 30, 50);
    g_markerWorkspace.SetVerticalLinePosition(50);
  }
  // The marker file is global, so the layer made in SetUp is dropped here; the layer pointer must
  // not be used afterwards.
  void TearDown() override { g_markerFile.Reset(); }
  CPoint Device(float x, float y) { return WorldToDevice(&raster.painter, FPoint{x, y}); }
  // One complete drag. The first move stays on the starting point, so the rubber is already
  // stretching, with no travel, before it goes to the target.
  void Drive(CCmdDrag& tool, CPoint from, CPoint to) {
    tool.HandleEvent(&raster.painter, EV_LDOWN, 0, from.x, from.y);
    tool.HandleEvent(&raster.painter, EV_MOVE, 0, from.x, from.y);
    tool.HandleEvent(&raster.painter, EV_MOVE, 0, to.x, to.y);
    tool.HandleEvent(&raster.painter, EV_LDOWN, 0, to.x, to.y);
  }
  // The hit record the default tool makes for a horizontal line.
  CCmdDragLineH LineH(int number, float y) {
    const CPoint p = Device(0, y);
    const int hit[4] = {number, p.y - 4, Device(400, y).x, p.y + 4};
    return CCmdDragLineH(hit);
  }

  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  wstest::MainViewRaster raster;
  CMarkerLayer* layer = nullptr;
};

TEST_F(AlignmentLineTest, AHorizontalLineMovesByTheRubbersTravel) {
  struct Row {
    const char* what;
    int number;
    float to;        // the pointer's marker y at the second click
    float expected;  // the line's new y
  };
  const Row rows[] = {
      {"second line up", 2, 45, 45},
      {"first line down", 1, 4, 4},
      {"below the near edge is stored as 0", 3, -20, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    g_markerWorkspace.SetHorizontalLinePositions(10, 30, 50);
    const float old = g_markerWorkspace.GetHorizontalLinePositions()[row.number - 1];
    CCmdDragLineH tool = LineH(row.number, old);
    Drive(tool, Device(200, old), Device(200, row.to));
    EXPECT_TRUE(tool.IsDone());
    const float* ys = g_markerWorkspace.GetHorizontalLinePositions();
    // The other two lines must keep their places. The tolerance is one pixel, since the pointer
    // positions are whole pixels.
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(ys[i], i == row.number - 1 ? row.expected : (i == 0 ? 10 : i == 1 ? 30 : 50), 1.0f);
  }
}

TEST_F(AlignmentLineTest, TheVerticalLineIsStoredAtItsFootOnAParallelogram) {
  // Rectangle: the line's x is the pointer's.
  {
    const CPoint p = Device(50, 0);
    const int hit[4] = {p.x - 4, Device(0, 100).y, p.x + 4, p.y};
    CCmdDragLineV tool(hit);
    Drive(tool, CPoint(p.x, 0), Device(80, 50));
    EXPECT_NEAR(g_markerWorkspace.GetVerticalLinePosition(), 80, 1.0f);
  }
  // Parallelogram at 60 degrees: dragged through (px, py) the line's foot is
  // px - py / tan(60).
  layer->SetFabricShape(1);
  layer->SetSkewAngle(60);
  // The rectangle case above moved the line to about 80, so it is put back to where the next drag
  // picks it up.
  g_markerWorkspace.SetVerticalLinePosition(50);
  const CPoint on = Device(50, 0);
  const int hit[4] = {on.x, on.y, 0, 0};
  CCmdDragLineV tool(hit);
  Drive(tool, on, Device(120, 50));
  // 120 - 50 / tan(60) is about 120 - 28.9 = 91.1, clearly apart from the pointer's own x of 120.
  const float expected = 120 - 50 / std::tan(60 * 0.017453292f);
  EXPECT_NEAR(g_markerWorkspace.GetVerticalLinePosition(), expected, 1.0f);
  // Dragged before the fabric start it is stored as 0.
  CCmdDragLineV back(hit);
  Drive(back, on, Device(-40, 0));
  EXPECT_EQ(g_markerWorkspace.GetVerticalLinePosition(), 0);
}

TEST_F(AlignmentLineTest, RubberFiguresDrawnTwiceLeaveThePictureAsItWasAndIdleToolsDrawNone) {
  // A background with three different non-zero channels shows a rubber that overwrites pixels
  // instead of inverting them, which black could hide.
  raster.Clear(RGB(20, 60, 100));
  // Samples every second pixel in both directions, 200 by 150 colours, which keeps the repeated
  // comparisons short.
  auto bytes = [&] {
    std::vector<COLORREF> px;
    for (int y = 0; y < raster.Height(); y += 2)
      for (int x = 0; x < raster.Width(); x += 2) px.push_back(raster.dc.GetPixel(x, y));
    return px;
  };
  const auto before = bytes();
  CCmdDragLineH h = LineH(1, 10);
  const CPoint v0 = Device(50, 0);
  const int vhit[4] = {v0.x - 4, 0, v0.x + 4, v0.y};
  CCmdDragLineV v(vhit);
  CCmdDrag rect;
  // The tools share one picture and one reference, so each has to restore it before the next
  // begins.
  for (CCmdDrag* tool : std::initializer_list<CCmdDrag*>{&h, &v, &rect}) {
    tool->HandleEvent(&raster.painter, EV_LDOWN, 0, 100, 200);
    tool->HandleEvent(&raster.painter, EV_MOVE, 0, 100, 200);
    tool->HandleEvent(&raster.painter, EV_MOVE, 0, 180, 120);
    EXPECT_NE(bytes(), before);  // the rubber shows
    tool->Abort(&raster.painter);
    EXPECT_EQ(bytes(), before);
    // Idle, a repaint of the view draws no rubber.
    tool->Draw(&raster.painter);
    EXPECT_EQ(bytes(), before);
  }
}

}  // namespace
