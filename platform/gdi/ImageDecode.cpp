// Picture decoding: PNG through libpng's simplified reader, JPEG through libjpeg-turbo,
// GIF through giflib, BMP read here with a bounds-checked little-endian reader.
#include "platform/gdi/ImageDecode.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Turns picture bytes in memory into one premultiplied 32-bit pixel buffer. DecodeImage picks a
// decoder by signature; that decoder sizes the buffer through Allocate, which also enforces the
// size limits, and writes its pixels through Premultiplied or Opaque. BMP is parsed by hand, its
// header and run-length fields read through CLeBytes, whereas PNG, JPEG and GIF hand the bytes to
// their libraries and convert the rows that come back. JPEG errors leave libjpeg by a long jump,
// so its state sits in SJpegState, one call above the setjmp. A failed decode ends with an empty
// picture.
std::uint32_t Premultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
  if (a != 255) {
    // Adding 127 before dividing rounds to nearest: r = 200 at a = 128 gives (25600 + 127) / 255 =
    // 100. No channel can come out larger than a, as premultiplied pixels require.
    r = (r * a + 127) / 255;
    g = (g * a + 127) / 255;
    b = (b * a + 127) / 255;
  }
  return (std::uint32_t{a} << 24) | (r << 16) | (g << 8) | b;
}

std::uint32_t Opaque(unsigned r, unsigned g, unsigned b) { return Premultiplied(r, g, b, 255); }

// Checks the claimed size against the limits and allocates the zeroed pixels.
EImageError Allocate(std::int64_t width, std::int64_t height, EImageFormat format,
                     SDecodedImage& out) {
  if (width <= 0 || height <= 0) return EImageError::Damaged;
  // The sides are tested first, so the product is at most 2^28 when it is reached. Both limits
  // matter: 4096 x 4096 is exactly the 2^24 pixels allowed, while 16384 x 16384 passes the side
  // test and fails on the area.
  if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
    return EImageError::TooLarge;
  try {
    // Zero is a fully transparent pixel, so whatever a decoder never writes, such as GIF screen
    // area outside the frame, stays transparent.
    out.pixels.assign(static_cast<size_t>(width * height), 0);
  } catch (const std::bad_alloc&) {
    return EImageError::OutOfMemory;
  }
  // The size is set only once the pixels exist, so a failure here never leaves dimensions without
  // a buffer behind them.
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.format = format;
  return EImageError::None;
}

// ---------------------------------------------------------------- BMP

// Little-endian fields at explicit offsets; a read past the end clears ok.
class CLeBytes {
 public:
  CLeBytes(const std::uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  // Comparing count with the bytes left, after offset is known to be within the data, keeps the
  // test free of wraparound; offset + count could overflow for huge values. A count of 0 at the
  // very end is accepted.
  bool Has(std::uint64_t offset, std::uint64_t count) const {
    return offset <= m_size && count <= m_size - offset;
  }
  unsigned U8(std::uint64_t at) {
    if (!Has(at, 1)) return Fail();
    return m_data[at];
  }
  unsigned U16(std::uint64_t at) {
    if (!Has(at, 2)) return Fail();
    return m_data[at] | (unsigned{m_data[at + 1]} << 8);
  }
  // Each byte is widened to 32 bits unsigned before its shift, since shifting a promoted int by 24
  // could reach the sign bit.
  std::uint32_t U32(std::uint64_t at) {
    if (!Has(at, 4)) return Fail();
    return m_data[at] | (std::uint32_t{m_data[at + 1]} << 8) |
           (std::uint32_t{m_data[at + 2]} << 16) | (std::uint32_t{m_data[at + 3]} << 24);
  }
  // Reinterprets the same 32 bits as signed; a negative BMP height, which marks a top-down
  // picture, arrives this way.
  std::int32_t I32(std::uint64_t at) { return static_cast<std::int32_t>(U32(at)); }
  // Does no bounds check and leaves ok alone: callers must first have tested the whole range with
  // Has.
  const std::uint8_t* At(std::uint64_t at) const { return m_data + at; }
  size_t Size() const { return m_size; }
  // Stays false after the first bad read, and such reads return 0, so a caller can fetch a group
  // of fields and test once before using them.
  bool ok = true;

 private:
  unsigned Fail() {
    ok = false;
    return 0;
  }
  const std::uint8_t* m_data;
  size_t m_size;
};

// One channel of a bit-field pixel: its mask's position and width, scaled to 8 bits.
struct SChannel {
  // A mask of 0 means the channel is absent; Get then returns 0 and never divides by max.
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;
  explicit SChannel(std::uint32_t m) : mask(m) {
    // Without this return the search below for the lowest set bit would never end on a zero mask.
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    max = m >> shift;
  }
  unsigned Get(std::uint32_t pixel) const {
    if (!mask) return 0;
    // The value is held in 64 bits because a wide mask times 255 does not fit in 32. For mask
    // 0x03E0, shift is 5 and max is 31, so a stored 16 becomes (16 * 255 + 15) / 31 = 132, and 31
    // becomes 255.
    const std::uint64_t v = (pixel & mask) >> shift;
    return static_cast<unsigned>((v * 255 + max / 2) / max);
  }
};

// Values of the header's compression field. The top-down test in DecodeBmp relies on the two
// run-length values being adjacent.
enum : std::uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitFields = 3, kBiAlphaBitFields = 6 };

