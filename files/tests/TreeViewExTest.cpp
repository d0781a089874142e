// The multi-selection tree: Ctrl and Shift clicks, a click across parents, the band
// with Escape, the selected walk past collapsed branches, a refused selection change,
// and the order of the name comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/TreeViewEx.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Display.h"
#include "platform/ui/Message.h"
#include "platform/ui/tests/DialogKit.h"

namespace {

// The tree's parent: answers TVN_SELCHANGING as told and counts clicks.
class Owner : public CWnd {
 public:
  BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override {
    auto* nm = reinterpret_cast<NMHDR*>(lp);
    if (nm->code == TVN_SELCHANGING && refuse) {
      *result = 1;
      return TRUE;
    }
    if (nm->code == NM_CLICK) ++clicks;
    if (nm->code == TVN_BEGINDRAG) ++drags;
    return CWnd::OnNotify(wp, lp, result);
  }
  bool refuse = false;
  int clicks = 0;
  int drags = 0;
};

class TreeViewExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 400), nullptr, 0));
    view = new CTreeViewEx;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 400), &owner, 7));
    CTreeCtrl& tree = view->GetTreeCtrl();
    // A: a1 a2 a3; B: b1 b2
    a = tree.InsertItem("A");
    for (const char* name : {"a1", "a2", "a3"}) as.push_back(tree.InsertItem(name, a));
    b = tree.InsertItem("B");
    for (const char* name : {"b1", "b2"}) bs.push_back(tree.InsertItem(name, b));
    tree.Expand(a, TVE_EXPAND);
    tree.Expand(b, TVE_EXPAND);
  }
  void TearDown() override {
    owner.DestroyWindow();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
  }
  CPoint LabelPoint(HTREEITEM item) {
    CRect r;
    view->GetTreeCtrl().GetItemRect(item, &r, TRUE);
    return r.CenterPoint();
  }
  // A click: the release waits in the queue for the button-down's tracking loop.
  void ClickOn(HTREEITEM item, UINT keys = 0) {
    const CPoint p = LabelPoint(item);
    ::PostMessage(view->m_hWnd, WM_LBUTTONUP, keys, MAKELPARAM(p.x, p.y));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(p.x, p.y));
  }
  std::vector<HTREEITEM> Selected() {
    std::vector<HTREEITEM> out;
    view->GetTreeCtrl().GetSelectedList(out);
    return out;
  }
  Owner owner;
  CTreeViewEx* view = nullptr;  // deletes itself with its window
  HTREEITEM a = nullptr, b = nullptr;
  std::vector<HTREEITEM> as, bs;
};

TEST_F(TreeViewExTest, CtrlAndShiftClicksToggleAndSelectRanges) {
  CMultiSelTreeCtrl& tree = view->GetTreeCtrl();
  ClickOn(as[0]);
  EXPECT_EQ(Selected(), (std::vector<HTREEITEM>{as[0]}));
  ClickOn(as[2], MK_SHIFT);
  EXPECT_EQ(Selected(), (std::vector<HTREEITEM>{as[0], as[1], as[2]}));
  EXPECT_EQ(tree.GetSelectedItem(), as[2]);
  // Ctrl-click on a selected item among three: it alone goes, and becomes the caret.
  ClickOn(as[1], MK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<HTREEITEM>{as[0], as[2]}));
  EXPECT_EQ(tree.GetSelectedItem(), as[1]);
  EXPECT_EQ(tree.GetItemState(as[1], TVIS_FOCUSED), TVIS_FOCUSED);
  // A plain click leaves one, which a Ctrl-click on it keeps (the control's own
  // click); Ctrl+Shift adds a range to what is there, Shift alone replaces it.
  ClickOn(as[0]);
  ClickOn(as[0], MK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<HTREEITEM>{as[0]}));
  ClickOn(as[2], MK_CONTROL);
  ClickOn(as[1], MK_CONTROL | MK_SHIFT);
  EXPECT_EQ(Selected(), (std::vector<HTREEITEM>{as[0], as[1], as[2]}));
  ClickOn(as[1], MK_SHIFT);  // from the anchor, a3
  EXPECT_EQ(Selected(), (std::vector<HTREEITEM>{as[1], as[2]}));
  EXPECT_GE(owner.clicks, 7);
}

