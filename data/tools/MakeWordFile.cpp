// Builds a parameter file of 16-bit words from its readable source:
//   MakeWordFile <word count> <source> <output>
// One setting a line, "word value", ';' starting a comment that says why; every word
// not named is 0. A malformed line, a word outside the block or a word named twice
// stops the build.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/tools/WordFileOutput.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: MakeWordFile <word count> <source> <output>\n");
    return 2;
  }
  const int count = std::atoi(argv[1]);
  std::ifstream in(argv[2], std::ios::binary);
  if (count <= 0 || !in) {
    std::fprintf(stderr, "%s: cannot read\n", argv[2]);
    return 1;
  }
  std::vector<int16_t> words(static_cast<size_t>(count), 0);
  std::vector<bool> named(static_cast<size_t>(count), false);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = line.substr(0, line.find(';'));
    std::istringstream fields(line);
    long word = 0, value = 0;
    std::string rest;
    if (!(fields >> word)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      std::fprintf(stderr, "%s:%d: no word number\n", argv[2], number);
      return 1;
    }
    if (!(fields >> value) || (fields >> rest) || word < 0 || word >= count || value < -32768 || value > 32767 ||
        named[static_cast<size_t>(word)]) {
      std::fprintf(stderr, "%s:%d: malformed, out of range or named twice\n", argv[2], number);
      return 1;
    }
    words[static_cast<size_t>(word)] = static_cast<int16_t>(value);
    named[static_cast<size_t>(word)] = true;
  }
  return WriteWordFile(argv[3], words.data(), words.size()) ? 0 : 1;
}
