// The X11 display: one X window per top-level window, its picture put from the
// window's composed image (through MIT-SHM when the server can reach this program's
// memory: a descriptor passed to it, or a segment it proves to see; else as a plain
// image transfer), Expose as invalid
// regions, configure events as positions and sizes, keys through the input method
// into GBK bytes, mouse and wheel, cursors, pointer warp, window manager hints and the
// text clipboard.
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <iconv.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/Beep.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Surface.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/WinState.h"
#include "platform/ui/Window.h"

using namespace vkui;

namespace {

std::string Convert(const char* to, const char* from, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
      if (errno == EILSEQ || errno == EINVAL) {  // a byte that does not convert is skipped
        ++src;
        --srcLeft;
        continue;
      }
      break;
    }
  }
  iconv_close(cd);
  out.resize(out.size() - dstLeft);
  return out;
}

UINT VkOfKeysym(KeySym k) {
  if (k >= XK_a && k <= XK_z) return static_cast<UINT>('A' + (k - XK_a));
  if (k >= XK_A && k <= XK_Z) return static_cast<UINT>('A' + (k - XK_A));
  if (k >= XK_0 && k <= XK_9) return static_cast<UINT>('0' + (k - XK_0));
  if (k >= XK_F1 && k <= XK_F12) return static_cast<UINT>(VK_F1 + (k - XK_F1));
  if (k >= XK_KP_0 && k <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (k - XK_KP_0));
  switch (k) {
    case XK_BackSpace: return VK_BACK;
    case XK_Tab: return VK_TAB;
    case XK_Return: case XK_KP_Enter: return VK_RETURN;
    case XK_Shift_L: case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L: case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L: case XK_Alt_R: return VK_MENU;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: return VK_SPACE;
    case XK_Prior: return VK_PRIOR;
    case XK_Next: return VK_NEXT;
    case XK_End: return VK_END;
    case XK_Home: return VK_HOME;
    case XK_Left: return VK_LEFT;
    case XK_Up: return VK_UP;
    case XK_Right: return VK_RIGHT;
    case XK_Down: return VK_DOWN;
    case XK_Insert: return VK_INSERT;
    case XK_Delete: return VK_DELETE;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Decimal: return VK_DECIMAL;
    case XK_KP_Divide: return VK_DIVIDE;
    default: break;
  }
  if (k < 0x80) {
    bool shift;
    return UiInput::VkOfChar(static_cast<char>(k), &shift);
  }
  return 0;
}

// A server that cannot reach the process's shared memory by segment id (a remote
// display, another IPC namespace as in containers) refuses the attach with an X error,
// or attaches a segment of its own namespace that has the same id and then fails a put
// that reaches past its end; Xlib's default handler answers either by ending the
// program. While a segment is attached and checked, MIT-SHM's errors are caught
// instead; any other goes to the handler before.
std::atomic<int> g_shmOpcode{0};
std::atomic<bool> g_attachRefused{false};
XErrorHandler g_handlerBefore = nullptr;

int CatchAttachRefusal(Display* dpy, XErrorEvent* e) {
  if (e->request_code == g_shmOpcode.load()) {
    g_attachRefused = true;
    return 0;
  }
  return g_handlerBefore ? g_handlerBefore(dpy, e) : 0;
}

// A descriptor travels only over a local socket; a display reached over TCP cannot
// take one.
bool LocalConnection(Display* dpy) {
  sockaddr_storage a{};
  socklen_t n = sizeof a;
  return getsockname(ConnectionNumber(dpy), reinterpret_cast<sockaddr*>(&a), &n) == 0 && a.ss_family == AF_UNIX;
}

// The display's connection is gone (the server ended or the link broke): nothing can
// be shown any more and the program ends. Xlib's own handler ends it through exit(),
// whose thread-end steps would wait for the window state's lock that the call into
// Xlib may hold, so the program would hang instead of ending.
int ConnectionLost(Display*) {
  static const char kText[] = "the connection to the X display was lost: the program ends\n";
  [[maybe_unused]] const ssize_t n = write(2, kText, sizeof kText - 1);
  _exit(1);
}

class CX11Display : public CDisplay {
 public:
  static std::unique_ptr<CX11Display> Open() {
    XInitThreads();
    std::setlocale(LC_CTYPE, "");
    XSetIOErrorHandler(ConnectionLost);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return nullptr;
    return std::unique_ptr<CX11Display>(new CX11Display(dpy));
  }

  ~CX11Display() override {
    UiBeep::SetBell(nullptr, nullptr);
    UiBeep::SetToneBell(nullptr, nullptr);
    for (auto& [h, f] : m_frames) FreeFrame(f);
    for (auto& [h, t] : m_tops) FreeTop(t);
    for (auto& [key, t] : m_trayIcons) {
      XFreeGC(m_dpy, t.gc);
      XDestroyWindow(m_dpy, t.xwin);
    }
    if (m_xim) XCloseIM(m_xim);
    for (auto& [id, c] : m_cursors) XFreeCursor(m_dpy, c);
    for (auto& [h, c] : m_ownCursors) XFreeCursor(m_dpy, c);
    XCloseDisplay(m_dpy);
  }

