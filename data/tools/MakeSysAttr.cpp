// Builds a default parameter file of 16-bit words from its readable source:
// MakeSysAttr <source> <output> [words]; "$$SysAtr.par" is 4096 words, the default.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/tools/SysAttrSource.h"
#include "data/tools/WordFileOutput.h"

// Parses the whole source into a block that starts as zeros and writes it only when parsing
// succeeded. Exits with 2 for bad arguments and 1 for a failed read, parse or write.
int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: MakeSysAttr <source> <output> [words]\n");
    return 2;
  }
  // strtol gives 0 for an argument that does not start with a number, and the range check below
  // refuses that along with negative counts.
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
  return WriteWordFile(argv[2], words.data(), words.size()) ? 0 : 1;
}
