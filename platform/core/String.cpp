/*
 * Implements searching, cutting, case changes, trimming, replacing and printf-style formatting on
 * the byte string held in m_s. Positions and lengths are int byte counts, with -1 for not found,
 * and the cutting methods clamp out-of-range arguments instead of failing. The case methods share
 * FoldAscii and the trimming ones IsBlank, neither of which depends on the locale. GetBuffer and
 * ReleaseBuffer work as a pair: the first exposes the storage for writing, the second sets the
 * length afterwards.
 */
#include "platform/core/String.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

int CString::Compare(const char* s) const {
  // A null argument compares as the empty string. The sign is reduced to -1, 0 or 1 because
  // std::string::compare promises no particular magnitude.
  int r = m_s.compare(s ? s : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* s) const {
  if (!s) s = "";
  // Bytes are compared as unsigned, so values from 0x80 up sort after ASCII whatever the
  // signedness of char.
  const unsigned char* a = reinterpret_cast<const unsigned char*>(m_s.c_str());
  const unsigned char* b = reinterpret_cast<const unsigned char*>(s);
  for (;; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(FoldAscii(static_cast<char>(*a)));
    unsigned char cb = static_cast<unsigned char>(FoldAscii(static_cast<char>(*b)));
    // When one string is shorter, its terminating zero differs from the other's byte, so the loop
    // returns here before reading past either end.
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

int CString::Find(char c, int start) const {
  // A start equal to the length is allowed: searching for a character there gives -1, while the
  // overload below finds an empty string at that position.
  if (start < 0 || start > GetLength()) return -1;
  size_t p = m_s.find(c, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* s, int start) const {
  if (!s || start < 0 || start > GetLength()) return -1;
  size_t p = m_s.find(s, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const {
  size_t p = m_s.rfind(c);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString CString::Left(int n) const {
  n = std::clamp(n, 0, GetLength());
  return CString(m_s.substr(0, static_cast<size_t>(n)));
}

CString CString::Right(int n) const {
  n = std::clamp(n, 0, GetLength());
  // Counted from the end: for "abcdef" and n = 2 the copy starts at byte 4 and gives "ef".
  return CString(m_s.substr(m_s.size() - static_cast<size_t>(n)));
}

CString CString::Mid(int first, int n) const {
  first = std::clamp(first, 0, GetLength());
  int rest = GetLength() - first;
  // A negative n means up to the end. Comparing with the remainder avoids computing first + n,
  // which could overflow: for "abcdef", Mid(4, 10) has rest 2 and gives "ef".
  if (n < 0 || n > rest) n = rest;
  return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(n)));
}

CString& CString::MakeUpper() {
  for (char& c : m_s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : m_s) c = FoldAscii(c);
  return *this;
}

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_s.size() && IsBlank(m_s[i])) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  while (!m_s.empty() && IsBlank(m_s.back())) m_s.pop_back();
  return *this;
}

int CString::Replace(const char* from, const char* to) {
  // An empty pattern would match at every position, so it counts as no replacement.
  if (!from || !*from) return 0;
  // Copies are taken because from or to may point into this string, whose storage changes in the
  // loop.
  std::string f(from), t(to ? to : "");
  int n = 0;
  // The search resumes behind the inserted text, so a replacement containing the pattern isn't
  // replaced again: "aa" for "a" in "aaa" gives six letters and returns 3.
  for (size_t p = m_s.find(f); p != std::string::npos; p = m_s.find(f, p + t.size())) {
    m_s.replace(p, f.size(), t);
    ++n;
  }
  return n;
}

void CString::Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  FormatV(fmt, args);
  va_end(args);
}

void CString::FormatV(const char* fmt, va_list args) {
  va_list copy;
  // The measuring pass uses up a va_list, so it works on a copy and leaves args for the writing
  // pass.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n < 0) { m_s.clear(); return; }
  // One byte more than the text, for the terminating zero. Writing to a separate buffer lets an
  // argument point into this string, as m_s is replaced last.
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), fmt, args);
  m_s.assign(buf.data(), static_cast<size_t>(n));
}

char* CString::GetBuffer(int minLength) {
  // Grows but doesn't shrink, and added bytes are zero. The caller may write up to GetLength()
  // bytes and must then call ReleaseBuffer.
  if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
  return m_s.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(std::strlen(m_s.c_str()));
  // The length can shrink but not grow here, so a newLength beyond the buffer is cut to it.
  m_s.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}
