// Builds a default parameter file of 16-bit words from its readable source:
// MakeSysAttr <source> <output> [words]; "$$SysAtr.par" is 4096 words, the default.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/tools/SysAttrSource.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: MakeSysAttr <source> <output> [words]\n");
    return 2;
  }
  const long count = argc == 4 ? std::strtol(argv[3], nullptr, 10) : kSourceBlockWords;
  if (count < 1 || count > 32767) {
    std::fprintf(stderr, "%s: word count must be 1 to 32767\n", argv[3]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<int16_t> words(static_cast<size_t>(count));
  std::string error;
  if (!ParseParSource(text.str(), words.data(), static_cast<int>(count), &error)) {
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
