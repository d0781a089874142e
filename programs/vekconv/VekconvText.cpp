/*
 * Splits a text at its first backslash followed by n.
 */
#include "programs/vekconv/VekconvText.h"

namespace vekconv {

CString PromptPart(const CString& text, bool tip) {
  const int at = text.Find("\\n");
  if (at < 0) return text;
  return tip ? text.Mid(at + 2) : text.Left(at);
}

}  // namespace vekconv
