// One of everything the device context draws, in one picture under the build folder
// (pictures/dc_sampler.png) for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/gdi/tests/RasterKit.h"

namespace {

CFont* MakeFont(CFont& font, int height, const char* face, int escapement = 0, bool underline = false) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfEscapement = escapement;
  lf.lfUnderline = underline ? 1 : 0;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  font.CreateFontIndirect(&lf);
  return &font;
}

TEST(DCSampler, DrawsOneOfEverything) {
  RasterDC r(640, 480);
  CDC& dc = r.dc;
  dc.FillSolidRect(0, 0, 640, 480, GetSysColor(COLOR_WINDOW));

  // Row 1: the pen styles, a wide pen, lines in every direction.
  const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
  for (int i = 0; i < 5; ++i) {
    CPen pen(styles[i], 1, RGB(0, 0, 160));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(10, 10 + i * 8);
    dc.LineTo(150, 10 + i * 8);
    dc.SelectObject(old);
  }
  CPen wide(PS_SOLID, 6, RGB(200, 40, 40));
  CPen* oldPen = dc.SelectObject(&wide);
  dc.MoveTo(20, 70);
  dc.LineTo(140, 100);
  dc.SelectObject(oldPen);
  for (int a = 0; a < 16; ++a) {
    const double t = a * 3.14159265 / 8;
    dc.MoveTo(200, 55);
    dc.LineTo(200 + static_cast<int>(40 * std::cos(t)), 55 - static_cast<int>(40 * std::sin(t)));
  }

  // Figures with brushes.
  CBrush solid(RGB(255, 220, 120));
  CBrush* oldBrush = dc.SelectObject(&solid);
  dc.Rectangle(260, 10, 330, 60);
  dc.Ellipse(340, 10, 420, 60);
  dc.RoundRect(430, 10, 510, 60, 20, 20);
  dc.Pie(520, 10, 600, 90, 600, 50, 560, 10);
  dc.Chord(260, 70, 340, 130, 340, 100, 260, 70);
  dc.Arc(350, 70, 430, 130, 430, 100, 390, 130);
  dc.SetArcDirection(AD_CLOCKWISE);
  dc.Arc(440, 70, 520, 130, 520, 100, 480, 130);
  dc.SetArcDirection(AD_COUNTERCLOCKWISE);

  // The six hatch styles, opaque and transparent, and a pattern brush.
  const int hatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
  dc.SetBkColor(RGB(220, 240, 255));
  for (int i = 0; i < 6; ++i) {
    CBrush hatch(hatches[i], RGB(0, 100, 0));
    dc.SelectObject(&hatch);
    dc.SetBkMode(i % 2 ? TRANSPARENT : OPAQUE);
    dc.Rectangle(10 + i * 45, 140, 50 + i * 45, 180);
  }
  CBitmap pattern;
  const BYTE checker[] = {0xCC, 0, 0xCC, 0, 0x33, 0, 0x33, 0, 0xCC, 0, 0xCC, 0, 0x33, 0, 0x33, 0};
  pattern.CreateBitmap(8, 8, 1, 1, checker);
  CBrush patternBrush;
  patternBrush.CreatePatternBrush(&pattern);
  dc.SelectObject(&patternBrush);
  dc.SetTextColor(RGB(120, 0, 120));
  dc.Rectangle(290, 140, 340, 180);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkMode(OPAQUE);

  // Fill modes on a self-crossing star.
  const POINT star[] = {{380, 140}, {398, 196}, {350, 161}, {410, 161}, {362, 196}};
  POINT star2[5];
  for (int i = 0; i < 5; ++i) star2[i] = {star[i].x + 70, star[i].y};
  CBrush blue(RGB(80, 120, 220));
  dc.SelectObject(&blue);
  dc.SetPolyFillMode(ALTERNATE);
  dc.Polygon(star, 5);
  dc.SetPolyFillMode(WINDING);
  dc.Polygon(star2, 5);

  // Regions: an elliptic clip with a filled, framed and inverted region.
  CRgn ring, hole, ringOnly;
  ring.CreateEllipticRgn(520, 100, 620, 200);
  hole.CreateEllipticRgn(545, 125, 595, 175);
  ringOnly.CreateRectRgn(0, 0, 0, 0);
  ringOnly.CombineRgn(&ring, &hole, RGN_DIFF);
  CBrush teal(RGB(0, 150, 150));
  dc.FillRgn(&ringOnly, &teal);
  CBrush black(RGB(0, 0, 0));
  dc.FrameRgn(&ring, &black, 1, 1);

  // Text: Latin, CJK through the fallback, rotated, underlined, aligned, DrawText.
  CFont latin, cjk, rotated, underlined;
  CFont* oldFont = dc.SelectObject(MakeFont(latin, -18, "DejaVu Sans"));
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(10, 200, "Latin text 123", 14);
  dc.SelectObject(MakeFont(cjk, -20, "\xCB\xCE\xCC\xE5"));  // the Song face name
  dc.TextOut(10, 225, "\xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4 GBK", 12);  // "中文测试 GBK"
  dc.SelectObject(MakeFont(rotated, -16, "DejaVu Sans", 450));
  dc.TextOut(200, 290, "Rotated 45", 10);
  dc.SelectObject(MakeFont(underlined, -16, "DejaVu Sans", 0, true));
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(RGB(255, 255, 180));
  dc.TextOut(10, 255, "Underlined, opaque", 18);
  dc.SelectObject(&latin);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
  dc.TextOut(330, 240, "Right|", 6);
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  CRect box(260, 300, 460, 380);
  dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(&box);
  dc.DrawText("DrawText wraps words inside its rectangle and centres them", -1, &box,
              DT_WORDBREAK | DT_CENTER);
  dc.SelectObject(oldFont);

  // Raster operations: an XOR rubber band drawn once stays; one drawn twice is gone.
  dc.SetROP2(R2_NOT);
  dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(470, 210, 620, 290);
  dc.Rectangle(480, 220, 610, 280);
  dc.Rectangle(480, 220, 610, 280);
  dc.SetROP2(R2_COPYPEN);
  CRect inv(490, 300, 620, 330);
  dc.FillSolidRect(&inv, RGB(255, 128, 0));
  CRect invPart(520, 305, 590, 325);
  dc.InvertRect(&invPart);
  CRect focus(490, 340, 620, 370);
  dc.DrawFocusRect(&focus);
  CRect raised(490, 380, 620, 410);
  dc.Draw3dRect(&raised, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));

  // Blocks: a monochrome bitmap blitted in two colours, stretched, and PATINVERT.
  CBitmap mono;
  const BYTE arrow[] = {0x18, 0, 0x3C, 0, 0x7E, 0, 0xFF, 0, 0x18, 0, 0x18, 0, 0x18, 0, 0x18, 0};
  mono.CreateBitmap(8, 8, 1, 1, arrow);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* oldBitmap = mem.SelectObject(&mono);
  dc.SetTextColor(RGB(200, 0, 0));
  dc.SetBkColor(RGB(255, 255, 255));
  dc.BitBlt(10, 300, 8, 8, &mem, 0, 0, SRCCOPY);
  dc.StretchBlt(30, 300, 48, 48, &mem, 0, 0, 8, 8, SRCCOPY);
  dc.StretchBlt(90, 300, 48, 48, &mem, 0, 7, 8, -8, SRCCOPY);  // mirrored upside down, from the bottom row
  mem.SelectObject(oldBitmap);
  dc.SelectObject(&blue);
  dc.PatBlt(150, 300, 60, 48, PATINVERT);

  // A mapping mode: a 2 cm square in low metric units, y up from a lower origin.
  const int saved = dc.SaveDC();
  dc.SetMapMode(MM_LOMETRIC);
  dc.SetViewportOrg(20, 470);
  dc.SelectObject(&solid);
  dc.Rectangle(0, 0, 200, 200);
  dc.Ellipse(0, 0, 200, 200);
  dc.RestoreDC(saved);

  // A clipped drawing: lines through a circle clip.
  CRgn clip;
  clip.CreateEllipticRgn(120, 390, 200, 470);
  dc.SelectClipRgn(&clip);
  for (int y = 390; y < 470; y += 4) {
    dc.MoveTo(100, y);
    dc.LineTo(220, y + 20);
  }
  dc.SelectClipRgn(nullptr);
  dc.SelectObject(oldBrush);

  const std::string path = OutputPath("dc_sampler.png");
  ASSERT_TRUE(r.device->WritePng(path));
  // Something of each colour used landed.
  for (COLORREF c : {RGB(200, 40, 40), RGB(0, 100, 0), RGB(0, 150, 150), RGB(255, 220, 120)}) EXPECT_GT(r.Count(c), 20);
}

}  // namespace
