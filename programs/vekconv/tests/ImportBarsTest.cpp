// The import program's bars headless: the tip's font and when it shows, the tool bar's
// layout from its item rectangles, its update pass showing checks pressed, and the
// image bar's disabled images.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Message.h"
#include "shell/ImageToolBar.h"
#include "shell/ToolBarEx.h"
#include "shell/VekTipWnd.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

class ImportBarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0,
                              nullptr));
  }
  void TearDown() override {
    if (frame != nullptr && frame->m_hWnd != nullptr) frame->DestroyWindow();
    AfxSetResourceFolder(nullptr);
  }
  // Makes `bar` a shown bar of two buttons, `first` and the next id.
  void MakeBar(CToolBarEx* bar, UINT first) {
    ASSERT_TRUE(bar->CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP));
    const UINT ids[] = {first, first + 1};
    bar->SetButtons(ids, 2);
    bar->MoveWindow(0, 0, 300, 30);
  }
  ScopedProgramFolder folder{ScopedProgramFolder::kEmpty};
  CFrameWnd* frame = nullptr;
};

// A bar whose buttons are laid out from their item rectangles: buttons 23 wide,
// separators of their own width.
struct LaidOutBar : CToolBarEx {
  LaidOutBar() { m_itemLayout = true; }
  void Fill(const std::vector<TBBUTTON>& buttons) {
    SetButtons(nullptr, 0);
    for (size_t i = 0; i < buttons.size(); ++i) {
      TBBUTTON b = buttons[i];
      b.fsState ^= TBSTATE_ENABLED;
      SendMessage(TB_INSERTBUTTON, i, reinterpret_cast<LPARAM>(&b));
    }
  }
  std::vector<TBBUTTON> Data() const {
    std::vector<TBBUTTON> out(static_cast<size_t>(GetCount()));
    for (int i = 0; i < GetCount(); ++i) GetButtonData(i, &out[static_cast<size_t>(i)]);
    return out;
  }
};

TBBUTTON Button(int id) { return TBBUTTON{0, id, 0, TBSTYLE_BUTTON, {0, 0}, 0, 0}; }
TBBUTTON Sep(int width = 8, int id = 0) { return TBBUTTON{width, id, 0, TBSTYLE_SEP, {0, 0}, 0, 0}; }

// Where the rows break: the indices in the wrap state.
std::vector<int> Wraps(const std::vector<TBBUTTON>& buttons) {
  std::vector<int> out;
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].fsState & TBSTATE_WRAP) out.push_back(static_cast<int>(i));
  return out;
}

}  // namespace

TEST_F(ImportBarsTest, TheTipTakesItsFaceShowsOnlyTextAndOnlyOnceUntilHidden) {
  CVekTipWnd tip;
  ASSERT_TRUE(tip.CreateWithFace(frame, CVekTipWnd::kProgramTipFace, CVekTipWnd::kProgramTipHeight));
  LOGFONT lf{};
  tip.GetTipFont().GetLogFont(&lf);
  EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
  EXPECT_EQ(lf.lfHeight, 15);
  EXPECT_EQ(lf.lfWeight, 400);
  EXPECT_FALSE(tip.IsWindowVisible());

  EXPECT_EQ(tip.Show(CPoint(10, 10)), 0);  // no text: never shown
  tip.SetText("   ");
  EXPECT_EQ(tip.Show(CPoint(10, 10)), 0);  // only blanks
  EXPECT_FALSE(tip.IsWindowVisible());

  tip.SetText("/data/DXF  \t ");
  EXPECT_EQ(tip.GetText(), "/data/DXF");
  EXPECT_EQ(tip.Show(CPoint(10, 20)), 1);
  EXPECT_TRUE(tip.IsWindowVisible());
  CRect shown;
  tip.GetWindowRect(&shown);
  // Sized to the text without the blanks: 7 wider and 2 higher than its extent.
  CClientDC dc(&tip);
  CFont* old = dc.SelectObject(const_cast<CFont*>(&tip.GetTipFont()));
  const CSize extent = dc.GetTextExtent("/data/DXF");
  dc.SelectObject(old);
  EXPECT_EQ(shown.Width(), extent.cx + 7);
  EXPECT_EQ(shown.Height(), extent.cy + 2);

  EXPECT_EQ(tip.Show(CPoint(50, 50)), 0);  // a second show while shown does nothing
  CRect still;
  tip.GetWindowRect(&still);
  EXPECT_EQ(still, shown);
  tip.Hide();
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_EQ(tip.Show(CPoint(50, 50)), 1);
}

