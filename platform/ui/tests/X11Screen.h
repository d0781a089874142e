// The whole screen of an X server as PNG: popups and floating bars are windows of
// their own, so the root window is read. Included after gtest and the window layer,
// as Xlib's macros (None, Bool, Status) would break them.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <cstdint>
#include <string>

namespace uitest {

inline bool WriteScreenPng(const std::string& server, const std::string& path) {
  Display* dpy = XOpenDisplay(server.c_str());
  if (!dpy) return false;
  const int w = DisplayWidth(dpy, DefaultScreen(dpy)), h = DisplayHeight(dpy, DefaultScreen(dpy));
  XImage* shot = XGetImage(dpy, RootWindow(dpy, DefaultScreen(dpy)), 0, 0, static_cast<unsigned>(w),
                           static_cast<unsigned>(h), AllPlanes, ZPixmap);
  bool ok = false;
  if (shot) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
      for (int x = 0; x < w; ++x) row[x] = static_cast<uint32_t>(XGetPixel(shot, x, y) & 0xFFFFFF);
    }
    cairo_surface_mark_dirty(s);
    ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    XDestroyImage(shot);
  }
  XCloseDisplay(dpy);
  return ok;
}

}  // namespace uitest
