#include "platform/ui/Mdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Surface.h"
#include "platform/ui/Window.h"

namespace {

struct SClient {
  HWND active = nullptr;
  std::vector<HWND> children;  // in the order they were made
  HMENU frameMenu = nullptr;
  HMENU windowMenu = nullptr;
  bool listShown = false;  // the window menu ends with a separator and the child list
};

// Clients live on the thread that made them; the map is only touched there.
std::map<HWND, SClient>& Clients() {
  static auto* m = new std::map<HWND, SClient>;
  return *m;
}

SClient& Of(HWND client) { return Clients()[client]; }

bool IsMDIChild(HWND h) { return (::GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0; }

// The children in z-order, top first.
std::vector<HWND> ZOrder(HWND client) {
  std::vector<HWND> out;
  for (HWND c = ::GetWindow(client, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (IsMDIChild(c)) out.push_back(c);
  }
  return out;
}

// Activation as the system orders it: a maximised look passes from the old child to
// the new one, the new one comes to the top, then the deactivated child hears of it
// first and the activated one second (both get the pair old, new).
void ActivateChild(HWND client, HWND child) {
  SClient& s = Of(client);
  HWND old = s.active;
  if (old == child) return;
  if (old && !::IsWindow(old)) old = nullptr;
  if (old && child && ::IsZoomed(old)) {
    if (!::IsZoomed(child)) ::ShowWindow(child, SW_SHOWMAXIMIZED);
    ::ShowWindow(old, SW_RESTORE);
  }
  Of(client).active = child;
  if (old) vkui::SetCaptionActive(old, false);
  if (child) vkui::SetCaptionActive(child, true);
  if (child) ::SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (old) ::SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  if (child && ::IsWindow(child)) {
    ::SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  }
}

// Ctrl+F6 order: "next" sends the active child to the bottom and activates the one
// behind it, so repeated steps visit every child; "previous" activates the bottom one.
void Next(HWND client, HWND from, bool previous) {
  std::vector<HWND> z = ZOrder(client);
  z.erase(std::remove_if(z.begin(), z.end(), [](HWND c) { return !::IsWindowVisible(c) || !::IsWindowEnabled(c); }),
          z.end());
  if (!from) from = Of(client).active;
  if (z.size() < 2 || !from) return;
  auto at = std::find(z.begin(), z.end(), from);
  if (at == z.end()) return;
  HWND target;
  if (previous) {
    target = z.back();
  } else {
    target = (at + 1 != z.end()) ? *(at + 1) : z.front();
  }
  if (target == from) return;
  ActivateChild(client, target);
  if (!previous) ::SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Children an arrangement moves: shown, not minimised, enabled when asked.
std::vector<HWND> Arranged(HWND client, WPARAM flags, bool* hasIcons) {
  std::vector<HWND> out;
  *hasIcons = false;
  for (HWND c : ZOrder(client)) {
    if (!::IsWindowVisible(c)) continue;
    if (::IsIconic(c)) {
      *hasIcons = true;
      continue;
    }
    if ((flags & MDITILE_SKIPDISABLED) && !::IsWindowEnabled(c)) continue;
    out.push_back(c);
  }
  return out;
}

void ArrangeIcons(HWND client) {
  CRect area;
  ::GetClientRect(client, &area);
  const int perRow = std::max(1, area.Width() / kMDIIconWidth);
  int i = 0;
  for (HWND c : Of(client).children) {
    if (!::IsWindowVisible(c) || !::IsIconic(c)) continue;
    const int x = (i % perRow) * kMDIIconWidth;
    const int y = area.bottom - (i / perRow + 1) * kMDIIconHeight;
    ::MoveWindow(c, x, y, kMDIIconWidth, kMDIIconHeight, true);
    ++i;
  }
}

// The working area of tiling and cascading: the client less a row of icons when
// minimised children lie along its bottom.
CRect WorkArea(HWND client, bool hasIcons) {
  CRect area;
  ::GetClientRect(client, &area);
  if (hasIcons) {
    ArrangeIcons(client);
    area.bottom = std::max(area.top, area.bottom - kMDIIconHeight);
  }
  return area;
}

// What tiling and cascading move, a maximised one restored first, and the area they
// share; nothing when no child is to be arranged.
std::vector<HWND> Prepare(HWND client, WPARAM flags, CRect* area) {
  bool hasIcons = false;
  std::vector<HWND> list = Arranged(client, flags, &hasIcons);
  if (list.empty()) return list;
  for (HWND c : list) {
    if (::IsZoomed(c)) ::ShowWindow(c, SW_RESTORE);
  }
  *area = WorkArea(client, hasIcons);
  return list;
}

// Tiling: up to three children in one row (vertical) or one column (horizontal);
// more make a grid of ceil(sqrt(n)) columns (rows), the last ones taking one child
// more when n does not divide. The active child takes the first cell.
BOOL Tile(HWND client, WPARAM flags) {
  CRect area;
  std::vector<HWND> list = Prepare(client, flags, &area);
  if (list.empty()) return FALSE;
  const int n = static_cast<int>(list.size());
  const int lines = n <= 3 ? n : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const bool horizontal = (flags & MDITILE_HORIZONTAL) != 0;
  const int along = horizontal ? area.Height() : area.Width();
  const int across = horizontal ? area.Width() : area.Height();
  int k = 0;
  for (int line = 0; line < lines; ++line) {
    const int extra = line >= lines - n % lines ? 1 : 0;
    const int cells = n / lines + extra;
    const int a0 = along * line / lines, a1 = along * (line + 1) / lines;
    for (int cell = 0; cell < cells && k < n; ++cell, ++k) {
      const int b0 = across * cell / cells, b1 = across * (cell + 1) / cells;
      if (horizontal) {
        ::MoveWindow(list[k], area.left + b0, area.top + a0, b1 - b0, a1 - a0, true);
      } else {
        ::MoveWindow(list[k], area.left + a0, area.top + b0, a1 - a0, b1 - b0, true);
      }
    }
  }
  return TRUE;
}

// Cascading: from the bottom child at the top-left to the active one in front, each
// a step right and down, all of one size (the area less the steps taken); beyond the
// steps that fit in half the area the cascade starts again at the corner.
BOOL Cascade(HWND client, WPARAM flags) {
  CRect area;
  std::vector<HWND> list = Prepare(client, flags, &area);
  if (list.empty()) return FALSE;
  const int n = static_cast<int>(list.size());
  const int fit = 1 + std::min(area.Width(), area.Height()) / (2 * kMDICascadeStep);
  const int steps = std::min(n, fit);
  const int cx = area.Width() - kMDICascadeStep * (steps - 1);
  const int cy = area.Height() - kMDICascadeStep * (steps - 1);
  for (int i = 0; i < n; ++i) {
    HWND c = list[static_cast<size_t>(n - 1 - i)];
    const int off = (i % fit) * kMDICascadeStep;
    ::MoveWindow(c, area.left + off, area.top + off, cx, cy, true);
  }
  return TRUE;
}

void Forget(SClient& s, HWND child) {
  s.children.erase(std::remove(s.children.begin(), s.children.end(), child), s.children.end());
}

// Takes the child list (and the separator before it) off the end of the window menu.
void StripWindowMenu(SClient& s) {
  HMENU menu = s.windowMenu;
  if (!s.listShown || !menu || !::IsMenu(menu)) {
    s.listShown = false;
    return;
  }
  int n = ::GetMenuItemCount(menu);
  while (n > 0) {
    const UINT id = ::GetMenuItemID(menu, n - 1);
    if (id == static_cast<UINT>(-1) || id < AFX_IDM_FIRST_MDICHILD) break;
    ::DeleteMenu(menu, static_cast<UINT>(n - 1), MF_BYPOSITION);
    --n;
  }
  if (n > 0 && ::GetMenuItemID(menu, n - 1) == 0) ::DeleteMenu(menu, static_cast<UINT>(n - 1), MF_BYPOSITION);
  s.listShown = false;
}

// Puts the current child list at the end of the window menu, the active child checked.
void RefreshWindowMenu(HWND client) {
  SClient& s = Of(client);
  StripWindowMenu(s);
  HMENU menu = s.windowMenu;
  if (!menu || !::IsMenu(menu)) return;
  const std::vector<SMDIWindowMenuItem> items = MDIWindowMenuItems(client);
  if (items.empty()) return;
  ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  for (const SMDIWindowMenuItem& item : items)
    ::AppendMenu(menu, MF_STRING | (item.checked ? MF_CHECKED : 0), item.id, item.text);
  s.listShown = true;
}

LRESULT MDIClientProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MDIACTIVATE: {
      HWND child = reinterpret_cast<HWND>(wp);
      if (child && ::GetParent(child) != h) return 0;
      ActivateChild(h, child);
      RefreshWindowMenu(h);
      return 0;
    }
    case WM_MDIGETACTIVE: {
      HWND a = Of(h).active;
      if (lp) *reinterpret_cast<BOOL*>(lp) = a && ::IsZoomed(a);
      return reinterpret_cast<LRESULT>(a);
    }
    case WM_MDIDESTROY:
      ::DestroyWindow(reinterpret_cast<HWND>(wp));
      return 0;
    case WM_MDINEXT:
      Next(h, reinterpret_cast<HWND>(wp), lp != 0);
      return 0;
    case WM_MDIMAXIMIZE:
      ::ShowWindow(reinterpret_cast<HWND>(wp), SW_SHOWMAXIMIZED);
      return 0;
    case WM_MDIRESTORE:
      ::ShowWindow(reinterpret_cast<HWND>(wp), SW_RESTORE);
      return 0;
    case WM_MDITILE:
      return Tile(h, wp);
    case WM_MDICASCADE:
      return Cascade(h, wp);
    case WM_MDIICONARRANGE:
      ArrangeIcons(h);
      return 0;
    case WM_MDISETMENU: {
      // A null handle leaves that menu as it is.
      SClient& s = Of(h);
      HMENU old = s.frameMenu;
      if (lp && reinterpret_cast<HMENU>(lp) != s.windowMenu) {
        StripWindowMenu(s);
        s.windowMenu = reinterpret_cast<HMENU>(lp);
      }
      if (wp) {
        s.frameMenu = reinterpret_cast<HMENU>(wp);
        // The frame shows the new menu; the old one stays its owner's.
        if (HWND frame = ::GetParent(h); frame && ::GetMenu(frame) != s.frameMenu) ::SetMenu(frame, s.frameMenu);
      }
      RefreshWindowMenu(h);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_MDIREFRESHMENU:
      RefreshWindowMenu(h);
      return reinterpret_cast<LRESULT>(Of(h).frameMenu);
    case WM_PARENTNOTIFY: {
      HWND child = reinterpret_cast<HWND>(lp);
      SClient& s = Of(h);
      if (LOWORD(wp) == WM_CREATE && IsMDIChild(child)) s.children.push_back(child);
      if (LOWORD(wp) == WM_DESTROY) {
        Forget(s, child);
        // The active child going: it is deactivated as the next one takes its place.
        if (child == s.active) {
          HWND next = nullptr;
          for (HWND c : ZOrder(h)) {
            if (c != child && ::IsWindowVisible(c)) {
              next = c;
              break;
            }
          }
          if (next) {
            ActivateChild(h, next);
          } else {
            s.active = nullptr;
            ::SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
          }
        }
      }
      RefreshWindowMenu(h);
      return 0;
    }
    case WM_SIZE:
      // Maximised children follow the client's size.
      for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (::IsZoomed(c)) ::MoveWindow(c, 0, 0, LOWORD(lp), HIWORD(lp), true);
      }
      return 0;
    case WM_NCDESTROY:
      Clients().erase(h);
      return ::DefWindowProc(h, msg, wp, lp);
    default:
      return ::DefWindowProc(h, msg, wp, lp);
  }
}

}  // namespace

void RegisterMDIClientClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASS wc{0, MDIClientProc, LoadCursor(nullptr, IDC_ARROW), 0x808080, "MDICLIENT"};
  ::RegisterClass(&wc);
}

