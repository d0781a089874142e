// Colour helpers and the folder browser's callback.
#include "shell/FrameHelpers.h"

#include "platform/gdi/DC.h"
#include "platform/ui/Window.h"

COLORREF LightenColor(COLORREF c, double f) {
  // Written as a negated test so that a NaN factor, for which f > 0 is false, also gives the
  // colour back as it came.
  if (!(f > 0 && f <= 1)) return c;
  auto channel = [f](BYTE v) { return static_cast<BYTE>(f * (255 - v) + v); };
  return RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
}

COLORREF DarkenColor(COLORREF c, double f) {
  if (!(f > 0 && f <= 1)) return c;
  // The cast cuts the fraction: a channel of 101 with f 0.5 gives 50.5 and is stored as 50.
  auto channel = [f](BYTE v) { return static_cast<BYTE>(v - f * v); };
  return RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
}

void MakeDisabledBitmap(CBitmap& bitmap, COLORREF replacement) {
  BITMAP info{};
  if (bitmap.GetBitmap(&info) == 0) return;
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return;
  CBitmap* old = dc.SelectObject(&bitmap);
  // The face colour as this device holds it.
  CDC probeDc;
  CBitmap probe;
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  // When either creation fails, face keeps the system's own value and the loop compares with that.
  if (probeDc.CreateCompatibleDC(&dc) && probe.CreateCompatibleBitmap(&dc, info.bmWidth, info.bmHeight)) {
    CBitmap* previous = probeDc.SelectObject(&probe);
    probeDc.FillSolidRect(0, 0, info.bmWidth, info.bmHeight, GetSysColor(COLOR_BTNFACE));
    // Falls back to 0 in a dimension of one pixel, so the point read lies inside the probe.
    face = probeDc.GetPixel(info.bmWidth > 1 ? 1 : 0, info.bmHeight > 1 ? 1 : 0);
    probeDc.SelectObject(previous);
  }
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  for (int x = 0; x < info.bmWidth; ++x) {
    for (int y = 0; y < info.bmHeight; ++y) {
      const COLORREF pixel = dc.GetPixel(x, y);
      if (pixel == face) {
        if (replacement != 0) dc.SetPixel(x, y, replacement);
        continue;
      }
      const int brightness = (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel)) / 3;
      // With a shadow channel of 128, a pixel (200, 100, 0) has brightness 100 and gives 128 +
      // 100/255 * 127, cut to 177. Black gives a factor of 0, which LightenColor refuses, so it
      // becomes the plain shadow colour.
      dc.SetPixel(x, y, LightenColor(shadow, brightness / 255.0));
    }
  }
  dc.SelectObject(old);
  bitmap.PixelsChanged();
}

int BrowseFolderCallback(HWND window, UINT message, LPARAM item, LPARAM data) {
  if (message == BFFM_INITIALIZED) {
    ::SendMessage(window, BFFM_SETSTATUSTEXT, 0, data);
    ::SendMessage(window, BFFM_SETSELECTION, TRUE, data);
  } else if (message == BFFM_SELCHANGED) {
    char path[260] = {};
    // A choice without a file system path, such as a virtual folder, shows an empty status text.
    if (item == 0 || !SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(item), path)) path[0] = '\0';
    ::SendMessage(window, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(path));
  }
  return 0;
}
