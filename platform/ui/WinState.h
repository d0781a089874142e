// Internal: the window table, the thread queues and the kernel objects, all under
// one lock (window procedures always run with it released).
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/Window.h"

class CDC;
class CDisplay;
struct SBitmapData;

namespace vkui {

using Clock = std::chrono::steady_clock;

struct ClassRec {
  std::string name;
  WNDCLASS wc;
};

struct WindowRec {
  HWND handle = nullptr;
  std::shared_ptr<const ClassRec> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // children only
  HWND owner = nullptr;   // popups and top-level windows
  std::vector<HWND> children;  // z-order, top first
  CRect rect;  // parent client coordinates (screen for top-level)
  UINT_PTR id = 0;
  LONG_PTR userData = 0;
  CString text;
  std::vector<std::pair<std::string, HANDLE>> props;
  DWORD threadId = 0;
  std::vector<CRect> invalid;  // client coordinates
  bool erase = false;
  bool destroying = false;
  bool maximized = false;
  bool minimized = false;
  CRect restoreRect;
  std::uint64_t order = 0;  // creation order
  std::shared_ptr<SBitmapData> pixels;  // the window's picture (Surface.cpp)
  std::unique_ptr<CDC> paintDC;         // the context of the running BeginPaint
  std::vector<CRect> paintRegion;       // and the region it paints
  std::shared_ptr<SBitmapData> caption; // the title strip of a captioned child (Caption.cpp)
  bool captionActive = false;
};

struct SentMsg {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
  bool replied = false;
};

struct TimerRec {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  Clock::time_point due;
  bool ready = false;
};

struct ThreadQueue {
  DWORD threadId = 0;
  bool alive = true;
  std::deque<MSG> posted;
  std::deque<MSG> input;
  std::deque<std::shared_ptr<SentMsg>> sent;
  std::vector<std::shared_ptr<SentMsg>> serving;  // being handled, innermost last
  bool quit = false;
  int quitCode = 0;
  HWND focus = nullptr;
  HWND active = nullptr;
  std::vector<TimerRec> timers;
  DWORD lastTime = 0;
  POINT lastPt{0, 0};
  DWORD changed = 0;  // QS_ bits that arrived since the last look
  // Double-click detection.
  HWND clickHwnd = nullptr;
  UINT clickMsg = 0;
  DWORD clickTime = 0;
  POINT clickPt{0, 0};
  // Characters of typed keys, by MSG::lPrivate.
  std::map<DWORD, std::string> keyChars;
  DWORD nextKeyChars = 1;
};

struct KernelObject {
  enum Kind { kEvent, kThread, kMutex } kind;
  bool manualReset = true;
  bool signalled = false;
  DWORD exitCode = 259;
  DWORD threadId = 0;
  std::shared_ptr<void> resource;  // let go with the last handle (a named mutex's lock)
};

struct State {
  std::mutex m;
  std::condition_variable cv;  // every change a waiter may look for
  std::unordered_map<std::uintptr_t, std::unique_ptr<WindowRec>> windows;
  std::vector<HWND> topLevel;  // z-order, top first
  std::uintptr_t nextHandle = 0x10000;
  std::uint64_t nextOrder = 1;
  std::vector<std::shared_ptr<ClassRec>> classes;
  std::map<std::string, UINT> registered;
  UINT nextRegistered = 0xC000;
  std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
  std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
  std::uintptr_t nextObject = 0x100;
  POINT cursorPos{0, 0};
  HCURSOR cursor = nullptr;
  int cursorShown = 0;
  HWND capture = nullptr;
  HWND foreground = nullptr;
  BYTE keys[256] = {};
  UINT_PTR nextThreadTimer = 0x7FFF0000;
  CDisplay* display = nullptr;
  DWORD displayThread = 0;
};

State& S();
// The window of a handle; null for a dead or unknown one. Lock held.
WindowRec* Find(HWND h);
// The calling thread's queue (made on first use). Lock held.
ThreadQueue& MyQueue();
ThreadQueue* QueueOf(DWORD threadId);
// Wakes every waiter (and the display's poll loop). Lock held.
void WakeAll();
// Sorted top-level z-order helpers. Lock held.
void RemoveFromSiblings(WindowRec* w);
CPoint ClientOrigin(const WindowRec* w);  // screen position of the client (0, 0)
// The height of the title strip above a window's client area: an MDI child with a
// caption has one unless maximised (the frame's title names it then). Lock held.
int CaptionHeight(const WindowRec* w);
// The client area's size, the window less its title strip. Lock held.
CRect ClientArea(const WindowRec* w);
// Puts an input message in the queue of the window's thread (lock held).
void QueueInput(WindowRec* w, UINT msg, WPARAM wp, LPARAM lp, POINT screenPt, DWORD keyChars);
// Adds a rectangle to a window's invalid region (lock held).
void AddInvalid(WindowRec* w, const CRect& r, bool erase);
std::string Lower(const char* s);
// Takes a dying window's tray icons off the notification area (lock held).
void ForgetTrayIconsOf(HWND h);

}  // namespace vkui

namespace vkui {
// Fills what the context may paint with the window's class background; false when
// the class has none (WM_ERASEBKGND then leaves the erase to BeginPaint's caller).
bool EraseBackground(HWND hwnd, HDC dc);

}  // namespace vkui
