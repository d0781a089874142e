// The default handling of messages, as the system's windows rely on it.
#include <algorithm>
#include <cstring>

#include "platform/ui/Display.h"
#include "platform/ui/MenuTrack.h"
#include "platform/ui/Message.h"
#include "platform/ui/Surface.h"
#include "platform/ui/WinState.h"
#include "platform/ui/Window.h"

using namespace vkui;

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      return 1;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    case WM_SETTEXT: {
      {
        std::lock_guard<std::mutex> lk(S().m);
        WindowRec* w = Find(hwnd);
        if (!w) return 0;
        w->text = reinterpret_cast<const char*>(lParam);
        if (!w->parent && S().display) S().display->WindowTextChanged(hwnd);
      }
      RefreshCaption(hwnd);
      return 1;
    }
    case WM_GETTEXT: {
      std::lock_guard<std::mutex> lk(S().m);
      WindowRec* w = Find(hwnd);
      char* out = reinterpret_cast<char*>(lParam);
      if (!w || !out || wParam == 0) return 0;
      size_t n = std::min<size_t>(static_cast<size_t>(w->text.GetLength()), wParam - 1);
      std::memcpy(out, w->text.GetString(), n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      std::lock_guard<std::mutex> lk(S().m);
      WindowRec* w = Find(hwnd);
      return w ? w->text.GetLength() : 0;
    }
    case WM_SETCURSOR: {
      // A child's parent may set the cursor first; else the class cursor in the client area.
      HWND parent = nullptr;
      HCURSOR cursor = nullptr;
      {
        std::lock_guard<std::mutex> lk(S().m);
        WindowRec* w = Find(hwnd);
        if (!w) return 0;
        parent = w->parent;
        cursor = w->cls->wc.hCursor;
      }
      if (parent && SendMessage(parent, WM_SETCURSOR, wParam, lParam)) return 1;
      // Only the window under the pointer shows its class cursor: a parent asked on
      // behalf of a child leaves the child's own to it.
      if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT && cursor && reinterpret_cast<HWND>(wParam) == hwnd) {
        SetCursor(cursor);
        return 1;
      }
      return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU: {
      // Passed up to the parent, which may handle them for its children.
      HWND parent = (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
      return parent ? SendMessage(parent, msg, msg == WM_CONTEXTMENU ? reinterpret_cast<WPARAM>(hwnd) : wParam, lParam) : 0;
    }
    case WM_RBUTTONUP: {
      // A right click asks for the context menu, with the point in screen coordinates.
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &p);
      SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      CRect r;
      bool maximized = false;
      {
        std::lock_guard<std::mutex> lk(S().m);
        WindowRec* w = Find(hwnd);
        if (!w) return 0;
        r = w->rect;
        r.bottom = r.top + ClientArea(w).Height();
        maximized = w->maximized;
      }
      if (!(pos->flags & 0x1000)) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
      if (!(pos->flags & 0x0800)) {
        SendMessage(hwnd, WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
      }
      return 0;
    }
    case WM_ACTIVATE:
      // An activated window takes the focus unless it is already inside it.
      if (LOWORD(wParam) != 0) {
        HWND f = GetFocus();
        if (f != hwnd && !IsChild(hwnd, f)) SetFocus(hwnd);
      }
      return 0;
    case WM_MOUSEACTIVATE: {
      // A child's parent decides first.
      if ((GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) != 0) {
        if (HWND parent = GetParent(hwnd)) {
          if (LRESULT r = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam)) return r;
        }
      }
      return 1;  // MA_ACTIVATE
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCOMMAND: {
      // The keyboard's way into the menu bar (MenuTrack.cpp).
      LRESULT r = 0;
      MenuDefWindowProc(hwnd, msg, wParam, lParam, &r);
      return r;
    }
    default:
      return 0;
  }
}
