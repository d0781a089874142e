// Encoders for the sample pictures: libpng, libjpeg and giflib write, BMP is laid out here.
#include "platform/gdi/tests/ImageDecodeSamples.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The colour index adds 1 for the right half and 2 for the lower half, so the colours go top left,
// top right, bottom left, bottom right. Halves use integer division: a width of 5 gives 2 columns
// on the left and 3 on the right. Pixels are stored row by row from the top.
SSamplePicture QuadrantPicture(int width, int height) {
  SSamplePicture p;
  p.width = width;
  p.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.rgb.push_back(kQuadrantColours[(x < width / 2 ? 0 : 1) + (y < height / 2 ? 0 : 2)]);
  return p;
}

namespace {

// The match must be exact, so a picture holding any other colour stops the test program instead of
// being encoded with a wrong index.
int PaletteIndex(std::uint32_t rgb) {
  for (int k = 0; k < 4; ++k)
    if (kQuadrantColours[k] == rgb) return k;
  std::abort();  // the sample encoders take quadrant colours only
}

// Low byte first, as BMP requires whatever the host's byte order; bits above the sixteenth are
// dropped.
void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

Bytes EncodePng(const SSamplePicture& picture, bool halfTransparent) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t c = picture.At(x, y);
      rgba.push_back(static_cast<std::uint8_t>(c >> 16));
      rgba.push_back(static_cast<std::uint8_t>(c >> 8));
      rgba.push_back(static_cast<std::uint8_t>(c));
      // Alpha is stored beside unchanged colour values, not multiplied into them.
      rgba.push_back(halfTransparent && y >= picture.height / 2 ? 128 : 255);
    }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no memory given, libpng only reports the size needed; the second call then writes into a
  // buffer of that size. The final resize trims the vector to the bytes actually written.
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  Bytes out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

Bytes EncodeJpeg(const SSamplePicture& picture, bool progressive, bool gray) {
  jpeg_compress_struct c;
  jpeg_error_mgr errors;
  // The standard error manager ends the process on a fatal error, so no failure result has to be
  // handled below.
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer makes libjpeg allocate the output itself. It may move the buffer
  // as it grows, so buffer and size are valid only after jpeg_finish_compress, and the caller has
  // to free it.
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(picture.width);
  c.image_height = static_cast<JDIMENSION>(picture.height);
  c.input_components = gray ? 1 : 3;
  c.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; quality and progression then
  // modify these defaults and must come after them.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<std::uint8_t> row;
  for (int y = 0; y < picture.height; ++y) {
    row.clear();
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t v = picture.At(x, y);
      const unsigned r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
      // The weights add up to 1000, so white stays 255; pure red gives 299 * 255 / 1000 = 76.
      if (gray) row.push_back(static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b) / 1000));
      else row.insert(row.end(), {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)});
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

namespace {
// giflib hands back the pointer given to EGifOpen as UserData, here the output vector. Returning n
// reports that all bytes were taken; a smaller count would be treated as a write error.
int WriteGif(GifFileType* gif, const GifByteType* data, int n) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}
}  // namespace

