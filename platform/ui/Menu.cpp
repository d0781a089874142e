/*
 * Keeps menus and accelerator tables as records in one process-wide table and hands out numbers as
 * their handles. The menu functions look a handle up under the table's mutex, change or read the
 * record, release the mutex and only then have the menu bars redrawn or windows messaged, because
 * those steps may come back here for the same lock. Accelerator translation uses both kinds of
 * record: it matches a key, lets the window update its menus, and sends the command unless its
 * item is disabled. CMenu objects sit on top, either owning a handle or wrapping one for the
 * current thread, and CMenuCmdUI changes single items through them.
 */
#include "platform/ui/Menu.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/MenuTrack.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

namespace {

struct MenuItem {
  UINT flags = 0;  // type and state bits, MF_BYPOSITION never kept
  // For a popup item this is -1, so a command search never takes it for a command.
  UINT id = 0;
  // A handle and not a pointer: it is looked up at each use, so a popup that has been destroyed is
  // simply not found.
  HMENU sub = nullptr;
  std::string text;
  // The value given with MF_OWNERDRAW, kept as a bare number; what it points to stays the
  // caller's.
  std::uintptr_t data = 0;
};

struct MenuRec {
  bool bar = false;
  std::vector<MenuItem> items;
};

struct AccelRec {
  std::vector<ACCEL> entries;
};

struct Table {
  // Guards everything below. It is not recursive, so the helpers that take no lock themselves
  // (Find, FindCommand, Locate, CollectTree, DestroyTree, MakeItem) expect the caller to hold it,
  // and no function that locks may be called while it is held.
  std::mutex m;
  std::unordered_map<std::uintptr_t, std::unique_ptr<MenuRec>> menus;
  std::unordered_map<std::uintptr_t, std::unique_ptr<AccelRec>> accels;
  std::map<HWND, HMENU> windowMenus;
  // Menus and accelerator tables draw from this one counter, so a number never names both, and a
  // destroyed handle's number is not given out again by the next creation.
  std::uintptr_t next = 0x20000;
};

Table& T() {
  static auto* t = new Table;  // outlives every static that may still destroy menus
  return *t;
}

// Null for an unknown or destroyed handle. The null handle is never found either, as the numbers
// start well above zero. The pointer is good only while the lock is held.
MenuRec* Find(HMENU h) {
  auto it = T().menus.find(reinterpret_cast<std::uintptr_t>(h));
  return it == T().menus.end() ? nullptr : it->second.get();
}

// The item a call names: by position in this menu, or by command anywhere below it
// (popups searched depth first, the first match wins).
struct Where {
  MenuRec* menu = nullptr;
  size_t index = 0;
};

// An item with a popup is only a way down and never a match itself. With items [popup holding 5,
// command 5], the 5 inside the popup is found, since the popup comes first.
bool FindCommand(MenuRec* m, UINT id, Where* out, int depth) {
  if (depth > 32) return false;  // popups shared in a cycle end here
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    if (it.sub) {
      if (MenuRec* s = Find(it.sub); s && FindCommand(s, id, out, depth + 1)) return true;
    } else if (!(it.flags & MF_SEPARATOR) && it.id == id) {
      *out = Where{m, i};
      return true;
    }
  }
  return false;
}

// Turns a call's item argument into a place in a record. By position it looks at this menu alone;
// without that flag the number is a command and the result may lie in a popup further down, so
// callers must work on out->menu and not on the menu they passed.
bool Locate(HMENU h, UINT item, UINT flags, Where* out) {
  MenuRec* m = Find(h);
  if (!m) return false;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return false;
    *out = Where{m, item};
    return true;
  }
  return FindCommand(m, item, out, 0);
}

