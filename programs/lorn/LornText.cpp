#include "programs/lorn/LornText.h"

#include "base/TextTable.h"

bool LornTextSource(int number, CString* out) {
  char text[256] = {};
  if (g_textTable.Query(1, number, text) != 0) return false;
  *out = text;
  return true;
}

CString LornText(int number) {
  CString text;
  LornTextSource(number, &text);
  return text;
}
