/*
 * Lays a marker out as two byte images in memory. WriteMk1Pair appends the stream to a
 * little-endian buffer that will start at byte 4096 of the data image, then places the piece
 * records straight behind it and hands them to WritePaPair. Only after that is the stream copied
 * in and its end patched into the index. The element helpers prepare raw bytes that WriteElements
 * later copies unchanged, so their layout is fixed where an element is made. SaveMk1Pair puts both
 * images on disk.
 */
#include "markerfiles/tests/Mk1WriterKit.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

struct Out {
  std::vector<uint8_t> b;
  void I16(int16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
  }
  void I32(int32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
  }
  // Passing the bit pattern through an integer makes the bytes come out low first on any host.
  void F(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    I32(static_cast<int32_t>(u));
  }
  void Zeros(size_t n) { b.insert(b.end(), n, 0); }
  // Fills exactly `room` bytes: longer text is cut, shorter text gets zeros. "ST1" in 10 bytes is
  // three characters and seven zeros; a text that fills the room has no terminator.
  void Text(const std::string& s, size_t room) {
    for (size_t k = 0; k < room; ++k) b.push_back(k < s.size() ? static_cast<uint8_t>(s[k]) : 0);
  }
  void Bytes(const std::vector<uint8_t>& v) { b.insert(b.end(), v.begin(), v.end()); }
  void Points(const std::vector<FPoint>& p) {
    for (const FPoint& q : p) F(q.x), F(q.y);
  }
};

void Put16(uint8_t* p, int16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}

// The fixed part takes 14 bytes, or 32 in the wide form. The count block must come before the
// data; a line leaves it empty and adds nothing there.
void WriteElements(Out& o, const std::vector<Mk1Element>& elements, bool wide) {
  for (const Mk1Element& e : elements) {
    o.I16(e.words[0]);
    o.I16(e.words[1]);
    o.I16(e.words[2]);
    o.I16(e.marker);
    o.I32(e.styleValue);
    o.I16(e.type);
    if (wide) o.Zeros(18);
    o.Bytes(e.countBlock);
    o.Bytes(e.data);
  }
}

}  // namespace

// These arrays have no initializer in the header, so without the fills they would hold
// indeterminate values. 0 would not do, since -1 is the mark for "not laid".
Mk1Style::Mk1Style() {
  for (auto& row : sizeTable) std::fill(std::begin(row), std::end(row), int16_t{-1});
  for (auto& size : pieceTable)
    for (auto& row : size) std::fill(std::begin(row), std::end(row), int16_t{-1});
  std::fill(std::begin(oldSizeCounts), std::end(oldSizeCounts), int16_t{-1});
}

Mk1Element Mk1Line(FPoint a, FPoint b, int16_t marker, int32_t styleValue) {
  Mk1Element e;
  e.type = 2;
  e.marker = marker;
  e.styleValue = styleValue;
  e.words = {1, 0, 0};
  Out o;
  o.Points({a, b});
  e.data = o.b;
  return e;
}

// The count block is 16 bytes, the point count and 14 zeros. Three points give 16 bytes there and
// 24 bytes of data.
Mk1Element Mk1Polyline(const std::vector<FPoint>& points, int16_t marker) {
  Mk1Element e;
  e.type = 8;
  e.marker = marker;
  e.words = {1, 0, 0};
  Out c;
  c.I16(static_cast<int16_t>(points.size()));
  c.Zeros(14);
  e.countBlock = c.b;
  Out o;
  o.Points(points);
  e.data = o.b;
  return e;
}

// Placement fills 36 bytes (anchor and height take 12), then come five words, the last being the
// text length, then the characters. "P1" makes 36 + 10 + 2 = 48 bytes.
Mk1Element Mk1Text(FPoint anchor, float height, const std::string& text) {
  Mk1Element e;
  e.type = 32;
  e.words = {1, 0, 0};
  Out o;
  o.Points({anchor});
  o.F(height);
  o.Zeros(36 - 12);
  o.I16(0);  // orientation
  o.I16(0);
  o.I16(0);
  o.I16(0);
  o.I16(static_cast<int16_t>(text.size()));
  o.Text(text, text.size());
  e.data = o.b;
  return e;
}

