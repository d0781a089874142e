/*
 * Keeps one table of windows for the process and implements the Win32-style calls that create,
 * destroy, arrange, query and look up those windows. Handles are numbers resolved to records under
 * a single non-recursive lock, and a record pointer is good only while that lock is held. Calls
 * that change state follow one pattern: lock and update or copy what is needed, unlock, then send
 * the messages. Since a handler can destroy any window, code looks the handle up again after a
 * send before touching the record. SetWindowPos is the common path for position, size, z-order and
 * visibility, and ShowWindow, MoveWindow and BringWindowToTop all go through it.
 */
#include "platform/ui/Window.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiData.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/Cursor.h"
#include "platform/ui/Display.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Message.h"
#include "platform/ui/Surface.h"
#include "platform/ui/WinState.h"

namespace vkui {

// Folds only ASCII letters, so the result doesn't depend on the locale and bytes of other
// characters pass unchanged. Null gives an empty string. Class and property names are stored and
// compared in this form.
std::string Lower(const char* s) {
  std::string r = s ? s : "";
  for (char& c : r) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return r;
}

State& S() {
  // Never destroyed: detached threads and exit handlers may still look at it.
  static State* s = new State;
  return *s;
}

// Handles begin at 0x10000, so a null handle is simply not found and callers need no separate test
// for it.
WindowRec* Find(HWND h) {
  auto it = S().windows.find(reinterpret_cast<std::uintptr_t>(h));
  return it == S().windows.end() ? nullptr : it->second.get();
}

int CaptionHeight(const WindowRec* w) {
  // WS_CAPTION is made of two style bits, and both must be set, so a window with just a border
  // gets no strip.
  if (!(w->exStyle & WS_EX_MDICHILD) || (w->style & WS_CAPTION) != WS_CAPTION || w->maximized) return 0;
  // A window shorter than the strip gets a strip of its own height, which leaves a client height
  // of zero rather than a negative one.
  return std::min(kMDICaptionHeight, std::max(w->rect.Height(), 0));
}

CRect ClientArea(const WindowRec* w) {
  return CRect(0, 0, std::max(w->rect.Width(), 0), std::max(w->rect.Height() - CaptionHeight(w), 0));
}

// Adds up the offsets of the window and each ancestor. Without title strips, a child at (10, 20)
// in a top-level window at (100, 50) gives (110, 70). Each rect is relative to the parent's client
// area, so the parent's strip has to be added at every level.
CPoint ClientOrigin(const WindowRec* w) {
  CPoint p(w->rect.left, w->rect.top + CaptionHeight(w));
  while (w->parent) {
    w = Find(w->parent);
    if (!w) break;
    p.Offset(w->rect.left, w->rect.top + CaptionHeight(w));
  }
  return p;
}

// The current parent decides which list is searched, so call this before changing w->parent. A
// handle that isn't in the list does no harm.
void RemoveFromSiblings(WindowRec* w) {
  std::vector<HWND>* list = &S().topLevel;
  if (w->parent) {
    WindowRec* p = Find(w->parent);
    if (!p) return;
    list = &p->children;
  }
  list->erase(std::remove(list->begin(), list->end(), w->handle), list->end());
}

}  // namespace vkui

using namespace vkui;

namespace {

// A one-shot hook, kept per thread so that it can't catch a window another thread happens to
// create at the same time. CreateWindowEx clears it before running it.
thread_local void (*t_createHook)(HWND, void*) = nullptr;
thread_local void* t_createContext = nullptr;

// Needs the lock held. A null name becomes an empty key, which matches nothing because
// RegisterClass refuses empty names.
std::shared_ptr<ClassRec> FindClass(const char* name) {
  std::string key = Lower(name);
  for (auto& c : S().classes) {
    if (c->name == key) return c;
  }
  return nullptr;
}

// True only if the window and all its ancestors have WS_VISIBLE. A null window or a parent that
// can't be found counts as hidden. Lock held.
bool VisibleChain(const WindowRec* w) {
  while (w) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (!w->parent) return true;
    w = Find(w->parent);
  }
  return false;
}

// Follows parent links only, not owners, so an owned popup is its own top-level window. Lock held.
HWND TopLevelOf(HWND h) {
  WindowRec* w = Find(h);
  while (w && w->parent) w = Find(w->parent);
  return w ? w->handle : nullptr;
}

// The client area of the window's parent, or the screen for a top-level window.
CRect ParentArea(const WindowRec* w) {
  if (w->parent) {
    if (WindowRec* p = Find(w->parent)) return ClientArea(p);
  }
  if (S().display) return S().display->ScreenRect();
  // Stands in for the screen until a display exists; CreateWindowEx falls back to the same size.
  return CRect(0, 0, 1280, 1024);
}

// Lists a window before its children, and appends to what the list already holds. Lock held.
void CollectSubtree(HWND h, std::vector<HWND>* out) {
  WindowRec* w = Find(h);
  if (!w) return;
  out->push_back(h);
  for (HWND c : w->children) CollectSubtree(c, out);
}

