// The colour grid pop-up: the arrow walks with and without the special cells, the
// cell chosen for an initial colour, the messages of a choice and a cancellation, the
// custom colour, the placement near the screen's bottom, and its picture.
#include <gtest/gtest.h>

#include "shell/ColorGridPopup.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "platform/ui/Picture.h"

using libtest::ControlTest;
using uitest::DialogScript;
using uitest::Press;
using uitest::PumpDialogs;

namespace {

constexpr int D = CColorGridPopup::kDefault;
constexpr int C = CColorGridPopup::kCustom;

// Fixture for the pop-up tests. Each test opens a pop-up over `owner`, which records the messages
// it gets, drives it with pointer and key input, and then reads the reports through `owner.Of`.
// One pop-up is open at a time: a test ends it with a choice or a cancellation before it opens the
// next one.
class ColorGridPopupTest : public ControlTest {
 protected:
  // Opens a pop-up under the owner; `popup` stays valid until it ends.
  HWND Open(COLORREF initial, const char* def, const char* custom, CPoint at = CPoint(120, 120)) {
    popup = new CColorGridPopup;
    // A failed Create leaves an object without a window that could end it, so it is deleted here.
    // After a successful Create the pop-up deletes itself when it ends, and the tests must not
    // delete it. A null `def` or `custom` text leaves that special cell out.
    if (!popup->Create(at, initial, &owner, def, custom)) {
      delete popup;
      popup = nullptr;
      return nullptr;
    }
    PumpDialogs();
    return popup->m_hWnd;
  }
  // Makes `cell` hot by moving the pointer over it.
  void Hover(int cell) {
    CRect r = popup->GetCellRect(cell);
    // SendMessage returns only after the pop-up has handled the move, so the hot cell can be
    // checked right after a Hover without pumping. The point is in client coordinates, as
    // WM_MOUSEMOVE expects.
    popup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
  }
  // Not owned, and not reset when the pop-up ends, so it dangles from then on. Tests that check
  // the end keep the HWND and ask IsWindow instead of touching this pointer.
  CColorGridPopup* popup = nullptr;
};

// The grid has 5 rows of 8 cells, 0 to 39. The stops form a ring: default, 0 to 39, custom, where
// a missing special cell is skipped. Down adds 8, so 10 goes to 18, but 35 would give 43, past the
// end, and moves to the next stop of the ring instead. Up from row 0 likewise takes the previous
// stop, whatever the column was.
TEST_F(ColorGridPopupTest, ArrowKeysWalkTheGridAndWrapAsTheSpecialCellsAllow) {
  struct Row {
    const char* name;
    bool def, custom;
    int from;
    UINT key;
    int to;
  };
  const Row rows[] = {
      {"plain: right from the last cell wraps to cell 0", false, false, 39, VK_RIGHT, 0},
      {"plain: left from cell 0 goes to the last cell", false, false, 0, VK_LEFT, 39},
      {"plain: down from the last row wraps to cell 0", false, false, 35, VK_DOWN, 0},
      {"plain: up from row 0 goes to the last cell", false, false, 3, VK_UP, 39},
      {"plain: right at a row's end goes to the next row", false, false, 7, VK_RIGHT, 8},
      {"plain: down one row", false, false, 10, VK_DOWN, 18},
      {"both: right from the last cell goes to custom", true, true, 39, VK_RIGHT, C},
      {"both: down from the last row goes to custom", true, true, 34, VK_DOWN, C},
      {"both: left from cell 0 goes to default", true, true, 0, VK_LEFT, D},
      {"both: up from row 0 goes to default", true, true, 2, VK_UP, D},
      {"both: up from default goes to custom", true, true, D, VK_UP, C},
      {"both: down from custom goes to default", true, true, C, VK_DOWN, D},
      {"both: right from custom goes to default", true, true, C, VK_RIGHT, D},
      {"both: left from default goes to custom", true, true, D, VK_LEFT, C},
      {"both: down from default goes to cell 0", true, true, D, VK_DOWN, 0},
      {"both: up from custom goes to the last cell", true, true, C, VK_UP, 39},
      {"custom only: down from custom goes to cell 0", false, true, C, VK_DOWN, 0},
      {"custom only: up from row 0 goes to custom", false, true, 5, VK_UP, C},
      {"default only: right from the last cell goes to default", true, false, 39, VK_RIGHT, D},
      {"default only: left from default goes to the last cell", true, false, D, VK_LEFT, 39},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // RGB(1, 2, 3) is not in the colour table, so a report of it can only come from the custom
    // cell and not from a grid cell.
    HWND h = Open(RGB(1, 2, 3), r.def ? "Default" : nullptr, r.custom ? "More colours..." : nullptr);
    ASSERT_TRUE(h);
    Hover(r.from);
    // Checks the starting point first; otherwise a hover that missed would look like a wrong arrow
    // walk.
    ASSERT_EQ(popup->GetHotCell(), r.from);
    // Drops whatever the hover reported, so that the single WM_COLORGRID_HOT expected below
    // belongs to the key alone.
    owner.sent.clear();
    Press(r.key);
    EXPECT_EQ(popup->GetHotCell(), r.to);
    // Every move reports the new hot cell's colour: the table's, the default value,
    // or the initial colour for the custom cell.
    auto hot = owner.Of(WM_COLORGRID_HOT);
    ASSERT_EQ(hot.size(), 1u);
    COLORREF want = r.to == D ? kColorGridDefault : r.to == C ? RGB(1, 2, 3) : CColorGridPopup::GetColor(r.to);
    EXPECT_EQ(static_cast<COLORREF>(hot[0].wParam), want);
    Press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(h));  // the pop-up ends and deletes itself
  }
}

