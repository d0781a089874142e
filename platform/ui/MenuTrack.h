// Internal: what the menu table and the windows layer ask of the menu windows (the
// frame's menu bar strip and the popups a menu loop opens).
#pragma once
#include "platform/ui/Menu.h"

namespace vkui {

// Gives the frame its menu bar strip (or takes it away) and lays the frame out again.
void AttachMenuBar(HWND frame, bool on);
// Every menu bar strip of the calling thread's frames is redrawn (a menu changed).
void RedrawMenuBars();
// An item's own type and state bits (GetMenuState gives a popup's item count in
// their place); -1 without the item.
UINT MenuItemFlags(HMENU menu, UINT position);
// The thread's CMenu wrappers of destroyed menus go.
void ForgetMenuWrappers(HMENU menu);
// The window's menu is forgotten (and destroyed, when it goes with the window).
void ForgetWindowMenu(HWND hwnd, bool destroy);
// The keyboard's way into the menu bar, as the default window handling does it: Alt
// pressed and released alone, F10 and Alt with a letter ask the top-level window for
// its menu (WM_SYSCOMMAND SC_KEYMENU), which then opens it. True when handled.
bool MenuDefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

}  // namespace vkui
