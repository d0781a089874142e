// Message queues, one per thread. A thread takes its messages in Windows' order:
// messages sent to it from other threads first, then posted messages in order, the
// quit request, input (mouse and keys), WM_PAINT for a window with an invalid region,
// and WM_TIMER last, at most one pending per timer. SendMessage to a window of
// another thread waits until that thread serves it (in GetMessage, PeekMessage, its
// own SendMessage, or MsgWaitForMultipleObjects with QS_SENDMESSAGE) and serves the
// messages sent to the waiting thread meanwhile.
#pragma once
#include "platform/core/String.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ui/WinDefs.h"

DWORD GetCurrentThreadId();
DWORD GetTickCount();

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // false for a dead window
bool PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // 0 for a dead window
// Sends to every top-level window (HWND_BROADCAST).
inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(0xFFFF);
// True while the window procedure runs a message sent from another thread.
bool InSendMessage();
// Lets a thread that sent a message go on with `result` before the handler returns.
bool ReplyMessage(LRESULT result);

inline constexpr UINT PM_NOREMOVE = 0x0;
inline constexpr UINT PM_REMOVE = 0x1;
inline constexpr UINT PM_NOYIELD = 0x2;
// 0 for WM_QUIT, else nonzero; waits for a message.
int GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
bool PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
bool TranslateMessage(const MSG* msg);  // WM_KEYDOWN -> WM_CHAR with the key's bytes
LRESULT DispatchMessage(const MSG* msg);
bool WaitMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();
// The queue state flags (high word: new since the last look, low word: present).
inline constexpr UINT QS_KEY = 0x0001;
inline constexpr UINT QS_MOUSEMOVE = 0x0002;
inline constexpr UINT QS_MOUSEBUTTON = 0x0004;
inline constexpr UINT QS_POSTMESSAGE = 0x0008;
inline constexpr UINT QS_TIMER = 0x0010;
inline constexpr UINT QS_PAINT = 0x0020;
inline constexpr UINT QS_SENDMESSAGE = 0x0040;
inline constexpr UINT QS_INPUT = 0x0007;
inline constexpr UINT QS_ALLINPUT = 0x007F;
DWORD GetQueueStatus(UINT flags);

// Registered messages: one value from 0xC000 to 0xFFFF per name (ASCII case ignored).
UINT RegisterWindowMessage(const char* name);
// The name a registered message was made from (lower case), empty for any other.
CString RegisteredMessageName(UINT msg);
// Called with each registered message posted to HWND_BROADCAST, before the windows of
// this process get it (the link between programs passes it on); null: none.
void SetBroadcastForwarder(void (*forward)(UINT msg, WPARAM wParam, LPARAM lParam));

// Timers: WM_TIMER with wParam the id (and lParam the proc, which DispatchMessage
// then calls instead of the window procedure). A window timer with an existing id
// is replaced; with no window the new id is returned. Returns 0 on failure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
bool KillTimer(HWND hwnd, UINT_PTR id);

// Painting. The invalid region is kept as a list of rectangles (merged when they
// overlap); BeginPaint's rcPaint is their bounding box.
bool InvalidateRect(HWND hwnd, LPCRECT rect, bool erase);  // null rect: the whole client area
bool ValidateRect(HWND hwnd, LPCRECT rect);
bool GetUpdateRect(HWND hwnd, LPRECT rect, bool erase);
bool UpdateWindow(HWND hwnd);  // sends WM_PAINT now when the window has an invalid region
inline constexpr UINT RDW_INVALIDATE = 0x1;
inline constexpr UINT RDW_ERASE = 0x4;
inline constexpr UINT RDW_UPDATENOW = 0x100;
inline constexpr UINT RDW_ALLCHILDREN = 0x80;
bool RedrawWindow(HWND hwnd, LPCRECT rect, void* region, UINT flags);
// Scrolls the client area's picture and invalidates what was uncovered.
bool ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT rect, LPCRECT clip);


// Starts painting: takes the invalid region (rcPaint its bounding box), gives a
// device context on the window's picture clipped to it, and sends WM_ERASEBKGND
// (wParam that context) when an erase was asked for.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
// Ends painting: the window's picture goes to the display.
bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// Key state as the system's code asks for it: the high bit set while down.
short GetKeyState(int vk);
short GetAsyncKeyState(int vk);

// Times of the input model.
UINT GetDoubleClickTime();
