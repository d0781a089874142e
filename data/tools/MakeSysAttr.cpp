// Builds the default "$$SysAtr.par" (4096 little-endian 16-bit words) from its
// readable source: MakeSysAttr <source> <output>.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "data/tools/SysAttrSource.h"
#include "data/tools/WordFileOutput.h"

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
  return WriteWordFile(argv[2], words, kSourceBlockWords) ? 0 : 1;
}