TEST_F(ImportBarsTest, RowsBreakAfterAPlainSeparatorElseAfterAButtonButNeverAtAControlsPlace) {
  LaidOutBar bar;
  ASSERT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP));
  struct Row {
    const char* what;
    std::vector<TBBUTTON> buttons;
    int width;
    std::vector<int> wraps;
    int rows;
  } rows[] = {
      {"all fit", {Button(1), Button(2), Sep(), Button(3)}, 32767, {}, 1},
      {"after the separator", {Button(1), Button(2), Sep(), Button(3), Button(4)}, 60, {2}, 2},
      // Narrower than any button: each button a row of its own.
      {"narrower than a button", {Button(1), Button(2), Button(3)}, 10, {0, 1}, 3},
      // A control's place is not a break point; the button before it is.
      {"not at a control", {Button(1), Sep(40, 700), Button(2)}, 70, {0}, 2},
      // Nothing before the first button: its row grows.
      {"no break point", {Sep(40, 700), Button(1)}, 30, {}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    bar.Fill(row.buttons);
    std::vector<TBBUTTON> data = bar.Data();
    EXPECT_EQ(bar.WrapButtons(data.data(), static_cast<int>(data.size()), row.width), row.rows);
    EXPECT_EQ(Wraps(data), row.wraps);
  }

  // Measured: rows as wrapped, the tallest button's height each; a wrapped
  // separator adds its width below its row.
  bar.Fill({Button(1), Button(2), Sep(6), Button(3)});
  std::vector<TBBUTTON> data = bar.Data();
  CRect item;
  bar.GetItemRect(0, &item);
  const int w = item.Width(), h = item.Height();
  bar.WrapButtons(data.data(), 4, 32767);
  EXPECT_EQ(bar.MeasureButtons(data.data(), 4), CSize(3 * w + 6, h));
  bar.WrapButtons(data.data(), 4, 2 * w + 6);
  ASSERT_EQ(Wraps(data), std::vector<int>{2});
  EXPECT_EQ(bar.GetButtonSize(data.data(), 2), CSize(0, 6));
  EXPECT_EQ(bar.MeasureButtons(data.data(), 4), CSize(2 * w, 2 * h + 6));

  // A committed layout of a given length keeps the wraps on the bar; the length is
  // fitted to the narrowest width with the same rows.
  bar.SetBarStyle(bar.GetBarStyle() | CBRS_SIZE_DYNAMIC);
  const CSize size = bar.CalcDynamicLayout(2 * w + 20, LM_HORZ | LM_COMMIT);
  EXPECT_EQ(Wraps(bar.Data()), std::vector<int>{2});
  CRect inside(0, 0, 0, 0);
  bar.CalcInsideRect(inside, TRUE);
  EXPECT_EQ(size.cx, 2 * w - inside.Width());
  EXPECT_EQ(size.cy, 2 * h + 6 - inside.Height());

  // Docked at a side, each button stands in a row of its own, kept on the bar.
  bar.Fill({Button(1), Button(2), Button(3)});
  const CSize side = bar.CalcFixedLayout(FALSE, FALSE);
  EXPECT_EQ(Wraps(bar.Data()), (std::vector<int>{0, 1}));
  CRect sideInside(0, 0, 0, 0);
  bar.CalcInsideRect(sideInside, FALSE);
  EXPECT_EQ(side, CSize(w - sideInside.Width(), 3 * h - sideInside.Height()));
}