// Run-length pixels (RLE8 or RLE4) into an index per pixel, rows bottom-up as stored.
// Pixels the runs skip keep index 0.
bool DecodeRle(CLeBytes& in, std::uint64_t pos, int bits, int width, int height,
               std::vector<std::uint8_t>& index) {
  int x = 0, y = 0;
  // Clips instead of failing: a pixel outside the picture is dropped but x still advances, so runs
  // that overshoot the row never write into the next one.
  auto put = [&](unsigned value) {
    if (x < width && y < height) index[static_cast<size_t>(y) * width + x] = static_cast<std::uint8_t>(value);
    ++x;
  };
  // Reaching the top row's end also finishes the picture: an end of line or an upward move that
  // takes y to height stops the loop successfully, with no end-of-bitmap escape read.
  while (y < height) {
    const unsigned count = in.U8(pos), code = in.U8(pos + 1);
    if (!in.ok) return false;  // runs must end with the end-of-bitmap escape
    pos += 2;
    if (count > 0) {  // a run of `count` pixels of one value (two alternating for RLE4)
      // For RLE4 the high nibble comes first: count 5 with code 0x4A gives 4, 10, 4, 10, 4.
      // Stopping at the row's end loses nothing, as a run occupies two bytes whatever its length.
      for (unsigned i = 0; i < count && x < width; ++i)
        put(bits == 8 ? code : (i % 2 == 0 ? code >> 4 : code & 15));
      continue;
    }
    if (code == 0) {  // end of line
      x = 0;
      ++y;
    } else if (code == 1) {  // end of bitmap
      return true;
    } else if (code == 2) {  // move right and up
      // Both distances are unsigned bytes, so the position can only move right and up, never back
      // over earlier pixels.
      x += static_cast<int>(in.U8(pos));
      y += static_cast<int>(in.U8(pos + 1));
      pos += 2;
      if (!in.ok) return false;
    } else {  // `code` literal pixels, padded to a 16-bit boundary
      // Two RLE4 pixels share a byte, an odd last one taking a byte of its own: 5 literals need 3
      // bytes, and the padding below then moves pos by 4.
      const std::uint64_t bytes = bits == 8 ? code : (code + 1) / 2;
      if (!in.Has(pos, bytes)) return false;
      for (unsigned i = 0; i < code; ++i) {
        const unsigned byte = *in.At(pos + (bits == 8 ? i : i / 2));
        put(bits == 8 ? byte : (i % 2 == 0 ? byte >> 4 : byte & 15));
      }
      pos += (bytes + 1) & ~std::uint64_t{1};
    }
  }
  return true;
}

