#include "platform/ui/Surface.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

#include "platform/gdi/DrawDevice.h"
#include "platform/gdi/GdiData.h"
#include "platform/ui/Picture.h"
#include "platform/ui/WinState.h"

namespace vkui {

CWindowImage::~CWindowImage() {
  if (surface) cairo_surface_destroy(surface);
}

void FreeSurface(WindowRec* w) { w->pixels.reset(); }

void ResizeSurface(WindowRec* w) {
  const CRect client = ClientArea(w);
  int cx = client.Width(), cy = client.Height();
  if (w->pixels && w->pixels->width == cx && w->pixels->height == cy) return;
  if (cx == 0 || cy == 0) {
    w->pixels.reset();
    return;
  }
  auto pixels = std::make_shared<SBitmapData>(cx, cy, 32);
  if (!pixels->Valid()) return;
  cairo_t* cr = cairo_create(pixels->surface);
  cairo_set_source_rgb(cr, 1, 1, 1);  // a new area is white until painted
  cairo_paint(cr);
  if (w->pixels && w->pixels->Valid()) {
    cairo_set_source_surface(cr, w->pixels->surface, 0, 0);
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  w->pixels = std::move(pixels);
}

std::shared_ptr<CDrawDevice> WindowDevice(WindowRec* w) {
  ResizeSurface(w);
  if (!w->pixels) return nullptr;
  return std::make_shared<CRasterDevice>(w->pixels);
}

namespace {
void DrawTree(cairo_t* cr, WindowRec* w, int dx, int dy) {
  const int caption = CaptionHeight(w);
  if (caption > 0 && w->caption && w->caption->Valid()) {
    // The title strip above the client area.
    cairo_save(cr);
    cairo_rectangle(cr, dx, dy, w->rect.Width(), caption);
    cairo_clip(cr);
    cairo_surface_flush(w->caption->surface);
    cairo_set_source_surface(cr, w->caption->surface, dx, dy);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  dy += caption;
  if (w->pixels && w->pixels->Valid()) {
    cairo_save(cr);
    cairo_rectangle(cr, dx, dy, w->pixels->width, w->pixels->height);
    cairo_clip(cr);
    cairo_surface_flush(w->pixels->surface);
    cairo_set_source_surface(cr, w->pixels->surface, dx, dy);
    cairo_paint(cr);
    // Children draw over their parent, the bottom of the z-order first; transparent
    // ones (group boxes) under all their opaque siblings.
    for (bool transparent : {true, false}) {
      for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        WindowRec* c = Find(*it);
        if (c && (c->style & WS_VISIBLE) && ((c->exStyle & WS_EX_TRANSPARENT) != 0) == transparent) {
          DrawTree(cr, c, dx + c->rect.left, dy + c->rect.top);
        }
      }
    }
    cairo_restore(cr);
  }
}
// The deepest child window whose own picture covers all of `r` (top-level image
// coordinates) with nothing drawn after it there but its own children, with the
// image position DrawTree gives it; null when no child does. Every window's picture
// is opaque, so drawing from that child on gives the rectangle's pixels a whole
// composition gives.
WindowRec* TopCover(WindowRec* top, const CRect& r, int* x, int* y) {
  WindowRec* cover = nullptr;
  WindowRec* w = top;
  int dx = 0, dy = 0;
  *x = *y = 0;
  if (!top->pixels || !top->pixels->Valid()) return nullptr;
  const CRect own(0, CaptionHeight(top), top->pixels->width, CaptionHeight(top) + top->pixels->height);
  CRect within;
  if (!within.IntersectRect(&own, &r) || within != r) return nullptr;  // children are clipped to it
  for (;;) {
    const int clientTop = dy + CaptionHeight(w);
    // The child drawn last over `r`: opaque ones after transparent ones, each set
    // from the bottom of the z-order up, so the first met from the top here.
    WindowRec* last = nullptr;
    for (bool transparent : {false, true}) {
      for (HWND child : w->children) {
        WindowRec* c = Find(child);
        if (!c || !(c->style & WS_VISIBLE) || ((c->exStyle & WS_EX_TRANSPARENT) != 0) != transparent) continue;
        const CRect shown(dx + c->rect.left, clientTop + c->rect.top, dx + c->rect.right, clientTop + c->rect.bottom);
        CRect meet;
        if (meet.IntersectRect(&shown, &r)) {
          last = c;
          break;
        }
      }
      if (last) break;
    }
    if (!last) break;
    const int cx = dx + last->rect.left, cy = clientTop + last->rect.top;
    const int pixelsTop = cy + CaptionHeight(last);
    if (!last->pixels || !last->pixels->Valid()) break;
    const CRect picture(cx, pixelsTop, cx + last->pixels->width, pixelsTop + last->pixels->height);
    CRect inside;
    if (!inside.IntersectRect(&picture, &r) || inside != r) break;
    cover = last;
    w = last;
    dx = cx;
    dy = cy;
  }
  *x = dx;
  *y = dy;
  return cover;
}

}  // namespace

std::shared_ptr<CWindowImage> ComposeWindow(HWND h) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(h);
  if (!w) return nullptr;
  ResizeSurface(w);
  auto img = std::make_shared<CWindowImage>();
  img->width = w->rect.Width();
  img->height = w->rect.Height();
  img->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(img->width, 0), std::max(img->height, 0));
  cairo_t* cr = cairo_create(img->surface);
  DrawTree(cr, w, 0, 0);
  cairo_destroy(cr);
  cairo_surface_flush(img->surface);
  img->data = cairo_image_surface_get_data(img->surface);
  img->stride = cairo_image_surface_get_stride(img->surface);
  return img;
}