void WriteMk1Pair(const Mk1Fixture& f, std::vector<uint8_t>& index, std::vector<uint8_t>& data, Mk1Layout* layout) {
  const int16_t v = f.version;
  // The version gates are independent: block names from 122, wide elements from 132, the large
  // style tables from 152, regions for 48 pieces from 162.
  const bool wide = v >= 132;
  Out s;
  s.Zeros(54 + 16);
  // Both branches write 1152 bytes, the older one as 3 styles of 384, so what follows stands at
  // the same offset in either layout.
  if (v >= 152) {
    for (float c : f.setCounts) s.F(c);
    s.Zeros(1152 - 40);
  } else {
    for (const Mk1Style& st : f.styles) {
      s.Zeros(2 * 96);
      for (int16_t l : st.oldLayer) s.I16(l);
      s.Zeros(96);
    }
  }
  s.Zeros(78 + 24 + 34 + 36 + 32);
  {
    // This block is 652 bytes long: ten widths, zeros up to byte 210, ten words up to 230, zeros
    // to the end. A new field must be taken out of the zeros beside it.
    Out b;
    for (float w : f.widths) b.F(w);
    b.Zeros(210 - 40);
    for (int16_t c : f.setCountWords) b.I16(c);
    b.Zeros(652 - 230);
    s.Bytes(b.b);
  }
  // -1 stands for the real count. A value such as -5 is written as it is and gives n = 0; a count
  // of 5 with 3 pieces fills items 3 and 4 from a default Mk1Piece.
  const int written = f.placedCount >= 0 || f.placedCount < -1 ? f.placedCount : static_cast<int>(f.pieces.size());
  s.I16(static_cast<int16_t>(written));
  const int n = std::max(written, 0);
  auto piece = [&](int j) { return j < static_cast<int>(f.pieces.size()) ? f.pieces[j] : Mk1Piece{}; };
  // Placed pieces are stored by column, 24 bytes a piece in all: one property for all pieces, then
  // the next.
  s.Zeros(static_cast<size_t>(n) * 14);
  for (int j = 0; j < n; ++j) s.I16(piece(j).pieceIndex), s.I16(piece(j).sizeIndex);
  for (int j = 0; j < n; ++j) s.I16(piece(j).set);
  s.Zeros(static_cast<size_t>(n) * 2);
  for (int j = 0; j < n; ++j) s.I16(piece(j).layer);
  s.Zeros(100);
  const size_t styleBlocksStart = 4096 + s.b.size();
  for (const Mk1Style& st : f.styles) {
    s.Text(st.code, 10);
    s.Zeros(2);
    if (v >= 152) {
      s.Text(st.name, 64);
      for (auto& row : st.sizeTable)
        for (int16_t x : row) s.I16(x);
      for (auto& size : st.pieceTable)
        for (auto& row : size)
          for (int16_t x : row) s.I16(x);
      s.Zeros(19200);
      // The region array has room for 48 pieces; versions 152 to 161 take the first 24.
      const int pieces = v >= 162 ? 48 : 24;
      for (int i = 0; i < pieces; ++i)
        for (int t = 0; t < 10; ++t)
          for (float x : st.region[i][t]) s.F(x);
    } else {
      for (int16_t c : st.oldSizeCounts) s.I16(c);
      for (auto& row : st.quantities)
        for (int16_t q : row) s.I16(q);
    }
  }
  std::vector<size_t> blockStarts;
  for (const Mk1Block& b : f.blocks) {
    blockStarts.push_back(4096 + s.b.size());
    s.I16(static_cast<int16_t>(b.elements.size()));
    s.Zeros(6 + 88);
    const bool extras = !b.extras1.empty() || !b.extras2.empty();
    // A highByte set in the fixture wins over the presence of extras. Four outline points with
    // extras give 0x0104, and the high byte 1 announces the two extra counts that follow.
    const int high = b.highByte >= 0 ? b.highByte : extras ? 1 : 0;
    s.I16(static_cast<int16_t>((high << 8) | (b.outline.size() & 0xFF)));
    if (high == 1) s.I16(static_cast<int16_t>(b.extras1.size())), s.I16(static_cast<int16_t>(b.extras2.size()));
    s.Points(b.outline);
    if (v >= 122) {
      s.I16(static_cast<int16_t>(b.name.size()));
      s.Text(b.name, b.name.size());
    }
    WriteElements(s, b.elements, wide);
    for (const auto* list : {&b.extras1, &b.extras2})
      for (const Mk1Extra& x : *list) {
        s.I16(static_cast<int16_t>(x.elements.size()));
        s.Zeros(6 + 88);
        // Unlike in the block above, the whole word is the point count here. An extra has no name
        // but carries three values behind its outline.
        s.I16(static_cast<int16_t>(x.outline.size()));
        s.Points(x.outline);
        for (int16_t value : x.values) s.I16(value);
        WriteElements(s, x.elements, wide);
      }
  }
  const size_t streamEnd = 4096 + s.b.size();

  // The piece records lie behind the stream.
  CPaTestPair pair;
  pair.version = v;
  size_t at = streamEnd;
  // recordCount may differ from the placed count, so a test can make index and stream disagree;
  // records past the pieces are default ones.
  const int records = f.recordCount >= 0 ? f.recordCount : static_cast<int>(f.pieces.size());
  for (int j = 0; j < records; ++j) {
    const Mk1Piece p = piece(j);
    CPaTestRecord r;
    Out o;
    const int c = static_cast<int>(p.outline.size());
    o.I16(static_cast<int16_t>(c + 1));
    o.I16(static_cast<int16_t>(c));
    o.Zeros(4);
    o.Points(p.outline);
    o.Zeros(16);
    o.Points({p.grain[0], p.grain[1], p.grain[2]});
    o.Zeros(12);
    o.Zeros(10);
    o.I16(static_cast<int16_t>(p.name.size()));
    o.Text(p.name, p.name.size());
    o.Zeros(2 + 56);
    r.bytes = o.b;
    // Records follow one another without gaps. One with 4 outline points and the name "1-M" takes
    // 130 + 32 + 3 = 165 bytes, also when hasRecord is false and its entry type is 0.
    r.at = static_cast<int64_t>(at);
    at += r.bytes.size();
    Put16(r.entry + 0, p.hasRecord ? int16_t{9} : int16_t{0});
    Put16(r.entry + 26, static_cast<int16_t>(c + 1));
    Put16(r.entry + 34, p.bedValue);
    // Sides count from 1 in the fixture and from 0 in the entry.
    Put16(r.entry + 46, static_cast<int16_t>(p.side - 1));
    Put16(r.entry + 48, p.shrinkMode);
    std::memcpy(r.entry + 50, &p.shrinkFirst, 4);
    std::memcpy(r.entry + 54, &p.shrinkSecond, 4);
    pair.records.push_back(r);
  }
  WritePaPair(pair, index, data);
  const size_t end = std::max(at, streamEnd);
  // The data needs its final size before the copy, which writes through a plain iterator and does
  // not grow the vector.
  data.resize(end, 0);
  std::copy(s.b.begin(), s.b.end(), data.begin() + 4096);
  // The end is stored as whole 4096-byte pages and a remainder: 10000 becomes 2 and 1808.
  Put16(index.data() + 58, static_cast<int16_t>(end / 4096));
  Put16(index.data() + 60, static_cast<int16_t>(end % 4096));
  if (layout != nullptr) *layout = {streamEnd, blockStarts, styleBlocksStart};
}

