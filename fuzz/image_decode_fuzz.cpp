// Fuzz entry of the picture decoder (pictures kept in pattern files): any bytes must
// decode or be refused without a fault, and a decoded picture must keep its promises.
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SDecodedImage image;
  const EImageError error = DecodeImage(data, size, image);
  if (error != EImageError::None) {
    if (image.width != 0 || image.height != 0 || !image.pixels.empty()) std::abort();
    return 0;
  }
  if (image.width <= 0 || image.height <= 0 || image.width > kMaxImageSide ||
      image.height > kMaxImageSide ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    std::abort();
  if (image.format != DetectImageFormat(data, size)) std::abort();
  for (std::uint32_t p : image.pixels) {  // premultiplied: no channel above alpha
    const std::uint32_t a = p >> 24;
    if (((p >> 16) & 255) > a || ((p >> 8) & 255) > a || (p & 255) > a) std::abort();
  }
  return 0;
}
