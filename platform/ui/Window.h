// Windows: classes, creation and destruction, parent and owner, styles, showing,
// moving and sizing, rectangles and coordinate conversion, enable, focus, capture,
// cursors, text, properties and FindWindow, with the messages Windows sends for each.
// Screen and client coordinates are pixels, y down; a top-level window's rectangle
// is in screen coordinates, a child's in its parent's client coordinates. Windows
// here have no non-client area: the client rectangle is the window rectangle moved
// to (0, 0) (the X11 window manager draws frames around top-level windows).
#pragma once
#include "platform/core/String.h"
#include "platform/ui/WinDefs.h"

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  HCURSOR hCursor;
  DWORD backgroundColor;  // 0x00BBGGRR, or 0xFFFFFFFF for none (WM_ERASEBKGND then paints nothing)
  const char* lpszClassName;
};

struct CREATESTRUCT;
using LPCREATESTRUCT = CREATESTRUCT*;
struct CREATESTRUCT {
  void* lpCreateParams;
  HWND hwndParent;
  UINT_PTR id;  // hMenu: the control id of a child
  int cy;
  int cx;
  int y;
  int x;
  DWORD style;
  const char* lpszName;
  const char* lpszClass;
  DWORD dwExStyle;
};

inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// Registers a window class (names compared without regard to ASCII case); 0 when a
// class of that name exists or the proc is missing.
ATOM RegisterClass(const WNDCLASS* wc);
bool GetClassInfo(const char* className, WNDCLASS* out);
bool UnregisterClass(const char* className);

// Creates a window: WM_NCCREATE, WM_CREATE (-1 refuses: the window is destroyed and
// null returned), WM_SIZE, WM_MOVE, WM_PARENTNOTIFY to the parent of a child, then
// ShowWindow when WS_VISIBLE is in the style. A child needs a live parent.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int cx, int cy, HWND parent, UINT_PTR id, void* param);
// Destroys a window, its owned windows and children: WM_DESTROY to the window then to
// its children, WM_NCDESTROY to the children then to the window. Its handle is never
// given to another window.
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);
// The thread whose queue receives the window's messages.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

HWND GetParent(HWND hwnd);  // a child's parent, else a popup's owner, else null
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND parent);  // first child (z-order top); null parent: first top-level window
HWND GetDesktopWindow();
bool IsChild(HWND parent, HWND hwnd);
HWND GetAncestorTopLevel(HWND hwnd);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
inline LONG SetWindowLong(HWND hwnd, int index, LONG value) { return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value)); }
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
bool GetClassName(HWND hwnd, CString* out);

bool ShowWindow(HWND hwnd, int cmd);  // true when it was visible before
bool IsWindowVisible(HWND hwnd);      // visible itself and every ancestor
bool IsZoomed(HWND hwnd);
bool IsIconic(HWND hwnd);
bool MoveWindow(HWND hwnd, int x, int y, int cx, int cy, bool repaint);
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
bool BringWindowToTop(HWND hwnd);
bool GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
bool GetClientRect(HWND hwnd, LPRECT rect);  // (0, 0, width, height)
bool ClientToScreen(HWND hwnd, LPPOINT pt);
bool ScreenToClient(HWND hwnd, LPPOINT pt);
// Converts `count` points from one window's client coordinates to another's (null: the screen).
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count);
// The deepest visible, enabled window under a screen point (disabled children let
// the point through to their parent, as hit testing does).
HWND WindowFromPoint(POINT screenPt);
HWND ChildWindowFromPoint(HWND parent, POINT clientPt);

bool EnableWindow(HWND hwnd, bool enable);  // true when it was disabled before; WM_ENABLE
bool IsWindowEnabled(HWND hwnd);
HWND SetFocus(HWND hwnd);  // WM_KILLFOCUS to the old, WM_SETFOCUS to the new; the old focus
HWND GetFocus();           // the calling thread's focus window
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
bool SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
HWND GetCapture();

HCURSOR LoadCursor(void* instance, const char* name);  // stock cursors: IDC_ARROW ...
HCURSOR SetCursor(HCURSOR cursor);  // the previous cursor
HCURSOR GetCursor();
bool SetCursorPos(int x, int y);  // moves the pointer; the window under it gets WM_MOUSEMOVE
bool GetCursorPos(LPPOINT pt);
int ShowCursor(bool show);
// Which stock cursor a handle is (32512 IDC_ARROW ...), 0 for none or a custom one.
int CursorId(HCURSOR cursor);

bool SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* out, int size);  // bytes copied, cut to size - 1
int GetWindowTextLength(HWND hwnd);
CString GetWindowTextString(HWND hwnd);

bool SetProp(HWND hwnd, const char* name, HANDLE data);
HANDLE GetProp(HWND hwnd, const char* name);
HANDLE RemoveProp(HWND hwnd, const char* name);

// Top-level windows by class and title (either may be null: any); names compared
// without regard to ASCII case for the class and exactly for the title.
HWND FindWindow(const char* className, const char* windowName);
// Calls fn for each top-level window in z-order until it returns false.
bool EnumWindows(bool (*fn)(HWND, LPARAM), LPARAM param);

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Called for each new window before its first message (the framework attaches its
// window object there); one per thread, cleared by the call.
void SetWindowCreateHook(void (*hook)(HWND, void*), void* context);
