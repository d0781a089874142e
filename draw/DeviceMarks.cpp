// Point marks in device pixels.
#include "draw/DeviceMarks.h"

#include "base/SysAttr.h"
#include "platform/gdi/DC.h"

void DrawDevicePointMark(HDC hdc, int x, int y, int16_t size, int16_t kind, COLORREF colour, BYTE visible) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc) return;
  if (visible == 0) colour = g_elementFilter.GetBackColor();
  const int e = (kind == 0 || kind == 2 || kind == 4) ? size * 3 : size * 5;
  const int f = (e + 1) / 2;
  CPen pen(PS_SOLID, 1, colour);
  CPen* oldPen = dc->SelectObject(&pen);
  switch (kind) {
    case 0:
    case 2:
      for (int j = 0; j < e; ++j)
        for (int i = 0; i < e; ++i) dc->SetPixel(x - e / 2 + i, y - e / 2 + j, colour);
      break;
    case 1:
    case 3: {
      CBrush brush(colour);
      CBrush* oldBrush = dc->SelectObject(&brush);
      dc->Rectangle(x - f, y - f, x + f, y + f);
      dc->SelectObject(oldBrush);
      break;
    }
    case 4:
    case 5:
      dc->Arc(x - f, y - f, x + f, y + f, x - f, y, x - f, y);
      break;
    default:
      break;
  }
  dc->SelectObject(oldPen);
}
