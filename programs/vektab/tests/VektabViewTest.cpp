// The digitizer's view and child frame headless: the zoom band, zoom out, pan, the
// scroll bars and the wheel as undoable commands, the tab buttons and the size tabs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "programs/vektab/tests/VektabFixture.h"
#include "shell/ViewCommands.h"
#include "testkit/InstanceSamples.h"

namespace {

using namespace vektabtest;

// Exact float comparison with no tolerance: a test that checks undo or redo with it passes only if
// the window comes back with the very same values, not merely recalculated close to them.
bool SameWindow(const WorldRect& a, const WorldRect& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// The defaulted equality compares position, maximum and page together, so one EXPECT_EQ on two
// snapshots covers the whole state compared here.
struct Bar {
  int pos, max;
  UINT page;
  bool operator==(const Bar&) const = default;
};
Bar BarOf(CScrollBar& bar) {
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  bar.GetScrollInfo(&info);
  return {info.nPos, info.nMax, info.nPage};
}

// Each test starts from a running program with three sizes and one square fitted into the view.
// The tests act through commands, window messages or direct calls, then compare the view's world
// window, the scroll bars and the undo history with values taken beforehand.
class VektabViewTest : public VektabTest {
 protected:
  // A failed ASSERT here ends the set-up and gtest then skips the test body, so the tests use
  // m_view and m_client without checking them again. The three sizes are the three tabs that the
  // All button test loops over.
  void SetUp() override {
    VektabTest::SetUp();
    WriteSizes({{"S", 0x0000FF}, {"M", 0x00FF00}, {"L", 0xFF0000}}, 1);
    ASSERT_TRUE(Start());
    m_view = View();
    ASSERT_NE(m_view, nullptr);
    m_frame = ChildFrame();
    // Something to see: a square piece of 40 by 30 in the base size.
    CPatternData& pattern = Doc()->GetPattern();
    // The zoom band test expects an undo count of 0 after its refused band, so building the square
    // must not leave an undo step behind.
    pattern.EnableJournal(false);
    ASSERT_GT(AddSquare(pattern), 0);
    // The fit comes after the square is added, because the window every test takes as its starting
    // point has to show it.
    m_view->FitToPattern();
    m_view->GetClientRect(&m_client);
    ASSERT_GT(m_client.Width(), 100);
  }
  int AddSquare(CPatternData& pattern);
  // SendMessage returns only after the window has handled the message, so a test can check the
  // outcome on its next line.
  void Press(UINT message, CPoint p, UINT flags = 0) { m_view->SendMessage(message, flags, MAKELPARAM(p.x, p.y)); }
  CDigiView* m_view = nullptr;
  CDigiFrame* m_frame = nullptr;
  CRect m_client;
};

// The fifth point repeats the first, so line i runs from point i to point i + 1 and the last one,
// (0, 30) to (0, 0), closes the square. Returns how many of the four lines were added.
int VektabViewTest::AddSquare(CPatternData& pattern) {
  const float xs[] = {0, 40, 40, 0, 0};
  const float ys[] = {0, 0, 30, 30, 0};
  int added = 0;
  const int32_t piece = pattern.GetPieceTable().GetCurrentPiece();
  for (int i = 0; i < 4; ++i) {
    CShape line;
    MakeLine(line, xs[i], ys[i], xs[i + 1], ys[i + 1]);
    added += pattern.AddElement(piece, 1, i + 1, line) != 0 ? 1 : 0;
  }
  return added;
}

TEST_F(VektabViewTest, AZoomBandSmallBothWaysDoesNothingAndALongThinOneZooms) {
  const WorldRect before = Window(m_view);
  ViewCommand(vektab::kCommandZoomIn);
  ASSERT_NE(m_view->GetViewTool(), nullptr);
  EXPECT_EQ(m_view->GetViewTool()->GetKind(), 0);
  // One pixel less than a fiftieth of the client each way: a client 800 wide gives 800 / 50 - 1 =
  // 15. A band is two separate presses, its two corners, with no drag between them.
  const int w = m_client.Width() / 50 - 1, h = m_client.Height() / 50 - 1;
  Press(WM_LBUTTONDOWN, CPoint(100, 100));
  Press(WM_LBUTTONDOWN, CPoint(100 + w, 100 + h));
  EXPECT_TRUE(SameWindow(Window(m_view), before));
  EXPECT_EQ(Doc()->GetCommandHistory().GetUndoCount(), 0);
  // Long and thin: wide enough one way.
  Press(WM_LBUTTONDOWN, CPoint(50, 100));
  // Half the client wide but still only h high, so one side over the limit is enough for the zoom.
  Press(WM_LBUTTONDOWN, CPoint(50 + m_client.Width() / 2, 100 + h));
  EXPECT_FALSE(SameWindow(Window(m_view), before));
  EXPECT_EQ(Doc()->GetCommandHistory().GetUndoCount(), 1);
  EXPECT_NE(m_view->GetViewTool(), nullptr) << "the tool stays for the next band";
}

TEST_F(VektabViewTest, ZoomOutThenUndoGivesBackTheWindowAndBothBarsAndRedoRepeatsIt) {
  const WorldRect before = Window(m_view);
  const Bar h0 = BarOf(m_frame->GetHorzBar()), v0 = BarOf(m_frame->GetVertBar());
  ViewCommand(vektab::kCommandZoomOut);
  EXPECT_EQ(m_view->GetViewTool(), nullptr) << "zoom out ends at once";
  const WorldRect out = Window(m_view);
  EXPECT_NEAR(out.x1 - out.x0, 2 * (before.x1 - before.x0), 0.01);
  // Read before the undo, since the redo below has to bring back exactly these bars.
  const Bar h1 = BarOf(m_frame->GetHorzBar()), v1 = BarOf(m_frame->GetVertBar());
  ViewCommand(kCommandUndo);
  EXPECT_TRUE(SameWindow(Window(m_view), before));
  EXPECT_EQ(BarOf(m_frame->GetHorzBar()), h0);
  EXPECT_EQ(BarOf(m_frame->GetVertBar()), v0);
  // Called on the history itself rather than through ViewCommand, because the returned value is
  // checked too.
  EXPECT_EQ(Doc()->GetCommandHistory().Redo(1), 1) << "Redo answers what the command answered";
  EXPECT_TRUE(SameWindow(Window(m_view), out));
  EXPECT_EQ(BarOf(m_frame->GetHorzBar()), h1);
  EXPECT_EQ(BarOf(m_frame->GetVertBar()), v1);
}

TEST_F(VektabViewTest, ALeftClickWithoutAModePansAndUndoTakesTheWholeDragBack) {
  const WorldRect before = Window(m_view);
  Press(WM_LBUTTONDOWN, CPoint(200, 200), MK_LBUTTON);
  ASSERT_NE(m_view->GetViewTool(), nullptr);
  EXPECT_EQ(m_view->GetViewTool()->GetKind(), 7);
  // Two moves between press and release, yet the single undo below must take back the full 60 by
  // 40 pixels.
  Press(WM_MOUSEMOVE, CPoint(230, 210), MK_LBUTTON);
  Press(WM_MOUSEMOVE, CPoint(260, 240), MK_LBUTTON);
  Press(WM_LBUTTONUP, CPoint(260, 240));
  EXPECT_EQ(m_view->GetViewTool(), nullptr) << "one drag";
  const WorldRect moved = Window(m_view);
  const float perPixel = (before.x1 - before.x0) / static_cast<float>(m_client.Width());
  // The drawing follows the pointer: 60 pixels to the right lower the window's x0 by 60 pixels'
  // worth. World y grows upwards while view y grows downwards, so 40 pixels down raise y0. One
  // pixel of rounding is allowed.
  EXPECT_NEAR(moved.x0 - before.x0, -60 * perPixel, perPixel);
  EXPECT_NEAR(moved.y0 - before.y0, 40 * perPixel, perPixel);
  ViewCommand(kCommandUndo);
  const WorldRect back = Window(m_view);
  EXPECT_NEAR(back.x0, before.x0, 1e-3);
  EXPECT_NEAR(back.y0, before.y0, 1e-3);
}

TEST_F(VektabViewTest, TheWheelHalvesItsStepAndKeepsThePointUnderThePointer) {
  const WorldRect before = Window(m_view);
  // Off the centre on purpose: a zoom that simply kept the middle of the view fixed would fail the
  // check of this point.
  const CPoint at(m_client.Width() / 3, m_client.Height() / 4);
  float px = 0, py = 0;
  m_view->GetPainter().ViewToWorld(at.x, at.y, &px, &py);
  ASSERT_TRUE(m_frame->WheelZoomAt(120, at));
  const WorldRect after = Window(m_view);
  // 60 of the width's pixels come off each side's share.
  const float f = (before.x1 - before.x0) * 60.0f / static_cast<float>(m_client.Width());
  // The wheel's 120 is halved to 60 for each side, so the width loses 120 pixels' worth in all: in
  // a client 800 wide, the new window spans 680 / 800 = 0.85 of the old one.
  EXPECT_NEAR(after.x1 - after.x0, before.x1 - before.x0 - 2 * f, 0.05);
  float qx = 0, qy = 0;
  m_view->GetPainter().ViewToWorld(at.x, at.y, &qx, &qy);
  EXPECT_NEAR(qx, px, 0.1);
  EXPECT_NEAR(qy, py, 0.1);
  ViewCommand(kCommandUndo);
  EXPECT_TRUE(SameWindow(Window(m_view), before));
}

TEST_F(VektabViewTest, TheWheelStopsZoomingOutBeforeThePatternIsNarrowerThanFiftyPixels) {
  int steps = 0;
  while (steps < 200 && m_frame->WheelZoomAt(-120, CPoint(m_client.Width() / 2, m_client.Height() / 2))) ++steps;
  // Reaching 200 would mean that WheelZoomAt never refused a step; the cap keeps such a failure
  // from looping forever.
  ASSERT_LT(steps, 200);
  const WorldRect w = Window(m_view);
  const CBoundBox& extent = m_view->GetExtent();
  // The pattern's width in pixels at the present zoom.
  const double span = m_client.Width() * (extent.xmax - extent.xmin) / (w.x1 - w.x0);
  EXPECT_GE(span, 50.0);
  // One more step would go below.
  const double next = m_client.Width() * (extent.xmax - extent.xmin) /
                      ((w.x1 - w.x0) * (1 + 2 * 60.0 / m_client.Width()));
  // A step out widens the window by 1 + 120 / width. In a client 800 wide that is 1.15, so a
  // pattern at 55 pixels would drop to about 47.8 and the step is refused.
  EXPECT_LT(next, 50.0);
}

TEST_F(VektabViewTest, AnArrowScrollsATenthAndTheTroughAQuarterAndUndoReturns) {
  // Zoomed in, so that the bars can move.
  ViewCommand(vektab::kCommandZoomIn);
  Press(WM_LBUTTONDOWN, CPoint(m_client.Width() / 4, m_client.Height() / 4));
  Press(WM_LBUTTONDOWN, CPoint(m_client.Width() / 2, m_client.Height() / 2));
  ViewCommand(vektab::kCommandPan);
  // The zoom tool stays active after its band, so it is replaced and then cleared; the scrolling
  // below runs with no tool.
  m_view->SetViewTool(nullptr);
  struct Row {
    UINT code;
    int divisor;
  };
  for (const Row& row : {Row{SB_LINERIGHT, 10}, Row{SB_PAGERIGHT, 4}}) {
    SCOPED_TRACE(row.divisor);
    const WorldRect before = Window(m_view);
    const int pos = m_frame->GetHorzBar().GetScrollPos();
    m_frame->SendMessage(WM_HSCROLL, MAKEWPARAM(row.code, 0), 0);
    // The end message completes the scroll, and one undo then returns both the bar and the window.
    m_frame->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    // Whole pixels by integer division: a client 805 wide gives 80 for the arrow and 201 for the
    // trough.
    const int delta = m_client.Width() / row.divisor;
    EXPECT_EQ(m_frame->GetHorzBar().GetScrollPos(), pos + delta);
    const float perPixel = (before.x1 - before.x0) / static_cast<float>(m_client.Width());
    EXPECT_NEAR(Window(m_view).x0 - before.x0, delta * perPixel, perPixel);
    ViewCommand(kCommandUndo);
    EXPECT_EQ(m_frame->GetHorzBar().GetScrollPos(), pos);
    EXPECT_TRUE(SameWindow(Window(m_view), before));
  }
}

TEST_F(VektabViewTest, TheAllButtonShowsEverySizeThenNoneAndOnlyThePressingButtonIsPressed) {
  CPieceTable& pieces = Doc()->GetPattern().GetPieceTable();
  // Which buttons report pressed while the frame is told.
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    m_frame->m_tabAll.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_TRUE(m_frame->m_tabAll.IsPressed());
    EXPECT_FALSE(m_frame->m_tabLeft.IsPressed());
    EXPECT_FALSE(m_frame->m_tabRight.IsPressed());
    m_frame->m_tabAll.SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(m_frame->m_tabAll.IsPressed());
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(m_frame->GetTabStrip().GetTab(i).selected, press == 1 ? 1 : 0);
      // Tabs count from 0 but the shown sizes from 1, hence i + 1.
      EXPECT_EQ(pieces.IsPieceShown(pieces.GetShownPieceId(i + 1)), press == 1);
    }
  }
}

