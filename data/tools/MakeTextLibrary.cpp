// Builds the sample text library from its readable source:
//   MakeTextLibrary <source> <output file>
// one text a line (see data/textlibrary.txt). A text that does not fit a block, a
// byte outside ASCII or a file that would not load back stops the build.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/ParFile.h"
#include "formula/TextLibrary.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: MakeTextLibrary <source> <output file>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  CTextLibrary lib;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    for (unsigned char c : line) {
      if (c < 0x20 || c >= 0x7f) {
        std::fprintf(stderr, "%s:%d: a byte outside printable ASCII\n", argv[1], number);
        return 1;
      }
    }
    if (lib.AddText(line.c_str()) != 0) {
      std::fprintf(stderr, "%s:%d: longer than %d characters\n", argv[1], number, CTextLibrary::kMaxTextLength);
      return 1;
    }
  }
  CByteWriter w;
  lib.Serialize(w);
  CByteReader check(w.Data(), w.Size());
  CTextLibrary back;
  if (back.Parse(check) != 0 || back.GetTextCount() != lib.GetTextCount()) {
    std::fprintf(stderr, "%s: the library does not load back\n", argv[2]);
    return 1;
  }
  if (!SaveBytes(argv[2], w)) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