  const char* Name() const override { return "x11"; }
  bool SharesImages() const override {
    std::lock_guard<std::mutex> g(m_putLock);
    return m_shm && m_sharedPuts > 0;
  }
  CRect ScreenRect() const override {
    return CRect(0, 0, DisplayWidth(m_dpy, m_screen), DisplayHeight(m_dpy, m_screen));
  }

  void WindowCreated(HWND h) override {
    WindowRec* w = Find(h);
    if (!w) return;
    Top t;
    XSetWindowAttributes a{};
    a.background_pixmap = None;  // our own picture fills it; no flash of a background
    a.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                   ButtonReleaseMask | PointerMotionMask | FocusChangeMask | PropertyChangeMask;
    a.bit_gravity = NorthWestGravity;
    bool popup = (w->style & WS_POPUP) != 0;
    // Menus and tips (captionless tool windows) are placed by us, never framed.
    bool transient = popup && (w->exStyle & WS_EX_TOOLWINDOW) && !(w->style & WS_CAPTION);
    a.override_redirect = transient ? True : False;
    t.xwin = XCreateWindow(m_dpy, RootWindow(m_dpy, m_screen), w->rect.left, w->rect.top,
                           std::max(1, w->rect.Width()), std::max(1, w->rect.Height()), 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWBackPixmap | CWEventMask | CWBitGravity | CWOverrideRedirect, &a);
    t.w = w->rect.Width();
    t.h = w->rect.Height();
    t.gc = XCreateGC(m_dpy, t.xwin, 0, nullptr);
    // What a desktop expects: a class, the close protocol, the position we chose,
    // the owner of a popup, the process.
    XClassHint cls{const_cast<char*>("vekora"), const_cast<char*>("Vekora")};
    XSetClassHint(m_dpy, t.xwin, &cls);
    Atom protocols[] = {m_wmDelete, m_netWmPing};
    XSetWMProtocols(m_dpy, t.xwin, protocols, 2);
    XSizeHints sh{};
    sh.flags = USPosition | USSize | PPosition | PSize;
    sh.x = w->rect.left;
    sh.y = w->rect.top;
    sh.width = t.w;
    sh.height = t.h;
    XSetWMNormalHints(m_dpy, t.xwin, &sh);
    long pid = getpid();
    XChangeProperty(m_dpy, t.xwin, m_netWmPid, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
    if (popup || w->owner) {
      auto it = m_tops.find(w->owner);
      if (it != m_tops.end()) XSetTransientForHint(m_dpy, t.xwin, it->second.xwin);
      Atom type = m_netWmTypeDialog;
      XChangeProperty(m_dpy, t.xwin, m_netWmType, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&type), 1);
    }
    if (m_xim) {
      t.xic = XCreateIC(m_xim, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, t.xwin,
                        XNFocusWindow, t.xwin, nullptr);
    }
    if (m_cursor) XDefineCursor(m_dpy, t.xwin, m_cursor);
    m_byX[t.xwin] = h;
    m_tops[h] = t;
    SetTitle(t.xwin, w->text);
    XFlush(m_dpy);
  }

  void WindowDestroyed(HWND h) override {
    auto it = m_tops.find(h);
    if (it == m_tops.end()) return;
    m_byX.erase(it->second.xwin);
    {
      std::lock_guard<std::mutex> g(m_putLock);
      if (auto f = m_frames.find(h); f != m_frames.end()) {
        FreeFrame(f->second);
        m_frames.erase(f);
      }
    }
    FreeTop(it->second);
    m_tops.erase(it);
    XFlush(m_dpy);
  }

  void WindowShown(HWND h, bool shown) override {
    auto it = m_tops.find(h);
    if (it == m_tops.end()) return;
    if (shown) XMapRaised(m_dpy, it->second.xwin);
    else XWithdrawWindow(m_dpy, it->second.xwin, m_screen);  // off the desktop's task list too, iconic or not
    XFlush(m_dpy);
  }

  void WindowMoved(HWND h, const CRect& r) override {
    auto it = m_tops.find(h);
    if (it == m_tops.end() || m_configuring == h) return;  // the server told us; no echo
    XMoveResizeWindow(m_dpy, it->second.xwin, r.left, r.top, std::max(1, r.Width()), std::max(1, r.Height()));
    XFlush(m_dpy);
  }

  void WindowTextChanged(HWND h) override {
    auto it = m_tops.find(h);
    WindowRec* w = Find(h);
    if (it == m_tops.end() || !w) return;
    SetTitle(it->second.xwin, w->text);
    XFlush(m_dpy);
  }

  // Our own cursors as pixmap cursors: drawn where a pixel is not the screen's, black
  // for black and inverted pixels (the core protocol cannot invert), else white.
  Cursor OwnCursor(HCURSOR c, const SCursorForm& f) {
    auto it = m_ownCursors.find(c);
    if (it != m_ownCursors.end()) return it->second;
    char source[kCursorMaskBytes] = {}, mask[kCursorMaskBytes] = {};
    for (int y = 0; y < kCursorSize; ++y)
      for (int x = 0; x < kCursorSize; ++x) {
        const char p = CursorPixel(f, x, y);
        const int byte = y * (kCursorSize / 8) + x / 8;
        const char bit = static_cast<char>(1 << (x % 8));  // bitmap data is least significant bit first
        if (p != '.') mask[byte] = static_cast<char>(mask[byte] | bit);
        if (p == '#' || p == '~') source[byte] = static_cast<char>(source[byte] | bit);
      }
    Window root = RootWindow(m_dpy, m_screen);
    Pixmap src = XCreateBitmapFromData(m_dpy, root, source, kCursorSize, kCursorSize);
    Pixmap msk = XCreateBitmapFromData(m_dpy, root, mask, kCursorSize, kCursorSize);
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    black.flags = white.flags = DoRed | DoGreen | DoBlue;
    Cursor cur = XCreatePixmapCursor(m_dpy, src, msk, &black, &white, static_cast<unsigned>(f.hotX),
                                     static_cast<unsigned>(f.hotY));
    XFreePixmap(m_dpy, src);
    XFreePixmap(m_dpy, msk);
    m_ownCursors[c] = cur;
    return cur;
  }

