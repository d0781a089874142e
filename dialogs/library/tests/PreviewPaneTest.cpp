// The library preview pane: what each kind of content draws on its black ground,
// the red frame of the chosen file, clicks that reach the owner or not, and the
// element filter left as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "dialogs/library/PreviewPane.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "draw/DashPattern.h"
#include "draw/LineStyleSet.h"
#include "platform/ui/Picture.h"

using libtest::ControlTest;
using libtest::LineStyleFile;
using uitest::PumpDialogs;

namespace {

// An owner of panes that records what they tell it.
class PaneOwner : public libtest::OwnerWindow, public CLibraryPaneOwner {
 public:
  void SetChosenPath(const char* path) override { chosen = path; }
  void SelectPane(CLibraryPreviewPane* pane) override { selected = pane; }
  CString chosen;
  CLibraryPreviewPane* selected = nullptr;
};


// A 4 x 4 picture, all one colour (BGR bytes), as a 24-bit BMP file.
std::string BmpFile(uint8_t b, uint8_t g, uint8_t r) {
  const int w = 4, h = 4, row = 12, size = 54 + row * h;
  std::string f(static_cast<size_t>(size), '\0');
  auto put32 = [&](int at, int v) { std::memcpy(&f[static_cast<size_t>(at)], &v, 4); };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  f[26] = 1;
  f[28] = 24;
  for (int i = 0; i < w * h; ++i) {
    size_t at = 54 + static_cast<size_t>(i) * 3;
    f[at] = static_cast<char>(b), f[at + 1] = static_cast<char>(g), f[at + 2] = static_cast<char>(r);
  }
  return f;
}

class PreviewPaneTest : public ControlTest {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    ASSERT_TRUE(owner.Open());
    g_lineStyles.LoadSystemLineStyles();  // as at start-up: own dash patterns draw through it
  }
  void TearDown() override { g_lineStyles.Unload(); }
  std::unique_ptr<CLibraryPreviewPane> Pane(int16_t kind, int x = 10) {
    auto pane = std::make_unique<CLibraryPreviewPane>();
    EXPECT_TRUE(pane->Create(WS_CHILD | WS_VISIBLE, CRect(x, 10, x + 100, 90), &owner, 1008));
    pane->SetKind(kind);
    return pane;
  }
  int Count(HWND h, const std::function<bool(COLORREF)>& test, bool inside = false) {
    int w = 0, ht = 0;
    std::vector<DWORD> px = GetWindowPixels(h, &w, &ht);
    int n = 0;
    for (int y = 0; y < ht; ++y) {
      for (int x = 0; x < w; ++x) {
        bool in = x >= 10 && y >= 10 && x < w - 10 && y < ht - 10;
        if ((!inside || in) && test(px[static_cast<size_t>(y * w + x)])) ++n;
      }
    }
    return n;
  }
  static bool Lit(COLORREF c) { return c != RGB(0, 0, 0); }
  static bool Red(COLORREF c) { return c == RGB(255, 0, 0); }
  PaneOwner owner;
};

