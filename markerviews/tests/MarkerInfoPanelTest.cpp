// The statistics panel's figures from a layer, the empty panel, the status panes it
// writes, and where it is shown again.
#include "markerviews/MarkerInfoPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/UnitSetting.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/WorkspaceKit.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/StatusBar.h"
#include "testkit/ScopedProgramFolder.h"

using namespace wstest;

namespace {

// Each test gets a hidden panel under an open parent, a layer 150 wide and 1000 long, and an empty
// program folder, so that no place saved by an earlier test is found.
class MarkerInfoPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    ASSERT_TRUE(parent.Open());
    // Kept for TearDown, because the folder set next is global and would outlast the test.
    saved = AfxGetResourceFolder();
    AfxSetResourceFolder(VK_PEXA_RESOURCES);
    ASSERT_TRUE(panel.Create(&parent));
    EXPECT_FALSE(panel.IsWindowVisible());
    g_unitSetting.SetUnit(1);
    layer.SetWidth(150);
    layer.SetLength(1000);
  }
  void TearDown() override {
    // One test switches this global unit to 0; the others expect 1.
    g_unitSetting.SetUnit(1);
    AfxSetResourceFolder(saved.GetString());
  }
  std::string Value(int id) {
    CString text;
    panel.GetDlgItemText(id, text);
    return text.GetString();
  }
  // Serial numbers run on from call to call, so no two pieces of a test share one. Bed 0 means
  // waiting, although those pieces are flagged as placed too.
  void Place(int bed, int count) {
    for (int i = 0; i < count; ++i) {
      auto p = std::make_unique<CPlacedPiece>();
      p->SetSerialNumber(++serial);
      p->SetBedNumber(bed);
      p->SetPlaced(true);
      layer.AddPiece(std::move(p));
    }
  }
  // Members are destroyed in reverse order: the panel goes before its parent, and both before the
  // program folder.
  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  ParentWindow parent;
  CMarkerInfoPanel panel;
  CMarkerLayer layer;
  int serial = 0;
  CString saved;
};

TEST_F(MarkerInfoPanelTest, PiecesOnTheBedsAndWaiting) {
  layer.SetBedCount(2);
  Place(1, 5);
  Place(2, 2);
  Place(0, 3);
  panel.Refresh(&layer, 2);
  // 5 + 2 pieces lie on beds 1 and 2; the 3 on bed 0 count in the total alone.
  EXPECT_EQ(Value(2133), "7/10");
  EXPECT_EQ(Value(2140), "2/5");
  EXPECT_EQ(Value(2125), "150.00");
  EXPECT_EQ(Value(1060), "1000.00");
}

TEST_F(MarkerInfoPanelTest, FiguresOfTheLayerAndTheBed) {
  layer.SetWidth(100);
  layer.Beds().SetBedLength(1, 100);
  layer.Beds().SetBedArea(1, 8123);
  layer.SetShrinkage(1, 1.5f, 2.25f);
  panel.Refresh(&layer, 1);
  // The bed offers 100 x 100 = 10000, of which 8123 is 81.23%.
  EXPECT_EQ(Value(2129), "81.23%");
  EXPECT_EQ(Value(2138), "81.23%");
  EXPECT_EQ(Value(2141), "100.00");
  EXPECT_EQ(Value(2131), "8123.00");
  EXPECT_EQ(Value(2135), "1.500%/2.250%");
  // Without sets the length per set is 0.
  EXPECT_EQ(Value(1063), std::string(MarkerText(40016).GetString()) + " / 0.00");
  // The bed's length is shared out, not the layer's 1000: 100 / 4 = 25.
  layer.SetSetCount(4);
  panel.Refresh(&layer, 1);
  EXPECT_EQ(Value(1063), std::string(MarkerText(40016).GetString()) + " / 25.00");
}

// An area is converted twice: 1 square centimetre is 100 square millimetres.
TEST_F(MarkerInfoPanelTest, AreasAreConvertedTwice) {
  g_unitSetting.SetUnit(0);
  layer.Beds().SetBedLength(1, 1);
  layer.Beds().SetBedArea(1, 1);
  panel.Refresh(&layer, 1);
  // In unit 0 a length of 1 reads 10.00, so an area takes the factor 10 twice; a single conversion
  // would show 10.00 here too.
  EXPECT_EQ(Value(2137), "100.00");
  EXPECT_EQ(Value(2141), "10.00");
}

TEST_F(MarkerInfoPanelTest, NoLayerEmptiesTheValuesAndKeepsTheLabels) {
  // Fills the values first, so that the empty strings checked later show a clearing and not a
  // panel that was never filled.
  panel.Refresh(&layer, 1);
  ASSERT_NE(Value(2125), "");
  panel.Refresh(nullptr, 1);
  for (int id : CMarkerInfoPanel::kValueControls) EXPECT_EQ(Value(id), "") << id;
  EXPECT_EQ(Value(2105), std::string(MarkerText(918).GetString()));
  CString caption;
  panel.GetWindowText(caption);
  EXPECT_EQ(std::string(caption.GetString()), std::string(MarkerText(40051).GetString()));
}

