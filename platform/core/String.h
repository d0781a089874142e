// CString: a byte string as the system keeps its texts (GBK bytes, no conversion).
// Comparisons without case fold ASCII letters only, so double-byte text is untouched.
#pragma once
#include <cstdarg>
#include <string>

// Wraps a std::string and takes null C strings as empty in its constructors, assignment,
// concatenation and comparisons. Lengths are counted, so the text may contain zero bytes, though
// uses through const char* stop at the first.
class CString {
 public:
  CString() = default;
  CString(const char* s) : m_s(s ? s : "") {}
  // Takes n bytes without looking for a terminator, so s must hold that many; a negative n gives
  // an empty string.
  CString(const char* s, int n) : m_s(s ? std::string(s, static_cast<size_t>(n < 0 ? 0 : n)) : std::string()) {}
  CString(char c, int n = 1) : m_s(static_cast<size_t>(n < 0 ? 0 : n), c) {}
  CString(const std::string& s) : m_s(s) {}

  int GetLength() const { return static_cast<int>(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  // The pointer refers to the string's own storage and is valid until the string is changed or
  // destroyed.
  operator const char*() const { return m_s.c_str(); }
  const char* GetString() const { return m_s.c_str(); }
  const std::string& Str() const { return m_s; }
  // std::string::at throws std::out_of_range for a bad index. A negative one becomes a huge size_t
  // and throws too, as does an index equal to the length.
  char GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
  void SetAt(int i, char c) { m_s.at(static_cast<size_t>(i)) = c; }
  char operator[](int i) const { return GetAt(i); }

  CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
  CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
  CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
  CString& operator+=(char c) { m_s += c; return *this; }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
  friend CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
  friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_s); }
  friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
  friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
  // Orders by byte value, case-sensitively.
  friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }

  int Compare(const char* s) const;
  int CompareNoCase(const char* s) const;
  int Find(char c, int start = 0) const;
  int Find(const char* s, int start = 0) const;
  int ReverseFind(char c) const;
  CString Left(int n) const;
  CString Right(int n) const;
  CString Mid(int first, int n = -1) const;
  CString& MakeUpper();
  CString& MakeLower();
  CString& TrimLeft();
  CString& TrimRight();
  // The right end goes first, so TrimLeft has fewer bytes to shift down.
  CString& Trim() { TrimRight(); return TrimLeft(); }
  int Replace(const char* from, const char* to);

  // The implicit this counts as argument 1, so the format is argument 2 and the checked values
  // start at 3. Pass a CString for %s through GetString(), not as an object.
  void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* fmt, va_list args);

  // Direct access for routines that fill a C buffer; ReleaseBuffer(-1) takes the
  // length up to the first zero byte.
  char* GetBuffer(int minLength);
  void ReleaseBuffer(int newLength = -1);

 private:
  std::string m_s;
};
