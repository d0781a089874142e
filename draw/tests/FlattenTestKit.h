// Shapes and primitive read-outs the flattener's tests share.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/RecordLayout.h"
#include "draw/OutputPrimitive.h"
#include "pattern/Shape.h"

namespace flattentest {

struct Seg {
  float x1, y1, x2, y2;
};

// A shape of `type` made from points and a count word (or a record).
inline std::unique_ptr<CShape> MakeShape(int16_t type, const std::vector<float>& points, const void* second,
                                  int16_t lineStyle = 0) {
  auto s = std::make_unique<CShape>();
  EXPECT_EQ(s->SetGeometry(type, points.data(), second), 0) << "type " << type;
  s->m_lineStyle = lineStyle;
  return s;
}

inline std::unique_ptr<CShape> Line(float x1, float y1, float x2, float y2, int16_t lineStyle = 0) {
  const int16_t two = 2;
  return MakeShape(kGeomLine, {x1, y1, x2, y2}, &two, lineStyle);
}

inline std::vector<Seg> Lines(const CPrimitiveArray& list) {
  std::vector<Seg> out;
  for (const COutputPrimitive& p : list)
    if (p.kind == kGeomLine) out.push_back({p.values[0], p.values[1], p.values[2], p.values[3]});
  return out;
}

// Positions along the x axis of the pieces of a horizontal line.
inline std::vector<std::pair<float, float>> Spans(const CPrimitiveArray& list) {
  std::vector<std::pair<float, float>> out;
  for (const Seg& s : Lines(list)) out.emplace_back(s.x1, s.x2);
  return out;
}

inline void ExpectSpans(const CPrimitiveArray& list, const std::vector<std::pair<float, float>>& want) {
  const auto got = Spans(list);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].first, want[i].first, 1e-4) << "piece " << i;
    EXPECT_NEAR(got[i].second, want[i].second, 1e-4) << "piece " << i;
  }
}


inline void ExpectSeg(const Seg& got, const Seg& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x1, want.x1, tolerance);
  EXPECT_NEAR(got.y1, want.y1, tolerance);
  EXPECT_NEAR(got.x2, want.x2, tolerance);
  EXPECT_NEAR(got.y2, want.y2, tolerance);
}

// The kinds of the list's records in order.
inline std::vector<int16_t> Kinds(const CPrimitiveArray& list) {
  std::vector<int16_t> out;
  for (const COutputPrimitive& p : list) out.push_back(p.kind);
  return out;
}

// The texts of the list's text records in order.
inline std::vector<std::string> Texts(const CPrimitiveArray& list) {
  std::vector<std::string> out;
  for (const COutputPrimitive& p : list)
    if (p.kind == 32) out.emplace_back(reinterpret_cast<const char*>(p.block + TextRec::kText));
  return out;
}

// A notch record: kinds of the net-line and seam-line ends, their depth and width,
// the seam-line point (20, 0), both pointing into the piece (+y).
inline std::vector<uint8_t> NotchRecord(int16_t kind0, int16_t kind1, float depth, float width, int16_t linkMode = 0) {
  std::vector<uint8_t> r(Mark37Rec::kSize, 0);
  RecSetI16(r.data(), 2, kind0);
  RecSetI16(r.data(), 4, kind1);
  RecSetI16(r.data(), 6, linkMode);
  RecSetF32(r.data(), 16, 20), RecSetF32(r.data(), 20, 0);  // the seam-line point
  RecSetF32(r.data(), 24, 0), RecSetF32(r.data(), 28, 3);   // into the piece: +y
  RecSetF32(r.data(), 32, 0), RecSetF32(r.data(), 36, 3);
  for (int e = 0; e < 2; ++e) {
    RecSetF32(r.data(), 40 + 4 * size_t(e), depth);
    RecSetF32(r.data(), 48 + 4 * size_t(e), width);
  }
  return r;
}

// A symbol of stroke items (form 1) with its scale, count, orientation and vector.
struct Item {
  int16_t kind;
  bool fixed;
  float a, b, c;
};

inline std::vector<uint8_t> StrokeSymbol(const std::vector<Item>& items, float scale, int16_t count = -1,
                                  uint8_t orient = 0, FPoint d = {1, 0}) {
  std::vector<uint8_t> r(SymbolRec::kSize, 0);
  RecSetI16(r.data(), 0, 1);
  RecSetF32(r.data(), SymbolRec::kVector, d.x);
  RecSetF32(r.data(), SymbolRec::kVector + 4, d.y);
  RecSetF32(r.data(), SymbolRec::kSizeValue, scale);
  r[SymbolRec::kStyle] = 1;
  r[SymbolRec::kOption17] = orient;
  RecSetI16(r.data(), SymbolRec::kCount, count < 0 ? int16_t(items.size()) : count);
  for (size_t i = 0; i < items.size(); ++i) {
    uint8_t* m = r.data() + SymbolRec::kMarks + 16 * i;
    RecSetI16(m, 0, items[i].kind);
    m[3] = items[i].fixed ? 1 : 0;
    RecSetF32(m, 4, items[i].a);
    RecSetF32(m, 8, items[i].b);
    RecSetF32(m, 12, items[i].c);
  }
  return r;
}

}  // namespace flattentest
