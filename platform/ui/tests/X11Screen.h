// The whole screen of an X server as PNG (popups and floating bars are windows of
// their own, so the root window is read), and a frame's helper that acts on a popup
// once it is on the screen. Included after gtest and the window layer, as Xlib's
// macros (None, Bool, Status) would break them.
#pragma once
#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/tests/X11Kit.h"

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

// The point in the middle of a menu item, as xdotool takes it.
inline std::string ItemAt(HWND frame, HMENU menu, UINT item) {
  CRect r;
  if (!GetMenuItemRect(frame, menu, item, &r)) return "0 0";
  const CPoint c = r.CenterPoint();
  return std::to_string(c.x) + " " + std::to_string(c.y);
}

// A frame calls Opened from WM_INITMENUPOPUP and Timer from WM_TIMER: the popup gets
// time to reach the screen, the screen is written, then xdotool acts (the action, or a
// click on an item of the frame menu's popup); a lost click must not hang the test,
// so the menu is ended after a while.
struct PopupDriver {
  std::string server;
  bool armed = false;  // the open popup's timer is set
  std::string shotPath;
  std::string action;  // xdotool arguments
  int clickPopup = -1, clickItem = -1;  // or: this item of this popup, found once it is open
  bool shotOk = false;

  void Opened(CWnd* frame) {
    if (armed) return;
    armed = true;
    frame->SetTimer(1, 700);
  }
  void Timer(CWnd* frame, UINT_PTR id) {
    frame->KillTimer(id);
    if (id == 2) {
      EndMenu();
      return;
    }
    shotOk = WriteScreenPng(server, shotPath);
    if (clickPopup >= 0) {
      HMENU popup = ::GetSubMenu(::GetMenu(frame->m_hWnd), clickPopup);
      action = "mousemove " + ItemAt(frame->m_hWnd, popup, static_cast<UINT>(clickItem)) + " click 1";
    }
    RunTool(server, action);
    frame->SetTimer(2, 8000);
  }
  // Ready for the next popup.
  void Next(const std::string& shot, const std::string& act, int popup, int item) {
    armed = false;
    shotOk = false;
    shotPath = shot;
    action = act;
    clickPopup = popup;
    clickItem = item;
  }
};

}  // namespace uitest
