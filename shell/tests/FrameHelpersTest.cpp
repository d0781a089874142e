// The colour helpers, the greyed menu icon and the folder browser's callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/ui/Display.h"
#include "shell/FrameHelpers.h"

namespace {

TEST(FrameHelpersTest, LightenAndDarkenMoveEachChannelByTheFactor) {
  struct Row {
    COLORREF in;
    double f;
    COLORREF lighter, darker;
  };
  // Lightening moves each channel by the factor's share of its distance to 255, darkening by that
  // share of its distance to 0, and fractions are cut off: 128 at 0.5 gives 128 + 63.5, so 191,
  // and 255 darkened by 0.3 gives 178.5, so 178. A factor outside 0 to 1 leaves the colour
  // unchanged instead of being clamped; 1.5 taken as 1 would give white.
  static const Row rows[] = {
      {RGB(128, 128, 128), 0.5, RGB(191, 191, 191), RGB(64, 64, 64)},
      {RGB(10, 100, 250), 1.0, RGB(255, 255, 255), RGB(0, 0, 0)},
      {RGB(10, 100, 250), 0.0, RGB(10, 100, 250), RGB(10, 100, 250)},
      {RGB(10, 100, 250), 1.5, RGB(10, 100, 250), RGB(10, 100, 250)},
      {RGB(10, 100, 250), -0.2, RGB(10, 100, 250), RGB(10, 100, 250)},
      {RGB(0, 1, 255), 0.3, RGB(76, 77, 255), RGB(0, 0, 178)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.f);
    EXPECT_EQ(LightenColor(r.in, r.f), r.lighter);
    EXPECT_EQ(DarkenColor(r.in, r.f), r.darker);
  }
}

TEST(FrameHelpersTest, TheDisabledPictureGreysPixelsAndKeepsOrReplacesTheFace) {
  InitDisplay(DisplayKind::kHeadless);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  // A replacement of 0 means that the face colour stays, so black cannot be asked for as the new
  // face.
  for (COLORREF replacement : {COLORREF(0), COLORREF(RGB(200, 10, 10))}) {
    SCOPED_TRACE(replacement);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 32, nullptr));
    {
      // The bitmap is selected out before this block ends, because a bitmap can be selected into
      // only one DC at a time.
      CDC dc;
      ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
      CBitmap* old = dc.SelectObject(&bitmap);
      dc.FillSolidRect(0, 0, 3, 2, face);
      dc.SetPixel(0, 0, RGB(255, 255, 255));
      dc.SetPixel(1, 0, RGB(0, 0, 0));
      // The channels average (90 + 120 + 150) / 3 = 120, so the shadow is expected to be lightened
      // by 120 / 255, about 0.47.
      dc.SetPixel(2, 0, RGB(90, 120, 150));
      dc.SelectObject(old);
    }
    MakeDisabledBitmap(bitmap, replacement);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 255));  // brightness 255: factor 1
    EXPECT_EQ(dc.GetPixel(1, 0), shadow);              // brightness 0: unchanged shadow
    EXPECT_EQ(dc.GetPixel(2, 0), LightenColor(shadow, 120 / 255.0));
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dc.GetPixel(x, 1), replacement != 0 ? replacement : face) << x;
    dc.SelectObject(old);
  }
}

TEST(FrameHelpersTest, TheBrowseCallbackSelectsTheStartFolderAndShowsEachChoice) {
  InitDisplay(DisplayKind::kHeadless);
  struct Sent {
    UINT message;
    std::string text;
  };
  // Static because the window procedure is a plain function pointer, so the lambda can capture
  // nothing; cleared because a repeated run in the same process would find the old entries.
  static std::vector<Sent> sent;
  sent.clear();
  WNDCLASS wc{};
  wc.lpszClassName = "VkBrowseProbe";
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == BFFM_SETSTATUSTEXT || m == BFFM_SETSELECTION) {
      sent.push_back({m, reinterpret_cast<const char*>(l)});
      return 0;
    }
    return DefWindowProc(h, m, w, l);
  };
  RegisterClass(&wc);
  HWND probe = CreateWindowEx(0, "VkBrowseProbe", "", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
  ASSERT_NE(probe, nullptr);
  const std::string start = "/data/styles";
  EXPECT_EQ(BrowseFolderCallback(probe, BFFM_INITIALIZED, 0, reinterpret_cast<LPARAM>(start.c_str())), 0);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].message, BFFM_SETSTATUSTEXT);
  EXPECT_EQ(sent[0].text, start);
  EXPECT_EQ(sent[1].message, BFFM_SETSELECTION);
  EXPECT_EQ(sent[1].text, start);
  // An item with no path shows an empty status.
  EXPECT_EQ(BrowseFolderCallback(probe, BFFM_SELCHANGED, 0, reinterpret_cast<LPARAM>(start.c_str())), 0);
  // Just one message is added: the selection is not set again, and the start folder passed as data
  // does not stand in for the missing path.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2].message, BFFM_SETSTATUSTEXT);
  EXPECT_EQ(sent[2].text, "");
  DestroyWindow(probe);
}

}  // namespace
