// Point marks in device pixels: sizes, kinds, erasing, and the context left as found.
#include "draw/DeviceMarks.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "platform/gdi/DC.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0);

// Each instance is a fresh white 40 x 40 raster with a context drawing on it. The device must stay
// declared before dc, because members are initialised in declaration order and dc is built from
// it.
struct Canvas {
  std::shared_ptr<CRasterDevice> device = std::make_shared<CRasterDevice>(40, 40, kWhite);
  CDC dc{device};
  // The box of the pixels in `colour`; empty when there are none.
  CRect Extent(COLORREF colour) const {
    // The box starts inside out, so the first matching pixel sets all four edges whatever its
    // position.
    CRect box(40, 40, -1, -1);
    int n = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        if (device->PixelAt(x, y) == colour) {
          ++n;
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          // Right and bottom are exclusive: a block covering pixels 19 to 21 gives 19 and 22, a
          // width of 3.
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    // Without a match the inside-out box is dropped for an empty one, which the rows that draw
    // nothing compare against.
    return n ? box : CRect();
  }
};

TEST(DrawDevicePointMark, SizesAndKinds) {
  // The filled flag tells whether the centre pixel has the mark's colour; it is false for the
  // circles, which are only outlined.
  struct Row { const char* name; int16_t size, kind; CRect extent; bool filled; };
  const Row rows[] = {
      {"kind 2 size 1: a 3 x 3 block", 1, 2, CRect(19, 19, 22, 22), true},
      {"kind 0 size 2: a 6 x 6 block", 2, 0, CRect(17, 17, 23, 23), true},
      {"kind 0 size 0: nothing", 0, 0, CRect(), false},
      {"kind 3 size 1: a square of half side 3", 1, 3, CRect(17, 17, 23, 23), true},
      {"kind 1 size 2: half side 5", 2, 1, CRect(15, 15, 25, 25), true},
      {"kind 4 size 2: a circle of radius 3", 2, 4, CRect(17, 17, 23, 23), false},
      {"kind 5 size 2: a circle of radius 5", 2, 5, CRect(15, 15, 25, 25), false},
      {"unknown kind: nothing", 2, 9, CRect(), false},
      {"negative kind: nothing", 2, -1, CRect(), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas c;
    DrawDevicePointMark(c.dc.GetSafeHdc(), 20, 20, row.size, row.kind, kRed, 1);
    EXPECT_EQ(c.Extent(kRed), row.extent);
    if (!row.extent.IsRectEmpty()) {
      // For each non-empty extent here this comes back to the mark's own position, for example (17
      // + 23) / 2 = 20.
      const CPoint centre = row.extent.CenterPoint();
      EXPECT_EQ(c.dc.GetPixel(centre) == kRed, row.filled);
    }
  }
}

TEST(DrawDevicePointMark, InvisibleMarksTakeTheBackgroundColourAndTheContextIsKept) {
  Canvas c;
  // A third colour as the ground keeps both red and the filter's green absent until the mark is
  // drawn.
  c.dc.FillSolidRect(0, 0, 40, 40, RGB(0, 0, 64));
  const COLORREF back = g_elementFilter.GetBackColor();
  g_elementFilter.SetBackColor(RGB(10, 200, 10));
  CPen* penBefore = c.dc.GetCurrentPen();
  CBrush* brushBefore = c.dc.GetCurrentBrush();
  DrawDevicePointMark(c.dc.GetSafeHdc(), 20, 20, 1, 3, kRed, 0);
  // The filter is global, so its colour is put back as soon as the mark is drawn, before the
  // checks.
  g_elementFilter.SetBackColor(back);
  EXPECT_EQ(c.Extent(kRed), CRect());
  EXPECT_EQ(c.Extent(RGB(10, 200, 10)), CRect(17, 17, 23, 23));
  EXPECT_EQ(c.dc.GetCurrentPen(), penBefore);
  EXPECT_EQ(c.dc.GetCurrentBrush(), brushBefore);
  // A handle of no context draws nothing and does not crash.
  DrawDevicePointMark(nullptr, 20, 20, 1, 2, kRed, 1);
}

TEST(DrawDeviceLine, PensWidthsAndTheBackgroundColour) {
  struct Row {
    const char* name;
    int16_t width, style;
    COLORREF colour;
    BYTE visible;
    // The colour to search for; it differs from the requested one only in the invisible row.
    COLORREF drawn;
    CRect extent;
  };
  const COLORREF kBack = RGB(10, 200, 10);
  const Row rows[] = {
      {"width 1 black: the stock pen", 1, 0, RGB(0, 0, 0), 1, RGB(0, 0, 0), CRect(5, 20, 30, 21)},
      {"width 1 red", 1, 0, kRed, 1, kRed, CRect(5, 20, 30, 21)},
      {"width 3 is three pixels thick", 3, 0, kRed, 1, kRed, CRect(5, 19, 30, 22)},
      {"a style code keeps the width", 1, 7, kRed, 1, kRed, CRect(5, 20, 30, 21)},
      {"invisible draws the background colour", 1, 0, kRed, 0, kBack, CRect(5, 20, 30, 21)},
  };
  const COLORREF back = g_elementFilter.GetBackColor();
  g_elementFilter.SetBackColor(kBack);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas c;
    CDevicePainter painter;
    painter.AttachDC(&c.dc);
    CPen* penBefore = c.dc.GetCurrentPen();
    const int modeBefore = c.dc.GetBkMode();
    DrawDeviceLine(painter, 5, 20, 30, 20, row.width, row.style, row.colour, row.visible);
    // The end point is left out, so x runs from 5 to 29 and the right edge is 30. A line in the
    // wrong colour gives an empty box, whose top of 0 fails the next check.
    const CRect extent = c.Extent(row.drawn);
    EXPECT_EQ(extent.top, row.extent.top);
    EXPECT_EQ(extent.bottom, row.extent.bottom);
    if (row.width == 1) {
      EXPECT_EQ(extent, row.extent);  // wide pens add round caps
    }
    EXPECT_EQ(c.dc.GetCurrentPen(), penBefore);
    EXPECT_EQ(c.dc.GetBkMode(), modeBefore);
  }
  // A failed EXPECT does not leave the test, so the loop still reaches this restore.
  g_elementFilter.SetBackColor(back);
}

}  // namespace