TEST_F(ImportBarsTest, ButtonDataTurnsTheEnabledBitAndAnEqualRecordChangesNothing) {
  LaidOutBar bar;
  MakeBar(&bar, 10);
  TBBUTTON b;
  bar.GetButtonData(0, &b);
  EXPECT_EQ(b.fsState & TBSTATE_ENABLED, 0);  // enabled: no disabled bit
  EXPECT_EQ(b.idCommand, 10);
  bar.UpdateWindow();
  b.bReserved[0] = 7;  // reserved bytes are not compared
  bar.SetButtonData(0, b);
  CRect update;
  EXPECT_FALSE(GetUpdateRect(bar.m_hWnd, &update, false));
  b.fsState |= TBSTATE_ENABLED;  // now disabled
  bar.SetButtonData(0, b);
  EXPECT_TRUE(GetUpdateRect(bar.m_hWnd, &update, false));
  EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, 10, 0));
  EXPECT_EQ(bar.GetCount(), 2);
  EXPECT_EQ(bar.GetItemID(0), 10u);
}

TEST_F(ImportBarsTest, AChecksShowsPressedRedrawsOnlyOnChangeAndADisabledButtonIsNotPressed) {
  CImageToolBar bar;
  MakeBar(&bar, 20);
  CToolBarCmdUI ui;
  ui.m_pOther = &bar;
  ui.m_nIndex = 1;
  ui.m_nID = 21;
  bar.UpdateWindow();
  CRect update;
  ui.SetCheck(1);
  EXPECT_TRUE(bar.GetButtonStyle(1) & TBBS_PRESSED);
  EXPECT_TRUE(GetUpdateRect(bar.m_hWnd, &update, false));
  bar.UpdateWindow();
  ui.SetCheck(1);  // the same state: nothing to draw
  EXPECT_FALSE(GetUpdateRect(bar.m_hWnd, &update, false));
  ui.SetCheck(2);
  EXPECT_EQ(bar.GetButtonStyle(1) & (TBBS_PRESSED | TBBS_INDETERMINATE), TBBS_INDETERMINATE);
  ui.SetCheck(1);
  ui.Enable(FALSE);
  EXPECT_EQ(bar.GetButtonStyle(1) & (TBBS_PRESSED | TBBS_DISABLED), TBBS_DISABLED);
  ui.Enable(TRUE);
  EXPECT_EQ(bar.GetButtonStyle(1) & (TBBS_PRESSED | TBBS_DISABLED), 0u);
}

TEST_F(ImportBarsTest, BlendToWhiteMovesEachPartTowardsWhiteWithinItsRange) {
  const struct {
    COLORREF colour;
    float factor;
    COLORREF result;
  } rows[] = {
      {RGB(128, 0, 64), 0.0f, RGB(128, 0, 64)},   {RGB(128, 0, 64), -0.5f, RGB(128, 0, 64)},
      {RGB(128, 0, 64), 1.5f, RGB(128, 0, 64)},   {RGB(128, 0, 64), 1.0f, RGB(255, 255, 255)},
      {RGB(128, 0, 64), 0.5f, RGB(191, 127, 159)},  // truncated: 128 + 63.5 is 191
      {RGB(0, 0, 0), 255 * CImageToolBar::kGreyScale, RGB(255, 255, 255)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.factor);
    EXPECT_EQ(CImageToolBar::BlendToWhite(row.colour, row.factor), row.result);
  }
}

