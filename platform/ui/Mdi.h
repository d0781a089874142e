// The MDI client window ("MDICLIENT"): its messages (activate, next, maximise and
// restore, tile, cascade, icon arrangement, the frame and window menus), the child
// list it appends to the window menu, and the window-menu commands of the framework.
// Rectangles are the client's client coordinates, pixels, y down.
#pragma once
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/WinDefs.h"

// Messages of the MDI client (wParam a child unless said otherwise).
inline constexpr UINT WM_MDIRESTORE = 0x0223;
inline constexpr UINT WM_MDITILE = 0x0226;         // wParam MDITILE_*; TRUE when tiled
inline constexpr UINT WM_MDICASCADE = 0x0227;      // wParam MDITILE_SKIPDISABLED or 0; TRUE when cascaded
inline constexpr UINT WM_MDIICONARRANGE = 0x0228;
inline constexpr UINT WM_MDISETMENU = 0x0230;      // wParam frame menu, lParam window menu; the previous frame menu
inline constexpr UINT WM_MDIREFRESHMENU = 0x0234;  // the frame menu

// WM_MDITILE and WM_MDICASCADE flags. Vertical tiling puts the children side by side,
// horizontal tiling one above the other.
inline constexpr WPARAM MDITILE_VERTICAL = 0x0000;
inline constexpr WPARAM MDITILE_HORIZONTAL = 0x0001;
inline constexpr WPARAM MDITILE_SKIPDISABLED = 0x0002;

// The window-menu commands of the framework and the ids of the child list's items.
inline constexpr UINT ID_WINDOW_NEW = 0xE130;
inline constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
inline constexpr UINT ID_WINDOW_CASCADE = 0xE132;
inline constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
inline constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
inline constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;

// Geometry of the arrangements: the cascade's step and a minimised child's slot.
inline constexpr int kMDICascadeStep = 24;
inline constexpr int kMDIIconWidth = 160;
inline constexpr int kMDIIconHeight = 24;
// The title strip above a child's client area (none while maximised).
inline constexpr int kMDICaptionHeight = 20;
// The child list names at most this many children (no "more windows" item).
inline constexpr int kMDIWindowMenuMax = 9;

// One entry of the child list that follows the window menu's own items: "&1 title",
// id AFX_IDM_FIRST_MDICHILD + position, the active child checked. The menu code
// shows them after a separator.
struct SMDIWindowMenuItem {
  UINT id;
  CString text;
  bool checked;
  HWND child;
};

// Registers the "MDICLIENT" class (once).
void RegisterMDIClientClass();
// The children in the order they were made (the window menu's numbering).
std::vector<HWND> MDIChildren(HWND client);
std::vector<SMDIWindowMenuItem> MDIWindowMenuItems(HWND client);
// The menus WM_MDISETMENU set last (null before).
HMENU MDIFrameMenu(HWND client);
HMENU MDIWindowMenu(HWND client);