TEST_F(MarkerInfoPanelTest, StatusPanesGetTheShortForms) {
  CStatusBar bar;
  ASSERT_TRUE(bar.Create(&parent));
  const UINT panes[6] = {60001, 60002, 60003, 60004, 60005, 60006};
  bar.SetIndicators(panes, 6);
  // Refresh is not handed the bar; it reaches it through the workspace.
  GetMarkerWorkspace()->SetStatusBar(&bar);
  layer.SetBedCount(1);
  Place(1, 2);
  Place(0, 1);
  panel.Refresh(&layer, 1);
  // Panes are read by their index from 0, not by the ids above, so 5 is the last of the six.
  EXPECT_EQ(std::string(bar.GetPaneText(5).GetString()), std::string(MarkerText(918).GetString()) + ":150.00");
  EXPECT_EQ(std::string(bar.GetPaneText(3).GetString()), std::string(MarkerText(840).GetString()) + ":2/3");
  EXPECT_EQ(std::string(bar.GetPaneText(1).GetString()), std::string(MarkerText(13).GetString()) + ":" + MarkerText(21).GetString());
  // The bar is local to this test, so the workspace must let go of it before it is destroyed.
  GetMarkerWorkspace()->SetStatusBar(nullptr);
}

TEST_F(MarkerInfoPanelTest, ClosedWhereItWasAndShownThereAgain) {
  CRect r;
  // Without "$$PexaAllInfo" the first show puts it at the top left.
  panel.SetWindowPos(nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  panel.ShowWindow(SW_SHOWNORMAL);
  panel.GetWindowRect(&r);
  EXPECT_EQ(r.TopLeft(), CPoint(0, 0));
  // Moved, then closed with its close box: hidden, its place kept, not shown at start.
  panel.SetWindowPos(nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Closing hides the window without destroying it, which is why the handle is still valid below
  // and the panel can be shown again.
  panel.SendMessage(WM_CLOSE);
  EXPECT_FALSE(panel.IsWindowVisible());
  EXPECT_TRUE(::IsWindow(panel.m_hWnd));
  int16_t words[6];
  ASSERT_TRUE(CMarkerInfoPanel::ReadSettings(words));
  EXPECT_EQ(words[CMarkerInfoPanel::kWordTop], 200);
  EXPECT_EQ(words[CMarkerInfoPanel::kWordLeft], 300);
  EXPECT_EQ(words[CMarkerInfoPanel::kWordShown], 0);
  // Shown again: where it was closed.
  panel.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The panel was moved to 0, 0 while hidden, so finding it at 300, 200 shows that the place kept
  // on closing is used.
  panel.ShowWindow(SW_SHOWNORMAL);
  panel.GetWindowRect(&r);
  EXPECT_EQ(r.TopLeft(), CPoint(300, 200));
  // A saved place off the screen is brought back onto the main window.
  words[CMarkerInfoPanel::kWordLeft] = 30000;
  words[CMarkerInfoPanel::kWordTop] = -500;
  ASSERT_TRUE(CMarkerInfoPanel::WriteSettings(words));
  panel.ShowWindow(SW_HIDE);
  // Written a second time after hiding, so that the next show reads these words whatever hiding
  // may have stored.
  ASSERT_TRUE(CMarkerInfoPanel::WriteSettings(words));
  panel.ShowWindow(SW_SHOWNORMAL);
  panel.GetWindowRect(&r);
  CRect area;
  parent.GetWindowRect(&area);
  // A left of 30000 ends flush with the parent's right edge, and a top of -500 at its top edge.
  EXPECT_EQ(r.right, area.right);
  EXPECT_EQ(r.top, area.top);
}

// Needs no window or fixture, as KeepInside works from its arguments alone.
TEST(MarkerInfoPanelPlaceTest, KeptInsideTheArea) {
  const CRect area(0, 0, 1280, 1024);
  struct Row {
    int left, top;
    CPoint at;
  } rows[] = {{300, 200, {300, 200}},   {5000, 4000, {1080, 924}}, {-50, -30, {0, 0}},
              {1200, 10, {1080, 10}},   {10, 1000, {10, 924}}};
  for (const Row& row : rows) {
    // A panel of 200 x 100 can start no further than 1280 - 200 = 1080 and 1024 - 100 = 924. Each
    // axis is limited by itself: 1200, 10 becomes 1080, 10.
    const CPoint at = CMarkerInfoPanel::KeepInside(row.left, row.top, 200, 100, area);
    EXPECT_EQ(at.x, row.at.x) << row.left;
    EXPECT_EQ(at.y, row.at.y) << row.top;
  }
  // Larger than the area: its top left stays on it.
  const CPoint big = CMarkerInfoPanel::KeepInside(100, 100, 2000, 2000, area);
  // Here the right-hand limit would be 1280 - 2000 = -720; the area's left and top edges win over
  // it, giving 0, 0.
  EXPECT_EQ(big.x, 0);
  EXPECT_EQ(big.y, 0);
}

}  // namespace