// Tells the parent before its children. The child list is read after the parent's handler has run,
// so children which that handler removed are not visited. It is copied because the lock can't be
// held during the sends.
void SendDestroy(HWND h) {
  SendMessage(h, WM_DESTROY, 0, 0);
  std::vector<HWND> kids;
  {
    std::lock_guard<std::mutex> lk(S().m);
    if (WindowRec* w = Find(h)) kids = w->children;
  }
  for (HWND c : kids) SendDestroy(c);
}

// Takes the tree apart from the leaves up: each window gets WM_NCDESTROY after its children are
// gone, while its own handle still resolves. Only then are the references to it cleared and its
// record erased.
void FreeWindow(HWND h) {
  std::vector<HWND> kids;
  {
    std::lock_guard<std::mutex> lk(S().m);
    if (WindowRec* w = Find(h)) kids = w->children;
  }
  for (HWND c : kids) FreeWindow(c);
  SendMessage(h, WM_NCDESTROY, 0, 0);
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(h);
  if (!w) return;
  if (ThreadQueue* q = QueueOf(w->threadId)) {
    auto& t = q->timers;
    // Timers refer to the window by handle, so they have to go with it or they would outlive it in
    // the queue.
    t.erase(std::remove_if(t.begin(), t.end(), [h](const TimerRec& r) { return r.hwnd == h; }), t.end());
    if (q->focus == h) q->focus = nullptr;
    if (q->active == h) q->active = nullptr;
  }
  if (S().capture == h) S().capture = nullptr;
  if (S().foreground == h) S().foreground = nullptr;
  bool top = !w->parent;
  RemoveFromSiblings(w);
  if (top && S().display) S().display->WindowDestroyed(h);
  ForgetTrayIconsOf(h);
  FreeSurface(w);
  // This frees the record, and w dangles from here on. Everything that reads w has to come before
  // it.
  S().windows.erase(reinterpret_cast<std::uintptr_t>(h));
  WakeAll();
}

// A hidden child is skipped with its whole subtree. The starting window isn't tested, so the
// caller must know that it is visible. Lock held.
void InvalidateTree(WindowRec* w) {
  AddInvalid(w, ClientArea(w), true);
  for (HWND c : w->children) {
    WindowRec* k = Find(c);
    if (k && (k->style & WS_VISIBLE)) InvalidateTree(k);
  }
}

// Makes the top-level window of h the foreground window and the active window of its thread. A
// null or unknown handle clears the foreground. The state changes before any message goes out, so
// a handler that asks already sees the new window.
void Activate(HWND h) {
  HWND old;
  {
    std::lock_guard<std::mutex> lk(S().m);
    h = TopLevelOf(h);
    old = S().foreground;
    // Activating the window that is already in front sends nothing, which also ends recursion from
    // a handler that activates it again.
    if (old == h) return;
    S().foreground = h;
    if (WindowRec* w = Find(h)) {
      if (ThreadQueue* q = QueueOf(w->threadId)) q->active = h;
    }
  }
  if (old && IsWindow(old)) SendMessage(old, WM_ACTIVATE, 0 /*WA_INACTIVE*/, reinterpret_cast<LPARAM>(h));
  if (h) SendMessage(h, WM_ACTIVATE, 1 /*WA_ACTIVE*/, reinterpret_cast<LPARAM>(old));
}

}  // namespace

// Returns 0 for a missing procedure, an empty name, or a name already taken in any letter case.
ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || !*wc->lpszClassName) return 0;
  std::lock_guard<std::mutex> lk(S().m);
  if (FindClass(wc->lpszClassName)) return 0;
  auto c = std::make_shared<ClassRec>();
  c->name = Lower(wc->lpszClassName);
  c->wc = *wc;
  c->wc.lpszClassName = nullptr;  // the caller's string may not live on
  S().classes.push_back(c);
  return static_cast<ATOM>(0xC000 + S().classes.size());
}

// Pass a null out to ask only whether the class exists. The copied structure has a null
// lpszClassName, since RegisterClass clears it.
bool GetClassInfo(const char* className, WNDCLASS* out) {
  std::lock_guard<std::mutex> lk(S().m);
  auto c = FindClass(className);
  if (!c) return false;
  if (out) *out = c->wc;
  return true;
}

bool UnregisterClass(const char* className) {
  std::lock_guard<std::mutex> lk(S().m);
  auto c = FindClass(className);
  if (!c) return false;
  // Looks at the windows of all threads, since the class list is shared by them.
  for (auto& [k, w] : S().windows) {
    if (w->cls == c) return false;  // still in use
  }
  auto& v = S().classes;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
  return true;
}

void SetWindowCreateHook(void (*hook)(HWND, void*), void* context) {
  t_createHook = hook;
  t_createContext = context;
}

