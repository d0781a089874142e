/*
 * Checks text rendered into one-bit bitmaps by measuring where the ink lands. A test builds a
 * LOGFONT, asks MeasureText for the text's size, derives a cell from it and passes that to
 * RenderTextBitmap; Ink then scans the result for its bounding box and pixel count. The limits
 * allow for side bearings and differing glyph shapes instead of comparing with stored pictures.
 * Text is given as GBK bytes with a byte count, so one CJK character has length 2. The last test
 * also writes a picture with cairo.
 */
#include "platform/gdi/TextBitmap.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/tests/RasterKit.h"

namespace {

// A negative height asks for that character height and a positive one for the whole cell, as the
// extents test below checks with -40 and 40.
LOGFONT Font(const char* face, LONG height) {
  LOGFONT lf;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  lf.lfHeight = height;
  return lf;
}

// Starts inside out, so the first ink pixel sets all four edges. With no ink the edges mean
// nothing, so look at count first.
struct SInk {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;  // right, bottom inclusive
};
SInk Ink(const STextBitmap& b) {
  SInk ink;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (b.Get(x, y)) {
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        ++ink.count;
      }
  return ink;
}

TEST(TextBitmap, CharactersDrawnCentredInTheBuildersCell) {
  struct Row { const char* name; LOGFONT lf; std::string text; double minInkHeight; };
  const Row rows[] = {
      {"digit nine", Font("DejaVu Sans", -96), "9", 0.6},
      {"Latin g with a descender", Font("DejaVu Serif", -96), "g", 0.6},
      {"CJK guo", Font("SimSun", -96), "\xB9\xFA", 0.75},
      {"CJK zhong in a Latin face", Font("DejaVu Sans", -96), "\xD6\xD0", 0.75},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int w = 0, h = 0;
    ASSERT_TRUE(MeasureText(row.lf, row.text.data(), row.text.size(), w, h));
    // The builder's cell around the measured text, 8 pixels of margin.
    const int W = ((std::max(w, h) + 16) / 8) * 8 + 8, H = ((h + 16) / 8) * 8 + 8;
    STextBitmap b;
    // The text column runs from x = 8 to x = W - 8; the last number is a right edge, not a width.
    // If the larger of w and h is 113, W is (129 / 8) * 8 + 8 = 136, so the text always fits with
    // its margins.
    ASSERT_TRUE(RenderTextBitmap(row.lf, row.text.data(), row.text.size(), W, H, 8, 8, W - 8, ETextAlign::Centre, b));
    ASSERT_EQ(W, b.width);
    ASSERT_EQ(H, b.height);
    // Rows are whole 16-bit words. A width of 136 gives 151 / 16 * 2 = 18 bytes, or 144 bits,
    // which leaves 8 padding bits that must stay clear.
    EXPECT_EQ((W + 15) / 16 * 2, b.bytesPerRow);
    ASSERT_EQ(size_t(b.bytesPerRow) * H, b.bits.size());
    const SInk ink = Ink(b);
    ASSERT_GT(ink.count, 200);
    EXPECT_GE(ink.left, 8);
    EXPECT_LT(ink.right, W - 8);
    EXPECT_GE(ink.top, 8);
    // The text starts at row 8 and is h rows high, so a descender must still end inside the
    // measured height.
    EXPECT_LT(ink.bottom, 8 + h);
    // At character height 96, 0.6 asks for at least 58 rows of ink and 0.75 for 72. This catches a
    // tiny glyph or one from the wrong size.
    EXPECT_GE(ink.bottom - ink.top + 1, row.minInkHeight * 96);
    // right is inclusive, hence the + 1 for the true middle of the ink.
    EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, W / 2.0, 6);  // centred, up to side bearings
    // Padding bits past the width stay clear.
    for (int y = 0; y < H; ++y)
      for (int x = W; x < b.bytesPerRow * 8; ++x)
        ASSERT_FALSE(b.bits[size_t(y) * b.bytesPerRow + x / 8] & (0x80 >> (x % 8)));
    // The same text again gives the same bits.
    STextBitmap again;
    ASSERT_TRUE(RenderTextBitmap(row.lf, row.text.data(), row.text.size(), W, H, 8, 8, W - 8, ETextAlign::Centre, again));
    EXPECT_EQ(b.bits, again.bits);
  }
}

TEST(TextBitmap, ExtentsGrowWithTheTextAndKeepTheCellHeight) {
  const LOGFONT lf = Font("DejaVu Sans", -40);
  int w1, h1, w3, h3, wz, hz, w0, h0;
  ASSERT_TRUE(MeasureText(lf, "9", 1, w1, h1));
  ASSERT_TRUE(MeasureText(lf, "999", 3, w3, h3));
  ASSERT_TRUE(MeasureText(lf, "\xD6\xD0", 2, wz, hz));
  ASSERT_TRUE(MeasureText(lf, "", 0, w0, h0));
  // Digits advance by whole, equal steps, with no rounding that builds up over a longer text.
  EXPECT_EQ(3 * w1, w3);
  EXPECT_GT(h1, 40);  // ascent and descent exceed the character height
  EXPECT_EQ(h1, h3);
  // The line height comes from the requested face, even when the character itself is missing there
  // and drawn from another font.
  EXPECT_EQ(h1, hz);
  // Empty text is a success with width 0, not an error.
  EXPECT_EQ(0, w0);
  EXPECT_NEAR(40, wz, 2);  // a CJK character is as wide as it is high
  int wc, hc;
  ASSERT_TRUE(MeasureText(Font("DejaVu Sans", 40), "9", 1, wc, hc));
  EXPECT_EQ(40, hc);  // a positive height is the cell
}

