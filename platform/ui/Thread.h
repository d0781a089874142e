// Threads, events, critical sections and waits. Handles of events and threads are
// waitable: signalled when set, or when the thread has ended. MsgWaitForMultipleObjects
// also ends when the calling thread's queue has what the mask asks for, and
// WaitDispatchingSent waits for one object while serving the messages other threads
// send to the waiting thread (a thread waiting for a worker that is sending to it).
#pragma once
#include <mutex>

#include "platform/core/String.h"
#include "platform/ui/WinDefs.h"

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD STILL_ACTIVE = 259;

HANDLE CreateEvent(void* security, bool manualReset, bool initialState, const char* name);
bool SetEvent(HANDLE event);
bool ResetEvent(HANDLE event);
bool CloseHandle(HANDLE h);

// A named mutex between the processes of this user, over a named lock in the user's
// runtime folder: GetLastError() is ERROR_ALREADY_EXISTS when another handle (of any
// process) had it open, else 0. Only its existence is shared: waiting on it is not
// supported. Null when the name cannot be used; CloseHandle lets it go.
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
HANDLE CreateMutex(void* security, bool initialOwner, const char* name);

using LPTHREAD_START_ROUTINE = DWORD (*)(void*);
// Starts a thread running fn(param); the handle is signalled when it returns.
HANDLE CreateThread(void* security, size_t stackSize, LPTHREAD_START_ROUTINE fn, void* param,
                    DWORD flags, DWORD* threadId);
bool GetExitCodeThread(HANDLE thread, DWORD* code);  // STILL_ACTIVE while it runs

DWORD WaitForSingleObject(HANDLE h, DWORD timeoutMs);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, bool waitAll, DWORD timeoutMs);
// WAIT_OBJECT_0 + count when the queue has a message of the mask's kinds.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, bool waitAll, DWORD timeoutMs,
                                DWORD wakeMask);
// Waits for `h` while serving sent messages (and only those); WAIT_OBJECT_0 or WAIT_TIMEOUT.
DWORD WaitDispatchingSent(HANDLE h, DWORD timeoutMs);
void Sleep(DWORD ms);

// The class library's synchronisation objects.
class CSyncObject {
 public:
  virtual ~CSyncObject() = default;
  virtual bool Lock(DWORD timeoutMs = INFINITE) = 0;
  virtual bool Unlock() = 0;
};

class CCriticalSection : public CSyncObject {
 public:
  bool Lock(DWORD timeoutMs = INFINITE) override;
  bool Unlock() override;

 private:
  std::recursive_timed_mutex m_mutex;  // a thread may enter again, as on Windows
};

class CEvent : public CSyncObject {
 public:
  explicit CEvent(bool initiallyOwn = false, bool manualReset = false, const char* name = nullptr);
  ~CEvent() override;
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;
  bool SetEvent();
  bool ResetEvent();
  bool Lock(DWORD timeoutMs = INFINITE) override;  // waits until set
  bool Unlock() override { return true; }
  HANDLE m_hObject;
};

// Holds a lock for a scope.
class CSingleLock {
 public:
  explicit CSingleLock(CSyncObject* object, bool initialLock = false);
  ~CSingleLock();
  bool Lock(DWORD timeoutMs = INFINITE);
  bool Unlock();
  bool IsLocked() const { return m_locked; }

 private:
  CSyncObject* m_object;
  bool m_locked = false;
};

using AFX_THREADPROC = UINT (*)(void*);
class CWinThread;
// Starts a worker thread; the returned object deletes itself when the thread ends
// unless m_bAutoDelete is cleared before that (created suspended so the caller can).
inline constexpr DWORD CREATE_SUSPENDED = 0x4;
CWinThread* AfxBeginThread(AFX_THREADPROC fn, void* param, int priority = 0, UINT stackSize = 0,
                           DWORD flags = 0);