// Builds the record under the lock, then runs the creation messages without it: WM_NCCREATE,
// WM_CREATE, WM_SIZE, WM_MOVE, the parent's notification and finally showing. Any handler may
// destroy the window on the way, so the handle is tested again and null is returned if it is gone.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int cx, int cy, HWND parent, UINT_PTR id, void* param) {
  HWND h;
  // The fields run cy, cx, y, x, the reverse of the parameters. The structure lives on this stack
  // frame, so handlers may use its address only during the send.
  CREATESTRUCT cs{param, parent, id, cy, cx, y, x, style, windowName, className, exStyle};
  {
    std::lock_guard<std::mutex> lk(S().m);
    auto cls = FindClass(className);
    if (!cls) return nullptr;
    WindowRec* p = parent ? Find(parent) : nullptr;
    // A parent that is being destroyed takes no new children, because the walk that tears its tree
    // down may already have passed.
    if (parent && (!p || p->destroying)) return nullptr;
    if ((style & WS_CHILD) && !p) return nullptr;
    auto w = std::make_unique<WindowRec>();
    h = reinterpret_cast<HWND>(S().nextHandle);
    // Handles only climb here, 0x10000, then 0x10004, and destroying a window gives none back, so
    // a stale handle doesn't come to mean a newer window.
    S().nextHandle += 4;
    w->handle = h;
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    // The window starts hidden and in its normal state whatever the caller asked for. The original
    // style is read again at the end, where ShowWindow applies these bits with their messages.
    w->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    w->exStyle = exStyle;
    w->threadId = GetCurrentThreadId();
    // The thread that makes a window has a message queue from then on, so that a
    // send from another thread waits to be served instead of finding no queue.
    MyQueue();
    w->order = S().nextOrder++;
    w->text = windowName ? windowName : "";
    CRect area;
    if (style & WS_CHILD) {
      w->parent = parent;
      w->id = id;
      area = ClientArea(p);
    } else {
      // A control passed as the parent of a popup is replaced by its top-level window, so owners
      // are top-level windows at this point.
      w->owner = parent ? TopLevelOf(parent) : nullptr;
      area = S().display ? S().display->ScreenRect() : CRect(0, 0, 1280, 1024);
    }
    // Only x and cx are tested for the default, and each decides for its partner too. On a 1280 by
    // 1024 screen at (0, 0), a top-level window with both defaults lands at (40, 40) and measures
    // 960 by 768.
    if (x == CW_USEDEFAULT) { x = (style & WS_CHILD) ? 0 : area.left + 40; y = (style & WS_CHILD) ? 0 : area.top + 40; }
    if (cx == CW_USEDEFAULT) { cx = area.Width() * 3 / 4; cy = area.Height() * 3 / 4; }
    w->rect = CRect(x, y, x + std::max(cx, 0), y + std::max(cy, 0));
    // The creation messages have to show the resolved numbers, not CW_USEDEFAULT or a negative
    // size.
    cs.x = x; cs.y = y; cs.cx = w->rect.Width(); cs.cy = w->rect.Height();
    ResizeSurface(w.get());
    // Noted now because w is empty once it has been moved into the table.
    bool top = !w->parent;
    if (w->parent) {
      p->children.push_back(h);  // later siblings below earlier ones, as in a dialog's tab order
    } else {
      S().topLevel.insert(S().topLevel.begin(), h);
    }
    S().windows.emplace(reinterpret_cast<std::uintptr_t>(h), std::move(w));
    if (top && S().display) S().display->WindowCreated(h);
  }
  // Runs before the first message, so the hook can prepare the window ahead of WM_NCCREATE. The
  // slot is emptied first; otherwise a window created inside the hook would run it again.
  if (t_createHook) {
    auto hook = t_createHook;
    void* ctx = t_createContext;
    t_createHook = nullptr;
    t_createContext = nullptr;
    hook(h, ctx);
  }
  // A refusal here frees the window without WM_DESTROY, as WM_CREATE was never sent. A refusal
  // from WM_CREATE below takes the full DestroyWindow path.
  if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    FreeWindow(h);
    return nullptr;
  }
  if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  if (!IsWindow(h)) return nullptr;
  RefreshCaption(h);
  CRect r;
  GetClientRect(h, &r);
  // The rectangle was set directly, not through SetWindowPos, so the first size and position are
  // announced by hand.
  SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
  CRect wr;
  {
    std::lock_guard<std::mutex> lk(S().m);
    if (WindowRec* w = Find(h)) wr = w->rect;
  }
  SendMessage(h, WM_MOVE, 0, MAKELPARAM(wr.left, wr.top));
  if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY) && IsWindow(parent)) {
    SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<int>(id)), reinterpret_cast<LPARAM>(h));
  }
  if (IsWindow(h) && (style & WS_VISIBLE)) {
    // If both bits were asked for, maximised wins over minimised.
    ShowWindow(h, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
  }
  return IsWindow(h) ? h : nullptr;
}

