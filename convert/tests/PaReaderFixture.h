// Pairs of our own pieces for the reader tests: records placed in sizes and garment
// boxes, header fields, and what a read pattern holds.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/TextTable.h"
#include "convert/FileOptions.h"
#include "convert/tests/PaTestWriter.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"

inline void PaSetF32(CPaTestRecord& r, int offset, float v) { std::memcpy(r.entry + offset, &v, 4); }

// The record in size `size`, its box from the points it holds.
inline CPaTestRecord InSize(CPaTestRecord r, int16_t size, float x0, float y0, float x1, float y1) {
  PaSetEntry(r, 34, size);
  PaSetF32(r, 10, std::min(x0, x1));
  PaSetF32(r, 14, std::min(y0, y1));
  PaSetF32(r, 18, std::max(x0, x1));
  PaSetF32(r, 22, std::max(y0, y1));
  return r;
}
inline CPaTestRecord Line(int16_t size, float x1, float y1, float x2, float y2) {
  return InSize(PaLine(x1, y1, x2, y2), size, x1, y1, x2, y2);
}
inline CPaTestRecord GrainLine(int16_t size, float x1, float y1, float x2, float y2) {
  CPaTestRecord r = Line(size, x1, y1, x2, y2);
  PaSetEntry(r, 46, 4);
  return r;
}
inline CPaTestRecord Notch(int16_t size, FPoint p, FPoint q) {
  return InSize(PaNotchMark(p, q, 11, 0), size, p.x, p.y, q.x, q.y);
}
// A piece attribute record at (x, y) with the label angle, flags and counts.
inline CPaTestRecord Attributes(int16_t size, float x, float y, float angle, uint16_t flags = 0,
                                int16_t quantity = 1, int16_t pairs = 0, const char* name = "Front") {
  CPaTestRecord r;
  PaSetEntry(r, 0, 36);
  r.bytes.assign(148, 0);
  std::memcpy(r.bytes.data(), &x, 4);
  std::memcpy(r.bytes.data() + 4, &y, 4);
  std::strncpy(reinterpret_cast<char*>(r.bytes.data() + 8), name, 31);
  std::memcpy(r.bytes.data() + 104, &quantity, 2);
  std::memcpy(r.bytes.data() + 121, &pairs, 2);
  std::memcpy(r.bytes.data() + 138, &flags, 2);
  const float height = 1.5f;
  std::memcpy(r.bytes.data() + 140, &height, 4);
  std::memcpy(r.bytes.data() + 144, &angle, 4);
  return InSize(r, size, x, y, x, y);
}
inline void Square(std::vector<CPaTestRecord>& out, int16_t size, float x0, float y0, float side) {
  const float x1 = x0 + side, y1 = y0 + side;
  out.push_back(Line(size, x0, y0, x1, y0));
  out.push_back(Line(size, x1, y0, x1, y1));
  out.push_back(Line(size, x1, y1, x0, y1));
  out.push_back(Line(size, x0, y1, x0, y0));
}

// A pair with sizes named "S", "M", "L"... in slots 0 to n - 1, base size `base`.
inline CPaTestPair PairOfSizes(int n, int16_t base = 1) {
  CPaTestPair pair;
  std::memcpy(pair.header + 96, &base, 2);
  const char* names[] = {"S", "M", "L", "XL", "XXL", "3XL"};
  for (int k = 0; k < n; ++k) std::strncpy(reinterpret_cast<char*>(pair.header + 246 + 10 * k), names[k], 10);
  for (int k = 0; k < 20; ++k) {
    const uint32_t colour = 0x200000u + static_cast<uint32_t>(k);
    std::memcpy(pair.header + 1024 + 80 + 4 * k, &colour, 4);
  }
  return pair;
}

// The options block of the Par folder for one test, zeros again at its end.
class ScopedFileOptions {
 public:
  explicit ScopedFileOptions(std::initializer_list<std::pair<int, int16_t>> words) {
    FileOptionsBlock block;
    block.words[FileOptionsBlock::kVersion] = FileOptionsBlock::kCurrentVersion;
    for (auto [word, value] : words) block.words[word] = value;
    WriteFileOptions(block);
  }
  ~ScopedFileOptions() { WriteFileOptions(FileOptionsBlock{}); }
};