EImageError DecodeBmp(const std::uint8_t* data, size_t size, SDecodedImage& out) {
  CLeBytes in(data, size);
  // File header: "BM", file size, two reserved words, offset of the pixels.
  const std::uint64_t pixelOffset = in.U32(10);
  // The header's own size tells its variants apart and so decides where the remaining fields lie;
  // a size not listed below is refused.
  const std::uint32_t headerSize = in.U32(14);
  if (!in.ok) return EImageError::Damaged;

  std::int64_t width = 0, height = 0;
  unsigned bits = 0;
  std::uint32_t compression = kBiRgb, colours = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};
  // The palette follows the info header, which starts after the 14-byte file header: offset 54 for
  // a 40-byte header, or 66 when three masks come in between.
  std::uint64_t paletteAt = 14 + std::uint64_t{headerSize};
  unsigned paletteEntry = 4;
  if (headerSize == 12) {  // OS/2 core header: 16-bit sizes, 3-byte palette entries
    width = in.U16(18);
    height = in.U16(20);
    bits = in.U16(24);
    paletteEntry = 3;
  } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 ||
             headerSize == 108 || headerSize == 124) {
    // Read as signed, then kept in 64 bits so that negating even the lowest 32-bit height cannot
    // overflow. A negative width is refused by Allocate.
    width = in.I32(18);
    height = in.I32(22);
    bits = in.U16(28);
    compression = in.U32(30);
    colours = in.U32(46);
    // These longer headers contain the mask fields themselves, the fourth (alpha) only from 56
    // bytes on. They are read whatever the compression is, and replaced further down when the
    // pixels are not bit fields.
    if (headerSize != 40 && headerSize != 64) {
      for (int k = 0; k < (headerSize >= 56 ? 4 : 3); ++k) masks[k] = in.U32(54 + 4 * k);
    } else if (compression == kBiBitFields || compression == kBiAlphaBitFields) {
      // The plain header keeps its masks right after it.
      const int n = compression == kBiAlphaBitFields ? 4 : 3;
      for (int k = 0; k < n; ++k) masks[k] = in.U32(paletteAt + 4 * k);
      paletteAt += 4 * n;
    }
  } else {
    return EImageError::Damaged;
  }
  // One test covers all the reads above, including the masks, because ok stays cleared after a
  // failure.
  if (!in.ok) return EImageError::Damaged;
  const bool topDown = height < 0;
  if (topDown) height = -height;

  // Which pixel layouts go together with which compressions.
  const bool paletted = bits == 1 || bits == 4 || bits == 8;
  const bool fields = compression == kBiBitFields || compression == kBiAlphaBitFields;
  const bool valid = (compression == kBiRgb && (paletted || bits == 16 || bits == 24 || bits == 32)) ||
                     (compression == kBiRle8 && bits == 8) ||
                     (compression == kBiRle4 && bits == 4) ||
                     (fields && (bits == 16 || bits == 32));
  if (!valid || (compression >= kBiRle8 && compression <= kBiRle4 && topDown))
    return EImageError::Damaged;

  std::uint32_t palette[256] = {};
  if (paletted) {
    const std::uint32_t most = 1u << bits;
    // Zero means a full palette, and a larger claim is cut to what the index bits can address,
    // which also keeps the loop inside the 256 entries.
    if (colours == 0 || colours > most) colours = most;
    // Covers the whole table at once, which is what allows the unchecked At calls in the loop.
    if (!in.Has(paletteAt, std::uint64_t{colours} * paletteEntry)) return EImageError::Damaged;
    for (std::uint32_t k = 0; k < colours; ++k) {
      const std::uint8_t* e = in.At(paletteAt + std::uint64_t{k} * paletteEntry);
      palette[k] = Opaque(e[2], e[1], e[0]);  // stored blue, green, red
    }
  }
  if (const EImageError e = Allocate(width, height, EImageFormat::Bmp, out); e != EImageError::None)
    return e;
  const int w = out.width, h = out.height;
  // Maps a row in file order to its place in the top-down output: with h = 10, stored row 0 goes
  // to row 9 of a bottom-up file and to row 0 of a top-down one.
  auto row = [&](int stored) { return &out.pixels[static_cast<size_t>(topDown ? stored : h - 1 - stored) * w]; };

  if (compression == kBiRle8 || compression == kBiRle4) {
    // Indices are collected in stored order first and looked up afterwards, so pixels that the
    // runs skipped show palette entry 0.
    std::vector<std::uint8_t> index(static_cast<size_t>(w) * h, 0);
    if (!DecodeRle(in, pixelOffset, static_cast<int>(bits), w, h, index)) {
      out = SDecodedImage();
      return EImageError::Damaged;
    }
    for (int y = 0; y < h; ++y) {
      std::uint32_t* dst = row(y);
      for (int x = 0; x < w; ++x) dst[x] = palette[index[static_cast<size_t>(y) * w + x]];
    }
    return EImageError::None;
  }

  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 words, so 16 bytes.
  const std::uint64_t stride = ((std::uint64_t(w) * bits + 31) / 32) * 4;
  // This single test bounds every pixel read below. The buffer is already allocated by now, hence
  // the reset of out on failure.
  if (!in.Has(pixelOffset, stride * static_cast<std::uint64_t>(h))) {
    out = SDecodedImage();
    return EImageError::Damaged;
  }
  if (!fields) {  // the fixed layouts as bit fields: 5-5-5 for 16 bits, 8-8-8 otherwise
    if (bits == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    else masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    masks[3] = 0;  // a 32-bit plain bitmap's fourth byte is not alpha
  }
  const SChannel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = in.At(pixelOffset + stride * static_cast<std::uint64_t>(y));
    std::uint32_t* dst = row(y);
    for (int x = 0; x < w; ++x) {
      if (paletted) {
        const unsigned perByte = 8 / bits;
        const unsigned byte = src[x / perByte];
        // The leftmost pixel sits in the highest bits: with 4 bits per pixel, x = 0 gives shift 4
        // and x = 1 gives shift 0.
        const unsigned shift = 8 - bits * (x % perByte + 1);
        dst[x] = palette[(byte >> shift) & ((1u << bits) - 1)];
      } else if (bits == 24) {
        dst[x] = Opaque(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
      } else {
        const std::uint32_t v = bits == 16 ? src[2 * x] | (std::uint32_t{src[2 * x + 1]} << 8)
                                           : src[4 * x] | (std::uint32_t{src[4 * x + 1]} << 8) |
                                                 (std::uint32_t{src[4 * x + 2]} << 16) |
                                                 (std::uint32_t{src[4 * x + 3]} << 24);
        // Without an alpha mask the pixel must be made opaque explicitly, since Get returns 0 for
        // an absent channel and the whole picture would turn transparent.
        dst[x] = Premultiplied(red.Get(v), green.Get(v), blue.Get(v), masks[3] ? alpha.Get(v) : 255);
      }
    }
  }
  return EImageError::None;
}