// Works in a fixed order: notify the parent, hide, destroy owned windows, mark the tree, drop the
// capture, send WM_DESTROY downwards, then free upwards. Only the thread that created the window
// may do this; others get false.
bool DestroyWindow(HWND hwnd) {
  HWND parent;
  UINT_PTR id;
  DWORD exStyle;
  bool visible;
  std::vector<HWND> owned;
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(hwnd);
    if (!w || w->destroying || w->threadId != GetCurrentThreadId()) return false;
    // Set before any message goes out, so a handler that destroys the same window again gets false
    // instead of starting over.
    w->destroying = true;
    parent = w->parent;
    id = w->id;
    exStyle = w->exStyle;
    visible = (w->style & WS_VISIBLE) != 0;
    // The handles are copied out because destroying an owned window erases it from the very map
    // being walked here.
    for (auto& [k, o] : S().windows) {
      if (o->owner == hwnd && !o->destroying) owned.push_back(o->handle);
    }
  }
  if (parent && !(exStyle & WS_EX_NOPARENTNOTIFY)) {
    SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<int>(id)), reinterpret_cast<LPARAM>(hwnd));
  }
  if (visible) {
    // Hiding through SetWindowPos also invalidates the area the window covered in its parent.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (HWND o : owned) DestroyWindow(o);
  HWND capture = nullptr;
  {
    std::lock_guard<std::mutex> lk(S().m);
    std::vector<HWND> tree;
    CollectSubtree(hwnd, &tree);
    for (HWND t : tree) {
      // Marks the descendants too: from here on they refuse the focus, new children and a
      // DestroyWindow of their own.
      if (WindowRec* w = Find(t)) w->destroying = true;
    }
    // The capture is taken away while its holder still exists, so that the holder can be told with
    // WM_CAPTURECHANGED.
    if (std::find(tree.begin(), tree.end(), S().capture) != tree.end()) {
      capture = S().capture;
      S().capture = nullptr;
    }
  }
  if (capture) SendMessage(capture, WM_CAPTURECHANGED, 0, 0);
  SendDestroy(hwnd);
  FreeWindow(hwnd);
  return true;
}

// Stays true during WM_DESTROY and WM_NCDESTROY, since the record goes after them. The answer can
// be out of date as soon as the lock is released.
bool IsWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().m);
  return Find(hwnd) != nullptr;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
  std::lock_guard<std::mutex> lk(S().m);
  // Every window reports the same process number, and it is filled in even for an unknown handle.
  if (processId) *processId = 1;
  WindowRec* w = Find(hwnd);
  return w ? w->threadId : 0;
}

HWND GetParent(HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w) return nullptr;
  // A top-level window reports its owner here, so a non-null result doesn't prove that the window
  // is a child.
  return w->parent ? w->parent : w->owner;
}

// Moves a window to another parent's list, or to the top-level list for null. The rect keeps its
// numbers, which are then read in the new parent's coordinates.
HWND SetParent(HWND hwnd, HWND newParent) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  WindowRec* p = newParent ? Find(newParent) : nullptr;
  if (!w || (newParent && !p)) return nullptr;
  for (WindowRec* a = p; a; a = a->parent ? Find(a->parent) : nullptr) {
    if (a == w) return nullptr;  // a window cannot become its own descendant
  }
  HWND old = w->parent;
  RemoveFromSiblings(w);
  if (p) {
    w->parent = newParent;
    w->style |= WS_CHILD;
    // Goes in on top of its new siblings, while a newly created child goes in at the bottom.
    p->children.insert(p->children.begin(), hwnd);
  } else {
    w->parent = nullptr;
    S().topLevel.insert(S().topLevel.begin(), hwnd);
  }
  // A window that had no parent returns the desktop handle, so null is left to mean failure.
  return old ? old : GetDesktopWindow();
}

// A fixed value below the first window handle. It has no record in the table, so Find returns null
// for it and callers have to test for it themselves.
HWND GetDesktopWindow() { return reinterpret_cast<HWND>(0x8000); }

HWND GetWindow(HWND hwnd, UINT relation) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  const std::vector<HWND>* list = &S().topLevel;
  if (w->parent) {
    WindowRec* p = Find(w->parent);
    if (!p) return nullptr;
    list = &p->children;
  }
  if (list->empty()) return nullptr;
  auto it = std::find(list->begin(), list->end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return list->front();
    case GW_HWNDLAST: return list->back();
    // Next means one lower in z-order. With siblings A, B, C from the top, the next of A is B, and
    // the next of C is null.
    case GW_HWNDNEXT: return (it == list->end() || it + 1 == list->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == list->begin() || it == list->end()) ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND parent) {
  std::lock_guard<std::mutex> lk(S().m);
  if (!parent || parent == GetDesktopWindow()) return S().topLevel.empty() ? nullptr : S().topLevel.front();
  WindowRec* w = Find(parent);
  return (!w || w->children.empty()) ? nullptr : w->children.front();
}

// Counts descendants at any depth, but not the window itself nor windows that are merely owned.
bool IsChild(HWND parent, HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  while (w && w->parent) {
    if (w->parent == parent) return true;
    w = Find(w->parent);
  }
  return false;
}

