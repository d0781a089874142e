// Solid fills written row by row give exactly the pixels of the coverage-mask path,
// on colour and monochrome pixels, under every kind of clip.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiData.h"

namespace {

// The clips and rectangles below are chosen for this size: x = 100 is outside, and -10 to 60 spans
// the whole width.
constexpr int kW = 48, kH = 40;

// A device whose pixels all differ from their neighbours, so that a pixel written
// by the wrong rule, or one too many or too few, shows.
std::shared_ptr<CRasterDevice> NoisyDevice(bool mono, bool direct) {
  auto bits = std::make_shared<SBitmapData>(kW, kH, mono ? 1 : 32);
  bits->Flush();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // The shift binds tighter than the mask, so this keeps the upper 24 bits of the wrapped
      // product as a colour. It depends only on x and y, which gives two devices of the same depth
      // identical starting pixels.
      const uint32_t w = (static_cast<uint32_t>(x * 37 + y * 101) * 2654435761u) >> 8 & 0xFFFFFF;
      bits->Row(y)[x] = mono ? ToMonoWord(w) : w;
    }
  bits->Dirty();
  auto device = std::make_shared<CRasterDevice>(bits);
  // Selects the path under test: true for row by row fills, false for the coverage mask that
  // serves as reference.
  device->SetDirectFills(direct);
  return device;
}

// Row-major order, so an index i in a failed comparison is the pixel at x = i % 48, y = i / 48.
std::vector<COLORREF> Pixels(const CRasterDevice& d) {
  std::vector<COLORREF> out;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) out.push_back(d.PixelAt(x, y));
  return out;
}

struct SClip {
  const char* name;
  std::function<void(CDC&)> apply;
};

struct SFill {
  const char* name;
  std::function<void(CDC&, const CRect&)> draw;
};