// ---------------------------------------------------------------- PNG

EImageError DecodePng(const std::uint8_t* data, size_t size, SDecodedImage& out) {
  // The header chunk comes first: refuse an oversized claim before libpng reads on.
  if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
    auto be32 = [&](size_t at) {
      return (std::int64_t{data[at]} << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3];
    };
    // After the 8-byte signature come the chunk's length and type, 4 bytes each, so width lies at
    // 16 and height at 20. Zero sizes pass here and are left to libpng and Allocate.
    const std::int64_t width = be32(16), height = be32(20);
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
      return EImageError::TooLarge;
  }
  png_image image;
  // libpng's simplified reader wants the structure zeroed with only the version set before the
  // read begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return EImageError::Damaged;
  EImageError e = Allocate(image.width, image.height, EImageFormat::Png, out);
  if (e != EImageError::None) {
    png_image_free(&image);
    return e;
  }
  // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from the format: 4 bytes per
  // pixel here, whatever the file stores. This format carries colour not multiplied by alpha, so
  // the loop below does that.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba;
  try {
    rgba.resize(PNG_IMAGE_SIZE(image));
  } catch (const std::bad_alloc&) {
    png_image_free(&image);
    out = SDecodedImage();
    return EImageError::OutOfMemory;
  }
  // The null background is allowed because the output keeps its alpha channel; row stride 0 asks
  // for tightly packed rows, which the 4 * i indexing depends on.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    out = SDecodedImage();
    return EImageError::Damaged;
  }
  for (size_t i = 0; i < out.pixels.size(); ++i)
    out.pixels[i] = Premultiplied(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]);
  return EImageError::None;
}

