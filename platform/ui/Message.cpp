#include "platform/ui/Message.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/ui/Display.h"
#include "platform/ui/WinState.h"

using namespace vkui;

namespace {

std::atomic<DWORD> g_nextThreadId{1};
thread_local DWORD t_threadId = 0;
thread_local int t_inSend = 0;  // depth of messages from other threads being handled

// Ends the thread's queue when the thread ends: senders waiting on it go on with 0.
struct QueueGuard {
  bool armed = false;
  ~QueueGuard() {
    if (!armed) return;
    std::lock_guard<std::mutex> lk(S().m);
    auto it = S().queues.find(t_threadId);
    if (it == S().queues.end()) return;
    it->second->alive = false;
    for (auto& m : it->second->sent) m->done = true;
    S().queues.erase(it);
    WakeAll();
  }
};
thread_local QueueGuard t_guard;

bool InRange(UINT msg, UINT first, UINT last) {
  return (first == 0 && last == 0) || (msg >= first && msg <= last);
}

// A filter window matches its own messages and those of its children.
bool HwndMatches(HWND msgHwnd, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return msgHwnd == nullptr;
  for (WindowRec* w = Find(msgHwnd); w; w = w->parent ? Find(w->parent) : nullptr) {
    if (w->handle == filter) return true;
  }
  return false;
}

LRESULT CallProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  WNDPROC proc;
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(h);
    if (!w) return 0;
    proc = w->proc;
  }
  return proc ? proc(h, msg, wp, lp) : 0;
}

// Serves every message other threads sent to this one. Lock held on entry and exit.
bool ServeSent(std::unique_lock<std::mutex>& lk, ThreadQueue& q) {
  bool any = false;
  while (!q.sent.empty()) {
    auto m = q.sent.front();
    q.sent.pop_front();
    q.serving.push_back(m);
    any = true;
    lk.unlock();
    ++t_inSend;
    LRESULT r = CallProc(m->hwnd, m->msg, m->wParam, m->lParam);
    --t_inSend;
    lk.lock();
    q.serving.pop_back();
    if (!m->replied) m->result = r;
    m->done = true;
    WakeAll();
  }
  return any;
}

Clock::time_point NextTimerDue(const ThreadQueue& q) {
  auto due = Clock::time_point::max();
  for (auto& t : q.timers) {
    if (!t.ready) due = std::min(due, t.due);
  }
  return due;
}

void MarkReadyTimers(ThreadQueue& q) {
  auto now = Clock::now();
  for (auto& t : q.timers) {
    if (!t.ready && t.due <= now) t.ready = true;
  }
}

// The first window of this thread (parents before children) that needs painting.
WindowRec* WindowToPaint(const ThreadQueue& q, HWND filter) {
  WindowRec* best = nullptr;
  for (auto& [k, w] : S().windows) {
    if (w->threadId != q.threadId || w->invalid.empty() || w->destroying) continue;
    if (!HwndMatches(w->handle, filter)) continue;
    if (!best || w->order < best->order) best = w.get();
  }
  return best;
}

// Blocks until something changes or `deadline`. The thread running an X11 display
// waits on its connection instead. Lock held on entry and exit.
void WaitChange(std::unique_lock<std::mutex>& lk, ThreadQueue& q, Clock::time_point deadline) {
  if (S().display && q.threadId == S().displayThread) {
    int ms = -1;
    if (deadline != Clock::time_point::max()) {
      auto d = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      ms = static_cast<int>(std::clamp<long long>(d + 1, 0, 1 << 30));
    }
    CDisplay* display = S().display;
    lk.unlock();
    display->Idle();
    display->Wait(ms);
    lk.lock();
    return;
  }
  if (deadline == Clock::time_point::max()) {
    S().cv.wait(lk);
  } else {
    S().cv.wait_until(lk, deadline);
  }
}