TEST_F(VektabViewTest, TheArrowButtonsStopAtTheFirstAndTheLastTab) {
  CSizeTabStrip& strip = m_frame->GetTabStrip();
  auto press = [](CBarButton& b) {
    b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    b.SendMessage(WM_LBUTTONUP, 0, 0);
  };
  press(m_frame->m_tabLeft);
  EXPECT_EQ(strip.GetFirst(), 0);
  // Five presses are more than three sizes need, so the surplus ones must leave the strip at its
  // last tab.
  for (int i = 0; i < 5; ++i) press(m_frame->m_tabRight);
  EXPECT_EQ(strip.GetFirst(), strip.GetCount() - 1);
  press(m_frame->m_tabLeft);
  EXPECT_EQ(strip.GetFirst(), strip.GetCount() - 2);
}

TEST_F(VektabViewTest, TheBottomRowIsLaidOutWithTheButtonPicturesAndTheSplittersGap) {
  CRect client;
  m_frame->GetClientRect(&client);
  const int b = m_frame->ButtonWidth();
  EXPECT_EQ(b, 16) << "the width of TABLEFTD";
  CRect strip, bar;
  m_frame->GetTabStrip().GetWindowRect(&strip);
  // GetWindowRect answers in screen coordinates; the expected places are relative to the frame's
  // client area.
  m_frame->ScreenToClient(&strip);
  m_frame->GetHorzBar().GetWindowRect(&bar);
  m_frame->ScreenToClient(&bar);
  EXPECT_EQ(strip.left, 3 * b);
  EXPECT_EQ(strip.Width(), static_cast<int>(client.Width() * 0.5 - 3 * b));
  // With a client 800 wide and b = 16, the strip runs from 48 to 400 and the bar starts at 357 +
  // 48 = 405, which leaves the gap of 5. The fraction is cut off after the subtraction, so an odd
  // width must be computed in the same order.
  EXPECT_EQ(bar.left, static_cast<int>(client.Width() * 0.5 - 3 * b + 5) + 3 * b);
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_EQ(m_frame->m_splitter.GetFill(), 0xDDEAECu);
}