// ---------------------------------------------------------------- JPEG

// libjpeg reports errors by calling back; the decoder's state lives outside the
// function that calls setjmp so that nothing it changes is lost on the jump back.
struct SJpegState {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  std::vector<std::uint8_t> row;
  // Reported for any error libjpeg raises itself; RunJpeg overwrites it before jumping when
  // Allocate gives a more exact reason.
  EImageError failure = EImageError::Damaged;
};

// A progressive file of thousands of tiny scans takes minutes to decode; no real
// picture needs more scans than this.
constexpr int kMaxJpegScans = 500;

// libjpeg requires that its error handler does not return. The jump skips destructors, so the
// frames it crosses must hold no objects that need one; this is why the row buffer is in
// SJpegState.
[[noreturn]] void JpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<SJpegState*>(info->client_data)->jump, 1);
}
void JpegMessage(j_common_ptr, int) {}  // warnings (a cut-off file) are not printed
void JpegProgress(j_common_ptr info) {
  const auto* d = reinterpret_cast<j_decompress_ptr>(info);
  // Called by libjpeg while it works, including while it absorbs the scans of a progressive file,
  // so the limit takes effect before the first row is delivered.
  if (d->input_scan_number > kMaxJpegScans) JpegError(info);
}

void ConvertJpegRow(const SJpegState& s, std::uint32_t* dst, int width) {
  const std::uint8_t* p = s.row.data();
  if (s.info.out_color_space == JCS_CMYK) {
    // Adobe writes CMYK inverted (0 = full ink), which is what the marker says.
    const bool inverted = s.info.saw_Adobe_marker;
    for (int x = 0; x < width; ++x, p += 4) {
      unsigned c = p[0], m = p[1], y = p[2], k = p[3];
      if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
      // With 255 meaning no ink, each colour is its component darkened by black: c = 128 with k =
      // 255 gives red 128, and k = 0 gives black whatever the others are.
      dst[x] = Opaque(c * k / 255, m * k / 255, y * k / 255);
    }
  } else {
    for (int x = 0; x < width; ++x, p += 3) dst[x] = Opaque(p[0], p[1], p[2]);
  }
}