// One look for a message in Windows' order. Lock held.
bool FindMessage(std::unique_lock<std::mutex>& lk, ThreadQueue& q, MSG* out, HWND filter, UINT first,
                 UINT last, UINT remove) {
  ServeSent(lk, q);
  auto take = [&](std::deque<MSG>& list) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (!HwndMatches(it->hwnd, filter) || !InRange(it->message, first, last)) continue;
      *out = *it;
      if (remove & PM_REMOVE) list.erase(it);
      return true;
    }
    return false;
  };
  if (take(q.posted)) return true;
  if (q.quit) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), q.lastPt, 0};
    if (remove & PM_REMOVE) q.quit = false;
    return true;
  }
  if (take(q.input)) {
    // A mouse message goes to the window that has the capture when it is taken, as
    // Windows decides it then: a press that took the capture gets the moves and the
    // release queued behind it, however quickly they came.
    WindowRec* c = S().capture ? Find(S().capture) : nullptr;
    if (c && c->handle != out->hwnd && out->message >= WM_MOUSEMOVE && out->message <= WM_MBUTTONDBLCLK &&
        c->threadId == GetCurrentThreadId()) {
      CPoint o = ClientOrigin(c);
      out->hwnd = c->handle;
      out->lParam = MAKELPARAM(out->pt.x - o.x, out->pt.y - o.y);
    }
    return true;
  }
  if (InRange(WM_PAINT, first, last)) {
    if (WindowRec* w = WindowToPaint(q, filter)) {
      *out = MSG{w->handle, WM_PAINT, 0, 0, GetTickCount(), S().cursorPos, 0};
      return true;
    }
  }
  if (InRange(WM_TIMER, first, last)) {
    MarkReadyTimers(q);
    // The ready timer that came due first goes first: a timer whose handler runs longer
    // than its period is ready again at once and would otherwise starve those after it.
    TimerRec* next = nullptr;
    for (auto& t : q.timers) {
      if (!t.ready || !HwndMatches(t.hwnd, filter)) continue;
      if (next == nullptr || t.due < next->due) next = &t;
    }
    if (next != nullptr) {
      TimerRec& t = *next;
      *out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), GetTickCount(), S().cursorPos, 0};
      if (remove & PM_REMOVE) {
        t.ready = false;
        t.due = Clock::now() + std::chrono::milliseconds(t.elapse);
      }
      return true;
    }
  }
  return false;
}

// Before a mouse message is handed out, the window under the pointer is asked for
// its cursor (WM_SETCURSOR), unless a window has the capture.
void AskCursor(std::unique_lock<std::mutex>& lk, const MSG* msg) {
  if (msg->message < WM_MOUSEMOVE || msg->message > WM_MBUTTONDBLCLK || S().capture) return;
  lk.unlock();
  SendMessage(msg->hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg->hwnd), MAKELPARAM(HTCLIENT, static_cast<int>(msg->message)));
  // A button pressed: the window (and through the default handling its parents) hears
  // of the click first, which makes a view active and an MDI child the active child.
  if (msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN || msg->message == WM_MBUTTONDOWN) {
    SendMessage(msg->hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(GetAncestorTopLevel(msg->hwnd)),
                MAKELPARAM(HTCLIENT, static_cast<int>(msg->message)));
  }
  lk.lock();
}

}  // namespace

namespace vkui {

ThreadQueue& MyQueue() {
  DWORD id = GetCurrentThreadId();
  auto it = S().queues.find(id);
  if (it != S().queues.end()) return *it->second;
  auto q = std::make_shared<ThreadQueue>();
  q->threadId = id;
  S().queues.emplace(id, q);
  t_guard.armed = true;
  return *q;
}

ThreadQueue* QueueOf(DWORD threadId) {
  auto it = S().queues.find(threadId);
  return it == S().queues.end() ? nullptr : it->second.get();
}

void WakeAll() {
  S().cv.notify_all();
  if (S().display) S().display->Wake();
}

void AddInvalid(WindowRec* w, const CRect& r, bool erase) {
  CRect c;
  CRect client = ClientArea(w);
  if (!c.IntersectRect(&r, &client)) return;
  for (WindowRec* a = w; a; a = a->parent ? Find(a->parent) : nullptr) {
    if (!(a->style & WS_VISIBLE)) return;  // a hidden window has nothing to paint
  }
  if (erase) w->erase = true;
  // Merge with a rectangle when the two cover exactly their bounding box (one holds
  // the other, or they continue each other), so the region stays exact and small.
  auto area = [](const CRect& r) { return static_cast<long long>(r.Width()) * r.Height(); };
  bool merged = true;
  while (merged) {
    merged = false;
    for (auto it = w->invalid.begin(); it != w->invalid.end(); ++it) {
      CRect box, overlap;
      box.UnionRect(&c, &*it);
      overlap.IntersectRect(&c, &*it);
      if (area(box) == area(c) + area(*it) - area(overlap)) {
        c = box;
        w->invalid.erase(it);
        merged = true;
        break;
      }
    }
  }
  w->invalid.push_back(c);
  if (w->invalid.size() > 16) {
    CRect all;
    for (auto& i : w->invalid) all.UnionRect(&all, &i);
    w->invalid.assign(1, all);
  }
  WakeAll();
}

void QueueInput(WindowRec* w, UINT msg, WPARAM wp, LPARAM lp, POINT screenPt, DWORD keyChars) {
  ThreadQueue* q = QueueOf(w->threadId);
  if (!q) return;
  q->input.push_back(MSG{w->handle, msg, wp, lp, GetTickCount(), screenPt, keyChars});
  WakeAll();
}

}  // namespace vkui