// Stops at the first failed write, so a ".mk1" can be left on disk without its partner.
bool SaveMk1Pair(const Mk1Fixture& f, const std::string& stem) {
  std::vector<uint8_t> index, data;
  WriteMk1Pair(f, index, data);
  for (const auto& [ext, bytes] : {std::pair{".mk1", &index}, std::pair{".mk2", &data}}) {
    std::ofstream out(stem + ext, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    if (!out) return false;
  }
  return true;
}

Mk1Fixture Mk1SampleFixture(int pieces) {
  Mk1Fixture f;
  Mk1Style& st = f.styles[0];
  st.name = "Sample";
  // 0x0100 is one piece drawn and none reversed. The same value goes into the piece table for each
  // block made, at the same size and layer.
  st.sizeTable[0][0] = 0x0100;
  for (int k = 0; k < pieces && k < 48; ++k) {
    st.pieceTable[0][k][0] = 0x0100;
    const float w = 12.0f, h = 20.0f + 4.0f * static_cast<float>(k % 4);
    const FPoint s{w / 2, 2}, e{w / 2, h - 2};
    Mk1Block b;
    b.outline = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    b.name = std::to_string(k + 1) + "-M";
    b.elements = {Mk1Line({0, 0}, {w, 0}, 'M'), Mk1Line({w, 0}, {w, h}, 'M'), Mk1Line({w, h}, {0, h}, 'M'),
                  Mk1Line({0, h}, {0, 0}, 'M'), Mk1Line(s, e, 0, 4), Mk1Text({2, 3}, 1.5f, "P" + std::to_string(k + 1))};
    f.blocks.push_back(b);
    // Laid in rows across the fabric, the grain up, its arrow on the left.
    const float x = 5.0f + 16.0f * static_cast<float>(k / 4), y = 5.0f + 36.0f * static_cast<float>(k % 4);
    Mk1Piece p;
    p.pieceIndex = static_cast<int16_t>(k);
    p.sizeIndex = 0;
    p.name = std::to_string(k + 1) + "-M";
    p.outline = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const FPoint ps{x + s.x, y + s.y}, pe{x + e.x, y + e.y};
    // The third grain point lies one unit from the line's end, 30 degrees off its direction, which
    // makes half an arrowhead.
    p.grain = {ps, pe, FPoint{pe.x - 0.5f, pe.y - 0.8660254f}};
    f.pieces.push_back(p);
  }
  return f;
}