TEST_F(VektabViewTest, TheWorkAreaBoxTakesTheClientsShapeNarrowedByFifty) {
  const float a = static_cast<float>(m_client.Width()) / static_cast<float>(m_client.Height());
  // A box wider than the client's shape: its height is stretched, then narrowed.
  CBoundBox wide(300, 100, 0, 0);  // unordered on purpose
  // The box is changed in place; xmin 0 and xmax 300 below also show that its swapped corners were
  // put in order.
  m_view->AdjustBoxToClient(wide);
  EXPECT_FLOAT_EQ(wide.xmin, 0);
  EXPECT_FLOAT_EQ(wide.xmax, 300);
  EXPECT_NEAR(wide.ymin, 50 - 100 / a / 2 + 50, 1e-3);
  EXPECT_NEAR(wide.ymax, 50 + 100 / a / 2 - 50, 1e-3);
  CBoundBox tall(0, 0, 100, 1000);
  m_view->AdjustBoxToClient(tall);
  EXPECT_NEAR(tall.xmin, 50 - 100 * a / 2 + 50, 1e-3);
  EXPECT_NEAR(tall.xmax, 50 + 100 * a / 2 - 50, 1e-3);
}

}  // namespace

namespace {

TEST_F(VektabViewTest, TheAreaPickTakesTheNearerEndOfANearLineAndRefusesTheSamePointAndEmptyGround) {
  CDigiFrame* frame = m_frame;
  // Near the corner (40, 0) of the square, on its bottom line.
  EXPECT_EQ(m_view->PickAreaPoint(38.5f, 0.5f), 0);
  EXPECT_FLOAT_EQ(frame->m_targetCorner[0].x, 40);
  EXPECT_FLOAT_EQ(frame->m_targetCorner[0].y, 0);
  EXPECT_EQ(frame->m_currentPieceId, Doc()->GetPattern().GetPieceTable().GetCurrentPiece());
  // m_areaClicks selects the corner the next pick fills. PickAreaPoint is called directly here, so
  // the test advances it itself.
  m_view->m_areaClicks = 1;
  // The same corner again, from its other line: refused.
  EXPECT_EQ(m_view->PickAreaPoint(39.5f, 1.5f), 1);
  EXPECT_FLOAT_EQ(frame->m_targetCorner[1].x, CDigiFrame::kUnset);
  // Far from every line (the middle of the square): refused, nothing stored, so the
  // click does not count.
  EXPECT_EQ(m_view->PickAreaPoint(20, 15), 1);
  EXPECT_FLOAT_EQ(frame->m_targetCorner[1].x, CDigiFrame::kUnset);
  // Another corner: the second point.
  EXPECT_EQ(m_view->PickAreaPoint(1, 29), 0);
  EXPECT_FLOAT_EQ(frame->m_targetCorner[1].x, 0);
  EXPECT_FLOAT_EQ(frame->m_targetCorner[1].y, 30);
}

}  // namespace