HWND GetAncestorTopLevel(HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().m);
  return TopLevelOf(hwnd);
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: {
      // These two bits are held as flags, not in the stored style, and are merged in only for the
      // caller.
      DWORD s = w->style;
      if (w->maximized) s |= WS_MAXIMIZE;
      if (w->minimized) s |= WS_MINIMIZE;
      return static_cast<LONG_PTR>(s);
    }
    case GWL_EXSTYLE: return w->exStyle;
    case GWL_ID: return static_cast<LONG_PTR>(w->id);
    case GWLP_USERDATA: return w->userData;
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    default: return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  bool enable = false;
  LONG_PTR old = 0;
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
      case GWL_STYLE:
        old = w->style;
        // Visibility and the enabled state keep their own calls and messages.
        w->style = (static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE)) | (w->style & WS_VISIBLE);
        // XOR leaves the bits that differ, so WM_ENABLE follows only when the disabled bit really
        // changed.
        enable = ((old ^ w->style) & WS_DISABLED) != 0;
        break;
      case GWL_EXSTYLE: old = w->exStyle; w->exStyle = static_cast<DWORD>(value); break;
      case GWL_ID: old = static_cast<LONG_PTR>(w->id); w->id = static_cast<UINT_PTR>(value); break;
      case GWLP_USERDATA: old = w->userData; w->userData = value; break;
      case GWLP_WNDPROC:
        // The previous procedure goes back to the caller, who can pass unhandled messages to it
        // with CallWindowProc.
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
      default: return 0;
    }
  }
  // Has to stand outside the block above, because GetWindowLongPtr takes the same lock.
  if (enable) SendMessage(hwnd, WM_ENABLE, (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_DISABLED) ? 0 : 1, 0);
  return old;
}

int GetDlgCtrlID(HWND hwnd) { return static_cast<int>(GetWindowLongPtr(hwnd, GWL_ID)); }

HWND GetDlgItem(HWND parent, int id) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* p = Find(parent);
  if (!p) return nullptr;
  // Searches direct children only. If several share an id, the topmost one wins.
  for (HWND c : p->children) {
    WindowRec* w = Find(c);
    if (w && static_cast<int>(w->id) == id) return c;
  }
  return nullptr;
}

bool GetClassName(HWND hwnd, CString* out) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w) return false;
  *out = CString(w->cls->name);
  return true;
}

// Returns whether the window's own visible bit was set before, without regard to its ancestors.
// The maximised and minimised flags are changed here, and SetWindowPos does the rest.
bool ShowWindow(HWND hwnd, int cmd) {
  bool wasVisible, maximized, minimized, top;
  CRect restore, full;
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(hwnd);
    if (!w) return false;
    wasVisible = (w->style & WS_VISIBLE) != 0;
    maximized = w->maximized;
    minimized = w->minimized;
    restore = w->restoreRect;
    full = ParentArea(w);
    top = !w->parent;
  }
  const UINT keep = SWP_NOZORDER | SWP_NOACTIVATE;
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return false;
      SendMessage(hwnd, WM_SHOWWINDOW, 0, 0);
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | keep);
      return true;
    case SW_SHOWMAXIMIZED: {
      if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
      {
        std::lock_guard<std::mutex> lk(S().m);
        WindowRec* w = Find(hwnd);
        if (!w) return wasVisible;
        // Saves the rectangle only from the normal state. A window that is maximised and then
        // minimised therefore still restores to its normal place, not to the full area.
        if (!w->maximized && !w->minimized) w->restoreRect = w->rect;
        // The flag has to be set before SetWindowPos, since CaptionHeight reads it to work out the
        // new client area.
        w->maximized = true;
        w->minimized = false;
      }
      SetWindowPos(hwnd, nullptr, full.left, full.top, full.Width(), full.Height(), SWP_SHOWWINDOW | keep);
      break;
    }
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: {
      if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
      {
        std::lock_guard<std::mutex> lk(S().m);
        WindowRec* w = Find(hwnd);
        if (!w) return wasVisible;
        if (!w->maximized && !w->minimized) w->restoreRect = w->rect;
        w->minimized = true;
        w->maximized = false;
      }
      // Minimising keeps the rectangle as it was and changes only the flag. No size change is
      // seen, so WM_SIZE is sent separately below.
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | keep);
      SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
      return wasVisible;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
      if (maximized || minimized) {
        {
          std::lock_guard<std::mutex> lk(S().m);
          if (WindowRec* w = Find(hwnd)) { w->maximized = false; w->minimized = false; }
        }
        SetWindowPos(hwnd, nullptr, restore.left, restore.top, restore.Width(), restore.Height(), SWP_SHOWWINDOW | keep);
      } else {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | keep);
      }
      break;
    default:  // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE
      if (wasVisible) return true;
      SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | keep);
      // These two commands show the window but leave the activation where it is.
      if (cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE) return wasVisible;
      break;
  }
  if (top && IsWindow(hwnd)) Activate(hwnd);
  return wasVisible;
}

bool IsWindowVisible(HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().m);
  return VisibleChain(Find(hwnd));
}

bool IsZoomed(HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  return w && w->maximized;
}

bool IsIconic(HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  return w && w->minimized;
}

