// Point marks and line segments in device pixels.
#include "draw/DeviceMarks.h"

#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiPlus.h"

// Draws small marks and single segments straight onto a GDI context, undoing its own selections
// before returning. The mark routine knows only the context and makes a pen for each call. The
// line routine works for a painter: it first sends out the chords that painter has gathered, then
// draws with the prepared pens or with a temporary one.
void DrawDevicePointMark(HDC hdc, int x, int y, int16_t size, int16_t kind, COLORREF colour, BYTE visible) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc) return;
  if (visible == 0) colour = g_elementFilter.GetBackColor();
  // For size 2, kind 0 gives e = 6 and a block from x - 3 to x + 2; kind 1 gives e = 10 and f = 5.
  const int e = (kind == 0 || kind == 2 || kind == 4) ? size * 3 : size * 5;
  const int f = (e + 1) / 2;
  CPen pen(PS_SOLID, 1, colour);
  CPen* oldPen = dc->SelectObject(&pen);
  switch (kind) {
    case 0:
    case 2:
      // Under another raster operation (an inverting rubber band) the block goes
      // through the pen, pixel row by row, so that drawing it twice removes it.
      if (dc->GetROP2() != R2_COPYPEN) {
        for (int j = 0; j < e; ++j) {
          dc->MoveTo(x - e / 2, y - e / 2 + j);
          // LineTo leaves out its end point, so each row covers exactly e pixels, the same block
          // as the SetPixel loop.
          dc->LineTo(x - e / 2 + e, y - e / 2 + j);
        }
        break;
      }
      for (int j = 0; j < e; ++j)
        for (int i = 0; i < e; ++i) dc->SetPixel(x - e / 2 + i, y - e / 2 + j, colour);
      break;
    case 1:
    case 3: {
      CBrush brush(colour);
      CBrush* oldBrush = dc->SelectObject(&brush);
      dc->Rectangle(x - f, y - f, x + f, y + f);
      // The brush must be deselected before it is destroyed at the end of this scope.
      dc->SelectObject(oldBrush);
      break;
    }
    case 4:
    case 5:
      // Equal start and end points make Arc draw the whole ellipse, unfilled.
      dc->Arc(x - f, y - f, x + f, y + f, x - f, y, x - f, y);
      break;
    default:
      break;
  }
  dc->SelectObject(oldPen);
}

void DrawDeviceLine(CDevicePainter& painter, int x1, int y1, int x2, int y2, int16_t width, int16_t style,
                    COLORREF colour, BYTE visible) {
  CDC* dc = painter.GetDC();
  if (dc == nullptr) return;
  // Chords gathered earlier must reach the device first, or they would later paint over this line.
  painter.FlushChains();
  if (painter.m_stylePrepared != 0 && painter.m_gdiPen != nullptr) {
    if (g_sysAttr.m_words[kWordSmoothing] != 0 && painter.m_graphics != nullptr && painter.m_plusPen != nullptr) {
      painter.m_graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
      painter.m_graphics->DrawLine(painter.m_plusPen.get(), x1, y1, x2, y2);
    } else {
      dc->MoveTo(x1, y1);
      dc->LineTo(x2, y2);
    }
    return;
  }
  if (visible == 0) colour = g_elementFilter.GetBackColor();
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  // Declared outside the branch so that the pen outlives the drawing and is deselected before it
  // is destroyed.
  CPen own;
  CGdiObject* oldPen = nullptr;
  if (style == 0 && width == 1 && (colour == RGB(0, 0, 0) || colour == RGB(255, 255, 255))) {
    oldPen = dc->SelectStockObject(colour == 0 ? BLACK_PEN : WHITE_PEN);
  } else {
    own.CreatePen(PS_SOLID, (style != 0 || width != 1) ? width : 1, colour);
    oldPen = dc->SelectObject(&own);
  }
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
  if (oldPen != nullptr) dc->SelectObject(oldPen);
  dc->SetBkMode(oldMode);
}
