// The cell label and the colour swatch: what each state paints, read back from the
// control's picture.
#include <gtest/gtest.h>

#include <functional>

#include "shell/LabelStatic.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "platform/ui/Picture.h"

using libtest::ControlTest;
using uitest::PumpDialogs;

namespace {

// Each test creates a label on the base's owner window, sets its state, pumps the messages so that
// it paints, and then compares pixels of its picture. The labels belong to the test bodies and are
// thus destroyed before the owner window, which is a fixture member.
class LabelStaticTest : public ControlTest {
 protected:
  // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. After a
  // failed creation the caller still gets a label, but one without a window.
  std::unique_ptr<CLabelStatic> Make(int w = 60, int h = 24) {
    auto label = std::make_unique<CLabelStatic>();
    EXPECT_TRUE(label->Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + w, 10 + h), &owner, 100));
    return label;
  }
  // Pixels of the control's picture matching a test.
  int Count(HWND h, const std::function<bool(COLORREF)>& test) {
    int w = 0, ht = 0;
    std::vector<DWORD> px = GetWindowPixels(h, &w, &ht);
    int n = 0;
    for (DWORD c : px) n += test(c) ? 1 : 0;
    return n;
  }
};

TEST_F(LabelStaticTest, EachStatePaintsItsColours) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF red = RGB(200, 0, 0), green = RGB(0, 160, 0);
  struct Row {
    const char* name;
    std::function<void(CLabelStatic&)> set;
    int x, y;
    COLORREF want;
  };
  // The points follow from the 60 by 24 default size. (30, 12) is the centre of the swatch; an
  // eighth of the width is 7 pixels and of the height 3, so (2, 1) lies in the surround. (59, 23)
  // is the last pixel, where a right or bottom grid line would show if it were inside.
  const Row rows[] = {
      {"a new cell is the button face without a grid line", [](CLabelStatic&) {}, 0, 0, face},
      {"the back colour fills a text cell", [&](CLabelStatic& l) { l.SetBackColor(red); }, 1, 1, red},
      {"a selected text cell is blue whatever its back colour",
       [&](CLabelStatic& l) { l.SetBackColor(red); l.m_selected = 1; l.SetText("x"); }, 1, 1, CLabelStatic::kSelectedBack},
      {"a swatch shows its colour in the middle", [&](CLabelStatic& l) { l.SetSwatchColor(green); }, 30, 12, green},
      {"a swatch's surround is the back colour", [&](CLabelStatic& l) { l.SetSwatchColor(green); }, 2, 1, face},
      {"a selected swatch has a black surround",
       [&](CLabelStatic& l) { l.m_selected = 1; l.SetSwatchColor(green); }, 2, 1, RGB(0, 0, 0)},
      {"SetText turns a swatch back into text",
       [&](CLabelStatic& l) { l.SetSwatchColor(green); l.SetText(""); }, 30, 12, face},
      {"the grid line runs along the top and left", [&](CLabelStatic& l) { l.m_border = 1; l.SetText("a"); }, 0, 5,
       CLabelStatic::kGridLine},
      {"the grid line's right and bottom fall outside", [&](CLabelStatic& l) { l.m_border = 1; l.SetText("a"); }, 59, 23,
       face},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new label for every row, so no state carries over from the row before.
    auto label = Make();
    r.set(*label);
    PumpDialogs();
    EXPECT_EQ(GetWindowPixel(label->m_hWnd, r.x, r.y), r.want);
  }
}

TEST_F(LabelStaticTest, WithoutTheBackColourTheCellTurnsGreyOnlyAtTheNextRepaint) {
  auto label = Make();
  label->SetBackColor(RGB(200, 0, 0));
  PumpDialogs();
  label->SetUseBackColor(FALSE);
  PumpDialogs();
  EXPECT_EQ(GetWindowPixel(label->m_hWnd, 1, 1), RGB(200, 0, 0));  // the flag repaints nothing
  // The label was never grey, so this changes no state; it is called for the repaint it causes,
  // which then picks up the cleared flag.
  label->SetGrey(FALSE);
  PumpDialogs();
  EXPECT_EQ(GetWindowPixel(label->m_hWnd, 1, 1), CLabelStatic::kPlainBack);
}

TEST_F(LabelStaticTest, HighlightWinsOverGrey) {
  auto label = Make(120, 30);
  // White matches neither of the two colour tests below, so only the text's pixels are counted.
  label->SetBackColor(RGB(255, 255, 255));
  label->SetText("HHHH MMMM");
  label->SetGrey(TRUE);
  label->SetHighlight(TRUE);
  PumpDialogs();
  // A range rather than one exact blue; the grey test beside it wants exactly 0x96 in all three
  // channels.
  auto bluish = [](COLORREF c) { return GetBValue(c) > 200 && GetRValue(c) < 120 && GetGValue(c) < 120; };
  auto grey = [](COLORREF c) { return GetRValue(c) == 0x96 && GetGValue(c) == 0x96 && GetBValue(c) == 0x96; };
  EXPECT_GT(Count(label->m_hWnd, bluish), 0);
  EXPECT_EQ(Count(label->m_hWnd, grey), 0);
  // Grey was never switched off, only covered by the highlight, so it must reappear without
  // another SetGrey.
  label->SetHighlight(FALSE);
  PumpDialogs();
  EXPECT_EQ(Count(label->m_hWnd, bluish), 0);
  EXPECT_GT(Count(label->m_hWnd, grey), 0);
}

TEST_F(LabelStaticTest, SwatchesShrinkByAnEighthButNotBelowEightPixels) {
  const COLORREF green = RGB(0, 160, 0);
  // An eighth of 64 is 8, so columns 0 to 7 are surround and the frame begins at column 8. Row 16
  // is half the height, away from the top and bottom edges.
  auto big = Make(64, 32);
  auto small = std::make_unique<CLabelStatic>();
  // Six pixels is under the limit of eight, so the frame starts at column 0 and the colour still
  // reaches the centre at (3, 3).
  ASSERT_TRUE(small->Create("", WS_CHILD | WS_VISIBLE, CRect(100, 10, 106, 16), &owner, 101));
  big->SetSwatchColor(green);
  small->SetSwatchColor(green);
  PumpDialogs();
  EXPECT_EQ(GetWindowPixel(big->m_hWnd, 7, 16), GetSysColor(COLOR_BTNFACE));    // inside the eighth
  EXPECT_EQ(GetWindowPixel(big->m_hWnd, 8, 16), GetSysColor(COLOR_BTNHIGHLIGHT));  // the raised frame
  EXPECT_EQ(GetWindowPixel(small->m_hWnd, 0, 3), GetSysColor(COLOR_BTNHIGHLIGHT));  // not shrunk
  EXPECT_EQ(GetWindowPixel(small->m_hWnd, 3, 3), green);

  CColorSwatch swatch;
  // The swatch control has its shadow colour at the outer edge, where the label's swatch has the
  // highlight. It is placed clear of the two labels so that the saved picture shows all three.
  ASSERT_TRUE(swatch.Create("", WS_CHILD | WS_VISIBLE, CRect(200, 10, 232, 42), &owner, 102));
  swatch.SetColor(RGB(0, 0, 255));
  PumpDialogs();
  EXPECT_EQ(GetWindowPixel(swatch.m_hWnd, 0, 5), GetSysColor(COLOR_BTNSHADOW));  // sunken outside
  EXPECT_EQ(GetWindowPixel(swatch.m_hWnd, 16, 16), RGB(0, 0, 255));
  std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../library_labels.png";
  EXPECT_TRUE(WriteWindowPng(owner.m_hWnd, png.c_str()));
}

}  // namespace
