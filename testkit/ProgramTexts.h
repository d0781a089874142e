// The program's text table as the window layer's text source, as the studio sets it
// up: tests hand it to AfxSetTextSource so that dialogs show their own texts.
#pragma once
#include "base/TextTable.h"
#include "platform/core/String.h"

inline bool ProgramText(int number, CString* out) {
  char text[256] = {};
  if (g_textTable.Query(1, number, text) != 0) return false;
  *out = text;
  return true;
}
