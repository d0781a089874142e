// CSingleInstance: one copy of a program per user. The first copy holds a named lock
// and marks its main window with the name as a property; a later copy finds the lock
// taken, has the first copy's window brought forward, and ends.
#pragma once
#include <cstdint>

#include "platform/core/String.h"
#include "platform/sys/NamedLock.h"
#include "platform/ui/WinDefs.h"

class CSingleInstance {
 public:
  // True when this is the first copy (it holds the lock from here on), or when the
  // lock cannot be had at all. Otherwise the first copy's window is asked to come
  // forward, again and again for up to `waitMs` (a first copy that is still starting
  // has no window yet), and false.
  bool Claim(const char* name, DWORD waitMs);
  // The main window carries the name, with `tag` as the property's value.
  void MarkMainWindow(HWND window, uint32_t tag) const;
  void UnmarkMainWindow(HWND window) const;
  void Release() { m_lock.Close(); }
  bool IsHeld() const { return m_lock.IsOpen(); }

 private:
  CNamedLock m_lock;
  CString m_name;
};