TEST(TextBitmap, AlignmentPlacesTheTextInItsColumns) {
  const LOGFONT lf = Font("DejaVu Sans", -30);
  int w, h;
  ASSERT_TRUE(MeasureText(lf, "HH", 2, w, h));
  struct Row { const char* name; ETextAlign align; int minLeft, maxRight; };
  // The column is 10 to 200, so 190 wide. With w = 50 the text would span 10 to 60, 80 to 130 or
  // 150 to 200. Ink may start or end up to 6 pixels inside that span.
  const Row rows[] = {
      {"left", ETextAlign::Left, 10, 10 + w},
      {"centre", ETextAlign::Centre, 10 + (190 - w) / 2, 10 + (190 - w) / 2 + w},
      {"right", ETextAlign::Right, 200 - w, 200},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    STextBitmap b;
    ASSERT_TRUE(RenderTextBitmap(lf, "HH", 2, 220, 60, 10, 5, 200, row.align, b));
    const SInk ink = Ink(b);
    EXPECT_GE(ink.left, row.minLeft);
    EXPECT_LE(ink.left, row.minLeft + 6);  // the left side bearing
    EXPECT_LT(ink.right, row.maxRight);
    EXPECT_GE(ink.right, row.maxRight - 6);
  }
}

TEST(TextBitmap, RefusesBadSizesAndCutsTextOffAtTheEdges) {
  const LOGFONT lf = Font("DejaVu Sans", -30);
  struct Row { const char* name; int w, h; };
  // The last row is one past the limit, the smallest height that must be refused for being too
  // tall.
  const Row rows[] = {{"no width", 0, 10}, {"negative height", 10, -1}, {"too tall", 10, kMaxTextBitmapSide + 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    STextBitmap b;
    // A stale value, so that the check below proves a refusal resets the bitmap.
    b.width = 5;
    EXPECT_FALSE(RenderTextBitmap(lf, "A", 1, row.w, row.h, 0, 0, 10, ETextAlign::Left, b));
    EXPECT_EQ(0, b.width);
    EXPECT_TRUE(b.bits.empty());
  }
  // Half above the top edge and far beyond the right one: drawn where it lands.
  STextBitmap b;
  ASSERT_TRUE(RenderTextBitmap(lf, "HHH", 3, 20, 20, 0, -15, 20, ETextAlign::Left, b));
  EXPECT_GT(Ink(b).count, 0);
  // Text wholly outside is still a success. b holds ink from the call before, so a count of 0 also
  // shows that the bitmap is cleared on each call.
  ASSERT_TRUE(RenderTextBitmap(lf, "H", 1, 20, 20, 1000000000, 0, 1000000000, ETextAlign::Left, b));
  EXPECT_EQ(0, Ink(b).count);
}

// The builder's bitmaps of a few characters side by side, for a person to look at:
// text pixels black, the cell's margin grey.
TEST(TextBitmap, WritesThePlotFontBitmapsIntoAPicture) {
  const LOGFONT latin = Font("DejaVu Sans", -96), song = Font("\xCB\xCE\xCC\xE5", -96);
  struct Row { const LOGFONT* lf; std::string text; };
  const Row rows[] = {{&latin, "9"}, {&latin, "g"}, {&song, "A"}, {&song, "\xB9\xFA"}, {&song, "\xD6\xD0"}};
  // Five places of 140 pixels, one for each row of the table. Adding a row needs a wider picture,
  // and a cell wider than 140 would run into its neighbour.
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 5 * 140, 140);
  cairo_t* cr = cairo_create(picture);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  int x0 = 0;
  for (const Row& row : rows) {
    int w, h;
    ASSERT_TRUE(MeasureText(*row.lf, row.text.data(), row.text.size(), w, h));
    const int W = ((std::max(w, h) + 16) / 8) * 8 + 8, H = ((h + 16) / 8) * 8 + 8;
    STextBitmap b;
    ASSERT_TRUE(RenderTextBitmap(*row.lf, row.text.data(), row.text.size(), W, H, 8, 8, W - 8, ETextAlign::Centre, b));
    EXPECT_GT(Ink(b).count, 100);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_rectangle(cr, x0, 0, W, H);
    // Under the even-odd rule this inner rectangle is a hole in the outer one, so the fill colours
    // only the 8 pixel margin grey.
    cairo_rectangle(cr, x0 + 8, 8, W - 16, H - 16);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (b.Get(x, y)) cairo_rectangle(cr, x0 + x, y, 1, 1);
    // Fills all the pixel squares at once. cairo_fill also empties the path, so the next cell
    // starts without these squares.
    cairo_fill(cr);
    x0 += 140;
  }
  // The surface holds its own reference count, so it outlives the context and can still be written
  // out.
  cairo_destroy(cr);
  EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png(picture, OutputPath("text_bitmaps.png").c_str()));
  cairo_surface_destroy(picture);
}

}  // namespace
