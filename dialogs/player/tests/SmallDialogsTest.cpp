// The order dialog's permutation and scrolling, and the size selection dialog's
// protected piece, check all and clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "studio/StudioController.h"
#include "formula/PatternModel.h"
#include "dialogs/tool/OrderDlg.h"
#include "dialogs/tool/SizeSelectDlg.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "platform/ui/DialogTemplate.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

// Each entry of the result is the index of the item that goes to that place, not the place an item
// moves to: 3, 1, 2 gives 1, 2, 0, where the inverse would be 2, 0, 1.
TEST(OrderDlgTest, TheOrderSortsByTheTypedNumbersKeepingEqualOnesInPlace) {
  struct Row {
    const char* name;
    std::vector<int32_t> numbers;
    std::vector<int32_t> order;
  };
  const Row rows[] = {
      {"3, 1, 2", {3, 1, 2}, {1, 2, 0}},
      {"unchanged", {1, 2, 3}, {0, 1, 2}},
      {"equal numbers keep their order", {5, 5, 1}, {2, 0, 1}},
      {"no number and negatives first", {2, 0, -1}, {2, 1, 0}},
      {"none", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SortedOrder(row.numbers), row.order);
  }
}

TEST(OrderDlgTest, TypedNumbersSurviveScrollingAndOkReturnsThePermutation) {
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  COrderDlg d;
  for (int i = 0; i < 12; ++i) d.m_names.Add(CString(("item " + std::to_string(i)).c_str()));
  ASSERT_TRUE(d.Create(COrderDlg::IDD));
  // Two page steps of the list are not needed to hide this row: the scroll below moves item 0 out
  // of the boxes, so its number has to be kept apart from them.
  d.SetDlgItemText(COrderDlg::kNumberIds[0], "20");  // item 0 goes last
  d.OnVScroll(SB_PAGEDOWN, 0, nullptr);
  EXPECT_EQ(d.m_firstRow, 2);  // the largest
  // Twelve items in ten rows leave 12 - 10 = 2 as the last first row, and a further line down must
  // not pass it.
  d.OnVScroll(SB_LINEDOWN, 0, nullptr);
  EXPECT_EQ(d.m_firstRow, 2);
  CString shown;
  d.GetDlgItemText(COrderDlg::kNameIds[0], shown);
  EXPECT_STREQ(shown.GetString(), "item 2");
  // Row 9 with the first row at 2 is item 11.
  d.SetDlgItemText(COrderDlg::kNumberIds[9], "0");  // item 11 goes first
  d.OnOK();
  // Items 1 to 10 were never typed into, yet they follow item 11 with its 0 and precede item 0
  // with its 20. Their own numbers therefore lie between the two and keep them in sequence.
  const std::vector<int32_t> expected = {11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0};
  EXPECT_EQ(d.m_order, expected);
  d.Release();
  EXPECT_TRUE(d.m_order.empty());
  EXPECT_EQ(d.m_names.GetSize(), 0);
  AfxSetResourceFolder(nullptr);
}

// Twelve sizes, the third the master and the current piece.
struct SizesPattern {
  SizesPattern() {
    for (int i = 0; i < 12; ++i) data.GetPieceTable().AddPiece(("S" + std::to_string(i)).c_str());
    // Positions count from 1, so this is "S2", which shows in the box at offset 2 from the first.
    master = data.GetPieceTable().GetPieceIdAt(3);
    // Master and current are the same piece, so the expectations hold for both modes whichever of
    // the two a mode protects.
    data.SetMasterPiece(master);
    data.GetPieceTable().SetCurrentPiece(master);
  }
  CPatternData data;
  int32_t master = 0;
};

std::vector<int32_t> Result(const CSizeSelectDlg& d) {
  std::vector<int32_t> out;
  for (int i = 0; i < d.m_result.GetSize(); ++i) out.push_back(d.m_result.GetAt(i));
  return out;
}

TEST(SizeSelectDlgTest, CheckAllKeepsTheProtectedPieceAndClearKeepsTheMaster) {
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  for (const int16_t mode : {int16_t{1}, int16_t{2}}) {
    SCOPED_TRACE(mode);
    SizesPattern p;
    const int32_t stored[] = {p.master};
    // One stored id at the start makes the count of twelve after OK show that the choice was
    // written back to the pattern.
    p.data.SetExtraIds(1, stored);  // mode 1 starts from the stored choice
    // Mode 1 works on the pattern the design controller edits.
    ASSERT_NE(g_designController.GetModel(), nullptr);
    CPatternData* before = g_designController.GetModel()->GetPatternData();
    if (mode == 1) g_designController.AttachPatternData(&p.data);
    CSizeSelectDlg d;
    d.m_mode = mode;
    d.m_pattern = mode == 2 ? &p.data : nullptr;
    ASSERT_TRUE(d.Create(CSizeSelectDlg::IDD));
    EXPECT_EQ(d.m_maxTop, 2);
    // The protected piece's box is disabled where it shows (third box).
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d.m_hWnd, CSizeSelectDlg::kFirstBox + 2)));
    d.OnVScroll(SB_PAGEDOWN, 0, nullptr);
    // The third box now stands for "S4", so being disabled has to follow the piece and not the
    // box.
    EXPECT_EQ(d.m_top, 2);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d.m_hWnd, CSizeSelectDlg::kFirstBox + 2)));  // another piece now
    // "S0" and "S1" are scrolled out of view here, so the full result below also shows that
    // checking all reaches sizes without a visible box.
    d.OnClear();
    d.OnCheckAll();
    d.OnOK();
    std::vector<int32_t> all;
    for (int i = 1; i <= 12; ++i) all.push_back(p.data.GetPieceTable().GetPieceIdAt(i));
    EXPECT_EQ(Result(d), all);  // the protected piece is among them
    EXPECT_EQ(p.data.GetExtraIds().GetSize(), 12);
    // Run in both modes: after mode 1 it unbinds the controller from p, which is destroyed at the
    // end of this pass.
    g_designController.AttachPatternData(before);
  }
  AfxSetResourceFolder(nullptr);
}

TEST(SizeSelectDlgTest, ClearInModeTwoLeavesOnlyTheMaster) {
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  SizesPattern p;
  CSizeSelectDlg d;
  d.m_mode = 2;
  d.m_pattern = &p.data;
  ASSERT_TRUE(d.Create(CSizeSelectDlg::IDD));
  // The master survives Clear, so OK returns one id here and not an empty choice.
  d.OnClear();
  d.OnOK();
  EXPECT_EQ(Result(d), std::vector<int32_t>{p.master});
  AfxSetResourceFolder(nullptr);
}

}  // namespace
