// The line-style list: rows named from the text table or the file name, the picked
// row changed only by a click on another row (and reported once), and the samples:
// the built-in pens, a system style, a user line type 20 pixels shorter at each end,
// nothing for an empty style or an unreadable line type.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/Folders.h"
#include "dialogs/library/LineStyleList.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"

namespace {

class LineStyleListTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&libtest::TableText);
    const std::string line = g_folders.Path(CDataFolders::kLine);
    ASSERT_TRUE(folder.Write("Line/SysDef/Zig.ldf", libtest::LineStyleFile(0.2f)));
    ASSERT_TRUE(folder.Write("Line/SysDef/Empty.ldf", std::string(352, '\0')));
    ASSERT_TRUE(folder.Write("Line/UserDef/Wave.lin", libtest::ZigLineTypeFile(0.5f)));
    ASSERT_TRUE(folder.Write("Line/UserDef/Broken.lin", "not a line type"));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SINGLESEL, CRect(0, 0, 380, 240),
                            &owner, 1109));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "Sample", LVCFMT_LEFT, 280);
    for (int16_t k = 0; k <= 2; ++k) Add(k, "");
    Add(3, line + "/SysDef/Zig.ldf");
    Add(3, line + "/SysDef/Empty.ldf");
    Add(4, line + "/UserDef/Wave.lin");
    Add(4, line + "/UserDef/Broken.lin");
    uitest::PumpDialogs();
    owner.sent.clear();
  }
  void TearDown() override { AfxSetTextSource(nullptr); }
  void Add(int16_t kind, const std::string& path) {
    CLineStyleEntry e;
    e.kind = kind;
    std::snprintf(e.path, sizeof e.path, "%s", path.c_str());
    const int row = list.AddEntry(e);
    EXPECT_EQ(row, list.GetEntryCount() - 1);
  }
  void ClickAt(int x, int y) {
    uitest::ClickAt(list.m_hWnd, x, y);
    uitest::PumpDialogs();
  }
  int RowMiddle(int row) {
    CRect r;
    EXPECT_TRUE(list.GetItemRect(row, &r, LVIR_BOUNDS));
    return r.CenterPoint().y;
  }
  // The leftmost and rightmost x of the sample column in `row` that are not the
  // row's ground (inside the focus rectangle's dots); {-1, -1} for a blank sample.
  std::pair<int, int> SampleInk(int row) {
    list.Invalidate();
    list.UpdateWindow();
    int w = 0, h = 0;
    const std::vector<DWORD> px = GetWindowPixels(list.m_hWnd, &w, &h);
    const CRect cell = list.CellRect(row, 1);
    const DWORD ground = GetSysColor(row == list.m_picked ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    std::pair<int, int> ink{-1, -1};
    for (int x = cell.left + 1; x < cell.right - 1 && x < w; ++x) {
      for (int y = cell.top + 1; y < cell.bottom - 1 && y < h; ++y) {
        if (px[static_cast<size_t>(y * w + x)] == ground) continue;
        if (ink.first < 0) ink.first = x;
        ink.second = x;
      }
    }
    return ink;
  }
  CLineStyleList list;
};

TEST_F(LineStyleListTest, RowsAreNamedFromTheTextTableOrTheFileName) {
  ASSERT_EQ(list.GetEntryCount(), 7);
  EXPECT_EQ(list.GetItemCount(), 7);
  const char* names[] = {"Solid line", "Dashed line", "Dash-dot line", "Zig", "Empty", "Wave", "Broken"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(list.EntryName(i), names[i]) << i;
  EXPECT_EQ(list.GetEntry(7), nullptr);
  EXPECT_EQ(list.GetEntry(-1), nullptr);
  EXPECT_EQ(list.EntryName(7), "");
  // Folders stored with backslashes; a name with several points is cut at the first.
  Add(4, "C:\\Line\\UserDef\\Hem.v2.lin");
  EXPECT_EQ(list.EntryName(7), "Hem");
  // The cell of a column starts where the columns before it end.
  CRect bounds;
  ASSERT_TRUE(list.GetItemRect(2, &bounds, LVIR_BOUNDS));
  EXPECT_EQ(list.CellRect(2, 0), CRect(0, bounds.top, 80, bounds.bottom));
  EXPECT_EQ(list.CellRect(2, 1), CRect(80, bounds.top, 360, bounds.bottom));
}

TEST_F(LineStyleListTest, OnlyAClickOnAnotherRowPicksItAndTellsTheParent) {
  EXPECT_EQ(list.m_picked, 0);
  struct Case {
    const char* name;
    int x, y;
    int picked;  // after the click
    bool told;
  };
  CRect last;
  ASSERT_TRUE(list.GetItemRect(6, &last, LVIR_BOUNDS));
  const Case cases[] = {
      {"another row", 40, RowMiddle(3), 3, true},
      {"the picked row again", 40, RowMiddle(3), 3, false},
      {"right of the columns, in a row", 370, RowMiddle(1), 1, true},
      {"below the last row", 40, last.bottom + 5, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner.sent.clear();
    ClickAt(c.x, c.y);
    EXPECT_EQ(list.m_picked, c.picked);
    const auto told = owner.Of(CLineStyleList::kPickedMessage);
    ASSERT_EQ(told.size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_EQ(told[0].wParam, static_cast<WPARAM>(c.picked));
      EXPECT_EQ(told[0].lParam, 0);
    }
  }
}

TEST_F(LineStyleListTest, SamplesAreDrawnInsideTheirCellOrNotAtAll) {
  list.m_picked = 6;
  const CRect cell = list.CellRect(0, 1);
  struct Case {
    const char* name;
    int row;
    int inset;        // from each end of the cell; 0: no sample
    bool endsInInk;   // a pattern may end in one of its gaps
  };
  const Case cases[] = {
      {"solid", 0, 10, true},          {"dash-dot", 2, 10, false},          {"line-style file", 3, 10, false},
      {"empty line-style file", 4, 0, false}, {"line type", 5, 20, false}, {"unreadable line type", 6, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::pair<int, int> ink = SampleInk(c.row);
    if (c.inset == 0) {
      EXPECT_EQ(ink.first, -1);
      continue;
    }
    EXPECT_NEAR(ink.first, cell.left + c.inset, 2);
    EXPECT_LE(ink.second, cell.right - c.inset);
    if (c.endsInInk) EXPECT_NEAR(ink.second, cell.right - c.inset, 2);
    else EXPECT_GT(ink.second, cell.right - c.inset - 30);
  }
  // The picked row is drawn in the highlight colours with a white pen; the others
  // on the window colour with a black one.
  for (int picked : {0, 1}) {
    SCOPED_TRACE(picked);
    list.m_picked = picked;
    list.Invalidate();
    list.UpdateWindow();
    const int y = RowMiddle(0);
    EXPECT_EQ(GetWindowPixel(list.m_hWnd, cell.left + 50, y), picked == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    EXPECT_EQ(GetWindowPixel(list.m_hWnd, cell.left + 5, y), GetSysColor(picked == 0 ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  }
}

}  // namespace
