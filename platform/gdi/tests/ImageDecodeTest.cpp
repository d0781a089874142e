/*
 * Builds small quadrant pictures, encodes them in memory and hands the bytes to DecodeImage, so no
 * picture files are needed. The good-format test compares the decoded size, format and
 * premultiplied pixels with values worked out from the source picture. The refusal tests start
 * from valid encodings and cut, patch or repeat parts of them, so that each row has one main
 * defect and a definite expected error. Most checks run over a table of rows, with SCOPED_TRACE
 * naming the row that failed.
 */
#include "platform/gdi/ImageDecode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gdi/tests/ImageDecodeSamples.h"

namespace {

unsigned Channel(std::uint32_t v, int shift) { return (v >> shift) & 255; }

// Expected premultiplied pixel of an opaque colour with alpha a.
std::uint32_t Expected(std::uint32_t rgb, unsigned a) {
  // Adding 127 before dividing by 255 rounds to nearest. A full channel at alpha 128 gives (255 *
  // 128 + 127) / 255 = 128, and at alpha 255 it stays 255.
  auto m = [&](int shift) { return (Channel(rgb, shift) * a + 127) / 255; };
  return (a << 24) | (m(16) << 16) | (m(8) << 8) | m(0);
}

// Compares alpha as well as the three colours. The channels become int before subtracting, since
// an unsigned 3 - 5 would wrap to a huge difference.
bool Near(std::uint32_t got, std::uint32_t want, int tolerance) {
  for (int shift : {0, 8, 16, 24})
    if (std::abs(int(Channel(got, shift)) - int(Channel(want, shift))) > tolerance) return false;
  return true;
}

std::string Hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", v);
  return text;
}

TEST(DecodeImage, EachFormatGivesItsSizeAndPixelsTheRightWayRound) {
  const SSamplePicture q = QuadrantPicture(16, 16);
  // BMP rows are padded to four bytes, so a 7 pixel row takes 8 bytes at 8 bits and 24 bytes (21
  // used) at 24 bits. A decoder that ignores the padding shears the picture.
  const SSamplePicture odd = QuadrantPicture(7, 5);  // rows with padding, odd halves
  struct Row {
    const char* name;
    Bytes bytes;
    const SSamplePicture* picture;
    EImageFormat format;
    int tolerance;    // per channel: JPEG is lossy
    unsigned lowerAlpha;  // alpha of the lower half
    bool gray;
  };
  // Lossless opaque rows must match exactly. The two rows with alpha 128 allow a difference of 1,
  // because premultiplying may round either way.
  const Row rows[] = {
      {"png", EncodePng(q), &q, EImageFormat::Png, 0, 255, false},
      {"png odd size", EncodePng(odd), &odd, EImageFormat::Png, 0, 255, false},
      {"png with alpha", EncodePng(q, true), &q, EImageFormat::Png, 1, 128, false},
      {"jpeg baseline", EncodeJpeg(q, false, false), &q, EImageFormat::Jpeg, 12, 255, false},
      {"jpeg progressive", EncodeJpeg(q, true, false), &q, EImageFormat::Jpeg, 12, 255, false},
      {"jpeg gray", EncodeJpeg(q, false, true), &q, EImageFormat::Jpeg, 4, 255, true},
      {"gif", EncodeGif(q, false), &q, EImageFormat::Gif, 0, 255, false},
      {"gif interlaced odd", EncodeGif(odd, true), &odd, EImageFormat::Gif, 0, 255, false},
      {"bmp 8-bit palette", EncodeBmp(odd, EBmpLayout::Palette8), &odd, EImageFormat::Bmp, 0, 255, false},
      {"bmp rle8", EncodeBmp(odd, EBmpLayout::Rle8), &odd, EImageFormat::Bmp, 0, 255, false},
      {"bmp 24-bit", EncodeBmp(odd, EBmpLayout::Rgb24), &odd, EImageFormat::Bmp, 0, 255, false},
      {"bmp 24-bit top-down", EncodeBmp(odd, EBmpLayout::Rgb24TopDown), &odd, EImageFormat::Bmp, 0, 255, false},
      {"bmp 16-bit 5-6-5", EncodeBmp(odd, EBmpLayout::Fields565), &odd, EImageFormat::Bmp, 0, 255, false},
      // A plain 32-bit bitmap's fourth byte (7 here) is padding, not alpha.
      {"bmp 32-bit", EncodeBmp(odd, EBmpLayout::Rgb32), &odd, EImageFormat::Bmp, 0, 255, false},
      {"bmp 32-bit alpha mask", EncodeBmp(odd, EBmpLayout::Alpha32), &odd, EImageFormat::Bmp, 1, 128, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_FALSE(row.bytes.empty());
    // Detection is checked on its own as well as through image.format below, so the two answers
    // cannot drift apart.
    EXPECT_EQ(row.format, DetectImageFormat(row.bytes.data(), row.bytes.size()));
    SDecodedImage image;
    ASSERT_EQ(EImageError::None, DecodeImage(row.bytes.data(), row.bytes.size(), image));
    const SSamplePicture& p = *row.picture;
    ASSERT_EQ(p.width, image.width);
    ASSERT_EQ(p.height, image.height);
    // Must hold before the loop below, which indexes pixels by y * width + x without a bounds
    // check.
    ASSERT_EQ(size_t(p.width) * p.height, image.pixels.size());
    EXPECT_EQ(row.format, image.format);
    // Every pixel away from the quadrant borders (JPEG smears across them).
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        // Only the JPEG rows have a tolerance above 1. For 16 x 16 the middle is 8: the distance
        // test skips columns 7, 8 and 9, and the mx - 2 test adds 6, so two pixels are left out on
        // each side of the border. Rows are treated alike.
        const int mx = p.width / 2, my = p.height / 2;
        if (row.tolerance > 1 && (std::abs(x - mx) < 2 || std::abs(y - my) < 2 || x == mx - 2 || y == my - 2))
          continue;
        std::uint32_t rgb = p.At(x, y);
        if (row.gray) {
          // Luma weights in thousandths, truncated: red gives 76, green 149, blue 29 and white
          // 255. The tolerance of 4 absorbs the encoder's own rounding.
          const unsigned l = (299 * Channel(rgb, 16) + 587 * Channel(rgb, 8) + 114 * Channel(rgb, 0)) / 1000;
          rgb = (l << 16) | (l << 8) | l;
        }
        // Halves are split at height / 2, so a 5 row picture has rows 0 and 1 above and 2 to 4
        // below. White at alpha 128 is expected as 0x80808080.
        const std::uint32_t want = Expected(rgb, y >= p.height / 2 ? row.lowerAlpha : 255);
        const std::uint32_t got = image.pixels[size_t(y) * p.width + x];
        ASSERT_TRUE(Near(got, want, row.tolerance))
            << "at " << x << "," << y << ": " << Hex(got) << " wanted " << Hex(want);
      }
  }
}

