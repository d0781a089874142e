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

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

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

// Waits until every program with a window on the server has handled all input sent
// before the call (xdotool has ended by then) and has nothing left to do: each shown
// top-level window that takes the desktop's ping is pinged, and a program answers
// only when its message queue is empty and its windows are painted. A window that is
// withdrawn or destroyed meanwhile (a dialog closing) is not waited for; its program
// still is through its other windows. False when an answer is missing after
// `timeoutMs` (a program busy that long, or a modal loop that does not wait on its
// queue). For programs in other processes: windows of the calling thread would
// answer only when it handles its messages.
inline int IgnoreXError(Display*, XErrorEvent*) { return 0; }
inline bool WaitIdle(const std::string& server, int timeoutMs = 30000) {
  Display* dpy = XOpenDisplay(server.c_str());
  if (!dpy) return false;
  // A window may go between the listing and the questions about it.
  XErrorHandler before = XSetErrorHandler(IgnoreXError);
  const Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);
  const Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(dpy, "_NET_WM_PING", False);
  // The programs' top-level windows: children of the root, or a level or two below it
  // where a desktop has put them in frames of its own (whose changes are then watched
  // as the root's are).
  std::vector<Window> waiting;
  const auto find = [&](const auto& self, Window under, int depth) -> void {
    Window top = 0, parent = 0, *kids = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, under, &top, &parent, &kids, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(dpy, kids[i], &a) || a.map_state != IsViewable) continue;
      Atom* list = nullptr;
      int n = 0;
      bool takes = false;
      if (XGetWMProtocols(dpy, kids[i], &list, &n)) {
        for (int k = 0; k < n; ++k) takes = takes || list[k] == ping;
        XFree(list);
      }
      if (takes) {
        waiting.push_back(kids[i]);
      } else if (depth < 2) {
        XSelectInput(dpy, kids[i], SubstructureNotifyMask);
        self(self, kids[i], depth + 1);
      }
    }
    if (kids) XFree(kids);
  };
  find(find, root, 0);
  for (size_t i = 0; i < waiting.size(); ++i) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = waiting[i];
    ev.xclient.message_type = protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(ping);
    ev.xclient.data.l[1] = static_cast<long>(i + 1);  // stands for the time stamp
    ev.xclient.data.l[2] = static_cast<long>(waiting[i]);
    XSendEvent(dpy, waiting[i], False, NoEventMask, &ev);
  }
  XFlush(dpy);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  size_t answered = 0;
  std::vector<bool> seen(waiting.size(), false);
  const auto settle = [&](size_t k) {
    if (k < seen.size() && !seen[k]) {
      seen[k] = true;
      ++answered;
    }
  };
  while (answered < waiting.size() && std::chrono::steady_clock::now() < end) {
    while (XPending(dpy) > 0) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == DestroyNotify || ev.type == UnmapNotify) {
        const Window gone = ev.type == DestroyNotify ? ev.xdestroywindow.window : ev.xunmap.window;
        for (size_t k = 0; k < waiting.size(); ++k)
          if (waiting[k] == gone) settle(k);
        continue;
      }
      if (ev.type != ClientMessage || ev.xclient.message_type != protocols ||
          static_cast<Atom>(ev.xclient.data.l[0]) != ping)
        continue;
      const long k = ev.xclient.data.l[1] - 1;
      if (k >= 0) settle(static_cast<size_t>(k));
    }
    if (answered < waiting.size()) {
      struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
      poll(&p, 1, 20);
    }
  }
  XCloseDisplay(dpy);
  XSetErrorHandler(before);
  return answered == waiting.size();
}

// The item at `index` of the menu whose title is at the screen point (x, y) of a
// program in another process, chosen by the keyboard: a click on the title, Down
// index + 1 times, Return (separators are stepped over), each step once the program
// has handled the one before; true when the program then has run the command (or
// shows what it opened). Not for a command that ends the program: WaitIdle would
// wait for an answer that never comes; `ending` leaves the last wait out.
inline bool ChooseMenuItem(const std::string& display, int x, int y, int index, bool ending = false) {
  if (!RunTool(display, "mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1") ||
      !WaitIdle(display))
    return false;
  std::string keys = "key";
  for (int i = 0; i <= index; ++i) keys += " Down";
  keys += " Return";
  return RunTool(display, keys) && (ending || WaitIdle(display));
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
