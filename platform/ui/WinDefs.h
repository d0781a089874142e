// Window handles, message parameters and the message, style and key codes the
// system's window code names, with the values Windows gives them (callers store and
// compare these numbers, and the private messages are counted from WM_USER).
#pragma once
#include <cstdint>

#include "platform/core/Types.h"
#include "platform/core/Rect.h"

// The handle structs are only declared. Each gives its handle a pointer type of its own, so the
// compiler refuses a menu where a window is wanted, and no handle may be dereferenced.
struct HWND__;
using HWND = HWND__*;  // a number from the window table; never reused (Window.h)
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
struct HMENU__;
using HMENU = HMENU__*;  // a menu: a number from the menu table, never reused
using HANDLE = void*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ATOM = WORD;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// One queued message. The meaning of wParam and lParam depends on the message code.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  // The pointer's position in screen coordinates, not in those of the window.
  POINT pt;
  DWORD lPrivate;  // the typed characters a key press carries for TranslateMessage
};
using LPMSG = MSG*;

// The two halves of the low 32 bits: 0x00030002 gives 2 here and 3 from HIWORD. On 64-bit systems
// the upper half of the value is ignored.
inline WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
inline WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// The low part is masked because a negative one would otherwise overwrite the high word with ones:
// (-5, 10) packs to 0x000AFFFB.
inline LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<DWORD>((static_cast<DWORD>(hi) << 16) | (static_cast<DWORD>(lo) & 0xFFFF)));
}
// The same packing for wParam, as in WM_COMMAND with the id low and the notification code high.
inline WPARAM MAKEWPARAM(int lo, int hi) {
  return static_cast<WPARAM>((static_cast<DWORD>(hi) << 16) | (static_cast<DWORD>(lo) & 0xFFFF));
}
// Keeps the same 32 bits as a signed number, so a high word of 0x8000 or more gives a negative
// result.
inline LONG MAKELONG(int lo, int hi) { return static_cast<LONG>(MAKELPARAM(lo, hi)); }
// Signed coordinates of a packed point (a window left of the screen has x < 0).
inline int GET_X_LPARAM(LPARAM lp) { return static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp))); }
// The cast to short brings the sign back: 0xFFFB reads as -5, where HIWORD alone would give 65531.
inline int GET_Y_LPARAM(LPARAM lp) { return static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lp))); }
// Signed, because turning the wheel towards the user is negative: 0xFF88 reads as -120.
inline short GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return static_cast<short>(HIWORD(wp)); }
// The MK_ flags held down while the wheel turned.
inline WORD GET_KEYSTATE_WPARAM(WPARAM wp) { return LOWORD(wp); }

// Messages.
inline constexpr UINT WM_NULL = 0x0000;
// An answer of -1 stops the creation of the window, which is how CView::OnCreate passes on a
// failure.
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
// wParam is one of the SIZE_ kinds; lParam packs the new client width and height.
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
// A nonzero answer says that the background is done.
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
// lParam points to a WINDOWPOS that the receiver may still change; in WM_WINDOWPOSCHANGED the move
// is already made.
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
// lParam points to an NMHDR, often the first member of a larger structure such as NMTVDISPINFO;
// the code in it tells which.
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_NCCREATE = 0x0081;
// The last message a window gets, after WM_DESTROY and after its children are gone.
inline constexpr UINT WM_NCDESTROY = 0x0082;
// wParam is a virtual key and not a character; TranslateMessage makes the WM_CHAR from it.
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
// Sent in place of WM_KEYDOWN for keys pressed with Alt, and for F10.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
// WM_SYSCOMMAND's wParam (the low four bits aside): the desktop minimised the window.
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT WM_TIMER = 0x0113;
// The low word of wParam is an SB_ code and the high word the thumb position, which counts only
// for the two thumb codes.
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
// Comes in place of the second WM_LBUTTONDOWN, and only to windows whose class has CS_DBLCLKS.
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// Its lParam is a screen position, while the button and move messages carry client coordinates.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_PARENTNOTIFY = 0x0210;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
// Numbers from here up to 0x7FFF belong to each window class, so the same one can mean different
// things to two controls.
inline constexpr UINT WM_USER = 0x0400;

// Private messages of the framework (values of the class library).
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
inline constexpr UINT WM_INITIALUPDATE = 0x0364;
// Added to the code of the notification: a reflected WM_COMMAND is 0xBC00 + 0x0111 = 0xBD11.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00; // a notification reflected back to the control that sent it

// Styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
// A child lives inside its parent's client area and is positioned in that area's coordinates.
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Contains the WS_BORDER bit, so test for a caption with (style & WS_CAPTION) == WS_CAPTION; a
// plain border also gives a nonzero result.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// The caption, system menu, sizing frame and both boxes together: 0x00C00000 + 0x00080000 +
// 0x00040000 + 0x00020000 + 0x00010000.
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
// Hit testing passes through the window, and it paints under its siblings (group boxes).
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_MDICHILD = 0x00000040;

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_OWNDC = 0x0020;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
// A second name for the same value, as SW_MAXIMIZE is for SW_SHOWMAXIMIZED; a switch cannot list
// both.
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
// Shows the window without taking activation from the current one; SW_SHOWNA does so as well, but
// keeps the present size and state.
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// Scroll codes of WM_HSCROLL and WM_VSCROLL (views, scroll bars, up-downs).
inline constexpr UINT SB_LINEUP = 0;
// Shares its value with SB_LINEUP: whether a code means left or up follows from the message that
// brings it.
inline constexpr UINT SB_LINELEFT = 0;
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_LINERIGHT = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGELEFT = 2;
inline constexpr UINT SB_PAGEDOWN = 3;
inline constexpr UINT SB_PAGERIGHT = 3;
inline constexpr UINT SB_THUMBPOSITION = 4;
// Sent again and again while the thumb is dragged; SB_THUMBPOSITION comes once, when it is let go.
inline constexpr UINT SB_THUMBTRACK = 5;
inline constexpr UINT SB_TOP = 6;
inline constexpr UINT SB_LEFT = 6;
inline constexpr UINT SB_BOTTOM = 7;
inline constexpr UINT SB_RIGHT = 7;
// Closes a scroll action and asks for no movement.
inline constexpr UINT SB_ENDSCROLL = 8;

// WM_SIZE kinds.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// SetWindowPos.
inline constexpr UINT SWP_NOSIZE = 0x0001;
// The SWP_NO flags switch parts off, so a call without flags moves, sizes, reorders and activates
// the window.
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline HWND const HWND_TOP = nullptr;
// A marker and not a window. The cast from a number cannot be a constant expression, so this is a
// const and not a constexpr.
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(1);

struct WINDOWPOS {
  HWND hwnd;
  // The window that comes directly before this one in the stacking order, or one of the HWND_
  // markers.
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  // The SWP_ flags; a field whose part is switched off here, such as x and y under SWP_NOMOVE, has
  // no meaning.
  UINT flags;
};

// GetWindow relations.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
// Next is the sibling below in the stacking order, and previous the one above.
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
// GetWindowLong indexes.
inline constexpr int GWL_STYLE = -16;
// Negative indexes name the system's own fields, which leaves 0 and up for the extra bytes of a
// window class.
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_ID = -12;
inline constexpr int GWLP_USERDATA = -21;
// Whoever replaces the procedure keeps the old one and passes on to it what the new one does not
// handle.
inline constexpr int GWLP_WNDPROC = -4;

// Mouse key flags of mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
// One notch of the wheel; deltas are counted in this unit.
inline constexpr int WHEEL_DELTA = 120;

// Hit-test code of the client area (WM_SETCURSOR's low word).
inline constexpr int HTCLIENT = 1;

// Virtual keys.
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_MBUTTON = 0x04;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
// The Alt key.
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
// The keypad digits follow in order, so digit d is VK_NUMPAD0 + d.
inline constexpr UINT VK_NUMPAD0 = 0x60;
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
// The function keys are consecutive: VK_F4 is VK_F1 + 3 and VK_F12 is VK_F1 + 11.
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F12 = 0x7B;
// The characters noted on the VK_OEM_ keys are those of a US keyboard; other layouts put others
// there, so typed text should come from WM_CHAR.
inline constexpr UINT VK_OEM_1 = 0xBA; // ;:
inline constexpr UINT VK_OEM_PLUS = 0xBB; // =+
inline constexpr UINT VK_OEM_COMMA = 0xBC; // ,<
inline constexpr UINT VK_OEM_MINUS = 0xBD; // -_
inline constexpr UINT VK_OEM_PERIOD = 0xBE; // .>
inline constexpr UINT VK_OEM_2 = 0xBF; // /?
inline constexpr UINT VK_OEM_3 = 0xC0; // `~
inline constexpr UINT VK_OEM_4 = 0xDB; // [{
inline constexpr UINT VK_OEM_5 = 0xDC; // \|
inline constexpr UINT VK_OEM_6 = 0xDD; // ]}
inline constexpr UINT VK_OEM_7 = 0xDE; // '"

// Stock cursors (LoadCursor with no instance).
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(32512);
// A resource number in the form of a pointer: hand it to LoadCursor, but never read it as a
// string.
inline const char* const IDC_IBEAM = reinterpret_cast<const char*>(32513);
inline const char* const IDC_WAIT = reinterpret_cast<const char*>(32514);
inline const char* const IDC_CROSS = reinterpret_cast<const char*>(32515);
inline const char* const IDC_SIZEALL = reinterpret_cast<const char*>(32646);
inline const char* const IDC_SIZENWSE = reinterpret_cast<const char*>(32642);
inline const char* const IDC_SIZENESW = reinterpret_cast<const char*>(32643);
inline const char* const IDC_SIZEWE = reinterpret_cast<const char*>(32644);
inline const char* const IDC_SIZENS = reinterpret_cast<const char*>(32645);
inline const char* const IDC_NO = reinterpret_cast<const char*>(32648);
inline const char* const IDC_HAND = reinterpret_cast<const char*>(32649);

// WM_NOTIFY header.
struct NMHDR {
  // The control that sends the notification; idFrom is its id.
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
