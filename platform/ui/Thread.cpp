/*
 * Keeps events, threads and named mutexes as objects in one table, S().objects, guarded by the
 * lock S().m, and lets threads wait on them by handle. The wait functions all come down to
 * WaitImpl, which sleeps on the shared condition variable, or on the display connection in the
 * display thread, and looks at the objects again after each wake. Whoever signals an object sets
 * its flag under the lock and then calls WakeAll. Critical sections stand apart, on a standard
 * mutex.
 */
#include "platform/ui/Thread.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/sys/NamedLock.h"
#include "platform/sys/SysError.h"
#include "platform/ui/Display.h"
#include "platform/ui/Message.h"
#include "platform/ui/WinState.h"

using namespace vkui;

DWORD VkUiNewThreadId();
void VkUiSetThreadId(DWORD id);

namespace {

// Lock held. The caller gets a shared reference, so an object found here outlives a CloseHandle
// that takes it out of the table meanwhile. Null for an unknown handle.
std::shared_ptr<KernelObject> Object(HANDLE h) {
  auto it = S().objects.find(reinterpret_cast<std::uintptr_t>(h));
  return it == S().objects.end() ? nullptr : it->second;
}

HANDLE AddObject(std::shared_ptr<KernelObject> o) {
  auto h = S().nextObject;
  S().nextObject += 4;
  S().objects.emplace(h, std::move(o));
  return reinterpret_cast<HANDLE>(h);
}

// INFINITE becomes the greatest time point, which the waits below test for to sleep without a
// limit.
Clock::time_point Deadline(DWORD ms) {
  return ms == INFINITE ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(ms);
}

// Whether the queue holds what a MsgWait mask asks for (lock held).
bool QueueHas(ThreadQueue& q, DWORD mask) {
  if ((mask & QS_SENDMESSAGE) && !q.sent.empty()) return true;
  // A pending quit counts as a posted message, so a thread waiting for posted messages also wakes
  // to end its loop.
  if ((mask & QS_POSTMESSAGE) && (!q.posted.empty() || q.quit)) return true;
  if ((mask & QS_INPUT) && !q.input.empty()) return true;
  if (mask & QS_PAINT) {
    for (auto& [k, w] : S().windows) {
      if (w->threadId == q.threadId && !w->invalid.empty()) return true;
    }
  }
  if (mask & QS_TIMER) {
    auto now = Clock::now();
    for (auto& t : q.timers) {
      if (t.ready || t.due <= now) return true;
    }
  }
  return false;
}

// The handles are looked up once, before any waiting; one unknown handle fails the whole call.
// With a count of 0 just the queue or the timeout can end the wait.
DWORD WaitImpl(DWORD count, const HANDLE* handles, bool waitAll, DWORD timeoutMs, DWORD wakeMask, bool useQueue) {
  std::unique_lock<std::mutex> lk(S().m);
  std::vector<std::shared_ptr<KernelObject>> objs;
  for (DWORD i = 0; i < count; ++i) {
    auto o = Object(handles[i]);
    if (!o) return WAIT_FAILED;
    objs.push_back(o);
  }
  auto deadline = Deadline(timeoutMs);
  ThreadQueue* q = useQueue ? &MyQueue() : nullptr;
  for (;;) {
    if (waitAll && count > 0) {
      // Nothing is consumed until all the objects are signalled at once, so a thread that waits
      // for two events does not take the first while the second is still missing.
      if (std::all_of(objs.begin(), objs.end(), [](auto& o) { return o->signalled; })) {
        for (auto& o : objs) {
          if (!o->manualReset) o->signalled = false;
        }
        return WAIT_OBJECT_0;
      }
    } else {
      for (DWORD i = 0; i < count; ++i) {
        if (objs[i]->signalled) {
          // An object without manual reset lets one waiter through: the flag is cleared under the
          // same lock that saw it set. The lowest signalled index wins.
          if (!objs[i]->manualReset) objs[i]->signalled = false;
          return WAIT_OBJECT_0 + i;
        }
      }
    }
    if (q && QueueHas(*q, wakeMask)) return WAIT_OBJECT_0 + count;
    // Tested after the objects and the queue, so a timeout of 0 still takes what is ready now.
    if (Clock::now() >= deadline) return WAIT_TIMEOUT;
    if (q && S().display && q->threadId == S().displayThread) {
      // The display thread also waits on its connection, so its events are not held up.
      auto d = deadline == Clock::time_point::max()
                   ? 100
                   : std::min<long long>(100, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count() + 1);
      CDisplay* display = S().display;
      // The lock must be free during this wait, or no other thread could signal anything. The wait
      // is cut into slices of at most 100 ms, after which the objects are looked at again; the
      // added 1 keeps a rest of 0.4 ms from becoming a wait of 0.
      lk.unlock();
      display->Wait(static_cast<int>(d));
      lk.lock();
    } else if (deadline == Clock::time_point::max()) {
      S().cv.wait(lk);
    } else {
      S().cv.wait_until(lk, deadline);
    }
  }
}

}  // namespace

HANDLE CreateEvent(void*, bool manualReset, bool initialState, const char*) {
  std::lock_guard<std::mutex> lk(S().m);
  auto o = std::make_shared<KernelObject>();
  o->kind = KernelObject::kEvent;
  o->manualReset = manualReset;
  o->signalled = initialState;
  return AddObject(o);
}

bool SetEvent(HANDLE event) {
  std::lock_guard<std::mutex> lk(S().m);
  auto o = Object(event);
  if (!o || o->kind != KernelObject::kEvent) return false;
  o->signalled = true;
  WakeAll();
  return true;
}

