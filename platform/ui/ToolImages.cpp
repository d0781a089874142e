/*
 * Turns the authored text of command images into the data a tool bar loads. ParseToolImages walks
 * the text once, line by line, into a set of its own and hands that over only when the whole text
 * holds, so a refused text leaves the caller's set as it was. MakeToolImageStrip and
 * MakeToolImageIndex then read the same set. Both follow the order of its images, which is what
 * makes an index number name the right cell of the strip, so they must be given the same unchanged
 * set.
 */
#include "platform/ui/ToolImages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

// One line of the text at a time: "\n" ends it, a "\r" before it goes.
class CLines {
 public:
  // Only a view is kept, so the text must outlive this object and every line taken from it.
  CLines(const char* text, size_t size) : m_text(text, size) {}
  bool Next(std::string_view* line) {
    // A final "\n" opens no further line: "a\n" gives one line, and then m_at is 2, the size of
    // the text.
    if (m_at >= m_text.size()) return false;
    size_t end = m_text.find('\n', m_at);
    if (end == std::string_view::npos) end = m_text.size();
    *line = m_text.substr(m_at, end - m_at);
    if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
    m_at = end + 1;
    ++m_number;
    return true;
  }
  // The line last handed out, counted from 1. It stays there when Next fails, so an error about
  // text that ends too soon names the last line.
  int Number() const { return m_number; }