Bytes EncodeGif(const SSamplePicture& picture, bool interlaced, int transparent) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteGif, &error);
  if (!gif) return {};
  GifColorType colours[4];
  for (int k = 0; k < 4; ++k)
    colours[k] = {GifByteType(kQuadrantColours[k] >> 16), GifByteType(kQuadrantColours[k] >> 8),
                  GifByteType(kQuadrantColours[k])};
  // giflib accepts only colour maps whose size is a power of two, which 4 satisfies.
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, picture.width, picture.height, 2, 0, map);
  // 0 is a valid palette index, so only a negative value means no transparency. The extension
  // applies to the image that follows and so has to be written before the image descriptor.
  if (transparent >= 0) {
    GraphicsControlBlock control{};
    control.TransparentColor = transparent;
    GifByteType ext[4];
    EGifGCBToExtension(&control, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
  }
  EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, interlaced, nullptr);
  std::vector<GifPixelType> line(static_cast<size_t>(picture.width));
  auto put = [&](int y) {
    for (int x = 0; x < picture.width; ++x) line[x] = static_cast<GifPixelType>(PaletteIndex(picture.At(x, y)));
    EGifPutLine(gif, line.data(), picture.width);
  };
  if (interlaced) {
    // giflib records the interlace flag but does not reorder rows, so they are sent in pass order.
    // For a height of 8 that is 0, then 4, then 2 and 6, then 1, 3, 5 and 7.
    static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = kStart[pass]; y < picture.height; y += kStep[pass]) put(y);
  } else {
    for (int y = 0; y < picture.height; ++y) put(y);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

Bytes EncodeBmp(const SSamplePicture& picture, EBmpLayout layout) {
  const int w = picture.width, h = picture.height;
  const bool paletted = layout == EBmpLayout::Palette8 || layout == EBmpLayout::Rle8;
  const int bits = paletted ? 8 : layout == EBmpLayout::Fields565 ? 16
                 : (layout == EBmpLayout::Rgb32 || layout == EBmpLayout::Alpha32) ? 32 : 24;
  const bool fields = layout == EBmpLayout::Fields565 || layout == EBmpLayout::Alpha32;
  const unsigned headerSize = layout == EBmpLayout::Alpha32 ? 56 : 40;
  // Bytes between header and pixels: four palette entries of 4 bytes, or three masks of 4. The
  // 56-byte header already contains its masks and adds nothing. The pixel offset is thus 14 + 40 +
  // 16 = 70 for palettes and 14 + 40 + 12 = 66 for 565.
  const unsigned extra = (paletted ? 4 * 4 : 0) + (fields && headerSize == 40 ? 12 : 0);
  const std::uint32_t offset = 14 + headerSize + extra;

  Bytes pixels;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, rounded up to 4
  // words, so 15 bytes of colour and 1 of padding.
  const size_t stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
  for (int stored = 0; stored < h; ++stored) {
    // BMP rows normally run from the bottom up; y stays the row in the picture, so the alpha split
    // below is the same for either order.
    const int y = layout == EBmpLayout::Rgb24TopDown ? stored : h - 1 - stored;
    if (layout == EBmpLayout::Rle8) {  // one run per colour change, then end of line
      for (int x = 0; x < w;) {
        // A run length has to fit one byte, so 300 equal pixels become runs of 255 and 45. A run
        // never crosses a row.
        int n = 1;
        while (x + n < w && n < 255 && picture.At(x + n, y) == picture.At(x, y)) ++n;
        pixels.push_back(static_cast<std::uint8_t>(n));
        pixels.push_back(static_cast<std::uint8_t>(PaletteIndex(picture.At(x, y))));
        x += n;
      }
      pixels.insert(pixels.end(), {0, 0});
      continue;
    }
    const size_t start = pixels.size();
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = picture.At(x, y);
      const unsigned r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
      switch (bits) {
        case 8: pixels.push_back(static_cast<std::uint8_t>(PaletteIndex(c))); break;
        // Keeps the top 5, 6 and 5 bits, matching the masks written below: r 255, g 128, b 0 gives
        // 0xF800 | 0x0400 = 0xFC00.
        case 16: Put16(pixels, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); break;
        case 24: pixels.insert(pixels.end(), {std::uint8_t(b), std::uint8_t(g), std::uint8_t(r)}); break;
        default:  // the alpha layout makes the lower half half-transparent
          pixels.insert(pixels.end(), {std::uint8_t(b), std::uint8_t(g), std::uint8_t(r),
                                       std::uint8_t(layout != EBmpLayout::Alpha32 ? 7 : y >= h / 2 ? 128 : 255)});
      }
    }
    pixels.resize(start + stride, 0);
  }
  // The pair 0, 1 marks the end of the bitmap, after the last row's own end mark.
  if (layout == EBmpLayout::Rle8) pixels.insert(pixels.end(), {0, 1});

  // The pixels were built first because the header stores both their length and the total file
  // size.
  Bytes b = {'B', 'M'};
  Put32(b, offset + static_cast<std::uint32_t>(pixels.size()));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, headerSize);
  Put32(b, static_cast<std::uint32_t>(w));
  // A negative height, stored in two's complement, tells the reader that the first stored row is
  // the top one.
  Put32(b, static_cast<std::uint32_t>(layout == EBmpLayout::Rgb24TopDown ? -h : h));
  Put16(b, 1);
  Put16(b, static_cast<unsigned>(bits));
  // Compression is 1 for RLE8, 3 for explicit channel masks and 0 for plain pixels.
  Put32(b, layout == EBmpLayout::Rle8 ? 1 : fields ? 3 : 0);
  Put32(b, static_cast<std::uint32_t>(pixels.size()));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, paletted ? 4 : 0);
  Put32(b, 0);
  // Masks go in the order red, green, blue and, for the longer header, alpha; their byte count
  // must agree with headerSize and extra, or the pixel offset would be wrong.
  if (layout == EBmpLayout::Fields565) {
    Put32(b, 0xF800), Put32(b, 0x07E0), Put32(b, 0x001F);
  } else if (layout == EBmpLayout::Alpha32) {
    Put32(b, 0xFF0000), Put32(b, 0xFF00), Put32(b, 0xFF), Put32(b, 0xFF000000);
  }
  if (paletted)
    for (std::uint32_t c : kQuadrantColours) Put32(b, c);  // blue, green, red, 0 in bytes
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}
