// BeginPaint/EndPaint, the window device contexts (CPaintDC, CClientDC, CWindowDC),
// the background erase and scrolling a window's picture.
#include <cairo.h>

#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/gdi/GdiData.h"
#include "platform/ui/Display.h"
#include "platform/ui/Message.h"
#include "platform/ui/Surface.h"
#include "platform/ui/WinState.h"
#include "platform/ui/Wnd.h"

using namespace vkui;

namespace {

// Puts the changed part of a window's top-level picture on the screen.
void PresentRect(HWND hwnd, CRect r) {
  HWND top;
  CDisplay* display;
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(hwnd);
    if (!w) return;
    CPoint o = ClientOrigin(w);
    WindowRec* t = w;
    while (t->parent) t = Find(t->parent);
    top = t->handle;
    r.OffsetRect(o.x - t->rect.left, o.y - t->rect.top);
    display = S().display;
  }
  if (display && !r.IsRectEmpty()) display->Present(top, r);
}

// Clips a context to the invalid rectangles (the update region), not just their box.
void ClipToRegion(CDC* dc, const std::vector<CRect>& rects) {
  if (rects.empty()) return;
  CRgn region;
  region.CreateRectRgnIndirect(&rects.front());
  for (size_t i = 1; i < rects.size(); ++i) {
    CRgn more;
    more.CreateRectRgnIndirect(&rects[i]);
    region.CombineRgn(&region, &more, RGN_OR);
  }
  dc->SelectClipRgn(&region);
}

// A context drawing on the window's picture (null for a dead or empty window).
std::shared_ptr<CDrawDevice> DeviceOf(HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  return w ? WindowDevice(w) : nullptr;
}

}  // namespace

namespace vkui {
bool EraseBackground(HWND hwnd, HDC hdc) {
  DWORD bg;
  CRect client;
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(hwnd);
    if (!w) return false;
    bg = w->cls->wc.backgroundColor;
    client = ClientArea(w);
  }
  if (bg == 0xFFFFFFFF) return false;
  if (CDC* dc = CDC::FromHandle(hdc)) {
    dc->FillSolidRect(&client, bg);  // the context's clip keeps it to the update region
    return true;
  }
  // Without a context: the whole client area.
  auto device = DeviceOf(hwnd);
  if (!device) return true;
  CDC dc(device);
  dc.FillSolidRect(&client, bg);
  return true;
}
}  // namespace vkui

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  if (!ps) return nullptr;
  *ps = PAINTSTRUCT{};
  bool erase;
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(hwnd);
    if (!w) return nullptr;
    CRect all;
    for (auto& r : w->invalid) all.UnionRect(&all, &r);
    ps->rcPaint = all;
    erase = w->erase;
    w->paintRegion = std::move(w->invalid);
    w->invalid.clear();
    w->erase = false;
    if (auto device = WindowDevice(w)) {
      w->paintDC = std::make_unique<CDC>(device);
      ClipToRegion(w->paintDC.get(), w->paintRegion);
      ps->hdc = w->paintDC->m_hDC;
    }
  }
  if (erase) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) == 0;
  return ps->hdc;
}

bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return false;
  std::unique_ptr<CDC> dc;
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(hwnd);
    if (!w) return false;
    if (w->paintDC && w->paintDC->m_hDC == ps->hdc) dc = std::move(w->paintDC);
  }
  dc.reset();
  PresentRect(hwnd, CRect(ps->rcPaint));
  return true;
}

bool ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT rect, LPCRECT) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w) return false;
  if (dx == 0 && dy == 0) return true;
  ResizeSurface(w);
  CRect area = rect ? CRect(rect) : ClientArea(w);
  if (w->pixels && w->pixels->Valid()) {
    // Moves the picture and invalidates what was uncovered, as Windows does.
    cairo_surface_t* s = w->pixels->surface;
    cairo_surface_flush(s);
    cairo_surface_t* copy = cairo_surface_create_similar_image(s, CAIRO_FORMAT_RGB24, w->pixels->width, w->pixels->height);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cr = cairo_create(s);
    cairo_rectangle(cr, area.left, area.top, area.Width(), area.Height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, copy, dx, dy);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(copy);
  }
  if (dx > 0) AddInvalid(w, CRect(area.left, area.top, area.left + dx, area.bottom), true);
  if (dx < 0) AddInvalid(w, CRect(area.right + dx, area.top, area.right, area.bottom), true);
  if (dy > 0) AddInvalid(w, CRect(area.left, area.top, area.right, area.top + dy), true);
  if (dy < 0) AddInvalid(w, CRect(area.left, area.bottom + dy, area.right, area.bottom), true);
  return true;
}

// ---- the window contexts of the class library

CPaintDC::CPaintDC(CWnd* wnd) : m_pWnd(wnd) {
  HWND h = wnd ? wnd->m_hWnd : nullptr;
  ::BeginPaint(h, &m_ps);
  std::vector<CRect> region;
  {
    std::lock_guard<std::mutex> lk(S().m);
    if (WindowRec* w = Find(h)) region = w->paintRegion;
  }
  if (auto device = DeviceOf(h)) {
    AttachDevice(device);
    ClipToRegion(this, region);
  }
}

CPaintDC::~CPaintDC() {
  AttachDevice(nullptr);
  ::EndPaint(m_pWnd ? m_pWnd->m_hWnd : nullptr, &m_ps);
}

namespace {
void AttachWindow(CDC* dc, CWnd* wnd) {
  if (auto device = DeviceOf(wnd ? wnd->m_hWnd : nullptr)) dc->AttachDevice(device);
}
// What was drawn outside painting shows at once, as on a screen: only the box of
// the pixels it changed (a rubber band presents its band), and a context that drew
// nothing (a pointer motion that changed nothing) presents nothing.
void DetachAndShow(CDC* dc, CWnd* wnd) {
  const auto* raster = dynamic_cast<const CRasterDevice*>(dc->GetDevice());
  const bool drawn = raster == nullptr || raster->Drawn();
  const CRect dirty = raster != nullptr ? raster->DirtyBox() : CRect();
  dc->AttachDevice(nullptr);
  if (!drawn) return;
  HWND h = wnd ? wnd->m_hWnd : nullptr;
  CRect r;
  if (!::GetClientRect(h, &r)) return;
  if (raster != nullptr) r &= dirty;
  if (!r.IsRectEmpty()) PresentRect(h, r);
}
}  // namespace

// A window has no frame of its own here, so its window context is its client context.
CClientDC::CClientDC(CWnd* wnd) : m_pWnd(wnd) { AttachWindow(this, wnd); }
CClientDC::~CClientDC() { DetachAndShow(this, m_pWnd); }
CWindowDC::CWindowDC(CWnd* wnd) : m_pWnd(wnd) { AttachWindow(this, wnd); }
CWindowDC::~CWindowDC() { DetachAndShow(this, m_pWnd); }

CDC* CWnd::GetDC() { return new CClientDC(this); }

int CWnd::ReleaseDC(CDC* dc) {
  delete dc;
  return 1;
}