TEST_F(TreeViewExTest, APlainClickAcrossParentsLeavesOnlyThatItemAndStartsNoDrag) {
  ClickOn(as[0]);
  ClickOn(as[1], MK_CONTROL);
  ASSERT_EQ(Selected().size(), 2u);
  const CPoint p = LabelPoint(bs[0]);
  // Moved far with the button held: it would be a drag if tracking began.
  ::PostMessage(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x + 40, p.y + 40));
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  EXPECT_EQ(Selected(), (std::vector<HTREEITEM>{bs[0]}));
  EXPECT_EQ(owner.drags, 0);
  uitest::PumpDialogs();
  // Within one parent the same move is a drag of the item.
  const CPoint q = LabelPoint(bs[1]);
  ::PostMessage(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(q.x + 40, q.y));
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(q.x, q.y));
  EXPECT_EQ(owner.drags, 1);
  EXPECT_TRUE(view->GetTreeCtrl().IsSelected(bs[1]));
}

TEST_F(TreeViewExTest, ABandSelectsTheRowsItCrossesAndEscapeClearsAll) {
  const CPoint top = LabelPoint(as[0]), third = LabelPoint(as[2]), second = LabelPoint(as[1]);
  const int x = 300;  // right of every label: empty row space
  // Down beyond row three, back up to row two, released.
  ::PostMessage(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x - 10, third.y));
  ::PostMessage(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x - 10, second.y));
  ::PostMessage(view->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x - 10, second.y));
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, top.y));
  EXPECT_EQ(Selected(), (std::vector<HTREEITEM>{as[0], as[1]}));
  ::PostMessage(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x - 10, third.y));
  ::PostMessage(view->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, top.y));
  EXPECT_TRUE(Selected().empty());
  // Below the last row nothing happens at all.
  ClickOn(as[0]);
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 390));
  EXPECT_EQ(Selected(), (std::vector<HTREEITEM>{as[0]}));
}

TEST_F(TreeViewExTest, ABandDraggedPastTheBottomScrollsAndKeepsItsStartRow) {
  CMultiSelTreeCtrl& tree = view->GetTreeCtrl();
  CRect row;
  ASSERT_TRUE(tree.GetItemRect(a, &row, FALSE));
  // Three rows fit; seven are shown.
  view->SetWindowPos(nullptr, 0, 0, 400, 2 + 3 * row.Height() + 2, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_EQ(tree.GetScrollPos(SB_VERT), 0);
  const int x = 300;
  const CPoint start(x, LabelPoint(as[0]).y);
  CRect client;
  view->GetClientRect(&client);
  // Each move below the window scrolls one line; the band keeps a1 as its start.
  for (int i = 0; i < 3; ++i)
    ::PostMessage(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x - 10, client.bottom + 5));
  ::PostMessage(view->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x - 10, client.bottom + 5));
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
  EXPECT_EQ(tree.GetScrollPos(SB_VERT), 3);
  EXPECT_EQ(Selected(), (std::vector<HTREEITEM>{as[0], as[1], as[2], b, bs[0], bs[1]}));
  // Scrolled back to the top by a band moving above the window, from b1's row.
  ASSERT_TRUE(tree.GetItemRect(bs[0], &row, FALSE));
  const int from = row.CenterPoint().y;
  for (int i = 0; i < 4; ++i) ::PostMessage(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x - 10, -5));
  ::PostMessage(view->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x - 10, -5));
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, from));
  EXPECT_EQ(tree.GetScrollPos(SB_VERT), 0);
  EXPECT_EQ(Selected(), (std::vector<HTREEITEM>{a, as[0], as[1], as[2], b, bs[0]}));
}

