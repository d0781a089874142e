// Menus: menu handles and their items (by command or by position, searched through
// the popups), the window's menu bar, popup menus tracked with the mouse and the
// keyboard, accelerator tables, and CMenu over a handle. Menus and accelerators are
// authored as text in the resource folder ("Menu/<id>.mnu", "Menu/<id>.acc"; see
// MenuResource.h). A menu bar is a strip at the top of its frame's client area (the
// windows here have no non-client area): RecalcLayout takes its height off first.
#pragma once
#include <memory>

#include "platform/core/String.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/DlgDefs.h"
#include "platform/ui/WinDefs.h"

struct HACCEL__;
using HACCEL = HACCEL__*;

class CWnd;

// Item flags of AppendMenu/InsertMenu/ModifyMenu (the type and state bits share
// one word, as they do there) and of GetMenuState's answer.
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_BITMAP = 0x0004;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT MF_SYSMENU = 0x2000;
inline constexpr UINT MF_MOUSESELECT = 0x8000;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;
inline constexpr UINT MFS_DEFAULT = MF_DEFAULT;

// TrackPopupMenu flags.
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// Menu messages.
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_MENUCHAR = 0x0120;
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;
// WM_ENTERIDLE's wParam while a menu waits for input (lParam its innermost window).
inline constexpr WPARAM MSGF_MENU = 2;
// WM_SYSCOMMAND: the keyboard asks for the menu bar (lParam the mnemonic, 0 for none).
inline constexpr UINT SC_KEYMENU = 0xF100;
// The framework's message to put a command's prompt (or a text) in the message bar.
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;
// The idle prompt of the message bar.
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
// The child id of a frame's menu bar strip.
inline constexpr UINT AFX_IDW_MENUBAR = 0xE7F0;
// The menu bar's height in pixels (what SM_CYMENU answers there).
inline constexpr int kMenuBarHeight = 22;

inline constexpr UINT ODT_MENU = 1;
inline constexpr UINT ODS_GRAYED = 0x2;
inline constexpr UINT ODS_CHECKED = 0x8;
inline constexpr UINT ODS_DEFAULT = 0x20;
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  std::uintptr_t itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// ---- the menu table
HMENU CreateMenu();       // a menu bar
HMENU CreatePopupMenu();  // a popup
// Destroys the menu and its popups (a popup still in a live menu goes with it).
bool DestroyMenu(HMENU menu);
bool IsMenu(HMENU menu);
// With MF_POPUP `idOrPopup` is the popup's handle, which the menu then owns. With
// MF_OWNERDRAW `item` is the item's data (the text, if any, stays as it was).
bool AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* item);
bool InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* item);
// Replaces an item: type and state come from `flags`; a popup replaced by anything
// but itself is destroyed.
bool ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* item);
// DeleteMenu destroys a removed popup; RemoveMenu leaves it to the caller.
bool DeleteMenu(HMENU menu, UINT position, UINT flags);
bool RemoveMenu(HMENU menu, UINT position, UINT flags);
// Previous check or enable state (MF_CHECKED / MF_GRAYED | MF_DISABLED bits), -1 when
// the item does not exist.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
bool CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
// -1 for a dead menu.
int GetMenuItemCount(HMENU menu);
// The item's command: 0 for a separator, -1 (0xFFFFFFFF) for a popup or no item.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The item's text into `out` (cut to size - 1); the text's length. With a null `out`
// only the length.
int GetMenuString(HMENU menu, UINT item, char* out, int size, UINT flags);
CString GetMenuStringOf(HMENU menu, UINT item, UINT flags);
// The item's flags; for a popup the item count in the high byte. -1 without the item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
std::uintptr_t GetMenuItemData(HMENU menu, UINT item, UINT flags);
bool SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);  // -1 for none

// ---- the window's menu bar
// Gives the window (a top-level frame) its menu bar, or takes it away (null); the
// old menu is not destroyed. The window then destroys the menu with itself.
bool SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
bool DrawMenuBar(HWND hwnd);
// Moves the menu bar strip to the top of `area` (the frame's client coordinates) and
// takes its height off the area; nothing without a menu.
void LayoutMenuBar(HWND frame, RECT* area);

// ---- popup menus
// Shows the popup at the screen point and tracks it until a command is chosen or the
// menu is cancelled. With TPM_RETURNCMD answers the command (0 for none) and sends
// no WM_COMMAND; otherwise posts WM_COMMAND to the owner and answers nonzero when a
// command was chosen. The owner gets WM_INITMENUPOPUP, WM_MENUSELECT, WM_MEASUREITEM
// and WM_DRAWITEM as the menu goes.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, LPCRECT rect);
// Ends the menu the thread is tracking (a cancel).
bool EndMenu();
// Whether the calling thread is inside a menu's loop.
bool IsMenuActive();
// An item's rectangle on the screen: of the window's menu bar, or of a popup the
// thread's menu loop shows. False when neither shows it.
bool GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect);

