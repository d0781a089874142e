/*
 * Cuts one line into tokens, turns tokens into numbers or texts, and loads the bytes of a file.
 * Lexer::Next reports whether a token was quoted, and ToText needs that flag to tell a literal
 * from the #number and - forms.
 */
#include "platform/ui/ResourceText.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace vkui {

bool Lexer::AtEnd() {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  return p >= end || *p == ';';
}

bool Lexer::Next(std::string* tok, bool* quoted) {
  if (AtEnd()) return false;
  *quoted = false;
  tok->clear();
  if (*p == '"') {
    *quoted = true;
    ++p;
    while (p < end && *p != '"') {
      if (*p == '\\' && p + 1 < end) {
        ++p;
        // Without `tabs` the backslash is just dropped, so \t yields the letter t.
        if (tabs && *p == 't') {
          tok->push_back('\t');
          ++p;
          continue;
        }
      }
      tok->push_back(*p++);
    }
    if (p >= end) return false;  // unterminated
    ++p;
    return true;
  }
  while (p < end && *p != ' ' && *p != '\t' && *p != ';') tok->push_back(*p++);
  return true;
}

bool ToInt(const std::string& s, int lo, int hi, int* out) {
  // Eleven characters are enough for -2147483648.
  if (s.empty() || s.size() > 11) return false;
  char* stop = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &stop, 10);
  if (errno || *stop || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

bool ToText(const std::string& tok, bool quoted, int* number, CString* text) {
  *number = -1;
  text->Empty();
  if (quoted) {
    *text = CString(tok);
    return true;
  }
  if (tok == "-") return true;
  // On failure ToInt leaves the -1 in place, which no parsed number can equal since the range
  // starts at 0.
  if (tok.size() > 1 && tok[0] == '#') return ToInt(tok.substr(1), 0, INT_MAX, number);
  return false;
}

bool ReadResourceFile(const char* path, size_t limit, std::string* bytes) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  bytes->clear();
  char buf[8192];
  // The size is tested before a block is appended, so the result can pass `limit` by up to one
  // buffer.
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes->size() <= limit) bytes->append(buf, got);
  std::fclose(f);
  return true;
}

}  // namespace vkui