// The chosen cell is found by colour: RGB(255, 104, 32) is cell 9, the second cell of the second
// row. A value without a cell of its own falls back to the custom cell, and to kNone when there is
// no custom cell. This also holds for kColorGridDefault when the default cell is left out.
TEST_F(ColorGridPopupTest, TheInitialColourChoosesItsCell) {
  struct Row {
    const char* name;
    COLORREF initial;
    bool def, custom;
    int chosen;
  };
  const Row rows[] = {
      {"a table colour", RGB(255, 104, 32), true, true, 9},
      {"white is the last cell", RGB(255, 255, 255), false, false, 39},
      {"not in the table, with a custom cell", RGB(1, 2, 3), false, true, C},
      {"not in the table, no custom cell", RGB(1, 2, 3), true, false, CColorGridPopup::kNone},
      {"the default value with a default cell", kColorGridDefault, true, true, D},
      {"the default value without a default cell", kColorGridDefault, false, true, C},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HWND h = Open(r.initial, r.def ? "Default" : nullptr, r.custom ? "Custom" : nullptr);
    ASSERT_TRUE(h);
    EXPECT_EQ(popup->GetChosenCell(), r.chosen);
    // Choosing a cell for the initial colour does not make it hot; that takes a pointer move or a
    // key.
    EXPECT_EQ(popup->GetHotCell(), CColorGridPopup::kNone);
    Press(VK_ESCAPE);
  }
}

// A pop-up ends with one message whose wParam is the colour: WM_COLORGRID_CHOSEN for a choice,
// WM_COLORGRID_CANCEL with the initial colour otherwise. The blocks share one owner, so each later
// block clears the recorded messages before it opens its pop-up.
TEST_F(ColorGridPopupTest, EndingReportsTheChoiceOrTheInitialColour) {
  const COLORREF initial = RGB(0, 0, 139);
  {
    SCOPED_TRACE("Enter on a hovered cell reports it without a click");
    ASSERT_TRUE(Open(initial, nullptr, nullptr));
    // Cell 16 is the first cell of the third row (2 * 8), which holds pure red.
    Hover(16);
    Press(VK_RETURN);
    auto chosen = owner.Of(WM_COLORGRID_CHOSEN);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(static_cast<COLORREF>(chosen[0].wParam), RGB(255, 0, 0));
    EXPECT_TRUE(owner.Of(WM_COLORGRID_CANCEL).empty());
  }
  {
    SCOPED_TRACE("Esc after hovering reports the initial colour, not the hovered one");
    owner.sent.clear();
    ASSERT_TRUE(Open(initial, nullptr, nullptr));
    Hover(26);
    Press(VK_ESCAPE);
    auto cancel = owner.Of(WM_COLORGRID_CANCEL);
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(static_cast<COLORREF>(cancel[0].wParam), initial);
    EXPECT_TRUE(owner.Of(WM_COLORGRID_CHOSEN).empty());
  }
  {
    SCOPED_TRACE("a click inside chooses the cell");
    owner.sent.clear();
    HWND h = Open(initial, "Default", nullptr);
    CRect r = popup->GetCellRect(D);
    uitest::ClickAt(h, r.CenterPoint().x, r.CenterPoint().y);
    auto chosen = owner.Of(WM_COLORGRID_CHOSEN);
    ASSERT_EQ(chosen.size(), 1u);
    // The default cell reports the marker value kColorGridDefault, not a colour from the table.
    EXPECT_EQ(static_cast<COLORREF>(chosen[0].wParam), kColorGridDefault);
  }
  {
    SCOPED_TRACE("a release outside the pop-up cancels");
    owner.sent.clear();
    HWND h = Open(initial, nullptr, nullptr);
    Hover(3);
    CRect w;
    GetWindowRect(h, &w);
    // The point lies 40 pixels beyond the lower right corner in screen coordinates. Mouse messages
    // carry client coordinates, so it is converted before it is sent straight to the pop-up.
    POINT far{w.right + 40, w.bottom + 40};
    ScreenToClient(h, &far);
    popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(far.x, far.y));
    auto cancel = owner.Of(WM_COLORGRID_CANCEL);
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(static_cast<COLORREF>(cancel[0].wParam), initial);
    EXPECT_FALSE(IsWindow(h));
  }
}