DWORD GetCurrentThreadId() {
  if (!t_threadId) t_threadId = g_nextThreadId++;
  return t_threadId;
}

// Used by CreateThread: the new thread's id is known before it runs.
DWORD VkUiNewThreadId() { return g_nextThreadId++; }
void VkUiSetThreadId(DWORD id) { t_threadId = id; }

DWORD GetTickCount() {
  using namespace std::chrono;
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

namespace {
std::atomic<void (*)(UINT, WPARAM, LPARAM)> g_broadcastForwarder{nullptr};
}  // namespace

void SetBroadcastForwarder(void (*forward)(UINT msg, WPARAM wParam, LPARAM lParam)) { g_broadcastForwarder = forward; }

CString RegisteredMessageName(UINT msg) {
  std::lock_guard<std::mutex> lk(S().m);
  for (const auto& [name, value] : S().registered) {
    if (value == msg) return CString(name.c_str());
  }
  return CString();
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A registered message broadcast also goes to the other programs of this user.
  if (hwnd == HWND_BROADCAST && msg >= 0xC000) {
    if (auto forward = g_broadcastForwarder.load()) forward(msg, wParam, lParam);
  }
  std::lock_guard<std::mutex> lk(S().m);
  if (hwnd == HWND_BROADCAST) {
    for (HWND t : S().topLevel) {
      if (WindowRec* w = Find(t)) {
        if (ThreadQueue* q = QueueOf(w->threadId)) q->posted.push_back(MSG{t, msg, wParam, lParam, GetTickCount(), S().cursorPos, 0});
      }
    }
    WakeAll();
    return true;
  }
  ThreadQueue* q;
  if (!hwnd) {
    q = &MyQueue();
  } else {
    WindowRec* w = Find(hwnd);
    if (!w) return false;
    q = QueueOf(w->threadId);
    if (!q) return false;
  }
  q->posted.push_back(MSG{hwnd, msg, wParam, lParam, GetTickCount(), S().cursorPos, 0});
  q->changed |= QS_POSTMESSAGE;
  WakeAll();
  return true;
}

bool PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> lk(S().m);
  ThreadQueue* q = QueueOf(threadId);
  if (!q || !q->alive) return false;  // a thread without a queue takes no messages
  q->posted.push_back(MSG{nullptr, msg, wParam, lParam, GetTickCount(), S().cursorPos, 0});
  q->changed |= QS_POSTMESSAGE;
  WakeAll();
  return true;
}

void PostQuitMessage(int exitCode) {
  std::lock_guard<std::mutex> lk(S().m);
  ThreadQueue& q = MyQueue();
  q.quit = true;
  q.quitCode = exitCode;
  WakeAll();
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> list;
    {
      std::lock_guard<std::mutex> lk(S().m);
      list = S().topLevel;
    }
    for (HWND h : list) SendMessage(h, msg, wParam, lParam);
    return 0;
  }
  std::unique_lock<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w) return 0;
  if (w->threadId == GetCurrentThreadId()) {
    WNDPROC proc = w->proc;
    lk.unlock();
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
  }
  ThreadQueue* target = QueueOf(w->threadId);
  if (!target || !target->alive) return 0;
  auto m = std::make_shared<SentMsg>(SentMsg{hwnd, msg, wParam, lParam});
  target->sent.push_back(m);
  target->changed |= QS_SENDMESSAGE;
  WakeAll();
  ThreadQueue& me = MyQueue();
  while (!m->done) {
    // Serving what others send to this thread meanwhile keeps two threads that send
    // to each other from waiting for ever.
    if (ServeSent(lk, me)) continue;
    if (m->done) break;
    WaitChange(lk, me, Clock::time_point::max());
  }
  return m->result;
}

