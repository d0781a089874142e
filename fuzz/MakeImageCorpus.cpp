// Writes the picture decoder's seed corpus: the test pictures in every format and
// layout the decoder reads. Usage: make_image_corpus <folder>
#include <cstdio>
#include <string>

#include "platform/gdi/tests/ImageDecodeSamples.h"

// Encodes two small pictures in memory, 16 by 12 and 7 by 5, as PNG, JPEG, GIF and BMP, and then
// writes each result to the file named beside it in the seed table. The folder has to exist
// already, since fopen creates none. The first file that can't be written ends the run with 1, and
// the files before it stay.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  // A 7-pixel row of 24-bit BMP takes 21 bytes and is padded to 24; a 16-pixel row takes 48 and
  // needs no padding.
  const SSamplePicture q = QuadrantPicture(16, 12), odd = QuadrantPicture(7, 5);
  struct Seed { const char* name; Bytes bytes; };
  const Seed seeds[] = {
      {"quadrants.png", EncodePng(q)},
      {"alpha.png", EncodePng(odd, true)},
      {"baseline.jpg", EncodeJpeg(q, false, false)},
      {"progressive.jpg", EncodeJpeg(q, true, false)},
      {"gray.jpg", EncodeJpeg(odd, false, true)},
      {"plain.gif", EncodeGif(q, false)},
      {"interlaced_transparent.gif", EncodeGif(odd, true, 1)},
      {"palette8.bmp", EncodeBmp(odd, EBmpLayout::Palette8)},
      {"rle8.bmp", EncodeBmp(q, EBmpLayout::Rle8)},
      {"rgb24.bmp", EncodeBmp(odd, EBmpLayout::Rgb24)},
      {"topdown24.bmp", EncodeBmp(odd, EBmpLayout::Rgb24TopDown)},
      {"fields565.bmp", EncodeBmp(odd, EBmpLayout::Fields565)},
      {"alpha32.bmp", EncodeBmp(odd, EBmpLayout::Alpha32)},
  };
  for (const Seed& seed : seeds) {
    const std::string path = std::string(argv[1]) + "/" + seed.name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(seed.bytes.data(), 1, seed.bytes.size(), f) != seed.bytes.size()) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::fclose(f);
  }
  return 0;
}