void CollectTree(HMENU h, std::vector<HMENU>* out, int depth) {
  MenuRec* m = Find(h);
  // The test for handles already listed ends cycles and keeps a popup that hangs in two places
  // from being listed twice.
  if (!m || depth > 32 || std::find(out->begin(), out->end(), h) != out->end()) return;
  out->push_back(h);
  for (const MenuItem& it : m->items) {
    if (it.sub) CollectTree(it.sub, out, depth + 1);
  }
}

// The whole tree is collected before anything is erased, because the walk reads the very records
// being removed. Windows showing one of these menus lose their entry too, so GetMenu gives null
// for them afterwards.
void DestroyTree(HMENU h) {
  std::vector<HMENU> all;
  CollectTree(h, &all, 0);
  for (HMENU x : all) T().menus.erase(reinterpret_cast<std::uintptr_t>(x));
  for (auto it = T().windowMenus.begin(); it != T().windowMenus.end();) {
    if (std::find(all.begin(), all.end(), it->second) != all.end()) it = T().windowMenus.erase(it);
    else ++it;
  }
}

HMENU NewMenu(bool bar) {
  std::lock_guard<std::mutex> g(T().m);
  auto rec = std::make_unique<MenuRec>();
  rec->bar = bar;
  std::uintptr_t h = T().next++;
  T().menus[h] = std::move(rec);
  return reinterpret_cast<HMENU>(h);
}

// An item made from the flags of an Append/Insert/Modify call; false when it names a
// popup that does not exist.
bool MakeItem(UINT flags, UINT_PTR idOrPopup, const char* item, MenuItem* out) {
  // MF_BYPOSITION says how the call names its target and is no property of the item, so it is
  // dropped here.
  out->flags = flags & ~MF_BYPOSITION;
  if (flags & MF_POPUP) {
    out->sub = reinterpret_cast<HMENU>(idOrPopup);
    if (!Find(out->sub)) return false;
    out->id = static_cast<UINT>(-1);
  } else {
    out->sub = nullptr;
    out->id = static_cast<UINT>(idOrPopup);
  }
  // With owner drawing the last argument is a value for the owner, not a string, and must not be
  // read as text.
  if (flags & MF_OWNERDRAW) out->data = reinterpret_cast<std::uintptr_t>(item);
  else if (!(flags & (MF_SEPARATOR | MF_BITMAP)) && item) out->text = item;
  return true;
}

// A change to a menu that a window shows: its bar is redrawn.
void MenuChanged() { vkui::RedrawMenuBars(); }

}  // namespace

HMENU CreateMenu() { return NewMenu(true); }
HMENU CreatePopupMenu() { return NewMenu(false); }

bool DestroyMenu(HMENU menu) {
  {
    // The lock ends with this block because ForgetMenuWrappers calls IsMenu, which takes it again.
    std::lock_guard<std::mutex> g(T().m);
    if (!Find(menu)) return false;
    DestroyTree(menu);
  }
  vkui::ForgetMenuWrappers(menu);
  return true;
}

bool IsMenu(HMENU menu) {
  std::lock_guard<std::mutex> g(T().m);
  return Find(menu) != nullptr;
}

bool AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* item) {
  {
    std::lock_guard<std::mutex> g(T().m);
    MenuRec* m = Find(menu);
    MenuItem it;
    // The item is complete before the menu is touched, so a bad menu or popup handle leaves
    // everything as it was.
    if (!m || !MakeItem(flags, idOrPopup, item, &it)) return false;
    m->items.push_back(std::move(it));
  }
  MenuChanged();
  return true;
}

bool InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* item) {
  {
    std::lock_guard<std::mutex> g(T().m);
    MenuRec* m = Find(menu);
    MenuItem it;
    if (!m || !MakeItem(flags, idOrPopup, item, &it)) return false;
    if (flags & MF_BYPOSITION) {
      // A position past the end appends, as there.
      size_t at = std::min<size_t>(position, m->items.size());
      m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(it));
    } else {
      Where w;
      // Without MF_BYPOSITION the position is a command id, and the new item goes in front of that
      // command, in whichever popup holds it.
      if (!FindCommand(m, position, &w, 0)) return false;
      w.menu->items.insert(w.menu->items.begin() + static_cast<std::ptrdiff_t>(w.index), std::move(it));
    }
  }
  MenuChanged();
  return true;
}