bool InSendMessage() { return t_inSend > 0; }

bool ReplyMessage(LRESULT result) {
  std::lock_guard<std::mutex> lk(S().m);
  ThreadQueue& q = MyQueue();
  if (q.serving.empty()) return false;
  auto& m = q.serving.back();
  if (m->replied) return false;
  m->result = result;
  m->replied = true;
  m->done = true;
  WakeAll();
  return true;
}

int GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  std::unique_lock<std::mutex> lk(S().m);
  ThreadQueue& q = MyQueue();
  for (;;) {
    if (FindMessage(lk, q, msg, hwnd, first, last, PM_REMOVE)) {
      q.lastTime = msg->time;
      q.lastPt = msg->pt;
      q.changed = 0;
      AskCursor(lk, msg);
      return msg->message == WM_QUIT ? 0 : 1;
    }
    WaitChange(lk, q, NextTimerDue(q));
  }
}

bool PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  std::unique_lock<std::mutex> lk(S().m);
  ThreadQueue& q = MyQueue();
  if (S().display && q.threadId == S().displayThread) {
    CDisplay* d = S().display;
    lk.unlock();
    d->Wait(0);  // take what the display has without blocking
    lk.lock();
  }
  if (!FindMessage(lk, q, msg, hwnd, first, last, remove)) return false;
  q.changed = 0;
  if (remove & PM_REMOVE) {
    q.lastTime = msg->time;
    q.lastPt = msg->pt;
    AskCursor(lk, msg);
  }
  return true;
}

bool WaitMessage() {
  std::unique_lock<std::mutex> lk(S().m);
  ThreadQueue& q = MyQueue();
  MSG m;
  while (!FindMessage(lk, q, &m, nullptr, 0, 0, PM_NOREMOVE)) WaitChange(lk, q, NextTimerDue(q));
  return true;
}

DWORD GetMessageTime() {
  std::lock_guard<std::mutex> lk(S().m);
  return MyQueue().lastTime;
}

DWORD GetMessagePos() {
  std::lock_guard<std::mutex> lk(S().m);
  POINT p = MyQueue().lastPt;
  return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

DWORD GetQueueStatus(UINT flags) {
  std::lock_guard<std::mutex> lk(S().m);
  ThreadQueue& q = MyQueue();
  DWORD now = 0;
  if (!q.sent.empty()) now |= QS_SENDMESSAGE;
  if (!q.posted.empty()) now |= QS_POSTMESSAGE;
  for (auto& m : q.input) {
    if (m.message >= WM_KEYDOWN && m.message <= WM_SYSCHAR) now |= QS_KEY;
    else if (m.message == WM_MOUSEMOVE) now |= QS_MOUSEMOVE;
    else now |= QS_MOUSEBUTTON;
  }
  if (WindowToPaint(q, nullptr)) now |= QS_PAINT;
  MarkReadyTimers(q);
  for (auto& t : q.timers) {
    if (t.ready) now |= QS_TIMER;
  }
  DWORD changed = q.changed & flags;
  q.changed &= ~flags;
  return (changed << 16) | (now & flags);
}

UINT RegisterWindowMessage(const char* name) {
  if (!name || !*name) return 0;
  std::lock_guard<std::mutex> lk(S().m);
  std::string key = Lower(name);
  auto it = S().registered.find(key);
  if (it != S().registered.end()) return it->second;
  if (S().nextRegistered > 0xFFFF) return 0;
  UINT v = S().nextRegistered++;
  S().registered.emplace(key, v);
  return v;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  std::lock_guard<std::mutex> lk(S().m);
  ThreadQueue* q;
  if (hwnd) {
    WindowRec* w = Find(hwnd);
    if (!w || w->destroying) return 0;
    q = QueueOf(w->threadId);
    if (!q) return 0;
  } else {
    q = &MyQueue();
    id = S().nextThreadTimer++;
  }
  elapseMs = std::max<UINT>(elapseMs, 10);  // Windows' shortest period
  auto due = Clock::now() + std::chrono::milliseconds(elapseMs);
  for (auto& t : q->timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t = TimerRec{hwnd, id, elapseMs, proc, due, false};
      WakeAll();
      return hwnd ? (id ? id : 1) : id;
    }
  }
  q->timers.push_back(TimerRec{hwnd, id, elapseMs, proc, due, false});
  WakeAll();
  return hwnd ? (id ? id : 1) : id;
}