bool MoveWindow(HWND hwnd, int x, int y, int cx, int cy, bool repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

namespace {
// Flags Windows adds to WM_WINDOWPOSCHANGED when the client did not move or change size.
constexpr UINT kNoClientSize = 0x0800;
constexpr UINT kNoClientMove = 0x1000;
}  // namespace

// Runs in two locked steps with WM_WINDOWPOSCHANGING between them. The handler may edit pos, and
// the edited values are the ones applied. Repainting, the display and the captions are then
// brought up to date before WM_WINDOWPOSCHANGED reports the outcome.
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(hwnd);
    if (!w) return false;
    // Fills the unused fields with current values, so the handler sees real numbers and the second
    // step can apply pos without testing these flags again.
    if (flags & SWP_NOMOVE) { pos.x = w->rect.left; pos.y = w->rect.top; }
    if (flags & SWP_NOSIZE) { pos.cx = w->rect.Width(); pos.cy = w->rect.Height(); }
  }
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(hwnd);
    if (!w) return false;
    CRect old = w->rect;
    // Taken before the style changes; comparing it with the later value shows whether the window
    // has just appeared or gone.
    bool wasVisible = VisibleChain(w);
    CRect now(pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0));
    bool moved = now.left != old.left || now.top != old.top;
    bool sized = now.Width() != old.Width() || now.Height() != old.Height();
    w->rect = now;
    // Maximising takes the title strip away: the client changes size with the window kept.
    if (w->pixels && w->pixels->height != ClientArea(w).Height()) sized = true;
    if (sized) ResizeSurface(w);
    if (pos.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    if (!(pos.flags & SWP_NOZORDER)) {
      // Takes the window out before looking for the insertion point. From A, B, C, placing C after
      // A gives A, B and then A, C, B.
      RemoveFromSiblings(w);
      std::vector<HWND>* list = &S().topLevel;
      if (w->parent) list = &Find(w->parent)->children;
      if (pos.hwndInsertAfter == HWND_BOTTOM) {
        list->push_back(hwnd);
      } else if (pos.hwndInsertAfter == HWND_TOP) {
        list->insert(list->begin(), hwnd);
      } else {
        auto it = std::find(list->begin(), list->end(), pos.hwndInsertAfter);
        // An insertAfter that isn't among the siblings puts the window on top.
        list->insert(it == list->end() ? list->begin() : it + 1, hwnd);
      }
    }
    bool visible = VisibleChain(w);
    if (visible && !wasVisible) {
      // Shown: the window and every visible window inside it need painting.
      InvalidateTree(w);
    } else if (visible && ((sized && !(pos.flags & SWP_NOREDRAW) &&
                                     (w->cls->wc.style & (CS_HREDRAW | CS_VREDRAW))))) {
      // Either redraw style repaints the whole client area on any change of size, whichever
      // direction changed.
      AddInvalid(w, ClientArea(w), true);
    } else if (visible && sized && !(pos.flags & SWP_NOREDRAW)) {
      // Otherwise only the newly gained strips are painted. Growing a window without a title strip
      // from 200 by 100 to 260 by 130 adds (200, 0, 260, 130) and (0, 100, 260, 130). Shrinking
      // adds nothing.
      if (now.Width() > old.Width()) AddInvalid(w, CRect(old.Width(), 0, now.Width(), now.Height()), true);
      if (now.Height() > old.Height()) AddInvalid(w, CRect(0, old.Height(), now.Width(), now.Height()), true);
    }
    if (w->parent && wasVisible && (moved || sized || !visible)) {
      // The old rectangle is already in the parent's client coordinates, so the parent can repaint
      // what the child covered without a conversion.
      if (WindowRec* p = Find(w->parent)) AddInvalid(p, old, true);
    }
    if (!moved) pos.flags |= kNoClientMove;
    if (!sized) pos.flags |= kNoClientSize;
    if (!w->parent && S().display) {
      if (moved || sized) S().display->WindowMoved(hwnd, now);
      if (visible != wasVisible) S().display->WindowShown(hwnd, visible);
    }
  }
  // Waits until the lock is released, and is skipped when the client size stayed the same.
  if ((pos.flags & kNoClientSize) == 0) RefreshCaption(hwnd);
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return true;
}

bool BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool GetWindowRect(HWND hwnd, LPRECT rect) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w || !rect) return false;
  CPoint o = ClientOrigin(w);
  // ClientOrigin lies below the title strip, so its height is taken off again to reach the
  // window's outer top edge.
  o.y -= CaptionHeight(w);
  *rect = CRect(o.x, o.y, o.x + w->rect.Width(), o.y + w->rect.Height());
  return true;
}

bool GetClientRect(HWND hwnd, LPRECT rect) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w || !rect) return false;
  *rect = ClientArea(w);
  return true;
}

bool ClientToScreen(HWND hwnd, LPPOINT pt) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w || !pt) return false;
  CPoint o = ClientOrigin(w);
  pt->x += o.x;
  pt->y += o.y;
  return true;
}

bool ScreenToClient(HWND hwnd, LPPOINT pt) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w || !pt) return false;
  CPoint o = ClientOrigin(w);
  pt->x -= o.x;
  pt->y -= o.y;
  return true;
}

