#include "platform/sys/SysError.h"

#include <cerrno>
#include <cstring>

DWORD GetLastError() { return static_cast<DWORD>(errno); }

void SetLastError(DWORD code) { errno = static_cast<int>(code); }

CString GetSystemErrorText(DWORD code) {
  char buf[256];
  // GNU strerror_r may return a static text rather than fill the buffer.
  const char* text = strerror_r(static_cast<int>(code), buf, sizeof buf);
  return CString(text ? text : "unknown error");
}