bool ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* item) {
  {
    std::lock_guard<std::mutex> g(T().m);
    Where w;
    MenuItem it;
    if (!Locate(menu, position, flags, &w) || !MakeItem(flags, idOrPopup, item, &it)) return false;
    MenuItem& old = w.menu->items[w.index];
    // Owner drawing keeps the item's text: the owner measures and draws it.
    if ((flags & MF_OWNERDRAW) && it.text.empty()) it.text = old.text;
    if (!(flags & MF_OWNERDRAW) && (flags & MF_SEPARATOR) == 0 && !item) it.text.clear();
    // Replacing a popup item destroys the old popup unless the same one is being set again. The
    // handle is saved now because the next line overwrites the item.
    HMENU gone = (old.sub && old.sub != it.sub) ? old.sub : nullptr;
    old = std::move(it);
    // Comes after the assignment: destroying a tree that leads back to this menu would erase the
    // record that the reference points into.
    if (gone) DestroyTree(gone);
  }
  MenuChanged();
  return true;
}

namespace {
// Shared by DeleteMenu, which also destroys the item's popup, and RemoveMenu, which leaves the
// popup alive under its own handle for reuse.
bool Remove(HMENU menu, UINT position, UINT flags, bool destroy) {
  {
    std::lock_guard<std::mutex> g(T().m);
    Where w;
    if (!Locate(menu, position, flags, &w)) return false;
    // Read before the erase, which ends the item's life.
    HMENU sub = w.menu->items[w.index].sub;
    w.menu->items.erase(w.menu->items.begin() + static_cast<std::ptrdiff_t>(w.index));
    if (destroy && sub) DestroyTree(sub);
  }
  MenuChanged();
  return true;
}
}  // namespace

bool DeleteMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, true); }
bool RemoveMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, false); }

// Returns the earlier check state (MF_CHECKED or 0), or -1 when the item does not exist.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  DWORD before;
  {
    std::lock_guard<std::mutex> g(T().m);
    Where w;
    if (!Locate(menu, item, flags, &w)) return static_cast<DWORD>(-1);
    UINT& f = w.menu->items[w.index].flags;
    before = f & MF_CHECKED;
    f = (f & ~MF_CHECKED) | (flags & MF_CHECKED);
  }
  MenuChanged();
  return before;
}

bool CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  {
    std::lock_guard<std::mutex> g(T().m);
    Where a, b;
    // A search by command may find the two ends in different popups; a range makes sense only
    // within one menu.
    if (!Locate(menu, first, flags, &a) || !Locate(menu, last, flags, &b) || a.menu != b.menu) return false;
    bool found = false;
    for (size_t i = std::min(a.index, b.index); i <= std::max(a.index, b.index); ++i) {
      MenuItem& it = a.menu->items[i];
      // The check argument follows the same mode as the ends. With commands 10, 11, 12 in a row
      // and check 11, the middle one gets the radio mark and the other two lose their check.
      bool on = (flags & MF_BYPOSITION) ? i == check : (!it.sub && it.id == check);
      found = found || on;
      if (on) it.flags |= MF_CHECKED | MFT_RADIOCHECK;
      else it.flags &= ~MF_CHECKED;
    }
    if (!found) return false;
  }
  MenuChanged();
  return true;
}