bool ResetEvent(HANDLE event) {
  std::lock_guard<std::mutex> lk(S().m);
  auto o = Object(event);
  if (!o || o->kind != KernelObject::kEvent) return false;
  o->signalled = false;
  return true;
}

HANDLE CreateMutex(void*, bool, const char* name) {
  // The named lock is opened before S().m is taken. The object then owns it through its resource
  // field, so it goes when the last reference to the object does.
  auto lock = std::make_shared<CNamedLock>();
  bool existed = false;
  if (!lock->Open(name, &existed)) return nullptr;
  auto o = std::make_shared<KernelObject>();
  o->kind = KernelObject::kMutex;
  o->resource = lock;
  HANDLE h;
  {
    std::lock_guard<std::mutex> lk(S().m);
    h = AddObject(o);
  }
  // Set on the plain path too, so that an older error is not read as an existing mutex.
  SetLastError(existed ? ERROR_ALREADY_EXISTS : 0);
  return h;
}

bool CloseHandle(HANDLE h) {
  std::lock_guard<std::mutex> lk(S().m);
  return S().objects.erase(reinterpret_cast<std::uintptr_t>(h)) == 1;
}

HANDLE CreateThread(void*, size_t, LPTHREAD_START_ROUTINE fn, void* param, DWORD, DWORD* threadId) {
  auto o = std::make_shared<KernelObject>();
  o->kind = KernelObject::kThread;
  // The end of a thread stays signalled: a wait does not use it up, and GetExitCodeThread reads
  // the same flag to tell whether the thread has ended.
  o->manualReset = true;
  o->threadId = VkUiNewThreadId();
  HANDLE h;
  {
    std::lock_guard<std::mutex> lk(S().m);
    h = AddObject(o);
  }
  if (threadId) *threadId = o->threadId;
  try {
    // The thread holds its own reference to the object, so the creator may close the handle while
    // it runs. The exit code is stored before the flag and under one lock, so whoever sees the
    // flag sees the code.
    std::thread([o, fn, param] {
      VkUiSetThreadId(o->threadId);
      DWORD code = fn(param);
      std::lock_guard<std::mutex> lk(S().m);
      o->exitCode = code;
      o->signalled = true;
      WakeAll();
    }).detach();
  } catch (const std::system_error&) {
    CloseHandle(h);
    return nullptr;
  }
  return h;
}

bool GetExitCodeThread(HANDLE thread, DWORD* code) {
  std::lock_guard<std::mutex> lk(S().m);
  auto o = Object(thread);
  if (!o || o->kind != KernelObject::kThread || !code) return false;
  *code = o->signalled ? o->exitCode : STILL_ACTIVE;
  return true;
}

DWORD WaitForSingleObject(HANDLE h, DWORD timeoutMs) { return WaitImpl(1, &h, false, timeoutMs, 0, false); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, bool waitAll, DWORD timeoutMs) {
  return WaitImpl(count, handles, waitAll, timeoutMs, 0, false);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, bool waitAll, DWORD timeoutMs, DWORD wakeMask) {
  return WaitImpl(count, handles, waitAll, timeoutMs, wakeMask, true);
}

DWORD WaitDispatchingSent(HANDLE h, DWORD timeoutMs) {
  // Fixed once for the whole call: each round of serving messages leaves less time rather than
  // starting the timeout again.
  auto deadline = Deadline(timeoutMs);
  for (;;) {
    DWORD left = INFINITE;
    if (timeoutMs != INFINITE) {
      auto now = Clock::now();
      left = now >= deadline ? 0 : static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1);
    }
    DWORD r = MsgWaitForMultipleObjects(1, &h, false, left, QS_SENDMESSAGE);
    // With one handle, WAIT_OBJECT_0 + 1 means the queue has sent messages; every other result is
    // final.
    if (r != WAIT_OBJECT_0 + 1) return r;
    // Serves the sent messages only: a look for a message that cannot exist.
    MSG m;
    PeekMessage(&m, reinterpret_cast<HWND>(-1), WM_NULL + 1, WM_NULL + 1, PM_NOREMOVE);
  }
}

void Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool CCriticalSection::Lock(DWORD timeoutMs) {
  if (timeoutMs == INFINITE) {
    m_mutex.lock();
    return true;
  }
  return m_mutex.try_lock_for(std::chrono::milliseconds(timeoutMs));
}

// Must be called by the thread that holds the mutex, once for each successful Lock.
bool CCriticalSection::Unlock() {
  m_mutex.unlock();
  return true;
}

CEvent::CEvent(bool initiallyOwn, bool manualReset, const char* name)
    : m_hObject(CreateEvent(nullptr, manualReset, initiallyOwn, name)) {}
CEvent::~CEvent() { CloseHandle(m_hObject); }
bool CEvent::SetEvent() { return ::SetEvent(m_hObject); }
bool CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }
// Waiting on an event without manual reset also clears it; Unlock does not set it again.
bool CEvent::Lock(DWORD timeoutMs) { return WaitForSingleObject(m_hObject, timeoutMs) == WAIT_OBJECT_0; }

CSingleLock::CSingleLock(CSyncObject* object, bool initialLock) : m_object(object) {
  if (initialLock) Lock();
}
CSingleLock::~CSingleLock() { Unlock(); }
bool CSingleLock::Lock(DWORD timeoutMs) {
  // A second Lock while held returns true without taking the object again, so one Unlock is enough
  // to let it go. The object is not owned and must outlive this one.
  if (!m_locked) m_locked = m_object->Lock(timeoutMs);
  return m_locked;
}
bool CSingleLock::Unlock() {
  if (m_locked) m_locked = !m_object->Unlock();
  return !m_locked;
}