// Once the custom cell is taken, the pop-up ends with WM_COLORGRID_CHOSEN even if the colour
// dialog is cancelled. Both rows expect the initial colour: a cancel keeps it, and the dialog
// starts from it, so OK without a change returns it.
TEST_F(ColorGridPopupTest, TheCustomCellAsksTheColourDialogAndItsCancelKeepsTheInitialColour) {
  const COLORREF initial = RGB(10, 20, 30);
  struct Row {
    const char* name;
    int button;
    COLORREF reported;
  };
  const Row rows[] = {{"colour dialog cancelled", IDCANCEL, initial},
                      {"colour dialog confirmed without change", IDOK, initial}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    owner.sent.clear();
    // The script has to be set up before Enter is pressed, because the colour dialog is modal and
    // Press does not return until the script has clicked its button.
    DialogScript script;
    script.Then([&](HWND dlg) { uitest::Click(GetDlgItem(dlg, r.button)); });
    ASSERT_TRUE(Open(initial, nullptr, "Custom"));
    Hover(C);
    Press(VK_RETURN);
    EXPECT_TRUE(script.Done());
    auto chosen = owner.Of(WM_COLORGRID_CHOSEN);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(static_cast<COLORREF>(chosen[0].wParam), r.reported);
  }
}

TEST_F(ColorGridPopupTest, NearTheScreenBottomThePopupJumpsAboveItsParent) {
  CRect screen = GetDisplay()->ScreenRect();
  HWND h = Open(0, nullptr, nullptr, CPoint(200, screen.bottom - 20));
  ASSERT_TRUE(h);
  CRect w, parent;
  GetWindowRect(h, &w);
  owner.GetWindowRect(&parent);
  EXPECT_EQ(w.Height(), 5 * popup->GetCellSize() + 4);
  // The pop-up flips upwards by its own height plus the parent's. With cells of 18 pixels it is 5
  // * 18 + 4 = 94 high; under a parent 30 high its top is then 20 + 30 + 94 = 144 pixels above the
  // screen's bottom.
  EXPECT_EQ(w.top, screen.bottom - 20 - parent.Height() - w.Height());
  Press(VK_ESCAPE);
  // At the right edge the pop-up is only shifted left until it fits; it does not flip.
  HWND right = Open(0, nullptr, nullptr, CPoint(screen.right - 10, 100));
  GetWindowRect(right, &w);
  EXPECT_EQ(w.right, screen.right);  // pushed back onto the screen
  Press(VK_ESCAPE);
}

TEST_F(ColorGridPopupTest, ThePictureShowsEveryColourAndTheChosenCellSunken) {
  HWND h = Open(RGB(0, 147, 0), "Default", "Custom");
  ASSERT_TRUE(h);
  // The initial colour chooses cell 11 and the pointer makes cell 20 hot. They must differ for
  // both edge styles to show in one picture.
  Hover(20);
  PumpDialogs();
  for (int i = 0; i < CColorGridPopup::kTableCount; ++i) {
    SCOPED_TRACE(i);
    // The centre shows the plain table colour for the chosen and the hot cell too; only their
    // edges tell the state.
    CPoint c = popup->GetCellRect(i).CenterPoint();
    EXPECT_EQ(GetWindowPixel(h, c.x, c.y), CColorGridPopup::GetColor(i));
  }
  CRect chosen = popup->GetCellRect(11);
  EXPECT_EQ(GetWindowPixel(h, chosen.left, chosen.top), GetSysColor(COLOR_3DSHADOW));  // sunken
  CRect hot = popup->GetCellRect(20);
  EXPECT_EQ(GetWindowPixel(h, hot.left, hot.top), GetSysColor(COLOR_3DHIGHLIGHT));  // raised
  std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../library_colour_popup.png";
  EXPECT_TRUE(WriteWindowPng(h, png.c_str()));
  Press(VK_ESCAPE);
}

}  // namespace
