// Internal: what the readers of authored resource texts share (dialog templates,
// menus, accelerators): a lexer over one line, number and text fields, and reading a
// resource file whole with a size limit.
#pragma once
#include <string>

#include "platform/core/String.h"

namespace vkui {

// Words, numbers and "quoted" texts of one line; ';' starts a comment.
struct Lexer {
  const char* p;
  const char* end;
  bool tabs = false;  // "\t" in a quoted text is a tab (menu shortcuts)
  bool AtEnd();
  // The next word, number or quoted text ("" escapes nothing; \" and \\ do); false at
  // the end of the line or for an unterminated quote.
  bool Next(std::string* tok, bool* quoted);
};

// A decimal number within [lo, hi].
bool ToInt(const std::string& s, int lo, int hi, int* out);
// A text field: #number, "literal" or - (none).
bool ToText(const std::string& tok, bool quoted, int* number, CString* text);
// The file's bytes, reading stopped once more than `limit` came (the parser then
// refuses it); false when the file cannot be opened.
bool ReadResourceFile(const char* path, size_t limit, std::string* bytes);

}  // namespace vkui