  void SetCursorShape(HCURSOR c) override {
    SCursorForm form;
    if (GetCursorForm(c, &form)) {
      m_cursor = OwnCursor(c, form);
      for (auto& [h, t] : m_tops) XDefineCursor(m_dpy, t.xwin, m_cursor);
      XFlush(m_dpy);
      return;
    }
    int id = CursorId(c);
    unsigned shape = XC_left_ptr;
    switch (id) {
      case 32513: shape = XC_xterm; break;
      case 32514: shape = XC_watch; break;
      case 32515: shape = XC_crosshair; break;
      case 32642: shape = XC_bottom_right_corner; break;
      case 32643: shape = XC_bottom_left_corner; break;
      case 32644: shape = XC_sb_h_double_arrow; break;
      case 32645: shape = XC_sb_v_double_arrow; break;
      case 32646: shape = XC_fleur; break;
      case 32648: shape = XC_pirate; break;
      case 32649: shape = XC_hand2; break;
      default: break;
    }
    auto it = m_cursors.find(shape);
    if (it == m_cursors.end()) it = m_cursors.emplace(shape, XCreateFontCursor(m_dpy, shape)).first;
    m_cursor = it->second;
    for (auto& [h, t] : m_tops) XDefineCursor(m_dpy, t.xwin, m_cursor);
    XFlush(m_dpy);
  }

  void WarpPointer(POINT p) override {
    XWarpPointer(m_dpy, None, RootWindow(m_dpy, m_screen), 0, 0, 0, 0, p.x, p.y);
    XFlush(m_dpy);
  }

  // Composes only the damaged rectangle into the window's kept frame and puts that
  // rectangle: no fresh image or segment a present, only when the window grows.
  void Present(HWND h, const CRect& rect) override {
    Window xwin;
    GC gc;
    {
      std::lock_guard<std::mutex> lk(S().m);
      auto it = m_tops.find(h);
      if (it == m_tops.end()) return;
      xwin = it->second.xwin;
      gc = it->second.gc;
    }
    int width = 0, height = 0;
    if (!GetWindowImageSize(h, &width, &height)) return;
    CRect r;
    CRect all(0, 0, width, height);
    if (!r.IntersectRect(&rect, &all)) return;
    std::lock_guard<std::mutex> g(m_putLock);
    Frame* f = FrameFor(h, width, height);
    if (f && f->xi) {
      // The server reads a put's rectangle of the segment when it gets to it: a
      // compose over a rectangle still to be read waits until it has been.
      const bool meets = std::any_of(f->unread.begin(), f->unread.end(), [&](const CRect& u) {
        CRect both;
        return both.IntersectRect(&u, &r) != 0;
      });
      if (meets || f->unread.size() >= kUnreadPuts) {
        XSync(m_dpy, False);
        f->unread.clear();
      }
    }
    // A window grown since its size was read is presented whole by its own resize.
    if (!f || !ComposeWindowRect(h, r, f->surface)) return;
    if (f->xi) {
      XShmPutImage(m_dpy, xwin, gc, f->xi, r.left, r.top, r.left, r.top, static_cast<unsigned>(r.Width()),
                   static_cast<unsigned>(r.Height()), False);
      XFlush(m_dpy);
      f->unread.push_back(r);
      ++m_sharedPuts;
      return;
    }
    XImage* xi = XCreateImage(m_dpy, DefaultVisual(m_dpy, m_screen), 24, ZPixmap, 0,
                              reinterpret_cast<char*>(cairo_image_surface_get_data(f->surface)),
                              static_cast<unsigned>(f->w), static_cast<unsigned>(f->h), 32,
                              cairo_image_surface_get_stride(f->surface));
    if (!xi) return;
    XPutImage(m_dpy, xwin, gc, xi, r.left, r.top, r.left, r.top, static_cast<unsigned>(r.Width()),
              static_cast<unsigned>(r.Height()));
    xi->data = nullptr;  // the frame's own pixels
    XDestroyImage(xi);
    XFlush(m_dpy);
  }

  void SetClipboardText(const CString& text) override {
    CDisplay::SetClipboardText(text);
    Window owner = AnyWindow();
    if (!owner) return;
    XSetSelectionOwner(m_dpy, m_clipboardAtom, owner, CurrentTime);
    XFlush(m_dpy);
  }