// Returns the earlier greyed and disabled bits, or -1 when the item does not exist. MF_ENABLED is
// zero, so enabling means that both bits are cleared and none set.
int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  int before;
  {
    std::lock_guard<std::mutex> g(T().m);
    Where w;
    if (!Locate(menu, item, flags, &w)) return -1;
    UINT& f = w.menu->items[w.index].flags;
    before = static_cast<int>(f & (MF_GRAYED | MF_DISABLED));
    f = (f & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  }
  MenuChanged();
  return before;
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard<std::mutex> g(T().m);
  MenuRec* m = Find(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

// Gives -1 for a popup or a bad position and 0 for a separator. StripWindowMenu in Mdi.cpp relies
// on both: -1 stops its loop, and 0 tells it that the separator before the child list is next.
UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard<std::mutex> g(T().m);
  MenuRec* m = Find(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
  const MenuItem& it = m->items[static_cast<size_t>(position)];
  if (it.sub) return static_cast<UINT>(-1);
  return (it.flags & MF_SEPARATOR) ? 0 : it.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  std::lock_guard<std::mutex> g(T().m);
  MenuRec* m = Find(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  return m->items[static_cast<size_t>(position)].sub;
}

int GetMenuString(HMENU menu, UINT item, char* out, int size, UINT flags) {
  std::lock_guard<std::mutex> g(T().m);
  Where w;
  if (!Locate(menu, item, flags, &w)) {
    if (out && size > 0) out[0] = '\0';
    return 0;
  }
  const std::string& s = w.menu->items[w.index].text;
  // A null buffer asks for the full length, without the terminator.
  if (!out) return static_cast<int>(s.size());
  if (size <= 0) return 0;
  // One byte is kept for the terminator: "Open" into a buffer of 3 gives "Op" and returns 2.
  size_t n = std::min<size_t>(s.size(), static_cast<size_t>(size) - 1);
  std::copy_n(s.data(), n, out);
  out[n] = '\0';
  return static_cast<int>(n);
}

CString GetMenuStringOf(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::mutex> g(T().m);
  Where w;
  if (!Locate(menu, item, flags, &w)) return CString();
  return CString(w.menu->items[w.index].text.c_str());
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::mutex> g(T().m);
  Where w;
  if (!Locate(menu, item, flags, &w)) return static_cast<UINT>(-1);
  const MenuItem& it = w.menu->items[w.index];
  if (it.sub) {
    MenuRec* s = Find(it.sub);
    // The popup's item count goes into the second byte, so it is capped at 255 to fit. Three items
    // give 0x300 plus the low flag byte and MF_POPUP.
    UINT count = s ? static_cast<UINT>(std::min<size_t>(s->items.size(), 255)) : 0;
    return (count << 8) | (it.flags & 0xFF) | MF_POPUP;
  }
  return it.flags;
}

// 0 stands both for a missing item and for one that is not owner drawn.
std::uintptr_t GetMenuItemData(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::mutex> g(T().m);
  Where w;
  return Locate(menu, item, flags, &w) ? w.menu->items[w.index].data : 0;
}

bool SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  {
    std::lock_guard<std::mutex> g(T().m);
    MenuRec* m = Find(menu);
    if (!m) return false;
    // One default per menu: -1 takes it away.
    size_t chosen = m->items.size();
    if (item != static_cast<UINT>(-1)) {
      for (size_t i = 0; i < m->items.size(); ++i) {
        if (byPosition ? i == item : (!m->items[i].sub && m->items[i].id == item)) {
          chosen = i;
          break;
        }
      }
      // An index equal to the size means nothing chosen. An item that was asked for but not found
      // fails here, before any flag changes, while -1 skips the search and lets the loop below
      // clear them all.
      if (chosen == m->items.size()) return false;
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
      if (i == chosen) m->items[i].flags |= MF_DEFAULT;
      else m->items[i].flags &= ~MF_DEFAULT;
    }
  }
  MenuChanged();
  return true;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT) {
  std::lock_guard<std::mutex> g(T().m);
  MenuRec* m = Find(menu);
  if (!m) return static_cast<UINT>(-1);
  for (size_t i = 0; i < m->items.size(); ++i) {
    if (m->items[i].flags & MF_DEFAULT) return byPosition ? static_cast<UINT>(i) : m->items[i].id;
  }
  return static_cast<UINT>(-1);
}

// ---- the window's menu

bool SetMenu(HWND hwnd, HMENU menu) {
  // A child window is refused: in the Windows API its menu slot holds the control id.
  if (!IsWindow(hwnd) || (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)) return false;
  {
    std::lock_guard<std::mutex> g(T().m);
    if (menu && !Find(menu)) return false;
    // Only the link changes; a menu that was set before is not destroyed and stays with whoever
    // owns it.
    if (menu) T().windowMenus[hwnd] = menu;
    else T().windowMenus.erase(hwnd);
  }
  vkui::AttachMenuBar(hwnd, menu != nullptr);
  return true;
}

HMENU GetMenu(HWND hwnd) {
  std::lock_guard<std::mutex> g(T().m);
  auto it = T().windowMenus.find(hwnd);
  return it == T().windowMenus.end() ? nullptr : it->second;
}

// The bar is a child window found by its id. It is only marked for repainting here, and false
// means the window has none.
bool DrawMenuBar(HWND hwnd) {
  HWND bar = GetDlgItem(hwnd, static_cast<int>(AFX_IDW_MENUBAR));
  if (!bar) return false;
  InvalidateRect(bar, nullptr, true);
  return true;
}

namespace vkui {
// Unlike GetMenuState this adds no item count for a popup, so the item's own flags above the low
// byte come through intact.
UINT MenuItemFlags(HMENU menu, UINT position) {
  std::lock_guard<std::mutex> g(T().m);
  Where w;
  if (!Locate(menu, position, MF_BYPOSITION, &w)) return static_cast<UINT>(-1);
  const MenuItem& it = w.menu->items[w.index];
  return it.flags | (it.sub ? MF_POPUP : 0);
}

void ForgetWindowMenu(HWND hwnd, bool destroy) {
  HMENU menu = nullptr;
  {
    std::lock_guard<std::mutex> g(T().m);
    auto it = T().windowMenus.find(hwnd);
    if (it == T().windowMenus.end()) return;
    menu = it->second;
    T().windowMenus.erase(it);
  }
  // Runs after the lock is released, as DestroyMenu takes it itself.
  if (destroy) DestroyMenu(menu);
}
}  // namespace vkui

// ---- accelerators

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return nullptr;
  std::lock_guard<std::mutex> g(T().m);
  auto rec = std::make_unique<AccelRec>();
  // The entries are copied, so the caller's array may go away.
  rec->entries.assign(entries, entries + count);
  std::uintptr_t h = T().next++;
  T().accels[h] = std::move(rec);
  return reinterpret_cast<HACCEL>(h);
}

bool DestroyAcceleratorTable(HACCEL table) {
  std::lock_guard<std::mutex> g(T().m);
  return T().accels.erase(reinterpret_cast<std::uintptr_t>(table)) > 0;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* out, int size) {
  std::lock_guard<std::mutex> g(T().m);
  auto it = T().accels.find(reinterpret_cast<std::uintptr_t>(table));
  if (it == T().accels.end()) return 0;
  const auto& e = it->second->entries;
  // A negative size becomes 0 here; cast directly to size_t it would be huge. The return is always
  // the full count: a table of 5 with size 2 copies two entries and returns 5.
  if (out) std::copy_n(e.begin(), std::min<size_t>(e.size(), static_cast<size_t>(std::max(size, 0))), out);
  return static_cast<int>(e.size());
}

namespace {
// The top-level popup of `bar` that holds the command (-1 when none does).
int PopupHolding(HMENU bar, UINT id) {
  std::lock_guard<std::mutex> g(T().m);
  MenuRec* m = Find(bar);
  if (!m) return -1;
  for (size_t i = 0; i < m->items.size(); ++i) {
    Where w;
    if (MenuRec* s = m->items[i].sub ? Find(m->items[i].sub) : nullptr; s && FindCommand(s, id, &w, 0)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}
}  // namespace

bool TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
  if (!msg || !hwnd || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return false;
  BYTE mods = 0;
  // A negative key state means the key is down.
  if (GetKeyState(static_cast<int>(VK_SHIFT)) < 0) mods |= FSHIFT;
  if (GetKeyState(static_cast<int>(VK_CONTROL)) < 0) mods |= FCONTROL;
  if (msg->message == WM_SYSKEYDOWN || GetKeyState(static_cast<int>(VK_MENU)) < 0) mods |= FALT;
  WORD cmd = 0;
  bool found = false;
  {
    std::lock_guard<std::mutex> g(T().m);
    auto it = T().accels.find(reinterpret_cast<std::uintptr_t>(table));
    if (it == T().accels.end()) return false;
    for (const ACCEL& a : it->second->entries) {
      if (!(a.fVirt & FVIRTKEY) || a.key != static_cast<WORD>(msg->wParam)) continue;
      // The modifiers must match exactly, so an entry for Ctrl+S does not fire on Ctrl+Shift+S.
      if ((a.fVirt & (FSHIFT | FCONTROL | FALT)) != mods) continue;
      cmd = a.cmd;
      found = true;
      break;
    }
  }
  // The command was copied out and the lock released by now, since the handlers reached by the
  // messages below may well call the menu functions.
  if (!found) return false;
  // The menus learn of it first, so update handlers decide whether the command is on.
  if (HMENU bar = GetMenu(hwnd); bar && !IsMenuActive()) {
    SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    // The position is looked up after WM_INITMENU, whose handler may have changed the bar.
    int pos = PopupHolding(bar, cmd);
    if (pos >= 0) {
      SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(bar, pos)), MAKELPARAM(pos, 0));
      UINT state = GetMenuState(bar, cmd, MF_BYCOMMAND);
      // True without a command: the key belongs to a disabled item and is used up, so the caller
      // does not handle it as ordinary input.
      if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED))) return true;
    }
  }
  // The 1 in the high word marks the command as coming from an accelerator; menus send 0 there.
  SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
  return true;
}