TEST(DecodeImage, GifTransparentIndexGivesClearPixels) {
  const SSamplePicture q = QuadrantPicture(8, 8);
  const Bytes gif = EncodeGif(q, false, 2);  // blue, the lower left quadrant
  SDecodedImage image;
  ASSERT_EQ(EImageError::None, DecodeImage(gif.data(), gif.size(), image));
  // Row 7, column 0 is the lower left corner. A clear pixel must be 0 in all channels, not blue
  // with alpha 0, since the pixels are premultiplied. The other two corners show that only index 2
  // was cleared.
  EXPECT_EQ(0u, image.pixels[7 * 8 + 0]);
  EXPECT_EQ(0xFFFFFFFFu, image.pixels[7 * 8 + 7]);
  EXPECT_EQ(0xFFFF0000u, image.pixels[0]);
}

// A PNG header chunk with a correct checksum, for claims the decoder must refuse.
Bytes PngWithHeader(std::uint32_t width, std::uint32_t height) {
  // The signature, then the chunk length 13 and its type. The 13 bytes are width and height (4
  // each, high byte first) and the five bytes added below.
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height})
    for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(v >> s));
  // Bit depth 8, colour type 6 (RGB with alpha), then the default compression and filter methods
  // and no interlacing.
  b.insert(b.end(), {8, 6, 0, 0, 0});
  std::uint32_t crc = 0xFFFFFFFF;
  // A PNG checksum covers the chunk's type and data but not its length, so it starts at 12, after
  // 8 signature and 4 length bytes. With a wrong checksum the file could be refused for that
  // instead of for its size.
  for (size_t i = 12; i < b.size(); ++i) {
    crc ^= b[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  crc ^= 0xFFFFFFFF;
  for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(crc >> s));
  return b;
}

// Writes the low byte first, as BMP fields are stored. There is no bounds check: the caller must
// ensure that at + 4 is within the buffer.
void SetLe32(Bytes& b, size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = std::uint8_t(v >> (8 * k));
}

