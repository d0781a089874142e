// A test-side ".mrk" writer: a small marker laid out field by field as the reader
// takes it, in any version band, with the offsets of its record marks so a test can
// damage each of them.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/ByteSpan.h"

// Each number gates the fields of its own kind of record, so bands can be mixed freely. Tests fill
// this by position; a new member in the middle would shift their lists.
struct MrkVersions {
  int32_t file = 8;
  int32_t style = 4;
  int32_t stylePiece = 10;
  int32_t layer = 8;
  int32_t rules = 2;
  int32_t placed = 6;
};

// Also filled by position: {"A-M", 1, 1, 0} sets name, side, placed and layer and leaves style,
// piece and size at 1.
struct MrkPlacedSpec {
  std::string name = "A-M";
  int32_t side = 1;
  int32_t placed = 1;
  int32_t layer = 1;
  int32_t style = 1;
  int32_t piece = 1;
  int32_t size = 1;
};

struct MrkFixture {
  MrkVersions v;
  bool repeatVersion = false;  // a first value of 7, the version after it
  bool wideHeader = false;
  // Written both as the layers in use and as the layer count, so the two agree.
  int32_t layers = 2;
  std::string stylePath = "styles\\coat.pac";
  // The number written before the style name. The name field stays 64 bytes wide whatever is set
  // here, so another value damages the mark without shifting the rest.
  int32_t styleNameMark = 64;
  int32_t oldPieceLayer = 2;  // for old-layout style pieces
  int32_t reversedSets = 30;  // of the first layer in each size entry, one more per layer
  std::vector<float> lengthMarks = {50.0f, -1.0f, 75.0f};
  std::vector<MrkPlacedSpec> placed = {{}, {"B-M", 2, 1, 2, 1, 2, 1}};
};

// Appends the whole marker to one writer, with a method for each kind of record. Call Write once
// per kit: marks are never cleared, and their offsets count from the writer's start.
class MrkWriterKit {
 public:
  // The fixture is copied, so a temporary may be passed.
  explicit MrkWriterKit(const MrkFixture& f) : m_f(f) {}

  // Offsets of the record marks, by the field name the reader gives them.
  std::multimap<std::string, size_t> marks;

  std::vector<uint8_t> Write() {
    const MrkVersions& v = m_f.v;
    // From 6 on the version comes twice; the first may be any value of 6 or more.
    if (m_f.repeatVersion)
      w.WriteI32(7);
    else if (v.file >= 6)
      w.WriteI32(v.file);
    w.WriteI32(v.file);
    if (v.file >= 3) {
      // The first word is the size of the block that follows when it is 384; with 1 no block is
      // written.
      w.WriteI16(m_f.wideHeader ? 384 : 1);
      w.WriteI16(0);
      if (m_f.wideHeader) w.WriteZeros(384);
    }
    w.WriteI32(v.style);
    w.WriteI32(v.stylePiece);
    w.WriteI32(v.layer);
    if (v.file >= 2) w.WriteI32(v.rules);
    w.WriteI32(v.placed);
    // Three values up to file version 3, four in version 4, five from 5 on, numbered from 100 so
    // that a test can tell them apart.
    const int further = v.file >= 5 ? 5 : v.file >= 4 ? 4 : 3;
    for (int k = 0; k < further; ++k) w.WriteI32(100 + k);

    w.WriteI32(m_f.layers);  // in use
    w.WriteI32(m_f.layers);
    for (int k = 0; k < m_f.layers; ++k) Layer(k);
    w.WriteI32(1);
    Style();
    w.WriteI32(static_cast<int32_t>(m_f.placed.size()));
    for (const MrkPlacedSpec& p : m_f.placed) Placed(p);
    return w.TakeBytes();
  }

 private:
  // The offset is taken before the write and so points at the low byte of the value.
  void Mark(const char* field, int32_t value) {
    marks.emplace(field, w.Size());
    w.WriteI32(value);
  }
  // Gives exactly n bytes, cutting longer text and padding shorter text with zeros, whereas Text
  // writes a length and then the bare characters.
  void Fixed(const std::string& text, size_t n) {
    std::vector<char> bytes(n, 0);
    std::memcpy(bytes.data(), text.data(), std::min(n, text.size()));
    w.WriteBytes(bytes.data(), n);
  }
  void Text(const std::string& text) {
    w.WriteI32(static_cast<int32_t>(text.size()));
    w.WriteBytes(text.data(), text.size());
  }
  // Point k is (base + k, base - k), so x and y differ from the second point on.
  void Points(int n, float base) {
    w.WriteI32(n);
    for (int k = 0; k < n; ++k) {
      w.WriteF32(base + k);
      w.WriteF32(base - k);
    }
  }

