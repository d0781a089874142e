// DrawDevicePointMark: the pixel-sized point marks the element painter draws at a
// device point (pixels, y down).
#pragma once
#include <cstdint>

#include "platform/gdi/GdiTypes.h"

// Draws mark `kind` of `size` at device pixel (x, y) in `colour` (0x00BBGGRR); with
// `visible` 0 in the view background colour, which erases it. Side e = 3 x size for
// kinds 0, 2 and 4, 5 x size otherwise, half side f = (e + 1) / 2: kinds 0 and 2 an
// e x e block of pixels from (x - e/2, y - e/2); 1 and 3 a filled square from
// (x - f, y - f) to (x + f, y + f); 4 and 5 the circle inside that square; any other
// kind nothing. The context's pen and brush are as they were afterwards.
void DrawDevicePointMark(HDC hdc, int x, int y, int16_t size, int16_t kind, COLORREF colour, BYTE visible);

class CDevicePainter;

// The system word that asks for anti-aliased lines.
inline constexpr int16_t kWordSmoothing = 752;

// Draws the device segment (x1, y1)-(x2, y2) for the painter. While the painter has
// its shape's pens prepared: with smoothing on (system attribute word 752) and a
// graphics object, one anti-aliased line with the prepared smoothing pen, else the
// prepared pen already selected. Otherwise a pen of `width` in `colour` (the view
// background when `visible` is 0; the stock black or white pen for width 1 and style
// 0 in those colours) on a transparent background; the context's pen and background
// mode are as they were afterwards.
void DrawDeviceLine(CDevicePainter& painter, int x1, int y1, int x2, int y2, int16_t width, int16_t style,
                    COLORREF colour, BYTE visible);
