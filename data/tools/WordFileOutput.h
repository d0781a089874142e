// What the data tools that build parameter files share: 16-bit words written
// little-endian as a file's whole content, through a temporary renamed over it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

inline bool WriteWordFile(const char* path, const int16_t* words, size_t count) {
  std::string bytes;
  for (size_t i = 0; i < count; ++i) {
    const auto u = static_cast<uint16_t>(words[i]);
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  const std::string temp = std::string(path) + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "%s: cannot write\n", temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path) != 0) {
    std::fprintf(stderr, "%s: cannot replace\n", path);
    return false;
  }
  return true;
}