  void Layer(int k) {
    const int32_t v = m_f.v.layer;
    Mark("layer mark", 32);
    Fixed("Layer" + std::to_string(k + 1), 32);
    w.WriteI32(0);
    w.WriteI32(0);
    w.WriteF32(150.0f + k);
    w.WriteZeros(16);
    w.WriteF32(900.0f);
    if (v >= 2) {
      // The type changes with version 5 but the width does not, so the fields behind it stay in
      // place.
      if (v >= 5)
        w.WriteF32(2.5f);
      else
        w.WriteI32(3);
      w.WriteI32(4);
      w.WriteI32(5);
      Mark("note mark", 35);
      Fixed("note", 35);
      Text("denim");
    }
    if (v >= 3) {
      w.WriteI32(1);
      // Depends on the rules version, not the layer version. The second value stands first.
      if (m_f.v.rules > 1) {
        w.WriteF32(2.0f);  // second
        w.WriteF32(1.0f);  // first
      }
      w.WriteI32(2);
      w.WriteF32(10.0f);
      w.WriteF32(20.0f);
      w.WriteI32(1);
      w.WriteF32(30.0f);
    }
    if (v >= 4) w.WriteF32(1.0f);
    if (v >= 6) Text("dropped");
    if (v >= 7) {
      w.WriteI32(static_cast<int32_t>(m_f.lengthMarks.size()));
      for (float pos : m_f.lengthMarks) {
        w.WriteF32(pos);
        // Written as a negated comparison so that NaN, like a negative position, gets no texts.
        if (!(pos >= 0.0f)) continue;
        Text("x");
        Text("y");
      }
    }
    if (v >= 8) {
      w.WriteI32(2);
      w.WriteI32(0);
      w.WriteI32(2);
      w.WriteZeros(16);
    }
  }

  void Style() {
    const int32_t v = m_f.v.style;
    Mark("style path length", 256);
    Fixed(m_f.stylePath, 256);
    if (v >= 2) {
      Mark("style name length", m_f.styleNameMark);
      Fixed("Coat", 64);
    }
    w.WriteZeros(12);
    w.WriteI32(1);  // rotate
    // Bits are set in both halves, so a reader that keeps the whole number is found out.
    if (v >= 3) w.WriteI32(0x10001);
    w.WriteI32(1);  // style number
    if (v >= 4) w.WriteZeros(2);
    w.WriteI32(1);
    StylePiece();
    w.WriteI32(2);
    for (int s = 1; s <= 2; ++s) {
      w.WriteI32(s);
      if (v >= 2) {
        // Value a * 10 + t names its array and layer. The default reversedSets of 30 continues the
        // row for the fourth array.
        for (int a = 0; a < 4; ++a)
          for (int t = 0; t < 10; ++t) w.WriteI32(a == 3 ? m_f.reversedSets + t : a * 10 + t);
      } else {
        // The oldest form has one number per array, 7 to 10, for all layers.
        for (int a = 0; a < 4; ++a) w.WriteI32(a + 7);
      }
    }
    w.WriteI32(3);  // current piece
    w.WriteI32(2);
    Text("M");
    w.WriteI32(1);
    Text("L");
    w.WriteI32(2);
  }

  void Elements(int n) {
    // Style piece version 10 doubles the element data; header and tail keep their 140 and 80
    // bytes.
    const size_t data = m_f.v.stylePiece > 9 ? 320 : 160;
    for (int k = 0; k < n; ++k) {
      w.WriteI16(static_cast<int16_t>(k == 0 ? 0 : 2));  // a type of 0 is kept as "none"
      // Element k is filled with k + 1, so the second one's data bytes are all 2.
      std::vector<uint8_t> bytes(data, static_cast<uint8_t>(k + 1));
      w.WriteBytes(bytes.data(), data);
      std::vector<uint8_t> header(140, 0x5A);
      w.WriteBytes(header.data(), header.size());
      w.WriteZeros(80);
    }
  }
  void Outline(int n) {
    Mark("outline mark", 20);
    w.WriteZeros(40);
    w.WriteU16(static_cast<uint16_t>(n));
    // Recorded by hand, because Mark would write four bytes and this field has two.
    marks.emplace("point size", w.Size());
    w.WriteI16(8);
    for (int k = 0; k < n; ++k) {
      w.WriteF32(static_cast<float>(k));
      w.WriteF32(static_cast<float>(k * k));
    }
  }