  CString GetClipboardText() override {
    Window me = AnyWindow();
    Window owner = XGetSelectionOwner(m_dpy, m_clipboardAtom);
    if (owner == None || !me || m_byX.count(owner)) return m_clipboard;
    // Ask the owner for UTF-8 text and wait for the answer (up to a second).
    XConvertSelection(m_dpy, m_clipboardAtom, m_utf8, m_vkSelection, me, CurrentTime);
    XFlush(m_dpy);
    for (int i = 0; i < 100; ++i) {
      XEvent ev;
      if (XCheckTypedWindowEvent(m_dpy, me, SelectionNotify, &ev)) {
        if (ev.xselection.property == None) return CString();
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(m_dpy, me, m_vkSelection, 0, 1 << 20, True, AnyPropertyType, &type, &format, &n, &after, &data);
        std::string utf8(data ? reinterpret_cast<char*>(data) : "", n);
        if (data) XFree(data);
        return CString(Convert("GBK", "UTF-8", utf8));
      }
      usleep(10000);
    }
    return CString();
  }

  // The notification area: the freedesktop system tray. Each icon is a small window
  // of ours that the host owning the tray selection embeds (XEmbed); we paint it and
  // take its presses.
  bool HasTrayHost() override { return XGetSelectionOwner(m_dpy, m_traySelection) != None; }

  bool ShowTrayIcon(HWND h, UINT id, const SIconPicture& picture, const CString& tip) override {
    std::lock_guard<std::mutex> g(m_trayLock);
    auto it = m_trayIcons.find({h, id});
    if (it == m_trayIcons.end()) {
      const Window host = XGetSelectionOwner(m_dpy, m_traySelection);
      if (host == None) return false;
      TrayWin t;
      const int side = std::max({16, picture.width, picture.height});
      XSetWindowAttributes a{};
      a.background_pixel = ColorPixel(GetSysColor(COLOR_BTNFACE));
      a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
      t.xwin = XCreateWindow(m_dpy, RootWindow(m_dpy, m_screen), 0, 0, static_cast<unsigned>(side),
                             static_cast<unsigned>(side), 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWBackPixel | CWEventMask, &a);
      t.gc = XCreateGC(m_dpy, t.xwin, 0, nullptr);
      t.w = t.h = side;
      XClassHint cls{const_cast<char*>("vekora"), const_cast<char*>("Vekora")};
      XSetClassHint(m_dpy, t.xwin, &cls);
      long info[2] = {0, 1};  // XEmbed version 0, mapped
      XChangeProperty(m_dpy, t.xwin, m_xembedInfo, m_xembedInfo, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(info), 2);
      XSizeHints sh{};
      sh.flags = PMinSize | PBaseSize;
      sh.min_width = sh.min_height = sh.base_width = sh.base_height = side;
      XSetWMNormalHints(m_dpy, t.xwin, &sh);
      XEvent dock{};
      dock.xclient.type = ClientMessage;
      dock.xclient.window = host;
      dock.xclient.message_type = m_trayOpcode;
      dock.xclient.format = 32;
      dock.xclient.data.l[0] = CurrentTime;
      dock.xclient.data.l[1] = 0;  // SYSTEM_TRAY_REQUEST_DOCK
      dock.xclient.data.l[2] = static_cast<long>(t.xwin);
      XSendEvent(m_dpy, host, False, NoEventMask, &dock);
      it = m_trayIcons.emplace(std::make_pair(h, id), t).first;
      m_trayByX[t.xwin] = {h, id};
    }
    it->second.picture = picture;
    SetTitle(it->second.xwin, tip);
    XClearArea(m_dpy, it->second.xwin, 0, 0, 0, 0, True);  // repainted on its exposure
    XFlush(m_dpy);
    return true;
  }

  void HideTrayIcon(HWND h, UINT id) override {
    std::lock_guard<std::mutex> g(m_trayLock);
    auto it = m_trayIcons.find({h, id});
    if (it == m_trayIcons.end()) return;
    m_trayByX.erase(it->second.xwin);
    XFreeGC(m_dpy, it->second.gc);
    XDestroyWindow(m_dpy, it->second.xwin);
    m_trayIcons.erase(it);
    XFlush(m_dpy);
  }