EImageError RunJpeg(SJpegState& s, const std::uint8_t* data, size_t size, SDecodedImage& out) {
  // Must come before the first libjpeg call, as even creating the decompressor can raise an error.
  // A jump lands here with a nonzero value and ends the decode.
  if (setjmp(s.jump)) return s.failure;
  jpeg_create_decompress(&s.info);  // keeps the error manager and client data, clears the rest
  s.progress.progress_monitor = JpegProgress;
  // Set after creation because creation clears this pointer.
  s.info.progress = &s.progress;
  jpeg_mem_src(&s.info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&s.info, TRUE);
  const EImageError e = Allocate(s.info.image_width, s.info.image_height, EImageFormat::Jpeg, out);
  if (e != EImageError::None) {
    s.failure = e;
    JpegError(reinterpret_cast<j_common_ptr>(&s.info));
  }
  const bool cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
  // libjpeg turns YCCK into CMYK but not into RGB, so four-component files get their last step in
  // ConvertJpegRow. The choice has to fall between reading the header, which sets a default, and
  // starting decompression.
  s.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&s.info);
  // The rows below are written with the dimensions Allocate used, so a differing output size must
  // stop here.
  if (s.info.output_width != static_cast<JDIMENSION>(out.width) ||
      s.info.output_height != static_cast<JDIMENSION>(out.height))
    JpegError(reinterpret_cast<j_common_ptr>(&s.info));
  s.row.resize(static_cast<size_t>(out.width) * s.info.output_components);
  while (s.info.output_scanline < s.info.output_height) {
    JSAMPROW rows[1] = {s.row.data()};
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    const int y = static_cast<int>(s.info.output_scanline);
    if (jpeg_read_scanlines(&s.info, rows, 1) != 1) JpegError(reinterpret_cast<j_common_ptr>(&s.info));
    ConvertJpegRow(s, &out.pixels[static_cast<size_t>(y) * out.width], out.width);
  }
  jpeg_finish_decompress(&s.info);
  return EImageError::None;
}

EImageError DecodeJpeg(const std::uint8_t* data, size_t size, SDecodedImage& out) {
  SJpegState s;
  // Clearing the structure first lets jpeg_destroy_decompress cope with a decompressor whose
  // creation failed early.
  std::memset(&s.info, 0, sizeof s.info);
  s.info.err = jpeg_std_error(&s.errors);
  s.errors.error_exit = JpegError;
  s.errors.emit_message = JpegMessage;
  s.info.client_data = &s;
  const EImageError e = RunJpeg(s, data, size, out);
  // Runs after success and after a jump alike, since RunJpeg returns normally in both cases; it
  // releases all that libjpeg allocated.
  jpeg_destroy_decompress(&s.info);
  if (e != EImageError::None) out = SDecodedImage();
  return e;
}

// ---------------------------------------------------------------- GIF

struct SGifSource {
  const std::uint8_t* data;
  size_t size;
  size_t pos;
};

int ReadGif(GifFileType* gif, GifByteType* buffer, int wanted) {
  auto* src = static_cast<SGifSource*>(gif->UserData);
  // pos never passes size, so the subtraction cannot wrap. At the end of the data n shrinks to 0,
  // and the short count tells giflib that the input has run out.
  const size_t n = std::min(static_cast<size_t>(wanted < 0 ? 0 : wanted), src->size - src->pos);
  std::memcpy(buffer, src->data + src->pos, n);
  src->pos += n;
  return static_cast<int>(n);
}

EImageError ReadFirstGifFrame(GifFileType* gif, SDecodedImage& out) {
  EImageError e = Allocate(gif->SWidth, gif->SHeight, EImageFormat::Gif, out);
  if (e != EImageError::None) return e;
  // Holds the transparent index for the frame that follows, or -1, which no pixel value equals. A
  // later graphic control block replaces an earlier one.
  int transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) != GIF_OK) return EImageError::Damaged;
    if (type == TERMINATE_RECORD_TYPE) return EImageError::Damaged;  // no picture in it
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) != GIF_OK) return EImageError::Damaged;
      // Graphic control: flags, delay (2 bytes), transparent index.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
        transparent = (ext[1] & 1) ? ext[4] : -1;
      // The remaining sub-blocks have to be read through, even for ignored extensions, before
      // giflib can find the next record.
      while (ext)
        if (DGifGetExtensionNext(gif, &ext) != GIF_OK) return EImageError::Damaged;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) return EImageError::Damaged;
    if (DGifGetImageDesc(gif) != GIF_OK) return EImageError::Damaged;
    const GifImageDesc& frame = gif->Image;
    // The frame's own colour table takes precedence over the one shared by the file.
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map || frame.Width <= 0 || frame.Height <= 0 || frame.Width > kMaxImageSide ||
        frame.Height > kMaxImageSide)
      return EImageError::Damaged;
    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    // Interlaced frames come in four passes of rows.
    static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const int start = frame.Interlace ? kStart[pass] : 0, step = frame.Interlace ? kStep[pass] : 1;
      for (int y = start; y < frame.Height; y += step) {
        // Every row is decoded, even one that falls outside the screen, because the compressed
        // data is one continuous stream. The position is tested only afterwards.
        if (DGifGetLine(gif, line.data(), frame.Width) != GIF_OK) return EImageError::Damaged;
        const int cy = frame.Top + y;
        if (cy < 0 || cy >= out.height) continue;
        std::uint32_t* dst = &out.pixels[static_cast<size_t>(cy) * out.width];
        for (int x = 0; x < frame.Width; ++x) {
          const int cx = frame.Left + x;
          // The frame may reach past the logical screen, so columns are clipped one by one.
          // Transparent pixels are skipped and keep the 0 from Allocate.
          if (cx < 0 || cx >= out.width || line[x] == transparent) continue;
          if (line[x] < map->ColorCount) {
            const GifColorType& c = map->Colors[line[x]];
            dst[cx] = Opaque(c.Red, c.Green, c.Blue);
          } else {
            dst[cx] = Opaque(0, 0, 0);  // an index past the colour table
          }
        }
      }
    }
    return EImageError::None;
  }
}