bool KillTimer(HWND hwnd, UINT_PTR id) {
  std::lock_guard<std::mutex> lk(S().m);
  ThreadQueue* q = &MyQueue();
  if (hwnd) {
    WindowRec* w = Find(hwnd);
    if (!w) return false;
    q = QueueOf(w->threadId);
    if (!q) return false;
  }
  auto& t = q->timers;
  auto it = std::find_if(t.begin(), t.end(), [&](const TimerRec& r) { return r.hwnd == hwnd && r.id == id; });
  if (it == t.end()) return false;
  t.erase(it);
  return true;
}

bool InvalidateRect(HWND hwnd, LPCRECT rect, bool erase) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w) return false;
  AddInvalid(w, rect ? CRect(rect) : ClientArea(w), erase);
  return true;
}

bool ValidateRect(HWND hwnd, LPCRECT rect) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  if (!w) return false;
  if (!rect) {
    w->invalid.clear();
    w->erase = false;
    return true;
  }
  // Cut the validated rectangle out of each invalid one (up to four pieces remain).
  CRect v(rect);
  std::vector<CRect> rest;
  for (const CRect& r : w->invalid) {
    CRect o;
    if (!o.IntersectRect(&r, &v)) { rest.push_back(r); continue; }
    if (r.top < o.top) rest.emplace_back(r.left, r.top, r.right, o.top);
    if (o.bottom < r.bottom) rest.emplace_back(r.left, o.bottom, r.right, r.bottom);
    if (r.left < o.left) rest.emplace_back(r.left, o.top, o.left, o.bottom);
    if (o.right < r.right) rest.emplace_back(o.right, o.top, r.right, o.bottom);
  }
  w->invalid = rest;
  if (rest.empty()) w->erase = false;
  return true;
}

bool GetUpdateRect(HWND hwnd, LPRECT rect, bool /*erase*/) {
  std::lock_guard<std::mutex> lk(S().m);
  WindowRec* w = Find(hwnd);
  CRect all;
  if (w) {
    for (auto& r : w->invalid) all.UnionRect(&all, &r);
  }
  if (rect) *rect = all;
  return !all.IsRectEmpty();
}

bool UpdateWindow(HWND hwnd) {
  {
    std::lock_guard<std::mutex> lk(S().m);
    WindowRec* w = Find(hwnd);
    if (!w) return false;
    if (w->invalid.empty()) return true;
  }
  SendMessage(hwnd, WM_PAINT, 0, 0);
  return true;
}

bool RedrawWindow(HWND hwnd, LPCRECT rect, void* /*region*/, UINT flags) {
  if (flags & RDW_INVALIDATE) {
    InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
    if (flags & RDW_ALLCHILDREN) {
      for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RedrawWindow(c, nullptr, nullptr, flags & ~RDW_UPDATENOW);
      }
    }
  }
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return true;
}

bool TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return false;
  std::string chars;
  {
    std::lock_guard<std::mutex> lk(S().m);
    ThreadQueue& q = MyQueue();
    auto it = q.keyChars.find(msg->lPrivate);
    if (msg->lPrivate && it != q.keyChars.end()) {
      chars = it->second;
      q.keyChars.erase(it);
    }
  }
  if (chars.empty()) return false;
  UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // A double-byte character arrives as two WM_CHAR messages, lead byte first, as an
  // input method delivers it to a window that takes code-page text.
  for (unsigned char c : chars) PostMessage(msg->hwnd, charMsg, c, msg->lParam);
  return true;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

short GetKeyState(int vk) {
  std::lock_guard<std::mutex> lk(S().m);
  return (S().keys[vk & 0xFF] & 0x80) ? static_cast<short>(0x8000) : 0;
}

short GetAsyncKeyState(int vk) { return GetKeyState(vk); }

UINT GetDoubleClickTime() { return 500; }
