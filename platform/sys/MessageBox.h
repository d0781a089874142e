// Message boxes. An answer a test queued is taken at once; else the window layer shows
// the box as a dialog when it can (on a display, or headless while a test drives
// dialogs); else the text goes to standard error and the box answers with its
// default (the first button: OK, Yes, Retry, Abort; the second with MB_DEFBUTTON2).
#pragma once
#include "platform/core/String.h"
#include "platform/core/Types.h"

// Buttons (low nibble) and icons, as the system's code passes them.
enum : UINT {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONSTOP = 0x10,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_ICONASTERISK = 0x40,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// Shows `text` with `caption`; returns the button pressed.
int MessageBox(const char* text, const char* caption, UINT type);
// The application's message box: caption is the program name.
int AfxMessageBox(const char* text, UINT type = MB_OK);

// The window layer's dialog form of the box: returns the button pressed, or 0 when
// it cannot show one now. Set by the window layer when it starts a display.
using MessageBoxShowFn = int (*)(const char* text, const char* caption, UINT type);
void SetMessageBoxShow(MessageBoxShowFn show);

// Test hooks for headless runs.
namespace MessageBoxHook {
// Queues an answer for the next box (first in, first out).
void PushAnswer(int answer);
// Forgets queued answers and the record of shown boxes.
void Reset();
// How many boxes were shown since the last Reset, and the text of the last one.
int ShownCount();
CString LastText();
// When false, boxes are not echoed to standard error (quiet test output).
void SetEcho(bool echo);
}  // namespace MessageBoxHook
