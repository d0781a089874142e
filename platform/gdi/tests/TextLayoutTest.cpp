// Shared text layouts: one per font description, scale and antialiasing, the most
// recently used kept within their bound, giving what a layout made afresh gives.
#include "platform/gdi/TextLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/tests/RasterKit.h"

namespace {

LOGFONT Font(LONG height, const char* face, LONG weight = FW_NORMAL, LONG escapement = 0) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfEscapement = escapement;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// Fills the cache with fonts no other test asks for, so that every layout made before is
// dropped.
void CrowdOut() {
  for (size_t i = 0; i < kTextLayoutsKept; ++i)
    SharedTextLayout(Font(-200 - static_cast<LONG>(i), "DejaVu Sans"), 1, 1, false);
}

TEST(TextLayouts, OneLayoutPerDescriptionScaleAndAntialiasing) {
  const LOGFONT lf = Font(-17, "DejaVu Sans");
  const size_t made = TextLayoutsMade();
  auto a = SharedTextLayout(lf, 1, 1, false);
  EXPECT_EQ(SharedTextLayout(lf, 1, 1, false), a);
  EXPECT_EQ(SharedTextLayout(lf, -1, -1, false), a);  // the scale's sign is the mapping's, not the font's
  LOGFONT trailing = lf;  // bytes after the name's end are not part of it
  trailing.lfFaceName[LF_FACESIZE - 2] = 'x';
  EXPECT_EQ(SharedTextLayout(trailing, 1, 1, false), a);
  EXPECT_EQ(TextLayoutsMade(), made + 1);

  LOGFONT bold = lf, underlined = lf;
  bold.lfWeight = FW_BOLD;
  underlined.lfUnderline = 1;
  for (const auto& other : {SharedTextLayout(lf, 2, 1, false), SharedTextLayout(lf, 1, 1, true),
                            SharedTextLayout(bold, 1, 1, false), SharedTextLayout(underlined, 1, 1, false),
                            SharedTextLayout(Font(-18, "DejaVu Sans"), 1, 1, false)})
    EXPECT_NE(other, a);
  EXPECT_EQ(TextLayoutsMade(), made + 6);
}

TEST(TextLayouts, TheMostRecentlyUsedAreKeptWithinTheBound) {
  const LOGFONT first = Font(-13, "DejaVu Sans"), second = Font(-14, "DejaVu Sans");
  auto kept = SharedTextLayout(first, 1, 1, false);
  SharedTextLayout(second, 1, 1, false);
  for (size_t i = 0; i + 1 < kTextLayoutsKept; ++i) {
    SharedTextLayout(first, 1, 1, false);  // used all along: stays
    SharedTextLayout(Font(-300 - static_cast<LONG>(i), "DejaVu Sans"), 1, 1, false);
  }
  EXPECT_EQ(TextLayoutsKept(), kTextLayoutsKept);
  const size_t made = TextLayoutsMade();
  EXPECT_EQ(SharedTextLayout(first, 1, 1, false), kept);
  EXPECT_EQ(TextLayoutsMade(), made);
  auto again = SharedTextLayout(second, 1, 1, false);  // the least recently used was dropped
  EXPECT_EQ(TextLayoutsMade(), made + 1);
  EXPECT_TRUE(again->Valid());
  EXPECT_EQ(TextLayoutsKept(), kTextLayoutsKept);
}

// A shared layout, used before or made again, measures as a layout made for the call.
TEST(TextLayouts, SharedLayoutsShapeAsFreshOnes) {
  const std::string gbkMixed = "Ab \xD6\xD0\xCE\xC4 9";  // Latin, two Chinese characters, a digit
  struct SCase {
    LOGFONT lf;
    double sx, sy;
    bool antialias;
  };
  const std::vector<SCase> cases = {
      {Font(-20, "DejaVu Sans"), 1, 1, false},
      {Font(-20, "DejaVu Sans"), 2.5, 2.5, true},
      {Font(16, "DejaVu Sans", FW_BOLD), 1, 1, false},
      {Font(-12, "\xCB\xCE\xCC\xE5"), 1, 1, false},  // a Chinese face name
      {Font(-24, "DejaVu Sans", FW_NORMAL, 900), 1, 1, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.lf.lfHeight) + " " + std::to_string(c.sx));
    const CTextLayout fresh(c.lf, c.sx, c.sy, c.antialias);
    ASSERT_TRUE(fresh.Valid());
    for (int round = 0; round < 2; ++round) {
      auto shared = SharedTextLayout(c.lf, c.sx, c.sy, c.antialias);
      for (int use = 0; use < 2; ++use) {
        const auto want = fresh.Shape(gbkMixed.data(), static_cast<int>(gbkMixed.size()));
        const auto got = shared->Shape(gbkMixed.data(), static_cast<int>(gbkMixed.size()));
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
          EXPECT_EQ(got[i].glyph, want[i].glyph) << i;
          EXPECT_EQ(got[i].advance, want[i].advance) << i;
          EXPECT_EQ(got[i].bytes, want[i].bytes) << i;
          EXPECT_EQ(got[i].font == shared->DrawFont(got[i].font), want[i].font == fresh.DrawFont(want[i].font)) << i;
        }
        EXPECT_GT(shared->Width(got), 0);
      }
      EXPECT_EQ(shared->Ascent(), fresh.Ascent());
      EXPECT_EQ(shared->Descent(), fresh.Descent());
      EXPECT_EQ(shared->AverageWidth(), fresh.AverageWidth());
      EXPECT_EQ(shared->MaxWidth(), fresh.MaxWidth());
      CrowdOut();  // the second round makes it again
    }
  }
}

// Text drawn from a kept layout has the pixels of text drawn from a new one; a font
// object made again with another size measures with the new size.
TEST(TextLayouts, DrawingFromAKeptLayoutKeepsItsPixels) {
  auto draw = [](CFont& font) {
    RasterDC r(160, 40);
    r.dc.SelectObject(&font);
    r.dc.SetBkColor(RGB(230, 230, 200));
    r.dc.TextOut(4, 6, "Kept \xD6\xD0 layout", 14);
    return r.Snapshot();
  };
  CFont font;
  LOGFONT lf = Font(-19, "DejaVu Sans");
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  CrowdOut();
  const auto afresh = draw(font);
  const auto kept = draw(font);
  EXPECT_EQ(kept, afresh);
  int ink = 0;
  for (COLORREF c : kept) ink += c == RGB(0, 0, 0);
  EXPECT_GT(ink, 20);

  RasterDC r(10, 10);
  r.dc.SelectObject(&font);
  const CSize small = r.dc.GetTextExtent("Kept", 4);
  r.dc.SelectStockObject(SYSTEM_FONT);
  font.DeleteObject();
  lf.lfHeight = -38;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  r.dc.SelectObject(&font);
  const CSize big = r.dc.GetTextExtent("Kept", 4);
  EXPECT_GT(big.cx, small.cx * 3 / 2);
  EXPECT_GT(big.cy, small.cy * 3 / 2);
}

}  // namespace
