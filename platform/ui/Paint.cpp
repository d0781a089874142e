// BeginPaint/EndPaint and the background erase.
#include "platform/ui/Display.h"
#include "platform/ui/Message.h"
#include "platform/ui/WinState.h"

using namespace vkui;

namespace vkui {
bool EraseBackground(HWND hwnd, CDC* /*dc*/) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  return w && w->cls->wc.backgroundColor != 0xFFFFFFFF;
}
}  // namespace vkui

CDC* BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  if (!ps) return nullptr;
  *ps = PAINTSTRUCT{nullptr, false, RECT{0, 0, 0, 0}};
  bool erase;
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(hwnd);
    if (!w) return nullptr;
    CRect all;
    for (auto& r : w->invalid) all.UnionRect(&all, &r);
    ps->rcPaint = all;
    erase = w->erase;
    w->invalid.clear();
    w->erase = false;
  }
  if (erase) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) == 0;
  return ps->hdc;
}

bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return false;
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w) return false;
  return true;
}

bool ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT rect, LPCRECT) {
  if (!IsWindow(hwnd)) return false;
  if (dx == 0 && dy == 0) return true;
  // Until the window's picture can be moved, the scrolled area is drawn again whole.
  InvalidateRect(hwnd, rect, true);
  return true;
}
