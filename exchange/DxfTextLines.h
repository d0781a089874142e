// The text lines of a DXF or grade-rule file held in memory, and the small text
// helpers both readers use (keywords, values after a colon, numbers).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/String.h"

// Lines end at CR, LF or CR LF; ReadLine passes over lines with no character at
// all, so CR LF, LF and CR files read alike and blank lines between groups vanish. A double-byte character never swallows a line end:
// a lead byte is followed by a trail byte (0x40 to 0xFE, not 0x7F), never by CR or
// LF, so the line breaks are found byte by byte. The last line of a file without a
// line end is dropped, as the files were always read.
class CDxfLineReader {
 public:
  CDxfLineReader() = default;
  CDxfLineReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  // The next non-empty line, trimmed of blanks and tabs at both ends (a line of
  // blanks only comes back empty); false at the end of the bytes.
  bool ReadLine(CString& out);
  // The next line as it stands, also one with no character at all (CR LF is one
  // line end), trimmed; *length: its characters before trimming.
  bool ReadRawLine(CString& out, size_t* length = nullptr);
  size_t Offset() const { return m_offset; }
  // Whether a last line without a line end is a line (dropped when false).
  void KeepLastLineWithoutEnd(bool keep) { m_keepLastLine = keep; }
  bool AtEnd() const { return m_offset >= m_size; }

 private:
  const uint8_t* m_data = nullptr;
  size_t m_size = 0;
  size_t m_offset = 0;
  bool m_keepLastLine = false;
};

// True when `text` begins with `keyword`, ASCII letters compared without case.
bool StartsWithNoCase(const CString& text, const char* keyword);
// The text after the first ':' (empty when there is none), left-trimmed.
CString ValueAfterColon(const CString& text, bool* hasColon = nullptr);
// The leading decimal integer of a text (blanks first allowed), 0 when there is
// none; values beyond 32 bits are held at the nearest bound.
int32_t ParseDxfInt(const char* text);
// The leading decimal number of a text, 0 when there is none; a number that is not
// finite (nan, inf, 1e999) gives 0 too, so no later arithmetic meets one.
float ParseDxfFloat(const char* text);