// With origins (100, 50) and (30, 20) the shift is (70, 30), so the point (5, 5) becomes (75, 35).
// An unknown handle returns 0 and leaves the points alone, but 0 is also the result when the
// origins coincide.
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
  std::lock_guard<std::mutex> lk(S().m);
  CPoint a, b;
  if (from) { WindowRec* w = Find(from); if (!w) return 0; a = ClientOrigin(w); }
  if (to) { WindowRec* w = Find(to); if (!w) return 0; b = ClientOrigin(w); }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) { pts[i].x += dx; pts[i].y += dy; }
  return MAKELONG(dx, dy);
}

namespace {
// Finds the deepest child under a point given in w's client coordinates, trying the topmost first.
// Hidden, disabled and transparent children are passed over, so the point falls to a sibling
// beneath or to the parent. Lock held.
HWND ChildAt(WindowRec* w, CPoint clientPt) {
  for (HWND c : w->children) {
    WindowRec* k = Find(c);
    if (!k || !(k->style & WS_VISIBLE) || (k->style & WS_DISABLED) || (k->exStyle & WS_EX_TRANSPARENT) ||
        !k->rect.PtInRect(clientPt)) {
      continue;
    }
    // On the child's title strip the converted y is negative, which normally misses its children
    // and yields the child itself.
    HWND deeper = ChildAt(k, CPoint(clientPt.x - k->rect.left, clientPt.y - k->rect.top - CaptionHeight(k)));
    return deeper ? deeper : c;
  }
  return nullptr;
}
}  // namespace

HWND WindowFromPoint(POINT screenPt) {
  std::lock_guard<std::mutex> lk(S().m);
  for (HWND t : S().topLevel) {
    WindowRec* w = Find(t);
    // A minimised window keeps its old rectangle, so it must be left out explicitly or it would
    // still catch the point.
    if (!w || !(w->style & WS_VISIBLE) || w->minimized || !w->rect.PtInRect(screenPt)) continue;
    // A disabled top-level window blocks the point instead of letting it through to the windows
    // behind, unlike a disabled child.
    if (w->style & WS_DISABLED) return nullptr;
    HWND c = ChildAt(w, CPoint(screenPt.x - w->rect.left, screenPt.y - w->rect.top - CaptionHeight(w)));
    return c ? c : t;
  }
  return nullptr;
}

// Looks one level deep and, unlike WindowFromPoint, includes hidden and disabled children. A point
// outside the client area gives null, and one on no child gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT clientPt) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(parent);
  if (!w) return nullptr;
  if (!ClientArea(w).PtInRect(clientPt)) return nullptr;
  for (HWND c : w->children) {
    WindowRec* k = Find(c);
    if (k && k->rect.PtInRect(clientPt)) return c;
  }
  return parent;
}

bool EnableWindow(HWND hwnd, bool enable) {
  bool wasDisabled;
  HWND focusLost = nullptr;
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(hwnd);
    if (!w) return false;
    wasDisabled = (w->style & WS_DISABLED) != 0;
    // Both sides mean disabled, so equality says that nothing would change and no message is sent.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
      ThreadQueue* q = QueueOf(w->threadId);
      if (q && q->focus && (q->focus == hwnd)) focusLost = hwnd;
      if (S().capture == hwnd) S().capture = nullptr;
    }
  }
  if (focusLost) SetFocus(nullptr);
  SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

bool IsWindowEnabled(HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED);
}

// The focus belongs to the queue of the window's thread; null clears that of the calling thread.
// Null is returned both for a refused window and when nothing had the focus.
HWND SetFocus(HWND hwnd) {
  HWND old;
  {
    std::lock_guard<std::mutex> lk(S().m);
    ThreadQueue* q = &MyQueue();
    if (hwnd) {
      WindowRec* w = Find(hwnd);
      if (!w || w->destroying) return nullptr;
      q = QueueOf(w->threadId);
      if (!q) return nullptr;
    }
    old = q->focus;
    if (old == hwnd) return old;
    // Stored before the messages, so a handler that asks for the focus sees the new holder. Both
    // handles are tested again below because the first handler may destroy either window.
    q->focus = hwnd;
  }
  if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && IsWindow(hwnd)) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  std::lock_guard<std::mutex> lk(S().m);
  HWND f = MyQueue().focus;
  return Find(f) ? f : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
  // Has to be read first, since Activate overwrites it.
  HWND old = GetActiveWindow();
  Activate(hwnd);
  return old;
}

HWND GetActiveWindow() {
  std::lock_guard<std::mutex> lk(S().m);
  HWND a = MyQueue().active;
  return Find(a) ? a : nullptr;
}

bool SetForegroundWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return false;
  Activate(hwnd);
  // Activate finds the top-level window by itself, but raising needs it by name, or only a child
  // would move among its siblings.
  BringWindowToTop(GetAncestorTopLevel(hwnd));
  return true;
}

HWND GetForegroundWindow() {
  std::lock_guard<std::mutex> lk(S().m);
  return Find(S().foreground) ? S().foreground : nullptr;
}