inline int32_t PieceIdAt(const CPatternData& data, int position) { return data.GetPieceTable().GetPieceIdAt(position); }

inline std::vector<CPieceElement*> Shapes(const CPatternData& data, int32_t piece, int32_t layer, int type = 0) {
  std::vector<CPieceElement*> out;
  const CLayerPiece* lp = data.FindLayerPiece(piece, layer);
  if (lp == nullptr) return out;
  for (int i = 0; i < lp->GetShapeCount(); ++i) {
    CPieceElement* e = lp->GetShapeAt(i);
    if (e != nullptr && (type == 0 ? e->GetType() > 0 : e->GetType() == type)) out.push_back(e);
  }
  return out;
}

inline std::vector<int32_t> IdList(const CPatternData& data, int32_t piece, int32_t layer, int which) {
  CIntArray ids;
  data.GetLayerPieceIdList(piece, layer, which, ids);
  std::vector<int32_t> out;
  for (int i = 0; i < ids.GetSize(); ++i) out.push_back(ids.GetAt(i));
  return out;
}

inline std::vector<uint8_t> Record(const CShape& s) {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  s.CopyPoints(&type, points.out(), second.out());
  const size_t n = type == kGeomTwoArmMark ? Mark37Rec::kSize : type == kGeomPieceInfo ? PieceRec::kSize : 0;
  std::vector<uint8_t> out(n);
  if (second && n > 0) std::memcpy(out.data(), second.get(), n);
  return out;
}
inline std::vector<float> Points(const CShape& s, int n) {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  s.CopyPoints(&type, points.out(), second.out());
  std::vector<float> out(static_cast<size_t>(n));
  if (points) std::memcpy(out.data(), points.get(), static_cast<size_t>(n) * 4);
  return out;
}
inline std::vector<uint8_t> Link(const CShape& s, int16_t* kind) {
  HeapBlock<void> link;
  *kind = s.GetLink(link.out());
  const size_t n = *kind == kLinkAttach ? LinkRec::kSize38 : *kind == kLinkOutline ? LinkRec::kSize39 : 0;
  std::vector<uint8_t> out(n);
  if (link && n > 0) std::memcpy(out.data(), link.get(), n);
  return out;
}

// The pattern stream's bytes.
inline std::vector<uint8_t> StreamBytes(CPatternData& data) {
  CFileStream out;
  if (!out.OpenMemory() || data.Write(out) != 0) return {};
  const auto bytes = out.Writer()->Bytes();
  return {bytes.begin(), bytes.end()};
}

// The pattern as a file, read back: the same stream.
inline void ExpectRoundTrip(CPatternData& data, const std::string& path) {
  ASSERT_EQ(data.SaveFile(path.c_str()), 0);
  CPatternData back;
  CFileStream in;
  ASSERT_TRUE(in.Open(path.c_str(), 0));
  ASSERT_EQ(back.Read(in), 0);
  EXPECT_EQ(StreamBytes(back), StreamBytes(data));
}

// Material entry `index` (0-based): the material label with `suffix` (as the list
// keeps names, at most kNameChars), or an empty name, and its value.
inline void ExpectMaterialEntry(const CNamedValueList& list, int index, const char* suffix, int32_t value) {
  char label[128] = {};
  g_textTable.Query(1, 822, label);
  char name[CNamedValueList::kNameChars + 1];
  list.GetName(index, name);
  const std::string want = suffix == nullptr ? std::string() : std::string(label) + suffix;
  EXPECT_EQ(std::string(name), want.substr(0, CNamedValueList::kNameChars)) << "entry " << index;
  EXPECT_EQ(list.GetValue(index), value) << "entry " << index;
}

// An options block and what a read of a fixture under it shows.
struct OptionCase {
  const char* what;
  std::initializer_list<std::pair<int, int16_t>> words;
  bool otherSizesOwnElements;
  int16_t autoAttach;
  bool outlines;
};