  void StylePiece() {
    const int32_t v = m_f.v.stylePiece;
    Mark("piece name length", 21);
    Fixed("Front", 21);
    if (v >= 3) {
      // The two count arrays have different ranges, 0 to 9 and 10 to 19, so mixing them up shows.
      for (int t = 0; t < 10; ++t) w.WriteI32(t);       // reversed
      for (int t = 0; t < 10; ++t) w.WriteI32(t + 10);  // normal
      for (int t = 0; t < 80; ++t) w.WriteI32(t);       // quotas, placed counts
      for (int t = 0; t < 10; ++t) w.WriteI32(t);       // layer marks
      w.WriteZeros(12);
      for (int t = 0; t < 40; ++t) w.WriteF32(0.5f * t);
    } else {
      // The old form holds the values of one layer; oldPieceLayer, counted from 1, says which.
      w.WriteI32(2);  // r
      w.WriteI32(3);  // s
      for (int t = 0; t < 8; ++t) w.WriteI32(t + 1);
      w.WriteI32(m_f.oldPieceLayer);
      w.WriteZeros(12);
      for (int t = 0; t < 4; ++t) w.WriteF32(1.5f + t);
    }
    // The 7 and the 2 here are what a lookup with FindStylePiece(2, 7) has to match.
    w.WriteI32(1);
    w.WriteI32(7);
    w.WriteI32(2);
    // geometry: two elements, one extra piece of kind 2
    Mark("geometry mark", 48);
    w.WriteI16(2);
    w.WriteZeros(94);
    // Two counts of extra pieces: none of the first kind, one of the second.
    w.WriteI32(0);
    w.WriteI32(1);
    Elements(2);
    Outline(4);
    // The extra piece opens with the same mark and 94 zeros but has three 16-bit values where the
    // main piece has its two counts.
    Mark("geometry mark", 48);
    w.WriteI16(1);
    w.WriteZeros(94);
    w.WriteI16(11);
    w.WriteI16(12);
    w.WriteI16(13);
    Elements(1);
    Outline(3);
    if (v >= 3)
      for (int t = 0; t < 10; ++t) Points(t == 4 ? 1 : 0, 9.0f);
    else if (v >= 2)
      Points(1, 9.0f);
    if (v >= 4)
      for (int t = 0; t < 10; ++t) Points(t == 1 ? 2 : 0, 4.0f);
  }

  void Placed(const MrkPlacedSpec& p) {
    const int32_t v = m_f.v.placed;
    Mark("piece name length", 64);
    Fixed(p.name, 64);
    w.WriteI32(3);  // set
    // Side and placed are no fixed marks, but they are recorded as such: 1 with bit 0x40 flipped
    // becomes 65, which the reader must refuse.
    marks.emplace("side", w.Size());
    w.WriteI32(p.side);
    w.WriteI32(0);
    marks.emplace("placed", w.Size());
    w.WriteI32(p.placed);
    w.WriteI32(0);
    w.WriteI32(p.layer);
    for (int k = 0; k < 4; ++k) w.WriteF32(0.25f * k);
    w.WriteI32(1);  // bed
    w.WriteI16(99);
    if (v >= 2) {
      w.WriteI32(1);
      w.WriteZeros(16);
    }
    if (v >= 3) w.WriteI32(2);
    w.WriteI32(p.style);
    w.WriteI32(p.piece);
    w.WriteI32(p.size);
    w.WriteZeros(8);
    w.WriteF32(90.0f);
    w.WriteI32(2);
    // This list is written in all versions; the second, with two points, comes with version 5.
    // Their different lengths tell them apart.
    Points(1, 3.0f);
    if (v >= 5) Points(2, 6.0f);
    // The count is always 3, so it serves as a mark. The six floats 0 to 5 are three points, the
    // last being (4, 5).
    Mark("grain line count", 3);
    for (int k = 0; k < 6; ++k) w.WriteF32(static_cast<float>(k));
    Points(5, 1.0f);
    if (v >= 6) w.WriteI32(0);
  }

  const MrkFixture m_f;
  CByteWriter w;
};