// There is one capture for all threads. Capturing again with the same window changes nothing and
// sends no message.
HWND SetCapture(HWND hwnd) {
  HWND old;
  {
    std::lock_guard<std::mutex> lk(S().m);
    if (!Find(hwnd)) return nullptr;
    old = S().capture;
    S().capture = hwnd;
  }
  if (old && old != hwnd) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

bool ReleaseCapture() {
  HWND old;
  {
    std::lock_guard<std::mutex> lk(S().m);
    old = S().capture;
    S().capture = nullptr;
  }
  if (old) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

HWND GetCapture() {
  std::lock_guard<std::mutex> lk(S().m);
  return S().capture;
}

HCURSOR LoadCursor(void* instance, const char* name) {
  // The name may be a number carried in the pointer instead of a string, so it is compared as an
  // integer before anything reads it as text.
  auto v = reinterpret_cast<std::uintptr_t>(name);
  if (instance == nullptr && v >= 32512 && v <= 32651) return reinterpret_cast<HCURSOR>(v);
  return instance ? LoadOwnCursor(name) : nullptr;  // our own numbered cursors (Cursor.cpp)
}

// The reverse of LoadCursor for the system range; 0 means null or a cursor outside that range.
int CursorId(HCURSOR cursor) {
  auto v = reinterpret_cast<std::uintptr_t>(cursor);
  return (v >= 32512 && v <= 32651) ? static_cast<int>(v) : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  std::lock_guard<std::mutex> lk(S().m);
  HCURSOR old = S().cursor;
  S().cursor = cursor;
  // The display hears only of real changes, so setting the same cursor on every mouse move costs
  // little.
  if (old != cursor && S().display) S().display->SetCursorShape(cursor);
  return old;
}

HCURSOR GetCursor() {
  std::lock_guard<std::mutex> lk(S().m);
  return S().cursor;
}

// Calls add up instead of switching: from 0, two hides give -2, and one show then gives -1.
int ShowCursor(bool show) {
  std::lock_guard<std::mutex> lk(S().m);
  S().cursorShown += show ? 1 : -1;
  return S().cursorShown;
}

bool GetCursorPos(LPPOINT pt) {
  if (!pt) return false;
  std::lock_guard<std::mutex> lk(S().m);
  *pt = S().cursorPos;
  return true;
}

bool SetWindowText(HWND hwnd, const char* text) {
  if (!IsWindow(hwnd)) return false;
  // Goes through the window procedure instead of writing the record, so a control can handle its
  // own text. Null is sent as an empty string.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, char* out, int size) {
  if (!out || size <= 0) return 0;
  // Leaves a valid empty string in the buffer if the window is gone.
  out[0] = '\0';
  if (!IsWindow(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(out)));
}

int GetWindowTextLength(HWND hwnd) {
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

CString GetWindowTextString(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  CString s;
  // The extra character is for the terminator. Length and text are fetched by separate messages,
  // so text that grows in between is cut to the first length.
  GetWindowText(hwnd, s.GetBuffer(n + 1), n + 1);
  s.ReleaseBuffer();
  return s;
}

bool SetProp(HWND hwnd, const char* name, HANDLE data) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w || !name) return false;
  std::string key = Lower(name);
  for (auto& p : w->props) {
    // Setting a name again replaces its value, so a name occurs at most once in the list and the
    // lookups can stop at the first match.
    if (p.first == key) { p.second = data; return true; }
  }
  w->props.emplace_back(key, data);
  return true;
}

HANDLE GetProp(HWND hwnd, const char* name) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w || !name) return nullptr;
  std::string key = Lower(name);
  for (auto& p : w->props) {
    if (p.first == key) return p.second;
  }
  // Null also comes back for a property stored as null, so it doesn't prove that the name is
  // absent.
  return nullptr;
}

HANDLE RemoveProp(HWND hwnd, const char* name) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w || !name) return nullptr;
  std::string key = Lower(name);
  for (auto it = w->props.begin(); it != w->props.end(); ++it) {
    if (it->first == key) {
      // Copied out first, because erasing the entry ends the iterator's use. The handle goes back
      // to the caller and is not released here.
      HANDLE d = it->second;
      w->props.erase(it);
      return d;
    }
  }
  return nullptr;
}

// Returns the topmost match among top-level windows. A null argument matches anything, and the
// title is compared with the stored text without sending a message.
HWND FindWindow(const char* className, const char* windowName) {
  std::lock_guard<std::mutex> lk(S().m);
  std::string cls = className ? Lower(className) : "";
  for (HWND t : S().topLevel) {
    WindowRec* w = Find(t);
    if (!w || w->destroying) continue;
    if (className && w->cls->name != cls) continue;
    if (windowName && !(w->text == windowName)) continue;
    return t;
  }
  return nullptr;
}

bool EnumWindows(bool (*fn)(HWND, LPARAM), LPARAM param) {
  std::vector<HWND> list;
  {
    std::lock_guard<std::mutex> lk(S().m);
    // Works on a copy, so the callback may create, destroy or reorder windows. Windows destroyed
    // meanwhile are skipped, and new ones aren't visited.
    list = S().topLevel;
  }
  for (HWND h : list) {
    if (IsWindow(h) && !fn(h, param)) return false;
  }
  return true;
}

// Calls the procedure directly on the current thread, with no queue and no lock involved.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}
