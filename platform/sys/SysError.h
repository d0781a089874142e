// The calling thread's last system error and its text (errno underneath).
#pragma once
#include "platform/core/String.h"
#include "platform/core/Types.h"

DWORD GetLastError();
void SetLastError(DWORD code);
// The operating system's text for an error code, without a trailing line end.
CString GetSystemErrorText(DWORD code);