namespace {

// A 24-bit BMP of `width` x `height` pixels 0x00RRGGBB, rows top first.
void WriteBmp(const std::string& path, int width, int height, const std::vector<uint32_t>& px) {
  const int rowBytes = (width * 3 + 3) & ~3;
  const uint32_t dataBytes = static_cast<uint32_t>(rowBytes * height);
  std::vector<uint8_t> out(54 + dataBytes, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, 54 + dataBytes);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  out[26] = 1;
  out[28] = 24;
  put32(34, dataBytes);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = &out[54 + static_cast<size_t>((height - 1 - y) * rowBytes)];
    for (int x = 0; x < width; ++x) {
      const uint32_t p = px[static_cast<size_t>(y * width + x)];
      row[x * 3] = static_cast<uint8_t>(p);
      row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(p >> 16);
    }
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                              static_cast<std::streamsize>(out.size()));
}

}  // namespace

TEST_F(ImportBarsTest, TheDisabledImageKeepsWhiteShadowsBlackAndLeavesTheFaceClear) {
  const int n = CImageToolBar::kImageSize;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const uint32_t faceWord = static_cast<uint32_t>(GetRValue(face)) << 16 | GetGValue(face) << 8 | GetBValue(face);
  // Two images on magenta: the first white at (2, 2), black at (3, 3), the face
  // colour at (4, 4); the second all magenta.
  std::vector<uint32_t> px(static_cast<size_t>(2 * n * n), 0xFF00FFu);
  px[static_cast<size_t>(2 * 2 * n + 2)] = 0xFFFFFFu;
  px[static_cast<size_t>(3 * 2 * n + 3)] = 0x000000u;
  px[static_cast<size_t>(4 * 2 * n + 4)] = faceWord;
  folder.Write("Vekconv/Bitmap/132.bmp", "");
  WriteBmp(folder / "Vekconv/Bitmap/132.bmp", 2 * n, n, px);
  folder.Write("Vekconv/Toolbar/128.tbr", "toolbar 128\nbutton 57600\nseparator\nbutton 57601\n");
  AfxSetResourceFolder((folder / "Vekconv").c_str());

  CImageToolBar bar;
  EXPECT_EQ(bar.GetImageSize(), CSize(24, 24));
  ASSERT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP));
  ASSERT_TRUE(bar.LoadBar(128, 132));
  EXPECT_EQ(bar.GetCount(), 3);
  EXPECT_EQ(bar.GetImageSize(), CSize(22, 22));
  EXPECT_EQ(bar.SendMessage(TB_GETBUTTONSIZE, 0, 0), MAKELONG(29, 29));
  ASSERT_EQ(bar.Images().GetImageCount(), 2);
  ASSERT_EQ(bar.DisabledImages().GetImageCount(), 2);
  EXPECT_EQ(bar.SendMessage(TB_GETDISABLEDIMAGELIST, 0, 0), reinterpret_cast<LRESULT>(&bar.DisabledImages()));
  EXPECT_EQ(bar.Images().GetPixel(0, 0, 0), CLR_INVALID);  // magenta is clear
  const CImageList& grey = bar.DisabledImages();
  EXPECT_EQ(grey.GetPixel(0, 2, 2), RGB(255, 255, 255));
  EXPECT_EQ(grey.GetPixel(0, 3, 3), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(grey.GetPixel(0, 4, 4), CLR_INVALID);
  EXPECT_EQ(grey.GetPixel(0, 0, 0), CLR_INVALID);
  EXPECT_EQ(grey.GetPixel(1, 10, 10), CLR_INVALID);

  // Another transparent colour is the program's to choose: magenta is then a colour.
  CImageToolBar white(RGB(255, 255, 255));
  ASSERT_TRUE(white.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP));
  ASSERT_TRUE(white.LoadBar(128, 132));
  EXPECT_EQ(white.Images().GetPixel(0, 0, 0), RGB(255, 0, 255));
  EXPECT_EQ(white.Images().GetPixel(0, 2, 2), CLR_INVALID);

  // Without the bitmap the buttons still load, without images.
  CImageToolBar missing;
  ASSERT_TRUE(missing.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP));
  EXPECT_TRUE(missing.LoadBar(128, 999));
  EXPECT_EQ(missing.Images().GetImageCount(), 0);
}