EImageError DecodeGif(const std::uint8_t* data, size_t size, SDecodedImage& out) {
  SGifSource src{data, size, 0};
  int error = 0;
  // giflib keeps the address of src as its user data, so src has to outlive the handle.
  GifFileType* gif = DGifOpen(&src, ReadGif, &error);
  if (!gif) return EImageError::Damaged;
  const EImageError e = ReadFirstGifFrame(gif, out);
  DGifCloseFile(gif, &error);
  if (e != EImageError::None) out = SDecodedImage();
  return e;
}

}  // namespace

// Each length is tested before its bytes are compared, so short input is simply Unknown. Only the
// signature counts; a match does not mean the picture will decode.
EImageFormat DetectImageFormat(const void* data, size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (!p) return EImageFormat::Unknown;
  if (size >= 8 && std::memcmp(p, "\x89PNG\r\n\x1A\n", 8) == 0) return EImageFormat::Png;
  if (size >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return EImageFormat::Jpeg;
  if (size >= 6 && (std::memcmp(p, "GIF87a", 6) == 0 || std::memcmp(p, "GIF89a", 6) == 0))
    return EImageFormat::Gif;
  if (size >= 2 && p[0] == 'B' && p[1] == 'M') return EImageFormat::Bmp;
  return EImageFormat::Unknown;
}

EImageError DecodeImage(const void* data, size_t size, SDecodedImage& out) {
  out = SDecodedImage();
  if (!data || size == 0) return EImageError::Empty;
  const auto* p = static_cast<const std::uint8_t*>(data);
  EImageError e = EImageError::UnknownFormat;
  switch (DetectImageFormat(data, size)) {
    case EImageFormat::Png: e = DecodePng(p, size, out); break;
    case EImageFormat::Jpeg: e = DecodeJpeg(p, size, out); break;
    case EImageFormat::Gif: e = DecodeGif(p, size, out); break;
    case EImageFormat::Bmp: e = DecodeBmp(p, size, out); break;
    case EImageFormat::Unknown: break;
  }
  // Clears whatever a decoder had filled in before failing, so callers never see a partial
  // picture.
  if (e != EImageError::None) out = SDecodedImage();
  return e;
}

const char* ImageErrorName(EImageError error) {
  switch (error) {
    case EImageError::None: return "decoded";
    case EImageError::Empty: return "no data";
    case EImageError::UnknownFormat: return "not a BMP, GIF, JPEG or PNG picture";
    case EImageError::Damaged: return "damaged picture";
    case EImageError::TooLarge: return "picture too large";
    case EImageError::OutOfMemory: return "out of memory";
  }
  // Reached only by a value outside the enumeration; with no default case in the switch, compilers
  // can warn when a new error has no name.
  return "?";
}
