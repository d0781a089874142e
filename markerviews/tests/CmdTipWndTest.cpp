// The tool stack's tip at the pointer: where it is placed at the screen's edges, an
// empty text that leaves it alone, and hiding only on a move in a later second.
#include <gtest/gtest.h>

#include "markerviews/CmdTipWnd.h"
#include "markerviews/MarkCmdStack.h"
#include "markerviews/tests/WorkspaceKit.h"
#include "markerviews/MarkerText.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Display.h"

namespace {

TEST(CmdTipWndTest, PlacementAtTheScreenEdges) {
  struct Row {
    const char* what;
    int x, y, w, h, screen;
    CRect expected;
  };
  const Row rows[] = {
      {"bottom edge at the pointer", 200, 300, 100, 24, 1024, CRect(200, 276, 300, 300)},
      {"past the right edge: 5 pixels before it", 1000, 300, 100, 24, 1024, CRect(919, 276, 1019, 300)},
      {"just fits at the right edge", 924, 300, 100, 24, 1024, CRect(924, 276, 1024, 300)},
      {"closer to the top than high: at the top", 500, 10, 100, 24, 1024, CRect(500, 0, 600, 24)},
      {"exactly its height from the top", 500, 24, 100, 24, 1024, CRect(500, 0, 600, 24)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(CCmdTipWnd::PlaceTip(row.x, row.y, row.w, row.h, row.screen), row.expected);
  }
}

class CmdTipWndShownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(owner.Open());
    ASSERT_EQ(tip.CreateTip(&owner), 1);
    ASSERT_EQ(tip.CreateTip(&owner), 1);  // a second creation keeps the window
  }
  CRect WindowRect() {
    CRect r;
    tip.GetWindowRect(&r);
    return r;
  }
  wstest::ParentWindow owner;
  CCmdTipWnd tip;
};

TEST_F(CmdTipWndShownTest, ShownAtThePointerAndHiddenOnlyInALaterSecond) {
  EXPECT_FALSE(tip.IsTipShown());
  tip.ShowTip(400, 300, "Refused");
  ASSERT_TRUE(tip.IsTipShown());
  const CRect shown = WindowRect();
  EXPECT_EQ(shown.left, 400);
  EXPECT_EQ(shown.bottom, 300);
  EXPECT_GT(shown.Width(), 4);
  EXPECT_GT(shown.Height(), 4);
  // At the right edge of the (headless) screen it ends 5 pixels before it.
  const int screen = GetDisplay()->ScreenRect().Width();
  tip.ShowTip(screen - 2, 300, "Refused");
  EXPECT_EQ(WindowRect().right, screen - CCmdTipWnd::kEdgeGap);
  EXPECT_EQ(WindowRect().Width(), shown.Width());

  tip.HideTipIfStale(tip.GetShownAt());
  EXPECT_TRUE(tip.IsTipShown());
  tip.HideTipIfStale(tip.GetShownAt() + 1);
  EXPECT_FALSE(tip.IsTipShown());
}

TEST_F(CmdTipWndShownTest, AnEmptyTextNeitherShowsNorMovesIt) {
  tip.ShowTip(400, 300, nullptr);
  tip.ShowTip(400, 300, "");
  EXPECT_FALSE(tip.IsTipShown());
  tip.ShowTip(200, 200, "Refused");
  const CRect before = WindowRect();
  tip.ShowTip(600, 500, "");
  EXPECT_EQ(WindowRect(), before);
  EXPECT_STREQ(tip.GetText(), "Refused");
  EXPECT_TRUE(tip.IsTipShown());
}

TEST_F(CmdTipWndShownTest, LongerTextsMakeAWiderTip) {
  tip.ShowTip(100, 300, "No");
  const int narrow = WindowRect().Width();
  tip.ShowTip(100, 300, "This tool cannot start while another one runs");
  EXPECT_GT(WindowRect().Width(), narrow);
}

// A default tool that holds every bit once pressed, so that a push over it is refused.
class BusyTool : public CCmdAppList {
 public:
  BusyTool() {
    m_name = "CCmdMarkPart";
    m_ownFlags = 24;
  }
  int GetNeedFlags() const override { return 24; }
  int HandleEvent(CDevicePainter*, int kind, int, int, int) override {
    if (kind == EV_LDOWN) m_state = 1;
    return 1;
  }
};

// A tool that needs a bit the busy default tool holds.
class NeedingTool : public CCmdAppList {
 public:
  NeedingTool() { m_name = "CCmdNeeding"; }
  int GetNeedFlags() const override { return 16; }
};

class BusyMaker : public CMarkerToolMaker {
 public:
  std::unique_ptr<CCmdList> MakeMarkTool() override { return std::make_unique<BusyTool>(); }
};

TEST_F(CmdTipWndShownTest, ARefusalBeepsAroundTheTipAtThePointer) {
  BusyMaker maker;
  CMarkCmdStack stack(maker);
  stack.Start(&owner);
  ASSERT_NE(stack.GetTip(), nullptr);
  stack.OnLButtonDown(nullptr, 0, 5, 5);
  UiBeep::TakeBeeps();
  EXPECT_FALSE(stack.Push(nullptr, std::make_unique<NeedingTool>()));
  EXPECT_EQ(UiBeep::TakeBeeps(), (std::vector<UINT>{MB_ICONQUESTION, MB_OK}));
  EXPECT_TRUE(stack.GetTip()->IsTipShown());
  EXPECT_STREQ(stack.GetTip()->GetText(), MarkerText(CCmdStack::kRefusedText));
}

}  // namespace
