// Text lines and small text helpers of the DXF and grade-rule readers.
#include "exchange/DxfTextLines.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool IsLineEnd(uint8_t c) { return c == '\r' || c == '\n'; }
bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Returns the line without its end and its outer blanks or tabs, while length reports its size
// before trimming. The offset moves past the line even when the result is empty.
bool CDxfLineReader::ReadRawLine(CString& out, size_t* length) {
  out.Empty();
  const size_t start = m_offset;
  while (m_offset < m_size && !IsLineEnd(m_data[m_offset])) ++m_offset;
  size_t end = m_offset;
  if (m_offset >= m_size) {
    // No line end: the partial line is dropped unless the caller keeps it.
    if (!m_keepLastLine || start >= m_size) return false;
  } else {
    // CR LF is one line end of two bytes; counting them apart would produce an extra empty line
    // after every line.
    const bool crlf = m_data[m_offset] == '\r' && m_offset + 1 < m_size && m_data[m_offset + 1] == '\n';
    m_offset += crlf ? 2 : 1;
  }
  if (length) *length = end - start;
  size_t first = start;
  while (first < end && IsBlankOrTab(char(m_data[first]))) ++first;
  while (end > first && IsBlankOrTab(char(m_data[end - 1]))) --end;
  out = CString(reinterpret_cast<const char*>(m_data + first), int(end - first));
  return true;
}

bool CDxfLineReader::ReadLine(CString& out) {
  size_t length = 0;
  // Skips only lines with no characters; a line of blanks has a length and is returned as empty
  // text.
  do {
    if (!ReadRawLine(out, &length)) return false;
  } while (length == 0);
  return true;
}

bool StartsWithNoCase(const CString& text, const char* keyword) {
  const size_t n = std::strlen(keyword);
  if (size_t(text.GetLength()) < n) return false;
  return strncasecmp(text.GetString(), keyword, n) == 0;
}

// Splits at the first colon, so "A: b:c" gives "b:c". The flag tells an empty value from a missing
// colon.
CString ValueAfterColon(const CString& text, bool* hasColon) {
  const int colon = text.Find(':');
  if (hasColon) *hasColon = colon >= 0;
  if (colon < 0) return CString();
  CString value = text.Mid(colon + 1);
  value.TrimLeft();
  return value;
}

// Trailing text is ignored, so "40.5" gives 40; no number gives 0, and values beyond 32 bits are
// clamped.
int32_t ParseDxfInt(const char* text) {
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text) return 0;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return int32_t(v);
}

float ParseDxfFloat(const char* text) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // The bound lies just below the largest float, so the cast cannot overflow.
  if (end == text || !std::isfinite(v) || std::fabs(v) > 3.0e38) return 0.0f;
  return float(v);
}
