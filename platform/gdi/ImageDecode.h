// Pictures decoded from bytes in memory (BMP, GIF, JPEG, PNG) into 32-bit pixels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum class EImageFormat { Unknown, Bmp, Gif, Jpeg, Png };

// Why a picture was refused; each with an input that causes it.
enum class EImageError {
  None,
  Empty,          // no bytes at all
  UnknownFormat,  // "hello": no BMP, GIF, JPEG or PNG signature
  Damaged,        // a PNG cut off inside its header, a BMP whose pixels lie past the end
  TooLarge,       // a header that claims 40000 x 40000 pixels (see kMaxImageSide)
  OutOfMemory,    // the pixel buffer could not be allocated
};

// Bounds on what a picture may claim before any pixel memory is allocated: pictures
// come from pattern files and other outside data, so a small file must not make the
// decoder reserve gigabytes.
constexpr int kMaxImageSide = 16384;
constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 24;  // 16 M pixels, 64 MB

// A decoded picture: rows top to bottom, each pixel a 32-bit value 0xAARRGGBB with the
// colour premultiplied by alpha (cairo's ARGB32 layout, stride width * 4).
struct SDecodedImage {
  int width = 0;
  int height = 0;
  EImageFormat format = EImageFormat::Unknown;
  std::vector<std::uint32_t> pixels;
};

// The format the bytes announce by their signature (Unknown when none matches).
EImageFormat DetectImageFormat(const void* data, size_t size);

// Decodes the first picture in the bytes. On failure `out` is left empty (0 x 0).
// A GIF gives its first frame on its logical screen; transparent pixels are 0.
EImageError DecodeImage(const void* data, size_t size, SDecodedImage& out);

// A short English name of an error for messages and test output.
const char* ImageErrorName(EImageError error);
