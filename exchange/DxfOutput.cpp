// The in-memory DXF text and its save.
#include "exchange/DxfOutput.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "base/ByteSpan.h"
#include "base/ParFile.h"

void CDxfOutput::Put(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string text;
  if (n >= 0 && size_t(n) < sizeof small) {
    text.assign(small, size_t(n));
  } else if (n >= 0) {
    std::vector<char> big(size_t(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, again);
    text.assign(big.data(), size_t(n));
  }
  va_end(again);
  for (char c : text) {
    if (c == '\n') m_text += '\r';
    m_text += c;
  }
}

bool CDxfOutput::Save(const char* path) const {
  CByteWriter bytes(m_text.size());
  bytes.WriteBytes(reinterpret_cast<const uint8_t*>(m_text.data()), m_text.size());
  return SaveBytes(path, bytes);
}