// ---- CMenu

IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {
// Menu objects by handle: permanent ones (made by the program) and the thread's
// wrappers (made by FromHandle), dropped when their menu is destroyed.
std::mutex& PermanentLock() {
  static auto* m = new std::mutex;
  return *m;
}
std::unordered_map<HMENU, CMenu*>& Permanent() {
  static auto* m = new std::unordered_map<HMENU, CMenu*>;
  return *m;
}
// These objects are owned by the map, one per handle and thread, so FromHandle returns the same
// pointer until the wrapper is dropped.
thread_local std::unordered_map<HMENU, std::unique_ptr<CMenu>> t_wrappers;
}  // namespace

class CMenuWrappers {
 public:
  static CMenu* Of(HMENU h) {
    auto& slot = t_wrappers[h];
    if (!slot) {
      slot = std::make_unique<CMenu>();
      slot->m_hMenu = h;
      // Keeps the destructor from destroying a menu that the wrapper does not own.
      slot->m_temporary = true;
    }
    return slot.get();
  }
};

namespace vkui {
void ForgetMenuWrappers(HMENU menu) {
  // Wrappers of menus that are gone (the destroyed one and its popups).
  for (auto it = t_wrappers.begin(); it != t_wrappers.end();) {
    // The second test catches the popups that went with the menu, and also those destroyed earlier
    // through DeleteMenu or ModifyMenu. Only the calling thread's wrappers are swept.
    if (it->first == menu || !IsMenu(it->first)) {
      // Cleared first, so the destructor run by the erase finds no handle and does nothing.
      it->second->m_hMenu = nullptr;
      it = t_wrappers.erase(it);
    } else {
      ++it;
    }
  }
}
}  // namespace vkui