 private:
  std::string_view m_text;
  size_t m_at = 0;
  int m_number = 0;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The first word and the rest.
std::string_view Word(std::string_view* s) {
  *s = Trim(*s);
  size_t end = 0;
  while (end < s->size() && (*s)[end] != ' ' && (*s)[end] != '\t') ++end;
  // Empty when nothing is left; Number and Hex both refuse an empty word, so a missing value needs
  // no check of its own.
  std::string_view w = s->substr(0, end);
  s->remove_prefix(end);
  *s = Trim(*s);
  return w;
}

// A decimal number within [lo, hi]; false for anything else.
bool Number(std::string_view w, long lo, long hi, long* out) {
  // Nine digits reach at most 999999999, which fits a 32-bit long, so the sum below cannot
  // overflow before the range is checked. Leading zeros count as digits.
  if (w.empty() || w.size() > 9) return false;
  long v = 0;
  for (char c : w) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool Hex(std::string_view w, uint32_t* out) {
  // Six digits fill only the low 24 bits, so no written colour can equal kToolImageClear, whose
  // top byte is set.
  if (w.size() != 6) return false;
  uint32_t v = 0;
  for (char c : w) {
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  *out = v;
  return true;
}

// Answers false in every case so that a caller can report and leave in one return; a null e drops
// the details.
bool Fail(SToolImageError* e, int line, const std::string& what) {
  if (e) {
    e->line = line;
    e->message = CString(what.c_str());
  }
  return false;
}

// Lowest byte first, as BMP fields are stored: the value 54 in 4 bytes becomes 36 00 00 00 in
// hexadecimal.
void PutLE(std::vector<unsigned char>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

bool ParseToolImages(const char* text, size_t size, SToolImageSet* out, SToolImageError* error) {
  SToolImageSet set;
  // Says which letters are defined. The colour alone cannot, because black is 0 like an entry
  // never set.
  bool palette[256] = {};
  uint32_t colour[256] = {};
  std::set<unsigned> ids;
  CLines lines(text ? text : "", text ? size : 0);
  std::string_view line;
  while (lines.Next(&line)) {
    std::string_view rest = Trim(line);
    if (rest.empty() || rest.front() == '#') continue;
    std::string_view key = Word(&rest);
    const int at = lines.Number();
    if (key == "size") {
      long w = 0, h = 0;
      // The smallest legal width is 1, so 0 stands for "no size yet" here and in the checks
      // further down.
      if (set.width) return Fail(error, at, "size given twice");
      if (!Number(Word(&rest), 1, kMaxToolImageSide, &w) || !Number(Word(&rest), 1, kMaxToolImageSide, &h) || !rest.empty()) {
        return Fail(error, at, "size needs a width and a height from 1 to " + std::to_string(kMaxToolImageSide));
      }
      set.width = static_cast<int>(w);
      set.height = static_cast<int>(h);
    } else if (key == "colour") {
      std::string_view letter = Word(&rest);
      std::string_view value = Word(&rest);
      if (letter.size() != 1 || static_cast<unsigned char>(letter[0]) <= ' ' || letter[0] == '#' ||
          static_cast<unsigned char>(letter[0]) >= 0x7F) {
        return Fail(error, at, "a colour is one printable letter");
      }
      uint32_t rgb = 0;
      if (value == "clear") rgb = kToolImageClear;
      else if (!Hex(value, &rgb)) return Fail(error, at, "a colour is RRGGBB in hexadecimal or clear");
      else if (rgb == 0xFF00FF) return Fail(error, at, "FF00FF marks clear pixels in the strip: write clear");
      if (!rest.empty()) return Fail(error, at, "text after the colour");
      auto c = static_cast<unsigned char>(letter[0]);
      // A letter may be defined again. Images already read keep their look, since they store
      // colours and not letters.
      palette[c] = true;
      colour[c] = rgb;
    } else if (key == "image") {
      // The rows are measured against the size, so it has to be known by now.
      if (!set.width) return Fail(error, at, "an image before the size");
      long id = 0;
      if (!Number(Word(&rest), 1, 65535, &id)) return Fail(error, at, "an image needs a command id from 1 to 65535");
      if (!ids.insert(static_cast<unsigned>(id)).second) return Fail(error, at, "command id " + std::to_string(id) + " has an image already");
      if (static_cast<int>(set.images.size()) >= kMaxToolImages) return Fail(error, at, "more than " + std::to_string(kMaxToolImages) + " images");
      SToolImage img;
      img.id = static_cast<unsigned>(id);
      // The rest of the line, inner spaces included. The copy into a std::string supplies the
      // closing zero that a view lacks.
      img.name = CString(std::string(rest).c_str());
      img.pixels.reserve(static_cast<size_t>(set.width) * static_cast<size_t>(set.height));
      for (int y = 0; y < set.height; ++y) {
        std::string_view row;
        // Rows come straight from the reader, untrimmed: a blank line or one starting with '#'
        // counts as a row here, and a trailing space makes a row too wide.
        if (!lines.Next(&row)) return Fail(error, lines.Number(), "the text ends inside an image");
        if (static_cast<int>(row.size()) != set.width) {
          return Fail(error, lines.Number(), "a row needs " + std::to_string(set.width) + " letters");
        }
        for (char ch : row) {
          auto c = static_cast<unsigned char>(ch);
          if (!palette[c]) return Fail(error, lines.Number(), std::string("colour '") + ch + "' is not defined");
          // Pixels go in row by row from the top, so (x, y) lies at y * width + x, the place
          // MakeToolImageStrip reads.
          img.pixels.push_back(colour[c]);
        }
      }
      std::string_view end;
      if (!lines.Next(&end) || Trim(end) != "end") return Fail(error, lines.Number(), "an image ends with end");
      set.images.push_back(std::move(img));
    } else {
      return Fail(error, at, "unknown keyword '" + std::string(key.substr(0, 20)) + "'");
    }
  }
  // A size without any image is accepted and gives an empty set.
  if (!set.width) return Fail(error, lines.Number(), "no size");
  *out = std::move(set);
  return true;
}

std::vector<unsigned char> MakeToolImageStrip(const SToolImageSet& set) {
  const int n = static_cast<int>(set.images.size());
  // A strip without images is still one magenta pixel wide, so the file never has an empty side.
  const int width = std::max(1, set.width * n);
  const int height = std::max(1, set.height);
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3
  // gives 16.
  const int rowBytes = (width * 3 + 3) & ~3;
  const uint32_t pixelBytes = static_cast<uint32_t>(rowBytes) * static_cast<uint32_t>(height);
  std::vector<unsigned char> b;
  // The pixels start after a 14-byte file header and a 40-byte information header, 54 bytes
  // together.
  b.reserve(54 + pixelBytes);
  b.push_back('B');
  b.push_back('M');
  PutLE(b, 54 + pixelBytes, 4);  // file size
  PutLE(b, 0, 4);
  PutLE(b, 54, 4);  // pixel offset
  PutLE(b, 40, 4);  // header size
  PutLE(b, static_cast<uint32_t>(width), 4);
  PutLE(b, static_cast<uint32_t>(height), 4);  // positive: bottom row first
  PutLE(b, 1, 2);
  PutLE(b, 24, 2);
  PutLE(b, 0, 4);  // no compression
  PutLE(b, pixelBytes, 4);
  PutLE(b, 2835, 4);
  PutLE(b, 2835, 4);
  PutLE(b, 0, 4);
  PutLE(b, 0, 4);
  for (int y = height - 1; y >= 0; --y) {
    int written = 0;
    for (int x = 0; x < width; ++x) {
      uint32_t p = 0xFF00FF;
      // Without images the set's width may be 0, so this test also guards the divisions below.
      if (n > 0 && y < set.height) {
        // With images 16 wide, x = 35 is column 3 of image 2. Each image must hold width * height
        // pixels, as the parser ensures.
        const SToolImage& img = set.images[static_cast<size_t>(x / set.width)];
        uint32_t v = img.pixels[static_cast<size_t>(y * set.width + x % set.width)];
        if (v != kToolImageClear) p = v;
      }
      // Blue, green, red: 0xFF8000 is written as 00 80 FF.
      b.push_back(static_cast<unsigned char>(p & 0xFF));
      b.push_back(static_cast<unsigned char>((p >> 8) & 0xFF));
      b.push_back(static_cast<unsigned char>((p >> 16) & 0xFF));
      written += 3;
    }
    for (; written < rowBytes; ++written) b.push_back(0);
  }
  return b;
}

// Images with ids 300 and 200, in that order, give the lines "300 0" and "200 1" after the
// heading.
CString MakeToolImageIndex(const SToolImageSet& set) {
  std::string s = "# command id, image index\n";
  for (size_t i = 0; i < set.images.size(); ++i) {
    s += std::to_string(set.images[i].id) + " " + std::to_string(i) + "\n";
  }
  return CString(s.c_str());
}