TEST_F(PreviewPaneTest, EachKindDrawsItsItemOnBlack) {
  ASSERT_TRUE(folder.Write("Symbol/SysDef/Plus.sdf", libtest::StrokeSymbolFile(1.6f)));
  ASSERT_TRUE(folder.Write("Line/SysDef/Zig.ldf", LineStyleFile()));
  ASSERT_TRUE(folder.Write("Image/Meterial/Green.bmp", BmpFile(0, 200, 0)));
  const std::string root = folder.Path();
  struct Row {
    const char* name;
    int16_t kind;
    std::string path;
    bool drawn;
  };
  const Row rows[] = {
      {"a system symbol", CLibraryPreviewPane::kSystemSymbol, root + "/Symbol/SysDef/Plus.sdf", true},
      {"a system line style", CLibraryPreviewPane::kSystemLineStyle, root + "/Line/SysDef/Zig.ldf", true},
      {"a picture", CLibraryPreviewPane::kPicture, root + "/Image/Meterial/Green.bmp", true},
      {"a symbol file that is missing", CLibraryPreviewPane::kSystemSymbol, root + "/Symbol/SysDef/None.sdf", false},
      {"a picture that is missing", CLibraryPreviewPane::kPicture, root + "/Image/Meterial/None.bmp", false},
      {"a user symbol without shapes", CLibraryPreviewPane::kUserSymbol, "", false},
  };
  int x = 10;
  std::vector<std::unique_ptr<CLibraryPreviewPane>> panes;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto pane = Pane(r.kind, x);
    x += 105;
    pane->SetPath(r.path.c_str());
    pane->LoadContent();
    const uint32_t back = g_elementFilter.GetBackColor();
    const int bit = g_elementFilter.TestBits(0x10000);
    pane->Invalidate();
    PumpDialogs();
    EXPECT_EQ(g_elementFilter.GetBackColor(), back);  // the studio's background is kept
    EXPECT_EQ(g_elementFilter.TestBits(0x10000), bit);
    EXPECT_EQ(GetWindowPixel(pane->m_hWnd, 2, 2), RGB(0, 0, 0));  // the black ground
    EXPECT_EQ(Count(pane->m_hWnd, Lit, true) > 0, r.drawn);
    if (r.kind == CLibraryPreviewPane::kSystemLineStyle) {
      // The zigzag beside the centre line: lit pixels off the middle row.
      int lit = 0;
      for (int y = 10; y < 35; ++y) lit += Lit(GetWindowPixel(pane->m_hWnd, 50, y)) ? 1 : 0;
      EXPECT_GT(lit, 0);
    }
    if (r.kind == CLibraryPreviewPane::kPicture && r.drawn) {
      EXPECT_EQ(GetWindowPixel(pane->m_hWnd, 50, 40), RGB(0, 200, 0));
    }
    panes.push_back(std::move(pane));
  }
  std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../library_preview_panes.png";
  EXPECT_TRUE(WriteWindowPng(owner.m_hWnd, png.c_str()));
}

TEST_F(PreviewPaneTest, AUserLineTypeIsSteppedAlongItsExtent) {
  auto pane = Pane(CLibraryPreviewPane::kUserLineType);
  PumpDialogs();
  EXPECT_EQ(Count(pane->m_hWnd, Lit, true), 0);  // no elements: black
  LineTypePrimitive zig;
  zig.type = 8;
  zig.count = 3;
  zig.points = {{0, 0}, {1, 1}, {2, 0}};
  zig.period = 2;
  zig.top = 1;
  pane->m_userLineType.SetMotif({zig}, FPoint{0, 0}, FPoint{2, 0});
  pane->Invalidate();
  PumpDialogs();
  EXPECT_GT(Count(pane->m_hWnd, Lit, true), 0);
}

TEST_F(PreviewPaneTest, APaneOfNoKindPaintsNothingAtAll) {
  auto pane = Pane(CLibraryPreviewPane::kNothing);
  pane->SetSelected(1);
  PumpDialogs();
  EXPECT_EQ(Count(pane->m_hWnd, [](COLORREF c) { return c == RGB(0, 0, 0) || c == RGB(255, 0, 0); }), 0);
}

TEST_F(PreviewPaneTest, AClickReachesTheOwnerOnlyWithAPathAndAnOwnerKind) {
  struct Row {
    const char* name;
    int16_t ownerKind;
    const char* path;
    bool reaches;
  };
  const Row rows[] = {
      {"symbol library owner", CLibraryPreviewPane::kOwnerSymbolLibrary, "/lib/A.sdf", true},
      {"fill style owner", CLibraryPreviewPane::kOwnerFillStyle, "/lib/B.bmp", true},
      {"an empty path", CLibraryPreviewPane::kOwnerSymbolLibrary, "", false},
      {"owner kind 0", CLibraryPreviewPane::kOwnerNone, "/lib/C.sdf", false},
  };
  int x = 10;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    owner.chosen = "";
    owner.selected = nullptr;
    auto pane = Pane(CLibraryPreviewPane::kSystemSymbol, x);
    x += 105;
    pane->SetOwnerKind(r.ownerKind);
    pane->SetPath(r.path);
    PumpDialogs();
    uitest::Click(pane->m_hWnd);
    EXPECT_EQ(owner.selected == pane.get(), r.reaches);
    EXPECT_EQ(owner.chosen, CString(r.reaches ? r.path : ""));
    EXPECT_EQ(pane->IsSelected(), r.reaches ? 1 : 0);
    pane->Invalidate();
    PumpDialogs();
    EXPECT_EQ(Red(GetWindowPixel(pane->m_hWnd, 0, 40)), r.reaches);  // the red frame
  }
}

}  // namespace