bool GetWindowImageSize(HWND h, int* width, int* height) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(h);
  if (!w) return false;
  *width = w->rect.Width();
  *height = w->rect.Height();
  return true;
}

bool ComposeWindowRect(HWND h, const CRect& r, cairo_surface_t* target) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(h);
  if (!w || !target) return false;
  if (cairo_image_surface_get_width(target) < w->rect.Width() ||
      cairo_image_surface_get_height(target) < w->rect.Height())
    return false;
  ResizeSurface(w);
  cairo_t* cr = cairo_create(target);
  cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  cairo_clip(cr);
  int dx = 0, dy = 0;
  if (WindowRec* cover = TopCover(w, r, &dx, &dy)) {
    // Only the windows over that one show in the rectangle.
    DrawTree(cr, cover, dx, dy);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    return true;
  }
  // A fresh image starts black where no window draws: the kept one is cleared to it,
  // unless the window's own opaque picture covers all of it.
  const bool covered = CaptionHeight(w) == 0 && w->pixels && w->pixels->Valid() &&
                       w->pixels->width >= w->rect.Width() && w->pixels->height >= w->rect.Height();
  if (!covered) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  DrawTree(cr, w, 0, 0);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  return true;
}

}  // namespace vkui

using namespace vkui;

bool WriteWindowPng(HWND hwnd, const char* path) {
  auto img = ComposeWindow(hwnd);
  if (!img || !path) return false;
  return cairo_surface_write_to_png(img->surface, path) == CAIRO_STATUS_SUCCESS;
}

DWORD GetWindowPixel(HWND hwnd, int x, int y) {
  auto img = ComposeWindow(hwnd);
  if (!img || x < 0 || y < 0 || x >= img->width || y >= img->height) return 0xFFFFFFFF;
  auto* row = reinterpret_cast<const std::uint32_t*>(img->data + static_cast<size_t>(y) * img->stride);
  std::uint32_t p = row[x];
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

std::vector<DWORD> GetWindowPixels(HWND hwnd, int* width, int* height) {
  std::vector<DWORD> out;
  auto img = ComposeWindow(hwnd);
  *width = img ? img->width : 0;
  *height = img ? img->height : 0;
  if (!img) return out;
  out.reserve(static_cast<size_t>(img->width) * img->height);
  for (int y = 0; y < img->height; ++y) {
    auto* row = reinterpret_cast<const std::uint32_t*>(img->data + static_cast<size_t>(y) * img->stride);
    for (int x = 0; x < img->width; ++x) {
      std::uint32_t p = row[x];
      out.push_back(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
    }
  }
  return out;
}
