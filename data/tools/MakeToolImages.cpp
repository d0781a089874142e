// Builds the tool-bar image strip and its index from the authored image text and,
// when named, the pictogram text drawn over the images of its ids:
//   vk_make_tool_images <toolimages.txt> [<pictograms.txt>] <output base>
// writes <output base>.bmp and <output base>.ids; a broken text names its line.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "data/tools/Pictograms.h"
#include "platform/sys/Files.h"
#include "platform/ui/ToolImages.h"

namespace {
bool ReadText(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", path);
    return false;
  }
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: vk_make_tool_images <image text> [<pictogram text>] <output base>\n");
    return 2;
  }
  std::string text;
  if (!ReadText(argv[1], &text)) return 1;
  SToolImageSet set;
  SToolImageError error;
  if (!ParseToolImages(text.data(), text.size(), &set, &error)) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], error.line, error.message.GetString());
    return 1;
  }
  if (argc == 4) {
    std::string pictograms;
    std::vector<SToolImage> drawn;
    if (!ReadText(argv[2], &pictograms)) return 1;
    if (!ReadPictograms(pictograms.data(), pictograms.size(), set.width, set.height, &drawn, &error)) {
      std::fprintf(stderr, "%s:%d: %s\n", argv[2], error.line, error.message.GetString());
      return 1;
    }
    MergePictograms(std::move(drawn), &set);
  }
  const std::string base = argv[argc - 1];
  std::vector<unsigned char> strip = MakeToolImageStrip(set);
  CString index = MakeToolImageIndex(set);
  if (!WriteFileAtomic((base + ".bmp").c_str(), strip.data(), strip.size()) ||
      !WriteFileAtomic((base + ".ids").c_str(), index.GetString(), static_cast<size_t>(index.GetLength()))) {
    std::fprintf(stderr, "%s: cannot be written\n", base.c_str());
    return 1;
  }
  return 0;
}