CMenu::~CMenu() {
  if (m_hMenu) {
    std::lock_guard<std::mutex> g(PermanentLock());
    auto it = Permanent().find(m_hMenu);
    // The entry goes only if it still names this object; a later Attach of the same handle to
    // another object has replaced it.
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  if (m_hMenu && !m_temporary) ::DestroyMenu(m_hMenu);
}

CMenu* CMenu::FromHandlePermanent(HMENU h) {
  std::lock_guard<std::mutex> g(PermanentLock());
  auto it = Permanent().find(h);
  return it == Permanent().end() ? nullptr : it->second;
}

CMenu* CMenu::FromHandle(HMENU h) {
  if (!h) return nullptr;
  // An object the program made for this handle comes before a wrapper, so callers get back their
  // own object.
  if (CMenu* p = FromHandlePermanent(h)) return p;
  return CMenuWrappers::Of(h);
}

// Takes the menu over: the destructor will destroy it unless Detach is called first. Fails on a
// null handle, which is how a failed creation or load reaches the caller, and on an object that
// already holds a menu.
BOOL CMenu::Attach(HMENU h) {
  if (m_hMenu || !h) return FALSE;
  m_hMenu = h;
  std::lock_guard<std::mutex> g(PermanentLock());
  Permanent()[h] = this;
  return TRUE;
}

// The caller gets the handle and with it the duty to destroy the menu; the object can then attach
// another one.
HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h) {
    std::lock_guard<std::mutex> g(PermanentLock());
    auto it = Permanent().find(h);
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT id) { return Attach(::LoadMenu(nullptr, id)); }