  void Idle() override {
    if (m_pings.empty()) return;
    const Window root = RootWindow(m_dpy, m_screen);
    for (XClientMessageEvent& ping : m_pings) {
      XEvent reply{};
      reply.xclient = ping;
      reply.xclient.window = root;
      XSendEvent(m_dpy, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
    }
    m_pings.clear();
    XFlush(m_dpy);
  }

 protected:
  int ConnectionFd() const override { return ConnectionNumber(m_dpy); }
  bool EventsQueued() override { return XPending(m_dpy) > 0; }
  void ProcessEvents() override {
    while (XPending(m_dpy) > 0) {
      XEvent ev;
      XNextEvent(m_dpy, &ev);
      if (XFilterEvent(&ev, None)) continue;  // the input method took it
      Handle(ev);
    }
  }

 private:
  struct Top {
    Window xwin = 0;
    GC gc = nullptr;
    XIC xic = nullptr;
    int w = 0, h = 0;
  };

  struct TrayWin {
    Window xwin = 0;
    GC gc = nullptr;
    int w = 0, h = 0;
    SIconPicture picture;
  };

  unsigned long ColorPixel(COLORREF c) const {
    return (static_cast<unsigned long>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }

  // Paints an icon's picture, as large as whole pixels fit, in the middle. Tray lock held.
  void PaintTrayIcon(TrayWin& t) {
    XClearWindow(m_dpy, t.xwin);
    const SIconPicture& p = t.picture;
    if (p.width <= 0 || p.height <= 0 || p.pixels.size() != static_cast<size_t>(p.width) * p.height) return;
    const int scale = std::max(1, std::min(t.w / p.width, t.h / p.height));
    const int left = (t.w - p.width * scale) / 2, top = (t.h - p.height * scale) / 2;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const uint32_t c = p.pixels[static_cast<size_t>(y) * p.width + x];
        if (c == kIconClear) continue;
        XSetForeground(m_dpy, t.gc, c & 0xFFFFFFu);
        XFillRectangle(m_dpy, t.xwin, t.gc, left + x * scale, top + y * scale, static_cast<unsigned>(scale),
                       static_cast<unsigned>(scale));
      }
  }

  // A top-level window's WM_STATE as the desktop set it; -1 without one.
  long WmState(Window xwin) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long state = -1;
    if (XGetWindowProperty(m_dpy, xwin, m_wmState, 0, 2, False, m_wmState, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && format == 32 && count >= 1)
      state = reinterpret_cast<long*>(data)[0];
    if (data != nullptr) XFree(data);
    return state;
  }

  // An event of a tray icon's window; false for any other window.
  bool HandleTray(XEvent& ev) {
    HWND h = nullptr;
    UINT id = 0;
    UINT mouse = 0;
    {
      std::lock_guard<std::mutex> g(m_trayLock);
      auto at = m_trayByX.find(ev.xany.window);
      if (at == m_trayByX.end()) return false;
      std::tie(h, id) = at->second;
      TrayWin& t = m_trayIcons[at->second];
      if (ev.type == ConfigureNotify) {
        t.w = ev.xconfigure.width;
        t.h = ev.xconfigure.height;
      } else if (ev.type == Expose && ev.xexpose.count == 0) {
        PaintTrayIcon(t);
        XFlush(m_dpy);
      } else if (ev.type == ButtonPress || ev.type == ButtonRelease) {
        const bool down = ev.type == ButtonPress;
        if (ev.xbutton.button == Button1) mouse = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        if (ev.xbutton.button == Button3) mouse = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        if (ev.xbutton.button == Button2) mouse = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      }
    }
    if (mouse != 0) UiInput::TrayIconMouse(h, id, mouse, ev.xbutton.x_root, ev.xbutton.y_root);
    return true;
  }

  explicit CX11Display(Display* dpy) : m_dpy(dpy), m_screen(DefaultScreen(dpy)) {
    UiBeep::SetBell(
        [](void* self, UINT) {
          auto* display = static_cast<CX11Display*>(self);
          XBell(display->m_dpy, 0);
          XFlush(display->m_dpy);
        },
        this);
    UiBeep::SetToneBell(
        [](void* self, DWORD frequency, DWORD duration) {
          auto* display = static_cast<CX11Display*>(self);
          Display* dpy = display->m_dpy;
          XKeyboardState before{};
          XGetKeyboardControl(dpy, &before);
          XKeyboardControl tone{};
          tone.bell_pitch = static_cast<int>(frequency);
          tone.bell_duration = static_cast<int>(duration);
          XChangeKeyboardControl(dpy, KBBellPitch | KBBellDuration, &tone);
          XBell(dpy, 0);
          XKeyboardControl back{};
          back.bell_pitch = static_cast<int>(before.bell_pitch);
          back.bell_duration = static_cast<int>(before.bell_duration);
          XChangeKeyboardControl(dpy, KBBellPitch | KBBellDuration, &back);
          XFlush(dpy);
        },
        this);
    m_wmDelete = XInternAtom(m_dpy, "WM_DELETE_WINDOW", False);
    m_wmProtocols = XInternAtom(m_dpy, "WM_PROTOCOLS", False);
    m_netWmPing = XInternAtom(m_dpy, "_NET_WM_PING", False);
    m_netWmName = XInternAtom(m_dpy, "_NET_WM_NAME", False);
    m_netWmPid = XInternAtom(m_dpy, "_NET_WM_PID", False);
    m_netWmType = XInternAtom(m_dpy, "_NET_WM_WINDOW_TYPE", False);
    m_netWmTypeDialog = XInternAtom(m_dpy, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    m_utf8 = XInternAtom(m_dpy, "UTF8_STRING", False);
    m_clipboardAtom = XInternAtom(m_dpy, "CLIPBOARD", False);
    m_targets = XInternAtom(m_dpy, "TARGETS", False);
    m_vkSelection = XInternAtom(m_dpy, "VK_SELECTION", False);
    const std::string tray = "_NET_SYSTEM_TRAY_S" + std::to_string(m_screen);
    m_traySelection = XInternAtom(m_dpy, tray.c_str(), False);
    m_trayOpcode = XInternAtom(m_dpy, "_NET_SYSTEM_TRAY_OPCODE", False);
    m_xembedInfo = XInternAtom(m_dpy, "_XEMBED_INFO", False);
    m_wmState = XInternAtom(m_dpy, "WM_STATE", False);
    int major, minor;
    Bool pixmaps;
    // VK_X11_SHM=0 keeps to plain transfers (for a server known not to share memory),
    // VK_X11_SHM=segment to segments attached by id (for a server whose descriptor
    // passing is broken).
    const char* shm = std::getenv("VK_X11_SHM");
    int event, error;
    m_shm = !(shm && std::strcmp(shm, "0") == 0) && XShmQueryVersion(m_dpy, &major, &minor, &pixmaps) &&
            XQueryExtension(m_dpy, "MIT-SHM", &m_shmOpcode, &event, &error);
    // From MIT-SHM 1.2 the server takes the memory as a file descriptor: no segment id
    // is shared, so none can name another program's memory.
    m_shmFd = m_shm && !(shm && std::strcmp(shm, "segment") == 0) && (major > 1 || (major == 1 && minor >= 2)) &&
              LocalConnection(m_dpy);
    // The desktop's input method when there is one, else the built-in composing.
    XSetLocaleModifiers("");
    m_xim = XOpenIM(m_dpy, nullptr, nullptr, nullptr);
    if (!m_xim) {
      XSetLocaleModifiers("@im=none");
      m_xim = XOpenIM(m_dpy, nullptr, nullptr, nullptr);
    }
  }

  void FreeTop(Top& t) {
    if (t.xic) XDestroyIC(t.xic);
    if (t.gc) XFreeGC(m_dpy, t.gc);
    XDestroyWindow(m_dpy, t.xwin);
  }

  Window AnyWindow() {
    std::lock_guard<std::mutex> lk(S().m);
    return m_tops.empty() ? 0 : m_tops.begin()->second.xwin;
  }

  void SetTitle(Window xwin, const CString& gbk) {
    std::string utf8 = Convert("UTF-8", "GBK", gbk.Str());
    XChangeProperty(m_dpy, xwin, m_netWmName, m_utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    XStoreName(m_dpy, xwin, gbk.GetString());
  }

  // The kept frame of a window: a cairo image over shared memory the server has
  // attached (xi set: a mapped memory file, or a segment), or over plain memory when
  // the server cannot share it.
  struct Frame {
    cairo_surface_t* surface = nullptr;
    XImage* xi = nullptr;
    XShmSegmentInfo info{};
    size_t mapped = 0;  // the bytes of a memory file, 0 for a segment
    int w = 0, h = 0;
    std::vector<CRect> unread;  // rectangles put since the last round trip
  };
  // Puts left unread at most before a round trip, so the list stays short.
  static constexpr size_t kUnreadPuts = 16;

  void FreeFrame(Frame& f) {
    if (f.surface) cairo_surface_destroy(f.surface);
    if (f.xi) {
      XShmDetach(m_dpy, &f.info);
      XSync(m_dpy, False);
      if (f.mapped > 0) {
        munmap(f.info.shmaddr, f.mapped);
      } else {
        shmdt(f.info.shmaddr);
      }
      f.xi->data = nullptr;
      XDestroyImage(f.xi);
    }
    f = Frame{};
  }

  // The window's frame, made again only when the window outgrows it (put lock held).
  Frame* FrameFor(HWND h, int width, int height) {
    Frame& f = m_frames[h];
    if (f.surface && f.w >= width && f.h >= height) return &f;
    FreeFrame(f);
    if (m_shm && !MakeSharedFrame(f, width, height)) m_shm = false;  // refused now, refused again
    if (!f.surface) {
      f.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
      f.w = width;
      f.h = height;
    }
    if (cairo_surface_status(f.surface) != CAIRO_STATUS_SUCCESS) {
      FreeFrame(f);
      return nullptr;
    }
    return &f;
  }

  bool MakeSharedFrame(Frame& f, int width, int height) {
    XImage* xi = XShmCreateImage(m_dpy, DefaultVisual(m_dpy, m_screen), 24, ZPixmap, nullptr, &f.info,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!xi) return false;
    if (xi->bits_per_pixel != 32 || xi->bytes_per_line != cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width)) {
      XDestroyImage(xi);
      return false;
    }
    const size_t bytes = static_cast<size_t>(xi->bytes_per_line) * xi->height;
    if (m_shmFd && !AttachMemoryFile(f, xi, bytes)) m_shmFd = false;  // a segment then
    if (!f.mapped && !AttachSegment(f, xi, bytes)) {
      xi->data = nullptr;
      XDestroyImage(xi);
      f.info = XShmSegmentInfo{};
      return false;
    }
    f.xi = xi;
    f.surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(xi->data), CAIRO_FORMAT_RGB24,
                                                    width, height, xi->bytes_per_line);
    f.w = width;
    f.h = height;
    return true;
  }

  // The frame's memory as a memory file whose descriptor the server attaches (xcb on
  // the display's own connection); false when it cannot be made or is refused.
  bool AttachMemoryFile(Frame& f, XImage* xi, size_t bytes) {
    const int fd = memfd_create("vekora-frame", MFD_CLOEXEC);
    if (fd < 0) return false;
    void* at = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
      at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    if (at == MAP_FAILED) {
      close(fd);
      return false;
    }
    xcb_connection_t* c = XGetXCBConnection(m_dpy);
    const uint32_t seg = xcb_generate_id(c);
    // xcb closes the descriptor once it is sent; the server keeps its own.
    xcb_generic_error_t* refused = xcb_request_check(c, xcb_shm_attach_fd_checked(c, seg, fd, 0));
    if (refused) {
      std::free(refused);
      munmap(at, bytes);
      return false;
    }
    f.info.shmid = -1;
    f.info.shmseg = seg;
    f.info.shmaddr = xi->data = static_cast<char*>(at);
    f.info.readOnly = False;
    f.mapped = bytes;
    return true;
  }

  // The frame's memory as a segment attached by its id, trusted only once the server
  // has shown that it sees this segment and not another with the same id (a server in
  // another IPC namespace); false when refused or not seen.
  bool AttachSegment(Frame& f, XImage* xi, size_t bytes) {
    f.info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (f.info.shmid < 0) return false;
    f.info.shmaddr = xi->data = static_cast<char*>(shmat(f.info.shmid, nullptr, 0));
    f.info.readOnly = False;
    const bool mapped = f.info.shmaddr != reinterpret_cast<char*>(-1);
    // Marked for removal at once: it goes when both sides have let it go, even on a crash.
    shmctl(f.info.shmid, IPC_RMID, nullptr);
    if (!mapped) return false;
    XSync(m_dpy, False);  // errors of earlier requests reach the handler before
    g_shmOpcode = m_shmOpcode;
    g_attachRefused = false;
    g_handlerBefore = XSetErrorHandler(CatchAttachRefusal);
    const bool attached = XShmAttach(m_dpy, &f.info) != 0;
    XSync(m_dpy, False);
    const bool seen = attached && !g_attachRefused && ServerSees(xi);
    if (attached && !g_attachRefused && !seen) {
      XShmDetach(m_dpy, &f.info);
      XSync(m_dpy, False);
    }
    XSetErrorHandler(g_handlerBefore);
    if (!seen) shmdt(f.info.shmaddr);
    return seen;
  }

  // Whether the server reads this program's pixels from the attached segment: its
  // first and last pixel, marked with values of this run, are put into a small pixmap
  // and read back (MIT-SHM's errors caught by the caller).
  bool ServerSees(XImage* xi) {
    auto* pixels = reinterpret_cast<uint32_t*>(xi->data);
    const size_t last = static_cast<size_t>(xi->height - 1) * (xi->bytes_per_line / 4) + (xi->width - 1);
    const uint32_t mark = (static_cast<uint32_t>(getpid()) * 2654435761u) ^ static_cast<uint32_t>(std::time(nullptr));
    const uint32_t first = (mark & 0xFFFFFF) | 0x010101, end = (~mark & 0xFFFFFF) | 0x020202;
    pixels[0] = first;
    pixels[last] = end;
    const Pixmap pm = XCreatePixmap(m_dpy, RootWindow(m_dpy, m_screen), 2, 1, static_cast<unsigned>(xi->depth));
    const GC gc = XCreateGC(m_dpy, pm, 0, nullptr);
    XShmPutImage(m_dpy, pm, gc, xi, 0, 0, 0, 0, 1, 1, False);
    XShmPutImage(m_dpy, pm, gc, xi, xi->width - 1, xi->height - 1, 1, 0, 1, 1, False);
    XSync(m_dpy, False);
    bool seen = false;
    if (!g_attachRefused) {
      XImage* back = XGetImage(m_dpy, pm, 0, 0, 2, 1, AllPlanes, ZPixmap);
      if (back) {
        seen = (XGetPixel(back, 0, 0) & 0xFFFFFF) == first && (XGetPixel(back, 1, 0) & 0xFFFFFF) == end;
        XDestroyImage(back);
      }
    }
    XFreeGC(m_dpy, gc);
    XFreePixmap(m_dpy, pm);
    pixels[0] = pixels[last] = 0;
    return seen;
  }

  HWND HwndOf(Window xwin) {
    std::lock_guard<std::mutex> lk(S().m);
    auto it = m_byX.find(xwin);
    return it == m_byX.end() ? nullptr : it->second;
  }

  void Handle(XEvent& ev) {
    if (HandleTray(ev)) return;
    HWND h = HwndOf(ev.xany.window);
    switch (ev.type) {
      case Expose:
        if (h) {
          CRect r(ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width, ev.xexpose.y + ev.xexpose.height);
          InvalidateRect(h, &r, true);
        }
        break;
      case ConfigureNotify:
        if (h) {
          int x, y;
          Window child;
          XTranslateCoordinates(m_dpy, ev.xconfigure.window, RootWindow(m_dpy, m_screen), 0, 0, &x, &y, &child);
          CRect now;
          GetWindowRect(h, &now);
          if (now.left != x || now.top != y || now.Width() != ev.xconfigure.width || now.Height() != ev.xconfigure.height) {
            m_configuring = h;
            SetWindowPos(h, nullptr, x, y, ev.xconfigure.width, ev.xconfigure.height, SWP_NOZORDER | SWP_NOACTIVATE);
            m_configuring = nullptr;
          }
        }
        break;
      case ButtonPress:
      case ButtonRelease: {
        bool down = ev.type == ButtonPress;
        int x = ev.xbutton.x_root, y = ev.xbutton.y_root;
        switch (ev.xbutton.button) {
          case Button1: UiInput::MouseButton(UiInput::kLeft, down, x, y); break;
          case Button2: UiInput::MouseButton(UiInput::kMiddle, down, x, y); break;
          case Button3: UiInput::MouseButton(UiInput::kRight, down, x, y); break;
          case Button4: if (down) UiInput::MouseWheel(WHEEL_DELTA, x, y); break;
          case Button5: if (down) UiInput::MouseWheel(-WHEEL_DELTA, x, y); break;
          default: break;
        }
        break;
      }
      case MotionNotify:
        UiInput::MouseMove(ev.xmotion.x_root, ev.xmotion.y_root);
        break;
      case KeyPress:
      case KeyRelease: {
        KeySym sym = XLookupKeysym(&ev.xkey, 0);
        UINT vk = VkOfKeysym(sym);
        if (ev.type == KeyRelease) {
          if (vk) UiInput::Key(vk, false);
          break;
        }
        char buf[64];
        KeySym typed = 0;
        int n = 0;
        XIC xic = nullptr;
        {
          std::lock_guard<std::mutex> lk(S().m);
          auto it = m_tops.find(h);
          if (it != m_tops.end()) xic = it->second.xic;
        }
        std::string chars;
        if (xic) {
          Status st;
          n = Xutf8LookupString(xic, &ev.xkey, buf, sizeof buf - 1, &typed, &st);
          if (st == XLookupChars || st == XLookupBoth) chars = Convert("GBK", "UTF-8", std::string(buf, static_cast<size_t>(n)));
        } else {
          n = XLookupString(&ev.xkey, buf, sizeof buf - 1, &typed, nullptr);
          chars = Convert("GBK", "ISO-8859-1", std::string(buf, static_cast<size_t>(n > 0 ? n : 0)));
        }
        if (!vk) vk = chars.empty() ? 0 : 0xE5;  // text from the input method
        if (vk) UiInput::Key(vk, true, chars.empty() ? "" : chars.c_str());
        break;
      }
      case PropertyNotify:
        // The desktop minimised a shown window: its program hears of it as a system
        // command (the desktop draws the window's frame and its minimise button).
        if (h && ev.xproperty.atom == m_wmState && ev.xproperty.state == PropertyNewValue && ::IsWindowVisible(h) &&
            WmState(ev.xproperty.window) == IconicState)
          PostMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
      case FocusIn:
        if (h && ::GetForegroundWindow() != h) SetActiveWindow(h);
        break;
      case ClientMessage:
        if (h && ev.xclient.message_type == m_wmProtocols && static_cast<Atom>(ev.xclient.data.l[0]) == m_wmDelete) {
          PostMessage(h, WM_CLOSE, 0, 0);
        } else if (ev.xclient.message_type == m_wmProtocols &&
                   static_cast<Atom>(ev.xclient.data.l[0]) == m_netWmPing) {
          // Answered once every message before it has been handled (Idle), so the
          // answer also says the program has caught up with its input.
          m_pings.push_back(ev.xclient);
        }
        break;
      case SelectionRequest: {
        XSelectionRequestEvent& rq = ev.xselectionrequest;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = m_dpy;
        reply.requestor = rq.requestor;
        reply.selection = rq.selection;
        reply.target = rq.target;
        reply.time = rq.time;
        reply.property = None;
        if (rq.target == m_targets) {
          Atom targets[] = {m_targets, m_utf8, XA_STRING};
          XChangeProperty(m_dpy, rq.requestor, rq.property, XA_ATOM, 32, PropModeReplace,
                          reinterpret_cast<unsigned char*>(targets), 3);
          reply.property = rq.property;
        } else if (rq.target == m_utf8 || rq.target == XA_STRING) {
          std::string text = Convert(rq.target == m_utf8 ? "UTF-8" : "ISO-8859-1", "GBK", m_clipboard.Str());
          XChangeProperty(m_dpy, rq.requestor, rq.property, rq.target, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
          reply.property = rq.property;
        }
        XSendEvent(m_dpy, rq.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        XFlush(m_dpy);
        break;
      }
      default:
        break;
    }
  }

  Display* m_dpy;
  int m_screen;
  XIM m_xim = nullptr;
  bool m_shm = false;
  bool m_shmFd = false;  // the server takes the frames' memory as descriptors
  int m_shmOpcode = 0;
  int m_sharedPuts = 0;
  std::vector<XClientMessageEvent> m_pings;  // display thread
  Atom m_wmDelete, m_netWmPing, m_wmProtocols, m_netWmName, m_netWmPid, m_netWmType, m_netWmTypeDialog, m_utf8,
      m_clipboardAtom, m_targets, m_vkSelection, m_traySelection, m_trayOpcode, m_xembedInfo, m_wmState;
  std::mutex m_trayLock;
  std::map<std::pair<HWND, UINT>, TrayWin> m_trayIcons;  // under the tray lock
  std::map<Window, std::pair<HWND, UINT>> m_trayByX;
  std::map<HWND, Top> m_tops;  // under the window lock
  std::map<Window, HWND> m_byX;
  std::map<unsigned, Cursor> m_cursors;
  std::map<HCURSOR, Cursor> m_ownCursors;
  Cursor m_cursor = 0;
  HWND m_configuring = nullptr;
  mutable std::mutex m_putLock;
  std::map<HWND, Frame> m_frames;  // under the put lock
};

}  // namespace

std::unique_ptr<CDisplay> MakeX11Display() { return CX11Display::Open(); }