TEST_F(TreeViewExTest, TheScrolledTreeHitsShowsAndWalksItsRows) {
  CMultiSelTreeCtrl& tree = view->GetTreeCtrl();
  CRect row;
  ASSERT_TRUE(tree.GetItemRect(a, &row, FALSE));
  view->SetWindowPos(nullptr, 0, 0, 400, 2 + 2 * row.Height() + 2, SWP_NOZORDER | SWP_NOMOVE);
  // The caret brought into view, then the wheel and the scroll messages.
  ASSERT_TRUE(tree.SelectItem(bs[1]));
  EXPECT_EQ(tree.GetScrollPos(SB_VERT), 5);
  EXPECT_EQ(tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE), bs[0]);
  view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(tree.GetScrollPos(SB_VERT), 2);
  view->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(tree.GetScrollPos(SB_VERT), 5);
  view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(tree.GetScrollPos(SB_VERT), 5);
  view->SendMessage(WM_VSCROLL, SB_TOP, 0);
  view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(tree.GetScrollPos(SB_VERT), 1);
  // The window begins at a1 now; A lies above it.
  UINT flags = 0;
  EXPECT_EQ(tree.HitTest(LabelPoint(as[1]), &flags), as[1]);
  ASSERT_TRUE(tree.GetItemRect(a, &row, FALSE));
  EXPECT_LE(row.bottom, 2);
  // The walks still start at the first item.
  tree.SelectAll(TRUE);
  EXPECT_EQ(Selected().size(), 7u);
  // Nothing to scroll sideways while every label fits.
  view->SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(tree.GetScrollPos(SB_HORZ), 0);
}

TEST_F(TreeViewExTest, TheSelectedWalkPassesOverCollapsedBranchesAndARefusalKeepsTheState) {
  CMultiSelTreeCtrl& tree = view->GetTreeCtrl();
  tree.SelectRange(bs[1], as[0], TRUE);  // either end first: a1 to b2
  EXPECT_EQ(tree.GetSelectedCount(), 6u);
  EXPECT_FALSE(tree.IsSelected(a));
  tree.Expand(a, TVE_COLLAPSE);
  EXPECT_EQ(Selected(), (std::vector<HTREEITEM>{b, bs[0], bs[1]}));
  tree.Expand(a, TVE_EXPAND);
  EXPECT_EQ(tree.GetSelectedCount(), 6u);

  owner.refuse = true;
  EXPECT_EQ(tree.SetItemState(as[1], 0, TVIS_SELECTED), 0);
  EXPECT_TRUE(tree.IsSelected(as[1]));
  owner.refuse = false;
  EXPECT_NE(tree.SetItemState(as[1], 0, TVIS_SELECTED), 0);
  EXPECT_FALSE(tree.IsSelected(as[1]));
  // Moving the caret changes no one's selected state.
  ASSERT_TRUE(tree.SelectItem(as[1]));
  EXPECT_FALSE(tree.IsSelected(as[1]));
  EXPECT_TRUE(tree.IsSelected(as[0]));
}

TEST(CompareNamesTest, FoldersComeBeforeFilesThenByName) {
  auto sorted = [](std::vector<std::string> names) {
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& x, const std::string& y) { return CompareNames(x.c_str(), y.c_str()) < 0; });
    return names;
  };
  EXPECT_EQ(sorted({"a.pac", "B", "c"}), (std::vector<std::string>{"B", "c", "a.pac"}));
  EXPECT_EQ(sorted({"b.pac", "a.pac"}), (std::vector<std::string>{"a.pac", "b.pac"}));
  EXPECT_EQ(sorted({"z", "a.PAC", "b.pxm"}), (std::vector<std::string>{"z", "a.PAC", "b.pxm"}));
  // An ordering: equal names are equal, and swapping the two turns the answer over.
  const char* names[] = {"a.pac", "B", "c", ".ab", "x.dxf"};
  for (const char* x : names) {
    EXPECT_EQ(CompareNames(x, x), 0) << x;
    for (const char* y : names) EXPECT_EQ(CompareNames(x, y) < 0, CompareNames(y, x) > 0) << x << " " << y;
  }
}

}  // namespace
