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