TEST(RasterFills, DirectSolidFillsGiveTheMaskPathsPixels) {
  // Each clip is applied to a new context, so none inherits the one before. The last has equal
  // left and right edges and must let nothing through.
  const std::vector<SClip> clips = {
      {"none", [](CDC&) {}},
      {"rectangle", [](CDC& dc) { dc.IntersectClipRect(3, 4, 41, 33); }},
      {"rectangle with a hole",
       [](CDC& dc) {
         dc.IntersectClipRect(2, 2, 44, 36);
         dc.ExcludeClipRect(10, 12, 30, 20);
       }},
      {"ellipse",
       [](CDC& dc) {
         CRgn e;
         e.CreateEllipticRgn(0, 0, 46, 38);
         dc.SelectClipRgn(&e);
       }},
      {"empty", [](CDC& dc) { dc.IntersectClipRect(5, 5, 5, 9); }},
  };
  // Hatched and elliptic fills are included too: switching direct fills on must not alter the
  // result of a fill that is not a plain rectangle.
  const std::vector<SFill> fills = {
      {"FillSolidRect", [](CDC& dc, const CRect& r) { dc.FillSolidRect(&r, RGB(200, 30, 90)); }},
      {"FillSolidRect white", [](CDC& dc, const CRect& r) { dc.FillSolidRect(&r, RGB(255, 255, 255)); }},
      {"FillRect solid",
       [](CDC& dc, const CRect& r) {
         CBrush b(RGB(10, 220, 40));
         dc.FillRect(&r, &b);
       }},
      {"FillRect hatched",
       [](CDC& dc, const CRect& r) {
         CBrush b(HS_DIAGCROSS, RGB(0, 0, 255));
         dc.FillRect(&r, &b);
       }},
      {"FrameRect",
       [](CDC& dc, const CRect& r) {
         CBrush b(RGB(90, 90, 0));
         dc.FrameRect(&r, &b);
       }},
      {"FillRgn ellipse",
       [](CDC& dc, const CRect& r) {
         CRgn e;
         e.CreateEllipticRgnIndirect(&r);
         CBrush b(RGB(1, 2, 3));
         dc.FillRgn(&e, &b);
       }},
      {"ExtTextOut opaque and clipped",
       [](CDC& dc, const CRect& r) {
         dc.SetBkColor(RGB(250, 240, 10));
         dc.SetTextColor(RGB(0, 0, 0));
         dc.ExtTextOut(r.left, r.top, ETO_OPAQUE | ETO_CLIPPED, &r, "Ag", 2, nullptr);
       }},
  };
  const std::vector<CRect> rects = {
      CRect(5, 6, 30, 25),     // inside
      CRect(-10, 20, 60, 31),  // across the device
      CRect(40, 35, 20, 10),   // given the wrong way round
      CRect(7, 7, 7, 30),      // empty
      CRect(100, 5, 120, 9),   // outside
  };
  for (bool mono : {false, true})
    for (const SClip& clip : clips)
      for (const SFill& fill : fills)
        for (int rop : {R2_COPYPEN, R2_XORPEN}) {
          // Summed over all the rectangles, because the empty and outside ones may rightly change
          // nothing by themselves.
          int changedSomewhere = 0;
          for (const CRect& rect : rects) {
            SCOPED_TRACE(std::string(mono ? "mono " : "colour ") + clip.name + " / " + fill.name + " rop " +
                         std::to_string(rop) + " rect " + std::to_string(rect.left) + "," +
                         std::to_string(rect.top));
            // New devices for each rectangle, so that a difference belongs to this fill alone and
            // not to an earlier one.
            auto mask = NoisyDevice(mono, false), direct = NoisyDevice(mono, true);
            const std::vector<COLORREF> before = Pixels(*direct);
            for (const auto& device : {mask, direct}) {
              CDC dc(device);
              clip.apply(dc);
              dc.SetROP2(rop);  // fills copy whatever the context's operation
              fill.draw(dc, rect);
            }
            const std::vector<COLORREF> after = Pixels(*direct);
            // Compares whole devices, so stray pixels outside the rectangle or clip count as well.
            ASSERT_EQ(Pixels(*mask), after);
            for (size_t i = 0; i < after.size(); ++i) changedSomewhere += after[i] != before[i];
          }
          // Equality alone would also pass if both paths drew nothing. The exemption goes by the
          // clip's name, so renaming that row means changing this string too.
          if (std::strcmp(clip.name, "empty") != 0) EXPECT_GT(changedSomewhere, 0) << clip.name << " " << fill.name;
        }
}

// The direct path follows the context's mapping and reports what it may have changed.
TEST(RasterFills, DirectFillsFollowTheMappingAndMarkTheirBox) {
  auto device = std::make_shared<CRasterDevice>(40, 40, RGB(255, 255, 255));
  CDC dc(device);
  // The mode comes before the extents, since Win32 ignores extents in its fixed modes. Here device
  // x = 2 * x and device y = 40 - 2 * y, so the y axis points up.
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(10, 10);
  dc.SetViewportExt(20, -20);
  dc.SetViewportOrg(0, 40);
  dc.FillSolidRect(2, 3, 4, 5, RGB(0, 0, 0));  // device x 4..12, y 40-16..40-6
  // Logical y 3 to 8 maps to 34 down to 24, so the fill must put its edges back in order before it
  // writes rows or marks the box. Right and bottom are exclusive.
  EXPECT_EQ(device->DirtyBox(), CRect(4, 24, 12, 34));
  int black = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 4 && x < 12 && y >= 24 && y < 34;
      black += device->PixelAt(x, y) == RGB(0, 0, 0);
      // ADD_FAILURE does not stop the test, so every wrong pixel is listed.
      if (inside != (device->PixelAt(x, y) == RGB(0, 0, 0))) ADD_FAILURE() << x << "," << y;
    }
  // 8 columns by 10 rows.
  EXPECT_EQ(black, 80);
}

}  // namespace