std::vector<HWND> MDIChildren(HWND client) {
  auto it = Clients().find(client);
  return it == Clients().end() ? std::vector<HWND>() : it->second.children;
}

std::vector<SMDIWindowMenuItem> MDIWindowMenuItems(HWND client) {
  std::vector<SMDIWindowMenuItem> out;
  auto it = Clients().find(client);
  if (it == Clients().end()) return out;
  int n = 0;
  for (HWND c : it->second.children) {
    if (!::IsWindowVisible(c)) continue;
    if (n == kMDIWindowMenuMax) break;
    char label[16];
    std::snprintf(label, sizeof label, "&%d ", n + 1);
    out.push_back({AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(n), CString(label) + ::GetWindowTextString(c),
                   c == it->second.active, c});
    ++n;
  }
  return out;
}

HMENU MDIFrameMenu(HWND client) {
  auto it = Clients().find(client);
  return it == Clients().end() ? nullptr : it->second.frameMenu;
}

HMENU MDIWindowMenu(HWND client) {
  auto it = Clients().find(client);
  return it == Clients().end() ? nullptr : it->second.windowMenu;
}

// ---- the MDI frame's calls on its client

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

void CMDIFrameWnd::MDIPrev() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1); }
void CMDIFrameWnd::MDIMaximize(CWnd* child) {
  ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child ? child->m_hWnd : nullptr), 0);
}
void CMDIFrameWnd::MDIRestore(CWnd* child) {
  ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child ? child->m_hWnd : nullptr), 0);
}
void CMDIFrameWnd::MDITile(int type) { ::SendMessage(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(type), 0); }
void CMDIFrameWnd::MDICascade(int type) { ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, static_cast<WPARAM>(type), 0); }
void CMDIFrameWnd::MDIIconArrange() { ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

HMENU CMDIFrameWnd::MDISetMenu(HMENU frameMenu, HMENU windowMenu) {
  return reinterpret_cast<HMENU>(::SendMessage(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(frameMenu),
                                               reinterpret_cast<LPARAM>(windowMenu)));
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
  switch (nID) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); return TRUE;
    case ID_WINDOW_CASCADE: MDICascade(); return TRUE;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); return TRUE;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); return TRUE;
    default: return FALSE;
  }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* cmdUI) { cmdUI->Enable(MDIGetActive() != nullptr); }

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CFrameWnd::OnCommand(wParam, lParam)) return TRUE;
  const UINT id = LOWORD(wParam);
  if (lParam == 0 && id >= AFX_IDM_FIRST_MDICHILD) {
    for (const SMDIWindowMenuItem& item : MDIWindowMenuItems(m_hWndMDIClient)) {
      if (item.id != id) continue;
      // A minimised child is restored as it comes forward.
      if (::IsIconic(item.child)) ::ShowWindow(item.child, SW_RESTORE);
      ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(item.child), 0);
      return TRUE;
    }
  }
  return FALSE;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  CDocument* doc = GetActiveDocument();
  CMDIChildWnd* child = MDIGetActive();
  if (!doc && child) doc = child->GetActiveDocument();
  CString title = m_strTitle;
  if (addToTitle && child && doc) {
    title = m_strTitle.IsEmpty() ? doc->GetTitle() : m_strTitle + " - " + doc->GetTitle();
  }
  CString now;
  GetWindowText(now);
  if (!(now == title)) SetWindowText(title);
}

void CMDIChildWnd::MDIRestore() { ::SendMessage(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0); }

LRESULT CMDIChildWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CFrameWnd::WindowProc(message, wParam, lParam);
  if (message == WM_MOUSEACTIVATE && ::IsWindow(m_hWnd)) {
    CMDIFrameWnd* main = GetMDIFrame();
    if (main && main->MDIGetActive() != this) MDIActivate();
  }
  return result;
}
