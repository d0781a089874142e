// The title strip of MDI children: drawn by the window layer above the client area,
// so a frame's own layout never sees it.
#include <algorithm>
#include <memory>

#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/gdi/GdiData.h"
#include "platform/ui/Display.h"
#include "platform/ui/Surface.h"
#include "platform/ui/WinState.h"

namespace vkui {

void RefreshCaption(HWND h) {
  int width = 0, height = 0;
  bool active = false;
  CString text;
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(h);
    if (!w) return;
    height = CaptionHeight(w);
    width = std::max(w->rect.Width(), 0);
    if (height == 0 || width == 0) {
      w->caption.reset();
      return;
    }
    active = w->captionActive;
    text = w->text;
  }
  // Drawn without the lock: text layout may take its time.
  auto pixels = std::make_shared<SBitmapData>(width, height, 32);
  if (!pixels->Valid()) return;
  {
    CDC dc(std::make_shared<CRasterDevice>(pixels));
    dc.FillSolidRect(0, 0, width, height, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    dc.FillSolidRect(0, height - 1, width, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ old = dc.SelectObject(GetStockObject(DEFAULT_GUI_FONT));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    CRect r(6, 0, std::max(6, width - 6), height - 1);
    dc.DrawText(text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.SelectObject(old);
  }
  HWND top = nullptr;
  CRect shown;
  CDisplay* display = nullptr;
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(h);
    // A change that raced the drawing draws again on its own.
    if (!w || CaptionHeight(w) != height || w->rect.Width() != width) return;
    w->caption = std::move(pixels);
    CPoint o = ClientOrigin(w);
    WindowRec* t = w;
    while (t->parent) t = Find(t->parent);
    top = t->handle;
    shown = CRect(o.x - t->rect.left, o.y - height - t->rect.top, o.x - t->rect.left + width, o.y - t->rect.top);
    display = S().display;
  }
  if (display) display->Present(top, shown);
}

void SetCaptionActive(HWND h, bool active) {
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(h);
    if (!w || w->captionActive == active) return;
    w->captionActive = active;
  }
  RefreshCaption(h);
}

}  // namespace vkui