BOOL CMenu::DestroyMenu() {
  // Detaching first empties the object and takes it out of the permanent map before the handle
  // dies.
  HMENU h = Detach();
  return h ? ::DestroyMenu(h) : FALSE;
}

int CMenu::GetMenuString(UINT item, CString& out, UINT flags) const {
  out = ::GetMenuStringOf(m_hMenu, item, flags);
  return out.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}

// ---- CMenuCmdUI

void CMenuCmdUI::Enable(BOOL on) {
  // Set before the early return, so the call is noted even when no item is changed.
  m_bEnableChanged = TRUE;
  if (m_pSubMenu || !m_pMenu) return;  // a popup's own item stays as it is
  m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

void CMenuCmdUI::SetCheck(int check) {
  if (m_pSubMenu || !m_pMenu) return;
  m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CMenuCmdUI::SetRadio(BOOL on) {
  if (m_pSubMenu || !m_pMenu) return;
  UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
  if (state == static_cast<UINT>(-1)) return;
  // CheckMenuItem cannot set the radio mark, so the item is rebuilt with ModifyMenu, which
  // replaces all its flags; those worth keeping are carried over from the current state.
  UINT flags = (state & ~(MF_CHECKED | MF_HILITE | MF_POPUP | 0xFF00u)) | MF_BYPOSITION;
  flags |= on ? (MF_CHECKED | MFT_RADIOCHECK) : 0;
  if (!on) flags &= ~MFT_RADIOCHECK;
  CString text;
  m_pMenu->GetMenuString(m_nIndex, text, MF_BYPOSITION);
  // For an owner-drawn item the old data value must be handed back in place of the text, or it
  // would be lost. ModifyMenu keeps the text of such an item by itself.
  m_pMenu->ModifyMenu(m_nIndex, flags, m_nID,
                      (state & MF_OWNERDRAW) ? reinterpret_cast<const char*>(::GetMenuItemData(*m_pMenu, m_nIndex, MF_BYPOSITION))
                                             : text.GetString());
}

void CMenuCmdUI::SetText(const char* text) {
  if (m_pSubMenu || !m_pMenu) return;
  UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
  // An owner-drawn item is left alone, since its last argument is data and not text.
  if (state == static_cast<UINT>(-1) || (state & MF_OWNERDRAW)) return;
  // Only the text changes: the item keeps its state.
  m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MFT_RADIOCHECK)),
                      m_nID, text);
}

// ---- CWnd's menu calls

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
// A null object takes the window's menu away.
BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
