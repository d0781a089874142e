// Builds the tool-bar image strip and its index from the authored image text:
//   vk_make_tool_images <toolimages.txt> <output base>
// writes <output base>.bmp and <output base>.ids; a broken text names its line.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sys/Files.h"
#include "platform/ui/ToolImages.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vk_make_tool_images <image text> <output base>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SToolImageSet set;
  SToolImageError error;
  if (!ParseToolImages(text.data(), text.size(), &set, &error)) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], error.line, error.message.GetString());
    return 1;
  }
  const std::string base = argv[2];
  std::vector<unsigned char> strip = MakeToolImageStrip(set);
  CString index = MakeToolImageIndex(set);
  if (!WriteFileAtomic((base + ".bmp").c_str(), strip.data(), strip.size()) ||
      !WriteFileAtomic((base + ".ids").c_str(), index.GetString(), static_cast<size_t>(index.GetLength()))) {
    std::fprintf(stderr, "%s: cannot be written\n", base.c_str());
    return 1;
  }
  return 0;
}