// ---- accelerators
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;
struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
bool DestroyAcceleratorTable(HACCEL table);
// The entries into `out` (up to `size`); the count of the table (0 when dead).
int CopyAcceleratorTable(HACCEL table, ACCEL* out, int size);
// A key press matching an entry: the menus are told (WM_INITMENU, WM_INITMENUPOPUP)
// and, unless the command's menu item is disabled, WM_COMMAND (high word 1) goes to
// the window. True when the key was taken (the caller then dispatches nothing).
bool TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);

// ---- resources (MenuResource.cpp)
// Loads "Menu/<id>.mnu" or "Menu/<id>.acc" of the resource folder; null when missing
// or damaged (see MenuResource.h for the error).
HMENU LoadMenu(void* instance, UINT id);
HACCEL LoadAccelerators(void* instance, UINT id);

// A menu object over a handle.
class CMenu : public CObject {
  DECLARE_DYNAMIC(CMenu)
 public:
  CMenu() = default;
  ~CMenu() override;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }
  // The permanent object of a handle, else a wrapper the thread keeps until the menu
  // is destroyed; null for a null handle.
  static CMenu* FromHandle(HMENU h);
  static CMenu* FromHandlePermanent(HMENU h);
  BOOL Attach(HMENU h);
  HMENU Detach();

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(UINT id);
  BOOL DestroyMenu();

  BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, const char* item = nullptr) {
    return ::AppendMenu(m_hMenu, flags, idOrPopup, item);
  }
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, const char* item = nullptr) {
    return ::InsertMenu(m_hMenu, position, flags, idOrPopup, item);
  }
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, const char* item = nullptr) {
    return ::ModifyMenu(m_hMenu, position, flags, idOrPopup, item);
  }
  BOOL DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
  BOOL RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
  UINT CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
  BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags) {
    return ::CheckMenuRadioItem(m_hMenu, first, last, item, flags);
  }
  UINT EnableMenuItem(UINT item, UINT enable) { return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, enable)); }
  BOOL SetDefaultItem(UINT item, BOOL byPos = FALSE) { return ::SetMenuDefaultItem(m_hMenu, item, byPos ? 1 : 0); }
  UINT GetDefaultItem(UINT flags, BOOL byPos = FALSE) { return ::GetMenuDefaultItem(m_hMenu, byPos ? 1 : 0, flags); }
  UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
  UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
  UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
  int GetMenuString(UINT item, char* out, int size, UINT flags) const {
    return ::GetMenuString(m_hMenu, item, out, size, flags);
  }
  int GetMenuString(UINT item, CString& out, UINT flags) const;
  CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

 private:
  friend class CMenuWrappers;
  bool m_temporary = false;  // a thread's wrapper: the menu is not its to destroy
};

// The state of a menu item while its update handler runs (what the frame's
// WM_INITMENUPOPUP handling hands to ON_UPDATE_COMMAND_UI handlers).
class CMenuCmdUI : public CCmdUI {
 public:
  CMenu* m_pMenu = nullptr;
  CMenu* m_pSubMenu = nullptr;  // set while a popup's item is updated for its first item's id
  UINT m_nIndexMax = 0;
  void Enable(BOOL on = TRUE) override;
  void SetCheck(int check = 1) override;
  void SetRadio(BOOL on = TRUE) override;
  void SetText(const char* text) override;
};

// Message-map entries of the menu messages.
#define ON_WM_INITMENU() AFX_WM(WM_INITMENU, AFX_THIS(afxT)->OnInitMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(afxC.wParam))))
#define ON_WM_INITMENUPOPUP()                                                                          \
  AFX_WM(WM_INITMENUPOPUP, AFX_THIS(afxT)->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(afxC.wParam)), \
                                                           LOWORD(static_cast<std::uintptr_t>(afxC.lParam)),        \
                                                           HIWORD(static_cast<std::uintptr_t>(afxC.lParam))))
#define ON_WM_MENUSELECT()                                                                  \
  AFX_WM(WM_MENUSELECT, AFX_THIS(afxT)->OnMenuSelect(LOWORD(afxC.wParam), HIWORD(afxC.wParam), \
                                                     reinterpret_cast<HMENU>(afxC.lParam)))
#define ON_WM_MEASUREITEM()                                                          \
  AFX_WM(WM_MEASUREITEM, AFX_THIS(afxT)->OnMeasureItem(static_cast<int>(afxC.wParam), \
                                                       reinterpret_cast<LPMEASUREITEMSTRUCT>(afxC.lParam)))
