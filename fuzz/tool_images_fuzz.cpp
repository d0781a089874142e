// libFuzzer entry for the authored tool-bar image text: any bytes are read or refused
// with a line; a text that reads makes a strip that decodes to its images side by side.
#include <cstdio>
#include <cstdlib>

#include "platform/gdi/ImageDecode.h"
#include "platform/ui/ToolImages.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "tool_images_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SToolImageSet set;
  SToolImageError e;
  if (!ParseToolImages(reinterpret_cast<const char*>(data), size, &set, &e)) {
    if (e.message.IsEmpty() || e.line < 0) Fault("a refusal without a reason");
    return 0;
  }
  if (set.width < 1 || set.height < 1 || set.width > kMaxToolImageSide || set.height > kMaxToolImageSide) Fault("size out of range");
  if (static_cast<int>(set.images.size()) > kMaxToolImages) Fault("too many images");
  for (const SToolImage& img : set.images) {
    if (img.pixels.size() != static_cast<size_t>(set.width) * static_cast<size_t>(set.height)) Fault("an image of the wrong size");
    if (img.id < 1 || img.id > 65535) Fault("command id out of range");
  }
  std::vector<unsigned char> strip = MakeToolImageStrip(set);
  SDecodedImage decoded;
  if (DecodeImage(strip.data(), strip.size(), decoded) != EImageError::None) Fault("the strip does not decode");
  if (!set.images.empty() && (decoded.width != set.width * static_cast<int>(set.images.size()) || decoded.height != set.height)) {
    Fault("the strip has the wrong size");
  }
  return 0;
}
