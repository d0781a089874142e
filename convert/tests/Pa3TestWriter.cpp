/*
 * Lays a CPa3File out as bytes through a CByteWriter, saves those bytes to disk, and fills a
 * sample model to write. WritePa3File sets the field order; the helpers above it write the
 * length-prefixed parts. The points do not travel with their pieces: they follow in a second pass
 * over the same piece list, so both passes must keep the same order. The rule words and texts come
 * last, after the points.
 */
#include "convert/tests/Pa3TestWriter.h"

#include <cstring>
#include <fstream>

#include "base/ByteSpan.h"

namespace {
void Count(CByteWriter& w, size_t n) {
  // 0xFFFF is the marker for a 32-bit count, so a count of 65535 already needs the long form:
  // 65534 takes two bytes, 65535 takes six.
  if (n < 0xFFFF) {
    w.WriteU16(static_cast<uint16_t>(n));
  } else {
    w.WriteU16(0xFFFF);
    w.WriteU32(static_cast<uint32_t>(n));
  }
}
void Text(CByteWriter& w, const std::string& s) {
  // The length grows in steps, with the largest value of a width marking the next one. 254
  // characters give one length byte; 255 give 0xFF and then 255 in 16 bits. No terminator follows
  // the characters.
  if (s.size() < 0xFF) {
    w.WriteU8(static_cast<uint8_t>(s.size()));
  } else if (s.size() < 0xFFFF) {
    w.WriteU8(0xFF);
    w.WriteU16(static_cast<uint16_t>(s.size()));
  } else {
    w.WriteU8(0xFF);
    w.WriteU16(0xFFFF);
    w.WriteU32(static_cast<uint32_t>(s.size()));
  }
  for (char c : s) w.WriteU8(static_cast<uint8_t>(c));
}
void Bytes(CByteWriter& w, const CPa3Bytes& b) {
  // The length is a signed 16-bit value, so a block must stay within 32767 bytes for the prefix to
  // match what follows.
  w.WriteI16(static_cast<int16_t>(b.bytes.size()));
  for (uint8_t c : b.bytes) w.WriteU8(c);
}
void Piece(CByteWriter& w, const CPa3Piece& p) {
  w.WriteI32(0);
  w.WriteU8(p.flag);
  w.WriteI32(p.key);
  w.WriteI16(p.size);
  w.WriteI32(static_cast<int32_t>(p.elements.size()));
  for (const auto& e : p.elements) {
    w.WriteI32(0);
    Bytes(w, e->attributes);
    w.WriteI16(e->type);
    w.WriteI32(e->valueA);
    w.WriteI16(e->valueB);
    // Type 32 writes the number of its words and ignores count: the sample passes 1 with 15
    // values, and 15 is written. Other types write count as given, which need not equal the number
    // of words: a line has count 2 and four words.
    w.WriteI16(e->type == 32 ? static_cast<int16_t>(e->words.size()) : e->count);
    for (uint32_t word : e->words) w.WriteU32(word);
  }
  Bytes(w, p.attributes);
  for (float v : {p.box.xmin, p.box.ymin, p.box.xmax, p.box.ymax}) w.WriteF32(v);
}
}  // namespace

std::vector<uint8_t> WritePa3File(const CPa3File& f) {
  CByteWriter w;
  for (uint8_t b : f.lead) w.WriteU8(b);
  w.WriteI32(f.formatA);
  // Whether these optional fields are present follows from the format number written just before
  // them, so the number has to come first.
  if (f.formatA == 2) w.WriteI32(f.extra);
  w.WriteI32(f.formatB);
  if (f.formatB == 0) {
    w.WriteU16(f.formatWords[0]);
    w.WriteU16(f.formatWords[1]);
  }
  Bytes(w, f.attributes);
  w.WriteI16(f.baseSize);
  w.WriteI16(f.headerWord);
  w.WriteI32(static_cast<int32_t>(f.pieces.size()));
  for (const auto& p : f.pieces) Piece(w, *p);
  // The base piece is not part of the count written above, and the loop below writes no points for
  // it.
  Piece(w, f.basePiece);
  for (const auto& p : f.pieces) {
    w.WriteI32(static_cast<int32_t>(p->points.size()));
    for (const CPa3Point* pt : p->points) {
      w.WriteI16(pt->flags);
      w.WriteI16(pt->number);
      w.WriteF32(pt->x);
      w.WriteF32(pt->y);
    }
  }
  Count(w, f.ruleWords.size());
  for (int32_t word : f.ruleWords) w.WriteI32(word);
  Count(w, f.ruleTexts.size());
  for (const std::string& s : f.ruleTexts) Text(w, s);
  return std::vector<uint8_t>(w.Data(), w.Data() + w.Size());
}

bool SavePa3File(const CPa3File& file, const std::string& path) {
  const std::vector<uint8_t> bytes = WritePa3File(file);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state that the write does not clear, so this one
  // test covers opening and writing.
  return static_cast<bool>(out);
}

CPa3Element* AddPa3Element(CPa3Piece& piece, int16_t type, int16_t count, std::vector<float> values) {
  auto e = std::make_unique<CPa3Element>();
  e->type = type;
  e->count = count;
  e->valueA = 7;
  e->valueB = -2;
  e->attributes.bytes = {1, 2, 3};
  for (float v : values) {
    uint32_t word;
    // Copies the bits of the float rather than converting its value: 1.5 becomes 0x3FC00000.
    std::memcpy(&word, &v, 4);
    e->words.push_back(word);
  }
  piece.elements.push_back(std::move(e));
  // The piece owns the element. The pointer stays good when more elements are added, because the
  // vector then moves its owning pointers and not the elements.
  return piece.elements.back().get();
}

void FillPa3Sample(CPa3File& f) {
  f.formatA = 1;
  f.formatB = 1;
  f.attributes.bytes = {9, 8, 7, 6};
  f.baseSize = 3;
  f.headerWord = 5;
  for (int k = 0; k < 2; ++k) {
    auto p = std::make_unique<CPa3Piece>(&f);
    // Gives the keys -3012 and -3013.
    p->key = -(3000 + 12 + k);
    p->size = 3;
    p->flag = static_cast<uint8_t>(k + 1);
    p->box = CBoundBox(0, 0, 10, 20);
    p->attributes.bytes = {4, 4};
    AddPa3Element(*p, 2, 2, {0, 0, 10, 0});
    AddPa3Element(*p, 3, 1, {5, 5, 2, 0, 90});
    AddPa3Element(*p, 8, 3, {0, 0, 1, 1, 2, 0});
    AddPa3Element(*p, 7, 3, {0, 0, 1, 2, 3, 0, 0, 0});
    AddPa3Element(*p, 32, 1, std::vector<float>(15, 1.5f));
    for (int i = 0; i < 3; ++i) {
      CPa3Point* pt = p->AddPoint();
      pt->x = static_cast<float>(i);
      pt->y = static_cast<float>(k);
      pt->flags = static_cast<int16_t>(0x10 + i);
      pt->number = static_cast<int16_t>(i + 1);
    }
    f.pieces.push_back(std::move(p));
  }
  AddPa3Element(f.basePiece, 1, 1, {1, 1});
  f.ruleWords = {(1 << 16) | 4, (2 << 16) | 0xFFFE};
  f.ruleTexts = {"0.5", "A+1"};
}
