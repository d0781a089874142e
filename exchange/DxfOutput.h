// CDxfOutput: the text of a DXF file an export writer builds in memory, line ends
// written as CR LF, and its save in one piece.
#pragma once
#include <string>

class CDxfOutput {
 public:
  // Appends printf-formatted text; every "\n" in the result becomes CR LF.
  void Put(const char* format, ...) __attribute__((format(printf, 2, 3)));
  const std::string& Text() const { return m_text; }
  // Writes the whole text to `path` through a temporary file renamed over it, so a
  // failed export leaves no cut-short file. False when it could not be saved.
  bool Save(const char* path) const;

 private:
  std::string m_text;
};
