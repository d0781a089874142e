// BeginPaint/EndPaint, the background erase and scrolling a window's picture.
#include <cairo.h>

#include "platform/ui/Display.h"
#include "platform/ui/Message.h"
#include "platform/ui/Surface.h"
#include "platform/ui/WinState.h"

using namespace vkui;

namespace vkui {
bool EraseBackground(HWND hwnd, CDC* /*dc*/) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w) return false;
  DWORD bg = w->cls->wc.backgroundColor;
  if (bg == 0xFFFFFFFF) return false;
  ResizeSurface(w);
  CRect r = w->paintRect.IsRectEmpty() ? CRect(0, 0, w->rect.Width(), w->rect.Height()) : w->paintRect;
  cairo_t* cr = cairo_create(w->surface);
  cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  cairo_set_source_rgb(cr, (bg & 0xFF) / 255.0, ((bg >> 8) & 0xFF) / 255.0, ((bg >> 16) & 0xFF) / 255.0);
  cairo_fill(cr);
  cairo_destroy(cr);
  return true;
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
    w->paintRect = all;
    erase = w->erase;
    w->invalid.clear();
    w->erase = false;
  }
  if (erase) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) == 0;
  return ps->hdc;
}

bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return false;
  HWND top;
  CRect r(ps->rcPaint);
  CDisplay* display;
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(hwnd);
    if (!w) return false;
    w->paintRect.SetRectEmpty();
    CPoint o = ClientOrigin(w);
    WindowRec* t = w;
    while (t->parent) t = Find(t->parent);
    top = t->handle;
    r.OffsetRect(o.x - t->rect.left, o.y - t->rect.top);
    display = S().display;
  }
  // The display puts the changed part of the top-level picture on the screen.
  if (display && !r.IsRectEmpty()) display->Present(top, r);
  return true;
}

bool ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT rect, LPCRECT) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w) return false;
  if (dx == 0 && dy == 0) return true;
  ResizeSurface(w);
  CRect area = rect ? CRect(rect) : CRect(0, 0, w->rect.Width(), w->rect.Height());
  // Moves the picture and invalidates what was uncovered, as Windows does.
  cairo_surface_t* copy = cairo_surface_create_similar_image(w->surface, CAIRO_FORMAT_RGB24, w->rect.Width(), w->rect.Height());
  cairo_t* cr = cairo_create(copy);
  cairo_set_source_surface(cr, w->surface, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cr = cairo_create(w->surface);
  cairo_rectangle(cr, area.left, area.top, area.Width(), area.Height());
  cairo_clip(cr);
  cairo_set_source_surface(cr, copy, dx, dy);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(copy);
  if (dx > 0) AddInvalid(w, CRect(area.left, area.top, area.left + dx, area.bottom), true);
  if (dx < 0) AddInvalid(w, CRect(area.right + dx, area.top, area.right, area.bottom), true);
  if (dy > 0) AddInvalid(w, CRect(area.left, area.top, area.right, area.top + dy), true);
  if (dy < 0) AddInvalid(w, CRect(area.left, area.bottom + dy, area.right, area.bottom), true);
  return true;
}
