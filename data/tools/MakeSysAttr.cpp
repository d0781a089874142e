// Builds the default "$$SysAtr.par" (4096 little-endian 16-bit words) from its
// readable source: MakeSysAttr <source> <output>.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "data/tools/SysAttrSource.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: MakeSysAttr <source> <output>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  int16_t words[kSourceBlockWords];
  std::string error;
  if (!ParseSysAttrSource(text.str(), words, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::string bytes;
  for (int16_t w : words) {
    const auto u = static_cast<uint16_t>(w);
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  const std::string temp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "%s: cannot write\n", temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "%s: cannot replace\n", argv[2]);
    return 1;
  }
  return 0;
}
