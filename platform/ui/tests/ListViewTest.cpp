// The report list view's layout and owner drawing: the bounds, icon and label
// rectangles with and without image lists, columns read back, the parent asked to
// draw each row with its state (and a list object drawing its own rows), extended
// styles and grid lines, and the small image list's blended drawing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Display.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"

using namespace uitest;

namespace {

const char kLists[] = R"(dialog 930
caption "Lists"
size 240 160
control listview 40 5 5 200 60 - ownerdrawfixed showselalways
control listview 41 5 75 200 60 -
)";

// A list that draws its rows itself: what it was asked to draw.
class CRecordingList : public CListCtrl {
 public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    drawn.push_back(*dis);
    CDC* dc = CDC::FromHandle(dis->hDC);
    ASSERT_NE(dc, nullptr);
    CRect r(dis->rcItem);
    dc->FillSolidRect(&r, RGB(0, 128, 0));
  }
  std::vector<DRAWITEMSTRUCT> drawn;
};

class CListsDialog : public CDialog {
 public:
  CRecordingList owned;
  CListCtrl plain;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    owned.SubclassDlgItem(40, this);
    plain.SubclassDlgItem(41, this);
    for (CListCtrl* l : {static_cast<CListCtrl*>(&owned), &plain}) {
      l->InsertColumn(0, "Name", LVCFMT_LEFT, 80);
      l->InsertColumn(1, "Size", LVCFMT_RIGHT, 50);
      l->InsertItem(0, "Shirt");
      l->InsertItem(1, "Skirt");
      l->SetItemData(1, 77);
    }
    return TRUE;
  }
};

class ListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    UseTexts({});
    ASSERT_TRUE(dlg.CreateIndirect(Template(kLists)));
    dlg.ShowWindow(SW_SHOW);
    SetActiveWindow(dlg.m_hWnd);
    PumpDialogs();
  }
  void TearDown() override {
    dlg.DestroyWindow();
    PumpDialogs();
  }
  // The list painted afresh.
  void Repaint(CListCtrl& l) {
    l.Invalidate();
    l.UpdateWindow();
  }
  CListsDialog dlg;
};