TEST(DecodeImage, BadDataIsRefusedCleanly) {
  const SSamplePicture q = QuadrantPicture(8, 8);
  const Bytes png = EncodePng(q), jpeg = EncodeJpeg(q, false, false), gif = EncodeGif(q, false);
  const Bytes bmp = EncodeBmp(q, EBmpLayout::Rgb24), rle = EncodeBmp(q, EBmpLayout::Rle8);
  // n must not exceed the size. Calls such as png.size() - 20 also rely on the sample being longer
  // than what is cut off, as the subtraction is unsigned.
  auto cut = [](const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + n); };
  // Takes its buffer by value, so the shared samples stay intact and calls can be nested to patch
  // two fields.
  auto patched = [](Bytes b, size_t at, std::uint32_t v) { SetLe32(b, at, v); return b; };
  Bytes bmpBits = bmp;
  // Byte 28 is the low byte of the bit count: 14 bytes of file header plus 14 into the info
  // header.
  bmpBits[28] = 7;  // 7 bits per pixel
  Bytes gifHuge = gif;
  gifHuge[6] = gifHuge[7] = gifHuge[8] = gifHuge[9] = 0xFF;  // 65535 x 65535 screen
  // 13 bytes are the signature (6) and screen descriptor (7); 12 are a table of four colours.
  Bytes gifNoFrame = cut(gif, 13 + 12);
  gifNoFrame.push_back(';');  // screen, colour table, then the trailer
  struct Row { const char* name; Bytes bytes; EImageError error; };
  // The BMP patches hit the pixel offset (10), header size (14), width (18) and height (22).
  // 0xFFFFFFF8 reads as width -8. Height 0x80000000 has no positive counterpart in 32 bits, so it
  // cannot simply be negated as a top-down height. The last cut leaves 6 palette bytes, one and a
  // half entries.
  const Row rows[] = {
      {"empty", {}, EImageError::Empty},
      {"text", {'h', 'e', 'l', 'l', 'o'}, EImageError::UnknownFormat},
      {"png signature only", cut(png, 8), EImageError::Damaged},
      {"png cut in its pixels", cut(png, png.size() - 20), EImageError::Damaged},
      {"png claims 40000 x 40000", PngWithHeader(40000, 40000), EImageError::TooLarge},
      {"png claims 5000 x 5000 past the pixel limit", PngWithHeader(5000, 5000), EImageError::TooLarge},
      {"jpeg cut in its header", cut(jpeg, 40), EImageError::Damaged},
      {"gif cut in its screen", cut(gif, 9), EImageError::Damaged},
      {"gif claims 65535 x 65535", gifHuge, EImageError::TooLarge},
      {"gif without a frame", gifNoFrame, EImageError::Damaged},
      {"gif cut in its pixels", cut(gif, gif.size() - 6), EImageError::Damaged},
      {"bmp cut in its pixels", cut(bmp, bmp.size() - 1), EImageError::Damaged},
      {"bmp pixels offset past the end", patched(bmp, 10, 0xFFFFFFF0), EImageError::Damaged},
      {"bmp unknown header size", patched(bmp, 14, 41), EImageError::Damaged},
      {"bmp width 0", patched(bmp, 18, 0), EImageError::Damaged},
      {"bmp negative width", patched(bmp, 18, 0xFFFFFFF8), EImageError::Damaged},
      {"bmp claims 40000 x 40000", patched(patched(bmp, 18, 40000), 22, 40000), EImageError::TooLarge},
      {"bmp most negative height", patched(bmp, 22, 0x80000000), EImageError::TooLarge},
      {"bmp 7 bits per pixel", bmpBits, EImageError::Damaged},
      {"bmp rle cut in its runs", cut(rle, rle.size() - 7), EImageError::Damaged},
      {"bmp palette past the end", cut(rle, 14 + 40 + 6), EImageError::Damaged},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SDecodedImage image;
    image.width = 3;  // a refused picture leaves nothing behind
    // The streamed message decodes again, but gtest evaluates it only when the expectation fails.
    EXPECT_EQ(row.error, DecodeImage(row.bytes.data(), row.bytes.size(), image))
        << ImageErrorName(DecodeImage(row.bytes.data(), row.bytes.size(), image));
    EXPECT_EQ(0, image.width);
    EXPECT_EQ(0, image.height);
    EXPECT_TRUE(image.pixels.empty());
  }
}

// A progressive JPEG whose last scan is repeated: each repeat is one more scan for
// the decoder to run through (a file of thousands of tiny scans takes minutes).
Bytes JpegWithRepeatedLastScan(int repeats) {
  const Bytes jpeg = EncodeJpeg(QuadrantPicture(16, 16), true, false);
  size_t lastScan = 0;
  // Keeps the last match, so the scan found is the final one. Inside compressed data a 0xFF byte
  // is followed by a stuffed 0, so pixel data cannot imitate the marker.
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) lastScan = i;  // start of scan
  const size_t end = jpeg.size() - 2;                           // the end-of-image marker
  Bytes out(jpeg.begin(), jpeg.begin() + end);
  // Copies from the marker up to, not including, the end-of-image marker, which is put back once
  // after the loop.
  for (int k = 0; k < repeats; ++k) out.insert(out.end(), jpeg.begin() + lastScan, jpeg.begin() + end);
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

TEST(DecodeImage, JpegScansAreBounded) {
  struct Row { const char* name; int repeats; EImageError error; };
  // The two counts lie well to either side of the decoder's limit, so the test does not pin its
  // exact value.
  const Row rows[] = {
      {"a few repeated scans still decode", 20, EImageError::None},
      {"hundreds of scans are refused", 600, EImageError::Damaged},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes jpeg = JpegWithRepeatedLastScan(row.repeats);
    SDecodedImage image;
    EXPECT_EQ(row.error, DecodeImage(jpeg.data(), jpeg.size(), image));
  }
}

}  // namespace