TEST_F(ListViewTest, RowRectanglesFollowTheColumnsAndTheImageLists) {
  CListCtrl& l = dlg.plain;
  CRect first, second;
  ASSERT_TRUE(l.GetItemRect(0, &first, LVIR_BOUNDS));
  ASSERT_TRUE(l.GetItemRect(1, &second, LVIR_BOUNDS));
  EXPECT_EQ(second.top, first.bottom);
  EXPECT_GT(first.top, 0);  // below the heading
  CImageList small, states;
  ASSERT_TRUE(small.Create(16, 16, ILC_COLOR24, 1, 1));
  ASSERT_TRUE(states.Create(12, 12, ILC_COLOR24, 1, 1));
  struct Case {
    const char* name;
    CImageList* small;
    CImageList* states;
    int iconLeft, iconRight, labelLeft;
  };
  const Case cases[] = {
      {"no images", nullptr, nullptr, 0, 0, 0},
      {"small images", &small, nullptr, 0, 16, 16},
      {"state and small images", &small, &states, 12, 28, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    l.SetImageList(c.small, LVSIL_SMALL);
    l.SetImageList(c.states, LVSIL_STATE);
    EXPECT_EQ(l.GetImageList(LVSIL_SMALL), c.small);
    CRect bounds, icon, label;
    ASSERT_TRUE(l.GetItemRect(1, &bounds, LVIR_BOUNDS));
    ASSERT_TRUE(l.GetItemRect(1, &icon, LVIR_ICON));
    ASSERT_TRUE(l.GetItemRect(1, &label, LVIR_LABEL));
    EXPECT_EQ(bounds, CRect(0, second.top, 130, second.bottom));  // the columns, not the window
    EXPECT_EQ(icon, CRect(c.iconLeft, second.top, c.iconRight, second.bottom));
    EXPECT_EQ(label, CRect(c.labelLeft, second.top, 80, second.bottom));
  }
  l.SetImageList(nullptr, LVSIL_SMALL);
  l.SetImageList(nullptr, LVSIL_STATE);
  CRect none;
  EXPECT_FALSE(l.GetItemRect(2, &none, LVIR_BOUNDS));

  char text[16] = {};
  LVCOLUMN col{};
  col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
  col.pszText = text;
  col.cchTextMax = sizeof text;
  ASSERT_TRUE(l.GetColumn(1, &col));
  EXPECT_EQ(col.fmt, LVCFMT_RIGHT);
  EXPECT_EQ(col.cx, 50);
  EXPECT_STREQ(text, "Size");
  EXPECT_FALSE(l.GetColumn(2, &col));
  EXPECT_FALSE(l.GetColumn(-1, &col));
}

TEST_F(ListViewTest, AnOwnerDrawnListHasEachRowDrawnWithItsState) {
  CRecordingList& l = dlg.owned;
  l.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  LVITEM item{};
  item.mask = LVIF_IMAGE;
  item.iItem = 1;
  item.iImage = 3;
  ASSERT_TRUE(::SendMessage(l.m_hWnd, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
  item.iImage = 0;
  ASSERT_TRUE(l.GetItem(&item));
  EXPECT_EQ(item.iImage, 3);

  struct Case {
    const char* name;
    bool focusOnList;
    UINT secondState;
  };
  const Case cases[] = {{"focus elsewhere", false, ODS_SELECTED}, {"focus on the list", true, ODS_SELECTED | ODS_FOCUS}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.focusOnList) l.SetFocus();
    else dlg.plain.SetFocus();
    PumpDialogs();
    l.drawn.clear();
    Repaint(l);
    ASSERT_EQ(l.drawn.size(), 2u);
    for (UINT i = 0; i < 2; ++i) {
      const DRAWITEMSTRUCT& d = l.drawn[i];
      EXPECT_EQ(d.CtlType, ODT_LISTVIEW);
      EXPECT_EQ(d.CtlID, 40u);
      EXPECT_EQ(d.itemID, i);
      EXPECT_EQ(d.itemAction, ODA_DRAWENTIRE);
      EXPECT_EQ(d.hwndItem, l.m_hWnd);
      CRect bounds;
      ASSERT_TRUE(l.GetItemRect(static_cast<int>(i), &bounds, LVIR_BOUNDS));
      EXPECT_EQ(CRect(d.rcItem), bounds);
    }
    EXPECT_EQ(l.drawn[0].itemState, 0u);
    EXPECT_EQ(l.drawn[1].itemState, c.secondState);
    EXPECT_EQ(l.drawn[1].itemData, 77u);
  }
  // What the list drew is on the screen; the list's own row text is not.
  CRect row;
  ASSERT_TRUE(l.GetItemRect(0, &row, LVIR_BOUNDS));
  EXPECT_EQ(GetWindowPixel(l.m_hWnd, 20, row.CenterPoint().y), RGB(0, 128, 0));
  EXPECT_EQ(GetWindowPixel(l.m_hWnd, 150, row.CenterPoint().y), GetSysColor(COLOR_WINDOW));  // right of the columns
  // A list that is not owner-drawn asks nobody.
  EXPECT_EQ(dlg.plain.GetStyle() & LVS_OWNERDRAWFIXED, 0u);
}

TEST_F(ListViewTest, ExtendedStylesChangeByMaskAndGridLinesMarkTheColumns) {
  CListCtrl& l = dlg.plain;
  EXPECT_EQ(l.GetExtendedStyle(), 0u);
  EXPECT_EQ(l.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT), 0u);
  EXPECT_EQ(l.GetExtendedStyle(), LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  // Only the bits in the mask change.
  ::SendMessage(l.m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, 0);
  EXPECT_EQ(l.GetExtendedStyle(), LVS_EX_GRIDLINES);
  Repaint(l);
  CRect row;
  ASSERT_TRUE(l.GetItemRect(1, &row, LVIR_BOUNDS));
  const DWORD window = GetSysColor(COLOR_WINDOW);
  EXPECT_NE(GetWindowPixel(l.m_hWnd, 79, row.CenterPoint().y), window);      // the first column's edge
  EXPECT_NE(GetWindowPixel(l.m_hWnd, 60, row.bottom - 1), window);           // under the row
  l.SetExtendedStyle(0);
  Repaint(l);
  EXPECT_EQ(GetWindowPixel(l.m_hWnd, 79, row.CenterPoint().y), window);
}

TEST(ImageListTest, BlendingMixesAQuarterOfTheHighlightColour) {
  InitDisplay(DisplayKind::kHeadless);
  CImageList images;
  ASSERT_TRUE(images.Create(2, 1, ILC_COLOR24, 1, 1));
  ASSERT_EQ(images.AddPixels({0xFFFFFF, 0x000000}, 2, 1, CLR_INVALID), 0);
  CBitmap bitmap;
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bitmap.CreateBitmap(2, 1, 1, 32, nullptr));
  CBitmap* old = dc.SelectObject(&bitmap);
  const COLORREF h = GetSysColor(COLOR_HIGHLIGHT);
  auto mix = [](int channel, int over) { return (channel * 3 + over) / 4; };
  images.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT);
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 255));
  images.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT | ILD_BLEND25);
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(mix(255, GetRValue(h)), mix(255, GetGValue(h)), mix(255, GetBValue(h))));
  EXPECT_EQ(dc.GetPixel(1, 0), RGB(mix(0, GetRValue(h)), mix(0, GetGValue(h)), mix(0, GetBValue(h))));
  dc.SelectObject(old);
}

}  // namespace
